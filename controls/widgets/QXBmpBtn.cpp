/*
 * Implements a push button that paints itself, with a picture for each state, a caption, several
 * borders and radio-like groups. Events and setters change the state fields and ask for a paint;
 * painting chooses a picture from them, lays out picture and caption, and draws into an offscreen
 * image. m_down is the lasting latch of a grouped button, m_state is its look at the moment, and
 * m_pressing marks a press that has not ended. Grouped buttons find one another among the children
 * of their parent widget. The buttons share one pattern image, which the last one destroyed frees.
 */
#include "controls/widgets/QXBmpBtn.h"

#include "controls/widgets/QXGrafx.h"
#include "controls/widgets/QXProperty.h"

#include <QEnterEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

using namespace QXCommon;

// ---- TQXButtonBitmaps -------------------------------------------------------------

TQXButtonBitmaps::TQXButtonBitmaps(QObject* parent) : QObject(parent) {}

// The image setters report a change on each call, even when the same picture is set again; images
// are not compared.
void TQXButtonBitmaps::SetUp(const QImage& value)
{
    m_up = value;
    BitmapsChanged();
}

void TQXButtonBitmaps::SetUpAndFocused(const QImage& value)
{
    m_upAndFocused = value;
    BitmapsChanged();
}

void TQXButtonBitmaps::SetDisabled(const QImage& value)
{
    m_disabled = value;
    BitmapsChanged();
}

void TQXButtonBitmaps::SetDown(const QImage& value)
{
    m_down = value;
    BitmapsChanged();
}

void TQXButtonBitmaps::SetStayDown(const QImage& value)
{
    m_stayDown = value;
    BitmapsChanged();
}

void TQXButtonBitmaps::SetHot(const QImage& value)
{
    m_hot = value;
    BitmapsChanged();
}

void TQXButtonBitmaps::SetTransparentColor(TColor value)
{
    if (QXSetProperty(m_transparentColor, value))
        BitmapsChanged();
}

// ---- TQXBmpButton ---------------------------------------------------------------

namespace {

// Counts the living buttons so that the last destructor can free g_downPattern. The pattern is
// made on first use, so it may still be null then. Neither is locked, which relies on widgets
// living in the GUI thread.
int g_liveButtons = 0;
QImage* g_downPattern = nullptr;

// Pixels that make up the shape of a greyed image.
bool ShapePixel(QRgb pixel, TColor transparentColor)
{
    if (qAlpha(pixel) < 128)
        return false;
    // White is left out along with the transparent colour, so a white area of the picture turns
    // into button face when greyed, apart from the highlight cast by its neighbours.
    const TColor c = RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
    return c != ColorToRGB(transparentColor) && c != clWhite;
}

// The greyed form of an image: its shape in white one pixel right and down,
// then in shadow in place, on the button face.
QImage GreyedImage(const QImage& up, TColor transparentColor)
{
    const QImage source = up.convertToFormat(QImage::Format_ARGB32);
    QImage grey(source.size(), QImage::Format_RGB32);
    grey.fill(ToQColor(clBtnFace));
    const QRgb white = 0xFFFFFFFFu;
    const QRgb shadow = ToQColor(clBtnShadow).rgb();
    // The white pass must come first, as the shadow pass paints over it. A shape pixel at (4, 4)
    // sets white at (5, 5); if (5, 5) belongs to the shape too, the second pass turns it to
    // shadow, so white is left only beside the shape. Adding d in the loop conditions keeps the
    // shifted pixel inside the image.
    for (int pass = 0; pass < 2; ++pass) {
        const int d = pass == 0 ? 1 : 0;
        for (int y = 0; y + d < source.height(); ++y)
            for (int x = 0; x + d < source.width(); ++x)
                if (ShapePixel(source.pixel(x, y), transparentColor))
                    grey.setPixel(x + d, y + d, pass == 0 ? white : shadow);
    }
    return grey;
}

// The classic push-button face: bevel width 1 (new style) or 2, a frame
// in the window-frame colour around a focused face. Returns the face.
TRect DrawButtonFace(QPainter& canvas, const TRect& client, int bevelWidth, bool newStyle, bool pressed,
                     bool focused, TColor faceColor)
{
    TRect r = client;
    canvas.fillRect(r.ToQRect(), ToQColor(faceColor));
    // The focus frame goes on first and r moves inside it, so the bevel and the returned face are
    // smaller while the button has the focus.
    if (focused) {
        DrawBorderLine(canvas, r, clWindowFrame, Qt::SolidLine);
        r = ShrinkRect(r, 1);
    }
    if (newStyle) {
        if (pressed) {
            r = DrawSides(canvas, r, clWindowFrame, clWindowFrame, AllSides);
            r = DrawSides(canvas, r, clBtnShadow, faceColor, AllSides);
        } else {
            r = DrawSides(canvas, r, clBtnHighlight, clWindowFrame, AllSides);
            r = DrawSides(canvas, r, faceColor, clBtnShadow, AllSides);
        }
        return r;
    }
    // Old style: a frame with the corner pixels left out, then the bevel.
    SetPenColor(canvas, clWindowFrame);
    // Right and Bottom lie one past the last pixel: for a client 80 wide without focus, the
    // right-hand line is at x = 79.
    DrawLine(canvas, QPoint(r.Left + 1, r.Top), QPoint(r.Right - 1, r.Top));
    DrawLine(canvas, QPoint(r.Left + 1, r.Bottom - 1), QPoint(r.Right - 1, r.Bottom - 1));
    DrawLine(canvas, QPoint(r.Left, r.Top + 1), QPoint(r.Left, r.Bottom - 1));
    DrawLine(canvas, QPoint(r.Right - 1, r.Top + 1), QPoint(r.Right - 1, r.Bottom - 1));
    r = ShrinkRect(r, 1);
    if (pressed)
        return DrawBevel(canvas, r, clBtnShadow, faceColor, bevelWidth, AllSides);
    return DrawBevel(canvas, r, clBtnHighlight, clBtnShadow, bevelWidth, AllSides);
}

// The dotted focus rectangle: every second pixel of the outline inverted.
void DrawFocusRect(QPainter& canvas, const TRect& r)
{
    // The side points start two rows below the top and stop above the bottom row, so they do not
    // repeat a corner. A point drawn twice would be inverted back and vanish.
    QPolygon points;
    for (int x = r.Left; x < r.Right; x += 2)
        points << QPoint(x, r.Top) << QPoint(x, r.Bottom - 1);
    for (int y = r.Top + 2; y < r.Bottom - 1; y += 2)
        points << QPoint(r.Left, y) << QPoint(r.Right - 1, y);
    // Combining white with the canvas by exclusive-or inverts each colour, so the dots show on
    // light and dark faces. The restore keeps this mode and pen from reaching later drawing.
    canvas.save();
    canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    canvas.setPen(QPen(Qt::white, 1));
    canvas.drawPoints(points);
    canvas.restore();
}

} // namespace

QImage TQXBmpButton::DownPattern()
{
    // Pixels are white where x and y are both even or both odd: (0, 0) and (1, 1) are white, (1,
    // 0) is face colour. The face colour is read once, when the pattern is built. The QImage
    // returned shares its pixels by reference count, so it stays valid after the global is freed.
    if (!g_downPattern) {
        g_downPattern = new QImage(8, 8, QImage::Format_RGB32);
        const QRgb face = ToQColor(clBtnFace).rgb();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                g_downPattern->setPixel(x, y, (x % 2) == (y % 2) ? 0xFFFFFFFFu : face);
    }
    return *g_downPattern;
}

TQXBmpButton::TQXBmpButton(QWidget* parent) : QWidget(parent), m_bitmaps(this)
{
    ++g_liveButtons;
    resize(80, 30);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    connect(&m_bitmaps, &TQXButtonBitmaps::OnChange, this, [this] { BitmapChanged(); });
    // A borderless button shows its parent's picture, and Paint asks for one more paint 10 ms
    // later. m_settlePass marks that second paint so that it does not start the timer again. It
    // has to be repaint(), which paints before it returns; update() would paint after the flag is
    // cleared and the timer would run on without end.
    m_settleTimer.setSingleShot(true);
    m_settleTimer.setInterval(10);
    connect(&m_settleTimer, &QTimer::timeout, this, [this] {
        m_settlePass = true;
        repaint();
        m_settlePass = false;
    });
}

TQXBmpButton::~TQXBmpButton()
{
    if (--g_liveButtons == 0) {
        delete g_downPattern;
        g_downPattern = nullptr;
    }
}

void TQXBmpButton::SetCaption(const QString& value)
{
    if (!QXSetProperty(m_caption, value))
        return;
    UpdateAccelerator();
    update();
}

void TQXBmpButton::SetGroupIndex(int value)
{
    if (QXSetProperty(m_groupIndex, value))
        UpdateExclusive();
}

void TQXBmpButton::SetAllowAllUp(bool value)
{
    if (QXSetProperty(m_allowAllUp, value))
        UpdateExclusive();
}

void TQXBmpButton::SetDown(bool value)
{
    // A button without a group cannot latch.
    if (m_groupIndex == 0)
        value = false;
    // A button that is down stays down here unless all may be up, so clicking the chosen button of
    // a group does not release it. It is raised when another button of the group goes down,
    // through ButtonExtPressed.
    if (value == m_down || (m_down && !m_allowAllUp))
        return;
    m_down = value;
    m_state = value ? bsExclusive : bsUp;
    update();
    // The group is told after m_down is set, because ButtonExtPressed reads it from the sender.
    if (value)
        UpdateExclusive();
}

void TQXBmpButton::SetCaptionDownOffset(int value)
{
    if (QXSetProperty(m_captionDownOffset, value))
        update();
}

void TQXBmpButton::SetLayout(TButtonLayout value)
{
    if (QXSetProperty(m_layout, value))
        update();
}

void TQXBmpButton::SetSpacing(int value)
{
    if (QXSetProperty(m_spacing, value))
        update();
}

void TQXBmpButton::SetMargin(int value)
{
    // -1 asks CalcLayout to work out the margin. Lower values are ignored and the old margin
    // stays.
    if (value >= -1 && QXSetProperty(m_margin, value))
        update();
}

void TQXBmpButton::SetButtonStyle(TButtonStyle value)
{
    if (QXSetProperty(m_buttonStyle, value))
        AdjustSize();
}

void TQXBmpButton::SetButtonBorder(TButtonBorder value)
{
    if (QXSetProperty(m_buttonBorder, value))
        AdjustSize();
}

void TQXBmpButton::SetButtonSize(TBtnSize value)
{
    if (QXSetProperty(m_buttonSize, value))
        AdjustSize();
}

void TQXBmpButton::SetShowFocus(bool value)
{
    if (QXSetProperty(m_showFocus, value))
        update();
}

void TQXBmpButton::SetShowDownPattern(bool value)
{
    if (QXSetProperty(m_showDownPattern, value))
        update();
}

void TQXBmpButton::SetColor(TColor value)
{
    if (QXSetProperty(m_color, value))
        update();
}

bool TQXBmpButton::NewStyle() const
{
    // Auto-detect counts as the new style.
    return m_buttonStyle == bsNew || m_buttonStyle == bsAutoDetect;
}

void TQXBmpButton::BitmapChanged()
{
    if (m_buttonSize == bszButtonToBitmap)
        AdjustSize();
    update();
}

void TQXBmpButton::AdjustSize()
{
    if (m_buttonSize == bszNeither || m_bitmaps.Up().isNull()) {
        update();
        return;
    }
    if (m_buttonSize == bszButtonToBitmap) {
        // The border on each side is 0, 1, or for a button border 2 in the new style and 3 in the
        // old. A 16 by 16 picture in an old-style button gives 22 by 22.
        const int b = m_buttonBorder == bbNone ? 0 : m_buttonBorder == bbSingle ? 1 : NewStyle() ? 2 : 3;
        const QSize size(m_bitmaps.Up().width() + 2 * b, m_bitmaps.Up().height() + 2 * b);
        // resize() comes back here through resizeEvent, and the comparison ends that round. For
        // the same reason a size set from outside is pulled back to that of the picture.
        if (this->size() != size)
            resize(size);
    }
    update();
}

void TQXBmpButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    AdjustSize();
}

void TQXBmpButton::UpdateExclusive()
{
    if (m_groupIndex == 0 || !parentWidget()) {
        m_state = bsUp;
        return;
    }
    // Only children of the same parent are reached, so a group number can be used again under
    // another parent. This button is in the list too and is skipped in ButtonExtPressed.
    for (QObject* child : parentWidget()->children())
        if (auto* button = qobject_cast<TQXBmpButton*>(child))
            button->ButtonExtPressed(this);
}

void TQXBmpButton::ButtonExtPressed(TQXBmpButton* sender)
{
    if (sender == this || sender->m_groupIndex != m_groupIndex)
        return;
    // The fields are written directly because SetDown would refuse to raise a button while
    // AllowAllUp is off.
    if (sender->m_down && m_down) {
        m_down = false;
        m_state = bsUp;
        update();
    }
    // The sender's setting is copied even when nothing is raised, so the whole group ends up with
    // the value set last.
    m_allowAllUp = sender->m_allowAllUp;
}

// Ends a press; inside tells whether it was released over the button. A grouped button toggles its
// latch when inside, and a latched one released outside goes back to its latched look.
void TQXBmpButton::ClickButton(bool inside)
{
    if (m_groupIndex == 0) {
        update();
    } else if (inside) {
        SetDown(!m_down);
    } else if (m_down) {
        m_state = bsExclusive;
        update();
    }
    // The click comes after the latch has changed, so OnClick handlers see the new down state.
    if (inside)
        Click();
}

void TQXBmpButton::Click()
{
    QXCtrls::ClickOnForm(this, m_modalResult, [this] { emit OnClick(); });
}

void TQXBmpButton::CalcLayout(const TRect& face, const QImage& image, TRect& textRect, TRect& imageRect) const
{
    const QSize C(face.Width(), face.Height());
    // The picture takes part in the layout only at its own size. In the other size modes it is
    // drawn over the face, and the caption is placed as if there were no picture.
    const QSize G = !image.isNull() && m_buttonSize == bszNeither ? image.size() : QSize(0, 0);
    QSize S(0, 0);
    if (!m_caption.isEmpty()) {
        const TRect m = MeasureText(font(), m_caption, TRect(0, 0, C.width(), 0), dtCalcRect | dtSingleLine);
        S = QSize(m.Right, m.Bottom);
    }
    QPoint glyphPos, textPos;
    const bool vertical = m_layout == blGlyphTop || m_layout == blGlyphBottom;
    if (vertical) {
        glyphPos.setX(C.width() / 2 - G.width() / 2);
        textPos.setX(C.width() / 2 - S.width() / 2);
    } else {
        glyphPos.setY(C.height() / 2 - G.height() / 2);
        textPos.setY(C.height() / 2 - S.height() / 2);
    }
    // With only a picture or only a caption there is no gap, not even an automatic one, so a
    // margin of -1 centres whichever is there.
    int spacing = S.width() == 0 || G.width() == 0 ? 0 : m_spacing;
    int margin = m_margin;
    const int length = vertical ? C.height() : C.width();
    const int g = vertical ? G.height() : G.width();
    const int s = vertical ? S.height() : S.width();
    // Take a length of 80, a picture of 16 and a caption of 30. With margin -1 and spacing 4, the
    // margin is 40 - 25 = 15, which centres the pair. With both at -1, the free 34 is split in
    // three, giving 11 for each. With margin 5 and spacing -1, the gap is 29 - 15 = 14, which
    // centres the caption in the room left beside the picture.
    if (margin == -1) {
        if (spacing == -1) {
            margin = (length - g - s) / 3;
            spacing = margin;
        } else {
            margin = length / 2 - (g + spacing + s) / 2;
        }
    } else if (spacing == -1) {
        spacing = (length - margin - g) / 2 - s / 2;
    }
    int gp, tp;
    if (m_layout == blGlyphLeft || m_layout == blGlyphTop) {
        gp = margin;
        tp = margin + g + spacing;
    } else {
        // The right and bottom layouts measure from the far edge. With length 80, margin 15,
        // picture 16, spacing 4 and caption 30, the picture starts at 49 and the caption at 15.
        gp = length - margin - g;
        tp = gp - spacing - s;
    }
    if (vertical) {
        glyphPos.setY(gp);
        textPos.setY(tp);
    } else {
        glyphPos.setX(gp);
        textPos.setX(tp);
    }
    const QPoint t = face.TopLeft() + textPos;
    textRect = TRect(t.x(), t.y(), t.x() + S.width(), t.y() + S.height());
    if (G.isEmpty()) {
        imageRect = TRect();
    } else {
        const QPoint i = face.TopLeft() + glyphPos;
        imageRect = TRect(i.x(), i.y(), i.x() + G.width(), i.y() + G.height());
    }
}

void TQXBmpButton::Paint(QPainter& canvas)
{
    // The disabled look is settled here, at paint time; changeEvent merely asks for the paint.
    // Disabling also drops a press under way.
    if (!isEnabled()) {
        m_state = bsDisabled;
        m_pressing = false;
    } else if (m_state == bsDisabled) {
        m_state = bsUp;
    }
    TRect r(0, 0, width(), height());
    const bool newStyle = NewStyle();
    const int bevel = newStyle ? 1 : 2;
    const bool pressed = m_state == bsDown || m_state == bsExclusive;
    switch (m_buttonBorder) {
    case bbNone:
        QXGrafx::DrawParentImage(this, canvas, false);
        // Starting a running timer begins its wait anew, so a burst of paints leads to a single
        // extra one after the last.
        if (!m_settlePass)
            m_settleTimer.start();
        break;
    case bbSingle:
        canvas.fillRect(r.ToQRect(), ToQColor(m_color));
        DrawBorderLine(canvas, r, clBlack, Qt::SolidLine);
        r = ShrinkRect(r, 1);
        break;
    case bbButton:
        r = DrawButtonFace(canvas, r, bevel, newStyle, pressed, m_focused && m_showFocus, m_color);
        r = ShrinkRect(r, 1);
        break;
    }
    // The fill goes over the face and under the picture, so it shows through the picture's
    // transparent pixels. A borderless button keeps its parent's background instead.
    if (m_state == bsExclusive && m_buttonBorder != bbNone) {
        const int d = newStyle ? 2 : 1;
        const TRect fill(r.Left - bevel, r.Top - bevel, r.Right - d + bevel, r.Bottom - d + bevel);
        canvas.setBrushOrigin(0, 0);
        const QBrush brush = m_showDownPattern ? QBrush(DownPattern()) : QBrush(ToQColor(m_color));
        if (!fill.IsEmpty())
            canvas.fillRect(fill.ToQRect(), brush);
    }

    const TQXButtonBitmaps& b = m_bitmaps;
    QImage image;
    // The up picture stands in for missing ones, and without it no picture is drawn, whatever hot
    // or down pictures are set. The one exception is a disabled button with a disabled picture of
    // its own.
    if (!b.Up().isNull() || (!b.Disabled().isNull() && m_state == bsDisabled)) {
        switch (m_state) {
        case bsUp:
            // The hot picture wins over the focused one when the mouse is over a focused button.
            if (m_mouseInside && !b.Hot().isNull())
                image = b.Hot();
            else if (m_focused && m_showFocus && !b.UpAndFocused().isNull())
                image = b.UpAndFocused();
            else
                image = b.Up();
            break;
        case bsDisabled:
            // Without a disabled picture the greyed one is built again on each paint. The
            // condition above makes sure that the up picture exists in that case.
            image = !b.Disabled().isNull() ? b.Disabled() : GreyedImage(b.Up(), b.TransparentColor());
            break;
        case bsDown:
            image = !b.Down().isNull() ? b.Down() : b.Up();
            break;
        case bsExclusive:
            image = !b.StayDown().isNull() ? b.StayDown() : !b.Down().isNull() ? b.Down() : b.Up();
            break;
        }
    }
    TRect textRect, imageRect;
    CalcLayout(r, image, textRect, imageRect);
    if (!image.isNull()) {
        const TRect whole(0, 0, image.width(), image.height());
        const TColor transparent = b.TransparentColor();
        // Only bszNeither uses the rectangle from CalcLayout; the other modes work on the whole
        // inner face r.
        switch (m_buttonSize) {
        case bszNeither:
            QXGrafx::DrawTransparentBitmap(canvas, image, imageRect, whole, transparent);
            break;
        case bszButtonToBitmap:
            QXGrafx::DrawFullTransparentBitmap(canvas, image, r, whole, transparent);
            break;
        case bszStretchToButton:
            QXGrafx::StretchTransparentBitmap(canvas, image, r, transparent);
            break;
        case bszTileToButton:
            QXGrafx::TileTransparentBitmap(canvas, image, r, transparent);
            break;
        }
        // Text is not subject to the copy mode the bitmap routines leave.
        canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    if (!m_caption.isEmpty()) {
        canvas.setFont(font());
        canvas.setBrush(Qt::NoBrush);
        const unsigned flags = dtCenter | dtVCenter | dtSingleLine;
        // The white copy, one pixel right and down, has to be drawn before the grey one, which
        // then covers all but its edge.
        if (m_state == bsDisabled) {
            TRect shifted(textRect.Left + 1, textRect.Top + 1, textRect.Right + 1, textRect.Bottom + 1);
            canvas.setPen(Qt::white);
            DrawTextRect(canvas, m_caption, shifted, flags);
            canvas.setPen(ToQColor(clGray));
            TRect t = textRect;
            DrawTextRect(canvas, m_caption, t, flags);
        } else {
            TRect t = textRect;
            // Only the copy t is moved, so the focus rectangle below stays in place while the
            // caption shifts.
            if (pressed)
                t = TRect(t.Left + m_captionDownOffset, t.Top + m_captionDownOffset, t.Right + m_captionDownOffset,
                          t.Bottom + m_captionDownOffset);
            canvas.setPen(palette().color(QPalette::ButtonText));
            DrawTextRect(canvas, m_caption, t, flags);
        }
        if (m_focused && m_showFocus)
            DrawFocusRect(canvas,
                          TRect(textRect.Left - 2, textRect.Top - 2, textRect.Right + 2, textRect.Bottom + 2));
    }
}

void TQXBmpButton::paintEvent(QPaintEvent*)
{
    // The button is composed offscreen and put on the widget in one step, so half-drawn stages are
    // not seen. The inner block ends the painter on the image before the image is drawn.
    QImage offscreen(size(), QImage::Format_RGB32);
    offscreen.fill(ToQColor(m_color));
    {
        QPainter canvas(&offscreen);
        Paint(canvas);
    }
    QPainter(this).drawImage(0, 0, offscreen);
}

void TQXBmpButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
        update();
        break;
    default:
        break;
    }
}

void TQXBmpButton::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_focused = true;
    update();
}

void TQXBmpButton::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_focused = false;
    update();
}

void TQXBmpButton::MouseEnter()
{
    emit OnMouseEnter();
}

void TQXBmpButton::MouseLeave()
{
    emit OnMouseLeave();
}

void TQXBmpButton::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_mouseInside = true;
    MouseEnter();
    // The mouse being inside matters to Paint only through the hot picture, so without one no
    // repaint is needed.
    if (!m_bitmaps.Hot().isNull())
        update();
}

void TQXBmpButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_mouseInside = false;
    MouseLeave();
    if (!m_bitmaps.Hot().isNull())
        update();
}

void TQXBmpButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return and Enter click at once, with no pressed look and no change to the latch. Space
        // presses here and clicks on release.
        Click();
        return;
    case Qt::Key_Space:
        // Holding Space sends repeated presses; they are swallowed here so that one hold makes one
        // press.
        if (event->isAutoRepeat())
            return;
        if (isEnabled()) {
            if (!m_down) {
                m_state = bsDown;
                update();
            }
            m_pressing = true;
        }
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TQXBmpButton::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat() || !m_pressing) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    m_pressing = false;
    m_state = bsUp;
    ClickButton(true);
}

void TQXBmpButton::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (!isEnabled())
        return;
    if (!hasFocus() && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    // hasFocus() is false while the window is inactive, even after setFocus(). Asking the window
    // for its focus widget lets the press count in that case as well.
    const bool focused = hasFocus() || window()->focusWidget() == this;
    if (event->button() == Qt::LeftButton && focused) {
        if (!m_down) {
            m_state = bsDown;
            // repaint() shows the pressed look at once, without waiting for the event loop.
            repaint();
        }
        m_pressing = true;
    }
}

void TQXBmpButton::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (!m_pressing)
        return;
    const bool inside = rect().contains(event->position().toPoint());
    // During a press the look follows the pointer: down over the button, up when dragged off it. A
    // latched button keeps its look. Comparing with m_state saves a repaint on each move.
    const TButtonState state = m_down ? bsExclusive : inside ? bsDown : bsUp;
    if (state != m_state) {
        m_state = state;
        update();
    }
}

void TQXBmpButton::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (!m_pressing)
        return;
    m_pressing = false;
    const bool inside = rect().contains(event->position().toPoint());
    if (!inside && !m_down)
        m_state = bsUp;
    // For a button without a group this call sets m_state back to bsUp, which ends the pressed
    // look before ClickButton repaints. In a group it passes the settings on to the others.
    UpdateExclusive();
    ClickButton(inside);
}

void TQXBmpButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends a double click in place of the second press, so it is handled as a press; otherwise
    // the second click of a fast pair would be lost. OnDblClick is emitted only by a button that
    // is latched down.
    mousePressEvent(event);
    if (m_down)
        emit OnDblClick();
}

void TQXBmpButton::UpdateAccelerator()
{
    // The old shortcut goes first, so the previous caption's key stops working. A caption such as
    // "&Save" gives Alt+S; one without a marked letter leaves m_accelerator null.
    delete m_accelerator;
    m_accelerator = nullptr;
    const QKeySequence key = QKeySequence::mnemonic(m_caption);
    if (key.isEmpty())
        return;
    m_accelerator = new QShortcut(key, this);
    // The shortcut works from anywhere in the window, whichever widget has the focus. Like Return,
    // it clicks without touching the latch.
    m_accelerator->setContext(Qt::WindowShortcut);
    connect(m_accelerator, &QShortcut::activated, this, [this] {
        if (isEnabled())
            Click();
    });
}
