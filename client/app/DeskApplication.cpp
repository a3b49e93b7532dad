#include "client/app/DeskApplication.h"

#include "client/app/QXShellMain.h"
#include "client/ChildShell.h"
#include "client/docvouchers/DocPostingDM.h"
#include "controls/forms/QXFrameSettings.h"
#include "platform/core/Errors.h"
#include "platform/core/TerminationSignals.h"
#include "platform/data/Abort.h"
#include "platform/ui/ErrorReport.h"

#include <QCursor>
#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <QToolTip>

namespace {

// SIGINT and SIGTERM end every event loop; the shell's exit procedure
// then logs the session out.
void QuitOnSignals(QCoreApplication& app)
{
    platform::OnTerminationSignals(app, [] { QCoreApplication::exit(0); });
}

} // namespace

TDeskApplication::TDeskApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TDeskApplication::notify(QObject* receiver, QEvent* event)
{
    QString message;
    try {
        return QApplication::notify(receiver, event);
    } catch (const platform::AbortError&) {
        return false;
    } catch (const platform::Error& e) {
        message = e.Message();
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("未知错误");
    }
    // The exception is gone now; only its copied text is shown.
    platform::ui::ReportError(nullptr, message);
    return false;
}

int DeskApplication::Run(TDeskApplication& app)
{
    // 1.-4. Settings of the look, written with their defaults on a first start.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QXFrame::UISettingsRegPath = TChildShell::ClientRegPath;
    QXFrame::LoadUISettings();
    QFont font = QApplication::font();
    if (!QXFrame::CFontName.isEmpty())
        font.setFamily(QXFrame::CFontName);
    if (QXFrame::CFontSize > 0)
        font.setPointSize(QXFrame::CFontSize);
    QApplication::setFont(font, "QMenu");
    QApplication::setFont(font, "QMenuBar");
    QToolTip::setFont(font);
    QuitOnSignals(app);

    // 5. The shell object every plug-in talks to, with the posting engine's factory.
    TDocPosting::Install();
    auto* shell = new TChildShell();
    int code = 0;
    {
        // 6.-7. The main window; the log-in starts on its first showing.
        QString failure;
        try {
            QApplication::setApplicationDisplayName(TQXShellMainForm::ProductTitle);
            TQXShellMainForm window(*shell);
            QGuiApplication::restoreOverrideCursor();
            window.show();
            code = app.exec();
        } catch (const platform::Error& e) {
            failure = e.Message();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        if (!failure.isEmpty()) {
            platform::ui::ReportError(nullptr, failure);
            code = 1;
        }
    }
    // 8. Clean-up: the update lock released, the shell freed with its last reference.
    shell->EndUpdate(true);
    shell->SetFreeOnRelease(true);
    shell->AddRef();
    shell->Release();
    return code;
}
