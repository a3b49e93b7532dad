/*
 * Keeps one process-wide error handler and sends messages to it. ReportCurrentException turns the
 * exception in flight into text, ReportError passes that text to the installed handler, and a
 * modal warning box takes over while none is installed.
 */
#include "platform/ui/ErrorReport.h"

#include "platform/core/Errors.h"
#include "platform/data/Abort.h"

#include <QMessageBox>
#include <QWidget>
#include <exception>

namespace platform::ui {

namespace {

ErrorHandler& Handler()
{
    // Built on the first call, so a handler can be installed even from another file's static
    // initialisation.
    static ErrorHandler handler;
    return handler;
}

void DefaultHandler(QWidget* source, const QString& message)
{
    QMessageBox::warning(source ? source->window() : nullptr, QString(), message);
}

} // namespace

ErrorHandler SetErrorHandler(ErrorHandler handler)
{
    ErrorHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

void ReportError(QWidget* source, const QString& message)
{
    if (Handler())
        Handler()(source, message);
    else
        DefaultHandler(source, message);
}

void ReportCurrentException(QWidget* source)
{
    try {
        // Rethrows the exception being handled to learn its type; outside a catch block this would
        // end the program.
        throw;
    } catch (const platform::AbortError&) {
        // the silent exception: the operation was stopped on purpose
    } catch (const platform::Error& e) {
        ReportError(source, e.Message());
    } catch (const std::exception& e) {
        ReportError(source, QString::fromUtf8(e.what()));
    } catch (...) {
        ReportError(source, QStringLiteral("Unknown error"));
    }
}

} // namespace platform::ui
