#pragma once
// The stock period end: the costing run (P0105900), the month-end close
// (P0105911) and its reopening (P0105912), and the stock movement's check
// that a document is not dated in a closed stock period.
//
// Each run is one transaction of its own, or a savepoint inside the
// caller's. It first takes the period-end lock (the no-op UPDATE of the
// option row T0100000 that the ledger's posting and close runs take), then
// reads the options and periods again and refuses, changing nothing, when
// the period is not the one due or the dates are not the period's first
// and last day (DataError with the form's text). The rights check (full
// right on 3501 costing, 3502 close and reopen) is the registration's
// (server/core/hooks/StockPeriodEndHooks.cpp).
//
// Movement records: T0101058 headers and T0101059 lines, quantities in the
// item's stock unit. A line is a receipt by InQty / InTotal and an issue by
// OutQty; a transfer writes its issue side as DocItID 0 and its receipt
// side as DocItID 1 of the same line.
//
// Costing(period, flag): the lines of headers dated in the period whose
// item's IsMake equals the flag (NULL counts 0). The costing unit is the
// item at its CoLevel: "F" the site (PartID, FTCode), else the warehouse
// (PartID, FTCode, WHCode). The method is the item's CoCase, "W" taking the
// warehouse's (T0100030.CoCase; a site unit cannot take it):
//   "A"  moving average: an issue at value ÷ quantity of the unit's stock;
//        the issue that empties the stock takes all its value.
//   "M"  period average: every issue at (opening + the period's receipts)
//        value ÷ quantity; the codes list names it 全月一次加权平均法.
//   "F"  first in, first out over the opening and the receipts in order.
//   "V"  specific identification (个别计价法): an issue takes what its batch
//        allocations (T0101070 issuing record → T0101072 → T0101071 stock-in
//        record → the receipt's movement line) took, each at its receipt's
//        price; what no allocation covers goes at the moving average.
//   "BA" batch moving average: "A" per BatchNo of the unit.
//   "BF" batch first in, first out: the allocations as for "V", else "F"
//        per BatchNo of the unit.
// Other codes refuse naming the item. Lines run in the order DocDate, CalID,
// DocEntry, DocIt (then ObjType, DocItID, InOutID). An issue gets
// OutTotal rounded to the local currency's decimals (CURDIGIT, halves away
// from zero) and OutPrice = OutTotal ÷ OutQty at 6 decimals; a transfer's
// receipt side takes its issue side's value. Where a unit ends the period
// with quantity 0, its last costed issue takes the value left. Lines of
// headers (or lines) carried to the ledger (PostTag 1) keep their values
// and count as they stand. Only values that change are written, so a rerun
// on unchanged data writes nothing. Each warehouse row (T0101013) and site
// row (T0101015) of the items costed then holds value = its opening + its
// lines from the period's first day on, and average price = value ÷
// quantity at 6 decimals (kept while the quantity is not above 0).
//
// A period's opening, per item, site and warehouse: its T0101057 rows when
// it has any, else the sum of all movement lines dated before its first day.
//
// Close(period): the current inventory period (InvNowPeriodID), open, with
// a next period. It marks the period InvPost 1 first (so approvals dated in
// it, which read InvPost under a share lock of the period row, wait and
// then refuse), stores the period's own opening rows when it has none,
// replaces the next period's T0101057 rows by opening + the period's
// movements (no all-zero rows), and moves InvNowPeriodID and KCPeriodName
// on. Reopen(period): the latest closed period, the one just before the
// current one; it deletes the next period's T0101057 rows and the period's
// own when the period before it is not closed (the close stored them),
// marks it InvPost 0 and moves InvNowPeriodID and KCPeriodName back. So
// every stored T0101057 period equals the movements dated before its
// first day.

#include <QDate>
#include <QString>

namespace platform::sql {
class Connection;
}

namespace StockPeriodEnd {

inline constexpr int CostingType = 3501;
inline constexpr int CloseType = 3502;

// The forms' texts of a period that is not the one due.
QString CostingRefusal(); // "显示会计期间不可进行存货核算。"
QString CloseRefusal();   // "显示会计期间不可进行库存月末结账。"
QString ReopenRefusal();  // "显示会计期间不可进行库存月末反结账。"
// The stock movement's refusal of a document dated in a closed period.
QString ClosedPeriodRefusal(); // "单据日期所在库存期间已结账。"

// The period's first and last day as the batch passes them ("yyyy-MM-dd";
// an invalid date when the text is none).
QDate DateArgument(const QString& text);

void Costing(platform::sql::Connection& connection, int periodID, const QDate& from, const QDate& to, bool isMake);
void Close(platform::sql::Connection& connection, int periodID, const QDate& from, const QDate& to);
void Reopen(platform::sql::Connection& connection, int periodID, const QDate& from, const QDate& to);

// True when `date` lies in a period whose stock is closed. Reads the
// period row under a share lock (PostgreSQL; SQLite's write lock orders
// the writers), so a close of that period waits for the caller's
// transaction, and the caller waits for a close under way.
bool InClosedPeriod(platform::sql::Connection& connection, const QDate& date);
// The stock movement's check of an approved bill (its header table's
// DocDate): false with errorText = ClosedPeriodRefusal() in a closed period.
bool MovementDateOpen(platform::sql::Connection& connection, const QString& headerTable, int docEntry,
                      QString& errorText);

} // namespace StockPeriodEnd
