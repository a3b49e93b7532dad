// The purchase finders' member table.

#include "documents/purchase/PurFinders.h"

namespace {

using Match = TSelListForm::Match;

// dateCaption, numberCaption: the member's captions of DocDate and DocNum.
KeyFinderKind Member(const char* name, const QString& title, const char* provider, const QString& dateCaption,
                     const QString& numberCaption)
{
    KeyFinderKind k;
    k.objectName = QLatin1String(name);
    k.caption = QStringLiteral("从清单选择");
    k.title = title;
    k.provider = QLatin1String(provider);
    // In SQL a <> comparison with null is not true, so a row without a DocStatus is left out as
    // well.
    k.where = QStringLiteral("DocStatus <> 'CL' AND DocStatus <> 'CA'");
    // Only the captions of DocNum and DocDate vary by member; the other columns are the same for
    // each kind that keeps this list. InitPayable replaces it whole.
    k.columns = {{"Printed", QStringLiteral("打印"), 40, true},
                 {"DocNum", numberCaption, 110, true},
                 {"DocDate", dateCaption, 90, true},
                 {"DocSuppName", QStringLiteral("供应商名称"), 160, true},
                 {"Remark", QStringLiteral("备注"), 180, true},
                 {"DocTotalFC", QStringLiteral("总价值"), 110, true},
                 {"StatusDesc", QStringLiteral("状态"), 80, true},
                 {"Buyer", QStringLiteral("采购员"), 80, false},
                 {"POName", QStringLiteral("采购部门"), 90, false},
                 {"FormatStr", QStringLiteral("格式"), 60, false}};
    // The order matters to Receipt, which inserts at a fixed position. SuppCode and POCode are
    // searched although neither is a column of the list, so a row can match on text the user does
    // not see.
    k.search = {{QStringLiteral("DocSuppName"), Match::Contains}, {QStringLiteral("SuppCode"), Match::Contains},
                {QStringLiteral("POCode"), Match::Contains},      {QStringLiteral("DocNum"), Match::Contains},
                {QStringLiteral("StatusDesc"), Match::Contains},  {QStringLiteral("Remark"), Match::Contains}};
    k.rowFormatted = {QStringLiteral("DocTotalFC")};
    return k;
}

} // namespace

namespace PurFinders {

// The kind is built on the first call and lives until the program ends, so callers may keep the
// reference. Initialisation of a local static is thread-safe in C++, and the other functions here
// follow the same pattern.
const KeyFinderKind& Order()
{
    static const KeyFinderKind k = Member("PurOrderFindFrom", QStringLiteral(" 采购订单"), "QX_PURDocOrder",
                                          QStringLiteral("订单日期"), QStringLiteral("订单编号"));
    return k;
}

const KeyFinderKind& Receipt()
{
    // The kind is const once stored, so the extra search field is added to a local copy inside a
    // lambda that runs once.
    static const KeyFinderKind k = [] {
        KeyFinderKind r = Member("PurReceiptFindFrom", QStringLiteral(" 收货采购订单"), "QX_PURDocReceipt",
                                 QStringLiteral("收货日期"), QStringLiteral("收货单号"));
        // Position 2 puts PONum after DocSuppName and SuppCode and before POCode, making seven
        // search fields. Reordering the first entries in Member would move it.
        r.search.insert(2, {QStringLiteral("PONum"), Match::Contains});
        return r;
    }();
    return k;
}

const KeyFinderKind& Invoice()
{
    static const KeyFinderKind k = Member("PurInvoiceFindFrom", QStringLiteral(" 采购账单"), "QX_PURDocInvoice",
                                          QStringLiteral("账单日期"), QStringLiteral("账单单号"));
    return k;
}

const KeyFinderKind& Return()
{
    static const KeyFinderKind k = Member("PurReturnFindFrom", QStringLiteral(" 采购退货"), "QX_PURDocReturn",
                                          QStringLiteral("退货日期"), QStringLiteral("退货单号"));
    return k;
}

const KeyFinderKind& LoanNote()
{
    static const KeyFinderKind k = Member("PurLoanNoteFindFrom", QStringLiteral(" 贷项账单"), "QX_PURDocLoanNote",
                                          QStringLiteral("贷项日期"), QStringLiteral("贷项单号"));
    return k;
}

const KeyFinderKind& Quotation()
{
    // The object name ends in FindForm, unlike that of Order. Code that looks the window up by
    // name must use this exact spelling.
    static const KeyFinderKind k = Member("PurRfqFindForm", QStringLiteral(" 询价 / 供应商报价"), "QX_PURDocRfq",
                                          QStringLiteral("询价日期"), QStringLiteral("询价单号"));
    return k;
}

const KeyFinderKind& InitReceipt()
{
    // Shares the provider and date and number captions with Receipt but comes straight from
    // Member, so its search has the six common fields without PONum. Within this table nothing
    // else but the object name and title tells the two apart.
    static const KeyFinderKind k = Member("InitReceiptFindFrom", QStringLiteral(" 以往未清收货"), "QX_PURDocReceipt",
                                          QStringLiteral("收货日期"), QStringLiteral("收货单号"));
    return k;
}

const KeyFinderKind& InitPayable()
{
    static const KeyFinderKind k = [] {
        // Member supplies the caption, the status condition and the formatted total. The two
        // captions passed here do not survive, because the columns holding them are replaced next.
        KeyFinderKind m = Member("InitPayableFindForm", QStringLiteral(" 以往未清应付"), "QX_InitDocPayable",
                                 QStringLiteral("凭证日期"), QStringLiteral("＃"));
        // Replaces the whole list, so a column added in Member does not appear here. Buyer and
        // POName are dropped. DocTotalFC must stay, since rowFormatted still names it.
        m.columns = {{"Printed", QStringLiteral("打印"), 40, true},         {"DocNum", QStringLiteral("＃"), 110, true},
                     {"DocDate", QStringLiteral("凭证日期"), 90, true},      {"DocSuppName", QStringLiteral("供应商名称"), 160, true},
                     {"DocTotalFC", QStringLiteral("金额"), 110, true},      {"Remark", QStringLiteral("备注"), 180, true},
                     {"StatusDesc", QStringLiteral("状态"), 80, true},       {"FormatStr", QStringLiteral("格式"), 60, false}};
        // Also a full replacement: supplier code and purchase office are no longer searched, and
        // later changes to the common search fields have to be repeated here.
        m.search = {{QStringLiteral("DocSuppName"), Match::Contains}, {QStringLiteral("DocNum"), Match::Contains},
                    {QStringLiteral("StatusDesc"), Match::Contains},  {QStringLiteral("Remark"), Match::Contains}};
        return m;
    }();
    return k;
}

} // namespace PurFinders
