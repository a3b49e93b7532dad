#include "server/host/DesignCommand.h"

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "server/core/accountsets/AccountSetBackup.h"
#include "server/core/AccountSetManager.h"
#include "server/core/ProviderDefinitions.h"
#include "server/core/accountsets/SchemaScripts.h"
#include "server/core/settings/ServerSettings.h"
#include "server/core/ServiceCore.h"
#include "server/core/accountsets/SetupData.h"
#include "server/core/accountsets/SetupTemplates.h"
#include "server/sysdb/SystemData.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>
#include <optional>

using platform::Variant;

namespace {

const QStringList DesignOperations = {QStringLiteral("recreate-routines"), QStringLiteral("scripts"),
                                      QStringLiteral("stored-data"), QStringLiteral("templates")};

// Options of either command line that take a value.
const QStringList ValueOptions = {QStringLiteral("code"),  QStringLiteral("desc"),  QStringLiteral("name"),
                                  QStringLiteral("type"),  QStringLiteral("server"), QStringLiteral("user"),
                                  QStringLiteral("restore"), QStringLiteral("level"), QStringLiteral("file"),
                                  QStringLiteral("kind"),  QStringLiteral("template"), QStringLiteral("what"),
                                  QStringLiteral("filter")};

int UsageError(QTextStream& err, const QString& message)
{
    if (!message.isEmpty())
        err << message << u'\n';
    err << QStringLiteral("用法：") << DesignCommandUsage().trimmed() << Qt::endl;
    return 2;
}

// The first argument after the command's own that is neither an option nor
// an option's value.
QString FirstOperand(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a.startsWith(u'-')) {
            const QString option = a.mid(a.startsWith(u"--") ? 2 : 1);
            if (!option.contains(u'=') && ValueOptions.contains(option))
                ++i;
            continue;
        }
        return a;
    }
    return {};
}

QCommandLineParser* NewParser(const QString& command)
{
    auto* parser = new QCommandLineParser;
    parser->addPositionalArgument(QStringLiteral("operation"), QString());
    parser->addOption({command, QString()});
    return parser;
}

void AddValueOption(QCommandLineParser& parser, const char* name)
{
    parser.addOption({QLatin1String(name), QString(), QStringLiteral("value")});
}

auto Printer(QTextStream& out)
{
    return [&out](const QString& step) { out << step << Qt::endl; };
}

// The listed set's database, opened.
std::unique_ptr<platform::sql::Connection> OpenAccountSet(ServiceCore& core, const QString& name)
{
    if (!core.FindAccountSet(name))
        throw platform::DataError(QStringLiteral("账套列表中没有数据库实体“%1”。").arg(name));
    const std::optional<platform::sql::ConnectionDescriptor> descriptor = core.GetConnectionString(name);
    if (!descriptor)
        throw platform::DataError(QStringLiteral("账套“%1”没有可连接的数据库。").arg(name));
    return platform::sql::Connection::Open(*descriptor);
}

int Scripts(ServiceCore& core, const QString& name, QTextStream& out)
{
    std::unique_ptr<platform::sql::Connection> systemDb = core.OpenSystemDatabase();
    std::unique_ptr<platform::sql::Connection> accountSet = OpenAccountSet(core, name);
    const SchemaScripts::Generated generated = SchemaScripts::GenerateTableScripts(*systemDb, *accountSet, Printer(out));
    out << QStringLiteral("已产生 %1 个数据表的脚本。").arg(generated.tables.size()) << Qt::endl;
    if (!generated.listed.isEmpty())
        out << QStringLiteral("加入数据表清单：") << generated.listed.join(QStringLiteral("、")) << Qt::endl;
    if (!generated.unlisted.isEmpty())
        out << QStringLiteral("移出数据表清单：") << generated.unlisted.join(QStringLiteral("、")) << Qt::endl;
    return 0;
}

int StoredData(ServiceCore& core, const QString& name, const QCommandLineParser& parser, QTextStream& out,
               QTextStream& err)
{
    bool ok = false;
    const int dataID = parser.value(QStringLiteral("kind")).trimmed().toInt(&ok);
    if (!ok)
        return UsageError(err, QStringLiteral("数据类别（--kind）应为 T0000194 中的 DataID（整数）。"));
    const std::optional<AccountSetBackup::Level> level = AccountSetBackup::ParseLevel(parser.value(QStringLiteral("level")));
    if (!level)
        return UsageError(err, QStringLiteral("数据级别（--level）应为 init、base 或 full。"));
    std::unique_ptr<platform::sql::Connection> systemDb = core.OpenSystemDatabase();
    std::unique_ptr<platform::sql::Connection> accountSet = OpenAccountSet(core, name);
    const int tables = SetupData::GenerateStoredData(*systemDb, *accountSet, dataID, *level, Printer(out));
    out << QStringLiteral("已产生系统数据：类别 %1，%2 个数据表。").arg(dataID).arg(tables) << Qt::endl;
    return 0;
}

int Templates(ServiceCore& core, const QString& name, const QCommandLineParser& parser, QTextStream& out,
              QTextStream& err)
{
    const QString what = parser.value(QStringLiteral("what")).trimmed().toLower();
    const QString code = parser.value(QStringLiteral("template")).trimmed();
    static const QStringList withTemplate = {QStringLiteral("accounts"), QStringLiteral("reports"), QStringLiteral("cashflow")};
    if (!withTemplate.contains(what) && what != u"t0000050" && what != u"keycolumns")
        return UsageError(err, QStringLiteral("更新内容（--what）应为 accounts、reports、cashflow、t0000050 或 keycolumns。"));
    if (withTemplate.contains(what) && code.isEmpty())
        return UsageError(err, QStringLiteral("必须用 --template 指定科目模板代码。"));

    std::unique_ptr<platform::sql::Connection> systemDb = core.OpenSystemDatabase();
    std::unique_ptr<platform::sql::Connection> accountSet = OpenAccountSet(core, name);
    if (what == u"accounts") {
        SetupTemplates::StoreChartOfAccounts(*systemDb, *accountSet, code);
        out << QStringLiteral("已更新模板“%1”的科目数据。").arg(code) << Qt::endl;
    } else if (what == u"reports") {
        SetupTemplates::StoreReportTemplates(*systemDb, *accountSet, code);
        out << QStringLiteral("已更新模板“%1”的报表数据。").arg(code) << Qt::endl;
    } else if (what == u"cashflow") {
        SetupTemplates::StoreCashFlowItems(*systemDb, *accountSet, code);
        out << QStringLiteral("已更新模板“%1”的现金流量表。").arg(code) << Qt::endl;
    } else if (what == u"t0000050") {
        SetupTemplates::StoreObjectTypeTemplate(*systemDb, *accountSet);
        out << QStringLiteral("已更新 T0000050 的模板数据。") << Qt::endl;
    } else {
        const int changed = SetupTemplates::UpdateEntityKeyColumns(*accountSet);
        out << QStringLiteral("已更新 %1 个编号表的关键字段。").arg(changed) << Qt::endl;
    }
    return 0;
}

// ---- providers

std::optional<ProviderDefinitions::Key> ParseKey(const QString& text)
{
    const qsizetype at = text.indexOf(u'_');
    if (at <= 0 || at == text.size() - 1)
        return std::nullopt;
    return ProviderDefinitions::Key{text.left(at), text.mid(at + 1)};
}

// The stored definition of key with its update tables; nullopt when none.
std::optional<ProviderDefinitions::Definition> Stored(platform::sql::Connection& systemDb, const ProviderDefinitions::Key& key)
{
    // The list is ordered by SqlTag, so the exact tag comes before the
    // longer ones its prefix filter also finds.
    const QList<ProviderDefinitions::Definition> candidates = ProviderDefinitions::LoadDefinitions(systemDb, key.SqlTag);
    for (const ProviderDefinitions::Definition& d : candidates)
        if (d.SysTag == key.SysTag && d.SqlTag == key.SqlTag)
            return d;
    // Rare: more than a list's worth of tags match the prefix filter before
    // this one; refuse rather than take the row for missing.
    if (systemDb.QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000120 WHERE SysTag = ? AND SqlTag = ?"),
                            {Variant(key.SysTag), Variant(key.SqlTag)})
            .ToInt()
        > 0)
        throw platform::DataError(QStringLiteral("无法读取供应源“%1_%2”。").arg(key.SysTag, key.SqlTag));
    return std::nullopt;
}

void Show(const ProviderDefinitions::Definition& d, const QList<ProviderDefinitions::UpdateTable>& updates, QTextStream& out)
{
    out << "-- SysTag: " << d.SysTag << '\n' << "-- SqlTag: " << d.SqlTag << '\n';
    if (!d.GroupTag1.isEmpty())
        out << "-- GroupTag1: " << d.GroupTag1 << '\n';
    if (d.StoredProc)
        out << "-- StoredProc: true\n";
    if (!d.StoredProcName.isEmpty())
        out << "-- StoredProcName: " << d.StoredProcName << '\n';
    if (d.InitTag)
        out << "-- InitTag: true\n";
    if (!d.DocTag.isEmpty())
        out << "-- DocTag: " << d.DocTag << '\n';
    if (d.EventNo)
        out << "-- EventNo: " << *d.EventNo << '\n';
    if (!d.RightRead.isEmpty()) {
        out << "-- rights: ";
        if (!d.RightTypes.isEmpty())
            out << QString(d.RightTypes).replace(u',', QStringLiteral(", ")) << " | ";
        out << d.RightRead << '\n';
    }
    if (d.BillRole.startsWith(QLatin1String("lines:")))
        out << "-- bill: lines " << d.BillRole.mid(6) << '\n';
    else if (d.BillRole == QLatin1String("header:fixed"))
        out << "-- bill: header fixed-state\n";
    else if (!d.BillRole.isEmpty())
        out << "-- bill: " << d.BillRole << '\n';
    if (!d.ReadTables.isEmpty())
        out << "-- reads: " << QString(d.ReadTables).replace(u',', QStringLiteral(", ")) << '\n';
    if (!d.WriteTables.isEmpty())
        out << "-- writes: " << QString(d.WriteTables).replace(u',', QStringLiteral(", ")) << '\n';
    for (const ProviderDefinitions::UpdateTable& u : updates) {
        out << "-- update: TableName=" << u.TableName << " | UpdateMode=" << u.UpdateMode;
        if (!u.UpdateFieldList.isEmpty())
            out << " | UpdateFieldList=" << u.UpdateFieldList;
        if (!u.KeyFieldList.isEmpty())
            out << " | KeyFieldList=" << u.KeyFieldList;
        out << '\n';
    }
    out << '\n';
    if (!d.SqlSelect.isEmpty())
        out << d.SqlSelect << '\n';
    // The columns the source format does not carry, for reading only.
    const std::pair<const char*, QString> others[] = {
        {"FixWhere", d.FixWhere},   {"DefWhere", d.DefWhere},   {"RightWhere", d.RightWhere},
        {"OrderBy", d.OrderBy},     {"GroupTag2", d.GroupTag2}, {"GroupTag3", d.GroupTag3},
        {"DocSort", d.DocSort},     {"FieldsTag", d.FieldsTag}, {"SqlVer", d.SqlVer},
        {"Remark", d.Remark}};
    bool first = true;
    for (const auto& [field, value] : others) {
        if (value.isEmpty())
            continue;
        if (first)
            out << QStringLiteral("\n-- 以下各项不属于供应源文件格式：\n");
        first = false;
        out << "--   " << field << " = " << QString(value).replace(u'\n', u' ') << '\n';
    }
    out.flush();
}

// Reads one provider source with the system data reader: the file is
// placed as <temporary>/sql/providers/<its name> so the reader's rules of
// place and name hold, and its messages name the file as given.
SystemData::ProviderDef ReadProviderFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw platform::IoError(QStringLiteral("找不到供应源文件“%1”。").arg(path));
    if (info.suffix() != u"sql")
        throw platform::FormatError(QStringLiteral("供应源文件应命名为 SysTag_SqlTag.sql：%1").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::IoError(QStringLiteral("读取供应源文件“%1”失败：%2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();

    QTemporaryDir dir;
    const QString relative = QStringLiteral("sql/providers/") + info.fileName();
    QFile copy(dir.filePath(relative));
    if (!dir.isValid() || !QDir(dir.path()).mkpath(QStringLiteral("sql/providers")) || !copy.open(QIODevice::WriteOnly)
        || copy.write(bytes) != bytes.size() || !copy.flush())
        throw platform::IoError(QStringLiteral("读取供应源文件“%1”失败：%2").arg(path, copy.errorString()));
    copy.close();
    try {
        return SystemData::ReadSource(dir.path(), relative).provider;
    } catch (const platform::Error& e) {
        QString message = e.Message();
        if (message.startsWith(relative))
            message.replace(0, relative.size(), QDir::toNativeSeparators(path));
        throw platform::FormatError(QStringLiteral("供应源文件格式错误：") + message);
    }
}

int Save(platform::sql::Connection& systemDb, const QString& path, QTextStream& out)
{
    const SystemData::ProviderDef source = ReadProviderFile(path);
    const ProviderDefinitions::Key key{source.SysTag, source.SqlTag};
    const std::optional<ProviderDefinitions::Definition> stored = Stored(systemDb, key);

    // Columns the format does not carry keep their stored values.
    ProviderDefinitions::Definition d = stored.value_or(ProviderDefinitions::Definition{});
    d.SysTag = source.SysTag;
    d.SqlTag = source.SqlTag;
    d.GroupTag1 = source.GroupTag1;
    d.StoredProc = source.StoredProc;
    d.StoredProcName = source.StoredProcName;
    d.SqlSelect = source.SqlSelect;
    d.InitTag = source.InitTag;
    d.DocTag = source.DocTag;
    d.EventNo = source.EventNo;
    d.RightTypes = source.RightTypesText();
    d.RightRead = source.RightReadText();
    d.ReadTables = source.ReadTables.join(u',');
    d.WriteTables = source.WriteTables.join(u',');
    d.BillRole = source.BillRole;

    QList<ProviderDefinitions::UpdateTable> updates;
    const QList<ProviderDefinitions::UpdateTable> before =
        stored ? ProviderDefinitions::LoadUpdateTables(systemDb, key) : QList<ProviderDefinitions::UpdateTable>{};
    for (const SystemData::UpdateTableDef& u : source.UpdateTables) {
        ProviderDefinitions::UpdateTable t;
        t.TableName = u.TableName;
        t.UpdateMode = u.UpdateMode;
        t.UpdateFieldList = u.UpdateFieldList;
        t.KeyFieldList = u.KeyFieldList;
        for (const ProviderDefinitions::UpdateTable& b : before)
            if (b.TableName == t.TableName) {
                t.Description = b.Description;
                break;
            }
        updates.append(t);
    }
    ProviderDefinitions::SaveDefinition(systemDb, stored ? std::optional(key) : std::nullopt, d, updates);
    out << (stored ? QStringLiteral("已更新供应源 ") : QStringLiteral("已添加供应源 ")) << key.SysTag << u'_' << key.SqlTag
        << QStringLiteral("（更新表 %1 个）。").arg(updates.size()) << Qt::endl;
    return 0;
}

} // namespace

QString DesignCommandUsage()
{
    return QStringLiteral(
        "      tallyhost --account-set recreate-routines --name 数据库名称 [--strip-encryption]\n"
        "      tallyhost --account-set scripts --name 参照账套数据库名称\n"
        "      tallyhost --account-set stored-data --name 参照账套数据库名称 --kind 数据类别 --level init|base|full\n"
        "      tallyhost --account-set templates --name 参照账套数据库名称\n"
        "                --what accounts|reports|cashflow|t0000050|keycolumns [--template 科目模板代码]\n"
        "      tallyhost --providers list [--filter 文本] [--sql] [--init]\n"
        "      tallyhost --providers show SysTag_SqlTag\n"
        "      tallyhost --providers save 供应源文件\n"
        "      tallyhost --providers delete SysTag_SqlTag --yes\n");
}

bool IsDesignAccountSetCommand(const QStringList& arguments)
{
    return !arguments.isEmpty() && arguments.first() == u"--account-set" && DesignOperations.contains(FirstOperand(arguments));
}

int RunDesignAccountSetCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    std::unique_ptr<QCommandLineParser> parser(NewParser(QStringLiteral("account-set")));
    for (const char* option : {"name", "kind", "level", "template", "what"})
        AddValueOption(*parser, option);
    parser->addOption({QStringLiteral("strip-encryption"), QString()});
    if (!parser->parse(QStringList{QStringLiteral("tallyhost")} + arguments))
        return UsageError(err, parser->errorText());
    const QStringList positional = parser->positionalArguments();
    if (positional.size() != 1)
        return UsageError(err, {});
    const QString operation = positional.first();
    const QString name = parser->value(QStringLiteral("name")).trimmed();
    if (name.isEmpty())
        return UsageError(err, QStringLiteral("必须用 --name 指定账套的数据库名称。"));

    try {
        ServiceCore core(ServerSettings::Load());
        core.LoadSystemData();
        if (operation == u"recreate-routines") {
            std::unique_ptr<platform::sql::Connection> systemDb = core.OpenSystemDatabase();
            AccountSetManager manager(*systemDb, core.Settings(), &core);
            out << manager.RecreateRoutines(name, parser->isSet(QStringLiteral("strip-encryption")), Printer(out))
                << Qt::endl;
            return 0;
        }
        if (operation == u"scripts")
            return Scripts(core, name, out);
        if (operation == u"stored-data")
            return StoredData(core, name, *parser, out, err);
        return Templates(core, name, *parser, out, err);
    } catch (const platform::Error& e) {
        err << e.Message() << Qt::endl;
        return 1;
    }
}

bool IsProvidersCommand(const QStringList& arguments)
{
    return !arguments.isEmpty() && arguments.first() == u"--providers";
}

int RunProvidersCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    std::unique_ptr<QCommandLineParser> parser(NewParser(QStringLiteral("providers")));
    AddValueOption(*parser, "filter");
    parser->addOption({QStringLiteral("sql"), QString()});
    parser->addOption({QStringLiteral("init"), QString()});
    parser->addOption({QStringLiteral("yes"), QString()});
    if (!parser->parse(QStringList{QStringLiteral("tallyhost")} + arguments))
        return UsageError(err, parser->errorText());
    const QStringList positional = parser->positionalArguments();
    const QString operation = positional.value(0);
    if (operation == u"list" ? positional.size() != 1
                             : (operation != u"show" && operation != u"save" && operation != u"delete") || positional.size() != 2)
        return UsageError(err, {});
    std::optional<ProviderDefinitions::Key> key;
    if (operation == u"show" || operation == u"delete") {
        key = ParseKey(positional[1].trimmed());
        if (!key)
            return UsageError(err, QStringLiteral("供应源应写作 SysTag_SqlTag：") + positional[1]);
    }
    if (operation == u"delete" && !parser->isSet(QStringLiteral("yes")))
        return UsageError(err, QStringLiteral("是否删除供应源“%1”？确认删除请加上 --yes。").arg(positional[1].trimmed()));

    try {
        ServiceCore core(ServerSettings::Load());
        core.LoadSystemData();
        std::unique_ptr<platform::sql::Connection> systemDb = core.OpenSystemDatabase();
        if (operation == u"list") {
            const QList<ProviderDefinitions::Definition> list = ProviderDefinitions::LoadDefinitions(
                *systemDb, parser->value(QStringLiteral("filter")), parser->isSet(QStringLiteral("sql")),
                parser->isSet(QStringLiteral("init")));
            for (const ProviderDefinitions::Definition& d : list)
                out << d.SysTag << u'_' << d.SqlTag << u'\t' << d.GroupTag1 << u'\t' << d.Remark << u'\n';
            out << ProviderDefinitions::CountCaption(int(list.size())) << Qt::endl;
            return 0;
        }
        if (operation == u"save")
            return Save(*systemDb, positional[1], out);
        const std::optional<ProviderDefinitions::Definition> stored = Stored(*systemDb, *key);
        if (!stored) {
            err << QStringLiteral("没有供应源“%1_%2”。").arg(key->SysTag, key->SqlTag) << Qt::endl;
            return 1;
        }
        if (operation == u"show") {
            Show(*stored, ProviderDefinitions::LoadUpdateTables(*systemDb, *key), out);
            return 0;
        }
        ProviderDefinitions::DeleteDefinition(*systemDb, *key);
        out << QStringLiteral("已删除供应源 ") << key->SysTag << u'_' << key->SqlTag << Qt::endl;
        return 0;
    } catch (const platform::Error& e) {
        err << e.Message() << Qt::endl;
        return 1;
    }
}
