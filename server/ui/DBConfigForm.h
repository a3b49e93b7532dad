#pragma once
// The dialog that adds a row to the account-set list or changes one, in one
// of three modes: "C" creates a new account set (from the initial data, or
// restoring a backup file), "A" registers an existing database, "M" changes
// a listed set's settings. The work is AccountSetCreation's and
// AccountSetManager's; the dialog collects the values and shows the result.
//
// A stored password never comes into the window: in mode "M" the password
// box starts empty, and an empty box keeps the stored password.

#include "server/core/accountsets/AccountSetConnection.h"
#include "server/ui/QXConst.h"

class AccountSetManager;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TQXBitBtn;
struct ServerSettings;

namespace platform::sql {
class Connection;
}

class TDBConfigForm : public QXConst::TQXCustomForm {
    Q_OBJECT
public:
    // dbName: the set to change in mode "M".
    TDBConfigForm(QChar mode, AccountSetManager& manager, platform::sql::Connection& systemDb,
                  const ServerSettings& settings, const QString& dbName = {}, QWidget* parent = nullptr);

    QChar Mode() const { return m_mode; }
    // The row as stored, after a confirmation.
    const AccountSetRow& Row() const { return m_row; }

    // The confirmation ("创建"/"恢复", "注册", "确认"): true when the list
    // row was written and the dialog closed with OK.
    bool Confirm();
    // The connection test ("连接测试..") with the values in the window.
    void TestConnection();

    QLabel* lbTitle;
    QLineEdit* edDBCode;
    QLineEdit* edDBDesc;
    QLineEdit* edDBName;
    QLineEdit* edServerName;
    QComboBox* edDBType;
    QRadioButton* ckSysLogin;
    QRadioButton* ckSQLLogin;
    QLineEdit* edDBUser;
    QLineEdit* edDBPassword;
    QCheckBox* ckForDB;
    QLineEdit* edFileName;
    QToolButton* btnFile;
    TQXBitBtn* btnOk;
    TQXBitBtn* btnCancel;
    TQXBitBtn* btnTest;

private:
    AccountSetRow RowFromControls() const;
    void ShowRow(const AccountSetRow& row);
    void UpdateLogin();
    void UpdateType();
    void RestoreChanged();
    void Warn(const QString& message);
    QString Password() const;
    bool PostgreSQL() const;

    QChar m_mode;
    AccountSetManager& m_manager;
    platform::sql::Connection& m_systemDb;
    const ServerSettings& m_settings;
    QString m_dbName;
    AccountSetRow m_row;
    AccountSetRow m_loaded;
};
