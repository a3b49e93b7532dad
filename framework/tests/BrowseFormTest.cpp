// The browse form: its command texts, loading over the test provider
// QX_TestList of the in-process server, refreshing, the reload on show and
// the list commands the main window reaches through IQXListActions.

#include "client/IQXActions.h"
#include "client/IQXChildForm.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXBrowseForm.h"
#include "framework/QXDialogForms.h"
#include "framework/SetOrderByForm.h"
#include "framework/SetWhereForm.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/testplugin/TestForms.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <memory>

using frameworktest::ErrorOf;
using frameworktest::InProcessPlugin;
using platform::Variant;
using tallytest::PluginFixture;
using Parts = TChildBrowseForm::CommandParts;

namespace {

// Fills the parts in the order condition, fixed condition, order, fixed order, so that a case
// reads from left to right. A case passes only what it varies: by default there is a top count of
// 2000, access level 1 and no IN-list. With an empty key the expected text names DocEntry as the
// key field.
Parts Make(QString where, QString fixedWhere, QString order, QString fixedOrder, int top = 2000, int access = 1,
           bool inList = false, QString key = QString())
{
    Parts p;
    p.whereText = std::move(where);
    p.fixedWhereText = std::move(fixedWhere);
    p.orderText = std::move(order);
    p.fixedOrderText = std::move(fixedOrder);
    p.topCount = top;
    p.accessLevel = access;
    p.useInList = inList;
    p.inListKeyField = std::move(key);
    return p;
}

// A test list made in the test program's own framework on a logged-in
// shell, loaded as the plug-in loads it (PrepareModule).
struct ListEnv {
    // The order of these members matters. The plug-in is built from the shell inside env, and the
    // form, declared last, is destroyed first, while the shell and the plug-in it works with still
    // exist.
    PluginFixture env;
    InProcessPlugin in{*env.shell};
    std::unique_ptr<TTestBrowseForm> form;

    explicit ListEnv(platform::sql::Backend backend) : env(tallytest::ConnectionKind::Local, backend)
    {
        // PrepareModule does the first load, so a test starts with an open list and with Loads()
        // at 1.
        form.reset(TQXCustomForm::Create<TTestBrowseForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
    }
    QStringList Column(const QString& field) const
    {
        QStringList out;
        platform::ClientDataSet& ds = *form->List();
        // The walk below moves the cursor to the end. The bookmark puts it back, so that reading a
        // column does not disturb the current row the tests go on to check.
        const platform::Bookmark mark = ds.GetBookmark();
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds.FieldByName(field).AsString();
        ds.GotoBookmark(mark);
        return out;
    }
    QString LastStatus() const
    {
        // Searches from the newest call backwards and passes over records of other kinds, such as
        // the "Action" ones. The result is empty when no status line was written.
        for (auto it = env.frame.calls.crbegin(); it != env.frame.calls.crend(); ++it)
            if (it->startsWith(u"I ") || it->startsWith(u"E ") || it->startsWith(u"W "))
                return it->trimmed();
        return QString();
    }
};

// The cases that load from the in-process server run on every backend.
class BrowseFormOnServer : public ::testing::TestWithParam<platform::sql::Backend> {};

} // namespace

TEST(BrowseForm, CommandTexts)
{
    const QString inList = QStringLiteral("TOP 2000 WHERE DocEntry IN (SELECT DISTINCT DocEntry FROM ( "
                                          "#INFROMPROVIDER# ) AS TINFROM WHERE CustCode = 'C1')");
    // A single condition stands bare when there is no TOP, two conditions are each bracketed and
    // joined by AND, and (1=1) fills in when there is an order or a TOP but no condition. The
    // fixed order comes before the user's, and a leading ORDER BY in either is not doubled: "ORDER
    // BY DocDate" and "ORDER BY Qty DESC" give "ORDER BY DocDate, Qty DESC". Parts that are empty
    // or blank with a top count of 0 give an empty text.
    const struct {
        Parts parts;
        const char* text;
    } cases[] = {
        {Make("", "", "", "DocDate"), "TOP 2000 WHERE (1=1) ORDER BY DocDate"},
        {Make("Qty > 5", "DocType = 'A'", "", ""), "TOP 2000 WHERE (Qty > 5) AND (DocType = 'A')"},
        {Make("Qty > 5", "DocType = 'A'", "", "DocDate"), "TOP 2000 WHERE (Qty > 5) AND (DocType = 'A') ORDER BY DocDate"},
        {Make("", "DocType = 'A'", "", "", 0), "WHERE DocType = 'A'"},
        {Make("", "", "ORDER BY Qty DESC", "ORDER BY DocDate", 2000),
         "TOP 2000 WHERE (1=1) ORDER BY DocDate, Qty DESC"},
        // Without TOP the order part keeps its own leading blank.
        {Make("", "", "ORDER BY Qty DESC", "ORDER BY DocDate", 0), "WHERE (1=1)  ORDER BY DocDate, Qty DESC"},
        {Make("", "", "order by Qty", "", 0), "WHERE (1=1)  order by Qty"},
        {Make("", "", "Qty", "", 10), "TOP 10 WHERE (1=1) ORDER BY Qty"},
        {Make("", "", "  ", "  ", 0), ""},
        {Make("", "", "", "", 0), ""},
        {Make("CustCode = 'C1'", "", "", "", 2000, 1, true), qPrintable(inList)},
        {Make("CustCode = 'C1'", "", "", "", 0, 1, true, "ID"),
         "WHERE ID IN (SELECT DISTINCT ID FROM ( #INFROMPROVIDER# ) AS TINFROM WHERE CustCode = 'C1')"},
        // No condition: no IN-list.
        {Make("", "", "", "", 5, 1, true), "TOP 5 WHERE (1=1)"},
        // No access: no rows, no TOP, the order kept.
        {Make("Qty > 5", "DocType = 'A'", "Qty", "DocDate", 2000, 0), "WHERE -1=1 ORDER BY DocDate,Qty"},
    };
    // The expected text is also the failure message, which tells the cases apart.
    for (const auto& c : cases)
        EXPECT_EQ(TChildBrowseForm::BuildCommandText(c.parts), QString::fromUtf8(c.text)) << c.text;
}

TEST_P(BrowseFormOnServer, LoadsTheListWithItsConditionsAndShowsTheRowCount)
{
    ListEnv e{GetParam()};
    TTestBrowseForm& f = *e.form;
    EXPECT_EQ(f.AccessLevel(), 1);
    // Nothing has been set on the form yet, so this is the text of the load PrepareModule did.
    EXPECT_EQ(f.List()->CommandText(), QStringLiteral("TOP 2000 WHERE (1=1)"));
    EXPECT_EQ(e.Column("DocNum"), (QStringList{"D001", "D002", "D003", "D004"}));
    EXPECT_EQ(e.LastStatus(), QStringLiteral("I 查询到 4 行测试单。"));
    EXPECT_FALSE(f.Loading());
    // Zero means that each wait the load began was ended again; a leftover one would stay with the
    // shell after the load.
    EXPECT_EQ(e.env.shell->WaitCount(), 0);
    EXPECT_EQ(f.LayoutNo, QStringLiteral("0"));
    // The list's print, set-up and export commands stay as the main window set them.
    f.UpdateShellActions();
    // The recorded calls are not cleared first, so this covers the load as well as
    // UpdateShellActions. The first number in a record is the on/off state, the 0 here being off.
    for (const char* name : {"FilePrint", "FilePrintPreview", "BillSetup", "BillDemandList", "menExportTo"})
        EXPECT_FALSE(e.env.frame.calls.contains(QStringLiteral("Action %1 0 1").arg(QLatin1String(name)))) << name;

    f.WhereText = QStringLiteral("Qty > 5");
    f.FixedWhereText = QStringLiteral("DocType = 'A'");
    f.FixedOrderText = QStringLiteral("DocType");
    f.OrderText = QStringLiteral("ORDER BY Qty DESC");
    f.LoadData(true);
    // D002 and D004 meet both conditions. They share DocType 'A', so the fixed order leaves them
    // tied and Qty DESC puts D004 first.
    EXPECT_EQ(e.Column("DocNum"), (QStringList{"D004", "D002"}));
    EXPECT_EQ(f.GridView()->IsUpdateLocked(), false);
    EXPECT_FALSE(f.List()->ControlsDisabled());
    QString where;
    // GetWhereText gives the WHERE part alone, without the TOP and the order of the command text.
    f.GetWhereText(where);
    EXPECT_EQ(where, QStringLiteral("WHERE (Qty > 5) AND (DocType = 'A')"));

    // The IN-list lets the condition name the provider's columns.
    f.WhereText = QStringLiteral("DocType = 'B'");
    // The fixed condition has to go: DocType = 'A' together with DocType = 'B' would match no row.
    // The fixed order stays set.
    f.FixedWhereText.clear();
    f.OrderText.clear();
    f.UseInList = true;
    f.LoadData(true);
    EXPECT_EQ(e.Column("DocNum"), QStringList{"D003"});
    EXPECT_EQ(e.LastStatus(), QStringLiteral("I 查询到 1 行测试单。"));
}

TEST_P(BrowseFormOnServer, WithoutRightsTheListIsEmptyAndTheHintShows)
{
    ListEnv e{GetParam()};
    TTestBrowseForm& f = *e.form;
    // A child widget counts as visible only when its window is shown, so the check on the hint
    // label below needs the form on screen.
    f.show();
    f.SetObjType(9902);   // no rights row
    ASSERT_EQ(f.AccessLevel(), 0);
    f.FixedOrderText = QStringLiteral("DocNum");
    f.LoadData(false);
    // -1=1 is false for every row, so the statement still runs and opens the list with its columns
    // but without rows. The conditions and the TOP are dropped, the order is kept.
    EXPECT_EQ(f.List()->CommandText(), QStringLiteral("WHERE -1=1 ORDER BY DocNum"));
    EXPECT_EQ(f.List()->RecordCount(), 0);
    // An empty result has a status text of its own instead of a count of 0.
    EXPECT_EQ(e.LastStatus(), QStringLiteral("I 未查询到满足条件的测试单。"));
    ASSERT_NE(f.NoDataLabel(), nullptr);
    EXPECT_TRUE(f.NoDataLabel()->isVisible());
    QString where;
    f.WhereText = QStringLiteral("Qty > 1");
    // A fixed condition of blanks counts as none, so no empty pair of brackets appears. Unlike the
    // command text, GetWhereText keeps the user's condition without access and adds the false one
    // to it.
    f.FixedWhereText = QStringLiteral("  ");
    f.GetWhereText(where);
    EXPECT_EQ(where, QStringLiteral("WHERE (Qty > 1) AND (-1=1)"));
}

TEST_P(BrowseFormOnServer, AFailedLoadReportsOnTheStatusLineAndRestoresTheGrid)
{
    ListEnv e{GetParam()};
    TTestBrowseForm& f = *e.form;
    f.WhereText = QStringLiteral("NoSuchColumn = 1");
    // ErrorOf returns the text of the error that fn throws, so a text that is not empty shows that
    // LoadData passes the failure on to its caller as well as writing the status line.
    EXPECT_FALSE(ErrorOf([&] { f.LoadData(true); }).isEmpty());
    EXPECT_FALSE(f.List()->Active());
    EXPECT_EQ(e.LastStatus(), QStringLiteral("E 查询测试单发生错误！"));
    // What the load switched on for its duration has to be undone on the error path too. A lock
    // left on the view or the dataset would keep the grid from following later changes.
    EXPECT_FALSE(f.Loading());
    EXPECT_FALSE(f.GridView()->IsUpdateLocked());
    EXPECT_FALSE(f.List()->ControlsDisabled());
    EXPECT_EQ(e.env.shell->WaitCount(), 0);

    // A form that is closing loads nothing.
    f.WhereText.clear();
    // The bad condition was cleared just above, so a load would now succeed and open the list.
    // That it stays closed shows that the closing flag stopped the load.
    f.SetClosing(true);
    f.LoadData(false);
    EXPECT_FALSE(f.List()->Active());
}

TEST_P(BrowseFormOnServer, RefreshKeepsTheRowOrItsPositionWhenItWasDeleted)
{
    ListEnv e{GetParam()};
    TTestBrowseForm& f = *e.form;
    platform::ClientDataSet& ds = *f.List();
    // Statements run on this set change the server's table directly, behind the open list, which
    // sees them only at its next load.
    auto& set = e.env.server.Set(QStringLiteral("demo"));
    // The positions checked below depend on a fixed sequence by DocNum, and the order takes effect
    // only with the load that follows.
    f.FixedOrderText = QStringLiteral("DocNum");
    f.LoadData(false);

    // The row is found again by its key after a row was added before it.
    ds.SetRecNo(2);
    // D000 sorts ahead of D001, so D002 moves from position 2 to 3. A refresh that kept only the
    // position would end on D001.
    set.Execute(QStringLiteral("INSERT INTO TTestList (DocEntry, DocNum, DocType, Qty) VALUES (9, 'D000', 'A', 1)"));
    f.RefreshData();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DocNum")).AsString(), QStringLiteral("D002"));
    EXPECT_EQ(ds.RecNo(), 3);

    // Deleted: the same position.
    set.Execute(QStringLiteral("DELETE FROM TTestList WHERE DocEntry = 2"));
    f.RefreshData();
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DocNum")).AsString(), QStringLiteral("D003"));

    // Deleted at the end: the last row.
    ds.Last();
    set.Execute(QStringLiteral("DELETE FROM TTestList WHERE DocEntry = 4"));
    f.RefreshData();
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DocNum")).AsString(), QStringLiteral("D003"));
    EXPECT_EQ(e.LastStatus(), QStringLiteral("I 查询到 3 行测试单。"));
    EXPECT_FALSE(f.Loading());
    EXPECT_FALSE(ds.ControlsDisabled());
    EXPECT_EQ(e.env.shell->WaitCount(), 0);
}

// A load over an open list reaches the grid as one change: the rows it
// keeps are redrawn with their new values, only the rows it adds or drops
// come or go, and the grid never stands empty in between. The first row is
// current after it, the columns keep their widths.
TEST_P(BrowseFormOnServer, ALoadOverAnOpenListNeverEmptiesTheGrid)
{
    ListEnv e{GetParam()};
    TTestBrowseForm& f = *e.form;
    f.resize(600, 400);
    f.show();
    auto& set = e.env.server.Set(QStringLiteral("demo"));
    platform::ui::GridView& view = *f.GridView();
    platform::ui::DataSetModel& model = *view.Model();
    platform::ui::GridColumn& docNum = *view.ColumnByFieldName(QStringLiteral("DocNum"));
    f.FixedOrderText = QStringLiteral("DocNum");
    f.LoadData(false);
    // A width that the form does not set itself, so that columns rebuilt by a load would show up
    // as a changed width.
    docNum.SetWidth(173);
    // Moves off the first row, so that RecNo 1 after the first case comes from the load and is not
    // simply left over.
    f.List()->SetRecNo(3);

    // The ranges the model announces, first and last row inclusive. A model reset is entered as
    // {-1, -1}, which no expected list contains, so a load that rebuilds the whole model fails the
    // comparison.
    QList<std::pair<int, int>> removed, inserted;
    QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, &view,
                     [&](const QModelIndex&, int first, int last) { removed.append({first, last}); });
    QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, &view,
                     [&](const QModelIndex&, int first, int last) { inserted.append({first, last}); });
    QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset, &view, [&] { removed.append({-1, -1}); });
    const auto cell = [&](int row) { return model.data(model.index(row, docNum.Index())).toString(); };

    // The cases build on each other, with 4, then 5, then 1 row. B000 sorts first, yet the insert
    // is announced at {4, 4}: rows 0 to 3 are redrawn with the shifted values and one row is added
    // at the end. In the last case rows 1 to 4 go, while row 0 stays and now shows D003.
    const struct {
        const char* change;
        const char* where;
        int rows;
        QList<std::pair<int, int>> removed, inserted;
        const char* first;
    } cases[] = {
        {"UPDATE TTestList SET DocNum = 'C001' WHERE DocEntry = 1", "", 4, {}, {}, "C001"},
        {"INSERT INTO TTestList (DocEntry, DocNum, DocType, Qty) VALUES (9, 'B000', 'A', 1)", "", 5, {}, {{4, 4}},
         "B000"},
        {"", "DocType = 'B'", 1, {{1, 4}}, {}, "D003"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // An empty text means that the table stays as it is and only the condition changes.
        if (*c.change)
            set.Execute(QString::fromUtf8(c.change));
        f.WhereText = QString::fromUtf8(c.where);
        // Cleared right before the load, so that only the load's own signals are compared.
        removed.clear();
        inserted.clear();
        f.LoadData(false);
        EXPECT_EQ(model.rowCount(), c.rows);
        EXPECT_EQ(removed, c.removed);
        EXPECT_EQ(inserted, c.inserted);
        EXPECT_EQ(cell(0), QString::fromUtf8(c.first));
        // The dataset counts its rows from 1, the view and its model index from 0; all three have
        // to name the same first row.
        EXPECT_EQ(f.List()->RecNo(), 1);
        EXPECT_EQ(view.FocusedRow(), 0);
        EXPECT_EQ(view.currentIndex().row(), 0);
        EXPECT_EQ(docNum.Width(), 173);
        EXPECT_FALSE(f.List()->ControlsDisabled());
    }

    // A failed load leaves the grid empty, as the closed list is.
    f.WhereText = QStringLiteral("NoSuchColumn = 1");
    EXPECT_FALSE(ErrorOf([&] { f.LoadData(false); }).isEmpty());
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(f.List()->ControlsDisabled());
    EXPECT_EQ(e.LastStatus(), QStringLiteral("E 查询测试单发生错误！"));
}

TEST_P(BrowseFormOnServer, ShowReloadsOnlyWithAutoRefreshAndSkipsOnceWhenTheModuleAsks)
{
    // The setting is static and shared with other tests, so it is put back at the end. After it is
    // first changed only EXPECT checks follow, and a failed one does not leave the test before the
    // restore.
    const bool saved = QXFrame::CGridDataAutoRefresh;
    ListEnv e{GetParam()};
    TTestBrowseForm& f = *e.form;
    platform::ClientDataSet& ds = *f.List();
    // Starts as false, so that the true below must come from ShowModule.
    bool canShow = false;
    ASSERT_EQ(f.Loads(), 1);

    QXFrame::CGridDataAutoRefresh = false;
    f.ShowModule(canShow);
    EXPECT_TRUE(canShow);
    EXPECT_EQ(f.Loads(), 1);

    QXFrame::CGridDataAutoRefresh = true;
    // Cursor on row 3 and a new value for that row: X003 under the cursor proves both that the
    // data was loaded again and that the row was kept.
    ds.SetRecNo(3);
    e.env.server.Set(QStringLiteral("demo")).Execute(QStringLiteral("UPDATE TTestList SET DocNum = 'X003' WHERE DocEntry = 3"));
    f.ShowModule(canShow);
    EXPECT_EQ(f.Loads(), 2);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DocNum")).AsString(), QStringLiteral("X003"));   // row kept, reloaded

    // The form's own flag works for one show only. ShowModule skips the load and sets the flag
    // back to true, so the count stays at 2 and the next show brings it to 3.
    f.AutoRefresh = false;
    f.ShowModule(canShow);
    EXPECT_EQ(f.Loads(), 2);
    EXPECT_TRUE(f.AutoRefresh);
    f.ShowModule(canShow);
    EXPECT_EQ(f.Loads(), 3);
    EXPECT_EQ(e.env.shell->WaitCount(), 0);
    QXFrame::CGridDataAutoRefresh = saved;
}

TEST_P(BrowseFormOnServer, TheMainWindowReachesTheListCommandsThroughTheChildForm)
{
    // Opens the list by its module code and reads it by handle, as the main window would, instead
    // of holding the form object as ListEnv does.
    PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};
    const int list = env.Open(QStringLiteral("TST5"));
    ASSERT_GT(list, 0);
    EXPECT_EQ(env.Value(list, QStringLiteral("RecordCount")).ToInt(), 4);
    void* object = nullptr;
    ASSERT_EQ(tallytest::ChildFormOf(list)->QueryInterface(QUuid::fromString(QLatin1String(IID_IQXListActions)),
                                                           &object),
              0);
    // A void* carries no type, so the cast must name the very interface that was asked for.
    // Another base of the same object could lie at a different address.
    auto* actions = static_cast<IQXListActions*>(object);
    actions->Last();
    EXPECT_EQ(env.Value(list, QStringLiteral("RecNo")).ToInt(), 4);
    actions->Prior();
    EXPECT_EQ(env.Value(list, QStringLiteral("DocNum")).ToString(), QStringLiteral("D003"));
    actions->First();
    actions->Next();
    EXPECT_EQ(env.Value(list, QStringLiteral("RecNo")).ToInt(), 2);
    // Back to the child form through the list interface.
    void* again = nullptr;
    // Asking the list interface for the child form must lead back to the same pointer, so both
    // belong to one object.
    EXPECT_EQ(actions->QueryInterface(QUuid::fromString(QLatin1String(IID_IQXChildForm)), &again), 0);
    EXPECT_EQ(again, tallytest::ChildFormOf(list));

    // A module form that is no list answers no list commands.
    const int plain = env.Open(QStringLiteral("TST1"));
    // Starts with a pointer that is not null, so that the null checked below must have been
    // written by the refusing QueryInterface.
    object = reinterpret_cast<void*>(1);
    EXPECT_NE(tallytest::ChildFormOf(plain)->QueryInterface(QUuid::fromString(QLatin1String(IID_IQXListActions)),
                                                            &object),
              0);
    EXPECT_EQ(object, nullptr);
}

TEST_P(BrowseFormOnServer, TheGridShowsWholeRowsAtEveryHeight)
{
    ListEnv e{GetParam()};
    TTestBrowseForm& f = *e.form;
    f.resize(640, 300);
    f.show();
    platform::ui::Grid* grid = f.GridControl();
    using namespace QXFrame;
    for (int height : {300, 301, 317, 333, 450}) {
        f.resize(640, height);
        // The heights are read only after the pending resize and layout events have been handled.
        // The second pass gives a turn to events that the first one queued.
        QApplication::processEvents();
        QApplication::processEvents();
        // The part of the grid's height that holds no data rows: scroll bar, header, lines and
        // frame, with one more pixel for the grid line settings 2 and 3. What is left must divide
        // evenly by the row height.
        const int overhead = HScrollBarHeight + 2 + CGridLineWidth + CGridHeaderHeight + 2 * grid->frameWidth() +
                             ((CBrowseGridLines == 2 || CBrowseGridLines == 3) ? 1 : 0);
        EXPECT_EQ((grid->height() - overhead) % CGridDataRowHeight, 0) << height;
        // The pixels that do not make up a whole row are shared by the two splitters, and an odd
        // one goes to the bottom: 7 spare pixels would be 3 above and 4 below.
        const int diff = f.BottomSplitter()->height() - f.TopSplitter()->height();
        EXPECT_TRUE(diff == 0 || diff == 1) << height;
    }
    const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("render"));
    QDir().mkpath(dir);
    // A picture to look at, written beside the test program; no check depends on it.
    f.grab().save(QDir(dir).filePath(QStringLiteral("browse-form.png")));
}

namespace {

// Runs fn on the dialog once it shows modally (fn clicks its buttons).
template <class Dialog>
void WhenShown(Dialog* (*get)(TChildBrowseForm&), TChildBrowseForm& form, std::function<void(Dialog&)> fn)
{
    // Must be called before Find or SortBy. Those block in the dialog's own event loop, and the
    // timer fires from inside that loop. This function has returned by then, so get and fn are
    // captured by value, while the form must still be alive; as the timer's context it also
    // cancels the call if it goes first. fn has to close the dialog, or the command never returns.
    QTimer::singleShot(0, &form, [&form, get, fn] {
        // The dialog is looked up only now, because it need not exist yet when the timer is set.
        Dialog* d = get(form);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->isVisible());
        fn(*d);
    });
}

// Free functions with the same signature, so that WhenShown can take either dialog's getter as a
// plain function pointer.
TSetWhereForm* FilterOf(TChildBrowseForm& f)
{
    return f.FilterDialog();
}

TSetOrderBYForm* SortOf(TChildBrowseForm& f)
{
    return f.SortDialog();
}

// Overwrites one row of a dialog's data as typing would. The cursor moves before Edit, so the
// right row is in edit mode, and Post completes the row before a button reads it. values needs an
// entry for each name.
void SetRow(platform::ClientDataSet& d, int recNo, const QStringList& names, const QStringList& values)
{
    d.SetRecNo(recNo);
    d.Edit();
    for (int i = 0; i < names.size(); ++i)
        d.FieldByName(names[i]).SetAsString(values[i]);
    d.Post();
}

} // namespace

TEST_P(BrowseFormOnServer, FindAndSortByTakeTheDialogsTextsOnOkOnly)
{
    ListEnv e{GetParam()};
    TTestBrowseForm& f = *e.form;
    f.FixedOrderText = QStringLiteral("DocType");
    f.show();

    WhenShown<TSetWhereForm>(&FilterOf, f, [](TSetWhereForm& d) {
        EXPECT_EQ(d.lbTitle->text(), QStringLiteral(" 测试单"));
        SetRow(*d.cdsData(), 1, {"FieldName", "IFValue", "Value"}, {"Qty", ">", "5"});
        d.btnOK()->click();
    });
    // Returns only after the dialog has closed, so the lines below already see the texts taken
    // over and the list loaded.
    f.Find();
    const QString where = f.FilterDialog()->WhereText;
    EXPECT_TRUE(where.startsWith(QStringLiteral("Qty >"))) << qPrintable(where);
    EXPECT_EQ(f.WhereText, where);
    // Three rows have a Qty above 5. DocType orders them, so the two of type 'A' come before D003
    // of type 'B'.
    EXPECT_EQ(e.Column("DocNum"), (QStringList{"D002", "D004", "D003"}));

    // Cancel changes nothing and loads nothing.
    const int loads = f.Loads();
    WhenShown<TSetWhereForm>(&FilterOf, f, [](TSetWhereForm& d) {
        SetRow(*d.cdsData(), 1, {"FieldName", "IFValue", "Value"}, {"Qty", "<", "5"});
        d.btnCancel()->click();
    });
    f.Find();
    EXPECT_EQ(f.WhereText, where);
    EXPECT_EQ(f.Loads(), loads);

    // The fixed order stays first; the user's order follows it.
    WhenShown<TSetOrderBYForm>(&SortOf, f, [](TSetOrderBYForm& d) {
        EXPECT_EQ(d.FixedOrderText, QStringLiteral("DocType"));
        SetRow(*d.cdsData(), 2, {"FieldName", "Direction"}, {"Qty", "DESC"});
        d.btnOK()->click();
    });
    f.SortBy();
    EXPECT_EQ(f.OrderText, QStringLiteral("ORDER BY Qty DESC"));
    // With one condition the text goes in without brackets, even after TOP.
    EXPECT_EQ(f.List()->CommandText(), QStringLiteral("TOP 2000 WHERE ") + where + QStringLiteral(" ORDER BY DocType, Qty DESC"));
    // Within type 'A' the user's Qty DESC now turns D002, D004 into D004, D002; D003 stays last
    // because DocType is compared first.
    EXPECT_EQ(e.Column("DocNum"), (QStringList{"D004", "D002", "D003"}));
    EXPECT_EQ(f.LayoutNo, QStringLiteral("0"));
    EXPECT_EQ(f.ShowNo, QStringLiteral("0"));
}

TEST_P(BrowseFormOnServer, AModulesOwnFindDialogReplacesTheFilterDialog)
{
    ListEnv e{GetParam()};
    TTestBrowseForm& f = *e.form;
    f.show();
    int made = 0;
    // The factory is asked for a dialog at the first Find only. The second Find reuses that
    // dialog, which is why the count ends at 1.
    f.FindDialogClass = [&made](QWidget* parent) {
        ++made;
        return new TFindDialogForm(parent);
    };
    for (const char* where : {"DocType = 'B'", "Qty < 10"}) {
        // Queued before Find for the same reason as in WhenShown. where is captured by value and
        // points to a string literal, so it stays valid until the timer fires.
        QTimer::singleShot(0, &f, [&f, where] {
            ASSERT_NE(f.FindDialog(), nullptr);
            f.FindDialog()->WhereText = QString::fromUtf8(where);
            f.FindDialog()->done(mrOk);
        });
        f.Find();
        EXPECT_EQ(f.WhereText, QString::fromUtf8(where));
    }
    EXPECT_EQ(made, 1);
    EXPECT_EQ(f.FilterDialog(), nullptr);
    // The second condition replaced the first. Joined with DocType = 'B', Qty < 10 would not give
    // these two rows.
    EXPECT_EQ(e.Column("DocNum"), (QStringList{"D001", "D002"}));
}

// Runs each TEST_P above once for each backend. The backend's text becomes part of the test name,
// so GoogleTest needs it to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, BrowseFormOnServer, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
