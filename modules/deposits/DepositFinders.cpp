/*
 * Describes three document finders as data and gives each its own form class. One helper fills the
 * parts they share, such as columns, search fields and the starting condition, while the accessors
 * supply the title, provider, captions and sort order. The form constructors hand the matching
 * description to TKeyFindForm, which does the work.
 */
#include "modules/deposits/DepositFinders.h"

using Match = TSelListForm::Match;

namespace DepositFinders {

namespace {

// A change to the columns, search fields or starting condition here reaches all three finders;
// whatever differs between them has to come in as a parameter.
KeyFinderKind Kind(const char* name, const QString& title, const char* provider, const QString& bankCaption,
                   const QString& amountCaption, const QString& order)
{
    KeyFinderKind k;
    k.objectName = QLatin1String(name);
    k.caption = QStringLiteral("从清单选择");
    k.title = title;
    k.provider = QLatin1String(provider);
    k.where = QStringLiteral("DocStatus <> 'CL' AND DocStatus <> 'CA'");
    k.order = order;
    k.columns = {{"DocEntry", QStringLiteral("凭证"), 60, false},     {"Printed", QStringLiteral("打印"), 40, true},
                 {"DocNum", QStringLiteral("＃"), 110, true},          {"DocDate", QStringLiteral("凭证日期"), 90, true},
                 {"BankAcctName", bankCaption, 160, true},             {"DocTotalFC", amountCaption, 110, true},
                 {"Remark", QStringLiteral("备注"), 180, true},        {"StatusDesc", QStringLiteral("状态"), 80, true},
                 {"FormatStr", QStringLiteral("格式"), 60, false}};
    k.search = {{QStringLiteral("BankAcctName"), Match::Contains}, {QStringLiteral("BankAcctCode"), Match::Begins},
                {QStringLiteral("AcctName"), Match::Contains},     {QStringLiteral("AcctCode"), Match::Begins},
                {QStringLiteral("DocNum"), Match::Contains},       {QStringLiteral("StatusDesc"), Match::Contains},
                {QStringLiteral("Remark"), Match::Contains}};
    // The amount column is named here because rows can be in different currencies; FormatStr is
    // among the columns above so that it is fetched with them.
    k.rowFormatted = {QStringLiteral("DocTotalFC")};
    return k;
}

} // namespace

const KeyFinderKind& CashDeposit()
{
    // Built on the first call and kept until the program ends, so the reference handed to the
    // form's constructor stays valid for the form's whole life.
    static const KeyFinderKind k = Kind("FinDepositsFindForm", QStringLiteral(" 银行存款单"), "QX_FINDocCashDeposit",
                                        QStringLiteral("银行帐户"), QStringLiteral("存款金额"),
                                        QStringLiteral("DocDate DESC, DocEntry DESC"));
    return k;
}

const KeyFinderKind& CashWithdrawal()
{
    static const KeyFinderKind k = Kind("FinDrawmoneyFindForm", QStringLiteral(" 银行取款单"), "QX_FINDocCashWithdrawal",
                                        QStringLiteral("银行帐户"), QStringLiteral("支取金额"),
                                        QStringLiteral("DocDate DESC, DocEntry DESC"));
    return k;
}

const KeyFinderKind& HeldFundsDeposit()
{
    // Documents of the same date are ordered by DocNum here, where the other two finders use
    // DocEntry.
    static const KeyFinderKind k = Kind("FinTransitionFindForm", QStringLiteral(" 暂存资金存款单"), "QX_FINDocHeldFundsDeposit",
                                        QStringLiteral("存入帐户"), QStringLiteral("存款金额"),
                                        QStringLiteral("DocDate DESC, DocNum DESC"));
    return k;
}

} // namespace DepositFinders

// The subclass fixes the description, so code that knows just the type and a parent, such as
// TQXCustomForm::Create, can make the form.
TFinDepositsFindForm::TFinDepositsFindForm(QWidget* parent) : TKeyFindForm(DepositFinders::CashDeposit(), parent) {}

TFinDrawmoneyFindForm::TFinDrawmoneyFindForm(QWidget* parent) : TKeyFindForm(DepositFinders::CashWithdrawal(), parent) {}

// The object name set for this form is FinTransitionFindForm, which differs from the class name;
// look-ups by object name must use the former.
TFinGatheringFindForm::TFinGatheringFindForm(QWidget* parent) : TKeyFindForm(DepositFinders::HeldFundsDeposit(), parent) {}
