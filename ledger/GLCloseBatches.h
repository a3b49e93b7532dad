#pragma once
// The batches of the period close and re-open over the balance tables
// T0211007 and T0211008 (the posting batches are GLBalanceBatches's). Each answers
// a text with the placeholder @PeriodID (a period id, as digits) still in
// it; the caller fills it with GLBatchText::ReplaceParam and sends it with
// ExecuteBatch inside its server transaction.
//
// PeriodReset (period R):
//   - the account-set lock (the posting batches' no-op update of T0100000);
//   - the rows of R lose their movement: each year sum minus the period's
//     movement, closing := opening, movement NULL; when R is the GL start
//     period its check-item rows are instead rebuilt from the check-item
//     openings T0211018 (opening signed by InitDC, the stored year sums);
//   - every row of a later period is deleted;
//   - the posted vouchers of R and later are unposted: approved ones to
//     'AC' "正文", system-made unapproved ones to 'CG' "系统产生", the other
//     ones to 'CG' "草稿", PurseBearer NULL;
//   - the carry-forward marks of the lines from R on are cleared;
//   - zeros of R's rows become NULL and all-zero rows of R go.
// Carry (period R into R + 1): every row of R whose key has no row in R + 1
// is carried: opening and closing := R's closing, movement NULL, year sums
// := R's year sums. Within one fiscal year rows with a year sum or a
// closing not 0 are carried; into a new fiscal year only rows with a
// closing not 0, with NULL year sums. Without a period R + 1 nothing is
// written.
//
// Both texts declare "-- rights: 2055" and the tables they write.

#include <QString>

namespace GLCloseBatches {

QString PeriodReset();
QString Carry();

// The reset's statement over the voucher lines: the carry-forward marks of
// the lines from @PeriodID on cleared. Only the carry-forward lines hold a
// CarryForwardPeriod; they are read through the partial index
// IX_T0210120_CarryFwd, so the reset touches those lines and no others.
QString CarryMarksReset();

// The header of the close's batches: its right and the tables written.
QString Header();

} // namespace GLCloseBatches
