#pragma once
// The dialog that backs an account set up to a backup file (".qbk") at one
// of three levels; the backup itself is AccountSetBackup::BackupAccountSet.

#include "server/ui/QXConst.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TQXBitBtn;

namespace platform::sql {
class Connection;
}

class TDBBackupForm : public QXConst::TQXCustomForm {
    Q_OBJECT
public:
    TDBBackupForm(platform::sql::Connection& systemDb, platform::sql::Connection& accountSetDb, const QString& dbDesc,
                  QWidget* parent = nullptr);

    // "备份(&O)": true when the file was written and the dialog closed with OK.
    bool Backup();
    void ChooseFile();

    QLabel* lbTitle;
    QLineEdit* edFileName;
    QToolButton* btnFile;
    QRadioButton* rb1;
    QRadioButton* rb2;
    QRadioButton* rb3;
    TQXBitBtn* btnOk;
    TQXBitBtn* btnCancel;

private:
    platform::sql::Connection& m_systemDb;
    platform::sql::Connection& m_accountSetDb;
    QString m_dbDesc;
};
