#pragma once
// The cash plug-in's test account set: four periods of 2026, dollars at
// 6.8321, the cash accounts 1001 (local money), 100102 (dollars) and
// 100103 (every currency), a bank leaf and a payable that must not be
// offered as cash, the object rights of the cash books.

#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QDate>

namespace tilltest {

using Messages = tallytest::RecordedMessages;
using tallytest::PluginFixture;

// The text of the last message shown ("kind text" recorded).
inline QString Last(const Messages& m)
{
    return m.seen.isEmpty() ? QString() : m.seen.back().section(u' ', 1);
}

class TillFixture : public ::testing::TestWithParam<platform::sql::Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == platform::sql::Backend::PostgreSQL && tallytest::PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        env = std::make_unique<PluginFixture>(tallytest::ConnectionKind::Local, GetParam());
        Exec("DELETE FROM T0102000");
        for (int no = 1; no <= 4; ++no)
            Exec(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, "
                                "PostingTo, CashierPost) VALUES (%1, 2026, %1, '20260%1', '2026年%1期', '%2', '%3', 0)")
                     .arg(no)
                     .arg(QDate(2026, no, 1).toString(Qt::ISODate),
                          QDate(2026, no, 1).addMonths(1).addDays(-1).toString(Qt::ISODate)));
        Exec("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, LastPrcnt, AdjustTag, "
             "Active) VALUES ('USD', 'N', 2, 6.8321, ',0.00', '美元', 6.8321, 0, 1)");
        Exec("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, PLevelCode, IsNode, "
             "IsBank, IsCash, DC, CurrCode, ACItemFormat) VALUES "
             "(6, '1001', '现金', '现金', 1, 1, '1.01.', '1.', 1, 0, 1, 'D', 'RMB', NULL), "
             "(7, '100102', '美元现金', '现金-美元', 1, 2, '1.01.02.', '1.01.', 1, 0, 1, 'D', 'USD', NULL), "
             "(8, '100103', '外币现金', '现金-外币', 1, 2, '1.01.03.', '1.01.', 1, 0, 1, 'D', NULL, NULL), "
             "(3, '100201', '工行', '银行存款-工行', 1, 2, '1.02.01.', '1.02.', 1, 1, 0, 'D', 'RMB', NULL), "
             "(20, '220201', '应付甲', '应付账款-应付甲', 2, 2, '2.02.01.', '2.02.', 1, 0, 0, 'C', NULL, 'S:Y'), "
             "(21, '220202', '应付乙', '应付账款-应付乙', 2, 2, '2.02.02.', '2.02.', 1, 0, 0, 'C', NULL, NULL)");
        Exec("UPDATE T0100000 SET GLNowPeriodID = 1");
        for (int type : {2150, 2151, 2154, 2101})
            env->GrantRight(type);
        Relogin();
        SetSessionPeriods(1, 0);
    }
    void TearDown() override
    {
        in.reset();
        env.reset();
    }
    void Relogin()
    {
        in.reset();
        env->shell->Logout();
        ASSERT_EQ(env->Login(PluginFixture::User, PluginFixture::Password), 0);
        in = std::make_unique<frameworktest::InProcessPlugin>(*env->shell);
    }
    // The rights of one object type: stored level 1 full, 3 draft, 2 read-only;
    // 0 none.
    void SetRight(int objType, int stored)
    {
        env->server.Set(QStringLiteral("demo")).Execute(
            QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ? AND ObjType = %1").arg(objType),
            {platform::Variant(PluginFixture::UserGroup)});
        if (stored > 0)
            env->GrantRight(objType, stored);
        Relogin();
        SetSessionPeriods(1, 0);
    }
    void Exec(const QString& sql) { env->server.Set(QStringLiteral("demo")).Execute(sql); }
    void Exec(const char* sql) { Exec(QString::fromUtf8(sql)); }
    int Int(const char* sql) { return env->server.Set(QStringLiteral("demo")).Value(QString::fromUtf8(sql)).ToInt(); }
    double Amount(const char* sql) { return env->server.Set(QStringLiteral("demo")).Value(QString::fromUtf8(sql)).ToDouble(); }
    static void Put(platform::ClientDataSet& ds, const char* field, const platform::Variant& v)
    {
        if (ds.State() != platform::dsEdit && ds.State() != platform::dsInsert)
            ds.Edit();
        ds.FieldByName(QLatin1String(field)).SetValue(v);
    }
    // The session's current GL and cashier periods.
    static void SetSessionPeriods(int glNow, int cashierNow)
    {
        platform::ClientDataSet* info = QXDllExport::SysInitInfoData;
        ASSERT_TRUE(info && info->Active());
        if (info->IsEmpty())
            info->Append();
        else
            info->Edit();
        info->FieldByName(QStringLiteral("GLNowPeriodID")).SetAsInteger(glNow);
        info->FieldByName(QStringLiteral("CashierNowPeriodID")).SetAsInteger(cashierNow);
        info->Post();
    }

    std::unique_ptr<PluginFixture> env;
    std::unique_ptr<frameworktest::InProcessPlugin> in;
};

inline auto Backends()
{
    return ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL);
}

} // namespace tilltest
