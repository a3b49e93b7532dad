/*
 * Holds the drawing and utility routines that the widgets share. Colours may be system colours, so
 * nearly all drawing passes through ColorToRGB or ToQColor, which look them up in the application
 * palette at the moment of use. The border routines build on one another: DrawLine paints single
 * lines without their end point, DrawSides and OffsetLine turn these into edges, and the bevel and
 * band routines stack the edges. Many of them return the rectangle left inside, to be passed to
 * the next call. The rest covers text measuring, window centring, calendar arithmetic, bars,
 * arrows and shadows. Apart from one constant string there is no shared state, but several
 * routines leave the painter's pen changed.
 */
#include "controls/widgets/QXCommon.h"

#include "controls/widgets/ImageList.h"
#include "platform/core/Errors.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPolygon>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace QXCommon {

namespace {

int RoundEven(double value)
{
    // With the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4. A plain cast would cut the fraction off instead.
    return int(std::nearbyint(value));
}

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

QPalette::ColorRole RoleOf(int index, QPalette::ColorGroup& group)
{
    // Set before the switch so that group has a value on every path; callers pass it in
    // uninitialised. The two grey text indexes replace it with the disabled group.
    group = QPalette::Active;
    switch (index) {
    case 0x00: // scroll bar
    case 0x0F: // button face
    case 0x1E: // menu bar
        return QPalette::Button;
    case 0x10:
        return QPalette::Dark;
    case 0x14:
        return QPalette::Light;
    case 0x15: // 3D dark shadow
    case 0x06: // window frame
        return QPalette::Shadow;
    case 0x16:
        return QPalette::Midlight;
    case 0x12: // button text
    case 0x09: // caption text
        return QPalette::ButtonText;
    case 0x05:
        return QPalette::Base;
    case 0x08:
        return QPalette::Text;
    case 0x0D: // highlight
    case 0x1D: // menu highlight
    case 0x02: // active caption
    case 0x1B: // gradient of the active caption
        return QPalette::Highlight;
    case 0x0E:
        return QPalette::HighlightedText;
    case 0x1A:
        return QPalette::Link;
    case 0x11: // grey text
    case 0x13: // inactive caption text
        group = QPalette::Disabled;
        return QPalette::Text;
    case 0x18:
        return QPalette::ToolTipBase;
    case 0x17:
        return QPalette::ToolTipText;
    case 0x07:
        return QPalette::WindowText;
    default:
        return QPalette::Window;
    }
}

// The DrawText flags in Qt's terms (the calculate flag aside).
int QtTextFlags(unsigned flags)
{
    int qf = Qt::TextIncludeTrailingSpaces;
    if (flags & dtCenter)
        qf |= Qt::AlignHCenter;
    else if (flags & dtRight)
        qf |= Qt::AlignRight;
    else
        qf |= Qt::AlignLeft;
    // Vertical centring and bottom alignment count for single-line text alone, as with the
    // DrawText function of Windows. Without dtSingleLine the text starts at the top even if
    // dtVCenter is set.
    if ((flags & dtSingleLine) && (flags & dtVCenter))
        qf |= Qt::AlignVCenter;
    else if ((flags & dtSingleLine) && (flags & dtBottom))
        qf |= Qt::AlignBottom;
    else
        qf |= Qt::AlignTop;
    if (flags & dtSingleLine)
        qf |= Qt::TextSingleLine;
    else if (flags & dtWordBreak)
        qf |= Qt::TextWordWrap;
    if (flags & dtExpandTabs)
        qf |= Qt::TextExpandTabs;
    if (flags & dtNoClip)
        qf |= Qt::TextDontClip;
    if (!(flags & dtNoPrefix))
        qf |= Qt::TextShowMnemonic;
    return qf;
}

// The text as it shows: "&&" as "&", the "&" of an accelerator left out.
QString WithoutPrefixes(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips one "&" and copies whatever follows it, so "&File" gives "File" and "R && D" gives
        // "R & D". The length test keeps a lone "&" at the end of the text as an ordinary
        // character.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

TRect MeasureWith(const QFontMetrics& fm, const QString& text, const TRect& rect, unsigned flags)
{
    TRect result = rect;
    // The result starts as an empty rectangle at the top left corner of rect. Empty text returns
    // it as it is, with a height of zero and not of one line.
    result.Right = rect.Left;
    result.Bottom = rect.Top;
    if (text.isEmpty())
        return result;
    const bool wrap = (flags & dtWordBreak) && !(flags & dtSingleLine);
    if (wrap) {
        // Alignment is taken out because a centred or right-aligned text would be placed relative
        // to the very tall rectangle below; only the size is wanted. The width is at least 1, and
        // INT_MAX / 4 leaves room for additions without overflow.
        const int qf = QtTextFlags(flags & ~unsigned(dtCenter | dtRight | dtVCenter | dtBottom));
        const QRect r = fm.boundingRect(QRect(rect.Left, rect.Top, std::max(rect.Width(), 1), INT_MAX / 4), qf, text);
        result.Right = rect.Left + r.width();
        result.Bottom = rect.Top + r.height();
        return result;
    }
    // Whole advances per line, as the text is laid out when drawn.
    const QString shown = flags & dtNoPrefix ? text : WithoutPrefixes(text);
    // In single-line mode a line break becomes a space, so the list holds one entry and the height
    // below comes to one line.
    const QStringList lines =
        flags & dtSingleLine ? QStringList{QString(shown).replace(u'\n', u' ')} : shown.split(u'\n');
    int width = 0;
    for (const QString& line : lines) {
        const bool tabs = (flags & dtExpandTabs) && line.contains(u'\t');
        const int w = tabs ? fm.boundingRect(QRect(0, 0, INT_MAX / 4, INT_MAX / 4),
                                             Qt::TextExpandTabs | Qt::TextIncludeTrailingSpaces, line)
                                 .width()
                           : fm.horizontalAdvance(line);
        width = std::max(width, w);
    }
    result.Right = rect.Left + width;
    // The first line counts with the font height and each further one with the line spacing. With
    // a height of 15 and a spacing of 17, three lines take 15 + 2 * 17 = 49.
    result.Bottom = rect.Top + fm.height() + int(lines.size() - 1) * fm.lineSpacing();
    return result;
}

void FillPixelRun(QPainter& canvas, int x0, int y0, int x1, int y1, const QColor& color)
{
    // Both end points belong to the run, because a QRect built from two points includes them. The
    // min and max let a run go leftwards or upwards; without them the rectangle would be empty.
    canvas.fillRect(QRect(QPoint(std::min(x0, x1), std::min(y0, y1)), QPoint(std::max(x0, x1), std::max(y0, y1))),
                    color);
}

} // namespace

// ---- Colour values ------------------------------------------------------------

TColor ColorToRGB(TColor color)
{
    // A top byte of 0xFF marks a system colour whose index sits in the low byte. It is looked up
    // on each call, so a palette change takes effect at the next paint and a result should not be
    // cached across one.
    if ((color & 0xFF000000u) == 0xFF000000u) {
        QPalette::ColorGroup group;
        const QPalette::ColorRole role = RoleOf(int(color & 0xFF), group);
        return FromQColor(QGuiApplication::palette().color(group, role));
    }
    // The two markers are compared in full before the mask below removes the top byte. Both come
    // out as black, so code that means "draw nothing" must test for clNone before it converts.
    if (color == clNone || color == clDefault)
        return clBlack;
    return color & 0x00FFFFFFu;
}

QColor ToQColor(TColor color)
{
    const TColor c = ColorToRGB(color);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

TColor FromQColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return RGB(rgb.red(), rgb.green(), rgb.blue());
}

// ---- Rectangles and integers -----------------------------------------------------

TRect CenterRect(const TRect& bounds, int width, int height)
{
    // Whole-number division drops an odd pixel: a width of 5 in 0..10 gives left = 5 / 2 = 2 and
    // right = 7. A size larger than bounds is allowed and sticks out on both sides, so a width of
    // 14 gives -2..12.
    const int left = (bounds.Left + bounds.Right - width) / 2;
    const int top = (bounds.Top + bounds.Bottom - height) / 2;
    return TRect(left, top, left + width, top + height);
}

TRect ShrinkRect(const TRect& bounds, int amount)
{
    // An amount of 2 turns 0..10 into 2..8, and a negative amount grows the rectangle. Taking away
    // more than half the size is not stopped and yields a right edge left of the left edge.
    return CenterRect(bounds, bounds.Width() - 2 * amount, bounds.Height() - 2 * amount);
}

int Min(int a, int b)
{
    return a < b ? a : b;
}

int Max(int a, int b)
{
    return a > b ? a : b;
}

void Swap(int& a, int& b)
{
    std::swap(a, b);
}

void Swap(quint16& a, quint16& b)
{
    std::swap(a, b);
}

// ---- Colour model ---------------------------------------------------------------

void ColorToHSL(TColor color, quint8& hue, quint8& saturation, quint8& lightness)
{
    // All three results use a scale of 0 to 240. Pure red has mx = 1 and mn = 0, so lightness is
    // 0.5, saturation 1 and hue 0, which is stored as 0, 240, 120. Greys skip the block below and
    // keep hue and saturation at 0, which also avoids dividing by zero.
    const TColor c = ColorToRGB(color);
    const double r = GetRValue(c) / 255.0;
    const double g = GetGValue(c) / 255.0;
    const double b = GetBValue(c) / 255.0;
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    const double l = (mx + mn) / 2;
    double h = 0;
    double s = 0;
    if (mx != mn) {
        const double d = mx - mn;
        s = l < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
        // The exact comparison of doubles is sound, because mx is a copy of one of the three
        // values.
        if (r == mx)
            h = (g - b) / d;
        else if (g == mx)
            h = 2 + (b - r) / d;
        else
            h = 4 + (r - g) / d;
        h /= 6;
        // When red is highest and blue exceeds green the angle is negative. Magenta gives (0 - 1)
        // / 6, and adding 1 makes it 5/6, stored as 200.
        if (h < 0)
            h += 1;
    }
    hue = quint8(RoundEven(h * 240));
    saturation = quint8(RoundEven(s * 240));
    lightness = quint8(RoundEven(l * 240));
}

quint8 ColorHue(TColor color)
{
    quint8 h, s, l;
    ColorToHSL(color, h, s, l);
    return h;
}

quint8 ColorSaturation(TColor color)
{
    quint8 h, s, l;
    ColorToHSL(color, h, s, l);
    return s;
}

quint8 ColorLuminance(TColor color)
{
    quint8 h, s, l;
    ColorToHSL(color, h, s, l);
    return l;
}

TColor HSLtoColor(quint8 hue, quint8 saturation, quint8 lightness)
{
    const double h = hue / 239.0;
    const double s = saturation / 240.0;
    const double l = lightness / 240.0;
    const double m2 = l < 0.5 ? l * (1 + s) : l + s - l * s;
    // Lightness 0 is the case that ends here; going on would divide by m2 below.
    if (m2 <= 0)
        return clBlack;
    const double m1 = 2 * l - m2;
    const double sv = (m2 - m1) / m2;
    // The colour circle has six parts. In each of them one channel sits at the high value m2, one
    // at the low value m1, and the third moves between them with f, the position inside the part,
    // as mid1 when it rises and mid2 when it falls.
    const int sextant = int(std::trunc(6 * h));
    const double f = 6 * h - sextant;
    const double v = m2 * sv * f;
    const double mid1 = m1 + v;
    const double mid2 = m2 - v;
    double r, g, b;
    switch (sextant) {
    case 1:
        r = mid2, g = m2, b = m1;
        break;
    case 2:
        r = m1, g = m2, b = mid1;
        break;
    case 3:
        r = m1, g = mid2, b = m2;
        break;
    case 4:
        r = mid1, g = m1, b = m2;
        break;
    case 5:
        r = m2, g = m1, b = mid2;
        break;
    default: // 0, and 6 and above
        r = m2, g = mid1, b = m1;
        break;
    }
    // Lightness may exceed 240, since LighterColor goes up to 255. Then m1 and m2 are both at
    // least 1 and these limits turn the result into white; without them RGB would receive values
    // above 255.
    r = std::min(r, 1.0);
    g = std::min(g, 1.0);
    b = std::min(b, 1.0);
    return RGB(RoundEven(r * 255), RoundEven(g * 255), RoundEven(b * 255));
}

TColor DarkerColor(TColor color, quint8 amount)
{
    quint8 h, s, l;
    ColorToHSL(color, h, s, l);
    // The subtraction is done in int and stopped at 0. In quint8 a lightness of 30 less 100 would
    // wrap to 186 and make the colour brighter.
    return HSLtoColor(h, s, quint8(std::max(int(l) - int(amount), 0)));
}

TColor LighterColor(TColor color, quint8 amount)
{
    quint8 h, s, l;
    ColorToHSL(color, h, s, l);
    return HSLtoColor(h, s, quint8(std::min(int(l) + int(amount), 255)));
}

// Zero hands the colour back untouched, so a system colour stays symbolic and no rounding through
// HSL takes place; other amounts return a plain RGB value. The amount is cut to a byte, so keep it
// within -255..255: -300 would darken by 44.
TColor AdjustColor(TColor color, int amount)
{
    if (amount < 0)
        return DarkerColor(color, quint8(-amount));
    if (amount > 0)
        return LighterColor(color, quint8(amount));
    return color;
}

TColor BlendColors(TColor foreColor, TColor backColor, quint8 alpha)
{
    const TColor f = ColorToRGB(foreColor);
    const TColor b = ColorToRGB(backColor);
    // Alpha is the weight of the foreground: 255 gives foreColor and 0 gives backColor. White over
    // black with alpha 128 gives 128 in each channel.
    const float a = float(alpha) / 255.0f;
    auto mix = [a](int fc, int bc) { return int(std::nearbyint(float(fc) * a + float(bc) * (1.0f - a))); };
    return RGB(mix(GetRValue(f), GetRValue(b)), mix(GetGValue(f), GetGValue(b)), mix(GetBValue(f), GetBValue(b)));
}

bool ColorsTooClose(TColor color1, TColor color2)
{
    quint8 h1, s1, l1, h2, s2, l2;
    ColorToHSL(color1, h1, s1, l1);
    ColorToHSL(color2, h2, s2, l2);
    // Saturation plays no part, and both limits must be met. Two greys have the same hue of 0, so
    // lightness alone decides: black and white differ by 240 and pass as distinct.
    return std::abs(int(h1) - int(h2)) < 20 && std::abs(int(l1) - int(l2)) < 60;
}

// ---- Canvas lines ----------------------------------------------------------------

void SetPenColor(QPainter& canvas, TColor color)
{
    // Changes the colour and keeps the width and style of the current pen. Callers handle clNone
    // before they get here, because ToQColor would turn it into a real colour.
    QPen pen = canvas.pen();
    pen.setColor(ToQColor(color));
    canvas.setPen(pen);
}

void DrawLine(QPainter& canvas, QPoint from, QPoint to)
{
    // The end point is not painted, which lets joined lines meet without overlap and lets the
    // border code pass Right and Bottom as they are. A line from x = 2 to x = 6 covers 2..5, and
    // the same line drawn backwards covers 3..6. Equal points therefore draw nothing.
    if (from == to)
        return;
    const QPen pen = canvas.pen();
    if (pen.style() == Qt::NoPen)
        return;
    const bool solid = pen.style() == Qt::SolidLine && pen.width() <= 1;
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    if (dx == 0 || dy == 0) {
        const QPoint last = to - QPoint(Sign(dx), Sign(dy));
        if (solid)
            FillPixelRun(canvas, from.x(), from.y(), last.x(), last.y(), pen.color());
        else
            canvas.drawLine(from, last);
        return;
    }
    // Bresenham from 'from' towards 'to', the end point left out.
    QPolygon points;
    int x = from.x();
    int y = from.y();
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    const int sx = Sign(dx);
    const int sy = Sign(dy);
    int err = ax - ay;
    // The loop ends because the steps arrive exactly at 'to'. For a line from (0,0) to (3,1) it
    // collects (0,0), (1,0) and (2,1). Since the two points differ, the list holds at least one
    // entry when first() and last() are called below.
    while (QPoint(x, y) != to) {
        points << QPoint(x, y);
        const int e2 = 2 * err;
        if (e2 > -ay) {
            err -= ay;
            x += sx;
        }
        if (e2 < ax) {
            err += ax;
            y += sy;
        }
    }
    if (solid)
        canvas.drawPoints(points);
    else
        canvas.drawLine(points.first(), points.last());
}

// ---- Borders -------------------------------------------------------------------

namespace {

TColor ShadeOf(TColor color, bool darker, int fade, int k)
{
    // Passes the marker on so that OffsetLine skips the line; darkening or lightening it would
    // produce a real colour.
    if (color == clNone)
        return clNone;
    // The shade grows with the line number k and wraps at 256: a fade of 40 gives 40 for k = 1,
    // 240 for k = 6 and 24 for k = 7.
    const quint8 amount = quint8(((fade % 256) * k) % 256);
    return darker ? DarkerColor(color, amount) : LighterColor(color, amount);
}

enum class LineSide { Top, Left, Bottom, Right };

// One of the four lines at offset o of r, when its side is chosen.
void OffsetLine(QPainter& canvas, const TRect& r, int o, LineSide side, TSides sides, TColor color)
{
    if (color == clNone)
        return;
    const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
    switch (side) {
    case LineSide::Top:
        if (!sides.Contains(sdTop))
            return;
        SetPenColor(canvas, color);
        DrawLine(canvas, QPoint(L + o, T + o), QPoint(R - o, T + o));
        break;
    case LineSide::Left:
        if (!sides.Contains(sdLeft))
            return;
        SetPenColor(canvas, color);
        DrawLine(canvas, QPoint(L + o, T + o), QPoint(L + o, B - o));
        break;
    case LineSide::Bottom:
        if (!sides.Contains(sdBottom))
            return;
        SetPenColor(canvas, color);
        DrawLine(canvas, QPoint(L + o, B - o - 1), QPoint(R - o - 1, B - o - 1));
        break;
    case LineSide::Right:
        if (!sides.Contains(sdRight))
            return;
        SetPenColor(canvas, color);
        DrawLine(canvas, QPoint(R - o - 1, T + o), QPoint(R - o - 1, B - o - 1));
        break;
    }
}

// A band of n lines: first every upper-left line (k = 1 innermost), then
// every lower-right line.
template <typename UL, typename LR>
void Band(QPainter& canvas, const TRect& r, int n, TSides sides, UL ulColor, LR lrColor)
{
    // Line k lies at offset n - k, so k = 1 is the innermost line and k = n lies on the edge of r.
    // The lower-right lines come in a second loop and so win the top right and bottom left corners
    // that both groups touch.
    for (int k = 1; k <= n; ++k) {
        const TColor c = ulColor(k);
        OffsetLine(canvas, r, n - k, LineSide::Top, sides, c);
        OffsetLine(canvas, r, n - k, LineSide::Left, sides, c);
    }
    for (int k = 1; k <= n; ++k) {
        const TColor c = lrColor(k);
        OffsetLine(canvas, r, n - k, LineSide::Bottom, sides, c);
        OffsetLine(canvas, r, n - k, LineSide::Right, sides, c);
    }
}

// A band whose four lines of each k share one colour.
template <typename C>
void EvenBand(QPainter& canvas, const TRect& r, int n, TSides sides, C color)
{
    for (int k = 1; k <= n; ++k) {
        const TColor c = color(k);
        OffsetLine(canvas, r, n - k, LineSide::Top, sides, c);
        OffsetLine(canvas, r, n - k, LineSide::Left, sides, c);
        OffsetLine(canvas, r, n - k, LineSide::Bottom, sides, c);
        OffsetLine(canvas, r, n - k, LineSide::Right, sides, c);
    }
}

TRect Inset(const TRect& r, int n)
{
    return TRect(r.Left + n, r.Top + n, r.Right - n, r.Bottom - n);
}

} // namespace

TRect DrawSides(QPainter& canvas, const TRect& bounds, TColor ulColor, TColor lrColor, TSides sides)
{
    const int L = bounds.Left, T = bounds.Top, R = bounds.Right, B = bounds.Bottom;
    // Left and top are painted first, so the lower-right colour takes the two corners shared by
    // both pairs. Changing the order would move the joint of a 3D edge.
    if (ulColor != clNone) {
        SetPenColor(canvas, ulColor);
        if (sides.Contains(sdLeft))
            DrawLine(canvas, QPoint(L, T), QPoint(L, B));
        if (sides.Contains(sdTop))
            DrawLine(canvas, QPoint(L, T), QPoint(R, T));
    }
    if (lrColor != clNone) {
        SetPenColor(canvas, lrColor);
        if (sides.Contains(sdRight))
            DrawLine(canvas, QPoint(R - 1, T), QPoint(R - 1, B));
        if (sides.Contains(sdBottom))
            DrawLine(canvas, QPoint(L, B - 1), QPoint(R, B - 1));
    }
    TRect result = bounds;
    // The result shrinks on the chosen sides even when their colour is clNone. An invisible side
    // thus still takes up its pixel, and the layout does not depend on the colours.
    if (sides.Contains(sdLeft))
        ++result.Left;
    if (sides.Contains(sdTop))
        ++result.Top;
    if (sides.Contains(sdRight))
        --result.Right;
    if (sides.Contains(sdBottom))
        --result.Bottom;
    return result;
}

TRect DrawBevel(QPainter& canvas, const TRect& bounds, TColor ulColor, TColor lrColor, int width, TSides sides)
{
    QPen pen = canvas.pen();
    // A width of 1 sends solid lines through the exact pixel fill in DrawLine. The pen keeps this
    // width and the last colour after the call.
    pen.setWidth(1);
    canvas.setPen(pen);
    TRect r = bounds;
    for (int i = 0; i < width; ++i)
        r = DrawSides(canvas, r, ulColor, lrColor, sides);
    return r;
}

TRect DrawCtl3DBorder(QPainter& canvas, const TRect& bounds, bool lowered)
{
    return DrawCtl3DBorderSides(canvas, bounds, lowered, AllSides);
}

TRect DrawCtl3DBorderSides(QPainter& canvas, const TRect& bounds, bool lowered, TSides sides)
{
    TRect r;
    if (lowered) {
        // Two bevels of one pixel form the edge, and the second must start from the rectangle
        // returned by the first or it would paint over it. With all sides chosen, 0,0,20,10 leaves
        // 2,2,18,8 for the contents.
        r = DrawBevel(canvas, bounds, clBtnShadow, clBtnHighlight, 1, sides);
        r = DrawBevel(canvas, r, cl3DDkShadow, cl3DLight, 1, sides);
    } else {
        r = DrawBevel(canvas, bounds, cl3DLight, cl3DDkShadow, 1, sides);
        r = DrawBevel(canvas, r, clBtnHighlight, clBtnShadow, 1, sides);
    }
    return r;
}

TRect DrawButtonBorder(QPainter& canvas, const TRect& bounds, bool pushed)
{
    return DrawButtonBorderSides(canvas, bounds, pushed, AllSides);
}

TRect DrawButtonBorderSides(QPainter& canvas, const TRect& bounds, bool pushed, TSides sides)
{
    TRect r;
    if (pushed) {
        r = DrawBevel(canvas, bounds, clBtnText, clBtnText, 1, sides);
        r = DrawBevel(canvas, r, clBtnShadow, clBtnShadow, 1, sides);
    } else {
        r = DrawBevel(canvas, bounds, clBtnHighlight, cl3DDkShadow, 1, sides);
        r = DrawBevel(canvas, r, cl3DLight, clBtnShadow, 1, sides);
    }
    return r;
}

TRect DrawColorButtonBorder(QPainter& canvas, const TRect& bounds, TColor faceColor, bool pushed)
{
    return DrawColorButtonBorderSides(canvas, bounds, faceColor, pushed, AllSides);
}

TRect DrawColorButtonBorderSides(QPainter& canvas, const TRect& bounds, TColor faceColor, bool pushed,
                                 TSides sides)
{
    TRect r;
    if (pushed) {
        // The shades are derived from the face colour in steps of lightness on the 0 to 240 scale,
        // so the edge fits a button of any colour where the system colours would not.
        const TColor outer = DarkerColor(faceColor, 100);
        const TColor inner = DarkerColor(faceColor, 50);
        r = DrawBevel(canvas, bounds, outer, outer, 1, sides);
        r = DrawBevel(canvas, r, inner, inner, 1, sides);
    } else {
        r = DrawBevel(canvas, bounds, LighterColor(faceColor, 100), DarkerColor(faceColor, 100), 1, sides);
        r = DrawBevel(canvas, r, LighterColor(faceColor, 40), DarkerColor(faceColor, 50), 1, sides);
    }
    return r;
}

TRect DrawBorder(QPainter&, const TRect& bounds, TQXBorderStyle)
{
    return bounds;
}

TRect DrawBorderSides(QPainter&, const TRect& bounds, TQXBorderStyle, TSides)
{
    return bounds;
}

TRect DrawColorBorder(QPainter& canvas, const TRect& bounds, TColor color, TQXBorderStyle style)
{
    return DrawColorBorderSides(canvas, bounds, color, style, AllSides, 1, 0);
}

TRect DrawColorBorderSides(QPainter& canvas, const TRect& bounds, TColor color, TQXBorderStyle style, TSides sides,
                           int width, int fade)
{
    const int w = std::max(width, 0);
    const bool twoBands = style == qbsGroove || style == qbsBump;
    const TRect result = twoBands ? Inset(bounds, w / 2) : bounds;
    if (w == 0)
        return result;
    auto darker = [&](int k) { return ShadeOf(color, true, fade, k); };
    auto lighter = [&](int k) { return ShadeOf(color, false, fade, k); };
    // Wraps a constant colour as a function of k, so that Band and EvenBand can treat it like a
    // shade. The inner lambda holds its own copy of c, since it is called after this one has
    // returned.
    auto fixed = [](TColor c) { return [c](int) { return c; }; };
    switch (style) {
    case qbsNone:
        break;
    case qbsFlat:
        EvenBand(canvas, bounds, w, sides, fixed(color));
        break;
    case qbsLowered:
        // Without a fade both shades would equal the base colour and the edge would look flat, so
        // the system's shadow and highlight colours are used instead.
        if (fade == 0)
            Band(canvas, bounds, w, sides, fixed(clBtnShadow), fixed(clBtnHighlight));
        else
            Band(canvas, bounds, w, sides, darker, lighter);
        break;
    case qbsRaised:
        if (fade == 0)
            Band(canvas, bounds, w, sides, fixed(clBtnHighlight), fixed(clBtnShadow));
        else
            Band(canvas, bounds, w, sides, lighter, darker);
        break;
    case qbsGroove:
    case qbsBump: {
        if (w < 2)
            break;
        const int h = w / 2;
        const bool groove = style == qbsGroove;
        // The outer and inner bands swap their shades, which makes the line look cut in or raised.
        // Each band is half the width, so a width of 5 gives two bands of 2.
        if (groove)
            Band(canvas, bounds, h, sides, lighter, darker);
        else
            Band(canvas, bounds, h, sides, darker, lighter);
        const TRect inner = Inset(bounds, h);
        if (groove)
            Band(canvas, inner, h, sides, darker, lighter);
        else
            Band(canvas, inner, h, sides, lighter, darker);
        break;
    }
    case qbsInner:
        EvenBand(canvas, bounds, w, sides, darker);
        break;
    case qbsOuter:
        EvenBand(canvas, bounds, w, sides, lighter);
        break;
    }
    return result;
}

void DrawBorderLine(QPainter& canvas, const TRect& bounds, TColor color, Qt::PenStyle penStyle)
{
    QPen pen = canvas.pen();
    pen.setStyle(penStyle);
    pen.setColor(ToQColor(color));
    canvas.setPen(pen);
    if (color == clNone)
        return;
    const int L = bounds.Left, T = bounds.Top, R = bounds.Right, B = bounds.Bottom;
    DrawLine(canvas, QPoint(L, T), QPoint(R, T));
    DrawLine(canvas, QPoint(L, T), QPoint(L, B));
    DrawLine(canvas, QPoint(L, B - 1), QPoint(R, B - 1));
    // Stops one row short, because the bottom line has already painted that corner.
    DrawLine(canvas, QPoint(R - 1, T), QPoint(R - 1, B - 1));
}

TRect DrawFocusBorder(QPainter& canvas, const TRect& bounds)
{
    QPolygon points;
    // Paints every second pixel, starting one after the corner, which gives the dotted look
    // without relying on a dash pattern. Width 6 from 0 gives x = 1, 3 and 5 on both the top and
    // bottom rows. The pen stays black afterwards.
    for (int x = bounds.Left + 1; x < bounds.Right; x += 2) {
        points << QPoint(x, bounds.Top) << QPoint(x, bounds.Bottom - 1);
    }
    for (int y = bounds.Top + 1; y < bounds.Bottom; y += 2) {
        points << QPoint(bounds.Left, y) << QPoint(bounds.Right - 1, y);
    }
    canvas.setPen(QPen(Qt::black, 1));
    canvas.drawPoints(points);
    return Inset(bounds, 1);
}

TRect DrawRoundedFlatBorder(QPainter& canvas, const TRect& bounds, TColor color, TSides sides)
{
    const int L = bounds.Left, T = bounds.Top, R = bounds.Right, B = bounds.Bottom;
    const bool left = sides.Contains(sdLeft), top = sides.Contains(sdTop);
    const bool right = sides.Contains(sdRight), bottom = sides.Contains(sdBottom);
    // A line begins two pixels late where it meets another chosen side and runs to the edge where
    // it does not, so controls placed side by side can share a straight border.
    const int t = top ? 2 : 0;
    const int vEnd = bottom ? B - 2 : B;
    const int hStart = left ? L + 2 : L;
    const int hEnd = right ? R - 2 : R;
    if (color != clNone) {
        SetPenColor(canvas, color);
        if (left)
            DrawLine(canvas, QPoint(L, T + t), QPoint(L, vEnd));
        if (top)
            DrawLine(canvas, QPoint(hStart, T), QPoint(hEnd, T));
        if (right)
            DrawLine(canvas, QPoint(R - 1, T + t), QPoint(R - 1, vEnd));
        if (bottom)
            DrawLine(canvas, QPoint(hStart, B - 1), QPoint(hEnd, B - 1));
        const QColor c = ToQColor(color);
        // One pixel set diagonally joins the two shortened lines. At the top left the curve runs
        // through (L, T + 2), (L + 1, T + 1) and (L + 2, T). It is needed only where both sides
        // are drawn.
        if (left && top)
            canvas.fillRect(L + 1, T + 1, 1, 1, c);
        if (top && right)
            canvas.fillRect(R - 2, T + 1, 1, 1, c);
        if (right && bottom)
            canvas.fillRect(R - 2, B - 2, 1, 1, c);
        if (bottom && left)
            canvas.fillRect(L + 1, B - 2, 1, 1, c);
    }
    return TRect(hStart, T + t, hEnd, vEnd);
}

void DrawFrame(QPainter& canvas, int width, int height, TQXBorderStyle style, TColor windowColor, TColor frameColor,
               TSides sides, bool suppressInnerBorder)
{
    const TRect r(0, 0, width, height);
    if (!suppressInnerBorder)
        DrawBevel(canvas, r, windowColor, windowColor, 2, AllSides);
    switch (style) {
    case qbsFlat:
        DrawSides(canvas, r, frameColor, frameColor, sides);
        break;
    case qbsRaised:
        DrawBevel(canvas, r, frameColor, frameColor, 2, sides);
        break;
    default:
        if (windowColor != clWindow)
            DrawColorBorderSides(canvas, r, windowColor, style, sides, 1, 0);
        break;
    }
}

// ---- Text in a rectangle --------------------------------------------------------

int DrawTextRect(QPainter& canvas, const QString& text, TRect& rect, unsigned flags)
{
    const QFontMetrics fm = canvas.fontMetrics();
    const TRect measured = MeasureWith(fm, text, rect, flags);
    // In measuring mode rect is replaced by the measured rectangle and nothing is painted, so
    // callers can size a box first and call again to draw. Both modes return the measured height,
    // not the height of rect.
    if (flags & dtCalcRect) {
        rect = measured;
        return measured.Height();
    }
    const Qt::LayoutDirection saved = canvas.layoutDirection();
    if (flags & dtRtlReading)
        canvas.setLayoutDirection(Qt::RightToLeft);
    canvas.drawText(rect.ToQRect(), QtTextFlags(flags), text);
    // Restores the direction so that right-to-left reading does not carry over to later drawing on
    // the same canvas.
    canvas.setLayoutDirection(saved);
    return measured.Height();
}

TRect MeasureText(const QFont& font, const QString& text, const TRect& rect, unsigned flags)
{
    return MeasureWith(QFontMetrics(font), text, rect, flags);
}

QChar AcceleratorChar(const QString& caption)
{
    // Stopping one short of the end makes a trailing "&" count as no accelerator. A pair "&&" is
    // stepped over as a whole, so "Save && E&xit" gives "x". A null QChar means that there is
    // none.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1];
    }
    return QChar();
}

// ---- Strings and integers ----------------------------------------------------------

void DivMod(int dividend, quint16 divisor, quint16& result, quint16& remainder)
{
    if (divisor == 0)
        throw platform::RangeError(QStringLiteral("DivMod: division by zero"));
    // The dividend is read as unsigned, so a negative number becomes a very large one. 1000 by 60
    // gives 16 with remainder 40, while 100000 by 1 throws. Both outputs keep their old values
    // when an exception is thrown.
    const quint32 n = quint32(dividend);
    const quint32 q = n / divisor;
    if (q > 0xFFFF)
        throw platform::RangeError(QStringLiteral("DivMod: the quotient %1 does not fit 16 bits").arg(q));
    result = quint16(q);
    remainder = quint16(n % divisor);
}

QChar LastChar(const QString& text)
{
    if (text.isEmpty())
        throw platform::RangeError(QStringLiteral("LastChar: empty text"));
    return text.back();
}

int CountChar(QChar ch, const QString& text)
{
    return int(text.count(ch));
}

QString CopyEx(const QString& text, int start, QChar ch, int count)
{
    const int first = std::max(start, 1);
    int met = 0;
    for (int p = first; p <= int(text.size()); ++p) {
        if (text[p - 1] != ch)
            continue;
        if (++met == count)
            return text.mid(first - 1, p);
    }
    return text;
}

bool RemoveChar(QString& text, QChar ch)
{
    // Removes the first match alone and tells whether there was one, so a caller can repeat the
    // call until it returns false.
    const qsizetype i = text.indexOf(ch);
    if (i < 0)
        return false;
    text.remove(i, 1);
    return true;
}

// ---- Fonts ----------------------------------------------------------------------

bool IsTrueTypeFont(const QFont& font)
{
    const QFontInfo info(font);
    return QFontDatabase::isSmoothlyScalable(info.family(), info.styleName());
}

TRotatedFont RotateFont(const QFont& font, int angle)
{
    TRotatedFont result;
    result.Font = QFont(font.family());
    // Qt reports a pixel size of -1 for a font set in points, so the unit in use must be found out
    // before the size is copied.
    if (font.pixelSize() > 0)
        result.Font.setPixelSize(font.pixelSize());
    else
        result.Font.setPointSizeF(font.pointSizeF());
    // Only the attributes listed here are carried over. The weight is reduced to bold or normal,
    // and settings such as letter spacing are lost.
    result.Font.setWeight(font.bold() ? QFont::Bold : QFont::Normal);
    result.Font.setItalic(font.italic());
    result.Font.setUnderline(font.underline());
    result.Font.setStrikeOut(font.strikeOut());
    result.Font.setFixedPitch(font.fixedPitch());
    // Escapement counts tenths of a degree, so 45 degrees is stored as 450; TextOutRotated divides
    // by 10 again.
    result.Escapement = angle * 10;
    result.Orientation = 0;
    return result;
}

void TextOutRotated(QPainter& canvas, int x, int y, const TRotatedFont& font, const QString& text)
{
    canvas.save();
    canvas.setFont(font.Font);
    // Moving the origin before rotating makes the text turn around (x, y); the other order would
    // swing the point itself. The sign is reversed because Qt turns clockwise for positive angles,
    // so a positive escapement turns the text counter-clockwise.
    canvas.translate(x, y);
    canvas.rotate(-font.Escapement / 10.0);
    // Qt places text by its baseline, so going down by the ascent puts the top of the line at (x,
    // y).
    canvas.drawText(QPoint(0, canvas.fontMetrics().ascent()), text);
    canvas.restore();
}

int GetMinFontHeight(const QFont& font)
{
    return QFontMetrics(font).height() + 2;
}

int GetAvgCharWidth(const QFont& font)
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return RoundEven(QFontMetrics(font).horizontalAdvance(letters) / 52.0);
}

// ---- Screens and centring -----------------------------------------------------------

namespace {

const QScreen* ScreenOf(const QWidget* w)
{
    // A null widget or one without a screen falls back to the primary screen. The result can still
    // be null when there is no screen, which GetMonitorWorkArea answers with an empty rectangle.
    const QScreen* s = w ? w->screen() : nullptr;
    return s ? s : QGuiApplication::primaryScreen();
}

QRect ScreenRectOf(const QWidget* w)
{
    if (w->isWindow())
        return w->frameGeometry();
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

QSize OuterSize(const QWidget* w)
{
    return w->isWindow() ? w->frameGeometry().size() : w->size();
}

void CenterOver(const QWidget* control, const QRect& over, const TRect& work, int& left, int& top)
{
    const QSize size = OuterSize(control);
    // Centres first and then pulls the control back. For 400 pixels over a window at 800..1000
    // this gives 800 + (200 - 400) / 2 = 700; if the work area ends at 1000, left becomes 600. The
    // right and bottom limits come last and therefore win.
    left = over.left() + (over.width() - size.width()) / 2;
    top = over.top() + (over.height() - size.height()) / 2;
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    if (left + size.width() > work.Right)
        left = work.Right - size.width();
    if (top + size.height() > work.Bottom)
        top = work.Bottom - size.height();
}

} // namespace

int GetDesktopClientRect(TRect& rect)
{
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) {
        rect = TRect();
        return 0;
    }
    const QRect g = s->geometry();
    const QRect a = s->availableGeometry();
    if (a == g || a.isEmpty()) {
        rect = TRect::FromQRect(g);
        return 0;
    }
    rect = TRect::FromQRect(a);
    // The number tells how wide the reserved strip is. On a 1920 pixel screen a strip of 60 at the
    // side leaves 1860 and gives 60, while one along the top or bottom leaves the width alone and
    // gives 1920. Zero means that nothing is reserved.
    return a.width() != g.width() ? g.width() - a.width() : g.width();
}

void GetActiveWorkArea(const QWidget* control, TRect& rect)
{
    GetMonitorWorkArea(ScreenOf(control), rect);
}

int GetActiveWorkAreaWidth(const QWidget* control)
{
    TRect r;
    GetActiveWorkArea(control, r);
    return r.Width();
}

int GetActiveWorkAreaHeight(const QWidget* control)
{
    TRect r;
    GetActiveWorkArea(control, r);
    return r.Height();
}

void GetMonitorWorkArea(const QScreen* monitor, TRect& rect)
{
    rect = monitor ? TRect::FromQRect(monitor->availableGeometry()) : TRect();
}

void GetMonitorBoundsRect(const QScreen* monitor, TRect& rect)
{
    rect = monitor ? TRect::FromQRect(monitor->geometry()) : TRect();
}

void CenterToWindow(const QWidget* control, const QWidget* window, int& left, int& top)
{
    TRect work;
    GetMonitorWorkArea(ScreenOf(window), work);
    // The window must not be null here: ScreenOf copes with that, but ScreenRectOf uses the
    // pointer at once.
    CenterOver(control, ScreenRectOf(window), work, left, top);
}

void CenterToForm(const QWidget* control, const QWidget* form, int& left, int& top)
{
    TRect work;
    GetMonitorWorkArea(ScreenOf(form), work);
    CenterOver(control, ScreenRectOf(form), work, left, top);
}

void CenterToMDIChild(const QWidget* control, const QWidget* mdiChild, int& left, int& top)
{
    TRect work;
    GetDesktopClientRect(work);
    const QWidget* area = mdiChild->parentWidget();
    // The child's geometry is relative to its parent, so the parent has to map it to screen
    // coordinates before centring.
    const QRect over = area ? QRect(area->mapToGlobal(mdiChild->geometry().topLeft()), mdiChild->size())
                            : ScreenRectOf(mdiChild);
    CenterOver(control, over, work, left, top);
}

// ---- Dates ----------------------------------------------------------------------

bool DecodeDateFully(platform::DateTime date, quint16& year, quint16& month, quint16& day, quint16& dow)
{
    const QDate d = date.Date();
    if (!d.isValid() || d < QDate(1, 1, 1)) {
        year = month = day = dow = 0;
        return false;
    }
    year = quint16(d.year());
    month = quint16(d.month());
    day = quint16(d.day());
    // Qt numbers Monday as 1 and Sunday as 7; this shifts the count so that Sunday is 1, Monday 2
    // and Saturday 7. DayOfTheWeek keeps Qt's numbering, so the two must not be mixed.
    dow = quint16(d.dayOfWeek() % 7 + 1);
    // The return value tells whether the year is a leap year, not whether decoding worked. A
    // failed call is recognised by the zero year.
    return QDate::isLeapYear(d.year());
}

int DayOfTheWeek(platform::DateTime date)
{
    return date.Date().dayOfWeek();
}

void DecodeDateWeek(platform::DateTime date, quint16& year, quint16& week, quint16& dayOfWeek)
{
    const QDate d = date.Date();
    dayOfWeek = quint16(d.dayOfWeek());
    const int w1 = QDate(d.year(), 1, 1).dayOfWeek();
    int doy = d.dayOfYear();
    // Shifts the day number so that multiples of 7 end on Sundays, with week 1 being the first
    // week that has at least four days in the year (ISO 8601). If the year starts on a Friday, its
    // first day becomes 1 + 5 - 8 = -2 and belongs to the previous year.
    doy += w1 <= 4 ? w1 - 1 : w1 - 8;
    if (doy <= 0) {
        quint16 unused;
        // The last day of the previous year lies in the same week, so its year and week are the
        // answer. Its weekday goes to a throwaway variable, because dayOfWeek already holds that
        // of the date asked for.
        DecodeDateWeek(platform::DateTime::FromDate(QDate(d.year() - 1, 12, 31)), year, week, unused);
        return;
    }
    year = quint16(d.year());
    week = quint16(doy / 7 + (doy % 7 != 0 ? 1 : 0));
    if (week >= 53) {
        // Works out the weekday of 31 December: the same as that of 1 January, or one later in a
        // leap year. If it is Monday to Wednesday, too few days of that week fall in this year,
        // and they count as week 1 of the next.
        int last = w1;
        if (QDate::isLeapYear(d.year()))
            last = last % 7 + 1;
        if (last >= 1 && last <= 3) {
            year = quint16(d.year() + 1);
            week = 1;
        }
    }
}

int WeekOfTheYear(platform::DateTime date)
{
    quint16 y, w, d;
    DecodeDateWeek(date, y, w, d);
    return w;
}

int WeekOf(platform::DateTime date)
{
    return WeekOfTheYear(date);
}

platform::DateTime IncYear(platform::DateTime date, int years)
{
    // Adding months lets QDate settle a missing day: 29 February moved into a common year becomes
    // 28 February. The time of day is kept.
    return platform::DateTime::FromParts(date.Date().addMonths(12 * years), date.Time());
}

platform::DateTime IncDay(platform::DateTime date, int days)
{
    return date.AddDays(days);
}

platform::DateTime IncHour(platform::DateTime date, qint64 hours)
{
    // The serial number counts days, so the sum is done in hours and divided back. Noon on day 10
    // plus 18 hours is (10.5 * 24 + 18) / 24 = 11.25, which is 6 in the morning of day 11.
    return platform::DateTime::FromOADate((date.ToOADate() * 24 + double(hours)) / 24);
}

platform::DateTime IncMinute(platform::DateTime date, qint64 minutes)
{
    return platform::DateTime::FromOADate((date.ToOADate() * 1440 + double(minutes)) / 1440);
}

// ---- Images and system ----------------------------------------------------------------

namespace {

QColor PixelOrNone(const QImage& image, int x, int y)
{
    // An image with fewer than 16 rows has no pixel at the position its callers ask for, so they
    // get an invalid QColor instead of a read outside the image.
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return QColor();
    return image.pixelColor(x, y);
}

} // namespace

void AddImageToImageList(platform::ImageList* list, const QImage& bitmap, bool hasDisabledImage, int& imageIndex,
                         int& disabledIndex)
{
    imageIndex = -1;
    disabledIndex = -1;
    if (!list || bitmap.isNull())
        return;
    const int before = list->Count();
    if (bitmap.width() == bitmap.height()) {
        // The pixel in column 0 and row 15, the bottom left one of a 16-row image, supplies the
        // mask colour.
        list->AddMasked(bitmap, PixelOrNone(bitmap, 0, 15));
        if (list->Count() > before)
            imageIndex = list->Count() - 1;
    } else if (hasDisabledImage) {
        list->AddMasked(bitmap, PixelOrNone(bitmap, 0, 15));
        // Success is read from the growth of the list. If it held 5 images and now holds 7, the
        // normal image is 5 and the disabled one 6; growth by one sets the normal index alone, and
        // no growth leaves both at -1.
        if (list->Count() >= before + 2) {
            disabledIndex = list->Count() - 1;
            imageIndex = list->Count() - 2;
        } else if (list->Count() > before) {
            imageIndex = list->Count() - 1;
        }
    } else {
        // Of a wide bitmap without a disabled half, the top left cell alone is taken, so the list
        // grows by the one image that imageIndex refers to.
        const QImage part = bitmap.copy(0, 0, list->Width(), list->Height());
        list->AddMasked(part, PixelOrNone(part, 0, 15));
        if (list->Count() > before)
            imageIndex = list->Count() - 1;
    }
}

bool RunningUnder(TWindowsVersion)
{
    return false;
}

bool FullColorSupport()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s && s->depth() > 8;
}

// ---- Small painted widgets ----------------------------------------------------------

void DrawGroupBarBackground(QPainter&, const TRect&, bool, TGroupBarGradientPath, TColor, int)
{
}

void DrawLEDBar(QPainter& canvas, const TRect& bounds, TOrientation orientation, TColor barColor, TColor backColor,
                int segments, int percent, bool)
{
    if (segments <= 0)
        return;
    const bool vertical = orientation == orVertical;
    const int length = vertical ? bounds.Height() : bounds.Width();
    int size = length / segments;
    if (length <= 80 && segments > 10) {
        size = length / 10;
        segments = 10;
    }
    // Rounding the size down can leave room for more segments. A length of 100 with 30 segments
    // gives size 3 and 10 pixels over, so 3 are added and 33 are drawn. The test on size covers
    // bars shorter than their segment count.
    const int extra = size != 0 ? (length - size * segments) / size : 0;
    if (extra > 0)
        segments += extra;
    const int used = size * segments;
    const int margin = (length - used) / 2;
    const QColor back = ToQColor(backColor);
    const QColor bar = ToQColor(barColor);
    // Segment i (0 from the bottom or the left) and the two end margins.
    auto span = [&](int from, int to) {
        // Offsets grow from the bottom in a vertical bar and from the left in a horizontal one, so
        // the code below needs no case for the direction. The -1 is there because QRect includes
        // its last pixel.
        if (vertical)
            return QRect(QPoint(bounds.Left, bounds.Bottom - to), QPoint(bounds.Right - 1, bounds.Bottom - from - 1));
        return QRect(QPoint(bounds.Left + from, bounds.Top), QPoint(bounds.Left + to - 1, bounds.Bottom - 1));
    };
    if (margin > 0)
        canvas.fillRect(span(0, margin), back);
    if (length - margin - used > 0)
        canvas.fillRect(span(margin + used, length), back);
    // Partly reached segments stay dark: 50 percent of 11 gives 5.5 and lights 5. Above 100
    // percent, lit exceeds the count and all segments light up.
    const int lit = int(std::trunc(double(percent) * segments / 100.0));
    for (int i = 0; i < segments; ++i) {
        const QRect r = span(margin + i * size, margin + (i + 1) * size);
        if (r.isEmpty())
            continue;
        canvas.fillRect(r, back);
        // The bar colour leaves out a one-pixel rim, which keeps the background visible as a gap
        // between neighbours.
        if (i < lit)
            canvas.fillRect(r.adjusted(1, 1, -1, -1), bar);
    }
}

void DrawPercentBar(QPainter& canvas, const TRect& bounds, TOrientation orientation, TColor barColor,
                    TColor backColor, quint16 percent, bool showPercent)
{
    const QString text = showPercent ? QStringLiteral("%1%").arg(percent) : QString();
    TRect filled = bounds;
    TRect rest(bounds.Left, bounds.Top, bounds.Left, bounds.Top);
    // From 100 percent on, filled keeps the whole of bounds and rest stays empty, so larger values
    // cannot run past the edge.
    if (percent < 100) {
        if (orientation == orVertical) {
            const int rows = RoundEven(double(percent) * bounds.Height() / 100.0);
            filled.Top = bounds.Bottom - rows;
            rest = TRect(bounds.Left, bounds.Top, bounds.Right, filled.Top);
        } else {
            const int cols = RoundEven(double(percent) * bounds.Width() / 100.0);
            filled.Right = bounds.Left + cols;
            rest = TRect(filled.Right, bounds.Top, bounds.Right, bounds.Bottom);
        }
    }
    const QFontMetrics fm = canvas.fontMetrics();
    const int x = (bounds.Left + bounds.Right) / 2 - fm.horizontalAdvance(text) / 2;
    const int y = bounds.Top + (bounds.Height() - fm.boundingRect(QStringLiteral("X")).height()) / 2;
    auto part = [&](const TRect& r, TColor fill, TColor ink) {
        if (r.IsEmpty())
            return;
        canvas.save();
        // The whole text is drawn at the same place in both calls and each clip shows its own
        // part. A digit lying across the boundary therefore changes colour in the middle and stays
        // readable on both grounds.
        canvas.setClipRect(r.ToQRect());
        canvas.fillRect(r.ToQRect(), ToQColor(fill));
        if (!text.isEmpty()) {
            canvas.setPen(ToQColor(ink));
            canvas.drawText(QPoint(x, y + fm.ascent()), text);
        }
        canvas.restore();
    };
    part(filled, barColor, backColor);
    part(rest, backColor, barColor);
}

namespace {

TColor ArrowColor(TUIStyle style, bool enabled)
{
    if (!enabled)
        return clBtnShadow;
    if (style == uiWindowsXP) {
        // The classic drop-down button's arrow colour stands in for the
        // themed one, with the same fall-back on a window-coloured arrow.
        const TColor c = ColorToRGB(clBtnText);
        return ColorsTooClose(c, clWindow) ? ColorToRGB(cl3DDkShadow) : c;
    }
    return clBlack;
}

void ArrowCentre(const TRect& bounds, int& cx, int& cy)
{
    cx = bounds.Left + bounds.Width() / 2;
    cy = bounds.Top + bounds.Height() / 2;
    // An even height has no middle row, so the upper of the two is taken: height 10 gives row 4
    // and height 9 also gives 4.
    if (bounds.Height() % 2 == 0)
        --cy;
}

void FillPolygon(QPainter& canvas, const QPolygon& polygon, TColor color)
{
    const QBrush saved = canvas.brush();
    const QPen savedPen = canvas.pen();
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(ToQColor(color));
    canvas.drawPolygon(polygon);
    canvas.setBrush(saved);
    canvas.setPen(savedPen);
}

} // namespace

void DrawDropDownArrow(QPainter& canvas, const TRect& bounds, TUIStyle style, bool down, bool enabled)
{
    const TColor color = ArrowColor(style, enabled);
    int cx, cy;
    ArrowCentre(bounds, cx, cy);
    // Moves from the centre to the tip, which the points below are measured from. In a 16 by 16
    // box the plain arrow has its centre at (8,7) and its tip at (8,9), with its base at y = 5.
    // The XP shape is taller and needs a larger shift.
    cy += style == uiWindowsXP ? 4 : 2;
    if (down) {
        ++cx;
        ++cy;
    }
    QPolygon p;
    if (style == uiWindowsXP)
        p << QPoint(cx, cy) << QPoint(cx - 4, cy - 5) << QPoint(cx - 3, cy - 7) << QPoint(cx, cy - 3)
          << QPoint(cx + 3, cy - 7) << QPoint(cx + 5, cy - 5);
    else
        p << QPoint(cx, cy) << QPoint(cx - 3, cy - 4) << QPoint(cx + 4, cy - 4);
    FillPolygon(canvas, p, color);
}

void DrawSpinArrow(QPainter& canvas, const TRect& bounds, TUIStyle style, TDirection direction, bool down,
                   bool enabled)
{
    const TColor color = ArrowColor(style, enabled);
    int cx, cy;
    ArrowCentre(bounds, cx, cy);
    int X = cx, Y = cy;
    const bool xp = style == uiWindowsXP;
    switch (direction) {
    case dirUp:
        Y = cy + (xp ? 4 : 2);
        break;
    case dirDown:
        Y = cy + 2;
        break;
    case dirLeft:
        X = cx - (xp ? 1 : 2);
        break;
    case dirRight:
        X = cx - (xp ? 3 : 2);
        break;
    }
    // A pressed arrow moves one pixel right and down together with its button; a disabled one
    // stays in place even if down is set.
    if (down && enabled) {
        ++X;
        ++Y;
    }
    QPolygon p;
    if (xp) {
        switch (direction) {
        case dirUp:
            p << QPoint(X, Y - 5) << QPoint(X + 4, Y) << QPoint(X + 1, Y) << QPoint(X, Y - 2) << QPoint(X - 1, Y)
              << QPoint(X - 4, Y);
            break;
        case dirDown:
            p << QPoint(X, Y) << QPoint(X - 3, Y - 4) << QPoint(X, Y - 4) << QPoint(X, Y - 3)
              << QPoint(X + 1, Y - 4) << QPoint(X + 4, Y - 4);
            break;
        case dirLeft:
            p << QPoint(X, Y) << QPoint(X + 4, Y - 4) << QPoint(X + 4, Y - 1) << QPoint(X + 3, Y)
              << QPoint(X + 4, Y + 1) << QPoint(X + 4, Y + 4);
            break;
        case dirRight:
            p << QPoint(X + 4, Y) << QPoint(X, Y + 4) << QPoint(X, Y + 1) << QPoint(X + 1, Y)
              << QPoint(X, Y - 1) << QPoint(X, Y - 4);
            break;
        }
    } else {
        switch (direction) {
        case dirUp:
            p << QPoint(X, Y - 5) << QPoint(X + 4, Y) << QPoint(X - 4, Y);
            break;
        case dirDown:
            p << QPoint(X, Y + 1) << QPoint(X - 3, Y - 3) << QPoint(X + 4, Y - 3);
            break;
        case dirLeft:
            p << QPoint(X, Y) << QPoint(X + 4, Y - 4) << QPoint(X + 4, Y + 4);
            break;
        case dirRight:
            p << QPoint(X + 4, Y) << QPoint(X, Y + 4) << QPoint(X, Y - 4);
            break;
        }
    }
    FillPolygon(canvas, p, color);
}

void DrawDropShadow(QImage& canvas, const TRect& bounds, int depth, TColor shadowColor)
{
    if (depth <= 0)
        return;
    // The shadow starts at half strength and fades evenly outwards: a depth of 4 gives alpha 128,
    // 96, 64 and 32. Beyond a depth of 128 the step is 0 and the strength stays constant.
    const int step = 128 / depth;
    int alpha = 128;
    // Reads alpha by reference, so it follows the decrease after each ring. Pixels outside the
    // image are skipped, since a shadow often reaches past the edge. The image needs a format
    // without a colour table, as setPixelColor does not write to indexed ones.
    auto blend = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= canvas.width() || y >= canvas.height())
            return;
        const TColor back = FromQColor(canvas.pixelColor(x, y));
        canvas.setPixelColor(x, y, ToQColor(BlendColors(shadowColor, back, quint8(std::clamp(alpha, 0, 255)))));
    };
    for (int i = 1; i <= depth; ++i) {
        const int x = bounds.Right - 1 + i;
        const int y = bounds.Bottom - 1 + i;
        // The column includes the corner pixel and the row below stops before it. Blending it in
        // both loops would make the corner darker than the rest of the ring.
        for (int py = bounds.Top + i; py <= y; ++py)
            blend(x, py);
        for (int px = bounds.Left + i; px < x; ++px)
            blend(px, y);
        alpha -= step;
    }
}

} // namespace QXCommon
