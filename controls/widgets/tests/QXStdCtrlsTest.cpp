/*
 * Checks the border settings object and the label that uses it: change notices, automatic size,
 * text position, outline, disabled look, colours and the accelerator key. Layout results are
 * compared with QFontMetrics of the label's own font, so they do not depend on which font is
 * installed. Drawing results come from a rendered image, in which Extent finds the box around all
 * pixels of one colour.
 */
#include "controls/widgets/QXStdCtrls.h"

#include "WidgetTestUtil.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QShortcut>
#include <gtest/gtest.h>

using namespace QXCommon;

namespace {

QFont PixelFont(int pixels = 14)
{
    QFont f;
    // A size in pixels does not change with the screen's resolution, and without antialiasing the
    // text keeps its exact colour for Extent.
    f.setPixelSize(pixels);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// Columns and rows that hold a pixel of the colour.
QRect Extent(const QImage& img, TColor color)
{
    // Uniting with a null rectangle gives the other one, so the first match sets the box. If the
    // colour is absent the result stays null, and isEmpty() tells the tests so.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (widgettest::PixelColor(img, x, y) == ColorToRGB(color))
                r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

TEST(TBorderShape, SettersNotifyOnlyOnChange)
{
    TBorderShape shape;
    int changes = 0;
    shape.OnShapeChange = [&] { ++changes; };
    // The values up to the check for 0 are the defaults of a new shape, so none of them is a
    // change. A different default in the class makes this test fail.
    shape.SetBorderWidth(3);
    shape.SetBorderStyle(qbsRaised);
    shape.SetEdges(AllSides);
    shape.SetFadeVale(4);
    shape.SetBorderColor(clBtnFace);
    shape.SetHotColor(clHotLight);
    shape.SetReadOnlyColor(clBtnShadow);
    shape.SetHotTrack(false);
    shape.SetDrawLine(false);
    EXPECT_EQ(changes, 0);
    shape.SetBorderWidth(5);
    shape.SetEdges({sdTop});
    shape.SetDrawLine(true);
    EXPECT_EQ(changes, 3);
}

TEST(TBorderShape, AssignCopiesAllSettingsAndNotifiesOnce)
{
    TBorderShape source;
    // The values set here differ from the defaults in the test above, so a setting left out of
    // Assign shows up in the target.
    source.SetBorderColor(clRed);
    source.SetHotColor(clBlue);
    source.SetHotTrack(true);
    source.SetReadOnlyColor(clLime);
    source.SetEdges({sdLeft, sdBottom});
    source.SetBorderWidth(7);
    source.SetDrawLine(true);
    source.SetFadeVale(9);
    source.SetBorderStyle(qbsBump);
    TBorderShape target;
    int changes = 0;
    target.OnShapeChange = [&] { ++changes; };
    target.Assign(source);
    // One notice for the whole copy, although nine settings change; a notice for each setting
    // would give 9.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(target.BorderColor(), clRed);
    EXPECT_EQ(target.HotColor(), clBlue);
    EXPECT_TRUE(target.HotTrack());
    EXPECT_EQ(target.ReadOnlyColor(), clLime);
    EXPECT_EQ(target.Edges(), TSides({sdLeft, sdBottom}));
    EXPECT_EQ(target.BorderWidth(), 7);
    EXPECT_TRUE(target.DrawLine());
    EXPECT_EQ(target.FadeVale(), 9);
    EXPECT_EQ(target.BorderStyle(), qbsBump);
}

TEST(TQXLabel, AutoSizeFitsTextPlusTwiceTheBorder)
{
    TQXLabel label;
    label.setFont(PixelFont());
    const QFontMetrics fm(label.font());
    // An empty caption still measures one line (a blank).
    label.SetCaption(QStringLiteral("x"));
    // The caption passes through "x" first, so that clearing it is a real change and the label
    // measures again.
    label.SetCaption(QString());
    EXPECT_EQ(label.height(), fm.height() + 6);
    EXPECT_EQ(label.width(), fm.horizontalAdvance(u' ') + 6);

    label.SetCaption(QStringLiteral("金额 Amount"));
    EXPECT_EQ(label.width(), fm.horizontalAdvance(QStringLiteral("金额 Amount")) + 6);
    // A new border width must size the label again without a new caption: twice 1 is added instead
    // of twice 3.
    label.BorderShape()->SetBorderWidth(1);
    EXPECT_EQ(label.height(), fm.height() + 2);

    // Off: the size stays as it is.
    label.SetAutoSize(false);
    label.resize(200, 40);
    label.SetCaption(QStringLiteral("a"));
    EXPECT_EQ(label.size(), QSize(200, 40));
}

TEST(TQXLabel, RightJustifiedAutoSizeKeepsItsRightEdge)
{
    TQXLabel label;
    label.setFont(PixelFont());
    label.SetAlignment(taRightJustify);
    label.move(300, 10);
    label.SetCaption(QStringLiteral("ab"));
    // The longer caption must move the label's left edge and leave this one in place. The left
    // aligned label below does the opposite and keeps x at 300.
    const int right = label.geometry().right();
    label.SetCaption(QStringLiteral("abcdefgh"));
    EXPECT_EQ(label.geometry().right(), right);
    EXPECT_GT(label.width(), 20);
    TQXLabel left;
    left.setFont(PixelFont());
    left.move(300, 10);
    left.SetCaption(QStringLiteral("abcdefgh"));
    EXPECT_EQ(left.x(), 300);
}

TEST(TQXLabel, TextInsetByTheBorderWidthOnEverySide)
{
    TQXLabel label;
    label.setFont(PixelFont());
    label.SetFontColor(clBlack);
    label.BorderShape()->SetEdges({sdTop, sdBottom});
    label.BorderShape()->SetBorderStyle(qbsLowered);
    label.BorderShape()->SetBorderColor(clWindow);
    label.SetCaption(QStringLiteral("|||"));
    label.SetAutoSize(false);
    label.resize(60, 30);
    const QRect text = Extent(widgettest::RenderWidget(label), clBlack);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_GE(text.left(), 3);
    // The glyph may begin a few pixels after the inset of 3, as a font can leave space on its left
    // side.
    EXPECT_LE(text.left(), 6);
    EXPECT_GE(text.top(), 3);
}

TEST(TQXLabel, OutlineIsDarkerByTheWidthAndFade)
{
    TQXLabel label;
    label.SetAutoSize(false);
    label.resize(40, 20);
    label.BorderShape()->SetEdges({sdTop, sdBottom});
    label.BorderShape()->SetBorderColor(0x00B0C0D0);
    // 9 x 40 = 360 does not fit into a byte and wraps to 360 - 256 = 104, so a large fade does not
    // always give a darker outline.
    label.BorderShape()->SetFadeVale(40);
    label.BorderShape()->SetDrawLine(true);
    const QImage img = widgettest::RenderWidget(label);
    // (3 + 6) x 40 mod 256 = 104; the left edge has no band, only the outline.
    EXPECT_EQ(widgettest::PixelColor(img, 0, 10), DarkerColor(0x00B0C0D0, 104));
    EXPECT_EQ(widgettest::PixelColor(img, 39, 10), DarkerColor(0x00B0C0D0, 104));
    // With no fade the product is 0, which would leave the border colour unchanged; the outline
    // takes the button shadow colour instead.
    label.BorderShape()->SetFadeVale(0);
    EXPECT_EQ(widgettest::PixelColor(widgettest::RenderWidget(label), 0, 10), ColorToRGB(clBtnShadow));
}

TEST(TQXLabel, LayoutPlacesTheTextVertically)
{
    TQXLabel label;
    label.setFont(PixelFont());
    label.SetFontColor(clBlack);
    label.SetAutoSize(false);
    label.resize(60, 60);
    label.SetCaption(QStringLiteral("|"));
    const int lineHeight = QFontMetrics(label.font()).height();
    label.SetLayout(tlTop);
    // The same glyph is rendered for each layout, so comparing the tops cancels the font's own
    // space above it and leaves the shift.
    const QRect top = Extent(widgettest::RenderWidget(label), clBlack);
    label.SetLayout(tlBottom);
    const QRect bottom = Extent(widgettest::RenderWidget(label), clBlack);
    label.SetLayout(tlCenter);
    const QRect centre = Extent(widgettest::RenderWidget(label), clBlack);
    // Bottom: moved by height - (3 + line) - 3; centre: half of that.
    const int shift = 60 - (3 + lineHeight) - 3;
    EXPECT_EQ(bottom.top() - top.top(), shift);
    EXPECT_EQ(centre.top() - top.top(), shift / 2);
}

TEST(TQXLabel, DisabledTextIsEmbossed)
{
    TQXLabel label;
    label.setFont(PixelFont(20));
    label.SetFontColor(clBlack);
    label.SetCaption(QStringLiteral("|"));
    label.setEnabled(false);
    const QImage img = widgettest::RenderWidget(label);
    const QRect shadow = Extent(img, clBtnShadow);
    const QRect light = Extent(img, clBtnHighlight);
    ASSERT_FALSE(shadow.isEmpty());
    ASSERT_FALSE(light.isEmpty());
    // The light copy lies one pixel right of and below the shadow copy. The bottom right corners
    // are compared because the shadow text can cover light pixels elsewhere.
    EXPECT_EQ(light.bottomRight(), shadow.bottomRight() + QPoint(1, 1));
    // The font colour must not appear while the label is disabled.
    EXPECT_TRUE(Extent(img, clBlack).isEmpty());
}

TEST(TQXLabel, TransparentPaintsNoFace)
{
    TQXLabel label;
    label.SetAutoSize(false);
    label.resize(30, 20);
    label.BorderShape()->SetBorderWidth(0);
    label.SetColor(clYellow);
    EXPECT_EQ(widgettest::PixelColor(widgettest::RenderWidget(label), 15, 10), clYellow);
    label.SetTransparent(true);
    // The render leaves out the window background, so a label that paints no face keeps the canvas
    // fill. The border width of 0 rules out border pixels as well.
    EXPECT_EQ(widgettest::RenderWidget(label).pixelColor(15, 10), widgettest::Background);
}

TEST(TQXLabel, ParentColourUntilAColourIsSet)
{
    QWidget parent;
    // The label finds its parent's colour through this dynamic property, stored as a uint, as a
    // plain QWidget has no such colour of its own.
    parent.setProperty("Color", uint(clAqua));
    TQXLabel label(&parent);
    EXPECT_EQ(label.Color(), clAqua);
    label.SetColor(clRed);
    // Setting a colour ends the link to the parent, so the parent's value no longer counts.
    EXPECT_FALSE(label.ParentColor());
    EXPECT_EQ(label.Color(), clRed);
}

TEST(TQXLabel, AcceleratorFocusesTheFocusControl)
{
    QWidget form;
    auto* label = new TQXLabel(&form);
    auto* edit = new QLineEdit(&form);
    label->SetCaption(QStringLiteral("科目(&K)"));
    EXPECT_EQ(label->findChild<QShortcut*>(), nullptr); // no focus control yet
    // The shortcut exists as a child of the label while there is an accelerator in the caption, a
    // focus control and ShowAccelChar on; the checks take away one condition at a time.
    label->SetFocusControl(edit);
    auto* key = label->findChild<QShortcut*>();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->key(), QKeySequence(Qt::ALT | Qt::Key_K));
    form.show();
    // Emitting the signal tests the connection without a key event. The form's focusWidget() is
    // read because hasFocus() would also need an active window.
    emit key->activated();
    EXPECT_EQ(form.focusWidget(), edit);

    label->SetShowAccelChar(false);
    // The shortcut is gone from the label here, so the pointer in key must not be used any more.
    EXPECT_EQ(label->findChild<QShortcut*>(), nullptr);
    // The label does not own the edit and has to notice its deletion, or FocusControl() would
    // return a dangling pointer.
    delete edit;
    EXPECT_EQ(label->FocusControl(), nullptr);
}
