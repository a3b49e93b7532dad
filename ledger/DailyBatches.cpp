// The account daily report's batches: the account balance engine
// (BalanceBatches) with the report's result table, count columns and daily
// step (batches/DAY_*.sql).

#include "ledger/DailyBatches.h"

#include "platform/core/Errors.h"

namespace DailyBatches {
namespace {

using BookBatch::Params;
using BookBatch::Template;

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
BalanceBatches::Hooks ResultHooks()
{
    BalanceBatches::Hooks hooks;
    hooks.resultTable = kResultTable;
    hooks.countColumns = {QStringLiteral("DebitCount"), QStringLiteral("CreditCount")};
    return hooks;
}

} // namespace

BalanceBatches::Hooks DailyHooks(const Conditions& c)
{
    // The dates first: the engine fills @BeginPeriod/@EndPeriod afterwards,
    // and the voucher condition goes in last as it stands.
    const bool oneCurrency = !c.currCode.isEmpty() && c.currCode != QStringLiteral("ALLCUR");
    const Params day{{QStringLiteral("@BeginDate"), DateText(c.beginDate, "开始")},
                     // One currency: its lines only ('@CurrCode' filled by
                     // the engine, quoted there), not a key of the groups.
                     {QStringLiteral("@DayLineCurrency"), oneCurrency ? QStringLiteral("'@CurrCode'") : QStringLiteral("L.ItCur")},
                     {QStringLiteral("@DayCurrencyTest"),
                      oneCurrency ? QStringLiteral("AND L.ItCur = '@CurrCode'") : QString()},
                     {QStringLiteral("@DayCurrencyKey"), oneCurrency ? QString() : QStringLiteral("L.ItCur, ")},
                     {QStringLiteral("@DayAfterEnd"), DateText(c.endDate.isValid() ? c.endDate.addDays(1) : QDate(), "结束")},
                     // Without unposted vouchers in the balances none
                     // counts in the corrections and the line counts.
                     {QStringLiteral("@PostedOnly"), c.dueTag ? QString() : QStringLiteral("AND TV.DueTag = 1")},
                     {QStringLiteral("@DocAccount"),
                      c.docWhere.trimmed().isEmpty()
                          ? QString()
                          : QStringLiteral("INNER JOIN T0102010 TA ON TA.AcctID = L.ItAcctID")},
                     {QStringLiteral("@DocWhere"), c.docWhere}};
    BalanceBatches::Hooks hooks = ResultHooks();
    hooks.afterPostRows = BookBatch::Fill(Template(QStringLiteral("balancegrids/DAY_DayMoves.sql")), day);
    return hooks;
}

void RunBatch(BookBatch::BatchRunner& runner, const Conditions& c)
{
    if (c.endDate.isValid() && c.beginDate.isValid() && c.endDate < c.beginDate)
        throw platform::Error(QStringLiteral("输入结束日期无效。"));
    BalanceBatches::Hooks hooks = DailyHooks(c);
    hooks.pricesInCents = true;
    runner.ClearMemo();
    BalanceBatches::RunEngine(runner, c, BalanceBatches::Table::Balance, hooks);
}

QString InitDataText() { return BalanceBatches::ResultTableText(ResultHooks()); }

QString ClearTableText()
{
    // The simulation's and the engine's working tables and the result;
    // never #TAcctBalance, which a balance table of the same session may
    // hold.
    return BalanceBatches::WorkDropText() + DropResultText();
}

QString DropResultText() { return BookBatch::DropTableText(kResultTable); }

} // namespace DailyBatches
