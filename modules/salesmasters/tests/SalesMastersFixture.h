/*
 * Runs a test body once for each database backend, against a logged-in shell with known rows.
 * SetUp builds the environment, writes the seed rows straight into the database and then logs in;
 * TearDown undoes this in reverse. Tests drive forms through the plug-in and read the outcome back
 * by SQL, so they check what was stored and not only what a form shows. Dialogs raised meanwhile
 * end up as text in a Messages object that the test keeps in scope.
 */
#pragma once
// The sales master tests' fixture: a running shell on an in-process server
// with a temporary account set (SQLite or PostgreSQL), the plug-in's state
// in this program, a log-in with chosen rights, and the warnings and
// questions answered by Messages. Seed: sales office S1 with salespersons
// 1 and 2, customers 7 (C00007 华东商贸, one contact, two addresses, an
// attachment row and two fee prices) and 8 (C00008 南方百货, no rows).

#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace salesmasterstest {

using platform::Variant;

struct Messages : tallytest::MessageDialogScript {
    QStringList seen;
    // Returned for every dialog until a test changes it.
    int answer = 1;
    int Answered(const QString& kind, const QString& text) override
    {
        // Kind and text are joined by one space, so kind "warning" with text "必须输入属性值。" is
        // compared as "warning 必须输入属性值。". Entries pile up until the test clears the list.
        seen << kind + u' ' + text;
        return answer;
    }
};

// Walks the dataset itself, in its current order and filter, and leaves the cursor past the last
// row; position it again before editing or deleting a row.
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
        // The skip returns from this SetUp only, with env still null. A derived SetUp must test
        // IsSkipped() before it touches Db().
        if (GetParam() == platform::sql::Backend::PostgreSQL && tallytest::PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        env = std::make_unique<tallytest::PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        Seed();
        LogIn({{1810, 1}, {1804, 1}, {1820, 1}});
    }
    void TearDown() override
    {
        // The plug-in was built on env's shell, so it has to go first. After a skip both pointers
        // are null and the resets do nothing.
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
        // The old plug-in and session end before the rights change, so the new log-in starts from
        // the new rows.
        in.reset();
        env->shell->Logout();
        // Types not listed keep their earlier rows: after SetUp, LogIn({{1810, -1}}) removes 1810
        // but leaves 1804 and 1820 granted.
        for (const auto& [type, right] : rights) {
            Db().Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ? AND ObjType = ?"),
                         {Variant(tallytest::PluginFixture::UserGroup), Variant(type)});
            // A negative right grants nothing after the delete, so the group has no row for that
            // type.
            if (right >= 0)
                env->GrantRight(type, right);
        }
        // A failed assertion leaves only LogIn, with the plug-in null; callers see it through
        // HasFatalFailure().
        ASSERT_EQ(env->Login(tallytest::PluginFixture::User, tallytest::PluginFixture::Password), 0);
        in = std::make_unique<frameworktest::InProcessPlugin>(*env->shell);
    }
    void Seed()
    {
        auto& db = Db();
        db.Execute(QStringLiteral("INSERT INTO T0108104 (SOCode, SOName) VALUES ('S1', '华东销售部')"));
        db.Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (1, 'E01', '张三'), (2, 'E02', '李四')"));
        db.Execute(QStringLiteral("INSERT INTO T0108120 (SPID, SOCode) VALUES (1, 'S1'), (2, 'S1')"));
        // Customer 7 repeats the name of contact 71 and the text and phone of address 701,
        // inserted below; change both places together.
        db.Execute(QStringLiteral(
            "INSERT INTO T0108010 (CustomerID, CustCode, CustSName, CustName, CustEName, SOCode, SpID, CustGroupID, PLCode, "
            "DiscCode, LinkManID, LinkMan, AddressID, Address, Telephone, CustStatus, LastSalDate, WebPage, DocCur, "
            "EnterpriseKind, DealInCase, Industry, DCCode, SACode, PayTerm, PayMethod, TrnspCode, BizTerm) VALUES "
            "(7, 'C00007', '华东', '华东商贸', 'East Trade', 'S1', 2, 1, 1, 1, 71, '陈明', 701, '上海市浦东', '021-5888', 'AC', "
            "'2026-03-01', 'www.example.com', 'RMB', 'E1', 'D1', 'I1', '01', '01', 'P1', 'M1', 'T1', 'B1'), "
            "(8, 'C00008', '南方', '南方百货', 'South Store', NULL, NULL, 1, 1, 1, NULL, NULL, NULL, '广州市天河', '020-1234', "
            "'CL', '2026-02-01', NULL, 'RMB', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
        db.Execute(QStringLiteral("INSERT INTO T0100096 (LinkManID, CustomerID, FirstName, LastName, ShowName, IsTemp) VALUES "
                                  "(71, 7, '陈', '明', '陈明', 0)"));
        db.Execute(QStringLiteral(
            "INSERT INTO T0100095 (AddressID, CustomerID, Relation, AddrDesc, AddPhone, DefPayTo, DefShipTo, CtryCode) VALUES "
            "(701, 7, '总部', '上海市浦东', '021-5888', 1, 1, 'CN'), (702, 7, '仓库', '上海市嘉定', NULL, 0, 0, 'CN')"));
        db.Execute(QStringLiteral("INSERT INTO T0000060 (AccessoriesID, ObjType, EntryID, IndexNo, Caption, BeStatus) VALUES "
                                  "('{A7}', 1810, 7, 1, '营业执照', 'Y')"));
        // PropIndex counts within one PropID, so both rows carry 1.
        db.Execute(QStringLiteral("INSERT INTO T0108150 (FeeID, CustomerID, PropType, PropID, PropIndex, PropValue, FeeDate, "
                                  "FeePrice, PartID) VALUES (1, 7, 0, 0, 1, '红', '2026-01-01', 2, -1), "
                                  "(2, 7, 0, 1, 1, '大', '2026-01-01', 3, -1)"));
    }

    std::unique_ptr<tallytest::PluginFixture> env;
    std::unique_ptr<frameworktest::InProcessPlugin> in;
};

} // namespace salesmasterstest

#define SALESMASTERS_BACKENDS(Suite)                                                                                   \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                                                          \
                             ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),   \
                             [](const auto& param) { return tallytest::BackendText(param.param); })
