#pragma once
// The change of an approved or closed opening stock (3509, "期初变更"),
// the body of the bracket P0350906 / P0350907 that the change's save runs
// around its apply, in the save's one transaction.
//
// - Begin (P0350906) locks the header, refuses a document that is not
//   stored "AC" or "CL" and one whose voucher exists (the header's or its
//   movement record's JrnlID > 0) or whose movement record is carried
//   forward (PostTag 1 on T0101058 or a line of T0101059) with
//   "期初入库单已生成凭证或已结转成本，不能变更。". Then it takes the stock
//   the approval booked off again: each stored line (as the approval read
//   it: line plant and warehouse, else the header's; items kept in stock)
//   leaves its warehouse and plant rows in their own units at the line's
//   amount, the average price following value / quantity; the header's
//   StockTag goes back to 0. A document stored "AC" with StockTag 0 (never
//   booked) has nothing to take off.
// - The save then applies the changed header and lines; its approving
//   after-hook books the stored lines in (StockIssue, kind 3509, which
//   marks "AC" and "CL" documents).
// - End (P0350907) refuses a change that altered DocStatus, books the lines
//   in when the after-hook did not run (the mark makes it once), and
//   rewrites the document's movement record: the T0101058 row takes the
//   header's fields of the same names again (keeping CalID, AutoPost,
//   PostID, JrnlID and PostTag; made when missing), and T0101059 holds
//   one row per stored line (the line's fields of the same names, the
//   property values its PartDefCheck does not keep cleared, costing
//   columns 0).
//
// All writes run under a savepoint of the caller's transaction: a refusal
// or failure leaves stock and record as they were. Refusals and failures
// are thrown (DataError with the text).

#include <QString>

namespace platform::sql {
class Connection;
}

namespace StockOpeningChange {

inline constexpr int ObjectType = 3509;

// What Begin found: the document and its stored state.
struct Change {
    int docEntry = 0;
    QString status;
};

// "期初入库单已生成凭证或已结转成本，不能变更。"
QString Refusal();

Change Begin(platform::sql::Connection& connection, int docEntry);
void End(platform::sql::Connection& connection, const Change& change, bool ctrQty);

} // namespace StockOpeningChange
