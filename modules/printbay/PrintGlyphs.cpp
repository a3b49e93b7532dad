#include "modules/printbay/PrintGlyphs.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDialogForms.h"

#include <QBoxLayout>
#include <QDialog>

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
    if (main.isValid())
        dialog.move(main.center() - dialog.rect().center());
    return dialog.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

} // namespace printbay
