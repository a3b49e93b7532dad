/*
 * Paints a container panel and turns its border and bevel widths into contents margins, so that a
 * layout on the panel stays clear of the frame. A change of the border shape comes in through a
 * callback, which takes over the new width, recomputes the margins and asks for a repaint.
 * Painting runs from back to front: plain colour, border, fill or gradient, grips, caption. The
 * full repaint setting and the caption together decide whether a resize redraws the whole panel or
 * a strip along the moved edge.
 */
#include "controls/widgets/QXExtCtrls.h"

#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

using namespace QXCommon;

namespace QXExtCtrls {

// Cuts the width into n bands whose edges are rounded from the same formula, so one band ends
// exactly where the next begins. At 600 pixels n is 256: band 0 covers 0 to 2 and band 1 covers 2
// to 5.
void FillGradientRect(QPainter& canvas, const TRect& rect, TColor fromColor, TColor toColor)
{
    const int width = rect.Width();
    if (width <= 0 || rect.Height() <= 0)
        return;
    const TColor first = ColorToRGB(fromColor);
    const TColor last = ColorToRGB(toColor);
    if (first == last) {
        canvas.fillRect(rect.ToQRect(), ToQColor(first));
        return;
    }
    const int n = std::min(width, 256);
    // Dividing by n - 1 lets the last band reach the end colour itself: 0 to 100 in 5 bands gives
    // 0, 25, 50, 75, 100. A single band would divide by zero, so it takes the start colour.
    auto component = [n](int a, int b, int i) {
        return n == 1 ? a : a + int(std::nearbyint(double(i) * (b - a) / (n - 1)));
    };
    for (int i = 0; i < n; ++i) {
        const int left = rect.Left + int(std::nearbyint(double(i) * width / n));
        const int right = rect.Left + int(std::nearbyint(double(i + 1) * width / n));
        if (right <= left)
            continue;
        const QColor c(component(GetRValue(first), GetRValue(last), i), component(GetGValue(first), GetGValue(last), i),
                       component(GetBValue(first), GetBValue(last), i));
        canvas.fillRect(QRect(left, rect.Top, right - left, rect.Height()), c);
    }
}

namespace {

// A grip dot: the light dot one pixel below and right, the dark dot over it.
void GripDot(QPainter& canvas, int x, int y)
{
    // The two squares share one pixel, so the light one shows as three pixels and the dot takes up
    // 3 x 3, one less than the spacing of 4.
    canvas.fillRect(x + 1, y + 1, 2, 2, ToQColor(clBtnHighlight));
    canvas.fillRect(x, y, 2, 2, ToQColor(clBtnShadow));
}

} // namespace

void DrawFingerElements(QPainter& canvas, const TRect& rect)
{
    // Splits the pixels left over from the spacing of 4: a height of 39 leaves 3, so the column
    // starts 1 pixel down and 2 stay free below its 9 cells.
    const int rest = rect.Height() % 4;
    int y = rect.Top + (rest < 2 ? rest : rest / 2);
    for (; y + 4 <= rect.Bottom; y += 4)
        GripDot(canvas, rect.Left, y);
}

void DrawSizeGrip(QPainter& canvas, const TRect& rect)
{
    for (int row = 0; row < 3; ++row) {
        const int y = rect.Bottom - 4 * (row + 1);
        for (int col = 0; col < 3 - row; ++col)
            GripDot(canvas, rect.Right - 4 * (col + 1), y);
    }
}

} // namespace QXExtCtrls

TQXCustomPanel::TQXCustomPanel(QWidget* parent) : QWidget(parent), m_borderShape(this)
{
    m_borderShape.SetEdges({sdTop, sdBottom});
    m_borderShape.OnShapeChange = [this] { DoShowBorderChange(); };
    resize(185, 41);
    Realign();
    UpdateStaticContents();
}

TQXCustomPanel::~TQXCustomPanel()
{
    // The callback holds this and calls a virtual method; it is cleared before the members go, so
    // that the shape cannot call into a half-destroyed panel.
    m_borderShape.OnShapeChange = nullptr;
}

void TQXCustomPanel::SetBorderShape(const TBorderShape& value)
{
    m_borderShape.Assign(value);
}

// Margins are recomputed just for a new width; other changes of the shape only repaint. The
// shape's width replaces a value given to SetBorderWidth that differs from it.
void TQXCustomPanel::DoShowBorderChange()
{
    if (m_borderShape.BorderWidth() != m_borderWidth) {
        m_borderWidth = m_borderShape.BorderWidth();
        Realign();
    }
    update();
}

void TQXCustomPanel::SetCaption(const QString& value)
{
    if (m_caption == value)
        return;
    m_caption = value;
    UpdateStaticContents();
    update();
}

void TQXCustomPanel::SetAlignment(TAlignment value)
{
    m_alignment = value;
    update();
}

void TQXCustomPanel::SetColor(TColor value)
{
    if (m_color == value)
        return;
    m_color = value;
    update();
}

TColor TQXCustomPanel::FontColor() const
{
    return FromQColor(palette().color(QPalette::WindowText));
}

void TQXCustomPanel::SetFontColor(TColor value)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ToQColor(value));
    setPalette(p);
    update();
}

void TQXCustomPanel::SetShowSizeGrip(bool value)
{
    if (m_showSizeGrip == value)
        return;
    m_showSizeGrip = value;
    update();
}

void TQXCustomPanel::SetShowFinger(bool value)
{
    if (m_showFinger == value)
        return;
    m_showFinger = value;
    update();
}

void TQXCustomPanel::SetGradientColor(bool value)
{
    if (m_gradientColor == value)
        return;
    m_gradientColor = value;
    update();
}

void TQXCustomPanel::SetBevelInner(TBevelCut value)
{
    m_bevelInner = value;
    Realign();
    update();
}

void TQXCustomPanel::SetBevelOuter(TBevelCut value)
{
    m_bevelOuter = value;
    Realign();
    update();
}

void TQXCustomPanel::SetBevelWidth(int value)
{
    m_bevelWidth = value;
    Realign();
    update();
}

void TQXCustomPanel::SetBorderWidth(int value)
{
    m_borderWidth = value;
    Realign();
    update();
}

void TQXCustomPanel::SetFullRepaint(bool value)
{
    m_fullRepaint = value;
    UpdateStaticContents();
}

// A bevel other than bvNone adds its width, bvSpace included. With the defaults the inset is 3 + 1
// = 4, so a panel of 185 x 41 gets the client rectangle 4, 4, 181, 37.
void TQXCustomPanel::AdjustClientRect(TRect& rect) const
{
    auto inset = [&rect](int n) {
        rect.Left += n;
        rect.Top += n;
        rect.Right -= n;
        rect.Bottom -= n;
    };
    inset(m_borderWidth);
    if (m_bevelOuter != bvNone)
        inset(m_bevelWidth);
    if (m_bevelInner != bvNone)
        inset(m_bevelWidth);
}

TRect TQXCustomPanel::ClientRect() const
{
    TRect r(0, 0, width(), height());
    AdjustClientRect(r);
    return r;
}

void TQXCustomPanel::Realign()
{
    const TRect r = ClientRect();
    // The panel's size cancels out of these margins, since the insets are fixed amounts; a resize
    // therefore needs no new call.
    setContentsMargins(r.Left, r.Top, width() - r.Right, height() - r.Bottom);
}

// Without a full repaint the panel keeps what it drew when it is resized
// and invalidates only the strip along the moved edge (resizeEvent).
void TQXCustomPanel::UpdateStaticContents()
{
    setAttribute(Qt::WA_StaticContents, !m_fullRepaint && m_caption.isEmpty());
}

void TQXCustomPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_fullRepaint || !m_caption.isEmpty()) {
        update();
        return;
    }
    const TRect client = ClientRect();
    const int w = client.Left;
    if (w <= 0)
        return;
    const QSize oldSize = event->oldSize();
    if (oldSize.width() != width())
        update(QRect(width() - (w + 1), 0, w + 1, height()));
    if (oldSize.height() != height())
        update(QRect(0, height() - (w + 1), width(), w + 1));
}

void TQXCustomPanel::Paint(QPainter& canvas)
{
    TRect r(0, 0, width(), height());
    // The window background is erased in the panel's colour first.
    canvas.fillRect(r.ToQRect(), ToQColor(m_color));
    DrawColorBorderSides(canvas, r, m_borderShape.BorderColor(), m_borderShape.BorderStyle(), m_borderShape.Edges(),
                         m_borderShape.BorderWidth(), m_borderShape.FadeVale());
    r = ShrinkRect(r, m_borderShape.BorderWidth());
    canvas.setBrush(ToQColor(m_color));
    if (m_gradientColor)
        QXExtCtrls::FillGradientRect(canvas, r, m_color, LighterColor(m_color, 80));
    else if (!r.IsEmpty())
        canvas.fillRect(r.ToQRect(), ToQColor(m_color));
    if (m_showFinger)
        QXExtCtrls::DrawFingerElements(canvas, r);
    if (m_showSizeGrip)
        QXExtCtrls::DrawSizeGrip(canvas, r);
    if (m_caption.isEmpty())
        return;
    canvas.setBrush(Qt::NoBrush);
    canvas.setFont(font());
    canvas.setPen(ToQColor(FontColor()));
    // The font must be set by now, as the metrics come from the painter. With r from 3 to 38 and a
    // line height of 16 the text runs from 12 to 28.
    const int h = canvas.fontMetrics().height();
    TRect text = r;
    text.Top = (r.Top + r.Bottom - h) / 2;
    text.Bottom = text.Top + h;
    TAlignment alignment = m_alignment;
    unsigned flags = dtExpandTabs | dtVCenter;
    // Swaps left and right on a local copy, so m_alignment keeps the value that was set.
    if (isRightToLeft()) {
        flags |= dtRtlReading;
        if (alignment == taLeftJustify)
            alignment = taRightJustify;
        else if (alignment == taRightJustify)
            alignment = taLeftJustify;
    }
    flags |= alignment == taRightJustify ? unsigned(dtRight) : alignment == taCenter ? unsigned(dtCenter) : 0u;
    DrawTextRect(canvas, m_caption, text, flags);
}

void TQXCustomPanel::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    Paint(canvas);
}
