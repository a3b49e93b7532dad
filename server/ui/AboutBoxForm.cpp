/*
 * Builds a fixed-size dialog from hand-placed labels and makes two of them act as links through an
 * event filter. The constructor reads the contact address once into m_contact, and eventFilter
 * opens that copy, so a changed setting shows only in a newly built dialog. The licence file is
 * looked up under m_installPath at the moment of the click.
 */
#include "server/ui/AboutBoxForm.h"

#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/core/Settings.h"
#include "server/core/settings/ServiceConst.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QUrl>

TAboutBoxForm::TAboutBoxForm(QWidget* parent, const QString& title, const QString& installPath)
    : TQXCustomForm(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_installPath(installPath)
{
    setObjectName(QStringLiteral("AboutBoxForm"));
    setWindowTitle(QStringLiteral("关于系统"));
    setFixedSize(400, 250);

    lbTitle = new QLabel(title, this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QXFrame::SetTag(lbTitle, -4);   // four points above the looks
    lbTitle->setGeometry(24, 18, 360, 30);
    lbVersion = new QLabel(QStringLiteral("版本 ") + VersionText, this);
    lbVersion->setObjectName(QStringLiteral("lbVersion"));
    lbVersion->setGeometry(24, 54, 360, 20);

    auto* notice = new QLabel(QStringLiteral("本软件受著作权法和国际条约保护。未经许可，不得复制、分发本软件或其任何部分。"),
                              this);
    notice->setObjectName(QStringLiteral("lbNotice"));
    notice->setWordWrap(true);
    notice->setGeometry(24, 82, 352, 44);

    lbEula = new QLabel(QStringLiteral("最终用户许可协议"), this);
    lbEula->setObjectName(QStringLiteral("lbEula"));
    lbEula->setGeometry(24, 134, 200, 20);
    lbEula->setCursor(Qt::PointingHandCursor);
    lbEula->installEventFilter(this);

    m_contact = ContactAddress();
    lbContact = new QLabel(m_contact, this);
    lbContact->setObjectName(QStringLiteral("lbContact"));
    lbContact->setGeometry(24, 162, 352, 20);
    // With an empty address the label still exists but stays hidden, so the loop below and
    // eventFilter can use the pointer without a null test.
    lbContact->setVisible(!m_contact.isEmpty());
    lbContact->setCursor(Qt::PointingHandCursor);
    lbContact->installEventFilter(this);

    btnOk = new TQXBitBtn(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->SetCaption(QStringLiteral("确认"));
    btnOk->SetModalResult(1);
    btnOk->SetDefault(true);
    btnOk->SetCancel(true);
    btnOk->setGeometry(296, 206, 80, 28);

    // The underline goes on a copy of the font each label has after EnsureLooks, so its family and
    // size are kept.
    EnsureLooks();
    for (QLabel* link : {lbEula, lbContact}) {
        QFont f = link->font();
        f.setUnderline(true);
        link->setFont(f);
        link->setStyleSheet(QStringLiteral("color: navy"));
    }
}

// Returns the trimmed setting itself, not a normalised URL. A bare host name has an empty scheme
// and gives an empty result, as does a malformed address, because StrictMode does not repair it.
QString TAboutBoxForm::ContactAddress()
{
    const platform::Settings key(platform::SettingsScope::Machine, ServiceConst::ServiceKey);
    const QString text = key.ReadString(ContactSetting).trimmed();
    // Only a web or mail address is opened: a path or a program is not.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (text.isEmpty() || !url.isValid() || (scheme != u"http" && scheme != u"https" && scheme != u"mailto"))
        return {};
    return text;
}

// Hover events only recolour the contact label and go on to the base class; a handled release
// returns true and goes no further.
bool TAboutBoxForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lbContact) {
        if (event->type() == QEvent::Enter)
            lbContact->setStyleSheet(QStringLiteral("color: blue"));
        else if (event->type() == QEvent::Leave)
            lbContact->setStyleSheet(QStringLiteral("color: navy"));
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == lbEula) {
            const QString file = QDir(m_installPath).filePath(QStringLiteral("eula.txt"));
            // isFile is false for a missing file and also for a folder named eula.txt, so both end
            // in the warning.
            if (!QFileInfo(file).isFile())
                QXUtils::ShowWarningInfo(QStringLiteral("找不到许可协议文件“%1”。").arg(QDir::toNativeSeparators(file)));
            else
                QDesktopServices::openUrl(QUrl::fromLocalFile(file));
            return true;
        }
        if (watched == lbContact && !m_contact.isEmpty()) {
            QDesktopServices::openUrl(QUrl(m_contact));
            return true;
        }
    }
    return TQXCustomForm::eventFilter(watched, event);
}
