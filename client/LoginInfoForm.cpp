#include "client/LoginInfoForm.h"

#include "client/ChildShell.h"
#include "controls/forms/QXUtilsDialogs.h"

#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

using platform::Variant;

namespace {

// A raised message: the handler's step ends here and the warning is shown.
struct LoginWarning {
    QString text;
    QWidget* focus;
};

QLabel* MakeLabel(const QString& text, QWidget* parent, const QString& name = QString())
{
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

// The small round indicator left of the account-set notice.
class Indicator : public QWidget {
public:
    explicit Indicator(QWidget* parent) : QWidget(parent) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2E, 0x8B, 0x57));
        p.drawEllipse(rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

QString TLoginInfoForm::ProductTitle()
{
    // The product's one name, as the main window's title gives it.
    return QStringLiteral("TolvanOrvex企业管理软件");
}

TLoginInfoForm::TLoginInfoForm(TChildShell& shell, QWidget* owner)
    : TQXCustomForm(owner), m_shell(shell), m_owner(owner), m_cdsFDB(std::make_unique<platform::ClientDataSet>())
{
    setObjectName(QStringLiteral("LoginInfoForm"));
    setWindowTitle(QStringLiteral("系统登录"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(9);
    setFont(f);

    m_cdsFDB->SetName(QStringLiteral("cdsFDB"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Title band.
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("pnTitle"));
    band->setAutoFillBackground(true);
    QPalette bandPal = band->palette();
    bandPal.setColor(QPalette::Window, QColor(0x1F, 0x4E, 0x8C));
    bandPal.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(bandPal);
    band->setFixedHeight(64);
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(20, 0, 20, 0);
    lbTitle = MakeLabel(QString(), band, QStringLiteral("lbTitle"));
    QXFrame::SetTag(lbTitle, QXFrame::NoLooksTag);
    QFont titleFont = font();
    titleFont.setPointSize(15);
    titleFont.setBold(true);
    lbTitle->setFont(titleFont);
    lbTitle->setPalette(bandPal);
    bandLayout->addWidget(lbTitle);
    bandLayout->addStretch();
    root->addWidget(band);

    // Fields.
    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(40, 18, 40, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);

    edServerName = new QLineEdit(body);
    edServerName->setObjectName(QStringLiteral("edServerName"));
    edServerName->setToolTip(QStringLiteral("输入账套服务器的计算机名称或IP地址"));
    edPort = new QLineEdit(body);
    edPort->setObjectName(QStringLiteral("edPort"));
    edPort->setToolTip(QStringLiteral("服务器提供的端口号"));
    edPort->setValidator(new QIntValidator(0, 65535, edPort));
    edPort->setFixedWidth(70);
    cbSocketType = new QCheckBox(QStringLiteral(" 连接网络上的账套服务器"), body);
    cbSocketType->setObjectName(QStringLiteral("cbSocketType"));
    cbSocketType->setChecked(true);

    edDatabase = new platform::ui::LookupComboBox(body);
    edDatabase->setObjectName(QStringLiteral("edDatabase"));
    edDatabase->SetListDataSet(m_cdsFDB.get());
    edDatabase->SetKeyFieldNames(QStringLiteral("DBName"));
    edDatabase->SetListFieldNames(QStringLiteral("DBDesc"));
    edDatabase->SetShowListHeader(false);
    edDatabase->SetListGridLines(platform::ui::GridLines::Horizontal);
    edDatabase->SetDropDownRows(16);
    edDatabase->installEventFilter(this);
    for (QWidget* inner : edDatabase->findChildren<QWidget*>())
        inner->installEventFilter(this);

    edUserName = new QLineEdit(QStringLiteral("Administrator"), body);
    edUserName->setObjectName(QStringLiteral("edUserName"));
    edPassword = new QLineEdit(body);
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edPassword->setEchoMode(QLineEdit::Password);

    auto* lbServer = MakeLabel(QStringLiteral("账套服务器(&S):"), body);
    lbServer->setBuddy(edServerName);
    auto* lbSet = MakeLabel(QStringLiteral("账套名称(&A):"), body);
    lbSet->setBuddy(edDatabase);
    auto* lbUser = MakeLabel(QStringLiteral("用户名称(&U):"), body);
    lbUser->setBuddy(edUserName);
    auto* lbPass = MakeLabel(QStringLiteral("用户密码(&P):"), body);
    lbPass->setBuddy(edPassword);

    auto* serverRow = new QHBoxLayout;
    serverRow->addWidget(edServerName, 1);
    serverRow->addWidget(MakeLabel(QStringLiteral("端口:"), body));
    serverRow->addWidget(edPort);
    grid->addWidget(lbServer, 0, 0);
    grid->addLayout(serverRow, 0, 1);
    grid->addWidget(cbSocketType, 1, 1);
    grid->addWidget(lbSet, 2, 0);
    grid->addWidget(edDatabase, 2, 1);
    grid->addWidget(lbUser, 3, 0);
    grid->addWidget(edUserName, 3, 1);
    grid->addWidget(lbPass, 4, 0);
    grid->addWidget(edPassword, 4, 1);
    grid->setColumnStretch(1, 1);
    edServerName->setMinimumWidth(220);

    // Style line and design-mode mark.
    auto* styleRow = new QHBoxLayout;
    styleRow->setSpacing(0);
    lbLanguage = MakeLabel(QStringLiteral("字体样式："), body, QStringLiteral("lbLanguage"));
    lbStyleValue = MakeLabel(QStringLiteral("当前样式"), body, QStringLiteral("lbStyleValue"));
    lbStyleValue->setCursor(Qt::PointingHandCursor);
    lbStyleValue->setToolTip(QStringLiteral("双击此处可以改变界面样式。"));
    QPalette linkPal = lbStyleValue->palette();
    linkPal.setColor(QPalette::WindowText, QColor(0x1F, 0x4E, 0x8C));
    lbStyleValue->setPalette(linkPal);
    lbStyleValue->installEventFilter(this);
    lbD = MakeLabel(QStringLiteral("使用设计模式"), body, QStringLiteral("lbD"));
    QPalette redPal = lbD->palette();
    redPal.setColor(QPalette::WindowText, Qt::red);
    lbD->setPalette(redPal);
    lbD->hide();
    styleRow->addWidget(lbLanguage);
    styleRow->addWidget(lbStyleValue);
    styleRow->addStretch();
    styleRow->addWidget(lbD);
    grid->addLayout(styleRow, 5, 1);
    root->addWidget(body);

    // Buttons.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(40, 6, 40, 8);
    buttons->addStretch();
    btnOk = new QPushButton(QStringLiteral("登录(&L)"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("退出(&X)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    root->addLayout(buttons);

    // Footer: the account-set notice with its indicator.
    auto* footer = new QFrame(this);
    footer->setObjectName(QStringLiteral("pnFooter"));
    footer->setFixedHeight(26);
    footer->setAutoFillBackground(true);
    QPalette footPal = footer->palette();
    footPal.setColor(QPalette::Window, QColor(0xF0, 0xF3, 0xF8));
    footer->setPalette(footPal);
    lbDBInfo = MakeLabel(QStringLiteral("创建新账套请双击屏幕右下角的TolvanOrvex账套服务器小图标。"), footer,
                         QStringLiteral("lbDBInfo"));
    m_indicator = new Indicator(footer);
    lbFooterHeight = MakeLabel(QStringLiteral("Ag"), this, QStringLiteral("lbFooterHeight"));
    lbFooterHeight->hide();
    root->addWidget(footer);

    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(cbSocketType, &QCheckBox::clicked, this, [this] { cbSocketTypeClick(); });
    connect(edServerName, &QLineEdit::editingFinished, this, [this] {
        if (!edServerName->isModified())
            return;
        edServerName->setModified(false);
        RefreshAccountSets(true);
    });
    connect(edPort, &QLineEdit::editingFinished, this, [this] {
        if (!edPort->isModified())
            return;
        edPort->setModified(false);
        RefreshAccountSets(true);
    });
    setFixedSize(sizeHint().expandedTo(QSize(520, 0)));
}

TLoginInfoForm::~TLoginInfoForm()
{
    edDatabase->SetListDataSet(nullptr);
}

void TLoginInfoForm::showEvent(QShowEvent* event)
{
    TQXCustomForm::showEvent(event);
    if (m_owner) {
        const QRect o = m_owner->frameGeometry();
        move(o.center() - rect().center());
    }
    if (!m_activated) {
        m_activated = true;
        FormActivate();
    }
}

void TLoginInfoForm::FormActivate()
{
    lbTitle->setText(ProductTitle());
    const TClientSettings& s = m_shell.Settings();
    cbSocketType->setChecked(s.SocketType);
    edUserName->setText(s.UserName);
    edPassword->clear();
    edServerName->setText(s.Host);
    edPort->setText(QString::number(s.Port));
    edServerName->setModified(false);
    edPort->setModified(false);

    // The notice sits 30 pixels from the right edge, its indicator 2 left of it.
    QWidget* footer = lbDBInfo->parentWidget();
    lbDBInfo->adjustSize();
    lbDBInfo->move(footer->width() - 30 - lbDBInfo->width(), (footer->height() - lbDBInfo->height()) / 2);
    m_indicator->move(lbDBInfo->x() - 2 - m_indicator->width(),
                      lbDBInfo->y() + (lbDBInfo->height() - m_indicator->height()) / 2);

    if (!edServerName->text().isEmpty()) {
        try {
            RefreshAccountSets(false);
        } catch (...) {
        }
    }
    SelectAccountSet(s.DBName);
}

void TLoginInfoForm::SelectAccountSet(const QString& dbName)
{
    if (m_loaded && m_cdsFDB->Active() && m_cdsFDB->Locate(QStringLiteral("DBName"), Variant(dbName)))
        edDatabase->SetEditValue(Variant(dbName));
}

void TLoginInfoForm::KeepAccountSetChosen(const Variant& chosen)
{
    // The set chosen before, else the one of the last log-in, else the
    // list's first: the box never stays empty beside a list.
    for (const Variant& name : {chosen, Variant(m_shell.Settings().DBName)}) {
        if (!name.IsEmpty() && !name.ToString().isEmpty() && m_cdsFDB->Locate(QStringLiteral("DBName"), name)) {
            edDatabase->SetEditValue(name);
            return;
        }
    }
    if (!m_cdsFDB->IsEmpty()) {
        m_cdsFDB->First();
        edDatabase->SetEditValue(m_cdsFDB->FieldByName(QStringLiteral("DBName")).Value());
    }
}

void TLoginInfoForm::LoadAccountSets(const QString& packet)
{
    m_cdsFDB->Close();
    m_cdsFDB->ClearFields();
    m_cdsFDB->SetXMLData(packet);
    m_cdsFDB->SetIndexFieldNames(QStringLiteral("DBCode"));
    // The descriptions grow by the code and " |"; a sized text field of the
    // packet could cut them, so the list is built again with wide fields.
    platform::Field& desc = m_cdsFDB->FieldByName(QStringLiteral("DBDesc"));
    platform::ClientDataSet list;
    list.AddField(QStringLiteral("DBCode"), platform::FieldType::String, 50);
    list.AddField(QStringLiteral("DBName"), platform::FieldType::String, 100);
    list.AddField(QStringLiteral("DBDesc"), platform::FieldType::String, 400);
    list.CreateDataSet();
    for (m_cdsFDB->First(); !m_cdsFDB->Eof(); m_cdsFDB->Next())
        list.AppendRecord({m_cdsFDB->FieldByName(QStringLiteral("DBCode")).Value(),
                           m_cdsFDB->FieldByName(QStringLiteral("DBName")).Value(),
                           Variant(m_cdsFDB->FieldByName(QStringLiteral("DBCode")).AsString() + QStringLiteral(" |") +
                                   desc.AsString())});
    list.MergeChangeLog();
    m_cdsFDB->Close();
    m_cdsFDB->ClearFields();
    m_cdsFDB->SetData(list.Data());
    m_cdsFDB->SetIndexFieldNames(QStringLiteral("DBCode"));
    m_cdsFDB->First();
    edDatabase->SetListDataSet(m_cdsFDB.get());
    m_loaded = true;
}

void TLoginInfoForm::RefreshAccountSets(bool withMessage)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    struct CursorBack {
        ~CursorBack() { QGuiApplication::restoreOverrideCursor(); }
    } cursorBack;
    const QString host = edServerName->text().trimmed();
    bool ok = false;
    try {
        m_shell.SetHost(host);
        m_shell.SetPort(edPort->text().trimmed().toInt());
        m_shell.SetSocketType(cbSocketType->isChecked());
        if (m_shell.Connect(true)) {
            QString packet;
            try {
                packet = m_shell.GetConnection().Call(QStringLiteral("GetDBInfo")).ToString();
            } catch (const platform::remote::RemoteError& e) {
                if (e.Channel() != platform::remote::FailureChannel::LastError)
                    throw;
            }
            if (!packet.isEmpty()) {
                const Variant chosen = edDatabase->EditValue();
                LoadAccountSets(packet);
                KeepAccountSetChosen(chosen);
            }
            ok = true;
            // The list is read. The server closes a connection that does not
            // log in within its limit, so 登录 opens the one that logs in.
            m_shell.GetConnection().Close();
        }
    } catch (const platform::Error&) {
        ok = false;
    }
    if (ok)
        return;
    m_cdsFDB->Close();
    m_loaded = false;
    edDatabase->SetEditValue(Variant());
    edServerName->setFocus();
    if (withMessage) {
        QGuiApplication::restoreOverrideCursor();
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        QXUtils::ShowWarningInfo(QStringLiteral("连接 ") + host + QStringLiteral(" 账套服务器失败!"));
    }
}

void TLoginInfoForm::edDatabaseEnter()
{
    if (m_loaded || edServerName->text().isEmpty())
        return;
    if (edPort->text().isEmpty() && cbSocketType->isChecked())
        return;
    RefreshAccountSets(true);
}

void TLoginInfoForm::cbSocketTypeClick()
{
    m_shell.SetSocketType(cbSocketType->isChecked());
    if (edServerName->text().trimmed().isEmpty())
        edServerName->setFocus();
    else if (cbSocketType->isChecked() && edPort->text().trimmed().isEmpty())
        edPort->setFocus();
    else
        RefreshAccountSets(false);
}

void TLoginInfoForm::Fail(QWidget* focus, const QString& message)
{
    if (focus)
        focus->setFocus();
    throw LoginWarning{message, focus};
}

void TLoginInfoForm::btnOkClick()
{
    if (m_busy)
        return;
    m_busy = true;
    struct BusyBack {
        bool& flag;
        ~BusyBack() { flag = false; }
    } busyBack{m_busy};

    try {
        const bool socket = cbSocketType->isChecked();
        m_shell.SetSocketType(socket);
        const QString host = edServerName->text().trimmed();
        if (host.isEmpty())
            Fail(edServerName, QStringLiteral("需要输入服务器名!"));
        const QString portText = edPort->text().trimmed();
        if (socket && portText.isEmpty())
            Fail(edPort, QStringLiteral("跨域连接方式需要输入端口号!"));
        if (edDatabase->DisplayText().trimmed().isEmpty())
            Fail(edDatabase, QStringLiteral("需要选择账套名称!"));

        int port = m_shell.Settings().Port;
        if (!portText.isEmpty()) {
            bool numeric = false;
            port = portText.toInt(&numeric);
            if (!numeric)
                Fail(edPort, QStringLiteral("'%1' is not a valid integer value").arg(portText));
        }
        m_shell.SetHost(host);
        m_shell.SetPort(port);
        m_shell.SetSocketType(socket);
        const QString userName = edUserName->text().trimmed();
        m_shell.SetUserName(userName);
        const QString dbName = edDatabase->EditValue().ToString();
        const QString dbText = edDatabase->DisplayText();

        // A fresh connection: one left open since the list was read may have
        // passed the server's limit for connections that do not log in.
        if (!m_shell.LoggedIn() && m_shell.Connect(false))
            m_shell.GetConnection().Close();
        if (!m_shell.Connect(true))
            Fail(edServerName, QStringLiteral("连接 ") + host + QStringLiteral(" 账套服务器失败。"));
        if (dbText.isEmpty())
            Fail(edDatabase, QStringLiteral("必须选择账套名称。"));
        if (userName.isEmpty())
            Fail(edUserName, QStringLiteral("必须输入用户名称。"));

        QString dbCode;
        if (m_cdsFDB->Active() && m_cdsFDB->Locate(QStringLiteral("DBName"), Variant(dbName)))
            dbCode = m_cdsFDB->FieldByName(QStringLiteral("DBCode")).AsString();
        m_shell.SetAccountSet(dbCode, dbName, dbText);
        m_shell.SetDesignModule(!lbD->isHidden());

        int result = 0;
        m_shell.BeginWait();
        try {
            result = m_shell.Login(userName, edPassword->text().trimmed(), TChildShell::ProductTag, dbName);
        } catch (...) {
            m_shell.EndWait(false);
            throw;
        }
        m_shell.EndWait(false);

        switch (result) {
        case 0:
            QXFrame::ApplyFontSettings(lbStyleValue->text(), lbFooterHeight->height() + 11);
            done(1);
            return;
        case -1:
        case -2:
            Fail(edUserName, QStringLiteral("错误用户名或密码。"));
            break;
        case -3:
        case -4:
            Fail(nullptr, QStringLiteral("连接 ") + dbText + QStringLiteral(" 失败。"));
            break;
        case -5:
            Fail(nullptr, QStringLiteral("连接错误，连接应用服务器失败。"));
            break;
        default:
            if (!m_shell.Connect(false))
                Fail(nullptr, QStringLiteral("未知错误，需检查网络是否连接或账套服务器是否启动。"));
            Fail(nullptr, m_shell.GetConnection().Call(QStringLiteral("GetLastErrorInfo")).ToString());
        }
    } catch (const LoginWarning& w) {
        QXUtils::ShowWarningInfo(w.text);
        // The focus stays on the editor to correct once the warning closes.
        if (w.focus)
            w.focus->setFocus();
    } catch (const platform::Error& e) {
        QXUtils::ShowWarningInfo(e.Message());
    }
}

void TLoginInfoForm::ApplyStyleFont(const QString& family, int pointSize)
{
    QFont f = font();
    f.setFamily(family);
    f.setPointSize(pointSize);
    setFont(f);
    if (m_owner)
        m_owner->window()->setFont(f);
    QApplication::setFont(f, "QMenu");
    QApplication::setFont(f, "QMenuBar");
    QToolTip::setFont(f);
}

void TLoginInfoForm::lbStyleValueClick()
{
    lbStyleValue->setToolTip(
        QStringLiteral("设置为非默认样式时，建议在系统桌面的［显示 属性］窗口中将外观效果中的平滑屏幕字体选项设置为清晰。"));
    const QString current = lbStyleValue->text();
    if (current == u"当前样式") {
        ApplyStyleFont(QStringLiteral("微软雅黑"), 9);
        lbStyleValue->setText(QStringLiteral("微软雅黑"));
    } else if (current == u"微软雅黑") {
        ApplyStyleFont(QStringLiteral("华文细黑"), 10);
        lbStyleValue->setText(QStringLiteral("华文细黑"));
    } else if (current == u"华文细黑") {
        ApplyStyleFont(QStringLiteral("宋体"), 10);
        lbStyleValue->setText(QStringLiteral("宋体中号"));
    } else if (current == u"宋体中号") {
        ApplyStyleFont(QStringLiteral("Tahoma"), 8);
        lbStyleValue->setText(QStringLiteral("默认样式"));
    } else {
        ApplyStyleFont(QXFrame::CFontName, QXFrame::CFontSize);
        lbStyleValue->setText(QStringLiteral("当前样式"));
    }
}

void TLoginInfoForm::DoKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    const Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
    if (key == Qt::Key_K && (shift & all) == all) {
        lbD->setVisible(lbD->isHidden());
        key = 0;
        return;
    }
    TQXCustomForm::DoKeyDown(key, shift);
}

bool TLoginInfoForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lbStyleValue && event->type() == QEvent::MouseButtonPress) {
        lbStyleValueClick();
        return true;
    }
    if (event->type() == QEvent::FocusIn && edDatabase &&
        (watched == edDatabase || edDatabase->isAncestorOf(qobject_cast<QWidget*>(watched)))) {
        auto* fe = static_cast<QFocusEvent*>(event);
        if (fe->reason() != Qt::PopupFocusReason && fe->reason() != Qt::ActiveWindowFocusReason)
            edDatabaseEnter();
    }
    return TQXCustomForm::eventFilter(watched, event);
}
