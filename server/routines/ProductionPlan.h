#pragma once
// The server side of the master production schedule (7101) and of what the
// finished-goods receipt (3517) writes back to its sources.
//
// - Approval. The save that approves a schedule (its header reached "AC" in
//   the transaction) starts every line not yet started (ItStatus empty or
//   "0" reads "N"), and each line taken from a sales order line (BaseType
//   8101, BaseEntry, BaseIt) adds its Qty / PackQty to that line's MakeQty /
//   MakePackQty in one guarded UPDATE: the order must be approved, its line
//   not cancelled, and Qty - DeliveryQty + ReturnQty - MakeQty must stay
//   >= 0 afterwards. A line over what is open refuses the save naming the
//   line, so of two schedules taking an order line's last open quantity
//   the later is refused. Sales lines are written with the server's
//   authority. Other saves of an approved schedule change nothing here.
// - Plan change. P0710106 (BeginChange) locks the approved schedule and its
//   lines, keeps each line's item, state, work in process and receipts, and
//   takes the schedule's effect off its sales lines (MakeQty / MakePackQty
//   down by what each started line added). P0710107 (EndChange) checks the
//   stored schedule against what P0710106 kept: a line in production or
//   received (WorkPack, CompPack not 0, state "Y" or "C") is neither
//   deleted ("计划变更不可以删除已执行行。") nor given another item
//   ("计划变更不可以改变存货编码。"); then the lines the change added start
//   and every line's effect is applied again as at approval.
// - Receipt write-back (3517, run by the stock engine inside the
//   receipt's approval). A receipt line taken from a schedule line
//   (BaseType 7101) raises that line's CompQty / CompPack, and its state
//   becomes "C" when CompQty reaches Qty, else "Y"; the line must belong to
//   an approved schedule and not be cancelled. Under quantity control a
//   receipt over what is planned and not yet received refuses. Only a
//   receipt line taken straight from a sales order line (BaseType 8101)
//   raises that line's MakeEnter / MakePackEnter, refused when it would
//   take more than Qty - DeliveryQty + ReturnQty - MakeQty - MakeEnter, so
//   a quantity scheduled and received against its plan line counts once.
//
// Quantities pass in the line unit: a schedule line taken from an order
// line, and a receipt line taken from either, carry the source's units.
// Every write runs under a savepoint of the caller's transaction.

#include "platform/core/Decimal.h"

#include <QString>

#include <vector>

namespace platform::sql {
class Connection;
class GatewayQuery;
} // namespace platform::sql

namespace ProductionPlan {

inline constexpr int ObjectType = 7101;
inline constexpr int Receipt = 3517;
inline constexpr int SalesOrder = 8101;

// A schedule line as P0710106 found it.
struct LockedLine {
    int docIt = 0;
    int itNum = 0;
    int partID = 0;
    QString status;
    platform::Decimal workPack;
    platform::Decimal compPack;
    // Executed: in production or received; never deleted nor given another
    // item by a change.
    bool Executed() const;
};

struct Change {
    int docEntry = 0;
    std::vector<LockedLine> lines;
};

// The after-hook of a schedule's save. `approving`: the transaction
// approved it; `change`: the plan change open for it (null when none).
// errorText becomes the refusal; database failures are thrown.
void OnSave(platform::sql::Connection& connection, int docEntry, bool approving, const Change* change, QString& errorText);

// P0710106: throws DataError when the schedule is not stored "AC".
Change BeginChange(platform::sql::Connection& connection, int docEntry);
// P0710107: throws DataError with the refusal.
void EndChange(platform::sql::Connection& connection, const Change& change);

// The receipt's sources written back (the stock engine's hook for 3517);
// false with errorText set when a line is refused.
bool ReceiptWriteBack(platform::sql::GatewayQuery& query, int docEntry, bool ctrQty, QString& errorText);

} // namespace ProductionPlan
