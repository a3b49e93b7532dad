#pragma once
// The batches of the account daily report (F073): what fills #TAcctDaily,
// which QX_FINAcctDaily reads. One row per account and currency with the
// balance before the begin date, the movements and the debit and credit
// line counts of the dates from BeginDate to EndDate and the balance at the
// end of EndDate, then one row per account type and a total over the
// top-level accounts.
//
// The batches run on the account balance table's engine (acctbalance):
//   1. the ledger books' simulated posting of the open periods
//      (GL_cmDueTag.sql, unposted vouchers only with "包含未登帐凭证");
//   2. the balance run of the periods BeginPeriodID..EndPeriodID with the
//      daily steps: the line counts of the dates, the opening moved forward
//      by the vouchers of the begin period dated before BeginDate, the
//      movements and the closing cut by the vouchers of the end period
//      dated after EndDate; error raised;
//   3. the prices rounded to 2 decimals, unchecked.
//
// Dates go into the batches as quoted yyyy-MM-dd literals.

#include "modules/bookbase/BookBatch.h"

#include <QDate>
#include <QString>

namespace platform {
class ClientDataSet;
}

namespace acctdaily {

// The values of the condition record that the batches use.
struct Conditions {
    int beginPeriodID = 0;        // the period of BeginDate (never before the GL start)
    int endPeriodID = 0;          // the period of EndDate
    QString currCode;             // a currency code or "ALLCUR"
    QString systemCurrency;       // the session value SYSCUR
    bool dueTag = true;           // include unposted vouchers
    bool beingTag = false;        // leave out periods without movement
    bool beingBalanceTag = false; // ... and with a zero balance
    QString acctWhere;            // the frame's GetAcctWhere (on the chart as TA)
    int rollFrom = 1;             // the GL start period (first step of the roll)
    QDate beginDate;
    QDate endDate;
    QString docWhere;             // the frame's GetDocWhere (on the chart as TA, the header as TV)
};

// The values above from the daily frame's condition record, the session's
// system currency and the GL start period.
Conditions FromRecord(const platform::ClientDataSet& where, const QString& acctWhere, const QString& docWhere);

// The batches in order (see above); the memo is cleared first.
void RunBatch(bookbase::BatchRunner& runner, const Conditions& c);

// An empty #TAcctDaily (dropped first), for the empty list of the form.
QString InitDataText();
// Drops every session table of the report that exists; run unchecked
// before a load.
QString ClearTableText();
// Drops #TAcctDaily when it exists (the form's closing).
QString DropResultText();

} // namespace acctdaily
