// TInvStockCheckCForm: the count's header, line columns, toolbar and checks.

#include "modules/stockcount/InvStockCheckCForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using EntryData::IsOneOf;
using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::LookupComboBox;

namespace {

// Builds the count's entry form and ties its widgets to the data module. The constructor creates
// the module first, then the toolbar, header and line grid, and last binds the department and
// employee lists. Typed quantities go through LineCells to the module, which does the arithmetic;
// the form itself only decides what is shown, editable or enabled. Picking items runs from the
// toolbar button through the header checks here into the module's picker, after which UpdateState
// brings the controls in line with the new lines.
const std::vector<TStockBillForm::LineColumn>& LineColumns()
{
    // The field names are matched as plain text by LineCells, ReadOnlyColumn, HiddenColumn and the
    // format lists in PrepareModule, so a field renamed here has to be renamed there too.
    static const std::vector<TStockBillForm::LineColumn> columns{
        {"DocIt", u"", 40},              {"ItNum", u"＃", 36},             {"PartCode", u"存货编码", 100},
        {"MCName", u"分类", 80},         {"ItDesc", u"存货描述", 150},     {"Marque", u"规格型号", 90},
        {"DefProp0", u"自定义项 0", 80}, {"DefProp1", u"自定义项 1", 80}, {"DefProp2", u"自定义项 2", 80},
        {"DefProp3", u"自定义项 3", 80}, {"DefProp4", u"自定义项 4", 80}, {"DefProp5", u"自定义项 5", 80},
        {"DefProp6", u"自定义项 6", 80}, {"DefProp7", u"自定义项 7", 80}, {"DefProp8", u"自定义项 8", 80},
        {"DefProp9", u"自定义项 9", 80},
        {"PackUMName", u"辅助单位", 64}, {"UMName", u"计量单位", 64},     {"PackAccQty", u"帐存辅助量", 80},
        {"AccQty", u"帐存数量", 80},     {"PackActualQty", u"实存辅助量", 80}, {"PackUMRate", u"每包装单位数量", 96},
        {"ActualQty", u"实存数量", 80},  {"PackQty", u"盈亏辅助量", 80},   {"Qty", u"盈亏数量", 80},
        {"Price", u"单价", 80},          {"ItTotal", u"盈亏总计（本币）", 110}, {"FreeTxt", u"自由文本", 100},
        {"SerialNum", u"序列号", 90},    {"SerialBegin", u"开始防伪码", 90}, {"SerialEnd", u"结束防伪码", 90},
        {"BatchNo", u"批号", 80},        {"BatchBegin", u"生产日期", 84},  {"BatchEnd", u"有效期至", 84},
        {"BatchDays", u"保质天数", 64},  {"InvLocation", u"仓位", 70},     {"InvUM", u"库存单位", 64},
        {"InvCurr", u"库存中", 70},      {"InvMinTotal", u"最小库存", 70}, {"InvAvgPrice", u"库存均价", 80},
        {"BaseType", u"基础凭证", 70},   {"BaseRef", u"基础参考", 90},     {"ItCur", u"币种", 50},
        {"FormatStr", u"格式", 60},      {"DeciDigit", u"小数位", 50},
    };
    return columns;
}

} // namespace

TInvStockCheckCForm::TInvStockCheckCForm(QWidget* parent) : TStockBillForm(parent)
{
    setObjectName(QStringLiteral("InvStockCheckCForm"));
    SetTitle(QStringLiteral("库存盘点单"));
    resize(960, 600);
    // Has to come before BindList and anything else that calls DM(), because DM() dereferences the
    // module without a test.
    CreateDataModule([](TBillEntryForm* owner) -> TBillEntryDM* { return new TInvStockCheckDM(owner); });

    QVBoxLayout* layout = MainLayout();
    QHBoxLayout* bar = BuildToolbar(layout);
    sbListForWH = ToolButton(bar, "sbListForWH", QStringLiteral("仓库盘点"));
    sbListForDept = ToolButton(bar, "sbListForDept", QStringLiteral("部门盘点"));
    btnSelDlvPart = ToolButton(bar, "btnSelDlvPart", QStringLiteral("选择待盘点"));
    bar->addStretch(1);
    connect(sbListForWH, &TQXSpeedButton::OnClick, this, [this] { ListForWarehouseCodes(); });
    // The lambda reads edDept at the click, not now; at this point BuildHeader has not run and
    // edDept is still null.
    connect(sbListForDept, &TQXSpeedButton::OnClick, this, [this] { ListForDepartmentOf(edDept); });
    connect(btnSelDlvPart, &TQXSpeedButton::OnClick, this, [this] { PickCountItems(); });
    // Creates edDept and edEmp, so it must stay ahead of the two BindList calls that use them.
    BuildHeader(layout);
    BuildLines(layout, LineColumns());
    BindCommonLists();
    BindList(edDept, &DM().cdsDept, "DeptID", "DeptName");
    BindList(edEmp, &DM().cdsEmp, "EmpID", "EmpDesc");
    FinishSetup(true, edFTCode);
}

TInvStockCheckDM& TInvStockCheckCForm::DM() const
{
    // The cast is unchecked and holds because the constructor's factory makes a TInvStockCheckDM.
    // Code that may run without a module asks HasModule() first, as UpdateState does.
    return static_cast<TInvStockCheckDM&>(*DataModule());
}

void TInvStockCheckCForm::BuildHeader(QVBoxLayout* layout)
{
    QGridLayout* left = nullptr;
    QGridLayout* right = nullptr;
    BuildHeaderPanels(layout, left, right);
    MakeCommonEditors();
    edEmp = HeaderLookup(plLeft, "edEmp", "EmpID");
    edDept = HeaderLookup(plLeft, "edDept", "DeptID");
    edRefDocNum = HeaderText(plLeft, "edRefDocNum", "RefDocNum");
    const int rows = AddHeaderRows(plLeft, left,
                                   {{u"盘点场所", "lbFTCode", edFTCode}, {u"仓库", "lbWH", edWH},
                                    {u"保管员", "lbCustos", edCustos}, {u"负责人", "lbEmp", edEmp},
                                    {u"部门", "lbDept", edDept}, {u"参考单号", "lbRefDocNum", edRefDocNum}});
    // The stretch goes to the row behind the fields, so spare height collects at the bottom
    // instead of spreading the fields apart.
    left->setRowStretch(rows, 1);
    BuildRightColumn(right, u"盘点日期", {}, edJrnlMemo, btnJrnlMemo, edRemark);
    ChainTabOrder({edFTCode, edWH, edCustos, edEmp, edDept, edRefDocNum, edDocDate});
    FollowDepartment(edDept);
}

std::vector<std::pair<const char*, TBillEntryForm::CellHandler>> TInvStockCheckCForm::LineCells()
{
    // The handlers capture the module itself through this reference, not the local name, so they
    // stay valid after the return but only as long as the module lives. Qty and PackQty have no
    // handler: they are computed in CalcLineAmounts and read only in the grid.
    TInvStockCheckDM& dm = DM();
    return {{"AccQty", [&dm](Variant& v, QString& t, bool& e) { dm.AccQtyEntered(v, t, e); }},
            {"PackAccQty", [&dm](Variant& v, QString& t, bool& e) { dm.PackAccQtyEntered(v, t, e); }},
            {"ActualQty", [&dm](Variant& v, QString& t, bool& e) { dm.ActualQtyEntered(v, t, e); }},
            {"PackActualQty", [&dm](Variant& v, QString& t, bool& e) { dm.PackActualQtyEntered(v, t, e); }}};
}

bool TInvStockCheckCForm::ReadOnlyColumn(const QString& field) const
{
    // The book quantities AccQty and PackAccQty are left out on purpose of this list: they have
    // entry handlers and can be corrected by hand. PackQty and Qty are in it because the next
    // recalculation would overwrite whatever was typed.
    return IsOneOf(field, {"DocIt", "ItNum", "MCName", "PackUMName", "UMName", "PackQty", "Qty", "InvUM", "InvCurr",
                           "InvMinTotal", "InvAvgPrice", "BatchDays", "BaseType", "BaseRef", "ItCur", "FormatStr",
                           "DeciDigit"});
}

bool TInvStockCheckCForm::HiddenColumn(const QString& field) const
{
    // Each name here is also in ReadOnlyColumn, so a column made visible again would still refuse
    // typing until it is removed there as well.
    return IsOneOf(field, {"DocIt", "BaseType", "BaseRef", "ItCur", "FormatStr", "DeciDigit"});
}

void TInvStockCheckCForm::PrepareModule(bool& canShow)
{
    SetObjType(TInvStockCheckDM::ObjType);
    btnSelDlvPart->setEnabled(AccessLevel() == 1 || AccessLevel() == 2);
    TStockBillForm::PrepareModule(canShow);
    FormatQuantityColumns({"AccQty", "Qty", "ActualQty", "InvCurr", "InvMinTotal"});
    FormatCurrencyColumns({"ItTotal", "InvAvgPrice"});
}

void TInvStockCheckCForm::UpdateState()
{
    TStockBillForm::UpdateState();
    // Everything below reaches DM(), which needs an existing module.
    if (!HasModule())
        return;
    UpdateNumbering();
    const int level = AccessLevel();
    // Narrower than the check in PrepareModule: besides access level 1 or 2 the bill must be in
    // insert mode, so items cannot be picked into a count that was already saved and reopened.
    btnSelDlvPart->setEnabled(EditMode() == emInsert && (level == 1 || level == 2));
    // The warehouse counted is fixed once the count has lines.
    edWH->SetReadOnly(DM().LineCount() > 0 || edCustos->EffectiveReadOnly());
    ShowVoucherButton(btnJrnlMemo);
}

bool TInvStockCheckCForm::ValidateInput()
{
    const ClientDataSet& e = DM().cdsEntry;
    const Field* date = e.FindField(QStringLiteral("DocDate"));
    // All conditions are evaluated while the list is built, before any check is reported, so none
    // may rely on an earlier one having passed; that is why the date condition tests its own field
    // pointer first. The last check stops a count without lines here, since the module's Validate
    // lets one through.
    return RunHeaderChecks({
        {Trimmed(e, "FTCode").isEmpty(), edFTCode, QStringLiteral("没有选择场所。")},
        {Trimmed(e, "WHCode").isEmpty(), edWH, QStringLiteral("没有选择仓库。")},
        {Trimmed(e, "DocNum").isEmpty(), edDocNum, QStringLiteral("没有输入凭证编号。")},
        {!date || date->IsNull() || date->AsString().trimmed().isEmpty(), edDocDate, QStringLiteral("没有输入业务日期。")},
        {DM().LineCount() <= 0, grdItem, QStringLiteral("需要选择待盘点的存货。")},
    });
}

void TInvStockCheckCForm::PickCountItems()
{
    const ClientDataSet& e = DM().cdsEntry;
    // Plant and warehouse both go into the picker's condition, so a blank one would look for stock
    // rows with an empty code.
    if (Trimmed(e, "FTCode").isEmpty()) {
        edFTCode->setFocus();
        QXUtils::ShowInformation(QStringLiteral("请选择盘点场所！"));
        return;
    }
    if (Trimmed(e, "WHCode").isEmpty()) {
        edWH->setFocus();
        QXUtils::ShowInformation(QStringLiteral("请选择盘点仓库！"));
        return;
    }
    DM().PickCountItems();
    // Lines may have been added, and with them the warehouse field has to become read only: their
    // book quantities belong to the warehouse they were picked for.
    UpdateState();
}

bool TInvStockCheckCForm::FocusEmptyHeader()
{
    // Same fields and order as the first four checks of ValidateInput; keep the two in step.
    return FocusFirstEmpty({{QStringLiteral("FTCode"), edFTCode},
                            {QStringLiteral("WHCode"), edWH},
                            {QStringLiteral("DocNum"), edDocNum},
                            {QStringLiteral("DocDate"), edDocDate}});
}
