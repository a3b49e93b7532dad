/*
 * Checks the message dialogs in two ways: built directly, to compare captions, button settings and
 * layout, and opened through the QXUtils functions, to compare the answer that each way of closing
 * gives. Those functions block until the dialog closes, so a zero timer is queued before each call
 * and fires inside the dialog's own event loop. There it finds the dialog as the active modal
 * widget, reads or answers it, and so lets the blocked call return. Values noted in the callback
 * go into locals of the test, which stay alive because the test is still waiting in the call.
 */
#include "controls/forms/QXMsgDialogs.h"

#include "FormTestUtil.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "controls/widgets/QXExtCtrls.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using MsgDialogTest = FormTest;

// Runs action on the modal dialog once it is up.
void WhenShown(std::function<void(TQXMessageDialog*)> action)
{
    // Has to be called before the blocking call that opens the dialog, since nothing after that
    // call runs until the dialog is closed. The action is captured by value because this function
    // returns long before the timer fires.
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<TQXMessageDialog*>(QApplication::activeModalWidget());
        // A failed assertion leaves only this callback, not the test, and neither the action nor
        // the closing timer is then set up.
        ASSERT_NE(dialog, nullptr);
        // Makes the dialog active at once, so that the focus widget Focused() asks for belongs to
        // it.
        QApplication::setActiveWindow(dialog);
        // A dialog the action failed to close ends the test instead of hanging it.
        QTimer::singleShot(5000, dialog, [dialog] { dialog->done(-1); });
        // The closing timer has the dialog as its context object, so it is dropped if the dialog
        // is destroyed within the five seconds.
        action(dialog);
    });
}

// sendEvent() delivers at once, so the key's handlers have run when this returns and a caller can
// read result() on its next line. The events may live on the stack because sendEvent() does not
// take them over.
void PressKey(QWidget* target, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    // The release goes to the same widget even when the press has closed the dialog, so the target
    // has to outlive the press.
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

QWidget* Focused(QWidget* dialog)
{
    // With no focus widget the key goes to the dialog itself, where its own key handling still
    // sees it.
    QWidget* w = QApplication::focusWidget();
    return w ? w : dialog;
}

TEST_F(MsgDialogTest, CaptionsTextsAndButtons)
{
    TErrorInfoFrom error;
    TWarningInfoFrom warning;
    TInformationFrom information;
    TAskDialogFrom ask;
    TAskSaveFrom save;
    const struct {
        TQXMessageDialog* dialog;
        const char* caption;
        const char* text;
    } dialogs[] = {
        {&error, "错误信息", "错误提示信息..."},
        {&warning, "警告信息", "警告提示信息..."},
        {&information, "提示信息", "提示信息..."},
        {&ask, "询问信息", "询问信息..."},
        {&save, "询问信息", "保存信息..."},
    };
    for (const auto& d : dialogs) {
        // The dialogs are plain locals, so this step is called by hand before captions and shapes
        // are read.
        d.dialog->AfterConstruction();
        EXPECT_EQ(d.dialog->windowTitle(), QString::fromUtf8(d.caption));
        EXPECT_EQ(d.dialog->lbInfo->text(), QString::fromUtf8(d.text));
        TBorderShape* shape = d.dialog->Panel()->BorderShape();
        EXPECT_EQ(shape->BorderWidth(), 8);
        EXPECT_EQ(shape->FadeVale(), 1);
        // The whole set is compared, so an edge too many fails just as a missing one does.
        EXPECT_EQ(shape->Edges().ToInt(), TSides({sdTop, sdBottom}).ToInt());
    }
    // The plain question answers mrOk or mrCancel, so its "no" equals a cancel, while the save
    // question tells mrYes, mrNo and mrCancel apart. The Cancel flag sits on the button whose
    // result Escape gives in QuestionResults. The error dialog's button is not a default button,
    // yet Return has to close that dialog too, which makes its focus matter.
    const struct {
        TQXBitBtn* button;
        const char* caption;
        int result;
        bool isDefault;
        bool isCancel;
    } buttons[] = {
        {error.btnOk, "确定", mrOk, false, false},
        {warning.btnYes, "确定", mrOk, true, false},
        {information.btnYes, "确定", mrOk, true, false},
        {ask.btnYes, "是(&Y)", mrOk, true, false},
        {ask.btNo, "否(&N)", mrCancel, false, true},
        {save.btnYes, "是(&Y)", mrYes, true, false},
        {save.btNo, "否(&N)", mrNo, false, false},
        {save.btnCancel, "取消(&C)", mrCancel, false, true},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.caption);
        EXPECT_EQ(b.button->Caption(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->ModalResult(), b.result);
        EXPECT_EQ(b.button->Default(), b.isDefault);
        EXPECT_EQ(b.button->Cancel(), b.isCancel);
        EXPECT_TRUE(b.button->BorderShape()->DrawLine());
    }
    // The save question has its icon at the top right.
    EXPECT_GT(save.Icon()->x(), save.lbInfo->x());
    EXPECT_LT(ask.Icon()->x(), ask.lbInfo->x());
}

// Every dialog takes the size of its message: the whole text shows, the
// buttons sit centred below it, a short text makes a small dialog and a
// long one wraps at the widest; shown, the dialog is centred on its owner.
TEST_F(MsgDialogTest, SizeFitsTheMessage)
{
    // Each text drives another limit: a small dialog, a wider single line, height from line
    // breaks, and eight repeats without a break that can only fit by wrapping.
    const QString oneLine = QStringLiteral("保存成功。");
    const QString wide = QStringLiteral("改变账套参数后需要重新登录系统！改变账套参数后需要重新登录系统！");
    const QString fiveLines = QStringLiteral("第一行\n第二行\n第三行\n第四行\n第五行");
    const QString wraps = QString(QStringLiteral("结帐失败，必须添加新的会计期间后才能结帐。")).repeated(8);
    QWidget owner;
    owner.setGeometry(20, 20, 760, 560);
    owner.show();
    using Make = std::function<std::unique_ptr<TQXMessageDialog>()>;
    // Factories give every text a new dialog, so no size is carried over from the text before.
    // Each dialog is gone at the end of its round, while the owner still lives.
    const std::pair<const char*, Make> kinds[] = {
        {"error", [&] { return std::make_unique<TErrorInfoFrom>(&owner); }},
        {"warning", [&] { return std::make_unique<TWarningInfoFrom>(&owner); }},
        {"information", [&] { return std::make_unique<TInformationFrom>(&owner); }},
        {"ask", [&] { return std::make_unique<TAskDialogFrom>(&owner); }},
        {"save", [&] { return std::make_unique<TAskSaveFrom>(&owner); }},
    };
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        QMap<QString, QSize> sizes;
        for (const QString& text : {oneLine, wide, fiveLines, wraps}) {
            SCOPED_TRACE(text.toStdString());
            const std::unique_ptr<TQXMessageDialog> d = make();
            d->AfterConstruction();
            // The text is set after construction and before show(), and the geometry is read only
            // once the dialog is shown.
            d->lbInfo->setText(text);
            d->show();
            QLabel* label = d->lbInfo;
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            EXPECT_LE(label->width(), TQXMessageDialog::MaxTextWidth);
            EXPECT_TRUE(d->rect().contains(label->geometry()));
            EXPECT_FALSE(label->geometry().intersects(d->Icon()->geometry()));
            const QList<TQXBitBtn*> buttons = d->findChildren<TQXBitBtn*>();
            ASSERT_FALSE(buttons.isEmpty());
            // The buttons come in child order, so the first is taken as the leftmost and the last
            // as the rightmost. right() is x + width - 1, hence the extra 1: in a dialog 300 wide
            // with buttons from 110 to 189 the margins are 110 and 300 - 1 - 189 = 110. One pixel
            // of difference is left for odd widths.
            const int left = buttons.first()->x();
            const int right = buttons.last()->geometry().right();
            EXPECT_LE(std::abs(left - (d->width() - 1 - right)), 1);
            for (TQXBitBtn* b : buttons) {
                // The lower of text and icon counts, as a single line can end above the icon's
                // bottom edge.
                EXPECT_GT(b->y(), std::max(label->geometry().bottom(), d->Icon()->geometry().bottom()));
                EXPECT_TRUE(d->rect().contains(b->geometry()));
            }
            EXPECT_EQ(d->Panel()->size(), d->size());
            // The owner spans x from 20 to 779, so its centre is 399, and the dialog's centre may
            // lie two pixels to either side.
            EXPECT_LE(std::abs(d->geometry().center().x() - owner.geometry().center().x()), 2);
            sizes[text] = d->size();
        }
        EXPECT_LT(sizes[oneLine].width(), sizes[wide].width());
        EXPECT_LT(sizes[oneLine].height(), sizes[fiveLines].height());
        EXPECT_LT(sizes[wide].height(), sizes[wraps].height());   // wrapped, not wider
        // The 80 pixels are the room allowed beside the widest text for everything else in the
        // dialog.
        EXPECT_LE(sizes[wraps].width(), TQXMessageDialog::MaxTextWidth + 80);
        EXPECT_LE(sizes[oneLine].height(), 110);
    }
}

TEST_F(MsgDialogTest, QuestionResults)
{
    // Each row pairs a blocking call with the answer given inside it. The static_casts are
    // unchecked, so an answer must name the class its call opens: TAskDialogFrom for AskQuestion,
    // TAskSaveFrom for AskSave. Closing the window counts as a cancel in both.
    const struct {
        const char* name;
        std::function<int()> show;
        std::function<void(TQXMessageDialog*)> answer;
        int expected;
    } cases[] = {
        {"ask yes", [] { return QXUtils::AskQuestion(QStringLiteral("删除吗？")); },
         [](TQXMessageDialog* d) { static_cast<TAskDialogFrom*>(d)->btnYes->click(); }, mrOk},
        {"ask no", [] { return QXUtils::AskQuestion(QStringLiteral("删除吗？")); },
         [](TQXMessageDialog* d) { static_cast<TAskDialogFrom*>(d)->btNo->click(); }, mrCancel},
        {"ask escape", [] { return QXUtils::AskQuestion(QStringLiteral("删除吗？")); },
         [](TQXMessageDialog* d) { PressKey(Focused(d), Qt::Key_Escape); }, mrCancel},
        {"ask enter", [] { return QXUtils::AskQuestion(QStringLiteral("删除吗？")); },
         [](TQXMessageDialog* d) { PressKey(Focused(d), Qt::Key_Return, QStringLiteral("\r")); }, mrOk},
        {"ask closed", [] { return QXUtils::AskQuestion(QStringLiteral("删除吗？")); },
         [](TQXMessageDialog* d) { d->close(); }, mrCancel},
        {"save yes", [] { return QXUtils::AskSave(QStringLiteral("保存吗？")); },
         [](TQXMessageDialog* d) { static_cast<TAskSaveFrom*>(d)->btnYes->click(); }, mrYes},
        {"save no", [] { return QXUtils::AskSave(QStringLiteral("保存吗？")); },
         [](TQXMessageDialog* d) { static_cast<TAskSaveFrom*>(d)->btNo->click(); }, mrNo},
        {"save cancel", [] { return QXUtils::AskSave(QStringLiteral("保存吗？")); },
         [](TQXMessageDialog* d) { static_cast<TAskSaveFrom*>(d)->btnCancel->click(); }, mrCancel},
        {"save escape", [] { return QXUtils::AskSave(QStringLiteral("保存吗？")); },
         [](TQXMessageDialog* d) { PressKey(Focused(d), Qt::Key_Escape); }, mrCancel},
        {"save closed", [] { return QXUtils::AskSave(QStringLiteral("保存吗？")); },
         [](TQXMessageDialog* d) { d->close(); }, mrCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString shownText;
        WhenShown([&](TQXMessageDialog* d) {
            shownText = d->lbInfo->text();
            c.answer(d);
        });
        EXPECT_EQ(c.show(), c.expected);
        // The text stays empty if the callback never met a dialog, so this also shows that the
        // answer was really given.
        EXPECT_FALSE(shownText.isEmpty());
        // A dialog left open here would be taken by the next case's timer for its own.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(MsgDialogTest, MessagesCloseWithEnter)
{
    QString shown;
    int result = -1;
    WhenShown([&](TQXMessageDialog* d) {
        shown = d->lbInfo->text();
        PressKey(Focused(d), Qt::Key_Return, QStringLiteral("\r"));
        result = d->result();
    });
    // The result is noted inside the callback, straight after the key. The three messages have
    // different texts, so one left over from an earlier part would fail the comparison.
    QXUtils::ShowErrorInfo(QStringLiteral("保存失败"));
    EXPECT_EQ(shown, QStringLiteral("保存失败"));
    EXPECT_EQ(result, mrOk);

    WhenShown([&](TQXMessageDialog* d) {
        shown = d->lbInfo->text();
        PressKey(Focused(d), Qt::Key_Return, QStringLiteral("\r"));
        result = d->result();
    });
    QXUtils::ShowWarningInfo(QStringLiteral("数量为零"));
    EXPECT_EQ(shown, QStringLiteral("数量为零"));
    EXPECT_EQ(result, mrOk);

    WhenShown([&](TQXMessageDialog* d) {
        shown = d->lbInfo->text();
        static_cast<TInformationFrom*>(d)->btnYes->click();
    });
    QXUtils::ShowInformation(QStringLiteral("已完成"));
    EXPECT_EQ(shown, QStringLiteral("已完成"));
}

// A box asked from a handler of the active window (a button's click): the
// default button has the focus, so the first Return gives the default answer.
TEST_F(MsgDialogTest, OneReturnAnswersABoxOverTheActiveWindow)
{
    // The message functions are wrapped to return mrOk themselves, so for those three rows the
    // real check is the dialog's own result() further down.
    const struct {
        const char* name;
        std::function<int()> show;
        int expected;
    } cases[] = {
        {"question", [] { return QXUtils::AskQuestion(QStringLiteral("是否审核？")); }, mrOk},
        {"save", [] { return QXUtils::AskSave(QStringLiteral("是否保存？")); }, mrYes},
        {"error", [] { QXUtils::ShowErrorInfo(QStringLiteral("保存失败")); return mrOk; }, mrOk},
        {"warning", [] { QXUtils::ShowWarningInfo(QStringLiteral("数量为零")); return mrOk; }, mrOk},
        {"information", [] { QXUtils::ShowInformation(QStringLiteral("已完成")); return mrOk; }, mrOk},
    };
    QWidget owner;
    auto* button = new QPushButton(QStringLiteral("审核"), &owner);
    Activate(&owner);
    button->setFocus();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int shown = -1;
        int result = -1;
        QString focused;
        // WhenShown() is not used because it activates the dialog itself, and here the dialog has
        // to gain activation and focus on its own.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TQXMessageDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QTimer::singleShot(5000, dialog, [dialog] { dialog->done(-1); });
            QElapsedTimer clock;
            clock.start();
            // Activation can arrive later as an event, so events are handled for up to two seconds
            // before the focus is judged.
            while (!dialog->isActiveWindow() && clock.elapsed() < 2000)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            EXPECT_TRUE(dialog->isActiveWindow());
            EXPECT_EQ(QApplication::focusWidget(), dialog->FocusButton());
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            PressKey(Focused(dialog), Qt::Key_Return, QStringLiteral("\r"));
            // Read while the call is still blocked and the dialog exists: 0 is closed, 1 still
            // open, and -1 means that the callback did not get this far.
            shown = dialog->isVisible() ? 1 : 0;
            result = dialog->result();
        });
        EXPECT_EQ(c.show(), c.expected);
        EXPECT_EQ(shown, 0) << "still open after one Return; focus on " << focused.toStdString();
        EXPECT_EQ(result, c.expected);
        // The next case has to start over an active owner again.
        Activate(&owner);
    }
}

} // namespace
