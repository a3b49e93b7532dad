/*
 * Implements two Qt buttons that show a picture beside a caption, one built on a bare QWidget with
 * its own mouse handling and one on QPushButton. Property setters store a value and ask for a
 * repaint; painting then places picture and caption, fetches the picture for the current state and
 * draws the border on top. State pictures are cut from a strip on first use and kept in image
 * lists shared by size among the buttons, so they must be released whenever the source picture or
 * the palette changes. A click triggers the linked action, then the OnClick signal; the
 * QPushButton variant can also close its window or end its dialog with a result.
 */
#include "controls/widgets/QXCtrls.h"

#include "controls/widgets/QXProperty.h"

#include <QAction>
#include <QDialog>
#include <QEnterEvent>
#include <QEvent>
#include <QIcon>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QVariant>
#include <QWhatsThis>

using namespace QXCommon;

// ---- Shared helpers ------------------------------------------------------------

namespace QXCtrls {

// Swaps a border style for its sunken counterpart. Styles without a case of their own change only
// on flat buttons: qbsGroove stays qbsGroove on a normal button and becomes qbsLowered on a flat
// one.
TQXBorderStyle PressedStyle(TQXBorderStyle style, bool flat)
{
    switch (style) {
    case qbsRaised:
        return qbsLowered;
    case qbsFlat:
        return qbsFlat;
    case qbsBump:
        return qbsGroove;
    case qbsOuter:
        return qbsInner;
    default:
        return flat ? qbsLowered : style;
    }
}

// Built anew on every call, so it follows the current system colours. Pixel (0,0) is light, (1,0)
// is face, (1,1) is light again; the even size lets the tiles join without a seam.
QImage CheckerPattern()
{
    QImage pattern(8, 8, QImage::Format_RGB32);
    const QRgb face = ToQColor(clBtnFace).rgb();
    const QRgb light = ToQColor(clBtnHighlight).rgb();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pattern.setPixel(x, y, (x + y) % 2 == 0 ? light : face);
    return pattern;
}

// The result is stored on the window before the handler runs and read back afterwards, so a
// handler can change it or reset it to mrNone to keep the dialog open. The handler must leave the
// window alive, because it is used again after the call. A button that is its own window just runs
// the handler.
void ClickOnForm(QWidget* button, int modalResult, const std::function<void()>& clickEvent)
{
    QWidget* form = button->window();
    const bool onForm = form != button;
    if (onForm && modalResult != mrNone)
        form->setProperty("ModalResult", modalResult);
    clickEvent();
    if (!onForm)
        return;
    const int result = form->property("ModalResult").toInt();
    if (result == mrNone)
        return;
    // The property is reset before done(), otherwise a later click on a button without a result
    // would find the old value and close the dialog again. On a window that is not a QDialog the
    // value stays in the property.
    if (auto* dialog = qobject_cast<QDialog*>(form)) {
        form->setProperty("ModalResult", mrNone);
        dialog->done(result);
    }
}

} // namespace QXCtrls

namespace {

// What an action link gives a button: caption, enabled, visible (for a
// button placed on a parent), hint; an empty glyph gets the action's icon
// drawn on a magenta bitmap, magenta being the mask colour.
void ApplyAction(QWidget* button, QAction* action, const std::function<void(const QString&)>& setCaption,
                 const QImage& glyph, const std::function<void(const QImage&)>& setGlyph)
{
    setCaption(action->text());
    button->setEnabled(action->isEnabled());
    // Showing a button that has no parent would open it as a window of its own, so visibility is
    // passed on for placed buttons only.
    if (button->parentWidget())
        button->setHidden(!action->isVisible());
    button->setToolTip(action->toolTip());
    if (glyph.isNull() && !action->icon().isNull()) {
        // An icon may report no sizes, in which case 16 by 16 is used. If the pixmap comes back
        // smaller than the size asked for, the uncovered part stays magenta and so counts as
        // background.
        const QList<QSize> sizes = action->icon().availableSizes();
        const QSize size = sizes.isEmpty() ? QSize(16, 16) : sizes.first();
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(255, 0, 255));
        QPainter(&image).drawPixmap(0, 0, action->icon().pixmap(size));
        setGlyph(image);
    }
}

// The image must not be empty: with height 0 the row would be -1. The bottom-left pixel is taken
// as the background colour throughout, so a picture needs background in that corner.
QRgb BottomLeft(const QImage& image)
{
    return image.pixel(0, image.height() - 1);
}

// Alpha is dropped here, so a caller that cares about see-through pixels must test alpha itself,
// as StencilPixel does.
TColor RgbToColor(QRgb rgb)
{
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// dtRight does double duty: it aligns the text and tells LayoutGlyphAndCaption to swap the left
// and right layouts.
unsigned BiDiFlags(const QWidget* w)
{
    return w->isRightToLeft() ? unsigned(dtRight | dtRtlReading) : 0u;
}

// True for a picture pixel that belongs to the stencil of a greyed image:
// neither the transparent colour, nor white, nor see-through.
bool StencilPixel(QRgb pixel, TColor transparentColor)
{
    // Alpha 127 still counts as see-through, 128 as solid.
    if (qAlpha(pixel) < 128)
        return false;
    const TColor c = RgbToColor(pixel);
    return c != ColorToRGB(transparentColor) && c != clWhite;
}

} // namespace

// ---- TQXGlyphList, TQXGlyphCache ------------------------------------------------------

TQXGlyphList::TQXGlyphList(int width, int height) : platform::ImageList(width, height) {}

// Free slots are reused before the list grows. With bits 1,0,1 slot 1 is handed out; with 1,1,1 a
// blank image is added and the bit array is resized to cover its index.
int TQXGlyphList::AllocateSlot()
{
    int slot = 0;
    while (slot < m_used.size() && m_used.testBit(slot))
        ++slot;
    if (slot >= m_used.size()) {
        slot = AddBlank();
        m_used.resize(slot + 1);
    }
    m_used.setBit(slot);
    return slot;
}

// The count rises here and falls in FreeSlot, so a caller has to give back each slot it got, or
// the list can't be released.
int TQXGlyphList::AddMaskedImage(const QImage& image, TColor maskColor)
{
    const int slot = AllocateSlot();
    ReplaceMasked(slot, image, ToQColor(maskColor));
    ++m_count;
    return slot;
}

// Clears the bit but leaves the picture in the list; it is overwritten when AddMaskedImage next
// gets the slot. Slots out of range or already free are ignored, so a double call can't lower the
// count twice.
void TQXGlyphList::FreeSlot(int slot)
{
    if (slot < 0 || slot >= m_used.size() || !m_used.testBit(slot))
        return;
    --m_count;
    m_used.clearBit(slot);
}

TQXGlyphCache* TQXGlyphCache::s_instance = nullptr;

TQXGlyphCache::~TQXGlyphCache()
{
    qDeleteAll(m_lists);
}

// Returns the existing list of this size or creates one, so there is one list per size and buttons
// with equal pictures sizes share it. The cache keeps ownership; callers hand the list back
// through ReleaseList.
TQXGlyphList* TQXGlyphCache::ListForSize(int width, int height)
{
    for (qsizetype i = m_lists.size() - 1; i >= 0; --i)
        if (m_lists[i]->Width() == width && m_lists[i]->Height() == height)
            return m_lists[i];
    auto* list = new TQXGlyphList(width, height);
    m_lists.append(list);
    return list;
}

// A list that still holds another button's images is kept. removeOne makes sure that a list is
// deleted only if this cache owns it.
void TQXGlyphCache::ReleaseList(TQXGlyphList* list)
{
    if (!list || list->UsedCount() != 0)
        return;
    if (m_lists.removeOne(list))
        delete list;
}

// ---- TQXButtonGlyph -----------------------------------------------------------------

TQXButtonGlyph::TQXButtonGlyph()
{
    // The first glyph object creates the shared cache; the destructor below removes it once no
    // lists are left.
    if (!TQXGlyphCache::s_instance)
        TQXGlyphCache::s_instance = new TQXGlyphCache;
}

TQXButtonGlyph::~TQXButtonGlyph()
{
    // Must come before the IsEmpty test: while this object's slots are in use, its list stays in
    // the cache and the cache would outlive the last button.
    ReleaseImages();
    if (TQXGlyphCache::s_instance && TQXGlyphCache::s_instance->IsEmpty()) {
        delete TQXGlyphCache::s_instance;
        TQXGlyphCache::s_instance = nullptr;
    }
}

// Drops the cached state images; the source picture stays, so MakeStateImage can build them again
// on demand. Calling it with nothing cached is harmless.
void TQXButtonGlyph::ReleaseImages()
{
    if (m_glyphList) {
        // The slots are freed before the list is handed back, because ReleaseList refuses a list
        // with used slots. An index of -1 means that this state has not been built yet.
        for (int& index : m_indexes) {
            if (index != -1)
                m_glyphList->FreeSlot(index);
            index = -1;
        }
        if (TQXGlyphCache::s_instance)
            TQXGlyphCache::s_instance->ReleaseList(m_glyphList);
        m_glyphList = nullptr;
    }
    m_indexes.fill(-1);
}

// The transparent colour is read from the whole strip, so it is the bottom-left pixel of the first
// cell. A null picture leaves the previous colour in place.
void TQXButtonGlyph::GlyphChanged()
{
    if (!m_original.isNull())
        m_transparentColor = RgbToColor(BottomLeft(m_original));
    ReleaseImages();
    if (OnChange)
        OnChange();
}

void TQXButtonGlyph::SetGlyph(const QImage& value)
{
    ReleaseImages();
    m_original = value;
    // A strip of square cells gives the number of pictures: 64 by 16 means 4, 80 by 16 would be 5
    // and falls back to 1. A width that is not a multiple of the height, such as 20 by 16, leaves
    // the number as it was.
    if (!m_original.isNull() && m_original.height() > 0 && m_original.width() % m_original.height() == 0) {
        const int n = m_original.width() / m_original.height();
        m_numGlyphs = n >= 1 && n <= 4 ? n : 1;
    }
    GlyphChanged();
}

void TQXButtonGlyph::SetDisabledGlyph(const QImage& value)
{
    ReleaseImages();
    m_disabled = value;
    if (OnChange)
        OnChange();
}

// The number is a divisor in MakeStateImage and LayoutGlyphAndCaption, so values below 1 are
// ignored; values above 4 are cut to 4. The cached images go first because their cell width
// depends on the number.
void TQXButtonGlyph::SetNumGlyphs(TNumGlyphs value)
{
    if (value < 1 || value == m_numGlyphs)
        return;
    ReleaseImages();
    m_numGlyphs = std::min(value, 4);
    GlyphChanged();
}

// Returns the list slot of the picture for a state, building it at first request and remembering
// it in m_indexes. Gives -1 when there is no picture to cut from, which PaintStateImage takes as
// nothing to draw.
int TQXButtonGlyph::MakeStateImage(TButtonState state)
{
    // With fewer than three pictures there is no pressed one, so the pressed state shares the
    // image and slot of the up state.
    if (state == bsDown && m_numGlyphs < 3)
        state = bsUp;
    if (m_indexes[state] != -1)
        return m_indexes[state];
    if (m_original.width() == 0 || m_original.height() == 0)
        return -1;
    // A strip narrower than its number of pictures, say 3 pixels for 4 pictures, gives width 0 and
    // is turned away below.
    const int w = m_original.width() / m_numGlyphs;
    const int h = m_original.height();
    if (w <= 0)
        return -1;
    // One list serves all states of this glyph, as they share one size; it is kept until
    // ReleaseImages, which must run before the cell size changes.
    if (!m_glyphList) {
        if (!TQXGlyphCache::s_instance)
            TQXGlyphCache::s_instance = new TQXGlyphCache;
        m_glyphList = TQXGlyphCache::s_instance->ListForSize(w, h);
    }
    const QColor face = ToQColor(clBtnFace);
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(face);
    // A state whose number lies beyond the available cells uses the first one: with 2 pictures,
    // state number 3 takes cell 0.
    const int cell = int(state) < m_numGlyphs ? int(state) : 0;
    const QRect source(cell * w, 0, w, h);
    int slot = -1;
    if (state != bsDisabled) {
        QPainter(&image).drawImage(QPoint(0, 0), m_original, source);
        // The mask colour comes from the finished cell and not from the strip, so cells may have
        // different backgrounds.
        slot = m_glyphList->AddMaskedImage(image, RgbToColor(BottomLeft(image)));
    } else if (!m_disabled.isNull()) {
        // The separate disabled picture is cut with the same rectangle as the main one, so it is
        // expected to have the same strip layout.
        QPainter(&image).drawImage(QPoint(0, 0), m_disabled, source);
        slot = m_glyphList->AddMaskedImage(image, RgbToColor(BottomLeft(image)));
    } else if (m_numGlyphs == 1) {
        // Embossed stencil: the picture's shape in highlight one pixel down
        // and right, then in shadow in place.
        const QImage picture = m_original.convertToFormat(QImage::Format_ARGB32);
        const QRgb highlight = ToQColor(clBtnHighlight).rgb();
        const QRgb shadow = ToQColor(clBtnShadow).rgb();
        QImage stencil(w, h, QImage::Format_RGB32);
        stencil.fill(face);
        for (int pass = 0; pass < 2; ++pass) {
            // A solid pixel at (3,3) puts highlight at (4,4) in the first pass and shadow at (3,3)
            // in the second. The order matters, since shadow has to win where the two shapes
            // overlap. Pixels shifted past the edge are dropped by the bounds test.
            const int d = pass == 0 ? 1 : 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (x + d < w && y + d < h && StencilPixel(picture.pixel(x, y), m_transparentColor))
                        stencil.setPixel(x + d, y + d, pass == 0 ? highlight : shadow);
        }
        image = stencil;
        slot = m_glyphList->AddMaskedImage(image, RgbToColor(BottomLeft(image)));
    } else {
        // The strip holds several pictures here, so the chosen cell is kept and just recoloured to
        // the system colours: white to highlight, grey to shadow, the transparent colour to the
        // button face.
        const QImage picture = m_original.convertToFormat(QImage::Format_ARGB32);
        const TColor transparent = ColorToRGB(m_transparentColor);
        const QRgb highlight = ToQColor(clBtnHighlight).rgb();
        const QRgb shadow = ToQColor(clBtnShadow).rgb();
        QPainter(&image).drawImage(QPoint(0, 0), picture, source);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Colours are tested on the source and written to the cell: for cell 1 with w 16,
                // column 21 of the strip decides column 5 of the image.
                const TColor c = RgbToColor(picture.pixel(source.left() + x, y));
                if (c == clWhite)
                    image.setPixel(x, y, highlight);
                else if (c == clGray)
                    image.setPixel(x, y, shadow);
                else if (c == transparent)
                    image.setPixel(x, y, face.rgb());
            }
        }
        slot = m_glyphList->AddMaskedImage(image, RgbToColor(BottomLeft(image)));
    }
    m_indexes[state] = slot;
    return slot;
}

void TQXButtonGlyph::PaintStateImage(QPainter& canvas, QPoint at, TButtonState state, bool transparent)
{
    if (m_original.isNull() || m_original.width() == 0 || m_original.height() == 0)
        return;
    const int slot = MakeStateImage(state);
    if (slot < 0)
        return;
    // The exclusive state asks for transparent drawing even on an opaque button, so that the
    // checker pattern painted behind it shows through.
    m_glyphList->Draw(canvas, at, slot, transparent || state == bsExclusive, ToQColor(clBtnFace));
}

void TQXButtonGlyph::PaintCaption(QPainter& canvas, const QString& caption, const TRect& rect, TButtonState state,
                                  unsigned biDiFlags)
{
    canvas.setBrush(Qt::NoBrush);
    const unsigned flags = dtCenter | dtNoClip | biDiFlags;
    // The caption's lines are centred on its rectangle (a rectangle lower
    // than the text keeps the text's middle on its middle), and glyphs from
    // a taller fallback font (Chinese captions in a Latin font) that reach
    // past the lines are not clipped.
    TRect measured(rect.Left, 0, rect.Right, 0);
    DrawTextRect(canvas, caption, measured, flags | dtCalcRect);
    // For a rectangle from 10 to 20 and text 16 high, top is 10 + (10 - 16) / 2 = 7; the text then
    // runs to 23, and both have their middle at 15.
    const int top = rect.Top + (rect.Height() - measured.Height()) / 2;
    TRect r(rect.Left, top, rect.Right, top + measured.Height());
    // Disabled text looks engraved: a highlight copy one pixel down and right first, then the
    // shadow copy over it. In other states the caller's pen colour is used.
    if (state == bsDisabled) {
        TRect shifted(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1);
        canvas.setPen(ToQColor(clBtnHighlight));
        DrawTextRect(canvas, caption, shifted, flags);
        canvas.setPen(ToQColor(clBtnShadow));
    }
    DrawTextRect(canvas, caption, r, flags);
}

// Works out the positions without painting. A margin of -1 means centred, a spacing of -1 means
// that the free room is shared out; other values are taken as pixels. The first switch of sides is
// for right-to-left text.
void TQXButtonGlyph::LayoutGlyphAndCaption(const QFont& font, const TRect& client, QPoint offset,
                                           const QString& caption, TButtonLayout layout, int margin, int spacing,
                                           unsigned biDiFlags, QPoint& glyphPos, TRect& textBounds) const
{
    if (biDiFlags & dtRight) {
        if (layout == blGlyphLeft)
            layout = blGlyphRight;
        else if (layout == blGlyphRight)
            layout = blGlyphLeft;
    }
    const int W = client.Width();
    const int H = client.Height();
    int pw = 0, ph = 0;
    if (!m_original.isNull()) {
        pw = m_original.width() / m_numGlyphs;
        ph = m_original.height();
    }
    int tw = 0, th = 0;
    if (!caption.isEmpty()) {
        const TRect measured = MeasureText(font, caption, TRect(0, 0, W, 0), dtCalcRect | biDiFlags);
        // The measuring rectangle starts at 0,0, so its right and bottom edges are the width and
        // height of the text.
        tw = measured.Right;
        th = measured.Bottom;
    }
    int gx = 0, gy = 0, tx = 0, ty = 0;
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    if (horizontal) {
        // Centres across the layout direction, with the odd pixel going before the item: height 23
        // and picture 16 give (23 - 16 + 1) / 2 = 4.
        gy = (H - ph + 1) / 2;
        ty = (H - th + 1) / 2;
    } else {
        gx = (W - pw + 1) / 2;
        tx = (W - tw + 1) / 2;
    }
    // With just one item there is no gap to share. This also replaces a spacing of -1, so a lone
    // picture or caption is centred rather than set at a third of the room.
    if (tw == 0 || pw == 0)
        spacing = 0;
    const int L = horizontal ? W : H;
    const int p = horizontal ? pw : ph;
    const int t = horizontal ? tw : th;
    // With length 100, picture 16 and text 40, both values at -1 give 44 / 3 = 14 for margin and
    // spacing. A spacing of 4 gives a margin of (100 - 60 + 1) / 2 = 20.
    if (margin == -1) {
        if (spacing == -1) {
            margin = (L - (p + t)) / 3;
            spacing = margin;
        } else {
            margin = (L - (p + spacing + t) + 1) / 2;
        }
    } else if (spacing == -1) {
        // A fixed margin of 10 in the same example gives a spacing of (100 - 10 - 16 - 40) / 2 =
        // 17.
        spacing = (L - margin - p - t) / 2;
    }
    switch (layout) {
    case blGlyphLeft:
        gx = margin;
        tx = gx + pw + spacing;
        break;
    case blGlyphRight:
        // Counted from the far edge: with margin and spacing 14 in the example above, the picture
        // starts at 100 - 14 - 16 = 70 and the text at 70 - 14 - 40 = 16.
        gx = W - margin - pw;
        tx = gx - spacing - tw;
        break;
    case blGlyphTop:
        gy = margin;
        ty = gy + ph + spacing;
        break;
    case blGlyphBottom:
        gy = H - margin - ph;
        ty = gy - spacing - th;
        break;
    }
    glyphPos = client.TopLeft() + QPoint(gx, gy) + offset;
    const QPoint textAt = client.TopLeft() + QPoint(tx, ty) + offset;
    textBounds = TRect(textAt.x(), textAt.y(), textAt.x() + tw, textAt.y() + th);
}

// The caller must set font and pen on the canvas first: the font is used for measuring as well as
// drawing, and the pen gives the caption colour.
void TQXButtonGlyph::PaintGlyphAndCaption(QPainter& canvas, const TRect& client, QPoint offset,
                                          const QString& caption, TButtonLayout layout, int margin, int spacing,
                                          TButtonState state, bool transparent, unsigned biDiFlags)
{
    QPoint glyphPos;
    TRect textBounds;
    LayoutGlyphAndCaption(canvas.font(), client, offset, caption, layout, margin, spacing, biDiFlags, glyphPos,
                          textBounds);
    // The pen is put back after the picture so that PaintCaption gets the caller's text colour
    // whatever the picture drawing did to it.
    const QPen pen = canvas.pen();
    PaintStateImage(canvas, glyphPos, state, transparent);
    canvas.setPen(pen);
    PaintCaption(canvas, caption, textBounds, state, biDiFlags);
}

// ---- TQXSpeedButton ------------------------------------------------------------------

TQXSpeedButton::TQXSpeedButton(QWidget* parent) : QWidget(parent), m_borderShape(this)
{
    resize(25, 23);
    // Without tracking, move events would arrive only while a mouse button is held, and
    // mouseMoveEvent could not keep the hover state up to date.
    setMouseTracking(true);
    m_borderShape.OnShapeChange = [this] { update(); };
    m_glyph.OnChange = [this] { update(); };
}

TQXSpeedButton::~TQXSpeedButton()
{
    // The members are destroyed after this body has run; clearing the callbacks keeps them from
    // calling update() on a button that is half gone.
    m_borderShape.OnShapeChange = nullptr;
    m_glyph.OnChange = nullptr;
}

void TQXSpeedButton::SetBorderShape(const TBorderShape& value)
{
    m_borderShape.Assign(value);
}

void TQXSpeedButton::SetCaption(const QString& value)
{
    if (!QXSetProperty(m_caption, value))
        return;
    UpdateAccelerator();
    update();
}

// While the button follows its parent, the parent's dynamic property "Color" wins; if the parent
// has none, the button's own colour is used.
TColor TQXSpeedButton::Color() const
{
    if (m_parentColor && parentWidget()) {
        const QVariant c = parentWidget()->property("Color");
        if (c.isValid())
            return TColor(c.toUInt());
    }
    return m_color;
}

void TQXSpeedButton::SetColor(TColor value)
{
    m_parentColor = false;
    if (QXSetProperty(m_color, value))
        update();
}

void TQXSpeedButton::SetParentColor(bool value)
{
    if (QXSetProperty(m_parentColor, value))
        update();
}

void TQXSpeedButton::SetGlyph(const QImage& value)
{
    m_glyph.SetGlyph(value);
    update();
}

void TQXSpeedButton::SetDisabledGlyph(const QImage& value)
{
    m_glyph.SetDisabledGlyph(value);
    update();
}

void TQXSpeedButton::SetNumGlyphs(TNumGlyphs value)
{
    // Cut to 4 before comparing, so asking for 5 on a button that has 4 counts as no change.
    value = std::min(value, 4);
    if (value == m_glyph.NumGlyphs())
        return;
    m_glyph.SetNumGlyphs(value);
    update();
}

void TQXSpeedButton::SetTransparent(bool value)
{
    if (QXSetProperty(m_transparent, value))
        update();
}

void TQXSpeedButton::SetSpacing(int value)
{
    if (QXSetProperty(m_spacing, value))
        update();
}

void TQXSpeedButton::SetMargin(int value)
{
    // -1 is the lowest value allowed, as it stands for centring in LayoutGlyphAndCaption.
    if (value >= -1 && QXSetProperty(m_margin, value))
        update();
}

void TQXSpeedButton::SetLayout(TButtonLayout value)
{
    if (QXSetProperty(m_layout, value))
        update();
}

void TQXSpeedButton::SetFlat(bool value)
{
    if (QXSetProperty(m_flat, value))
        update();
}

void TQXSpeedButton::SetGroupIndex(int value)
{
    if (QXSetProperty(m_groupIndex, value))
        UpdateExclusive();
}

void TQXSpeedButton::SetAllowAllUp(bool value)
{
    if (QXSetProperty(m_allowAllUp, value))
        UpdateExclusive();
}

// A button in group 0 can't stay down. A button that is down in a group without m_allowAllUp can't
// be released here; it goes up when another one of the group goes down, through ButtonPressed.
void TQXSpeedButton::SetDown(bool value)
{
    if (m_groupIndex == 0)
        value = false;
    if (value == m_down || (m_down && !m_allowAllUp))
        return;
    // Set before UpdateExclusive, since the other buttons read m_down of the sender to decide
    // whether to go up.
    m_down = value;
    if (value) {
        if (m_state == bsUp)
            Repaint();
        m_state = bsExclusive;
        UpdateExclusive();
    } else {
        m_state = bsUp;
        Repaint();
    }
    // Changing the action makes it report a change, which leads back through ActionChange to this
    // method; by then m_down already has the new value, so the inner call returns at once.
    if (m_action && m_action->isCheckable() && m_action->isChecked() != m_down)
        m_action->setChecked(m_down);
}

// Also takes away the hot frame, which Paint draws again only after MouseEntered has set
// m_hotPainted.
void TQXSpeedButton::Repaint()
{
    m_hotPainted = false;
    update();
}

// Tells the direct children of the same parent, this button included; each one checks for itself
// whether it is concerned. Buttons with the same group number under another parent are not
// reached.
void TQXSpeedButton::UpdateExclusive()
{
    if (m_groupIndex == 0 || !parentWidget())
        return;
    for (QObject* child : parentWidget()->children())
        if (auto* button = qobject_cast<TQXSpeedButton*>(child))
            button->ButtonPressed(this);
}

void TQXSpeedButton::ButtonPressed(TQXSpeedButton* sender)
{
    if (sender == this || sender->m_groupIndex != m_groupIndex)
        return;
    // The fields are cleared directly because SetDown would refuse when m_allowAllUp is false.
    // m_down goes first, so the action's change notice finds nothing left to do.
    if (sender->m_down && m_down) {
        m_down = false;
        m_state = bsUp;
        if (m_action && m_action->isCheckable())
            m_action->setChecked(false);
        Repaint();
    }
    // Copied even if nothing went up, so that the whole group agrees on whether it may be empty.
    m_allowAllUp = sender->m_allowAllUp;
}

// Passing null just cuts the link: caption, hint and picture taken from the old action stay. A new
// action is applied at once instead of waiting for its next change.
void TQXSpeedButton::SetAction(QAction* action)
{
    if (m_action == action)
        return;
    if (m_action)
        disconnect(m_action, nullptr, this, nullptr);
    m_action = action;
    if (!action)
        return;
    connect(action, &QAction::changed, this, [this] { ActionChange(); });
    ActionChange();
}

void TQXSpeedButton::ActionChange()
{
    QAction* action = m_action;
    if (!action)
        return;
    ApplyAction(
        this, action, [this](const QString& c) { SetCaption(c); }, m_glyph.Glyph(),
        [this](const QImage& g) { SetGlyph(g); });
    // The action's checked state drives the button only where the button could also be released by
    // hand; otherwise SetDown would refuse half of the changes.
    if (action->isCheckable() && m_groupIndex != 0 && m_allowAllUp)
        SetDown(action->isChecked());
}

void TQXSpeedButton::Click()
{
    if (m_action)
        m_action->trigger();
    emit OnClick();
}

// Sets m_hot to the opposite of what is wanted first, because MouseEntered and MouseLeft do
// nothing when it already matches.
void TQXSpeedButton::UpdateTracking()
{
    if (!m_flat || !isEnabled())
        return;
    if (m_mouseInControl) {
        m_hot = false;
        MouseEntered();
    } else {
        m_hot = true;
        MouseLeft();
    }
}

void TQXSpeedButton::MouseEntered()
{
    if (m_flat && !m_hot && isEnabled() && !QWidget::mouseGrabber()) {
        m_hot = true;
        m_hotPainted = true;
        update();
    }
}

void TQXSpeedButton::MouseLeft()
{
    // The hot look is kept while the mouse button is held, even if the pointer leaves;
    // mouseReleaseEvent settles it through UpdateTracking.
    if (m_flat && m_hot && isEnabled() && !m_dragging) {
        m_hot = false;
        Repaint();
    }
}

void TQXSpeedButton::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_mouseInControl = true;
    MouseEntered();
}

void TQXSpeedButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_mouseInControl = false;
    MouseLeft();
}

void TQXSpeedButton::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    // A button that is already down keeps its exclusive look, but the drag still starts so that
    // the release can raise it.
    if (!m_down) {
        m_state = bsDown;
        Repaint();
    }
    m_dragging = true;
}

void TQXSpeedButton::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (m_dragging) {
        const QPoint p = event->position().toPoint();
        const bool inside = p.x() >= 0 && p.x() < width() && p.y() >= 0 && p.y() <= height();
        // The pressed look follows the pointer in and out of the button, while a button that is
        // down stays exclusive wherever the pointer goes.
        const TButtonState state = m_down ? bsExclusive : inside ? bsDown : bsUp;
        if (state != m_state) {
            m_state = state;
            Repaint();
        }
    } else {
        m_mouseInControl = rect().contains(event->position().toPoint());
        if (!m_hot)
            UpdateTracking();
    }
}

// Finishes a press begun on this button; without m_dragging the release is ignored. Ungrouped
// buttons spring back, grouped ones toggle when released inside and return to their former look
// when released outside.
void TQXSpeedButton::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (!m_dragging)
        return;
    m_dragging = false;
    const QPoint p = event->position().toPoint();
    const bool inside = p.x() >= 0 && p.x() < width() && p.y() >= 0 && p.y() <= height();
    m_mouseInControl = rect().contains(p);
    if (m_groupIndex == 0) {
        m_state = bsUp;
        m_hot = false;
        if (inside)
            Repaint();
    } else if (inside) {
        SetDown(!m_down);
        // SetDown asks for a repaint only when it comes from bsUp, but after a press the state is
        // bsDown, so the repaint is requested here.
        if (m_down)
            Repaint();
    } else {
        if (m_down)
            m_state = bsExclusive;
        Repaint();
    }
    // Comes after the state is settled, so a click handler sees the new down value. The handler
    // must not delete the button directly, as UpdateTracking uses it afterwards.
    if (inside)
        Click();
    UpdateTracking();
}

void TQXSpeedButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this event in place of the second press, so it is passed on as a press; otherwise
    // the second release would be ignored and fast clicking would lose clicks.
    mousePressEvent(event);
    if (m_down)
        emit OnDblClick();
}

void TQXSpeedButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::EnabledChange:
        m_glyph.MakeStateImage(isEnabled() ? bsUp : bsDisabled);
        UpdateTracking();
        Repaint();
        break;
    case QEvent::PaletteChange:
        // The cached pictures have system colours painted into them. They must be released before
        // the next call, which would otherwise return the old slot.
        m_glyph.ReleaseImages();
        m_glyph.MakeStateImage(m_state);
        update();
        break;
    case QEvent::FontChange:
    case QEvent::LayoutDirectionChange:
        update();
        break;
    default:
        break;
    }
}

// Rebuilds the shortcut from the caption: "&Save" gives Alt+S, a caption without a marked letter
// gives none. The old shortcut is deleted first, or both letters would keep working.
void TQXSpeedButton::UpdateAccelerator()
{
    delete m_accelerator;
    m_accelerator = nullptr;
    const QKeySequence key = QKeySequence::mnemonic(m_caption);
    if (key.isEmpty())
        return;
    m_accelerator = new QShortcut(key, this);
    m_accelerator->setContext(Qt::WindowShortcut);
    connect(m_accelerator, &QShortcut::activated, this, [this] {
        if (isEnabled() && isVisible())
            Click();
    });
}

void TQXSpeedButton::DrawSide(QPainter& canvas, const TRect& rect)
{
    DrawColorBorderSides(canvas, rect, m_borderShape.BorderColor(), m_borderShape.BorderStyle(),
                         m_borderShape.Edges(), m_borderShape.BorderWidth(), m_borderShape.FadeVale());
    if (!m_borderShape.DrawLine())
        return;
    const int fade = m_borderShape.FadeVale();
    // The line gets darker with border width and fade: width 1 and fade 6 give (1 + 6) * 6 = 42.
    // The remainder keeps it within a byte, so width 10 and fade 20 give 320, which becomes 64.
    const TColor c = fade != 0 ? DarkerColor(m_borderShape.BorderColor(),
                                             quint8(((m_borderShape.BorderWidth() + 6) * fade) % 256))
                               : clBtnShadow;
    DrawBorderLine(canvas, rect, c, Qt::SolidLine);
}

// Uses twice the fade of DrawSide and a dotted line, so the hot frame stands out from the normal
// one it is painted over.
void TQXSpeedButton::DrawHot(QPainter& canvas, const TRect& rect)
{
    const TColor color = m_borderShape.HotTrack() ? m_borderShape.HotColor() : Color();
    const int fade = m_borderShape.FadeVale();
    DrawColorBorderSides(canvas, rect, color, m_borderShape.BorderStyle(), m_borderShape.Edges(),
                         m_borderShape.BorderWidth(), 2 * fade);
    if (!m_borderShape.DrawLine())
        return;
    const TColor c =
        fade != 0 ? DarkerColor(color, quint8(((m_borderShape.BorderWidth() + 2) * fade) % 256)) : clBtnShadow;
    DrawBorderLine(canvas, rect, c, Qt::DotLine);
}

void TQXSpeedButton::DrawPressed(QPainter& canvas, const TRect& rect)
{
    const int fade = m_borderShape.FadeVale();
    DrawColorBorderSides(canvas, rect, m_borderShape.BorderColor(),
                         QXCtrls::PressedStyle(m_borderShape.BorderStyle(), m_flat), m_borderShape.Edges(),
                         m_borderShape.BorderWidth(), 2 * fade);
    if (!m_borderShape.DrawLine())
        return;
    const TColor c = fade != 0 ? DarkerColor(m_borderShape.BorderColor(),
                                             quint8(((m_borderShape.BorderWidth() + 3) * fade) % 256))
                               : clBtnShadow;
    DrawBorderLine(canvas, rect, c, Qt::SolidLine);
}

void TQXSpeedButton::Paint(QPainter& canvas)
{
    // The state is brought in line with the enabled flag at paint time. Disabling ends a drag in
    // progress; enabling restores the exclusive look if the button is still down in a group.
    if (!isEnabled()) {
        m_state = bsDisabled;
        m_dragging = false;
    } else if (m_state == bsDisabled) {
        m_state = m_down && m_groupIndex != 0 ? bsExclusive : bsUp;
    }
    const TRect client(0, 0, width(), height());
    TRect r = client;
    const bool pressed = m_state == bsDown || m_state == bsExclusive;
    if (m_flat) {
        if (!m_transparent) {
            canvas.fillRect(r.ToQRect(), ToQColor(Color()));
        } else if (pressed || (m_hot && m_state != bsDisabled)) {
            if (pressed)
                DrawSides(canvas, r, clBtnShadow, clBtnHighlight, AllSides);
            else
                DrawSides(canvas, r, clBtnHighlight, clBtnShadow, AllSides);
        }
    } else {
        canvas.fillRect(r.ToQRect(), ToQColor(clBtnFace));
        r = DrawButtonBorder(canvas, r, pressed);
    }
    // Picture and caption move one pixel down and right together while the button is pressed.
    const QPoint offset = pressed ? QPoint(1, 1) : QPoint(0, 0);
    // The checker marks a button that stays down. On a flat button it is left out while hot, which
    // shows that the pointer is over it.
    if (m_state == bsExclusive && (!m_flat || !m_hot) && !r.IsEmpty()) {
        canvas.setBrushOrigin(0, 0);
        canvas.fillRect(r.ToQRect(), QBrush(QXCtrls::CheckerPattern()));
    }
    canvas.setFont(font());
    canvas.setPen(palette().color(QPalette::ButtonText));
    m_glyph.PaintGlyphAndCaption(canvas, r, offset, m_caption, m_layout, m_margin, m_spacing, m_state, m_transparent,
                                 BiDiFlags(this));
    if (pressed)
        DrawPressed(canvas, r);
    else
        DrawSide(canvas, r);
    // Drawn last and over the full widget, so it lies on top of the side lines. Both flags are
    // needed, because Repaint clears m_hotPainted while m_hot may still be set.
    if (m_hotPainted && m_hot && isEnabled())
        DrawHot(canvas, client);
}

void TQXSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    Paint(canvas);
}

// ---- TQXBitBtn --------------------------------------------------------------------

TQXBitBtn::TQXBitBtn(QWidget* parent) : QPushButton(parent), m_borderShape(this)
{
    resize(75, 25);
    m_borderShape.SetFadeVale(6);
    m_borderShape.SetDrawLine(true);
    m_borderShape.OnShapeChange = [this] { update(); };
    m_glyph.OnChange = [this] { update(); };
    // Mouse, keyboard and click() all arrive through Qt's clicked signal, so Click() is the one
    // place where a click is handled.
    connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

TQXBitBtn::~TQXBitBtn()
{
    m_borderShape.OnShapeChange = nullptr;
    m_glyph.OnChange = nullptr;
}

void TQXBitBtn::SetBorderShape(const TBorderShape& value)
{
    m_borderShape.Assign(value);
}

void TQXBitBtn::SetCaption(const QString& value)
{
    // QPushButton makes the shortcut for the letter marked with & itself, so no accelerator is
    // managed here.
    setText(value);
    update();
}

void TQXBitBtn::SetGlyph(const QImage& value)
{
    m_glyph.SetGlyph(value);
    // Marks the picture as the user's own, after which Kind() reports bkCustom.
    m_modifiedGlyph = true;
    update();
}

void TQXBitBtn::SetDisabledGlyph(const QImage& value)
{
    m_glyph.SetDisabledGlyph(value);
    update();
}

void TQXBitBtn::SetNumGlyphs(TNumGlyphs value)
{
    value = std::min(value, 4);
    if (value == m_glyph.NumGlyphs())
        return;
    m_glyph.SetNumGlyphs(value);
    update();
}

void TQXBitBtn::SetFlat(bool value)
{
    if (QXSetProperty(m_flat, value))
        update();
}

void TQXBitBtn::SetTransparent(bool value)
{
    if (QXSetProperty(m_transparent, value))
        update();
}

void TQXBitBtn::SetStyle(TButtonStyle value)
{
    if (QXSetProperty(m_style, value))
        update();
}

void TQXBitBtn::SetLayout(TButtonLayout value)
{
    if (QXSetProperty(m_layout, value))
        update();
}

void TQXBitBtn::SetSpacing(int value)
{
    if (QXSetProperty(m_spacing, value))
        update();
}

void TQXBitBtn::SetMargin(int value)
{
    if (value >= -1 && QXSetProperty(m_margin, value))
        update();
}

void TQXBitBtn::SetDefault(bool value)
{
    // The wish is kept separately because Qt can move the default flag between the buttons of a
    // dialog as focus changes; Kind() compares against this field.
    m_default = value;
    setDefault(value);
}

void TQXBitBtn::SetCancel(bool value)
{
    m_cancel = value;
    // The previous shortcut has to go first: two shortcuts for Escape in one window would be
    // ambiguous and neither would fire normally.
    delete m_escape;
    m_escape = nullptr;
    if (!value)
        return;
    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_escape->setContext(Qt::WindowShortcut);
    connect(m_escape, &QShortcut::activated, this, [this] {
        if (isEnabled() && isVisible())
            click();
    });
}

QString TQXBitBtn::KindCaption(TBitBtnKind kind)
{
    switch (kind) {
    case bkOK:
        return QStringLiteral("确定");
    case bkCancel:
        return QStringLiteral("取消");
    case bkHelp:
        return QStringLiteral("帮助(&H)");
    case bkYes:
        return QStringLiteral("是(&Y)");
    case bkNo:
        return QStringLiteral("否(&N)");
    case bkClose:
        return QStringLiteral("关闭(&C)");
    case bkAbort:
        return QStringLiteral("中止");
    case bkRetry:
        return QStringLiteral("重试(&R)");
    case bkIgnore:
        return QStringLiteral("忽略(&I)");
    case bkAll:
        return QStringLiteral("全部(&A)");
    case bkCustom:
        break;
    }
    return QString();
}

int TQXBitBtn::KindModalResult(TBitBtnKind kind)
{
    switch (kind) {
    case bkOK:
        return mrOk;
    case bkCancel:
        return mrCancel;
    case bkAbort:
        return mrAbort;
    case bkRetry:
        return mrRetry;
    case bkIgnore:
        return mrIgnore;
    case bkYes:
        return mrYes;
    case bkNo:
        return mrNo;
    case bkAll:
        return mrAll;
    // Help, close and custom buttons carry no result, so they don't end a dialog through
    // ModalResult; Click() handles help and close itself.
    default:
        return mrNone;
    }
}

// Checks whether the button still matches its kind and otherwise turns it into bkCustom for good.
// An OK button after SetDefault(false) becomes custom and stays so even if the default is switched
// on again, until SetKind is called.
TBitBtnKind TQXBitBtn::Kind() const
{
    if (m_kind != bkCustom) {
        const bool defaultKind = m_kind == bkOK || m_kind == bkYes;
        const bool cancelKind = m_kind == bkCancel || m_kind == bkNo;
        if (defaultKind != m_default || cancelKind != m_cancel || m_modalResult != KindModalResult(m_kind) ||
            m_modifiedGlyph)
            m_kind = bkCustom;
    }
    return m_kind;
}

void TQXBitBtn::SetKind(TBitBtnKind value)
{
    // Compares with Kind() and not with m_kind, so an altered OK button counts as custom and can
    // be set to bkOK again, which restores its settings.
    if (value == Kind())
        return;
    if (value != bkCustom) {
        SetDefault(value == bkOK || value == bkYes);
        SetCancel(value == bkCancel || value == bkNo);
        setText(KindCaption(value));
        m_modalResult = KindModalResult(value);
        // Sets two pictures per strip but leaves the picture itself alone. The modified mark has
        // to be cleared, or the next Kind() call would turn the button custom.
        m_glyph.SetNumGlyphs(2);
        m_modifiedGlyph = false;
    }
    m_kind = value;
    update();
}

bool TQXBitBtn::IsCustomCaption() const
{
    return text() != KindCaption(Kind());
}

void TQXBitBtn::SetAction(QAction* action)
{
    if (m_action == action)
        return;
    if (m_action)
        disconnect(m_action, nullptr, this, nullptr);
    m_action = action;
    if (!action)
        return;
    connect(action, &QAction::changed, this, [this] { ActionChange(m_action); });
    ActionChange(action);
}

void TQXBitBtn::ActionChange(QAction* action)
{
    if (!action)
        return;
    ApplyAction(
        this, action, [this](const QString& c) { SetCaption(c); }, m_glyph.Glyph(),
        [this](const QImage& g) { SetGlyph(g); });
}

// A close button closes its window without running the action or OnClick. A help button looks for
// a help text on itself and then up its parents; if none has one, it goes on as a normal click.
void TQXBitBtn::Click()
{
    const TBitBtnKind kind = Kind();
    if (kind == bkClose && parentWidget()) {
        window()->close();
        return;
    }
    if (kind == bkHelp) {
        for (QWidget* w = this; w; w = w->parentWidget()) {
            if (!w->whatsThis().isEmpty()) {
                QWhatsThis::showText(w->mapToGlobal(w->rect().center()), w->whatsThis(), w);
                return;
            }
        }
    }
    QXCtrls::ClickOnForm(this, m_modalResult, [this] {
        if (m_action)
            m_action->trigger();
        emit OnClick();
    });
}

void TQXBitBtn::DrawSide(QPainter& canvas, const TRect& rect)
{
    const int fade = m_borderShape.FadeVale();
    DrawColorBorderSides(canvas, rect, m_borderShape.BorderColor(), m_borderShape.BorderStyle(),
                         m_borderShape.Edges(), m_borderShape.BorderWidth(), fade);
    if (!m_borderShape.DrawLine())
        return;
    const TColor c = fade != 0 ? DarkerColor(m_borderShape.BorderColor(),
                                             quint8(((m_borderShape.BorderWidth() + 20) * fade) % 256))
                               : clBtnShadow;
    DrawBorderLine(canvas, rect, c, Qt::SolidLine);
    // One pixel outside the rectangle. If DrawItem passes the full widget area, Qt clips this line
    // away; it shows when the area was shrunk for the default or focus line.
    DrawBorderLine(canvas, TRect(rect.Left - 1, rect.Top - 1, rect.Right + 1, rect.Bottom + 1), clWindowFrame,
                   Qt::SolidLine);
}

void TQXBitBtn::DrawPressed(QPainter& canvas, const TRect& rect)
{
    const int fade = m_borderShape.FadeVale();
    DrawColorBorderSides(canvas, rect, m_borderShape.BorderColor(),
                         QXCtrls::PressedStyle(m_borderShape.BorderStyle(), m_flat), m_borderShape.Edges(),
                         m_borderShape.BorderWidth(), 2 * fade);
    if (!m_borderShape.DrawLine())
        return;
    // Darkens the highlight colour instead of the border colour: width 1 and fade 6 give (1 + 23)
    // * 6 = 144.
    const TColor c =
        fade != 0 ? DarkerColor(clHighlight, quint8(((m_borderShape.BorderWidth() + 23) * fade) % 256)) : clBtnShadow;
    DrawBorderLine(canvas, rect, c, Qt::SolidLine);
    DrawBorderLine(canvas, TRect(rect.Left - 1, rect.Top - 1, rect.Right + 1, rect.Bottom + 1), clHighlight,
                   Qt::SolidLine);
}

// Paints the whole button without QPushButton's own drawing. The state is derived afresh from
// isEnabled() and isDown(), so nothing has to be kept in step between paints.
void TQXBitBtn::DrawItem(QPainter& canvas)
{
    TRect r(0, 0, width(), height());
    canvas.setFont(font());
    const bool pressed = isDown();
    const TButtonState state = !isEnabled() ? bsDisabled : pressed ? bsDown : bsUp;
    if (isDefault() || hasFocus()) {
        canvas.setBrush(Qt::NoBrush);
        DrawBorderLine(canvas, r, clHighlight, Qt::SolidLine);
        // Leaves room for the highlight line, so picture, caption and border are all laid out
        // inside it.
        r = ShrinkRect(r, 1);
    }
    canvas.setPen(palette().color(QPalette::ButtonText));
    m_glyph.PaintGlyphAndCaption(canvas, r, QPoint(0, 0), text(), m_layout, m_margin, m_spacing, state,
                                 m_transparent, BiDiFlags(this));
    if (state == bsDown)
        DrawPressed(canvas, r);
    else
        DrawSide(canvas, r);
}

void TQXBitBtn::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    DrawItem(canvas);
}

void TQXBitBtn::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        m_glyph.MakeStateImage(isEnabled() ? bsUp : bsDisabled);
        update();
    } else if (event->type() == QEvent::PaletteChange) {
        // The next paint rebuilds the pictures in the new colours through MakeStateImage.
        m_glyph.ReleaseImages();
        update();
    }
}
