/*
 * Shows the stock movements of one site as an outline, with title and subtotal rows for items and
 * warehouses. The base form loads the lines, using the site condition and the sort order set here;
 * AfterLoadData then has Outline insert the extra rows into the same data set. The DataType field
 * marks the kind of row: -1 item title, -2 warehouse title, 2 warehouse subtotal, 1 item subtotal.
 * The text hooks and the row colours both go by that value, so a new kind of row has to be added
 * in all these places.
 */
#include "modules/stockplus/InvDetailsBForm.h"

#include "controls/forms/QXFrameSettings.h"
#include "controls/widgets/QXCommon.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "framework/common/pickers/SelFTForm.h"
#include "modules/querykit/QueryTexts.h"
#include "modules/stockkit/StockBrowse.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"
#include "platform/ui/TreePopupEdit.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using platform::ui::ColumnSpec;
using querykit::FullWidthSpaces;
using querykit::Match;
using querykit::ValueTerm;

namespace {

const ColumnSpec Columns[] = {
    {"DataType", "", 200},          {"ObjCode", "类", 40, false},       {"PartCode", "存货编码", 90},
    {"ItDesc", "存货描述", 140},     {"Qty", "发生数量", 90},             {"Price", "单价", 80, false},
    {"ItTotal", "总价值", 90, false}, {"UMName", "计量单位", 60},         {"DocInvCurr", "仓库余额", 90},
    {"HappenTime", "发生日期", 80},   {"SourceName", "业务单位 / 部门", 120}, {"ObjName", "凭证类别", 90},
    {"DocNum", "凭证编号", 90},       {"WHCode", " ", 50},                 {"WHName", "发生仓库", 80},
    {"Bearing", "方向", 30, false},
};

// ObjName matches on a part of the text here, as ItDesc and SourceName do; codes and numbers have
// to match in full.
const ValueTerm ValueTerms[] = {{"PartCode", Match::Equal},  {"WHCode", Match::Equal},    {"WHName", Match::Equal},
                                {"MCCode", Match::Equal},    {"MCName", Match::Equal},    {"SerialNum", Match::Equal},
                                {"DocNum", Match::Equal},    {"ItDesc", Match::Contains}, {"SourceName", Match::Contains},
                                {"ObjName", Match::Contains}};

// Up to six decimals without trailing zeros, thousands separated: 1234.5 shows as 1,234.5. The
// part after the semicolon is for negative values.
const QString SixDecimals = QStringLiteral("#,0.######;-#,0.######");
const QString BalanceFormat = QStringLiteral(",0.######;-,0.######");

// A field that is absent and one that is null both give an empty string, so callers need no test
// of their own.
QString Text(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Null or absent gives 0, which the callers treat as an ordinary movement line.
int DataTypeOf(const ClientDataSet& ds)
{
    const Field* f = ds.FindField(QStringLiteral("DataType"));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// One inserted row before the current one: the fields given, the rest
// empty; the cursor comes back to the row it stood on.
struct Group {
    // Serves both as a snapshot of one line's names and as a running total: in and out are summed
    // only in the item and warehouse groups that Outline keeps.
    QString ftCode, whCode, whName, partCode, itDesc, umName;
    Variant partID;
    Decimal in, out;
};

void InsertRow(ClientDataSet& list, int dataType, const Group& g, bool withWarehouse, bool sums, bool atEnd)
{
    // The count grows with each inserted row, so the made-up keys differ from each other: in a
    // list of 10 lines the first title gets TTTT-11 and the next TTTT-12. The prefix sets them
    // apart from plain numbers.
    const QString id = (dataType < 0 ? QStringLiteral("TTTT-") : QStringLiteral("FFFF-")) +
                       QString::number(list.RecordCount() + 1);
    if (atEnd)
        list.Append();
    else
        list.Insert();
    // Fields that the query did not return are skipped.
    const auto set = [&](const char* name, const Variant& v) {
        if (Field* f = list.FindField(QLatin1String(name)))
            f->SetValue(v);
    };
    set("RowID", Variant(id));
    set("DataType", Variant(dataType));
    set("FTCode", Variant(g.ftCode));
    set("PartID", g.partID);
    set("PartCode", Variant(g.partCode));
    set("ItDesc", Variant(g.itDesc));
    // Item rows leave the warehouse fields empty, as they span several warehouses.
    if (withWarehouse) {
        set("WHCode", Variant(g.whCode));
        set("WHName", Variant(g.whName));
    }
    if (sums) {
        set("UMName", Variant(g.umName));
        set("InQty", g.in.ToVariant());
        set("OutQty", g.out.ToVariant());
    }
    list.Post();
    // After Post the cursor stands on the new row; one step forward brings it back to the line
    // being worked on. Without it the loop in Outline would take the inserted row for a movement.
    // An appended row has nothing after it to return to.
    if (!atEnd)
        list.Next();
}

} // namespace

TInvDetailsBForm::TInvDetailsBForm()
    : TInvLineListForm({"InvDetailsBForm", "出入库流水账查询", FormObjType, "QX_INVDetailsList", "查阅单据",
                        "查找流水账(&B) - ", "HappenDate", true, false, Columns, ValueTerms})
{
    for (const char* name : {"Price", "ItTotal"})
        if (auto* c = grdData->ColumnByFieldName(QLatin1String(name)))
            c->SetDisplayFormat(SixDecimals);
    if (auto* c = grdData->ColumnByFieldName(QStringLiteral("DocInvCurr")))
        c->SetDisplayFormat(BalanceFormat);
    // The outline column: left-aligned, no caption.
    if (auto* c = grdData->ColumnByFieldName(QStringLiteral("DataType"))) {
        c->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        c->SetCaption(QStringLiteral(" "));
    }
    // Relies on the base constructor having built plNote with a box layout, as neither the lookup
    // nor the cast is checked before use.
    auto* row = qobject_cast<QBoxLayout*>(findChild<QWidget*>(QStringLiteral("plNote"))->layout());

    // The site panel: "发生场所:", its name and the picker button.
    const stockkit::StockBrowse::SitePanel site =
        stockkit::StockBrowse::AddSitePanel(row, QStringLiteral("发生场所:"), QStringLiteral("Label1"));
    plFTLabel = site.panel;
    lbFTDesc = site.name;
    btnSelFT = site.button;
    connect(btnSelFT, &QToolButton::clicked, this, [this] { ListFormBars::Run(this, [this] { ChooseSite(); }); });

    // Titles and subtotals in their colours; the focused row in the window
    // colours.
    auto* focused = new platform::ui::GridStyle(this);
    focused->SetColor(palette().color(QPalette::Base));
    focused->SetTextColor(palette().color(QPalette::WindowText));
    // By DataType: titles (below 0) on the button face lightened by 6 times
    // the absolute value in dark blue lightened by 30 times it, subtotals
    // (above 0) lightened by 6 times the value in dark olive lightened by 10
    // times it.
    const TColor face = QXCommon::ColorToRGB(clBtnFace);
    const TColor navy = QXCommon::RGB(0x00, 0x00, 0x46), olive = QXCommon::RGB(0x64, 0x64, 0x00);
    // The styles are made once and owned by the form; the paint callback below only hands out
    // pointers to them.
    const auto style = [this, face](TColor font, int back, int fore) {
        auto* s = new platform::ui::GridStyle(this);
        s->SetColor(QXCommon::ToQColor(QXCommon::LighterColor(face, quint8(back))));
        s->SetTextColor(QXCommon::ToQColor(QXCommon::LighterColor(font, quint8(fore))));
        return s;
    };
    auto* title1 = style(navy, 6, 30);
    auto* title2 = style(navy, 12, 60);
    auto* sum1 = style(olive, 6, 10);
    auto* sum2 = style(olive, 12, 20);
    // Runs for cells of any row, so it reads DataType by row number and not from the current
    // record. The focused row wins over its type, and a null result leaves the grid's own look.
    grdData->OnGetContentStyle = [=, this](int r, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        if (!cdsData->Active())
            return nullptr;
        if (r == grdData->FocusedRow())
            return focused;
        const Field* f = cdsData->FindField(QStringLiteral("DataType"));
        const Variant v = f ? cdsData->ValueAt(r, f->Index()) : Variant();
        const int type = v.IsEmpty() ? 0 : v.ToInt();
        switch (type) {
        case -1: return title1;
        case -2: return title2;
        case 1: return sum1;
        case 2: return sum2;
        default: return nullptr;
        }
    };
}

TInvDetailsBForm::~TInvDetailsBForm() = default;

// Text for the outline column; the full-width spaces make the levels. Item titles have no indent,
// warehouse titles and item subtotals one space, warehouse subtotals and movement lines two.
QString TInvDetailsBForm::DataTypeText(const ClientDataSet& ds)
{
    switch (DataTypeOf(ds)) {
    case 1: return FullWidthSpaces(1) + Text(ds, "PartCode") + QStringLiteral(" - 小　　计");
    case 2:
        return FullWidthSpaces(2) + Text(ds, "WHCode") + QStringLiteral(" - ") + Text(ds, "WHName") +
               QStringLiteral(" - 小　　计");
    case -2: return FullWidthSpaces(1) + Text(ds, "WHCode") + QStringLiteral(" - ") + Text(ds, "WHName");
    case -1: return Text(ds, "PartCode") + QStringLiteral(" - ") + Text(ds, "ItDesc");
    default: return FullWidthSpaces(2) + Text(ds, "SourceName");
    }
}

// Puts the direction before the number: Bearing "-" with a quantity of 1234.5 gives "出 1,234.5" in
// the balance format, which stands in when no quantity format is set.
QString TInvDetailsBForm::QtyText(const ClientDataSet& ds, const QString& quantityFormat)
{
    QString number;
    if (const Field* f = ds.FindField(QStringLiteral("Qty")); f && !f->IsNull())
        number = platform::FieldFormat::FormatFloat(quantityFormat.isEmpty() ? BalanceFormat : quantityFormat, f->AsFloat());
    return (Text(ds, "Bearing") == u"-" ? QStringLiteral("出 ") : QStringLiteral("入 ")) + number;
}

// Walks the sorted lines once and inserts rows at each change of group. For item P1 with lines in
// warehouses A, A, B and item P2 in A the result is: title P1, title A, two lines, subtotal A,
// title B, one line, subtotal B, subtotal P1, title P2, title A, one line, subtotal A, subtotal
// P2. Lines of one group have to be adjacent, or the group would appear twice.
void TInvDetailsBForm::Outline(ClientDataSet& list, const QString& site)
{
    if (!list.Active() || list.IsEmpty())
        return;
    // InsertRow writes into these fields, so the read-only mark has to go first.
    for (int i = 0; i < list.FieldCount(); ++i)
        list.Fields(i).SetReadOnly(false);
    const int current = list.RecNo();
    const bool logging = list.LogChanges();
    // The inserted rows are for display, so they are kept out of the change log; the former
    // setting is put back at the end.
    list.SetLogChanges(false);
    Group item, warehouse;
    bool first = true;
    list.First();
    while (!list.Eof()) {
        Group row;
        row.ftCode = Text(list, "FTCode");
        row.whCode = Text(list, "WHCode");
        row.whName = Text(list, "WHName");
        row.partCode = Text(list, "PartCode");
        row.itDesc = Text(list, "ItDesc");
        row.umName = Text(list, "UMName");
        row.partID = list.FieldByName(QStringLiteral("PartID")).Value();
        const bool newItem = first || row.partID.ToString() != item.partID.ToString();
        // A new item also opens a new warehouse group, even when the warehouse code stays the
        // same, so totals do not run across items.
        const bool newWarehouse = newItem || row.whCode != warehouse.whCode || row.ftCode != warehouse.ftCode;
        if (first) {
            InsertRow(list, -1, row, false, false, false);
            InsertRow(list, -2, row, true, false, false);
            item = warehouse = row;
            first = false;
        } else {
            // Closing goes from the inside out, warehouse before item, and opening the other way
            // round. The old groups have to be written before item and warehouse are replaced by
            // the new line.
            if (newWarehouse)
                InsertRow(list, 2, warehouse, true, true, false);
            if (newItem) {
                InsertRow(list, 1, item, false, true, false);
                InsertRow(list, -1, row, false, false, false);
                // The new line's totals are still zero, so this assignment also restarts the sums.
                item = row;
            }
            if (newWarehouse) {
                InsertRow(list, -2, row, true, false, false);
                warehouse = row;
            }
        }
        // Added after the group change is dealt with, so the line counts towards its own group and
        // not the one just closed.
        const Decimal in = Decimal::FromVariant(list.FieldByName(QStringLiteral("InQty")).Value());
        const Decimal out = Decimal::FromVariant(list.FieldByName(QStringLiteral("OutQty")).Value());
        item.in += in;
        item.out += out;
        warehouse.in += in;
        warehouse.out += out;
        list.Next();
    }
    warehouse.ftCode = site;
    // The loop closes a group only when the next one begins, so the last warehouse and item are
    // closed here, at the end of the list.
    InsertRow(list, 2, warehouse, true, true, true);
    InsertRow(list, 1, item, false, true, true);
    list.SetLogChanges(logging);
    // Restores the row number, not the record: number 1 is now the first item's title. The lower
    // bound covers a list that had no current row.
    list.SetRecNo(qMax(1, current));
}

void TInvDetailsBForm::PrepareModule(bool& canShow)
{
    TopCount = QXFrame::CFindTopCount;
    ShowTop(edTop, TopCount);
    DefaultOrder = QStringLiteral("ORDER BY HappenTime, CalID, InOutID");
    // The site has to be known before the base's PrepareModule, because LineCondition reads it for
    // the query.
    m_site = QXDllExport::SysValues.FTCode;
    SetSite(m_site);
    TInvLineListForm::PrepareModule(canShow);
    SetTitle(QStringLiteral("出入库流水账"));
}

QString TInvDetailsBForm::LineCondition() const
{
    // Quotes in the code are doubled to keep the SQL literal whole: A'1 becomes 'A''1'. The copy
    // is needed because replace changes the string in place.
    return QStringLiteral(" AND FTCode = '") + QString(m_site).replace(u'\'', QStringLiteral("''")) + u'\'';
}

void TInvDetailsBForm::SetSite(const QString& code)
{
    m_site = code;
    lbFTDesc->setText(stockkit::StockBrowse::SiteName(code));
}

void TInvDetailsBForm::ChooseSite()
{
    // The picker is created on first use and kept for later calls; cancelling it leaves site and
    // list as they were.
    if (!m_sitePicker)
        m_sitePicker = TQXCustomForm::Create<TSelFTForm>(this);
    if (m_sitePicker->exec() != QDialog::Accepted)
        return;
    m_site = m_sitePicker->FTCode;
    lbFTDesc->setText(m_sitePicker->FTName);
    LoadData(true);
}

// Outline compares each line only with the group before it, so equal items, sites and warehouses
// have to come together. The sort is set anew on each load, so an earlier SortText does not carry
// over.
void TInvDetailsBForm::LoadData(bool reload)
{
    // With DefaultOrder: by item, site, warehouse and time.
    SortText = QStringLiteral("ORDER BY PartCode, FTCode, WHCode");
    TInvLineListForm::LoadData(reload);
}

// The base step comes first, then the outline rows, so the hooks set last serve movement lines and
// inserted rows alike.
void TInvDetailsBForm::AfterLoadData()
{
    TInvLineListForm::AfterLoadData();
    Outline(*cdsData, m_site);
    // The hook changes only the displayed text; the stored number stays readable for DataTypeOf
    // and the row colours.
    if (Field* f = cdsData->FindField(QStringLiteral("DataType")))
        f->OnGetText = [this](Field&, QString& text, bool) { text = DataTypeText(*cdsData); };
    // The quantity format is read each time a text is asked for, not fixed when the hook is set.
    if (Field* f = cdsData->FindField(QStringLiteral("Qty")))
        f->OnGetText = [this](Field&, QString& text, bool) { text = QtyText(*cdsData, QXDllExport::SysDecimal.QuantitiesFormat); };
}
