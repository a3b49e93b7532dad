/*
 * Sets up the shared partner picker for customers: a helper fills one Names record with the
 * provider, field names, captions and switches, and the constructor hands it to TSelPartnerForm.
 * This class adds no behaviour of its own.
 */
#include "framework/common/pickers/SelCustomerForm.h"

namespace {

TSelPartnerForm::Names CustomerNames()
{
    TSelPartnerForm::Names n;
    n.title = QStringLiteral(" 客户");
    n.provider = QStringLiteral("QX_DMCustomer");
    n.keyField = QStringLiteral("CustomerID");
    n.codeField = QStringLiteral("CustCode");
    n.nameField = QStringLiteral("CustName");
    n.foreignField = QStringLiteral("CustEName");
    n.balanceField = QStringLiteral("CustBalance");
    n.dateField = QStringLiteral("LastSalDate");
    n.statusField = QStringLiteral("CustStatus");
    n.groupMode = QStringLiteral("G");
    n.codeCaption = QStringLiteral("客户代码");
    n.nameCaption = QStringLiteral("客户名称");
    n.balanceCaption = QStringLiteral("开票应收款");
    n.dlvCaption = QStringLiteral("已发货未开票");
    n.advanceCaption = QStringLiteral("预收货款");
    n.invoDlvCaption = QStringLiteral("已开票未发货");
    n.dateCaption = QStringLiteral("最近销售");
    n.openOption = QStringLiteral("仅显示未清客户");
    n.stopOption = QStringLiteral("显示禁用客户");
    n.emptyMessage = QStringLiteral("必须选择客户。");
    n.contactsInModes = false;
    n.muteWhenInactive = false;
    return n;
}

} // namespace

// The names come from a free function because the base initialiser needs them before any member of
// this class may be used.
TSelCustomerForm::TSelCustomerForm(QWidget* parent) : TSelPartnerForm(CustomerNames(), parent)
{
    setObjectName(QStringLiteral("SelCustomerForm"));
}
