// The test plug-in's lookup, record and definition dialogs over QX_TestList
// on the in-process server, reached as the main window reaches them: the
// data commands of the card module (TST6) through its IQXDataActions, and
// the definition module (TST7) by its code. Also where the record dialog
// stands and how large the definition dialog grows after the main window,
// with pictures of each dialog.

#include "client/IQXActions.h"
#include "client/IQXChildForm.h"
#include "framework/QXDialogForms.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/testplugin/TestDialogs.h"
#include "testing/MessageDialogScript.h"
#include "testing/ModalSteps.h"
#include "testing/PluginFixture.h"
#include "platform/data/Field.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

using frameworktest::InProcessPlugin;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

using ModalSteps = tallytest::ModalSteps;

// Keeps each message as its kind, a space and its text, and answers it with Accepted, so a message
// raised while a dialog step runs does not wait for a user. The append test compares the whole
// list, which catches extra messages as well as missing ones.
struct SeenMessages : tallytest::MessageDialogScript {
    QStringList seen;
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        return QDialog::Accepted;
    }
};

// A missing button is a fatal failure, but ASSERT_NE only returns from this helper; the calling
// step goes on with its next line. Qt ignores click() on a disabled button, so that case shows up
// only in the later checks.
void Click(QDialog& dialog, const char* button)
{
    QPushButton* b = dialog.findChild<QPushButton*>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

// Setting the text alone is not enough here: PostEditValue must also accept it, as it would when a
// user leaves the editor. As in Click, a failure ends this helper and not the step that called it.
void Type(QDialog& dialog, const char* editor, const QString& text)
{
    auto* e = dialog.findChild<platform::ui::CustomEdit*>(QLatin1String(editor));
    ASSERT_NE(e, nullptr) << editor;
    e->SetEditText(text);
    ASSERT_TRUE(e->PostEditValue());
}

QString EditorText(QDialog& dialog, const char* editor)
{
    auto* e = dialog.findChild<platform::ui::CustomEdit*>(QLatin1String(editor));
    return e ? e->EditText() : QStringLiteral("<none>");
}

// Null when the dialog has no grid named tvData, so callers assert on the result before they use
// it.
platform::ClientDataSet* ListOf(QDialog& dialog)
{
    auto* view = dialog.findChild<platform::ui::GridView*>(QStringLiteral("tvData"));
    return view ? view->DataSet() : nullptr;
}

// The picture goes to the working directory under the dialog's object name. Another test or
// backend that renders a dialog of the same name there overwrites it.
void Render(QDialog& dialog)
{
    EXPECT_TRUE(dialog.grab().save(QDir::current().filePath(dialog.objectName() + QStringLiteral(".png"))));
}

// The handle must belong to an open child form. QueryInterface reports success with 0 and passes
// the interface back through a void pointer, so the static_cast is right only if the object stored
// there an IQXDataActions pointer. Null means the form does not offer the interface.
IQXDataActions* DataActions(int handle)
{
    void* object = nullptr;
    if (tallytest::ChildFormOf(handle)->QueryInterface(QUuid::fromString(QLatin1String(IID_IQXDataActions)),
                                                       &object) != 0)
        return nullptr;
    return static_cast<IQXDataActions*>(object);
}

// "DocEntry|DocNum|DocType|Qty" of the rows of TTestList, by DocEntry.
QStringList ServerRows(PluginFixture& env)
{
    // The rows are read from the server's own data set and not from a dialog or card, so the tests
    // see what was really saved.
    QStringList rows;
    auto& set = env.server.Set(QStringLiteral("demo"));
    const int last = set.Value(QStringLiteral("SELECT MAX(DocEntry) FROM TTestList")).ToInt();
    // Ids may have gaps. After a row with id 100 is added, the loop also tries 5 to 99, and the
    // count below skips those, as it skips the id of a deleted row.
    for (int id = 1; id <= last; ++id) {
        const QString where = QStringLiteral(" FROM TTestList WHERE DocEntry = %1").arg(id);
        if (set.Value(QStringLiteral("SELECT COUNT(*)") + where).ToInt() == 0)
            continue;
        QStringList cells{QString::number(id)};
        // The cast makes the quantity a whole number, so the expected texts can say 3 whatever
        // scale the column has.
        for (const char* column : {"DocNum", "DocType", "CAST(Qty AS int)"}) {
            const Variant v = set.Value(QStringLiteral("SELECT ") + QLatin1String(column) + where);
            // NULL becomes an empty cell, which keeps the number of separators fixed: a row
            // without a type reads "100|N7||1".
            cells << (v.IsNull() ? QString() : v.ToString());
        }
        rows << cells.join(u'|');
    }
    return rows;
}

// The parameter is the SQL backend. Each test passes it to its own PluginFixture, so no test
// depends on rows changed by another.
class TestPluginDialogs : public ::testing::TestWithParam<platform::sql::Backend> {};

} // namespace

TEST_P(TestPluginDialogs, FindOpensTheRecordPickedInTheLookupDialogAndSavesIt)
{
    PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    const int card = env.Open(QStringLiteral("TST6"));
    ASSERT_GT(card, 0);
    IQXDataActions* data = DataActions(card);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(env.Value(card, QStringLiteral("DocNum")).ToString(), QStringLiteral("D001"));

    QString lookupText, docNumShown;
    // The steps must exist before Find is called, because both dialogs open and close inside that
    // call. They capture local variables by reference, which are checked once Find has returned.
    ModalSteps steps{
        {QStringLiteral("TestLookupForm"),
         [&](QDialog& d) {
             platform::ClientDataSet* list = ListOf(d);
             ASSERT_NE(list, nullptr);
             lookupText = list->CommandText();
             EXPECT_EQ(list->RecordCount(), 4);
             Render(d);
             // Locate makes D003 the current row, and btnOK then picks the current row. Without it
             // the record dialog would not be sure to show D003.
             ASSERT_TRUE(list->Locate(QStringLiteral("DocNum"), Variant(QStringLiteral("D003"))));
             Click(d, "btnOK");
         }},
        {QStringLiteral("TestRecordForm"),
         [&](QDialog& d) {
             docNumShown = EditorText(d, "edDocNum");
             Type(d, "edQty", QStringLiteral("15"));
             Click(d, "btnSave");
             Click(d, "btnClose");
         }},
    };
    data->Find();
    EXPECT_TRUE(steps.Finished()) << steps.done.join(u',').toStdString();
    EXPECT_FALSE(steps.timedOut);
    EXPECT_EQ(lookupText, QStringLiteral("TOP 2000"));
    EXPECT_EQ(docNumShown, QStringLiteral("D003"));
    // The ids 1 to 4 have no gaps here, so index 2 is the row with DocEntry 3. Its quantity was 12
    // before the dialog saved 15.
    EXPECT_EQ(ServerRows(env).at(2), QStringLiteral("3|D003|B|15"));
    EXPECT_EQ(env.Value(card, QStringLiteral("DocNum")).ToString(), QStringLiteral("D003")) << "the card follows";

    // Cancel in the lookup dialog opens no record.
    ModalSteps cancel{{QStringLiteral("TestLookupForm"), [](QDialog& d) { Click(d, "btnCancel"); }}};
    // This script has a step for the lookup dialog only. A record dialog opened after Cancel would
    // find no step to close it.
    data->Find();
    EXPECT_TRUE(cancel.Finished());
    EXPECT_FALSE(steps.timedOut || cancel.timedOut) << "no dialog is left open";
    EXPECT_EQ(env.Value(card, QStringLiteral("DocNum")).ToString(), QStringLiteral("D003"));
}

TEST_P(TestPluginDialogs, AppendNumbersTheNewRowAndAsksForTheMissingNumber)
{
    PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    const int card = env.Open(QStringLiteral("TST6"));
    IQXDataActions* data = DataActions(card);
    ASSERT_NE(data, nullptr);
    SeenMessages messages;
    ModalSteps steps{
        {QStringLiteral("TestRecordForm"),
         [&](QDialog& d) {
             Render(d);
             EXPECT_EQ(EditorText(d, "edDocNum"), QString());
             Type(d, "edQty", QStringLiteral("2"));
             // The dialog has to stay open after the refused save, since the next lines fill in
             // the missing values and save again.
             Click(d, "btnSave");   // no number yet: refused with its warning
             Type(d, "edDocNum", QStringLiteral("N1"));
             Type(d, "edDocType", QStringLiteral("A"));
             Click(d, "btnSave");
             Click(d, "btnClose");
         }},
    };
    data->Append();
    EXPECT_TRUE(steps.Finished());
    // Exactly one message is expected: the first save warns, and the second save and the close add
    // nothing.
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 必须输入完整数据！")});
    EXPECT_EQ(ServerRows(env).last(), QStringLiteral("100|N1|A|2")) << "the id counter's next id";
    EXPECT_EQ(env.Value(card, QStringLiteral("RecordCount")).ToInt(), 5);
    EXPECT_EQ(env.Value(card, QStringLiteral("DocNum")).ToString(), QStringLiteral("N1"));
}

TEST_P(TestPluginDialogs, DeleteAndTheNavigationCommands)
{
    PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    const int card = env.Open(QStringLiteral("TST6"));
    IQXDataActions* data = DataActions(card);
    ASSERT_NE(data, nullptr);
    data->Last();
    EXPECT_EQ(env.Value(card, QStringLiteral("DocNum")).ToString(), QStringLiteral("D004"));
    data->Prior();
    data->Prior();
    EXPECT_EQ(env.Value(card, QStringLiteral("DocNum")).ToString(), QStringLiteral("D002"));
    data->Delete();
    // From D004 two steps back lead to D002, so Delete must remove id 2 and leave the other three
    // rows unchanged.
    EXPECT_EQ(ServerRows(env),
              (QStringList{QStringLiteral("1|D001|A|3"), QStringLiteral("3|D003|B|12"), QStringLiteral("4|D004|A|20")}));
    EXPECT_EQ(env.Value(card, QStringLiteral("RecordCount")).ToInt(), 3);
    data->First();
    data->Next();
    // With D002 gone, the row after D001 is D003.
    EXPECT_EQ(env.Value(card, QStringLiteral("DocNum")).ToString(), QStringLiteral("D003"));
    data->Copy();
    EXPECT_EQ(env.Value(card, QStringLiteral("Calls")).ToString(),
              QStringLiteral("Last;Prior;Prior;Delete;First;Next;Copy"));
    // Back to the child form through the data interface.
    void* again = nullptr;
    EXPECT_EQ(data->QueryInterface(QUuid::fromString(QLatin1String(IID_IQXChildForm)), &again), 0);
    // The pointers must be equal, not just non-null: asking the data interface for the child form
    // has to lead back to the same object the handle stands for.
    EXPECT_EQ(again, tallytest::ChildFormOf(card));
}

TEST_P(TestPluginDialogs, TheDefinitionModuleSavesNewRowsWithIdsFromTheCounter)
{
    PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    ModalSteps steps{
        {QStringLiteral("TestDefForm"),
         [&](QDialog& d) {
             platform::ClientDataSet* list = ListOf(d);
             ASSERT_NE(list, nullptr);
             EXPECT_EQ(list->CommandText(), QStringLiteral("WHERE 1=1 ORDER BY DocEntry"));
             for (const char* num : {"N7", "N8"}) {
                 Click(d, "btnAppend");
                 list->FieldByName(QStringLiteral("DocNum")).SetAsString(QLatin1String(num));
                 list->FieldByName(QStringLiteral("Qty")).SetAsInteger(1);
             }
             // The loop does not post by itself, so the last row, N8, is posted here before the
             // picture and the save.
             list->Post();
             Render(d);
             Click(d, "btnSave");
             Click(d, "btnClose");
         }},
    };
    // The dialog runs to its end inside Open, so the steps are set up first and the call returns 0
    // instead of a handle.
    EXPECT_EQ(env.Open(QStringLiteral("TST7")), 0) << "the module is not kept";
    EXPECT_TRUE(steps.Finished());
    const QStringList rows = ServerRows(env);
    // Four starting rows and two new ones. The check is fatal because mid(4) below means the new
    // rows only if the count is right.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows.mid(4), (QStringList{QStringLiteral("100|N7||1"), QStringLiteral("101|N8||1")}));
}

TEST_P(TestPluginDialogs, RecordDialogStandsCentredAndDefinitionDialogGrowsAfterTheMainWindow)
{
    // Half of the free space is added to the window's corner: 100 + (1280 - 420) / 2 = 530 and 50
    // + (1024 - 200) / 2 = 462.
    EXPECT_EQ(TRecordDialogForm::CentredOn(QRect(100, 50, 1280, 1024), QSize(420, 200)), QPoint(530, 462));
    // Plain centring would give 90 and 40 here, as the dialog is 20 larger each way, so the result
    // is held at the corner 100, 50.
    EXPECT_EQ(TRecordDialogForm::CentredOn(QRect(100, 50, 400, 300), QSize(420, 320)), QPoint(100, 50))
        << "a dialog larger than the window keeps to its corner";

    PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    InProcessPlugin in{*env.shell};
    QWidget mainWindow;
    mainWindow.setObjectName(QStringLiteral("QXShellMainForm"));
    for (const QSize host : {QSize(800, 600), QSize(1280, 1024)}) {
        mainWindow.setGeometry(QRect(QPoint(60, 40), host));
        // The test owns the created dialogs. Both are destroyed at the end of each pass, so the
        // next window size is measured on new ones.
        std::unique_ptr<TTestRecordForm> record(TQXCustomForm::Create<TTestRecordForm>());
        const QRect frame = record->frameGeometry();
        const QPoint centre = mainWindow.frameGeometry().center();
        // One pixel of difference is allowed, because QRect::center() rounds to whole pixels for
        // even sizes.
        EXPECT_LE(std::abs(frame.center().x() - centre.x()), 1) << host.width();
        EXPECT_LE(std::abs(frame.center().y() - centre.y()), 1) << host.width();

        std::unique_ptr<TTestDefForm> def(TQXCustomForm::Create<TTestDefForm>());
        // The size is read only after the dialog is shown and its pending events have run, so that
        // resizing done on show is included.
        def->show();
        QCoreApplication::processEvents();
        // The width is not a plain share of the window: 1024 is four fifths of 1280, but four
        // fifths of 800 would be 640, less than the 660 expected. Heights are checked as lower
        // bounds only.
        EXPECT_EQ(def->width(), host.width() == 800 ? 660 : 1024);
        EXPECT_GE(def->height(), host.width() == 800 ? 360 : 612);
        def->hide();
    }
}

TEST_P(TestPluginDialogs, TheTestListShowsItsValuesAfterAReload)
{
    PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    const int list = env.Open(QStringLiteral("TST5"));
    ASSERT_GT(list, 0);
    QWidget* form = env.Form(list);
    form->resize(640, 300);
    form->show();
    // A reload opens the list with its controls disabled.
    env.PluginOf(list).SetFormParams(list, QStringLiteral("O"), QStringLiteral("Load"), Variant());
    auto* view = form->findChild<platform::ui::GridView*>(QStringLiteral("tvMain"));
    ASSERT_NE(view, nullptr);
    QStringList cells;
    // The cells are read through the grid's model and not from the data set, so a grid that missed
    // the refresh after the reload would fail here. Column 1 holds the document number.
    for (int row = 0; row < view->Model()->rowCount(); ++row)
        cells << view->Model()->index(row, 1).data().toString();
    EXPECT_EQ(cells, (QStringList{"D001", "D002", "D003", "D004"}));
    EXPECT_TRUE(form->grab().save(QDir::current().filePath(QStringLiteral("TestBrowseForm.png"))));
}

INSTANTIATE_TEST_SUITE_P(Backends, TestPluginDialogs, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             // The backend's text becomes the last part of each test name.
                             // GoogleTest needs these texts to be unique and made of letters,
                             // digits and underscores.
                             return tallytest::BackendText(backendInfo.param);
                         });
