#pragma once
// Helpers of the widget tests: pixel maps of drawings, widget renders and
// synthetic input events.

#include "controls/widgets/QXCommon.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace widgettest {

// Colour of untouched pixels.
inline const QColor Background(1, 2, 3);

inline QImage Canvas(int w, int h, QColor fill = Background)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// Draws on a fresh canvas with aliasing off and a solid one-pixel pen.
inline QImage Draw(int w, int h, const std::function<void(QPainter&)>& paint)
{
    QImage image = Canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    paint(p);
    return image;
}

// One text row per pixel row: '.' for untouched pixels, the legend's
// character for its colour, '?' for any other colour.
inline QStringList Map(const QImage& image, const QMap<char, TColor>& legend)
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y) | 0xFF000000u;
            char c = '?';
            if (px == (Background.rgb() | 0xFF000000u)) {
                c = '.';
            } else {
                for (auto it = legend.begin(); it != legend.end(); ++it)
                    if ((QXCommon::ToQColor(it.value()).rgb() | 0xFF000000u) == px) {
                        c = it.key();
                        break;
                    }
            }
            row += QLatin1Char(c);
        }
        rows << row;
    }
    return rows;
}

inline TColor PixelColor(const QImage& image, int x, int y)
{
    return QXCommon::FromQColor(image.pixelColor(x, y));
}

// The widget's own painting over a filled canvas (no parent, no background).
inline QImage RenderWidget(QWidget& w, QColor fill = Background)
{
    QImage image = Canvas(w.width(), w.height(), fill);
    w.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

inline void Send(QWidget* w, QEvent& e)
{
    QCoreApplication::sendEvent(w, &e);
}

inline void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    const bool move = type == QEvent::MouseMove;
    const Qt::MouseButton changed = move ? Qt::NoButton : button;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || move ? Qt::MouseButtons() : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), changed, held, Qt::NoModifier);
    Send(w, e);
}

inline void Press(QWidget* w, QPoint at) { Mouse(w, QEvent::MouseButtonPress, at); }
inline void Release(QWidget* w, QPoint at) { Mouse(w, QEvent::MouseButtonRelease, at); }
inline void Move(QWidget* w, QPoint at) { Mouse(w, QEvent::MouseMove, at); }
inline void DoubleClick(QWidget* w, QPoint at) { Mouse(w, QEvent::MouseButtonDblClick, at); }
inline void Click(QWidget* w, QPoint at)
{
    Press(w, at);
    Release(w, at);
}
inline void Click(QWidget* w) { Click(w, w->rect().center()); }

inline void Enter(QWidget* w)
{
    const QPointF p = w->rect().center();
    QEnterEvent e(p, p, w->mapToGlobal(p));
    Send(w, e);
}

inline void Leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    Send(w, e);
}

inline void Key(QWidget* w, QEvent::Type type, int key)
{
    QKeyEvent e(type, key, Qt::NoModifier);
    Send(w, e);
}

// Runs the event loop for a while (timers and posted paints).
void Wait(int msecs);

} // namespace widgettest
