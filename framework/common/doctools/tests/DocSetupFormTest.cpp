// The document column set-up on the in-process server of a temporary account
// set: the template made from the catalogue when none is found, internal
// columns in and out of design mode, moving rows, the "空替换为" look-up and
// the saved set-up file read back, "缺省值" keeping the sum settings, and a
// folder that cannot be made.

#include "framework/common/doctools/DocSetupForm.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/PluginFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;
using platform::ui::GridColumn;

namespace {

// A language of its own for the n-th form of this process: the templates
// live beside the program, which the SQLite and PostgreSQL runs of a test
// share at the same time.
QString OwnLanguage(int n)
{
    // For process 4321 the second form gets "T4321_2". The text becomes a folder name below
    // env/format, so it is made of letters, digits and an underscore.
    return QStringLiteral("T%1_%2").arg(QCoreApplication::applicationPid()).arg(n);
}

// Session values of the test program's framework for a scope.
struct SessionScope {
    // These initialisers run before the constructor body, so the old values are saved before the
    // body overwrites them.
    bool design = QXDllExport::SysValues.DesignModule;
    QString language = QXDllExport::SysValues.Language;
    SessionScope(bool designOn, const QString& lang)
    {
        QXDllExport::SysValues.DesignModule = designOn;
        QXDllExport::SysValues.Language = lang;
    }
    ~SessionScope()
    {
        QXDllExport::SysValues.DesignModule = design;
        QXDllExport::SysValues.Language = language;
    }
};

// A document's lines and their grid (tag 7): Code, Name, Price, Qty, and
// the internal column RowID (tag -1).
struct Lines {
    // Declared before the grid, because members are destroyed in reverse order: the grid goes
    // first and the data set its view points to is still alive then.
    ClientDataSet ds;
    platform::ui::Grid grid;
    platform::ui::GridView* view = nullptr;
    Lines()
    {
        // The defaults test files its catalogue rows under this same name in DataObject, so the
        // two strings have to change together.
        ds.SetProviderName(QStringLiteral("QX_DocLines"));
        ds.AddField(QStringLiteral("Code"), FieldType::WideString, 20);
        ds.AddField(QStringLiteral("Name"), FieldType::WideString, 40);
        ds.AddField(QStringLiteral("Price"), FieldType::Currency);
        ds.AddField(QStringLiteral("Qty"), FieldType::Integer);
        ds.AddField(QStringLiteral("RowID"), FieldType::Integer);
        ds.CreateDataSet();
        view = grid.CreateView();
        // The tag ends up in the layout file's name: type code 3501 and tag 7 give 3501_7.its.
        QXFrame::SetTag(view, 7);
        view->SetDataSet(&ds);
        // Creation order gives the column indexes 0 to 4 that the expected rows rely on. The first
        // element spells out std::tuple so that the list has a type, and the bare braces after it
        // convert to that type.
        for (auto [field, caption, tag] : {std::tuple{"Code", "编码", 0}, {"Name", "名称", 0}, {"Price", "单价", 0},
                                           {"Qty", "数量", 0}, {"RowID", "行号", -1}}) {
            GridColumn* c = view->CreateColumn(QLatin1String(field));
            c->SetCaption(QString::fromUtf8(caption));
            c->SetWidth(60);
            QXFrame::SetTag(c, tag);
            // RowID starts hidden, which the first test relies on when it checks that OK has left
            // the column alone.
            c->SetVisible(tag == 0);
        }
    }
};

// "ColumnName:Index:Caption:IsVisible:InnerTag" per set-up row in order.
QStringList Rows(ClientDataSet* ds)
{
    QStringList out;
    // The walk leaves the data set at its end, so a test that goes on with a particular row has to
    // position the cursor again after calling this.
    for (ds->First(); !ds->Eof(); ds->Next())
        out << QStringLiteral("%1:%2:%3:%4:%5")
                   .arg(ds->FieldByName(QStringLiteral("ColumnName")).AsString(),
                        ds->FieldByName(QStringLiteral("Index")).AsString(),
                        ds->FieldByName(QStringLiteral("Caption")).AsString())
                   .arg(ds->FieldByName(QStringLiteral("IsVisible")).AsBoolean() ? 1 : 0)
                   .arg(ds->FieldByName(QStringLiteral("InnerTag")).AsBoolean() ? 1 : 0);
    return out;
}

// Edits one field of the row of a column, and leaves the cursor on that row as a side effect.
void SetRow(ClientDataSet* ds, const QString& column, const QString& field, const Variant& value)
{
    // A failed ASSERT returns from this helper alone, and the calling test goes on with the
    // failure recorded. It stands before Edit so that a wrong name does not alter whichever row
    // happens to be current.
    ASSERT_TRUE(ds->Locate(QStringLiteral("ColumnName"), Variant(column)));
    ds->Edit();
    ds->FieldByName(field).SetValue(value);
    ds->Post();
}

class DocSetup : public frameworktest::FrameworkSetTest {
protected:
    void TearDown() override
    {
        in.reset();
        env.reset();
        // Walks every number handed out by Make, from 1 to made. Removing a folder that was not
        // created does no harm.
        for (int n = 1; n <= made; ++n)
            QDir(QDir(QXFrame::GetInstallPath()).filePath(QStringLiteral("env/format/") + OwnLanguage(n))).removeRecursively();
    }
    // A language with no template beside the program, so that each test
    // starts with none anywhere.
    std::unique_ptr<TDocSetupForm> Make(bool design = false)
    {
        // Comes before LoadColumns, since the language is part of the path where the template is
        // looked for and the mode decides whether internal columns are listed. Counting up first
        // makes the first language number 1.
        session = std::make_unique<SessionScope>(design, OwnLanguage(++made));
        std::unique_ptr<TDocSetupForm> form(TQXCustomForm::Create<TDocSetupForm>());
        form->LineDataSet = &lines.ds;
        form->ObjTypeCode = QStringLiteral("3501");
        // The lines and the type code are set before this call; LayoutFileName is left unset, so
        // the form has to work out the path itself.
        form->LoadColumns(lines.view);
        return form;
    }
    QString Layout() const
    {
        // Built apart from the form so that a test can compare the two. It follows the language
        // now in the session: with "T4321_1" it gives env/format/T4321_1/3501_7.its.
        return QDir(QXFrame::GetInstallPath()).filePath(QStringLiteral("env/format/%1/3501_7.its").arg(session ? QXDllExport::SysValues.Language : QString()));
    }

    // Held by the fixture and not local to Make, so that the language stays in force while the
    // test body saves and reads files.
    std::unique_ptr<SessionScope> session;
    // Forms keep plain pointers to this data set. They are locals of the test bodies, so they are
    // gone before the fixture's members are destroyed.
    Lines lines;
    int made = 0;
};

} // namespace

TEST_P(DocSetup, WithNoTemplateAnywhereItIsMadeFromTheCatalogueAndTheRowsFillFromTheGrid)
{
    auto form = Make();
    const QString made = QDir(QXFrame::GetInstallPath()).filePath(QStringLiteral("env/format/%1/0000.itf").arg(OwnLanguage(1)));
    ASSERT_TRUE(QFileInfo(made).isFile());
    ClientDataSet t;
    t.LoadFromFile(made);
    // The template carries fields but no rows, so the four rows checked below come from the grid.
    EXPECT_TRUE(t.IsEmpty());
    for (const char* f : {"ColumnName", "Index", "Caption", "Width", "IsVisible", "InnerTag", "SumTag", "SumCase",
                          "SumNullTo", "SumNullToDesc"})
        EXPECT_NE(t.FindField(QLatin1String(f)), nullptr) << f;
    // Outside design mode the internal column is left out.
    EXPECT_EQ(Rows(form->cdsShowData()), (QStringList{"Code:0:编码:1:1", "Name:1:名称:1:1", "Price:2:单价:1:1",
                                                      "Qty:3:数量:1:1"}));
    EXPECT_FALSE(form->grdDataView()->ColumnByFieldName(QStringLiteral("ColumnName"))->Visible());
    EXPECT_FALSE(form->grdDataView()->ColumnByFieldName(QStringLiteral("Index"))->Visible());
    EXPECT_EQ(form->width(), 481);

    // OK leaves the internal column as it was; the rest take the rows.
    SetRow(form->cdsShowData(), QStringLiteral("Name"), QStringLiteral("Caption"), Variant(QStringLiteral("品名")));
    // SetRow left the cursor on Name, and the move acts on the current row, so Code has to be made
    // current first.
    form->cdsShowData()->First();
    form->MoveDown();   // Code after Name
    form->Confirm();
    EXPECT_EQ(form->result(), 1);
    EXPECT_EQ(lines.view->ColumnByFieldName(QStringLiteral("Name"))->Caption(), QStringLiteral("品名"));
    // Code and Name have changed places: Name went from 1 to 0 and Code from 0 to 1.
    EXPECT_EQ(lines.view->ColumnByFieldName(QStringLiteral("Code"))->Index(), 1);
    const GridColumn* internal = lines.view->ColumnByFieldName(QStringLiteral("RowID"));
    EXPECT_EQ(QXFrame::Tag(internal), -1);
    EXPECT_FALSE(internal->Visible());
    EXPECT_EQ(form->LayoutFileName, Layout());
    // The set-up is stored in a file whose name is derived from the layout's, so the test asks the
    // form class for it and does not spell it out.
    EXPECT_TRUE(QFileInfo(TDocSetupForm::SetupFileName(Layout())).isFile());
}

TEST_P(DocSetup, DesignModeListsInternalColumnsAndTheirFlags)
{
    auto form = Make(true);
    // InnerTag reads the other way round from its name: the internal column, tagged -1 in the
    // grid, shows 0, and the user's columns show 1.
    EXPECT_EQ(Rows(form->cdsShowData()).last(), QStringLiteral("RowID:4:行号:0:0"));
    EXPECT_TRUE(form->grdDataView()->ColumnByFieldName(QStringLiteral("ColumnName"))->Visible());
    EXPECT_TRUE(form->grdDataView()->ColumnByFieldName(QStringLiteral("InnerTag"))->Visible());
    EXPECT_EQ(form->grdDataView()->ColumnByFieldName(QStringLiteral("ColumnName"))->Width(), 110);
    // Integer arithmetic, multiplied first: 481 * 4 = 1924, and 1924 / 3 = 641.
    EXPECT_EQ(form->width(), 481 * 4 / 3);

    // "选择全部" shows the user's columns and hides the internal one;
    // "取消全部选择" hides every one.
    SetRow(form->cdsShowData(), QStringLiteral("Qty"), QStringLiteral("IsVisible"), Variant(false));
    // Both columns start opposite to what is expected, so "选择全部" has to switch Qty on and RowID
    // off to pass.
    SetRow(form->cdsShowData(), QStringLiteral("RowID"), QStringLiteral("IsVisible"), Variant(true));
    form->SelectAll();
    EXPECT_EQ(Rows(form->cdsShowData()), (QStringList{"Code:0:编码:1:1", "Name:1:名称:1:1", "Price:2:单价:1:1",
                                                      "Qty:3:数量:1:1", "RowID:4:行号:0:0"}));
    form->SelectNone();
    // Part 3, counted from 0, is IsVisible: "Code:0:编码:0:1" gives "0". This works because no
    // caption here contains a colon.
    for (const QString& row : Rows(form->cdsShowData()))
        EXPECT_EQ(row.section(u':', 3, 3), QStringLiteral("0")) << row.toStdString();
}

TEST_P(DocSetup, FirstUpAndLastDownChangeNothing)
{
    auto form = Make();
    ClientDataSet* rows = form->cdsShowData();
    const QStringList before = Rows(rows);
    // Rows has just run to the end, so the cursor is placed afresh before each move.
    rows->First();
    form->MoveUp();
    EXPECT_EQ(Rows(rows), before);
    rows->Last();
    form->MoveDown();
    EXPECT_EQ(Rows(rows), before);
    // A move that does succeed, as a contrast: Qty goes from 3 to 2, Price from 2 to 3, and the
    // rows are listed in the new order.
    rows->Last();
    form->MoveUp();
    EXPECT_EQ(Rows(rows), (QStringList{"Code:0:编码:1:1", "Name:1:名称:1:1", "Qty:2:数量:1:1", "Price:3:单价:1:1"}));
}

TEST_P(DocSetup, NullReplacementNamesAColumnByCaptionOrFieldAndTheSavedFileKeepsTheSums)
{
    {
        auto form = Make();
        ClientDataSet* rows = form->cdsShowData();
        // A bracketed text is matched against captions, as "[单价]" gives Price, or against field
        // names regardless of case, as "[qty]" gives Qty. "[[x]" is not taken as a reference and,
        // like the plain "零", is stored as typed.
        const struct {
            const char* column;
            const char* typed;
            const char* stored;   // nullptr: NULL
        } cases[] = {{"Code", "[单价]", "Price"}, {"Name", "[qty]", "Qty"}, {"Price", "[[x]", "[[x]"},
                     {"Qty", "零", "零"}};
        for (const auto& c : cases)
            SetRow(rows, QLatin1String(c.column), QStringLiteral("SumNullToDesc"), Variant(QString::fromUtf8(c.typed)));
        SetRow(rows, QStringLiteral("Qty"), QStringLiteral("SumTag"), Variant(true));
        SetRow(rows, QStringLiteral("Qty"), QStringLiteral("SumCase"), Variant(QStringLiteral("SUM")));
        // An empty and a null QString compare equal, so this shows only that nothing was found;
        // the check for NULL comes from the saved file at the end.
        EXPECT_EQ(form->ResolveNullTo(QStringLiteral("[没有]")), QString());
        form->Confirm();

        ClientDataSet saved;
        saved.LoadFromFile(TDocSetupForm::SetupFileName(form->LayoutFileName));
        // Four and not five, because RowID is left out of the set-up outside design mode.
        EXPECT_EQ(saved.RecordCount(), 4);
        for (const auto& c : cases) {
            ASSERT_TRUE(saved.Locate(QStringLiteral("ColumnName"), Variant(QLatin1String(c.column))));
            EXPECT_EQ(saved.FieldByName(QStringLiteral("SumNullTo")).AsString(), QString::fromUtf8(c.stored)) << c.column;
            EXPECT_EQ(saved.FieldByName(QStringLiteral("SumNullToDesc")).AsString(), QString::fromUtf8(c.typed));
        }
    }
    // A reference to no column is stored as NULL.
    auto again = std::unique_ptr<TDocSetupForm>(TQXCustomForm::Create<TDocSetupForm>());
    // Set up by hand because Make would move on to a new language, whose folder has no saved
    // set-up to read back.
    again->LineDataSet = &lines.ds;
    again->LayoutFileName = Layout();
    again->LoadColumns(lines.view);
    ClientDataSet* rows = again->cdsShowData();
    ASSERT_TRUE(rows->Locate(QStringLiteral("ColumnName"), Variant(QStringLiteral("Qty"))));
    EXPECT_TRUE(rows->FieldByName(QStringLiteral("SumTag")).AsBoolean());
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SumCase")).AsString(), QStringLiteral("SUM"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SumNullTo")).AsString(), QStringLiteral("零"));
    // The first form saved "Price" as this row's SumNullTo, so finding NULL afterwards shows that
    // the old value was replaced and not merely left unset.
    SetRow(rows, QStringLiteral("Code"), QStringLiteral("SumNullToDesc"), Variant(QStringLiteral("[没有]")));
    again->Confirm();
    ClientDataSet saved;
    saved.LoadFromFile(TDocSetupForm::SetupFileName(Layout()));
    ASSERT_TRUE(saved.Locate(QStringLiteral("ColumnName"), Variant(QStringLiteral("Code"))));
    EXPECT_TRUE(saved.FieldByName(QStringLiteral("SumNullTo")).IsNull());
}

TEST_P(DocSetup, DefaultsTakeTheCatalogueAndKeepTheSumSettings)
{
    auto form = Make();
    // The catalogue of the lines: Name and Price known, plus a field the
    // lines no longer have.
    ClientDataSet cat;
    cat.SetRemoteServer(QXDllExport::ShellConnection);
    cat.SetProviderName(QStringLiteral("ENV_EnvDataObject"));
    // The condition is never true, so the set opens with its fields and no rows, ready for the
    // appends.
    cat.SetCommandText(QStringLiteral("WHERE -1=1"));
    cat.Open();
    for (auto [column, index, caption, visible] : {std::tuple{"Name", 3, "货品名称", false}, {"Price", 0, "价格", true},
                                                    {"Gone", 1, "旧列", true}}) {
        cat.Append();
        cat.FieldByName(QStringLiteral("DataObject")).SetAsString(QStringLiteral("QX_DocLines"));
        cat.FieldByName(QStringLiteral("ShowNo")).SetAsString(QStringLiteral("0"));
        cat.FieldByName(QStringLiteral("ColumnName")).SetAsString(QLatin1String(column));
        cat.FieldByName(QStringLiteral("Index")).SetAsInteger(index);
        cat.FieldByName(QStringLiteral("Caption")).SetAsString(QString::fromUtf8(caption));
        cat.FieldByName(QStringLiteral("Width")).SetAsInteger(90);
        cat.FieldByName(QStringLiteral("IsVisible")).SetAsBoolean(visible);
        // False in the catalogue, yet the rows of Name and Price are expected to keep InnerTag 1
        // after the defaults are loaded.
        cat.FieldByName(QStringLiteral("InnerTag")).SetAsBoolean(false);
        cat.Post();
    }
    // The appended rows are still pending changes; merging turns them into plain data before the
    // set is written out as XML.
    cat.MergeChangeLog();
    platform::VariantArray args{Variant(cat.XMLData())};
    // The catalogue has to be on the server before LoadDefaults is called further down.
    QXDllExport::ShellConnection->Call(QStringLiteral("UpdatesDataObject"), args, {});

    ClientDataSet* rows = form->cdsShowData();
    // The sum settings go on Name because the catalogue has a row for it; on Code or Qty they
    // would not show that an overwritten row keeps them.
    SetRow(rows, QStringLiteral("Name"), QStringLiteral("SumTag"), Variant(true));
    SetRow(rows, QStringLiteral("Name"), QStringLiteral("SumCase"), Variant(QStringLiteral("COUNT")));
    SetRow(rows, QStringLiteral("Name"), QStringLiteral("SumNullToDesc"), Variant(QStringLiteral("[编码]")));
    form->LoadDefaults();
    // Code and Qty are not in the catalogue and keep 0 and 3, while Price takes 0 and Name 3.
    // Equal indexes are left as they are, not renumbered, and "Gone" adds no row.
    EXPECT_EQ(Rows(rows), (QStringList{"Code:0:编码:1:1", "Price:0:价格:1:1", "Name:3:货品名称:0:1", "Qty:3:数量:1:1"}));
    ASSERT_TRUE(rows->Locate(QStringLiteral("ColumnName"), Variant(QStringLiteral("Name"))));
    // The grid's width was 60, so 90 shows that this row did take the catalogue's values while its
    // sum settings stayed.
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Width")).AsInteger(), 90);
    EXPECT_TRUE(rows->FieldByName(QStringLiteral("SumTag")).AsBoolean());
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SumCase")).AsString(), QStringLiteral("COUNT"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SumNullToDesc")).AsString(), QStringLiteral("[编码]"));
}

TEST_P(DocSetup, AFolderThatCannotBeMadeFailsTheSaveAndKeepsTheDialogOpen)
{
    auto form = Make();
    const QString blocker = QDir(QXFrame::GetInstallPath()).filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    // A plain file now stands where the layout path needs a folder, so creating the folder fails
    // on any platform.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    form->LayoutFileName = blocker + QStringLiteral("/format/3501_7.its");
    SetRow(form->cdsShowData(), QStringLiteral("Code"), QStringLiteral("Caption"), Variant(QStringLiteral("料号")));
    form->setModal(false);
    form->show();
    // The message names the blocker itself and not the "format" folder below it.
    EXPECT_EQ(frameworktest::ErrorOf([&] { form->Confirm(); }),
              QStringLiteral("创建目录 %1 失败").arg(QDir::toNativeSeparators(blocker)));
    EXPECT_TRUE(form->isVisible());
    // The grid already shows the new caption although the save failed: the columns are changed
    // before the file is written, and the failure does not undo that.
    EXPECT_EQ(lines.view->ColumnByFieldName(QStringLiteral("Code"))->Caption(), QStringLiteral("料号"));
    // A document type that is no number cannot name a layout file.
    form->LayoutFileName.clear();
    // The layout name is cleared first so that SaveSetup has to build one from this type code.
    form->ObjTypeCode = QStringLiteral("../x");
    EXPECT_FALSE(frameworktest::ErrorOf([&] { form->SaveSetup(); }).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, DocSetup, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             // The backend's text becomes the suffix of the test name, so it has
                             // to be unique and made of characters GoogleTest accepts there.
                             return tallytest::BackendText(backendInfo.param);
                         });
