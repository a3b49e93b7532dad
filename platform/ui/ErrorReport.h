#pragma once
// Where the views and editors send an error that happened inside an event
// handler (a refused value, a failed post). Qt's event loop must not see an
// exception, so the widgets catch it and hand its message to the handler.
// The default handler shows a modal warning box; the application replaces
// it with its own dialog, tests with a recorder.

#include <QString>
#include <functional>

class QWidget;

namespace platform::ui {

using ErrorHandler = std::function<void(QWidget* source, const QString& message)>;

// Installs a handler (an empty one restores the default) and returns the
// previous one.
ErrorHandler SetErrorHandler(ErrorHandler handler);
void ReportError(QWidget* source, const QString& message);
// Inside a catch block: reports the exception being handled (Abort, the
// silent exception, is dropped without a message).
void ReportCurrentException(QWidget* source);

} // namespace platform::ui
