#pragma once
// The client program's application object and its start (tallydesk).
//
// An exception that reaches the event loop from a handler is shown in the
// application's error dialog (platform::ui::ReportError, which the main
// window points at the error dialog) and the program goes on; its message
// is copied before anything else runs, since an exception a plug-in threw
// lives in that library's memory.

#include <QApplication>

class TDeskApplication : public QApplication {
    Q_OBJECT
public:
    TDeskApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

namespace DeskApplication {

// The program start: user-interface settings, the shell, the main window
// and the message loop; the exit code.
int Run(TDeskApplication& app);

} // namespace DeskApplication
