/*
 * Shows an animated progress dialog whose life is governed by one timer and one stop flag. Showing
 * it clears the flag and starts the timer; each tick then either advances the picture or, once the
 * flag is set, finishes the dialog. Code outside ends it through SetStopFlag, which takes effect
 * at the next tick, while the button closes it at once. Frame numbers run from 1 to 32, list
 * positions in img from 0 to 31.
 */
#include "modules/printbay/RunInfoForm.h"

#include "controls/widgets/QXCtrls.h"
#include "modules/printbay/PrintGlyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

TRunInfoForm::TRunInfoForm(QWidget* parent) : TQXCustomForm(parent)
{
    setObjectName(QStringLiteral("RunInfoForm"));
    setWindowTitle(QStringLiteral("运行信息"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QHBoxLayout(this);
    auto* pictures = new QWidget(this);
    pictures->setObjectName(QStringLiteral("plImages"));
    pictures->setFixedSize(56, 56);
    const QList<QImage> frames = AnimationFrames(48);
    for (int i = 0; i < frames.size(); ++i) {
        auto* label = new QLabel(pictures);
        // Padded to two digits: i = 0 gives img01, i = 31 gives img32.
        label->setObjectName(QStringLiteral("img%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        label->setPixmap(QPixmap::fromImage(frames[i]));
        // All labels share one rectangle, so only the topmost is seen; 4 + 48 + 4 fills the 56
        // pixel panel.
        label->setGeometry(4, 4, 48, 48);
        img << label;
    }
    layout->addWidget(pictures, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    lbTitle = new QLabel(QStringLiteral("正在运行"), this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = lbTitle->font();
    bold.setBold(true);
    lbTitle->setFont(bold);
    lbInfo = new QLabel(QStringLiteral("运行提示信息..."), this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    lbInfo->setWordWrap(true);
    lbInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    texts->addWidget(lbTitle);
    texts->addWidget(lbInfo, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnYes = printbay::GlyphButton(this, QStringLiteral("停止"), QStringLiteral("btnYes"), printbay::Glyph::Stop);
    buttons->addWidget(btnYes);
    texts->addLayout(buttons);
    layout->addLayout(texts, 1);
    timRun = new QTimer(this);
    timRun->setObjectName(QStringLiteral("timRun"));
    timRun->setInterval(1000);
    connect(timRun, &QTimer::timeout, this, [this] { timRunTimer(); });
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    setFixedSize(360, 130);
}

QLabel* TRunInfoForm::FrontPicture() const
{
    // Frame 1 is list position 0; value() returns null for a position outside the list.
    return img.value(m_frame - 1);
}

void TRunInfoForm::BringToFront(int frame)
{
    m_frame = frame;
    if (QLabel* label = img.value(frame - 1))
        label->raise();
}

void TRunInfoForm::showEvent(QShowEvent* event)
{
    TQXCustomForm::showEvent(event);
    // The flag must be cleared before the timer starts, or a flag left from an earlier run would
    // close the dialog at its first tick.
    m_stop = false;
    BringToFront(1);
    timRun->start();
    activateWindow();
    setFocus();
}

void TRunInfoForm::timRunTimer()
{
    if (m_stop) {
        timRun->stop();
        BringToFront(32);
        lbInfo->setText(QStringLiteral("打印完成"));
        done(QDialog::Accepted);
        return;
    }
    // Frame 31 goes to 32, and 32 goes back to 1, so one full cycle takes 32 seconds.
    BringToFront(m_frame >= 32 ? 1 : m_frame + 1);
}

void TRunInfoForm::btnYesClick()
{
    // The flag stays set after closing, for the caller to read. The timer is stopped here because
    // no further tick should run the finishing branch.
    m_stop = true;
    timRun->stop();
    done(QDialog::Accepted);
}

QList<QImage> TRunInfoForm::AnimationFrames(int size)
{
    QList<QImage> frames;
    const double s = size;
    for (int f = 0; f < 32; ++f) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, so it has to be cleared before painting.
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // A ring of 16 dots whose bright head goes round twice in 32 frames.
        for (int d = 0; d < 16; ++d) {
            // Subtracting a quarter turn puts dot 0 at the top; as y grows downwards, the numbers
            // run clockwise and dot 4 is at the right.
            const double angle = (d / 16.0) * 2 * M_PI - M_PI / 2;
            // Steps since the head passed dot d; adding 16 keeps the remainder from going
            // negative. For f = 5, dot 3 has age 2 and alpha 0.75, while dot 6 has age 15 and
            // falls to the floor of 0.12.
            const int age = ((f % 16) - d + 16) % 16;
            QColor c(0x2f, 0x6f, 0xc0);
            c.setAlphaF(std::max(0.12, 1.0 - age / 8.0));
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QPointF(s / 2 + std::cos(angle) * s * 0.42, s / 2 + std::sin(angle) * s * 0.42), s * 0.045, s * 0.045);
        }
        // A printer in the middle feeding a sheet out, a line at a time.
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), std::max(1.0, s / 40)));
        p.setBrush(QColor(0xe8, 0xe8, 0xe8));
        p.drawRoundedRect(QRectF(s * 0.28, s * 0.42, s * 0.44, s * 0.18), s * 0.03, s * 0.03);
        p.setBrush(Qt::white);
        // Grows from 0 at f = 0 to the full 0.16 of the size at f = 31, which is 7.68 pixels at
        // size 48.
        const double out = (f / 31.0) * s * 0.16;
        p.drawRect(QRectF(s * 0.34, s * 0.56, s * 0.32, out + s * 0.02));
        p.setPen(QPen(QColor(0x90, 0x90, 0x90), std::max(1.0, s / 60)));
        // Draws just the lines the sheet has already uncovered: none at f = 0, the first one from
        // f = 8.
        for (double y = s * 0.6; y < s * 0.56 + out; y += s * 0.04)
            p.drawLine(QPointF(s * 0.38, y), QPointF(s * 0.62, y));
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), std::max(1.0, s / 40)));
        p.setBrush(QColor(0xb0, 0xb0, 0xb0));
        p.drawRect(QRectF(s * 0.36, s * 0.34, s * 0.28, s * 0.08));
        frames << image;
    }
    return frames;
}

int TRunInfoForm::ShowModal()
{
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}
