// TPurRequestSForm: the list of requisition lines to source, its search,
// row limit, grid edits and the confirmation dialog.

#include "modules/buyneeds/PurRequestSForm.h"

#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "controls/forms/QXFrameSettings.h"
#include "documents/entry/BillEntryForm.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelListForm.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "modules/buyneeds/PurReqokMForm.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using platform::ui::ColumnSpec;
using platform::ui::GridColumn;

namespace {

// Shows requisition lines that still have an open quantity and lets the user settle their supplier
// and price. Toolbar, search box, row limit and check box all end in LoadData, which rebuilds the
// fixed condition and leaves the loading to the base form. Edits go into cdsData, either in the
// grid, through the supplier picker or in the confirmation dialog, which works on this same
// dataset. The constructor builds the controls and handlers without loading anything;
// PrepareModule then reads the access level, sets the formats and does the first load.
const ColumnSpec Columns[] = {
    {"RowID", "RowID", 60, false},      {"ItStatus", "行状态", 40, false},   {"FixSupp", "固定供应商", 60, false},
    {"DocNum", "申请单号", 100},        {"PartCode", "存货编码", 100},       {"ItDesc", "存货描述", 150},
    {"UMName", "计量单位", 60},         {"Qty", "请购数量", 75},             {"DemDate", "需求日期", 85},
    {"PurDate", "建购日期", 85},        {"SuppCode", "供应商", 90},          {"SuppName", "供应商描述", 150},
    {"Price", "建购单价", 80},          {"PurPrice", "确认单价", 80},        {"PurItTotal", "采购总计", 90},
    {"UseDesc", "用途", 100},           {"DemQty", "需求数量", 75},          {"POCode", "采购部门", 90},
    {"Buyer", "采购员", 80},            {"Project", "项目", 90},             {"FreeTxt", "自由文本", 100},
    {"OpenQty", "未清数量", 75},        {"FTCode", "场所", 60},              {"MCName", "分类", 80},
    {"LastPurPric", "最近采购价", 80},  {"FTUM", "库存单位", 60},            {"FTCurr", "库存量", 70},
    {"FTAllocated", "已分配", 70},      {"FTInOrder", "在单量", 70},         {"FTPlanQty", "计划量", 70},
    {"FTUsable", "可用量", 70},         {"FTMaxTotal", "最大库存", 70},      {"FTMinTotal", "最小库存", 70},
    {"MftrID", "制造商", 90}};

const auto& ShellList = TBillEntryForm::ShellList;
using platform::ui::SetListColumn;

} // namespace

TPurRequestSForm::TPurRequestSForm()
{
    setObjectName(QStringLiteral("PurRequestSForm"));
    setWindowTitle(QStringLiteral("采购申请货源确认"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("plModuleToolbar"));
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(4, 2, 4, 2);
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("修改"), QStringLiteral("sbEdit"),
                                   QStringLiteral("确认采购申请的货源"), [this] { EditRow(); });
    // Each arrow checks HasRows first, so a click on a closed or empty list does nothing.
    ListFormBars::AddArrowButtons(
        toolbar, tools, [this] { if (HasRows()) First(); }, [this] { if (HasRows()) Prior(); },
        [this] { if (HasRows()) Next(); }, [this] { if (HasRows()) Last(); });
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("查阅"), QStringLiteral("sbShow"),
                                   QStringLiteral("查阅采购申请"), [this] { ShowRequisition(); });
    tools->addStretch(1);
    layout->addWidget(toolbar);

    auto* condition = new QWidget(this);
    condition->setObjectName(QStringLiteral("plSearch"));
    auto* line = new QHBoxLayout(condition);
    line->setContentsMargins(4, 2, 4, 2);
    auto* caption = new QLabel(QStringLiteral("查找存货(&B) - "), condition);
    line->addWidget(caption);
    edValue = new QLineEdit(condition);
    edValue->setObjectName(QStringLiteral("edValue"));
    caption->setBuddy(edValue);
    line->addWidget(edValue, 1);
    edTop = ListFormBars::AddTopBox(condition, line);
    edTop->setGroupSeparatorShown(true);
    cbAll = new QCheckBox(QStringLiteral("显示全部待购申请"), condition);
    cbAll->setObjectName(QStringLiteral("cbAll"));
    line->addWidget(cbAll);
    layout->addWidget(condition);

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("grdData"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_PURDocRequisitionList"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvData"));
    view->SetDataSet(cdsData);
    view->SetKeyFieldNames(QStringLiteral("RowID"));
    // The columns must exist before the loops below and in PrepareModule look them up by field
    // name.
    platform::ui::AddColumns(*view, QStringLiteral("col"), Columns);
    // Columns missing from this list are not locked here: of the visible ones, PurDate, SuppCode,
    // PurPrice, UseDesc, POCode, Project and FreeTxt. The lookup result is used without a null
    // check, so a name added here must also stand in Columns.
    for (const char* name : {"RowID", "DocNum", "PartCode", "ItDesc", "UMName", "Qty", "DemDate", "SuppName", "Price",
                             "PurItTotal", "DemQty", "Buyer", "OpenQty", "FTCode", "MCName", "LastPurPric", "FTUM",
                             "FTCurr", "FTAllocated", "FTInOrder", "FTPlanQty", "FTUsable", "FTMaxTotal", "FTMinTotal",
                             "MftrID"})
        view->ColumnByFieldName(QLatin1String(name))->SetReadOnly(true);
    // The supplier cell gets a button because the code, the name and the ID have to change
    // together, which PickSupplier does.
    GridColumn* supplier = view->ColumnByFieldName(QStringLiteral("SuppCode"));
    supplier->SetEditorKind(platform::ui::EditorKind::Button);
    connect(supplier, &GridColumn::ButtonClick, this, [this](int) { ListFormBars::Run(this, [this] { PickSupplier(); }); });
    AttachGrid(grid);
    SetGridView(view);
    SetMainDataSet(cdsData);

    // Attached after each open, when the fields can be found. The PurPrice handler takes over
    // storing the typed text, so PurPriceEntered has to write the price itself as well as the
    // total.
    cdsData->AfterOpen = [this](ClientDataSet& ds) {
        if (Field* f = ds.FindField(QStringLiteral("PurPrice")))
            f->OnSetText = [this](Field&, const QString& t) { PurPriceEntered(t.trimmed()); };
        if (Field* f = ds.FindField(QStringLiteral("SuppCode")))
            f->OnSetText = [](Field&, const QString&) {};   // chosen by its button only
    };
    // A double-click reaches EditRow even when the edit button is disabled, so EditRow decides for
    // itself whether the dialog is read-only.
    connect(view, &QAbstractItemView::doubleClicked, this, [this] { ListFormBars::Run(this, [this] { EditRow(); }); });
    connect(edValue, &QLineEdit::editingFinished, this,
            [this] { ListFormBars::Run(this, [this] { Search(edValue->text().trimmed()); }); });
    connect(edTop, &QSpinBox::editingFinished, this, [this] {
        edValue->setFocus();
        ListFormBars::Run(this, [this] { ApplyTop(edTop->value()); });
    });
    // The clicked signal comes from the user's action and not from setChecked, so setting the box
    // in code would not reload the list.
    connect(cbAll, &QCheckBox::clicked, this, [this] { ListFormBars::Run(this, [this] { LoadData(true); }); });
}

TPurRequestSForm::~TPurRequestSForm()
{
    // The picker is created on first use, so the pointer can still be null here; deleting null
    // does nothing.
    delete m_supplierPicker;
}

QToolButton* TPurRequestSForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

// Tests Active first, so that IsEmpty is asked only of an open dataset.
bool TPurRequestSForm::HasRows() const
{
    return cdsData->Active() && !cdsData->IsEmpty();
}

void TPurRequestSForm::PrepareModule(bool& canShow)
{
    SetObjType(3371);
    m_level = AccessLevel();
    // Levels 1 and 2 may edit, and levels 1 to 3 may look at the requisition. With level 3 the
    // edit button is off and the show button is on.
    Button("sbEdit")->setEnabled(m_level == 1 || m_level == 2);
    Button("sbShow")->setEnabled(m_level >= 1 && m_level <= 3);
    TChildBrowseForm::PrepareModule(canShow);
    SetTitle(QStringLiteral("采购申请货源"));
    SetSubTitle(QStringLiteral("确认"));
    platform::ui::GridView* view = GridView();
    const QString quantityFormat = QXDllExport::SysDecimal.QuantitiesFormat;
    const QString currencyFormat = QXDllExport::SysValues.CurFormat;
    // An empty session format leaves the column's own display format in place, and a column that
    // is not found is skipped.
    for (const char* name : {"Price", "PurPrice", "PurItTotal", "LastPurPric"})
        if (GridColumn* c = view->ColumnByFieldName(QLatin1String(name)); c && !currencyFormat.isEmpty())
            c->SetDisplayFormat(currencyFormat);
    for (const char* name : {"Qty", "DemQty", "OpenQty", "FTCurr", "FTAllocated", "FTInOrder", "FTPlanQty", "FTUsable",
                             "FTMaxTotal", "FTMinTotal"})
        if (GridColumn* c = view->ColumnByFieldName(QLatin1String(name)); c && !quantityFormat.isEmpty())
            c->SetDisplayFormat(quantityFormat);
    // The four list columns hold a code and take their display name from a shell list: the first
    // field name is the key, the second the text shown.
    SetListColumn(view->ColumnByFieldName(QStringLiteral("POCode")), ShellList(QStringLiteral("POCode")), "POCode", "POName");
    SetListColumn(view->ColumnByFieldName(QStringLiteral("FTUM")), ShellList(QStringLiteral("UM")), "UMCode", "UMName");
    SetListColumn(view->ColumnByFieldName(QStringLiteral("Project")), ShellList(QStringLiteral("Project")), "ProjCode",
               "ProjTitle");
    SetListColumn(view->ColumnByFieldName(QStringLiteral("MftrID")), ShellList(QStringLiteral("Mftr")), "MftrID", "MftrName");
    TopCount = QXFrame::CFindTopCount;
    // Setting the value in code does not raise editingFinished, so ApplyTop does not run and the
    // list is loaded just once, below.
    edTop->setValue(TopCount);
    // The order, like TopCount, must be set before LoadData to apply to the first load. Lines of
    // one item stand together, the earliest demand first.
    FixedOrderText = QStringLiteral("PartCode, DemDate");
    LoadData(true);
}

// The brackets around the three states are needed because AND binds tighter than OR; without them
// the OpenQty test would apply to state 'N' alone. With all false, only lines without a supplier
// code remain, so a line whose supplier has been stored is no longer listed after a reload unless
// the box is checked.
QString TPurRequestSForm::ListCondition(bool all)
{
    return QStringLiteral("(ItStatus = '1' OR ItStatus = 'Y' OR ItStatus = 'N') AND OpenQty <> 0") +
           (all ? QString() : QStringLiteral(" AND SuppCode IS NULL"));
}

// Rebuilds the condition from the check box on each load, so a search or a new row limit also
// follows its current state.
void TPurRequestSForm::LoadData(bool reload)
{
    FixedWhereText = ListCondition(cbAll->isChecked());
    TChildBrowseForm::LoadData(reload);
}

void TPurRequestSForm::Search(const QString& text)
{
    // Leaving the empty box when no search is active returns without a reload. Emptying it after a
    // search clears the condition and loads the list again.
    if (text.isEmpty()) {
        if (WhereText.isEmpty())
            return;
        WhereText.clear();
    } else {
        using Match = TSelListForm::Match;
        // Item codes match from their beginning, supplier code, document number and buyer must
        // match in full, and the two descriptive texts match anywhere. The result goes into
        // WhereText, so the list condition in FixedWhereText is not overwritten.
        WhereText = TSelListForm::BuildSearchCondition({{QStringLiteral("PartCode"), Match::Begins},
                                                        {QStringLiteral("SuppCode"), Match::Equals},
                                                        {QStringLiteral("DocNum"), Match::Equals},
                                                        {QStringLiteral("Buyer"), Match::Equals},
                                                        {QStringLiteral("SuppName"), Match::Contains},
                                                        {QStringLiteral("ItDesc"), Match::Contains}},
                                                       text);
    }
    LoadData(true);
}

// A negative count becomes 0, so -5 sets both TopCount and the box to 0. The box is written only
// when it differs from the value kept.
void TPurRequestSForm::ApplyTop(int count)
{
    TopCount = count < 0 ? 0 : count;
    if (edTop->value() != TopCount)
        edTop->setValue(TopCount);
    LoadData(true);
}

void TPurRequestSForm::EditRow()
{
    if (!HasRows())
        return;
    // The dialog is built once and reused. Its ListData stays the same dataset, while the
    // read-only state and RowID are set anew before each showing.
    if (!m_dialog) {
        m_dialog = TQXCustomForm::Create<TPurReqokMForm>(this);
        m_dialog->ListData = cdsData;
    }
    // Anything but levels 1 and 2 opens the dialog read-only, the same rule that enables the edit
    // button.
    m_dialog->SetReadOnly(m_level == 0 || m_level > 2);
    m_dialog->RowID = cdsData->FieldByName(QStringLiteral("RowID")).AsString();
    // The dialog shares the list's dataset, so closing it without accepting must take back the
    // changes still pending there.
    if (m_dialog->exec() != QDialog::Accepted)
        cdsData->CancelUpdates();
}

void TPurRequestSForm::ShowRequisition()
{
    if (!HasRows())
        return;
    // Does nothing when there is no shell. DocEntry is read from the current row although the grid
    // has no column for it, so the provider has to deliver that field.
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->OpenModule(QStringLiteral("PURC"), Handle(), QStringLiteral("O"), QStringLiteral("DocEntry"),
                          cdsData->FieldByName(QStringLiteral("DocEntry")).Value());
}

void TPurRequestSForm::PickSupplier()
{
    if (!HasRows())
        return;
    if (!m_supplierPicker)
        m_supplierPicker = TQXCustomForm::Create<TSelSupplierForm>(this);
    // Accepting the picker while its list is closed or empty counts as cancelling, since there is
    // no row to copy from.
    if (m_supplierPicker->exec() != QDialog::Accepted || !m_supplierPicker->cdsData->Active() ||
        m_supplierPicker->cdsData->IsEmpty())
        return;
    // A row that is already being edited stays in that state, so values entered before are posted
    // together with the supplier.
    if (cdsData->State() == platform::dsBrowse)
        cdsData->Edit();
    // All three fields are copied so that ID, code and name describe the same supplier. They are
    // set by value, because the text handler of SuppCode discards what it is given.
    for (const char* name : {"SupplierID", "SuppCode", "SuppName"})
        cdsData->FieldByName(QLatin1String(name)).SetValue(m_supplierPicker->cdsData->FieldByName(QLatin1String(name)).Value());
    cdsData->Post();
}

// Keeps PurItTotal in step with the typed price. Empty text clears both fields, so no total
// remains without a price. A null Qty counts as 0 and gives a total of 0. Only the total is
// rounded: with Qty 3, price 2.333 and two currency digits, 6.999 is stored as 7.00 while the
// price stays 2.333.
void TPurRequestSForm::PurPriceEntered(const QString& text)
{
    Field& price = cdsData->FieldByName(QStringLiteral("PurPrice"));
    Field& total = cdsData->FieldByName(QStringLiteral("PurItTotal"));
    if (text.isEmpty()) {
        price.Clear();
        total.Clear();
        return;
    }
    const Decimal p = Decimal::FromVariant(Variant(text));
    const Field& qty = cdsData->FieldByName(QStringLiteral("Qty"));
    price.SetValue(p.ToVariant());
    total.SetValue(((qty.IsNull() ? Decimal() : Decimal::FromVariant(qty.Value())) * p)
                       .Round(QXDllExport::SysValues.CurDigit)
                       .ToVariant());
}
