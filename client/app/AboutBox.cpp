/*
 * Builds a small dialog from the product title, the version text and two link rows, one for the
 * licence file and one for the support address. Each link is a label holding a callback, so a
 * mouse click on it ends in OpenEula or OpenWebSite, which hand the target to the desktop. The
 * support address is read once to build the label and again at the click. Enter, Escape and the
 * button all finish through accept().
 */
#include "client/app/AboutBox.h"

#include "client/app/QXShellMain.h"
#include "client/SupportRequests.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "platform/core/InstallLayout.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>

class TAboutLinkLabel : public QLabel {
public:
    TAboutLinkLabel(const QString& text, std::function<void()> click, QWidget* parent)
        : QLabel(text, parent), m_click(std::move(click))
    {
        // An empty handler turns the label into plain text: arrow cursor, no underline, no hover
        // colour and no reaction to clicks. The form uses this when no usable support address is
        // set.
        setCursor(m_click ? Qt::PointingHandCursor : Qt::ArrowCursor);
        QFont f = font();
        f.setUnderline(bool(m_click));
        setFont(f);
        SetColour(Qt::darkBlue);
    }

protected:
    void enterEvent(QEnterEvent*) override
    {
        if (m_click)
            SetColour(Qt::blue);
    }
    void leaveEvent(QEvent*) override { SetColour(Qt::darkBlue); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The handler is tested before the call because calling an empty std::function throws
        // std::bad_function_call.
        if (m_click && e->button() == Qt::LeftButton)
            m_click();
    }

private:
    void SetColour(const QColor& colour)
    {
        QPalette p = palette();
        p.setColor(QPalette::WindowText, colour);
        setPalette(p);
    }
    std::function<void()> m_click;
};

TAboutBoxForm::TAboutBoxForm(QWidget* owner) : TQXCustomForm(owner)
{
    setObjectName(QStringLiteral("AboutBoxForm"));
    setWindowTitle(QStringLiteral("关于系统"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 12);
    layout->setSpacing(8);

    lbProcdesc = new QLabel(TQXShellMainForm::ProductTitle, this);
    lbProcdesc->setObjectName(QStringLiteral("lbProcdesc"));
    QFont title = lbProcdesc->font();
    title.setPointSize(title.pointSize() + 4);
    title.setBold(true);
    lbProcdesc->setFont(title);
    layout->addWidget(lbProcdesc);

    lbVerInfo = new QLabel(VersionText, this);
    lbVerInfo->setObjectName(QStringLiteral("lbVerInfo"));
    layout->addWidget(lbVerInfo);

    auto* eulaRow = new QHBoxLayout;
    eulaRow->setSpacing(0);
    eulaRow->addWidget(new QLabel(QStringLiteral("本产品符合"), this));
    lbEula = new TAboutLinkLabel(QStringLiteral("最终用户许可协议"), [this] { OpenEula(); }, this);
    lbEula->setObjectName(QStringLiteral("lbEula"));
    eulaRow->addWidget(lbEula);
    eulaRow->addStretch(1);
    layout->addLayout(eulaRow);

    auto* notice = new QLabel(QStringLiteral("本软件受著作权法保护。未经许可，不得复制、修改或分发本软件的全部或部分。\n"
                                             "账套数据属于使用单位所有，请定期备份。"),
                              this);
    notice->setWordWrap(true);
    layout->addWidget(notice);

    auto* supportRow = new QHBoxLayout;
    supportRow->setSpacing(0);
    supportRow->addWidget(new QLabel(QStringLiteral("24小时热线："), this));
    const QUrl address = TSupportRequests::ServiceAddress();
    if (address.isValid() && !address.isEmpty())
        lbWebSite = new TAboutLinkLabel(address.toString(), [this] { OpenWebSite(); }, this);
    else
        lbWebSite = new TAboutLinkLabel(QStringLiteral("（未设置服务支持地址）"), {}, this);
    lbWebSite->setObjectName(QStringLiteral("lbWebSite"));
    supportRow->addWidget(lbWebSite);
    supportRow->addStretch(1);
    layout->addLayout(supportRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(btnOk);
    layout->addLayout(buttons);
    setMinimumWidth(420);
}

QString TAboutBoxForm::EulaPath()
{
    return QDir(platform::InstallLayout::ShareFolder()).filePath(QStringLiteral("eula.txt"));
}

void TAboutBoxForm::OpenEula()
{
    const QString path = EulaPath();
    // Checked first so that a missing licence file gives a message with its path in native
    // notation instead of a click without effect.
    if (!QFileInfo::exists(path)) {
        QXUtils::ShowWarningInfo(QStringLiteral("找不到许可协议文件：") + QDir::toNativeSeparators(path));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TAboutBoxForm::OpenWebSite()
{
    const QUrl address = TSupportRequests::ServiceAddress();
    // Narrower than the test that built the label: the desktop is asked to open web addresses
    // only, and any other scheme ends here silently.
    if (address.isValid() && (address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https")))
        QDesktopServices::openUrl(address);
}

void TAboutBoxForm::DoKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        // The key is passed by reference, so clearing it keeps the caller from acting on the same
        // key once the dialog has been accepted.
        key = 0;
        accept();
        return;
    }
    TQXCustomForm::DoKeyDown(key, shift);
}

void TAboutBoxForm::keyPressEvent(QKeyEvent* e)
{
    // QDialog by itself answers Escape with reject(). Accepting here gives exec() the same result
    // as the button, whichever way the box is closed.
    if (e->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    TQXCustomForm::keyPressEvent(e);
}
