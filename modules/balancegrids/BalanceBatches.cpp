// The balance tables' batches: the ledger books' simulated posting, then
// the balance template (batches/BAL_cmBalance.sql) on the general ledger's
// period rows (glledger::PeriodRowsText), its placeholders filled here in a
// fixed order.

#include "modules/balancegrids/BalanceBatches.h"

#include "modules/ledgerbooks/GLLedgerBatches.h"

namespace acctbalance {
namespace {

using bookbase::Params;
using bookbase::Template;

// Stands for no currency restriction; AllCurrencies treats an empty code the same way.
const QString kAllCurrencies = QStringLiteral("ALLCUR");
const QString kResult = QStringLiteral("#TAcctBalance");

// With ALLCUR or an empty code, BalanceText leaves @TrialCurr blank; with any other code it adds
// the P.CurrCode condition.
bool AllCurrencies(const Conditions& c) { return c.currCode.isEmpty() || c.currCode == kAllCurrencies; }

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// The gross opening split the trial balance's posting-row step adds to
// #TGLBalancePost.
const QStringList& SplitColumns()
{
    // BalanceText's @InitSplit repeats these four names in this order with the F. prefix, and has
    // four NULLs for the balance table. A change to the list has to be made in both branches there
    // as well.
    static const QStringList cols{QStringLiteral("InitDebit"), QStringLiteral("InitDebitFC"),
                                  QStringLiteral("InitCredit"), QStringLiteral("InitCreditFC")};
    return cols;
}

// Each column of the list written with pattern (%1 the column), joined.
QString EachColumn(const QStringList& columns, const QString& pattern)
{
    // The separator is part of the pattern, so an empty list gives an empty string and the
    // placeholder disappears without a stray comma. For columns A and B, the pattern ", %1 int
    // NULL" gives ", A int NULL, B int NULL".
    QString s;
    for (const QString& col : columns)
        s += pattern.arg(col);
    return s;
}

QString ResultName(const Hooks& hooks) { return hooks.resultTable.isEmpty() ? kResult : hooks.resultTable; }

// The posting-row step: the trial balance's gross opening split, the
// count columns, the hook's step.
QString PostRowsStep(Table table, const Hooks& hooks)
{
    // The count columns are added ahead of afterPostRows, so the hook's step can rely on their
    // being in #TGLBalancePost. For Table::Balance with default hooks the whole step is empty.
    return (table == Table::Trial ? Template(QStringLiteral("balancegrids/BAL_PostRows.sql")) : QString()) +
           EachColumn(hooks.countColumns, QStringLiteral("ALTER TABLE #TGLBalancePost ADD %1 int NULL\n")) +
           hooks.afterPostRows;
}

} // namespace

Conditions FromRecord(const platform::ClientDataSet& where, const QString& acctWhere)
{
    // The general ledger's reader interprets the record, so both modules take the same meaning
    // from it. The copy is field by field: a new member that is not added here and in
    // LedgerConditions silently keeps its default.
    const glledger::Conditions l = glledger::FromRecord(where, acctWhere);
    Conditions c;
    c.beginPeriodID = l.beginPeriodID;
    c.endPeriodID = l.endPeriodID;
    c.currCode = l.currCode;
    c.systemCurrency = l.systemCurrency;
    c.dueTag = l.dueTag;
    c.beingTag = l.beingTag;
    c.beingBalanceTag = l.beingBalanceTag;
    c.acctWhere = l.acctWhere;
    c.rollFrom = l.rollFrom;
    return c;
}

glledger::Conditions LedgerConditions(const Conditions& c)
{
    // The reverse of the copy in FromRecord, needed because the period rows, the ledger
    // placeholders and the simulated posting all take the ledger's own type.
    glledger::Conditions l;
    l.beginPeriodID = c.beginPeriodID;
    l.endPeriodID = c.endPeriodID;
    l.currCode = c.currCode;
    l.systemCurrency = c.systemCurrency;
    l.dueTag = c.dueTag;
    l.beingTag = c.beingTag;
    l.beingBalanceTag = c.beingBalanceTag;
    l.acctWhere = c.acctWhere;
    l.rollFrom = c.rollFrom;
    return l;
}

QString ResultTableText(const Hooks& hooks)
{
    // Built from the same countColumns as the lists in BalanceText, which embeds this text as
    // @CreateResult, so the table's columns and the batch's column lists stay in step.
    return bookbase::Fill(Template(QStringLiteral("balancegrids/BAL_cmInitData.sql")),
                          {{QStringLiteral("@ResultName"), ResultName(hooks)},
                           {QStringLiteral("@CountColumnTypes"),
                            EachColumn(hooks.countColumns, QStringLiteral(", %1 int NULL"))}});
}

QString BalanceText(const Conditions& c, Table table, const Hooks& hooks)
{
    const glledger::Conditions l = LedgerConditions(c);
    const bool trial = table == Table::Trial;
    // These are filled before the ledger's parameters because some values bring placeholders of
    // their own: @TrialCurr inserts '@CurrCode', which only the second Fill can replace. The count
    // entries expand one list in one order, so they match by position; for a column N, @CountCols
    // gives ", N" and @CountValues ", M.N". @NetOpening and @IsTrial are always opposite flags.
    const Params mode{
        {QStringLiteral("@PeriodRows"),
         glledger::PeriodRowsText(l, (trial ? SplitColumns() : QStringList()) + hooks.countColumns,
                                  PostRowsStep(table, hooks))},
        {QStringLiteral("@CreateResult"), ResultTableText(hooks)},
        {QStringLiteral("@ResultName"), ResultName(hooks)},
        {QStringLiteral("@CountCols"), EachColumn(hooks.countColumns, QStringLiteral(", %1"))},
        {QStringLiteral("@CountPeriodSums"), EachColumn(hooks.countColumns, QStringLiteral(", ISNULL(SUM(%1), 0) AS %1"))},
        {QStringLiteral("@CountValues"), EachColumn(hooks.countColumns, QStringLiteral(", M.%1"))},
        {QStringLiteral("@CountTotals"), EachColumn(hooks.countColumns, QStringLiteral(", ISNULL(SUM(R.%1), 0)"))},
        {QStringLiteral("@InitSplit"), trial ? QStringLiteral("F.InitDebit, F.InitDebitFC, F.InitCredit, F.InitCreditFC")
                                             : QStringLiteral("NULL, NULL, NULL, NULL")},
        {QStringLiteral("@NetOpening"), Flag(!trial)},
        {QStringLiteral("@IsTrial"), Flag(trial)},
        {QStringLiteral("@TrialCurr"),
         AllCurrencies(c) ? QString() : QStringLiteral("AND P.CurrCode = '@CurrCode'")}};
    // Then the general ledger's placeholders (currency, options, filter,
    // periods), in its order.
    return bookbase::Fill(bookbase::Fill(Template(QStringLiteral("balancegrids/BAL_cmBalance.sql")), mode),
                          glledger::LedgerParams(l));
}

void RunEngine(bookbase::BatchRunner& runner, const Conditions& c, Table table, const Hooks& hooks)
{
    // The simulated posting goes first, then the balance batch. The memo is left alone here;
    // RunBatch clears it before calling.
    runner.Run(Template(QStringLiteral("ledgerbooks/GL_cmDueTag.sql")), glledger::DueTagParams(LedgerConditions(c)));
    runner.Run(BalanceText(c, table, hooks));
}

QString PriceRoundingText(const QString& resultTable)
{
    // There is no WHERE, so the update touches each row of the table; a NULL price stays NULL. The
    // amounts are not rounded here.
    return QStringLiteral("UPDATE %1 SET InitBalancePrice = Round(InitBalancePrice, 2), BalancePrice = Round(BalancePrice, 2) ")
        .arg(resultTable);
}

void RunBatch(bookbase::BatchRunner& runner, const Conditions& c, Table table)
{
    runner.ClearMemo();
    RunEngine(runner, c, table, Hooks{});
    // Only the balance table gets its prices rounded, and the step runs with Check::Ignore, unlike
    // the engine's batches.
    if (table == Table::Balance)
        runner.Run(PriceRoundingText(kResult), {}, bookbase::BatchRunner::Check::Ignore);
}

// Default hooks mean #TAcctBalance without count columns, the same shape RunBatch creates.
QString InitDataText() { return ResultTableText(Hooks{}); }

QString ClearTableText() { return Template(QStringLiteral("balancegrids/BAL_cmClearTable.sql")); }

QString DropResultText()
{
    // The existence test lets this run when the table was not created or is already gone. The name
    // is the one in kResult.
    return QStringLiteral("IF OBJECT_ID('tempdb..#TAcctBalance') IS NOT NULL DROP TABLE #TAcctBalance\n");
}

} // namespace acctbalance
