// TApsMpsCForm: the schedule's header, toolbar and line grid, the line
// cells' hand-over to the module and the plan-change guards.

#include "modules/scheduleboard/ApsMpsCForm.h"

#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "documents/stock/ProdBillForm.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "modules/scheduleboard/ApsMpsDM.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

using EntryData::IsOneOf;
using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::CheckBox;
using platform::ui::GridColumn;
using platform::ui::LookupComboBox;

namespace {

// Builds the schedule's entry form and connects its controls to a TApsMpsDM, which holds the data
// and the rules. The constructor creates the data module first, then header and grids, then the
// lists and cell hooks that need both. Typed cells, cell buttons and toolbar commands are handed
// to the module, and UpdateState afterwards brings the buttons into line with the module's state.
// One column table serves the editable line grid and the read-only summary grid.
struct LineColumn {
    const char* field;
    const char16_t* caption;
    int width;
};

// Both grids create their columns in this order. ReadOnlyColumn and ButtonColumn test the same
// field names, so a renamed field has to be followed up there.
const LineColumn LineColumns[] = {
    {"DocIt", u"", 40},            {"ItNum", u"＃", 36},              {"ItStatus", u"行状态", 60},
    {"PartCode", u"存货编码", 100}, {"MCName", u"分类", 80},            {"ItDesc", u"存货描述", 150},
    {"Marque", u"规格型号", 90},    {"FTCode", u"生产场所", 70},        {"CustCode", u"客户代码", 80},
    {"CustName", u"客户名称", 120}, {"VendeeNum", u"客户货号", 80},     {"VerNo", u"版本", 60},
    {"DefProp0", u"属性 0", 70},   {"DefProp1", u"属性 1", 70},       {"DefProp2", u"属性 2", 70},
    {"DefProp3", u"属性 3", 70},   {"DefProp4", u"属性 4", 70},       {"DefProp5", u"属性 5", 70},
    {"DefProp6", u"属性 6", 70},   {"DefProp7", u"属性 7", 70},       {"DefProp8", u"属性 8", 70},
    {"DefProp9", u"属性 9", 70},   {"DemPack", u"需求辅助量", 75},     {"DemQty", u"需求数量", 75},
    {"PackQty", u"辅助数量", 70},   {"PackUMName", u"辅助单位", 64},    {"PackUMRate", u"每辅助单位数量", 96},
    {"Qty", u"数量", 80},           {"UMName", u"计量单位", 64},        {"DemDate", u"需求日期", 85},
    {"PlanEnd", u"预订完工", 85},   {"WorkPack", u"在制品辅助量", 80},   {"WorkQty", u"在制品数量", 80},
    {"CompPack", u"入库辅助量", 75}, {"CompQty", u"入库数量", 75},       {"Project", u"工程项目", 80},
    {"SPCode", u"销售员代码", 80},  {"SPName", u"销售员", 70},          {"BaseType", u"基础凭证类别", 80},
    {"BaseRef", u"基础凭证参考", 100}, {"FreeTxt", u"自由文本", 100},    {"TargetType", u"目标凭证类别", 80},
    {"TargetRef", u"目标凭证参考", 100}, {"ShipDays", u"验货天数", 60},  {"TipInfo", u"系统提示", 120},
    {"LBPartCode", u"主材规格", 90}, {"LBDemPack", u"主材需求辅助量", 90}, {"LBDemQty", u"主材需求数量", 90}};

// These cells cannot be typed into in the line grid. The module fills several of them itself, such
// as DemPack and DemQty when an order line is taken over.
bool ReadOnlyColumn(const QString& field)
{
    return IsOneOf(field, {"DocIt", "ItNum", "ItStatus", "MCName", "UMName", "DemPack", "DemQty", "CompPack", "CompQty",
                           "BaseType", "BaseRef", "TargetType", "TargetRef"});
}

// BaseRef and UMName are in this list and in the read-only one: their cells take no typing, and
// the button is the way to change them. The prefix test covers DefProp0 to DefProp9 at once.
bool ButtonColumn(const QString& field)
{
    return IsOneOf(field, {"PartCode", "CustCode", "SPCode", "BaseRef", "UMName", "PackUMName"}) || field.startsWith(u"DefProp");
}

} // namespace

TApsMpsCForm::TApsMpsCForm(QWidget* parent) : TBillEntryForm(parent)
{
    setObjectName(QStringLiteral("ApsMpsCForm"));
    SetTitle(QStringLiteral("主生产计划"));
    resize(960, 600);
    // The module has to exist before anything below, because the header and the grids bind to its
    // data sets through DM().
    CreateDataModule<TApsMpsDM>();

    QVBoxLayout* layout = MainLayout();
    QHBoxLayout* bar = BuildToolbar(layout);
    const auto button = [&](const char* name, const QString& caption, int width) { return ToolButton(bar, name, caption, width); };
    sbImport = button("sbImport", QStringLiteral("待下订单..."), 90);
    sbUnapproved = button("sbUnapproved", QStringLiteral("未审计划..."), 90);
    sbPlanChange = button("sbPlanChange", QStringLiteral("计划变更"), 80);
    sbUnapproved->setEnabled(false);
    bar->addStretch(1);
    const auto run = [this](const std::function<void()>& action) { ListFormBars::Run(this, action); };
    // UpdateState follows the import because the new lines and the changed document type can alter
    // what is allowed. An error thrown by the import skips it.
    connect(sbImport, &TQXSpeedButton::OnClick, this, [this, run] { run([this] { DM().ImportOrderLines(); UpdateState(); }); });
    connect(sbPlanChange, &TQXSpeedButton::OnClick, this, [this, run] { run([this] { DM().BeginPlanChange(); UpdateState(); }); });

    // The order matters: BuildLines creates tvItem, which BindLists and ApplyLineDisplayMode then
    // use, and BuildHeader creates the editors that BindLists fills.
    BuildHeader(layout);
    BuildLines(layout);
    BindLists();
    HookLineFields();
    ApplyLineDisplayMode(edItShowOnly, tvItem, 1);
    SetFirstControl(edDocType);
}

TApsMpsDM& TApsMpsCForm::DM() const
{
    // The cast is unchecked and relies on the constructor having created a TApsMpsDM; before that
    // point DM() must not be called.
    return static_cast<TApsMpsDM&>(*DataModule());
}

void TApsMpsCForm::BuildHeader(QVBoxLayout* layout)
{
    ClientDataSet& e = DM().cdsEntry;
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("plHeader"));
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    for (int c : {1, 3})
        grid->setColumnMinimumWidth(c, 220);
    const auto label = [header](const QString& text, const char* name) { return HeaderLabel(header, text, name); };
    const auto lookup = [this, header](const char* name, const char* field) { return HeaderLookup(header, name, field); };
    edDocType = lookup("edDocType", "DocType");
    edDocDate = HeaderDateEdit(header);
    cbHandWrtten = new CheckBox(QStringLiteral("手工编号"), header);
    cbHandWrtten->setObjectName(QStringLiteral("cbHandWrtten"));
    cbHandWrtten->SetDataBinding(&e, QStringLiteral("HandWrtten"));
    lbNumCa = label(QStringLiteral("序列"), "lbNumCa");
    edNumCa = lookup("edNumCa", "NumCa");
    edDocNum = HeaderText(header, "edDocNum", "DocNum");
    // This editor is given no field, so the chosen display mode is a setting of the view and is
    // not stored with the schedule.
    edItShowOnly = lookup("edItShowOnly", nullptr);
    QXFrame::SetTag(edItShowOnly, 1);
    edRemark = HeaderText(header, "edRemark", "Remark");
    auto* number = new QHBoxLayout;
    number->setSpacing(6);
    number->addWidget(edDocNum, 1);
    number->addWidget(cbHandWrtten);
    grid->addWidget(label(QStringLiteral("计划类型"), "lbDocType"), 0, 0);
    grid->addWidget(edDocType, 0, 1);
    grid->addWidget(label(QStringLiteral("计划日期"), "lbDocDate"), 1, 0);
    grid->addWidget(edDocDate, 1, 1);
    grid->addWidget(label(QStringLiteral("内容列显示为"), "lbItShowOnly"), 2, 0);
    grid->addWidget(edItShowOnly, 2, 1);
    grid->addWidget(lbNumCa, 0, 2);
    grid->addWidget(edNumCa, 0, 3);
    grid->addWidget(label(QStringLiteral("编号"), "lbDocNum"), 1, 2);
    grid->addLayout(number, 1, 3);
    grid->addWidget(label(QStringLiteral("备注"), "lbRemark"), 2, 2);
    grid->addWidget(edRemark, 2, 3);
    // Column 4 holds no control and takes the spare width, which keeps the editors from stretching
    // on a wide window.
    grid->setColumnStretch(4, 1);
    layout->addWidget(header);
    connect(cbHandWrtten, &CheckBox::EditValueChanged, this, [this] { UpdateNumberEditors(lbNumCa, edNumCa, edDocNum); });
    connect(edNumCa, &LookupComboBox::EditValueChanged, this, [this] {
        const Field& numCa = DM().cdsEntry.FieldByName(QStringLiteral("NumCa"));
        // The editor's value also changes while a stored schedule is being loaded. The Loading
        // test keeps that from being taken for a user's choice of a new series, and a cleared
        // series is ignored.
        if (!numCa.IsNull() && !DM().Loading)
            DM().NumCaChanged(numCa.AsInteger());
    });
    connect(edItShowOnly, &LookupComboBox::EditValueChanged, this, [this] {
        // An emptied editor falls back to mode 1, the mode the constructor starts with.
        ApplyLineDisplayMode(edItShowOnly, tvItem, edItShowOnly->EditValue().IsEmpty() ? 1 : edItShowOnly->EditValue().ToInt());
    });
}

void TApsMpsCForm::BuildLines(QVBoxLayout* layout)
{
    // With lines set to false, as for the summary, the columns are all read-only and get no
    // buttons. With true, Qty can be edited while ItStatus cannot.
    const auto makeColumns = [this](platform::ui::GridView* view, bool lines) {
        for (const LineColumn& c : LineColumns) {
            const QString field = QLatin1String(c.field);
            GridColumn* column = AddLineColumn(view, c.field, c.caption, c.width);
            // DocIt has no caption and is kept in the grid as a hidden column.
            column->SetVisible(field != QLatin1String("DocIt"));
            column->SetReadOnly(!lines || ReadOnlyColumn(field));
            if (lines && ButtonColumn(field))
                AddLineButton(column, [this, field] { LineButtonClicked(field); });
        }
    };
    pcItems = new QTabWidget(this);
    pcItems->setObjectName(QStringLiteral("pcItems"));
    grdItem = new platform::ui::Grid(pcItems);
    grdItem->setObjectName(QStringLiteral("grdItem"));
    tvItem = grdItem->CreateView();
    tvItem->setObjectName(QStringLiteral("tvItem"));
    QXFrame::SetTag(tvItem, 1);
    tvItem->SetDataSet(&DM().cdsItem);
    makeColumns(tvItem, true);
    pcItems->addTab(grdItem, QStringLiteral("内容"));
    tvSum = AddSummaryPage(pcItems, [&makeColumns](platform::ui::GridView* view) { makeColumns(view, false); });
    // The focused summary row is drawn bold.
    auto* bold = new platform::ui::GridStyle(tvSum);
    QFont font = tvSum->font();
    font.setBold(true);
    bold->SetFont(font);
    tvSum->OnGetContentStyle = [this, bold](int row, const GridColumn*) {
        // RecNo counts from 1 and grid rows from 0: with RecNo 3, row 2 is bold. Other rows return
        // null and keep the normal style.
        return row == DM().cdsSum.RecNo() - 1 ? bold : nullptr;
    };
    layout->addWidget(pcItems, 1);
    AttachGrid(grdItem);
    SetItemView(tvItem);
}

// Runs in the constructor and again in PrepareModule, so whatever is added here must stand being
// bound twice.
void TApsMpsCForm::BindLists()
{
    TApsMpsDM& dm = DM();
    BindList(edDocType, &dm.cdsDocType, "DocType", "DocDesc");
    BindList(edNumCa, &dm.cdsNumCa, "NumCa", "NumDesc");
    BindList(edItShowOnly, &dm.cdsItShow, "ItShow", "ItShowDesc");
    platform::ui::SetListColumn(tvItem->ColumnByFieldName(QStringLiteral("FTCode")), ShellList(QStringLiteral("Plant")),
                                "FTCode", "FTName");
    platform::ui::SetListColumn(tvItem->ColumnByFieldName(QStringLiteral("Project")), ShellList(QStringLiteral("Project")),
                                "ProjCode", "ProjTitle");
}

void TApsMpsCForm::HookLineFields()
{
    ClientDataSet& lines = DM().cdsItem;
    // The hooks are set in AfterOpen so that they are put on the fields again each time the lines
    // are opened.
    lines.AfterOpen = [this](ClientDataSet& ds) {
        TApsMpsDM& dm = DM();
        // The handlers hold the module by reference and pass value, error text and error flag
        // through, so the module can refuse an entry by setting them.
        HookItemLineCells(ds, {{"Qty", [&dm](Variant& v, QString& t, bool& e) { dm.QtyChanged(v, t, e); }},
                               {"PackQty", [&dm](Variant& v, QString& t, bool& e) { dm.PackQtyChanged(v, t, e); }},
                               {"PackUMRate", [&dm](Variant& v, QString& t, bool& e) { dm.PackUMRateEntered(v, t, e); }},
                               {"PartCode", [&dm](Variant& v, QString& t, bool& e) { dm.PartCodeEntered(v, t, e); }},
                               {"CustCode", [&dm](Variant& v, QString& t, bool& e) { dm.LineCustCodeEntered(v, t, e); }},
                               {"SPCode", [&dm](Variant& v, QString& t, bool& e) { dm.LineEmpCodeEntered(v, t, e); }}});
        if (Field* f = ds.FindField(QStringLiteral("ItStatus")))
            f->OnGetText = [](Field& field, QString& text, bool displayText) {
                // Only the displayed text is translated. Any other request gets the stored code,
                // so "N" stays "N" for code that reads or edits the value.
                text = displayText ? LineStateText(field.AsString()) : field.AsString();
            };
    };
    // If the lines are already open the event has been missed, so the handler is called once by
    // hand.
    if (lines.Active())
        lines.AfterOpen(lines);
}

QString TApsMpsCForm::LineStateText(const QString& state)
{
    // Uses the production bill's texts, so a changed wording there shows up in this form too.
    return TProdBillMForm::LineStateText(state);
}

void TApsMpsCForm::LineButtonClicked(const QString& field)
{
    TApsMpsDM& dm = DM();
    if (field == QLatin1String("PartCode")) {
        // The same test as in the module's PartCodeEntered. A button click has no error text to
        // fill in, so the refusal is thrown instead.
        if (!dm.LineItemChangeable())
            throw platform::Error(QStringLiteral("计划变更不可以改变存货编码。"));
        // The empty first argument means nothing was typed; the condition limits the choice to
        // items made in-house, as for typed codes.
        dm.FindItems(QString(), QStringLiteral("IsMake = 1"));
    } else if (field == QLatin1String("CustCode")) {
        dm.PickLineCustomer(QString(), QString(), false);
    } else if (field == QLatin1String("SPCode")) {
        dm.PickEmployee(QString());
    } else if (field == QLatin1String("BaseRef")) {
        dm.LinkOrderLine();
    } else if (field == QLatin1String("UMName")) {
        dm.ChangeLineUnit();
    } else if (field == QLatin1String("PackUMName")) {
        dm.ChangePackUnit();
    } else if (field.startsWith(u"DefProp")) {
        // The field name is passed on because one branch serves all ten property columns.
        dm.PickPropValue(field);
    }
    // Reached after a finished pick or a cancelled one, but not after an error.
    UpdateState();
}

void TApsMpsCForm::PrepareModule(bool& canShow)
{
    SetObjType(TApsMpsDM::ObjType);
    TBillEntryForm::PrepareModule(canShow);
    const QString quantityFormat = QXDllExport::SysDecimal.QuantitiesFormat;
    for (const char* name : {"DemPack", "DemQty", "PackQty", "Qty", "WorkPack", "WorkQty", "CompPack", "CompQty"})
        if (GridColumn* c = tvItem->ColumnByFieldName(QLatin1String(name)); c && !quantityFormat.isEmpty())
            c->SetDisplayFormat(quantityFormat);
    // The lists are bound once the base class has prepared the module, and UpdateState comes last
    // so that it judges the prepared state.
    BindLists();
    UpdateState();
}

void TApsMpsCForm::UpdateState()
{
    TBillEntryForm::UpdateState();
    // While the constructor is still running, the module or the buttons may not exist yet; the
    // rest is then left to a later call.
    if (!HasModule() || !sbImport)
        return;
    const TApsMpsDM& dm = DM();
    // The plan-change test is needed beside the state code, because the module reports state 1
    // during a plan change as well.
    sbImport->setEnabled(EditMode() == emInsert && dm.StateCode() == 1 && !dm.PlanChange());
    sbPlanChange->setEnabled(dm.CanBeginPlanChange());
    // Set after the base class has updated the editors: the display mode touches no data, so it
    // stays usable on a locked schedule.
    edItShowOnly->SetReadOnly(false);
    UpdateNumberEditors(lbNumCa, edNumCa, edDocNum);
}

// Modes other than "B" go on unchanged, for example the "C" that the list sends for a new
// schedule. Key name and value are passed through in both cases.
void TApsMpsCForm::SetModuleParams(const QString& mode, const QString& keyName, const platform::Variant& value)
{
    // The list's edit sends "B" with the schedule: opened as on "O".
    TBillEntryForm::SetModuleParams(mode == QLatin1String("B") ? QStringLiteral("O") : mode, keyName, value);
}
