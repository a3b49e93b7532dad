// Grid views following a client dataset: rows, cursor, editing states,
// batching, in-place editors, columns, footers, bands and looks.

#include "UiTestUtil.h"

#include "platform/data/Abort.h"
#include "platform/ui/CustomEdit.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridStyle.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace uitest;
using testutil::MakeItems;

namespace {

// Opens the in-place editor of a cell and returns it.
CustomEdit* OpenEditor(GridView& view, int row, int column)
{
    // Searches the view's descendants for a visible editor lying over the current cell. The
    // visibility test skips editors already closed but not yet deleted, and the geometry test
    // skips one that belongs to another cell. The current index is read on each call, so the same
    // lambda serves before and after the move below.
    const auto open = [&]() -> CustomEdit* {
        for (CustomEdit* e : view.findChildren<CustomEdit*>()) {
            if (e->isVisible() && e->geometry().intersects(view.visualRect(view.currentIndex())))
                return e;
        }
        return nullptr;
    };
    // Moving the current cell also moves the dataset's cursor, so opening an editor in another row
    // first posts a row that has pending changes. Row and column count from 0 in the model.
    view.setCurrentIndex(view.Model()->index(row, column));
    QApplication::processEvents();
    if (CustomEdit* e = open())
        return e;   // Tab already opened the next cell
    // Reached only when no editor lies over the cell yet. If the cell cannot be edited, the second
    // search finds nothing and the caller gets null, which is why the callers assert on the result
    // before typing.
    view.edit(view.currentIndex());
    QApplication::processEvents();
    return open();
}

// Keyboard focus in Qt belongs to the active window, so the editing tests call this before they
// type or ask for hasFocus(). The events are processed at the end so that showing and activation
// have taken effect on return.
void Activate(QWidget& w)
{
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
}

// Drags the header of column from with the mouse and drops it at x in the
// header's viewport (as a user does: press, moves, release).
void DragHeader(GridView& view, GridColumn* from, int x)
{
    QHeaderView* h = view.horizontalHeader();
    QWidget* port = h->viewport();
    // Four pixels above the lower edge, to hit the column captions. A banded view has a taller
    // header with the band captions in its upper part, and a press at half height could land on a
    // band instead.
    const int y = h->height() - 4;
    // The press is in the middle of the section, well away from its edges, where QHeaderView would
    // start a resize instead of a move. The viewport position already takes horizontal scrolling
    // into account.
    const QPoint start(h->sectionViewportPosition(from->Index()) + h->sectionSize(from->Index()) / 2, y);
    // sendEvent delivers at once, so each step has been handled before the next is sent. The
    // buttons argument is the state after the event: left held for the press and the moves, none
    // for the release.
    const auto send = [port](QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, port->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(port, &e);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    // The way is covered in steps of 8 pixels towards x, because a header drag starts only once
    // the mouse has moved some distance from the press. From 150 to 120 the moves go to 142, 134
    // and 126, and the loop ends there since 118 would pass the target.
    const int step = x > start.x() ? 8 : -8;
    QPoint at = start;
    while ((step > 0 && at.x() + step < x) || (step < 0 && at.x() + step > x)) {
        at.rx() += step;
        send(QEvent::MouseMove, at, Qt::LeftButton);
    }
    // The loop stops short of x, so this last move brings the mouse exactly onto it before the
    // button is released there.
    send(QEvent::MouseMove, QPoint(x, y), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(x, y), Qt::NoButton);
    QApplication::processEvents();
}

// The left quarter of a column's header.
int LeftOf(GridView& view, GridColumn* c)
{
    // Dropping here means in front of column c, since the point is left of the section's middle. A
    // section at 200 that is 100 wide gives 225. Right of the middle, as at three quarters, means
    // behind it.
    QHeaderView* h = view.horizontalHeader();
    return h->sectionViewportPosition(c->Index()) + h->sectionSize(c->Index()) / 4;
}

QStringList Fields(const QList<GridColumn*>& columns)
{
    QStringList out;
    for (GridColumn* c : columns)
        out << c->FieldName();
    return out;
}

} // namespace

// ---------------------------------------------------------------- following the dataset

TEST(GridViewData, FollowsTheCursorBothWaysAndPaintsWithoutMovingIt)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds);
    ExpectViewShowsDataSet(*view, *ds);

    // Record numbers count from 1 and model rows from 0: two steps from record 1 lead to record 3,
    // which is row 2. The tests convert with RecNo() - 1 throughout.
    ds->Next();
    ds->Next();
    EXPECT_EQ(view->currentIndex().row(), 2);
    EXPECT_EQ(view->FocusedRow(), 2);

    // The other direction: choosing a cell in the view moves the dataset's cursor to that row, and
    // the column of the cell becomes the focused one.
    view->setCurrentIndex(view->Model()->index(0, 1));
    EXPECT_EQ(ds->RecNo(), 1);
    EXPECT_EQ(view->FocusedColumn(), view->Columns(1));

    ds->SetRecNo(4);
    // Painting reads the values of the visible rows while the cursor stands on record 4. If it
    // read them by moving the cursor, the record number checked next would give it away.
    view->grab();
    EXPECT_EQ(ds->RecNo(), 4);
    EXPECT_EQ(view->currentIndex().row(), 3);
    EXPECT_EQ(view->currentIndex().column(), 1) << "the focused column stays";
}

TEST(GridViewData, ShowsInsertsAppendsDeletesAndEditsWhereTheyHappen)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds);

    ds->SetRecNo(2);
    // The new record goes before record 2, so the model shows it as row 1 and the old rows from
    // there on move down by one. The values set next are visible in that row before the post.
    ds->Insert();
    EXPECT_EQ(view->Model()->InsertRow(), 1) << "the new record shows before the row it goes before";
    ds->FieldByName("ID").SetValue(9);
    ds->FieldByName("Code").SetValue("N9");
    ExpectViewShowsDataSet(*view, *ds);
    EXPECT_EQ(view->Model()->index(1, 1).data().toString(), "N9");
    ds->Post();
    ExpectViewShowsDataSet(*view, *ds);
    EXPECT_EQ(ColumnTexts(*view, 1), (QStringList{"A1", "N9", "B2", "a3", "C4"}));

    // An appended record has no row to go before, so it is shown after the five posted ones, as
    // row 5. Cancelling has to take this extra row out again and leave five.
    ds->Append();
    EXPECT_EQ(view->Model()->InsertRow(), 5);
    ExpectViewShowsDataSet(*view, *ds);
    ds->Cancel();
    ExpectViewShowsDataSet(*view, *ds);
    EXPECT_EQ(view->Model()->rowCount(), 5);

    ds->First();
    ds->Delete();
    ExpectViewShowsDataSet(*view, *ds);
    EXPECT_EQ(ColumnTexts(*view, 1), (QStringList{"N9", "B2", "a3", "C4"}));

    ds->Last();
    ds->Edit();
    ds->FieldByName("Code").SetValue("ZZ");
    EXPECT_EQ(view->Model()->index(3, 1).data().toString(), "ZZ") << "the pending edit shows";
    ds->Post();
    ExpectViewShowsDataSet(*view, *ds);
}

// An index change reorders all rows at once, while a post may move just the edited one. The view
// has to follow both, and also a filter and a close, without being told anything by the test.
TEST(GridViewData, FollowsIndexChangesAndRowsMovedByAPost)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds);
    ds->SetIndexFieldNames("Code");
    ExpectViewShowsDataSet(*view, *ds);
    // The index compares upper case before lower case, so a3 comes after C4 and not between A1 and
    // B2. The value b1 written below sorts behind a3 for the same reason.
    EXPECT_EQ(ColumnTexts(*view, 1), (QStringList{"A1", "B2", "C4", "a3"}));

    ds->First();
    ds->Edit();
    ds->FieldByName("Code").SetValue("b1");
    ds->Post();   // the row moves to the end of the index
    ExpectViewShowsDataSet(*view, *ds);
    EXPECT_EQ(ColumnTexts(*view, 1), (QStringList{"B2", "C4", "a3", "b1"}));

    ds->SetFilter("ID > 2");
    ds->SetFiltered(true);
    ExpectViewShowsDataSet(*view, *ds);
    ds->Close();
    EXPECT_EQ(view->Model()->rowCount(), 0);
}

TEST(GridViewData, DisableControlsBatchesChangesIntoOneRefresh)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds);
    int rowSignals = 0;
    // Counts the row signals the model sends out. Changes made while controls are disabled must
    // not reach the model one by one, so the counter has to stay at 0 until EnableControls().
    QObject::connect(view->Model(), &QAbstractItemModel::rowsInserted, [&] { ++rowSignals; });
    QObject::connect(view->Model(), &QAbstractItemModel::rowsRemoved, [&] { ++rowSignals; });

    ds->DisableControls();
    for (int i = 0; i < 10; ++i)
        ds->AppendRecord({100 + i, QString("X%1").arg(i)});
    ds->First();
    ds->Delete();
    // The cursor is moved inside the batch too, so the refresh at the end must bring over the
    // position as well as the rows.
    ds->SetRecNo(5);
    EXPECT_EQ(rowSignals, 0);
    // The dataset already holds 4 + 10 - 1 = 13 records here, but the model goes on reporting 4
    // rows. The two numbers meet only after EnableControls().
    EXPECT_EQ(view->Model()->rowCount(), 4) << "the view keeps what it was told until the batch ends";
    view->grab();   // painting in between reads nothing out of range
    ds->EnableControls();
    ExpectViewShowsDataSet(*view, *ds);
    EXPECT_EQ(view->Model()->rowCount(), 13);
}

TEST(GridViewData, ADataSetOpenedWhileItsControlsAreDisabledShowsItsValues)
{
    ClientDataSet ds;
    ds.GetFieldDefs().Add("Code", FieldType::String, 10);
    ds.GetFieldDefs().Add("Qty", FieldType::Integer);
    GridView view;
    view.SetDataSet(&ds);
    view.CreateColumn("Code");
    view.CreateColumn("Qty");
    // This makes each column look for its field and find none. The failed search must not be
    // remembered for good: once the dataset is created and its controls are enabled, the columns
    // have to bind and show their values.
    view.grab();   // the columns look for their fields while the dataset is closed
    ds.DisableControls();
    ds.CreateDataSet();
    ds.AppendRecord({"A1", 3});
    ds.AppendRecord({"B2", 8});
    ds.EnableControls();
    EXPECT_EQ(ColumnTexts(view, 0), (QStringList{"A1", "B2"}));
    EXPECT_EQ(ColumnTexts(view, 1), (QStringList{"3", "8"}));
}

TEST(GridViewData, ChoosingAnotherRowPostsAndLandsOnTheChosenRecord)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds);
    ds->SetRecNo(2);
    ds->Insert();   // model row 1 is the new record
    ds->FieldByName("ID").SetValue(7);
    // While inserting the rows are ID 1, the new one, 2, 3 and 4, so row 3 holds ID 3. The move
    // posts the new record first, and the view must still arrive at the record that was chosen.
    view->setCurrentIndex(view->Model()->index(3, 0));   // the row of ID 3 while inserting
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 3);
    ExpectViewShowsDataSet(*view, *ds);

    // An unmodified insert is dropped, and the target is found the same way.
    ds->SetRecNo(1);
    ds->Insert();
    // The rows are now the new one, then ID 1, 7, 2, 3 and 4, so row 2 holds ID 7. Dropping the
    // untouched insert shifts that record up to row 1, so going by the old row number would land
    // on ID 2.
    view->setCurrentIndex(view->Model()->index(2, 0));
    EXPECT_EQ(ds->RecordCount(), 5);
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 7);
}

// A new record posted or cancelled in an editable view leaves the cursor
// where the dataset puts it: on the posted record, or back where it was.
// The same steps on a dataset without a view tell where that is.
TEST(GridViewEditing, PostingOrCancellingANewRowLeavesTheCursorWhereTheDataSetPutsIt)
{
    // The ways in which a new row ends. They differ in who starts the post or cancel (code or a
    // key press) and in whether the Code value is set on the field or typed into an editor.
    enum How { ByPost, ByEnterThenPost, ByPostWithEditorOpen, ByMovingUp, ByCancel };
    struct Case {
        const char* name;
        int recNo;           // current record before the new row
        bool append;
        How how;
        bool multiSelect;
        QList<int> selected; // rows selected besides the current one, with multiple selection
    };
    // The record numbers cover the first, a middle and the last row, since the row of the new
    // record and the place the cursor returns to are computed differently at the ends.
    const Case cases[] = {
        {"append, Post()", 2, true, ByPost, false, {}},
        {"append at the last row, Post()", 4, true, ByPost, false, {}},
        {"insert in the middle, Post()", 3, false, ByPost, false, {}},
        {"insert at the first row, Post()", 1, false, ByPost, false, {}},
        {"insert at the last row, Post()", 4, false, ByPost, false, {}},
        {"append, typed and Enter, Post()", 4, true, ByEnterThenPost, false, {}},
        {"insert, typed and Enter, Post()", 2, false, ByEnterThenPost, false, {}},
        {"append, Post() with the editor open", 4, true, ByPostWithEditorOpen, false, {}},
        {"append, moved up to the row above", 4, true, ByMovingUp, false, {}},
        {"insert, moved up to the row above", 3, false, ByMovingUp, false, {}},
        {"append, cancelled", 2, true, ByCancel, false, {}},
        {"insert, cancelled", 3, false, ByCancel, false, {}},
        {"append, multi-select, Post()", 4, true, ByPost, true, {}},
        {"append, multi-select, typed and Enter", 2, true, ByEnterThenPost, true, {}},
        {"insert, multi-select, Post()", 3, false, ByPost, true, {}},
        {"insert, two rows selected, Post()", 2, false, ByPost, true, {0, 3}},
        {"append, two rows selected, cancelled", 2, true, ByCancel, true, {0, 3}},
    };
    constexpr int kCode = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ds = MakeItems();
        // This second dataset has no view and takes the same steps. Its cursor and record count at
        // the end are the expected values, so the test does not spell out the dataset's own rules
        // for each case.
        auto bare = MakeItems();
        auto view = MakeView(*ds);
        view->SetMultiSelect(c.multiSelect);
        Activate(*view);
        view->setCurrentIndex(view->Model()->index(c.recNo - 1, kCode));
        // Adds rows to the selection without touching the current index, so the dataset's cursor
        // stays on the record of the case. The assertion after the loop makes sure of that.
        for (int row : c.selected)
            view->selectionModel()->select(view->Model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        ASSERT_EQ(ds->RecNo(), c.recNo);
        bare->SetRecNo(c.recNo);
        // The selection is remembered by ID, because row numbers shift when the new row comes in.
        // With record 2 current and rows 0 and 3 added, the IDs are 1, 2 and 4; after the post the
        // same records are in rows 0, 2 and 4.
        QList<int> selectedIDs;
        for (int row : view->SelectedRows())
            selectedIDs << ds->ValueAt(row, 0).ToInt();
        // An empty list marks the cases with nothing chosen besides the current row. For them the
        // selection is expected to go along with the cursor, not to stay on the old record.
        if (c.selected.isEmpty())
            selectedIDs.clear();

        for (ClientDataSet* d : {ds.get(), bare.get()})
            c.append ? d->Append() : d->Insert();
        // After Append this is row 4, behind the four records. After Insert it is the row of the
        // record that was current, so record 3 gives row 2.
        const int newRow = view->Model()->InsertRow();
        ASSERT_EQ(view->currentIndex().row(), newRow);
        // The viewless dataset has no editor to type into and gets both values directly in every
        // case.
        bare->FieldByName("ID").SetValue(9);
        bare->FieldByName("Code").SetValue("N9");
        switch (c.how) {
        case ByPost:
        case ByMovingUp:
        case ByCancel:
            ds->FieldByName("ID").SetValue(9);
            ds->FieldByName("Code").SetValue("N9");
            break;
        case ByEnterThenPost:
        case ByPostWithEditorOpen: {
            // The ID goes straight to the field and the Code is typed. In the case with the editor
            // left open nothing commits that text before Post(), so the later check for N9 shows
            // that posting collects it.
            ds->FieldByName("ID").SetValue(9);
            CustomEdit* e = OpenEditor(*view, newRow, kCode);
            ASSERT_NE(e, nullptr);
            QTest::keyClicks(e->InnerWidget(), "N9");
            if (c.how == ByEnterThenPost) {
                QTest::keyClick(e->InnerWidget(), Qt::Key_Return);
                QApplication::processEvents();
                EXPECT_EQ(ds->State(), dsInsert) << "Enter takes the value, the row is still new";
            }
            break;
        }
        }
        // The Up key leaves the new row, which posts it, and then goes to the record above. The
        // post and the move are two separate calls on the dataset without a view.
        if (c.how == ByMovingUp) {
            QTest::keyClick(view.get(), Qt::Key_Up);
            const int above = newRow - 1;   // the record shown above the new row
            bare->Post();
            // After an append the posted record is the last of five, so the one above is record 4.
            // After an insert at record 3 the posted record keeps number 3, so the one above is
            // record 2.
            bare->SetRecNo(c.append ? bare->RecordCount() - 1 : bare->RecNo() - 1);
            EXPECT_EQ(ds->FieldByName("ID").AsInteger(), bare->FieldByName("ID").AsInteger());
            EXPECT_EQ(view->currentIndex().row(), above);
        } else if (c.how == ByCancel) {
            ds->Cancel();
            bare->Cancel();
        } else {
            ds->Post();
            bare->Post();
            EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 9);
            EXPECT_EQ(ds->FieldByName("Code").AsString(), "N9");
        }
        // Lets work queued by the post, the cancel or the closing of an editor run first, so that
        // the comparison sees the settled state and also catches a late move of the cursor.
        QApplication::processEvents();
        EXPECT_EQ(ds->State(), dsBrowse);
        EXPECT_EQ(ds->RecNo(), bare->RecNo());
        EXPECT_EQ(ds->RecordCount(), bare->RecordCount());
        ExpectViewShowsDataSet(*view, *ds);
        EXPECT_EQ(view->currentIndex().column(), kCode) << "the focused column stays";
        if (c.multiSelect) {
            // Read in row order, as the remembered IDs were, so the two lists can be compared
            // directly. The new record with ID 9 must not have joined the rows that were chosen
            // before.
            QList<int> ids;
            for (int row : view->SelectedRows())
                ids << ds->ValueAt(row, 0).ToInt();
            if (selectedIDs.isEmpty())
                EXPECT_EQ(view->SelectedRows(), QList<int>{ds->RecNo() - 1}) << "the focused row is the selection";
            else
                EXPECT_EQ(ids, selectedIDs) << "the rows chosen before stay chosen";
        }
    }
}

TEST(GridViewData, APostRefusedByTheDataSetIsReportedAndTheRowStays)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds);
    ErrorRecorder errors;
    ds->Append();
    ds->FieldByName("Code").SetValue("no id");   // ID is required
    // Leaving the row makes the view post, and the dataset refuses because ID is empty. The view
    // has to report this once and put its current cell back on the new row, which is still being
    // inserted.
    view->setCurrentIndex(view->Model()->index(0, 0));
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages[0].contains("ID"));
    EXPECT_EQ(ds->State(), dsInsert);
    EXPECT_EQ(view->currentIndex().row(), view->Model()->InsertRow());

    // Abort from an event handler stops silently.
    ds->Cancel();
    ds->BeforeScroll = [](ClientDataSet&) { Abort(); };
    // Abort() stops the move from within the handler. The view treats it as a refusal without a
    // message: the error count stays at 1 and the current row returns to the dataset's record.
    view->setCurrentIndex(view->Model()->index(2, 0));
    EXPECT_EQ(errors.messages.size(), 1);
    EXPECT_EQ(view->currentIndex().row(), ds->RecNo() - 1);
}

TEST(GridViewData, ADestroyedDataSetLeavesAnEmptyView)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds);
    // The dataset goes first here, the reverse of the usual order at the end of a test. The view
    // must let go of its pointer and its rows, so that painting afterwards reads nothing from the
    // deleted object.
    ds.reset();
    EXPECT_EQ(view->DataSet(), nullptr);
    EXPECT_EQ(view->Model()->rowCount(), 0);
    view->grab();
}

// ---------------------------------------------------------------- in-place editing

TEST(GridViewEditing, TypedValuesGoThroughTheFieldAndPostOnLeavingTheRow)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds);
    Activate(*view);
    CustomEdit* e = OpenEditor(*view, 1, 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->EditText(), "B2");
    // The editor opens with its text selected, so the first key replaces B2 and the result is Q7,
    // not B2Q7. The first key also puts the dataset in edit state, before anything is written to
    // the field.
    QTest::keyClicks(e->InnerWidget(), "Q7");
    EXPECT_EQ(ds->State(), dsEdit) << "typing puts the dataset in edit state";
    // Return writes the text to the field but does not post, so the dataset stays in edit state.
    // The record is posted only when the current cell moves to another row.
    QTest::keyClick(e->InnerWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "Q7");
    EXPECT_EQ(ds->State(), dsEdit);
    view->setCurrentIndex(view->Model()->index(2, 1));
    EXPECT_EQ(ds->State(), dsBrowse);
    ds->SetRecNo(2);
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "Q7");
}

// A field whose change closes the editor (the rows rebuilt, editing turned
// off): Return leaves no queued close behind for the editor that is gone.
TEST(GridViewEditing, ACommitThatClosesTheEditorLeavesNothingToClose)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds);
    Activate(*view);
    GridView* v = view.get();
    // Runs while Return is still writing the value: the field changes, the handler turns editing
    // off, and the editor is closed in the middle of its own commit.
    ds->FieldByName("Code").OnChange = [v](platform::Field&) { v->SetEditing(false); };
    CustomEdit* e = OpenEditor(*view, 1, 1);
    ASSERT_NE(e, nullptr);
    QTest::keyClicks(e->InnerWidget(), "Q7");
    QTest::keyClick(e->InnerWidget(), Qt::Key_Return);
    // The closed editor is deleted first, as the event loop does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A close that was queued for the editor would be delivered here, after the editor has been
    // deleted. That is why the deletion is forced before the remaining events are processed.
    QApplication::processEvents();
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "Q7");
    view->SetEditing(true);
    view->setCurrentIndex(view->Model()->index(2, 1));
    EXPECT_EQ(ds->State(), dsBrowse);
}

// Enter as Tab when asked: the value is taken and the next cell's editor
// opens (always-open editors), the last cell of a row goes on to the next
// row, and the last cell of the last row stays.
TEST(GridViewEditing, EnterGoesOnToTheNextCellWhenAsked)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds);
    view->SetGoToNextCellOnEnter(true);
    view->SetAlwaysShowEditor(true);
    Activate(*view);
    // The same search as in OpenEditor, but without moving the cell or starting an edit. An editor
    // found this way was opened by the view itself, which is what the test wants to see.
    const auto openEditor = [&]() -> CustomEdit* {
        for (CustomEdit* e : view->findChildren<CustomEdit*>()) {
            if (e->isVisible() && e->geometry().intersects(view->visualRect(view->currentIndex())))
                return e;
        }
        return nullptr;
    };
    CustomEdit* e = OpenEditor(*view, 0, 1);
    ASSERT_NE(e, nullptr);
    QTest::keyClicks(e->InnerWidget(), "Q7");
    QTest::keyClick(e->InnerWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "Q7");
    EXPECT_EQ(view->currentIndex(), view->Model()->index(0, 2));
    e = openEditor();
    ASSERT_NE(e, nullptr) << "the next cell's editor is open";
    EXPECT_TRUE(e->InnerWidget()->hasFocus());

    // Column 2 is the last of the three, so this Return goes to column 0 of the next row. Changing
    // the row also posts the Q7 written to the first record.
    QTest::keyClick(e->InnerWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(view->currentIndex(), view->Model()->index(1, 0)) << "on to the next row";
    EXPECT_EQ(ds->RecNo(), 2);
    EXPECT_EQ(ds->State(), dsBrowse) << "leaving the row posted it";

    const int last = view->Model()->rowCount() - 1;
    e = OpenEditor(*view, last, 2);
    ASSERT_NE(e, nullptr);
    QTest::keyClick(e->InnerWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(view->currentIndex(), view->Model()->index(last, 2)) << "no wrap to the first row";
}

TEST(GridViewEditing, RefusedValuesKeepTheEditorAndNothingIsWritten)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds);
    Activate(*view);
    ErrorRecorder errors;
    CustomEdit* e = OpenEditor(*view, 0, 0);
    ASSERT_NE(e, nullptr);
    // ID is an integer field, so the text cannot be converted when Return tries to commit it. The
    // failure is reported and the editor keeps the text, while the field still holds 1.
    QTest::keyClicks(e->InnerWidget(), "abc");
    QTest::keyClick(e->InnerWidget(), Qt::Key_Return);
    EXPECT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(e->isVisible()) << "the editor stays for correcting";
    EXPECT_EQ(e->EditText(), "abc");
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 1);

    // Escape drops the text and leaves edit state when nothing was changed.
    QTest::keyClick(e->InnerWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    // Typing had already put the dataset in edit state. As no field took a value, Escape can leave
    // that state as well and there is nothing to undo in the record.
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 1);
}

TEST(GridViewEditing, PostingFromCodeTakesTheOpenEditorsText)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds);
    Activate(*view);
    CustomEdit* e = OpenEditor(*view, 2, 2);
    ASSERT_NE(e, nullptr);
    QTest::keyClicks(e->InnerWidget(), "Quince");
    // No Return was sent, so the text exists only in the editor at this point. The view has to
    // hand it to the field before the record is posted, or the typed value would be lost.
    ds->Post();
    EXPECT_EQ(ds->FieldByName("Name").AsString(), "Quince");
}

TEST(GridViewEditing, ReadOnlyColumnsFieldsAndViewsOpenNoEditor)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds);
    // One index is enough for the whole test, because flags() asks the model again on each call.
    // Each switch is set back before the next is tried, so a check depends on a single reason for
    // being read-only.
    const QModelIndex cell = view->Model()->index(0, 1);
    EXPECT_TRUE(cell.flags() & Qt::ItemIsEditable);
    view->Columns(1)->SetReadOnly(true);
    EXPECT_FALSE(cell.flags() & Qt::ItemIsEditable);
    view->Columns(1)->SetReadOnly(false);
    ds->FieldByName("Code").SetReadOnly(true);
    EXPECT_FALSE(cell.flags() & Qt::ItemIsEditable);
    ds->FieldByName("Code").SetReadOnly(false);
    view->SetEditing(false);
    EXPECT_FALSE(cell.flags() & Qt::ItemIsEditable);
    view->SetEditing(true);
    ds->SetReadOnly(true);
    EXPECT_FALSE(cell.flags() & Qt::ItemIsEditable);
}

TEST(GridViewEditing, CheckBoxColumnsToggleThroughTheField)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds, {"ID", "Flag"});
    GridColumn* flag = view->Columns(1);
    flag->SetEditorKind(EditorKind::CheckBox);
    EXPECT_EQ(view->Model()->index(0, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(view->Model()->index(1, 1).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(view->Model()->index(1, 1).data().toString().isEmpty());

    // The cursor is on the first row, so this one click both moves to record 2 and toggles its
    // box. The change goes through the field and leaves the dataset in edit state, not yet posted.
    const QRect cell = view->visualRect(view->Model()->index(1, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(ds->RecNo(), 2);
    EXPECT_TRUE(ds->FieldByName("Flag").AsBoolean());
    EXPECT_EQ(ds->State(), dsEdit);

    // Other stored values mark a check box column as well.
    EditorProperties p = flag->Properties();
    // With the two values swapped, the stored true of the first row matches the unchecked value,
    // so the same data now shows an empty box.
    p.valueChecked = Variant(false);
    p.valueUnchecked = Variant(true);
    flag->SetProperties(p);
    EXPECT_EQ(view->Model()->index(0, 1).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

TEST(GridViewEditing, CheckBoxStateOfEachStoredValue)
{
    ClientDataSet ds;
    ds.GetFieldDefs().Add("ID", FieldType::Integer);
    ds.GetFieldDefs().Add("Flag", FieldType::String, 1);
    ds.CreateDataSet();
    struct Case {
        Variant stored;
        Qt::CheckState shown;
    };
    // The state comes from comparing the stored text with the two configured values. A text that
    // matches neither, such as X, gives the partial state, while null counts as unchecked.
    const std::vector<Case> cases{
        {Variant("1"), Qt::Checked},
        {Variant("0"), Qt::Unchecked},
        {Variant::Null(), Qt::Unchecked},   // an empty flag is no partial tick
        {Variant("X"), Qt::PartiallyChecked},
    };
    for (const Case& c : cases)
        ds.AppendRecord({Variant(int(ds.RecordCount()) + 1), c.stored});
    auto view = MakeView(ds, {"ID", "Flag"});
    GridColumn* flag = view->Columns(1);
    flag->SetEditorKind(EditorKind::CheckBox);
    EditorProperties p = flag->Properties();
    p.valueChecked = Variant("1");
    p.valueUnchecked = Variant("0");
    flag->SetProperties(p);
    for (int row = 0; row < int(cases.size()); ++row)
        EXPECT_EQ(view->Model()->index(row, 1).data(Qt::CheckStateRole).toInt(), cases[row].shown) << row;
}

TEST(GridViewEditing, ColumnEditorsOfEachKindWriteTheirValues)
{
    auto ds = MakeItems();
    auto list = std::make_unique<ClientDataSet>();
    list->GetFieldDefs().Add("Code", FieldType::String, 10);
    list->GetFieldDefs().Add("Title", FieldType::WideString, 20);
    list->CreateDataSet();
    list->AppendRecord({"A1", "first"});
    list->AppendRecord({"Z9", "last"});
    auto view = MakeView(*ds, {"Code", "Amount", "Day"});
    Activate(*view);
    GridColumn* code = view->Columns(0);
    code->SetEditorKind(EditorKind::LookupCombo);
    EditorProperties p;
    // The column only gets a pointer to the list. The list is declared before the view and so is
    // destroyed after it, which keeps the pointer valid for as long as the column can use it.
    p.listDataSet = list.get();
    p.keyFieldNames = "Code";
    p.listFieldNames = "Title";
    code->SetProperties(p);
    GridColumn* amount = view->Columns(1);
    amount->SetEditorKind(EditorKind::Currency);
    amount->SetDisplayFormat("￥,0.00");
    // Starts again from default properties, so that the lookup settings of the first column do not
    // carry over to the money column.
    p = EditorProperties();
    p.decimalPlaces = 1;
    amount->SetProperties(p);
    view->Columns(2)->SetEditorKind(EditorKind::Date);

    auto* lookup = qobject_cast<LookupComboBox*>(OpenEditor(*view, 0, 0));
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(lookup->EditText(), "first");
    lookup->DropDown();
    // Moving the cursor of the list dataset stands for pointing at a row in the dropped-down list,
    // and CloseUp(true) accepts that row. The editor then holds Z9, but the field changes only
    // when Return commits it.
    list->Last();
    lookup->CloseUp(true);
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "A1") << "written when the cell editor closes";
    QTest::keyClick(lookup->InnerWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "Z9");
    EXPECT_EQ(view->Model()->index(0, 0).data().toString(), "last");

    CustomEdit* money = OpenEditor(*view, 0, 1);
    ASSERT_NE(money, nullptr);
    // The editor rounds to its one decimal, so 1234.56 is stored as 1234.6. The cell applies the
    // column's display format to the stored value and shows two decimals, 1,234.60.
    QTest::keyClicks(money->InnerWidget(), "1234.56");
    // Tab commits like Return and then goes on to the Day column, so the next call to OpenEditor
    // may find that cell's editor already open.
    QTest::keyClick(money->InnerWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(ds->FieldByName("Amount").AsCurrency(), Currency::FromString(u"1234.6"));
    EXPECT_EQ(view->Model()->index(0, 1).data().toString(), "￥1,234.60");

    CustomEdit* day = OpenEditor(*view, 0, 2);
    ASSERT_NE(day, nullptr);
    QTest::keyClicks(day->InnerWidget(), "2020-02-29");
    QTest::keyClick(day->InnerWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(ds->FieldByName("Day").AsDateTime(), DateTime::FromDate(QDate(2020, 2, 29)));
}

TEST(GridViewEditing, ImmediatePostColumnsPostTheRowWhenAChoiceIsMade)
{
    ErrorRecorder errors;
    auto ds = MakeItems();
    auto list = std::make_unique<ClientDataSet>();
    list->GetFieldDefs().Add("Code", FieldType::String, 10);
    list->GetFieldDefs().Add("Title", FieldType::WideString, 20);
    list->CreateDataSet();
    list->AppendRecord({"A1", "first"});
    list->AppendRecord({"Z9", "last"});
    auto view = MakeView(*ds, {"Code", "Flag", "Name"});
    Activate(*view);
    GridColumn* code = view->Columns(0);
    code->SetEditorKind(EditorKind::LookupCombo);
    EditorProperties p;
    p.listDataSet = list.get();
    p.keyFieldNames = "Code";
    p.listFieldNames = "Title";
    p.immediatePost = true;
    code->SetProperties(p);
    GridColumn* flag = view->Columns(1);
    flag->SetEditorKind(EditorKind::CheckBox);
    p = EditorProperties();
    p.immediatePost = true;
    flag->SetProperties(p);
    int posts = 0;
    // The counter goes up before the check, so refused attempts are counted too. A row with Code
    // A1 is refused while its Flag is true, which applies to the first record only.
    ds->BeforePost = [&](ClientDataSet& d) {
        ++posts;
        if (d.FieldByName("Code").AsString() == "A1" && d.FieldByName("Flag").AsBoolean())
            throw platform::Error("refused");
    };

    // Picking from the list writes the cell and posts, the editor still open.
    auto* lookup = qobject_cast<LookupComboBox*>(OpenEditor(*view, 1, 0));
    ASSERT_NE(lookup, nullptr);
    lookup->DropDown();
    list->Last();
    lookup->CloseUp(true);
    QApplication::processEvents();
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "Z9");
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(ds->ChangeCount(), 1);
    EXPECT_EQ(posts, 1);
    // The picked value has already been written and posted, so the editor must no longer count as
    // changed. Otherwise closing it would write the value again and put the row back in edit
    // state.
    EXPECT_FALSE(lookup->IsModified());

    // A check box toggled posts as well.
    view->setCurrentIndex(view->Model()->index(1, 2));
    const QRect cell = view->visualRect(view->Model()->index(1, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(ds->FieldByName("Flag").AsBoolean());
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(posts, 2);

    // A refused post is reported and the row stays in edit state.
    ds->First();
    ds->Edit();
    // The first record starts with its Flag set. It is cleared and posted, which makes three
    // attempts, so that the click below turns it on again and the handler refuses the fourth.
    ds->FieldByName("Flag").SetAsBoolean(false);
    ds->Post();
    const QRect first = view->visualRect(view->Model()->index(0, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(posts, 4);
    EXPECT_EQ(errors.messages, QStringList{"refused"});
    EXPECT_EQ(ds->State(), dsEdit);

    // Without the option a pick only writes the cell.
    ds->Cancel();
    p = code->Properties();
    p.immediatePost = false;
    code->SetProperties(p);
    lookup = qobject_cast<LookupComboBox*>(OpenEditor(*view, 2, 0));
    ASSERT_NE(lookup, nullptr);
    lookup->DropDown();
    list->First();
    lookup->CloseUp(true);
    QApplication::processEvents();
    // The pick is still in the open editor. Without a Return the field keeps a3, and the count of
    // posts does not move either.
    EXPECT_EQ(ds->FieldByName("Code").AsString(), "a3");
    EXPECT_EQ(posts, 4);
}

// ---------------------------------------------------------------- columns

TEST(GridViewColumns, BindByNameWithCaptionsFormatsAndAlignment)
{
    auto ds = MakeItems();
    ds->FieldByName("Name").SetDisplayLabel("名称");
    ds->FieldByName("Amount").SetDisplayFormat("0.000");
    auto view = MakeView(*ds, {"ID", "Name", "Qty", "Amount", "Day", "Missing"});
    DataSetModel* m = view->Model();
    // The header falls back to the field's display label as long as the column has no caption of
    // its own. A caption set on the column takes precedence, just as a column's display format
    // does over the field's.
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "名称");
    view->Columns(1)->SetCaption("品名");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "品名");

    view->Columns(2)->SetDisplayFormat("#,##0.00");
    view->Columns(4)->SetDisplayFormat("yyyy年mm月dd日");
    EXPECT_EQ(m->index(0, 2).data().toString(), "1.50");
    EXPECT_EQ(m->index(0, 3).data().toString(), "10.000") << "the field's format without a column format";
    EXPECT_EQ(m->index(0, 4).data().toString(), "2013年01月05日");
    EXPECT_EQ(m->index(3, 4).data().toString(), "") << "null";

    // The role's value arrives as a plain int and is turned back into alignment flags to test
    // single bits. Numbers go to the right and texts to the left unless the column sets its own
    // alignment.
    const auto align = [&](int col) { return Qt::Alignment(m->index(0, col).data(Qt::TextAlignmentRole).toInt()); };
    EXPECT_TRUE(align(2) & Qt::AlignRight);
    EXPECT_TRUE(align(1) & Qt::AlignLeft);
    view->Columns(2)->SetAlignment(Qt::AlignHCenter);
    EXPECT_TRUE(align(2) & Qt::AlignHCenter);

    // A column whose name matches no field is allowed: it has no field and shows empty cells.
    // Giving it a valid name later binds it at once.
    GridColumn* missing = view->Columns(5);
    EXPECT_EQ(missing->GetField(), nullptr);
    EXPECT_EQ(m->index(0, 5).data().toString(), "");
    missing->SetFieldName("Code");
    EXPECT_EQ(m->index(0, 5).data().toString(), "A1");
    view->grab();
}

TEST(GridViewColumns, CreateAllColumnsAndLookupColumns)
{
    auto ds = MakeItems();
    auto list = std::make_unique<ClientDataSet>();
    list->GetFieldDefs().Add("Code", FieldType::String, 10);
    list->GetFieldDefs().Add("Title", FieldType::WideString, 20);
    list->CreateDataSet();
    list->AppendRecord({"A1", "第一"});
    list->AppendRecord({"B2", "第二"});

    GridView view;
    // The object name must be set before the columns are created, because it becomes the first
    // part of their names: grdItems and Code give grdItemsCode.
    view.setObjectName("grdItems");
    view.SetDataSet(ds.get());
    view.CreateAllColumns();
    ASSERT_EQ(view.ColumnCount(), ds->FieldCount());
    EXPECT_EQ(view.Columns(1)->Name(), "grdItemsCode");
    // The lower-case name finds the field Flag, so columns are looked up without regard to case.
    // The column also got a check box editor without being asked for one.
    EXPECT_EQ(view.ColumnByFieldName("flag")->EditorKind(), EditorKind::CheckBox);
    EXPECT_EQ(view.FindColumn("grdItemsName"), view.Columns(2));

    GridColumn* code = view.ColumnByFieldName("Code");
    code->SetEditorKind(EditorKind::LookupCombo);
    EditorProperties p;
    p.listDataSet = list.get();
    p.keyFieldNames = "Code";
    p.listFieldNames = "Code;Title";
    // The cell shows this field of the matching list record, although the list itself displays
    // Code first. Codes a3 and C4 are missing from the list and give empty texts.
    p.resultFieldName = "Title";
    code->SetProperties(p);
    EXPECT_EQ(ColumnTexts(view, code->Index()), (QStringList{"第一", "第二", "", ""}));
    EXPECT_EQ(list->RecNo(), 2) << "resolving moves no cursor";
}

TEST(GridViewColumns, HiddenReorderedAndFrozenColumns)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds, {"ID", "Code", "Name", "Qty", "Amount", "Day"});
    QHeaderView* h = view->horizontalHeader();
    GridColumn* code = view->Columns(1);
    GridColumn* name = view->Columns(2);

    code->SetVisible(false);
    EXPECT_TRUE(h->isSectionHidden(1));
    EXPECT_TRUE(view->ColumnRect(code).isEmpty());
    code->SetVisible(true);

    name->SetIndex(0);
    EXPECT_EQ(view->Columns(0), name);
    EXPECT_EQ(view->Model()->index(0, 0).data().toString(), "苹果");
    ExpectViewShowsDataSet(*view, *ds);

    // A fixed column goes to the left and stays there while the rest scroll.
    GridColumn* day = view->ColumnByFieldName("Day");
    day->SetFixed(true);
    EXPECT_EQ(h->visualIndex(day->Index()), 0);
    view->resize(200, 200);
    QApplication::processEvents();
    EXPECT_EQ(view->ColumnRect(day).x(), 0);
    // Name was moved to the front, so it comes right after the frozen column and starts where that
    // one ends. Scrolling by 50 moves it 50 pixels to the left, underneath Day, which stays at 0.
    const int before = view->ColumnRect(name).x();
    EXPECT_EQ(before, day->Width());
    view->horizontalScrollBar()->setValue(50);
    EXPECT_EQ(view->ColumnRect(day).x(), 0);
    EXPECT_EQ(view->ColumnRect(name).x(), before - 50);

    // Focusing a scrolled column keeps it clear of the frozen one.
    view->setCurrentIndex(view->Model()->index(0, name->Index()));
    EXPECT_GE(view->ColumnRect(name).x(), day->Width());
}

// The overlay that paints fixed columns takes the view's rows, selection and
// row height when the first column is fixed after the rows came, and follows
// the dataset from then on (a grid without fixed columns leaves it empty).
TEST(GridViewColumns, TheFrozenOverlayShowsTheFixedColumnOfEveryRow)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds, {"ID", "Code", "Day"});
    QTableView* frozen = nullptr;
    // The overlay is a table view inside the grid view and has no accessor here, so it is found by
    // its type. It exists from the start and stays hidden until a column is fixed.
    for (QTableView* t : view->findChildren<QTableView*>())
        frozen = t;
    ASSERT_NE(frozen, nullptr);
    EXPECT_FALSE(frozen->isVisible());

    GridColumn* day = view->ColumnByFieldName("Day");
    day->SetFixed(true);
    QApplication::processEvents();
    ASSERT_TRUE(frozen->isVisible());
    ASSERT_EQ(frozen->model(), view->model());
    EXPECT_EQ(frozen->selectionModel(), view->selectionModel());
    EXPECT_EQ(frozen->model()->rowCount(), ds->RecordCount());
    EXPECT_EQ(frozen->rowHeight(0), view->rowHeight(0));
    // The overlay shares the whole model and therefore has every column. It shows only the fixed
    // ones by hiding the sections of the others.
    for (GridColumn* c : {view->ColumnByFieldName("ID"), view->ColumnByFieldName("Code")})
        EXPECT_TRUE(frozen->horizontalHeader()->isSectionHidden(c->Index()));
    EXPECT_FALSE(frozen->horizontalHeader()->isSectionHidden(day->Index()));
    EXPECT_EQ(frozen->columnWidth(day->Index()), day->Width());

    // Both views share one selection model, so moving the dataset's cursor has to change the
    // current row of the overlay as well: record 3 is row 2.
    ds->SetRecNo(3);
    QApplication::processEvents();
    EXPECT_EQ(frozen->currentIndex().row(), 2);
    ds->Append();
    ds->FieldByName(QStringLiteral("ID")).SetValue(Variant(99));
    ds->Post();
    QApplication::processEvents();
    EXPECT_EQ(frozen->model()->rowCount(), ds->RecordCount());
}

TEST(GridViewColumns, ColumnsDraggedByTheirHeadersWhenMovingIsOn)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds, {"ID", "Code", "Name", "Qty"});
    QSignalSpy moved(view.get(), &GridView::ColumnMoved);
    GridColumn* name = view->ColumnByFieldName("Name");
    DragHeader(*view, name, LeftOf(*view, view->Columns(0)));
    EXPECT_EQ(Fields(view->ColumnsInDisplayOrder()), QStringList({"ID", "Code", "Name", "Qty"})) << "moving is off";
    EXPECT_EQ(moved.count(), 0);

    view->SetColumnMoving(true);
    // A hidden column now lies between ID and Name. The drag has to pass over it, and afterwards
    // it must still be hidden and still stand behind ID.
    view->ColumnByFieldName("Code")->SetVisible(false);
    DragHeader(*view, name, LeftOf(*view, view->Columns(0)));
    EXPECT_EQ(Fields(view->ColumnsInDisplayOrder()), QStringList({"Name", "ID", "Code", "Qty"}));
    EXPECT_EQ(name->Index(), 0);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).value<GridColumn*>(), name);
    EXPECT_TRUE(view->horizontalHeader()->isSectionHidden(view->ColumnByFieldName("Code")->Index()));
    // After a drop the columns themselves are reordered and the header's own shifting is taken
    // back. If both stayed in place, the move would count twice and Index() would no longer match
    // the place on screen.
    for (int v = 0; v < view->ColumnCount(); ++v)
        EXPECT_EQ(view->horizontalHeader()->logicalIndex(v), v) << "the header follows the columns' order";
    ExpectViewShowsDataSet(*view, *ds);

    // To the right, past a hidden column.
    GridColumn* id = view->ColumnByFieldName("ID");
    QHeaderView* h = view->horizontalHeader();
    const int qty = view->ColumnByFieldName("Qty")->Index();
    // Three quarters into Qty is right of its middle, so ID is placed behind it. ID becomes the
    // last column, index 3, and its cells must show the ID texts there.
    DragHeader(*view, id, h->sectionViewportPosition(qty) + h->sectionSize(qty) * 3 / 4);
    EXPECT_EQ(Fields(view->ColumnsInDisplayOrder()), QStringList({"Name", "Code", "Qty", "ID"}));
    EXPECT_EQ(view->Model()->index(0, 3).data().toString(), ds->DisplayTextAt(0, ds->FieldByName("ID").Index()));
}

TEST(BandedGridView, ADraggedColumnKeepsItsBandAndFrozenState)
{
    auto ds = MakeItems();
    BandedGridView view;
    view.SetDataSet(ds.get());
    view.SetColumnMoving(true);
    GridBand* a = view.CreateBand("甲");
    GridBand* b = view.CreateBand("乙");
    GridBand* frozen = view.CreateBand("冻结");
    frozen->SetFixed(true);
    const char* fields[] = {"Day", "ID", "Code", "Name", "Qty"};
    // Paired with the field names by position. Day is frozen, ID and Code form the first band,
    // Name and Qty the second, so each band's columns are next to each other from the start.
    GridBand* bands[] = {frozen, a, a, b, b};
    for (int i = 0; i < 5; ++i) {
        GridColumn* c = view.CreateColumn(fields[i]);
        c->SetBand(bands[i]);
        c->SetWidth(70);
    }
    view.resize(500, 200);
    view.show();
    QApplication::processEvents();
    const QStringList start{"Day", "ID", "Code", "Name", "Qty"};

    // Into the middle of the other band, and in front of the frozen column: back.
    QHeaderView* h = view.horizontalHeader();
    GridColumn* code = view.ColumnByFieldName("Code");
    const int qty = view.ColumnByFieldName("Qty")->Index();
    // With 70 pixels per column Qty starts at 280, so the drop at 285 falls between the two
    // columns of the other band. Code may not leave its band, and the order must return to what it
    // was.
    DragHeader(view, code, h->sectionViewportPosition(qty) + 5);
    EXPECT_EQ(Fields(view.ColumnsInDisplayOrder()), start);
    EXPECT_EQ(code->Band(), a);
    // Three pixels from the left is inside the frozen Day column, which must stay in front, so
    // this drag is undone as well.
    DragHeader(view, view.ColumnByFieldName("ID"), 3);
    EXPECT_EQ(Fields(view.ColumnsInDisplayOrder()), start);
    for (int v = 0; v < view.ColumnCount(); ++v)
        EXPECT_EQ(h->logicalIndex(v), v);

    // Within its band it moves; at the edge of its band it stays in it.
    DragHeader(view, code, LeftOf(view, view.ColumnByFieldName("ID")));
    EXPECT_EQ(Fields(view.ColumnsInDisplayOrder()), QStringList({"Day", "Code", "ID", "Name", "Qty"}));
    // Moves Qty to the left edge of its band, right next to the first band. It comes before Name
    // but still belongs to the second band, which goes on starting at 3 * 70 = 210.
    DragHeader(view, view.ColumnByFieldName("Qty"), LeftOf(view, view.ColumnByFieldName("Name")));
    EXPECT_EQ(Fields(b->Columns()), QStringList({"Qty", "Name"}));
    EXPECT_EQ(Fields(view.ColumnsInDisplayOrder()), QStringList({"Day", "Code", "ID", "Qty", "Name"}));
    EXPECT_EQ(view.BandRect(b).x(), 3 * 70);
}

TEST(GridViewColumns, ColumnSizeChangedForCodeAndForTheUser)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds);
    EXPECT_FALSE(view->HasColumnSizeChangedHandler());
    // The spy connects to the signal, and that connection is what HasColumnSizeChangedHandler()
    // reports. Before it nothing was connected.
    QSignalSpy spy(view.get(), &GridView::ColumnSizeChanged);
    EXPECT_TRUE(view->HasColumnSizeChangedHandler());
    GridColumn* code = view->Columns(1);
    code->SetWidth(90);
    EXPECT_EQ(view->columnWidth(1), 90);
    view->horizontalHeader()->resizeSection(1, 120);   // what a drag does
    EXPECT_EQ(code->Width(), 120);
    // The column is already 120 wide, so this sends no signal. The two that are counted come from
    // the change to 90 by code and from the header's resize to 120.
    code->SetWidth(120);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).value<GridColumn*>(), code);
}

// ---------------------------------------------------------------- footer

TEST(GridViewFooter, SummariesFollowTheRows)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds, {"Qty", "Name", "Day", "Amount"});
    GridColumn* qty = view->Columns(0);
    GridColumn* name = view->Columns(1);
    GridColumn* day = view->Columns(2);
    GridColumn* amount = view->Columns(3);

    struct Case {
        GridColumn* column;
        SummaryKind kind;
        QString format;
        QString text;
    };
    // The four quantities add up to 10.5, so their average is 2.625. One of the four names is null
    // and is left out of the count. Without a format the value's own text is shown.
    const Case cases[] = {
        {qty, SummaryKind::Sum, "", "10.5"},
        {qty, SummaryKind::Sum, "#,##0.00", "10.50"},
        {qty, SummaryKind::Average, "0.000", "2.625"},
        {qty, SummaryKind::Max, "", "4"},
        {name, SummaryKind::Count, "", "3"},   // a null name is not counted
        {name, SummaryKind::Min, "", "Apple"},
        {day, SummaryKind::Max, "", "2013-03-05"},
        {day, SummaryKind::Min, "yyyy/mm/dd", "2013/01/05"},
        {amount, SummaryKind::Sum, "", "100"},
    };
    for (const Case& c : cases) {
        c.column->SetSummary(c.kind);
        c.column->SetSummaryFormat(c.format);
        EXPECT_EQ(c.column->SummaryText(), c.text) << c.column->FieldName().toStdString() << " " << int(c.kind);
    }

    // The cases above left this column on Max, so the sum and the empty format are set again
    // before the rows change.
    qty->SetSummary(SummaryKind::Sum);
    qty->SetSummaryFormat("");
    ds->SetRecNo(2);
    ds->Edit();
    // The second record held 2, so the sum goes from 10.5 to 10.5 - 2 + 12 = 20.5 while the record
    // is still being edited.
    ds->FieldByName("Qty").SetValue(12.0);
    EXPECT_EQ(qty->SummaryText(), "20.5") << "a pending edit counts";
    ds->Post();
    ds->Append();
    ds->FieldByName("ID").SetValue(5);
    ds->FieldByName("Qty").SetValue(1.0);
    ds->Post();
    ds->First();
    ds->Delete();
    // The appended record adds 1 and the deleted first record takes away its 1.5: 20.5 + 1 - 1.5 =
    // 20.
    EXPECT_EQ(qty->SummaryText(), "20");
    ds->EmptyDataSet();
    // With no rows left a sum has no value and its text is empty, not 0. A count does have one: it
    // is 0.
    EXPECT_EQ(qty->SummaryText(), "");
    name->SetSummary(SummaryKind::Count);
    EXPECT_EQ(name->SummaryValue().ToInt(), 0);
}

TEST(GridViewFooter, MoneySumsStayExact)
{
    ClientDataSet ds;
    FieldDef& amount = ds.GetFieldDefs().Add("Amount", FieldType::BCD, 4);
    amount.Precision = 19;
    ds.CreateDataSet();
    for (int i = 0; i < 1000; ++i)
        ds.AppendRecord({Currency::FromUnits(1000)});   // 0.1
    GridView view;
    view.SetDataSet(&ds);
    GridColumn* c = view.CreateColumn("Amount");
    c->SetSummary(SummaryKind::Sum);
    // The type is checked along with the value. The sum has to be built in Currency, which counts
    // ten-thousandths in whole numbers; 0.1 has no exact binary form, and adding it a thousand
    // times as a double would drift away from 100.
    EXPECT_EQ(c->SummaryValue().Type(), VariantType::Currency);
    EXPECT_EQ(c->SummaryValue().ToCurrency(), Currency::FromInteger(100));
}

TEST(GridViewFooter, DecimalAndCurrencyFieldsSumTheirDecimals)
{
    // Money columns of six decimals hold doubles: their footer is the sum
    // of the decimals (0.1 + 0.2 is 0.3, not 0.30000000000000004).
    const struct {
        FieldType type;
        int size;
        QList<double> values;
        double sum;
        const char* text;
        const char* average;
    } cases[] = {
        {FieldType::FMTBcd, 6, {0.1, 0.2}, 0.3, "0.3", "0.15"},
        {FieldType::FMTBcd, 6, {1234567.89, 0.000001, -0.01, 19.99, 999999999.999999, 0.7}, 1001234588.57,
         "1001234588.57", "166872431.428333"},
        {FieldType::FMTBcd, 2, {9999999999999.99, -9999999999999.98, 0.1}, 0.11, "0.11", "0.036667"},
        {FieldType::Currency, 0, {0.1, 0.2, -19.99}, -19.69, "-19.69", "-6.563333"},
    };
    for (const auto& c : cases) {
        ClientDataSet ds;
        FieldDef& f = ds.GetFieldDefs().Add("Amount", c.type, c.size);
        f.Precision = 19;
        ds.CreateDataSet();
        for (double v : c.values)
            ds.AppendRecord({v});
        GridView view;
        view.SetDataSet(&ds);
        GridColumn* col = view.CreateColumn("Amount");
        col->SetSummary(SummaryKind::Sum);
        // Compared exactly, with no tolerance: the result must be the very double that the decimal
        // sum is written as. The third case adds two huge amounts that nearly cancel out, where a
        // plain sum of doubles would lose the small digits of 0.11.
        EXPECT_EQ(col->SummaryValue().ToDouble(), c.sum) << c.text;
        EXPECT_EQ(col->SummaryText(), QLatin1String(c.text));
        col->SetSummary(SummaryKind::Average);
        // Shows up to six decimals and drops trailing zeros. So 0.3 / 2 gives 0.15, while 0.11 / 3
        // is rounded to 0.036667.
        col->SetSummaryFormat("0.######");
        EXPECT_EQ(col->SummaryText(), QLatin1String(c.average)) << c.text;
    }
}

TEST(GridViewFooter, TheFooterTakesItsRowBelowTheCells)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds);
    const int without = view->viewport()->height();
    EXPECT_TRUE(view->FooterRect().isEmpty());
    view->SetFooterHeight(26);
    view->SetShowFooter(true);
    QApplication::processEvents();
    EXPECT_EQ(view->FooterRect().height(), 26);
    EXPECT_EQ(view->viewport()->height(), without - 26);
    // QRect::bottom() is the last pixel row inside the rectangle, so the footer starts one below
    // it. It takes its 26 pixels from the viewport and covers no cells.
    EXPECT_EQ(view->FooterRect().top(), view->viewport()->geometry().bottom() + 1);
}

// ---------------------------------------------------------------- bands

TEST(BandedGridView, BandsSpanTheirColumnsAndFixedBandsComeFirst)
{
    auto ds = MakeItems();
    BandedGridView view;
    view.SetDataSet(ds.get());
    GridBand* a = view.CreateBand("甲");
    GridBand* b = view.CreateBand("乙");
    const int widths[] = {50, 60, 70, 80};
    const char* fields[] = {"Name", "ID", "Qty", "Code"};
    // Unlike the order of creation, the shown order goes by band: ID (60) and Code (80) of the
    // first band, then Name (50) and Qty (70) of the second. That puts the second band at 140,
    // with a width of 120.
    GridBand* bands[] = {b, a, b, a};
    for (int i = 0; i < 4; ++i) {
        GridColumn* c = view.CreateColumn(fields[i]);
        c->SetBand(bands[i]);
        c->SetWidth(widths[i]);
    }
    GridColumn* orphan = view.CreateColumn("Day");
    view.resize(500, 200);
    view.show();
    QApplication::processEvents();

    EXPECT_EQ(view.horizontalHeader()->height(), view.HeaderHeight() + view.BandHeaderHeight());
    EXPECT_EQ(a->Columns(), (QList<GridColumn*>{view.Columns(1), view.Columns(3)}));
    EXPECT_EQ(view.BandRect(a), QRect(0, 0, 60 + 80, view.BandHeaderHeight()));
    EXPECT_EQ(view.BandRect(b), QRect(140, 0, 50 + 70, view.BandHeaderHeight()));
    EXPECT_TRUE(view.ColumnRect(orphan).isEmpty()) << "a column of no band is not shown";

    QSignalSpy sized(&view, &BandedGridView::BandSizeChanged);
    // Hides Code, so its band shrinks from 140 to the 60 of ID and reports its new size. The width
    // of a band is that of its visible columns.
    view.Columns(3)->SetVisible(false);
    EXPECT_EQ(view.BandRect(a).width(), 60);
    EXPECT_EQ(a->Width(), 60);
    ASSERT_GE(sized.count(), 1);
    EXPECT_EQ(sized.last().at(0).value<GridBand*>(), a);
    view.Columns(1)->SetWidth(65);
    EXPECT_EQ(sized.last().at(0).value<GridBand*>(), a);

    // A fixed band goes to the front although it was created second, and the other one now starts
    // behind its 120 pixels. Its columns become fixed along with it.
    b->SetFixed(true);
    EXPECT_EQ(view.BandRect(b).x(), 0);
    EXPECT_EQ(view.BandRect(a).x(), 120);
    EXPECT_TRUE(view.Columns(0)->Fixed());

    view.SetShowBandHeaders(false);
    EXPECT_EQ(view.horizontalHeader()->sizeHint().height(), view.HeaderHeight());
    EXPECT_TRUE(view.BandRect(a).isEmpty());
    view.grab();
}

// ---------------------------------------------------------------- updates and looks

TEST(GridViewUpdates, NestedUpdatesApplyStructureOnceAtTheEnd)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds);
    view->BeginUpdate();
    view->BeginUpdate();
    EXPECT_TRUE(view->IsUpdateLocked());
    view->CreateColumn("Qty");
    // Index 3 exists because the column created above already counts as the fourth, even though
    // the model still reports three.
    view->Columns(0)->SetIndex(3);
    // The list of columns is reordered at once and only the model and header wait. Columns(1) is
    // therefore already the column that will be second after the unlock, and it has to get its 33
    // pixels then.
    view->Columns(1)->SetWidth(33);
    EXPECT_EQ(view->Model()->columnCount(), 3) << "nothing changes while locked";
    // Ends only the inner update. The changes are applied when the outermost lock is released, so
    // the model still has three columns here.
    view->EndUpdate();
    EXPECT_TRUE(view->IsUpdateLocked());
    EXPECT_EQ(view->Model()->columnCount(), 3);
    view->EndUpdate();
    EXPECT_FALSE(view->IsUpdateLocked());
    EXPECT_EQ(view->Model()->columnCount(), 4);
    EXPECT_EQ(view->columnWidth(1), 33) << "the second column once the first moved to the end";
    ExpectViewShowsDataSet(*view, *ds);
    view->EndUpdate();   // unbalanced: no effect
    EXPECT_FALSE(view->IsUpdateLocked());
}

TEST(GridViewLooks, CellHintsOnlyForCutOffTexts)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds);
    view->SetCellHints(true);
    GridColumn* name = view->Columns(2);
    name->SetWidth(12);
    // The point is taken while the column is 12 pixels wide. Widening moves only the right edge,
    // so the same point stays inside the cell for the later checks.
    const QPoint cell = view->visualRect(view->Model()->index(0, 2)).center();
    EXPECT_EQ(view->CellHintAt(cell), "苹果");
    name->SetWidth(200);
    EXPECT_EQ(view->CellHintAt(cell), "");
    name->SetWidth(12);
    view->SetCellHints(false);
    EXPECT_EQ(view->CellHintAt(cell), "");
}

TEST(GridViewLooks, MetricsIndicatorAndNoDataText)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds);
    view->SetDataRowHeight(25);
    view->SetHeaderHeight(30);
    view->SetShowIndicator(true);
    QApplication::processEvents();
    EXPECT_EQ(view->rowHeight(0), 25);
    EXPECT_EQ(view->horizontalHeader()->height(), 30);
    EXPECT_TRUE(view->verticalHeader()->isVisible());
    EXPECT_EQ(view->verticalHeader()->width(), view->IndicatorWidth());
    EXPECT_EQ(view->NoDataText(), QStringLiteral("<没有可显示的数据>"));
    view->SetShowHeader(false);
    QApplication::processEvents();
    EXPECT_FALSE(view->horizontalHeader()->isVisible());
}

TEST(GridViewLooks, GridLinesOfTheChosenKindAndWidth)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds);
    ds->Last();   // keep the highlight away from the rows looked at
    view->SetGridLineColor(Qt::red);
    view->SetGridLineWidth(2);
    // Lines are drawn inside the cell, along its lower and right edges. With a width of 2 they
    // take this pixel and the one before it, and the third must already be background.
    const int rowBottom = view->rowViewportPosition(1) + view->rowHeight(1) - 1;
    const int colRight = view->columnViewportPosition(0) + view->columnWidth(0) - 1;
    // Five pixels into the cell from its top and left edges, so that a sample for one kind of line
    // does not hit the other kind.
    const int midY = view->rowViewportPosition(1) + 5;
    const int midX = view->columnViewportPosition(0) + 5;
    struct Case {
        GridLines lines;
        bool horizontal, vertical;
    };
    for (const Case c : {Case{GridLines::Both, true, true}, Case{GridLines::Horizontal, true, false},
                         Case{GridLines::Vertical, false, true}, Case{GridLines::None, false, false}}) {
        view->SetGridLines(c.lines);
        // The viewport is grabbed instead of the whole view, so that the image uses the same
        // coordinates as the row and column positions computed above.
        const QImage img = view->viewport()->grab().toImage();
        const auto red = [&](int x, int y) { return QColor(img.pixel(x, y)) == QColor(Qt::red); };
        EXPECT_EQ(red(midX, rowBottom), c.horizontal) << int(c.lines);
        EXPECT_EQ(red(midX, rowBottom - 1), c.horizontal) << int(c.lines);
        EXPECT_FALSE(red(midX, rowBottom - 2)) << "two pixels wide";
        EXPECT_EQ(red(colRight, midY), c.vertical) << int(c.lines);
        EXPECT_EQ(red(colRight - 1, midY), c.vertical) << int(c.lines);
    }
}

TEST(GridControl, ShowsOneViewAndTellsItsResizes)
{
    Grid grid;
    GridView* plain = grid.CreateView();
    EXPECT_EQ(grid.View(), plain);
    // The setting belongs to the grid: it reaches the view that is there now and is also handed to
    // the banded view created afterwards.
    grid.SetNativeStyle(false);
    EXPECT_FALSE(plain->NativeStyle());
    BandedGridView* banded = grid.CreateBandedView();
    EXPECT_EQ(grid.View(), banded);
    EXPECT_FALSE(banded->NativeStyle());
    // The new view takes the place of the first one, which is hidden but still exists, as the
    // pointer is used here.
    EXPECT_TRUE(plain->isHidden());
    QSignalSpy resized(&grid, &Grid::Resized);
    grid.resize(300, 200);
    grid.show();
    QApplication::processEvents();
    EXPECT_GE(resized.count(), 1);
}
