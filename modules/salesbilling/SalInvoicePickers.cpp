// The sales invoice's picker record and its finder.

#include "modules/salesbilling/SalInvoicePickers.h"

#include "documents/sales/SalFinders.h"
#include "documents/sales/SalShipDM.h"

namespace {

// The line picker's title is built from the given word; the closing 行 seen in the dialog is not
// part of it.
SourceKind InvoiceKind(const char* radio, const QString& caption, const char* docProvider, const char* lineProvider,
                       const QString& lineWord)
{
    SourceKind k = SalShipSources::Kind(radio, caption, docProvider, lineProvider);
    k.lineTitle = QStringLiteral("待结算处理") + lineWord;
    return k;
}

SourcePickerKind MakeSalesInvoice()
{
    SourcePickerKind r = SalShipSources::Record(true);
    // The record's own titles and providers are those of deliveries, the kind checked when the
    // picker opens.
    r.docPickerTitle = QStringLiteral(" 待开票处理源凭证");
    r.docPickerProvider = QStringLiteral("QX_SALDocDelivery");
    r.linePickerTitle = QStringLiteral("待结算处理发货行");
    r.linePickerProvider = QStringLiteral("QX_SALDocDeliveryList");
    SourceKind order = InvoiceKind("rbForOrder", QStringLiteral("销售订单"), "QX_SALDocOrder", "QX_SALDocOrderList",
                                   QStringLiteral("订单"));
    // An order line is open while the order or purchase for it still
    // brings goods in.
    order.openCondition = QStringLiteral("OpenQty + COALESCE(OpenPurQty, 0) <> 0 AND ItStatus <> 'A'");
    order.openPlusPurchase = true;
    // What production reported counts less what was delivered of it.
    order.madeLessDelivered = true;
    // Offers the box that keeps only lines with produced goods not yet delivered; of this picker's
    // kinds, only orders set it here.
    order.madeFilter = true;
    SourceKind loanNote = InvoiceKind("rbForLoanNote", QStringLiteral("退票账单"), "QX_SALDocLoanNote",
                                      "QX_SALDocLoanNoteList", QStringLiteral("贷项"));
    loanNote.remarkPrefix = QStringLiteral("基于 贷项账单 ");
    SourceKind issue = SalShipSources::StockIssueKind();
    // This kind does not come from InvoiceKind, so its title is set in full.
    issue.lineTitle = QStringLiteral("待结算处理销售出仓");
    // Lines issued for a pre-invoice were invoiced already.
    issue.openCondition += QStringLiteral(" AND PreInvoice = 0");
    // The position in this list is the index of the radio button and must match the source types
    // in TSalInvoiceDM::Kind().
    r.kinds = {
        InvoiceKind("rbForDelivery", QStringLiteral("销售发货"), "QX_SALDocDelivery", "QX_SALDocDeliveryList",
                    QStringLiteral("发货")),
        order,
        loanNote,
        InvoiceKind("rbForBlanket", QStringLiteral("代销发货"), "QX_SALDocBlanket", "QX_SALDocBlanketList",
                    QStringLiteral("代销发货")),
        issue,
    };
    return r;
}

} // namespace

// Built on first use and shared by both source pickers and the data module's kind, so they all
// work from the same record.
const SourcePickerKind& SalesInvoiceSources()
{
    static const SourcePickerKind kind = MakeSalesInvoice();
    return kind;
}

TSalInvoiceFindForm::TSalInvoiceFindForm(QWidget* parent) : TKeyFindForm(SalFinders::Invoice(), parent) {}
