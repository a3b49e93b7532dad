// The balance tables' batches: the ledger books' simulated posting, then
// the balance template (batches/BAL_cmBalance.sql) on the general ledger's
// period rows (GLLedgerBatches::RangeRowsText, with a hide option
// PeriodRowsText), its placeholders filled here in a fixed order.

#include "ledger/BalanceBatches.h"

#include "ledger/GLLedgerBatches.h"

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
// and before every load.
QString WorkDropText()
{
    QString s;
    for (const char* t : {"#T_VSum", "#TGLTempPost", "#TGLBalancePost", "#TGLAcctBalance", "#TGLAcctBalance_ALL",
                          "#TGLCodeLen", "#TGLAncestor", "#TGLTrialGross", "#TGLAcctRange"})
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
// amount; else 0 on both.
QString NetSplit(const QString& amount, const QString& foreign)
{
    const QString a = QStringLiteral("ISNULL(%1, 0)").arg(amount);
    const QString f = QStringLiteral("ISNULL(%1, 0)").arg(foreign);
    const QString debit = QStringLiteral("(%1 > 0 OR (%1 = 0 AND %2 > 0))").arg(a, f);
    const QString credit = QStringLiteral("(%1 < 0 OR (%1 = 0 AND %2 < 0))").arg(a, f);
    return QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END, CASE WHEN %1 THEN %3 ELSE 0 END,\n"
                          "    CASE WHEN %4 THEN 0 - %2 ELSE 0 END, CASE WHEN %4 THEN 0 - %3 ELSE 0 END")
        .arg(debit, a, f, credit);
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

// A price of the last pass: positive, NULL for 0, rounded to 2 decimals
// when the table shows it so (what the stored value then rounded gives).
QString PriceValue(const QString& col, bool cents)
{
    const QString v = QStringLiteral("CASE WHEN %1 = 0 THEN NULL WHEN %1 < 0 THEN 0 - %1 ELSE %1 END").arg(col);
    return cents ? QStringLiteral("ROUND(%1, 2)").arg(v) : v;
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
            extra.append({col, true});
        for (const QString& col : hooks.countColumns)
            extra.append({col, false});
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
        {QStringLiteral("@RowSums"), EachColumn(ValueColumns(), QStringLiteral("ROUND(SUM(R.%1), 6), "))},
        {QStringLiteral("@CountCols"), EachColumn(hooks.countColumns, QStringLiteral(", %1"))},
        {QStringLiteral("@CountValues"), EachColumn(hooks.countColumns, QStringLiteral(", ISNULL(R.%1, 0)"))},
        {QStringLiteral("@CountTotals"), EachColumn(hooks.countColumns, QStringLiteral(", ISNULL(SUM(R.%1), 0)"))},
        {QStringLiteral("@InitSplit"), trial ? QStringLiteral("R.InitDebit, R.InitDebitFC, R.InitCredit, R.InitCreditFC")
                                             : NetSplit(QStringLiteral("R.InitBalance"), QStringLiteral("R.InitBalanceFC"))},
        {QStringLiteral("@ClosingSplit"), NetSplit(QStringLiteral("R.Balance"), QStringLiteral("R.BalanceFC"))},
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
    runner.Run(Template(QStringLiteral("ledgerbooks/GL_cmDueTag.sql")), GLLedgerBatches::RangeParams(c, totals));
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

QString ClearTableText() { return WorkDropText() + DropResultText(); }

QString DropResultText() { return BookBatch::DropTableText(kResult); }

} // namespace BalanceBatches
