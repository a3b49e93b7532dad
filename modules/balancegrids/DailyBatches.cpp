// The account daily report's batches: templates of batches/ (DAY_*.sql).

#include "modules/balancegrids/DailyBatches.h"

#include "framework/QXDllExport.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

namespace acctdaily {
namespace {

using bookbase::Template;
using platform::ClientDataSet;

// A missing field and a NULL both give an invalid QDate. The time of day is cut off: 2024-03-05
// 14:30 becomes 2024-03-05.
QDate DateOf(const ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsDateTime().ToQDateTime().date() : QDate();
}

// The fallback covers a missing field as well as a NULL, so a record without DueTag still includes
// unposted vouchers, while the two Being tags stay off.
bool BoolOf(const ClientDataSet& ds, const char* name, bool fallback)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsBoolean() : fallback;
}

} // namespace

Conditions FromRecord(const ClientDataSet& where, const QString& acctWhere, const QString& docWhere)
{
    Conditions c;
    c.beginPeriodID = glframes::Number(where, "BeginPeriodID");
    c.endPeriodID = glframes::Number(where, "EndPeriodID");
    c.currCode = glframes::Text(where, "CurrCode");
    // Taken from the session values, not from the condition record.
    c.systemCurrency = QXDllExport::SysValues.SysCur;
    c.dueTag = BoolOf(where, "DueTag", true);
    c.beingTag = BoolOf(where, "BeingTag", false);
    c.beingBalanceTag = BoolOf(where, "BeingBalanceTag", false);
    c.acctWhere = acctWhere;
    c.docWhere = docWhere;
    c.beginDate = DateOf(where, "BeginDate");
    c.endDate = DateOf(where, "EndDate");
    // The start period replaces the default of 1 only when the session's data set exists, is open,
    // has a row and holds a positive number; a 0 there leaves rollFrom at 1.
    const ClientDataSet* info = QXDllExport::SysInitInfoData;
    if (info && info->Active() && !info->IsEmpty()) {
        const int start = glframes::Number(*info, "GLStartPeriodID");
        if (start > 0)
            c.rollFrom = start;
    }
    return c;
}

// Skeleton: the empty result until the batches on the balance engine land.
void RunBatch(bookbase::BatchRunner& runner, const Conditions&)
{
    runner.ClearMemo();
    runner.Run(InitDataText());
}

QString InitDataText() { return Template(QStringLiteral("balancegrids/DAY_cmInitData.sql")); }

QString ClearTableText() { return Template(QStringLiteral("balancegrids/DAY_cmClearTable.sql")); }

QString DropResultText()
{
    return QStringLiteral("IF OBJECT_ID('tempdb..#TAcctDaily') IS NOT NULL DROP TABLE #TAcctDaily\n");
}

} // namespace acctdaily
