#pragma once
// The stock movement of the stock transfer (3503) and of the stock count
// (3504), run by the stock movement engine (StockIssue) on the save that
// approves the bill, after the engine's mark (StockTag 0 -> 1, once) and
// inside its savepoint: a refusal or failure leaves nothing behind.
//
// The transfer (header T0350300, lines T0350320):
// - The approving save sets the header's MFtTag from its lines, with the
//   server's authority: set when some line's ToFTCode differs from the
//   header's FTCode (a cross-plant transfer, the one the posting books).
// - Without ImmStocks nothing else happens: no stock moves and the lines'
//   OpenQty / OpenStocks stay as saved.
// - With ImmStocks each line of a stocked item leaves the header's plant
//   and warehouse and enters ToFTCode / ToWHCode, in each row's own unit
//   (T0101013 InvUM, T0101015 FTUM; a missing row is made with 0 stock
//   first). The value leaving is the quantity at the source warehouse
//   row's average price (which stays), computed under the row's lock by the
//   decrement itself (UPDATE ... RETURNING); the same value enters, so the
//   destination's average becomes value / quantity. Quantity and value are
//   conserved: a same-plant transfer leaves the plant row alone (out and
//   in cancel), a cross-plant one moves both plant rows by the same value.
//   Under quantity control (ctrQty) the source decrement is one UPDATE
//   guarded by InvCurr >= the quantity; no row changed refuses the save
//   naming item, warehouse and shortage.
// - The value moved is the line's cost: PostPrice (per line unit),
//   PostTotal and PostTotalFC; OpenQty and OpenStocks become 0.
// - A line taken from transfer demand (FromMRP, BaseIt = DemID of
//   T0712020) lowers the demand's OpenQty by its quantity in the demand's
//   unit (ItStatus "Y", "C" when nothing is left), one UPDATE guarded by
//   OpenQty >= the quantity and an open status (not "A" / "C"): a second
//   transfer of the same demand is refused.
//
// The count (header T0350400, lines T0350420):
// - Each line of a stocked item moves its warehouse and plant rows by its
//   difference Qty (counted - book): a gain goes in, a loss out, the value
//   by the line's ItTotal (Qty x Price, signed as Qty), and the average
//   price becomes value / quantity while the quantity stays above 0. A
//   count books what was found: no stock control refuses a loss.
//   PostPrice / PostTotal / PostTotalFC take Price and the value.
// - The rows of the counted items at the header's plant and warehouse take
//   InvCntDate := the count's DocDate, InvCntint := the days since the
//   previous InvCntDate (NULL without one) and, with a cycle (InvPeriod not
//   0), InvNextCntDate := "D" the date + InvPeriod days, "W"
//   QXUtils::IncWeekToWeekday(date, InvPeriod, InvPeriodDay), any other
//   unit QXUtils::IncMonthToDay(date, InvPeriod, InvPeriodDay); without a
//   cycle the next date stays.

#include <QString>

namespace platform::sql {
class Connection;
class GatewayQuery;
} // namespace platform::sql

namespace StockTransferCount {

inline constexpr int Transfer = 3503;
inline constexpr int Count = 3504;

// The movement after the engine's mark; false with errorText set refuses
// the save. Database failures are thrown.
bool MoveOnApproval(platform::sql::Connection& connection, platform::sql::GatewayQuery& query, int objectType,
                    int docEntry, bool ctrQty, QString& errorText);

} // namespace StockTransferCount
