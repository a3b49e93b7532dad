// The pre-billing document's picker record and its finder.

#include "modules/salesdraftbills/SalPreBillingPickers.h"

#include "documents/sales/SalFinders.h"
#include "documents/sales/SalSourceRecord.h"

namespace {

SourcePickerKind MakePreBilling()
{
    SourceKind order;
    order.radio = QStringLiteral("rbForOrder");
    order.caption = QStringLiteral("销售订单");
    order.docProvider = QStringLiteral("QX_SALDocOrder");
    // The customer, organisation and office are the take-over's own
    // condition (TSalPreBillingDM::OrderCondition).
    order.docCondition = QStringLiteral("DocStatus ='AC' AND UpdOpening <> 'C'");
    order.lineProvider = QStringLiteral("QX_SALDocOrderList");
    order.lineTitle = QStringLiteral("销售订单存货");
    order.openColumn = QStringLiteral("OpenQty");
    // The parentheses keep the two states together when the condition is joined to others with
    // AND, which binds tighter than OR.
    order.openCondition = QStringLiteral("(ItStatus = 'N' OR ItStatus = 'Y')");
    order.openAmount = QStringLiteral("OpenSumFC");
    order.remarkPrefix = QStringLiteral("基于 销售订单 ");
    order.plantInLines = false;
    return SalSourceRecord::OneKind(order, QStringLiteral(" 销售订单"), QStringLiteral("确定"), true);
}

} // namespace

const SourcePickerKind& PreBillingSources()
{
    // Built on the first call and kept until the program ends, so the reference handed to both
    // picker constructors stays valid. The record is const and shared by all pickers of this
    // document; whatever differs per document, such as the customer, has to come in through the
    // condition passed by CopyFromOrders.
    static const SourcePickerKind kind = MakePreBilling();
    return kind;
}

TSalPreBillingFindForm::TSalPreBillingFindForm(QWidget* parent) : TKeyFindForm(SalFinders::PreBilling(), parent) {}
