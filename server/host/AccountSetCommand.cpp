#include "server/host/AccountSetCommand.h"

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "server/core/AccountSetCreation.h"
#include "server/core/ServerSettings.h"
#include "server/core/ServiceCore.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <cstdio>

namespace {

const QString Usage = QStringLiteral(
    "用法：tallyhost --account-set list\n"
    "      tallyhost --account-set create --code 账套号 --desc 账套名称 [--name 数据库名称]\n"
    "                [--type SQLITE|PGSQL] [--server 数据库服务器] [--user 登录用户] [--password-stdin]");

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
        *systemDb, row, password, core.Settings(), [&out](const QString& step) { out << step << Qt::endl; });
    core.ReloadAccountSets();
    out << QStringLiteral("账套［") << created.DBDesc << QStringLiteral("］创建成功：") << created.DBName << Qt::endl;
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
    if (!parser.parse(QStringList{QStringLiteral("tallyhost")} + arguments))
        return UsageError(err, parser.errorText());
    const QStringList operation = parser.positionalArguments();
    if (operation.size() != 1)
        return UsageError(err, {});

    try {
        ServiceCore core(ServerSettings::Load());
        if (operation.first() == u"list")
            return List(core, out);
        if (operation.first() == u"create")
            return Create(core, parser, out);
        return UsageError(err, QStringLiteral("未知的账套操作：") + operation.first());
    } catch (const platform::Error& e) {
        err << e.Message() << Qt::endl;
        return 1;
    }
}
