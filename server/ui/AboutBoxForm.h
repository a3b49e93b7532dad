#pragma once
// The server's about box: the server's title, its version, the notices, the
// licence agreement (eula.txt of the installation folder) and the contact
// address of the machine setting ContactAddress (no link when it is empty).

#include "server/ui/QXConst.h"

class QLabel;
class TQXBitBtn;

class TAboutBoxForm : public QXConst::TQXCustomForm {
    Q_OBJECT
public:
    // installPath: the folder of eula.txt.
    TAboutBoxForm(QWidget* parent, const QString& title, const QString& installPath);

    static inline const QString VersionText = QStringLiteral("2013 (内部版本号 7.13.23)");
    // The value of the server key that holds the contact address.
    static inline const QString ContactSetting = QStringLiteral("ContactAddress");
    // The contact address when it is a web or mail address; empty otherwise.
    static QString ContactAddress();

    QLabel* lbTitle;
    QLabel* lbVersion;
    QLabel* lbEula;
    QLabel* lbContact;
    TQXBitBtn* btnOk;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_installPath;
    QString m_contact;
};
