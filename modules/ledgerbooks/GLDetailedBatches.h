#pragma once
// The detailed ledger's server side as the form drives it: the list
// condition over QX_FINVoucherBaseList and the opening batch
// (batches/GLD_cmInitSQL.sql) that fills #TAcctCBalance, read through
// QX_FINAcctCBalance.
//
// The condition record is the detailed-ledger frame's cdsWhere (fields
// BeginPeriodID, EndPeriodID, BeginAcctType, BeginLevelCode, CurrCode,
// IsOffsetting, DueTag). Texts between quotes go in through
// bookbase::SqlText (quotes doubled); numbers as decimal text.

#include "modules/bookbase/BookBatch.h"
#include "platform/core/Decimal.h"

#include <QString>

namespace platform {
class ClientDataSet;
}

namespace gldetailed {

using platform::Decimal;

// The placeholders of the opening batch, in the order they are replaced:
// @PeriodID (BeginPeriodID), @CurrCode / @ItCur (" AND TB.CurrCode = 'c'" /
// " AND TB.ItCur = 'c'" for a real currency, nothing for "ALLCUR" and
// "ALLCUR_A"), @LevelCode ("TA.LevelCode Like 'lc%'"), @DueWhere (nothing
// when dueTag, else " AND TD.DueTag = 1"). dueTag is the form's
// "包含未登帐凭证" box.
bookbase::Params OpeningParams(const platform::ClientDataSet& where, bool dueTag);

// The list condition (without "WHERE"): the period range, the account
// subtree on the line's account (AcctType, AcctLevelCode) or, in the
// offsetting view, on the offsetting account (OffsAcctType, OffsLevelCode),
// the currency (ItCur) for a real currency and "DueTag = 1" unless the
// record's DueTag is set.
QString FilterWhere(const platform::ClientDataSet& where);

// True for a currency code that names one currency (not empty, not
// "ALLCUR", not "ALLCUR_A").
bool IsRealCurrency(const QString& currCode);

// The opening figures: the opening balance (debit positive) and the year's
// movement before the first period of the range. found is false when the
// batch delivered no rows.
struct Opening {
    Decimal value, valueFC, qty;
    Decimal yearDebit, yearDebitFC, yearDebitQty;
    Decimal yearCredit, yearCreditFC, yearCreditQty;
    bool found = false;
};

// The text of the opening batch (the resource "ledgerbooks/GLD_cmInitSQL.sql").
QString InitSQLText();

// Drops #TAcctCBalance when it exists.
QString DropOpeningText();

// Runs the opening batch with params (Check::Raise), opens initBalance (a
// dataset on QX_FINAcctCBalance of the session's connection), reads the
// rows by DataType (0 opening, 3 year debit, 4 year credit), closes it and
// drops the table. The server's error of the batch and every failure of the
// read are raised; the table is dropped in every case.
Opening FetchOpening(bookbase::BatchRunner& runner, platform::ClientDataSet& initBalance,
                     const bookbase::Params& params);

} // namespace gldetailed
