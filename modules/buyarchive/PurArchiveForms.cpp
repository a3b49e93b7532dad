/*
 * Configures the supplier side of the ageing and balance engines. Each form's constructor passes a
 * constant Kind to its base, and both ageing Kinds also carry CreateFrame, which gives the engine
 * the supplier condition frame as a plain TDaysIfDBFrame.
 */
#include "modules/buyarchive/PurArchiveForms.h"


namespace {

TDaysIfDBFrame* CreateFrame(QWidget* parent)
{
    return new TPurDaysIfDBFrame(parent);
}

// Both ageing reports name the same source provider but have their own result provider and table.
// P012 is the module number of the detail form, so renumbering that module means changing it here
// too. The party is stored as an address, so the object SupplierSide() refers to must outlive this
// record.
const TAgeingReportForm::Kind GeneralKind{
    .objectName = "PurGeneralDaysBForm",
    .caption = "应付账龄概要表",
    .objType = TPurGeneralDaysBForm::FormObjType,
    .detail = false,
    .party = &recordkit::SupplierSide(),
    .sourceProvider = "QX_PurDaysSource",
    .resultProvider = "QX_PurGeneralDays",
    .table = "#TPurGeneralDays",
    .shapeTable = "T0330300",
    .showCaption = "账龄明细",
    .showHint = "查阅应付账龄明细表",
    .detailModule = "P012",
    .detailKind = "O:PUR",
    .detailName = "PUR",
    .drillAnyRow = false,
    .createFrame = CreateFrame,
};

// Members left out, such as detailModule and drillAnyRow, take their defaults; those written must
// stay in declaration order, as designated initialisers require.
const TAgeingReportForm::Kind DetailKind{
    .objectName = "PurDetailDaysBForm",
    .caption = "应付账龄明细表",
    .objType = TPurDetailDaysBForm::FormObjType,
    .detail = true,
    .party = &recordkit::SupplierSide(),
    .sourceProvider = "QX_PurDaysSource",
    .resultProvider = "QX_PurDetailDays",
    .table = "#TPurDetailDays",
    .shapeTable = "T0330300",
    .showCaption = "查阅单据",
    .showHint = "联查单据采购应付单据",
    .sumCaption = "显示供应商小计行",
    .titleCaption = "显示供应商标题行",
    .createFrame = CreateFrame,
};

const recordkit::TBalanceTableForm::Kind BalanceKind{
    .objectName = "PurSuppBalanceBForm",
    .caption = "供应商交易余额表",
    .objType = TPurSuppBalanceBForm::FormObjType,
    .party = &recordkit::SupplierSide(),
    .provider = "QX_PurSuppBalance",
    .table = "#TPurSuppBalance",
    .sourceProvider = "QX_PurBalanceSource",
    .balanceField = "SuppBalance",
    .creditBalance = true,
    .codeCaption = "供应商编号",
    .searchLabel = "查找供应商(&B) - ",
    .searchPrompt = "在此输入供应商",
    .lookupProvider = "QX_BMListSupplier",
    .lookupDate = "LastPurDate",
    .recordCaption = "查阅供应商",
    .recordHint = "联查供应商档案",
    .recordButton = "btnShowSupp",
    .statementHint = "联查供应商对账单",
    .statementModule = "P039",
    .fsCaption = "不显示余额为零且无发生供应商",
    .nullCaption = "仅显示余额不为零的供应商",
    .dlvCaption = "包含未清采购收货",
    .fsDebit = "DocDebit",
    .fsCredit = "DocCredit",
    .statementNameSize = 256,
};

} // namespace

TPurDaysIfDBFrame::TPurDaysIfDBFrame(QWidget* parent) : TDaysIfDBFrame(recordkit::SupplierSide(), parent)
{
    // Set after the base constructor has run, so this name replaces any given there.
    setObjectName(QStringLiteral("PurDaysIfDBFrame"));
}

TPurGeneralDaysBForm::TPurGeneralDaysBForm() : TAgeingReportForm(GeneralKind) {}

TPurDetailDaysBForm::TPurDetailDaysBForm() : TAgeingReportForm(DetailKind) {}

TPurSuppBalanceBForm::TPurSuppBalanceBForm() : recordkit::TBalanceTableForm(BalanceKind) {}
