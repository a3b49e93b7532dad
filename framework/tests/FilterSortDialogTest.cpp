// The filter and the sort dialogs on a recording server: the catalogue
// request, the rows they offer and keep, and the texts they build.

#include "framework/SetOrderByForm.h"
#include "framework/SetWhereForm.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "testing/TestServer.h"
#include "platform/data/Field.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QKeyEvent>
#include <memory>

using frameworktest::ErrorOf;
using frameworktest::RecordingServer;
using platform::ClientDataSet;
using platform::DataPacket;
using platform::FieldType;
using platform::Variant;

namespace {

// A catalogue answer with the given (ColumnName, Caption) rows.
DataPacket Catalogue(const QList<std::pair<QString, QString>>& columns)
{
    // The records differ in column name and caption alone; the object name and show number are
    // constant, so tests control just what the dialog offers.
    ClientDataSet ds;
    ds.AddField(QStringLiteral("DataObject"), FieldType::String, 60);
    ds.AddField(QStringLiteral("ShowNo"), FieldType::String, 10);
    ds.AddField(QStringLiteral("ColumnName"), FieldType::String, 60);
    ds.AddField(QStringLiteral("Caption"), FieldType::String, 100);
    ds.CreateDataSet();
    for (const auto& [name, caption] : columns)
        ds.AppendRecord({Variant(QStringLiteral("QX_Test")), Variant(QStringLiteral("0")), Variant(name), Variant(caption)});
    // Merges the appended records into the base data, so the packet looks like a server's answer
    // and not like pending inserts.
    ds.MergeChangeLog();
    return ds.Data();
}

// The list the conditions are checked against.
struct ListData {
    // Carries one field per kind of literal the filter can build. No record is added, because the
    // conditions depend on the field types and not on data.
    ClientDataSet ds;
    ListData()
    {
        ds.SetProviderName(QStringLiteral("QX_Test"));
        ds.AddField(QStringLiteral("PartCode"), FieldType::String, 30);
        ds.AddField(QStringLiteral("Qty"), FieldType::Integer);
        ds.AddField(QStringLiteral("Price"), FieldType::Currency);
        ds.AddField(QStringLiteral("Rate"), FieldType::Float);
        ds.AddField(QStringLiteral("Closed"), FieldType::Boolean);
        ds.AddField(QStringLiteral("DocDate"), FieldType::Date);
        ds.AddField(QStringLiteral("InTime"), FieldType::Time);
        ds.AddField(QStringLiteral("Stamp"), FieldType::DateTime);
        ds.AddField(QStringLiteral("Memo"), FieldType::String, 200);
        ds.AddField(QStringLiteral("Amount"), FieldType::FMTBcd, 2);
        ds.CreateDataSet();
    }
};

// "Extra" has no field in ListData, so it leads to the case where a column is offered but its type
// is unknown.
const QList<std::pair<QString, QString>> FilterColumns = {
    {"PartCode", "存货编码"}, {"Qty", "数量"},     {"Price", "单价"},   {"Rate", "比率"},
    {"Closed", "关闭"},       {"DocDate", "日期"}, {"InTime", "时间"},  {"Stamp", "时刻"},
    {"Memo", "备注"},         {"Amount", "金额"},  {"Extra", "其他"},
};

// Holds bare pointers to UTF-8 text, which is fine for string literals because they live as long
// as the program.
struct Row {
    const char* column;
    const char* relation;
    const char* value;
};

// Overwrites rows from the top and leaves the rows below as they were, so a shorter second call
// does not clear earlier conditions. The column is set before the relation, because choosing a
// column fills an empty relation with "="; in the other order a case with an empty relation could
// not be entered.
void SetRows(TSetWhereForm& form, const QList<Row>& rows)
{
    ClientDataSet* d = form.cdsData();
    d->First();
    for (const Row& r : rows) {
        d->Edit();
        d->FieldByName(QStringLiteral("FieldName")).SetAsString(QString::fromUtf8(r.column));
        d->FieldByName(QStringLiteral("IFValue")).SetAsString(QString::fromUtf8(r.relation));
        d->FieldByName(QStringLiteral("Value")).SetAsString(QString::fromUtf8(r.value));
        d->Post();
        d->Next();
    }
}

// Leaves the cursor at the end of the dataset, so a caller that needs a certain record must move
// there again. An empty row reads as separators alone: "|" for two fields, "||" for three, "|||"
// for four.
QStringList RowTexts(ClientDataSet* d, const QStringList& fields)
{
    QStringList out;
    for (d->First(); !d->Eof(); d->Next()) {
        QStringList cells;
        for (const QString& f : fields)
            cells << d->FieldByName(f).AsString();
        out << cells.join(u'|');
    }
    return out;
}

// Sends the key to the focused widget, as a real key press would go, and to the form when nothing
// has focus. sendEvent returns after the event is handled, so the result can be checked at once
// and the event may live on the stack.
void PressEscape(QWidget* form)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

} // namespace

// ---------------------------------------------------------------- filter

TEST(SetWhereForm, CatalogueRequestAndDefaults)
{
    RecordingServer server;
    server.records = Catalogue(FilterColumns);
    ListData list;
    TSetWhereForm form(nullptr, &server);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("筛选"));
    EXPECT_EQ(form.lbTitle->text(), QStringLiteral(" 筛选"));
    // The relations and the empty rows exist right after construction, before a list is assigned
    // or PrepareShow is called.
    EXPECT_EQ(form.cdsIF()->RecordCount(), 10);
    EXPECT_EQ(form.cdsData()->RecordCount(), 13);

    form.ListDataSet = &list.ds;
    form.PrepareShow();
    // PrepareShow has filled both numbers with "0"; the request below already uses that default.
    EXPECT_EQ(form.LayoutNo, QStringLiteral("0"));
    EXPECT_EQ(form.ShowNo, QStringLiteral("0"));
    EXPECT_EQ(server.lastCommandText,
              QStringLiteral("WHERE DataObject = 'QX_Test' AND ShowNo = '0' AND FindTag = True ORDER BY Index"));

    // DataObject wins over the dataset; a quote in a name cannot end the literal.
    form.DataObject = QStringLiteral("QX_O'Brien");
    form.ShowNo = QStringLiteral("2");
    form.PrepareShow();
    EXPECT_EQ(server.lastCommandText,
              QStringLiteral("WHERE DataObject = 'QX_O''Brien' AND ShowNo = '2' AND FindTag = True ORDER BY Index"));

    // Neither: the provider of the grid view's dataset.
    form.DataObject.clear();
    form.ListDataSet = nullptr;
    // With no object name, no dataset and no grid view the name is empty, not an error.
    EXPECT_EQ(form.GetDataObjectName(), QString());
    platform::ui::GridView view;
    view.SetDataSet(&list.ds);
    form.ListGridView = &view;
    EXPECT_EQ(form.GetDataObjectName(), QStringLiteral("QX_Test"));
    view.SetDataSet(nullptr);
}

TEST(SetWhereForm, BuildsConditions)
{
    // One text serves both outcomes: the expected condition, or the message when error is true.
    struct Case {
        QList<Row> rows;
        const char* where;   // or the error
        bool error = false;
    };
    // The texts are compared exactly, so blanks count: a quoted literal follows two blanks, a bare
    // number one, and IS NULL ends with a blank. LLike puts the percent sign behind the value,
    // RLike before it and Like on both sides, so "A0" with LLike gives 'A0%'. Number fields take
    // the value as typed, after a check.
    const Case cases[] = {
        {{}, ""},
        {{{"PartCode", "LLike", "A0"}, {"Qty", ">=", "5"}, {"Memo", "IS NULL", ""}},
         "PartCode Like  'A0%' AND Qty >= 5 AND Memo IS NULL "},
        // A column with "=" and no value is skipped; blanks around values go.
        {{{"PartCode", "=", "  "}, {"PartCode", "Like", " B "}, {"PartCode", "RLike", "x"}},
         "PartCode Like  '%B%' AND PartCode Like  '%x'"},
        {{{"", "=", "1"}, {"Qty", "", "1"}, {"Memo", "=", "O'Neil"}}, "Memo =  'O''Neil'"},
        {{{"Memo", "Like", "a'b"}}, "Memo Like  '%a''b%'"},
        {{{"Price", "<>", "12.50"}, {"Rate", "<", "-1e3"}}, "Price <> 12.50 AND Rate < -1e3"},
        {{{"Closed", "=", "yes"}, {"Closed", "=", "No"}, {"Closed", "<>", "是"}, {"Closed", "=", "false"}},
         "Closed = 1 AND Closed = 0 AND Closed <> 1 AND Closed = 0"},
        {{{"Closed", "Like", "T"}}, "Closed Like  '%1%'"},
        // A catalogue column the list lacks is compared as text.
        {{{"Extra", "=", "12a"}, {"Extra", ">", "5"}}, "Extra =  '12a' AND Extra >  '5'"},
        // Dates: ISO literals for comparisons, as typed for Like and for a
        // date-only value that reads as no date.
        {{{"DocDate", ">=", "2013/5/3"}, {"DocDate", "<", "2013-06-01"}},
         "DocDate >=  '2013-05-03' AND DocDate <  '2013-06-01'"},
        {{{"DocDate", "=", "soon"}, {"DocDate", "Like", "2013/5"}}, "DocDate =  'soon' AND DocDate Like  '%2013/5%'"},
        {{{"Stamp", "<=", "2013/5/3 8:05"}, {"InTime", ">", "8:30"}},
         "Stamp <=  '2013-05-03 08:05:00' AND InTime >  '08:30:00'"},
        {{{"Amount", "=", "abc"}}, "Amount =  'abc'"},
        // Errors name the row.
        {{{"PartCode", "=", "a"}, {"Qty", "=", "12a"}}, "第 2 行筛选值为无效整数。", true},
        {{{"Qty", "=", "1.5"}}, "第 1 行筛选值为无效整数。", true},
        {{{"Memo", "=", "a"}, {"Memo", "=", "b"}, {"Rate", ">", "1,5"}}, "第 3 行筛选值为无效浮点数。", true},
        {{{"Closed", "=", "2"}}, "第 1 行筛选值为无效布尔值。", true},
        {{{"Stamp", "=", "2013-13-45"}}, "第 1 行筛选值为无效日期数据。", true},
        {{{"InTime", "Like", "soon"}}, "第 1 行筛选值为无效日期数据。", true},
    };
    RecordingServer server;
    server.records = Catalogue(FilterColumns);
    ListData list;
    // Every case gets a new form, so no rows or pending changes carry over; the server and the
    // list are shared because their content does not change here.
    for (const Case& c : cases) {
        TSetWhereForm form(nullptr, &server);
        form.ListDataSet = &list.ds;
        form.PrepareShow();
        SetRows(form, c.rows);
        // A marker that must survive a failed build and be replaced by a successful one, even when
        // the new text is empty.
        form.WhereText = QStringLiteral("kept");
        const QString error = ErrorOf([&] { form.BuildWhereText(); });
        if (c.error) {
            EXPECT_EQ(error, QString::fromUtf8(c.where));
            EXPECT_EQ(form.WhereText, QStringLiteral("kept"));
            EXPECT_GT(form.cdsData()->ChangeCount(), 0) << "the rows stay as typed";
        } else {
            EXPECT_EQ(error, QString());
            EXPECT_EQ(form.WhereText, QString::fromUtf8(c.where)) << c.where;
            // A successful build takes the typed rows into the base data. That is what a later
            // PrepareShow returns to, so cancelling loses just the edits made since the last OK.
            EXPECT_EQ(form.cdsData()->ChangeCount(), 0);
        }
    }
}

// BuildWhereText acts as the point of acceptance and PrepareShow as the reset. The second half
// changes the catalogue between two openings, so accepted rows can refer to a column that is no
// longer offered.
TEST(SetWhereForm, CancelIsUndoneAndStaleRowsMoveToTheEnd)
{
    RecordingServer server;
    server.records = Catalogue(FilterColumns);
    ListData list;
    TSetWhereForm form(nullptr, &server);
    form.ListDataSet = &list.ds;
    form.PrepareShow();
    SetRows(form, {{"PartCode", "=", "A"}, {"Memo", "Like", "x"}, {"Qty", ">", "3"}});
    form.BuildWhereText();   // OK

    // Typed, then cancelled: gone at the next opening.
    SetRows(form, {{"Memo", "=", "changed"}});
    form.PrepareShow();
    QStringList rows = RowTexts(form.cdsData(), {"ColIndex", "FieldName", "IFValue", "Value"});
    EXPECT_EQ(rows.mid(0, 4), (QStringList{"1|PartCode|=|A", "2|Memo|Like|x", "3|Qty|>|3", "4|||"}));

    // Memo no longer offered: its row leaves and an empty one ends the list.
    server.records = Catalogue({{"PartCode", "存货编码"}, {"Qty", "数量"}});
    form.PrepareShow();
    rows = RowTexts(form.cdsData(), {"ColIndex", "FieldName", "IFValue", "Value"});
    ASSERT_EQ(rows.size(), 13);
    // Quantity moves up from row 3 to row 2 and ColIndex is numbered anew. The row of the missing
    // column is replaced by an empty one at the end, which keeps the count at 13.
    EXPECT_EQ(rows.mid(0, 3), (QStringList{"1|PartCode|=|A", "2|Qty|>|3", "3|||"}));
    EXPECT_EQ(rows.last(), QStringLiteral("13|||"));
    form.BuildWhereText();
    EXPECT_EQ(form.WhereText, QStringLiteral("PartCode =  'A' AND Qty > 3"));
}

// Edits the rows as the grid would, without a list dataset: the catalogue alone is enough to open
// the dialog.
TEST(SetWhereForm, EditingRules)
{
    RecordingServer server;
    server.records = Catalogue(FilterColumns);
    TSetWhereForm form(nullptr, &server);
    form.PrepareShow();
    ClientDataSet* d = form.cdsData();
    d->First();
    d->Edit();
    d->FieldByName(QStringLiteral("FieldName")).SetAsString(QStringLiteral("Memo"));
    // The default relation appears as soon as the column is set, before the row is posted.
    EXPECT_EQ(d->FieldByName(QStringLiteral("IFValue")).AsString(), QStringLiteral("="));
    d->FieldByName(QStringLiteral("IFValue")).SetAsString(QStringLiteral(">"));
    d->FieldByName(QStringLiteral("FieldName")).SetAsString(QStringLiteral("Qty"));
    EXPECT_EQ(d->FieldByName(QStringLiteral("IFValue")).AsString(), QStringLiteral(">")) << "a chosen relation stays";
    d->FieldByName(QStringLiteral("Value")).SetAsString(QStringLiteral("5"));
    d->Post();
    d->Edit();
    // Clearing the column and posting also empties the relation and the value, so no half-filled
    // row is left behind.
    d->FieldByName(QStringLiteral("FieldName")).Clear();
    d->Post();
    EXPECT_EQ(RowTexts(d, {"FieldName", "IFValue", "Value"}).first(), QStringLiteral("||"));

    SetRows(form, {{"Memo", "=", "a"}, {"Qty", "=", "1"}});
    form.ClearRows();
    // The rows are emptied and not deleted: 13 remain.
    EXPECT_EQ(RowTexts(d, {"FieldName", "IFValue", "Value"}), QStringList(13, QStringLiteral("||")));
    form.BuildWhereText();
    EXPECT_EQ(form.WhereText, QString());
}

// An empty catalogue answer makes the dialog take its columns from the grid view, with the
// captions set there.
TEST(SetWhereForm, ColumnsFromTheGridWithoutCatalogue)
{
    RecordingServer server;
    server.records = Catalogue({});
    ListData list;
    platform::ui::GridView view;
    view.SetDataSet(&list.ds);
    view.CreateColumn(QStringLiteral("PartCode"))->SetCaption(QStringLiteral("存货编码"));
    // A column tagged -1 is left out of the offered columns.
    QXFrame::SetTag(view.CreateColumn(QStringLiteral("Memo")), -1);   // not the user's
    view.CreateColumn(QStringLiteral("Qty"))->SetCaption(QStringLiteral("数量"));
    // Differs from the first column in case alone and is still treated as the same name, so the
    // result below has two entries.
    view.CreateColumn(QStringLiteral("partcode"));                     // listed already
    TSetWhereForm form(nullptr, &server);
    form.ListGridView = &view;
    form.PrepareShow();
    EXPECT_EQ(RowTexts(form.cdsViewCol(), {"ColumnName", "Caption"}),
              (QStringList{"PartCode|存货编码", "Qty|数量"}));
    // The rows taken from the grid must not count as edits of the lookup dataset.
    EXPECT_EQ(form.cdsViewCol()->ChangeCount(), 0);
    view.SetDataSet(nullptr);
}

// ---------------------------------------------------------------- sort

TEST(SetOrderBYForm, RowsFromTheTextsAndBack)
{
    // One name contains another here: "OpenQty" must not be mistaken for "Qty" when the texts are
    // split and looked up.
    const QList<std::pair<QString, QString>> offered = {
        {"DocDate", "日期"}, {"DocNum", "单号"}, {"Qty", "数量"}, {"OpenQty", "未清数量"}, {"PartCode", "存货编码"}};
    struct Case {
        const char* fixed;
        const char* order;
        QStringList rows;   // "FieldName|Direction" of the filled rows
        const char* result;
    };
    // The fixed columns come first in the rows but are left out of the result. With DocDate fixed
    // and "ORDER BY DocNum, Qty DESC" chosen, three rows are shown and the result names two
    // columns. The leading words may be missing or in lower case on input, and they are written in
    // upper case whenever a column remains.
    const Case cases[] = {
        {"", "", {}, ""},
        {"ORDER BY DocDate DESC", "ORDER BY DocNum, Qty DESC", {"DocDate|DESC", "DocNum|ASC", "Qty|DESC"},
         "ORDER BY DocNum, Qty DESC"},
        // The fixed column repeated by the user is left out; case does not matter.
        {"order by DocDate", "ORDER BY docdate DESC, Qty", {"DocDate|ASC", "Qty|ASC"}, "ORDER BY Qty"},
        {"", "ORDER BY Qty DESC, OpenQty", {"Qty|DESC", "OpenQty|ASC"}, "ORDER BY Qty DESC, OpenQty"},
        // An unknown direction shows nothing and is written ascending.
        {"", "ORDER BY DocNum DOWN, Qty desc", {"DocNum|?", "Qty|DESC"}, "ORDER BY DocNum, Qty DESC"},
        // A column no longer offered disappears.
        {"ORDER BY Gone", "  ORDER BY Memo DESC , PartCode  ", {"PartCode|ASC"}, "ORDER BY PartCode"},
        {"", "DocNum", {"DocNum|ASC"}, "ORDER BY DocNum"},
    };
    RecordingServer server;
    server.records = Catalogue(offered);
    ClientDataSet list;
    list.SetProviderName(QStringLiteral("QX_Test"));
    TSetOrderBYForm form(nullptr, &server);
    form.ListDataSet = &list;
    // One form serves all cases, so PrepareShow must rebuild the rows from the two texts without
    // keeping a row of the case before.
    for (const Case& c : cases) {
        form.FixedOrderText = QString::fromUtf8(c.fixed);
        form.OrderText = QString::fromUtf8(c.order);
        form.PrepareShow();
        const QStringList rows = RowTexts(form.cdsData(), {"FieldName", "Direction"});
        // Guards the mid calls below and shows that unused rows are padded up to the minimum.
        ASSERT_EQ(rows.size(), TSetOrderBYForm::MinRowCount) << c.order;
        EXPECT_EQ(rows.mid(0, c.rows.size()), c.rows) << c.order;
        // The rows after the filled ones must be completely empty, direction included.
        EXPECT_EQ(rows.mid(c.rows.size()), QStringList(rows.size() - c.rows.size(), QStringLiteral("|"))) << c.order;
        form.BuildOrderText();
        EXPECT_EQ(form.OrderText, QString::fromUtf8(c.result)) << c.order;
    }
    EXPECT_EQ(server.lastCommandText,
              QStringLiteral("WHERE DataObject = 'QX_Test' AND ShowNo = '0' AND FindTag = True ORDER BY Index"));
    // The unknown direction's cell is empty.
    const platform::ui::GridColumn* dir = form.grdDataView()->ColumnByFieldName(QStringLiteral("Direction"));
    // The row keeps "?" as a marker for a direction it could not read; the column shows no text
    // for it, while a known direction gets its caption.
    EXPECT_EQ(dir->DisplayTextOf(Variant(QStringLiteral("?"))), QString());
    EXPECT_EQ(dir->DisplayTextOf(Variant(QStringLiteral("DESC"))), QStringLiteral("降序"));
}

// Enters repeated, fixed and incomplete rows by hand. The rows keep what was typed, apart from the
// defaults applied to them, and repetitions are dropped when the text is built.
TEST(SetOrderBYForm, EditedRows)
{
    RecordingServer server;
    server.records = Catalogue({{"DocDate", "日期"}, {"Qty", "数量"}, {"OpenQty", "未清数量"}});
    ClientDataSet list;
    list.SetProviderName(QStringLiteral("QX_Test"));
    TSetOrderBYForm form(nullptr, &server);
    form.ListDataSet = &list;
    form.FixedOrderText = QStringLiteral("ORDER BY DocDate");
    form.PrepareShow();
    ClientDataSet* d = form.cdsData();
    // Record numbers start at 1, and row 1 already holds the fixed column. The direction is
    // written after the column, so an empty one replaces whatever the column may have set, and the
    // posted row must still end up as ASC.
    auto set = [&](int recNo, const QString& column, const QString& direction) {
        d->SetRecNo(recNo);
        d->Edit();
        d->FieldByName(QStringLiteral("FieldName")).SetAsString(column);
        d->FieldByName(QStringLiteral("Direction")).SetAsString(direction);
        d->Post();
    };
    set(2, QStringLiteral("Qty"), QString());           // no direction: ascending
    set(3, QStringLiteral("Qty"), QStringLiteral("DESC"));   // again: only the first counts
    set(4, QStringLiteral("DocDate"), QStringLiteral("DESC"));   // the fixed column
    set(5, QStringLiteral("OpenQty"), QStringLiteral("DESC"));
    set(6, QString(), QStringLiteral("DESC"));          // no column: no direction
    EXPECT_EQ(RowTexts(d, {"FieldName", "Direction"}).mid(0, 6),
              (QStringList{"DocDate|ASC", "Qty|ASC", "Qty|DESC", "DocDate|DESC", "OpenQty|DESC", "|"}));
    form.BuildOrderText();
    // Rows 1 and 4 drop out as the fixed column, row 3 as a repeated quantity and row 6 for lack
    // of a column, which leaves rows 2 and 5. Ascending order is written without a direction word.
    EXPECT_EQ(form.OrderText, QStringLiteral("ORDER BY Qty, OpenQty DESC"));
}

// The minimum is not a maximum: 13 items must get 13 rows, since a cut at the minimum would
// silently lose sort columns when the text is rebuilt.
TEST(SetOrderBYForm, MoreItemsThanRowsAreKept)
{
    QList<std::pair<QString, QString>> offered;
    QStringList items;
    for (int i = 1; i <= 13; ++i) {
        offered.append({QStringLiteral("C%1").arg(i), QStringLiteral("列%1").arg(i)});
        // Odd columns are ascending and even ones descending: C1, C2 DESC, C3 and so on. The items
        // are in the form the dialog writes, so input and output can be compared directly.
        items << QStringLiteral("C%1%2").arg(i).arg(i % 2 ? QString() : QStringLiteral(" DESC"));
    }
    RecordingServer server;
    server.records = Catalogue(offered);
    ClientDataSet list;
    list.SetProviderName(QStringLiteral("QX_Test"));
    TSetOrderBYForm form(nullptr, &server);
    form.ListDataSet = &list;
    // C1 becomes the fixed text, without the leading words, and the other twelve go into the order
    // text; together they need 13 rows.
    form.FixedOrderText = items.first();
    form.OrderText = QStringLiteral("ORDER BY ") + items.mid(1).join(QStringLiteral(", "));
    form.PrepareShow();
    EXPECT_EQ(form.cdsData()->RecordCount(), 13);
    form.BuildOrderText();
    EXPECT_EQ(form.OrderText, QStringLiteral("ORDER BY ") + items.mid(1).join(QStringLiteral(", ")));

    // Back to 11 rows when the texts need fewer.
    form.OrderText.clear();
    // The fixed item alone is left, so the extra rows of the previous opening must go.
    form.PrepareShow();
    EXPECT_EQ(form.cdsData()->RecordCount(), TSetOrderBYForm::MinRowCount);
}

// ---------------------------------------------------------------- looks

TEST(FilterSortDialogs, RenderOffscreen)
{
    RecordingServer server;
    server.records = Catalogue(FilterColumns);
    ListData list;
    // Both dialogs are held by plain pointers and deleted at the end of the test, while the server
    // and the list they point to still exist.
    TSetWhereForm* where = TQXCustomForm::Create<TSetWhereForm>(nullptr, &server);
    where->ListDataSet = &list.ds;
    where->lbTitle->setText(QStringLiteral(" 销售订单"));
    where->PrepareShow();
    SetRows(*where, {{"PartCode", "LLike", "A0"}, {"Qty", ">=", "5"}, {"Memo", "IS NULL", ""}});
    // The grid shows its header and exactly 13 rows.
    const int inner = where->grdData()->height() - 2 * where->grdData()->frameWidth();
    // The frame is taken off on both sides. What remains is the header, 13 rows and one closing
    // grid line, so a change of the row count or of these heights must be matched by the height of
    // the grid.
    EXPECT_EQ(inner, QXFrame::CGridHeaderHeight + 13 * QXFrame::CGridDataRowHeight + QXFrame::CGridLineWidth);
    where->show();
    const QString dir = QDir::currentPath();
    // The check is that the picture could be written to the working directory; its content is not
    // compared.
    EXPECT_TRUE(where->grab().save(dir + QStringLiteral("/SetWhereForm.png")));

    server.records = Catalogue({{"DocDate", "日期"}, {"DocNum", "单号"}, {"Qty", "数量"}});
    TSetOrderBYForm* order = TQXCustomForm::Create<TSetOrderBYForm>(nullptr, &server);
    order->ListDataSet = &list.ds;
    order->FixedOrderText = QStringLiteral("ORDER BY DocDate DESC");
    order->OrderText = QStringLiteral("ORDER BY DocNum, Qty DESC");
    order->PrepareShow();
    order->show();
    EXPECT_TRUE(order->grab().save(dir + QStringLiteral("/SetOrderBYForm.png")));
    delete where;
    delete order;
}

TEST(FilterSortDialogs, ButtonsAndKeys)
{
    RecordingServer server;
    server.records = Catalogue(FilterColumns);
    ListData list;
    QStringList reported;
    // The handler captures a local list by reference, so the previous handler has to be back
    // before this function ends. The checks before that line are EXPECTs, which do not return
    // early.
    const platform::ui::ErrorHandler previous =
        platform::ui::SetErrorHandler([&](QWidget*, const QString& message) { reported << message; });
    {
        // The inner scope destroys the dialog while the recording handler is still set.
        std::unique_ptr<TSetWhereForm> form(TQXCustomForm::Create<TSetWhereForm>(nullptr, &server));
        form->ListDataSet = &list.ds;
        form->PrepareShow();
        form->show();
        SetRows(*form, {{"Qty", "=", "x"}});
        // click() runs the button's handler before it returns, so the reported message can be
        // checked right away.
        form->btnOK()->click();   // the check fails: reported, the dialog stays
        EXPECT_EQ(reported, QStringList{QStringLiteral("第 1 行筛选值为无效整数。")});
        EXPECT_TRUE(form->isVisible());
        // Corrects the same row in the dialog that stayed open, so the second OK starts from the
        // rows left by the failed one.
        SetRows(*form, {{"Qty", "=", "7"}});
        form->btnOK()->click();
        EXPECT_EQ(form->result(), mrOk);
        EXPECT_EQ(form->WhereText, QStringLiteral("Qty = 7"));

        // Opens the same object again after OK; the result must change from mrOk to mrCancel and
        // not stay from the first round.
        form->PrepareShow();
        form->show();
        PressEscape(form.get());
        EXPECT_EQ(form->result(), mrCancel);
        EXPECT_FALSE(form->isVisible());
    }
    {
        std::unique_ptr<TSetOrderBYForm> form(TQXCustomForm::Create<TSetOrderBYForm>(nullptr, &server));
        form->ListDataSet = &list.ds;
        form->OrderText = QStringLiteral("ORDER BY Qty DESC");
        form->PrepareShow();
        form->show();
        form->btnOK()->click();
        EXPECT_EQ(form->result(), mrOk);
        EXPECT_EQ(form->OrderText, QStringLiteral("ORDER BY Qty DESC"));
        // Shown again without PrepareShow, since just the way it closes is checked here.
        form->show();
        PressEscape(form.get());
        EXPECT_EQ(form->result(), mrCancel);
    }
    platform::ui::SetErrorHandler(previous);
    // The one message is from the failed check; closing by OK or Escape reports nothing.
    EXPECT_EQ(reported.size(), 1);
}

TEST(FilterSortDialogs, EnterMovesToTheNextCell)
{
    RecordingServer server;
    server.records = Catalogue(FilterColumns);
    std::unique_ptr<TSetWhereForm> form(TQXCustomForm::Create<TSetWhereForm>(nullptr, &server));
    form->PrepareShow();
    form->show();
    // focusWidget() returns a widget of the active window, so the form is activated explicitly and
    // not left to the window system.
    QApplication::setActiveWindow(form.get());
    platform::ui::GridView* view = form->grdDataView();
    view->setFocus();
    // Focus may arrive through the event loop, hence the wait. Without focus in the grid the key
    // below would go elsewhere and the test would prove nothing.
    ASSERT_TRUE(tallytest::WaitFor([&] { return QApplication::focusWidget() == view; }));
    ASSERT_EQ(view->FocusedColumn()->FieldName(), QStringLiteral("FieldName"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &enter);
    // The move is waited for as well, so the test does not depend on whether it happens inside the
    // key event or later.
    EXPECT_TRUE(tallytest::WaitFor([&] { return view->FocusedColumn()->FieldName() == u"IFValue"; }));
    // 0 means that the dialog has not been closed with a result; the OK button must not react to
    // this Enter.
    EXPECT_EQ(form->result(), 0) << "Enter in the grid does not close the dialog";
    EXPECT_TRUE(form->isVisible());
}

// Drives the real cell editor instead of the dataset, because the early post depends on the lookup
// closing and not on the user leaving the cell.
TEST(FilterSortDialogs, ChoosingAColumnPostsTheRowAtOnce)
{
    RecordingServer server;
    server.records = Catalogue(FilterColumns);
    std::unique_ptr<TSetWhereForm> form(TQXCustomForm::Create<TSetWhereForm>(nullptr, &server));
    form->PrepareShow();
    form->show();
    QApplication::setActiveWindow(form.get());
    platform::ui::GridView* view = form->grdDataView();
    ClientDataSet* d = form->cdsData();
    const int column = view->ColumnByFieldName(QStringLiteral("FieldName"))->Index();
    // Model rows start at 0 and record numbers at 1, so model row 1 is the record 2 checked below.
    view->setCurrentIndex(view->Model()->index(1, column));
    view->edit(view->currentIndex());
    // Lets the view finish opening the editor before the combo box is searched for among its
    // children.
    QApplication::processEvents();
    auto* lookup = view->findChild<platform::ui::LookupComboBox*>();
    ASSERT_NE(lookup, nullptr);
    lookup->DropDown();
    // Moves the cursor of the lookup's dataset while the list is open, which stands for the user
    // picking that line; CloseUp(true) then accepts the current record.
    ASSERT_TRUE(form->cdsViewCol()->Locate(QStringLiteral("ColumnName"), Variant(QStringLiteral("Qty"))));
    lookup->CloseUp(true);
    QApplication::processEvents();
    EXPECT_EQ(d->State(), platform::dsBrowse) << "posted with the editor still open";
    EXPECT_EQ(d->RecNo(), 2);
    EXPECT_EQ(d->FieldByName(QStringLiteral("FieldName")).AsString(), QStringLiteral("Qty"));
    // The default relation was filled in by the same choice, so the row is already a usable
    // condition without its value.
    EXPECT_EQ(d->FieldByName(QStringLiteral("IFValue")).AsString(), QStringLiteral("="));
    // The cell to the right holds the relation and shows its caption, although the field stores
    // "=".
    EXPECT_EQ(view->Model()->index(1, column + 1).data().toString(), QStringLiteral("等于"));
}
