// Sample grids and editors of platform/ui for scripts/render-ui.

#include "platform/data/ClientDataSet.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridView.h"
#include "platform/ui/tools/RenderMain.h"

#include <QFormLayout>
#include <QVBoxLayout>

using namespace platform;
using namespace platform::ui;

namespace {

// Sample rows shared by the samples; lives as long as the program.
ClientDataSet& Parts()
{
    // Filled on the first call; later calls find it active and return the same rows. The samples
    // therefore share one current record as well.
    static ClientDataSet ds(QStringLiteral("cdsParts"));
    if (!ds.Active()) {
        // The definitions come before CreateDataSet, which builds the fields from them. Their
        // order is also the order of the values passed to AppendRecord below.
        ds.GetFieldDefs().Add(QStringLiteral("PartCode"), FieldType::String, 12);
        ds.GetFieldDefs().Add(QStringLiteral("PartDesc"), FieldType::WideString, 30);
        ds.GetFieldDefs().Add(QStringLiteral("UMCode"), FieldType::String, 4);
        ds.GetFieldDefs().Add(QStringLiteral("Qty"), FieldType::Float);
        ds.GetFieldDefs().Add(QStringLiteral("Price"), FieldType::Currency);
        ds.GetFieldDefs().Add(QStringLiteral("DocDate"), FieldType::Date);
        ds.GetFieldDefs().Add(QStringLiteral("Frozen"), FieldType::Boolean);
        ds.CreateDataSet();
        const QDate day(2024, 3, 1);
        // The last name is much longer than the others, which gives a narrow column a text it has
        // to cut.
        const char* names[] = {"螺栓 M8×40", "六角螺母 M8", "平垫圈 8", "弹簧垫圈 8", "不锈钢板 2mm 这是一个很长的名称"};
        const char* units[] = {"个", "个", "片", "片", "张"};
        // For i = 2 this appends P1003 with quantity 300.5, price 37.02, date 2024-03-03 and
        // Frozen true. Frozen alternates, so both check states appear.
        for (int i = 0; i < 5; ++i)
            ds.AppendRecord({Variant(QStringLiteral("P%1").arg(1001 + i)), Variant(QString::fromUtf8(names[i])),
                             Variant(QString::fromUtf8(units[i])), Variant(100.0 * (i + 1) + 0.5),
                             Variant(Currency::FromDouble(12.34 * (i + 1))), Variant(DateTime::FromDate(day.addDays(i))),
                             Variant(i % 2 == 0)});
        // Labels are set on the fields, so this has to wait until the dataset has been created.
        ds.FieldByName(QStringLiteral("PartCode")).SetDisplayLabel(QStringLiteral("存货编码"));
        ds.FieldByName(QStringLiteral("PartDesc")).SetDisplayLabel(QStringLiteral("存货名称"));
        ds.FieldByName(QStringLiteral("UMCode")).SetDisplayLabel(QStringLiteral("单位"));
        ds.FieldByName(QStringLiteral("Qty")).SetDisplayLabel(QStringLiteral("数量"));
        ds.FieldByName(QStringLiteral("Price")).SetDisplayLabel(QStringLiteral("单价"));
        ds.FieldByName(QStringLiteral("DocDate")).SetDisplayLabel(QStringLiteral("日期"));
        ds.FieldByName(QStringLiteral("Frozen")).SetDisplayLabel(QStringLiteral("冻结"));
        // Moves to the second record, P1002, so the grids mark a row other than the first and the
        // editors show that record's values.
        ds.First();
        ds.Next();
    }
    return ds;
}

// The grid is returned without a parent; Run holds it in a unique_ptr and deletes it after saving
// the picture.
QWidget* PlainGrid()
{
    auto* grid = new Grid;
    GridView* view = grid->CreateView();
    view->SetDataSet(&Parts());
    // Creates the columns that the ColumnByFieldName calls below look up, so it must come first,
    // and after the dataset is set.
    view->CreateAllColumns();
    view->SetShowIndicator(true);
    view->SetShowFooter(true);
    view->SetCellEndEllipsis(true);
    view->ColumnByFieldName(QStringLiteral("PartDesc"))->SetWidth(120);
    GridColumn* qty = view->ColumnByFieldName(QStringLiteral("Qty"));
    qty->SetDisplayFormat(QStringLiteral(",0.00"));
    // The five sample quantities add up to 1502.5, which the footer shows in its own format, set
    // separately from that of the cells.
    qty->SetSummary(SummaryKind::Sum);
    qty->SetSummaryFormat(QStringLiteral(",0.00"));
    GridColumn* code = view->ColumnByFieldName(QStringLiteral("PartCode"));
    code->SetFixed(true);
    code->SetSummary(SummaryKind::Count);
    grid->resize(560, 200);
    return grid;
}

// Columns are created one by one here and put under a band as they are made, so each band must
// exist before its loop. Fields without a column, such as DocDate, are left out.
QWidget* BandedGrid()
{
    auto* grid = new Grid;
    BandedGridView* view = grid->CreateBandedView();
    view->SetDataSet(&Parts());
    GridBand* part = view->CreateBand(QStringLiteral("存货"));
    part->SetFixed(true);
    GridBand* amounts = view->CreateBand(QStringLiteral("数量与金额"));
    for (const char* name : {"PartCode", "PartDesc"})
        view->CreateColumn(QString::fromLatin1(name))->SetBand(part);
    for (const char* name : {"UMCode", "Qty", "Price"})
        view->CreateColumn(QString::fromLatin1(name))->SetBand(amounts);
    view->SetGridLines(GridLines::Horizontal);
    // Differs from PlainGrid on purpose of coverage: own drawing style and horizontal lines only.
    view->SetNativeStyle(false);
    grid->resize(480, 180);
    return grid;
}

// Builds the same form for both states. The flag changes the background colour and is passed to
// every editor, so the two pictures can be compared directly.
QWidget* Editors(bool readOnly)
{
    auto* form = new QWidget;
    auto* layout = new QFormLayout(form);
    // One style object is handed to all the editors, so the settings below apply to the whole
    // form.
    auto* style = new EditStyle(form);
    style->SetBorderStyle(EditBorderStyle::Single);
    style->SetButtonStyle(EditButtonStyle::Simple);
    style->SetButtonTransparency(ButtonTransparency::WhenInactive);
    style->SetHotTrack(false);
    style->SetColor(form->palette().color(readOnly ? QPalette::Button : QPalette::Base));
    style->SetBorderColor(form->palette().color(QPalette::Base));
    // The steps shared by the edits: bind to the current record, attach the style, set the state,
    // then add a row. The layout makes the editor a child of the form, which then deletes it.
    auto add = [&](const char* label, CustomEdit* e, const char* field) {
        e->SetDataBinding(&Parts(), QString::fromLatin1(field));
        e->SetStyleController(style);
        e->SetReadOnly(readOnly);
        layout->addRow(QString::fromUtf8(label), e);
    };
    add("存货编码", new ButtonEdit, "PartCode");
    add("存货名称", new TextEdit, "PartDesc");
    auto* price = new CurrencyEdit;
    // The part after the semicolon is the format for negative amounts; the sample prices are all
    // positive and use the first part.
    price->SetDisplayFormat(QStringLiteral("￥,0.00;-￥,0.00"));
    add("单价", price, "Price");
    auto* date = new DateEdit;
    add("日期", date, "DocDate");
    // Set up by hand rather than through add, because the caption belongs to the check box itself
    // and the row's label stays empty.
    auto* check = new CheckBox(QStringLiteral("冻结"));
    check->SetDataBinding(&Parts(), QStringLiteral("Frozen"));
    check->SetStyleController(style);
    check->SetReadOnly(readOnly);
    layout->addRow(QString(), check);
    form->resize(320, 180);
    return form;
}

} // namespace

int main(int argc, char** argv)
{
    // Each name becomes a file name, so two equal names would overwrite each other's picture. The
    // editor forms are wrapped in lambdas because a sample's function takes no arguments.
    return platform::ui::render::Run(argc, argv,
                                     {
                                         {QStringLiteral("ui-grid"), PlainGrid},
                                         {QStringLiteral("ui-banded-grid"), BandedGrid},
                                         {QStringLiteral("ui-editors-writable"), [] { return Editors(false); }},
                                         {QStringLiteral("ui-editors-readonly"), [] { return Editors(true); }},
                                     });
}
