/*
 * Checks the QXCommon helpers for colours, rectangles, borders, text, strings, dates, screen
 * placement, image lists and small painted controls. Drawing functions run on a small canvas
 * through Draw; Map then turns the pixels into rows of letters by a colour legend, with '.' for
 * untouched background, and Rows supplies the rows to compare with. Table tests loop over cases
 * that hold both input and expected result. Where a result depends on the palette, font or screen,
 * the expected value is computed from the same source at run time. Colour values carry red in the
 * lowest byte, so 0x000000E0 is a red.
 */
#include "controls/widgets/QXCommon.h"

#include "WidgetTestUtil.h"
#include "controls/widgets/ImageList.h"
#include "platform/core/Errors.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace QXCommon;
using widgettest::Draw;
using widgettest::Map;
using platform::DateTime;

namespace {

QStringList Rows(std::initializer_list<const char*> rows)
{
    QStringList out;
    for (const char* r : rows)
        out << QString::fromLatin1(r);
    return out;
}

DateTime Day(int y, int m, int d)
{
    return DateTime::FromDate(QDate(y, m, d));
}

} // namespace

// ---- Colour maths ------------------------------------------------------------

TEST(QXCommonColour, ColorToHSL)
{
    // Hue, saturation and lightness use a scale up to 240, not 255 or 360. Green and blue lie a
    // third and two thirds of the way round, at 80 and 160, and a pure colour has lightness 120.
    // Greys have no hue or saturation and report 0 for both.
    struct Case {
        TColor color;
        int h, s, l;
    };
    const Case cases[] = {
        {clBlack, 0, 0, 0},      {clWhite, 0, 0, 240},    {clRed, 0, 240, 120},   {clLime, 80, 240, 120},
        {clBlue, 160, 240, 120}, {clGray, 0, 0, 120},     {clOlive, 40, 240, 60}, {clMaroon, 0, 240, 60},
        {clFuchsia, 200, 240, 120},
    };
    for (const Case& c : cases) {
        quint8 h, s, l;
        ColorToHSL(c.color, h, s, l);
        EXPECT_EQ(h, c.h) << std::hex << c.color;
        EXPECT_EQ(s, c.s) << std::hex << c.color;
        EXPECT_EQ(l, c.l) << std::hex << c.color;
        // The functions for a single component must agree with the combined conversion.
        EXPECT_EQ(ColorHue(c.color), c.h);
        EXPECT_EQ(ColorSaturation(c.color), c.s);
        EXPECT_EQ(ColorLuminance(c.color), c.l);
    }
}

TEST(QXCommonColour, HSLtoColor)
{
    // The inputs are int so that a failure prints them as numbers; a quint8 would be printed as a
    // character.
    struct Case {
        int h, s, l;
        TColor expected;
    };
    // Converting back is not exact, because the hue is divided by 239. Hue 160 gives 160 * 6 / 239
    // = 4.017, and the leftover 0.017 of 255 leaves 4 in red. Hue 80 leaves 2 in blue in the same
    // way.
    const Case cases[] = {
        {0, 0, 0, clBlack},
        {123, 0, 240, clWhite},     // no saturation: grey, full lightness is white
        {0, 240, 120, clRed},
        {80, 240, 120, 0x0002FF00}, // hue / 239: the sextant fraction leaves blue at 2
        {160, 240, 120, 0x00FF0004},
        {0, 240, 60, clMaroon},     // 127.5 rounds to the even 128
        {0, 0, 255, clWhite},       // lightness above 240 clamps to white
    };
    for (const Case& c : cases)
        EXPECT_EQ(HSLtoColor(quint8(c.h), quint8(c.s), quint8(c.l)), c.expected) << c.h << "," << c.s << "," << c.l;
}

TEST(QXCommonColour, DarkerLighterAndAdjust)
{
    struct Case {
        TColor result;
        TColor expected;
        const char* what;
    };
    // Darker and lighter move the lightness by the amount: red goes from 120 to 60, which is
    // maroon, or to 180. An amount of -316 counts as 316 mod 256 = 60. DarkerColor with 0 still
    // converts to hue and back, which changes lime slightly, while AdjustColor with 0 returns its
    // argument untouched. In BlendColors the last argument is the weight of the first colour, from
    // 0 to 255.
    const Case cases[] = {
        {DarkerColor(clRed, 60), clMaroon, "darker red"},
        {LighterColor(clRed, 60), 0x008080FF, "lighter red"},
        {LighterColor(clWhite, 30), clWhite, "white stays white"},
        {DarkerColor(clBlack, 30), clBlack, "black stays black"},
        {DarkerColor(clLime, 0), 0x0002FF00, "amount 0 still shifts the hue"},
        {AdjustColor(clRed, -60), clMaroon, "negative adjusts darker"},
        {AdjustColor(clRed, 60), 0x008080FF, "positive adjusts lighter"},
        {AdjustColor(clRed, -316), clMaroon, "the amount is taken as a byte"},
        {AdjustColor(clBtnFace, 0), clBtnFace, "0 keeps a system colour unresolved"},
        {BlendColors(clWhite, clBlack, 128), clGray, "half blend"},
        {BlendColors(clRed, clBlue, 255), clRed, "full fore"},
        {BlendColors(clRed, clBlue, 0), clBlue, "full back"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(QXCommonColour, ColorsTooClose)
{
    EXPECT_TRUE(ColorsTooClose(clTeal, clTeal));
    EXPECT_FALSE(ColorsTooClose(clBlack, clWhite));
    EXPECT_FALSE(ColorsTooClose(clRed, clMaroon)); // lightness 60 apart: not below 60
    EXPECT_TRUE(ColorsTooClose(clRed, 0x0000E0));  // same hue, lightness 15 apart
    // Both colours have saturation 240 and lightness 120, so the hue alone decides here.
    EXPECT_FALSE(ColorsTooClose(clRed, clLime));   // hues 80 apart
}

TEST(QXCommonColour, SystemColoursFollowThePalette)
{
    // Expected values come from the running application's palette, so the test holds under
    // whatever theme is active.
    const QPalette p = QGuiApplication::palette();
    EXPECT_EQ(ToQColor(clBtnFace).rgb(), p.color(QPalette::Active, QPalette::Button).rgb());
    EXPECT_EQ(ToQColor(clBtnShadow).rgb(), p.color(QPalette::Active, QPalette::Dark).rgb());
    EXPECT_EQ(ToQColor(clBtnHighlight).rgb(), p.color(QPalette::Active, QPalette::Light).rgb());
    EXPECT_EQ(ToQColor(clWindow).rgb(), p.color(QPalette::Active, QPalette::Base).rgb());
    // Grey text comes from the disabled colour group, the other roles here from the active one.
    EXPECT_EQ(ToQColor(clGrayText).rgb(), p.color(QPalette::Disabled, QPalette::Text).rgb());
    EXPECT_EQ(ColorToRGB(0x00123456), 0x00123456u);
    // Colour maths resolves a system colour first.
    EXPECT_EQ(DarkerColor(clBtnFace, 20), DarkerColor(ColorToRGB(clBtnFace), 20));
}

// ---- Rectangles ------------------------------------------------------------------

TEST(QXCommonRect, CenterAndShrink)
{
    // Left is (0 + 10 - 4) / 2 = 3 and top is (0 + 10 - 2) / 2 = 4.
    EXPECT_EQ(CenterRect(TRect(0, 0, 10, 10), 4, 2), TRect(3, 4, 7, 6));
    EXPECT_EQ(CenterRect(TRect(1, 1, 8, 8), 4, 4), TRect(2, 2, 6, 6)); // (1 + 8 - 4) div 2
    const TRect r(10, 20, 50, 40);
    EXPECT_EQ(ShrinkRect(r, 0), r);
    EXPECT_EQ(ShrinkRect(r, 3), TRect(13, 23, 47, 37));
    EXPECT_TRUE(ShrinkRect(r, 10).IsEmpty()); // half the height: empty
    // Shrinking does not stop at empty: 20 + 15 = 35 for the top and 40 - 15 = 25 for the bottom.
    // Callers have to expect an inverted rectangle when the amount exceeds half a side.
    const TRect inverted = ShrinkRect(r, 15);
    EXPECT_LT(inverted.Bottom, inverted.Top);
}

// ---- Border engine: pixels on an image -------------------------------------------

TEST(QXCommonBorder, FlatBandsLeaveTheLowerRightCornerOfEachLine)
{
    const TColor c = 0x00336699;
    TRect result;
    const QImage img = Draw(6, 5, [&](QPainter& p) {
        result = DrawColorBorderSides(p, TRect(0, 0, 6, 5), c, qbsFlat, AllSides, 2, 30);
    });
    // The outer line leaves (5, 4) open and the inner one (4, 3). The flat style also ignores the
    // fade of 30, so all drawn pixels have the same colour.
    EXPECT_EQ(Map(img, {{'#', c}}), Rows({"######", "######", "##..##", "####.#", "#####."}));
    // The rectangle comes back as it was passed in; the width of 2 is not taken off.
    EXPECT_EQ(result, TRect(0, 0, 6, 5));
}

TEST(QXCommonBorder, LoweredAndRaisedWithoutFadeUseSystemColours)
{
    // With fade 0 the colour argument has no effect, so the clRed passed below appears nowhere.
    // Raised is lowered with the two system colours exchanged. The top-right and bottom-left
    // corners take the colour of the lower-right lines.
    const QMap<char, TColor> legend{{'s', clBtnShadow}, {'h', clBtnHighlight}};
    const QImage lowered = Draw(5, 4, [](QPainter& p) {
        DrawColorBorderSides(p, TRect(0, 0, 5, 4), clRed, qbsLowered, AllSides, 1, 0);
    });
    EXPECT_EQ(Map(lowered, legend), Rows({"ssssh", "s...h", "s...h", "hhhh."}));
    const QImage raised = Draw(5, 4, [](QPainter& p) {
        DrawColorBorderSides(p, TRect(0, 0, 5, 4), clRed, qbsRaised, AllSides, 1, 0);
    });
    EXPECT_EQ(Map(raised, legend), Rows({"hhhhs", "h...s", "h...s", "ssss."}));
}

TEST(QXCommonBorder, FadingStepsPerLineFromTheInside)
{
    const TColor c = 0x00A08060;
    // Raised, width 2, fade 40: upper-left lighter by 40 (inner) and 80
    // (outer), lower-right darker likewise.
    const QImage img = Draw(8, 6, [&](QPainter& p) {
        DrawColorBorderSides(p, TRect(0, 0, 8, 6), c, qbsRaised, AllSides, 2, 40);
    });
    const QMap<char, TColor> legend{{'L', LighterColor(c, 80)}, {'l', LighterColor(c, 40)},
                                    {'D', DarkerColor(c, 80)},  {'d', DarkerColor(c, 40)}};
    // Each lower-right line again leaves its last corner open, here (6, 4) and (7, 5). The
    // upper-left lines give up their far ends to the lower-right ones, as at (7, 0) and (0, 5).
    EXPECT_EQ(Map(img, legend), Rows({"LLLLLLLD", "LllllldD", "Ll....dD", "Ll....dD", "Lddddd.D", "DDDDDDD."}));
}

TEST(QXCommonBorder, FadeAmountWrapsAsAByte)
{
    const TColor c = 0x00C0C0C0;
    const QImage img = Draw(30, 30, [&](QPainter& p) {
        DrawColorBorderSides(p, TRect(0, 0, 30, 30), c, qbsInner, AllSides, 10, 30);
    });
    // Line 10 lies on the edge (300 mod 256 = 44), line 9 one pixel in
    // (270 mod 256 = 14), line 1 nine pixels in.
    EXPECT_EQ(widgettest::PixelColor(img, 15, 0), DarkerColor(c, 44));
    EXPECT_EQ(widgettest::PixelColor(img, 15, 1), DarkerColor(c, 14));
    EXPECT_EQ(widgettest::PixelColor(img, 15, 9), DarkerColor(c, 30));
    // The ten lines cover y = 0 to 9, so this is the first row that stays untouched.
    EXPECT_EQ(img.pixelColor(15, 10), widgettest::Background);
}

TEST(QXCommonBorder, GrooveAndBumpTwoBands)
{
    const TColor c = 0x00808080;
    struct Case {
        TQXBorderStyle style;
        TColor top[4]; // rows 0..3 at x = 10
        TColor bottom[4]; // rows 19..16
    };
    // Width 4 splits into two bands of 2 lines, and the fade starts again in each: 20 on the inner
    // line, 40 on the outer. For the groove the outer band is light at the top and dark at the
    // bottom, and the inner band is the reverse; the bump swaps both.
    const Case cases[] = {
        {qbsGroove,
         {LighterColor(c, 40), LighterColor(c, 20), DarkerColor(c, 40), DarkerColor(c, 20)},
         {DarkerColor(c, 40), DarkerColor(c, 20), LighterColor(c, 40), LighterColor(c, 20)}},
        {qbsBump,
         {DarkerColor(c, 40), DarkerColor(c, 20), LighterColor(c, 40), LighterColor(c, 20)},
         {LighterColor(c, 40), LighterColor(c, 20), DarkerColor(c, 40), DarkerColor(c, 20)}},
    };
    for (const Case& k : cases) {
        TRect result;
        const QImage img = Draw(20, 20, [&](QPainter& p) {
            result = DrawColorBorderSides(p, TRect(0, 0, 20, 20), c, k.style, AllSides, 4, 20);
        });
        // The result is inset by one band, 4 / 2 = 2, and not by the full width.
        EXPECT_EQ(result, TRect(2, 2, 18, 18));
        // i is the distance from the edge, so the bottom is read upwards from row 19.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(widgettest::PixelColor(img, 10, i), k.top[i]) << k.style << " row " << i;
            EXPECT_EQ(widgettest::PixelColor(img, 10, 19 - i), k.bottom[i]) << k.style << " row " << 19 - i;
        }
    }
}

TEST(QXCommonBorder, NothingDrawnForNoneZeroWidthAndNarrowGroove)
{
    struct Case {
        TQXBorderStyle style;
        int width;
        TRect result;
    };
    // A groove or bump halves its width for its two bands, so width 1 leaves 0 for each and
    // nothing is drawn. Zero and negative widths also draw nothing. The rectangle is returned
    // unchanged in each case, which callers can go on using as it is.
    const Case cases[] = {
        {qbsNone, 3, TRect(0, 0, 8, 8)},
        {qbsRaised, 0, TRect(0, 0, 8, 8)},
        {qbsGroove, 1, TRect(0, 0, 8, 8)},
        {qbsBump, 1, TRect(0, 0, 8, 8)},
        {qbsGroove, -2, TRect(0, 0, 8, 8)},
        {qbsInner, -1, TRect(0, 0, 8, 8)},
    };
    for (const Case& c : cases) {
        TRect result;
        const QImage img = Draw(8, 8, [&](QPainter& p) {
            result = DrawColorBorderSides(p, TRect(0, 0, 8, 8), clRed, c.style, AllSides, c.width, 10);
        });
        EXPECT_EQ(result, c.result) << c.style << " width " << c.width;
        EXPECT_EQ(img, widgettest::Canvas(8, 8)) << c.style << " width " << c.width;
    }
}

TEST(QXCommonBorder, OnlyChosenSides)
{
    const TColor c = clNavy;
    const QImage img = Draw(5, 4, [&](QPainter& p) {
        DrawColorBorderSides(p, TRect(0, 0, 5, 4), c, qbsFlat, {sdTop, sdBottom}, 1, 0);
    });
    // The bottom line leaves its last pixel open even though no right side is drawn to meet it.
    EXPECT_EQ(Map(img, {{'#', c}}), Rows({"#####", ".....", ".....", "####."}));
}

TEST(QXCommonBorder, SidesBevelsAndOutline)
{
    // clNone draws nothing but the result is still inset on chosen sides.
    TRect result;
    QImage img = Draw(6, 6, [&](QPainter& p) {
        result = DrawSides(p, TRect(0, 0, 6, 6), clNone, clNone, {sdLeft, sdBottom});
    });
    EXPECT_EQ(result, TRect(1, 0, 6, 5));
    EXPECT_EQ(img, widgettest::Canvas(6, 6));

    img = Draw(5, 4, [&](QPainter& p) { result = DrawSides(p, TRect(0, 0, 5, 4), clRed, clBlue, AllSides); });
    // Unlike DrawColorBorderSides, this one fills the lower-right corner. The two corners shared
    // by both colours go to the second colour.
    EXPECT_EQ(Map(img, {{'r', clRed}, {'b', clBlue}}), Rows({"rrrrb", "r...b", "r...b", "bbbbb"}));
    EXPECT_EQ(result, TRect(1, 1, 4, 3));

    img = Draw(6, 5, [&](QPainter& p) { result = DrawBevel(p, TRect(0, 0, 6, 5), clRed, clBlue, 2, AllSides); });
    // Each line starts one pixel further in, so the two colours meet along a diagonal at the
    // top-right and bottom-left corners. The result is inset by the full width of 2.
    EXPECT_EQ(Map(img, {{'r', clRed}, {'b', clBlue}}), Rows({"rrrrrb", "rrrrbb", "rr..bb", "rbbbbb", "bbbbbb"}));
    EXPECT_EQ(result, TRect(2, 2, 4, 3));

    img = Draw(5, 4, [&](QPainter& p) { DrawBorderLine(p, TRect(0, 0, 5, 4), clTeal, Qt::SolidLine); });
    // The outline is closed: all four corners are drawn.
    EXPECT_EQ(Map(img, {{'#', clTeal}}), Rows({"#####", "#...#", "#...#", "#####"}));
}

TEST(QXCommonBorder, ButtonAnd3DTables)
{
    // The palette may give two roles the same colour; compare role by role.
    auto expectBevels = [&](const QImage& img, TColor outerUL, TColor outerLR, TColor innerUL, TColor innerLR) {
        // x = 3 lies clear of the corners of the 8 x 6 canvas. Rows 0 and 5 belong to the outer
        // bevel, rows 1 and 4 to the inner one.
        EXPECT_EQ(widgettest::PixelColor(img, 3, 0), ColorToRGB(outerUL));
        EXPECT_EQ(widgettest::PixelColor(img, 3, 5), ColorToRGB(outerLR));
        EXPECT_EQ(widgettest::PixelColor(img, 3, 1), ColorToRGB(innerUL));
        EXPECT_EQ(widgettest::PixelColor(img, 3, 4), ColorToRGB(innerLR));
    };
    TRect r;
    QImage img = Draw(8, 6, [&](QPainter& p) { r = DrawButtonBorder(p, TRect(0, 0, 8, 6), false); });
    expectBevels(img, clBtnHighlight, cl3DDkShadow, cl3DLight, clBtnShadow);
    EXPECT_EQ(r, TRect(2, 2, 6, 4));
    // The last argument selects the pressed look. A pressed button has the same colour on opposite
    // sides, text colour outside and shadow inside, so it looks sunken without a highlight.
    img = Draw(8, 6, [&](QPainter& p) { DrawButtonBorder(p, TRect(0, 0, 8, 6), true); });
    expectBevels(img, clBtnText, clBtnText, clBtnShadow, clBtnShadow);
    // The raised control border has the two light colours the other way round from the raised
    // button: cl3DLight outside, clBtnHighlight inside.
    img = Draw(8, 6, [&](QPainter& p) { DrawCtl3DBorder(p, TRect(0, 0, 8, 6), false); });
    expectBevels(img, cl3DLight, cl3DDkShadow, clBtnHighlight, clBtnShadow);
    img = Draw(8, 6, [&](QPainter& p) { DrawCtl3DBorder(p, TRect(0, 0, 8, 6), true); });
    expectBevels(img, clBtnShadow, clBtnHighlight, cl3DDkShadow, cl3DLight);
    const TColor face = 0x00A0A0A0;
    img = Draw(8, 6, [&](QPainter& p) { DrawColorButtonBorder(p, TRect(0, 0, 8, 6), face, false); });
    // The shades are derived from the face colour alone, by 100 outside, and inside by 40 lighter
    // or 50 darker. When pressed, all four sides become darker.
    expectBevels(img, LighterColor(face, 100), DarkerColor(face, 100), LighterColor(face, 40), DarkerColor(face, 50));
    img = Draw(8, 6, [&](QPainter& p) { DrawColorButtonBorder(p, TRect(0, 0, 8, 6), face, true); });
    expectBevels(img, DarkerColor(face, 100), DarkerColor(face, 100), DarkerColor(face, 50), DarkerColor(face, 50));
}

TEST(QXCommonBorder, FocusAndRoundedBorders)
{
    TRect result;
    QImage img = Draw(6, 4, [&](QPainter& p) { result = DrawFocusBorder(p, TRect(0, 0, 6, 4)); });
    // The dots alternate along each edge, but two of them meet at the bottom-left corner. The
    // border takes one pixel off each side.
    EXPECT_EQ(Map(img, {{'#', clBlack}}), Rows({".#.#.#", "#....#", "......", "##.#.#"}));
    EXPECT_EQ(result, TRect(1, 1, 5, 3));

    img = Draw(6, 5, [&](QPainter& p) { result = DrawRoundedFlatBorder(p, TRect(0, 0, 6, 5), clRed, AllSides); });
    EXPECT_EQ(Map(img, {{'#', clRed}}), Rows({"..##..", ".#..#.", "#....#", ".#..#.", "..##.."}));
    // The line is one pixel thick, yet the result is inset by 2, because the rounded corners reach
    // in as far as (1, 1).
    EXPECT_EQ(result, TRect(2, 2, 4, 3));

    img = Draw(5, 4, [&](QPainter& p) { result = DrawRoundedFlatBorder(p, TRect(0, 0, 5, 4), clRed, {sdTop}); });
    // With the top alone there are no corners to round, so the line runs from edge to edge. The
    // inset of 2 applies to the top only.
    EXPECT_EQ(Map(img, {{'#', clRed}}), Rows({"#####", ".....", ".....", "....."}));
    EXPECT_EQ(result, TRect(0, 2, 5, 4));
}

TEST(QXCommonBorder, FrameDrawsTheWindowBevelThenTheStyle)
{
    const QImage img = Draw(6, 5, [](QPainter& p) { DrawFrame(p, 6, 5, qbsFlat, clYellow, clRed, {sdTop}, false); });
    // A yellow bevel two pixels wide goes round all sides, and the red top line is drawn over it
    // afterwards. In the opposite order the bevel would cover the red row.
    EXPECT_EQ(Map(img, {{'y', clYellow}, {'r', clRed}}), Rows({"rrrrrr", "yyyyyy", "yy..yy", "yyyyyy", "yyyyyy"}));
    const QImage suppressed =
        Draw(6, 5, [](QPainter& p) { DrawFrame(p, 6, 5, qbsRaised, clWindow, clRed, {sdLeft}, true); });
    // With the last argument true the bevel is left out. Only sdLeft is chosen, so just the two
    // left columns are painted, over the full height.
    EXPECT_EQ(Map(suppressed, {{'r', clRed}}), Rows({"rr....", "rr....", "rr....", "rr....", "rr...."}));
}

// ---- Text ---------------------------------------------------------------------

TEST(QXCommonText, MeasureKeepsTheLeftTopAndHonoursPrefixes)
{
    QFont font;
    const QFontMetrics fm(font);
    // The rectangle passed in is only 1 x 1. Its left and top are kept as the origin, while right
    // and bottom are replaced by the measured extent.
    const TRect single = MeasureText(font, QStringLiteral("Tally"), TRect(5, 7, 6, 8), dtCalcRect);
    EXPECT_EQ(single.Left, 5);
    EXPECT_EQ(single.Top, 7);
    EXPECT_EQ(single.Width(), fm.horizontalAdvance(QStringLiteral("Tally")));
    EXPECT_EQ(single.Height(), fm.height());
    // "&&" is one "&"; "&x" underlines x and takes no room for the "&".
    EXPECT_EQ(MeasureText(font, QStringLiteral("a&&b"), TRect(), 0).Width(), fm.horizontalAdvance(QStringLiteral("a&b")));
    EXPECT_EQ(MeasureText(font, QStringLiteral("&ab"), TRect(), 0).Width(), fm.horizontalAdvance(QStringLiteral("ab")));
    EXPECT_EQ(MeasureText(font, QStringLiteral("&ab"), TRect(), dtNoPrefix).Width(),
              fm.horizontalAdvance(QStringLiteral("&ab")));
    // Word breaks wrap within the width and add lines.
    const TRect wrapped =
        MeasureText(font, QStringLiteral("one two three four five"), TRect(0, 0, fm.horizontalAdvance(QStringLiteral("three ")) + 2, 0),
                    dtWordBreak);
    // The width has room for "three " and 2 pixels more, so the five words cannot share one line.
    // The exact number of lines depends on the font, so only a greater height is required.
    EXPECT_GT(wrapped.Height(), fm.height());
    // The marker may stand inside brackets after other text. An escaped "&&" names no key and
    // gives a null character.
    EXPECT_EQ(AcceleratorChar(QStringLiteral("保存(&S)")), QChar(u'S'));
    EXPECT_TRUE(AcceleratorChar(QStringLiteral("a&&b")).isNull());
}

// ---- Strings and integers -----------------------------------------------------------

TEST(QXCommonStrings, CopyCountRemoveLast)
{
    struct Case {
        const char* text;
        int start;
        int count;
        const char* expected;
    };
    // The 1-based position of the count-th separator serves as the length to copy. With start 2
    // and count 2 the second comma is character 4, so four characters from position 2 are taken:
    // ",b,c". Too few separators, or a start past the end, give the whole text.
    const Case cases[] = {
        {"a,b,c", 1, 2, "a,b,"},   {"a,b,c", 1, 5, "a,b,c"}, {"a,b,c", 1, 1, "a,"},
        {"a,b,c", 2, 2, ",b,c"},   // p counts from the text's start
        {"a,b,c", 9, 1, "a,b,c"},  {"", 1, 1, ""},            {"abc", 1, 1, "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CopyEx(QString::fromLatin1(c.text), c.start, u',', c.count), QString::fromLatin1(c.expected))
            << c.text << " " << c.start << " " << c.count;

    EXPECT_EQ(CountChar(u'-', QStringLiteral("1-2--3")), 3);
    QString s = QStringLiteral("存货-编码-");
    // Only the first match is removed, so the hyphen at the end stays. The return value tells
    // whether anything was removed.
    EXPECT_TRUE(RemoveChar(s, u'-'));
    EXPECT_EQ(s, QStringLiteral("存货编码-"));
    EXPECT_FALSE(RemoveChar(s, u'+'));
    EXPECT_EQ(LastChar(QStringLiteral("账套")), QChar(u'套'));
    // An empty text has no last character, and that raises an exception instead of giving a null
    // character.
    EXPECT_THROW(LastChar(QString()), platform::RangeError);
}

TEST(QXCommonStrings, DivModIsUnsignedAndRefusesOverflow)
{
    quint16 q = 0, r = 0;
    DivMod(1000, 7, q, r);
    EXPECT_EQ(q, 142);
    EXPECT_EQ(r, 6);
    // The dividend is read as an unsigned 32-bit number: 4294967296 - 131071 = 4294836225.
    DivMod(-131071, 0xFFFF, q, r); // 4294836225 = 65535 x 65535: the largest quotient that fits
    EXPECT_EQ(q, 0xFFFF);
    EXPECT_EQ(r, 0);
    // -1 is read as 4294967295, and dividing by 65535 gives 65537, too large for the 16-bit
    // quotient. A zero divisor raises the same exception.
    EXPECT_THROW(DivMod(-1, 0xFFFF, q, r), platform::RangeError); // 65537 does not fit
    EXPECT_THROW(DivMod(10, 0, q, r), platform::RangeError);
}

// ---- Dates ----------------------------------------------------------------------

TEST(QXCommonDates, DecodeDateWeekEdgesAndEveryDayAgainstQDate)
{
    // Weeks run from Monday = 1 to Sunday = 7 and belong to the year that holds their Thursday. 1
    // January 2010 is a Friday whose Thursday is 31 December 2009, so its week counts as 2009. The
    // week's year can therefore differ from the calendar year in either direction.
    struct Case {
        int y, m, d;
        int isoYear, week, dow;
    };
    const Case cases[] = {
        {2010, 1, 1, 2009, 53, 5},  // a Friday: last week of the year before
        {2008, 12, 31, 2009, 1, 3}, // a Wednesday: first week of the next year
        {2012, 1, 1, 2011, 52, 7},  {2020, 12, 31, 2020, 53, 4}, {2019, 12, 30, 2020, 1, 1},
        {2021, 1, 4, 2021, 1, 1},
    };
    for (const Case& c : cases) {
        quint16 year, week, dow;
        DecodeDateWeek(Day(c.y, c.m, c.d), year, week, dow);
        EXPECT_EQ(year, c.isoYear) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(week, c.week) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(dow, c.dow) << c.y << "-" << c.m << "-" << c.d;
    }
    // The 36 years contain leap and common years starting on each weekday, so the arrangements of
    // week boundaries are all met.
    for (QDate d(1996, 1, 1); d < QDate(2032, 1, 1); d = d.addDays(1)) {
        int qYear = 0;
        const int qWeek = d.weekNumber(&qYear);
        quint16 year, week, dow;
        DecodeDateWeek(DateTime::FromDate(d), year, week, dow);
        // ASSERT ends the test at the first wrong day; a systematic error would otherwise report
        // thousands of days.
        ASSERT_EQ(week, qWeek) << d.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(year, qYear) << d.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(WeekOfTheYear(DateTime::FromDate(d)), qWeek);
    }
}

TEST(QXCommonDates, DecodeDateFullyAndDayOfTheWeek)
{
    quint16 y, m, d, dow;
    // The return value tells whether the year is a leap year: true for 2024 and false for 2023. It
    // does not signal success.
    EXPECT_TRUE(DecodeDateFully(Day(2024, 2, 29), y, m, d, dow));
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(d, 29);
    EXPECT_EQ(dow, 5); // Thursday, counted from Sunday = 1
    // The two functions number weekdays differently: this one starts at Monday = 1, so the same
    // Thursday is 4 here and 5 above.
    EXPECT_EQ(DayOfTheWeek(Day(2024, 2, 29)), 4);
    EXPECT_FALSE(DecodeDateFully(Day(2023, 10, 1), y, m, d, dow));
    EXPECT_EQ(dow, 1); // a Sunday
    EXPECT_EQ(DayOfTheWeek(Day(2023, 10, 1)), 7);
    // The day before 1 January of year 1 cannot be split into parts, so all outputs are set to 0.
    // They are unsigned, so a sum of 0 proves that each one is 0.
    EXPECT_FALSE(DecodeDateFully(Day(1, 1, 1).AddDays(-1), y, m, d, dow));
    EXPECT_EQ(y + m + d + dow, 0);
}

TEST(QXCommonDates, Increments)
{
    const DateTime leapDay = DateTime::FromParts(QDate(2024, 2, 29), QTime(10, 30));
    // 2025 has no 29 February, so the day is cut back to the 28th and does not run over into
    // March. Four years back is again a leap year and keeps the 29th. The time of day is kept in
    // both.
    EXPECT_EQ(IncYear(leapDay, 1), DateTime::FromParts(QDate(2025, 2, 28), QTime(10, 30)));
    EXPECT_EQ(IncYear(leapDay, -4), DateTime::FromParts(QDate(2020, 2, 29), QTime(10, 30)));
    EXPECT_EQ(IncDay(leapDay, 1), DateTime::FromParts(QDate(2024, 3, 1), QTime(10, 30)));
    // Twenty-five hours cross midnight: one day brings 29 February to 1 March, and the hour left
    // over makes 11:30.
    EXPECT_EQ(IncHour(leapDay, 25), DateTime::FromParts(QDate(2024, 3, 1), QTime(11, 30)));
    EXPECT_EQ(IncMinute(leapDay, -90), DateTime::FromParts(QDate(2024, 2, 29), QTime(9, 0)));
}

// ---- Screens ---------------------------------------------------------------------

TEST(QXCommonScreen, DesktopWithoutReservedPanel)
{
    TRect r;
    EXPECT_EQ(GetDesktopClientRect(r), 0);
    // No space is reserved here, so the rectangle is the screen's full geometry, with 0 as the
    // return value.
    EXPECT_EQ(r, TRect::FromQRect(QGuiApplication::primaryScreen()->geometry()));
}

TEST(QXCommonScreen, CentringIsClampedToTheWorkArea)
{
    TRect work;
    GetActiveWorkArea(nullptr, work);
    QWidget window;
    window.setGeometry(100, 80, 400, 300);
    QWidget control;
    control.resize(200, 100);
    int left = 0, top = 0;
    CenterToWindow(&control, &window, left, top);
    // Centring goes by the frame geometry, so a title bar and window borders are included. The
    // window is placed well inside the screen so that no clamping takes part.
    EXPECT_EQ(left, window.frameGeometry().left() + (window.frameGeometry().width() - 200) / 2);
    EXPECT_EQ(top, window.frameGeometry().top() + (window.frameGeometry().height() - 100) / 2);

    // Centred, the control would start at about -300 + (100 - 200) / 2 = -350, so both coordinates
    // are raised to 0.
    window.setGeometry(-300, -200, 100, 100);
    CenterToForm(&control, &window, left, top);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);

    // Centred, the control would end about 100 pixels beyond the right edge. It is moved back
    // until its right and bottom edges touch those of the work area.
    window.setGeometry(work.Right - 50, work.Bottom - 50, 100, 100);
    CenterToForm(&control, &window, left, top);
    EXPECT_EQ(left + 200, work.Right);
    EXPECT_EQ(top + 100, work.Bottom);

    // A child window inside a parent: its place on the screen counts.
    QWidget area;
    area.setGeometry(50, 60, 500, 400);
    QWidget child(&area);
    child.setGeometry(10, 20, 300, 200);
    CenterToMDIChild(&control, &child, left, top);
    const QPoint origin = area.mapToGlobal(QPoint(10, 20));
    // The 200 x 100 control leaves 100 pixels free in each direction within the 300 x 200 child,
    // 50 on each side. They are added to the child's origin in screen coordinates, not to its
    // position in the parent.
    EXPECT_EQ(left, origin.x() + 50);
    EXPECT_EQ(top, origin.y() + 50);
}

// ---- Images ----------------------------------------------------------------------

TEST(QXCommonImages, AddImageToImageList)
{
    platform::ImageList list(16, 16);
    int image = 0, disabled = 0;
    // A missing list is accepted, and both indexes report -1 for "not added".
    AddImageToImageList(nullptr, QImage(16, 16, QImage::Format_RGB32), false, image, disabled);
    EXPECT_EQ(image, -1);
    EXPECT_EQ(disabled, -1);

    QImage square(16, 16, QImage::Format_RGB32);
    square.fill(Qt::red);
    square.setPixelColor(0, 15, Qt::green); // the mask colour is read at (0, 15)
    AddImageToImageList(&list, square, false, image, disabled);
    EXPECT_EQ(image, 0);
    EXPECT_EQ(disabled, -1);
    // The picture has no alpha channel; its bottom-left pixel names the colour that becomes
    // transparent, so that pixel ends up with alpha 0 while the red stays.
    EXPECT_EQ(qAlpha(list.Image(0).pixel(0, 15)), 0);
    EXPECT_EQ(list.Image(0).pixelColor(5, 5), QColor(Qt::red));

    // With the third argument true, a picture twice as wide as the list's images is split into two
    // entries, the normal one and the disabled one, which receive the next two indexes.
    QImage pair(32, 16, QImage::Format_RGB32);
    pair.fill(Qt::blue);
    AddImageToImageList(&list, pair, true, image, disabled);
    EXPECT_EQ(image, 1);
    EXPECT_EQ(disabled, 2);

    // 40 x 24 matches neither one image nor a pair. It is added as a single entry cut to 16 x 16,
    // and the black pixel at (3, 3) shows which part was kept.
    QImage wide(40, 24, QImage::Format_RGB32);
    wide.fill(Qt::yellow);
    wide.setPixelColor(3, 3, Qt::black);
    AddImageToImageList(&list, wide, false, image, disabled);
    EXPECT_EQ(image, 3);
    EXPECT_EQ(disabled, -1);
    // One entry from the square, two from the pair and one from this picture. The valid indexes
    // are 0 to 3, so 4 raises an exception.
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Image(3).pixelColor(3, 3), QColor(Qt::black)); // its top-left part
    EXPECT_THROW(list.Image(4), platform::RangeError);
}

// ---- Small painted widgets -----------------------------------------------------------

TEST(QXCommonWidgets, LEDBarLightsSegmentsFromTheStart)
{
    // 100 pixels, 10 segments of 10, 50 %: the first five lit.
    QImage img = Draw(100, 10, [](QPainter& p) {
        DrawLEDBar(p, TRect(0, 0, 100, 10), orHorizontal, clRed, clBlack, 10, 50, false);
    });
    for (int i = 0; i < 10; ++i) {
        // i * 10 + 5 is the middle of a segment and i * 10 its left outline, which keeps the
        // background colour whether the segment is lit or not.
        EXPECT_EQ(widgettest::PixelColor(img, i * 10 + 5, 5), i < 5 ? clRed : clBlack) << "segment " << i;
        EXPECT_EQ(widgettest::PixelColor(img, i * 10, 5), clBlack) << "outline of segment " << i;
    }
    // Short bars keep at most 10 segments; vertical bars count from the bottom.
    img = Draw(10, 80, [](QPainter& p) {
        DrawLEDBar(p, TRect(0, 0, 10, 80), orVertical, clRed, clBlack, 16, 30, false);
    });
    // Ten segments on 80 pixels are 8 each, and 30 percent lights three of them, y = 56 to 79.
    // Rows 76 and 60 fall in the first and third segment, row 52 in the fourth, which stays dark.
    EXPECT_EQ(widgettest::PixelColor(img, 5, 76), clRed);
    EXPECT_EQ(widgettest::PixelColor(img, 5, 60), clRed);
    EXPECT_EQ(widgettest::PixelColor(img, 5, 52), clBlack);
    // No segments: nothing drawn.
    img = Draw(10, 10, [](QPainter& p) { DrawLEDBar(p, TRect(0, 0, 10, 10), orVertical, clRed, clBlack, 0, 30, false); });
    EXPECT_EQ(img, widgettest::Canvas(10, 10));
}

TEST(QXCommonWidgets, PercentBarFillsItsShare)
{
    QImage img = Draw(110, 10, [](QPainter& p) {
        DrawPercentBar(p, TRect(10, 0, 110, 10), orHorizontal, clBlue, clWhite, 40, false);
    });
    // The bar starts at x = 10 and is 100 wide, so 40 percent covers x = 10 to 49. The pixel at x
    // = 5 checks that nothing is painted outside the rectangle.
    EXPECT_EQ(widgettest::PixelColor(img, 10, 5), clBlue);
    EXPECT_EQ(widgettest::PixelColor(img, 49, 5), clBlue);
    EXPECT_EQ(widgettest::PixelColor(img, 50, 5), clWhite);
    EXPECT_EQ(img.pixelColor(5, 5), widgettest::Background);
    img = Draw(10, 50, [](QPainter& p) {
        DrawPercentBar(p, TRect(0, 0, 10, 50), orVertical, clBlue, clWhite, 120, false);
    });
    // A value above 100 percent still fills the vertical bar right up to its top row.
    EXPECT_EQ(widgettest::PixelColor(img, 5, 0), clBlue);
    // The text sits in the middle of the bar, in each part's other colour.
    img = Draw(100, 20, [](QPainter& p) {
        QFont f = p.font();
        // The search below compares exact colours, and antialiased edges would be neither blue nor
        // white.
        f.setStyleStrategy(QFont::NoAntialias);
        p.setFont(f);
        DrawPercentBar(p, TRect(0, 0, 100, 20), orHorizontal, clBlue, clWhite, 50, true);
    });
    // Finds the horizontal extent of the text: white pixels on the blue half or blue ones on the
    // white half can only be text. The start values are reversed, so without any text left stays
    // above right and the assertion fails.
    int left = 100, right = -1;
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 20; ++y) {
            const TColor c = widgettest::PixelColor(img, x, y);
            if ((x < 50 && c == clWhite) || (x >= 50 && c == clBlue)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    ASSERT_LE(left, right);
    // Glyphs do not fill their advance width evenly, so the middle may be up to 3 pixels off.
    EXPECT_LE(std::abs((left + right) / 2 - 50), 3);
}

TEST(QXCommonWidgets, DropShadowBlendsTowardsTheShadow)
{
    QImage img = widgettest::Canvas(20, 20, Qt::white);
    DrawDropShadow(img, TRect(2, 2, 10, 10), 2, clBlack);
    // The rectangle ends at x = 10, so the two shadow columns are 10 and 11: 255 - 128 = 127, then
    // 255 - 64 = 191. Column 12 is already clear, and the row below the rectangle is shaded in the
    // same way.
    EXPECT_EQ(widgettest::PixelColor(img, 10, 5), RGB(127, 127, 127)); // 128 of 255 towards black
    EXPECT_EQ(widgettest::PixelColor(img, 11, 5), RGB(191, 191, 191)); // then 64
    EXPECT_EQ(widgettest::PixelColor(img, 5, 10), RGB(127, 127, 127));
    EXPECT_EQ(widgettest::PixelColor(img, 12, 5), clWhite);
    EXPECT_EQ(widgettest::PixelColor(img, 10, 2), clWhite); // the shadow starts one line down
    QImage untouched = widgettest::Canvas(5, 5, Qt::white);
    // A shadow of width 0 leaves the image unchanged.
    DrawDropShadow(untouched, TRect(0, 0, 3, 3), 0, clBlack);
    EXPECT_EQ(untouched, widgettest::Canvas(5, 5, Qt::white));
}

TEST(QXCommonWidgets, ArrowsPointTheirWay)
{
    // Count the pixels per row of a Windows 95 style arrow: a downward
    // triangle narrows towards its point.
    auto rowCounts = [](const QImage& img) {
        QList<int> counts;
        for (int y = 0; y < img.height(); ++y) {
            int n = 0;
            for (int x = 0; x < img.width(); ++x)
                n += widgettest::PixelColor(img, x, y) == clBlack;
            // Rows without black are skipped, so the first and last entries are the arrow's own
            // outer rows wherever it lies on the canvas.
            if (n)
                counts << n;
        }
        return counts;
    };
    const QImage down = Draw(16, 16, [](QPainter& p) { DrawDropDownArrow(p, TRect(0, 0, 16, 16), uiWindows95, false, true); });
    QList<int> counts = rowCounts(down);
    // Checked with ASSERT because first() and last() need a list that is not empty; three rows are
    // also the least that shows a slope.
    ASSERT_GE(counts.size(), 3);
    EXPECT_GT(counts.first(), counts.last());
    const QImage up = Draw(16, 16, [](QPainter& p) { DrawSpinArrow(p, TRect(0, 0, 16, 16), uiWindows95, dirUp, false, true); });
    counts = rowCounts(up);
    ASSERT_GE(counts.size(), 3);
    // The upward arrow is narrow at the top and wide at the bottom, the reverse of the one above.
    EXPECT_LT(counts.first(), counts.last());
    const QImage disabled =
        Draw(16, 16, [](QPainter& p) { DrawSpinArrow(p, TRect(0, 0, 16, 16), uiWindows95, dirLeft, false, false); });
    EXPECT_TRUE(rowCounts(disabled).isEmpty()); // drawn in the shadow colour, not black
}
