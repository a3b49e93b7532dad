#pragma once
// The posting step of the current GL period, shared by the posting form
// (TFinGLVoucherPostMForm) and the period close (TFinGLPeriodPostMForm),
// which runs it inside its own transaction after the period reset and the
// carry. It works on a server connection (the plug-in's AppServer, or a
// test's session), so two sessions can run it at once.
//
// Inside the caller's transaction the step
//   1. locks the option row (the no-op UPDATE of T0100000 that the balance
//      batches begin with) and reads GLNowPeriodID again: another session's
//      close or re-open since the form was shown stops the run;
//   2. applies finance options 9 (approval first; system-made vouchers
//      pass) and 10 (cashier signature first on cash, bank and cash-flow
//      accounts) to the vouchers it would post;
//   3. refuses a voucher whose local debits and credits differ at the
//      system currency's places, naming its word and number;
//   4. sends the balance batches (GLBalanceBatches::Due, ItemDue + IsNull) and
//      answers the number of vouchers posted (QX_FinGLVoucherPost).
// Every stop is a GLPostRun::Stop (a warning: nothing was written by the
// step); a server failure is a platform::Error with the server's text. The
// caller rolls its transaction back on either.
//
// The rate repair (RateRepair) runs before the transaction and is not
// rolled back by a later stop.

#include "platform/core/Errors.h"

#include <QDate>
#include <QString>

namespace platform::remote {
class ServerConnection;
}

namespace GLPostRun {

// A run stopped by a rule (shown as a warning, not as an error).
class Stop : public platform::Error {
public:
    explicit Stop(const QString& text) : platform::Error(text) {}
};

// What the step posts and under which rules.
struct Request {
    int period = 0;            // GLNowPeriodID as the form showed it
    QDate upTo;                // null: every voucher of the period, else those dated on or before
    QDate optionDate;          // the date limit of the option checks (the period's PostingTo with upTo null)
    bool approvalFirst = false;   // finance option 9
    bool cashierFirst = false;    // finance option 10
    QString userName;          // stored unchanged in PurseBearer
    int currencyDigits = 2;    // CURDIGIT: places of the balance test
    // The stop when GLNowPeriodID is no longer `period` (each form has its own).
    QString periodChanged;
    // The stops of options 9 and 10 (the carry-forward names the options).
    QString approvalRefused = QStringLiteral("部分凭证未进行审核，无法完成登帐。");
    QString cashierRefused = QStringLiteral("部分凭证未进行出纳签字，无法完成登帐。");
};

// The three statements of the rate repair over the vouchers of condition
// (a test on T0210120.DocEntry): system-currency lines get rate 1, lines at
// rate 1 get their line-currency amounts equal to the local ones.
QString RateRepair(const QString& condition, const QString& systemCurrency);
// The repair's condition of a posting: the vouchers of the period and later.
QString PeriodCondition(int period);

// The vouchers the step posts, as a condition on T0210100's columns (or
// QX_FINDocVoucherPost's): of the period, unposted, not cancelled, dated
// on or before upTo when it is set.
QString Selection(const Request& request);

// The vouchers of the selection whose local debits and credits differ at
// the currency's places (each voucher's lines summed), as a condition on
// T0210100's columns.
QString Unbalanced(const Request& request);

// The vouchers of the selection that option 10 refuses: without the
// cashier's signature (CashierID empty or "0") and with a line on a cash,
// bank or cash-flow account, as a condition on T0210100's columns.
QString CashierUnsigned(const Request& request);

// " AND T0210100.DocDate <= 'yyyy-mm-dd'", or "" for a null date.
QString DateWhere(const QDate& upTo);

// GLNowPeriodID of the option row (NULL as 0), read on the connection.
int CurrentPeriod(platform::remote::ServerConnection& connection);

// The option row's periods and the current period's row, as the forms show
// them; startPeriod 0: no GL start period set (nothing may be posted or
// closed).
struct PeriodRow {
    int startPeriod = 0;       // GLStartPeriodID
    int period = 0;            // GLNowPeriodID
    int cashierStart = 0;      // CashierStartPeriodID
    int year = 0, no = 0;      // of the current period
    QDate postingFrom, postingTo;
};
PeriodRow ReadCurrentPeriod(platform::remote::ServerConnection& connection);

// Steps 1 to 4 inside the caller's open transaction; the number of
// vouchers posted. Raises Stop or platform::Error.
int PostInTransaction(platform::remote::ServerConnection& connection, const Request& request);

// The posting form's whole run: the rate repair (its failure stops the run
// with its text), the working tables cleared, then one transaction with
// PostInTransaction, committed, or rolled back on any failure, which is
// raised again.
int Run(platform::remote::ServerConnection& connection, const Request& request, const QString& systemCurrency);

} // namespace GLPostRun
