/*
 * Renders a TQXPanel into an image, or shows it inside a form, and checks its margins, border and
 * gradient colours, dots, caption and the region it repaints after a resize. The pixel tests run
 * the setters first and then take a fresh render, so an image holds the panel's state at that
 * moment. The repaint test needs real paint events instead: a PaintSpy filters them on their way
 * to the panel while Wait runs the event loop.
 */
#include "controls/widgets/QXExtCtrls.h"

#include "WidgetTestUtil.h"

#include <QPaintEvent>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace QXCommon;

namespace {

// Collects the regions a widget is asked to paint.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget* w) { w->installEventFilter(this); }
    QRegion painted;
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Regions add up over all paints until a test assigns an empty QRegion, so a region left
        // from an earlier step would hide what the latest resize did.
        if (e->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(e)->region();
            ++count;
        }
        // False lets the event go on to the widget, which still paints itself.
        return false;
    }
};

} // namespace

TEST(TQXPanel, DefaultsRaisedTopAndBottomBorderAndInsetChildren)
{
    QWidget form;
    TQXPanel panel(&form);
    EXPECT_EQ(panel.size(), QSize(185, 41));
    EXPECT_EQ(panel.BorderShape()->Edges(), TSides({sdTop, sdBottom}));
    EXPECT_EQ(panel.BorderShape()->BorderStyle(), qbsRaised);
    EXPECT_EQ(panel.BorderShape()->BorderWidth(), 3);
    EXPECT_EQ(panel.contentsMargins(), QMargins(4, 4, 4, 4)); // 3 + 1 for the raised outer bevel

    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(QMargins());
    // addWidget makes the panel the parent of this stack object. It is declared after the panel
    // and so destroyed first, before the panel could try to delete it.
    QWidget child;
    layout->addWidget(&child);
    panel.resize(100, 40);
    layout->activate();
    // 100 - 2 x 4 = 92 and 40 - 2 x 4 = 32. The layout's own margins are zero, so the whole inset
    // comes from the panel.
    EXPECT_EQ(child.geometry(), QRect(4, 4, 92, 32));

    const QImage img = widgettest::RenderWidget(panel);
    const TColor face = ColorToRGB(clBtnFace);
    const TColor c = panel.BorderShape()->BorderColor();
    // The shade weakens inwards: 12 on row 0, down to 4 on row 2, the innermost of the three
    // border lines.
    EXPECT_EQ(widgettest::PixelColor(img, 50, 0), LighterColor(c, 12)); // outer top line
    EXPECT_EQ(widgettest::PixelColor(img, 50, 2), LighterColor(c, 4));
    EXPECT_EQ(widgettest::PixelColor(img, 50, 39), DarkerColor(c, 12));
    EXPECT_EQ(widgettest::PixelColor(img, 0, 20), face); // no left border
    EXPECT_EQ(widgettest::PixelColor(img, 99, 20), face);
}

TEST(TQXPanel, BorderWidthAndBevelsSetTheClientInset)
{
    TQXPanel panel;
    panel.resize(60, 30);
    panel.BorderShape()->SetBorderWidth(0);
    EXPECT_EQ(panel.contentsMargins(), QMargins(1, 1, 1, 1));
    // Right and bottom are exclusive: 60 - 1 = 59 and 30 - 1 = 29.
    EXPECT_EQ(panel.ClientRect(), TRect(1, 1, 59, 29));
    const QImage plain = widgettest::RenderWidget(panel);
    for (int x = 0; x < 60; x += 7)
        EXPECT_EQ(widgettest::PixelColor(plain, x, 0), ColorToRGB(clBtnFace)) << x;

    panel.SetBevelOuter(bvNone);
    EXPECT_EQ(panel.contentsMargins(), QMargins(0, 0, 0, 0));
    panel.BorderShape()->SetBorderWidth(3);
    panel.SetBevelInner(bvLowered);
    panel.SetBevelWidth(2);
    // 3 for the border plus 2 for the inner bevel; the outer bevel is off and adds nothing.
    EXPECT_EQ(panel.contentsMargins(), QMargins(5, 5, 5, 5));
    // Bevels are never drawn.
    panel.SetBevelOuter(bvRaised);
    const QImage withBevel = widgettest::RenderWidget(panel);
    panel.SetBevelOuter(bvNone);
    EXPECT_EQ(widgettest::RenderWidget(panel), withBevel);
}

TEST(TQXPanel, GradientFillsFromTheColourToALighterOne)
{
    TQXPanel panel;
    panel.resize(100, 20);
    panel.BorderShape()->SetBorderWidth(0);
    panel.SetGradientColor(true);
    // White has no lighter shade, so both ends of the gradient are equal.
    panel.SetColor(clWhite);
    const QImage white = widgettest::RenderWidget(panel);
    for (int x = 0; x < 100; x += 9)
        EXPECT_EQ(widgettest::PixelColor(white, x, 10), clWhite) << x;

    // A TColor holds blue, green and red from the high byte down: here 0x80, 0x40 and 0x20.
    panel.SetColor(0x00804020);
    const QImage img = widgettest::RenderWidget(panel);
    EXPECT_EQ(widgettest::PixelColor(img, 0, 10), 0x00804020u);
    EXPECT_EQ(widgettest::PixelColor(img, 99, 10), LighterColor(0x00804020, 80));
    // 100 bands of one pixel: the red component never falls.
    for (int x = 1; x < 100; ++x)
        EXPECT_GE(GetRValue(widgettest::PixelColor(img, x, 10)), GetRValue(widgettest::PixelColor(img, x - 1, 10)));
}

TEST(TQXPanel, FingerAndSizeGripDots)
{
    TQXPanel panel;
    panel.resize(40, 23);
    panel.BorderShape()->SetBorderWidth(0);
    panel.SetShowFinger(true);
    panel.SetShowSizeGrip(true);
    const QImage img = widgettest::RenderWidget(panel);
    const TColor dark = ColorToRGB(clBtnShadow);
    const TColor light = ColorToRGB(clBtnHighlight);
    // 23 mod 4 = 3: the column starts one pixel down (half of 3); a dot
    // every 4 pixels while the cell fits.
    EXPECT_EQ(widgettest::PixelColor(img, 0, 0), ColorToRGB(clBtnFace));
    // Dots start at rows 1, 5, 9, 13 and 17. A cell at 21 would reach row 24, but the last row is
    // 22.
    EXPECT_EQ(widgettest::PixelColor(img, 0, 1), dark);
    EXPECT_EQ(widgettest::PixelColor(img, 2, 3), light);
    EXPECT_EQ(widgettest::PixelColor(img, 0, 5), dark);
    EXPECT_EQ(widgettest::PixelColor(img, 0, 17), dark);
    EXPECT_EQ(widgettest::PixelColor(img, 0, 21), ColorToRGB(clBtnFace));
    // Size grip: three dots on the bottom row, two above, one on top.
    EXPECT_EQ(widgettest::PixelColor(img, 36, 19), dark);
    // The corner dot lies at 40 - 4 = 36 and 23 - 4 = 19; the others follow in steps of 4 to the
    // left and upwards.
    EXPECT_EQ(widgettest::PixelColor(img, 32, 19), dark);
    EXPECT_EQ(widgettest::PixelColor(img, 28, 19), dark);
    EXPECT_EQ(widgettest::PixelColor(img, 24, 19), ColorToRGB(clBtnFace));
    EXPECT_EQ(widgettest::PixelColor(img, 32, 15), dark);
    EXPECT_EQ(widgettest::PixelColor(img, 28, 15), ColorToRGB(clBtnFace));
    EXPECT_EQ(widgettest::PixelColor(img, 36, 11), dark);
    EXPECT_EQ(widgettest::PixelColor(img, 32, 11), ColorToRGB(clBtnFace));
}

TEST(TQXPanel, WithoutFullRepaintOnlyTheMovedEdgeIsRepainted)
{
    QWidget form;
    form.resize(300, 200);
    TQXPanel panel(&form);
    panel.setGeometry(0, 0, 100, 50);
    form.show();
    widgettest::Wait(30);

    panel.SetFullRepaint(false);
    // Installed after the first wait, so the paints caused by show() are not collected.
    PaintSpy spy(&panel);
    panel.resize(120, 50);
    widgettest::Wait(30);
    ASSERT_GT(spy.count, 0);
    // The new columns plus the strip of border and bevel (4) + 1.
    EXPECT_EQ(spy.painted.boundingRect(), QRect(100, 0, 20, 50));

    panel.SetFullRepaint(true);
    spy.painted = QRegion();
    panel.resize(130, 50);
    widgettest::Wait(30);
    EXPECT_EQ(spy.painted.boundingRect(), QRect(0, 0, 130, 50));

    // A caption needs the whole panel.
    panel.SetFullRepaint(false);
    panel.SetCaption(QStringLiteral("存货"));
    // Lets the repaint for the new caption pass before the region is cleared; otherwise it would
    // count as part of the resize.
    widgettest::Wait(30);
    spy.painted = QRegion();
    panel.resize(140, 50);
    widgettest::Wait(30);
    EXPECT_EQ(spy.painted.boundingRect(), QRect(0, 0, 140, 50));
}

TEST(TQXPanel, CaptionCentredVertically)
{
    TQXPanel panel;
    panel.resize(120, 40);
    QFont f;
    f.setPixelSize(14);
    // Without antialiasing the glyph pixels are pure black, so an exact colour match finds them.
    f.setStyleStrategy(QFont::NoAntialias);
    panel.setFont(f);
    panel.SetFontColor(clBlack);
    panel.SetCaption(QStringLiteral("Tally"));
    const QImage img = widgettest::RenderWidget(panel);
    QRect text;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (widgettest::PixelColor(img, x, y) == clBlack)
                text |= QRect(x, y, 1, 1);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_LE(std::abs(text.center().x() - 60), 2);
    // The tolerance is wider than across, as the ink of the letters need not sit evenly within the
    // line height.
    EXPECT_LE(std::abs(text.center().y() - 20), 4);
}
