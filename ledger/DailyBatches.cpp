// The account daily report's batches: the account balance engine
// (acctbalance) with the report's result table, count columns and daily
// step (batches/DAY_*.sql).

#include "ledger/DailyBatches.h"

#include "platform/core/Errors.h"

namespace acctdaily {
namespace {

using bookbase::Params;
using bookbase::Template;

const QString kResultTable = QStringLiteral("#TAcctDaily");

// A date as the batches compare it with voucher dates: yyyy-MM-dd, never
// the locale's separator. A record without the date refuses the load.
QString DateText(const QDate& date, const char* what)
{
    if (!date.isValid())
        throw platform::Error(QStringLiteral("输入%1日期无效。").arg(QString::fromUtf8(what)));
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// The result table and its count columns, without the daily step.
acctbalance::Hooks ResultHooks()
{
    acctbalance::Hooks hooks;
    hooks.resultTable = kResultTable;
    hooks.countColumns = {QStringLiteral("DebitCount"), QStringLiteral("CreditCount")};
    return hooks;
}

} // namespace

acctbalance::Hooks DailyHooks(const Conditions& c)
{
    // The dates first: the engine fills @BeginPeriod/@EndPeriod afterwards,
    // and the voucher condition goes in last as it stands.
    const Params day{{QStringLiteral("@BeginDate"), DateText(c.beginDate, "开始")},
                     {QStringLiteral("@DayAfterEnd"), DateText(c.endDate.isValid() ? c.endDate.addDays(1) : QDate(), "结束")},
                     // Without unposted vouchers in the balances none
                     // counts in the corrections and the line counts.
                     {QStringLiteral("@PostedOnly"), c.dueTag ? QString() : QStringLiteral("AND TV.DueTag = 1")},
                     {QStringLiteral("@DocAccount"),
                      c.docWhere.trimmed().isEmpty()
                          ? QString()
                          : QStringLiteral("INNER JOIN T0102010 TA ON TA.AcctID = L.ItAcctID")},
                     {QStringLiteral("@DocWhere"), c.docWhere}};
    acctbalance::Hooks hooks = ResultHooks();
    hooks.afterPostRows = bookbase::Fill(Template(QStringLiteral("balancegrids/DAY_DayMoves.sql")), day);
    return hooks;
}

void RunBatch(bookbase::BatchRunner& runner, const Conditions& c)
{
    if (c.endDate.isValid() && c.beginDate.isValid() && c.endDate < c.beginDate)
        throw platform::Error(QStringLiteral("输入结束日期无效。"));
    const acctbalance::Hooks hooks = DailyHooks(c);
    runner.ClearMemo();
    acctbalance::RunEngine(runner, c, acctbalance::Table::Balance, hooks);
    runner.Run(acctbalance::PriceRoundingText(kResultTable), {}, bookbase::BatchRunner::Check::Ignore);
}

QString InitDataText() { return acctbalance::ResultTableText(ResultHooks()); }

QString ClearTableText()
{
    // The simulation's and the engine's working tables, the daily step's
    // sums and the result; never #TAcctBalance, which a balance table of
    // the same session may hold.
    return acctbalance::WorkDropText() + bookbase::DropTableText(QStringLiteral("#TDayDocSum")) + DropResultText();
}

QString DropResultText() { return bookbase::DropTableText(kResultTable); }

} // namespace acctdaily
