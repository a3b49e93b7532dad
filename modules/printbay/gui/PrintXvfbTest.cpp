// The designer and the template choice dialog on a real X server: Xvfb
// started before the application (xcb platform), driven with xdotool as
// a user would: the text tool chosen and a text placed with the mouse in
// the data band, the designer's preview redrawn with it, a template chosen
// with a double click. Screenshots are left in <build>/gui/.
//
// Skipped (reported as skipped) where Xvfb, xdotool or import is missing.

#include "controls/widgets/QXCtrls.h"
#include "modules/printbay/PrtSelectDlgForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/report/Report.h"
#include "platform/ui/GridView.h"
#include "platform/ui/ReportDesigner.h"
#include "platform/ui/ReportPreview.h"
#include "testing/XvfbInput.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using tallytest::xvfb::ClickAt;

void Screenshot(const QString& name)
{
    tallytest::xvfb::Screenshot(QStringLiteral(TALLY_BUILD_DIR "/gui"), name);
}

// Checks every 50 ms, at most 100 times with the default limit, and once more after the last wait.
// The waiting goes through qWait because events must be processed meanwhile; a plain sleep would
// keep the awaited change from happening.
bool WaitUntil(const std::function<bool()>& done, int ms = 5000)
{
    for (int waited = 0; waited < ms; waited += 50) {
        if (done())
            return true;
        QTest::qWait(50);
    }
    return done();
}

class PrintOnXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip raised in SetUp also keeps the test body from running, so no test touches a
        // display that is not there.
        if (!tallytest::xvfb::SkipReason().isEmpty())
            GTEST_SKIP() << tallytest::xvfb::SkipReason().toStdString();
    }
};

} // namespace

TEST_F(PrintOnXvfb, TextPlacedWithTheMouseShowsInThePreview)
{
    platform::ClientDataSet data;
    data.GetFieldDefs().Add(QStringLiteral("PrintAcctName"), platform::FieldType::String, 40);
    data.CreateDataSet();
    data.Append();
    data.FieldByName(QStringLiteral("PrintAcctName")).SetAsString(QStringLiteral("现金"));
    data.Post();
    platform::report::Report report;
    report.BindDataSet(QStringLiteral("frxDBData"), &data);
    platform::ui::ReportDesigner designer(report, {});
    designer.AddBand(platform::report::BandType::MasterData);
    // Definition() is read-only, so the cast sets the band's data set directly. The name must
    // match the one given to BindDataSet above.
    const_cast<platform::report::ReportDefinition&>(designer.Definition()).bands[0].dataSet = QStringLiteral("frxDBData");
    designer.show();
    // The mouse clicks go to real screen positions, so the window has to be on the screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
    QTest::qWait(300);

    // The text tool, then a click in the data band.
    QToolButton* textTool = designer.Button(QStringLiteral("tool1"));
    ASSERT_EQ(textTool->text(), QStringLiteral("文本"));
    ClickAt(textTool, textTool->rect().center());
    EXPECT_EQ(designer.CurrentTool(), platform::ui::ReportDesigner::Tool::Text);
    const double s = designer.Scale();
    // The horizontal offset is in report units and is scaled to pixels: with a left margin of 100
    // and a scale of 0.5, x is 4 + 150 = 154. Vertically the click lands 8 pixels below the top of
    // band 0.
    ClickAt(designer.Canvas(), QPoint(4 + int((designer.Definition().page.left + 200) * s), designer.BandTop(0) + 8));
    // The click arrives through the X server some time later. BindField names no object, so the
    // test stops here if the text was not created.
    ASSERT_TRUE(WaitUntil([&] { return designer.Definition().bands[0].objects.size() == 1; }));
    designer.BindField(QStringLiteral("frxDBData"), QStringLiteral("PrintAcctName"));
    QTest::qWait(200);
    Screenshot(QStringLiteral("designer-xvfb.png"));

    // The preview redrawn with the new text.
    bool shown = false;
    // Queued before the button is clicked, because click() returns only after the modal preview
    // closes; the lambda runs inside that dialog's event loop. If no preview appears, shown stays
    // false.
    QTimer::singleShot(0, &designer, [&] {
        WaitUntil([] { return QApplication::activeModalWidget() && QApplication::activeModalWidget()->objectName() == u"DesignerPreview"; });
        QWidget* dialog = QApplication::activeModalWidget();
        auto* preview = dialog ? dialog->findChild<platform::ui::ReportPreview*>() : nullptr;
        // The single data row must fit one page, and its field value must show in the dump in
        // place of the field's name.
        shown = preview && preview->PageCount() == 1 &&
                preview->Model()->Dump().contains(QStringLiteral(" 现金\n"));
        QTest::qWait(300);
        Screenshot(QStringLiteral("designer-preview-xvfb.png"));
        // Ends the modal loop so that click() below can return.
        if (dialog)
            static_cast<QDialog*>(dialog)->accept();
    });
    designer.Button(QStringLiteral("btnPreview"))->click();
    EXPECT_TRUE(shown);
}

TEST_F(PrintOnXvfb, ATemplateIsChosenWithADoubleClick)
{
    platform::ClientDataSet catalogue;
    catalogue.GetFieldDefs().Add(QStringLiteral("TemplatesID"), platform::FieldType::String, 38);
    catalogue.GetFieldDefs().Add(QStringLiteral("TemplatesName"), platform::FieldType::String, 64);
    catalogue.CreateDataSet();
    for (const char* name : {"默认模板", "月报", "年报"}) {
        catalogue.Append();
        catalogue.FieldByName(QStringLiteral("TemplatesID")).SetAsString(QString::fromUtf8(name));
        catalogue.FieldByName(QStringLiteral("TemplatesName")).SetAsString(QString::fromUtf8(name));
        catalogue.Post();
    }
    // Appending leaves the cursor on the last row, which is the expected answer. Moving to the
    // first row means that only the double click can make "年报" current.
    catalogue.First();
    TPrtSelectDlgForm form;
    form.SetDataSource(&catalogue);
    int result = -1;
    // A fallback for a lost double click: after 15 seconds the dialog is rejected and the test
    // fails on its result instead of hanging. With form as context, the timer is dropped when form
    // is destroyed.
    QTimer::singleShot(5000 + 10000, &form, [&form] { form.reject(); });
    QTimer::singleShot(0, &form, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(300);
        // Row 2 is the third template, "年报"; column 1 is the visible name, since column 0 holds
        // the hidden ID.
        const QRect r = form.grdDataView->visualRect(form.grdDataView->model()->index(2, 1));
        // visualRect gives viewport coordinates, so the click is aimed at the viewport and not at
        // the view.
        ClickAt(form.grdDataView->viewport(), r.center(), true);
        Screenshot(QStringLiteral("prtselect-xvfb.png"));
    });
    result = form.ShowModal();
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(catalogue.FieldByName(QStringLiteral("TemplatesName")).AsString(), QStringLiteral("年报"));
}

int main(int argc, char** argv)
{
    // QApplication connects to its display when it is constructed, so the server must be up before
    // that.
    return tallytest::xvfb::RunTests(argc, argv, QStringLiteral("1280x900x24"));
}
