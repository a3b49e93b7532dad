/*
 * Implements a shared border description and a text label that paints it around its caption.
 * Changes to the shape travel through OnShapeChange to the label, which refits its size and
 * repaints. Measuring and painting both go through DoDrawText, told apart by dtCalcRect, so the
 * fitted size and the drawn text follow the same caption and prefix rules. A separate path turns
 * the caption's mnemonic into a window shortcut that moves focus to another widget.
 */
#include "controls/widgets/QXStdCtrls.h"

#include <QEnterEvent>
#include <QEvent>
#include <QImage>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QVariant>

using namespace QXCommon;

// ---- TBorderShape -------------------------------------------------------------

TBorderShape::TBorderShape(QWidget* owner) : m_owner(owner) {}

namespace {

template <typename T>
void SetShapeValue(TBorderShape& shape, T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    // Runs after the store because the listener reads the shape back: the label's AdjustBounds
    // takes BorderWidth from it.
    shape.Change();
}

} // namespace

void TBorderShape::SetBorderColor(TColor value)
{
    SetShapeValue(*this, m_borderColor, value);
}

void TBorderShape::SetHotColor(TColor value)
{
    SetShapeValue(*this, m_hotColor, value);
}

void TBorderShape::SetHotTrack(bool value)
{
    SetShapeValue(*this, m_hotTrack, value);
}

void TBorderShape::SetReadOnlyColor(TColor value)
{
    SetShapeValue(*this, m_readOnlyColor, value);
}

void TBorderShape::SetEdges(TSides value)
{
    SetShapeValue(*this, m_edges, value);
}

void TBorderShape::SetBorderWidth(int value)
{
    SetShapeValue(*this, m_borderWidth, value);
}

void TBorderShape::SetDrawLine(bool value)
{
    SetShapeValue(*this, m_drawLine, value);
}

void TBorderShape::SetFadeVale(int value)
{
    SetShapeValue(*this, m_fadeVale, value);
}

void TBorderShape::SetBorderStyle(TQXBorderStyle value)
{
    SetShapeValue(*this, m_borderStyle, value);
}

void TBorderShape::AssignTo(TBorderShape& target) const
{
    if (&target == this)
        return;
    // Fields are written directly instead of through the setters, so the target's listener runs
    // once and not up to nine times. It runs even when the values were already equal. Owner and
    // OnShapeChange stay the target's own.
    target.m_borderColor = m_borderColor;
    target.m_hotColor = m_hotColor;
    target.m_hotTrack = m_hotTrack;
    target.m_readOnlyColor = m_readOnlyColor;
    target.m_edges = m_edges;
    target.m_borderWidth = m_borderWidth;
    target.m_drawLine = m_drawLine;
    target.m_fadeVale = m_fadeVale;
    target.m_borderStyle = m_borderStyle;
    target.Change();
}

void TBorderShape::Change()
{
    if (OnShapeChange)
        OnShapeChange();
}

namespace QXStdCtrls {

TColor OutlineColor(const TBorderShape& shape)
{
    if (shape.FadeVale() == 0)
        return clBtnShadow;
    // With the defaults, width 3 and fade 4, the amount is (3 + 6) * 4 = 36. Larger settings wrap
    // around: width 10 and fade 20 give 320, which becomes 64.
    return DarkerColor(shape.BorderColor(), quint8(((shape.BorderWidth() + 6) * shape.FadeVale()) % 256));
}

TRect PaintBorderShape(QPainter& canvas, const TRect& bounds, const TBorderShape& shape)
{
    DrawColorBorderSides(canvas, bounds, shape.BorderColor(), shape.BorderStyle(), shape.Edges(), shape.BorderWidth(),
                         shape.FadeVale());
    // Drawn after the band, so the outline stays on top where the two overlap.
    if (shape.DrawLine())
        DrawBorderLine(canvas, bounds, OutlineColor(shape), Qt::SolidLine);
    return ShrinkRect(bounds, shape.BorderWidth());
}

} // namespace QXStdCtrls

// ---- TQXCustomLabel -----------------------------------------------------------------

TQXCustomLabel::TQXCustomLabel(QWidget* parent) : QWidget(parent), m_borderShape(this)
{
    resize(65, 17);
    m_borderShape.OnShapeChange = [this] { DoShowBorderChange(); };
}

TQXCustomLabel::~TQXCustomLabel()
{
    // The callback captures this, so it is dropped before the label's members are destroyed.
    m_borderShape.OnShapeChange = nullptr;
}

void TQXCustomLabel::SetBorderShape(const TBorderShape& value)
{
    m_borderShape.Assign(value);
}

void TQXCustomLabel::DoShowBorderChange()
{
    AdjustBounds();
    update();
}

void TQXCustomLabel::SetCaption(const QString& value)
{
    if (m_caption == value)
        return;
    m_caption = value;
    // Requested explicitly because AdjustBounds does nothing with AutoSize off, and a new caption
    // may measure to the same size.
    update();
    AdjustBounds();
    UpdateAccelerator();
}

void TQXCustomLabel::SetAlignment(TAlignment value)
{
    if (m_alignment == value)
        return;
    m_alignment = value;
    update();
}

void TQXCustomLabel::SetAutoSize(bool value)
{
    if (m_autoSize == value)
        return;
    m_autoSize = value;
    AdjustBounds();
}

void TQXCustomLabel::SetFocusControl(QWidget* value)
{
    m_focusControl = value;
    // Runs even for an unchanged control; UpdateAccelerator rebuilds from scratch, so repeating it
    // is harmless.
    UpdateAccelerator();
}

void TQXCustomLabel::SetLayout(TTextLayout value)
{
    if (m_layout == value)
        return;
    m_layout = value;
    update();
}

void TQXCustomLabel::SetShowAccelChar(bool value)
{
    if (m_showAccelChar == value)
        return;
    m_showAccelChar = value;
    update();
    UpdateAccelerator();
}

void TQXCustomLabel::SetWordWrap(bool value)
{
    if (m_wordWrap == value)
        return;
    m_wordWrap = value;
    AdjustBounds();
    update();
}

void TQXCustomLabel::SetTransparent(bool value)
{
    if (Transparent() == value)
        return;
    m_opaque = !value;
    update();
}

TColor TQXCustomLabel::Color() const
{
    // Looked up at each call, so a new parent colour shows at the next repaint. A parent without
    // the property yields an invalid QVariant, and m_color is used, which may still hold an
    // earlier SetColor value.
    if (m_parentColor && parentWidget()) {
        const QVariant c = parentWidget()->property("Color");
        if (c.isValid())
            return TColor(c.toUInt());
    }
    return m_color;
}

void TQXCustomLabel::SetColor(TColor value)
{
    // Cleared before the comparison, so assigning the colour already stored still detaches the
    // label from its parent's colour.
    m_parentColor = false;
    if (m_color == value)
        return;
    m_color = value;
    update();
}

void TQXCustomLabel::SetParentColor(bool value)
{
    if (m_parentColor == value)
        return;
    m_parentColor = value;
    update();
}

TColor TQXCustomLabel::FontColor() const
{
    return FromQColor(palette().color(QPalette::WindowText));
}

void TQXCustomLabel::SetFontColor(TColor value)
{
    QPalette p = palette();
    // Without a colour group argument, QPalette sets the role for the active, inactive and
    // disabled groups alike.
    p.setColor(QPalette::WindowText, ToQColor(value));
    setPalette(p);
    update();
}

QString TQXCustomLabel::GetLabelText() const
{
    return m_caption;
}

namespace {

// The alignment after right-to-left mirroring.
TAlignment EffectiveAlignment(TAlignment alignment, bool rightToLeft)
{
    if (!rightToLeft)
        return alignment;
    if (alignment == taLeftJustify)
        return taRightJustify;
    if (alignment == taRightJustify)
        return taLeftJustify;
    return alignment;
}

unsigned AlignmentFlag(TAlignment alignment)
{
    switch (alignment) {
    case taRightJustify:
        return dtRight;
    case taCenter:
        return dtCenter;
    default:
        return dtLeft;
    }
}

} // namespace

void TQXCustomLabel::AdjustBounds()
{
    if (!m_autoSize)
        return;
    TRect r(0, 0, width(), height());
    // A painter is needed to measure outside a paint event; nothing is drawn on this one-pixel
    // image.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter canvas(&scratch);
    DoDrawText(canvas, r, dtExpandTabs | dtCalcRect | (m_wordWrap ? unsigned(dtWordBreak) : 0u));
    canvas.end();
    const int bw = m_borderShape.BorderWidth();
    // Text measured at 50 x 13 with border width 3 gives a label of 56 x 19.
    const int newWidth = r.Right + 2 * bw;
    const int newHeight = r.Bottom + 2 * bw;
    int left = x();
    // Text that ends up right-aligned keeps the label's right edge in place: at x 100, shrinking
    // from 80 to 56 wide moves left to 124, and the edge stays at 180. In a right-to-left layout
    // this applies to taLeftJustify.
    if (EffectiveAlignment(m_alignment, isRightToLeft()) == taRightJustify)
        left += width() - newWidth;
    setGeometry(left, y(), newWidth, newHeight);
}

void TQXCustomLabel::DoDrawText(QPainter& canvas, TRect& rect, unsigned flags)
{
    QString text = GetLabelText();
    // Text that would show nothing is measured as a space, so an empty label keeps the height of a
    // line.
    if ((flags & dtCalcRect) && (text.isEmpty() || (m_showAccelChar && text == QStringLiteral("&"))))
        text += u' ';
    if (!m_showAccelChar)
        flags |= dtNoPrefix;
    if (isRightToLeft())
        flags |= dtRtlReading;
    canvas.setFont(font());
    if (flags & dtCalcRect) {
        DrawTextRect(canvas, text, rect, flags);
        return;
    }
    if (isEnabled()) {
        canvas.setPen(ToQColor(FontColor()));
        DrawTextRect(canvas, text, rect, flags);
        return;
    }
    // Disabled text is drawn twice for an engraved look: a highlight copy one pixel down and
    // right, then the shadow copy over it. Reversing the order would let the highlight cover the
    // text.
    TRect shifted(rect.Left + 1, rect.Top + 1, rect.Right + 1, rect.Bottom + 1);
    canvas.setPen(ToQColor(clBtnHighlight));
    DrawTextRect(canvas, text, shifted, flags);
    canvas.setPen(ToQColor(clBtnShadow));
    DrawTextRect(canvas, text, rect, flags);
}

void TQXCustomLabel::Paint(QPainter& canvas)
{
    const TRect client(0, 0, width(), height());
    if (!Transparent())
        canvas.fillRect(client.ToQRect(), ToQColor(Color()));
    TRect textRect = QXStdCtrls::PaintBorderShape(canvas, client, m_borderShape);
    canvas.setBrush(Qt::NoBrush);
    unsigned flags = dtExpandTabs | (m_wordWrap ? unsigned(dtWordBreak) : 0u);
    flags |= AlignmentFlag(EffectiveAlignment(m_alignment, isRightToLeft()));
    if (m_layout != tlTop) {
        TRect calc = textRect;
        DoDrawText(canvas, calc, flags | dtCalcRect);
        // Free height below the measured text, inside the border. With height 40, border 3 and
        // text 13 tall, calc.Bottom is 16 and the offset 21, so bottom layout ends the text at 37;
        // centring halves it to 10.
        int offset = height() - calc.Bottom - m_borderShape.BorderWidth();
        if (m_layout == tlCenter)
            offset /= 2;
        textRect.Top += offset;
        textRect.Bottom += offset;
    }
    DoDrawText(canvas, textRect, flags);
}

void TQXCustomLabel::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    Paint(canvas);
}

void TQXCustomLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
        // Only a font change alters the measured text here; the cases below need just a repaint.
        AdjustBounds();
        break;
    case QEvent::EnabledChange:
    case QEvent::PaletteChange:
    case QEvent::LayoutDirectionChange:
        update();
        break;
    default:
        break;
    }
}

void TQXCustomLabel::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    emit OnMouseEnter();
}

void TQXCustomLabel::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    emit OnMouseLeave();
}

void TQXCustomLabel::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void TQXCustomLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // A click needs the left button pressed on this label first and released inside its rectangle;
    // releasing outside still clears the pressed state.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (rect().contains(event->position().toPoint()))
        emit OnClick();
}

void TQXCustomLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // QWidget's default handler calls mousePressEvent, which sets m_pressed again. A double click
    // therefore emits OnClick, OnDblClick, then OnClick at the second release.
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit OnDblClick();
}

void TQXCustomLabel::UpdateAccelerator()
{
    // The old shortcut goes first, so at most one exists and none outlives a cleared focus control
    // or mnemonic.
    delete m_accelerator;
    m_accelerator = nullptr;
    if (!m_focusControl || !m_showAccelChar)
        return;
    // Reads the raw caption, not GetLabelText, so an override of that method changes the drawn
    // text but not the key. "&Name" yields Alt+N.
    const QKeySequence key = QKeySequence::mnemonic(m_caption);
    if (key.isEmpty())
        return;
    m_accelerator = new QShortcut(key, this);
    // Window scope lets the key work while focus is elsewhere in the window, as the label itself
    // need not have it.
    m_accelerator->setContext(Qt::WindowShortcut);
    connect(m_accelerator, &QShortcut::activated, this, [this] { AcceleratorActivated(); });
}

void TQXCustomLabel::AcceleratorActivated()
{
    // m_focusControl is a QPointer and becomes null when its widget is destroyed, hence the check
    // at activation.
    QWidget* target = m_focusControl;
    if (!target || !isEnabled() || !m_showAccelChar)
        return;
    if (target->isEnabled() && target->isVisible() && target->focusPolicy() != Qt::NoFocus)
        target->setFocus(Qt::ShortcutFocusReason);
}
