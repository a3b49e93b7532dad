/*
 * Posts module-form messages as queued events and keeps the close-approval mark as a dynamic
 * property on the form's widget. Events carry a handle rather than a widget pointer, so the form
 * may be gone by the time one is delivered.
 */
#include "client/FormMessages.h"

#include "client/FormHandles.h"

#include <QCoreApplication>
#include <QVariant>
#include <QWidget>

namespace FormMessages {

namespace {
constexpr char ApprovedProperty[] = "QXCloseApproved";
}

TFormMessage::TFormMessage(int message, int formHandle) : QEvent(QEvent::Type(message)), m_formHandle(formHandle) {}

TFormMessage::~TFormMessage() = default;

bool IsFormMessage(const QEvent* event)
{
    if (!event)
        return false;
    switch (int(event->type())) {
    case CloseForm:
    case ShowForm:
    case CloseClient:
    case CancelForm:
    case BackForm:
        // Another event class could use the same type number, so the class is checked as well.
        return dynamic_cast<const TFormMessage*>(event) != nullptr;
    default:
        return false;
    }
}

void Post(QObject* target, int message, int formHandle)
{
    if (target)
        QCoreApplication::postEvent(target, new TFormMessage(message, formHandle));
}

void PostFromForm(QWidget* form, int message)
{
    if (!form)
        return;
    const int handle = FormHandles::Handle(form);
    // The module form's top-level window is the main window it sits in.
    Post(form->window(), message, handle);
}

void SetCloseApproved(int formHandle, bool approved)
{
    if (QWidget* form = FormHandles::Widget(formHandle))
        form->setProperty(ApprovedProperty, approved ? QVariant(true) : QVariant());
}

bool CloseApproved(int formHandle)
{
    const QWidget* form = FormHandles::Widget(formHandle);
    return form && form->property(ApprovedProperty).toBool();
}

} // namespace FormMessages
