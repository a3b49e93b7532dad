// The balance tables' batches: the ledger books' simulated posting, then
// the balance template (batches/BAL_cmBalance.sql) on the general ledger's
// period rows (GLLedgerBatches::RangeRowsText, with a hide option
// PeriodRowsText), its placeholders filled here in a fixed order.

#include "ledger/BalanceBatches.h"

#include "ledger/GLLedgerBatches.h"

#include <utility>

namespace BalanceBatches {
namespace {

using BookBatch::Params;
using BookBatch::Template;

const QString kAllCurrencies = QStringLiteral("ALLCUR");
const QString kResult = QStringLiteral("#TAcctBalance");

bool AllCurrencies(const Conditions& c) { return c.currCode.isEmpty() || c.currCode == kAllCurrencies; }

// The gross opening split the trial balance's posting-row step adds to
// #TGLBalancePost.
const QStringList& SplitColumns()
{
    static const QStringList cols{QStringLiteral("InitDebit"), QStringLiteral("InitDebitFC"),
                                  QStringLiteral("InitCredit"), QStringLiteral("InitCreditFC")};
    return cols;
}

// Each column of the list written with pattern (%1 the column), joined.
QString EachColumn(const QStringList& columns, const QString& pattern)
{
    QString s;
    for (const QString& col : columns)
        s += pattern.arg(col);
    return s;
}

// The amount columns of a result row, in the order the inserts list them.
const QStringList& ValueColumns()
{
    static const QStringList cols = QStringLiteral(
        "InitBalanceQty InitBalance InitBalanceFC InitDebit InitDebitFC InitCredit InitCreditFC DebitQty Debit DebitFC "
        "CreditQty Credit CreditFC YearDebitQty YearDebit YearDebitFC YearCreditQty YearCredit YearCreditFC BalanceQty "
        "Balance BalanceFC BalanceDebit BalanceDebitFC BalanceCredit BalanceCreditFC").split(u' ');
    return cols;
}

QString ResultName(const Hooks& hooks) { return hooks.resultTable.isEmpty() ? kResult : hooks.resultTable; }

// The posting-row step: the trial balance's gross opening split, the
// count columns, the hook's step.
QString PostRowsStep(Table table, const Hooks& hooks)
{
    return (table == Table::Trial ? Template(QStringLiteral("balancegrids/BAL_PostRows.sql")) : QString()) +
           EachColumn(hooks.countColumns, QStringLiteral("ALTER TABLE #TGLBalancePost ADD %1 int NULL\n")) +
           hooks.afterPostRows;
}

} // namespace

// The working tables of a load, dropped at the end of the balance batch
// and before every load; not the roll-up's map, which the session keeps
// with the chart's version for its next load (GLLedgerBatches'
// KeptAncestors). The tables a load drops for good (those it never
// made) come first, one after the other:
// on PostgreSQL a run of such drops is one statement (two when the session
// knows some of the tables and not others), and a table kept for the next
// load (its drop empties it) would break the run; the order of the drops
// does not matter otherwise (no table refers to another). Two round trips
// fewer at the end of every load.
QString WorkDropText()
{
    QString s;
    for (const char* t : {"#T_VSum", "#TGLAcctBalance", "#TGLAcctBalance_ALL", "#TGLTrialGross", "#TGLTempPost",
                          "#TGLBalancePost", "#TGLAcctRange"})
        s += BookBatch::DropTableText(QLatin1String(t));
    return s;
}

QString ResultTableText(const Hooks& hooks)
{
    return BookBatch::Fill(Template(QStringLiteral("balancegrids/BAL_cmInitData.sql")),
                          {{QStringLiteral("@ResultName"), ResultName(hooks)},
                           {QStringLiteral("@CountColumnTypes"),
                            EachColumn(hooks.countColumns, QStringLiteral(", %1 int NULL"))}});
}

namespace {

bool HidesRows(const Conditions& c) { return c.beingTag || c.beingBalanceTag; }

// The split of a net amount (base amount, foreign amount; NULL as 0):
// debit, debit FC, credit, credit FC. On the debit side when the base
// amount is positive, or 0 with a positive foreign amount; on the credit
// side, as positive values, when negative, or 0 with a negative foreign
// amount; NULL where a value is 0 (so a base amount of 0 gives no base
// split, whatever side its foreign amount takes).
QStringList NetSplit(const QString& amount, const QString& foreign)
{
    const QString a = QStringLiteral("ISNULL(%1, 0)").arg(amount);
    const QString f = QStringLiteral("ISNULL(%1, 0)").arg(foreign);
    return {QStringLiteral("CASE WHEN %1 > 0 THEN %1 END").arg(amount),
            QStringLiteral("CASE WHEN %2 <> 0 AND (%1 > 0 OR (%1 = 0 AND %2 > 0)) THEN %3 END").arg(a, f, foreign),
            QStringLiteral("CASE WHEN %1 < 0 THEN 0 - %1 END").arg(amount),
            QStringLiteral("CASE WHEN %2 <> 0 AND (%1 < 0 OR (%1 = 0 AND %2 < 0)) THEN 0 - %3 END").arg(a, f, foreign)};
}

// Whether the column is a split that NetSplit makes: the closing's, and
// the opening's but in the trial balance (there the posting rows' gross
// split).
bool NetSplitColumn(const QString& col, Table table)
{
    const bool closing = col.startsWith(u"BalanceDebit") || col.startsWith(u"BalanceCredit");
    const bool opening = col.startsWith(u"InitDebit") || col.startsWith(u"InitCredit");
    return closing || (opening && table != Table::Trial);
}

// Each value column of a row of #TGLAcctRange R as the sums of the type and
// total rows add it: signed (a credit balance negative), the opening and
// closing splits as NetSplit makes them (NULL for 0, which the sums skip;
// the trial balance's opening split is the gross one of the posting rows),
// in ValueColumns' order.
QStringList SignedValues(Table table)
{
    const QStringList init = table == Table::Trial
                                 ? QStringList{QStringLiteral("R.InitDebit"), QStringLiteral("R.InitDebitFC"),
                                               QStringLiteral("R.InitCredit"), QStringLiteral("R.InitCreditFC")}
                                 : NetSplit(QStringLiteral("R.InitBalance"), QStringLiteral("R.InitBalanceFC"));
    const QStringList closing = NetSplit(QStringLiteral("R.Balance"), QStringLiteral("R.BalanceFC"));
    QStringList values;
    for (const QString& col : ValueColumns()) {
        if (col.startsWith(u"InitDebit") || col.startsWith(u"InitCredit"))
            values << init[(col.startsWith(u"InitCredit") ? 2 : 0) + (col.endsWith(u"FC") ? 1 : 0)];
        else if (col.startsWith(u"BalanceDebit") || col.startsWith(u"BalanceCredit"))
            values << closing[(col.startsWith(u"BalanceCredit") ? 2 : 0) + (col.endsWith(u"FC") ? 1 : 0)];
        else
            values << QStringLiteral("R.") + col;
    }
    return values;
}

// A price of a row (signed: the balance over the quantity, NULL without a
// quantity), rounded to 6 decimals as the result column holds it.
QString SignedPrice(const QString& balance)
{
    return QStringLiteral("CASE WHEN ISNULL(R.%1Qty, 0) = 0 THEN NULL ELSE ROUND(R.%1 / R.%1Qty, 6) END").arg(balance);
}

// A price as the table shows it: positive, NULL for 0, rounded to 2
// decimals when the table shows it so (what the stored value then rounded
// gives).
QString PriceValue(const QString& v, bool cents)
{
    const QString shown = QStringLiteral("CASE WHEN %1 = 0 THEN NULL WHEN %1 < 0 THEN 0 - %1 ELSE %1 END").arg(v);
    return cents ? QStringLiteral("ROUND(%1, 2)").arg(shown) : shown;
}

// A price of an account row of #TGLAcctRange R as PriceValue shows its
// SignedPrice, with the quotient computed once (PriceValue's CASE writes
// its value three times: a numeric division each on PostgreSQL): NULL
// without a quantity or for a price of 0, else its size, rounded to 2
// decimals when the table shows it so.
QString ShownPrice(const QString& balance, bool cents)
{
    const QString size = QStringLiteral("NULLIF(ABS(ROUND(R.%1 / R.%1Qty, 6)), 0)").arg(balance);
    return QStringLiteral("CASE WHEN ISNULL(R.%1Qty, 0) = 0 THEN NULL ELSE %2 END")
        .arg(balance, cents ? QStringLiteral("ROUND(%1, 2)").arg(size) : size);
}

// The value columns of an account row as the table shows them, from the
// signed values of #TGLAcctRange R (SignedValues) in ValueColumns' order,
// then InitBalancePrice, InitDC, BalancePrice, DC: the direction by the sign
// of the balance in base currency (a credit balance as a positive amount,
// its quantity and foreign amount negated with it), E for zero, positive
// prices, every zero value as NULL. What the last pass gives the type and
// total rows, written as each account row is inserted (a pass over every
// account row cost 3 ms on SQLite, 7 ms on PostgreSQL at 5 000 rows).
QString AccountValues(Table table, bool cents)
{
    const QStringList signedValues = SignedValues(table);
    // Zero as NULL through NULLIF (one test a value where the CASE wrote
    // two: ~0.3 ms for 1 500 rows on PostgreSQL).
    const auto balanceSide = [](const QString& balance, const QString& v) {
        // v negated with a credit balance; NULL for 0 (and for NULL).
        return QStringLiteral("NULLIF(CASE WHEN R.%1 < 0 THEN 0 - %2 ELSE %2 END, 0)").arg(balance, v);
    };
    QStringList out;
    for (qsizetype i = 0; i < ValueColumns().size(); ++i) {
        const QString& col = ValueColumns()[i];
        const QString& v = signedValues[i];
        if (col == u"InitBalance" || col == u"Balance")
            out << QStringLiteral("NULLIF(ABS(%1), 0)").arg(v);
        else if (col == u"InitBalanceQty" || col == u"InitBalanceFC")
            out << balanceSide(QStringLiteral("InitBalance"), v);
        else if (col == u"BalanceQty" || col == u"BalanceFC")
            out << balanceSide(QStringLiteral("Balance"), v);
        else if (NetSplitColumn(col, table))
            out << v; // NULL for 0 as NetSplit makes it
        else
            out << QStringLiteral("NULLIF(%1, 0)").arg(v);
    }
    const auto direction = [](const QString& balance) {
        return QStringLiteral("CASE WHEN ISNULL(R.%1, 0) = 0 THEN 'E' WHEN R.%1 < 0 THEN 'C' ELSE 'D' END").arg(balance);
    };
    out << ShownPrice(QStringLiteral("InitBalance"), cents) << direction(QStringLiteral("InitBalance"))
        << ShownPrice(QStringLiteral("Balance"), cents) << direction(QStringLiteral("Balance"));
    return out.join(QStringLiteral(",\n    "));
}

// The value columns that the last pass sets to NULL when 0 as they are
// (the opening and the closing with their quantities and foreign amounts
// are negated there first).
QString NullWhenZero()
{
    static const QStringList signedCols{QStringLiteral("InitBalanceQty"), QStringLiteral("InitBalance"),
                                        QStringLiteral("InitBalanceFC"),  QStringLiteral("BalanceQty"),
                                        QStringLiteral("Balance"),        QStringLiteral("BalanceFC")};
    QStringList sets;
    for (const QString& col : ValueColumns())
        if (!signedCols.contains(col))
            sets << QStringLiteral("%1 = CASE WHEN %1 = 0 THEN NULL ELSE %1 END").arg(col);
    return QStringLiteral("    ") + sets.join(QStringLiteral(",\n    ")) + QStringLiteral("\n");
}

// The partial sums of one account type over the rows of #TGLAcctRange R
// (the select list of the balance batch's T): each signed value
// (SignedValues) summed under its column's name, the sum and the count of
// each signed price (InitPriceSum, InitPriceCount, PriceSum, PriceCount),
// each count column summed under its name. Unrounded, so that the total
// adds the same values as one SUM over every account.
QString TypeSums(Table table, const Hooks& hooks)
{
    const QStringList values = SignedValues(table);
    QStringList out;
    for (qsizetype i = 0; i < ValueColumns().size(); ++i)
        out << QStringLiteral("SUM(%1) AS %2").arg(values[i], ValueColumns()[i]);
    for (const auto& [balance, name] : {std::pair{QStringLiteral("InitBalance"), QStringLiteral("InitPrice")},
                                        std::pair{QStringLiteral("Balance"), QStringLiteral("Price")}})
        out << QStringLiteral("SUM(%1) AS %2Sum, COUNT(%1) AS %2Count").arg(SignedPrice(balance), name);
    for (const QString& col : hooks.countColumns)
        out << QStringLiteral("SUM(R.%1) AS %1").arg(col);
    return out.join(QStringLiteral(",\n    "));
}

// The value columns of a type row (total false: from its row of T) or of
// the total row (from the sums of every row of T), in the order the
// inserts list them: each sum rounded to 6 decimals as the result column
// holds it, each price the average of the accounts' signed prices (the
// price sum over the price count: what AVG gives, NULL without a price),
// each count column's sum (0 for none).
QString RowsFromSums(const Hooks& hooks, bool total)
{
    const QString of = total ? QStringLiteral("SUM(T.%1)") : QStringLiteral("T.%1");
    QStringList out;
    for (const QString& col : ValueColumns())
        out << QStringLiteral("ROUND(%1, 6)").arg(of.arg(col));
    for (const QString& name : {QStringLiteral("InitPrice"), QStringLiteral("Price")})
        out << QStringLiteral("ROUND(%1 / NULLIF(%2, 0), 6), 'D'")
                   .arg(of.arg(name + QStringLiteral("Sum")), of.arg(name + QStringLiteral("Count")));
    for (const QString& col : hooks.countColumns)
        out << QStringLiteral("ISNULL(%1, 0)").arg(of.arg(col));
    return out.join(QStringLiteral(",\n    "));
}

// The period rows with one row per account in #TGLAcctRange: without a
// hide option the range rows (each account's periods collapsed, then
// rolled up), with one the period grid and its rows per account
// (BAL_GridRange.sql). The trial balance's split columns are openings, the
// count columns sums.
QString AccountRowsText(const Conditions& c, Table table, const Hooks& hooks)
{
    const QStringList openings = table == Table::Trial ? SplitColumns() : QStringList();
    const QString step = PostRowsStep(table, hooks);
    if (!HidesRows(c)) {
        QList<GLLedgerBatches::ExtraColumn> extra;
        for (const QString& col : openings)
            extra.append({col, true, QStringLiteral("numeric(19,6)")});   // BAL_PostRows.sql
        for (const QString& col : hooks.countColumns)
            extra.append({col, false, QStringLiteral("int")});   // PostRowsStep
        return GLLedgerBatches::RangeRowsText(c, extra, step);
    }
    QString values;
    for (const QString& col : openings)
        values += QStringLiteral(", F.") + col;
    values += EachColumn(hooks.countColumns, QStringLiteral(", M.%1"));
    const QString gridRange = BookBatch::Fill(
        Template(QStringLiteral("balancegrids/BAL_GridRange.sql")),
        {{QStringLiteral("@ExtraCols"), EachColumn(openings + hooks.countColumns, QStringLiteral(", %1"))},
         {QStringLiteral("@GridValues"), values},
         {QStringLiteral("@GridSums"), EachColumn(hooks.countColumns, QStringLiteral(", ISNULL(SUM(%1), 0) AS %1"))}});
    return GLLedgerBatches::PeriodRowsText(c, openings + hooks.countColumns, step) + gridRange;
}

} // namespace

QString BalanceText(const Conditions& c, Table table, const Hooks& hooks)
{
    const bool trial = table == Table::Trial;
    const Params mode{
        {QStringLiteral("@PeriodRows"), AccountRowsText(c, table, hooks)},
        {QStringLiteral("@CreateResult"), ResultTableText(hooks)},
        {QStringLiteral("@TrialTotal"), trial ? Template(QStringLiteral("balancegrids/BAL_TrialTotal.sql")) : QString()},
        {QStringLiteral("@ResultName"), ResultName(hooks)},
        {QStringLiteral("@ValueCols"), ValueColumns().join(QStringLiteral(", "))},
        {QStringLiteral("@AccountValues"), AccountValues(table, hooks.pricesInCents)},
        {QStringLiteral("@TypeSums"), TypeSums(table, hooks)},
        {QStringLiteral("@TypeFromSums"), RowsFromSums(hooks, false)},
        {QStringLiteral("@TotalFromSums"), RowsFromSums(hooks, true)},
        {QStringLiteral("@CountCols"), EachColumn(hooks.countColumns, QStringLiteral(", %1"))},
        {QStringLiteral("@CountValues"), EachColumn(hooks.countColumns, QStringLiteral(", ISNULL(R.%1, 0)"))},
        {QStringLiteral("@NullWhenZero"), NullWhenZero()},
        {QStringLiteral("@InitPrice"), PriceValue(QStringLiteral("InitBalancePrice"), hooks.pricesInCents)},
        {QStringLiteral("@ClosingPrice"), PriceValue(QStringLiteral("BalancePrice"), hooks.pricesInCents)},
        {QStringLiteral("@DropWorkTables"), WorkDropText()},
        {QStringLiteral("@TrialCurr"),
         AllCurrencies(c) ? QString() : QStringLiteral("AND P.CurrCode = '@CurrCode'")}};
    // Then the general ledger's placeholders (currency, options, filter,
    // periods), in its order.
    return BookBatch::Fill(BookBatch::Fill(Template(QStringLiteral("balancegrids/BAL_cmBalance.sql")), mode),
                          GLLedgerBatches::LedgerParams(c));
}

void RunEngine(BookBatch::BatchRunner& runner, const Conditions& c, Table table, const Hooks& hooks)
{
    // The rows are read from BeginPeriod on; range rows without a step read
    // only each key's totals of the range.
    const bool totals = !HidesRows(c) && PostRowsStep(table, hooks).trimmed().isEmpty();
    runner.Run(Template(QStringLiteral("ledgerbooks/GL_cmDueTag.sql")), GLLedgerBatches::RangeParams(c, totals, hooks.endKeysOnly));
    runner.Run(BalanceText(c, table, hooks));
}

void RunBatch(BookBatch::BatchRunner& runner, const Conditions& c, Table table)
{
    runner.ClearMemo();
    Hooks hooks;
    hooks.pricesInCents = table == Table::Balance;
    RunEngine(runner, c, table, hooks);
}

QString InitDataText() { return ResultTableText(Hooks{}); }

// The roll-up's map stays: a map left by a failed load has no version
// (KeptAncestors writes it last), so the next load makes it again, and a
// kept one is the chart's as it stands.
QString ClearTableText() { return WorkDropText() + DropResultText(); }

QString DropResultText() { return BookBatch::DropTableText(kResult); }

} // namespace BalanceBatches
