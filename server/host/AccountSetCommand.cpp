#include "server/host/AccountSetCommand.h"

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "server/core/AccountSetBackup.h"
#include "server/core/AccountSetCreation.h"
#include "server/core/ServerSettings.h"
#include "server/core/ServiceCore.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

#include <cstdio>

namespace {

const QString Usage = QStringLiteral(
    "用法：tallyhost --account-set list\n"
    "      tallyhost --account-set create --code 账套号 --desc 账套名称 [--name 数据库名称]\n"
    "                [--type SQLITE|PGSQL] [--server 数据库服务器] [--user 登录用户] [--password-stdin]\n"
    "                [--restore 账套备份文件]\n"
    "      tallyhost --account-set backup --name 数据库名称 --level init|base|full [--file 备份文件]");

int UsageError(QTextStream& err, const QString& message)
{
    if (!message.isEmpty())
        err << message << u'\n';
    err << Usage << Qt::endl;
    return 2;
}

QString ReadPasswordLine()
{
    QTextStream in(stdin);
    return in.readLine();
}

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
    if (row.DBName.isEmpty())
        row.DBName = AccountSetCreation::DefaultDatabaseName();
    row.DBType = parser.isSet(QStringLiteral("type")) ? parser.value(QStringLiteral("type")).trimmed().toUpper()
                                                      : QStringLiteral("SQLITE");
    row.ServerName = parser.value(QStringLiteral("server")).trimmed();
    row.DBUser = parser.value(QStringLiteral("user")).trimmed();
    row.SysLogin = row.DBUser.isEmpty();
    const QString password = parser.isSet(QStringLiteral("password-stdin")) ? ReadPasswordLine() : QString();

    core.LoadSystemData();
    std::unique_ptr<platform::sql::Connection> systemDb = core.OpenSystemDatabase();
    const AccountSetRow created = AccountSetCreation::CreateAccountSet(
        *systemDb, row, password, core.Settings(), [&out](const QString& step) { out << step << Qt::endl; },
        parser.value(QStringLiteral("restore")).trimmed());
    core.ReloadAccountSets();
    out << QStringLiteral("账套［") << created.DBDesc << QStringLiteral("］创建成功：") << created.DBName << Qt::endl;
    return 0;
}

int Backup(ServiceCore& core, const QCommandLineParser& parser, QTextStream& out, QTextStream& err)
{
    const QString name = parser.value(QStringLiteral("name")).trimmed();
    if (name.isEmpty())
        return UsageError(err, QStringLiteral("必须指定要备份的账套（--name）。"));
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
    if (file.isEmpty())
        file = QDir::current().filePath(AccountSetBackup::ProposedFileName(row->DBDesc));
    const std::optional<platform::sql::ConnectionDescriptor> descriptor = core.GetConnectionString(row->DBName);
    if (!descriptor) {
        err << QStringLiteral("账套“%1”没有可连接的数据库。").arg(name) << Qt::endl;
        return 1;
    }
    std::unique_ptr<platform::sql::Connection> systemDb = core.OpenSystemDatabase();
    std::unique_ptr<platform::sql::Connection> accountSet;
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

} // namespace

bool IsAccountSetCommand(const QStringList& arguments)
{
    return !arguments.isEmpty() && arguments.first() == u"--account-set";
}

int RunAccountSetCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("operation"), QString());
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
    if (!parser.parse(QStringList{QStringLiteral("tallyhost")} + arguments))
        return UsageError(err, parser.errorText());
    const QStringList operation = parser.positionalArguments();
    if (operation.size() != 1)
        return UsageError(err, {});

    try {
        ServiceCore core(ServerSettings::Load());
        if (operation.first() == u"list")
            return List(core, out);
        if (operation.first() == u"create" && parser.isSet(QStringLiteral("restore"))
            && parser.value(QStringLiteral("restore")).trimmed().isEmpty())
            return UsageError(err, QStringLiteral("必须输入恢复账套文件。"));
        if (operation.first() == u"create")
            return Create(core, parser, out);
        if (operation.first() == u"backup")
            return Backup(core, parser, out, err);
        return UsageError(err, QStringLiteral("未知的账套操作：") + operation.first());
    } catch (const platform::Error& e) {
        err << e.Message() << Qt::endl;
        return 1;
    }
}
