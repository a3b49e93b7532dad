#pragma once
// The batches of the cash-flow statement (2083) and of its opening values
// (2085), run one after the other on the session's connection (in the
// form's read snapshot), templates "fundsmotion/CF_*.sql":
//
//   per column (the year to date first, then the range):
//   A. the ledger's simulated posting (GL_cmDueTag.sql, GLLedgerBatches::
//      DueTagParams: the posting's own period roll, one guarded step per
//      period) into #TGLTempPost, under the statement's rights; both
//      columns end with E, so it runs once and the year column's B keeps
//      its table for the range's;
//   B. CF_cmBalance.sql: the cash-flow accounts' balances of the range
//      (closed periods from T0211007, open ones from #TGLTempPost, cut at
//      the range's dates inside its first and last period) into
//      #TFundsFlowBalance;
//   C. CF_cmSQL.sql (the year column reads the split lines once, summed per
//      main and supplementary item and per side of B, and the range column
//      takes the part from B on) with its tail (CF_cmSQL1.sql for the year column into
//      #TFinLJCashFlow, CF_cmSQL2.sql for the range into #TFundsFlow with
//      the year amounts by RowID): the statement rows.
//   The opening values: CF_cmSQL.sql over the openings alone and the tail
//   CF_cmSQL2.sql without the year column, into #TFundsFlow.
//
// Placeholders: the fragments first (BookBatch::Fill), then the values
// that carry user text (the currency code, the dates) in one pass
// (BookBatch::FillOnce), so that a value holding a placeholder is never
// replaced again. Cancelled vouchers ("CA") never count. Every amount is
// numeric(19,6), sums ROUND(…, 6) (SQLite sums doubles).

#include "ledger/BookBatch.h"

#include <QDate>
#include <QString>

namespace CashFlowBatches {

inline constexpr int kStatementType = 2083;
inline constexpr int kQueryType = 2084;
inline constexpr int kOpeningsType = 2085;
inline const QString kAllCurrencies = QStringLiteral("ALLCUR");

// The periods of one column: the period holding its first day and the one
// holding its last (resolved by the caller, see ResolvePeriods).
struct ColumnPeriods {
    int beginPeriod = 0;
    int endPeriod = 0;
};

struct Conditions {
    QDate begin;               // B, the range's first day
    QDate end;                 // E, its last day
    QString currCode;          // a currency or "ALLCUR"
    bool dueTag = true;        // unposted vouchers count ("包含未登帐凭证")
    QDate ledgerStart;         // PostingFrom of the GL start period (invalid: E + 1)
    int rollFrom = 1;          // the GL start period (the roll's first possible step)
    ColumnPeriods year;        // the periods of 1 January of B's year .. E
    ColumnPeriods range;       // the periods of B .. E
};

// 1 January of B's year.
QDate YearBegin(const Conditions& c);

// The periods of a day: lookup(command) gives the PeriodID of the first row
// of QX_FINPostingPeriods for the command, or 0 without one.
using PeriodLookup = std::function<int(const QString& command)>;
// "TOP 1 WHERE PostingFrom <= 'd' AND PostingTo >= 'd' ORDER BY PeriodID DESC".
QString PeriodOfDayCommand(const QDate& day);
// begin: the period of from, else glStart; end: the period of to, else the
// last period.
ColumnPeriods ResolvePeriods(const PeriodLookup& lookup, const QDate& from, const QDate& to, int glStart);

// "T0210100.DocDate >= 'from' AND T0210100.DocDate <= 'to'" (ISO dates).
QString DateWhere(const QDate& from, const QDate& to);

// The statement's texts, after replacement (tests read them).
QString InitDataText(int formType = kStatementType);
QString DueTagText(const Conditions& c, bool yearColumn);
// keepWorking: #TGLTempPost stays for the next column.
QString BalanceText(const Conditions& c, bool yearColumn, bool keepWorking = false);
// splitsKept: the year column keeps its split lines (split at B) for the
// range column, which then reads them instead of the split lines.
QString RowsText(const Conditions& c, bool yearColumn, bool splitsKept = false);
// The openings batch for a currency or "ALLCUR".
QString OpeningsText(const QString& currCode);

// The year column's batches, then the range's (A, B, C each), errors raised
// with the server's text; the memo is cleared first.
void RunStatement(BookBatch::BatchRunner& runner, const Conditions& c);

} // namespace CashFlowBatches
