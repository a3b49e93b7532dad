// The sales return's picker record and its finder.

#include "modules/salesrefunds/SalReturnPickers.h"

#include "documents/sales/SalFinders.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Field;

namespace {

// These constants are read when the record is first built, so SalesReturnSources must not be
// called while another file's static objects are being initialised.
const QString Caption = QStringLiteral("从清单选择");
// Approved documents not yet wholly credited.
const QString Waiting = QStringLiteral("DocStatus ='AC' AND UpdOpening <> 'C'");
// As SQL conditions these also drop rows with a null OpenQty or ItStatus, since a comparison with
// null is not true.
const QString OpenLines = QStringLiteral("OpenQty <> 0 AND ItStatus <> 'A'");

// Fills in what the kinds have in common; a kind that differs is changed afterwards in
// MakeSalesReturn. docOrder stays unset here, and only the invoice kind gets its own.
SourceKind Source(const char* radio, const QString& caption, const char* docProvider, const char* lineProvider,
                  const QString& remark)
{
    SourceKind k;
    k.radio = QLatin1String(radio);
    k.caption = caption;
    k.docProvider = QLatin1String(docProvider);
    k.docCondition = Waiting;
    k.lineProvider = QLatin1String(lineProvider);
    k.lineTitle = QStringLiteral("待退货处理源凭证");
    k.openColumn = QStringLiteral("OpenQty");
    k.openCondition = OpenLines;
    k.openAmount = QStringLiteral("OpenSumFC");
    // The document numbers follow this text directly, hence the blank at its end: "基于 销售账单 " with
    // two invoices chosen gives "基于 销售账单 INV51, INV50, ".
    k.remarkPrefix = remark;
    k.plantInLines = false;
    return k;
}

// Builds the whole record in one go: the texts and columns both pickers share, then the five
// kinds, then the exceptions for invoices and stock receipts.
SourcePickerKind MakeSalesReturn()
{
    SourcePickerKind r;
    r.docPickerTitle = QStringLiteral(" 待退货处理源凭证");
    // The providers set here are the deliveries' own, the same as those of the first kind, which
    // startKind checks at the start. Keep them in step if another kind is to come first.
    r.docPickerProvider = QStringLiteral("QX_SALDocDelivery");
    r.linePickerTitle = QStringLiteral("销售发货存货行");
    r.linePickerProvider = QStringLiteral("QX_SALDocDeliveryList");
    r.dialogCaption = Caption;
    r.okCaption = QStringLiteral("选择");
    r.partnerCode = QStringLiteral("CustCode");
    r.docPartnerName = QStringLiteral("DocCustName");
    r.partnerWord = QStringLiteral("客户");
    r.findPartnerCaption = QStringLiteral("客户名称");
    // Only the draft status is shut out, so a closed document (CL) whose UpdOpening is 'C' can be
    // copied, while a draft (CG) cannot.
    r.copyCondition = QStringLiteral("DocStatus <> 'CG' AND UpdOpening = 'C'");
    r.copyOrder = QStringLiteral("DocDate Desc, DocEntry Desc");
    // DocEntry settles the order of documents with the same date, here and in copyOrder.
    r.pickOrder = QStringLiteral("DocDate, DocEntry");
    r.searchOffices = true;
    r.docColumns = {{"DocEntry", QStringLiteral("凭证"), 60, false},      {"Printed", QStringLiteral("打印"), 40, false},
                    {"DocNum", QStringLiteral("＃"), 120, true},           {"DocDate", QStringLiteral("凭证日期"), 90, true},
                    {"DocCustName", QStringLiteral("客户名称"), 160, true}, {"Remark", QStringLiteral("备注"), 180, true},
                    {"DocTotal", QStringLiteral("总价值"), 110, true},     {"StatusDesc", QStringLiteral("状态"), 80, true}};
    // Counted from 0 in docColumns, so 4 is DocCustName. A column inserted before it shifts the
    // number.
    r.docNameColumn = 4;
    r.lineColumns = {{"RowID", QStringLiteral("＃"), 50, false},        {"DocEntry", QStringLiteral("凭证"), 60, false},
                     {"DocNum", QStringLiteral("＃"), 110, true},       {"PartCode", QStringLiteral("存货编码"), 100, true},
                     {"ItDesc", QStringLiteral("存货描述"), 180, true}, {"UMName", QStringLiteral("计量单位"), 70, true},
                     {"OpenQty", QStringLiteral("数量"), 80, true},     {"Price", QStringLiteral("单价"), 80, true},
                     {"OpenSumFC", QStringLiteral("金额"), 100, true},  {"FreeTxt", QStringLiteral("自由文本"), 120, true},
                     {"ItCur", QStringLiteral("币种"), 50, false},      {"DeciDigit", QStringLiteral("小数位"), 40, false},
                     {"FormatStr", QStringLiteral("格式"), 60, false}};
    // These four positions also count from 0, in lineColumns: 6 is OpenQty, 7 Price, 8 OpenSumFC
    // and 9 FreeTxt. Moving a column means changing them too.
    r.lineQtyColumn = 6;
    r.linePriceColumn = 7;
    r.lineAmountColumn = 8;
    r.lineFreeTextColumn = 9;
    r.rateChoice = true;
    // The order is part of the contract: the changes below reach invoices as kinds[1] and receipts
    // as kinds[4], and startKind is an index as well.
    r.kinds = {
        Source("rbForDelivery", QStringLiteral("销售发货"), "QX_SALDocDelivery", "QX_SALDocDeliveryList",
               QStringLiteral("基于 销售发货单 ")),
        Source("rbForInvoice", QStringLiteral("销售账单"), "QX_SALDocInvoice", "QX_SALDocInvoiceList",
               QStringLiteral("基于 销售账单 ")),
        Source("rbForLoanNote", QStringLiteral("贷项账单"), "QX_SALDocLoanNote", "QX_SALDocLoanNoteList",
               QStringLiteral("基于 销售贷项账单 ")),
        Source("rbForBlanket", QStringLiteral("代销发货"), "QX_SALDocBlanket", "QX_SALDocBlanketList",
               QStringLiteral("基于 代销发货 ")),
        Source("rbForWH", QStringLiteral("销售入仓"), "QX_INVDocCustInto", "QX_INVDocCustIntoList",
               QStringLiteral("基于 销售入仓 ")),
    };
    // Invoices: wholly credited, nothing or all of it out, returns not
    // complete; newest first. Their lines by the returnable quantity.
    SourceKind& invoice = r.kinds[1];
    // All three marks must fit: 'C', '0', 'N' and 'C', 'C', 'Y' are both listed, but an invoice
    // with any other OutOpening is left out.
    invoice.docCondition = QStringLiteral(
        "UpdOpening = 'C' AND (OutOpening = '0' or OutOpening = 'C') AND (ReturnOpening = 'N' OR ReturnOpening = 'Y')");
    invoice.docOrder = QStringLiteral("DocDate Desc, DocEntry Desc");
    // Column, condition and amount change together, so that the lines listed, their quantity and
    // their sum all speak of what can be returned. TakeSourceLines also tells invoices by this
    // column name.
    invoice.openColumn = QStringLiteral("OReturnQty");
    invoice.openCondition = QStringLiteral("(OReturnQty <> 0)");
    invoice.openAmount = QStringLiteral("OReturnSumFC");
    // Like invoice, this refers to an element inside r.kinds, so all kinds have to be in the list
    // before it is taken.
    SourceKind& receipt = r.kinds[4];
    receipt.unpriced = true;
    receipt.officeColumns = false;
    r.startKind = 0;
    return r;
}

} // namespace

const SourcePickerKind& SalesReturnSources()
{
    // Built at the first call and kept until the program ends; both pickers are given a reference
    // to this one record.
    static const SourcePickerKind kind = MakeSalesReturn();
    return kind;
}

// ------------------------------------------------------------------ finder

TSalReturnFindForm::TSalReturnFindForm(QWidget* parent) : TKeyFindForm(SalFinders::Return(), parent) {}
