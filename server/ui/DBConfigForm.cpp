/*
 * Collects one account-set row, checks it and hands it to the creation or manager call that fits
 * the mode letter. The constructor builds the controls for every mode, hides those that do not
 * apply and keeps the starting row in m_loaded; ShowRow puts it into the controls, and
 * RowFromControls lays the edited values over a copy of it. Signals of the type, login and restore
 * controls run UpdateType, UpdateLogin and RestoreChanged, which keep the fields' states in step.
 * Confirm fills m_row and closes the dialog; TestConnection only tries the values and leaves it
 * open.
 */
#include "server/ui/DBConfigForm.h"

#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/core/Errors.h"
#include "server/core/accountsets/AccountSetCreation.h"
#include "server/core/AccountSetManager.h"
#include "server/ui/ServerUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Item data of the type box, and the form in which types are compared; ShowRow and TestConnection
// trim and upper-case a stored type first.
const QString SqliteType = QStringLiteral("SQLITE");
const QString PgType = QStringLiteral("PGSQL");

// Here y is that of the input beside the caption: a label 18 high is centred on a box 24 high by
// moving it down (24 - 18) / 2 = 3.
QLabel* Caption(QWidget* parent, const QString& text, int x, int y, int w = 86)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y + 3, w, 18);
    return label;
}

} // namespace

// The signals are connected before ShowRow runs, so loading the row goes through the same handlers
// as a user's click. The manager, the system connection and the settings are kept as references
// and must outlive the dialog.
TDBConfigForm::TDBConfigForm(QChar mode, AccountSetManager& manager, platform::sql::Connection& systemDb,
                             const ServerSettings& settings, const QString& dbName, QWidget* parent)
    : TQXCustomForm(parent), m_mode(mode), m_manager(manager), m_systemDb(systemDb), m_settings(settings), m_dbName(dbName)
{
    setObjectName(QStringLiteral("DBConfigForm"));
    setWindowTitle(QStringLiteral("账套"));
    const bool create = mode == u'C';
    // Both heights leave 12 below the buttons: 412 + 28 = 440 of 452 when creating, 352 + 28 = 380
    // of 392 otherwise. Moving y further down needs these heights changed too.
    setFixedSize(470, create ? 452 : 392);

    const QString title = create ? QStringLiteral("创建账套") : mode == u'A' ? QStringLiteral("注册账套") : QStringLiteral("配置帐套");
    lbTitle = QXConst::CreateTitleBand(this, QStringLiteral(" ") + title);
    lbTitle->setGeometry(0, 0, 470, 34);

    auto* section1 = new QLabel(QStringLiteral("账套信息 "), this);
    section1->setGeometry(16, 44, 200, 18);
    QXFrame::SetTag(section1, -100);
    const auto edit = [this](const char* name, int y) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(120, y, 320, 24);
        return e;
    };
    Caption(this, QStringLiteral("账套号"), 32, 68);
    edDBCode = edit("edDBCode", 68);
    Caption(this, QStringLiteral("账套名称"), 32, 98);
    edDBDesc = edit("edDBDesc", 98);
    Caption(this, QStringLiteral("数据库名称"), 32, 128);
    edDBName = edit("edDBName", 128);
    edDBName->setToolTip(QStringLiteral("建议不要修改此默认值"));

    auto* section2 = new QLabel(QStringLiteral("数据库信息 "), this);
    section2->setGeometry(16, 162, 200, 18);
    QXFrame::SetTag(section2, -100);
    auto* note = new QLabel(QStringLiteral("以下信息仅供企业技术员配置，建议按照默认值处理。"), this);
    note->setGeometry(32, 182, 420, 18);
    note->setStyleSheet(QStringLiteral("color: gray"));
    Caption(this, QStringLiteral("数据库类型"), 32, 204);
    edDBType = new QComboBox(this);
    edDBType->setObjectName(QStringLiteral("edDBType"));
    edDBType->setGeometry(120, 204, 320, 24);
    edDBType->addItem(QStringLiteral("SQLite"), SqliteType);
    edDBType->addItem(QStringLiteral("PostgreSQL"), PgType);
    Caption(this, QStringLiteral("数据库服务器"), 32, 234);
    edServerName = edit("edServerName", 234);
    // This button and the next exclude each other because they share the dialog as parent; another
    // radio button placed directly on the dialog would join their group.
    ckSysLogin = new QRadioButton(QStringLiteral("系统用户身份验证"), this);
    ckSysLogin->setObjectName(QStringLiteral("ckSysLogin"));
    ckSysLogin->setGeometry(120, 262, 150, 22);
    ckSQLLogin = new QRadioButton(QStringLiteral("数据库用户身份验证"), this);
    ckSQLLogin->setObjectName(QStringLiteral("ckSQLLogin"));
    ckSQLLogin->setGeometry(280, 262, 160, 22);
    Caption(this, QStringLiteral("登录用户"), 32, 288);
    edDBUser = edit("edDBUser", 288);
    Caption(this, QStringLiteral("登录密码"), 32, 318);
    edDBPassword = edit("edDBPassword", 318);
    edDBPassword->setEchoMode(QLineEdit::Password);
    if (mode == u'M')
        edDBPassword->setPlaceholderText(QStringLiteral("不修改密码请留空"));

    int y = 352;
    ckForDB = new QCheckBox(QStringLiteral("恢复账套备份文件到新账套"), this);
    ckForDB->setObjectName(QStringLiteral("ckForDB"));
    edFileName = new QLineEdit(this);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    btnFile = new QToolButton(this);
    btnFile->setObjectName(QStringLiteral("btnFile"));
    btnFile->setText(QStringLiteral("..."));
    auto* fileCaption = Caption(this, QStringLiteral("恢复账套文件"), 32, y + 28);
    if (create) {
        ckForDB->setGeometry(120, y, 320, 22);
        edFileName->setGeometry(120, y + 28, 292, 24);
        btnFile->setGeometry(414, y + 28, 26, 24);
        y += 60;
    } else {
        // Hidden rather than not created, because RestoreChanged uses these pointers in the other
        // modes as well.
        ckForDB->hide();
        edFileName->hide();
        btnFile->hide();
        fileCaption->hide();
    }

    const auto button = [this](const char* name, const QString& caption, int x, int yy) {
        auto* b = new TQXBitBtn(this);
        b->setObjectName(QLatin1String(name));
        b->SetCaption(caption);
        b->setGeometry(x, yy, 90, 28);
        return b;
    };
    btnTest = button("btnTest", QStringLiteral("连接测试.."), 24, y);
    btnTest->setToolTip(QStringLiteral("数据库连接测试..."));
    btnTest->setVisible(!create);
    btnOk = button("btnOk", create ? QStringLiteral("创建") : mode == u'A' ? QStringLiteral("注册") : QStringLiteral("确认"), 256, y);
    btnCancel = button("btnCancel", QStringLiteral("取消"), 356, y);
    btnCancel->SetModalResult(2);
    btnCancel->SetCancel(true);

    connect(btnOk, &TQXBitBtn::OnClick, this, [this] { Confirm(); });
    connect(btnTest, &TQXBitBtn::OnClick, this, [this] { TestConnection(); });
    // A change of login sends toggled for both buttons, so the clearing is tied to the one
    // switched on. It keeps a user and password typed earlier from staying behind a system login.
    connect(ckSysLogin, &QRadioButton::toggled, this, [this](bool on) {
        UpdateLogin();
        if (on) {
            edDBUser->clear();
            edDBPassword->clear();
        }
    });
    connect(ckSQLLogin, &QRadioButton::toggled, this, [this](bool on) {
        UpdateLogin();
        if (on)
            edDBUser->setFocus();
    });
    connect(edDBType, &QComboBox::currentIndexChanged, this, [this] { UpdateType(); });
    connect(ckForDB, &QCheckBox::toggled, this, [this] { RestoreChanged(); });
    // The button stays enabled while the restore option is off, so the click is ignored here.
    connect(btnFile, &QToolButton::clicked, this, [this] {
        if (!ckForDB->isChecked())
            return;
        const QString file = ServerUi::ChooseFile()(this, false, QStringLiteral("打开"),
                                                    QStringLiteral("账套备份文件(*.qbk)"), edFileName->text());
        if (!file.isEmpty())
            edFileName->setText(file);
    });

    AccountSetRow row;
    if (mode == u'M') {
        // A name that is not in the list still opens the dialog, with a row in which only that
        // name is set.
        if (const auto found = m_manager.Find(dbName))
            row = *found;
        else
            row.DBName = dbName;
    } else {
        row.SysLogin = true;
        row.DBType = SqliteType;
        row.Valid = true;
        if (create)
            row.DBName = AccountSetCreation::DefaultDatabaseName();
    }
    // Kept for later: RowFromControls takes from it the fields that have no control, and
    // TestConnection compares the edited values with it.
    m_loaded = row;
    ShowRow(row);
    // The check box starts off and has sent no signal, so the read-only state of the file box is
    // set by this direct call.
    RestoreChanged();
    EnsureLooks();
    // Must come last, because switching ckSQLLogin on in ShowRow moves the focus to the user box.
    edDBCode->setFocus();
}

void TDBConfigForm::ShowRow(const AccountSetRow& row)
{
    edDBCode->setText(row.DBCode);
    edDBDesc->setText(row.DBDesc);
    edDBName->setText(row.DBName);
    edServerName->setText(row.ServerName);
    // Case and outer blanks do not matter: " pgsql " gives index 1. A type that is not in the box
    // gives -1 and falls back to index 0, SQLite.
    const int type = edDBType->findData(row.DBType.trimmed().toUpper());
    edDBType->setCurrentIndex(type < 0 ? 0 : type);
    (row.SysLogin ? ckSysLogin : ckSQLLogin)->setChecked(true);
    // Must follow the login buttons: switching ckSysLogin on clears this box.
    edDBUser->setText(row.SysLogin ? QString() : row.DBUser);
    edDBPassword->clear();
    // Called directly, because the type box sends no signal when its index stays the same, as with
    // SQLite in a new dialog.
    UpdateType();
}

bool TDBConfigForm::PostgreSQL() const
{
    return edDBType->currentData().toString() == PgType;
}

void TDBConfigForm::UpdateType()
{
    // A SQLite file has no server, user or password.
    const bool pg = PostgreSQL();
    edServerName->setEnabled(pg);
    ckSysLogin->setEnabled(pg);
    ckSQLLogin->setEnabled(pg);
    // Only an empty box is filled, so a server typed earlier survives switching the type back and
    // forth.
    if (pg && edServerName->text().trimmed().isEmpty())
        edServerName->setText(QStringLiteral("localhost"));
    UpdateLogin();
}

// The user and password boxes are writable only for PostgreSQL with the database login. For
// PostgreSQL with the system login they stay enabled but read-only, shown by the window colour as
// background; for SQLite they are disabled as well.
void TDBConfigForm::UpdateLogin()
{
    const bool writable = PostgreSQL() && ckSQLLogin->isChecked();
    for (QLineEdit* e : {edDBUser, edDBPassword}) {
        e->setReadOnly(!writable);
        e->setEnabled(PostgreSQL());
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, writable ? palette().color(QPalette::Base) : palette().color(QPalette::Window));
        e->setPalette(pal);
    }
}

// Switching the option off also empties the file box, so a later switch on starts without the old
// name. In mode "C" the caption of the confirm button follows the option.
void TDBConfigForm::RestoreChanged()
{
    const bool on = ckForDB->isChecked();
    edFileName->setReadOnly(!on);
    QPalette pal = edFileName->palette();
    pal.setColor(QPalette::Base, on ? QColor(Qt::white) : palette().color(QPalette::Window));
    edFileName->setPalette(pal);
    if (on) {
        edFileName->setFocus();
    } else {
        edFileName->clear();
    }
    if (m_mode == u'C')
        btnOk->SetCaption(on ? QStringLiteral("恢复") : QStringLiteral("创建"));
}

QString TDBConfigForm::Password() const
{
    return ckSQLLogin->isChecked() ? edDBPassword->text().trimmed() : QString();
}

// Starts from the loaded row, so a field without a control, such as Valid, passes through
// unchanged. For SQLite the server is emptied and SysLogin is forced on, which in turn empties the
// user, whatever the disabled controls still show. The texts are taken untrimmed.
AccountSetRow TDBConfigForm::RowFromControls() const
{
    AccountSetRow row = m_loaded;
    row.DBCode = edDBCode->text();
    row.DBDesc = edDBDesc->text();
    row.DBName = edDBName->text();
    row.DBType = edDBType->currentData().toString();
    row.ServerName = PostgreSQL() ? edServerName->text() : QString();
    row.SysLogin = !PostgreSQL() || ckSysLogin->isChecked();
    row.DBUser = row.SysLogin ? QString() : edDBUser->text();
    return row;
}

// The message text is the key to the field: it is compared as a whole, so rewording a check where
// it is thrown means changing this table too, or the focus no longer moves.
void TDBConfigForm::Warn(const QString& message)
{
    // The field a check names gets the focus.
    static const struct {
        const char16_t* text;
        QLineEdit* TDBConfigForm::*field;
    } fields[] = {
        {u"必须输入账套号。", &TDBConfigForm::edDBCode},
        {u"必须输入账套名称。", &TDBConfigForm::edDBDesc},
        {u"必须输入数据库实体。", &TDBConfigForm::edDBName},
        {u"必须输入恢复账套文件。", &TDBConfigForm::edFileName},
        {u"必须输入 SQL Server 的登录用户。", &TDBConfigForm::edDBUser},
        {u"必须输入数据库服务器。", &TDBConfigForm::edServerName},
    };
    QXUtils::ShowWarningInfo(message);
    for (const auto& f : fields)
        if (message == QString::fromUtf16(f.text))
            (this->*f.field)->setFocus();
}

// Works in two stages. The first only checks, and its DataErrors go to Warn, which leads the user
// to the field. The second does the work: creation runs under the progress window and shows a
// DataError as a plain error, while registering and configuring run under a wait cursor and send
// theirs to Warn. Each failure or cancellation returns false and leaves the dialog open.
bool TDBConfigForm::Confirm()
{
    const AccountSetRow row = RowFromControls();
    const QString password = Password();
    try {
        // The returned row is not used; what counts here is whether a DataError is thrown.
        AccountSetCreation::TrimmedRow(row);
        if (m_mode == u'C' && ckForDB->isChecked() && edFileName->text().trimmed().isEmpty())
            throw platform::DataError(QStringLiteral("必须输入恢复账套文件。"));
        if (m_mode == u'C')
            m_manager.Checked(row, password);
    } catch (const platform::DataError& e) {
        Warn(e.Message());
        return false;
    }

    try {
        if (m_mode == u'C') {
            const QString restore = ckForDB->isChecked() ? edFileName->text().trimmed() : QString();
            AccountSetRow made;
            const bool done = ServerUi::RunWithProgress(this, windowTitle(), [&](const ServerUi::Progress& progress) {
                // The result goes to a local first and reaches m_row only after a run that was not
                // cancelled.
                made = AccountSetCreation::CreateAccountSet(m_systemDb, row, password, m_settings, progress, restore);
            });
            if (!done) {
                QXUtils::ShowInformation(ServerUi::CancelledText);
                return false;
            }
            m_row = made;
        } else if (m_mode == u'A') {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // The destructor restores the cursor on success and on an exception alike. Unwinding
            // comes before the catch blocks, so their messages appear with the normal cursor.
            struct Restore {
                ~Restore() { QApplication::restoreOverrideCursor(); }
            } restore;
            m_row = m_manager.Register(row, password);
        } else {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            struct Restore {
                ~Restore() { QApplication::restoreOverrideCursor(); }
            } restore;
            // An empty box becomes nullopt, which is distinct from an empty password and stands
            // for keeping the stored one. The set is addressed by m_dbName, the name it was opened
            // with, because row may already carry a new name.
            const QString typed = edDBPassword->text().trimmed();
            m_row = m_manager.Configure(m_dbName, row, typed.isEmpty() ? std::nullopt : std::optional<QString>(password));
        }
    } catch (const platform::DataError& e) {
        if (m_mode == u'C')
            QXUtils::ShowErrorInfo(e.Message());
        else
            Warn(e.Message());
        return false;
    } catch (...) {
        ServerUi::ShowCurrentError();
        return false;
    }
    done(1);
    return true;
}

void TDBConfigForm::TestConnection()
{
    const AccountSetRow row = RowFromControls();
    bool ok = false;
    {
        // The inner block ends the wait cursor before the result is shown.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        try {
            const AccountSetRow same = m_loaded;
            // The test by name uses the stored settings, so it says something about the window
            // only while these agree. One changed connection field or a typed password leads to
            // the other branch, which tests the window's values. Account-set code and description
            // are not compared: editing only edDBDesc still counts as unchanged.
            const bool unchanged = m_mode == u'M' && edDBPassword->text().trimmed().isEmpty()
                                   && row.DBName.trimmed() == same.DBName && row.DBType == same.DBType.trimmed().toUpper()
                                   && row.ServerName.trimmed() == same.ServerName.trimmed()
                                   && row.SysLogin == same.SysLogin && row.DBUser.trimmed() == same.DBUser.trimmed();
            if (unchanged) {
                // The stored password, which the window never holds.
                m_manager.TestConnection(m_dbName);
                ok = true;
            } else {
                ok = m_manager.CanConnect(AccountSetCreation::TrimmedRow(row), Password());
            }
        } catch (const platform::Error&) {
            // A platform::Error only turns into the general failure message below; its own text is
            // not shown.
            ok = false;
        }
    }
    if (ok)
        QXUtils::ShowInformation(QStringLiteral("访问账套［") + edDBDesc->text() + QStringLiteral("］成功！"));
    else
        QXUtils::ShowWarningInfo(QStringLiteral("访问账套失败，请检查网络连接正常及数据库是否启动。"));
}
