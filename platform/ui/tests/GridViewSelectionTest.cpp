// Multiple selection of rows in a grid view: clicks with and without Ctrl
// and Shift, the rows read in view order, select all and clear, cursor
// moves by code, and the selection across filters, sorts and reopening.

#include "UiTestUtil.h"

#include <QSignalSpy>
#include <QTest>

using namespace uitest;
using testutil::MakeItems;

namespace {

void Click(GridView& view, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QRect cell = view.visualRect(view.Model()->index(row, 1));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, cell.center());
    QApplication::processEvents();
}

QStringList SelectedCodes(const GridView& view)
{
    QStringList codes;
    for (const Variant& v : view.SelectedValues(QStringLiteral("Code")))
        codes << v.ToString();
    return codes;
}

} // namespace

TEST(GridViewSelection, ClicksBuildTheSelectionAndRowsComeBackInViewOrder)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds);
    view->SetRowSelect(true);
    view->SetMultiSelect(true);
    QSignalSpy changed(view.get(), &GridView::SelectionChanged);

    Click(*view, 2);
    EXPECT_EQ(view->SelectedRows(), QList<int>{2});
    Click(*view, 0, Qt::ControlModifier);
    Click(*view, 3, Qt::ControlModifier);
    // view order, not the order of the clicks; the cursor is on the last click
    EXPECT_EQ(view->SelectedRows(), (QList<int>{0, 2, 3}));
    EXPECT_EQ(SelectedCodes(*view), (QStringList{"A1", "a3", "C4"}));
    EXPECT_EQ(ds->RecNo(), 4);
    EXPECT_TRUE(view->IsRowSelected(0));
    EXPECT_FALSE(view->IsRowSelected(1));
    EXPECT_GT(changed.count(), 0);

    // Ctrl+click on a selected row takes it out; a plain click starts over
    Click(*view, 2, Qt::ControlModifier);
    EXPECT_EQ(SelectedCodes(*view), (QStringList{"A1", "C4"}));
    Click(*view, 1);
    EXPECT_EQ(SelectedCodes(*view), QStringList{"B2"});
    Click(*view, 3, Qt::ShiftModifier);
    EXPECT_EQ(SelectedCodes(*view), (QStringList{"B2", "a3", "C4"}));

    // walking the rows by code keeps them
    for (ds->First(); !ds->Eof(); ds->Next()) {
    }
    ds->SetRecNo(1);
    EXPECT_EQ(SelectedCodes(*view), (QStringList{"B2", "a3", "C4"}));
    EXPECT_EQ(view->currentIndex().row(), 0);

    view->ClearSelection();
    EXPECT_TRUE(view->SelectedRows().isEmpty());
    EXPECT_EQ(ds->RecNo(), 1) << "clearing moves nothing";
    // with nothing selected, a move by code selects the row moved to
    ds->SetRecNo(2);
    EXPECT_EQ(SelectedCodes(*view), QStringList{"B2"});
    view->SelectAllRows();
    EXPECT_EQ(view->SelectedRows(), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(ds->RecNo(), 2);
}

TEST(GridViewSelection, SingleSelectionKeepsTheFocusedRowAlone)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds);
    view->SetRowSelect(true);
    Click(*view, 1);
    Click(*view, 3, Qt::ControlModifier);
    EXPECT_EQ(SelectedCodes(*view), QStringList{"C4"});
    view->SelectAllRows();
    EXPECT_EQ(SelectedCodes(*view), QStringList{"C4"});
    ds->First();
    EXPECT_EQ(SelectedCodes(*view), QStringList{"A1"});

    // turning multiple selection off leaves the focused row
    view->SetMultiSelect(true);
    view->SelectAllRows();
    EXPECT_EQ(view->SelectedRowCount(), 4);
    view->SetMultiSelect(false);
    EXPECT_EQ(SelectedCodes(*view), QStringList{"A1"});
}

TEST(GridViewSelection, TheSelectionFollowsItsRecordsWhenTheRowsAreReadAgain)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds);
    view->SetMultiSelect(true);
    Click(*view, 0);
    Click(*view, 1, Qt::ControlModifier);
    Click(*view, 3, Qt::ControlModifier);

    // a sort moves the rows; the same records stay selected, in the new order
    ds->SetIndexFieldNames(QStringLiteral("Name"));
    EXPECT_EQ(SelectedCodes(*view), (QStringList{"C4", "B2", "A1"}));
    EXPECT_EQ(view->SelectedRowCount(), 3);

    // a batch of moves under DisableControls ends in a re-read that keeps them
    ds->DisableControls();
    ds->First();
    ds->Next();
    ds->EnableControls();
    EXPECT_EQ(view->SelectedRowCount(), 3);

    // a filter drops the records it hides
    ds->SetFilter(QStringLiteral("ID > 1"));
    ds->SetFiltered(true);
    EXPECT_EQ(SelectedCodes(*view), (QStringList{"C4", "B2"}));

    // a reopened dataset has new records: the focused row alone
    ds->SetFiltered(false);
    const DataPacket packet = ds->Data();
    ds->Close();
    ds->SetData(packet);
    EXPECT_EQ(view->SelectedRows(), QList<int>{ds->RecNo() - 1});
}
