#pragma once
// The purchase master tests' fixture: a running shell on an in-process
// server with a temporary account set (SQLite or PostgreSQL), the
// plug-in's state in this program, a log-in with chosen rights, and the
// warnings and questions answered by Messages. Seed: purchase department
// P1 with buyers 1 and 2, suppliers 5 (S00005 华北钢铁, one contact, two
// addresses, an attachment row) and 6 (S00006 南方五金, disabled, no rows).

#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace buymasterstest {

using platform::Variant;

struct Messages : tallytest::MessageDialogScript {
    QStringList seen;
    int answer = 1;
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        return answer;
    }
};

inline QStringList Values(platform::ClientDataSet& ds, const char* field)
{
    QStringList values;
    for (ds.First(); !ds.Eof(); ds.Next())
        values << ds.FieldByName(QLatin1String(field)).AsString();
    return values;
}

class Fixture : public ::testing::TestWithParam<platform::sql::Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == platform::sql::Backend::PostgreSQL && tallytest::PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        env = std::make_unique<tallytest::PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        Seed();
        LogIn({{1310, 1}, {1311, 1}, {1312, 1}});
    }
    void TearDown() override
    {
        in.reset();
        env.reset();
    }
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }
    QString Stored(const QString& sql) { return Db().Value(sql).ToString(); }
    int Count(const QString& sql) { return Db().Value(sql).ToInt(); }
    // Logs in again with, per object type, the stored right value (1 full,
    // 3 draft, 2 read only; -1 none).
    void LogIn(std::initializer_list<std::pair<int, int>> rights)
    {
        in.reset();
        env->shell->Logout();
        for (const auto& [type, right] : rights) {
            Db().Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ? AND ObjType = ?"),
                         {Variant(tallytest::PluginFixture::UserGroup), Variant(type)});
            if (right >= 0)
                env->GrantRight(type, right);
        }
        ASSERT_EQ(env->Login(tallytest::PluginFixture::User, tallytest::PluginFixture::Password), 0);
        in = std::make_unique<frameworktest::InProcessPlugin>(*env->shell);
    }
    void Seed()
    {
        auto& db = Db();
        db.Execute(QStringLiteral("INSERT INTO T0103020 (POCode, POName) VALUES ('P1', '采购一部')"));
        db.Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (1, 'E01', '张三'), (2, 'E02', '李四')"));
        db.Execute(QStringLiteral("INSERT INTO T0103021 (BuyerID, POCode) VALUES (1, 'P1'), (2, 'P1')"));
        db.Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, IsNode) VALUES (21, '2121', '应付账款', 1)"));
        db.Execute(QStringLiteral(
            "INSERT INTO T0103010 (SupplierID, SuppCode, SuppSName, SuppName, SuppEName, POCode, BuyerID, SuppGroupID, "
            "LinkManID, LinkMan, AddressID, Address, Telephone, SuppStatus, LastPurDate, WebPage, DocCur, EnterpriseKind, "
            "DealInCase, Industry, PayTerm, PayMethod, TrnspCode, BizTerm, DealAcctID, SuppBalance) VALUES "
            "(5, 'S00005', '华北', '华北钢铁', 'North Steel', 'P1', 2, 2, 51, '王强', 501, '天津市河西', '022-2888', 'AC', "
            "'2026-03-01', 'www.example.com', 'RMB', 'E1', 'D1', 'I1', 'P1', 'M1', 'T1', 'B1', 21, 77), "
            "(6, 'S00006', '南方', '南方五金', 'South Tools', NULL, NULL, 2, NULL, NULL, NULL, '广州市越秀', '020-1234', "
            "'CL', '2026-02-01', NULL, 'RMB', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
        db.Execute(QStringLiteral("INSERT INTO T0100096 (LinkManID, SupplierID, FirstName, LastName, ShowName, IsTemp) VALUES "
                                  "(51, 5, '王', '强', '王强', 0)"));
        db.Execute(QStringLiteral(
            "INSERT INTO T0100095 (AddressID, SupplierID, Relation, AddrDesc, AddPhone, DefPayTo, DefShipTo, CtryCode) VALUES "
            "(501, 5, '总部', '天津市河西', '022-2888', 1, 1, 'CN'), (502, 5, '仓库', '天津市北辰', NULL, 0, 0, 'CN')"));
        db.Execute(QStringLiteral("INSERT INTO T0000060 (AccessoriesID, ObjType, EntryID, IndexNo, Caption, BeStatus) VALUES "
                                  "('{A5}', 1310, 5, 1, '营业执照', 'Y')"));
    }

    std::unique_ptr<tallytest::PluginFixture> env;
    std::unique_ptr<frameworktest::InProcessPlugin> in;
};

} // namespace buymasterstest

#define BUYMASTERS_BACKENDS(Suite)                                                                                     \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                                                          \
                             ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),   \
                             [](const auto& param) { return tallytest::BackendText(param.param); })
