// The user-defined views through the shell: module rows of customviews.so,
// definition rows of T0000112 and catalogue rows, then the browse view with
// its search box, row limit and row detail, and the month view with its
// detail dialog reused for each row.

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/GridView.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

// The third column must be the name of a class the plug-in registers; the tests pass the first one
// to Open.
const QList<tallytest::ModuleRow> Modules = {
    {QStringLiteral("CV01"), QStringLiteral("customviews.dll"), QStringLiteral("TDefBrowseBForm")},
    {QStringLiteral("CV02"), QStringLiteral("customviews.dll"), QStringLiteral("TDefMonthRForm")},
};

// One server and shell for a test, filled with four definition rows, six sales lines and the
// catalogues of both providers. Every test builds its own, so a test may change or drop tables
// freely.
struct Env {
    PluginFixture env;
    // Declared after env because it is built from env's shell; it is also destroyed first.
    frameworktest::InProcessPlugin in{*env.shell};

    explicit Env(platform::sql::Backend backend) : env(tallytest::ConnectionKind::Local, backend, Modules)
    {
        const QString insert = QStringLiteral(
            "INSERT INTO T0000112 (ModuleNo, ProviderName, SourceProvider, ObjType, TitleCaption, TitleEx, DefWhere, "
            "FixWhere, OrderBY, InnerOrderBY, FindDataObject) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const Variant none = Variant::Null();
        // B01 names a source provider, so its form shows the toolbar and can open the detail.
        env.server.SystemExecute(insert, {Variant("B01"), Variant("QX_TestList"), Variant("QX_TestSales"),
                                          Variant(tallytest::TestListObjType), Variant("测试查询"), Variant("清单"),
                                          none, none, Variant("ORDER BY DocNum"), none, none});
        // R01 has no source provider in its row. Its tests pass QX_TestSales after the semicolon
        // of the Open parameter, and the detail is expected to work from that.
        env.server.SystemExecute(insert, {Variant("R01"), Variant("QX_TestSalesGroup"), none,
                                          Variant(tallytest::TestListObjType), Variant("销售统计"), Variant("按客户"),
                                          none, none, Variant("ORDER BY CardCode, DocYear, DocMonth"), none, none});
        // Without a detail provider; with a default user condition.
        env.server.SystemExecute(insert, {Variant("B02"), Variant("QX_TestList"), none,
                                          Variant(tallytest::TestListObjType), Variant("无明细"), none, none, none,
                                          none, none, none});
        // R02 is the one row with a default user condition, and it has no second title. Both show
        // in the detail: one line is left out and the title has nothing after its colon.
        env.server.SystemExecute(insert, {Variant("R02"), Variant("QX_TestSalesGroup"), Variant("QX_TestSales"),
                                          Variant(tallytest::TestListObjType), Variant("销售统计"), none,
                                          Variant("DocEntry <> 1"), none,
                                          Variant("ORDER BY CardCode, DocYear, DocMonth"), none, none});
        auto& set = env.server.Set(QStringLiteral("demo"));
        // Numbers the lines from 1 with the month changing fastest: C1 gets 1 (January), 2
        // (February), 3 (January) and 4 (February), C2 gets 5 (January) and 6 (February). The line
        // counts expected below follow from this.
        int entry = 0;
        for (const char* card : {"C1", "C1", "C2"})
            for (int month : {1, 2})
                set.Execute(QStringLiteral("INSERT INTO TTestSales (DocEntry, DocDate, DocYear, DocMonth, CardCode, "
                                           "CardName, Qty, Amount, Price) VALUES (?, ?, ?, ?, ?, ?, 1, 10, 5)"),
                            {Variant(++entry), Variant(platform::DateTime::FromDate(QDate(2013, month, 5))),
                             Variant(2013), Variant(month), Variant(card), Variant(card)});
        // Catalogues: the list searches DocNum and DocType, its rows are keyed by DocEntry; the
        // month report is keyed by CardCode and sums Amount.
        Catalogue(QStringLiteral("QX_TestList"),
                  {{"DocEntry", "I", false, true, false, false}, {"DocNum", "S", true, false, false, false},
                   {"DocType", "S", true, false, false, false}, {"Qty", "F", false, false, false, false}});
        // CardCode is both key and base column, so the pivot has one row for each customer, and
        // the detail is narrowed by that column.
        Catalogue(QStringLiteral("QX_TestSalesGroup"),
                  {{"CardCode", "S", false, true, true, false}, {"CardName", "S", false, false, true, false},
                   {"Amount", "M", false, false, false, true}});
    }
    // One catalogue column. The four flags are written to DefWhereTag, KeyTag, BasTag and SumTag,
    // in that order.
    struct Row {
        const char* name;
        const char* type;
        bool search, key, base, sum;
    };
    // Inserts catalogue rows (a first save needs no manager).
    void Catalogue(const QString& dataObject, const QList<Row>& rows)
    {
        ClientDataSet c;
        c.SetRemoteServer(QXDllExport::ShellConnection);
        c.SetProviderName(QStringLiteral("ENV_EnvDataObject"));
        c.SetCommandText(QStringLiteral("WHERE DataObject = '") + dataObject + QStringLiteral("'"));
        c.Open();
        int index = 0;
        for (const Row& r : rows) {
            c.Append();
            c.FieldByName(QStringLiteral("DataObject")).SetAsString(dataObject);
            c.FieldByName(QStringLiteral("ShowNo")).SetAsString(QStringLiteral("0"));
            c.FieldByName(QStringLiteral("ColumnName")).SetAsString(QLatin1String(r.name));
            // Follows the order of the list, counting from 0.
            c.FieldByName(QStringLiteral("Index")).SetAsInteger(index++);
            c.FieldByName(QStringLiteral("DataType")).SetAsString(QLatin1String(r.type));
            c.FieldByName(QStringLiteral("Caption")).SetAsString(QLatin1String(r.name));
            c.FieldByName(QStringLiteral("Width")).SetAsInteger(80);
            c.FieldByName(QStringLiteral("IsVisible")).SetAsBoolean(true);
            c.FieldByName(QStringLiteral("DefWhereTag")).SetAsBoolean(r.search);
            c.FieldByName(QStringLiteral("KeyTag")).SetAsBoolean(r.key);
            c.FieldByName(QStringLiteral("BasTag")).SetAsBoolean(r.base);
            c.FieldByName(QStringLiteral("SumTag")).SetAsBoolean(r.sum);
            c.Post();
        }
        // Folds the appended rows into the data before it is turned into XML, so they are sent as
        // plain rows and not as pending changes.
        c.MergeChangeLog();
        platform::VariantArray args{Variant(c.XMLData())};
        QXDllExport::ShellConnection->Call(QStringLiteral("UpdatesDataObject"), args, {});
    }
    // Counts the rows of the first grid found below w. It gives -1 without a view or model, which
    // keeps a missing grid apart from an empty one, 0.
    static int Rows(QWidget* w)
    {
        auto* view = w->findChild<platform::ui::GridView*>();
        return view && view->Model() ? view->Model()->rowCount() : -1;
    }
};

class CustomViews : public ::testing::TestWithParam<platform::sql::Backend> {};

// Runs fn on the modal dialog once it shows, then closes it.
void OnModal(std::function<void(QDialog&)> fn)
{
    // Has to be called before the click that opens the dialog. That click blocks inside exec, and
    // the timer fires from the dialog's own event loop. Rejecting the dialog lets the click
    // return, so results that fn writes to the caller's locals are ready on the next line. The
    // function is captured by value because OnModal has returned by then.
    QTimer::singleShot(0, [fn] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Leaves just this callback, not the test, so the tests also check what the callback was
        // to record.
        ASSERT_NE(d, nullptr);
        fn(*d);
        d->reject();
    });
}

} // namespace

TEST_P(CustomViews, TheBrowseViewSearchesLimitsAndShowsARowsLines)
{
    Env e{GetParam()};
    // The parameter holds the number of the definition row and a provider, parted by a semicolon.
    const int handle = e.env.Open(QStringLiteral("CV01"), 0, QStringLiteral("R"), QStringLiteral("DataProvider"),
                                  Variant("B01;QX_TestList"));
    ASSERT_GT(handle, 0);
    QWidget* form = tallytest::FormOf(handle);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Env::Rows(form), 4);
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("tbTools"))->isVisibleTo(form));   // a detail provider

    auto* top = form->findChild<QSpinBox*>(QStringLiteral("edTop"));
    EXPECT_EQ(top->text(), QStringLiteral("前 200 条记录"));
    // setValue does not emit editingFinished, so the signal is sent by hand, as if the user had
    // pressed Enter.
    top->setValue(0);
    emit top->editingFinished();
    EXPECT_EQ(top->text(), QStringLiteral("全部记录"));
    EXPECT_EQ(Env::Rows(form), 4);

    auto* search = form->findChild<QLineEdit*>(QStringLiteral("edValue"));
    // Part of every DocNum in the list, so all four rows remain. The next search matches a single
    // row through DocType instead, which shows that both search columns are used.
    search->setText(QStringLiteral("D00"));
    emit search->editingFinished();
    EXPECT_EQ(Env::Rows(form), 4);
    search->setText(QStringLiteral("B"));   // DocType B
    emit search->editingFinished();
    EXPECT_EQ(Env::Rows(form), 1);
    search->clear();
    emit search->editingFinished();
    EXPECT_EQ(Env::Rows(form), 4);
    // Clearing a box that was empty already does not reload: a new row stays unseen.
    e.env.server.Set(QStringLiteral("demo"))
        .Execute(QStringLiteral("INSERT INTO TTestList (DocEntry, DocNum, DocType, Qty) VALUES (9, 'D009', 'C', 1)"));
    // WhereText was cleared by the search before, so ApplySearch returns early and the grid keeps
    // its 4 rows while the table has 5.
    emit search->editingFinished();
    EXPECT_EQ(Env::Rows(form), 4);
    // ApplyTop reloads even for an unchanged limit, and now the fifth row appears.
    emit top->editingFinished();   // the row limit reloads
    EXPECT_EQ(Env::Rows(form), 5);
    e.env.server.Set(QStringLiteral("demo")).Execute(QStringLiteral("DELETE FROM TTestList WHERE DocEntry = 9"));
    // Reloads without the extra row, so the form is back at four rows for the steps below.
    emit top->editingFinished();

    // The detail of the first row (DocEntry 1): its one sales line of six.
    QString title;
    // Stays -1 if the callback never runs, so the check below fails instead of passing by chance.
    int lines = -1;
    OnModal([&](QDialog& d) {
        title = d.findChild<QLabel*>(QStringLiteral("lbTitle"))->text();
        lines = Env::Rows(&d);
    });
    form->findChild<QToolButton*>(QStringLiteral("btnShow"))->click();
    EXPECT_EQ(title, QStringLiteral("测试查询:清单-明细"));
    EXPECT_EQ(lines, 1);
    // Every wait begun while the detail was loaded and shown must have ended.
    EXPECT_EQ(e.env.shell->WaitCount(), 0);

    // A definition without a detail provider: no toolbar, a double-click opens nothing.
    const int plain = e.env.Open(QStringLiteral("CV01"), 0, QStringLiteral("R"), QStringLiteral("DataProvider"),
                                 Variant("B02;QX_TestList"));
    ASSERT_GT(plain, 0);
    QWidget* plainForm = tallytest::FormOf(plain);
    ASSERT_NE(plainForm, nullptr);
    ASSERT_NE(plainForm, form);
    EXPECT_EQ(Env::Rows(plainForm), 4);
    EXPECT_FALSE(plainForm->findChild<QWidget*>(QStringLiteral("tbTools"))->isVisibleTo(plainForm));
    bool opened = false;
    // OnModal would fail here because it demands a dialog. This timer accepts that there is none,
    // and closes one that does appear so that the test cannot hang in exec.
    QTimer::singleShot(0, [&] {
        if (QWidget* d = QApplication::activeModalWidget()) {
            opened = true;
            qobject_cast<QDialog*>(d)->reject();
        }
    });
    auto* view = plainForm->findChild<platform::ui::GridView*>();
    emit view->doubleClicked(view->Model()->index(0, 0));
    // No dialog means no nested event loop, so the pending timer is run here. It writes to a local
    // and must not outlive the test.
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
}

TEST_P(CustomViews, TheMonthViewPivotsAndReusesItsDetailDialog)
{
    Env e{GetParam()};
    const int handle = e.env.Open(QStringLiteral("CV02"), 0, QStringLiteral("R"), QStringLiteral("DataProvider"),
                                  Variant("R01;QX_TestSales"));
    ASSERT_GT(handle, 0);
    QWidget* form = tallytest::FormOf(handle);
    auto* begin = form->findChild<QDateEdit*>(QStringLiteral("edBeginDate"));
    auto* end = form->findChild<QDateEdit*>(QStringLiteral("edEndDate"));
    ASSERT_NE(begin, nullptr);
    // Takes in all six sales lines. The dates have no effect until the refresh button is clicked.
    begin->setDate(QDate(2013, 1, 1));
    end->setDate(QDate(2013, 3, 31));
    form->findChild<QToolButton*>(QStringLiteral("btnRefesh"))->click();
    EXPECT_EQ(Env::Rows(form), 2);   // C1, C2

    QList<QDialog*> dialogs;
    QList<int> lines;
    // Notes the address of the dialog and its row count. The addresses are compared later and not
    // used to reach the dialog.
    auto inspect = [&](QDialog& d) {
        dialogs << &d;
        lines << Env::Rows(&d);

    };
    // After the load the focus is on the first pivot row, C1.
    OnModal(inspect);
    form->findChild<QToolButton*>(QStringLiteral("btnShow"))->click();
    auto* next = form->findChild<QToolButton*>(QStringLiteral("btnNext"));
    // Moves the pivot to C2, so the second detail has to build its key condition anew.
    next->click();
    OnModal(inspect);
    form->findChild<QToolButton*>(QStringLiteral("btnShow"))->click();
    ASSERT_EQ(dialogs.size(), 2);
    // The same address twice means the dialog was kept; the differing counts after it show that
    // its conditions were not.
    EXPECT_EQ(dialogs[0], dialogs[1]);
    EXPECT_EQ(lines, (QList<int>{4, 2}));   // C1's four lines, then C2's two
    EXPECT_EQ(e.env.shell->WaitCount(), 0);

    // Without a user condition the detail takes the dates alone: January's two lines of C1.
    end->setDate(QDate(2013, 1, 31));
    form->findChild<QToolButton*>(QStringLiteral("btnRefesh"))->click();
    // Returns to C1 wherever the reload left the focus. In January it has the lines with DocEntry
    // 1 and 3.
    form->findChild<QToolButton*>(QStringLiteral("btnFirst"))->click();
    OnModal(inspect);
    form->findChild<QToolButton*>(QStringLiteral("btnShow"))->click();
    EXPECT_EQ(lines.last(), 2);

    // Saves a picture of the form in a render folder beside the test program. Nothing is checked
    // about it, so a failed save does not fail the test.
    form->resize(800, 300);
    form->show();
    const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("render"));
    QDir().mkpath(dir);
    form->grab().save(QDir(dir).filePath(QStringLiteral("customviews-month.png")));

    // A refresh that fails reports the error and still leaves no wait.
    QStringList errors;
    // Errors are collected here instead of being shown. The handler refers to a local list, so the
    // previous one is put back right after the click.
    const auto previous = platform::ui::SetErrorHandler([&](QWidget*, const QString& m) { errors << m; });
    // Makes the next load fail. It comes last because no report on this table can load afterwards.
    e.env.server.Set(QStringLiteral("demo")).Execute(QStringLiteral("DROP TABLE TTestSales"));
    // One wait is already open before the click, yet the count must be 0 afterwards and not 1: the
    // failing refresh has to clear this wait as well.
    e.env.shell->BeginWait();
    form->findChild<QToolButton*>(QStringLiteral("btnRefesh"))->click();
    platform::ui::SetErrorHandler(previous);
    // The failure must be reported once, neither swallowed nor repeated.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(e.env.shell->WaitCount(), 0);
}

TEST_P(CustomViews, TheMonthDetailJoinsTheUserConditionAndTheDates)
{
    Env e{GetParam()};
    // R02's user condition leaves out line 1; the source comes from the definition row.
    const int handle = e.env.Open(QStringLiteral("CV02"), 0, QStringLiteral("R"), QStringLiteral("DataProvider"),
                                  Variant("R02;QX_TestSales"));
    ASSERT_GT(handle, 0);
    QWidget* form = tallytest::FormOf(handle);
    form->findChild<QDateEdit*>(QStringLiteral("edBeginDate"))->setDate(QDate(2013, 1, 1));
    form->findChild<QDateEdit*>(QStringLiteral("edEndDate"))->setDate(QDate(2013, 1, 31));
    form->findChild<QToolButton*>(QStringLiteral("btnRefesh"))->click();
    // C1 keeps a row although DocEntry 1 is left out, because its other January line still counts.
    EXPECT_EQ(Env::Rows(form), 2);
    int lines = -1;
    QString title;
    OnModal([&](QDialog& d) {
        lines = Env::Rows(&d);
        title = d.findChild<QLabel*>(QStringLiteral("lbTitle"))->text();
    });
    form->findChild<QToolButton*>(QStringLiteral("btnShow"))->click();
    EXPECT_EQ(lines, 1);   // C1 in January: lines 1 and 2, line 1 left out
    // R02 has no second title, so the part between the colon and the suffix is empty.
    EXPECT_EQ(title, QStringLiteral("销售统计:-明细"));
}

TEST_P(CustomViews, AMonthViewStartsOnTheSessionsYear)
{
    Env e{GetParam()};
    const int handle = e.env.Open(QStringLiteral("CV02"), 0, QStringLiteral("R"), QStringLiteral("DataProvider"),
                                  Variant("R01;QX_TestSales"));
    ASSERT_GT(handle, 0);
    QWidget* form = tallytest::FormOf(handle);
    // Taken from the session rather than from the local clock, since the form's range is expected
    // to follow the session's date.
    const QDate today = QXDllExport::GetSysDate().Date();
    // No refresh is clicked before this, so the boxes hold what PrepareModule put there: from 1
    // January of the session's year to its current day.
    EXPECT_EQ(form->findChild<QDateEdit*>(QStringLiteral("edEndDate"))->date(), today);
    EXPECT_EQ(form->findChild<QDateEdit*>(QStringLiteral("edBeginDate"))->date(), QDate(today.year(), 1, 1));
}

// Runs each test above once for every backend the test library lists.
INSTANTIATE_TEST_SUITE_P(Backends, CustomViews, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             // Puts the backend's name into the test name, so a failure shows
                             // which one it belongs to.
                             return tallytest::BackendText(backendInfo.param);
                         });
