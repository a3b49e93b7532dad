/*
 * Describes the receivables ageing summary, the ageing detail and the customer balance table as
 * constants that the form constructors pass to their engines. Both ageing kinds read one source
 * provider and create their condition frame through CreateFrame, but each has its own result
 * provider and table.
 */
#include "modules/salesarchive/SalArchiveForms.h"

namespace {

// Lets the ageing engine obtain the customer frame through the kind without naming its class.
TDaysIfDBFrame* CreateFrame(QWidget* parent)
{
    return new TSalDaysIfDBFrame(parent);
}

// The party is held by address, so the object CustomerSide() refers to must outlive this kind. The
// detail module S012 is the form built from DetailKind, so the two codes must change together.
const TAgeingReportForm::Kind GeneralKind{
    .objectName = "SalGeneralDaysBForm",
    .caption = "应收账龄概要表",
    .objType = TSalGeneralDaysBForm::FormObjType,
    .detail = false,
    .party = &recordkit::CustomerSide(),
    .sourceProvider = "QX_SalDaysSource",
    .resultProvider = "QX_SalGeneralDays",
    .table = "#TSalGeneralDays",
    .shapeTable = "T0810300",
    .showCaption = "账龄明细",
    .showHint = "查阅应收账龄明细表",
    .detailModule = "S012",
    .detailKind = "O:SAL",
    .detailName = "SAL",
    .drillAnyRow = true,
    .createFrame = CreateFrame,
};

// The drill-down members are left at their defaults here; the subtotal and title row captions are
// set in this kind only.
const TAgeingReportForm::Kind DetailKind{
    .objectName = "SalDetailDaysBForm",
    .caption = "应收账龄明细表",
    .objType = TSalDetailDaysBForm::FormObjType,
    .detail = true,
    .party = &recordkit::CustomerSide(),
    .sourceProvider = "QX_SalDaysSource",
    .resultProvider = "QX_SalDetailDays",
    .table = "#TSalDetailDays",
    .shapeTable = "T0810300",
    .showCaption = "查阅单据",
    .showHint = "联查应收款单据",
    .sumCaption = "显示客户小计行",
    .titleCaption = "显示客户标题行",
    .createFrame = CreateFrame,
};

// The two balance captions differ for a customer with movements of 100 and -100: the balance is
// zero, so the second wording excludes it, while the first still lists it because it had
// movements.
const recordkit::TBalanceTableForm::Kind BalanceKind{
    .objectName = "SalCustBalanceBForm",
    .caption = "客户交易余额表",
    .objType = TSalCustBalanceBForm::FormObjType,
    .party = &recordkit::CustomerSide(),
    .provider = "QX_SalCustBalance",
    .table = "#TSalCustBalance",
    .sourceProvider = "QX_SalBalanceSource",
    .balanceField = "CustBalance",
    .creditBalance = false,
    .codeCaption = "客户编号",
    .searchLabel = "查找客户(&B) - ",
    .searchPrompt = "在此输入客户",
    .lookupProvider = "QX_BMListCustomer",
    .lookupDate = "LastSalDate",
    .recordCaption = "查阅客户",
    .recordHint = "联查客户档案",
    .recordButton = "btnShowCust",
    .statementHint = "联查客户对账单",
    .statementModule = "S039",
    .fsCaption = "不显示余额为零且无发生客户",
    .nullCaption = "仅显示余额不为零的客户",
    .dlvCaption = "包含未清销售发货",
    .fsDebit = "DocDebitFC",
    .fsCredit = "DocCreditFC",
    .statementNameSize = 128,
};

} // namespace

TSalDaysIfDBFrame::TSalDaysIfDBFrame(QWidget* parent) : TDaysIfDBFrame(recordkit::CustomerSide(), parent)
{
    setObjectName(QStringLiteral("SalDaysIfDBFrame"));
}

TSalGeneralDaysBForm::TSalGeneralDaysBForm() : TAgeingReportForm(GeneralKind) {}

TSalDetailDaysBForm::TSalDetailDaysBForm() : TAgeingReportForm(DetailKind) {}

// Runs on the balance engine, whose Kind is a separate type from the ageing one.
TSalCustBalanceBForm::TSalCustBalanceBForm() : recordkit::TBalanceTableForm(BalanceKind) {}
