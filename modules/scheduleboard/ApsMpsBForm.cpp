// TApsMpsBForm: the list of schedule lines, its search, row limit and the
// commands that open the schedule's entry form.

#include "modules/scheduleboard/ApsMpsBForm.h"

#include "client/IQXShell.h"
#include "controls/forms/QXFrameSettings.h"
#include "documents/entry/BillEntryForm.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelListForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

using platform::ui::ColumnSpec;
using platform::ui::GridColumn;

namespace {

// Shows the schedule lines in a read-only grid and passes the user on to the entry form; it
// changes no schedule data itself. The constructor builds the search box, the row limit and the
// grid over one data set, and PrepareModule must run afterwards to set rights, number formats,
// limit and sort order before it loads. Search and ApplyTop each change one part of the query,
// WhereText or TopCount, and reload through LoadData, so a filter survives a new limit and the
// reverse. NewPlan and EditRow open module AP01 through the shell and open nothing when there is
// no shell.
const ColumnSpec Columns[] = {
    {"RowID", "RowID", 50, false},       {"DocNum", "计划号", 100},          {"PartCode", "成品编号", 100},
    {"BaseRef", "销售订单", 100},         {"ItDesc", "成品描述", 150},        {"Marque", "规格型号", 90},
    {"DefProp0", "自定义项0", 70},        {"DefProp1", "自定义项1", 70},       {"DefProp2", "自定义项2", 70},
    {"DefProp3", "自定义项3", 70},        {"DefProp4", "自定义项4", 70},       {"DefProp5", "自定义项5", 70},
    {"DefProp6", "自定义项6", 70},        {"DefProp7", "自定义项7", 70},       {"DefProp8", "自定义项8", 70},
    {"DefProp9", "自定义项9", 70},        {"VerNo", "版本", 60},              {"DemPack", "需求辅助量", 75},
    {"DemQty", "需求数量", 75},           {"PackUMName", "辅助单位", 60},      {"UMName", "计量单位", 60},
    {"PackUMRate", "每辅助单位数量", 90},  {"PlanPack", "计划辅助量", 75},      {"PlanQty", "计划数量", 75},
    {"DemDate", "需求日期", 85},          {"PlanEnd", "预订完工", 85},         {"ShipDays", "验货天数", 60},
    {"CompPack", "完工辅助量", 75},       {"CompQty", "完工数量", 75},         {"WorkPack", "在制包装量", 75},
    {"WorkQty", "在制数量", 75},          {"FreeTxt", "自由文本", 100},        {"CustCode", "客户号", 80},
    {"CustName", "客户名称", 120},        {"SPName", "业务员", 70},            {"LBPartCode", "主材规格", 90},
    {"LBDemPack", "主材辅助需求量", 90},   {"LBDemQty", "主材需求", 75},        {"TipInfo", "系统提示", 120},
    {"FTCode", "场所", 60, false},        {"MCName", "分类", 80, false}};

} // namespace

TApsMpsBForm::TApsMpsBForm()
{
    setObjectName(QStringLiteral("ApsMpsBForm"));
    setWindowTitle(QStringLiteral("主生产计划清单"));
    // The record buttons test HasRows first, so on a closed or empty list they do nothing.
    const auto [layout, toolbar, tools] = ListFormBars::AddModuleToolbar(
        this, [this] { if (HasRows()) First(); }, [this] { if (HasRows()) Prior(); },
        [this] { if (HasRows()) Next(); }, [this] { if (HasRows()) Last(); });
    // PrepareModule finds the two command buttons again by the names sbNew and sbEdit, so a rename
    // here must be made there as well.
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("新建"), QStringLiteral("sbNew"),
                                   QStringLiteral("新建产品计划"), [this] { NewPlan(); });
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("编辑"), QStringLiteral("sbEdit"),
                                   QStringLiteral("编辑产品计划"), [this] { EditRow(); });
    tools->addStretch(1);
    layout->addWidget(toolbar);

    auto* condition = new QWidget(this);
    condition->setObjectName(QStringLiteral("plSearch"));
    auto* line = new QHBoxLayout(condition);
    line->setContentsMargins(4, 2, 4, 2);
    line->addWidget(new QLabel(QStringLiteral("查找计划 - "), condition));
    edValue = new QLineEdit(condition);
    edValue->setObjectName(QStringLiteral("edValue"));
    line->addWidget(edValue, 1);
    edTop = ListFormBars::AddTopBox(condition, line);
    layout->addWidget(condition);

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("grdData"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_ApsMPS"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvData"));
    view->SetDataSet(cdsData);
    view->SetKeyFieldNames(QStringLiteral("RowID"));
    platform::ui::AddColumns(*view, QStringLiteral("col"), Columns);
    for (int i = 0; i < view->ColumnCount(); ++i)
        view->Columns(i)->SetReadOnly(true);
    AttachGrid(grid);
    SetGridView(view);
    SetMainDataSet(cdsData);
    LevelOf = [](int objType) { return QXDllExport::CheckRight(objType); };
    // A double click reaches EditRow without passing the edit button, so the button's enabled
    // state does not hold it back; the check of the row's right sits in EditRow for that reason.
    connect(view, &QAbstractItemView::doubleClicked, this, [this] { ListFormBars::Run(this, [this] { EditRow(); }); });
    // editingFinished fires on Enter and also when the box loses focus, so Search can run again
    // with an unchanged text.
    connect(edValue, &QLineEdit::editingFinished, this,
            [this] { ListFormBars::Run(this, [this] { Search(edValue->text().trimmed()); }); });
    connect(edTop, &QSpinBox::editingFinished, this, [this] { ListFormBars::Run(this, [this] { ApplyTop(edTop->value()); }); });
}

QToolButton* TApsMpsBForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

bool TApsMpsBForm::HasRows() const
{
    return cdsData->Active() && !cdsData->IsEmpty();
}

void TApsMpsBForm::PrepareModule(bool& canShow)
{
    SetObjType(7101);
    // The level is read after the object type has been set. Levels 1 and 2 enable both buttons,
    // other levels grey them out.
    const int level = AccessLevel();
    Button("sbNew")->setEnabled(level == 1 || level == 2);
    Button("sbEdit")->setEnabled(level == 1 || level == 2);
    TChildBrowseForm::PrepareModule(canShow);
    SetTitle(QStringLiteral("主生产计划"));
    SetSubTitle(QStringLiteral("清单"));
    const QString quantityFormat = QXDllExport::SysDecimal.QuantitiesFormat;
    // A column that is missing, or an empty system format, is passed over and leaves the display
    // as it was.
    for (const char* name : {"DemPack", "DemQty", "PlanPack", "PlanQty", "CompPack", "CompQty", "WorkPack", "WorkQty"})
        if (GridColumn* c = GridView()->ColumnByFieldName(QLatin1String(name)); c && !quantityFormat.isEmpty())
            c->SetDisplayFormat(quantityFormat);
    TopCount = QXFrame::CFindTopCount;
    // setValue does not emit editingFinished, so filling the box does not call ApplyTop; the load
    // waits until the sort order is set too.
    edTop->setValue(TopCount);
    FixedOrderText = QStringLiteral("DocDate DESC, DocNum, ItNum");
    LoadData(true);
}

void TApsMpsBForm::Search(const QString& text)
{
    if (text.isEmpty()) {
        // With no text and no filter in force there is nothing to undo, so leaving the empty box
        // costs no reload. An empty text after a search clears the filter and reads the list
        // again.
        if (WhereText.isEmpty())
            return;
        WhereText.clear();
    } else {
        using Match = TSelListForm::Match;
        // Each field carries its own kind of match: for "12", a PartCode of "120-A" fits by its
        // beginning, while DocNum has to be exactly "12".
        WhereText = TSelListForm::BuildSearchCondition(
            {{QStringLiteral("PartCode"), Match::Begins}, {QStringLiteral("BaseRef"), Match::Begins},
             {QStringLiteral("DocNum"), Match::Equals},   {QStringLiteral("MCCode"), Match::Equals},
             {QStringLiteral("MCName"), Match::Equals},   {QStringLiteral("ItDesc"), Match::Contains},
             {QStringLiteral("CustName"), Match::Contains}, {QStringLiteral("CustCode"), Match::Equals}},
            text);
    }
    LoadData(true);
}

void TApsMpsBForm::ApplyTop(int count)
{
    // A negative count becomes 0 and is written back to the box, so -5 shows as 0 and the box
    // agrees with TopCount.
    TopCount = count < 0 ? 0 : count;
    if (edTop->value() != TopCount)
        edTop->setValue(TopCount);
    LoadData(true);
}

void TApsMpsBForm::NewPlan()
{
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->OpenModule(QStringLiteral("AP01"), Handle(), QStringLiteral("C"), QString(), platform::Variant());
}

void TApsMpsBForm::EditRow()
{
    if (!HasRows())
        return;
    // The right is looked up for the object type stored in the row, not for the 7101 of the form.
    // Levels 1 to 3 go on; 0 or 4, for example, ends in the error before the shell is asked.
    const int level = LevelOf(cdsData->FieldByName(QStringLiteral("ObjType")).AsInteger());
    if (level < 1 || level > 3)
        throw platform::Error(QStringLiteral("没有编辑主生产计划的权限！"));
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->OpenModule(QStringLiteral("AP01"), Handle(), QStringLiteral("B"), QStringLiteral("DocEntry"),
                          cdsData->FieldByName(QStringLiteral("DocEntry")).Value());
}
