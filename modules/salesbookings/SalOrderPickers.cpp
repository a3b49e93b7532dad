// The sales order's picker record and its finder.

#include "modules/salesbookings/SalOrderPickers.h"

#include "documents/sales/SalFinders.h"
#include "documents/sales/SalSourceRecord.h"

namespace {

// Describes the order's one source, quotations, as a record that the document picker and the line
// picker share. It is built on first use and kept, so both dialogs work from the same columns and
// conditions.
SourcePickerKind MakeSalesOrder()
{
    SourceKind quotation;
    quotation.radio = QStringLiteral("rbForQuotation");
    quotation.caption = QStringLiteral("销售报价");
    quotation.docProvider = QStringLiteral("QX_SALQuotationNavigation");
    quotation.lineProvider = QStringLiteral("QX_SALDocQuotationList");
    quotation.lineTitle = QStringLiteral("报价 / 客户询价存货");
    quotation.openColumn = QStringLiteral("OpenQty");
    // The brackets are needed: CopyFromQuotations puts this after an AND, and without them 'Y'
    // lines of quotations not chosen would match too.
    quotation.openCondition = QStringLiteral("(ItStatus = 'N' OR ItStatus = 'Y')");
    quotation.openAmount = QStringLiteral("OpenSumFC");
    quotation.remarkPrefix = QStringLiteral("基于 销售报价单 ");
    quotation.plantInLines = false;
    return SalSourceRecord::OneKind(quotation, QStringLiteral(" 报价 / 客户询价单"), QStringLiteral("选择"), false);
}

} // namespace

const SourcePickerKind& SalesOrderSources()
{
    static const SourcePickerKind kind = MakeSalesOrder();
    return kind;
}

TSalOrderFindForm::TSalOrderFindForm(QWidget* parent) : TKeyFindForm(SalFinders::Order(), parent) {}
