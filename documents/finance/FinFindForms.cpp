// The receivable documents' finders: one table of what tells them apart.

#include "documents/finance/FinFindForms.h"

#include "controls/forms/QXFrame.h"

namespace {

using Match = TSelListForm::Match;

struct FinderRow {
    FinFinderKind kind;
    const char* objectName;
    const char16_t* title;
    const char* provider;
    const char* customerField;
    const char16_t* customerCaption;
    const char16_t* totalCaption;
    bool totalShown;
    bool memoColumn;   // "记账摘要" before the customer column
    const char16_t* searchLabel;
    bool incomeSearch; // the income document's search fields
};

const FinderRow kFinders[] = {
    {FinFinderKind::Gathering, "FinGatheringFindForm", u" 客户付款单", "QX_FINDocSalReceipt", "DocCustName", u"客户名称",
     u"总金额", true, false, u"查找(&F) - ", false},
    {FinFinderKind::Recref, "FinRecrefFindForm", u" 销售退款单", "QX_FINDocSalRefund", "DocCustName", u"客户名称", u"总金额",
     true, false, u"查找(&B) - ", false},
    {FinFinderKind::Income, "FinIncomeFindForm", u" 收款单", "QX_FINDocIncome", "SourceName", u"付款人", u"总额", true, false,
     u"查找(&B) - ", true},
    {FinFinderKind::RecCheck, "FinRecCheckFindForm", u" 应收冲销单", "QX_FinDocRecCheck", "DocCustName", u"客户名称",
     u"冲销总额", false, true, u"查找(&F) - ", false},
};

const FinderRow& RowOf(FinFinderKind kind)
{
    for (const FinderRow& row : kFinders)
        if (row.kind == kind)
            return row;
    return kFinders[0];
}

} // namespace

KeyFinderKind FinFinderDialog(FinFinderKind which)
{
    const FinderRow& row = RowOf(which);
    KeyFinderKind k;
    k.objectName = QLatin1String(row.objectName);
    k.caption = QStringLiteral("从清单选择");
    k.title = QString::fromUtf16(row.title);
    k.provider = QLatin1String(row.provider);
    k.where = QStringLiteral("DocStatus <> 'CL' AND DocStatus <> 'CA'");
    k.order = QStringLiteral("DocDate Desc, DocNum Desc");
    k.searchLabel = QString::fromUtf16(row.searchLabel);
    k.okCaption = QStringLiteral("选择");
    k.columns = {{"DocEntry", QStringLiteral("DocEntry"), 60, false},
                 {"Printed", QStringLiteral("打印"), 40, true},
                 {"DocNum", QStringLiteral("＃"), 110, true},
                 {"DocDate", QStringLiteral("凭证日期"), 80, true}};
    if (row.memoColumn)
        k.columns.push_back({"JrnlMemo", QStringLiteral("记账摘要"), 160, true});
    k.columns.push_back({row.customerField, QString::fromUtf16(row.customerCaption), 200, true});
    k.columns.push_back({"DocTotalFC", QString::fromUtf16(row.totalCaption), 100, row.totalShown});
    k.columns.push_back({"Remark", QStringLiteral("备注"), 160, true});
    k.columns.push_back({"StatusDesc", QStringLiteral("状态"), 60, true});
    k.columns.push_back({"FormatStr", QStringLiteral("FormatStr"), 40, false});
    if (row.incomeSearch)
        k.search = {{QStringLiteral("SourceName"), Match::Contains}, {QStringLiteral("EmpCode"), Match::Equals},
                    {QStringLiteral("SuppCode"), Match::Equals},     {QStringLiteral("CustCode"), Match::Equals},
                    {QStringLiteral("AcctCode"), Match::Equals},     {QStringLiteral("DocNum"), Match::Contains},
                    {QStringLiteral("StatusDesc"), Match::Contains}, {QStringLiteral("Remark"), Match::Contains}};
    else
        k.search = {{QStringLiteral("DocCustName"), Match::Contains},
                    {QStringLiteral("DocNum"), Match::Contains},
                    {QStringLiteral("StatusDesc"), Match::Contains},
                    {QStringLiteral("Remark"), Match::Contains}};
    k.rowFormatted = {QStringLiteral("DocTotalFC")};
    return k;
}

TFinGatheringFindForm::TFinGatheringFindForm(QWidget* parent) : TKeyFindForm(FinFinderDialog(FinFinderKind::Gathering), parent) {}
TFinRecrefFindForm::TFinRecrefFindForm(QWidget* parent) : TKeyFindForm(FinFinderDialog(FinFinderKind::Recref), parent) {}
TFinIncomeFindForm::TFinIncomeFindForm(QWidget* parent) : TKeyFindForm(FinFinderDialog(FinFinderKind::Income), parent) {}
TFinRecCheckFindForm::TFinRecCheckFindForm(QWidget* parent) : TKeyFindForm(FinFinderDialog(FinFinderKind::RecCheck), parent) {}

TKeyFindForm* CreateFinFinder(FinFinderKind kind, QWidget* parent)
{
    switch (kind) {
    case FinFinderKind::Gathering: return TQXCustomForm::Create<TFinGatheringFindForm>(parent);
    case FinFinderKind::Recref: return TQXCustomForm::Create<TFinRecrefFindForm>(parent);
    case FinFinderKind::Income: return TQXCustomForm::Create<TFinIncomeFindForm>(parent);
    case FinFinderKind::RecCheck: return TQXCustomForm::Create<TFinRecCheckFindForm>(parent);
    }
    return nullptr;
}
