#pragma once
// The detailed ledger's server side as the form drives it: the list
// condition over QX_FINVoucherBaseList and the opening batch
// (batches/GLD_cmInitSQL.sql) that fills #TAcctCBalance, read through
// QX_FINAcctCBalance.
//
// The condition record is the detailed-ledger frame's cdsWhere (fields
// BeginPeriodID, EndPeriodID, BeginAcctType, BeginLevelCode, CurrCode,
// IsOffsetting, DueTag). Texts between quotes go in through
// BookBatch::SqlText (quotes doubled); numbers as decimal text.

#include "ledger/BookBatch.h"
#include "platform/core/Decimal.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

namespace platform {
class ClientDataSet;
class Field;
}

namespace GLDetailedBatches {

using platform::Decimal;

// The placeholders of the opening batch, in the order they are replaced:
// @PeriodID (BeginPeriodID), @CurrCode / @ItCur (" AND TB.CurrCode = 'c'" /
// " AND TB.ItCur = 'c'" for a real currency, nothing for "ALLCUR" and
// "ALLCUR_A"), @LevelCode ("TA.LevelCode Like 'lc%'"), @DueWhere (nothing
// when dueTag, else " AND TD.DueTag = 1"). dueTag is the form's
// "包含未登帐凭证" box.
BookBatch::Params OpeningParams(const platform::ClientDataSet& where, bool dueTag);

// The placeholders of the opening batch of an account list
// (batches/GLD_cmInitRange.sql): @PeriodID, @CurrCode, @ItCur and
// @DueWhere as OpeningParams gives them, @AcctIDs the accounts' ids
// (whole numbers, comma separated). acctIDs must not be empty.
BookBatch::Params RangeOpeningParams(const platform::ClientDataSet& where, bool dueTag, const QList<int>& acctIDs);

// The list condition (without "WHERE"): the period range, the account
// subtree on the line's account (AcctType, AcctLevelCode) or, in the
// offsetting view, on the offsetting account (OffsAcctType, OffsLevelCode),
// the currency (ItCur) for a real currency and "DueTag = 1" unless the
// record's DueTag is set.
QString FilterWhere(const platform::ClientDataSet& where);

// One account of a batch print: its type and level code.
struct Subtree {
    int acctType = 0;
    QString levelCode;
};

// The list condition of the lines of several subtrees read at once: the
// period range, currency and posting condition of FilterWhere, the accounts'
// types and one level-code range from the smallest level code to past the
// largest subtree (rows of other accounts inside it are left to the
// client's split, SplitBySubtree). subtrees must not be empty.
QString RangeFilterWhere(const platform::ClientDataSet& where, const QList<Subtree>& subtrees);

// For every subtree the rows (indices into the level codes and types given)
// whose account lies in it: the same type and a level code beginning with
// the subtree's, in their order. A row belongs to every subtree that holds
// it (an inner account and its children in one list).
QList<QList<int>> SplitBySubtree(const QList<Subtree>& subtrees, const QList<int>& rowTypes,
                                 const QList<QString>& rowLevelCodes);

// The same split of the rows of a read, each row's type and level code
// read from its fields type and level (none: 0, and an empty code), the
// rows visited in order (rows of rows' view, 0-based): each subtree's
// rows are rows of the read, in that order.
QList<QList<int>> SplitRowsBySubtree(const QList<Subtree>& subtrees, platform::ClientDataSet& rows,
                                     const platform::Field* type, const platform::Field* level,
                                     const std::vector<int>& order);

// The list's order (the ledger's ORDER BY): PeriodID, DocDate, DocSNum,
// DocIndex, each ascending with nulls first, texts under the text
// collation.
QString OrderText();

// The rows of rows' view (0-based) in OrderText's order, computed on the
// client, with ties broken by DocEntry, DocIt and RowID (a voucher's lines
// on one account tie in OrderText), so that the order is total: a read
// without the ORDER BY ordered here gives the rows of a read ordered by
// OrderText and those three. The seven columns must be in the rows.
std::vector<int> OrderRows(platform::ClientDataSet& rows);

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
Opening FetchOpening(BookBatch::BatchRunner& runner, platform::ClientDataSet& initBalance,
                     const BookBatch::Params& params);
// The same for another opening batch on #TAcctCBalance, filled already
// (run as it stands).
Opening FetchFilledOpening(BookBatch::BatchRunner& runner, platform::ClientDataSet& initBalance, const QString& text);

// The text of the opening batch of an account list (the resource
// "ledgerbooks/GLD_cmInitRange.sql").
QString InitRangeSQLText();

// FetchOpening for an account list: one batch (RangeOpeningParams), one read
// of initBalance, the table dropped in every case. The figures by AcctID;
// an account the batch gave no rows has none (found false).
QHash<int, Opening> FetchOpenings(BookBatch::BatchRunner& runner, platform::ClientDataSet& initBalance,
                                  const BookBatch::Params& params);

} // namespace GLDetailedBatches
