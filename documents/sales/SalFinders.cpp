// The sales finders' member table.

#include "documents/sales/SalFinders.h"

namespace {

using Match = TSelListForm::Match;

// dateCaption, numberCaption: the member's captions of DocDate and DocNum;
// numberFirst: the number column before the date; status: the status
// column shown.
KeyFinderKind Member(const char* name, const QString& title, const char* provider, const QString& dateCaption,
                     const QString& numberCaption, bool numberFirst, bool status, const char* spField)
{
    // Builds the settings the finders share; each function below passes only its differences, and
    // InitReceivable then replaces two of the lists. A change made here reaches every finder,
    // except that InitReceivable keeps its own columns and search fields.
    KeyFinderKind k;
    k.objectName = QLatin1String(name);
    k.caption = QStringLiteral("从清单选择");
    k.title = title;
    k.provider = QLatin1String(provider);
    // Documents with status CL or CA are left out of every finder, InitReceivable included, since
    // it does not replace this condition.
    k.where = QStringLiteral("DocStatus <> 'CL' AND DocStatus <> 'CA'");
    const KeyFinderColumn date{"DocDate", dateCaption, 90, true};
    const KeyFinderColumn number{"DocNum", numberCaption, 110, true};
    // The assignment starts the list and the calls after it append, so their order is the column
    // order. With numberFirst the result begins Printed, DocNum, DocDate; without it, Printed,
    // DocDate, DocNum.
    k.columns = {{"Printed", QStringLiteral("打印"), 40, true}};
    k.columns.push_back(numberFirst ? number : date);
    k.columns.push_back(numberFirst ? date : number);
    k.columns.insert(k.columns.end(), {{"DocCustName", QStringLiteral("客户名称"), 160, true},
                                       {"Remark", QStringLiteral("备注"), 180, true},
                                       {"DocTotalFC", QStringLiteral("总价值"), 110, true}});
    // Affects the column only: the search list below contains StatusDesc either way. A finder has
    // eleven columns with it and ten without.
    if (status)
        k.columns.push_back({"StatusDesc", QStringLiteral("状态"), 80, true});
    // The salesperson's field name is a parameter because the callers spell it differently, SpName
    // or SPName; keep each caller's spelling when copying an entry.
    k.columns.insert(k.columns.end(), {{spField, QStringLiteral("销售员"), 80, false},
                                       {"SOName", QStringLiteral("销售部门"), 90, false},
                                       {"DCName", QStringLiteral("销售渠道"), 90, false},
                                       {"FormatStr", QStringLiteral("格式"), 60, false}});
    // Codes match from their start, while names, numbers and remarks match anywhere. Typing 12
    // finds a document number A-0125 but not a customer code C12.
    k.search = {{QStringLiteral("DocCustName"), Match::Contains}, {QStringLiteral("CustCode"), Match::Begins},
                {QStringLiteral("OGCode"), Match::Begins},        {QStringLiteral("SOCode"), Match::Begins},
                {QStringLiteral("DocNum"), Match::Contains},      {QStringLiteral("StatusDesc"), Match::Contains},
                {QStringLiteral("Remark"), Match::Contains}};
    k.rowFormatted = {QStringLiteral("DocTotalFC")};
    return k;
}

} // namespace

namespace SalFinders {

const KeyFinderKind& Order()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference;
    // later calls return the same object without building it again. The other finders work the
    // same way.
    static const KeyFinderKind k = Member("SalOrderFindForm", QStringLiteral(" 销售订单"), "QX_SALDocOrder",
                                          QStringLiteral("订货日期"), QStringLiteral("订单编号"), false, true, "SpName");
    return k;
}

const KeyFinderKind& Quotation()
{
    // One of the two finders without the status column, Retail being the other; the date stands
    // before the number, as for orders.
    static const KeyFinderKind k = Member("SalQuotationFindForm", QStringLiteral(" 报价 / 客户询价"),
                                          "QX_SALDocQuotation", QStringLiteral("报价日期"), QStringLiteral("报价单号"),
                                          false, false, "SPName");
    return k;
}

const KeyFinderKind& Return()
{
    // Takes the SpName spelling like Order, but puts the number before the date.
    static const KeyFinderKind k = Member("SalReturnFindForm", QStringLiteral(" 销售退货"), "QX_SALDocReturn",
                                          QStringLiteral("退货日期"), QStringLiteral("退货单号"), true, true, "SpName");
    return k;
}

const KeyFinderKind& Delivery()
{
    static const KeyFinderKind k = Member("SalDeliveryFindForm", QStringLiteral(" 销售发货"), "QX_SALDocDelivery",
                                          QStringLiteral("发货日期"), QStringLiteral("发货单号"), true, true, "SPName");
    return k;
}

const KeyFinderKind& Blanket()
{
    // Uses the same captions and column order as Delivery; the provider, title and object name set
    // them apart.
    static const KeyFinderKind k = Member("SalBlanketFindForm", QStringLiteral(" 代销发货"), "QX_SALDocBlanket",
                                          QStringLiteral("发货日期"), QStringLiteral("发货单号"), true, true, "SPName");
    return k;
}

const KeyFinderKind& Invoice()
{
    static const KeyFinderKind k = Member("SalInvoiceFindForm", QStringLiteral(" 销售账单"), "QX_SALDocInvoice",
                                          QStringLiteral("开票日期"), QStringLiteral("账单编号"), true, true, "SPName");
    return k;
}

const KeyFinderKind& LoanNote()
{
    static const KeyFinderKind k = Member("SalLoanNoteFindForm", QStringLiteral(" 贷项账单"), "QX_SALDocLoanNote",
                                          QStringLiteral("贷项日期"), QStringLiteral("贷项单号"), true, true, "SPName");
    return k;
}

const KeyFinderKind& InitDelivery()
{
    // Reads the same provider as Delivery under the same condition, so a change to that provider's
    // fields concerns both finders.
    static const KeyFinderKind k = Member("InitDeliveryFindForm", QStringLiteral(" 以往未清发货"), "QX_SALDocDelivery",
                                          QStringLiteral("单据日期"), QStringLiteral("发货单号"), true, true, "SPName");
    return k;
}

const KeyFinderKind& InitReceivable()
{
    // The lambda lets the shared settings be adjusted before the object becomes const, and it runs
    // once. Caption, title, provider, condition and row formatting stay as Member set them.
    static const KeyFinderKind k = [] {
        KeyFinderKind m = Member("InitReceivableFindForm", QStringLiteral(" 以往未清应收"), "QX_InitDocReceivable",
                                 QStringLiteral("凭证日期"), QStringLiteral("＃"), true, true, "SPName");
        // This replaces the whole list, so the captions, order, status and salesperson arguments
        // given to Member above do not show in the result; edit the columns here instead.
        // DocTotalFC must stay in the list, as the inherited row formatting names it.
        m.columns = {{"DocEntry", QStringLiteral("凭证"), 60, false},  {"Printed", QStringLiteral("打印"), 40, true},
                     {"DocNum", QStringLiteral("＃"), 110, true},        {"DocDate", QStringLiteral("凭证日期"), 90, true},
                     {"DocCustName", QStringLiteral("客户名称"), 160, true}, {"DocTotalFC", QStringLiteral("金额"), 110, true},
                     {"Remark", QStringLiteral("备注"), 180, true},      {"StatusDesc", QStringLiteral("状态"), 80, true},
                     {"FormatStr", QStringLiteral("格式"), 60, false}};
        // Narrower than the shared search: OGCode and SOCode are dropped, leaving five fields with
        // the same matching rules.
        m.search = {{QStringLiteral("DocCustName"), Match::Contains}, {QStringLiteral("CustCode"), Match::Begins},
                    {QStringLiteral("DocNum"), Match::Contains},      {QStringLiteral("StatusDesc"), Match::Contains},
                    {QStringLiteral("Remark"), Match::Contains}};
        return m;
    }();
    return k;
}

const KeyFinderKind& PreBilling()
{
    static const KeyFinderKind k = Member("SalPreBillingFindForm", QStringLiteral(" 预留账单"), "QX_SALDocPreBilling",
                                          QStringLiteral("凭证日期"), QStringLiteral("＃"), true, true, "SPName");
    return k;
}

const KeyFinderKind& Retail()
{
    // Number first and no status column, which gives ten columns starting with Printed, DocNum and
    // DocDate.
    static const KeyFinderKind k = Member("SalRetailFindForm", QStringLiteral(" 零售凭证"), "QX_SALDocRetail",
                                          QStringLiteral("零售日期"), QStringLiteral("＃"), true, false, "SPName");
    return k;
}

} // namespace SalFinders
