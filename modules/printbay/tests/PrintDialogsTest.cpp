// The print library's dialogs: the template name dialog's refusals and
// trimming, the choice dialog's Escape and double click, the progress
// dialog's 32 frames on an injected clock and its close after the stop flag.

#include "controls/widgets/QXCtrls.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "modules/printbay/PrintTranslations.h"
#include "modules/printbay/PrtSelectDlgForm.h"
#include "modules/printbay/PrtStyleDlgForm.h"
#include "modules/printbay/RunInfoForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Both timers are queued before ShowModal blocks and fire inside its event loop, so the script
// must be registered first. The dialog is the timers' context object, so neither can fire once it
// is destroyed. The act is copied, but what it captures by reference must outlive ShowModal.
void WhenShown(QDialog& w, std::function<void()> act)
{
    QTimer::singleShot(5000, &w, [&w] { w.reject(); });   // a failing step cannot hang the test
    QTimer::singleShot(0, &w, [&w, act] {
        // Focus, clicks and visibleRect-style geometry are only meaningful once the window is
        // exposed. A timeout is reported but act still runs, so the dialog still gets its closing
        // step.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w, 2000));
        act();
    });
}

// Three rows with distinct ids and the cursor back on the first, so that a later position on 月报
// can only come from a choice made in the dialog.
std::unique_ptr<platform::ClientDataSet> Catalogue()
{
    auto ds = std::make_unique<platform::ClientDataSet>();
    ds->GetFieldDefs().Add(QStringLiteral("TemplatesID"), platform::FieldType::String, 38);
    ds->GetFieldDefs().Add(QStringLiteral("TemplatesName"), platform::FieldType::String, 64);
    ds->CreateDataSet();
    for (const char* name : {"默认模板", "月报", "年报"}) {
        ds->Append();
        ds->FieldByName(QStringLiteral("TemplatesID")).SetAsString(QStringLiteral("{%1}").arg(ds->RecordCount()));
        ds->FieldByName(QStringLiteral("TemplatesName")).SetAsString(QString::fromUtf8(name));
        ds->Post();
    }
    ds->First();
    return ds;
}

// Pictures are for looking at, not for checking: without TALLY_RENDER_DIR nothing is written, and
// a failed save does not fail the test.
void Render(QWidget& w, const QString& name)
{
    const QString dir = qEnvironmentVariable("TALLY_RENDER_DIR");
    if (!dir.isEmpty())
        w.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace

TEST(PrintDialogs, NameDialogRefusesReservedNamesAndTrims)
{
    // The third case wraps the prompt text in blanks: it is refused only if trimming comes before
    // the comparison with the reserved names. The fourth shows that the trimmed text is also what
    // Value() hands back.
    const struct {
        QString typed;
        bool accepted;
        QString value;
    } cases[] = {
        {"   ", false, ""},
        {"无打印模板", false, ""},
        {" 创建模板名称 ", false, ""},
        {"  月报  ", true, "月报"},
    };
    for (const auto& c : cases) {
        TPrtStyleDlgForm form;
        form.edValue->setText(QStringLiteral("创建模板名称"));
        // Must exist before the dialog runs, since it collects the warning raised while ShowModal
        // is still blocking. A fresh one per case keeps the texts of one case out of the next.
        periodtest::Messages messages;
        int result = -1;
        bool focused = false;
        WhenShown(form, [&] {
            focused = form.edValue->hasFocus();
            form.edValue->setText(c.typed);
            form.btnOk->click();
            QTest::qWait(40);   // a refusal's warning is answered by the script
            // A refusal leaves the dialog open, so Escape has to end it, which gives mrCancel. An
            // accepted name has already closed it and the key is skipped.
            if (form.isVisible())
                QTest::keyClick(&form, Qt::Key_Escape);
        });
        result = form.ShowModal();
        EXPECT_TRUE(focused);
        EXPECT_EQ(result, c.accepted ? mrOk : mrCancel) << c.typed.toStdString();
        EXPECT_EQ(messages.texts, c.accepted ? QStringList{} : QStringList{QStringLiteral("warning:必须输入打印模板名称。")})
            << c.typed.toStdString();
        if (c.accepted) {
            EXPECT_EQ(form.Value(), c.value);
        }
        // The loop variable is a reference into the array, so comparing addresses finds the last
        // case, the accepted one.
        if (&c == &cases[3])
            Render(form, QStringLiteral("PrtStyleDlgForm"));
    }
}

TEST(PrintDialogs, ChoiceDialogEscapeCancelsDoubleClickChooses)
{
    // One catalogue serves all three dialogs; its cursor carries over from one to the next.
    auto catalogue = Catalogue();
    {
        TPrtSelectDlgForm form;
        form.SetDataSource(catalogue.get());
        // The key goes to the grid and not to the form, so the test also covers a grid that would
        // otherwise keep Escape for itself.
        WhenShown(form, [&] { QTest::keyClick(form.grdDataView, Qt::Key_Escape); });
        EXPECT_EQ(form.ShowModal(), mrCancel);
    }
    {
        TPrtSelectDlgForm form;
        form.SetDataSource(catalogue.get());
        // Asserted, because the hidden ID column still counts in the model and index(1, 1) below
        // depends on it.
        ASSERT_EQ(form.grdDataView->ColumnCount(), 2);
        WhenShown(form, [&] {
            Render(form, QStringLiteral("PrtSelectDlgForm"));
            // Both numbers count from zero: row 1 is the second record, 月报.
            const QModelIndex second = form.grdDataView->model()->index(1, 1);   // the name column (ID is hidden)
            const QRect r = form.grdDataView->visualRect(second);
            QTest::mouseClick(form.grdDataView->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(form.grdDataView->viewport(), Qt::LeftButton, {}, r.center());
        });
        EXPECT_EQ(form.ShowModal(), mrOk);
        // The choice is returned through the dataset's cursor: the caller reads the chosen
        // template from the current record after mrOk.
        EXPECT_EQ(catalogue->FieldByName(QStringLiteral("TemplatesName")).AsString(), QStringLiteral("月报"));
    }
    {
        TPrtSelectDlgForm form;
        form.SetDataSource(catalogue.get());
        WhenShown(form, [&] { form.btnOk->click(); });
        EXPECT_EQ(form.ShowModal(), mrOk);
    }
}

TEST(PrintDialogs, ProgressDialogCyclesItsFramesAndClosesAfterTheStopFlag)
{
    TRunInfoForm form;
    // Stops the test here if the count is wrong, since img[31] below would index past the end.
    ASSERT_EQ(form.img.size(), 32);
    EXPECT_EQ(form.img[0]->objectName(), QStringLiteral("img01"));
    EXPECT_EQ(form.img[31]->objectName(), QStringLiteral("img32"));
    EXPECT_EQ(form.timRun->interval(), 1000);
    // The frames differ from one another.
    const QList<QImage> frames = TRunInfoForm::AnimationFrames();
    for (int i = 1; i < 32; ++i)
        EXPECT_NE(frames[i], frames[i - 1]) << i;

    form.SetStopFlag(true);   // cleared when shown
    // Collected inside the script and compared after ShowModal: the starting frame plus 33 ticks
    // makes 34 entries.
    QList<int> seen;
    bool closedByTick = false;
    QString infoAtClose;
    form.lbTitle->setText(QStringLiteral("正在打印"));
    WhenShown(form, [&] {
        EXPECT_FALSE(form.StopFlag());
        EXPECT_TRUE(form.timRun->isActive());
        seen << form.Frame();
        EXPECT_EQ(form.FrontPicture(), form.img[0]);
        // 33 ticks reach past the wrap: the dialog starts on frame 1, tick 31 shows 32, tick 32 is
        // back on 1 and tick 33 shows 2.
        for (int tick = 0; tick < 33; ++tick) {   // the injected clock: one call per second
            form.timRunTimer();
            seen << form.Frame();
        }
        // Another window takes the activation: the timer keeps running.
        QWidget other;
        other.show();
        other.activateWindow();
        QTest::qWait(10);
        EXPECT_TRUE(form.timRun->isActive());
        Render(form, QStringLiteral("RunInfoForm"));
        // A text other than the closing one, so that 打印完成 at the end proves the closing tick
        // replaced it.
        form.lbInfo->setText(QStringLiteral("正在打印第 3 张单据"));
        form.SetStopFlag(true);
        form.timRunTimer();   // within one tick of the flag
        closedByTick = !form.isVisible();
        infoAtClose = form.lbInfo->text();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(closedByTick);
    EXPECT_EQ(infoAtClose, QStringLiteral("打印完成"));
    // The last ordinary tick left frame 2, so 32 here shows that the closing tick jumps to the
    // final frame instead of advancing by one.
    EXPECT_EQ(form.Frame(), 32);
    EXPECT_FALSE(form.timRun->isActive());
    QList<int> expected;
    // For example i = 31 gives 32, i = 32 gives 1 and i = 33 gives 2.
    for (int i = 0; i < 34; ++i)
        expected << (i % 32) + 1;
    EXPECT_EQ(seen, expected);
}

// The flag outlives the dialog, so a caller can still read it after ShowModal returns. mrOk also
// shows that the stop closed the dialog and not the rejecting guard timer.
TEST(PrintDialogs, StopButtonSetsTheFlag)
{
    TRunInfoForm form;
    WhenShown(form, [&] { form.btnYes->click(); });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(form.StopFlag());
    EXPECT_FALSE(form.timRun->isActive());
}

TEST(PrintDialogs, QtDialogsSpeakChinese)
{
    ASSERT_TRUE(printbay::InstallTranslations());
    EXPECT_TRUE(printbay::InstallTranslations());   // once per process
    // translate returns the source text when no translation is found, so a missing catalogue would
    // show up as "Print".
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("打印"));
}
