/*
 * Sets up two look-up dialogs on the shared TSelListForm, leaving the list, the search and the
 * selection to that base. Each constructor passes its title, provider and key field up, then sets
 * the server connection, the sort field, the searched fields with their match rules, and the
 * columns.
 */
#include "modules/cashbank/BankFindForms.h"

#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridColumn.h"

TTreasuryFindForm::TTreasuryFindForm(QWidget* parent)
    : TSelListForm(QStringLiteral(" 银行"), QStringLiteral("QX_DMBank"), QStringLiteral("BankID"), true, parent,
                   QStringLiteral("查找 - "))
{
    setObjectName(QStringLiteral("TreasuryFindForm"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    OrderText = QStringLiteral("BankName");
    m_searchFields = {{QStringLiteral("BankName"), Match::Contains}, {QStringLiteral("BKRemark"), Match::Contains}};
    AddColumn(QStringLiteral("BankName"), QStringLiteral("银行名称"), 150);
    AddColumn(QStringLiteral("AddrDesc"), QStringLiteral("地址描述"), 180);
    AddColumn(QStringLiteral("BKLinkMan"), QStringLiteral("联系人"), 70);
    AddColumn(QStringLiteral("AddPhone"), QStringLiteral("联系电话"), 100);
    AddColumn(QStringLiteral("BKRemark"), QStringLiteral("备注"), 120);
    AddColumn(QStringLiteral("BankID"), QString(), 50, false);
}

TTreasuryAccountFindForm::TTreasuryAccountFindForm(QWidget* parent)
    : TSelListForm(QStringLiteral(" 银行帐户"), QStringLiteral("QX_DMBankAccount"), QStringLiteral("BankAcctID"), true,
                   parent, QStringLiteral("查找 - "))
{
    setObjectName(QStringLiteral("TreasuryAccountFindForm"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    OrderText = QStringLiteral("BankName");
    // An account numbered 6222001234 is found by typing 1234 but not by 2200. A currency has to be
    // given whole: USD matches the code USD, US does not.
    m_searchFields = {{QStringLiteral("BankName"), Match::Contains},
                      {QStringLiteral("BankAccountCode"), Match::Ends},
                      {QStringLiteral("CurrCode"), Match::Equals},
                      {QStringLiteral("CurrName"), Match::Equals},
                      {QStringLiteral("Remark"), Match::Contains}};
    AddColumn(QStringLiteral("BankAccountCode"), QStringLiteral("银行账号"), 150);
    AddColumn(QStringLiteral("BankName"), QStringLiteral("银行名称"), 150);
    AddColumn(QStringLiteral("CurrName"), QStringLiteral("货币"), 70);
    platform::ui::GridColumn* date = AddColumn(QStringLiteral("CreateDate"), QStringLiteral("开户日期"), 90);
    date->SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    AddColumn(QStringLiteral("Remark"), QStringLiteral("备注"), 120);
    // BankID is not this list's key, which is BankAcctID; it tells which bank the account belongs
    // to and is the field the caller's fixed condition tests.
    AddColumn(QStringLiteral("BankID"), QString(), 50, false);
}
