// The purchase receipt's picker record and its finder.

#include "modules/buyintake/PurReceiptPickers.h"

#include "documents/purchase/PurFinders.h"

namespace {

using Match = TSelListForm::Match;

const QString OpenLines = QStringLiteral("OpenQty <> 0 AND ItStatus <> 'A'");

SourceKind Source(const char* radio, const QString& caption, const char* docProvider, const char* lineProvider,
                  const QString& remark)
{
    SourceKind k;
    k.radio = QLatin1String(radio);
    k.caption = caption;
    k.docProvider = QLatin1String(docProvider);
    k.docCondition = QStringLiteral("DocStatus ='AC' AND UpdOpening <> 'C'");
    k.lineProvider = QLatin1String(lineProvider);
    k.lineTitle = QStringLiteral("待收货处理源凭证");
    k.openColumn = QStringLiteral("OpenQty");
    k.openCondition = OpenLines;
    k.openAmount = QStringLiteral("OpenSumFC");
    k.remarkPrefix = remark;
    k.plantInLines = false;
    k.officeColumns = false;
    return k;
}

SourcePickerKind MakeReceipt()
{
    SourcePickerKind r;
    r.docPickerTitle = QStringLiteral(" 待收货源凭证");
    r.docPickerProvider = QStringLiteral("QX_PURDocOrder");
    r.linePickerTitle = QStringLiteral("待收货存货");
    r.linePickerProvider = QStringLiteral("QX_PURDocOrderList");
    r.dialogCaption = QStringLiteral("从清单选择");
    r.okCaption = QStringLiteral("选择");
    r.partnerCode = QStringLiteral("SuppCode");
    r.docPartnerName = QStringLiteral("DocSuppName");
    r.partnerWord = QStringLiteral("供应商");
    r.findPartnerCaption = QStringLiteral("供应商名称");
    r.copyCondition = QStringLiteral("DocStatus <>'CG' AND UpdOpening = 'C'");
    r.copyOrder = QStringLiteral("DocDate, DocEntry");
    r.pickOrder = QStringLiteral("DocDate, DocEntry");
    r.search = {{QStringLiteral("DocSuppName"), Match::Contains},
                {QStringLiteral("SuppCode"), Match::Equals},
                {QStringLiteral("DocNum"), Match::Equals},
                {QStringLiteral("StatusDesc"), Match::Contains}};
    r.docColumns = {{"DocEntry", QStringLiteral("凭证"), 60, false},       {"Printed", QStringLiteral("打印"), 40, false},
                    {"DocNum", QStringLiteral("＃"), 120, true},            {"DocDate", QStringLiteral("凭证日期"), 90, true},
                    {"DocSuppName", QStringLiteral("供应商名称"), 160, true}, {"Remark", QStringLiteral("备注"), 180, true},
                    {"DocTotal", QStringLiteral("总价值"), 110, true},      {"OpenDlvBalance", QStringLiteral("未清存货"), 100, true},
                    {"StatusDesc", QStringLiteral("状态"), 80, true}};
    r.docNameColumn = 4;
    r.lineColumns = {{"RowID", QStringLiteral("＃"), 50, false},         {"DocEntry", QStringLiteral("凭证"), 60, false},
                     {"DocNum", QStringLiteral("＃"), 110, true},        {"PartCode", QStringLiteral("存货编码"), 100, true},
                     {"ItDesc", QStringLiteral("存货描述"), 180, true},  {"UMName", QStringLiteral("计量单位"), 70, true},
                     {"OpenQty", QStringLiteral("数量"), 80, true},      {"Price", QStringLiteral("单价"), 80, true},
                     {"OpenSumFC", QStringLiteral("金额"), 100, true},   {"ItReqDate", QStringLiteral("预交日期"), 90, true},
                     {"FreeTxt", QStringLiteral("自由文本"), 120, false}, {"ShipDate", QStringLiteral("发运日期"), 90, false},
                     {"ItCur", QStringLiteral("币种"), 50, false},       {"DeciDigit", QStringLiteral("小数位"), 40, false},
                     {"FormatStr", QStringLiteral("格式"), 60, false}};
    r.lineQtyColumn = 6;
    r.linePriceColumn = 7;
    r.lineAmountColumn = 8;
    r.lineFreeTextColumn = 10;
    r.rateChoice = true;
    r.kinds = {
        Source("rbForOrder", QStringLiteral("采购订单"), "QX_PURDocOrder", "QX_PURDocOrderList",
               QStringLiteral("基于 采购订单 ")),
        Source("rbForInvoice", QStringLiteral("预付账单"), "QX_PURDocInvoice", "QX_PURDocInvoiceList",
               QStringLiteral("基于 预付账单 ")),
        Source("rbForReturn", QStringLiteral("采购退货"), "QX_PURDocReturn", "QX_PURDocReturnList",
               QStringLiteral("基于 采购退货 ")),
        Source("rbForWH", QStringLiteral("采购入仓"), "QX_INVDocSuppInto", "QX_INVDocSuppIntoList",
               QStringLiteral("基于 采购入仓 ")),
    };
    // Orders shipped directly to a customer are not received against.
    SourceKind& order = r.kinds[0];
    order.docCondition += QStringLiteral(" AND ToCustomer = 0 ");
    // Return and stock-receipt lines keep no line state: their open
    // quantity alone.
    r.kinds[2].openCondition = QStringLiteral("OpenQty <> 0");
    SourceKind& stock = r.kinds[3];
    stock.openCondition = QStringLiteral("OpenQty <> 0");
    stock.unpriced = true;
    stock.nameFromSource = true;
    stock.hiddenDocColumns = {QStringLiteral("DocTotal"), QStringLiteral("OpenDlvBalance")};
    r.startKind = 0;
    return r;
}

} // namespace

const SourcePickerKind& ReceiptSources()
{
    static const SourcePickerKind kind = MakeReceipt();
    return kind;
}

TPurReceiptFindFrom::TPurReceiptFindFrom(QWidget* parent) : TKeyFindForm(PurFinders::Receipt(), parent) {}
