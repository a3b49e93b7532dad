/*
 * Draws bitmaps with a transparent colour, tiles and centres them, paints gradients, builds and
 * frames trapezoids, and draws a parent's background behind a control. PaintGradient works in an
 * off-screen image: for straight and box gradients a fill function draws a strip or one quarter,
 * and a copy helper then spreads that piece over the rest, so the fill must come first. Diagonal
 * gradients are painted whole. Trapezoids are four corners, clockwise from the top left, and the
 * functions that adjust, inflate or frame them rely on that order.
 */
#include "controls/widgets/QXGrafx.h"

#include "controls/widgets/QXExtCtrls.h"

#include <QPolygon>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace QXCommon;

namespace QXGrafx {

namespace {

// The source part stretched into a w x h opaque bitmap; see-through pixels
// of the source take the transparent colour.
QImage StretchedPart(const QImage& bitmap, const TRect& source, int w, int h, TColor transparentColor)
{
    QImage part(w, h, QImage::Format_RGB32);
    part.fill(ToQColor(transparentColor));
    QPainter p(&part);
    // No smooth transform hint is set, so stretching repeats or drops whole pixels and the
    // callers' exact comparison with the key colour still works; blended pixels would miss it.
    p.drawImage(QRect(0, 0, w, h), bitmap, source.ToQRect());
    return part;
}

// Remainder in 0 to b - 1 for a positive b, also left of or above the origin: Mod(-3, 8) is 5,
// where % gives -3.
int Mod(int a, int b)
{
    const int m = a % b;
    return m < 0 ? m + b : m;
}

// The painter's composition mode for the span of one scope.
class ModeScope {
public:
    ModeScope(QPainter& p, QPainter::CompositionMode mode) : m_p(p), m_saved(p.compositionMode())
    {
        p.setCompositionMode(mode);
    }
    ~ModeScope() { m_p.setCompositionMode(m_saved); }

private:
    QPainter& m_p;
    QPainter::CompositionMode m_saved;
};

} // namespace

// Works in two passes. AND with the mask keeps the canvas under white, see-through pixels and
// clears it to black under the others; OR then adds the colours, which are black where
// see-through. An opaque 0xFF8000 over 0x3366CC goes to 0 and then to 0xFF8000, while a key pixel
// leaves 0x3366CC as it was.
void DrawTransparentBitmap(QPainter& canvas, const QImage& bitmap, const TRect& dest, const TRect& source,
                           TColor transparentColor)
{
    const int w = dest.Width();
    const int h = dest.Height();
    if (w <= 0 || h <= 0 || bitmap.isNull())
        return;
    QImage colour = StretchedPart(bitmap, source, w, h, transparentColor);
    const QRgb key = ToQColor(transparentColor).rgb();
    QImage mask(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* c = reinterpret_cast<QRgb*>(colour.scanLine(y));
        auto* m = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const bool transparent = c[x] == key;
            m[x] = transparent ? 0xFFFFFFFFu : 0xFF000000u;
            if (transparent)
                c[x] = 0xFF000000u;
        }
    }
    canvas.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    canvas.drawImage(dest.TopLeft(), mask);
    canvas.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    canvas.drawImage(dest.TopLeft(), colour);
}

void DrawFullTransparentBitmap(QPainter& canvas, const QImage& bitmap, const TRect& dest, const TRect& source,
                               TColor transparentColor)
{
    const int w = dest.Width();
    const int h = dest.Height();
    if (w <= 0 || h <= 0 || bitmap.isNull())
        return;
    // RGB32 has no alpha channel, so the part is converted before key pixels can be set to 0,
    // fully transparent; the other pixels keep full alpha and cover the canvas.
    QImage part = StretchedPart(bitmap, source, w, h, transparentColor).convertToFormat(QImage::Format_ARGB32);
    const QRgb key = ToQColor(transparentColor).rgb();
    for (int y = 0; y < h; ++y) {
        auto* c = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < w; ++x)
            if (c[x] == key)
                c[x] = 0;
    }
    ModeScope mode(canvas, QPainter::CompositionMode_SourceOver);
    canvas.drawImage(dest.TopLeft(), part);
}

void StretchTransparentBitmap(QPainter& canvas, const QImage& bitmap, const TRect& rect, TColor transparentColor)
{
    DrawTransparentBitmap(canvas, bitmap, rect, TRect(0, 0, bitmap.width(), bitmap.height()), transparentColor);
}

void TileTransparentBitmap(QPainter& canvas, const QImage& bitmap, const TRect& rect, TColor transparentColor)
{
    const int bw = bitmap.width();
    const int bh = bitmap.height();
    if (bw <= 0 || bh <= 0)
        return;
    for (int y = rect.Top; y < rect.Bottom; y += bh) {
        // Source and target are cut to the same size, so an edge tile is cropped, not squeezed: a
        // bitmap 16 high in a height of 40 gives tiles of 16, 16 and 8.
        const int th = std::min(bh, rect.Bottom - y);
        for (int x = rect.Left; x < rect.Right; x += bw) {
            const int tw = std::min(bw, rect.Right - x);
            DrawTransparentBitmap(canvas, bitmap, TRect(x, y, x + tw, y + th), TRect(0, 0, tw, th), transparentColor);
        }
    }
}

void TileBitmap(QPainter& canvas, const QImage& bitmap, const TRect& rect)
{
    const int bw = bitmap.width();
    const int bh = bitmap.height();
    if (bw <= 0 || bh <= 0)
        return;
    for (int y = rect.Top; y < rect.Bottom; y += bh) {
        const int th = std::min(bh, rect.Bottom - y);
        for (int x = rect.Left; x < rect.Right; x += bw)
            canvas.drawImage(QPoint(x, y), bitmap, QRect(0, 0, std::min(bw, rect.Right - x), th));
    }
}

// The pattern is anchored to the canvas origin, not to the rectangle, so neighbouring rectangles
// continue each other. With a bitmap 8 wide and a rectangle from 5 to 20 the columns are 5 to 8
// (source offset 5), 8 to 16 and 16 to 20.
void TileRealizedBitmap(QPainter& canvas, const QImage& bitmap, const TRect& rect)
{
    const int bw = bitmap.width();
    const int bh = bitmap.height();
    if (bw <= 0 || bh <= 0)
        return;
    for (int y = rect.Top; y < rect.Bottom;) {
        const int sy = Mod(y, bh);
        const int th = std::min(bh - sy, rect.Bottom - y);
        for (int x = rect.Left; x < rect.Right;) {
            const int sx = Mod(x, bw);
            const int tw = std::min(bw - sx, rect.Right - x);
            canvas.drawImage(QPoint(x, y), bitmap, QRect(sx, sy, tw, th));
            x += tw;
        }
        y += th;
    }
}

void CenterBitmap(QPainter& canvas, const QImage& bitmap, const TRect& rect)
{
    const int W = rect.Width(), H = rect.Height();
    const int w = bitmap.width(), h = bitmap.height();
    QRect source;
    if (h / 2 < H / 2) {
        source.setTop(0);
        source.setHeight(h);
    } else {
        source.setTop(h / 2 - H / 2);
        source.setHeight(H);
    }
    if (w / 2 < W / 2) {
        source.setLeft(0);
        source.setWidth(w);
    } else {
        source.setLeft(w / 2 - W / 2);
        source.setWidth(W);
    }
    const TRect dest(std::max(rect.Left, W / 2 - w / 2), std::max(rect.Top, H / 2 - h / 2),
                     std::min(rect.Right, W / 2 + w / 2), std::min(rect.Bottom, H / 2 + h / 2));
    if (dest.IsEmpty() || source.isEmpty())
        return;
    canvas.drawImage(dest.ToQRect(), bitmap, source);
}

void StretchBitmap(QPainter& canvas, const QImage& bitmap, const TRect& rect)
{
    if (rect.IsEmpty() || bitmap.isNull())
        return;
    canvas.drawImage(rect.ToQRect(), bitmap);
}

void FlipBitmap(QImage& bitmap)
{
    bitmap = bitmap.mirrored(false, true);
}

// Spreads a block already drawn at x, y by copying what is done so far, first down and then, at
// full height, to the right. From 8 to a width of 100 it grows to 16, 32, 64 and 100 in four
// copies. A start size of 0 would never grow, hence the early return.
void BitFillBlit(QImage& dc, int x, int y, int width, int height, int initialWidth, int initialHeight,
                 QPainter::CompositionMode rop)
{
    if (initialWidth <= 0 || initialHeight <= 0)
        return;
    for (int done = initialHeight; done < height;) {
        const int n = std::min(done, height - done);
        const QImage block = dc.copy(x, y, initialWidth, n);
        QPainter p(&dc);
        p.setCompositionMode(rop);
        p.drawImage(QPoint(x, y + done), block);
        done += n;
    }
    for (int done = initialWidth; done < width;) {
        const int n = std::min(done, width - done);
        const QImage block = dc.copy(x, y, n, height);
        QPainter p(&dc);
        p.setCompositionMode(rop);
        p.drawImage(QPoint(x + done, y), block);
        done += n;
    }
}

// Needs the upper left quarter drawn, including the middle row and column of odd sizes. The top
// half goes down first, so that the left half is complete when it is mirrored to the right. At a
// height of 41, rows 0 to 19 fill 40 down to 21 and row 20 stays.
void BoxBitMirrorBlit(QImage& dc, int x, int y, int width, int height, QPainter::CompositionMode rop)
{
    const int hh = height / 2;
    if (hh > 0) {
        const QImage top = dc.copy(x, y, width, hh).mirrored(false, true);
        QPainter p(&dc);
        p.setCompositionMode(rop);
        p.drawImage(QPoint(x, y + height - hh), top);
    }
    const int hw = width / 2;
    if (hw > 0) {
        const QImage left = dc.copy(x, y, hw, height).mirrored(true, false);
        QPainter p(&dc);
        p.setCompositionMode(rop);
        p.drawImage(QPoint(x + width - hw, y), left);
    }
}

namespace {

// How many steps of a different colour a band may swallow: 1 gives 0, 8 gives 7, 9 jumps to 28 and
// 128 gives 1, so above 8 a larger value never gives coarser bands. Values below 1 give 0.
int MergeLimit(int smoothness)
{
    const int m = smoothness <= 8 ? smoothness - 1 : 255 / smoothness;
    return std::max(m, 0);
}

// Colours of a gradient of n steps from one colour to the other, each
// component stepped in 16.16 fixed point.
class Ramp {
public:
    Ramp(TColor from, TColor to, int steps)
    {
        const TColor a = ColorToRGB(from);
        const TColor b = ColorToRGB(to);
        const int ca[3] = {GetRValue(a), GetGValue(a), GetBValue(a)};
        const int cb[3] = {GetRValue(b), GetGValue(b), GetBValue(b)};
        for (int i = 0; i < 3; ++i) {
            m_start[i] = qint64(ca[i]) << 16;
            // The division is by steps, not steps - 1, so the last step stays short of the end
            // colour: 0 to 100 in 4 steps gives 0, 25, 50, 75.
            m_delta[i] = steps > 0 ? ((qint64(cb[i]) - ca[i]) << 16) / steps : 0;
        }
    }
    TColor At(int step) const
    {
        return RGB(int((m_start[0] + step * m_delta[0]) >> 16), int((m_start[1] + step * m_delta[1]) >> 16),
                   int((m_start[2] + step * m_delta[2]) >> 16));
    }

private:
    qint64 m_start[3];
    qint64 m_delta[3];
};

// Calls paint(first, end, colour) for each band of merged steps.
template <typename Paint>
void ForEachBand(const Ramp& ramp, int steps, int smoothness, Paint paint)
{
    const int limit = MergeLimit(smoothness);
    for (int s = 0; s < steps;) {
        const TColor c = ramp.At(s);
        int e = s + 1;
        int merged = 0;
        while (e < steps) {
            // Compares with the band's first colour, not with the previous step. When each step
            // has a new colour and the limit is 2, 10 steps split into 0-3, 3-6, 6-9 and 9-10,
            // ends exclusive.
            if (ramp.At(e) != c) {
                if (merged == limit)
                    break;
                ++merged;
            }
            ++e;
        }
        paint(s, e, c);
        s = e;
    }
}

} // namespace

// Draws just a strip of the given thickness from the image's origin; vertical means that the
// colour changes downwards. A turn point strictly inside the length gives two runs, there and
// back; otherwise, as with 0, it is a single run.
void FillGrad(QImage& dc, bool vertical, int thickness, int turnPoint, int smoothness, TColor color1, TColor color2,
              int length)
{
    QPainter p(&dc);
    auto pass = [&](int from, int to, TColor a, TColor b) {
        const int steps = to - from;
        if (steps <= 0)
            return;
        ForEachBand(Ramp(a, b, steps), steps, smoothness, [&](int s, int e, TColor c) {
            const QRect r = vertical ? QRect(0, from + s, thickness, e - s) : QRect(from + s, 0, e - s, thickness);
            p.fillRect(r, ToQColor(c));
        });
    };
    if (turnPoint > 0 && turnPoint < length) {
        pass(0, turnPoint, color1, color2);
        pass(turnPoint, length, color2, color1);
    } else {
        pass(0, length, color1, color2);
    }
}

// Draws the upper left quarter as nested rectangles that share its inner corner, each later one
// over the one before. For 100 x 60 with insetX 25 the quarter is 50 x 30, lx 25, ly 30 and steps
// 30; a band from step 15 starts at 12, 15.
void FillGradRect(QImage& dc, int width, int height, int smoothness, TColor color1, TColor color2, int insetY,
                  int insetX)
{
    const int qw = (width + 1) / 2;
    const int qh = (height + 1) / 2;
    if (qw <= 0 || qh <= 0)
        return;
    const int lx = std::max(qw - insetX, 0);
    const int ly = std::max(qh - insetY, 0);
    const int steps = std::max(lx, ly);
    QPainter p(&dc);
    if (steps == 0) {
        p.fillRect(QRect(0, 0, qw, qh), ToQColor(color1));
        return;
    }
    ForEachBand(Ramp(color1, color2, steps), steps, smoothness, [&](int s, int, TColor c) {
        const int left = int(qint64(s) * lx / steps);
        const int top = int(qint64(s) * ly / steps);
        p.fillRect(QRect(QPoint(left, top), QPoint(qw - 1, qh - 1)), ToQColor(c));
    });
}

// The sign of width chooses the starting corner: positive begins at the bottom left, negative at
// the top left. The step count is the length of the diagonal plus one, so 30 x 40 gives 51.
void FillGradDiag(QImage& dc, int width, int height, int smoothness, TColor color1, TColor color2)
{
    const bool up = width > 0;
    const int W = std::abs(width);
    const int H = height;
    if (W == 0 || H <= 0)
        return;
    const int steps = int(std::trunc(std::sqrt(double(W) * W + double(H) * H))) + 1;
    QPainter p(&dc);
    p.setPen(Qt::NoPen);
    p.fillRect(QRect(0, 0, W, H), ToQColor(color1));
    // Band boundaries are the lines x / W + y' / H = t for t in [0, 2], y'
    // measured from the starting corner's edge.
    ForEachBand(Ramp(color1, color2, steps), steps, smoothness, [&](int s, int e, TColor c) {
        const double t0 = 2.0 * s / steps;
        const double t1 = 2.0 * e / steps;
        auto pt = [&](double x, double yFromEdge) {
            return QPointF(x, up ? H - yFromEdge : yFromEdge);
        };
        // Each band is the strip between the lines for t0 and t1. Past t = 1 the corners lie
        // outside the image and the painter clips them.
        const QPointF poly[4] = {pt(t0 * W, 0), pt(t1 * W, 0), pt(0, t1 * H), pt(0, t0 * H)};
        p.setBrush(ToQColor(c));
        p.drawPolygon(poly, 4);
    });
}

void PaintGradient(QPainter& canvas, const TRect& rect, TGradientDirection direction, TColor startColor,
                   TColor stopColor, TSmoothFactor smoothness)
{
    const int W = rect.Width();
    const int H = rect.Height();
    if (W <= 0 || H <= 0)
        return;
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(ToQColor(startColor));
    switch (direction) {
    case gdDiagonalUp:
    case gdDiagonalDown:
        if (ColorToRGB(startColor) == ColorToRGB(stopColor))
            break;
        FillGradDiag(image, direction == gdDiagonalUp ? W : -W, H, smoothness, startColor, stopColor);
        break;
    case gdHorizontalEnd:
    case gdHorizontalCenter:
        // A strip 8 pixels wide is drawn and then copied across. In an image narrower than 8 the
        // strip is clipped and the copy has nothing to add.
        FillGrad(image, true, 8, direction == gdHorizontalCenter ? H / 2 : 0, smoothness, startColor, stopColor, H);
        BitFillBlit(image, 0, 0, W, H, 8, H);
        break;
    case gdVerticalEnd:
    case gdVerticalCenter:
        FillGrad(image, false, 8, direction == gdVerticalCenter ? W / 2 : 0, smoothness, startColor, stopColor, W);
        BitFillBlit(image, 0, 0, W, H, W, 8);
        break;
    case gdHorizontalBox:
        FillGradRect(image, W, H, smoothness, startColor, stopColor, 0, W / 4);
        BoxBitMirrorBlit(image, 0, 0, W, H);
        break;
    case gdVerticalBox:
        FillGradRect(image, W, H, smoothness, startColor, stopColor, H / 4, 0);
        BoxBitMirrorBlit(image, 0, 0, W, H);
        break;
    case gdSquareBox:
        FillGradRect(image, W, H, smoothness, startColor, stopColor, 0, 0);
        BoxBitMirrorBlit(image, 0, 0, W, H);
        break;
    case gdBigSquareBox:
        FillGradRect(image, W, H, smoothness, startColor, stopColor, H / 4, W / 4);
        BoxBitMirrorBlit(image, 0, 0, W, H);
        break;
    }
    canvas.drawImage(rect.TopLeft(), image);
}

// d is the length of the short side, at most that of its edge, and e its shift along the edge.
// Bounds of 100 x 40 at 0, 0 with size 60, tsCenter, dirUp and tdLargeToSmall give d 60 and e 20:
// the top runs from 20 to 80, the bottom from 0 to 100.
void SetTrapezoid(TTrap& trap, const TRect& bounds, int size, TTrapShape shape, TDirection direction,
                  TTrapDirect trapDirect)
{
    const int L = bounds.Left, T = bounds.Top, R = bounds.Right, B = bounds.Bottom;
    auto offset = [shape](int e) { return shape == tsLeft ? 0 : shape == tsCenter ? e / 2 : e; };
    if (direction == dirUp || direction == dirDown) {
        const int d = std::min(bounds.Width(), size);
        const int e = offset(bounds.Width() - d);
        const bool shortTop = (trapDirect == tdLargeToSmall && direction == dirUp) ||
                              (trapDirect == tdSmallToLarge && direction == dirDown);
        if (shortTop)
            trap = {QPoint(L + e, T), QPoint(L + e + d, T), QPoint(R, B), QPoint(L, B)};
        else
            trap = {QPoint(L, T), QPoint(R, T), QPoint(L + e + d, B), QPoint(L + e, B)};
    } else {
        const int d = std::min(bounds.Height(), size);
        const int e = offset(bounds.Height() - d);
        const bool shortRight = (trapDirect == tdLargeToSmall && direction == dirRight) ||
                                (trapDirect == tdSmallToLarge && direction == dirLeft);
        if (shortRight)
            trap = {QPoint(L, T), QPoint(R, T + e), QPoint(R, T + e + d), QPoint(L, B)};
        else
            trap = {QPoint(L, T + e), QPoint(R, T), QPoint(R, B), QPoint(L, T + e + d)};
    }
}

// Evaluates the line through p1 and p2 at p3's x for left and right, else at p3's y; p3's other
// coordinate is ignored. From 20, 0 to 0, 40 at y 10 it gives x 15. Where the divisor would be
// zero, p1's coordinate is taken.
void Intersect(QPoint p1, QPoint p2, QPoint p3, QPoint& result, TDirection direction)
{
    if (direction == dirLeft || direction == dirRight) {
        const int x = p3.x();
        const int dx = p2.x() - p1.x();
        const double y = dx == 0 ? p1.y() : p1.y() + double(p2.y() - p1.y()) * (x - p1.x()) / dx;
        result = QPoint(x, int(std::trunc(y)));
    } else {
        const int y = p3.y();
        const int dy = p2.y() - p1.y();
        const double x = dy == 0 ? p1.x() : p1.x() + double(p2.x() - p1.x()) * (y - p1.y()) / dy;
        result = QPoint(int(std::trunc(x)), y);
    }
}

void AdjustTrapezoid(const TTrap& trap, const TRect& bounds, TDirection direction, TTrap& result)
{
    // The result is built in a copy, so trap and result may be the same object: corners still to
    // be read are not overwritten.
    TTrap r = trap;
    if (direction == dirLeft || direction == dirRight) {
        Intersect(trap[0], trap[1], QPoint(bounds.Left, 0), r[0], direction);
        Intersect(trap[0], trap[1], QPoint(bounds.Right, 0), r[1], direction);
        Intersect(trap[3], trap[2], QPoint(bounds.Left, 0), r[3], direction);
        Intersect(trap[3], trap[2], QPoint(bounds.Right, 0), r[2], direction);
    } else {
        Intersect(trap[0], trap[3], QPoint(0, bounds.Top), r[0], direction);
        Intersect(trap[1], trap[2], QPoint(0, bounds.Top), r[1], direction);
        Intersect(trap[0], trap[3], QPoint(0, bounds.Bottom), r[3], direction);
        Intersect(trap[1], trap[2], QPoint(0, bounds.Bottom), r[2], direction);
    }
    result = r;
}

void InflateTrapezoid(TTrap& trap, int n)
{
    trap[0] += QPoint(-n, -n);
    trap[1] += QPoint(n, -n);
    trap[2] += QPoint(n, n);
    trap[3] += QPoint(-n, n);
}

void DrawTrapezoidBorder(QPainter& canvas, const TTrap& trap, TTrapBevelStyle style, int width)
{
    QPen pen = canvas.pen();
    pen.setWidth(1);
    canvas.setPen(pen);
    const TColor lr = style == bsLowered ? clBtnHighlight : clBtnShadow;
    const TColor ul = style == bsLowered ? clBtnShadow : clBtnHighlight;
    const QPoint P0 = trap[0], P1 = trap[1], P2 = trap[2], P3 = trap[3];
    for (int i = 0; i < width; ++i) {
        // Each ring lies one pixel further in. Right and bottom coordinates lose one more, since
        // they lie just past the shape: a corner P2 at 100, 40 is drawn at 99, 39 and then at 98,
        // 38.
        const QPoint a(P1.x() - i - 1, P1.y() + i);
        const QPoint b(P2.x() - i - 1, P2.y() - i - 1);
        const QPoint c(P3.x() + i, P3.y() - i - 1);
        const QPoint d(P0.x() + i, P0.y() + i);
        SetPenColor(canvas, lr);
        DrawLine(canvas, a, b);
        DrawLine(canvas, b, c);
        SetPenColor(canvas, ul);
        DrawLine(canvas, c, d);
        DrawLine(canvas, d, a);
    }
}

void DrawParentImage(const QWidget* control, QPainter& canvas, bool invalidateParent)
{
    QWidget* parent = control ? control->parentWidget() : nullptr;
    if (!parent)
        return;
    canvas.save();
    // The canvas uses the control's coordinates, so the parent's area starts at minus the
    // control's position: -30, -10 for a control at 30, 10.
    canvas.setClipRect(QRect(-control->pos(), parent->size()), Qt::IntersectClip);
    // Without the DrawChildren flag the parent paints itself alone, so the control is not rendered
    // into its own background, which would recurse.
    parent->render(&canvas, QPoint(0, 0), QRegion(control->geometry()), QWidget::DrawWindowBackground);
    canvas.restore();
    if (invalidateParent && !parent->isWindow() && !qobject_cast<TQXCustomPanel*>(parent))
        parent->update();
}

} // namespace QXGrafx
