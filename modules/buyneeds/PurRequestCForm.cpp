// TPurRequestCForm: the requisition's header editors, line grid and cell
// handlers, toolbar commands, header check and focus rules.

#include "modules/buyneeds/PurRequestCForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/buyneeds/PurRequestDM.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"
#include "platform/core/Decimal.h"

#include <QEvent>
#include <QHash>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using EntryData::IsOneOf;
using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::CheckBox;
using platform::ui::GridColumn;
using platform::ui::LookupComboBox;

namespace {

// One row of the line grid's column table. BuildLines turns it into a grid column on the field
// named here, and that name then decides through ReadOnlyColumn and ButtonColumn how the column
// behaves. BindLists, HookLineFields and LineButtonClicked match the same names as text, so a
// field renamed here has to be renamed there too.
struct LineColumn {
    const char* field;
    const char16_t* caption;
    int width;
};

// The line grid's columns in their order.
const LineColumn kLineColumns[] = {
    {"DocIt", u"", 40},          {"ItNum", u"＃", 36},           {"ItStatus", u"行状态", 56},
    {"PartCode", u"存货编码", 100}, {"ItDesc", u"存货描述", 150},  {"Marque", u"规格型号", 90},
    {"DefProp0", u"自定义项 0", 80}, {"DefProp1", u"自定义项 1", 80}, {"DefProp2", u"自定义项 2", 80},
    {"DefProp3", u"自定义项 3", 80}, {"DefProp4", u"自定义项 4", 80}, {"DefProp5", u"自定义项 5", 80},
    {"DefProp6", u"自定义项 6", 80}, {"DefProp7", u"自定义项 7", 80}, {"DefProp8", u"自定义项 8", 80},
    {"DefProp9", u"自定义项 9", 80},
    {"Factor0", u"", 70}, {"Factor1", u"", 70}, {"Factor2", u"", 70}, {"Factor3", u"", 70}, {"Factor4", u"", 70},
    {"Factor5", u"", 70}, {"Factor6", u"", 70}, {"Factor7", u"", 70}, {"Factor8", u"", 70}, {"Factor9", u"", 70},
    {"DemQty", u"需求数量", 70},   {"PackQty", u"辅助数量", 70},   {"PackUMName", u"辅助单位", 64},
    {"PackUMRate", u"每辅助单位数量", 96}, {"Qty", u"请购数量", 80}, {"UMName", u"计量单位", 64},
    {"DemDate", u"需求日期", 84},  {"UseDesc", u"用途", 100},      {"PurDate", u"建购日期", 84},
    {"FreeTxt", u"自由文本", 100}, {"FixSupp", u"固定供应商", 70},  {"SuppCode", u"供应商", 90},
    {"SuppName", u"供应商名称", 140}, {"Price", u"建议单价", 80},  {"ItTotal", u"总计", 90},
    {"POCode", u"采购部门", 90},   {"WHCode", u"收货仓库", 90},    {"MftrName", u"制造厂", 90},
    {"MCName", u"分类", 80},       {"FromMRP", u"建议", 40},       {"Project", u"项目代码", 90},
    {"OpenQty", u"未清数量", 70},  {"FTUM", u"库存单位", 64},      {"FTCurr", u"库存中", 70},
    {"FTAllocated", u"已分配", 70}, {"FTInOrder", u"在单量", 70},   {"FTPlanQty", u"计划量", 70},
};

// Decides by name which columns refuse typing. A name that is not in the list is open for entry,
// so a new calculated column has to be added here: ItTotal is listed because RecalcLine overwrites
// it with Qty times Price.
bool ReadOnlyColumn(const QString& field)
{
    return IsOneOf(field, {"DocIt", "ItNum", "ItStatus", "Marque", "DemQty", "UMName", "SuppName", "ItTotal", "MftrName",
                           "MCName", "FromMRP", "OpenQty", "FTUM", "FTCurr", "FTAllocated", "FTInOrder", "FTPlanQty"});
}

// Decides which cells get a button that LineButtonClicked answers. UMName is in this list and in
// the read-only one, so its unit changes through the button and not by typing, while PartCode and
// SuppCode accept both. The prefix test covers DefProp0 to DefProp9 in one go.
bool ButtonColumn(const QString& field)
{
    return IsOneOf(field, {"PartCode", "UMName", "PackUMName", "SuppCode"}) || field.startsWith(u"DefProp");
}

// Gives the same empty text for an unknown field, a data set without a row and a blank value, so
// callers need a single isEmpty test before they go on to read the field itself.
QString Trimmed(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f && EntryData::HasRow(ds) ? f->AsString().trimmed() : QString();
}

using platform::ui::SetListColumn;

} // namespace

// ------------------------------------------------------------------ life

TPurRequestCForm::TPurRequestCForm(QWidget* parent) : TBillEntryForm(parent)
{
    setObjectName(QStringLiteral("PurRequestCForm"));
    SetTitle(QStringLiteral("采购申请"));
    resize(960, 600);
    // The module has to exist before the steps below: DM() dereferences it, and the header
    // editors, the grid and the lists bind to its data sets.
    CreateDataModule<TPurRequestDM>();

    QVBoxLayout* layout = MainLayout();
    QHBoxLayout* bar = BuildToolbar(layout);
    const auto button = [&](const char* name, const QString& caption, int width) { return ToolButton(bar, name, caption, width); };
    sbPullMrp = button("sbPullMrp", QStringLiteral("选择待购建议"), 100);
    sbDeptList = button("sbDeptList", QStringLiteral("部门请购"), 84);
    sbProposerList = button("sbProposerList", QStringLiteral("请购人请购"), 84);
    bar->addSpacing(16);
    sbHisPrice = button("sbHisPrice", QStringLiteral("依据历史采购价选择"), 130);
    sbSource = button("sbSource", QStringLiteral("选择货源"), 84);
    sbDemandItems = button("sbDemandItems", QStringLiteral("查阅需求明细"), 100);
    sbDemandItems->setVisible(false);
    bar->addStretch(1);
    const auto run = [this](const std::function<void()>& action) { ListFormBars::Run(this, action); };
    // The first three buttons go through methods of the form, because those check the header and
    // may have to focus an editor. The price and source buttons call the module directly, which
    // does nothing when the current line has no item.
    connect(sbPullMrp, &TQXSpeedButton::OnClick, this, [this, run] { run([this] { PullDemand(); }); });
    connect(sbDeptList, &TQXSpeedButton::OnClick, this, [this, run] { run([this] { ListForDepartment(); }); });
    connect(sbProposerList, &TQXSpeedButton::OnClick, this, [this, run] { run([this] { ListForProposer(); }); });
    connect(sbHisPrice, &TQXSpeedButton::OnClick, this, [this, run] { run([this] { DM().PickHistoryPrice(); }); });
    connect(sbSource, &TQXSpeedButton::OnClick, this, [this, run] { run([this] { DM().PickItemSource(); }); });

    BuildHeader(layout);
    BuildLines(layout);
    // Binding the lists needs the header editors as well as the grid columns, so it follows both
    // build steps. The display mode set below depends on them in the same way, through
    // edItShowOnly and tvItem.
    BindLists();
    HookLineFields();
    SetLineDisplayMode(1);
    UpdateNumbering();
    SetFirstControl(edFTCode);
}

TPurRequestCForm::~TPurRequestCForm()
{
    // The module is asked for first because DataModule() is dereferenced in the next step. The
    // cells are released here, while the form is still whole, since the line handlers hooked in
    // HookLineFields call back into it.
    if (HasModule())
        ReleaseLineCells(DataModule()->cdsItem);
}

TPurRequestDM& TPurRequestCForm::DM() const
{
    // The unchecked cast holds because the constructor creates the module as a TPurRequestDM.
    // There is no null test either: code that can run without a module, such as UpdateState,
    // LineFocused and eventFilter, asks HasModule() first.
    return static_cast<TPurRequestDM&>(*DataModule());
}

// ------------------------------------------------------------------ building

void TPurRequestCForm::BuildHeader(QVBoxLayout* layout)
{
    // Editors are created first and placed in the grid afterwards, so the order of creation says
    // nothing about the position on screen. Signals are connected at the very end, when the
    // editors that the handlers touch exist.
    ClientDataSet& e = DM().cdsEntry;
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("plHeader"));
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    // Columns 1, 3 and 5 hold the editors and 0, 2 and 4 their labels, so only the editor columns
    // get a minimum width.
    for (int c : {1, 3, 5})
        grid->setColumnMinimumWidth(c, 190);
    const auto label = [header](const QString& text, const char* name) { return HeaderLabel(header, text, name); };
    const auto lookup = [this, header](const char* name, const char* field) { return HeaderLookup(header, name, field); };
    edFTCode = lookup("edFTCode", "FTCode");
    edDept = lookup("edDept", "DeptID");
    edProposer = lookup("edProposer", "ProposerID");
    edDirector = lookup("edDirector", "DirectorID");
    edDocDate = HeaderDateEdit(header);
    edProject = lookup("edProject", "Project");
    cbHandWrtten = new CheckBox(QStringLiteral("手工编号"), header);
    cbHandWrtten->setObjectName(QStringLiteral("cbHandWrtten"));
    cbHandWrtten->SetDataBinding(&e, QStringLiteral("HandWrtten"));
    lbNumCa = label(QStringLiteral("序列"), "lbNumCa");
    edNumCa = lookup("edNumCa", "NumCa");
    edDocNum = HeaderText(header, "edDocNum", "DocNum");
    // Passing no field name leaves this editor without a field of the entry: the chosen display
    // mode lives in the control and is not saved with the requisition.
    edItShowOnly = lookup("edItShowOnly", nullptr);
    QXFrame::SetTag(edItShowOnly, 1);   // a display choice, also on approved bills
    edRemark = HeaderText(header, "edRemark", "Remark");
    edDocTotal = new platform::ui::CurrencyEdit(header);
    edDocTotal->setObjectName(QStringLiteral("edDocTotal"));
    edDocTotal->setFixedHeight(EditorHeight);
    edDocTotal->SetDataBinding(&e, QStringLiteral("DocTotal"));
    // The total follows from the lines, which the module adds up, so it is shown here but cannot
    // be typed over.
    edDocTotal->SetReadOnly(true);

    auto* number = new QHBoxLayout;
    number->setSpacing(6);
    number->addWidget(edDocNum, 1);
    number->addWidget(cbHandWrtten);
    // Three columns: plant, department, requester, manager | date,
    // numbering, number, display mode | project, total, remark.
    grid->addWidget(label(QStringLiteral("需求场所"), "lbFTCode"), 0, 0);
    grid->addWidget(edFTCode, 0, 1);
    grid->addWidget(label(QStringLiteral("请购部门"), "lbDept"), 1, 0);
    grid->addWidget(edDept, 1, 1);
    grid->addWidget(label(QStringLiteral("请购人"), "lbProposer"), 2, 0);
    grid->addWidget(edProposer, 2, 1);
    grid->addWidget(label(QStringLiteral("主管"), "lbDirector"), 3, 0);
    grid->addWidget(edDirector, 3, 1);
    grid->addWidget(label(QStringLiteral("请购日期"), "lbDocDate"), 0, 2);
    grid->addWidget(edDocDate, 0, 3);
    grid->addWidget(lbNumCa, 1, 2);
    grid->addWidget(edNumCa, 1, 3);
    grid->addWidget(label(QStringLiteral("编号"), "lbDocNum"), 2, 2);
    grid->addLayout(number, 2, 3);
    grid->addWidget(label(QStringLiteral("行显示为"), "lbItShowOnly"), 3, 2);
    grid->addWidget(edItShowOnly, 3, 3);
    grid->addWidget(label(QStringLiteral("项目"), "lbProject"), 0, 4);
    grid->addWidget(edProject, 0, 5);
    grid->addWidget(label(QStringLiteral("总价值"), "lbDocTotal"), 1, 4);
    grid->addWidget(edDocTotal, 1, 5);
    grid->addWidget(label(QStringLiteral("备注"), "lbRemark"), 2, 4);
    grid->addWidget(edRemark, 2, 5);
    // Column 6 holds no widget. It takes the spare width when the form grows, so the editors stay
    // together on the left.
    grid->setColumnStretch(6, 1);
    layout->addWidget(header);
    // The Tab key follows this list and not the grid positions. The loop links neighbours, so
    // seven editors give six links, and an editor added in the middle needs no other change.
    QWidget* order[] = {edFTCode, edDept, edProposer, edDirector, edDocDate, edProject, edRemark};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // Filling the header from a loaded bill also changes the editor, which is why Loading is
    // tested. Without the test a load could run PlantChanged, which writes the plant's first
    // department over the stored one.
    connect(edFTCode, &LookupComboBox::EditValueChanged, this, [this] {
        if (!DM().Loading)
            DM().PlantChanged(Trimmed(DM().cdsEntry, "FTCode"));
    });
    connect(edDept, &LookupComboBox::EditValueChanged, this, [this] {
        if (DM().Loading)
            return;
        const Field& dept = DM().cdsEntry.FieldByName(QStringLiteral("DeptID"));
        // A cleared department is passed on as -1 and not skipped, so that the employee list is
        // opened again with DeptID = -1 and does not go on showing the people of the department
        // chosen before.
        DM().DepartmentChanged(dept.IsNull() ? -1 : dept.AsInteger());
    });
    connect(edNumCa, &LookupComboBox::EditValueChanged, this, [this] {
        const Field& numCa = DM().cdsEntry.FieldByName(QStringLiteral("NumCa"));
        // Unlike the department, an empty numbering or date is not reported to the module: both
        // handlers need a real value to work with.
        if (!numCa.IsNull() && !DM().Loading)
            DM().NumCaChanged(numCa.AsInteger());
    });
    connect(edDocDate, &platform::ui::DateEdit::EditValueChanged, this, [this] {
        const Field& docDate = DM().cdsEntry.FieldByName(QStringLiteral("DocDate"));
        if (!docDate.IsNull() && !DM().Loading)
            DM().DocDateChanged(docDate.AsDateTime());
    });
    connect(cbHandWrtten, &CheckBox::EditValueChanged, this, [this] { HandNumberClicked(); });
    connect(edItShowOnly, &LookupComboBox::EditValueChanged, this, [this] {
        const Variant mode = edItShowOnly->EditValue();
        // Clearing the editor keeps the mode that the grid shows at the moment, since there is no
        // number to switch to.
        if (!mode.IsEmpty())
            SetLineDisplayMode(mode.ToInt());
    });
}

void TPurRequestCForm::BuildLines(QVBoxLayout* layout)
{
    TPurRequestDM& dm = DM();
    // Sets up the grid in the order that the steps need: the view gets its data set, then its
    // columns, then styles and signals. AttachGrid and SetItemView hand the finished grid and view
    // to the base form at the end.
    grdItem = new platform::ui::Grid(this);
    grdItem->setObjectName(QStringLiteral("grdItem"));
    tvItem = grdItem->CreateView();
    tvItem->setObjectName(QStringLiteral("tvItem"));
    QXFrame::SetTag(tvItem, 1);   // the line display mode
    tvItem->SetDataSet(&dm.cdsItem);
    for (const LineColumn& c : kLineColumns) {
        const QString field = QLatin1String(c.field);
        GridColumn* column = AddLineColumn(tvItem, c.field, c.caption, c.width);
        column->SetVisible(field != QLatin1String("DocIt"));
        column->SetReadOnly(ReadOnlyColumn(field));
        // FromMRP is a yes or no value: TakeDemand writes true for lines taken from the demand,
        // and ItemChanged writes false for the others.
        if (field == QLatin1String("FromMRP"))
            column->SetEditorKind(platform::ui::EditorKind::CheckBox);
        // The field name is captured by value, because the loop variable is gone by the time the
        // button is clicked.
        if (ButtonColumn(field))
            AddLineButton(column, [this, field] { LineButtonClicked(field); });
    }
    // The requested quantity: normal while nothing was ordered, blue while
    // part of it is open, grey when none is open.
    auto* partly = new platform::ui::GridStyle(this);
    partly->SetTextColor(QColor(0, 0, 192));
    auto* done = new platform::ui::GridStyle(this);
    done->SetTextColor(QColor(128, 128, 128));
    tvItem->OnGetContentStyle = [this, partly, done](int row, const GridColumn* column) -> platform::ui::GridStyle* {
        if (!column || column->FieldName() != QLatin1String("Qty"))
            return nullptr;
        switch (QtyState(DM().cdsItem, row)) {
        case 1:
            return partly;
        case 2:
            return done;
        default:
            return nullptr;
        }
    };
    // This filter is what lets eventFilter see the focus entering the lines and send it to an
    // empty header editor instead.
    tvItem->installEventFilter(this);
    connect(tvItem->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { LineFocused(); });
    layout->addWidget(grdItem, 1);
    lbFiller = new QLabel(this);
    lbFiller->setObjectName(QStringLiteral("lbFiller"));
    lbFiller->setFixedHeight(0);
    layout->addWidget(lbFiller);
    AttachGrid(grdItem);
    SetItemView(tvItem);
}

void TPurRequestCForm::BindLists()
{
    // Pairs each editor or column with a list, the field to store and the field to show. Requester
    // and manager share cdsEmp, so both offer the employees of the header's department and both
    // change when OpenEmployees runs. The method may run again, as PrepareModule does.
    TPurRequestDM& dm = DM();
    BindList(edFTCode, ShellList(QStringLiteral("Plant")), "FTCode", "FTName");
    BindList(edDept, &dm.cdsDept, "DeptID", "DeptName");
    BindList(edProposer, &dm.cdsEmp, "EmpID", "EmpDesc");
    BindList(edDirector, &dm.cdsEmp, "EmpID", "EmpDesc");
    BindList(edProject, ShellList(QStringLiteral("Project")), "ProjCode", "ProjTitle");
    BindList(edNumCa, &dm.cdsNumCa, "NumCa", "NumDesc");
    BindList(edItShowOnly, &dm.cdsItShow, "ItShow", "ItShowDesc");
    SetListColumn(tvItem->ColumnByFieldName(QStringLiteral("POCode")), ShellList(QStringLiteral("POCode")), "POCode", "POName");
    SetListColumn(tvItem->ColumnByFieldName(QStringLiteral("WHCode")), &dm.cdsWH, "WHCode", "WHName");
    SetListColumn(tvItem->ColumnByFieldName(QStringLiteral("Project")), ShellList(QStringLiteral("Project")), "ProjCode",
               "ProjTitle");
    SetListColumn(tvItem->ColumnByFieldName(QStringLiteral("FTUM")), ShellList(QStringLiteral("UM")), "UMCode", "UMName");
}

// ------------------------------------------------------------------ line cells

void TPurRequestCForm::HookLineFields()
{
    ClientDataSet& lines = DM().cdsItem;
    // Runs at every opening of the line data set, so the field handlers are set again each time
    // and do not depend on the first opening.
    lines.AfterOpen = [this](ClientDataSet& ds) {
        TPurRequestDM& dm = DM();
        // Turns a method of the module into a cell handler, so that each entry in the table below
        // needs only a field and a method. The three arguments are passed by reference: the method
        // may change the value, and sets the error text and flag to refuse it.
        const auto handler = [&dm](void (TPurRequestDM::*method)(Variant&, QString&, bool&)) -> CellHandler {
            return [&dm, method](Variant& v, QString& t, bool& e) { (dm.*method)(v, t, e); };
        };
        HookItemLineCells(ds, {{"Qty", handler(&TPurRequestDM::QtyChanged)},
                               {"PackQty", handler(&TPurRequestDM::PackQtyChanged)},
                               {"PackUMRate", handler(&TPurRequestDM::PackUMRateEntered)},
                               {"Price", handler(&TPurRequestDM::PriceChanged)},
                               {"PartCode", handler(&TPurRequestDM::BuyPartCodeEntered)},
                               {"SuppCode", handler(&TPurRequestDM::LineSuppCodeEntered)}});
        // The demand date moves the purchase date (once: not for the
        // handler's own write).
        if (Field* f = ds.FindField(QStringLiteral("DemDate"))) {
            f->OnValidate = [this, &dm](Field& field) {
                // Only a date entered by the user counts. Loading covers the filling of a bill,
                // and LineEventGuard is false while the module writes lines itself, as in
                // TakeDemand, whose PurDate from the plan would otherwise be replaced by a
                // calculated one.
                if (m_dateWriting || dm.Loading || !dm.LineEventGuard)
                    return;
                // The flag has to be up before the call, because DemDateEntered writes DemDate
                // again and that write can come back to this handler. The rollback lowers it on an
                // exception too.
                const QScopedValueRollback<bool> writing(m_dateWriting, true);
                dm.DemDateEntered(field.Value());
            };
        }
        if (Field* f = ds.FindField(QStringLiteral("ItStatus"))) {
            f->OnGetText = [](Field& field, QString& text, bool displayText) {
                // Only the displayed text is translated. Any other request gets the stored code,
                // so the field's value never turns into the caption.
                text = displayText ? LineStateText(field.AsString()) : field.AsString();
            };
        }
    };
    // If the lines are already open, no opening will follow to trigger the hook, so it is called
    // by hand once.
    if (lines.Active())
        lines.AfterOpen(lines);
}

int TPurRequestCForm::QtyState(ClientDataSet& lines, int row)
{
    // Reads the row through ValueAt and leaves the current record where it is, which matters
    // because the grid asks while painting. A missing field or a row outside 0 to RecordCount() -
    // 1 counts as normal.
    const Field* qty = lines.FindField(QStringLiteral("Qty"));
    const Field* open = lines.FindField(QStringLiteral("OpenQty"));
    if (!qty || !open || row < 0 || row >= lines.RecordCount())
        return 0;
    const Variant q = lines.ValueAt(row, qty->Index());
    const Variant o = lines.ValueAt(row, open->Index());
    if (q.IsEmpty() || o.IsEmpty())
        return 0;
    const platform::Decimal openQty = platform::Decimal::FromVariant(o);
    // Equality is tested before zero on purpose of order: with Qty 10, an OpenQty of 10 gives 0, 4
    // gives 1 and 0 gives 2, but a line with Qty 0 and OpenQty 0 is normal and not fully ordered.
    if (openQty == platform::Decimal::FromVariant(q))
        return 0;
    return openQty.IsZero() ? 2 : 1;
}

QString TPurRequestCForm::LineStateText(const QString& state)
{
    static const QHash<QString, QString> texts{{QStringLiteral("0"), QStringLiteral("草稿")},
                                               {QStringLiteral("N"), QStringLiteral("未执行")},
                                               {QStringLiteral("Y"), QStringLiteral("已执行")},
                                               {QStringLiteral("C"), QStringLiteral("已完成")},
                                               {QStringLiteral("A"), QStringLiteral("已撤销")}};
    // The code is its own fallback, so an unknown state such as "X" is shown as "X". The match is
    // exact: "n" is not found and appears as "n".
    return texts.value(state, state);
}

void TPurRequestCForm::LineButtonClicked(const QString& field)
{
    TPurRequestDM& dm = DM();
    // An empty search text makes PickBuyItems open its picker without a search clause. The DefProp
    // columns share one branch and pass their name along, because the module has to know which
    // property to pick. Other names do nothing.
    if (field == QLatin1String("PartCode"))
        dm.PickBuyItems(QString());
    else if (field == QLatin1String("UMName"))
        dm.ChangeLineUnit();
    else if (field == QLatin1String("PackUMName"))
        dm.ChangePackUnit();
    else if (field == QLatin1String("SuppCode"))
        dm.PickLineSupplier(QString(), QString(), false);
    else if (field.startsWith(u"DefProp"))
        dm.PickPropValue(field);
}

// ------------------------------------------------------------------ set-up and state

void TPurRequestCForm::PrepareModule(bool& canShow)
{
    // The number is the same one that TPurRequestDM gives to its base class, so the two have to
    // change together. It is set before the base set-up runs.
    SetObjType(3308);
    TBillEntryForm::PrepareModule(canShow);
    const QString quantityFormat = QXDllExport::SysDecimal.QuantitiesFormat;
    const QString currencyFormat = QXDllExport::SysValues.CurFormat;
    // An empty format in the system settings leaves the column's own format alone, and a column
    // that the grid does not have is passed over. Price and ItTotal take the currency format
    // instead, like the header total.
    for (const char* name : {"DemQty", "Qty", "OpenQty", "FTCurr", "FTAllocated", "FTInOrder", "FTPlanQty"})
        if (GridColumn* c = tvItem->ColumnByFieldName(QLatin1String(name)); c && !quantityFormat.isEmpty())
            c->SetDisplayFormat(quantityFormat);
    for (const char* name : {"Price", "ItTotal"})
        if (GridColumn* c = tvItem->ColumnByFieldName(QLatin1String(name)); c && !currencyFormat.isEmpty())
            c->SetDisplayFormat(currencyFormat);
    if (!currencyFormat.isEmpty())
        edDocTotal->SetDisplayFormat(currencyFormat);
    // The base set-up has run by now, so the lists are bound afresh and the state is worked out
    // last, on the finished form.
    BindLists();
    UpdateState();
}

void TPurRequestCForm::UpdateState()
{
    TBillEntryForm::UpdateState();
    // UpdateState can be called before the toolbar is built, when sbPullMrp is still null, or
    // without a module. The base part above runs in both cases.
    if (!HasModule() || !sbPullMrp)
        return;
    const int level = DM().AccessLevel();
    const bool editing = EditMode() == emInsert;
    // Pulling demand needs both the insert mode and access level 1 or 2; the two line commands
    // need only the mode.
    sbPullMrp->setEnabled(editing && (level == 1 || level == 2));
    sbSource->setEnabled(editing);
    sbHisPrice->setEnabled(editing);
    // Has to come after the base call, so that the display mode can be chosen whatever the base
    // did to the header editors.
    edItShowOnly->SetReadOnly(false);
    UpdateNumbering();
}

void TPurRequestCForm::UpdateNumbering()
{
    UpdateNumberEditors(lbNumCa, edNumCa, edDocNum);
}

void TPurRequestCForm::HandNumberClicked()
{
    // The editors are brought in line with the check box first, and only then does the number
    // editor get the focus. The numbering is then handed to the module once more, as if it had
    // just been chosen, unless it is empty or a bill is loading.
    UpdateNumbering();
    edDocNum->setFocus();
    const Field& numCa = DM().cdsEntry.FieldByName(QStringLiteral("NumCa"));
    if (!numCa.IsNull() && !DM().Loading)
        DM().NumCaChanged(numCa.AsInteger());
}

void TPurRequestCForm::SetLineDisplayMode(int mode)
{
    ApplyLineDisplayMode(edItShowOnly, tvItem, mode);
}

// ------------------------------------------------------------------ checks and toolbar

bool TPurRequestCForm::ValidateInput()
{
    // Checks what must be present before a save, header first and lines after. Quantities, prices
    // and units of the lines are checked by the module's Validate.
    const ClientDataSet& e = DM().cdsEntry;
    const auto missing = [&e](const char* field) {
        // A header without a row counts as missing everything, so the first message appears and
        // not a failed field access.
        const Field* f = EntryData::HasRow(e) ? e.FindField(QLatin1String(field)) : nullptr;
        return !f || f->IsNull() || f->AsString().trimmed().isEmpty();
    };
    const struct {
        bool empty;
        QWidget* editor;
        QString text;
    } checks[] = {
        {missing("DeptID"), edDept, QStringLiteral("需要选择清购部门。")},
        {missing("ProposerID"), edProposer, QStringLiteral("需要选择请购人。")},
        {missing("FTCode"), edFTCode, QStringLiteral("需要选择需求场所。")},
    };
    // All three results are known before the loop starts, but it stops at the first gap: with
    // department and plant both empty, only the department is reported, and the plant comes up at
    // the next attempt.
    for (const auto& check : checks) {
        if (!check.empty)
            continue;
        // The wait state is ended before the message appears, because the user has to answer it.
        QXDllExport::EndWait(true);
        check.editor->setFocus();
        QXUtils::ShowWarningInfo(check.text);
        return false;
    }
    if (DM().LineCount() == 0) {
        QXDllExport::EndWait(true);
        QXUtils::ShowInformation(QStringLiteral("凭证没有输入") + DM().ItemWord() + QStringLiteral("行。"));
        tvItem->setFocus();
        return false;
    }
    return true;
}

void TPurRequestCForm::PullDemand()
{
    // The plant goes into the filter of the demand picker, so without one there is nothing to
    // search for and the picker is not opened.
    if (Trimmed(DM().cdsEntry, "FTCode").isEmpty()) {
        edFTCode->setFocus();
        QXUtils::ShowInformation(QStringLiteral("请选择场所！"));
        return;
    }
    DM().PullMrpDemand();
}

void TPurRequestCForm::ListForDepartment()
{
    ListFor("DeptID", edDept, QStringLiteral("需要选择请购部门！"));
}

void TPurRequestCForm::ListForProposer()
{
    ListFor("ProposerID", edProposer, QStringLiteral("需要选择请购人！"));
}

void TPurRequestCForm::ListFor(const char* field, QWidget* editor, const QString& missing)
{
    const ClientDataSet& e = DM().cdsEntry;
    // This test also covers a header without a row, so the field read below exists and has a
    // value.
    if (Trimmed(e, field).isEmpty()) {
        editor->setFocus();
        QXUtils::ShowInformation(missing);
        return;
    }
    // Builds the condition from the field name and the whole number stored in it: department 12
    // gives "DeptID = 12". Numbers need no quotes, so this works for ID fields only.
    DM().FindWithText(QStringLiteral("%1 = %2").arg(QLatin1String(field)).arg(e.FieldByName(QLatin1String(field)).AsInteger()));
}

// ------------------------------------------------------------------ focus and layout

bool TPurRequestCForm::FocusEmptyHeader()
{
    const ClientDataSet& e = DM().cdsEntry;
    // Here a header without a row means nothing to fill in, so the result is false and the lines
    // keep the focus. ValidateInput takes the same case as missing input.
    if (!EntryData::HasRow(e))
        return false;
    const std::pair<const char*, QWidget*> editors[] = {
        {"FTCode", edFTCode}, {"DeptID", edDept}, {"ProposerID", edProposer}, {"DocDate", edDocDate}};
    for (const auto& [field, editor] : editors) {
        const Field* f = e.FindField(QLatin1String(field));
        // A field that the data set does not have is skipped, and the first empty one ends the
        // search, so the order of the table is the order in which the user is led through the
        // header.
        if (f && (f->IsNull() || f->AsString().trimmed().isEmpty())) {
            editor->setFocus();
            return true;
        }
    }
    return false;
}

void TPurRequestCForm::LineFocused()
{
    // Moving to the item code column can change the current cell and call this method again, which
    // m_lineFocusing stops.
    if (m_lineFocusing || !HasModule())
        return;
    TPurRequestDM& dm = DM();
    ClientDataSet& lines = dm.cdsItem;
    // Row changes caused by loading, by the module's own passes over the lines or by an insert in
    // progress must not move the cursor. An invisible grid is left alone as well.
    if (dm.Loading || !dm.LineEventGuard || dm.Updating() || !lines.Active() || lines.State() == platform::dsInsert ||
        !EntryData::HasRow(lines) || !tvItem->isVisible())
        return;
    const QScopedValueRollback<bool> guard(m_lineFocusing, true);
    const Field* number = lines.FindField(QStringLiteral("ItNum"));
    // Rows without a positive ItNum are not numbered lines, so the column is left as it is.
    if (number && number->AsInteger() > 0)
        FocusPartCodeColumn();
}

void TPurRequestCForm::resizeEvent(QResizeEvent* event)
{
    // The base class handles the new size first, so that the rows are fitted to the grid's final
    // height.
    TBillEntryForm::resizeEvent(event);
    FitGridRows(grdItem, lbFiller);
}

bool TPurRequestCForm::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the event here: the focus has gone to the empty header editor, and the
    // grid must not act on it as well. While a bill loads, the header may still be empty for a
    // moment, so the check is skipped.
    if (watched == tvItem && event->type() == QEvent::FocusIn && HasModule() && !DM().Loading && FocusEmptyHeader())
        return true;
    return TBillEntryForm::eventFilter(watched, event);
}
