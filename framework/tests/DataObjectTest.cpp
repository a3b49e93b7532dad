// The data-object catalogue editor: loading an object (rows made from the
// provider's fields, copied from a source, a same-named column or the
// browse form's grid), the sample grid, the row tools, moving and saving,
// on a scripted server and on the in-process server.

#include "framework/DefDataObjectForm.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/Field.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

using frameworktest::ErrorOf;
using frameworktest::InProcessPlugin;
using frameworktest::RecordingServer;
using platform::ClientDataSet;
using platform::DataPacket;
using platform::FieldType;
using platform::Variant;
using platform::ui::GridColumn;

namespace {

// One catalogue row that a test hands to ScriptedServer; the remaining catalogue fields get fixed
// values in AS_GetRecords. Tests fill it by position, so reordering members silently changes them:
// {"QX_Source", "Code", 3, "代码", 90, true, false, true} means index 3, width 90, visible, not
// inner, find.
struct Entry {
    const char* object;
    const char* column;
    int index;
    const char* caption;
    int width;
    bool visible;
    bool inner;
    bool find;
};

// The catalogue's structure in the table's column order.
void CatalogueFields(ClientDataSet& ds)
{
    // The order is a contract: AS_GetRecords appends its rows by position, and the save test
    // expects 19 fields with DataObject first. Ten fields stand before the flag loop, eight come
    // from it and Format closes the list, so a field added here needs a value at the same place
    // there.
    ds.AddField(QStringLiteral("DataObject"), FieldType::WideString, 60);
    ds.AddField(QStringLiteral("ShowNo"), FieldType::WideString, 10);
    ds.AddField(QStringLiteral("ColumnName"), FieldType::WideString, 60);
    ds.AddField(QStringLiteral("Index"), FieldType::Integer);
    ds.AddField(QStringLiteral("DataType"), FieldType::WideString, 1);
    ds.AddField(QStringLiteral("Caption"), FieldType::WideString, 100);
    ds.AddField(QStringLiteral("Width"), FieldType::Integer);
    ds.AddField(QStringLiteral("IsVisible"), FieldType::Boolean);
    ds.AddField(QStringLiteral("SumTag"), FieldType::Boolean);
    ds.AddField(QStringLiteral("SumCase"), FieldType::WideString, 10);
    for (const char* flag : {"BasTag", "KeyTag", "InnerTag", "LeftFixTag", "FindTag", "DefWhereTag", "RowCtrl",
                             "DefFindTag"})
        ds.AddField(QLatin1String(flag), FieldType::Boolean);
    ds.AddField(QStringLiteral("Format"), FieldType::WideString, 100);
}

// A server with a sample provider QX_Sample (ROWID, Code, Memo 300 wide,
// Amount currency, Rate float, Closed) and catalogue rows answered by the
// command text's data object or column name.
class ScriptedServer : public RecordingServer {
public:
    // Answered in list order; the ORDER BY of the command text is not evaluated, so a test lists
    // its rows in the order it wants them back. Fill it before PrepareShow, which does the first
    // load.
    QList<Entry> catalogue;
    QStringList texts;   // every command text, in order
    // Makes a request for QX_Sample throw, while the catalogue provider goes on answering.
    bool failSample = false;

    DataPacket AS_GetRecords(const QString& provider, int count, int& recsOut, int options, const QString& commandText,
                             Variant& params, Variant& ownerData) override
    {
        // The packet the base returns is dropped. The branches below build their own, and the
        // fallback for other providers hands out records with recsOut as the base call left it.
        RecordingServer::AS_GetRecords(provider, count, recsOut, options, commandText, params, ownerData);
        texts << provider + u' ' + commandText;
        ClientDataSet ds;
        if (provider == u"ENV_EnvDataObject") {
            CatalogueFields(ds);
            ds.CreateDataSet();
            // Two kinds of catalogue query are told apart by the condition they carry: all rows of
            // one data object, or a row of any object with a given column name. The condition that
            // is absent yields an empty string, which switches its filter off below.
            const QString object = Between(commandText, QStringLiteral("DataObject = '"));
            const QString column = Between(commandText, QStringLiteral("ColumnName = '"));
            for (const Entry& e : catalogue) {
                if ((!object.isEmpty() && object != QLatin1String(e.object)) ||
                    (!column.isEmpty() && column != QLatin1String(e.column)))
                    continue;
                // Nineteen values in the order of CatalogueFields. DataType is "S" for every row,
                // whatever the column, and SumTag is false, which lets a test see whether the
                // editor takes these from the catalogue or from the provider's field.
                ds.AppendRecord({Variant(QLatin1String(e.object)), Variant(QStringLiteral("0")),
                                 Variant(QLatin1String(e.column)), Variant(e.index), Variant(QStringLiteral("S")),
                                 Variant(QString::fromUtf8(e.caption)), Variant(e.width), Variant(e.visible),
                                 Variant(false), Variant::Null(), Variant(false), Variant(false), Variant(e.inner),
                                 Variant(false), Variant(e.find), Variant(false), Variant(false), Variant(false),
                                 Variant::Null()});
                // A query by column name asks for TOP 1, so the first match in list order ends the
                // answer.
                if (!column.isEmpty())
                    break;
            }
        } else if (provider == u"QX_Sample") {
            if (failSample)
                throw platform::DataError(QStringLiteral("no provider"));
            ds.AddField(QStringLiteral("ROWID"), FieldType::Integer);
            ds.AddField(QStringLiteral("Code"), FieldType::WideString, 20);
            ds.AddField(QStringLiteral("Memo"), FieldType::WideString, 300);
            ds.AddField(QStringLiteral("Amount"), FieldType::Currency);
            ds.AddField(QStringLiteral("Rate"), FieldType::Float);
            ds.AddField(QStringLiteral("Closed"), FieldType::Boolean);
            ds.CreateDataSet();
            ds.AppendRecord({Variant(1), Variant(QStringLiteral("A")), Variant(QStringLiteral("m")), Variant(2.5),
                             Variant(0.1), Variant(false)});
        } else {
            return RecordingServer::records;
        }
        // Without this the appended rows would travel as pending inserts, and the editor would see
        // changes nobody made.
        ds.MergeChangeLog();
        recsOut = ds.RecordCount();
        return ds.Data();
    }

    // The catalogue packet of the last UpdatesDataObject call.
    DataPacket Sent() const
    {
        // Searched from the end, because a test may save several times and wants the latest
        // packet. 18 is the length of "UpdatesDataObject " with its blank; the XML of the packet
        // follows it.
        for (auto it = calls.crbegin(); it != calls.crend(); ++it)
            if (it->startsWith(QStringLiteral("UpdatesDataObject ")))
                return platform::DecodeXmlPacket(it->mid(18).toUtf8());
        // With no such call yet the packet has no fields, which is how the first test proves that
        // loading sends nothing.
        return {};
    }

private:
    static QString Between(const QString& text, const QString& start)
    {
        // The start text must include the opening quote, since the value is cut at the next one:
        // from "WHERE DataObject = 'QX_Sample'  AND ShowNo = '0'" the result is QX_Sample.
        const qsizetype at = text.indexOf(start);
        if (at < 0)
            return {};
        const qsizetype from = at + start.size();
        return text.mid(from, text.indexOf(u'\'', from) - from);
    }
};

// "Column:Index:Caption:Width:Visible:Sum:Base:Find" per catalogue row in order.
QStringList Rows(ClientDataSet* ds)
{
    QStringList out;
    // Listing walks the whole dataset, so the current row is remembered first and restored at the
    // end. Tests can therefore print the rows between two steps without losing the row they work
    // on.
    const platform::Bookmark mark = ds->GetBookmark();
    // The first arg call fills %1 to %4 together, then the four chained calls take %5 to %8 in
    // turn. A visible find row with index 3 and width 90 gives "Code:3:代码:90:V--F".
    for (ds->First(); !ds->Eof(); ds->Next())
        out << QStringLiteral("%1:%2:%3:%4:%5%6%7%8")
                   .arg(ds->FieldByName(QStringLiteral("ColumnName")).AsString(),
                        ds->FieldByName(QStringLiteral("Index")).AsString(),
                        ds->FieldByName(QStringLiteral("Caption")).AsString(),
                        ds->FieldByName(QStringLiteral("Width")).AsString())
                   .arg(ds->FieldByName(QStringLiteral("IsVisible")).AsBoolean() ? "V" : "-")
                   .arg(ds->FieldByName(QStringLiteral("SumTag")).AsBoolean() ? "S" : "-")
                   .arg(ds->FieldByName(QStringLiteral("BasTag")).AsBoolean() ? "B" : "-")
                   .arg(ds->FieldByName(QStringLiteral("FindTag")).AsBoolean() ? "F" : "-");
    if (ds->BookmarkValid(mark))
        ds->GotoBookmark(mark);
    return out;
}

// The editor on the scripted server, ready for PrepareShow. The server is declared before the form
// because the form is created with its address and members are destroyed in reverse order, so the
// form goes first.
struct Editor {
    ScriptedServer server;
    std::unique_ptr<TDefDataObjectForm> form;
    ClientDataSet main;
    Editor()
    {
        // One dataset serves as both main and list dataset, which leaves the form without a
        // separate source to copy from. A test that wants a source replaces ListDataSet before it
        // calls PrepareShow.
        form.reset(TQXCustomForm::Create<TDefDataObjectForm>(nullptr, &server));
        main.SetProviderName(QStringLiteral("QX_Sample"));
        form->MainDataSet = &main;
        form->ListDataSet = &main;
    }
};

} // namespace

// With nothing in the catalogue, neither the object's own rows nor a same-named column can be
// found, so each row here shows the defaults derived from the provider's field alone.
TEST(DefDataObject, AnEmptyCatalogueGetsOneRowPerFieldInvisibleUnlessCopied)
{
    Editor e;
    e.form->PrepareShow();
    EXPECT_EQ(e.form->windowTitle(), QStringLiteral("数据对象定义"));
    EXPECT_EQ(e.form->edD()->text(), QStringLiteral("QX_Sample"));
    EXPECT_TRUE(e.form->edS()->text().isEmpty());   // the list dataset is the main one
    EXPECT_EQ(e.form->edDNo()->text(), QStringLiteral("0"));
    EXPECT_TRUE(e.server.texts.contains(QStringLiteral("QX_Sample TOP 100 WHERE 1=1")));
    // The two blanks before AND belong to the expected text; contains compares whole strings, so a
    // change in spacing fails here.
    EXPECT_TRUE(e.server.texts.contains(
        QStringLiteral("ENV_EnvDataObject WHERE DataObject = 'QX_Sample'  AND ShowNo = '0' ORDER BY Index")));
    // A field without a stored row is looked up by its name across all data objects; ROWID shows
    // that this applies to the base column too.
    EXPECT_TRUE(e.server.texts.contains(
        QStringLiteral("ENV_EnvDataObject TOP 1 WHERE ColumnName = 'ROWID' ORDER BY ColumnName Desc")));
    // Float and currency are summed, rowid is a base column, widths stop at
    // 200; nothing was copied, so every row is hidden and placed after the
    // fields (7 = 6 fields + 1).
    EXPECT_EQ(Rows(e.form->cdsView()),
              (QStringList{"ROWID:7:ROWID:10:--B-", "Code:7:Code:20:----", "Memo:7:Memo:200:----",
                           "Amount:7:Amount:10:-S--", "Rate:7:Rate:10:-S--", "Closed:7:Closed:5:----"}));
    EXPECT_FALSE(e.form->Bulk());
    EXPECT_EQ(e.form->SampleGrid()->ColumnCount(), 6);
    EXPECT_FALSE(e.form->SampleGrid()->ColumnByFieldName(QStringLiteral("Memo"))->Visible());
    EXPECT_TRUE(e.server.Sent().fields.isEmpty());   // nothing is sent before Save
}

// Each of the four visible fields with a different origin proves one way to fill a new row: Code
// from the source, Amount from another object, Rate from the browse grid, and Memo from its own
// field.
TEST(DefDataObject, NewRowsAreCopiedFromTheSourceASameNamedColumnOrTheBrowseGrid)
{
    Editor e;
    // The two objects differ in what is kept. Code comes from the source and holds its index 3,
    // while Amount comes from an unrelated object, so its index 9 is replaced by 7, the place
    // after the six fields.
    e.server.catalogue = {{"QX_Source", "Code", 3, "代码", 90, true, false, true},
                          {"QX_Other", "Amount", 9, "金额", 100, true, false, false}};
    ClientDataSet list;
    list.SetProviderName(QStringLiteral("QX_Source"));
    e.form->ListDataSet = &list;
    // The browse form's grid shows Rate, 250 wide, as "比率".
    platform::ui::Grid grid;
    platform::ui::GridView* view = grid.CreateView();
    GridColumn* rate = view->CreateColumn(QStringLiteral("Rate"));
    rate->SetCaption(QStringLiteral("比率"));
    rate->SetWidth(250);
    view->CreateColumn(QStringLiteral("Other"));
    // Moves Rate behind Other, so the index 1 expected in its row can only come from the column's
    // place in this grid. The width of 250 is cut to 200 on the way.
    rate->SetIndex(1);
    e.form->ListGridView = view;
    // Ticked before PrepareShow, because the load inside it decides where new rows are copied
    // from.
    e.form->chkByGrid()->setChecked(true);
    e.form->PrepareShow();
    EXPECT_EQ(e.form->edS()->text(), QStringLiteral("QX_Source"));
    const QStringList rows = Rows(e.form->cdsView());
    EXPECT_TRUE(rows.contains(QStringLiteral("Code:3:代码:90:V--F"))) << rows.join(u' ').toStdString();   // the source's row
    EXPECT_TRUE(rows.contains(QStringLiteral("Amount:7:金额:100:V---"))) << rows.join(u' ').toStdString();   // another object's
    // The grid supplies index, caption and width, and the row is marked as find. The sum flag
    // still comes from the field being a float.
    EXPECT_TRUE(rows.contains(QStringLiteral("Rate:1:比率:200:VS-F"))) << rows.join(u' ').toStdString();   // the browse grid's column
    EXPECT_TRUE(rows.contains(QStringLiteral("Memo:7:Memo:200:----")));
    // The copied rows take this object's name.
    ASSERT_TRUE(e.form->cdsView()->Locate(QStringLiteral("ColumnName"), Variant(QStringLiteral("Amount"))));
    EXPECT_EQ(e.form->cdsView()->FieldByName(QStringLiteral("DataObject")).AsString(), QStringLiteral("QX_Sample"));
    // The server answered "S" for Amount, so "M" shows that the type is taken from the currency
    // field of this object and not from the copied row.
    EXPECT_EQ(e.form->cdsView()->FieldByName(QStringLiteral("DataType")).AsString(), QStringLiteral("M"));
    // The source's catalogue is read once per load.
    EXPECT_EQ(e.server.texts.count(
                  QStringLiteral("ENV_EnvDataObject WHERE DataObject = 'QX_Source'  AND ShowNo = '0' ORDER BY Index")),
              1);
}

// Stored rows win over every other origin: Code and Memo keep index, caption and width, even with
// the gap between 0 and 2. Gone has no field in QX_Sample and is dropped, and the other four
// fields get new rows, which makes six.
TEST(DefDataObject, StoredRowsStayUnlessReinitialisedAndGoneFieldsLeaveTheEditor)
{
    Editor e;
    e.server.catalogue = {{"QX_Sample", "Code", 0, "编码", 80, true, false, true},
                          {"QX_Sample", "Gone", 1, "旧列", 50, true, false, true},
                          {"QX_Sample", "Memo", 2, "备注", 120, true, true, false}};
    e.form->PrepareShow();
    QStringList rows = Rows(e.form->cdsView());
    EXPECT_EQ(rows.mid(0, 2), (QStringList{"Code:0:编码:80:V--F", "Memo:2:备注:120:V---"}));
    EXPECT_FALSE(rows.join(u' ').contains(QStringLiteral("Gone")));
    EXPECT_EQ(rows.size(), 6);
    // The sample grid follows the rows: Memo is internal and hidden.
    GridColumn* memo = e.form->SampleGrid()->ColumnByFieldName(QStringLiteral("Memo"));
    // The stored row says visible, but its inner flag outweighs that on the sample grid, and the
    // tag of -1 marks the column as internal.
    EXPECT_FALSE(memo->Visible());
    EXPECT_EQ(QXFrame::Tag(memo), -1);
    EXPECT_EQ(e.form->SampleGrid()->ColumnByFieldName(QStringLiteral("Code"))->Caption(), QStringLiteral("编码"));

    // Re-initialising rebuilds the stored rows too; the load button then
    // unticks it.
    e.form->chkReinit()->setChecked(true);
    // Code moves from index 0 to 7 because its row is rebuilt as a new one. Its caption and width
    // survive, since the lookup by column name finds the old row.
    e.form->Button(QStringLiteral("btnLoad"))->click();
    EXPECT_FALSE(e.form->chkReinit()->isChecked());
    // (Code's own stored row is a same-named row of the catalogue.)
    EXPECT_TRUE(Rows(e.form->cdsView()).contains(QStringLiteral("Code:7:编码:80:V--F")));

    // A target whose provider fails: the error goes on, the grids are unlocked.
    e.server.failSample = true;
    // The error is thrown in the middle of a load, so this checks that the bulk flag and both grid
    // locks are released on the failing path as well; a lock left behind would freeze the grids.
    EXPECT_FALSE(ErrorOf([&] { e.form->LoadObject(true); }).isEmpty());
    EXPECT_FALSE(e.form->Bulk());
    EXPECT_FALSE(e.form->ViewGrid()->IsUpdateLocked());
    EXPECT_FALSE(e.form->SampleGrid()->IsUpdateLocked());
}

// The steps build on each other: each button works on the flags the previous one left, so the
// expected strings hold only in this order.
TEST(DefDataObject, RowToolsAndTheSampleGrid)
{
    Editor e;
    e.server.catalogue = {{"QX_Sample", "Code", 0, "编码", 80, true, false, true},
                          {"QX_Sample", "Memo", 1, "备注", 120, true, true, false}};
    e.form->PrepareShow();
    ClientDataSet* v = e.form->cdsView();
    // Returns the six flags as digits in the order of the list below, so "111110" is all but
    // InnerTag. It also leaves the named row current.
    const auto flags = [&](const char* column) {
        EXPECT_TRUE(v->Locate(QStringLiteral("ColumnName"), Variant(QLatin1String(column))));
        QString out;
        for (const char* f : {"IsVisible", "FindTag", "DefFindTag", "DefWhereTag", "RowCtrl", "InnerTag"})
            out += v->FieldByName(QLatin1String(f)).AsBoolean() ? u'1' : u'0';
        return out;
    };
    // A find row also becomes default find, default condition and row control: Code goes to
    // 111110. Memo is not a find row and stays as it was.
    e.form->Button(QStringLiteral("btnFindToDefFind"))->click();
    EXPECT_EQ(flags("Code"), QStringLiteral("111110"));
    EXPECT_EQ(flags("Memo"), QStringLiteral("100001"));
    // Rows that are not inner become find rows. Rate was a new hidden row with no flags and turns
    // into 010000, while the inner Memo is left alone.
    e.form->Button(QStringLiteral("btnInnerToFind"))->click();
    EXPECT_EQ(flags("Memo"), QStringLiteral("100001"));
    EXPECT_EQ(flags("Rate"), QStringLiteral("010000"));
    // Visibility is set to the opposite of the inner flag: Rate appears, Memo is hidden although
    // its stored row was visible.
    e.form->InitVisible();
    EXPECT_EQ(flags("Rate"), QStringLiteral("110000"));
    EXPECT_EQ(flags("Memo"), QStringLiteral("000001"));
    EXPECT_TRUE(e.form->SampleGrid()->ColumnByFieldName(QStringLiteral("Rate"))->Visible());

    // Posting a row outside a bulk operation puts it on the sample grid.
    ASSERT_TRUE(v->Locate(QStringLiteral("ColumnName"), Variant(QStringLiteral("Rate"))));
    v->Edit();
    v->FieldByName(QStringLiteral("Caption")).SetAsString(QStringLiteral("汇率"));
    v->Post();
    EXPECT_EQ(e.form->SampleGrid()->ColumnByFieldName(QStringLiteral("Rate"))->Caption(), QStringLiteral("汇率"));

    // From the sample grid: positions in grid order, internal columns after
    // all others.
    GridColumn* code = e.form->SampleGrid()->ColumnByFieldName(QStringLiteral("Code"));
    code->SetWidth(66);
    // Changes the column on the sample grid only; the catalogue row still holds index 0 and width
    // 80 until AdjustFromGrid copies them back.
    code->SetIndex(3);
    e.form->AdjustFromGrid();
    EXPECT_TRUE(Rows(v).contains(QStringLiteral("Code:3:编码:66:V--F")));
    EXPECT_TRUE(Rows(v).contains(QStringLiteral("Memo:7:备注:120:----")));   // 6 columns + 1

    // Deleting rows changes nothing on the server: the packet only lacks them.
    ASSERT_TRUE(v->Locate(QStringLiteral("ColumnName"), Variant(QStringLiteral("Closed"))));
    e.form->DeleteRow();
    e.form->Save();
    const DataPacket sent = e.server.Sent();
    // Six rows less the deleted Closed. The packet carries the full set of remaining rows, not a
    // list of changes.
    EXPECT_EQ(sent.rows.size(), 5u);
    EXPECT_EQ(sent.fields.size(), 19);
    EXPECT_EQ(sent.fields[0].name, QStringLiteral("DataObject"));
    // ClearAll sends by itself, without Save: the last packet changes from five rows to none.
    e.form->ClearAll();
    EXPECT_TRUE(e.server.Sent().rows.empty());
    EXPECT_EQ(v->RecordCount(), 0);
}

// Positions may have gaps while editing; saving closes them. The stored indexes 0, 4, 7, 9 and 12
// become 0 to 4, and ROWID, inner and at -1, keeps its -1 and is not counted.
TEST(DefDataObject, MovingAndSavingGivesConsecutivePositions)
{
    Editor e;
    e.server.catalogue = {{"QX_Sample", "ROWID", -1, "行", 10, false, true, false},
                          {"QX_Sample", "Code", 0, "编码", 80, true, false, true},
                          {"QX_Sample", "Memo", 4, "备注", 120, true, false, false},
                          {"QX_Sample", "Amount", 7, "金额", 90, true, false, false},
                          {"QX_Sample", "Rate", 9, "比率", 60, true, false, false},
                          {"QX_Sample", "Closed", 12, "关闭", 40, true, false, false}};
    e.form->PrepareShow();
    ClientDataSet* v = e.form->cdsView();
    // Cuts a line of Rows down to its first two parts, "Rate:9:比率:60:V---" to "Rate:9".
    const auto order = [&] {
        QStringList out;
        for (const QString& r : Rows(v))
            out << r.section(u':', 0, 1);
        return out;
    };
    EXPECT_EQ(order(), (QStringList{"ROWID:-1", "Code:0", "Memo:4", "Amount:7", "Rate:9", "Closed:12"}));
    v->First();
    e.form->MoveUp();   // the first row stays
    ASSERT_TRUE(v->Locate(QStringLiteral("ColumnName"), Variant(QStringLiteral("Rate"))));
    // Rate changes places with Amount, and the cursor goes with it, so repeated moves carry the
    // same row further.
    e.form->MoveUp();
    EXPECT_EQ(v->FieldByName(QStringLiteral("ColumnName")).AsString(), QStringLiteral("Rate"));
    v->Last();
    e.form->MoveDown();   // the last row stays
    e.form->Button(QStringLiteral("btnSave"))->click();
    EXPECT_EQ(order(), (QStringList{"ROWID:-1", "Code:0", "Memo:1", "Rate:2", "Amount:3", "Closed:4"}));
    const DataPacket sent = e.server.Sent();
    ASSERT_EQ(sent.rows.size(), 6u);
    // A save that went through leaves no pending change, so a second one would not see the rows as
    // edited.
    EXPECT_EQ(v->ChangeCount(), 0);
}

// Each block opens a new form, so what it checks has come back from the server and is not left
// over from the form that saved it.
TEST(DefDataObject, OnTheServerAFirstSaveInsertsAndChangesTakeAManager)
{
    tallytest::PluginFixture env;
    InProcessPlugin in{*env.shell};
    ClientDataSet main;
    main.SetProviderName(QStringLiteral("QX_TestList"));
    QStringList reported;
    // Errors raised behind a button click go to this handler instead of a message box, and are
    // collected in order. It refers to a local list, so the previous handler is put back at the
    // end of the test.
    const platform::ui::ErrorHandler previous =
        platform::ui::SetErrorHandler([&](QWidget*, const QString& message) { reported << message; });
    const auto open = [&] {
        std::unique_ptr<TDefDataObjectForm> form(TQXCustomForm::Create<TDefDataObjectForm>());
        form->MainDataSet = &main;
        form->ListDataSet = &main;
        form->PrepareShow();
        return form;
    };
    {
        auto form = open();
        EXPECT_EQ(form->cdsView()->RecordCount(), 4);
        form->Button(QStringLiteral("btnSave"))->click();   // rows the catalogue lacks: any user
        EXPECT_TRUE(reported.isEmpty()) << reported.join(u' ').toStdString();
    }
    {
        auto form = open();
        ClientDataSet* v = form->cdsView();
        ASSERT_EQ(v->RecordCount(), 4);
        EXPECT_EQ(v->ChangeCount(), 0);   // the stored rows came back as they were
        ASSERT_TRUE(v->Locate(QStringLiteral("ColumnName"), Variant(QStringLiteral("DocNum"))));
        v->Edit();
        v->FieldByName(QStringLiteral("Caption")).SetAsString(QStringLiteral("单号"));
        v->Post();
        // Changing a stored row is refused for an ordinary user, whereas the first save, which
        // only inserted rows, was not.
        form->Button(QStringLiteral("btnSave"))->click();
        EXPECT_EQ(reported, QStringList{QStringLiteral("只有系统管理员可以修改数据对象定义。")});

        env.server.Set(QStringLiteral("demo"))
            .Execute(QStringLiteral("UPDATE T0010010 SET Manager = 1 WHERE UserID = 't-1'"));
        // The same form saves again: the refused change was still pending in it. The count staying
        // at 1 means that no second message came.
        form->Button(QStringLiteral("btnSave"))->click();
        EXPECT_EQ(reported.size(), 1);
    }
    {
        auto form = open();
        ASSERT_TRUE(form->cdsView()->Locate(QStringLiteral("ColumnName"), Variant(QStringLiteral("DocNum"))));
        EXPECT_EQ(form->cdsView()->FieldByName(QStringLiteral("Caption")).AsString(), QStringLiteral("单号"));
    }
    platform::ui::SetErrorHandler(previous);
}

TEST(DefDataObject, RenderOffscreen)
{
    Editor e;
    e.server.catalogue = {{"QX_Sample", "Code", 0, "编码", 80, true, false, true}};
    e.form->PrepareShow();
    e.form->resize(1000, 560);
    e.form->show();
    // Lets the pending layout and paint events run before the window is grabbed. The picture goes
    // into the current directory.
    QApplication::processEvents();
    EXPECT_TRUE(e.form->grab().save(QDir::currentPath() + QStringLiteral("/DefDataObjectForm.png")));
}
