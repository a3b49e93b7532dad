#pragma once
// The about box "关于系统": product title, version, the end-user licence
// (eula.txt beside the program) and the support address. Enter and Escape
// close it like its button "确定".

#include "controls/forms/QXFrame.h"

class QLabel;
class QPushButton;

// A label that reads as a link: blue under the mouse, navy otherwise;
// clicking runs its handler.
class TAboutLinkLabel;

class TAboutBoxForm : public TQXCustomForm {
    Q_OBJECT
public:
    static inline const QString VersionText = QStringLiteral("2013 (内部版本号 7.13.23)");

    explicit TAboutBoxForm(QWidget* owner = nullptr);

    QLabel* lbProcdesc = nullptr;
    QLabel* lbVerInfo = nullptr;
    QLabel* lbEula = nullptr;       // "最终用户许可协议"
    QLabel* lbWebSite = nullptr;    // the support address
    QPushButton* btnOk = nullptr;

    // eula.txt beside the program file.
    static QString EulaPath();
    void OpenEula();
    void OpenWebSite();

protected:
    void DoKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void keyPressEvent(QKeyEvent* event) override;
};
