#pragma once
// The balances per group of the check-item books: the check-item balance
// table (F076; result read through QX_FINGLItemBalance) and the first batch
// of the check-item detailed ledger (F067), which reads the same table.
// One batch per load, in this order (FirstBatchText):
//
//   1. the case batch of GLItemCaseBatches with the period column dropped: source
//      rows per account and check-item combination in #TAcctItemSource
//      (opening of the begin period, movement of the range, year sums);
//   2. inside it, before its unposted step, the year sums of the END
//      period's fiscal year (GLIB_cmEndYear.sql, YearSums::OfTheEndYear):
//      when the range crosses a year end, the source rows' year sums are
//      replaced by the movement of the end year's periods within the range
//      (the same posted balances and unposted lines as the range's
//      movement; the unposted step reads the lines once for both), so
//      "本年累计" is that of the year the table ends in;
//   3. the frame's item key step (and the stat key step in the two-
//      dimension layout);
//   4. GLIB_cmCom.sql: group rows (DataType 0), collecting rows (1), the
//      total (-10), option filters, directions, prices, zeros as NULL; the
//      codes and names of the id-keyed dimensions (D, S, C, P, E, SYS:SG,
//      SYS:CG, SYS:PG, DEF) joined from their master rows
//      (GLItemFragments::GetNamedSelect);
//   5. the frame's name steps of the other dimensions.
//
// #TGLItemBalance (GLIB_cmInitData.sql): RowID (int: group rows 1.., the
// collecting rows -1.., the total 0), IndexNo (0; -1 on the total; the rank
// of a value sort), DataType, CurrCode, level codes, AcctID, ItemID,
// ItemCode, ItemName, FTCode, StatID, StatCode, StatName, ItemKey and
// StatKey (the code keys as the key step wrote them: the name step writes
// a department code into ItemCode of sales offices and purchase
// organisations, a plant's warehouse code into ItemCode of warehouses, so
// matching and ordering use these), the figures of T0211008 with InitDC/DC
// ("D", "C", "E"), prices and the opening and closing splits.
//
// The two books differ (Book): the balance table rounds prices to 2
// decimals and empties zero closing splits; the detailed ledger keeps the
// prices exact and its closing splits as computed. Its option flags are
// the caller's (the detailed ledger passes all filters off).
//
// Filters: with details shown they act on the group rows before the
// collecting rows are formed; with only the collecting rows shown they act
// on those, and the total sums the collecting rows that are left. Either
// way the total is the sum of the rows shown.

#include "ledger/BookBatch.h"
#include "ledger/GLItemCaseBatches.h"

#include <QString>

namespace platform {
class ClientDataSet;
}

namespace GLItemBalanceBatches {

enum class Book { BalanceTable, DetailedLedger };

struct Conditions {
    GLItemCaseBatches::Periods periods;
    GLItemCaseBatches::Flags flags;
    QString currCode;        // "ALLCUR" or a currency
    QString systemCurrency;  // SYSCUR
};

// Case batch (with the end-year step), key steps, cmCom and name steps of the
// record's layout, placeholders still in it. Fragments over the default
// tables "#TAcctItemSource" / "#TGLItemBalance".
QString FirstBatchText(const platform::ClientDataSet& where, Book book);

// The values of FirstBatchText's placeholders: "@CaseBatch" (the case
// template, which brings placeholders of its own) and "@SplitZeros" first,
// then the case batch's (GLItemCaseBatches::CaseParams: fixed values, the frame's
// fragments last).
BookBatch::Params FirstBatchParams(const platform::ClientDataSet& where, const Conditions& c, Book book);

// The first batch ready to run: FirstBatchText with "@CaseBatch" and
// "@SplitZeros" filled, then the rest of FirstBatchParams in one pass
// (GLItemCaseBatches::FillOnce), so a typed text inside one condition fragment is
// never searched for another placeholder's name. Run it without params.
QString FirstBatch(const platform::ClientDataSet& where, const Conditions& c, Book book);

// The balance table's load: GLIB_cmClearTable.sql (unchecked), then
// FirstBatch (raised with the server's text).
void RunBatch(BookBatch::BatchRunner& runner, const platform::ClientDataSet& where, const Conditions& c);

// The group ranking of a value sort: secondSort "DC DESC, Balance DESC",
// "Debit DESC" or "Credit DESC" (any other text: empty). The collecting
// rows are numbered from 1 in ascending order of the value (the direction
// letter first for the closing balance; empty amounts as 0), ties in
// descending order of the collecting key, so a list read "IndexNo DESC"
// shows the highest value first and equal values in key order; every row
// of a group (the collecting row and its group rows) takes the group's
// number, the total keeps -1. Without collecting rows nothing changes.
QString RankText(const platform::ClientDataSet& where, const QString& secondSort);

// The unit prices the first batch writes into each row of #TGLItemBalance
// (@InitBalancePrice, @BalancePrice): the base amount's (all currencies)
// or the foreign amount's over the quantity, absolute, rounded to 2 places
// in the balance table and 6 in the detailed ledger, empty for 0.
BookBatch::Params PriceParams(const Conditions& c, Book book);

// The empty #TGLItemBalance (dropped first), and its drop.
QString InitDataText();
QString DropResultText();
// Drops #TAcctItemSource, #TGLItemBalanceIndex and #TGLItemBalance.
QString ClearTableText();

} // namespace GLItemBalanceBatches
