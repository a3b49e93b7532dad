// The column set-up dialog of lists: rows from the grid and the template,
// "缺省值" from the catalogue, "确认" onto the grid, "到系统" into the
// catalogue, moving rows, and the browse form's Setup on the in-process
// server.

#include "framework/BrowseSetupForm.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXBrowseForm.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/testplugin/TestForms.h"
#include "platform/data/Field.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

using frameworktest::DesignScope;
using frameworktest::ErrorOf;
using frameworktest::InProcessPlugin;
using frameworktest::RecordingServer;
using platform::ClientDataSet;
using platform::DataPacket;
using platform::FieldType;
using platform::Variant;
using platform::ui::GridColumn;

namespace {

// Column names are read as Latin-1 and captions as UTF-8, so Chinese text belongs in the caption
// only. inner has the catalogue's sense, true for an internal column, which is the reverse of
// InnerTag in the dialog's own rows.
struct CatalogueRow {
    const char* column;
    int index;
    const char* caption;
    int width;
    bool visible;
    bool inner;
};

// A catalogue answer in the table's column order.
DataPacket Catalogue(const QList<CatalogueRow>& rows, bool withDataType = true)
{
    ClientDataSet ds;
    ds.AddField(QStringLiteral("DataObject"), FieldType::WideString, 60);
    ds.AddField(QStringLiteral("ShowNo"), FieldType::WideString, 10);
    ds.AddField(QStringLiteral("ColumnName"), FieldType::WideString, 60);
    ds.AddField(QStringLiteral("Index"), FieldType::Integer);
    // Leaving DataType out gives a catalogue into which the dialog cannot add a row, which is how
    // a failure before the sending is provoked.
    if (withDataType)
        ds.AddField(QStringLiteral("DataType"), FieldType::WideString, 1);
    ds.AddField(QStringLiteral("Caption"), FieldType::WideString, 100);
    ds.AddField(QStringLiteral("Width"), FieldType::Integer);
    ds.AddField(QStringLiteral("IsVisible"), FieldType::Boolean);
    for (const char* flag : {"SumTag"})
        ds.AddField(QLatin1String(flag), FieldType::Boolean);
    ds.AddField(QStringLiteral("SumCase"), FieldType::WideString, 10);
    for (const char* flag : {"BasTag", "KeyTag", "InnerTag", "LeftFixTag", "FindTag", "DefWhereTag", "RowCtrl",
                             "DefFindTag"})
        ds.AddField(QLatin1String(flag), FieldType::Boolean);
    ds.AddField(QStringLiteral("Format"), FieldType::WideString, 100);
    ds.CreateDataSet();
    // DataType, SumCase, Format and the flags other than IsVisible and InnerTag stay unset in each
    // row. A row that was already in the catalogue can thus be told from one the dialog added, as
    // only the latter gets a type letter.
    for (const CatalogueRow& r : rows) {
        ds.Append();
        ds.FieldByName(QStringLiteral("DataObject")).SetAsString(QStringLiteral("QX_Test"));
        ds.FieldByName(QStringLiteral("ShowNo")).SetAsString(QStringLiteral("0"));
        ds.FieldByName(QStringLiteral("ColumnName")).SetAsString(QLatin1String(r.column));
        ds.FieldByName(QStringLiteral("Index")).SetAsInteger(r.index);
        ds.FieldByName(QStringLiteral("Caption")).SetAsString(QString::fromUtf8(r.caption));
        ds.FieldByName(QStringLiteral("Width")).SetAsInteger(r.width);
        ds.FieldByName(QStringLiteral("IsVisible")).SetAsBoolean(r.visible);
        ds.FieldByName(QStringLiteral("InnerTag")).SetAsBoolean(r.inner);
        ds.Post();
    }
    // Without the merge the packet would carry the rows as pending inserts; a server's answer
    // holds them as unchanged data.
    ds.MergeChangeLog();
    return ds.Data();
}

// A list and its grid: Code, Name, Price (currency), Closed (Boolean,
// internal: tag -1), Qty (integer, not in the grid).
struct ListGrid {
    // Members are destroyed in reverse order, so the data set must stay declared ahead of the
    // grid: the view made by the grid points to it and has to go first.
    ClientDataSet ds;
    platform::ui::Grid grid;
    platform::ui::GridView* view = nullptr;

    explicit ListGrid(bool banded = false)
    {
        // The same name that MakeDialog sets as DataObject, and the one expected in the
        // catalogue's WHERE clause.
        ds.SetProviderName(QStringLiteral("QX_Test"));
        ds.AddField(QStringLiteral("Code"), FieldType::WideString, 20);
        ds.AddField(QStringLiteral("Name"), FieldType::WideString, 40);
        ds.AddField(QStringLiteral("Price"), FieldType::Currency);
        ds.AddField(QStringLiteral("Closed"), FieldType::Boolean);
        ds.AddField(QStringLiteral("Qty"), FieldType::Integer);
        ds.CreateDataSet();
        // The kind of view decides what happens to fields without a column: on "确认" a plain view
        // gains a column for them, a banded one does not.
        view = banded ? grid.CreateBandedView() : grid.CreateView();
        view->setObjectName(QStringLiteral("tvList"));
        view->SetDataSet(&ds);
        // The last number is the column's tag. Closed gets -1, which marks it internal, and it
        // reads back as hidden ("Closed:关闭:40:0:-1"). Qty is left out on purpose, so that a
        // catalogue row can bring in a field the grid lacks.
        frameworktest::AddColumns(*view, {{"Code", "编码", 80, 0}, {"Name", "名称", 120, 0}, {"Price", "单价", 70, 0},
                                          {"Closed", "关闭", 40, -1}});
    }
    // "Field:caption:width:visible:tag" per column in order.
    QStringList Columns() const { return frameworktest::ColumnTexts(*view); }
};

// "ColumnName:Index:Caption:Width:IsVisible:InnerTag" per set-up row in order.
QStringList Rows(ClientDataSet* ds)
{
    // Walking the rows moves the data set's own cursor and leaves it at the end. Check the current
    // row before calling this, and position the cursor again afterwards.
    QStringList out;
    for (ds->First(); !ds->Eof(); ds->Next())
        out << QStringLiteral("%1:%2:%3:%4:%5:%6")
                   .arg(ds->FieldByName(QStringLiteral("ColumnName")).AsString(),
                        ds->FieldByName(QStringLiteral("Index")).AsString(),
                        ds->FieldByName(QStringLiteral("Caption")).AsString(),
                        ds->FieldByName(QStringLiteral("Width")).AsString())
                   .arg(ds->FieldByName(QStringLiteral("IsVisible")).AsBoolean() ? 1 : 0)
                   .arg(ds->FieldByName(QStringLiteral("InnerTag")).AsBoolean() ? 1 : 0);
    return out;
}

std::unique_ptr<TBrowseSetupForm> MakeDialog(RecordingServer& server, ListGrid& list)
{
    // With no parent given, the unique_ptr is the only owner. The dialog works on pointers to the
    // server, the data set and the view, so callers declare the server and the list before the
    // form and the form is destroyed first.
    std::unique_ptr<TBrowseSetupForm> form(TQXCustomForm::Create<TBrowseSetupForm>(nullptr, &server));
    form->DataObject = QStringLiteral("QX_Test");
    form->SetDataSet(&list.ds);
    form->LoadColumns(list.view);
    return form;
}

void SetRow(ClientDataSet* ds, const QString& column, const QString& field, const Variant& value)
{
    // An ASSERT returns from the function it stands in, which must be void. A column that is not
    // found ends this helper, while the calling test runs on with its failure recorded. On success
    // the cursor stays on the located row.
    ASSERT_TRUE(ds->Locate(QStringLiteral("ColumnName"), Variant(column)));
    ds->Edit();
    ds->FieldByName(field).SetValue(value);
    // When the data set refuses the value, the error leaves this function with the edit
    // unfinished, and the caller has to cancel it.
    ds->Post();
}

} // namespace

TEST(BrowseSetup, TheTemplateIsFoundUnderTheInstallFolderElseBesideTheProgram)
{
    // The folder starts out empty, so the first look-up finds no template there and falls back to
    // the program's folder.
    QTemporaryDir install;
    const QString program = QCoreApplication::applicationDirPath();
    EXPECT_EQ(TBrowseSetupForm::TemplatePath(install.path(), program, QStringLiteral("CH")),
              program + QStringLiteral("/env/format/CH/0000.itf"));
    EXPECT_TRUE(QFile::exists(program + QStringLiteral("/env/format/CH/0000.itf")));
    // Once a copy lies under the install folder the same call with the same arguments gives the
    // other path: the file's existence decides, not the folder's.
    QDir(install.path()).mkpath(QStringLiteral("env/format/CH"));
    QFile::copy(program + QStringLiteral("/env/format/CH/0000.itf"), install.path() + QStringLiteral("/env/format/CH/0000.itf"));
    EXPECT_EQ(TBrowseSetupForm::TemplatePath(install.path(), program, QStringLiteral("CH")),
              install.path() + QStringLiteral("/env/format/CH/0000.itf"));
    // A language that is no plain name cannot lead out of the folder.
    EXPECT_EQ(TBrowseSetupForm::TemplatePath(QString(), program, QStringLiteral("../../x")),
              program + QStringLiteral("/env/format/CH/0000.itf"));

    // The template defines the fields of both set-up dialogs and no rows.
    ClientDataSet t;
    t.LoadFromFile(program + QStringLiteral("/env/format/CH/0000.itf"));
    EXPECT_TRUE(t.IsEmpty());
    for (const char* f : {"ColumnName", "Index", "Caption", "Width", "IsVisible", "InnerTag", "FieldName", "ColIndex",
                          "Visible", "Edit"})
        EXPECT_NE(t.FindField(QLatin1String(f)), nullptr) << f;

    // The quote in the name is doubled to keep the SQL literal closed where it should be: QX_O'B
    // becomes 'QX_O''B'. The text is compared exactly, including the two blanks before AND.
    EXPECT_EQ(TBrowseSetupForm::CatalogueCommandText(QStringLiteral("QX_O'B"), QStringLiteral("0")),
              QStringLiteral("WHERE DataObject = 'QX_O''B'  AND ShowNo = '0' ORDER BY Index"));
}

TEST(BrowseSetup, InternalColumnsAreListedOnlyInDesignMode)
{
    RecordingServer server;
    ListGrid list;
    {
        DesignScope design(false);
        auto form = MakeDialog(server, list);
        // In the dialog InnerTag 1 means a user column, the opposite of the catalogue. Closed has
        // tag -1 and is missing here, yet the rows still count 0, 1, 2 without a gap because it
        // stands last.
        EXPECT_EQ(Rows(form->cdsShowData()),
                  (QStringList{"Code:0:编码:80:1:1", "Name:1:名称:120:1:1", "Price:2:单价:70:1:1"}));
        EXPECT_FALSE(form->btnToSystem()->isVisibleTo(form.get()));
        EXPECT_FALSE(form->chkUpdateConfig()->isVisibleTo(form.get()));
        EXPECT_FALSE(form->grdDataView()->ColumnByFieldName(QStringLiteral("ColumnName"))->Visible());
        // Unticking 可视 hides the column and keeps the typed width.
        SetRow(form->cdsShowData(), QStringLiteral("Name"), QStringLiteral("IsVisible"), Variant(false));
        SetRow(form->cdsShowData(), QStringLiteral("Name"), QStringLiteral("Width"), Variant(150));
        // Confirm writes the rows onto the grid and sets the result. Closed was not listed, so it
        // keeps its caption, width, hidden state and tag.
        form->Confirm();
        EXPECT_EQ(form->result(), mrOk);
        EXPECT_EQ(list.Columns(),
                  (QStringList{"Code:编码:80:1:0", "Name:名称:150:0:0", "Price:单价:70:1:0", "Closed:关闭:40:0:-1"}));
        EXPECT_FALSE(form->UpdateConfig());
    }
    {
        DesignScope design(true);
        // This dialog is loaded from the grid as the first one left it, with Name hidden and 150
        // wide. Closed is listed now, and its tag -1 appears as InnerTag 0.
        auto form = MakeDialog(server, list);
        EXPECT_EQ(Rows(form->cdsShowData()).last(), QStringLiteral("Closed:3:关闭:40:0:0"));
        EXPECT_TRUE(form->btnToSystem()->isVisibleTo(form.get()));
        EXPECT_TRUE(form->grdDataView()->ColumnByFieldName(QStringLiteral("ColumnName"))->Visible());
        EXPECT_EQ(form->grdDataView()->ColumnByFieldName(QStringLiteral("ColumnName"))->Width(), 110);
        // Made a user column and shown.
        SetRow(form->cdsShowData(), QStringLiteral("Closed"), QStringLiteral("InnerTag"), Variant(true));
        SetRow(form->cdsShowData(), QStringLiteral("Closed"), QStringLiteral("IsVisible"), Variant(true));
        form->chkUpdateConfig()->setChecked(true);
        EXPECT_TRUE(form->UpdateConfig());
        // Applies the rows without going through Confirm.
        form->ApplyToGrid();
        EXPECT_EQ(list.Columns().last(), QStringLiteral("Closed:关闭:40:1:0"));
        // Positions outside 0..1000 are refused.
        EXPECT_FALSE(ErrorOf([&] { SetRow(form->cdsShowData(), QStringLiteral("Code"), QStringLiteral("Index"), Variant(1001)); })
                         .isEmpty());
        // The refused edit is still open on the row and is dropped here, before the form goes.
        form->cdsShowData()->Cancel();
    }
}

TEST(BrowseSetup, DefaultsComeFromTheCatalogue)
{
    RecordingServer server;
    ListGrid list;
    DesignScope design(false);
    auto form = MakeDialog(server, list);
    const QStringList before = Rows(form->cdsShowData());

    // No catalogue rows: nothing changes.
    server.records = Catalogue({});
    form->LoadDefaults();
    EXPECT_EQ(server.lastCommandText, QStringLiteral("WHERE DataObject = 'QX_Test'  AND ShowNo = '0' ORDER BY Index"));
    EXPECT_EQ(Rows(form->cdsShowData()), before);

    // Rows of fields the list lacks are dropped, internal ones stay out
    // outside design mode, a listed field gets its row; Price keeps its values.
    server.records = Catalogue({{"Name", 0, "品名", 90, true, false},
                                {"Code", 1, "代码", 60, false, false},
                                {"Gone", 2, "旧列", 50, true, false},
                                {"Closed", 3, "关闭", 30, true, true},
                                {"Qty", 4, "数量", 55, true, false}});
    form->LoadDefaults();
    // Indexes are taken over as they are and not closed up. Name gets 0 and Code 1, Price keeps
    // its old 2, Gone's 2 and Closed's 3 drop out, and Qty stays at 4. The rows come out sorted by
    // these numbers.
    EXPECT_EQ(Rows(form->cdsShowData()), (QStringList{"Name:0:品名:90:1:1", "Code:1:代码:60:0:1", "Price:2:单价:70:1:1",
                                                      "Qty:4:数量:55:1:1"}));
    // Cancel leaves the grid as it was.
    const QStringList grid = list.Columns();
    form->reject();
    EXPECT_EQ(list.Columns(), grid);

    // OK: the plain view gains the Qty column; a banded view would not.
    form->Confirm();
    EXPECT_EQ(list.Columns(), (QStringList{"Name:品名:90:1:0", "Code:代码:60:0:0", "Price:单价:70:1:0",
                                           "Closed:关闭:40:0:-1", "Qty:数量:55:1:0"}));
    // A column made by the dialog is named after the view and the field: "tvList" + "Qty".
    EXPECT_EQ(list.view->ColumnByFieldName(QStringLiteral("Qty"))->objectName(), QStringLiteral("tvListQty"));

    ListGrid banded(true);
    auto bandedForm = MakeDialog(server, banded);
    // The server still answers with the five rows set above, so the only difference from the plain
    // case is the kind of view.
    bandedForm->LoadDefaults();
    bandedForm->Confirm();
    // Qty was not added, so the count stays at four, while the columns that do exist take the
    // catalogue's values, as Name's caption shows.
    EXPECT_EQ(banded.view->ColumnCount(), 4);
    EXPECT_EQ(banded.view->ColumnByFieldName(QStringLiteral("Name"))->Caption(), QStringLiteral("品名"));

    // In design mode the internal catalogue row is listed as an internal column.
    DesignScope on(true);
    ListGrid other;
    auto designForm = MakeDialog(server, other);
    designForm->LoadDefaults();
    // Width 30 and visible 1 come from the catalogue and replace the grid's 40 and 0. The
    // catalogue's InnerTag true is turned round into 0.
    EXPECT_TRUE(Rows(designForm->cdsShowData()).contains(QStringLiteral("Closed:3:关闭:30:1:0")));
}

TEST(BrowseSetup, ToSystemWritesTheRowsIntoTheCatalogue)
{
    RecordingServer server;
    ListGrid list;
    DesignScope design(true);
    auto form = MakeDialog(server, list);
    // Code is in both the catalogue and the list, and its Index 5 must give way to the dialog's 0.
    // Old is in the catalogue only, with -1 as its position.
    server.records = Catalogue({{"Code", 5, "编码", 80, true, false}, {"Old", -1, "旧", 10, false, true}});
    // An edit made in the dialog but not yet applied to the grid, to show that the set-up rows are
    // sent and not the grid's columns.
    SetRow(form->cdsShowData(), QStringLiteral("Price"), QStringLiteral("Caption"), Variant(QStringLiteral("价格")));
    form->SendToSystem();

    // First the catalogue is read, then the changed rows go back in a single call. The count is
    // asserted because the lines below index into the list.
    ASSERT_EQ(server.calls.size(), 2);
    EXPECT_EQ(server.calls[0], QStringLiteral("AS_GetRecords ENV_EnvDataObject"));
    ASSERT_TRUE(server.calls[1].startsWith(QStringLiteral("UpdatesDataObject ")));
    ClientDataSet sent;
    // "UpdatesDataObject " is 18 characters long with its blank; what follows is the data packet.
    sent.SetXMLData(server.calls[1].mid(18));
    // The rows travel as a finished data set with no change log, so the receiver sees the full
    // state and no single edits.
    EXPECT_EQ(sent.ChangeCount(), 0);
    QStringList got;
    for (sent.First(); !sent.Eof(); sent.Next())
        got << QStringLiteral("%1:%2:%3:%4:%5:%6:%7")
                   .arg(sent.FieldByName(QStringLiteral("ColumnName")).AsString(),
                        sent.FieldByName(QStringLiteral("Index")).AsString(),
                        sent.FieldByName(QStringLiteral("DataType")).AsString(),
                        sent.FieldByName(QStringLiteral("Caption")).AsString(),
                        sent.FieldByName(QStringLiteral("DataObject")).AsString())
                   .arg(sent.FieldByName(QStringLiteral("InnerTag")).AsBoolean() ? 1 : 0)
                   .arg(sent.FieldByName(QStringLiteral("FindTag")).AsBoolean() ? 1 : 0);
    // Added rows carry their type letters (Boolean: "O"); internal columns
    // are not offered for searching; -1 stays -1, the rest are renumbered.
    EXPECT_EQ(got, (QStringList{"Code:0::编码:QX_Test:0:0", "Old:-1::旧:QX_Test:1:0", "Name:1:S:名称:QX_Test:0:1",
                                "Price:2:M:价格:QX_Test:0:1", "Closed:3:O:关闭:QX_Test:1:0"}));
}

TEST(BrowseSetup, AFailureBeforeTheSendingSendsNothing)
{
    RecordingServer server;
    ListGrid list;
    DesignScope design(true);
    auto form = MakeDialog(server, list);
    // A catalogue without DataType: adding a row fails in the second step.
    server.records = Catalogue({}, false);
    QStringList reported;
    // The handler is global and the lambda refers to a local list, so the former one is put back
    // right after the click.
    const platform::ui::ErrorHandler previous =
        platform::ui::SetErrorHandler([&](QWidget*, const QString& message) { reported << message; });
    // The button is clicked instead of calling SendToSystem, so the error ends in the handler, as
    // it would for a user, and does not reach the test as an exception.
    form->btnToSystem()->click();
    platform::ui::SetErrorHandler(previous);
    EXPECT_EQ(reported.size(), 1);
    // Only the read is on record. The rows are prepared completely before anything is sent, so a
    // failure half way leaves the catalogue untouched.
    EXPECT_EQ(server.calls, QStringList{QStringLiteral("AS_GetRecords ENV_EnvDataObject")});
}

TEST(BrowseSetup, RowsMoveUpAndDown)
{
    RecordingServer server;
    ListGrid list;
    DesignScope design(false);
    auto form = MakeDialog(server, list);
    ClientDataSet* rows = form->cdsShowData();
    // Keeps the first two parts of each row: "Code:0:编码:80:1:1" becomes "Code:0". Like Rows, it
    // leaves the cursor at the end.
    const auto names = [&] {
        QStringList out;
        for (const QString& r : Rows(rows))
            out << r.section(u':', 0, 1);
        return out;
    };
    rows->First();
    form->MoveUp();   // the first row stays
    EXPECT_EQ(names(), (QStringList{"Code:0", "Name:1", "Price:2"}));
    // Needed again because names() has run the cursor to the end.
    rows->First();
    form->MoveDown();
    // The cursor goes along with the moved row, so repeated clicks push the same column further.
    // This is read before names(), which would lose the position.
    EXPECT_EQ(rows->FieldByName(QStringLiteral("ColumnName")).AsString(), QStringLiteral("Code"));
    EXPECT_EQ(names(), (QStringList{"Name:0", "Code:1", "Price:2"}));
    rows->Last();
    form->MoveDown();   // the last row stays
    // The refused MoveDown left Price current, so this moves it from 2 to 1 and Code takes 2.
    form->MoveUp();
    EXPECT_EQ(rows->FieldByName(QStringLiteral("ColumnName")).AsString(), QStringLiteral("Price"));
    EXPECT_EQ(names(), (QStringList{"Name:0", "Price:1", "Code:2"}));
    form->Confirm();
    // Moving rows changes the order of the grid's columns once confirmed: Price now stands at
    // position 1.
    EXPECT_EQ(list.view->Columns(1)->FieldName(), QStringLiteral("Price"));
}

TEST(BrowseSetup, RenderOffscreen)
{
    RecordingServer server;
    const QString dir = QDir::currentPath();
    for (bool on : {false, true}) {
        DesignScope design(on);
        ListGrid list;
        auto form = MakeDialog(server, list);
        form->show();
        // Lets the pending show and layout events run before the heights are read and the picture
        // is taken.
        QApplication::processEvents();
        // The grid shows every row.
        const platform::ui::GridView* v = form->grdDataView();
        // Header, frame above and below, one row height per record and 2 pixels more. Outside
        // design mode there are three records, in design mode four, so the height must follow the
        // row count.
        EXPECT_EQ(form->grdData()->height(), v->HeaderHeight() + 2 * form->grdData()->frameWidth() +
                                                 form->cdsShowData()->RecordCount() * v->DataRowHeight() + 2);
        EXPECT_TRUE(form->grab().save(dir + (on ? QStringLiteral("/BrowseSetupFormDesign.png")
                                                : QStringLiteral("/BrowseSetupForm.png"))));
    }
}

TEST(BrowseSetup, TheBrowseFormsSetupAppliesTheDialogOnOk)
{
    tallytest::PluginFixture env;
    InProcessPlugin in{*env.shell};
    DesignScope design(false);
    std::unique_ptr<TTestBrowseForm> form(TQXCustomForm::Create<TTestBrowseForm>());
    bool canShow = true;
    form->PrepareModule(canShow);
    platform::ui::GridView* view = form->GridView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->ColumnCount(), 4);

    // Cancel: nothing changes; OK with DocType unticked hides it.
    for (bool ok : {false, true}) {
        // Setup blocks in the dialog's modal loop, so the clicks are queued beforehand and run
        // inside that loop. The captured ok is still alive then, because Setup returns only after
        // the dialog has closed.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TBrowseSetupForm*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->DataObject, QStringLiteral("QX_TestList"));
            EXPECT_EQ(dialog->cdsShowData()->RecordCount(), 4);
            // The row is changed in both passes, so the Cancel pass has an actual edit to throw
            // away.
            SetRow(dialog->cdsShowData(), QStringLiteral("DocType"), QStringLiteral("IsVisible"), Variant(false));
            (ok ? dialog->btnOK() : dialog->btnCancel())->click();
        });
        form->Setup();
        EXPECT_EQ(view->ColumnByFieldName(QStringLiteral("DocType"))->Visible(), !ok);
    }
    EXPECT_EQ(form->LayoutNo, QStringLiteral("0"));
    EXPECT_EQ(form->ShowNo, QStringLiteral("0"));
}
