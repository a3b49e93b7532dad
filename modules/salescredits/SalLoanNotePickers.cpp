// The sales credit note's picker record and its finder.

#include "modules/salescredits/SalLoanNotePickers.h"

#include "documents/sales/SalFinders.h"
#include "documents/sales/SalShipDM.h"

namespace {

SourceKind CreditKind(const char* radio, const QString& caption, const char* docProvider, const char* lineProvider)
{
    SourceKind k = SalShipSources::Kind(radio, caption, docProvider, lineProvider);
    k.lineTitle = QStringLiteral("待贷项处理源凭证");
    return k;
}

SourcePickerKind MakeSalesCredit()
{
    SourcePickerKind r = SalShipSources::Record(false);
    r.docPickerTitle = QStringLiteral(" 待贷项处理源凭证");
    r.docPickerProvider = QStringLiteral("QX_SALDocReturn");
    r.linePickerTitle = QStringLiteral("待贷项处理源凭证行");
    r.linePickerProvider = QStringLiteral("QX_SALDocReturnList");
    r.copyCondition = QStringLiteral("DocStatus <> 'CG' AND UpdOpening = 'C'");
    r.copyOrder = QStringLiteral("DocDate Desc, DocEntry Desc");
    // The document list shows the open delivery balance ("未清存货") after
    // the total.
    r.docColumns.insert(r.docColumns.end() - 1, {"OpenDlvBalance", QStringLiteral("未清存货"), 100, true});
    // An invoice waits for a credit while returned goods are not credited
    // yet: its lines by the returned quantity OReturnQty, newest first.
    SourceKind invoice = CreditKind("rbForInvoice", QStringLiteral("销售账单"), "QX_SALDocInvoice", "QX_SALDocInvoiceList");
    invoice.docCondition = QStringLiteral("(ReturnOpening = 'N' OR ReturnOpening = 'Y')");
    invoice.docOrder = QStringLiteral("DocDate Desc, DocEntry Desc");
    invoice.openColumn = QStringLiteral("OReturnQty");
    invoice.openAmount = QStringLiteral("OReturnSumFC");
    invoice.openCondition = QStringLiteral("(OReturnQty > 0)");
    SourceKind issue = SalShipSources::StockIssueKind();
    issue.caption = QStringLiteral("销售入仓");
    issue.remarkPrefix = QStringLiteral("基于 销售入仓 ");
    issue.lineTitle = QStringLiteral("待贷项处理源凭证");
    // Lines issued for a pre-invoice are credited with that invoice.
    issue.openCondition += QStringLiteral(" AND PreInvoice = 0");
    r.kinds = {
        CreditKind("rbForReturn", QStringLiteral("销售退货"), "QX_SALDocReturn", "QX_SALDocReturnList"),
        CreditKind("rbForPreInvoice", QStringLiteral("预开账单"), "QX_SALDocInvoice", "QX_SALDocInvoiceList"),
        invoice,
        issue,
    };
    return r;
}

} // namespace

const SourcePickerKind& SalesCreditSources()
{
    static const SourcePickerKind kind = MakeSalesCredit();
    return kind;
}

TSalLoanNoteFindForm::TSalLoanNoteFindForm(QWidget* parent) : TKeyFindForm(SalFinders::LoanNote(), parent) {}
