/*
 * Keeps the header's DlvExValue in step with how many days the lines' requested dates lie after
 * DlvDate. Both ways in measure with DaysAfter and write through SetExValue: RaiseExValue compares
 * one entered date with the stored value, while WalkLines visits the lines, lets the caller's
 * check judge them and collects the largest distance. WalkLines moves the cursor of cdsItem and
 * does not put it back.
 */
#include "documents/entry/RequestedDates.h"

#include "controls/QXUtils.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/DocEntryDM.h"
#include "platform/data/Field.h"

#include <algorithm>
#include <cmath>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace RequestedDates {

namespace {

Variant ValueOf(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    // A field the data set does not have reads as an empty value, which DaysAfter then treats like
    // an unset date.
    return f ? f->Value() : Variant();
}

void SetExValue(ClientDataSet& header, int days)
{
    Field* f = header.FindField(QStringLiteral("DlvExValue"));
    if (!f || (!f->IsNull() && f->AsInteger() == days))
        return;
    // Only an edit state opened here is posted here; a header the user is already editing stays
    // open.
    const bool browsing = header.State() == platform::dsBrowse;
    if (browsing)
        header.Edit();
    f->SetAsInteger(days);
    if (browsing)
        header.Post();
}

} // namespace

std::optional<int> DaysAfter(const Variant& from, const Variant& to)
{
    if (from.IsEmpty() || to.IsEmpty())
        return std::nullopt;
    // The time of day counts: 1 day and 14 hours is 1.58 days and gives 2.
    const double days = double(to.ToDateTime().MSecs() - from.ToDateTime().MSecs()) / double(platform::DateTime::MSecsPerDay);
    return int(std::trunc(QXUtils::RoundToDigits(days, 0)));
}

void RaiseExValue(TDocEntryDM& module, const Variant& entered)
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

bool WalkLines(TDocEntryDM& module, const LineCheck& check, const WalkRules& rules)
{
    ClientDataSet& header = module.cdsEntry;
    ClientDataSet& line = module.cdsItem;
    const int lines = line.Active() ? std::min(module.LineCount(), line.RecordCount()) : 0;
    // A pending edit is posted first, so that the walk reads the values just entered and can move
    // the cursor.
    if (line.State() != platform::dsBrowse)
        line.Post();
    const Variant dlvDate = ValueOf(header, "DlvDate");
    const QString word = module.ItemWord();
    // Empty means that DlvExValue is not written at the end. For days of -1, 0 and 3 both rules
    // store 3; for -1 and 0 the default stores 0 and keepWhenNoneLater stores nothing.
    std::optional<int> largest;
    if (!rules.keepWhenNoneLater)
        largest = 0;
    // The line's fields found once for the walk, not by name on every line
    // (a check reads the line's values, it does not change its fields).
    const Field* itNum = line.FindField(QStringLiteral("ItNum"));
    const Field* itDesc = line.FindField(QStringLiteral("ItDesc"));
    const Field* itReqDate = line.FindField(QStringLiteral("ItReqDate"));
    const auto valueOf = [](const Field* f) { return f ? f->Value() : Variant(); };
    for (int row = 1; row <= lines; ++row) {
        line.SetRecNo(row);
        const QString lead = QStringLiteral("第") + valueOf(itNum).ToString() + QStringLiteral("行") +
                             valueOf(itDesc).ToString() + word;
        const Variant reqDate = valueOf(itReqDate);
        LineDates dates;
        dates.days = DaysAfter(dlvDate, reqDate);
        // Early compares the exact times, not the rounded days: a date two hours before DlvDate
        // has 0 days and is still early.
        dates.early = dates.days ? reqDate.ToDateTime().MSecs() < dlvDate.ToDateTime().MSecs()
                                 : rules.emptyIsEarly && !dlvDate.IsEmpty();
        if (!check(lead, dates))
            return false;
        // Kept without a later line: only days above 0 set the value.
        if (dates.days && (largest ? *dates.days > *largest : *dates.days > 0))
            largest = *dates.days;
    }
    if (EntryData::HasRow(header) && largest)
        SetExValue(header, *largest);
    return true;
}

} // namespace RequestedDates
