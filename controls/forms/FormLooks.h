#pragma once
// What the client's form base (QXFrame.h) and the server's dialog base
// (server/ui/QXConst.h) share of their looks and keys: the window's font
// and face colour, and the key preview that hands a form the keys of its
// widgets before they see them.

#include "platform/ui/ErrorReport.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QString>
#include <QWidget>

namespace QXFrame {

// Gives form the font family and point size (when either differs from its
// own font) and the button face as its window colour.
void ApplyFormFace(QWidget* form, const QString& fontName, int fontSize);

// Gives each form of class Form the keys of its widgets before they do: one
// application event filter for every such form, asking the nearest form
// around the widget that has the focus. Form declares
// `bool PreviewKey(QKeyEvent*)` (true when the key is consumed) and makes
// this class its friend.
template <class Form>
class FormKeyPreview : public QObject {
public:
    static void Install()
    {
        static FormKeyPreview* instance = nullptr;
        if (!instance) {
            instance = new FormKeyPreview(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(instance);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // A key event travels up the parents while it is ignored; only its
        // first delivery, to the focused widget (or a window without one),
        // is previewed.
        const QWidget* focus = QApplication::focusWidget();
        if (focus ? widget != focus : !widget->isWindow())
            return false;
        for (QWidget* w = widget; w; w = w->parentWidget()) {
            auto* form = qobject_cast<Form*>(w);
            if (!form)
                continue;
            try {
                return form->PreviewKey(static_cast<QKeyEvent*>(event));
            } catch (...) {
                // A handler failed: the key is spent, the failure shown.
                platform::ui::ReportCurrentException(form);
                return true;
            }
        }
        return false;
    }

private:
    using QObject::QObject;
};

} // namespace QXFrame
