// Renders the server's windows for scripts/render-ui, on a temporary system
// database with two account sets and two sessions in the online list.

#include "platform/sql/Connection.h"
#include "platform/ui/tools/RenderMain.h"
#include "server/core/accountsets/AccountSetCreation.h"
#include "server/core/ServiceCore.h"
#include "server/ui/AboutBoxForm.h"
#include "server/ui/ConfigSQLForm.h"
#include "server/ui/DBBackupForm.h"
#include "server/ui/DBConfigForm.h"
#include "server/ui/DBInitForm.h"
#include "server/ui/DatabaseBForm.h"
#include "server/ui/ServiceForm.h"
#include "server/ui/ServerUi.h"

#include <QCoreApplication>
#include <QDir>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// Members are destroyed in reverse order, and that order matters here: the manager goes first,
// then the two connections, then the core, and the temporary folder last. A database file is
// therefore closed before its folder is deleted. A new member that uses a database belongs below
// the connection it uses.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<ServiceCore> core;
    std::unique_ptr<platform::sql::Connection> systemDb;
    std::unique_ptr<platform::sql::Connection> accountSet;
    std::unique_ptr<AccountSetManager> manager;

    Fixture()
    {
        // Set before the core is built, so whatever reads this variable from here on is pointed
        // into the temporary folder.
        qputenv("TALLY_CONFIG_DIR", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        ServerSettings settings;
        settings.InstallPath = QCoreApplication::applicationDirPath();
        settings.CommonAppData = dir.filePath(QStringLiteral("common"));
        settings.DataPath = dir.filePath(QStringLiteral("data"));
        settings.Conncase = QStringLiteral("1");
        // QTemporaryDir creates just its own root, so the subfolders named in the settings are
        // made here before the core gets those settings.
        QDir().mkpath(settings.CommonAppData);
        QDir().mkpath(settings.DataPath);
        core = std::make_unique<ServiceCore>(settings);
        // The system database has to exist before it can be opened, and both steps must precede
        // the loop, which writes the two account sets through this connection.
        core->EnsureSystemDatabase();
        systemDb = core->OpenSystemDatabase();
        const struct {
            const char* code;
            const char* desc;
            const char* name;
        } sets[] = {{"001", "华东贸易有限公司", "Orvex_East"}, {"002", "演示账套", "Orvex_Demo"}};
        for (const auto& s : sets) {
            AccountSetRow row;
            // The literals are plain char strings that hold Chinese text, so they are converted
            // explicitly as UTF-8.
            row.DBCode = QString::fromUtf8(s.code);
            row.DBDesc = QString::fromUtf8(s.desc);
            row.DBName = QString::fromUtf8(s.name);
            row.DBType = QStringLiteral("SQLITE");
            row.SysLogin = true;
            AccountSetCreation::CreateAccountSet(*systemDb, row, {}, core->Settings());
        }
        // Loaded after the loop because the rows went in through systemDb and not through the
        // core. The connection lookup by name two lines below needs Orvex_East to be known by
        // then.
        core->LoadSystemData();
        manager = std::make_unique<AccountSetManager>(*systemDb, core->Settings(), core.get());
        accountSet = platform::sql::Connection::Open(*core->GetConnectionString(QStringLiteral("Orvex_East")));
        TOnlineUsers& users = core->OnlineUsers();
        // The set names in both log-ins repeat names created above. The two are queued first, so
        // the single TimerLoginPass call after them covers both.
        users.QueueLogin(QStringLiteral("Administrator"), QStringLiteral("Orvex_East"), QStringLiteral("U01"), QStringLiteral("{L1}"),
                         QStringLiteral("00-1A-2B-3C-4D-5E"), QStringLiteral("192.168.1.20"), QStringLiteral("ACC-PC01"),
                         QStringLiteral("QX"));
        users.QueueLogin(QStringLiteral("李四"), QStringLiteral("Orvex_Demo"), QStringLiteral("U02"), QStringLiteral("{L2}"),
                         QStringLiteral("00-1A-2B-3C-4D-6F"), QStringLiteral("192.168.1.31"), QStringLiteral("WH-PC07"),
                         QStringLiteral("QX"));
        users.TimerLoginPass();
    }
};

// The fixture is built on the first call, which comes from a window's lambda, and lives until the
// program exits. A global object would be built before main, when no Qt application exists yet,
// while the constructor asks for applicationDirPath. All windows share this one instance, so a
// change one of them makes to the core is seen by those built later.
Fixture& F()
{
    static Fixture fixture;
    return fixture;
}

} // namespace

int main(int argc, char** argv)
{
    // Each entry pairs a window's name with a lambda that builds it. Filling the table builds no
    // form and no fixture; that happens when a lambda is called. The form is returned as a raw
    // pointer, and no lambda keeps a copy of it.
    return platform::ui::render::Run(
        argc, argv,
        {
            {QStringLiteral("service-form"), [] { return new TServiceForm(*F().core, false); }},
            {QStringLiteral("service-form-empty"),
             [] {
                 // Static, because the returned form was given a reference to this core and the
                 // lambda's locals are gone by then. Calling the lambda again replaces the core,
                 // so a form from an earlier call must no longer be in use.
                 static std::unique_ptr<ServiceCore> empty;
                 ServerSettings settings = F().core->Settings();
                 empty = std::make_unique<ServiceCore>(settings);
                 // Switched on before the form is built, so the constructor already sees it. No
                 // account sets are loaded and no log-ins are queued on this core, unlike the
                 // fixture's.
                 empty->SetDesignMode(true);
                 return new TServiceForm(*empty, false);
             }},
            {QStringLiteral("about-box"),
             [] { return new TAboutBoxForm(nullptr, QStringLiteral("TolvanOrvex账套服务器"), QStringLiteral(".")); }},
            {QStringLiteral("account-set-manager"), [] { return new TDatabaseBForm(*F().core, *F().systemDb); }},
            {QStringLiteral("account-set-manager-design"),
             [] {
                 // Design mode is on just while the constructor runs. The core is shared with the
                 // other windows, so it must be switched off again before the form is returned.
                 F().core->SetDesignMode(true);
                 auto* form = new TDatabaseBForm(*F().core, *F().systemDb);
                 F().core->SetDesignMode(false);
                 return form;
             }},
            {QStringLiteral("config-create"),
             [] { return new TDBConfigForm(u'C', *F().manager, *F().systemDb, F().core->Settings()); }},
            {QStringLiteral("config-register"),
             [] { return new TDBConfigForm(u'A', *F().manager, *F().systemDb, F().core->Settings()); }},
            {QStringLiteral("config-register-postgresql"),
             [] {
                 auto* form = new TDBConfigForm(u'A', *F().manager, *F().systemDb, F().core->Settings());
                 // The entry is found by its stored value and not by its displayed text. findData
                 // gives -1 for an unknown value, which would leave the box with no selection.
                 form->edDBType->setCurrentIndex(form->edDBType->findData(QStringLiteral("PGSQL")));
                 form->ckSQLLogin->setChecked(true);
                 form->edDBUser->setText(QStringLiteral("tally"));
                 return form;
             }},
            {QStringLiteral("config-modify"),
             [] {
                 // The last argument names the set to edit, so it has to be one the fixture
                 // created.
                 return new TDBConfigForm(u'M', *F().manager, *F().systemDb, F().core->Settings(), QStringLiteral("Orvex_East"));
             }},
            {QStringLiteral("backup"),
             [] { return new TDBBackupForm(*F().systemDb, *F().accountSet, QStringLiteral("华东贸易有限公司")); }},
            {QStringLiteral("provider-editor"),
             [] {
                 auto* form = new TConfigSQLForm(*F().systemDb);
                 form->resize(1100, 700);
                 form->LoadDefinitions();
                 return form;
             }},
            {QStringLiteral("setup-generator"),
             [] { return new TDBInitForm(*F().systemDb, *F().accountSet, QStringLiteral("华东贸易有限公司")); }},
            {QStringLiteral("progress"),
             [] {
                 // No creation runs behind this window. The label is set by hand to a step text
                 // with a table name in it.
                 auto* form = new ServerUi::TProgressForm(nullptr, QStringLiteral("创建账套"));
                 form->lbText->setText(QStringLiteral("初始化 T0100000 表中的数据"));
                 return form;
             }},
        });
}
