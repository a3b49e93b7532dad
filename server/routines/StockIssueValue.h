#pragma once
// The stock movements of the value bills, run by the stock movement engine
// (StockIssue) on the save that approves the bill, after its once-only
// StockTag mark and inside the engine's savepoint:
//
// - The inventory cost allocation (3506, T0350600/T0350620) adds each
//   line's ItTotal to the value of the line's warehouse row (T0101013
//   InvAvgValue) and plant row (T0101015 FTAvgValue) without changing a
//   quantity; the average prices become value / quantity where the
//   quantity is above 0. The header's DocTotal becomes the sum of the
//   lines' ItTotal and each line's PostTotal its ItTotal, with the server's
//   authority. A line of an item without stock rows there is refused.
// - The form conversion (3505, T0350500/T0350520) moves its lines by the
//   header's DocType: with "01" the "C" lines go into stock and the "D"
//   lines leave it, with any other type the reverse. A leaving line leaves
//   at its warehouse row's average price, its value rounded to the fen;
//   under stock control (ctrQty) the decrement is one UPDATE guarded by
//   InvCurr >= the quantity. The sum of the leaving values is shared among
//   the entering lines by their CostRate (by quantity when no entering line
//   has a rate), each share rounded to the fen and the last line taking
//   what is left, so the value entering equals the value leaving exactly.
//   The entering rows' average prices become value / quantity. Each line's
//   PostTotal is its value, PostPrice value / Qty.
//
// Quantities are converted from the line unit into each row's own unit.
// errorText becomes the refusal; database failures are thrown.

#include "platform/core/Decimal.h"

#include <QString>

#include <vector>

namespace platform::sql {
class GatewayQuery;
}
namespace UnitConversion {
class BillUnits;
}

namespace StockIssueValue {

inline constexpr int FormConversion = 3505;
inline constexpr int CostAllocation = 3506;

bool MoveCostAllocation(platform::sql::GatewayQuery& query, UnitConversion::BillUnits& units, int docEntry, bool ctrQty,
                        QString& errorText);
bool MoveFormConversion(platform::sql::GatewayQuery& query, UnitConversion::BillUnits& units, int docEntry, bool ctrQty,
                        QString& errorText);

// The shares of `total` by `weights` (by equal parts when the weights sum
// to 0 or less), each rounded to `digits` and the last taking the rest, so
// that they add up to total exactly.
std::vector<platform::Decimal> Shares(const platform::Decimal& total, const std::vector<platform::Decimal>& weights,
                                      int digits);

} // namespace StockIssueValue
