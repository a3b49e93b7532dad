#pragma once
// A stock bill module with the tests' start and views (Viewed) and the
// typing of a header value, of a warehouse item into the next line and of a
// line's quantity, as the stock bill forms hand them to the module.

#include "documents/tests/BillTestFixture.h"

namespace billtest {

template <class Module>
class StockViewed : public Viewed<Module> {
public:
    using Viewed<Module>::Viewed;
    void SetHeader(const char* field, const Variant& value)
    {
        if (this->cdsEntry.State() == platform::dsBrowse)
            this->cdsEntry.Edit();
        this->cdsEntry.FieldByName(QLatin1String(field)).SetValue(value);
    }
    // The item of the header's plant and warehouse into the entry row.
    void Take(int partID, const char* qty = nullptr)
    {
        ClientDataSet& lines = this->cdsItem;
        if (lines.RecordCount() < this->LineCount() + 1) {
            lines.Append();
            lines.Post();
        }
        lines.SetRecNo(this->LineCount() + 1);
        this->OpenWarehouseItem(partID, this->cdsEntry.FieldByName(QStringLiteral("FTCode")).AsString(),
                                this->cdsEntry.FieldByName(QStringLiteral("WHCode")).AsString());
        this->TakeItemIntoLine();
        if (qty)
            SetQty(qty);
    }
    // A typed quantity: the line leaves the total and comes back.
    void SetQty(const char* qty)
    {
        this->SubtractLineTotal();
        this->cdsItem.Edit();
        this->cdsItem.FieldByName(QStringLiteral("Qty")).SetAsString(QLatin1String(qty));
        this->cdsItem.Post();
        this->CalcLineAmounts();
        this->cdsItem.Post();
        this->AddLineTotal();
    }
};

} // namespace billtest
