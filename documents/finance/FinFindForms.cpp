// The settlement documents' finders: one table of what tells them apart.

#include "documents/finance/FinFindForms.h"

#include "controls/forms/QXFrame.h"

namespace {

using Match = TSelListForm::Match;
using Search = QList<TSelListForm::SearchField>;

// What one finder changes: object name, title, provider, the order, the
// search label, the columns between the date and the remark, and the
// quick-search fields.
struct FinderRow {
    // The key RowOf looks a row up by. The first match wins, so a second row for the same kind
    // would stay unread.
    FinFinderKind kind;
    const char* objectName;
    const char16_t* title;
    const char* provider;
    // Sort text handed on as it stands. Payref breaks ties within a date by DocEntry, the other
    // kinds by DocNum.
    const char* order;
    const char16_t* searchLabel;
    // Placed by FinFinderDialog after the four leading columns, in the order given here. A column
    // hidden here, such as the total of the two write-offs, is still part of the list.
    std::vector<KeyFinderColumn> middle;
    Search search;
};

// Lets the table below be written with plain literals: the UTF-16 caption becomes a QString here,
// and a column is visible unless the last argument says otherwise.
KeyFinderColumn Col(const char* field, const char16_t* caption, int width, bool visible = true)
{
    return {field, QString::fromUtf16(caption), width, visible};
}

// The partner documents' search: partner name, number, status, remark;
// the payables' also the cheque number, the account and the memo.
Search PartnerSearch(const char* partnerName)
{
    // partnerName is a field name, not a text to look for; the receivable rows pass DocCustName.
    return {{QLatin1String(partnerName), Match::Contains},
            {QStringLiteral("DocNum"), Match::Contains},
            {QStringLiteral("StatusDesc"), Match::Contains},
            {QStringLiteral("Remark"), Match::Contains}};
}

Search PaymentSearch()
{
    // Codes and the cheque number use Equals, names and free text Contains. PayCheck does not use
    // this list: its own row leaves out BizNum and the two account fields.
    return {{QStringLiteral("DocSuppName"), Match::Contains}, {QStringLiteral("DocNum"), Match::Contains},
            {QStringLiteral("BizNum"), Match::Equals},        {QStringLiteral("AcctCode"), Match::Equals},
            {QStringLiteral("AcctName"), Match::Contains},    {QStringLiteral("StatusDesc"), Match::Contains},
            {QStringLiteral("JrnlMemo"), Match::Contains},    {QStringLiteral("Remark"), Match::Contains}};
}

// The income and expenditure documents name a payer or payee of any kind.
Search SourceSearch()
{
    return {{QStringLiteral("SourceName"), Match::Contains}, {QStringLiteral("EmpCode"), Match::Equals},
            {QStringLiteral("SuppCode"), Match::Equals},     {QStringLiteral("CustCode"), Match::Equals},
            {QStringLiteral("AcctCode"), Match::Equals},     {QStringLiteral("DocNum"), Match::Contains},
            {QStringLiteral("StatusDesc"), Match::Contains}, {QStringLiteral("Remark"), Match::Contains}};
}

// Payment and Payref share these columns and differ in the caption of the amount, so a width or
// field changed here changes both finders.
std::vector<KeyFinderColumn> PaymentColumns(const char16_t* amount)
{
    return {Col("AcctName", u"结算科目", 140), Col("DocTotalFC", amount, 110), Col("DocSuppName", u"供应商名称", 160)};
}

// Built on the first call and kept for the life of the program, so the references RowOf returns
// stay valid. The values are positional and must follow the field order of FinderRow.
const std::vector<FinderRow>& Rows()
{
    static const std::vector<FinderRow> rows = {
        {FinFinderKind::Gathering, "FinGatheringFindForm", u" 客户付款单", "QX_FINDocSalReceipt", "DocDate Desc, DocNum Desc",
         u"查找(&F) - ", {Col("DocCustName", u"客户名称", 200), Col("DocTotalFC", u"总金额", 100)}, PartnerSearch("DocCustName")},
        {FinFinderKind::Recref, "FinRecrefFindForm", u" 销售退款单", "QX_FINDocSalRefund", "DocDate Desc, DocNum Desc",
         u"查找(&B) - ", {Col("DocCustName", u"客户名称", 200), Col("DocTotalFC", u"总金额", 100)}, PartnerSearch("DocCustName")},
        {FinFinderKind::Income, "FinIncomeFindForm", u" 收款单", "QX_FINDocIncome", "DocDate Desc, DocNum Desc", u"查找(&B) - ",
         {Col("SourceName", u"付款人", 200), Col("DocTotalFC", u"总额", 100)}, SourceSearch()},
        {FinFinderKind::RecCheck, "FinRecCheckFindForm", u" 应收冲销单", "QX_FINDocReceivableWriteOff", "DocDate Desc, DocNum Desc",
         u"查找(&F) - ",
         {Col("JrnlMemo", u"记账摘要", 160), Col("DocCustName", u"客户名称", 200), Col("DocTotalFC", u"冲销总额", 100, false)},
         PartnerSearch("DocCustName")},
        {FinFinderKind::Payment, "FinPaymentFindForm", u" 采购付款单", "QX_FINDocPurPayment", "DocDate Desc, DocNum Desc",
         u"查找(&F) - ", PaymentColumns(u"付款总额"), PaymentSearch()},
        {FinFinderKind::Payref, "FinPayrefFindForm", u" 供应商退款单", "QX_FINDocPurRefund", "DocDate Desc, DocEntry Desc",
         u"查找(&B) - ", PaymentColumns(u"退款金额"), PaymentSearch()},
        {FinFinderKind::PayCheck, "FinPayCheckFindForm", u" 应付冲销单", "QX_FINDocPayableWriteOff", "DocDate Desc, DocNum Desc",
         u"查找(&F) - ",
         {Col("JrnlMemo", u"记账摘要", 160), Col("DocSuppName", u"供应商名称", 160), Col("DocTotalFC", u"冲销总额", 110, false)},
         {{QStringLiteral("DocSuppName"), Match::Contains},
          {QStringLiteral("DocNum"), Match::Contains},
          {QStringLiteral("JrnlMemo"), Match::Contains},
          {QStringLiteral("StatusDesc"), Match::Contains},
          {QStringLiteral("Remark"), Match::Contains}}},
        {FinFinderKind::Payout, "FinPayoutFindForm", u" 支出单", "QX_FINDocExpenditure", "DocDate Desc, DocNum Desc", u"查找(&F) - ",
         {Col("SourceName", u"收款人", 160), Col("DocTotalFC", u"总额", 110)}, SourceSearch()},
    };
    return rows;
}

const FinderRow& RowOf(FinFinderKind kind)
{
    for (const FinderRow& row : Rows())
        if (row.kind == kind)
            return row;
    // A kind without a row falls back to the first one, Gathering. A new enumerator therefore
    // needs its own row above, or its finder lists customer receipts.
    return Rows().front();
}

} // namespace

// Turns a table row into the description TKeyFindForm is built from. It is a free function because
// the constructor below needs the result before its base class exists.
KeyFinderKind FinFinderDialog(FinFinderKind which)
{
    const FinderRow& row = RowOf(which);
    KeyFinderKind k;
    k.objectName = QLatin1String(row.objectName);
    k.caption = QStringLiteral("从清单选择");
    k.title = QString::fromUtf16(row.title);
    k.provider = QLatin1String(row.provider);
    // The same start condition for each kind. In SQL a row whose DocStatus is null fails both
    // comparisons, so it is left out as well.
    k.where = QStringLiteral("DocStatus <> 'CL' AND DocStatus <> 'CA'");
    k.order = QLatin1String(row.order);
    k.searchLabel = QString::fromUtf16(row.searchLabel);
    k.okCaption = QStringLiteral("选择");
    k.columns = {Col("DocEntry", u"DocEntry", 60, false), Col("Printed", u"打印", 40), Col("DocNum", u"＃", 110),
                 Col("DocDate", u"凭证日期", 80)};
    // The order of insertion is the order of the list. Payment, for example, gets 4 leading, 3
    // middle and 3 closing columns, 10 in all; Gathering has 2 in the middle and ends with 9.
    k.columns.insert(k.columns.end(), row.middle.begin(), row.middle.end());
    k.columns.push_back(Col("Remark", u"备注", 160));
    k.columns.push_back(Col("StatusDesc", u"状态", 60));
    // Hidden, but it has to be among the columns: the total named in rowFormatted below is shown
    // in the format this field carries.
    k.columns.push_back(Col("FormatStr", u"FormatStr", 40, false));
    k.search = row.search;
    k.rowFormatted = {QStringLiteral("DocTotalFC")};
    return k;
}

TFinSettleFindForm::TFinSettleFindForm(QWidget* parent, FinFinderKind kind) : TKeyFindForm(FinFinderDialog(kind), parent) {}

TKeyFindForm* CreateFinFinder(FinFinderKind kind, QWidget* parent)
{
    return TQXCustomForm::Create<TFinSettleFindForm>(parent, kind);
}
