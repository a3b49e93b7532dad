/*
 * Draws small bitmaps, gradients and trapezoids into images and checks single pixels or corner
 * points against values worked out by hand. Canvases filled with red show where nothing was drawn:
 * red left over means an untouched pixel. Target rectangles leave out their right and bottom
 * edges, which decides what the pixels next to a border must be. The last test takes its source
 * from a parent widget's painting instead of a bitmap.
 */
#include "controls/widgets/QXGrafx.h"

#include "WidgetTestUtil.h"

#include <gtest/gtest.h>

using namespace QXCommon;
using namespace QXGrafx;
using widgettest::PixelColor;

namespace {

QImage Filled(int w, int h, QColor c)
{
    // This format has no alpha, so transparency in these tests comes from the key colour passed to
    // a call and not from the image.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

} // namespace

TEST(QXGrafx, TransparentBitmapKeepsTheCanvasUnderTheTransparentColour)
{
    struct Case {
        TColor transparent;
        QColor other;
    };
    // Black as the transparent colour, and a colour that is not black.
    const Case cases[] = {{clBlack, Qt::green}, {clOlive, Qt::black}};
    for (const Case& c : cases) {
        QImage bitmap = Filled(4, 2, c.other);
        // The left half of the bitmap gets the key colour. Drawn unscaled at (2, 1), it covers
        // canvas columns 2 and 3, which must stay red, while columns 4 and 5 take the other
        // colour.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                bitmap.setPixelColor(x, y, ToQColor(c.transparent));
        QImage canvas = Filled(8, 4, Qt::red);
        QPainter p(&canvas);
        DrawTransparentBitmap(p, bitmap, TRect(2, 1, 6, 3), TRect(0, 0, 4, 2), c.transparent);
        // The call does not restore the painter's mode. A caller that goes on drawing with the
        // same painter has to set the mode again.
        EXPECT_EQ(p.compositionMode(), QPainter::RasterOp_SourceOrDestination);
        p.end();
        EXPECT_EQ(canvas.pixelColor(2, 1), QColor(Qt::red)) << c.transparent;
        EXPECT_EQ(canvas.pixelColor(3, 2), QColor(Qt::red));
        EXPECT_EQ(canvas.pixelColor(4, 1), c.other);
        EXPECT_EQ(canvas.pixelColor(5, 2), c.other);
        // Column 6 is the exclusive right edge of the target, so it is not drawn.
        EXPECT_EQ(canvas.pixelColor(6, 1), QColor(Qt::red));
    }
    // The masked copy leaves the same pixels out and the mode as it was.
    QImage bitmap = Filled(2, 2, Qt::blue);
    bitmap.setPixelColor(0, 0, ToQColor(clFuchsia));
    QImage canvas = Filled(4, 4, Qt::red);
    QPainter p(&canvas);
    // The 2 x 2 source fills 4 x 4 pixels, so the one keyed pixel leaves a red block from (0, 0)
    // to (1, 1).
    DrawFullTransparentBitmap(p, bitmap, TRect(0, 0, 4, 4), TRect(0, 0, 2, 2), clFuchsia);
    EXPECT_EQ(p.compositionMode(), QPainter::CompositionMode_SourceOver);
    p.end();
    EXPECT_EQ(canvas.pixelColor(1, 1), QColor(Qt::red)); // stretched two times
    EXPECT_EQ(canvas.pixelColor(2, 1), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(1, 2), QColor(Qt::blue));
}

TEST(QXGrafx, TilingCutsTheLastTiles)
{
    QImage tile = Filled(16, 16, Qt::green);
    for (int y = 0; y < 16; ++y)
        tile.setPixelColor(0, y, Qt::blue); // the first column marks each tile
    QImage canvas = Filled(60, 20, Qt::red);
    QPainter p(&canvas);
    // No tile pixel is red, so the whole tile is copied. 50 columns take three full tiles (48) and
    // 2 columns of a fourth.
    TileTransparentBitmap(p, tile, TRect(0, 0, 50, 16), clRed);
    p.end();
    for (int x : {0, 16, 32, 48})
        EXPECT_EQ(canvas.pixelColor(x, 5), QColor(Qt::blue)) << x;
    EXPECT_EQ(canvas.pixelColor(49, 5), QColor(Qt::green)); // 2 pixels of the fourth tile
    EXPECT_EQ(canvas.pixelColor(50, 5), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(5, 16), QColor(Qt::red));

    // Tiles on a grid anchored at the origin.
    QImage marked = Filled(16, 16, Qt::green);
    marked.setPixelColor(5, 5, Qt::blue);
    marked.setPixelColor(0, 0, Qt::yellow);
    QImage realized = Filled(40, 40, Qt::red);
    QPainter q(&realized);
    // The target starts at (5, 5), yet the pattern does not shift with it: canvas (5, 5) shows
    // tile pixel (5, 5), the next copy of it is at 16 + 5 = 21, and (16, 16) shows tile pixel (0,
    // 0).
    TileRealizedBitmap(q, marked, TRect(5, 5, 40, 40));
    // An empty rectangle must draw nothing; a tile drawn here would turn (4, 4) green.
    TileBitmap(q, marked, TRect(0, 0, 0, 0));
    q.end();
    EXPECT_EQ(realized.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(realized.pixelColor(21, 21), QColor(Qt::blue));
    EXPECT_EQ(realized.pixelColor(16, 16), QColor(Qt::yellow));
    EXPECT_EQ(realized.pixelColor(4, 4), QColor(Qt::red));
}

TEST(QXGrafx, FlipAndCentre)
{
    QImage img = Filled(3, 4, Qt::white);
    img.setPixelColor(1, 0, Qt::black);
    // The copy shares its data until FlipBitmap changes img, which then detaches, so the original
    // rows are kept.
    const QImage original = img;
    FlipBitmap(img);
    EXPECT_EQ(img.pixelColor(1, 3), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(1, 0), QColor(Qt::white));
    FlipBitmap(img);
    EXPECT_EQ(img, original);

    QImage canvas = Filled(20, 20, Qt::red);
    QPainter p(&canvas);
    // (20 - 6) / 2 = 7 and (20 - 4) / 2 = 8, so the bitmap covers columns 7 to 12 and rows 8 to 11
    // at its own size.
    CenterBitmap(p, Filled(6, 4, Qt::blue), TRect(0, 0, 20, 20));
    p.end();
    EXPECT_EQ(canvas.pixelColor(7, 8), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(12, 11), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(6, 8), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(13, 12), QColor(Qt::red));
}

TEST(QXGrafx, BlitsRepeatAndMirror)
{
    QImage dc = Filled(10, 7, Qt::white);
    dc.setPixelColor(0, 0, Qt::black);
    dc.setPixelColor(1, 1, Qt::blue);
    // The 2 x 2 block in the corner is the seed and is repeated over the area. The height of 7 is
    // odd, so the last row shows just the upper half of the block.
    BitFillBlit(dc, 0, 0, 10, 7, 2, 2);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(dc.pixelColor(x, y), QColor(x % 2 == 0 && y % 2 == 0 ? Qt::black : x % 2 && y % 2 ? Qt::blue : Qt::white))
                << x << "," << y;

    QImage box = Filled(5, 4, Qt::white);
    box.setPixelColor(0, 0, Qt::black);
    box.setPixelColor(2, 1, Qt::blue); // the middle column of an odd width
    // The upper left quarter is mirrored to the right and then down, or the reverse: column 0 goes
    // to column 4, row 0 to row 3 and row 1 to row 2. Column 2 is its own mirror image and must
    // survive.
    BoxBitMirrorBlit(box, 0, 0, 5, 4);
    for (QPoint p : {QPoint(0, 0), QPoint(4, 0), QPoint(0, 3), QPoint(4, 3)})
        EXPECT_EQ(box.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
    EXPECT_EQ(box.pixelColor(2, 1), QColor(Qt::blue));
    EXPECT_EQ(box.pixelColor(2, 2), QColor(Qt::blue));
}

TEST(QXGrafx, GradientsRunFromStartToStop)
{
    const TColor start = clBlack;
    const TColor stop = RGB(0, 0, 200);
    auto paint = [&](TGradientDirection d, int w, int h) {
        QImage img = Filled(w, h, Qt::red);
        QPainter p(&img);
        PaintGradient(p, TRect(0, 0, w, h), d, start, stop, 1);
        return img;
    };
    // Start and stop differ in blue alone, so this channel tells how far a gradient has run, from
    // 0 to 200.
    auto blue = [](const QImage& img, int x, int y) { return GetBValue(PixelColor(img, x, y)); };

    // With this direction the colour changes from row to row and is the same along a row.
    const QImage vertical = paint(gdHorizontalEnd, 30, 100);
    EXPECT_EQ(PixelColor(vertical, 15, 0), start);
    EXPECT_GE(blue(vertical, 15, 99), 195);
    for (int y = 1; y < 100; ++y)
        EXPECT_GE(blue(vertical, 15, y), blue(vertical, 15, y - 1));
    EXPECT_EQ(PixelColor(vertical, 0, 50), PixelColor(vertical, 29, 50)); // copied across

    // Here the colour changes from column to column, reaches the stop colour in the middle and
    // returns to the start colour at the right edge.
    const QImage centre = paint(gdVerticalCenter, 100, 20);
    EXPECT_EQ(PixelColor(centre, 0, 10), start);
    EXPECT_GE(blue(centre, 50, 10), 195);
    EXPECT_LE(blue(centre, 99, 10), 5);

    // Odd sizes give a single centre pixel, (20, 15), and the mirror partners are 40 - x and 30 -
    // y.
    const QImage square = paint(gdSquareBox, 41, 31);
    EXPECT_EQ(PixelColor(square, 0, 0), start);
    EXPECT_GE(blue(square, 20, 15), 150);
    for (int y = 0; y < 31; y += 3)
        for (int x = 0; x < 41; x += 4) {
            EXPECT_EQ(PixelColor(square, x, y), PixelColor(square, 40 - x, y));
            EXPECT_EQ(PixelColor(square, x, y), PixelColor(square, x, 30 - y));
        }
    // Smoothness merges steps into fewer bands.
    auto bands = [](const QImage& img) {
        int n = 1;
        // A band begins wherever a pixel in column 0 differs from the one above it; the first band
        // is counted by n = 1.
        for (int y = 1; y < img.height(); ++y)
            n += img.pixel(0, y) != img.pixel(0, y - 1);
        return n;
    };
    QImage smooth = Filled(10, 100, Qt::red);
    {
        // The inner scope ends the painter before the image is read.
        QPainter p(&smooth);
        PaintGradient(p, TRect(0, 0, 10, 100), gdHorizontalEnd, start, stop, 8);
    }
    EXPECT_LT(bands(smooth), bands(vertical) / 4);

    // Up runs from the bottom left corner to the top right one, down from the top left to the
    // bottom right.
    const QImage up = paint(gdDiagonalUp, 40, 40);
    EXPECT_EQ(PixelColor(up, 0, 39), start);
    EXPECT_GE(blue(up, 39, 0), 180);
    const QImage down = paint(gdDiagonalDown, 40, 40);
    EXPECT_EQ(PixelColor(down, 0, 0), start);
    EXPECT_GE(blue(down, 39, 39), 180);
    const QImage solid = [&] {
        QImage img = Filled(5, 5, Qt::red);
        QPainter p(&img);
        PaintGradient(p, TRect(0, 0, 5, 5), gdDiagonalUp, clTeal, clTeal, 1);
        return img;
    }();
    EXPECT_EQ(PixelColor(solid, 4, 4), clTeal);
}

TEST(QXGrafx, Trapezoids)
{
    TTrap t;
    // Corners are listed clockwise from the top left. The wanted length of 200 exceeds the side of
    // 100, so the side is not shortened.
    SetTrapezoid(t, TRect(0, 0, 100, 20), 200, tsCenter, dirUp, tdLargeToSmall);
    EXPECT_EQ(t, (TTrap{QPoint(0, 0), QPoint(100, 0), QPoint(100, 20), QPoint(0, 20)})); // a rectangle
    // The short side is centred at the top: (100 - 40) / 2 = 30, up to 30 + 40 = 70.
    SetTrapezoid(t, TRect(0, 0, 100, 20), 40, tsCenter, dirUp, tdLargeToSmall);
    EXPECT_EQ(t, (TTrap{QPoint(30, 0), QPoint(70, 0), QPoint(100, 20), QPoint(0, 20)}));
    SetTrapezoid(t, TRect(0, 0, 100, 20), 40, tsRight, dirUp, tdSmallToLarge);
    EXPECT_EQ(t, (TTrap{QPoint(0, 0), QPoint(100, 0), QPoint(100, 20), QPoint(60, 20)}));
    // For dirRight the parallel sides are the vertical ones, and tsLeft puts the short one at the
    // upper end, from 0 to 40.
    SetTrapezoid(t, TRect(0, 0, 20, 100), 40, tsLeft, dirRight, tdLargeToSmall);
    EXPECT_EQ(t, (TTrap{QPoint(0, 0), QPoint(20, 0), QPoint(20, 40), QPoint(0, 100)}));

    TTrap cut;
    // The slanted edges are cut at x = 10 and x = 90. The upper one rises by 0.5 a column, giving
    // 5 and 45; the lower one falls by 0.4, giving 100 - 4 = 96 and 100 - 36 = 64.
    AdjustTrapezoid(TTrap{QPoint(0, 0), QPoint(100, 50), QPoint(100, 60), QPoint(0, 100)}, TRect(10, 0, 90, 100),
                    dirRight, cut);
    EXPECT_EQ(cut, (TTrap{QPoint(10, 5), QPoint(90, 45), QPoint(90, 64), QPoint(10, 96)}));
    QPoint p;
    Intersect(QPoint(0, 0), QPoint(3, 10), QPoint(0, 5), p, dirDown);
    EXPECT_EQ(p, QPoint(1, 5)); // 1.5 truncated
    Intersect(QPoint(4, 0), QPoint(4, 10), QPoint(9, 0), p, dirLeft); // vertical line: no division by zero
    EXPECT_EQ(p, QPoint(9, 0));

    // Starts from the last trapezoid set above; each corner moves outwards by 2 in both x and y.
    InflateTrapezoid(t, 2);
    EXPECT_EQ(t, (TTrap{QPoint(-2, -2), QPoint(22, -2), QPoint(22, 42), QPoint(-2, 102)}));

    const QImage img = widgettest::Draw(12, 12, [](QPainter& q) {
        DrawTrapezoidBorder(q, TTrap{QPoint(0, 0), QPoint(12, 0), QPoint(12, 12), QPoint(0, 12)}, bsRaised, 1);
    });
    EXPECT_EQ(PixelColor(img, 5, 0), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(PixelColor(img, 0, 5), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(PixelColor(img, 11, 5), ColorToRGB(clBtnShadow));
    EXPECT_EQ(PixelColor(img, 5, 11), ColorToRGB(clBtnShadow));
}

namespace {

class PaintedParent : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::green);
        p.fillRect(30, 20, 5, 5, Qt::blue);
    }
};

} // namespace

TEST(QXGrafx, ParentImageUnderAControl)
{
    PaintedParent parent;
    parent.resize(100, 100);
    QWidget control(&parent);
    // The control starts 2 pixels left of and above the parent's blue square at (30, 20), so the
    // square covers 2 to 6 in the control's coordinates.
    control.setGeometry(28, 18, 20, 20);
    QImage canvas = Filled(20, 20, Qt::red);
    QPainter p(&canvas);
    DrawParentImage(&control, p);
    p.end();
    EXPECT_EQ(canvas.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(canvas.pixelColor(2, 2), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(6, 6), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(7, 7), QColor(Qt::green));

    QWidget orphan;
    QImage untouched = Filled(5, 5, Qt::red);
    QPainter q(&untouched);
    // Without a parent there is nothing to copy, and the canvas must stay as it was.
    DrawParentImage(&orphan, q);
    q.end();
    EXPECT_EQ(untouched, Filled(5, 5, Qt::red));
}
