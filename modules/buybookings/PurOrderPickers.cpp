// The purchase order's picker record and its finder.

#include "modules/buybookings/PurOrderPickers.h"

#include "documents/purchase/PurFinders.h"

namespace {

// Builds the record that drives both sales pickers: titles, search fields, grid columns and the
// two kinds of source document. It is filled once and then shared, so the document picker and the
// line picker work from the same settings. The constructors below add little: one sets a refusal
// text, the other passes the finder its record.
SourcePickerKind MakeSalesForPurchase()
{
    SourcePickerKind r;
    r.docPickerTitle = QStringLiteral("待采购销售单");
    r.docPickerProvider = QStringLiteral("QX_SALDocOrder");
    r.linePickerTitle = QStringLiteral("销售单待发货行");
    r.linePickerProvider = QStringLiteral("QX_SALDocOrderList");
    r.dialogCaption = QStringLiteral("从清单选择");
    r.okCaption = QStringLiteral("选择");
    r.partnerCode = QStringLiteral("CustCode");
    r.docPartnerName = QStringLiteral("DocCustName");
    r.partnerWord = QStringLiteral("客户");
    r.findPartnerCaption = QStringLiteral("客户名称");
    using Match = TSelListForm::Match;
    r.search = {{QStringLiteral("DocCustName"), Match::Contains}, {QStringLiteral("CustCode"), Match::Equals},
                {QStringLiteral("SPName"), Match::Equals},        {QStringLiteral("DocNum"), Match::Equals},
                {QStringLiteral("StatusDesc"), Match::Contains}};
    r.docColumns = {{"DocEntry", QStringLiteral("凭证"), 50, false},       {"Printed", QStringLiteral("打印"), 40, false},
                    {"DocNum", QStringLiteral("＃"), 110, true},           {"DocDate", QStringLiteral("凭证日期"), 90, true},
                    {"CustCode", QStringLiteral("客户代码"), 90, false},   {"DocCustName", QStringLiteral("客户名称"), 180, true},
                    {"DlvDate", QStringLiteral("交货日期"), 90, true},     {"SPName", QStringLiteral("销售员"), 80, true},
                    {"Remark", QStringLiteral("备注"), 160, true},         {"DocTotal", QStringLiteral("总价值"), 90, false},
                    {"StatusDesc", QStringLiteral("状态"), 60, false},     {"CustomerID", QString(), 40, false}};
    // Positions count from 0 in docColumns: DocCustName is 5 and DlvDate is 6. A column inserted
    // before them must move both numbers.
    r.docNameColumn = 5;
    r.docDateColumn = 6;
    r.lineColumns = {{"RowID", QStringLiteral("＃"), 40, false},           {"DocEntry", QStringLiteral("凭证"), 50, false},
                     {"DocNum", QStringLiteral("＃"), 110, true},          {"MCName", QStringLiteral("分类"), 80, false},
                     {"PartCode", QStringLiteral("存货编码"), 100, true},  {"ItDesc", QStringLiteral("存货描述"), 180, true},
                     {"UMName", QStringLiteral("计量单位"), 70, true},     {"Qty", QStringLiteral("订货数量"), 80, true},
                     {"OpenQty", QStringLiteral("未清数量"), 80, true},    {"ItReqDate", QStringLiteral("预定交货日期"), 90, true},
                     {"FreeTxt", QStringLiteral("自由文本"), 120, true},   {"ShipDate", QString(), 80, false},
                     {"ItCur", QString(), 40, false},                      {"DeciDigit", QString(), 40, false},
                     {"FormatStr", QString(), 40, false}};
    // OpenQty, also counted from 0; the ordered Qty sits just before it at 7.
    r.lineQtyColumn = 8;
    // The choice changes the amounts: 6 pieces at 5 with a sales rate of 2 total 60, but 30 at an
    // order rate of 1.
    r.rateChoice = true;
    SourceKind order;
    order.radio = QStringLiteral("rbForOrder");
    order.caption = QStringLiteral("销售订单");
    order.docProvider = QStringLiteral("QX_SALDocOrder");
    order.lineProvider = QStringLiteral("QX_SALDocOrderList");
    order.lineTitle = QStringLiteral("销售单待发货");
    order.openColumn = QStringLiteral("OpenQty");
    // Copied after order is filled, so lineTitle and openColumn carry over; a later change to
    // those above reaches invoices too.
    SourceKind invoice = order;
    invoice.radio = QStringLiteral("rbForInvoice");
    invoice.caption = QStringLiteral("销售账单");
    invoice.docProvider = QStringLiteral("QX_SALDocInvoice");
    invoice.docCondition = QStringLiteral("PreInvoice = 1");
    invoice.lineProvider = QStringLiteral("QX_SALDocInvoiceList");
    // Replaces DlvDate in column 6 for this kind; order sets no dateField.
    invoice.dateField = QStringLiteral("DueDate");
    // The position is the kind's index, 0 for orders and 1 for invoices, and callers select by it.
    r.kinds = {order, invoice};
    return r;
}

} // namespace

const SourcePickerKind& SalesForPurchaseSources()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for each picker.
    static const SourcePickerKind kind = MakeSalesForPurchase();
    return kind;
}

TSelRefdocForm::TSelRefdocForm(QWidget* parent) : TSelRefDocForm(SalesForPurchaseSources(), parent)
{
    // Shown when a direct shipment's chosen documents belong to different customers, such as SOA
    // of customer 9 with SOC of customer 10.
    OnePartnerText = QStringLiteral("一张采购直运订单只能处理同一客户的多张销售单。");
}

TPurOrderFindFrom::TPurOrderFindFrom(QWidget* parent) : TKeyFindForm(PurFinders::Order(), parent) {}
