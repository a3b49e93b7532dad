/*
 * Drives the detail message box through its own buttons, first as a dialog built and shown
 * directly, then through the two functions that show it and block. The direct test presses the
 * same button twice and compares height, position and caption against the start. For the blocking
 * functions, a queued timer callback finds the open box, copies its contents and closes it, and
 * the checks run on that copy afterwards.
 */
#include "modules/cashbank/DetailMessages.h"

#include "controls/widgets/QXCtrls.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

// Unfolding shows the memo and grows the window about its middle; a second
// press folds it back to where it started. Both kinds share the layout.
TEST(DetailMessages, FoldingTwiceRestoresTheWindow)
{
    for (TDetailMessageDialog::Kind kind : {TDetailMessageDialog::Kind::Warning, TDetailMessageDialog::Kind::Information}) {
        TDetailMessageDialog dialog(kind);
        dialog.AfterConstruction();
        dialog.move(200, 300);
        dialog.show();
        // Showing a window may place it anew, so it is moved again before start is read; later
        // positions are compared with start, not with 200, 300.
        dialog.move(200, 300);
        const QPoint start = dialog.pos();
        EXPECT_EQ(dialog.height(), TDetailMessageDialog::FoldedHeight);
        EXPECT_FALSE(dialog.edMemo->isVisible());
        EXPECT_TRUE(dialog.QXBitBtn1->isVisible()); // offered for an empty detail too

        dialog.QXBitBtn1->click();
        EXPECT_TRUE(dialog.edMemo->isVisible());
        EXPECT_TRUE(dialog.edMemo->toPlainText().isEmpty());
        EXPECT_EQ(dialog.height(), TDetailMessageDialog::UnfoldedHeight);
        EXPECT_EQ(dialog.pos().y(), start.y() - TDetailMessageDialog::Shift);
        EXPECT_EQ(dialog.QXBitBtn1->Caption(), QStringLiteral("隐藏详细"));

        dialog.QXBitBtn1->click();
        EXPECT_FALSE(dialog.edMemo->isVisible());
        EXPECT_EQ(dialog.height(), TDetailMessageDialog::FoldedHeight);
        EXPECT_EQ(dialog.pos(), start);
        EXPECT_EQ(dialog.QXBitBtn1->Caption(), QStringLiteral("显示详细"));
    }
}

// The functions show the message and the detail line by line in a
// read-only memo, and return when "确定" closes the box.
TEST(DetailMessages, ShowFunctionsCarryMessageAndDetail)
{
    struct Seen {
        QString caption, message, detail;
        bool readOnly = false;
    };
    // Call this before the show function: the zero timer fires only once the modal box runs its
    // event loop. seen is held by reference and must outlive the callback.
    const auto watch = [](Seen& seen, bool render) {
        QTimer::singleShot(0, [&seen, render] {
            auto* d = qobject_cast<TDetailMessageDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            // Values follow the field order of Seen and are copied while the box is still open.
            seen = {d->windowTitle(), d->lbInfo->text(), d->edMemo->toPlainText(), d->edMemo->isReadOnly()};
            if (render) {
                // Unfolds first, so that a picture saved below includes the memo.
                d->QXBitBtn1->click();
                const QString dir = qEnvironmentVariable("TALLY_RENDER_DIR");
                if (!dir.isEmpty())
                    d->grab().save(dir + QStringLiteral("/detail-message.png"));
            }
            // Ends the modal loop; without this press the show function would keep waiting.
            d->btnYes->click();
        });
    };
    Seen warning;
    watch(warning, true);
    cashbank::ShowWarningDetail(QStringLiteral("删除银行期初未达记录失败。"), QStringLiteral("第 1 行\n第 2 行"));
    EXPECT_EQ(warning.caption, QStringLiteral("警告信息"));
    EXPECT_EQ(warning.message, QStringLiteral("删除银行期初未达记录失败。"));
    EXPECT_EQ(warning.detail, QStringLiteral("第 1 行\n第 2 行"));
    EXPECT_TRUE(warning.readOnly);

    Seen information;
    watch(information, false);
    cashbank::ShowInformationDetail(QStringLiteral("已完成"), QString());
    EXPECT_EQ(information.caption, QStringLiteral("提示信息"));
    EXPECT_EQ(information.detail, QString());
}
