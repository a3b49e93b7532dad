/*
 * Drives the glyph painter, the speed button and the bit button through their public calls and
 * simulated mouse input, then compares states, signal counts and rendered pixels with expected
 * values. Pictures come from small generated bitmaps with flat colours, so one probed pixel tells
 * which cell or border was drawn. Text is measured by the extent of its ink. The tests share one
 * process-wide object, the glyph cache: a glyph that outlives its test would break the one that
 * expects the cache to be gone. Widgets and fonts need a running QApplication before the first
 * test starts.
 */
#include "controls/widgets/QXCtrls.h"

#include "WidgetTestUtil.h"

#include <QAction>
#include <QDialog>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <gtest/gtest.h>
#include <memory>

using namespace QXCommon;
using widgettest::Click;
using widgettest::PixelColor;

namespace {

// Cells of a glyph bitmap: olive background (the bottom-left pixel), each
// cell with a centred square of its colour.
QImage GlyphBitmap(std::initializer_list<QColor> cells, int size = 16)
{
    // The cells stand side by side, so two cells of size 16 give a 32 x 16 image; the ratio of
    // width to height is what tells the glyph how many pictures it holds.
    QImage image(size * int(cells.size()), size, QImage::Format_RGB32);
    image.fill(ToQColor(clOlive));
    int i = 0;
    for (const QColor& c : cells) {
        // With size 16 the square covers pixels 4 to 11 both ways, so (8, 8) is inside it and a
        // margin of 4 pixels stays background.
        for (int y = 4; y < size - 4; ++y)
            for (int x = 4; x < size - 4; ++x)
                image.setPixelColor(i * size + x, y, c);
        ++i;
    }
    return image;
}

// Asks the glyph to build the picture for a state and reads it back from the shared image list by
// its slot number. The check is an EXPECT because the fatal ASSERT macros work only in functions
// that return void; a negative slot is therefore reported, but the lookup still runs.
const QImage& StateImage(TQXButtonGlyph& glyph, TButtonState state)
{
    const int slot = glyph.MakeStateImage(state);
    EXPECT_GE(slot, 0);
    return glyph.GlyphList()->Image(slot);
}

// Fixed pixel size and no antialiasing: the text then has no blended edge pixels, and Extent,
// which matches one exact colour, can find its ink.
QFont PixelFont()
{
    QFont f;
    f.setPixelSize(14);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// Bounding rectangle of all pixels that have exactly this colour after system colours are
// resolved. A null area means the whole image. When no pixel matches the result is a null QRect,
// for which isEmpty() is also true.
QRect Extent(const QImage& img, TColor color, QRect area = QRect())
{
    if (area.isNull())
        area = img.rect();
    // Starts null; uniting a null rectangle with a pixel gives just that pixel, so the first hit
    // needs no special case.
    QRect r;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (PixelColor(img, x, y) == ColorToRGB(color))
                r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

// ---- Glyphs ---------------------------------------------------------------------

TEST(TQXButtonGlyph, NumberOfPicturesFromTheBitmapWidth)
{
    // The number before the call matters: it shows whether SetGlyph derived a new number or kept
    // the old one.
    struct Case {
        int width, height, before, expected;
    };
    // A bitmap of 64 x 16 gives 64 / 16 = 4 pictures. At 80 x 16 the ratio is 5, above the limit
    // of 4, and the number is 1. The 16 x 16 row starts from 3 to prove that a fitting bitmap
    // overrides an earlier setting.
    const Case cases[] = {
        {64, 16, 1, 4}, {80, 16, 1, 1}, {32, 16, 1, 2}, {16, 16, 3, 1},
        {40, 16, 2, 2}, // no multiple of the height: keeps the number
        {48, 16, 1, 3},
    };
    for (const Case& c : cases) {
        TQXButtonGlyph glyph;
        glyph.SetNumGlyphs(c.before);
        QImage image(c.width, c.height, QImage::Format_RGB32);
        image.fill(Qt::gray);
        glyph.SetGlyph(image);
        EXPECT_EQ(glyph.NumGlyphs(), c.expected) << c.width << "x" << c.height;
    }
    TQXButtonGlyph glyph;
    // Numbers set directly are clamped to the range 1 to 4 instead of being refused.
    glyph.SetNumGlyphs(0);
    EXPECT_EQ(glyph.NumGlyphs(), 1);
    glyph.SetNumGlyphs(9);
    EXPECT_EQ(glyph.NumGlyphs(), 4);
}

TEST(TQXButtonGlyph, StateImagesPickTheirCells)
{
    TQXButtonGlyph two;
    two.SetGlyph(GlyphBitmap({Qt::red, Qt::blue}));
    // Nothing sets this colour: it is read from the bitmap's bottom-left pixel.
    EXPECT_EQ(two.TransparentColor(), clOlive);
    EXPECT_EQ(StateImage(two, bsUp).pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(StateImage(two, bsDown).pixelColor(8, 8), QColor(Qt::red)); // needs three pictures
    EXPECT_EQ(StateImage(two, bsExclusive).pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(StateImage(two, bsDisabled).pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_EQ(qAlpha(StateImage(two, bsUp).pixel(0, 15)), 0); // the background is masked out

    TQXButtonGlyph four;
    four.SetGlyph(GlyphBitmap({Qt::red, Qt::blue, Qt::green, Qt::yellow}));
    // The cells are in the order up, disabled, down, exclusive. With too few cells, down and
    // exclusive fall back to the first one, as the two-cell glyph above shows.
    EXPECT_EQ(StateImage(four, bsDown).pixelColor(8, 8), QColor(Qt::green));
    EXPECT_EQ(StateImage(four, bsExclusive).pixelColor(8, 8), QColor(Qt::yellow));
}

TEST(TQXButtonGlyph, DisabledImageIsEmbossedOrTheDisabledGlyph)
{
    TQXButtonGlyph glyph;
    // A single cell leaves no disabled picture, so one has to be made from the shape of the
    // enabled one.
    glyph.SetGlyph(GlyphBitmap({Qt::red}));
    const QImage embossed = StateImage(glyph, bsDisabled);
    EXPECT_EQ(PixelColor(embossed, 8, 8), ColorToRGB(clBtnShadow));
    // The square ends at pixel 11 and its highlight copy, moved by one, at 12. Pixel (12, 12) thus
    // belongs to the copy alone, while at (8, 8) the shadow lies on top of it.
    EXPECT_EQ(PixelColor(embossed, 12, 12), ColorToRGB(clBtnHighlight)); // the stencil one pixel down-right
    EXPECT_EQ(qAlpha(embossed.pixel(1, 1)), 0);
    EXPECT_TRUE(Extent(embossed, clRed).isEmpty());

    TQXButtonGlyph withDisabled;
    withDisabled.SetGlyph(GlyphBitmap({Qt::red}));
    // The disabled glyph is divided into cells by its own proportions, whatever the main bitmap
    // holds.
    withDisabled.SetDisabledGlyph(GlyphBitmap({Qt::blue, Qt::green}));
    EXPECT_EQ(StateImage(withDisabled, bsDisabled).pixelColor(8, 8), QColor(Qt::blue)); // its first cell
}

TEST(TQXButtonGlyph, ListsAreSharedByImageSizeAndFreedWithTheLastGlyph)
{
    // Holds only if every glyph of the tests that ran earlier is destroyed. It is an ASSERT
    // because the counts below would mean nothing with foreign lists in the cache.
    ASSERT_EQ(TQXGlyphCache::Instance(), nullptr);
    auto a = std::make_unique<TQXSpeedButton>();
    auto b = std::make_unique<TQXSpeedButton>();
    auto c = std::make_unique<TQXSpeedButton>();
    a->SetGlyph(GlyphBitmap({Qt::red}));
    b->SetGlyph(GlyphBitmap({Qt::blue}));
    c->SetGlyph(GlyphBitmap({Qt::green}, 24));
    // Setting a picture adds no image to a list; asking for a state image does. Without this loop
    // there would be nothing to count.
    for (TQXSpeedButton* button : {a.get(), b.get(), c.get()})
        button->ButtonGlyph().MakeStateImage(bsUp);
    ASSERT_NE(TQXGlyphCache::Instance(), nullptr);
    // Lists are keyed by image size: a and b both have 16 x 16 cells and share one, c has 24 x 24
    // and gets its own.
    EXPECT_EQ(a->ButtonGlyph().GlyphList(), b->ButtonGlyph().GlyphList());
    EXPECT_NE(a->ButtonGlyph().GlyphList(), c->ButtonGlyph().GlyphList());
    EXPECT_EQ(TQXGlyphCache::Instance()->Count(), 2);
    // One image each for a and b, since only the up state was requested.
    EXPECT_EQ(a->ButtonGlyph().GlyphList()->UsedCount(), 2);

    // c was the only user of the 24 x 24 list, so that list goes with it.
    c.reset();
    EXPECT_EQ(TQXGlyphCache::Instance()->Count(), 1);
    // A new picture releases the old images; the list stays while b uses it.
    a->SetGlyph(GlyphBitmap({Qt::yellow}));
    // Down from 2 to 1: a gave up its red image, and its yellow one is not made until some state
    // is asked for.
    EXPECT_EQ(b->ButtonGlyph().GlyphList()->UsedCount(), 1);
    a.reset();
    b.reset();
    EXPECT_EQ(TQXGlyphCache::Instance(), nullptr);
}

// Places a 16 x 16 picture beside or above the caption. A margin or spacing of -1 means that the
// layout works out that distance itself; other values are taken as pixels.
TEST(TQXButtonGlyph, LayoutOfPictureAndCaption)
{
    TQXButtonGlyph glyph;
    glyph.SetGlyph(GlyphBitmap({Qt::red})); // 16 x 16
    const QFont font = PixelFont();
    const QString caption = QStringLiteral("Tally");
    const int tw = QFontMetrics(font).horizontalAdvance(caption);
    const int th = QFontMetrics(font).height();
    // The 16 pixel picture then sits at (30 - 16 + 1) / 2 = 7 from the top in all horizontal
    // cases.
    const int H = 30;
    struct Case {
        const char* what;
        TButtonLayout layout;
        int width, margin, spacing;
        QString caption;
        unsigned flags;
        QPoint glyph, text;
    };
    // Leaves exactly 30 free pixels. With margin and spacing both -1 they split into three gaps of
    // 10: picture at 10, caption at 10 + 16 + 10 = 36.
    const int W = 16 + tw + 30;
    // With a margin of 3 and the picture on the right it starts at 100 - 3 - 16 = 81, and the
    // caption ends 4 pixels before it. With margin 2 and free spacing the caption is centred in
    // what remains after pixel 18. The + 1 in the centring terms rounds an odd remainder up.
    const Case cases[] = {
        {"margin and spacing centred", blGlyphLeft, W, -1, -1, caption, 0, {10, 7}, {36, (H - th + 1) / 2}},
        {"margin centred", blGlyphLeft, 100, -1, 4, caption, 0, {(100 - (20 + tw) + 1) / 2, 7},
         {(100 - (20 + tw) + 1) / 2 + 20, (H - th + 1) / 2}},
        {"spacing centred", blGlyphLeft, 100, 2, -1, caption, 0, {2, 7},
         {18 + (100 - 2 - 16 - tw) / 2, (H - th + 1) / 2}},
        {"glyph right", blGlyphRight, 100, 3, 4, caption, 0, {81, 7}, {81 - 4 - tw, (H - th + 1) / 2}},
        {"right to left swaps left and right", blGlyphLeft, 100, 3, 4, caption, dtRight, {81, 7},
         {81 - 4 - tw, (H - th + 1) / 2}},
        {"no caption: no spacing", blGlyphLeft, 100, -1, 4, QString(), 0, {(100 - 16 + 1) / 2, 7}, {0, 0}},
    };
    for (const Case& c : cases) {
        QPoint at;
        TRect text;
        glyph.LayoutGlyphAndCaption(font, TRect(0, 0, c.width, H), QPoint(0, 0), c.caption, c.layout, c.margin,
                                    c.spacing, c.flags, at, text);
        EXPECT_EQ(at, c.glyph) << c.what;
        // Without a caption only the picture's place is defined here; the text point in that row
        // of the table is a filler and is not compared.
        if (!c.caption.isEmpty()) {
            EXPECT_EQ(text.TopLeft(), c.text) << c.what;
            EXPECT_EQ(text.Width(), tw) << c.what;
        }
    }
    // Vertical layouts, within a client rectangle that does not start at 0
    // and with an offset.
    QPoint at;
    TRect text;
    // The rectangle is 60 x 60 with its corner at (10, 20). The picture's top is 20 + 5 margin + 1
    // offset = 26, and the caption's is 26 + 16 + 2 = 44.
    glyph.LayoutGlyphAndCaption(font, TRect(10, 20, 70, 80), QPoint(1, 1), caption, blGlyphTop, 5, 2, 0, at, text);
    EXPECT_EQ(at, QPoint(10 + (60 - 16 + 1) / 2 + 1, 20 + 5 + 1));
    EXPECT_EQ(text.TopLeft(), QPoint(10 + (60 - tw + 1) / 2 + 1, 20 + 5 + 16 + 2 + 1));
    // Measured from the lower edge: the picture starts at 60 - 5 - 16 = 39 and the caption ends 2
    // pixels above it.
    glyph.LayoutGlyphAndCaption(font, TRect(0, 0, 60, 60), QPoint(), caption, blGlyphBottom, 5, 2, 0, at, text);
    EXPECT_EQ(at.y(), 60 - 5 - 16);
    EXPECT_EQ(text.Top, 60 - 5 - 16 - 2 - th);
}

// ---- Speed button -------------------------------------------------------------------

namespace {

// Three speed buttons that form one group, because they share both the parent and a non-zero group
// index. The parent widget owns the buttons and deletes them.
struct Group {
    QWidget parent;
    TQXSpeedButton* b[3];
    Group()
    {
        // By reference, so that the new pointers land in the array and not in a loop copy.
        for (auto*& button : b) {
            button = new TQXSpeedButton(&parent);
            button->SetGroupIndex(1);
        }
    }
};

} // namespace

TEST(TQXButtonGlyph, CaptionTallerThanItsRectangleIsDrawnWholeAndCentred)
{
    // A caption rectangle lower than the text's ink (Chinese glyphs from a
    // taller fallback font do this in a button's Latin font): nothing of the
    // caption is cut at the rectangle's edges, and it stays centred on it.
    TQXButtonGlyph glyph;
    QImage img(120, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(PixelFont());
    p.setPen(Qt::black);
    // Only rows 28 to 31 are inside, as the bottom edge is exclusive; the middle is 30. Ink above
    // 28 and below 31 proves that nothing was clipped.
    const TRect rect(0, 28, 120, 32);
    glyph.PaintCaption(p, QStringLiteral("仓库出库"), rect, bsUp, 0);
    p.end();
    const QRect ink = Extent(img, clBlack);
    ASSERT_FALSE(ink.isNull());
    EXPECT_LT(ink.top(), 28);
    EXPECT_GT(ink.bottom(), 31);
    // The tolerance allows for ink that is not symmetric within its line, which depends on the
    // font in use.
    EXPECT_NEAR((ink.top() + ink.bottom()) / 2.0, 30, 3);
}

TEST(TQXButtonGlyph, CaptionInALineHighRectangleStaysOnItsMiddle)
{
    // The buttons' layout gives the caption a rectangle as high as its
    // line: the ink's middle is the rectangle's middle, for a Latin and a
    // Chinese caption alike (a caption drawn from above the rectangle sits
    // high in the button and a narrow button cuts its top).
    for (const QString& caption : {QStringLiteral("A"), QStringLiteral("确定")}) {
        TQXButtonGlyph glyph;
        QImage img(120, 80, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setFont(PixelFont());
        p.setPen(Qt::black);
        // Taken from the painter, so the height belongs to the font as used on this image.
        const int line = p.fontMetrics().height();
        const TRect rect(0, 30, 120, 30 + line);
        glyph.PaintCaption(p, caption, rect, bsUp, 0);
        p.end();
        const QRect ink = Extent(img, clBlack);
        ASSERT_FALSE(ink.isNull()) << caption.toStdString();
        EXPECT_NEAR((ink.top() + ink.bottom()) / 2.0, 30 + line / 2.0, 3) << caption.toStdString();
    }
}

TEST(TQXSpeedButton, GroupLatchesOneButton)
{
    Group g;
    Click(g.b[0]);
    EXPECT_TRUE(g.b[0]->Down());
    // A latched button is bsExclusive; bsDown is the state while the mouse holds it.
    EXPECT_EQ(g.b[0]->State(), bsExclusive);
    Click(g.b[1]);
    EXPECT_TRUE(g.b[1]->Down());
    EXPECT_FALSE(g.b[0]->Down());
    EXPECT_EQ(g.b[0]->State(), bsUp);
    // AllowAllUp off: clicking the down button leaves it down.
    Click(g.b[1]);
    EXPECT_TRUE(g.b[1]->Down());
    EXPECT_EQ(g.b[1]->State(), bsExclusive);
    // SetDown(false) is refused the same way.
    g.b[1]->SetDown(false);
    EXPECT_TRUE(g.b[1]->Down());

    // A button of the same index on another parent is another group.
    QWidget other;
    TQXSpeedButton stranger(&other);
    stranger.SetGroupIndex(1);
    // Latching this one would release b[1] if groups were matched by index alone.
    stranger.SetDown(true);
    EXPECT_TRUE(g.b[1]->Down());
}

TEST(TQXSpeedButton, AllowAllUpIsSharedByTheGroup)
{
    Group g;
    // Set on one button, read on the other two: the flag spreads through the group. With it on,
    // the second click on b[2] releases it instead of being ignored.
    g.b[0]->SetAllowAllUp(true);
    EXPECT_TRUE(g.b[1]->AllowAllUp());
    EXPECT_TRUE(g.b[2]->AllowAllUp());
    Click(g.b[2]);
    EXPECT_TRUE(g.b[2]->Down());
    Click(g.b[2]);
    EXPECT_FALSE(g.b[2]->Down());
    EXPECT_EQ(g.b[2]->State(), bsUp);
}

TEST(TQXSpeedButton, WithoutAGroupItCannotBeDown)
{
    TQXSpeedButton button;
    // Ignored, because latching needs a group; clicks still raise OnClick, but leave the button
    // up.
    button.SetDown(true);
    EXPECT_FALSE(button.Down());
    int clicks = 0;
    QObject::connect(&button, &TQXSpeedButton::OnClick, [&] { ++clicks; });
    Click(&button);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.Down());
    EXPECT_EQ(button.State(), bsUp);
}

TEST(TQXSpeedButton, DraggingInAndOut)
{
    TQXSpeedButton button;
    int clicks = 0;
    QObject::connect(&button, &TQXSpeedButton::OnClick, [&] { ++clicks; });
    // While the mouse is held, the state follows the pointer: down inside, up outside. Whether the
    // release counts as a click is decided by where it happens.
    widgettest::Press(&button, QPoint(5, 5));
    EXPECT_EQ(button.State(), bsDown);
    EXPECT_TRUE(button.IsDragging());
    widgettest::Move(&button, QPoint(40, 5));
    EXPECT_EQ(button.State(), bsUp);
    widgettest::Move(&button, QPoint(5, button.height())); // the bottom row counts as inside
    EXPECT_EQ(button.State(), bsDown);
    // Leaves the button before the release, so the press is abandoned: no click, and the drag
    // ends.
    widgettest::Move(&button, QPoint(-1, 5));
    widgettest::Release(&button, QPoint(-1, 5));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button.State(), bsUp);
    EXPECT_FALSE(button.IsDragging());

    // A disabled button must not even start a drag, or it would wait for a release.
    button.setEnabled(false);
    Click(&button);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsDragging());
}

TEST(TQXSpeedButton, HotTrackingOnFlatEnabledButtons)
{
    TQXSpeedButton button;
    // A flat border one pixel wide puts the plain border colour on row 0, which the probes at (12,
    // 0) read.
    button.BorderShape()->SetBorderStyle(qbsFlat);
    button.BorderShape()->SetBorderWidth(1);
    button.BorderShape()->SetHotTrack(true);
    button.BorderShape()->SetHotColor(clRed);
    const TColor normal = PixelColor(widgettest::RenderWidget(button), 12, 0);
    EXPECT_EQ(normal, ColorToRGB(clBtnFace));

    widgettest::Enter(&button);
    EXPECT_TRUE(button.IsHot());
    // clRed is a plain RGB value and can be compared directly, while a system colour such as
    // clBtnFace has to go through ColorToRGB first.
    EXPECT_EQ(PixelColor(widgettest::RenderWidget(button), 12, 0), clRed);
    widgettest::Leave(&button);
    EXPECT_FALSE(button.IsHot());
    EXPECT_EQ(PixelColor(widgettest::RenderWidget(button), 12, 0), normal);

    // After a click inside the pointer is still over it: hot again.
    widgettest::Enter(&button);
    Click(&button);
    EXPECT_TRUE(button.IsHot());

    TQXSpeedButton raised;
    raised.SetFlat(false);
    widgettest::Enter(&raised);
    EXPECT_FALSE(raised.IsHot());
    TQXSpeedButton disabled;
    disabled.setEnabled(false);
    widgettest::Enter(&disabled);
    EXPECT_FALSE(disabled.IsHot());
}

// The first press and release latch the button. The double-click event takes the place of the
// second press and finds the button down, so OnDblClick fires; the release after it still counts
// as the second click. An ungrouped button is never latched and gives no double-click event.
TEST(TQXSpeedButton, DoubleClickEventOnlyWhileDown)
{
    Group g;
    int doubles = 0, clicks = 0;
    QObject::connect(g.b[0], &TQXSpeedButton::OnDblClick, [&] { ++doubles; });
    QObject::connect(g.b[0], &TQXSpeedButton::OnClick, [&] { ++clicks; });
    const QPoint p(5, 5);
    widgettest::Press(g.b[0], p);
    widgettest::Release(g.b[0], p); // goes down
    widgettest::DoubleClick(g.b[0], p);
    widgettest::Release(g.b[0], p);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(clicks, 2);

    TQXSpeedButton single;
    int singleDoubles = 0;
    QObject::connect(&single, &TQXSpeedButton::OnDblClick, [&] { ++singleDoubles; });
    widgettest::Press(&single, p);
    widgettest::Release(&single, p);
    widgettest::DoubleClick(&single, p);
    widgettest::Release(&single, p);
    EXPECT_EQ(singleDoubles, 0);
}

// Probes a button 23 pixels high: row 0 is the top border, row 22 the bottom border, and (12, 11)
// lies in the middle of the face.
TEST(TQXSpeedButton, FaceBorderAndPressedDrawing)
{
    TQXSpeedButton button;
    button.BorderShape()->SetBorderWidth(1);
    button.BorderShape()->SetFadeVale(10);
    button.SetColor(clYellow);
    // A flat opaque button shows its colour, the border comes from the shape.
    QImage img = widgettest::RenderWidget(button);
    EXPECT_EQ(PixelColor(img, 12, 11), clYellow);
    EXPECT_EQ(PixelColor(img, 12, 0), LighterColor(clBtnFace, 10));
    EXPECT_EQ(PixelColor(img, 12, 22), DarkerColor(clBtnFace, 10));
    // Pressed: raised becomes lowered, faded twice as much.
    widgettest::Press(&button, QPoint(5, 5));
    img = widgettest::RenderWidget(button);
    EXPECT_EQ(PixelColor(img, 12, 0), DarkerColor(clBtnFace, 20));
    EXPECT_EQ(PixelColor(img, 12, 22), LighterColor(clBtnFace, 20));
    widgettest::Release(&button, QPoint(5, 5));
    // Transparent: no face.
    button.SetTransparent(true);
    EXPECT_EQ(widgettest::RenderWidget(button).pixelColor(12, 11), widgettest::Background);
    // A latched button of a group lies on the checker pattern.
    Group g;
    g.b[0]->resize(25, 23);
    g.b[0]->BorderShape()->SetBorderWidth(0);
    g.b[0]->SetDown(true);
    img = widgettest::RenderWidget(*g.b[0]);
    // On a one-pixel checker, horizontal neighbours differ and diagonal neighbours are equal.
    EXPECT_NE(PixelColor(img, 10, 10), PixelColor(img, 11, 10));
    EXPECT_EQ(PixelColor(img, 10, 10), PixelColor(img, 11, 11));
}

TEST(TQXSpeedButton, OutlineColoursAndStyles)
{
    TQXSpeedButton button;
    button.BorderShape()->SetDrawLine(true);
    button.BorderShape()->SetFadeVale(5);
    const TColor c = button.BorderShape()->BorderColor();
    // With a fade value of 5 the outline is darkened by 9 * 5 = 45 at rest and by 6 * 5 = 30 while
    // pressed.
    EXPECT_EQ(PixelColor(widgettest::RenderWidget(button), 12, 0), DarkerColor(c, (3 + 6) * 5));
    widgettest::Press(&button, QPoint(5, 5));
    EXPECT_EQ(PixelColor(widgettest::RenderWidget(button), 12, 0), DarkerColor(c, (3 + 3) * 5));
    struct Case {
        TQXBorderStyle style;
        bool flat;
        TQXBorderStyle pressed;
    };
    // Only the groove style is listed both ways: it becomes lowered on a flat button and stays a
    // groove on one that is not flat.
    const Case cases[] = {{qbsRaised, false, qbsLowered}, {qbsFlat, true, qbsFlat},   {qbsBump, true, qbsGroove},
                          {qbsOuter, true, qbsInner},     {qbsGroove, true, qbsLowered}, {qbsGroove, false, qbsGroove},
                          {qbsNone, true, qbsLowered}};
    for (const Case& k : cases)
        EXPECT_EQ(QXCtrls::PressedStyle(k.style, k.flat), k.pressed) << k.style;
}

TEST(TQXSpeedButton, DisabledShowsTheEmbossedPicture)
{
    TQXSpeedButton button;
    button.SetGlyph(GlyphBitmap({Qt::red}));
    EXPECT_FALSE(Extent(widgettest::RenderWidget(button), clRed).isEmpty());
    button.setEnabled(false);
    const QImage img = widgettest::RenderWidget(button);
    EXPECT_TRUE(Extent(img, clRed).isEmpty());
    // No disabled picture was given, so the shadow colour can come from the embossed version.
    EXPECT_FALSE(Extent(img, clBtnShadow).isEmpty());
    EXPECT_EQ(button.State(), bsDisabled);
}

TEST(TQXSpeedButton, ActionDrivesCaptionStateAndClick)
{
    QAction action(QStringLiteral("刷新(&R)"));
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
    TQXSpeedButton button;
    button.SetAction(&action);
    EXPECT_EQ(button.Caption(), QStringLiteral("刷新(&R)"));
    Click(&button);
    EXPECT_EQ(triggered, 1);
    // Changes made after linking must reach the button too, so it has to follow the action and not
    // just copy it once.
    action.setEnabled(false);
    EXPECT_FALSE(button.isEnabled());
    action.setText(QStringLiteral("保存"));
    EXPECT_EQ(button.Caption(), QStringLiteral("保存"));
}

// ---- Bit button ---------------------------------------------------------------------

TEST(TQXBitBtn, KindsSetDefaultCancelCaptionAndResult)
{
    struct Case {
        TBitBtnKind kind;
        int modalResult;
        bool isDefault, isCancel;
    };
    const Case cases[] = {
        {bkOK, 1, true, false},     {bkCancel, 2, false, true}, {bkAbort, 3, false, false},
        {bkRetry, 4, false, false}, {bkIgnore, 5, false, false}, {bkYes, 6, true, false},
        {bkNo, 7, false, true},     {bkAll, 8, false, false},   {bkHelp, 0, false, false},
        {bkClose, 0, false, false},
    };
    for (const Case& c : cases) {
        TQXBitBtn button;
        button.SetKind(c.kind);
        // Must still read back as set: changing these properties from outside turns the kind into
        // bkCustom, and SetKind has to fill them in without doing that.
        EXPECT_EQ(button.Kind(), c.kind);
        EXPECT_EQ(button.ModalResult(), c.modalResult) << c.kind;
        EXPECT_EQ(button.Default(), c.isDefault) << c.kind;
        EXPECT_EQ(button.Cancel(), c.isCancel) << c.kind;
        EXPECT_EQ(button.Caption(), TQXBitBtn::KindCaption(c.kind));
        EXPECT_FALSE(button.Caption().isEmpty());
        EXPECT_EQ(button.NumGlyphs(), 2);
        EXPECT_FALSE(button.IsCustomCaption());
    }
    TQXBitBtn fresh;
    // The outline tests further down multiply by 6, which is this default fade value.
    EXPECT_EQ(fresh.BorderShape()->FadeVale(), 6);
    EXPECT_TRUE(fresh.BorderShape()->DrawLine());
    EXPECT_EQ(fresh.Kind(), bkCustom);
}

TEST(TQXBitBtn, ChangedKindPropertiesMakeItCustom)
{
    TQXBitBtn ok;
    ok.SetKind(bkOK);
    // The result 0 no longer fits bkOK, whose result is 1. Putting 1 back does not restore the
    // kind, since nothing is matched against the presets again.
    ok.SetModalResult(0);
    EXPECT_EQ(ok.Kind(), bkCustom);
    ok.SetModalResult(1);
    EXPECT_EQ(ok.Kind(), bkCustom); // stays custom

    TQXBitBtn yes;
    yes.SetKind(bkYes);
    yes.SetGlyph(GlyphBitmap({Qt::red}));
    EXPECT_EQ(yes.Kind(), bkCustom);

    TQXBitBtn cancel;
    cancel.SetKind(bkCancel);
    cancel.SetCaption(QStringLiteral("放弃"));
    EXPECT_EQ(cancel.Kind(), bkCancel); // the caption does not decide the kind
    EXPECT_TRUE(cancel.IsCustomCaption());
    cancel.SetCancel(false);
    EXPECT_EQ(cancel.Kind(), bkCustom);
}

TEST(TQXBitBtn, CloseKindClosesTheWindowWithoutClickEvent)
{
    QDialog dialog;
    auto* button = new TQXBitBtn(&dialog);
    button->SetKind(bkClose);
    int clicks = 0;
    QObject::connect(button, &TQXBitBtn::OnClick, [&] { ++clicks; });
    dialog.show();
    Click(button, QPoint(5, 5));
    EXPECT_FALSE(dialog.isVisible());
    // The window is closed instead of raising OnClick, so a handler on a close button inside a
    // window does not run.
    EXPECT_EQ(clicks, 0);

    // Without a parent there is no surrounding window to close, and the click falls back to the
    // ordinary event.
    TQXBitBtn alone;
    alone.SetKind(bkClose);
    QObject::connect(&alone, &TQXBitBtn::OnClick, [&] { ++clicks; });
    Click(&alone, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
}

TEST(TQXBitBtn, ModalResultClosesTheDialogUnlessTheClickClearsIt)
{
    QDialog dialog;
    auto* ok = new TQXBitBtn(&dialog);
    ok->SetKind(bkOK);
    dialog.show();
    Click(ok, QPoint(5, 5));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), mrOk);

    // A click event that finds bad input keeps the dialog open.
    QDialog second;
    auto* check = new TQXBitBtn(&second);
    check->SetKind(bkOK);
    // The button puts its result on the dialog before OnClick and acts on it afterwards, so the
    // handler has the last word. In the other order, mrNone would be overwritten and the dialog
    // would close.
    QObject::connect(check, &TQXBitBtn::OnClick, [&] { second.setProperty("ModalResult", mrNone); });
    second.show();
    Click(check, QPoint(5, 5));
    EXPECT_TRUE(second.isVisible());

    // A plain button whose click event sets the result closes it too.
    auto* plain = new TQXBitBtn(&second);
    // The dialog is still open from the step before, and this button has no kind set: the result
    // comes from the handler alone.
    QObject::connect(plain, &TQXBitBtn::OnClick, [&] { second.setProperty("ModalResult", mrRetry); });
    Click(plain, QPoint(5, 5));
    EXPECT_FALSE(second.isVisible());
    EXPECT_EQ(second.result(), mrRetry);
}

TEST(TQXBitBtn, DoubleClickActsAsTwoPresses)
{
    TQXBitBtn button;
    int clicks = 0;
    QObject::connect(&button, &TQXBitBtn::OnClick, [&] { ++clicks; });
    const QPoint p(5, 5);
    widgettest::Press(&button, p);
    widgettest::Release(&button, p);
    // Arrives instead of the second press. If it were not treated as a press, the release after it
    // would have nothing to complete and only one click would be counted.
    widgettest::DoubleClick(&button, p);
    widgettest::Release(&button, p);
    EXPECT_EQ(clicks, 2);
}

TEST(TQXBitBtn, PressedChangesOnlyTheBorder)
{
    TQXBitBtn button;
    button.setFont(PixelFont());
    QPalette pal = button.palette();
    // Pure black text lets Extent find the caption whatever the platform's palette is.
    pal.setColor(QPalette::ButtonText, Qt::black);
    button.setPalette(pal);
    button.SetCaption(QStringLiteral("确定"));
    button.SetGlyph(GlyphBitmap({Qt::red}));
    const QImage up = widgettest::RenderWidget(button);
    button.setDown(true);
    const QImage down = widgettest::RenderWidget(button);
    // Dark border and outline pixels could match black as well, so the caption is searched for
    // only 5 pixels in from each edge.
    const QRect inner = up.rect().adjusted(5, 5, -5, -5); // inside border and outlines
    // Equal extents mean that caption and picture do not shift when the button goes down.
    EXPECT_EQ(Extent(up, clBlack, inner), Extent(down, clBlack, inner));
    EXPECT_FALSE(Extent(up, clBlack, inner).isEmpty());
    EXPECT_EQ(Extent(up, clRed), Extent(down, clRed));
    EXPECT_FALSE(Extent(up, clRed).isEmpty());
    EXPECT_NE(PixelColor(up, 30, 1), PixelColor(down, 30, 1));
    // Outlines: the face's own, then the window frame around it; pressed in
    // the highlight colour.
    const TBorderShape& s = *button.BorderShape();
    // The modulo keeps the amount within 0 to 255. A border width of 22 gives 42 * 6 = 252, and 23
    // gives 43 * 6 = 258, which wraps to 2.
    EXPECT_EQ(PixelColor(up, 30, 0), DarkerColor(s.BorderColor(), ((s.BorderWidth() + 20) * 6) % 256));
    EXPECT_EQ(PixelColor(down, 30, 0), DarkerColor(clHighlight, ((s.BorderWidth() + 23) * 6) % 256));
}

TEST(TQXBitBtn, DefaultButtonGetsAHighlightFrame)
{
    TQXBitBtn button;
    button.SetDefault(true);
    // Outlines are on by default and would cover the highlight frame that is probed on row 0.
    button.BorderShape()->SetDrawLine(false);
    EXPECT_EQ(PixelColor(widgettest::RenderWidget(button), 30, 0), ColorToRGB(clHighlight));
    // With outlines the face's own lies one pixel in and the window-frame
    // outline covers the highlight frame on the client edge.
    button.BorderShape()->SetDrawLine(true);
    const QImage img = widgettest::RenderWidget(button);
    const TBorderShape& s = *button.BorderShape();
    EXPECT_EQ(PixelColor(img, 30, 0), ColorToRGB(clWindowFrame));
    EXPECT_EQ(PixelColor(img, 30, 1), DarkerColor(s.BorderColor(), ((s.BorderWidth() + 20) * 6) % 256));
}

TEST(TQXBitBtn, EscapeClicksTheCancelButtonAndHelpShowsHelp)
{
    QDialog dialog;
    auto* cancel = new TQXBitBtn(&dialog);
    cancel->SetKind(bkCancel);
    // The Escape key is handled by a QShortcut that is a child of the button and exists only while
    // Cancel is set.
    auto* escape = cancel->findChild<QShortcut*>();
    ASSERT_NE(escape, nullptr);
    EXPECT_EQ(escape->key(), QKeySequence(Qt::Key_Escape));
    dialog.show();
    // Emitted directly, because a real key press would depend on the test window being active.
    emit escape->activated();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), mrCancel);
    cancel->SetCancel(false);
    // Gone as soon as SetCancel returns. No event loop runs in between, so a deferred deletion
    // would fail here.
    EXPECT_EQ(cancel->findChild<QShortcut*>(), nullptr);

    // Help: no click event once a widget up the chain has help text.
    QWidget form;
    auto* help = new TQXBitBtn(&form);
    help->SetKind(bkHelp);
    int clicks = 0;
    QObject::connect(help, &TQXBitBtn::OnClick, [&] { ++clicks; });
    Click(help, QPoint(5, 5));
    EXPECT_EQ(clicks, 1); // nothing to show: a plain click
    // The help text is on the parent, not on the button. Once it exists, the click shows help and
    // the counter stays at 1.
    form.setWhatsThis(QStringLiteral("录入凭证的说明"));
    Click(help, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
}

TEST(TQXBitBtn, ActionLink)
{
    QWidget form;
    QAction action(QStringLiteral("审核"));
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
    auto* button = new TQXBitBtn(&form);
    button->SetAction(&action);
    EXPECT_EQ(button->Caption(), QStringLiteral("审核"));
    Click(button, QPoint(5, 5));
    EXPECT_EQ(triggered, 1);
    action.setVisible(false);
    // The form is never shown, so isVisible() would be false in any case; isHidden() tells that
    // the button itself was hidden.
    EXPECT_TRUE(button->isHidden());
    QPixmap icon(16, 16);
    icon.fill(Qt::blue);
    // The action's icon becomes the button's glyph, and a solid colour makes any inner pixel fit
    // to check that the contents came along.
    action.setIcon(QIcon(icon));
    EXPECT_EQ(button->Glyph().size(), QSize(16, 16));
    EXPECT_EQ(button->Glyph().pixelColor(3, 3), QColor(Qt::blue));
}
