#pragma once
// The batches of the account daily report (F073): what fills #TAcctDaily,
// which QX_FINAcctDaily reads. One row per account and currency with the
// balance before the begin date, the movements and the debit and credit
// line counts of the dates from BeginDate to EndDate and the balance at the
// end of EndDate, then one row per account type and a total over the
// top-level accounts.
//
// The batches run on the account balance table's engine (BalanceBatches):
//   1. the ledger books' simulated posting of the open periods
//      (GL_cmDueTag.sql, unposted vouchers only with "包含未登帐凭证");
//   2. the balance run of the periods BeginPeriodID..EndPeriodID with the
//      daily steps: the line counts of the dates, the opening moved forward
//      by the vouchers of the begin period dated before BeginDate, the
//      movements and the closing cut by the vouchers of the end period
//      dated after EndDate, the prices rounded to 2 decimals in its last
//      pass; error raised.
//
// Dates go into the batches as quoted yyyy-MM-dd literals.

#include "ledger/BalanceBatches.h"
#include "ledger/BookBatch.h"

#include <QDate>
#include <QString>

namespace DailyBatches {

// The values of the condition record that the batches use: the account
// balance table's (periods, currency, options, account range) and the
// report's dates and voucher condition.
struct Conditions : BalanceBatches::Conditions {
    QDate beginDate;
    QDate endDate;
    QString docWhere;             // the frame's docWhere (chart as TA, header as TV)
};

// The batches in order (see above); the memo is cleared first.
void RunBatch(BookBatch::BatchRunner& runner, const Conditions& c);

// What the report adds to the balance engine: the result table
// #TAcctDaily, the count columns DebitCount and CreditCount and the daily
// step (DAY_DayMoves.sql with the dates and @DocWhere filled in).
BalanceBatches::Hooks DailyHooks(const Conditions& c);

// An empty #TAcctDaily (dropped first), the table the engine fills, for
// the empty list of the form.
QString InitDataText();
// Drops every session table of the report that exists; run unchecked
// before a load.
QString ClearTableText();
// Drops #TAcctDaily when it exists (the form's closing).
QString DropResultText();

} // namespace DailyBatches
