#include "modules/printbay/PrintGlyphs.h"

#include "controls/widgets/QXCtrls.h"

#include <QPainter>
#include <QPainterPath>

namespace printbay {

QImage DrawGlyph(Glyph glyph, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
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
    }
    return image;
}

TQXBitBtn* GlyphButton(QWidget* parent, const QString& caption, const QString& objectName, Glyph glyph)
{
    auto* button = new TQXBitBtn(parent);
    button->setObjectName(objectName);
    button->SetCaption(caption);
    button->SetGlyph(DrawGlyph(glyph));
    button->setAutoDefault(false);
    button->setMinimumSize(75, 25);
    return button;
}

} // namespace printbay
