// The check-list drop-down: items and their states, the joined text, the
// change signals, keyboard and mouse in the open list, the list's height.

#include "UiTestUtil.h"

#include "platform/ui/CheckListEdit.h"

#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace uitest;

namespace {

// Each test gets a fresh edit with five unchecked items. The word at index 1 is also part of the
// one at index 3, so matching items by searching the joined text would show up as an error.
class CheckListEditTest : public ::testing::Test {
protected:
    CheckListEditTest()
    {
        form.setLayout(new QVBoxLayout);
        edit = new CheckListEdit(&form);
        form.layout()->addWidget(edit);
        for (const char* word : {"记", "收", "付", "现收", "银付"})
            edit->AddItem(QString::fromUtf8(word));
    }
    ~CheckListEditTest() override { form.hide(); }

    // Focus and key events need an active window, so tests that use the keyboard or the open list
    // call this first; tests of the plain state do without it.
    void Show()
    {
        form.resize(300, 80);
        form.show();
        form.activateWindow();
        QApplication::setActiveWindow(&form);
        QApplication::processEvents();
    }

    // The point is in the coordinates of the list's viewport, so clicks must be sent to the
    // viewport and not to the list.
    QPoint RowCentre(int row) const { return edit->ListView()->visualItemRect(edit->ListView()->item(row)).center(); }

    // Declared before the form and therefore destroyed after it, so it is still there while the
    // widgets are torn down.
    ErrorRecorder errors;
    QWidget form;
    CheckListEdit* edit = nullptr;
};

TEST_F(CheckListEditTest, TextIsTheCheckedItemsJoinedInListOrderAndStatesStayApart)
{
    EXPECT_EQ(edit->Text(), QString());
    // Checked in the order 3, 1 on purpose: the text must follow the list, not the order of
    // checking.
    edit->SetChecked(3, true);   // 现收
    edit->SetChecked(1, true);   // 收
    EXPECT_EQ(edit->Text(), QStringLiteral("收, 现收"));
    EXPECT_EQ(edit->EditText(), edit->Text());
    EXPECT_EQ(edit->CheckedIndexes(), (QList<int>{1, 3}));
    // "收" lies inside "现收": unchecking one leaves the other as it is.
    edit->SetChecked(1, false);
    EXPECT_FALSE(edit->Checked(1));
    EXPECT_TRUE(edit->Checked(3));
    EXPECT_EQ(edit->CheckedTexts(), QStringList{QStringLiteral("现收")});

    // The delimiter is used exactly as given: no space follows the semicolon, unlike the default,
    // which brings its own.
    edit->SetDelimiter(QStringLiteral(";"));
    edit->SetChecked(0, true);
    EXPECT_EQ(edit->Text(), QStringLiteral("记;现收"));
    // Out of range: nothing, no error.
    edit->SetChecked(9, true);
    EXPECT_FALSE(edit->Checked(-1));
    EXPECT_EQ(edit->ItemText(9), QString());
    EXPECT_EQ(edit->Count(), 5);

    edit->UncheckAll();
    EXPECT_TRUE(edit->CheckedIndexes().isEmpty());
    EXPECT_EQ(edit->EditText(), QString());
    edit->ClearItems();
    EXPECT_EQ(edit->Count(), 0);
    EXPECT_TRUE(errors.messages.isEmpty());
}

TEST_F(CheckListEditTest, ChangesAreSignalledOnceEachAndOnlyWhenSomethingChanged)
{
    QSignalSpy item(edit, &CheckListEdit::CheckedChanged);
    QSignalSpy changed(edit, &CheckListEdit::Changed);
    edit->SetChecked(2, true);
    edit->SetChecked(2, true);   // no change
    ASSERT_EQ(item.count(), 1);
    EXPECT_EQ(item.at(0).at(0).toInt(), 2);
    EXPECT_TRUE(item.at(0).at(1).toBool());
    EXPECT_EQ(changed.count(), 1);
    edit->SetChecked(4, true);
    // Two single checks so far make 2 item signals and 2 changes. Clearing both items adds 2 and
    // 1, hence 4 and 3.
    edit->UncheckAll();   // two items: two item signals, one change
    EXPECT_EQ(item.count(), 4);
    EXPECT_EQ(changed.count(), 3);
    edit->UncheckAll();   // nothing checked: silent
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(CheckListEditTest, TheTextCannotBeTyped)
{
    Show();
    edit->InnerWidget()->setFocus();
    QTest::keyClicks(edit->InnerWidget(), QStringLiteral("abc"));
    EXPECT_EQ(edit->EditText(), QString());
    // Switching read-only off for the edit must not open its inner line edit to typing, as the
    // text only mirrors the checked items.
    edit->SetReadOnly(false);
    EXPECT_TRUE(static_cast<QLineEdit*>(edit->InnerWidget())->isReadOnly());
}

TEST_F(CheckListEditTest, KeyboardOpensTheListSpaceTogglesEnterCloses)
{
    Show();
    edit->InnerWidget()->setFocus();
    QTest::keyClick(edit->InnerWidget(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(edit->IsDroppedDown());
    QListWidget* list = edit->ListView();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->currentRow(), 0);
    // The current row starts at 0, so one Down reaches row 1, the item checked below.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(edit->Checked(1));
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_FALSE(edit->Checked(1));
    // The third Space leaves the item checked (on, off, on), so the text after Enter shows that
    // closing keeps it.
    QTest::keyClick(list, Qt::Key_Space);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(edit->IsDroppedDown());
    EXPECT_EQ(edit->EditText(), QStringLiteral("收"));
    // F4 opens it again, showing the states; Escape closes and keeps them.
    QTest::keyClick(edit->InnerWidget(), Qt::Key_F4);
    ASSERT_TRUE(edit->IsDroppedDown());
    // Uses the pointer from the first opening, so the list widget has to survive being closed.
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
    // Toggles take effect at once, so Escape has nothing to roll back.
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(edit->IsDroppedDown());
    EXPECT_TRUE(edit->Checked(1));
}

TEST_F(CheckListEditTest, AClickOnARowTogglesItOnceAndTheButtonOpensTheList)
{
    Show();
    edit->DropDown();
    ASSERT_TRUE(edit->IsDroppedDown());
    QListWidget* list = edit->ListView();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(3));
    EXPECT_TRUE(edit->Checked(3));
    // On the check mark itself: still one toggle.
    const QRect r = list->visualItemRect(list->item(3));
    // Aims 8 pixels in from the left, at the check mark. If the list's own handling of the mark
    // and the row click both toggled, they would cancel out and the item would stay checked.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
    EXPECT_FALSE(edit->Checked(3));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(4));
    // A click must not close the list, so that several items can be toggled in one go.
    EXPECT_TRUE(edit->IsDroppedDown());
    edit->CloseUp();
    EXPECT_FALSE(edit->IsDroppedDown());
    // The drop-down button opens it.
    QWidget* button = edit->childAt(edit->ButtonRect(0).center());
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(edit->IsDroppedDown());
    edit->CloseUp();
    // Item 3 was switched on and off again, so only item 4 is left in the text.
    EXPECT_EQ(edit->EditText(), QStringLiteral("银付"));
    // A read-only edit does not open.
    edit->SetReadOnly(true);
    edit->DropDown();
    EXPECT_FALSE(edit->IsDroppedDown());
}

TEST_F(CheckListEditTest, TheListShowsAtMostDropDownRowsRows)
{
    // Makes 25 items with the fixture's five, more than the 16 rows allowed, so the scroll bar has
    // to appear.
    for (int i = 0; i < 20; ++i)
        edit->AddItem(QStringLiteral("字%1").arg(i));
    edit->SetDropDownRows(16);
    EXPECT_EQ(edit->DropDownRows(), 16);
    Show();
    edit->DropDown();
    QListWidget* list = edit->ListView();
    const int rowHeight = list->visualItemRect(list->item(0)).height();
    // Whole rows only: the integer division drops a few spare pixels, but a missing or extra row
    // changes the result.
    const int shown = list->viewport()->height() / rowHeight;
    EXPECT_EQ(shown, 16);
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    edit->CloseUp();
    // Zero rows would leave nothing to see, so the setter raises it to 1.
    edit->SetDropDownRows(0);
    EXPECT_EQ(edit->DropDownRows(), 1);
}

} // namespace
