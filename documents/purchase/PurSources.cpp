// The purchase source-picker records.

#include "documents/purchase/PurSources.h"

namespace {

using Match = TSelListForm::Match;

const QString OpenLines = QStringLiteral("OpenQty <> 0 AND ItStatus <> 'A'");

SourceKind Source(const char* radio, const QString& caption, const char* docProvider, const char* lineProvider,
                  const QString& lineTitle, const QString& remark)
{
    SourceKind k;
    k.radio = QLatin1String(radio);
    k.caption = caption;
    k.docProvider = QLatin1String(docProvider);
    k.docCondition = QStringLiteral("DocStatus ='AC' AND UpdOpening <> 'C'");
    k.lineProvider = QLatin1String(lineProvider);
    k.lineTitle = lineTitle;
    k.openColumn = QStringLiteral("OpenQty");
    k.openCondition = OpenLines;
    k.openAmount = QStringLiteral("OpenSumFC");
    k.remarkPrefix = remark;
    k.plantInLines = false;
    k.officeColumns = false;
    return k;
}

// One kind of a record: its radio, caption, document provider (the line
// provider is its "List"), and the word of the remark "基于 <word> " (the
// caption where null).
struct KindRow {
    const char* radio;
    const char16_t* caption;
    const char* provider;
    const char16_t* remarkWord = nullptr;
};

std::vector<SourceKind> Kinds(const QString& lineTitle, std::initializer_list<KindRow> rows)
{
    std::vector<SourceKind> kinds;
    for (const KindRow& row : rows) {
        const QString caption = QString::fromUtf16(row.caption);
        const QString word = row.remarkWord ? QString::fromUtf16(row.remarkWord) : caption;
        const QByteArray lines = QByteArray(row.provider) + "List";
        kinds.push_back(Source(row.radio, caption, row.provider, lines.constData(), lineTitle,
                               QStringLiteral("基于 ") + word + QStringLiteral(" ")));
    }
    return kinds;
}

// The search of every record: the supplier's name and the status text
// contained, the supplier code equal, the number equal or contained; the
// remark contained where asked.
QList<TSelListForm::SearchField> SupplierSearch(Match number, bool remark = false)
{
    QList<TSelListForm::SearchField> search = {{QStringLiteral("DocSuppName"), Match::Contains},
                                               {QStringLiteral("SuppCode"), Match::Equals},
                                               {QStringLiteral("DocNum"), number},
                                               {QStringLiteral("StatusDesc"), Match::Contains}};
    if (remark)
        search.push_back({QStringLiteral("Remark"), Match::Contains});
    return search;
}

// A stock receipt from suppliers: no amounts and no due date on its lines,
// the supplier's name from the source, no total or open value on its
// documents.
void StockReceipt(SourceKind& stock)
{
    stock.unpriced = true;
    stock.datedLines = false;
    stock.nameFromSource = true;
    stock.hiddenDocColumns = {QStringLiteral("DocTotal"), QStringLiteral("OpenDlvBalance")};
}

// What both records share: dialog, partner, conditions, document columns,
// the receipt's line columns and the rate choice.
SourcePickerKind Base(const QString& docTitle, const QString& lineTitle)
{
    SourcePickerKind r;
    r.docPickerTitle = docTitle;
    r.linePickerTitle = lineTitle;
    r.dialogCaption = QStringLiteral("从清单选择");
    r.okCaption = QStringLiteral("选择");
    r.partnerCode = QStringLiteral("SuppCode");
    r.docPartnerName = QStringLiteral("DocSuppName");
    r.partnerWord = QStringLiteral("供应商");
    r.findPartnerCaption = QStringLiteral("供应商名称");
    r.copyCondition = QStringLiteral("DocStatus <>'CG' AND UpdOpening = 'C'");
    r.copyOrder = QStringLiteral("DocDate, DocEntry");
    r.pickOrder = QStringLiteral("DocDate, DocEntry");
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
    r.startKind = 0;
    return r;
}

SourcePickerKind MakeReceipt()
{
    SourcePickerKind r = Base(QStringLiteral(" 待收货源凭证"), QStringLiteral("待收货存货"));
    r.docPickerProvider = QStringLiteral("QX_PURDocOrder");
    r.linePickerProvider = QStringLiteral("QX_PURDocOrderList");
    r.search = SupplierSearch(Match::Equals);
    r.kinds = Kinds(QStringLiteral("待收货处理源凭证"), {
        {"rbForOrder", u"采购订单", "QX_PURDocOrder"},
        {"rbForInvoice", u"预付账单", "QX_PURDocInvoice"},
        {"rbForReturn", u"采购退货", "QX_PURDocReturn"},
        {"rbForWH", u"采购入仓", "QX_INVDocSuppInto"},
    });
    // Orders shipped directly to a customer are not received against.
    r.kinds[0].docCondition += QStringLiteral(" AND ToCustomer = 0 ");
    // Return and stock-receipt lines keep no line state: their open
    // quantity alone.
    r.kinds[2].openCondition = QStringLiteral("OpenQty <> 0");
    r.kinds[3].openCondition = QStringLiteral("OpenQty <> 0");
    StockReceipt(r.kinds[3]);
    return r;
}

SourcePickerKind MakeInvoice()
{
    SourcePickerKind r = Base(QStringLiteral(" 待开票源凭证"), QStringLiteral("待开票存货行"));
    r.docPickerProvider = QStringLiteral("QX_PURDocReceipt");
    r.linePickerProvider = QStringLiteral("QX_PURDocReceiptList");
    r.search = SupplierSearch(Match::Contains);
    // The receipt's line columns without the due date, with the auxiliary
    // number.
    for (SourcePickerColumn& c : r.lineColumns) {
        if (qstrcmp(c.field, "ItReqDate") == 0)
            c = {"PackNo", QStringLiteral("辅助编号"), 90, true};
    }
    r.kinds = Kinds(QStringLiteral("待开票处理源凭证"), {
        {"rbForReceipt", u"采购收货", "QX_PURDocReceipt", u"采购收货单"},
        {"rbForOrder", u"采购订单", "QX_PURDocOrder"},
        {"rbForLoanNote", u"贷项账单", "QX_PURDocLoanNote"},
        {"rbForWH", u"采购入仓", "QX_INVDocSuppInto"},
    });
    // A stock receipt's lines by PreInvoice alone: those received for a
    // pre-paid invoice are billed already.
    r.kinds[3].openCondition = QStringLiteral("PreInvoice = 0");
    StockReceipt(r.kinds[3]);
    return r;
}

// The line columns of the return's and the credit note's pickers: number,
// item, unit, quantity, price, amount, the free text (hidden until a stock
// issue is chosen).
std::vector<SourcePickerColumn> ReturnLineColumns()
{
    return {{"RowID", QStringLiteral("＃"), 50, false},         {"DocEntry", QStringLiteral("凭证"), 60, false},
            {"DocNum", QStringLiteral("＃"), 110, true},        {"PartCode", QStringLiteral("存货编码"), 100, true},
            {"ItDesc", QStringLiteral("存货描述"), 180, true},  {"UMName", QStringLiteral("计量单位"), 70, true},
            {"OpenQty", QStringLiteral("数量"), 80, true},      {"Price", QStringLiteral("单价"), 80, true},
            {"OpenSumFC", QStringLiteral("金额"), 100, true},   {"FreeTxt", QStringLiteral("自由文本"), 120, false},
            {"ItCur", QStringLiteral("币种"), 50, false},       {"DeciDigit", QStringLiteral("小数位"), 40, false},
            {"FormatStr", QStringLiteral("格式"), 60, false}};
}

// An invoice's lines are offered by what is still returnable.
void Returnable(SourceKind& invoice, const QString& docCondition)
{
    invoice.docCondition = docCondition;
    invoice.docOrder = QStringLiteral("DocDate Desc, DocEntry Desc");
    invoice.openColumn = QStringLiteral("OReturnQty");
    invoice.openCondition = QStringLiteral("(OReturnQty > 0)");
    invoice.openAmount = QStringLiteral("OReturnSumFC");
}

// A supplier stock issue: no amounts on its lines (the free text
// instead), the supplier's name from the source, no open value.
void StockIssue(SourceKind& stock)
{
    stock.unpriced = true;
    stock.datedLines = false;
    stock.nameFromSource = true;
    stock.hiddenDocColumns = {QStringLiteral("OpenDlvBalance")};
}

// What the return's and the credit note's records share.
SourcePickerKind ReturnBase(const QString& docTitle, const QString& lineTitle)
{
    SourcePickerKind r = Base(docTitle, lineTitle);
    r.copyCondition = QStringLiteral("DocStatus <> 'CG' AND UpdOpening = 'C'");
    r.copyOrder = QStringLiteral("DocDate Desc, DocEntry Desc");
    r.lineColumns = ReturnLineColumns();
    r.lineFreeTextColumn = 9;
    return r;
}

SourcePickerKind MakeReturn()
{
    SourcePickerKind r = ReturnBase(QStringLiteral(" 待退货处理源凭证"), QStringLiteral("待退货处理源凭证行"));
    r.docPickerProvider = QStringLiteral("QX_PURDocReceipt");
    r.linePickerProvider = QStringLiteral("QX_PURDocReceiptList");
    r.search = SupplierSearch(Match::Contains);
    r.kinds = Kinds(QStringLiteral("待退货处理源凭证"), {
        {"rbForReceipt", u"采购收货", "QX_PURDocReceipt"},
        {"rbForLoanNote", u"贷项账单", "QX_PURDocLoanNote"},
        {"rbForInvoice", u"采购账单", "QX_PURDocInvoice"},
        {"rbForWH", u"采购出仓", "QX_INVDocSuppOut"},
    });
    for (SourceKind& k : r.kinds)
        k.openCondition = QStringLiteral("OpenQty <> 0");
    // Only invoices whose goods are all received and stocked and that are
    // still returnable, whatever their state, newest first.
    Returnable(r.kinds[2], QStringLiteral("UpdOpening = 'C' AND (IntoOpening = '0' or IntoOpening = 'C') AND "
                                          "(ReturnOpening = 'N' OR ReturnOpening = 'Y')"));
    StockIssue(r.kinds[3]);
    return r;
}

SourcePickerKind MakeCredit()
{
    SourcePickerKind r = ReturnBase(QStringLiteral(" 待贷项处理源凭证"), QStringLiteral("待贷项处理源凭证行"));
    // The invoice's line picker.
    const SourcePickerKind invoice = MakeInvoice();
    r.lineColumns = invoice.lineColumns;
    r.lineQtyColumn = invoice.lineQtyColumn;
    r.linePriceColumn = invoice.linePriceColumn;
    r.lineAmountColumn = invoice.lineAmountColumn;
    r.lineFreeTextColumn = invoice.lineFreeTextColumn;
    r.docPickerProvider = QStringLiteral("QX_PURDocReturn");
    r.linePickerProvider = QStringLiteral("QX_PURDocReturnList");
    r.search = SupplierSearch(Match::Equals, true);
    r.kinds = Kinds(QStringLiteral("待贷项处理源凭证"), {
        {"rbForReturn", u"采购退货", "QX_PURDocReturn"},
        {"rbForPreInvoice", u"预付账单", "QX_PURDocInvoice"},
        {"rbForInvoice", u"采购账单", "QX_PURDocInvoice"},
        {"rbForWH", u"采购出仓", "QX_INVDocSuppOut"},
    });
    Returnable(r.kinds[2], QStringLiteral("(ReturnOpening = 'N' OR ReturnOpening = 'Y')"));
    // Stock issue lines issued for a credit note to be refunded are
    // credited already.
    r.kinds[3].openCondition += QStringLiteral(" AND PreInvoice = 0");
    StockIssue(r.kinds[3]);
    return r;
}

} // namespace

namespace PurSources {

const SourcePickerKind& Receipt()
{
    static const SourcePickerKind kind = MakeReceipt();
    return kind;
}

const SourcePickerKind& Invoice()
{
    static const SourcePickerKind kind = MakeInvoice();
    return kind;
}

} // namespace PurSources

namespace PurSources {

const SourcePickerKind& Return()
{
    static const SourcePickerKind kind = MakeReturn();
    return kind;
}

const SourcePickerKind& Credit()
{
    static const SourcePickerKind kind = MakeCredit();
    return kind;
}

} // namespace PurSources
