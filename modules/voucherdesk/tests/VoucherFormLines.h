#pragma once
// The lines of a voucher (or template) entry form's module as the grid leaves them: the
// blank rows dropped, each line appended with its number (ItNum, DocIt)
// and values, counted as lines, the blank rows padded again, line 1
// current. The line events stay off while the rows are written.

#include "documents/entry/BillEntryDM.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <utility>
#include <vector>

namespace vouchertest {

using FormLine = std::vector<std::pair<const char*, platform::Variant>>;

inline void PutFormLines(TBillEntryDM& dm, const std::vector<FormLine>& lines)
{
    platform::ClientDataSet& items = dm.cdsItem;
    const bool guard = dm.LineEventGuard;
    dm.LineEventGuard = false;
    dm.TrimItemRows();
    int n = 0;
    for (const FormLine& line : lines) {
        ++n;
        items.Append();
        items.FieldByName(QStringLiteral("ItNum")).SetAsInteger(n);
        items.FieldByName(QStringLiteral("DocIt")).SetAsInteger(n);
        for (const auto& [field, value] : line)
            items.FieldByName(QLatin1String(field)).SetValue(value);
        items.Post();
    }
    dm.CountLines();
    dm.RefreshItemView();
    items.First();
    dm.LineEventGuard = guard;
}

} // namespace vouchertest
