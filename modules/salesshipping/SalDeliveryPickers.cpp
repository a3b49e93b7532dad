// The sales delivery's picker record and its finder.

#include "modules/salesshipping/SalDeliveryPickers.h"

#include "documents/sales/SalFinders.h"
#include "documents/sales/SalShipDM.h"

namespace {

SourcePickerKind MakeSalesDelivery()
{
    SourcePickerKind r = SalShipSources::Record(true);
    // The sales orders must stay first, because the DlvStatus test below is appended to kinds[0].
    // Where that condition applies, an order with 'N' or 'Y' passes, while one with 'C' or NULL
    // does not.
    r.kinds = {
        SalShipSources::Kind("rbForOrder", QStringLiteral("销售订单"), "QX_SALDocOrder", "QX_SALDocOrderList"),
        SalShipSources::Kind("rbForInvoice", QStringLiteral("预开账单"), "QX_SALDocInvoice", "QX_SALDocInvoiceList"),
        SalShipSources::Kind("rbForReturn", QStringLiteral("销售退货"), "QX_SALDocReturn", "QX_SALDocReturnList"),
        SalShipSources::StockIssueKind(),
    };
    // Orders not wholly delivered.
    r.kinds[0].docCondition += QStringLiteral(" AND DlvStatus <> 'C'");
    return r;
}

} // namespace

// Both list dialogs share this one record, built on first use; it is const, so changes to a kind
// belong in MakeSalesDelivery().
const SourcePickerKind& SalesDeliverySources()
{
    static const SourcePickerKind kind = MakeSalesDelivery();
    return kind;
}

TSalDeliveryFindForm::TSalDeliveryFindForm(QWidget* parent) : TKeyFindForm(SalFinders::Delivery(), parent) {}
