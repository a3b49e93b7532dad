#pragma once
// The cashier's form tests on an in-process server of a temporary account
// set, SQLite or PostgreSQL (skipped without TALLY_TEST_PG): the plug-in
// fixture logged in as the test user, reads and writes of the account set,
// the session's current GL and cashier periods, rights by object type and
// the last message shown. The bank and the cash plug-ins' tests derive
// their fixtures from it and seed their own rows after SetUp.

#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/LoginAgain.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QDate>

namespace cashiertest {

using Messages = tallytest::RecordedMessages;
using tallytest::PluginFixture;

// The text of the last message shown ("kind text" recorded).
inline QString Last(const Messages& m)
{
    return m.seen.isEmpty() ? QString() : m.seen.back().section(u' ', 1);
}

class CashierFixture : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
    }
    void TearDown() override
    {
        in.reset();
        env.reset();
    }
    void Relogin()
    {
        ASSERT_EQ(frameworktest::LoginAgain(*env, in), 0);
    }
    // The rights of one object type (stored 1 full, 3 draft, 2 read-only;
    // 0 none), then a new log-in with the given session periods.
    void SetRight(int objType, int stored, int glNow, int cashierNow)
    {
        env->server.Set(QStringLiteral("demo"))
            .Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ? AND ObjType = %1").arg(objType),
                     {platform::Variant(PluginFixture::UserGroup)});
        if (stored > 0)
            env->GrantRight(objType, stored);
        Relogin();
        SetSessionPeriods(glNow, cashierNow);
    }
    // The periods of the set: 2026's first four months, ids 1 to 4.
    void PeriodsOf2026()
    {
        Exec("DELETE FROM T0102000");
        for (int no = 1; no <= 4; ++no)
            Exec(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, "
                                "PostingTo, CashierPost) VALUES (%1, 2026, %1, '20260%1', '2026年%1期', '%2', '%3', 0)")
                     .arg(no)
                     .arg(QDate(2026, no, 1).toString(Qt::ISODate),
                          QDate(2026, no, 1).addMonths(1).addDays(-1).toString(Qt::ISODate)));
    }
    void Exec(const QString& sql) { env->server.Set(QStringLiteral("demo")).Execute(sql); }
    void Exec(const char* sql) { Exec(QString::fromUtf8(sql)); }
    int Int(const char* sql) { return env->server.Set(QStringLiteral("demo")).Value(QString::fromUtf8(sql)).ToInt(); }
    double StoredAmount(const char* sql)
    {
        return env->server.Set(QStringLiteral("demo")).Value(QString::fromUtf8(sql)).ToDouble();
    }
    static void Put(platform::ClientDataSet& ds, const char* field, const platform::Variant& v)
    {
        if (ds.State() != platform::dsEdit && ds.State() != platform::dsInsert)
            ds.Edit();
        ds.FieldByName(QLatin1String(field)).SetValue(v);
    }
    // The shell's current GL and cashier periods, as the session shows them.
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
};

inline auto Backends()
{
    return ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL);
}

} // namespace cashiertest
