/*
 * Places a drop-down frame below or above an anchor widget and tells OnClosed, at each hide,
 * whether it was closed as accepted.
 */
#include "platform/ui/PopupWindow_p.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace platform::ui {

PopupWindow::PopupWindow(QWidget* owner) : QFrame(owner, Qt::Popup)
{
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
}

void PopupWindow::ShowUnder(QWidget* anchor, QSize size)
{
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height()));
    if (const QScreen* screen = anchor->screen()) {
        const QRect avail = screen->availableGeometry();
        if (at.y() + size.height() > avail.bottom() && anchor->mapToGlobal(QPoint(0, 0)).y() - size.height() >= avail.top())
            at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - size.height());
        // The inner max keeps the upper bound from falling below the lower one when the window is
        // wider than the screen, which std::clamp does not allow.
        at.setX(std::clamp(at.x(), avail.left(), std::max(avail.left(), avail.right() - size.width())));
    }
    m_accepted = false;
    resize(size);
    move(at);
    show();
    raise();
}

void PopupWindow::Close(bool accepted)
{
    m_accepted = accepted;
    hide();
}

void PopupWindow::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // Taken and reset before the callback, so OnClosed may show the window again without
    // inheriting the old answer.
    const bool accepted = m_accepted;
    m_accepted = false;
    if (OnClosed)
        OnClosed(accepted);
}

} // namespace platform::ui
