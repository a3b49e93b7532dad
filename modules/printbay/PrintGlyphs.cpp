/*
 * Draws small pictures with QPainter and puts them on the buttons of the print library. DrawGlyph
 * makes an image, GlyphButton wraps it in a button, and AddOkCancel places two such buttons at the
 * end of a dialog's layout. ShowCentred then runs a dialog and turns its result into the mr codes.
 * Nothing is cached or shared: each button gets a freshly drawn image.
 */
#include "modules/printbay/PrintGlyphs.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDialogForms.h"

#include <QBoxLayout>
#include <QDialog>

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace printbay {

// Shapes are given as fractions of the edge length, so one description serves any size; at 16
// pixels, 0.18 becomes 2.88.
QImage DrawGlyph(Glyph glyph, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything is painted.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A double, so that pen widths such as s / 7 are not cut to whole pixels.
    const double s = size;
    switch (glyph) {
    case Glyph::Ok: {
        QPen pen(QColor(0x2e, 0x8b, 0x3a), s / 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        QPainterPath tick;
        tick.moveTo(s * 0.18, s * 0.55);
        tick.lineTo(s * 0.42, s * 0.78);
        tick.lineTo(s * 0.84, s * 0.24);
        p.drawPath(tick);
        break;
    }
    case Glyph::Cancel: {
        QPen pen(QColor(0xc0, 0x30, 0x30), s / 7, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(s * 0.24, s * 0.24), QPointF(s * 0.76, s * 0.76));
        p.drawLine(QPointF(s * 0.76, s * 0.24), QPointF(s * 0.24, s * 0.76));
        break;
    }
    case Glyph::Stop:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xc0, 0x30, 0x30));
        p.drawRoundedRect(QRectF(s * 0.2, s * 0.2, s * 0.6, s * 0.6), s * 0.08, s * 0.08);
        break;
    case Glyph::Zoom100: {
        // A magnifier.
        p.setPen(QPen(QColor(0x30, 0x50, 0x80), s / 9));
        p.setBrush(QColor(0xdd, 0xea, 0xf7));
        p.drawEllipse(QRectF(s * 0.12, s * 0.12, s * 0.5, s * 0.5));
        // The handle starts at 0.58, a little beyond the lens edge, which crosses the diagonal at
        // about 0.55; the thick pen and its round cap close the gap.
        p.setPen(QPen(QColor(0x30, 0x50, 0x80), s / 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.58, s * 0.58), QPointF(s * 0.86, s * 0.86));
        break;
    }
    case Glyph::OnePage:
    case Glyph::PageWidth: {
        // A sheet; page width with arrows to both sides.
        p.setPen(QPen(QColor(0x50, 0x50, 0x50), s / 14));
        p.setBrush(Qt::white);
        const bool wide = glyph == Glyph::PageWidth;
        // The page width sheet is narrower, from 0.3 to 0.7, to leave both sides free for the
        // arrows, which end at 0.22 and begin at 0.78.
        const QRectF sheet = wide ? QRectF(s * 0.3, s * 0.12, s * 0.4, s * 0.76) : QRectF(s * 0.22, s * 0.08, s * 0.56, s * 0.84);
        p.drawRect(sheet);
        p.setPen(QPen(QColor(0x90, 0x90, 0x90), s / 16));
        // Text lines at steps of 0.14 that stop short of the lower edge: five on the single page,
        // four on the page width sheet.
        for (double y = sheet.top() + s * 0.18; y < sheet.bottom() - s * 0.08; y += s * 0.14)
            p.drawLine(QPointF(sheet.left() + s * 0.07, y), QPointF(sheet.right() - s * 0.07, y));
        if (wide) {
            p.setPen(QPen(QColor(0x30, 0x50, 0x80), s / 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(QPointF(s * 0.04, s * 0.5), QPointF(s * 0.22, s * 0.5));
            p.drawLine(QPointF(s * 0.78, s * 0.5), QPointF(s * 0.96, s * 0.5));
            p.drawPolyline(QPolygonF({QPointF(s * 0.12, s * 0.4), QPointF(s * 0.04, s * 0.5), QPointF(s * 0.12, s * 0.6)}));
            p.drawPolyline(QPolygonF({QPointF(s * 0.88, s * 0.4), QPointF(s * 0.96, s * 0.5), QPointF(s * 0.88, s * 0.6)}));
        }
        break;
    }
    case Glyph::Excel: {
        // A green sheet with a grid.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1d, 0x6f, 0x42));
        p.drawRoundedRect(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8), s * 0.1, s * 0.1);
        p.setPen(QPen(Qt::white, s / 14));
        // Each fraction gives one horizontal and one vertical line, which split the sheet into
        // nine cells.
        for (double f : {0.37, 0.63}) {
            p.drawLine(QPointF(s * 0.18, s * f), QPointF(s * 0.82, s * f));
            p.drawLine(QPointF(s * f, s * 0.18), QPointF(s * f, s * 0.82));
        }
        break;
    }
    case Glyph::First:
    case Glyph::Prior:
    case Glyph::Next:
    case Glyph::Last: {
        // A triangle, with a bar at the end it goes to for first and last.
        const bool back = glyph == Glyph::First || glyph == Glyph::Prior;
        const bool bar = glyph == Glyph::First || glyph == Glyph::Last;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x30, 0x50, 0x80));
        // The tip points left at 0.3 or right at 0.7. The bar lies just beyond it, from 0.16 to
        // 0.26 or from 0.74 to 0.84, so the two do not touch.
        const double tip = back ? s * 0.3 : s * 0.7, base = back ? s * 0.72 : s * 0.28;
        p.drawPolygon(QPolygonF({QPointF(tip, s * 0.5), QPointF(base, s * 0.2), QPointF(base, s * 0.8)}));
        if (bar)
            p.drawRect(back ? QRectF(s * 0.16, s * 0.2, s * 0.1, s * 0.6) : QRectF(s * 0.74, s * 0.2, s * 0.1, s * 0.6));
        break;
    }
    }
    return image;
}

// The button belongs to parent, which deletes it; the caller still has to place it in a layout.
TQXBitBtn* GlyphButton(QWidget* parent, const QString& caption, const QString& objectName, Glyph glyph)
{
    auto* button = new TQXBitBtn(parent);
    button->setObjectName(objectName);
    button->SetCaption(caption);
    button->SetGlyph(DrawGlyph(glyph));
    // Inside a QDialog a push button is auto default unless told otherwise, and Enter would then
    // press whichever one has the focus.
    button->setAutoDefault(false);
    button->setMinimumSize(75, 25);
    return button;
}

// Hands both buttons back through the references. No click is connected here, so pressing them
// does nothing until the caller connects them.
void AddOkCancel(QWidget* dialog, QBoxLayout* layout, TQXBitBtn*& ok, TQXBitBtn*& cancel)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok = GlyphButton(dialog, QStringLiteral("确认"), QStringLiteral("btnOk"), Glyph::Ok);
    cancel = GlyphButton(dialog, QStringLiteral("取消"), QStringLiteral("btnCancel"), Glyph::Cancel);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

int ShowCentred(QDialog& dialog)
{
    const QRect main = TChildDialogForm::HostMainWindowRect();
    // The dialog's rect starts at 0,0, so its centre is half its size: a 200 by 100 dialog over a
    // centre of 500,400 moves to 401,351. Without a valid host rectangle the placing is left to
    // Qt.
    if (main.isValid())
        dialog.move(main.center() - dialog.rect().center());
    // Anything but Accepted, closing the window included, counts as cancel.
    return dialog.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

} // namespace printbay
