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

// An expression as the day step writes it: rounded to the columns' six
// places on SQLite, which sums doubles; as it is on PostgreSQL, where
// every value is exact with at most six places (numeric(19,6) columns and
// their sums and differences), so ROUND(..., 6) would give it back
// unchanged. A backend block keeps whole lines.
QString Rounded(const QString& e)
{
    return QStringLiteral("\n--#IF SQLITE\nROUND(%1, 6)\n--#ELSE\n%1\n--#ENDIF\n").arg(e);
}

// The day step's new values of a posting row P with lines, from its day
// sums S (DAY_DayMoves.sql), for each side (quantity, amount, foreign
// amount): the opening moved forward by B, the movements less B, and in
// the end period the movements D, the year values and the closing less
// what moved after EndDate (the row's movement less B less D). With one
// period every row is of the end period: its movement is then D itself,
// (X - B) - (X - B - D), and the other values are written without the
// period test (PostgreSQL, 1 400 rows: a numeric product and six
// differences fewer per value).
QString DaySets(bool onePeriod)
{
    const QString atEnd = onePeriod ? QString() : QStringLiteral("(CASE WHEN P.PeriodID = @EndPeriod THEN 1 ELSE 0 END) * ");
    QStringList sets;
    const auto after = [](const QString& move, const QString& side) {
        return QStringLiteral("(ISNULL(P.%1%2, 0) - S.B%1%2 - S.D%1%2)").arg(move, side);
    };
    for (const char* sd : {"Qty", "", "FC"}) {
        const QString side = QLatin1String(sd);
        sets << QStringLiteral("InitBalance%1 = ").arg(side) +
                    Rounded(QStringLiteral("ISNULL(P.InitBalance%1, 0) + S.BDebit%1 - S.BCredit%1").arg(side));
    }
    for (const char* move : {"Debit", "Credit"})
        for (const char* sd : {"Qty", "", "FC"}) {
            const QString side = QLatin1String(sd), m = QLatin1String(move);
            sets << QStringLiteral("Year%1%2 = ").arg(m, side) +
                        Rounded(QStringLiteral("ISNULL(P.Year%1%2, 0) - %3%4").arg(m, side, atEnd, after(m, side)));
        }
    for (const char* sd : {"Qty", "", "FC"}) {
        const QString side = QLatin1String(sd);
        sets << QStringLiteral("Balance%1 = ").arg(side) +
                    Rounded(QStringLiteral("ISNULL(P.Balance%1, 0) - %2(%3 - %4)")
                                .arg(side, atEnd, after(QStringLiteral("Debit"), side), after(QStringLiteral("Credit"), side)));
    }
    for (const char* move : {"Debit", "Credit"})
        for (const char* sd : {"Qty", "", "FC"}) {
            const QString side = QLatin1String(sd), m = QLatin1String(move);
            sets << QStringLiteral("%1%2 = ").arg(m, side) +
                        Rounded(onePeriod ? QStringLiteral("S.D%1%2").arg(m, side)
                                          : QStringLiteral("ISNULL(P.%1%2, 0) - S.B%1%2 - %3%4").arg(m, side, atEnd, after(m, side)));
        }
    return QStringLiteral("    ") + sets.join(QStringLiteral(",\n    "));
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
    const Params day{{QStringLiteral("@DaySets"), DaySets(c.beginPeriodID == c.endPeriodID)},
                     {QStringLiteral("@BeginDate"), DateText(c.beginDate, "开始")},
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
    hooks.endKeysOnly = true;
    runner.ClearMemo();
    // The engine's two batches (the report has a step, so no totals), the
    // simulation taking the end period's lines for their keys only. The step's values of an end-period row do not depend
    // on that period's own movement M (the simulated posting's lines of
    // it, any date): it sets the row's movements to the day's D, its year
    // values to (year - movement) + B + D and its closing to
    // (closing - movement) + B + D, where the roll gives the row
    // year = (the year before, or 0 at a year's start or a key's first row
    // without a stored one) + movement, closing = opening + movement and
    // the opening from the rows before; M is in the movement and the year
    // value or closing alike and cancels; the rows before the end period
    // never see it. What M's lines do decide is which keys have a row in
    // the end period at all (a key whose first line is there), and those
    // rows stay: the lines are read for their keys. A new key's row is then
    // the one the roll makes from a movement of 0: NULL opening, 0
    // movements, year values and closing, which the step turns into the
    // same values as from M's (B and D added, or, without a line of the
    // dates, 0 and no movement). Test KeysFirstMovingInTheDaysPeriod.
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
