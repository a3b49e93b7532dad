#pragma once
// Stateless drawing, colour, rectangle, font, screen, date and small widget
// routines of the control package.
//
// Colours are TColor values: an RGB value 0x00BBGGRR, or a system colour
// (high byte 0xFF, low byte the system colour index) that is resolved
// through the application palette before any arithmetic (see ColorToRGB for
// the mapping). Rectangles are TRect: right and bottom are exclusive. Lines
// are drawn as from/to pairs whose end point is not drawn, pixel-exact on a
// painter with aliasing off. Rounding is to the nearest integer, halves to
// the even neighbour, unless a routine says otherwise.

#include "platform/core/DateTime.h"

#include <QChar>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <initializer_list>

class QPainter;
class QScreen;
class QWidget;

namespace platform {
class ImageList;
}

// ---- Colours -----------------------------------------------------------------

using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
// As a line colour: no line is drawn.
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// System colours; ColorToRGB documents the palette role each one reads.
inline constexpr TColor clScrollBar = 0xFF000000;
inline constexpr TColor clBackground = 0xFF000001;
inline constexpr TColor clActiveCaption = 0xFF000002;
inline constexpr TColor clInactiveCaption = 0xFF000003;
inline constexpr TColor clMenu = 0xFF000004;
inline constexpr TColor clWindow = 0xFF000005;
inline constexpr TColor clWindowFrame = 0xFF000006;
inline constexpr TColor clMenuText = 0xFF000007;
inline constexpr TColor clWindowText = 0xFF000008;
inline constexpr TColor clCaptionText = 0xFF000009;
inline constexpr TColor clActiveBorder = 0xFF00000A;
inline constexpr TColor clInactiveBorder = 0xFF00000B;
inline constexpr TColor clAppWorkSpace = 0xFF00000C;
inline constexpr TColor clHighlight = 0xFF00000D;
inline constexpr TColor clHighlightText = 0xFF00000E;
inline constexpr TColor clBtnFace = 0xFF00000F;
inline constexpr TColor clBtnShadow = 0xFF000010;
inline constexpr TColor clGrayText = 0xFF000011;
inline constexpr TColor clBtnText = 0xFF000012;
inline constexpr TColor clInactiveCaptionText = 0xFF000013;
inline constexpr TColor clBtnHighlight = 0xFF000014;
inline constexpr TColor cl3DDkShadow = 0xFF000015;
inline constexpr TColor cl3DLight = 0xFF000016;
inline constexpr TColor clInfoText = 0xFF000017;
inline constexpr TColor clInfoBk = 0xFF000018;
inline constexpr TColor clHotLight = 0xFF00001A;
inline constexpr TColor clGradientActiveCaption = 0xFF00001B;
inline constexpr TColor clGradientInactiveCaption = 0xFF00001C;
inline constexpr TColor clMenuHighlight = 0xFF00001D;
inline constexpr TColor clMenuBar = 0xFF00001E;

// ---- Geometry and shared enumerations --------------------------------------

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr TRect() = default;
    constexpr TRect(int left, int top, int right, int bottom)
        : Left(left), Top(top), Right(right), Bottom(bottom) {}
    static constexpr TRect FromQRect(const QRect& r)
    {
        return TRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    }
    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr QPoint TopLeft() const { return QPoint(Left, Top); }
    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    constexpr bool operator==(const TRect&) const = default;
};

enum TSide { sdLeft, sdTop, sdRight, sdBottom };

// Set of sides; as a number left 1, top 2, right 4, bottom 8.
class TSides {
public:
    constexpr TSides() = default;
    constexpr TSides(std::initializer_list<TSide> sides)
    {
        for (TSide s : sides)
            m_bits |= std::uint8_t(1u << s);
    }
    static constexpr TSides FromInt(int bits)
    {
        TSides r;
        r.m_bits = std::uint8_t(bits & 15);
        return r;
    }
    constexpr int ToInt() const { return m_bits; }
    constexpr bool Contains(TSide s) const { return (m_bits >> s) & 1u; }
    constexpr bool IsEmpty() const { return m_bits == 0; }
    constexpr TSides& Include(TSide s)
    {
        m_bits |= std::uint8_t(1u << s);
        return *this;
    }
    constexpr TSides& Exclude(TSide s)
    {
        m_bits &= std::uint8_t(~(1u << s));
        return *this;
    }
    constexpr bool operator==(const TSides&) const = default;

private:
    std::uint8_t m_bits = 0;
};

inline constexpr TSides AllSides{sdLeft, sdTop, sdRight, sdBottom};

// Border styles of the package's controls; stored forms name the values.
enum TQXBorderStyleEx { qbsNone, qbsFlat, qbsLowered, qbsRaised, qbsGroove, qbsBump, qbsInner, qbsOuter };
using TQXBorderStyle = TQXBorderStyleEx;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

enum TUIStyle { uiWindows95, uiWindowsXP };
enum TOrientation { orHorizontal, orVertical };
enum TDirection { dirUp, dirDown, dirLeft, dirRight };
enum TGroupBarGradientPath { gpTopToBottom, gpBottomToTop };
enum TWindowsVersion { Win95, WinNT, Win98, WinMe, Win2000, WinXP, WinServer2003 };

namespace QXCommon {

// ---- Colour values ------------------------------------------------------------

constexpr TColor RGB(int r, int g, int b)
{
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}
constexpr int GetRValue(TColor c) { return int(c & 0xFF); }
constexpr int GetGValue(TColor c) { return int((c >> 8) & 0xFF); }
constexpr int GetBValue(TColor c) { return int((c >> 16) & 0xFF); }

// The RGB value of a colour. System colours read the application palette
// (active group):
//   clBtnFace, clMenuBar, clScrollBar    -> Button        clBtnText, clCaptionText  -> ButtonText
//   clBtnShadow                          -> Dark          clBtnHighlight            -> Light
//   cl3DDkShadow, clWindowFrame          -> Shadow        cl3DLight                 -> Midlight
//   clWindow                             -> Base          clWindowText              -> Text
//   clHighlight, clMenuHighlight, clActiveCaption, clGradientActiveCaption -> Highlight
//   clHighlightText                      -> HighlightedText
//   clHotLight                           -> Link          clGrayText, clInactiveCaptionText -> disabled Text
//   clInfoBk                             -> ToolTipBase   clInfoText                -> ToolTipText
//   clMenu, clBackground, clAppWorkSpace, clActiveBorder, clInactiveBorder,
//   clInactiveCaption, clGradientInactiveCaption -> Window      clMenuText -> WindowText
// clNone and clDefault resolve to black; any other value keeps its low 24 bits.
TColor ColorToRGB(TColor color);
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

// ---- Rectangles and integers -----------------------------------------------------

// A rectangle of the given size centred in bounds (halves truncated).
TRect CenterRect(const TRect& bounds, int width, int height);
// Bounds inset by amount on every side (may come out empty or inverted).
TRect ShrinkRect(const TRect& bounds, int amount);
int Min(int a, int b);
int Max(int a, int b);
void Swap(int& a, int& b);
void Swap(quint16& a, quint16& b);

// ---- Colour model (HSL on a 0..240 scale) -------------------------------------------

void ColorToHSL(TColor color, quint8& hue, quint8& saturation, quint8& lightness);
quint8 ColorHue(TColor color);
quint8 ColorSaturation(TColor color);
quint8 ColorLuminance(TColor color);
TColor HSLtoColor(quint8 hue, quint8 saturation, quint8 lightness);
// Lightness moved by amount (clamped to 0 and 255), converted back to RGB.
TColor DarkerColor(TColor color, quint8 amount);
TColor LighterColor(TColor color, quint8 amount);
// Darker for a negative amount, lighter for a positive one (taken as a byte);
// 0 returns the colour itself.
TColor AdjustColor(TColor color, int amount);
TColor BlendColors(TColor foreColor, TColor backColor, quint8 alpha);
// Hues within 20 and lightnesses within 60 of each other.
bool ColorsTooClose(TColor color1, TColor color2);

// ---- Canvas lines ---------------------------------------------------------------

// A line from one point to another in the painter's pen, the end point not
// drawn. Solid pens of width 0 or 1 are plotted pixel by pixel.
void DrawLine(QPainter& canvas, QPoint from, QPoint to);
// Sets only the colour of the painter's pen (style and width stay).
void SetPenColor(QPainter& canvas, TColor color);

// ---- Borders -------------------------------------------------------------------
// Each returns the rectangle that remains inside what it drew unless said
// otherwise; pen and brush keep what the routine set.

TRect DrawSides(QPainter& canvas, const TRect& bounds, TColor ulColor, TColor lrColor, TSides sides);
TRect DrawBevel(QPainter& canvas, const TRect& bounds, TColor ulColor, TColor lrColor, int width,
                TSides sides);
TRect DrawCtl3DBorder(QPainter& canvas, const TRect& bounds, bool lowered);
TRect DrawCtl3DBorderSides(QPainter& canvas, const TRect& bounds, bool lowered, TSides sides);
TRect DrawButtonBorder(QPainter& canvas, const TRect& bounds, bool pushed);
TRect DrawButtonBorderSides(QPainter& canvas, const TRect& bounds, bool pushed, TSides sides);
TRect DrawColorButtonBorder(QPainter& canvas, const TRect& bounds, TColor faceColor, bool pushed);
TRect DrawColorButtonBorderSides(QPainter& canvas, const TRect& bounds, TColor faceColor, bool pushed,
                                 TSides sides);
// Draw nothing; return the bounds.
TRect DrawBorder(QPainter& canvas, const TRect& bounds, TQXBorderStyle style);
TRect DrawBorderSides(QPainter& canvas, const TRect& bounds, TQXBorderStyle style, TSides sides);
TRect DrawColorBorder(QPainter& canvas, const TRect& bounds, TColor color, TQXBorderStyle style);
// The border engine: a band of width lines per chosen side, each line faded
// by (fade mod 256) x k (k = 1 innermost). Returns the bounds, inset by
// width div 2 for the groove and bump styles.
TRect DrawColorBorderSides(QPainter& canvas, const TRect& bounds, TColor color, TQXBorderStyle style,
                           TSides sides, int width, int fade);
// One-pixel outline on the bounds; sets the pen style and colour.
void DrawBorderLine(QPainter& canvas, const TRect& bounds, TColor color, Qt::PenStyle penStyle);
// Every second pixel of the four edge lines in black, from the second on.
TRect DrawFocusBorder(QPainter& canvas, const TRect& bounds);
TRect DrawRoundedFlatBorder(QPainter& canvas, const TRect& bounds, TColor color, TSides sides);
void DrawFrame(QPainter& canvas, int width, int height, TQXBorderStyle style, TColor windowColor,
               TColor frameColor, TSides sides, bool suppressInnerBorder);

// ---- Text in a rectangle --------------------------------------------------------

// Flags of DrawTextRect.
enum TDrawTextFlag : unsigned {
    dtLeft = 0x0,
    dtCenter = 0x1,
    dtRight = 0x2,
    dtVCenter = 0x4,
    dtBottom = 0x8,
    dtWordBreak = 0x10,
    dtSingleLine = 0x20,
    dtExpandTabs = 0x40,
    dtNoClip = 0x100,
    dtCalcRect = 0x400,
    dtNoPrefix = 0x800,
    dtRtlReading = 0x20000,
};

// Draws text in a rectangle in the painter's font and pen colour. "&x" marks
// an accelerator (underlined) and "&&" a literal "&" unless dtNoPrefix is
// given; dtNoClip lets the text's ink reach past the rectangle. With
// dtCalcRect nothing is drawn: the rectangle's right and bottom
// become those of the text, kept to the rectangle's width when words break.
// Returns the height of the text.
int DrawTextRect(QPainter& canvas, const QString& text, TRect& rect, unsigned flags);
// The same measure without a painter (the calculate flag is implied).
TRect MeasureText(const QFont& font, const QString& text, const TRect& rect, unsigned flags);
// The accelerator character of a caption ("&x"), or a null character.
QChar AcceleratorChar(const QString& caption);

// ---- Strings and integers ----------------------------------------------------------

// Unsigned division of the dividend's 32 bits. Throws platform::RangeError
// for a divisor of 0 or a quotient that does not fit 16 bits.
void DivMod(int dividend, quint16 divisor, quint16& result, quint16& remainder);
// The last character; throws platform::RangeError for an empty text.
QChar LastChar(const QString& text);
int CountChar(QChar ch, const QString& text);
// From position start (1-based): the part of the text, p characters long,
// that ends where ch has been met count times; the whole text when that
// never happens or the text is shorter than start.
QString CopyEx(const QString& text, int start, QChar ch, int count);
// Deletes the first occurrence; true when there was one.
bool RemoveChar(QString& text, QChar ch);

// ---- Fonts ----------------------------------------------------------------------

bool IsTrueTypeFont(const QFont& font);

// A font turned by an angle, as the text drawing of the painter needs it.
struct TRotatedFont {
    QFont Font;
    int Escapement = 0;  // tenths of a degree, counter-clockwise
    int Orientation = 0;
};
TRotatedFont RotateFont(const QFont& font, int angle);
// Draws text at (x, y) (the top-left of the unrotated text) turned by the
// font's escapement.
void TextOutRotated(QPainter& canvas, int x, int y, const TRotatedFont& font, const QString& text);
int GetMinFontHeight(const QFont& font);
int GetAvgCharWidth(const QFont& font);

// ---- Screens and centring -----------------------------------------------------------

// The primary screen less the panel that the window system reserves (the
// difference between the screen and its available area); returns that
// panel's width, 0 (and the whole screen) when nothing is reserved.
int GetDesktopClientRect(TRect& rect);
void GetActiveWorkArea(const QWidget* control, TRect& rect);
int GetActiveWorkAreaWidth(const QWidget* control);
int GetActiveWorkAreaHeight(const QWidget* control);
void GetMonitorWorkArea(const QScreen* monitor, TRect& rect);
void GetMonitorBoundsRect(const QScreen* monitor, TRect& rect);
// Screen position that centres the control's size over the window, kept
// at 0 or more and inside the right and bottom edges of the work area.
void CenterToWindow(const QWidget* control, const QWidget* window, int& left, int& top);
void CenterToForm(const QWidget* control, const QWidget* form, int& left, int& top);
void CenterToMDIChild(const QWidget* control, const QWidget* mdiChild, int& left, int& top);

// ---- Dates ----------------------------------------------------------------------

// Year, month, day and day of week (1 Sunday .. 7 Saturday); returns true in
// a leap year. Dates before 1 January of year 1 give zeros and false.
bool DecodeDateFully(platform::DateTime date, quint16& year, quint16& month, quint16& day, quint16& dow);
// 1 Monday .. 7 Sunday.
int DayOfTheWeek(platform::DateTime date);
// ISO 8601 week-numbering year, week and day of week (1 Monday).
void DecodeDateWeek(platform::DateTime date, quint16& year, quint16& week, quint16& dayOfWeek);
int WeekOfTheYear(platform::DateTime date);
int WeekOf(platform::DateTime date);
platform::DateTime IncYear(platform::DateTime date, int years = 1);
platform::DateTime IncDay(platform::DateTime date, int days = 1);
platform::DateTime IncHour(platform::DateTime date, qint64 hours = 1);
platform::DateTime IncMinute(platform::DateTime date, qint64 minutes = 1);

// ---- Images and system ----------------------------------------------------------------

// Adds a bitmap (masked by its pixel at (0, 15)) to an image list; see the
// source for the square, two-image and other cases. Both indexes are -1
// when nothing was added.
void AddImageToImageList(platform::ImageList* list, const QImage& bitmap, bool hasDisabledImage,
                         int& imageIndex, int& disabledIndex);
// Windows version tests: this platform is none of them.
bool RunningUnder(TWindowsVersion version);
// The primary screen shows more than 256 colours.
bool FullColorSupport();

// ---- Small painted widgets ----------------------------------------------------------

// Themed explorer-bar background; there is no theme engine here, so it
// draws nothing.
void DrawGroupBarBackground(QPainter& canvas, const TRect& bounds, bool themeAware,
                            TGroupBarGradientPath path, TColor color, int value);
void DrawLEDBar(QPainter& canvas, const TRect& bounds, TOrientation orientation, TColor barColor,
                TColor backColor, int segments, int percent, bool themeAware);
void DrawPercentBar(QPainter& canvas, const TRect& bounds, TOrientation orientation, TColor barColor,
                    TColor backColor, quint16 percent, bool showPercent);
void DrawDropDownArrow(QPainter& canvas, const TRect& bounds, TUIStyle style, bool down, bool enabled);
void DrawSpinArrow(QPainter& canvas, const TRect& bounds, TUIStyle style, TDirection direction, bool down,
                   bool enabled);
// Blends depth lines right of and below the bounds towards the shadow colour.
void DrawDropShadow(QImage& canvas, const TRect& bounds, int depth, TColor shadowColor);

} // namespace QXCommon
