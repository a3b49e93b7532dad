#pragma once
// The cashier's account reports: the daily reports of the bank journal and
// the bank statement, the funds position table and the cash daily report.
// Their rows are QX_FINAcctTodayReport's (one per cash or bank account and
// currency, ordered by currency and account code); every figure is worked
// out here on the client:
//
// - YesterdayBalance(FC): the opening point (the latest cashier closing of
//   the row's side that ended before the first day; else the account's
//   opening; else 0) plus the lines after it and before the first day, in
//   the row's direction ("D": debits − credits, else credits − debits);
// - TodayDebit(FC), TodayCredit(FC), DebitRecord, CreditRecord: the lines
//   from the first to the last day; TodayBalance(FC) the balance after them.
//
// Lines count after a closing of period P when their DocPeriodID is above
// P, after an account opening from its BeginPeriod on; lines without a
// period never count. The sums come in two requests per journal, grouped
// by account, currency and line period from the first period any row of
// that journal counts, and are added on the client per row: the same
// figures as one sum request per row and side.
//
// Figures are exact decimals; zero figures are NULL (BlankZeroFigures).
// AppendCurrencyTotals adds a "小计" row after each currency's rows and a
// "总计" row in local currency. The rows' change log is merged: nothing of
// a report is ever sent to the server.

#include <QDate>
#include <QString>

namespace platform {
class ClientDataSet;
}

namespace cashbank {

// Where the rows of one kind of account are read from.
struct ReportSide {
    QString closingsProvider;   // QX_TillAccountPost (journals) or QX_TillWasteBookPost (statements)
    QString balanceField;       // the account row's opening: "Balance" or "BankBalance" (and …FC)
    QString sumProvider;        // sums per account, currency and period
    bool skipOpeningItems = true;   // leave out lines with InitTag (bank lines)
    QString directionField;     // the row's balance direction: "AcctDC" or "BalanceDC"
};

struct ReportSpec {
    ReportSide bank;            // rows whose IsBank is true
    ReportSide other;           // every other row
    // true (daily reports): an account opens only when it started on or
    // before the last day, else the row starts at 0 and counts the lines of
    // every period. false (funds position): the account's BeginPeriod
    // always bounds the lines; its balance counts when the range ends on or
    // after its start.
    bool openOnlyWhenStarted = true;
};

// "银行存款日报表": the bank journal, direction AcctDC.
const ReportSpec& BankJournalDayReport();
// "银行对账日报表": the bank statement, its closings and opening, direction BalanceDC.
const ReportSpec& BankStatementDayReport();
// "资金头寸表": bank rows from the bank journal, the others from the cash
// journal (opening items count there), direction AcctDC.
const ReportSpec& FundsPositionReport();

// Writes the figures of every row of data for the days first..last.
void FillReportFigures(platform::ClientDataSet& data, const ReportSpec& spec, const QDate& first, const QDate& last);

// The current row (in edit or insert state): each of the eight amounts and
// the two counts that is 0 becomes NULL.
void BlankZeroFigures(platform::ClientDataSet& data);

// The subtotal row "小计" after each currency's rows (the sums of its rows'
// ten figures, its currency, name and format) and the grand total "总计"
// (CurrName "本位币", format localFormat): the local debits, credits,
// counts and balances of every currency, repeated in the currency columns.
// Total rows carry the key CAccountID −(rows before + 1) and no AcctCode.
// An empty list gets no totals. The change log is merged.
void AppendCurrencyTotals(platform::ClientDataSet& data, const QString& localFormat);

} // namespace cashbank
