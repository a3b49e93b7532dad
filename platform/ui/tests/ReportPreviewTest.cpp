// The embedded preview: zoom modes, page moves, the batch state; a picture
// of the page is kept when TALLY_RENDER_DIR is set.

#include "platform/report/Report.h"
#include "platform/ui/ReportPreview.h"

#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Lays out a page header, a title and two summaries with a local report, then returns the pages by
// value. The caller has to keep the result alive while a preview points to it.
report::PageModel ThreePages()
{
    report::Report r;
    report::ReportObject text;
    text.w = 1900;
    text.h = 100;
    text.fontSize = 140;
    text.bold = true;
    text.frame = report::FrameBottom;
    text.text = QStringLiteral("预览测试 第[Page#]页 共[TotalPages#]页");
    report::Band header;
    header.type = report::BandType::PageHeader;
    header.height = 120;
    header.objects << text;
    r.Definition().bands << header;
    report::Band body;
    body.type = report::BandType::ReportTitle;
    // At 254 units to the inch, the scale checked in the test below, this is about 270 mm, so two
    // such bands need a sheet over 540 mm tall to share it.
    body.height = 2700;   // a page each
    report::ReportObject line;
    line.type = report::ObjectType::Text;
    line.w = 1900;
    line.h = 60;
    line.text = QStringLiteral("科目余额表 金额 1,234.50");
    body.objects << line;
    r.Definition().bands << body;
    // The copy keeps the body's height and text; only the band type differs.
    report::Band summary = body;
    summary.type = report::BandType::ReportSummary;
    r.Definition().bands << summary << summary;
    r.Definition().bands.last().type = report::BandType::ReportSummary;
    r.Prepare();
    return r.Prepared();
}

} // namespace

TEST(ReportPreview, ZoomsAndMovesBetweenPages)
{
    const report::PageModel model = ThreePages();
    // The page moves need a second page: with one, Next would have nowhere to go.
    ASSERT_GE(model.PageCount(), 2);
    ui::ReportPreview preview;
    preview.resize(900, 700);
    // The preview is given a pointer, so the model is declared first and outlives it.
    preview.SetModel(&model);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));

    // Measured after the window is exposed, when the layout has its real size; both fit checks
    // compare with it.
    const QSize view = preview.findChild<QScrollArea*>()->viewport()->size();
    preview.ZoomWholePage();
    EXPECT_LE(preview.Canvas()->height(), view.height() + 1);
    EXPECT_EQ(preview.Mode(), ui::ReportPreview::ZoomMode::WholePage);
    const QString dir = qEnvironmentVariable("TALLY_RENDER_DIR");
    if (!dir.isEmpty())
        preview.grab().save(QDir(dir).filePath(QStringLiteral("ReportPreview.png")));

    preview.ZoomPageWidth();
    EXPECT_NEAR(preview.Canvas()->width(), view.width(), 40);
    preview.SetZoom(1.0);
    // Full size means 254 units per inch: at 96 dpi the scale is about 0.378, and a 2700 unit band
    // is some 1020 pixels tall.
    EXPECT_DOUBLE_EQ(preview.Scale(), preview.logicalDpiY() / 254.0);

    // The label counts from 1 while CurrentPage counts from 0, so index 0 reads as page 1.
    EXPECT_EQ(preview.PageLabel()->text(), QStringLiteral("第 1 / %1 页").arg(model.PageCount()));
    EXPECT_FALSE(preview.Button("btnPrior")->isEnabled());
    preview.Button("btnNext")->click();
    EXPECT_EQ(preview.CurrentPage(), 1);
    preview.Button("btnLast")->click();
    EXPECT_EQ(preview.CurrentPage(), model.PageCount() - 1);
    EXPECT_FALSE(preview.Button("btnNext")->isEnabled());
    QTest::keyClick(&preview, Qt::Key_Home);
    EXPECT_EQ(preview.CurrentPage(), 0);
    // An index past the end is held to the last page; with three pages, 99 becomes 2. This also
    // leaves the preview off page 0 before the batch.
    preview.SetPage(99);
    EXPECT_EQ(preview.CurrentPage(), model.PageCount() - 1);

    // For the length of a batch the preview is disabled and lets go of its model, so the label
    // reports no pages.
    preview.BeginBatch();
    EXPECT_FALSE(preview.isEnabled());
    EXPECT_EQ(preview.Model(), nullptr);
    EXPECT_EQ(preview.PageLabel()->text(), QStringLiteral("无页"));
    // Handing over a model enables the preview again and starts at the first page, although the
    // last one was current before the batch.
    preview.EndBatch(&model);
    EXPECT_TRUE(preview.isEnabled());
    EXPECT_EQ(preview.CurrentPage(), 0);
}
