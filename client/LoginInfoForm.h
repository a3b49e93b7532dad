#pragma once
// The log-in dialog: server address, port, connection kind, account set,
// user and password. It lists the account sets the server offers
// (GetDBInfo), lets the user step through the interface font styles and
// logs the shell in (TChildShell::Login). exec() returns QDialog::Accepted
// (1, OK) only after a successful log-in; Cancel (2) otherwise, with the
// shell not logged in.
//
// The check box chooses the socket connection (checked) or the local one
// that runs the server's core in this process. Every check and log-in
// failure is a warning (QXUtils::ShowWarningInfo); the dialog stays open
// with the values entered. Ctrl+Shift+Alt+K shows or hides the design-mode
// mark (lbD), which becomes the shell's DesignModule at log-in.

#include "client/ShellExport.h"
#include "controls/forms/QXFrame.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TChildShell;
namespace platform {
class ClientDataSet;
class Variant;
}
namespace platform::ui {
class LookupComboBox;
}

class TALLY_SHELL_EXPORT TLoginInfoForm : public TQXCustomForm {
    Q_OBJECT
public:
    // owner: the window the dialog is centred on; its font follows the
    // style chosen here.
    explicit TLoginInfoForm(TChildShell& shell, QWidget* owner = nullptr);
    ~TLoginInfoForm() override;

    // Controls (public for the main window's tests and the GUI test).
    QLineEdit* edServerName = nullptr;
    QLineEdit* edPort = nullptr;
    QCheckBox* cbSocketType = nullptr;
    platform::ui::LookupComboBox* edDatabase = nullptr;
    QLineEdit* edUserName = nullptr;
    QLineEdit* edPassword = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* lbStyleValue = nullptr;
    QLabel* lbLanguage = nullptr;
    QLabel* lbD = nullptr;
    QLabel* lbDBInfo = nullptr;
    QLabel* lbFooterHeight = nullptr;
    QLabel* lbTitle = nullptr;

    // The account-set list (DBCode, DBName, DBDesc with "code |" in front),
    // kept in DBCode order.
    platform::ClientDataSet& AccountSets() const { return *m_cdsFDB; }
    bool AccountSetsLoaded() const { return m_loaded; }

    // Connects with the entered server, port and kind and lists its
    // account sets; on failure clears the list and, with a message, warns
    // "连接 <server> 账套服务器失败!".
    void RefreshAccountSets(bool withMessage);

    // Handlers, public so tests drive them as the user's actions would.
    void btnOkClick();
    void cbSocketTypeClick();
    void lbStyleValueClick();
    void edDatabaseEnter();
    // The title shown at the top of the dialog.
    static QString ProductTitle();

protected:
    void showEvent(QShowEvent* event) override;
    void DoKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    void LoadAccountSets(const QString& packet);
    // After a list was read: the set chosen before when listed, else the
    // last log-in's, else the first.
    void KeepAccountSetChosen(const platform::Variant& chosen);
    void SelectAccountSet(const QString& dbName);
    void ApplyStyleFont(const QString& family, int pointSize);
    void Fail(QWidget* focus, const QString& message);

    TChildShell& m_shell;
    QWidget* m_owner;
    std::unique_ptr<platform::ClientDataSet> m_cdsFDB;
    QWidget* m_indicator = nullptr;
    bool m_loaded = false;
    bool m_busy = false;
    bool m_activated = false;
};
