// The sales delivery's picker record and its finder.

#include "modules/salesshipping/SalDeliveryPickers.h"

#include "documents/sales/SalFinders.h"

namespace {

const QString Waiting = QStringLiteral("DocStatus ='AC' AND UpdOpening <> 'C'");

SourceKind Source(const char* radio, const QString& caption, const char* docProvider, const char* lineProvider)
{
    SourceKind k;
    k.radio = QLatin1String(radio);
    k.caption = caption;
    k.docProvider = QLatin1String(docProvider);
    k.docCondition = Waiting;
    k.lineProvider = QLatin1String(lineProvider);
    k.lineTitle = QStringLiteral("待发货处理源凭证");
    k.openColumn = QStringLiteral("OpenQty");
    k.openCondition = QStringLiteral("OpenQty <> 0 AND ItStatus <> 'A'");
    k.openAmount = QStringLiteral("OpenSumFC");
    k.remarkPrefix = QStringLiteral("基于 ") + caption + u' ';
    k.plantInLines = false;
    return k;
}

SourcePickerKind MakeSalesDelivery()
{
    SourcePickerKind r;
    r.docPickerTitle = QStringLiteral(" 待发货处理源凭证");
    r.docPickerProvider = QStringLiteral("QX_SALDocOrder");
    r.linePickerTitle = QStringLiteral("待发货处理源凭证行");
    r.linePickerProvider = QStringLiteral("QX_SALDocOrderList");
    r.dialogCaption = QStringLiteral("从清单选择");
    r.okCaption = QStringLiteral("选择");
    r.partnerCode = QStringLiteral("CustCode");
    r.docPartnerName = QStringLiteral("DocCustName");
    r.partnerWord = QStringLiteral("客户");
    r.findPartnerCaption = QStringLiteral("客户名称");
    r.copyCondition = QStringLiteral("DocStatus <>'CG' AND UpdOpening = 'C'");
    r.copyOrder = QStringLiteral("DocDate, DocEntry");
    r.pickOrder = QStringLiteral("DocDate, DocEntry");
    r.searchOffices = true;
    r.docColumns = {{"DocEntry", QStringLiteral("凭证"), 60, false},      {"Printed", QStringLiteral("打印"), 40, false},
                    {"DocNum", QStringLiteral("＃"), 120, true},           {"DocDate", QStringLiteral("凭证日期"), 90, true},
                    {"DocCustName", QStringLiteral("客户名称"), 160, true}, {"Remark", QStringLiteral("备注"), 180, true},
                    {"DocTotal", QStringLiteral("总价值"), 110, true},     {"StatusDesc", QStringLiteral("状态"), 80, true}};
    r.docNameColumn = 4;
    r.lineColumns = {{"RowID", QStringLiteral("＃"), 50, false},          {"DocEntry", QStringLiteral("凭证"), 60, false},
                     {"DocNum", QStringLiteral("＃"), 110, true},         {"PartCode", QStringLiteral("存货编码"), 100, true},
                     {"ItDesc", QStringLiteral("存货描述"), 180, true},   {"UMName", QStringLiteral("计量单位"), 70, true},
                     {"OpenQty", QStringLiteral("数量"), 80, true},       {"Price", QStringLiteral("单价"), 80, true},
                     {"OpenSumFC", QStringLiteral("金额"), 100, true},    {"FreeTxt", QStringLiteral("自由文本"), 120, true},
                     {"ItReqDate", QStringLiteral("预交日期"), 90, true}, {"FTCurr", QStringLiteral("现货量"), 70, true},
                     {"MakeEnter", QStringLiteral("未清下线"), 70, true}, {"FTCurrPack", QStringLiteral("现货辅助量"), 70, false},
                     {"FTUM", QStringLiteral("现货计量单位"), 70, false}, {"ShipDate", QStringLiteral("发运日期"), 90, false},
                     {"ItCur", QStringLiteral("币种"), 50, false},        {"DeciDigit", QStringLiteral("小数位"), 40, false},
                     {"FormatStr", QStringLiteral("格式"), 60, false}};
    r.lineQtyColumn = 6;
    r.linePriceColumn = 7;
    r.lineAmountColumn = 8;
    r.lineFreeTextColumn = 9;
    r.rateChoice = true;
    r.kinds = {
        Source("rbForOrder", QStringLiteral("销售订单"), "QX_SALDocOrder", "QX_SALDocOrderList"),
        Source("rbForInvoice", QStringLiteral("预开账单"), "QX_SALDocInvoice", "QX_SALDocInvoiceList"),
        Source("rbForReturn", QStringLiteral("销售退货"), "QX_SALDocReturn", "QX_SALDocReturnList"),
        Source("rbForWH", QStringLiteral("销售出仓"), "QX_INVDocCustOut", "QX_INVDocCustOutList"),
    };
    // Orders not wholly delivered.
    r.kinds[0].docCondition += QStringLiteral(" AND DlvStatus <> 'C'");
    SourceKind& issue = r.kinds[3];
    issue.unpriced = true;
    issue.officeColumns = false;
    issue.nameFromSource = true;
    r.startKind = 0;
    return r;
}

} // namespace

const SourcePickerKind& SalesDeliverySources()
{
    static const SourcePickerKind kind = MakeSalesDelivery();
    return kind;
}

TSalDeliveryFindForm::TSalDeliveryFindForm(QWidget* parent) : TKeyFindForm(SalFinders::Delivery(), parent) {}
