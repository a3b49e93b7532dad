#pragma once
// The requested delivery dates of the trade documents that promise one
// (the sales order 8101 and quotation 8105, the purchase order 3301): each
// line's ItReqDate against the header's DlvDate, and DlvExValue, the
// largest number of whole days a line's date lies after DlvDate. One rule
// for every such document; each names its own line checks and its
// WalkRules.
//
// - Days: (ItReqDate − DlvDate) in days, rounded to 0 decimals and
//   truncated.
// - A line's date entered in the grid only ever raises DlvExValue (while
//   the document may be edited and both dates are set).
// - The save's line walk sets DlvExValue to the largest days of the lines,
//   0 when none lies later (also lowering it) — or, with
//   keepWhenNoneLater, leaves it as it is when no line lies later; the
//   header is put into edit state only when the value changes.

#include "platform/core/Variant.h"

#include <QString>
#include <functional>
#include <optional>

class TDocEntryDM;

namespace RequestedDates {

// Whole days from `from` to `to`, rounded and truncated; empty when either
// is empty.
std::optional<int> DaysAfter(const platform::Variant& from, const platform::Variant& to);

// The grid's requested date of the current line was entered.
void RaiseExValue(TDocEntryDM& module, const platform::Variant& entered);

// A line's requested date against the header's DlvDate: the days after it
// (empty without both dates), and whether DlvDate lies later than it.
struct LineDates {
    std::optional<int> days;
    bool early = false;
};

// What the documents' walks differ in.
struct WalkRules {
    // A line without a requested date counts as early while DlvDate is set.
    bool emptyIsEarly = false;
    // DlvExValue stays when no line lies later than DlvDate.
    bool keepWhenNoneLater = false;
};

// One line of the walk: its lead text ("第" ItNum "行" ItDesc + the item
// word) and its dates; cdsItem stands on the line. A check that fails
// leaves its message in the module's ValidationText and answers false.
using LineCheck = std::function<bool(const QString& lead, const LineDates& dates)>;

// Walks the lines from the first with the module's check; after the last
// DlvExValue follows the rules. False at the first failing line
// (DlvExValue untouched).
bool WalkLines(TDocEntryDM& module, const LineCheck& check, const WalkRules& rules = {});

} // namespace RequestedDates
