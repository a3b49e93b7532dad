// The cash-flow statement's batches (see the header): templates of
// batches/fundsmotion, the simulated posting taken from the general ledger.

#include "ledger/CashFlowBatches.h"

#include "ledger/GLLedgerBatches.h"

namespace CashFlowBatches {
namespace {

using BookBatch::Params;
using BookBatch::SqlText;
using BookBatch::Template;

QString Iso(const QDate& d) { return d.toString(Qt::ISODate); }

bool AllCurrencies(const QString& code) { return code.isEmpty() || code == kAllCurrencies; }

// The batch under the rights of formType: its first line, when it is a
// rights line, replaced.
QString WithRights(const QString& text, int formType)
{
    const QString line = QStringLiteral("-- rights: %1\n").arg(formType);
    if (!text.startsWith(QStringLiteral("-- rights:")))
        return line + text;
    const qsizetype eol = text.indexOf(u'\n');
    return line + (eol < 0 ? QString() : text.mid(eol + 1));
}

const ColumnPeriods& Periods(const Conditions& c, bool yearColumn) { return yearColumn ? c.year : c.range; }
QDate From(const Conditions& c, bool yearColumn) { return yearColumn ? YearBegin(c) : c.begin; }

// The openings of the items (T0211006, DacvID > 0), filtered by @CurrCode
// and @InitPeriod.
const QString kOpeningAmounts = QStringLiteral(
    "INSERT INTO #TFundsFlowAmt (DacvID, DacvTotal, DacvTotalFC)\n"
    "SELECT TB.DacvID, ROUND(SUM(TB.InitValue), 6), ROUND(SUM(TB.InitValueFC), 6) FROM T0211006 TB\n"
    "WHERE TB.DacvID > 0 AND @InitPeriod @CurrCode GROUP BY TB.DacvID\n");

// The split lines of the year column's range (1 January .. E) joined to
// their voucher header and line (@SQLWHERE the item condition) in one pass,
// summed per main and supplementary item and per side of B (InRange: dated
// on or after B), kept in #TFundsFlowSplit for the range column, which is
// the same condition from B on; then each split line's amount once for its
// main item and once for its supplementary item (an item on both sides
// counts twice).
const QString kSplitPass = QStringLiteral(
    "IF OBJECT_ID('tempdb..#TFundsFlowSplit') IS NOT NULL DROP TABLE #TFundsFlowSplit\n"
    "CREATE TABLE #TFundsFlowSplit (DacvID int NULL, ExcursusDacvID int NULL, InRange int NOT NULL, "
    "DacvTotal numeric(19,6) NULL, DacvTotalFC numeric(19,6) NULL)\n"
    "INSERT INTO #TFundsFlowSplit (DacvID, ExcursusDacvID, InRange, DacvTotal, DacvTotalFC)\n"
    "SELECT T0210111.DacvID, T0210111.ExcursusDacvID, CASE WHEN T0210100.DocDate >= '@RangeBegin' THEN 1 ELSE 0 END,\n"
    "    ROUND(SUM(T0210111.ItTotal), 6), ROUND(SUM(T0210111.ItTotalFC), 6)\n"
    "FROM T0210111 INNER JOIN T0210100 ON T0210100.DocEntry = T0210111.DocEntry\n"
    "INNER JOIN T0210120 ON T0210120.DocEntry = T0210111.DocEntry AND T0210120.DocIt = T0210111.CollateDocIt\n"
    "WHERE ISNULL(T0210100.DocStatus, '') <> 'CA' AND @SQLWHERE\n"
    "GROUP BY T0210111.DacvID, T0210111.ExcursusDacvID, CASE WHEN T0210100.DocDate >= '@RangeBegin' THEN 1 ELSE 0 END\n");

// The amounts of #TFundsFlowSplit for a column (@SplitRows: all rows, or
// "InRange = 1"); the range column drops the table after.
const QString kSplitAmounts = QStringLiteral(
    "INSERT INTO #TFundsFlowAmt (DacvID, DacvTotal, DacvTotalFC)\n"
    "SELECT DacvID, DacvTotal, DacvTotalFC FROM #TFundsFlowSplit WHERE DacvID > 0 @SplitRows\n"
    "INSERT INTO #TFundsFlowAmt (DacvID, DacvTotal, DacvTotalFC)\n"
    "SELECT ExcursusDacvID, DacvTotal, DacvTotalFC FROM #TFundsFlowSplit WHERE ExcursusDacvID > 0 @SplitRows\n");

// Step 11: the closing and opening balances of the cash and bank accounts
// (-1, -2) and of the cash equivalents (-3, -4), with @CurrCode.
QString ClosingBalances()
{
    QString s = QStringLiteral("DECLARE @V numeric(19,6), @VFC numeric(19,6)\n");
    const struct {
        int id;
        const char* amount;
        const char* accounts;
    } rows[] = {{-1, "Balance", "(TA.IsCash = 1 OR TA.IsBank = 1)"},
                {-2, "InitBalance", "(TA.IsCash = 1 OR TA.IsBank = 1)"},
                {-3, "Balance", "TA.IsEquivalent = 1"},
                {-4, "InitBalance", "TA.IsEquivalent = 1"}};
    for (const auto& r : rows)
        s += QStringLiteral("SELECT @V = NULL, @VFC = NULL\n"
                            "SELECT @V = ROUND(SUM(TB.%1), 6), @VFC = ROUND(SUM(TB.%1FC), 6) FROM #TFundsFlowBalance TB\n"
                            "INNER JOIN T0102010 TA ON TA.AcctID = TB.AcctID WHERE %2 @CurrCode\n"
                            "UPDATE #TFundsFlowValue SET DacvTotal = CASE WHEN @V = 0 THEN NULL ELSE @V END,\n"
                            "    DacvTotalFC = CASE WHEN @VFC = 0 THEN NULL ELSE @VFC END WHERE DacvID = %3\n")
                 .arg(QLatin1String(r.amount), QLatin1String(r.accounts))
                 .arg(r.id);
    return s;
}

const QString kYearColumn = QStringLiteral(
    "UPDATE F SET LJTotal = J.DacvTotal, LJTotalFC = J.DacvTotalFC\n"
    "FROM #TFundsFlow F INNER JOIN #TFinLJCashFlow J ON J.RowID = F.RowID\n");

QString CurrCondition(const QString& alias, const QString& code)
{
    return AllCurrencies(code) ? QString()
                               : QStringLiteral(" AND %1.CurrCode = '%2'").arg(alias, SqlText(code));
}

} // namespace

QDate YearBegin(const Conditions& c) { return QDate(c.begin.year(), 1, 1); }

QString PeriodOfDayCommand(const QDate& day)
{
    return QStringLiteral("TOP 1 WHERE PostingFrom <= '%1' AND PostingTo >= '%1' ORDER BY PeriodID DESC").arg(Iso(day));
}

ColumnPeriods ResolvePeriods(const PeriodLookup& lookup, const QDate& from, const QDate& to, int glStart)
{
    ColumnPeriods p;
    p.beginPeriod = lookup(PeriodOfDayCommand(from));
    if (p.beginPeriod <= 0)
        p.beginPeriod = glStart;
    p.endPeriod = lookup(PeriodOfDayCommand(to));
    if (p.endPeriod <= 0)
        p.endPeriod = lookup(QStringLiteral("TOP 1 WHERE 1=1 ORDER BY PeriodID DESC"));
    return p;
}

QString DateWhere(const QDate& from, const QDate& to)
{
    return QStringLiteral("T0210100.DocDate >= '%1' AND T0210100.DocDate <= '%2'").arg(Iso(from), Iso(to));
}

QString InitDataText(int formType) { return WithRights(Template(QStringLiteral("fundsmotion/CF_cmInitData.sql")), formType); }

QString DueTagText(const Conditions& c, bool yearColumn)
{
    GLLedgerBatches::Conditions g;
    g.beginPeriodID = Periods(c, yearColumn).beginPeriod;
    g.endPeriodID = Periods(c, yearColumn).endPeriod;
    g.dueTag = c.dueTag;
    g.rollFrom = c.rollFrom;
    const QString text = BookBatch::Fill(Template(QStringLiteral("ledgerbooks/GL_cmDueTag.sql")), GLLedgerBatches::DueTagParams(g));
    return WithRights(text, kStatementType);
}

QString BalanceText(const Conditions& c, bool yearColumn, bool keepWorking)
{
    const ColumnPeriods& p = Periods(c, yearColumn);
    const QString drop = keepWorking ? QString() : BookBatch::DropTableText(QStringLiteral("#TGLTempPost"));
    return BookBatch::FillOnce(Template(QStringLiteral("fundsmotion/CF_cmBalance.sql")),
                               {{QStringLiteral("@DropWorking"), drop},
                                {QStringLiteral("@BeginPeriod"), QString::number(p.beginPeriod)},
                                {QStringLiteral("@EndPeriod"), QString::number(p.endPeriod)},
                                {QStringLiteral("@BeginDate"), Iso(From(c, yearColumn))},
                                {QStringLiteral("@DayAfterEnd"), Iso(c.end.addDays(1))},
                                {QStringLiteral("@DocWhere"), c.dueTag ? QString() : QStringLiteral("AND ISNULL(TV.DueTag, 0) = 1")}});
}

QString RowsText(const Conditions& c, bool yearColumn, bool splitsKept)
{
    // The year column reads the split lines (and keeps them when the range
    // column follows); a range column on its own reads its own.
    const bool read = yearColumn || !splitsKept;
    QString items = kSplitAmounts;
    if (read)
        items.prepend(kSplitPass);
    if (!yearColumn || !splitsKept)
        items += QStringLiteral("DROP TABLE #TFundsFlowSplit\n");
    const QString fragments = BookBatch::Fill(
        Template(QStringLiteral("fundsmotion/CF_cmSQL.sql")) +
            Template(yearColumn ? QStringLiteral("fundsmotion/CF_cmSQL1.sql") : QStringLiteral("fundsmotion/CF_cmSQL2.sql")),
        {{QStringLiteral("@ItemAmounts"), items + kOpeningAmounts},
         {QStringLiteral("@SplitRows"), yearColumn ? QString() : QStringLiteral("AND InRange = 1")},
         {QStringLiteral("@ClosingBalances"), ClosingBalances()},
         {QStringLiteral("@SubtotalTags"), QStringLiteral("C.DacvSumTag = 1 OR C.DacvSumGroupTag = 1")},
         {QStringLiteral("@HiddenTags"), QStringLiteral("C.DacvGroupTag = 1 OR C.DacvSumGroupTag = 1")},
         {QStringLiteral("@YearColumn"), kYearColumn}});
    // The tail's own rights line goes: the batch is one text.
    QString text = fragments;
    text.replace(QStringLiteral("\n-- rights: 2083\n"), QStringLiteral("\n"));
    QString where = DateWhere(From(c, yearColumn), c.end);
    if (!c.dueTag)
        where += QStringLiteral(" AND T0210100.DueTag = 1");
    where += CurrCondition(QStringLiteral("T0210111"), c.currCode);
    const QDate ledgerStart = c.ledgerStart.isValid() ? c.ledgerStart : c.end.addDays(1);
    // Both columns compare B: openings count when the range starts on or
    // before the ledger's first day.
    return BookBatch::FillOnce(text, {{QStringLiteral("@InitPeriod"), c.begin > ledgerStart ? QStringLiteral("-1=1")
                                                                                            : QStringLiteral("1=1")},
                                      {QStringLiteral("@RangeBegin"), Iso(c.begin)},
                                      {QStringLiteral("@SQLWHERE"), where},
                                      {QStringLiteral("@CurrCode"), CurrCondition(QStringLiteral("TB"), c.currCode)}});
}

QString OpeningsText(const QString& currCode)
{
    QString text = BookBatch::Fill(Template(QStringLiteral("fundsmotion/CF_cmSQL.sql")) +
                                       Template(QStringLiteral("fundsmotion/CF_cmSQL2.sql")),
                                   {{QStringLiteral("@ItemAmounts"), kOpeningAmounts},
                                    {QStringLiteral("@ClosingBalances"), QString()},
                                    {QStringLiteral("@SubtotalTags"), QStringLiteral("C.DacvSumTag = 1")},
                                    {QStringLiteral("@HiddenTags"), QStringLiteral("C.DacvGroupTag = 1")},
                                    {QStringLiteral("@YearColumn"), QString()}});
    text.replace(QStringLiteral("\n-- rights: 2083\n"), QStringLiteral("\n"));
    return WithRights(BookBatch::FillOnce(text, {{QStringLiteral("@InitPeriod"), QStringLiteral("1=1")},
                                                 {QStringLiteral("@CurrCode"), CurrCondition(QStringLiteral("TB"), currCode)}}),
                      kOpeningsType);
}

void RunStatement(BookBatch::BatchRunner& runner, const Conditions& c)
{
    runner.ClearMemo();
    // Both columns end with E: the simulated posting up to its period is
    // the same for both and runs once, kept for the range's balances.
    const bool shared = c.year.endPeriod == c.range.endPeriod;
    runner.Run(DueTagText(c, true));
    runner.Run(BalanceText(c, true, shared));
    // The year column's split lines, split at B, serve the range column.
    runner.Run(RowsText(c, true, true));
    if (!shared)
        runner.Run(DueTagText(c, false));
    runner.Run(BalanceText(c, false));
    runner.Run(RowsText(c, false, true));
}

} // namespace CashFlowBatches
