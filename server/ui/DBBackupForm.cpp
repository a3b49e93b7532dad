/*
 * Collects a target file name and one of three levels, then has the backup run under a progress
 * window. The constructor lays out the controls and connects them; ChooseFile fills the name box,
 * and Backup reads that box and the radio buttons afresh at the click, so no choice is kept in a
 * member. Both connections are held by reference and must outlive the dialog. A cancelled or
 * failed run leaves the dialog open with its input, so the user can try again.
 */
#include "server/ui/DBBackupForm.h"

#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "server/core/accountsets/AccountSetBackup.h"
#include "server/ui/ServerUi.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

TDBBackupForm::TDBBackupForm(platform::sql::Connection& systemDb, platform::sql::Connection& accountSetDb,
                             const QString& dbDesc, QWidget* parent)
    : TQXCustomForm(parent), m_systemDb(systemDb), m_accountSetDb(accountSetDb), m_dbDesc(dbDesc)
{
    setObjectName(QStringLiteral("DBBackupForm"));
    setWindowTitle(QStringLiteral("账套备份"));
    setFixedSize(460, 270);

    lbTitle = QXConst::CreateTitleBand(this, QStringLiteral(" 账套备份 - ") + dbDesc);
    lbTitle->setGeometry(0, 0, 460, 34);

    auto* caption = new QLabel(QStringLiteral("备份到文件名称"), this);
    caption->setGeometry(20, 50, 120, 18);
    edFileName = new QLineEdit(this);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    edFileName->setGeometry(20, 72, 390, 24);
    btnFile = new QToolButton(this);
    btnFile->setObjectName(QStringLiteral("btnFile"));
    btnFile->setText(QStringLiteral("..."));
    btnFile->setGeometry(412, 72, 28, 24);

    auto* levels = new QGroupBox(QStringLiteral("备份内容 "), this);
    levels->setGeometry(20, 108, 420, 100);
    rb1 = new QRadioButton(QStringLiteral("初始化数据"), levels);
    rb1->setObjectName(QStringLiteral("rb1"));
    rb1->setGeometry(16, 24, 300, 20);
    rb2 = new QRadioButton(QStringLiteral("仅包含基础数据"), levels);
    rb2->setObjectName(QStringLiteral("rb2"));
    rb2->setGeometry(16, 48, 300, 20);
    rb3 = new QRadioButton(QStringLiteral("全部账套数据"), levels);
    rb3->setObjectName(QStringLiteral("rb3"));
    rb3->setGeometry(16, 72, 300, 20);
    // The common parent, the group box, makes the three buttons exclusive, so exactly one is on
    // from the start.
    rb3->setChecked(true);

    btnOk = new TQXBitBtn(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->SetCaption(QStringLiteral("备份(&O)"));
    btnOk->setGeometry(250, 224, 90, 28);
    btnCancel = new TQXBitBtn(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("取消(&C)"));
    btnCancel->SetModalResult(2);
    btnCancel->SetCancel(true);
    btnCancel->setGeometry(350, 224, 90, 28);

    connect(btnFile, &QToolButton::clicked, this, &TDBBackupForm::ChooseFile);
    connect(btnOk, &TQXBitBtn::OnClick, this, [this] { Backup(); });
    EnsureLooks();
}

void TDBBackupForm::ChooseFile()
{
    QString file = ServerUi::ChooseFile()(this, true, QStringLiteral("指定账套备份文件"), QStringLiteral("账套备份文件(*.qbk)"),
                                          AccountSetBackup::ProposedFileName(m_dbDesc));
    // An empty name means that no file was chosen; the box then keeps what it had.
    if (file.isEmpty())
        return;
    // Case is ignored: "set.QBK" stays as it is, while "set.bak" becomes "set.bak.qbk". This holds
    // for chosen names; Backup takes a typed one with just its outer blanks removed.
    if (!file.endsWith(QStringLiteral(".qbk"), Qt::CaseInsensitive))
        file += QStringLiteral(".qbk");
    edFileName->setText(file);
}

bool TDBBackupForm::Backup()
{
    const QString file = edFileName->text().trimmed();
    if (file.isEmpty()) {
        edFileName->setFocus();
        QXUtils::ShowInformation(QStringLiteral("必须指定备份文件名称。"));
        return false;
    }
    const AccountSetBackup::Level level = rb1->isChecked()   ? AccountSetBackup::Level::Init
                                          : rb2->isChecked() ? AccountSetBackup::Level::Base
                                                             : AccountSetBackup::Level::Full;
    try {
        const bool done = ServerUi::RunWithProgress(this, windowTitle(), [&](const ServerUi::Progress& progress) {
            AccountSetBackup::BackupAccountSet(m_systemDb, m_accountSetDb, level, file, progress);
        });
        // False is reported as a cancellation. Failures arrive as exceptions instead and end in
        // the catch below.
        if (!done) {
            QXUtils::ShowInformation(ServerUi::CancelledText);
            return false;
        }
    } catch (...) {
        ServerUi::ShowCurrentError();
        return false;
    }
    QXUtils::ShowInformation(QStringLiteral("成功完成账套数据的备份。"));
    // The bool of the same name ended with the try block, so this is the dialog's own done; 1 is
    // QDialog::Accepted.
    done(1);
    return true;
}
