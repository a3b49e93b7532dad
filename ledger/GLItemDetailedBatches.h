#pragma once
// The batches of the check-item detailed ledger (F067 and its linked twin
// F067S): what fills #TGLItemDetailed, which QX_FINGLItemDetailed and
// QX_FINGLItemSDetailed read. Two batches run one after the other in the
// session, after the clearing batch (GLID_cmClearTable.sql, unchecked):
//
//   1. Balances per group: the balance table's first batch
//      (GLItemBalanceBatches, Book::DetailedLedger): the case template, the item
//      key steps, cmCom and the name steps into #TGLItemBalance (group rows
//      DataType 0, collecting rows 1, the total -10), each row keeping the
//      key step's keys in ItemKey/StatKey. Error raised.
//   2. The ledger rows: GLID_cmInitData.sql (the empty result), then
//      GLID_cmData.sql (the voucher lines of the range in
//      #TGLItemDetailedLine, each with the KeyNo of its account and
//      nineteen check-item values, and one key row per KeyNo in
//      #TGLItemDetailedKey), the frame's key steps on the key rows,
//      GLID_cmDataKeys.sql (the codes kept, when the view compares codes),
//      the name steps on the key rows, GLID_cmDataAfter.sql (the sort index, openings,
//      subtotals and the total) and GLID_cmBalance.sql (the check items'
//      codes and names per key row in #TGLItemDetailedName, then every line
//      written once with its sort key IndexNo, its running balance and its
//      KeyNo, by which the read joins the names). Error raised; not run
//      after a failed first batch.
//
// Groups are told apart by the keys the key step wrote (the ids, or the
// codes kept in ItemKey/StatKey, and the account where the view has one),
// never by the codes the name step fills in: it writes a sales office's
// department into ItemCode, so two offices of one department would
// otherwise share a group. Matching, grouping, ordering and the running balance's restarts
// all use those keys; the frame's fragments (GetGroupItem, GetCollectItem,
// GetDetailKeyField, GetGroupChangeTest) decide which of them, translated
// column by column (ItemCode -> ItemKey, StatCode -> StatKey; the ids stay).
//
// The running balance is the group's opening plus one window sum per group
// over a unique order: the view's order columns, PeriodID, DocDate,
// DocSNum, DocIndex, DocEntry, DocIt (the lines of a group share their
// IndexNo). A form that shows the rows in OrderBy, then SecondSort(), shows
// each line with the balance after it; the last line of a group carries
// its subtotal's closing balance.
//
// Batch 2's placeholders are filled in one pass (GLItemCaseBatches::FillOnce): a
// typed text inside the frame's condition is never searched for another
// placeholder; batch 1 is GLItemBalanceBatches::FirstBatch, filled the same way.

#include "ledger/BookBatch.h"
#include "ledger/GLItemCaseBatches.h"

#include <QString>

namespace platform {
class ClientDataSet;
}

namespace GLItemDetailedBatches {

struct Conditions {
    GLItemCaseBatches::Periods periods;
    bool dueTag = true, groupByRow = false, hideDetail = false;
    QString currCode;
    QString systemCurrency;
    QString orderBy; /* the form's OrderBy, "ORDER BY IndexNo, …" */
};

// The form's OrderBy for the record's view (ItemType, DetailType):
//   statistic view                  "ORDER BY IndexNo, StatCode, ItemCode" / "ORDER BY IndexNo, StatCode"
//   detail object = item type       "ORDER BY IndexNo, LevelCode, ItemCode" / "ORDER BY IndexNo, LevelCode"
//   detail object "A" (account)     "ORDER BY IndexNo, ItemCode, LevelCode" / "ORDER BY IndexNo, ItemCode"
// (details shown / hidden). LevelCode is the account's level code.
QString OrderByFor(const platform::ClientDataSet& where, bool hideDetail);

// The order the provider appends after OrderBy, equal to the running
// balance's order: "PeriodID, DocDate, DocSNum, DocIndex, DocEntry, DocIt".
QString SecondSort();

// The clearing batch, then batch 1 and batch 2 (errors raised with the
// server's text). `where` is the query frame's condition record.
void RunBatch(BookBatch::BatchRunner& runner, const platform::ClientDataSet& where, const Conditions& c);

// The text and values of batch 2 (the key and name steps over
// #TGLItemDetailedKey joined in; placeholders still in the text).
QString SecondBatchText(const platform::ClientDataSet& where);
BookBatch::Params SecondBatchParams(const platform::ClientDataSet& where, const Conditions& c);

// Creates #TGLItemDetailed, its name rows #TGLItemDetailedName and
// #TGLItemBalance empty (the form runs it at creation, so the first open of
// the result finds its columns).
QString InitDataText();
// Drops every session table of the book that exists.
QString ClearTableText();
// Drops #TGLItemDetailed and #TGLItemDetailedName at the book's closing.
QString DropResultText();

} // namespace GLItemDetailedBatches
