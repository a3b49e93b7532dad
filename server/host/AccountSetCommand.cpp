/*
 * Runs the host's --account-set commands: it parses the arguments, picks the operation from the
 * first positional word and turns the outcome into an exit code. Design commands are passed on
 * before any parsing here. For the others a ServiceCore is built from the loaded settings; list,
 * create and backup have their own functions, and the rest share Manage. Each of these loads the
 * system data before it reads the account set list or opens the system database. Exit code 0 means
 * done, 1 a failed operation and 2 a usage error.
 */
#include "server/host/AccountSetCommand.h"

#include "server/host/DesignCommand.h"

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "server/core/accountsets/AccountSetBackup.h"
#include "server/core/accountsets/AccountSetCreation.h"
#include "server/core/AccountSetManager.h"
#include "server/core/settings/ServerSettings.h"
#include "server/core/ServiceCore.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// Printed on every usage error. The options named here have to match those added to the parser in
// RunAccountSetCommand.
const QString Usage = QStringLiteral(
    "用法：tallyhost --account-set list\n"
    "      tallyhost --account-set create --code 账套号 --desc 账套名称 [--name 数据库名称]\n"
    "                [--type SQLITE|PGSQL] [--server 数据库服务器] [--user 登录用户] [--password-stdin]\n"
    "                [--restore 账套备份文件]\n"
    "      tallyhost --account-set backup --name 数据库名称 --level init|base|full [--file 备份文件]\n"
    "      tallyhost --account-set register --code 账套号 --desc 账套名称 --name 数据库名称\n"
    "                [--type SQLITE|PGSQL] [--server 数据库服务器] [--user 登录用户] [--password-stdin]\n"
    "      tallyhost --account-set configure --name 数据库名称 [--code 账套号] [--desc 账套名称]\n"
    "                [--type SQLITE|PGSQL] [--server 数据库服务器] [--user 登录用户 | --system-login]\n"
    "                [--password-stdin]\n"
    "      tallyhost --account-set test|freeze|unfreeze|unregister|upgrade --name 数据库名称\n"
    "      tallyhost --account-set delete --name 数据库名称 --yes\n"
    "      tallyhost --account-set save-config [文件]\n"
    "      tallyhost --account-set load-config 文件\n");

// An empty message prints the usage alone. The result 2 lets a script tell a wrong call from an
// operation that failed, which gives 1.
int UsageError(QTextStream& err, const QString& message)
{
    if (!message.isEmpty())
        err << message << u'\n';
    err << Usage << DesignCommandUsage() << Qt::flush;
    return 2;
}

// Takes a single line from standard input, which keeps the password out of the process arguments.
// The line end is dropped but blanks are kept, unlike the option values, which are trimmed.
QString ReadPasswordLine()
{
    QTextStream in(stdin);
    return in.readLine();
}

// Writes one line per account set with tab-separated fields. A frozen set gets a fifth field, so a
// reader of the output must accept four or five.
int List(ServiceCore& core, QTextStream& out)
{
    core.LoadSystemData();
    for (const AccountSetRow& row : core.AccountSets()) {
        out << row.DBCode << u'\t' << row.DBName << u'\t' << row.DBType << u'\t' << row.DBDesc
            << (row.Valid ? QString() : QStringLiteral("\t（已冻结）")) << u'\n';
    }
    out.flush();
    return 0;
}

int Create(ServiceCore& core, const QCommandLineParser& parser, QTextStream& out)
{
    AccountSetRow row;
    row.DBCode = parser.value(QStringLiteral("code")).trimmed();
    row.DBDesc = parser.value(QStringLiteral("desc")).trimmed();
    row.DBName = parser.value(QStringLiteral("name")).trimmed();
    // The database name is optional for create, so a default is generated when it is missing or
    // blank.
    if (row.DBName.isEmpty())
        row.DBName = AccountSetCreation::DefaultDatabaseName();
    // The type is upper-cased, so pgsql is taken as PGSQL; without the option it is SQLITE.
    row.DBType = parser.isSet(QStringLiteral("type")) ? parser.value(QStringLiteral("type")).trimmed().toUpper()
                                                      : QStringLiteral("SQLITE");
    row.ServerName = parser.value(QStringLiteral("server")).trimmed();
    row.DBUser = parser.value(QStringLiteral("user")).trimmed();
    // No user name means the system login is used.
    row.SysLogin = row.DBUser.isEmpty();
    // Standard input is read only when the option asks for it, so a plain create does not wait for
    // input.
    const QString password = parser.isSet(QStringLiteral("password-stdin")) ? ReadPasswordLine() : QString();

    core.LoadSystemData();
    std::unique_ptr<platform::sql::Connection> systemDb = core.OpenSystemDatabase();
    // Each step is written with Qt::endl, which flushes, so progress is visible while the creation
    // runs. An empty restore file can only mean that the option was not given, because the caller
    // rejects a blank one.
    const AccountSetRow created = AccountSetCreation::CreateAccountSet(
        *systemDb, row, password, core.Settings(), [&out](const QString& step) { out << step << Qt::endl; },
        parser.value(QStringLiteral("restore")).trimmed());
    // The core's list was loaded before the new set existed and has to be read again.
    core.ReloadAccountSets();
    out << QStringLiteral("账套［") << created.DBDesc << QStringLiteral("］创建成功：") << created.DBName << Qt::endl;
    return 0;
}

// Checks the arguments before touching a database, so a wrong call gives 2 at once. An unlisted
// set or a failed connection gives 1.
int Backup(ServiceCore& core, const QCommandLineParser& parser, QTextStream& out, QTextStream& err)
{
    const QString name = parser.value(QStringLiteral("name")).trimmed();
    if (name.isEmpty())
        return UsageError(err, QStringLiteral("必须指定要备份的账套（--name）。"));
    // A missing --level arrives as an empty string and ends in the same message as an unknown
    // word.
    const std::optional<AccountSetBackup::Level> level = AccountSetBackup::ParseLevel(parser.value(QStringLiteral("level")));
    if (!level)
        return UsageError(err, QStringLiteral("备份内容（--level）应为 init、base 或 full。"));

    core.LoadSystemData();
    const std::optional<AccountSetRow> row = core.FindAccountSet(name);
    if (!row) {
        err << QStringLiteral("账套列表中没有数据库实体“%1”。").arg(name) << Qt::endl;
        return 1;
    }
    QString file = parser.value(QStringLiteral("file")).trimmed();
    // Without --file the backup goes to the current directory, under a name proposed from the
    // set's description.
    if (file.isEmpty())
        file = QDir::current().filePath(AccountSetBackup::ProposedFileName(row->DBDesc));
    // Being listed is not enough: the set must also have a connection description.
    const std::optional<platform::sql::ConnectionDescriptor> descriptor = core.GetConnectionString(row->DBName);
    if (!descriptor) {
        err << QStringLiteral("账套“%1”没有可连接的数据库。").arg(name) << Qt::endl;
        return 1;
    }
    std::unique_ptr<platform::sql::Connection> systemDb = core.OpenSystemDatabase();
    std::unique_ptr<platform::sql::Connection> accountSet;
    // Only the opening of the account set is caught here, to give the message its own prefix.
    // Errors during the backup itself go up to RunAccountSetCommand.
    try {
        accountSet = platform::sql::Connection::Open(*descriptor);
    } catch (const platform::Error& e) {
        err << QStringLiteral("备份失败：") << e.Message() << Qt::endl;
        return 1;
    }
    AccountSetBackup::BackupAccountSet(*systemDb, *accountSet, *level, file,
                                       [&out](const QString& step) { out << step << Qt::endl; });
    out << QStringLiteral("成功完成账套数据的备份。") << QDir::toNativeSeparators(file) << Qt::endl;
    return 0;
}

const QString NameOption = QStringLiteral("name");

// The row the options describe; the options not given keep base's values.
AccountSetRow RowFromOptions(const QCommandLineParser& parser, AccountSetRow base)
{
    // Tests isSet rather than an empty value: --desc with an empty text clears the description,
    // while leaving --desc out keeps it. DBName is not filled here, so register sets it
    // afterwards.
    auto take = [&parser](const char* option, QString& field) {
        if (parser.isSet(QLatin1String(option)))
            field = parser.value(QLatin1String(option)).trimmed();
    };
    take("code", base.DBCode);
    take("desc", base.DBDesc);
    take("server", base.ServerName);
    if (parser.isSet(QStringLiteral("type")))
        base.DBType = parser.value(QStringLiteral("type")).trimmed().toUpper();
    // A user name switches the system login off, and an empty one switches it on, so DBUser and
    // SysLogin stay in agreement.
    if (parser.isSet(QStringLiteral("user"))) {
        base.DBUser = parser.value(QStringLiteral("user")).trimmed();
        base.SysLogin = base.DBUser.isEmpty();
    }
    // Comes after --user and therefore wins when both are given.
    if (parser.isSet(QStringLiteral("system-login"))) {
        base.DBUser.clear();
        base.SysLogin = true;
    }
    return base;
}

// The operations on the list. Returns the exit code.
int Manage(ServiceCore& core, const QString& operation, const QCommandLineParser& parser, QTextStream& out,
           QTextStream& err)
{
    // The operation word itself is counted: save-config takes one or two positionals, load-config
    // exactly two and the others exactly one. So load-config without a file has size 1 and ends in
    // the usage text.
    const QStringList positional = parser.positionalArguments();
    const bool fileOperation = operation == u"save-config" || operation == u"load-config";
    if (fileOperation ? positional.size() > 2 || (operation == u"load-config" && positional.size() != 2)
                      : positional.size() != 1)
        return UsageError(err, {});
    const QString name = parser.value(NameOption).trimmed();
    if (!fileOperation && name.isEmpty())
        return UsageError(err, QStringLiteral("必须用 --name 指定账套的数据库名称。"));
    // Without --yes nothing is deleted. The questions that would need an answer are printed, and
    // the call ends as a usage error with 2.
    if (operation == u"delete" && !parser.isSet(QStringLiteral("yes"))) {
        core.LoadSystemData();
        std::unique_ptr<platform::sql::Connection> systemDb = core.OpenSystemDatabase();
        AccountSetManager manager(*systemDb, core.Settings(), &core);
        // Stands in when the name is not listed, with the name doubling as description so the
        // questions can still be worded.
        AccountSetRow row;
        row.DBName = name;
        row.DBDesc = name;
        if (const std::optional<AccountSetRow> listed = manager.Find(name))
            row = *listed;
        for (const QString& question : AccountSetManager::DeleteQuestions(row))
            err << question << u'\n';
        return UsageError(err, QStringLiteral("确认删除请加上 --yes。"));
    }

    core.LoadSystemData();
    std::unique_ptr<platform::sql::Connection> systemDb = core.OpenSystemDatabase();
    AccountSetManager manager(*systemDb, core.Settings(), &core);
    // Only noted here; the line is read in the register and configure branches, so the other
    // operations leave standard input alone.
    const bool readsPassword = parser.isSet(QStringLiteral("password-stdin"));

    if (operation == u"register") {
        // Starts from an empty row, so options not given stay empty; name, type and login are
        // completed below.
        AccountSetRow row = RowFromOptions(parser, {});
        row.DBName = name;
        if (!parser.isSet(QStringLiteral("type")))
            row.DBType = QStringLiteral("SQLITE");
        // RowFromOptions sets SysLogin only when a login option is present. Deriving it again
        // covers a call with neither option.
        row.SysLogin = row.DBUser.isEmpty();
        const AccountSetRow stored = manager.Register(row, readsPassword ? ReadPasswordLine() : QString());
        out << QStringLiteral("账套［") << stored.DBDesc << QStringLiteral("］注册成功：") << stored.DBName << Qt::endl;
        return 0;
    }
    if (operation == u"configure") {
        // The stored row is the base, so a call with only --desc keeps the code, type, server and
        // user. The exception ends in the caller's catch with exit code 1.
        const std::optional<AccountSetRow> current = manager.Find(name);
        if (!current)
            throw platform::DataError(QStringLiteral("账套列表中没有数据库实体“%1”。").arg(name));
        // Keeps "no password given" apart from an empty password: nullopt without
        // --password-stdin, an empty text if the line read is empty.
        const std::optional<QString> password = readsPassword ? std::optional<QString>(ReadPasswordLine()) : std::nullopt;
        const AccountSetRow stored = manager.Configure(name, RowFromOptions(parser, *current), password);
        out << QStringLiteral("账套［") << stored.DBDesc << QStringLiteral("］配置成功。") << Qt::endl;
        return 0;
    }
    if (operation == u"test") {
        out << manager.TestConnection(name) << Qt::endl;
        return 0;
    }
    // Both words set the same flag: unfreeze makes the set valid, freeze makes it invalid, and
    // List marks the latter.
    if (operation == u"freeze" || operation == u"unfreeze") {
        const bool valid = operation == u"unfreeze";
        manager.SetValid(name, valid);
        out << (valid ? QStringLiteral("账套已启用：") : QStringLiteral("账套已冻结：")) << name << Qt::endl;
        return 0;
    }
    if (operation == u"unregister") {
        manager.Unregister(name);
        out << QStringLiteral("账套已注销，数据库保留：") << name << Qt::endl;
        return 0;
    }
    if (operation == u"delete") {
        manager.Delete(name);
        out << QStringLiteral("账套及其数据库已删除：") << name << Qt::endl;
        return 0;
    }
    if (operation == u"upgrade") {
        // Upgrade runs to its end before its returned text is written, so the step lines come
        // first and the result last.
        out << manager.Upgrade(name, [&out](const QString& step) { out << step << Qt::endl; }) << Qt::endl;
        return 0;
    }
    if (operation == u"save-config") {
        // Without a file argument the default configuration file name is used, and the message
        // shows the path.
        const QString path = positional.size() == 2 ? positional[1] : AccountSetManager::ConfigurationFileName();
        manager.SaveConfiguration(path);
        out << QStringLiteral("账套配置已保存到 ") << path << Qt::endl;
        return 0;
    }
    // Only load-config gets this far, and the check at the top guarantees its second positional. A
    // new entry in ManageOperations needs its own branch above, or it would end up here without a
    // file.
    const int added = manager.LoadConfiguration(positional[1]);
    out << QStringLiteral("已恢复 %1 个账套配置。").arg(added) << Qt::endl;
    return 0;
}

// Used twice by RunAccountSetCommand: to decide which operations may have more than one
// positional, and to pass them to Manage.
const QStringList ManageOperations = {QStringLiteral("register"), QStringLiteral("configure"), QStringLiteral("test"),
                                      QStringLiteral("freeze"),   QStringLiteral("unfreeze"),  QStringLiteral("unregister"),
                                      QStringLiteral("delete"),   QStringLiteral("upgrade"),   QStringLiteral("save-config"),
                                      QStringLiteral("load-config")};

} // namespace

// Only the first argument counts; --account-set further back does not select this command.
bool IsAccountSetCommand(const QStringList& arguments)
{
    return !arguments.isEmpty() && arguments.first() == u"--account-set";
}

int RunAccountSetCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    // Has to come first, since the parser below knows only the options added here and would reject
    // others.
    if (IsDesignAccountSetCommand(arguments))
        return RunDesignAccountSetCommand(arguments, out, err);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("operation"), QString());
    // Declared without a value, so in "--account-set create" the word create becomes the first
    // positional argument.
    parser.addOption({QStringLiteral("account-set"), QString()});
    parser.addOption({QStringLiteral("code"), QString(), QStringLiteral("code")});
    parser.addOption({QStringLiteral("desc"), QString(), QStringLiteral("text")});
    parser.addOption({QStringLiteral("name"), QString(), QStringLiteral("name")});
    parser.addOption({QStringLiteral("type"), QString(), QStringLiteral("type")});
    parser.addOption({QStringLiteral("server"), QString(), QStringLiteral("host")});
    parser.addOption({QStringLiteral("user"), QString(), QStringLiteral("role")});
    parser.addOption({QStringLiteral("password-stdin"), QString()});
    parser.addOption({QStringLiteral("restore"), QString(), QStringLiteral("file")});
    parser.addOption({QStringLiteral("level"), QString(), QStringLiteral("level")});
    parser.addOption({QStringLiteral("file"), QString(), QStringLiteral("file")});
    parser.addOption({QStringLiteral("system-login"), QString()});
    parser.addOption({QStringLiteral("yes"), QString()});
    // The parser skips the first entry as the program name, so one is put in front. parse() is
    // used because process() would end the program itself on an error.
    if (!parser.parse(QStringList{QStringLiteral("tallyhost")} + arguments))
        return UsageError(err, parser.errorText());
    const QStringList operation = parser.positionalArguments();
    // A single unknown word passes this check and gets its own message at the end of the dispatch.
    if (operation.isEmpty() || (operation.size() != 1 && !ManageOperations.contains(operation.first())))
        return UsageError(err, {});

    try {
        // Inside the try, so a platform error while loading the settings or building the core is
        // also reported with exit code 1.
        ServiceCore core(ServerSettings::Load());
        if (operation.first() == u"list")
            return List(core, out);
        // Create treats an empty file name as no restore, so a blank --restore must stop here or a
        // new set would be created without the backup.
        if (operation.first() == u"create" && parser.isSet(QStringLiteral("restore"))
            && parser.value(QStringLiteral("restore")).trimmed().isEmpty())
            return UsageError(err, QStringLiteral("必须输入恢复账套文件。"));
        if (operation.first() == u"create")
            return Create(core, parser, out);
        if (operation.first() == u"backup")
            return Backup(core, parser, out, err);
        if (ManageOperations.contains(operation.first()))
            return Manage(core, operation.first(), parser, out, err);
        return UsageError(err, QStringLiteral("未知的账套操作：") + operation.first());
    } catch (const platform::Error& e) {
        err << e.Message() << Qt::endl;
        return 1;
    }
}
