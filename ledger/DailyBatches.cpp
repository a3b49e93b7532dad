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

// The day step's new values of a posting row P with lines, from its day
// sums S (DAY_DayMoves.sql), for each side (quantity, amount, foreign
// amount): the opening moved forward by B, the movements less B, and in
// the end period the movements D, the year values and the closing less
// what moved after EndDate (the row's movement less B less D). With one
// period every row is of the end period: its movement is then D itself,
// (X - B) - (X - B - D), and the other values are written without the
// period test. SQLite sums doubles: each value rounded to the columns' six
// places.
QString DaySets(bool onePeriod)
{
    const QString atEnd = onePeriod ? QString() : QStringLiteral("(CASE WHEN P.PeriodID = @EndPeriod THEN 1 ELSE 0 END) * ");
    QStringList sets;
    const auto rounded = [](const QString& e) { return QStringLiteral("ROUND(%1, 6)").arg(e); };
    const auto after = [](const QString& move, const QString& side) {
        return QStringLiteral("(ISNULL(P.%1%2, 0) - S.B%1%2 - S.D%1%2)").arg(move, side);
    };
    for (const char* sd : {"Qty", "", "FC"}) {
        const QString side = QLatin1String(sd);
        sets << QStringLiteral("InitBalance%1 = ").arg(side) +
                    rounded(QStringLiteral("ISNULL(P.InitBalance%1, 0) + S.BDebit%1 - S.BCredit%1").arg(side));
    }
    for (const char* move : {"Debit", "Credit"})
        for (const char* sd : {"Qty", "", "FC"}) {
            const QString side = QLatin1String(sd), m = QLatin1String(move);
            sets << QStringLiteral("Year%1%2 = ").arg(m, side) +
                        rounded(QStringLiteral("ISNULL(P.Year%1%2, 0) - %3%4").arg(m, side, atEnd, after(m, side)));
        }
    for (const char* sd : {"Qty", "", "FC"}) {
        const QString side = QLatin1String(sd);
        sets << QStringLiteral("Balance%1 = ").arg(side) +
                    rounded(QStringLiteral("ISNULL(P.Balance%1, 0) - %2(%3 - %4)")
                                .arg(side, atEnd, after(QStringLiteral("Debit"), side), after(QStringLiteral("Credit"), side)));
    }
    for (const char* move : {"Debit", "Credit"})
        for (const char* sd : {"Qty", "", "FC"}) {
            const QString side = QLatin1String(sd), m = QLatin1String(move);
            sets << QStringLiteral("%1%2 = ").arg(m, side) +
                        rounded(onePeriod ? QStringLiteral("S.D%1%2").arg(m, side)
                                          : QStringLiteral("ISNULL(P.%1%2, 0) - S.B%1%2 - %3%4").arg(m, side, atEnd, after(m, side)));
        }
    return QStringLiteral("    ") + sets.join(QStringLiteral(",\n    "));
}

// The same values on PostgreSQL, where every value is exact with at most
// six places (numeric(19,6) columns, their sums and differences): written
// from the sums T (the lines of B and D together) and D, B being T - D, so
// that each value takes fewer numeric operations (1 400 rows x 15 values
// on the daily bench: 48 operations a row -> 33), with the same result as
// the form above to the last place: the year value Y - (X - B - D) is
// Y - X + T, the closing C - ((XD - BD - DD) - (XC - BC - DC)) is
// C - (XD - TD) + (XC - TC), the opening O + BD - BC is
// O + (TD - DD) - (TC - DC), the movement X - B is X - (T - D); no value is
// rounded (ROUND(..., 6) would give each back unchanged). The row's own
// columns are named by the table (the UPDATE reads the sums as its FROM).
QString ExactDaySets(bool onePeriod)
{
    const QString p = QStringLiteral("#TGLBalancePost.");
    const QString atEnd =
        onePeriod ? QString() : QStringLiteral("(CASE WHEN %1PeriodID = @EndPeriod THEN 1 ELSE 0 END) * ").arg(p);
    const auto own = [&p](const QString& col) { return QStringLiteral("ISNULL(%1%2, 0)").arg(p, col); };
    const auto b = [](const QString& move, const QString& side) {
        return QStringLiteral("(S.T%1%2 - S.D%1%2)").arg(move, side);
    };
    // What the row's movement of a side held after EndDate: X - T.
    const auto after = [&own](const QString& move, const QString& side) {
        return QStringLiteral("(%1 - S.T%2%3)").arg(own(move + side), move, side);
    };
    QStringList sets;
    for (const char* sd : {"Qty", "", "FC"}) {
        const QString side = QLatin1String(sd);
        sets << QStringLiteral("InitBalance%1 = %2 + %3 - %4")
                    .arg(side, own(QStringLiteral("InitBalance") + side), b(QStringLiteral("Debit"), side),
                         b(QStringLiteral("Credit"), side));
    }
    for (const char* move : {"Debit", "Credit"})
        for (const char* sd : {"Qty", "", "FC"}) {
            const QString side = QLatin1String(sd), m = QLatin1String(move);
            sets << (onePeriod ? QStringLiteral("Year%1%2 = %3 - %4 + S.T%1%2").arg(m, side, own(QStringLiteral("Year") + m + side), own(m + side))
                               : QStringLiteral("Year%1%2 = %3 - %4%5").arg(m, side, own(QStringLiteral("Year") + m + side), atEnd, after(m, side)));
        }
    for (const char* sd : {"Qty", "", "FC"}) {
        const QString side = QLatin1String(sd);
        const QString d = after(QStringLiteral("Debit"), side), c = after(QStringLiteral("Credit"), side);
        sets << (onePeriod ? QStringLiteral("Balance%1 = %2 - %3 + %4").arg(side, own(QStringLiteral("Balance") + side), d, c)
                           : QStringLiteral("Balance%1 = %2 - %3(%4 - %5)").arg(side, own(QStringLiteral("Balance") + side), atEnd, d, c));
    }
    for (const char* move : {"Debit", "Credit"})
        for (const char* sd : {"Qty", "", "FC"}) {
            const QString side = QLatin1String(sd), m = QLatin1String(move);
            sets << (onePeriod ? QStringLiteral("%1%2 = S.D%1%2").arg(m, side)
                               : QStringLiteral("%1%2 = %3 - %4 - %5%6").arg(m, side, own(m + side), b(m, side), atEnd, after(m, side)));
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
    const bool onePeriod = c.beginPeriodID == c.endPeriodID;
    const Params day{{QStringLiteral("@DaySets"), DaySets(onePeriod)},
                     {QStringLiteral("@ExactDaySets"), ExactDaySets(onePeriod)},
                     {QStringLiteral("@BeginDate"), DateText(c.beginDate, "开始")},
                     // One currency: its lines only ('@CurrCode' filled by
                     // the engine, quoted there), not a key of the groups.
                     {QStringLiteral("@DayLineCurrency"), oneCurrency ? QStringLiteral("'@CurrCode'") : QStringLiteral("L.ItCur")},
                     {QStringLiteral("@DayCurrencyTest"),
                      oneCurrency ? QStringLiteral("AND L.ItCur = '@CurrCode'") : QString()},
                     {QStringLiteral("@DayCurrencyKey"), oneCurrency ? QString() : QStringLiteral("L.ItCur, ")},
                     {QStringLiteral("@DayCurrencyJoin"),
                      oneCurrency ? QString() : QStringLiteral("AND S.CurrCode = #TGLBalancePost.CurrCode")},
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
