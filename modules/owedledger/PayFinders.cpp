// The payables finders' kinds and QuoteSqlText.

#include "modules/owedledger/PayFinders.h"

namespace {

using Match = TSelListForm::Match;

// Builds what the four finders share and fits each one's own parts in. The caller's middle columns
// go between three leading and four trailing ones, so the payment list has 3 + 3 + 4 = 10 columns
// and the expenditure list 3 + 2 + 4 = 9. name and provider pass through QLatin1String and so have
// to be Latin-1 text.
KeyFinderKind Member(const char* name, const QString& title, const char* provider, const QString& order,
                     std::vector<KeyFinderColumn> middle, QList<TSelListForm::SearchField> search)
{
    KeyFinderKind k;
    k.objectName = QLatin1String(name);
    k.caption = QStringLiteral("从清单选择");
    k.title = title;
    k.provider = QLatin1String(provider);
    // By SQL's rules a row whose DocStatus is null is left out as well, since a comparison with
    // null is not true.
    k.where = QStringLiteral("DocStatus <> 'CL' AND DocStatus <> 'CA'");
    k.order = order;
    k.searchLabel = QStringLiteral("查找(&F) - ");
    k.columns = {{"Printed", QStringLiteral("打印"), 40, true},
                 {"DocNum", QStringLiteral("＃"), 110, true},
                 {"DocDate", QStringLiteral("凭证日期"), 90, true}};
    k.columns.insert(k.columns.end(), middle.begin(), middle.end());
    k.columns.insert(k.columns.end(), {{"Remark", QStringLiteral("备注"), 180, true},
                                       {"StatusDesc", QStringLiteral("状态"), 80, true},
                                       {"DocEntry", QString(), 60, false},
                                       {"FormatStr", QString(), 60, false}});
    k.search = std::move(search);
    // Member does not add this column itself, so each caller's middle columns have to bring
    // DocTotalFC; all four do.
    k.rowFormatted = {QStringLiteral("DocTotalFC")};
    return k;
}

// Searched fields need not be columns: BizNum, AcctCode and JrnlMemo are searched although neither
// Member nor PaymentColumns lists them. BizNum and AcctCode have to match whole, the others in
// part.
QList<TSelListForm::SearchField> PaymentSearch()
{
    return {{QStringLiteral("DocSuppName"), Match::Contains}, {QStringLiteral("DocNum"), Match::Contains},
            {QStringLiteral("BizNum"), Match::Equals},        {QStringLiteral("AcctCode"), Match::Equals},
            {QStringLiteral("AcctName"), Match::Contains},    {QStringLiteral("StatusDesc"), Match::Contains},
            {QStringLiteral("JrnlMemo"), Match::Contains},    {QStringLiteral("Remark"), Match::Contains}};
}

// Payment and refund differ only in the amount's caption, 付款总额 or 退款金额; the field is DocTotalFC in
// both.
std::vector<KeyFinderColumn> PaymentColumns(const QString& amount)
{
    return {{"AcctName", QStringLiteral("结算科目"), 140, true},
            {"DocTotalFC", amount, 110, true},
            {"DocSuppName", QStringLiteral("供应商名称"), 160, true}};
}

} // namespace

namespace PayFinders {

QString QuoteSqlText(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return quoted;
}

const KeyFinderKind& Payment()
{
    static const KeyFinderKind k = Member("FinPaymentFindForm", QStringLiteral(" 采购付款单"), "QX_FINDocPurPayment",
                                          QStringLiteral("DocDate Desc, DocNum Desc"), PaymentColumns(QStringLiteral("付款总额")),
                                          PaymentSearch());
    return k;
}

const KeyFinderKind& Refund()
{
    // The lambda allows the label to be changed before the kind becomes const: the letter after
    // the ampersand is B here, where Member gives F. Refunds of the same date are ordered by
    // DocEntry, not by DocNum as in the other finders.
    static const KeyFinderKind k = [] {
        KeyFinderKind r = Member("FinPayrefFindForm", QStringLiteral(" 供应商退款单"), "QX_FINDocPurRefund",
                                 QStringLiteral("DocDate Desc, DocEntry Desc"), PaymentColumns(QStringLiteral("退款金额")),
                                 PaymentSearch());
        r.searchLabel = QStringLiteral("查找(&B) - ");
        return r;
    }();
    return k;
}

const KeyFinderKind& WriteOff()
{
    // DocTotalFC is the one middle column passed with false; rowFormatted still names it.
    static const KeyFinderKind k = Member(
        "FinPayCheckFindForm", QStringLiteral(" 应付冲销单"), "QX_FINDocPayableWriteOff", QStringLiteral("DocDate Desc, DocNum Desc"),
        {{"JrnlMemo", QStringLiteral("记账摘要"), 160, true},
         {"DocSuppName", QStringLiteral("供应商名称"), 160, true},
         {"DocTotalFC", QStringLiteral("冲销总额"), 110, false}},
        {{QStringLiteral("DocSuppName"), Match::Contains},
         {QStringLiteral("DocNum"), Match::Contains},
         {QStringLiteral("JrnlMemo"), Match::Contains},
         {QStringLiteral("StatusDesc"), Match::Contains},
         {QStringLiteral("Remark"), Match::Contains}});
    return k;
}

const KeyFinderKind& Expenditure()
{
    // The three partner codes and AcctCode have to be typed whole, while SourceName finds a payee
    // by part of the name.
    static const KeyFinderKind k = Member(
        "FinPayoutFindForm", QStringLiteral(" 支出单"), "QX_FINDocExpenditure", QStringLiteral("DocDate Desc, DocNum Desc"),
        {{"SourceName", QStringLiteral("收款人"), 160, true}, {"DocTotalFC", QStringLiteral("总额"), 110, true}},
        {{QStringLiteral("SourceName"), Match::Contains},
         {QStringLiteral("EmpCode"), Match::Equals},
         {QStringLiteral("SuppCode"), Match::Equals},
         {QStringLiteral("CustCode"), Match::Equals},
         {QStringLiteral("AcctCode"), Match::Equals},
         {QStringLiteral("DocNum"), Match::Contains},
         {QStringLiteral("StatusDesc"), Match::Contains},
         {QStringLiteral("Remark"), Match::Contains}});
    return k;
}

} // namespace PayFinders
