#pragma once
// The requested delivery dates of the sales documents that promise one
// (the order 8101 and the quotation 8105): each line's ItReqDate against
// the header's DlvDate, and DlvExValue, the largest number of whole days a
// line's date lies after DlvDate. One rule for both documents; each names
// its own line checks.
//
// - Days: (ItReqDate − DlvDate) in days, rounded to 0 decimals and
//   truncated.
// - A line's date entered in the grid only ever raises DlvExValue (while
//   the document may be edited and both dates are set).
// - The save's line walk sets DlvExValue to the largest days of the lines,
//   0 when none lies later (also lowering it), the header put into edit
//   state only when the value changes.

#include "platform/core/Variant.h"

#include <QString>
#include <functional>
#include <optional>

class TSalEntryDM;

namespace SalRequestedDates {

// Whole days from `from` to `to`, rounded and truncated; empty when either
// is empty.
std::optional<int> DaysAfter(const platform::Variant& from, const platform::Variant& to);

// The grid's requested date of the current line was entered.
void RaiseExValue(TSalEntryDM& module, const platform::Variant& entered);

// A line's requested date against the header's DlvDate: the days after it
// (empty without both dates), and whether DlvDate lies later than it.
struct LineDates {
    std::optional<int> days;
    bool early = false;
};

// One line of the walk: its lead text ("第" ItNum "行" ItDesc + the item
// word) and its dates; cdsItem stands on the line. A check that fails
// leaves its message in the module's ValidationText and answers false.
using LineCheck = std::function<bool(const QString& lead, const LineDates& dates)>;

// Walks the lines from the first with the module's check; after the last
// DlvExValue becomes the largest days (0 when none lies later). False at
// the first failing line (DlvExValue untouched).
bool WalkLines(TSalEntryDM& module, const LineCheck& check);

} // namespace SalRequestedDates
