#pragma once
// The batch of the account summary (科目汇总表, 2075): what fills
// #TAcctCollect, which QX_FINAcctCollect reads. One batch
// (batches/COL_cmCollect.sql) in one of two currency modes, filled here:
// a currency (only the lines of that currency; no line, no row at all) or
// "ALLCUR" (every currency added up in the system currency; always exactly
// one total row, empty when no line was found — the form removes a lone
// empty total row).
//
// The lines: of the vouchers of the period range that are not cancelled,
// with the frame's fragment @AcctWhere (posted state, currency, voucher
// words, voucher numbers; on the lines TB, headers TV and chart TA). The
// number range of the fragment is VoucherNumberRule::RangeText("TV.DocNum", …)
// (framework/common/VoucherNumberRule.h): only whole numbers match, any
// other number never does and never fails the batch. Per
// posting account and currency: the sums of the amounts, of the quantities
// of the side whose amount is not 0, the number of debit and of credit
// lines (a line with both amounts counts on both sides) and the plain
// average of the lines' prices per side. Every account gets the figures of
// itself and of all its descendants (#TGLAncestor: the ancestor is the
// account of the same type whose LevelCode is the row account's code cut to
// the ancestor's length; no LIKE over the chart); one row per account type
// and the total row sum the posting rows. Sums are exact (numeric(19,6),
// ROUND(…, 6) where SQLite sums doubles).
//
// Result rows (#TAcctCollect): account rows RowID "<AcctID>-<currency>",
// type rows "-<type>-<currency>" with AcctID = −type, the total row
// "0-<currency>" with AcctID 0; the currency is the chosen one, for
// "ALLCUR" the system currency. Counts are int; quantities and prices are
// numeric(19,6) like the amounts (an int column would cut 0.5 吨 to 0).

#include "ledger/BookBatch.h"

#include <QString>

namespace CollectBatches {

struct Conditions {
    int beginPeriodID = 0;
    int endPeriodID = 0;
    QString currCode;       // a currency code or "ALLCUR"
    QString systemCurrency; // the session value SYSCUR
    QString acctWhere;      // the frame's acctWhere (" AND …" or empty)
    // The amounts alone (Debit, DebitFC, Credit, CreditFC): quantities,
    // prices and counts stay NULL and the lines' pass reads nothing else,
    // for callers that need the sums only (the statements' movement sets).
    bool sumsOnly = false;
};

// The batch's text for the currency mode of c, placeholders of Params(c)
// still in it.
QString CollectText(const Conditions& c);
// Its placeholder values, in the order they are replaced.
BookBatch::Params CollectParams(const Conditions& c);

// Runs the batch by the runner; the server's error raised. The memo is
// cleared first, so it holds the batch of the last load.
void RunBatch(BookBatch::BatchRunner& runner, const Conditions& c);

// An empty #TAcctCollect (dropped first), for the empty list of the form.
QString InitDataText();
// Drops #TAcctCollect when it exists (the form's closing).
QString DropResultText();

} // namespace CollectBatches
