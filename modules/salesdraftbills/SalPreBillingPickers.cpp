// The pre-billing document's picker record and its finder.

#include "modules/salesdraftbills/SalPreBillingPickers.h"

#include "documents/sales/SalFinders.h"

namespace {

SourcePickerKind MakePreBilling()
{
    using Match = TSelListForm::Match;
    SourcePickerKind r;
    r.docPickerTitle = QStringLiteral(" 销售订单");
    r.docPickerProvider = QStringLiteral("QX_SALDocOrder");
    r.linePickerTitle = QStringLiteral("销售订单存货");
    r.linePickerProvider = QStringLiteral("QX_SALDocOrderList");
    r.dialogCaption = QStringLiteral("从清单选择");
    r.partnerCode = QStringLiteral("CustCode");
    r.docPartnerName = QStringLiteral("DocCustName");
    r.partnerWord = QStringLiteral("客户");
    r.findPartnerCaption = QStringLiteral("客户名称");
    r.pickOrder = QStringLiteral("DocDate, DocEntry");
    r.search = {{QStringLiteral("DocCustName"), Match::Contains}, {QStringLiteral("DocNum"), Match::Contains},
                {QStringLiteral("StatusDesc"), Match::Contains},  {QStringLiteral("Remark"), Match::Contains},
                {QStringLiteral("OGCode"), Match::Begins},        {QStringLiteral("SOCode"), Match::Begins}};
    r.docColumns = {{"DocEntry", QStringLiteral("凭证"), 60, true},       {"Printed", QStringLiteral("打印"), 40, false},
                    {"DocNum", QStringLiteral("＃"), 120, true},           {"DocDate", QStringLiteral("凭证日期"), 90, true},
                    {"DocCustName", QStringLiteral("客户名称"), 160, true}, {"Remark", QStringLiteral("备注"), 180, true},
                    {"DocTotal", QStringLiteral("总价值"), 110, true},     {"StatusDesc", QStringLiteral("状态"), 80, false}};
    r.docNameColumn = 4;
    r.lineColumns = {{"RowID", QStringLiteral("＃"), 50, false},          {"DocEntry", QStringLiteral("凭证"), 60, false},
                     {"DocNum", QStringLiteral("＃"), 110, true},         {"PartCode", QStringLiteral("存货编码"), 100, true},
                     {"ItDesc", QStringLiteral("存货描述"), 180, true},   {"UMName", QStringLiteral("计量单位"), 70, true},
                     {"OpenQty", QStringLiteral("数量"), 80, true},       {"Price", QStringLiteral("单价"), 80, true},
                     {"OpenSumFC", QStringLiteral("总额"), 100, true},    {"ItReqDate", QStringLiteral("预交日期"), 90, true},
                     {"OpenLock", QStringLiteral("冻结"), 40, false},     {"ShipDate", QStringLiteral("发运日期"), 90, false},
                     {"ItCur", QStringLiteral("币种"), 50, false},        {"DeciDigit", QStringLiteral("小数位"), 40, false},
                     {"FormatStr", QStringLiteral("格式"), 60, false}};
    r.lineQtyColumn = 6;
    r.linePriceColumn = 7;
    r.lineAmountColumn = 8;
    r.rateChoice = true;
    SourceKind order;
    order.radio = QStringLiteral("rbForOrder");
    order.caption = QStringLiteral("销售订单");
    order.docProvider = r.docPickerProvider;
    // The customer, organisation and office are the take-over's own
    // condition (TSalPreBillingDM::OrderCondition).
    order.docCondition = QStringLiteral("DocStatus ='AC' AND UpdOpening <> 'C'");
    order.lineProvider = r.linePickerProvider;
    order.lineTitle = r.linePickerTitle;
    order.docOrder = QStringLiteral("DocDate, DocEntry");
    order.openColumn = QStringLiteral("OpenQty");
    order.openCondition = QStringLiteral("(ItStatus = 'N' OR ItStatus = 'Y')");
    order.openAmount = QStringLiteral("OpenSumFC");
    order.remarkPrefix = QStringLiteral("基于 销售订单 ");
    order.plantInLines = false;
    r.kinds = {order};
    r.startKind = 0;
    return r;
}

} // namespace

const SourcePickerKind& PreBillingSources()
{
    static const SourcePickerKind kind = MakePreBilling();
    return kind;
}

TSalPreBillingFindForm::TSalPreBillingFindForm(QWidget* parent) : TKeyFindForm(SalFinders::PreBilling(), parent) {}
