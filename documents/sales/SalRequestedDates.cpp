/*
 * Measures whole-day gaps between the header's DlvDate and requested dates and keeps one in the
 * header's DlvExValue. RaiseExValue takes one entered date and can lift the stored value but not
 * lower it. WalkLines goes through the lines, hands each gap to the caller's check and, if none
 * refuses, overwrites the stored value with the largest.
 */
#include "documents/sales/SalRequestedDates.h"

#include "controls/QXUtils.h"
#include "documents/entry/EntryData.h"
#include "documents/sales/SalEntryDM.h"
#include "platform/data/Field.h"

#include <algorithm>
#include <cmath>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace SalRequestedDates {

namespace {

Variant ValueOf(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f ? f->Value() : Variant();
}

void SetExValue(ClientDataSet& header, int days)
{
    Field* f = header.FindField(QStringLiteral("DlvExValue"));
    // An equal value returns before Edit, so an unchanged header is not put into edit state.
    if (!f || (!f->IsNull() && f->AsInteger() == days))
        return;
    if (header.State() == platform::dsBrowse)
        header.Edit();
    f->SetAsInteger(days);
}

} // namespace

std::optional<int> DaysAfter(const Variant& from, const Variant& to)
{
    if (from.IsEmpty() || to.IsEmpty())
        return std::nullopt;
    const double days = double(to.ToDateTime().MSecs() - from.ToDateTime().MSecs()) / double(platform::DateTime::MSecsPerDay);
    // A gap of 1.6 days gives 2. An empty date gives no result, which callers keep apart from a
    // gap of 0.
    return int(std::trunc(QXUtils::RoundToDigits(days, 0)));
}

void RaiseExValue(TSalEntryDM& module, const Variant& entered)
{
    if (!module.CanEdit())
        return;
    ClientDataSet& header = module.cdsEntry;
    const std::optional<int> days = DaysAfter(ValueOf(header, "DlvDate"), entered);
    if (!days)
        return;
    const Variant current = ValueOf(header, "DlvExValue");
    if (current.IsEmpty() || current.ToInt() < *days)
        SetExValue(header, *days);
}

bool WalkLines(TSalEntryDM& module, const LineCheck& check)
{
    ClientDataSet& header = module.cdsEntry;
    ClientDataSet& line = module.cdsItem;
    const int lines = line.Active() ? std::min(module.LineCount(), line.RecordCount()) : 0;
    if (line.State() != platform::dsBrowse)
        line.Post();
    const Variant dlvDate = ValueOf(header, "DlvDate");
    const QString word = module.ItemWord();
    int largest = 0;
    for (int row = 1; row <= lines; ++row) {
        line.SetRecNo(row);
        const QString lead = QStringLiteral("第") + ValueOf(line, "ItNum").ToString() + QStringLiteral("行") +
                             ValueOf(line, "ItDesc").ToString() + word;
        const Variant reqDate = ValueOf(line, "ItReqDate");
        LineDates dates;
        dates.days = DaysAfter(dlvDate, reqDate);
        // Compared in milliseconds because the day count is rounded: a date six hours before
        // DlvDate has days 0 but is still early.
        dates.early = dates.days && reqDate.ToDateTime().MSecs() < dlvDate.ToDateTime().MSecs();
        // A refusal leaves the cursor on the refused row and DlvExValue as it was.
        if (!check(lead, dates))
            return false;
        // Starting from 0, gaps of -2, 5 and 3 store 5; lines that are all early or undated store
        // 0.
        if (dates.days)
            largest = std::max(largest, *dates.days);
    }
    if (EntryData::HasRow(header))
        SetExValue(header, largest);
    return true;
}

} // namespace SalRequestedDates
