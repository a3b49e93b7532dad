// TInvMovementCForm: the transfer's header, line columns, toolbar and checks.

#include "modules/stocktransfer/InvMovementCForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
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

// Builds the entry form of a stock transfer and ties its editors, grid columns and toolbar to one
// TInvMovementDM, which holds the header and line datasets. The constructor creates the module,
// then the widgets, then binds them; later the base form calls the overrides here to prepare
// columns, refresh state and check input. Edits to the document type, price list or a line's
// destination plant go to the module, which rewrites the lines. The document type in cdsEntry also
// decides whether the destination plant column shows.
const std::vector<TStockBillForm::LineColumn>& LineColumns()
{
    // Each entry gives the field name, the caption and the width. DocIt can do without a caption
    // because HiddenColumn keeps it off the grid. The list is built on the first call and shared
    // by later ones.
    static const std::vector<TStockBillForm::LineColumn> columns{
        {"DocIt", u"", 40},              {"ItNum", u"＃", 36},             {"PartCode", u"存货编码", 100},
        {"ItDesc", u"存货描述", 150},    {"Marque", u"规格型号", 90},
        {"DefProp0", u"自定义项 0", 80}, {"DefProp1", u"自定义项 1", 80}, {"DefProp2", u"自定义项 2", 80},
        {"DefProp3", u"自定义项 3", 80}, {"DefProp4", u"自定义项 4", 80}, {"DefProp5", u"自定义项 5", 80},
        {"DefProp6", u"自定义项 6", 80}, {"DefProp7", u"自定义项 7", 80}, {"DefProp8", u"自定义项 8", 80},
        {"DefProp9", u"自定义项 9", 80},
        {"PackQty", u"辅助数量", 70},    {"PackUMName", u"辅助单位", 64},  {"PackUMRate", u"每辅助单位数量", 96},
        {"UMName", u"计量单位", 64},     {"Qty", u"数量", 80},             {"ToFTCode", u"到场所", 80},
        {"ToWHName", u"到仓库", 100},    {"ItCur", u"币种", 50},           {"ExchRate", u"汇率", 60},
        {"Price", u"单价", 80},          {"ItTotal", u"金额", 90},         {"FreeTxt", u"自由文本", 100},
        {"SerialNum", u"序列号", 90},    {"SerialBegin", u"开始防伪码", 90}, {"SerialEnd", u"结束防伪码", 90},
        {"BatchNo", u"批号", 80},        {"BatchBegin", u"生产日期", 84},  {"BatchEnd", u"有效期至", 84},
        {"BatchDays", u"保质天数", 64},  {"InvLocation", u"仓位", 70},     {"OpenQty", u"未清入库", 80},
        {"OpenStocks", u"未清出库", 80}, {"InvUM", u"库存单位", 64},       {"InvCurr", u"库存中", 70},
        {"InvMinTotal", u"最小库存", 70}, {"InvSafeStock", u"安全库存", 70}, {"InvMaxTotal", u"最大库存", 70},
        {"InvAvgPrice", u"库存均价", 80}, {"FormatStr", u"格式", 60},      {"DeciDigit", u"小数位", 50},
    };
    return columns;
}

} // namespace

// The order matters: the module must exist before DM() is used, and BuildHeader must create the
// lookup editors before BindList attaches their lists.
TInvMovementCForm::TInvMovementCForm(QWidget* parent) : TStockBillForm(parent)
{
    setObjectName(QStringLiteral("InvMovementCForm"));
    SetTitle(QStringLiteral("存货调拨"));
    resize(960, 600);
    CreateDataModule([](TBillEntryForm* owner) -> TBillEntryDM* { return new TInvMovementDM(owner); });

    QVBoxLayout* layout = MainLayout();
    QHBoxLayout* bar = BuildToolbar(layout);
    sbListForWH = ToolButton(bar, "sbListForWH", QStringLiteral("仓库调拨"));
    sbListForDept = ToolButton(bar, "sbListForDept", QStringLiteral("部门调拨"));
    btnSelMRP = ToolButton(bar, "btnSelMRP", QStringLiteral("选择待调拨"));
    bar->addStretch(1);
    connect(sbListForWH, &TQXSpeedButton::OnClick, this, [this] { ListForWarehouseCodes(); });
    // edDept is still null here, as BuildHeader runs further down. The lambda captures the form
    // and reads the member on the click, so it gets the finished editor.
    connect(sbListForDept, &TQXSpeedButton::OnClick, this, [this] { ListForDepartmentOf(edDept); });
    connect(btnSelMRP, &TQXSpeedButton::OnClick, this, [this] { PickTransferDemand(); });
    BuildHeader(layout);
    BuildLines(layout, LineColumns());
    BindCommonLists();
    BindList(edDocType, &DM().cdsDocType, "DocType", "DocDesc");
    BindList(edDept, &DM().cdsDept, "DeptID", "DeptName");
    BindList(edEmp, &DM().cdsEmp, "EmpID", "EmpDesc");
    BindList(edPriceList, &DM().cdsStockPrice, "PropValue", "Remark");
    FinishSetup(true, edFTCode);
    // A destination plant edited clears its warehouse (not the module's own
    // writes, which run with the line events off).
    ClientDataSet& lines = DM().cdsItem;
    // Keeps the handler already installed, so that the new one can run it first; assigning
    // AfterOpen without this would drop what the base set up for the lines.
    const auto common = lines.AfterOpen;
    lines.AfterOpen = [this, common](ClientDataSet& ds) {
        if (common)
            common(ds);
        if (Field* f = ds.FindField(QStringLiteral("ToFTCode")))
            f->OnChange = [this](Field&) {
                // Both conditions must hold: line events are on and no bill is being loaded.
                // Otherwise loading a stored bill would wipe the warehouses saved with its lines.
                if (DM().LineEventGuard && !DM().Loading)
                    DM().ClearTargetWarehouse();
            };
    };
    // The dataset may already be open, in which case its opening has passed and the ToFTCode hook
    // would be missing until the next one. Calling the handler by hand installs it now, and runs
    // the earlier handler once more.
    if (lines.Active())
        lines.AfterOpen(lines);
    if (pcItems)
        pcItems->setCurrentIndex(0);
}

TInvMovementDM& TInvMovementCForm::DM() const
{
    // The cast holds because the constructor's factory makes no other module type. The pointer is
    // dereferenced unchecked, so code that can run without a module must ask HasModule first.
    return static_cast<TInvMovementDM&>(*DataModule());
}

void TInvMovementCForm::BuildHeader(QVBoxLayout* layout)
{
    // BuildHeaderPanels fills in both grids; they are used below without a null check.
    QGridLayout* left = nullptr;
    QGridLayout* right = nullptr;
    BuildHeaderPanels(layout, left, right);
    MakeCommonEditors();
    edDocType = HeaderLookup(plLeft, "edDocType", "DocType");
    edDept = HeaderLookup(plLeft, "edDept", "DeptID");
    edEmp = HeaderLookup(plLeft, "edEmp", "EmpID");
    const int rows = AddHeaderRows(plLeft, left,
                                   {{u"从场所", "lbFTCode", edFTCode}, {u"仓库", "lbWH", edWH},
                                    {u"凭证类型", "lbDocType", edDocType}, {u"保管员", "lbCustos", edCustos},
                                    {u"负责部门", "lbDept", edDept}, {u"负责人", "lbEmp", edEmp}});
    // The stretch goes to the row after the last editor, so spare height gathers below the six
    // rows instead of spreading them apart.
    left->setRowStretch(rows, 1);
    edPriceList = HeaderLookup(plRight, "edPriceList", "PriceList");
    BuildRightColumn(right, u"调拨日期", {{u"价格清单", "lbPriceList", edPriceList}}, edJrnlMemo, btnJrnlMemo, edRemark);
    ChainTabOrder({edFTCode, edWH, edDocType, edCustos, edDept, edEmp, edDocDate});
    FollowDepartment(edDept);

    connect(edDocType, &LookupComboBox::EditValueChanged, this, [this] { DocTypeChanged(); });
    // The module gets the text shown in the price list editor, not the key value bound to the
    // header.
    connect(edPriceList, &LookupComboBox::EditValueChanged, this, [this] { DM().RefillLines(edPriceList->DisplayText()); });
}

bool TInvMovementCForm::ReadOnlyColumn(const QString& field) const
{
    // The base list is not consulted, so this one is complete for the transfer. ToWHName is closed
    // to typing but still changes through its button, which keeps the warehouse name and the code
    // in ToWHCode in step. ToFTCode stays editable.
    return IsOneOf(field, {"DocIt", "ItNum", "UMName", "PackUMName", "ToWHName", "ExchRate", "OpenQty", "OpenStocks",
                           "InvUM", "InvCurr", "InvMinTotal", "InvSafeStock", "InvMaxTotal", "InvAvgPrice", "BatchDays",
                           "FormatStr", "DeciDigit"});
}

bool TInvMovementCForm::HiddenColumn(const QString& field) const
{
    // Only the columns that are hidden at all times belong here. ToFTCode comes and goes with the
    // document type and is handled by ShowDestinationPlant.
    return IsOneOf(field, {"DocIt", "FormatStr", "DeciDigit"});
}

bool TInvMovementCForm::ButtonColumn(const QString& field) const
{
    // Must agree with LineButtonClicked: a field given a button here needs its branch there, or
    // the click falls through to the base form.
    return field == QLatin1String("ToWHName") || TStockBillForm::ButtonColumn(field);
}

void TInvMovementCForm::LineButtonClicked(const QString& field)
{
    if (field == QLatin1String("ToWHName"))
        DM().PickTargetWarehouse();
    else
        TStockBillForm::LineButtonClicked(field);
}

void TInvMovementCForm::PrepareModule(bool& canShow)
{
    SetObjType(TInvMovementDM::ObjType);
    // A first setting from the access level alone; UpdateState later narrows it to a bill being
    // inserted.
    btnSelMRP->setEnabled(AccessLevel() == 1 || AccessLevel() == 2);
    TStockBillForm::PrepareModule(canShow);
    FormatQuantityColumns({"Qty", "InvCurr", "OpenQty", "OpenStocks", "InvMinTotal"});
    FormatCurrencyColumns({"ItTotal", "InvAvgPrice"});
    platform::ui::EditorProperties plants;
    // The line stores the plant code while the lookup lists plant names. Without a plant list the
    // column keeps its ordinary editor and the code is typed in.
    plants.listDataSet = ShellList(QStringLiteral("Plant"));
    plants.keyFieldNames = QStringLiteral("FTCode");
    plants.listFieldNames = QStringLiteral("FTName");
    if (plants.listDataSet)
        for (platform::ui::GridView* view : {tvItem, tvSum})
            if (platform::ui::GridColumn* c = view->ColumnByFieldName(QStringLiteral("ToFTCode"))) {
                c->SetEditorKind(platform::ui::EditorKind::LookupCombo);
                c->SetProperties(plants);
            }
}

void TInvMovementCForm::UpdateState()
{
    TStockBillForm::UpdateState();
    // The base can refresh the form before a module exists, and everything below reads DM().
    if (!HasModule())
        return;
    UpdateNumbering();
    const int level = AccessLevel();
    // Demand can be taken only into a new bill, since taking it replaces the lines. An existing
    // bill opened for change leaves the button off.
    btnSelMRP->setEnabled(EditMode() == emInsert && (level == 1 || level == 2));
    ShowDestinationPlant();
    ShowVoucherButton(btnJrnlMemo);
}

void TInvMovementCForm::BuildItemColumns()
{
    // The base builds the columns from the general rules, so the visibility that depends on the
    // document type has to be applied again afterwards.
    TStockBillForm::BuildItemColumns();
    if (HasModule())
        ShowDestinationPlant();
}

void TInvMovementCForm::ShowDestinationPlant()
{
    // For type "01" the goods stay in the source plant and the column would only repeat it. Any
    // other value, including a type not yet chosen, leaves the column visible.
    const bool inPlant = Trimmed(DM().cdsEntry, "DocType") == QLatin1String("01");
    if (platform::ui::GridColumn* c = tvItem->ColumnByFieldName(QStringLiteral("ToFTCode")))
        c->SetVisible(!inPlant);
    MirrorSumColumns();
}

void TInvMovementCForm::DocTypeChanged()
{
    // The lines are adjusted before the column is shown or hidden, so a column about to vanish
    // does not keep a foreign plant out of sight. EnterEditState makes its own check for loading.
    DM().EnterEditState(Trimmed(DM().cdsEntry, "DocType"));
    if (!DM().Loading)
        ShowDestinationPlant();
}

bool TInvMovementCForm::ValidateInput()
{
    const ClientDataSet& e = DM().cdsEntry;
    const Field* date = e.FindField(QStringLiteral("DocDate"));
    // Every condition is worked out while the list is built, before the first is judged, so the
    // date entry must itself cover a missing field, a null and a blank. Only the number of lines
    // is tested here; their contents are checked by the module's Validate.
    return RunHeaderChecks({
        {Trimmed(e, "FTCode").isEmpty(), edFTCode, QStringLiteral("没有选择场所。")},
        {Trimmed(e, "WHCode").isEmpty(), edWH, QStringLiteral("没有选择仓库。")},
        {Trimmed(e, "DocType").isEmpty(), edDocType, QStringLiteral("没有选择凭证类型。")},
        {Trimmed(e, "DocNum").isEmpty(), edDocNum, QStringLiteral("没有输入凭证编号。")},
        {!date || date->IsNull() || date->AsString().trimmed().isEmpty(), edDocDate, QStringLiteral("没有输入转储日期。")},
        {DM().LineCount() <= 0, grdItem, QStringLiteral("没有输入凭证行。")},
    });
}

void TInvMovementCForm::PickTransferDemand()
{
    const ClientDataSet& e = DM().cdsEntry;
    // The plant selects the demand to offer, so it must be known before the picker opens.
    // Department and person are required here although ValidateInput lets a bill through without
    // them.
    if (!RunHeaderChecks({
            {Trimmed(e, "FTCode").isEmpty(), edFTCode, QStringLiteral("需要选择场所。")},
            {Trimmed(e, "WHCode").isEmpty(), edWH, QStringLiteral("需要选择凭证仓库。")},
            {Trimmed(e, "DeptID").isEmpty(), edDept, QStringLiteral("需要选择负责部门。")},
            {Trimmed(e, "EmpID").isEmpty(), edEmp, QStringLiteral("需要选择负责人。")},
        }))
        return;
    DM().PickTransferDemand();
    // Runs whether or not the picker was accepted, as the module method returns nothing to tell
    // the two apart.
    UpdateShellActions();
}

bool TInvMovementCForm::FocusEmptyHeader()
{
    // The document type comes first here, unlike in ValidateInput, because choosing it can reset
    // the destinations of the lines.
    return FocusFirstEmpty({{QStringLiteral("DocType"), edDocType},
                            {QStringLiteral("FTCode"), edFTCode},
                            {QStringLiteral("WHCode"), edWH},
                            {QStringLiteral("DocNum"), edDocNum},
                            {QStringLiteral("DocDate"), edDocDate}});
}
