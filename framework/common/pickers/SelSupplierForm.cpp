/*
 * Sets up the shared partner picker for suppliers by handing it one set of provider, field and
 * caption names; the form adds no behaviour of its own.
 */
#include "framework/common/pickers/SelSupplierForm.h"

namespace {

// Fills the whole set in one place and returns it by value, so the base receives a finished
// description and nothing has to be patched afterwards.
TSelPartnerForm::Names SupplierNames()
{
    TSelPartnerForm::Names n;
    n.title = QStringLiteral("供应商");
    n.provider = QStringLiteral("QX_DMSupplier");
    n.keyField = QStringLiteral("SupplierID");
    n.codeField = QStringLiteral("SuppCode");
    n.nameField = QStringLiteral("SuppName");
    n.foreignField = QStringLiteral("SuppEName");
    n.balanceField = QStringLiteral("SuppBalance");
    n.dateField = QStringLiteral("LastPurDate");
    n.statusField = QStringLiteral("SuppStatus");
    n.groupMode = QStringLiteral("P");
    n.codeCaption = QStringLiteral("供应商代码");
    n.nameCaption = QStringLiteral("供应商名称");
    n.balanceCaption = QStringLiteral("账单应付款");
    n.dlvCaption = QStringLiteral("已收货未开票");
    n.advanceCaption = QStringLiteral("预付货款");
    n.invoDlvCaption = QStringLiteral("收票未收货款");
    n.dateCaption = QStringLiteral("最近采购");
    n.openOption = QStringLiteral("仅显示未清供应商");
    n.stopOption = QStringLiteral("显示禁用供应商");
    n.emptyMessage = QStringLiteral("必须选择供应商。");
    n.contactsInModes = true;
    n.muteWhenInactive = true;
    return n;
}

} // namespace

// SupplierNames() runs before the base class exists, so it has to stay a free function that
// touches no member of the form.
TSelSupplierForm::TSelSupplierForm(QWidget* parent) : TSelPartnerForm(SupplierNames(), parent)
{
    setObjectName(QStringLiteral("SelSupplierForm"));
}
