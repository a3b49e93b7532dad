#pragma once
// The change-password dialog, shared by the client's main window and the
// main control page's plug-in (it lives in the shell library for that).
// It compares the texts (trimmed) and asks the server to change the
// password with Modifyps(old, new) on the given connection; the server
// checks the old password. An empty new password is refused.
//
// exec(): Accepted (OK) after the server changed the password, Cancel (2)
// otherwise. Check failures are errors (QXUtils::ShowErrorInfo), a wrong
// old password (-2) and other refusals information messages; an error of
// the server call itself goes to the application's error handler. The
// dialog stays open in every failure case.

#include "client/ShellExport.h"
#include "controls/forms/QXFrame.h"

class QLineEdit;
class QPushButton;
namespace platform::remote {
class ServerConnection;
}

class TALLY_SHELL_EXPORT TMPasswordForm : public TQXCustomForm {
    Q_OBJECT
public:
    explicit TMPasswordForm(platform::remote::ServerConnection& connection, QWidget* owner = nullptr);

    QLineEdit* edOldPassword = nullptr;
    QLineEdit* edPassword = nullptr;
    QLineEdit* edOkPassword = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOkClick();

private:
    platform::remote::ServerConnection& m_connection;
};
