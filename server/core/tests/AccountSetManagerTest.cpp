// Administration of the account-set list: register, configure, test,
// freeze, unregister, delete, upgrade and the configuration file, on SQLite
// files and on PostgreSQL.

#include "server/core/AccountSetManager.h"

#include "platform/core/Errors.h"
#include "platform/data/DataPacket.h"
#include "platform/sql/Connection.h"
#include "server/core/accountsets/AccountSetCreation.h"
#include "server/core/settings/QXEncrypt.h"
#include "server/core/settings/ServerSettings.h"
#include "server/core/ServiceCore.h"
#include "server/sysdb/SystemData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sql = platform::sql;
using platform::Variant;

namespace {

// Compared character by character, full-width punctuation included, so a change of wording in the
// manager has to be repeated here.
const QString ConnectFailed = QStringLiteral("连接账套失败，请检查网络连接是否正常或数据库是否启动。");
const QString Invalid = QStringLiteral("指定的恢复账套配置文件无效。");

// The smallest row that passes the manager's field checks. SysLogin is true, so no database user
// is asked for, and DBVer stays empty.
AccountSetRow SqliteRow(const QString& name, const QString& code = QStringLiteral("001"),
                        const QString& desc = QStringLiteral("演示账套"))
{
    AccountSetRow row;
    row.DBCode = code;
    row.DBDesc = desc;
    row.DBName = name;
    row.DBType = QStringLiteral("SQLITE");
    row.SysLogin = true;
    return row;
}

// A server core over a system database in a temporary folder.
class Manager : public ::testing::Test {
protected:
    // The order matters: the data folder must exist before databases are made in it, and the
    // manager works on the open system database and the core, so it is built last.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ServerSettings settings;
        settings.CommonAppData = dir.path();
        settings.DataPath = dir.filePath(QStringLiteral("data"));
        ASSERT_TRUE(QDir().mkpath(settings.DataPath));
        core = std::make_unique<ServiceCore>(settings);
        systemDb = core->OpenSystemDatabase();
        manager = std::make_unique<AccountSetManager>(*systemDb, core->Settings(), core.get());
    }

    // A new SQLite account set in the list.
    AccountSetRow Create(const QString& name)
    {
        // Makes the database file and its list row together, whereas Register lists a database
        // that already exists.
        return AccountSetCreation::CreateAccountSet(*systemDb, SqliteRow(name), {}, core->Settings());
    }

    // An SQLite account set lives in the data folder as its DBName plus ".db".
    QString File(const QString& name) { return QDir(core->Settings().DataPath).filePath(name + QStringLiteral(".db")); }
    int ListRows() { return systemDb->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000140")).ToInt(); }
    // The column name is pasted into the SQL because a placeholder cannot stand for an identifier,
    // so pass only fixed names; the DBName is bound as a value.
    QString ListValue(const QString& column, const QString& name)
    {
        return systemDb->QueryValue(QStringLiteral("SELECT %1 FROM T0000140 WHERE DBName = ?").arg(column), {name}).ToString();
    }

    // Returns the message of the platform error that the operation throws, or an empty text when
    // it succeeds. Exceptions of other types pass through and fail the test.
    template <typename F>
    static QString Failure(F&& operation)
    {
        try {
            operation();
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return {};
    }

    // Members are destroyed in reverse order: the manager goes before the connection and the core
    // it uses, and the folder is removed last, after the connection to the database in it is
    // closed.
    QTemporaryDir dir;
    std::unique_ptr<ServiceCore> core;
    std::unique_ptr<sql::Connection> systemDb;
    std::unique_ptr<AccountSetManager> manager;
};

TEST_F(Manager, RegisterChecksInOrderTestsTheFileAndAddsTheRow)
{
    // Creating and then unregistering leaves a complete account set on disk that is not listed,
    // which is what Register needs to start from.
    Create(QStringLiteral("kept"));
    manager->Unregister(QStringLiteral("kept"));
    EXPECT_EQ(ListRows(), 0);
    EXPECT_TRUE(QFile::exists(File(QStringLiteral("kept")))) << "unregister keeps the database";
    EXPECT_FALSE(core->FindAccountSet(QStringLiteral("kept")));

    struct Case {
        AccountSetRow row;
        QString message;
    };
    AccountSetRow noUser = SqliteRow(QStringLiteral("kept"));
    noUser.DBType = QStringLiteral("PGSQL");
    noUser.SysLogin = false;
    // Copied from noUser with the user filled in, so it passes that check and stops at the next
    // one, the missing server.
    AccountSetRow noServer = noUser;
    noServer.DBUser = QStringLiteral("role");
    AccountSetRow mssql = SqliteRow(QStringLiteral("kept"));
    mssql.DBType = QStringLiteral("MSSQL");
    // The rows follow the order of the checks. The first row is blank in code, name and database
    // alike, yet only the code is reported. Text made of spaces counts as blank. The last row
    // passes the field checks and fails at the connection test.
    const Case cases[] = {
        {SqliteRow(QStringLiteral(" "), QStringLiteral(" "), QString()), QStringLiteral("必须输入账套号。")},
        {SqliteRow(QString(), QStringLiteral("1"), QStringLiteral("  ")), QStringLiteral("必须输入账套名称。")},
        {SqliteRow(QStringLiteral("  ")), QStringLiteral("必须输入数据库实体。")},
        {noUser, QStringLiteral("必须输入 SQL Server 的登录用户。")},
        {noServer, QStringLiteral("必须输入数据库服务器。")},
        {SqliteRow(QStringLiteral("missing")), ConnectFailed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Failure([&] { manager->Register(c.row, {}); }), c.message) << c.message.toStdString();
    EXPECT_TRUE(Failure([&] { manager->Register(mssql, {}); }).contains(u"MSSQL"));
    // SQLite by default creates a missing file when it is opened, so a plain open in the
    // connection test would leave an empty database behind.
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("missing")))) << "the test creates no file";

    QFile junk(File(QStringLiteral("junk")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // SQLite reads the file header on first access rather than on opening, so the connection test
    // has to read something to notice that this is no database.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_EQ(Failure([&] { manager->Register(SqliteRow(QStringLiteral("junk")), {}); }), ConnectFailed);
    EXPECT_EQ(ListRows(), 0);

    // A database without the version table, or with it empty, is no account set.
    {
        // The inner scope closes this connection before Register opens the same file.
        sql::ConnectionDescriptor d;
        d.database = File(QStringLiteral("bare"));
        auto bare = sql::Connection::Open(d);
        bare->Execute(QStringLiteral("CREATE TABLE T0000999 (ID int)"));
    }
    const QString notAccountSet =
        QStringLiteral("数据库“bare”中没有账套数据（缺少版本表 T0000000 或其中的版本记录），不是可用的账套。");
    EXPECT_EQ(Failure([&] { manager->Register(SqliteRow(QStringLiteral("bare")), {}); }), notAccountSet);
    {
        sql::ConnectionDescriptor d;
        d.database = File(QStringLiteral("bare"));
        auto bare = sql::Connection::Open(d);
        // Now the version table exists but holds no row, and the message must stay the same.
        bare->Execute(QStringLiteral("CREATE TABLE T0000000 (ID int, DBVer varchar(20))"));
    }
    EXPECT_EQ(Failure([&] { manager->Register(SqliteRow(QStringLiteral("bare")), {}); }), notAccountSet);
    EXPECT_EQ(ListRows(), 0);

    // The blanks around the name are trimmed. The password is not kept for a row with SysLogin:
    // the stored text decodes to an empty one below.
    const AccountSetRow stored = manager->Register(SqliteRow(QStringLiteral(" kept "), QStringLiteral("002")), QStringLiteral("ignored"));
    EXPECT_EQ(stored.DBName, QStringLiteral("kept"));
    EXPECT_EQ(ListValue(QStringLiteral("DBCode"), QStringLiteral("kept")), QStringLiteral("002"));
    EXPECT_EQ(ListValue(QStringLiteral("Creater"), QStringLiteral("kept")), QStringLiteral("Administrator"));
    // Register does not copy the version of the database into the list. The empty DBVer counts as
    // older than any version, so the set is offered for upgrade.
    EXPECT_EQ(ListValue(QStringLiteral("DBVer"), QStringLiteral("kept")), QString());
    EXPECT_EQ(QXEncrypt::DecodeStoredText(ListValue(QStringLiteral("DBPassword"), QStringLiteral("kept"))), QString());
    ASSERT_TRUE(core->FindAccountSet(QStringLiteral("kept"))) << "the core's list is read again";
    EXPECT_TRUE(AccountSetManager::CanUpgrade(*core->FindAccountSet(QStringLiteral("kept")))) << "a registered set has no DBVer";

    // "KEPT" collides with "kept": database names are compared without regard to case.
    EXPECT_TRUE(Failure([&] { manager->Register(SqliteRow(QStringLiteral("KEPT")), {}); }).contains(u"已有数据库实体"));
    EXPECT_EQ(ListRows(), 1);
}

TEST_F(Manager, ConfigureTestFreeze)
{
    Create(QStringLiteral("first"));
    EXPECT_EQ(manager->TestConnection(QStringLiteral("first")), QStringLiteral("访问账套［演示账套］成功！"));

    // The changed settings are tested before the row changes.
    AccountSetRow moved = *manager->Find(QStringLiteral("first"));
    // No file of this name exists, so the test of the new settings fails and the row must still be
    // found under its old name.
    moved.DBName = QStringLiteral("elsewhere");
    EXPECT_EQ(Failure([&] { manager->Configure(QStringLiteral("first"), moved, std::nullopt); }), ConnectFailed);
    EXPECT_TRUE(manager->Find(QStringLiteral("first")));

    AccountSetRow renamed = *manager->Find(QStringLiteral("first"));
    renamed.DBDesc = QStringLiteral(" 新名称 ");
    renamed.DBCode = QStringLiteral("009");
    // Configure returns the row as stored, with the name trimmed. The core's list shows the change
    // at once, without a reload by the caller.
    const AccountSetRow stored = manager->Configure(QStringLiteral("first"), renamed, std::nullopt);
    EXPECT_EQ(stored.DBDesc, QStringLiteral("新名称"));
    EXPECT_EQ(stored.DBVer, AccountSetCreation::DatabaseVersion) << "the version stays";
    EXPECT_EQ(core->FindAccountSet(QStringLiteral("first"))->DBCode, QStringLiteral("009"));
    EXPECT_EQ(Failure([&] { manager->Configure(QStringLiteral("nothere"), renamed, std::nullopt); }),
              QStringLiteral("账套列表中没有数据库实体“nothere”。"));

    manager->SetValid(QStringLiteral("first"), false);
    EXPECT_FALSE(core->FindAccountSet(QStringLiteral("first"))->Valid);
    manager->SetValid(QStringLiteral("first"), true);
    EXPECT_TRUE(core->FindAccountSet(QStringLiteral("first"))->Valid);

    {
        sql::ConnectionDescriptor d;
        d.database = File(QStringLiteral("first"));
        // The temporary connection closes at the end of the statement, before TestConnection opens
        // the file. The database can still be opened but has lost its version row, which gives a
        // different message from the missing file further down.
        sql::Connection::Open(d)->Execute(QStringLiteral("DELETE FROM T0000000"));
    }
    EXPECT_EQ(Failure([&] { manager->TestConnection(QStringLiteral("first")); }),
              QStringLiteral("数据库“first”中没有账套数据（缺少版本表 T0000000 或其中的版本记录），不是可用的账套。"));

    ASSERT_TRUE(QFile::remove(File(QStringLiteral("first"))));
    EXPECT_EQ(Failure([&] { manager->TestConnection(QStringLiteral("first")); }),
              QStringLiteral("访问账套失败，请检查网络连接正常及数据库是否启动。"));
}

TEST_F(Manager, DeleteRemovesTheFilesThenTheRow)
{
    Create(QStringLiteral("gone"));
    // SQLite keeps these files beside a database, depending on the journal mode. They are made by
    // hand here so that Delete has all three to remove.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        QFile side(File(QStringLiteral("gone")) + QLatin1String(suffix));
        ASSERT_TRUE(side.open(QIODevice::WriteOnly));
    }
    // The questions are only supplied as texts. Delete asks nothing itself, as the direct calls
    // below show, so the caller must put them to the user first.
    EXPECT_EQ(AccountSetManager::DeleteQuestions(*manager->Find(QStringLiteral("gone"))),
              (QStringList{QStringLiteral("删除账套将同时删除数据库实体文件， 是否删除“演示账套”账套？"),
                           QStringLiteral("删除前需要备份账套，是否已完成对“演示账套”账套的备份？")}));

    // Not while someone works in it.
    TLoginData login;
    login.LoginID = QStringLiteral("L1");
    login.UserName = QStringLiteral("Administrator");
    // DBName ties the login to the account set; while it is online, Delete must refuse before
    // touching the file.
    login.DBName = QStringLiteral("gone");
    core->OnlineUsers().AddOnlineUser(login);
    EXPECT_TRUE(Failure([&] { manager->Delete(QStringLiteral("gone")); }).contains(u"还有用户在线"));
    EXPECT_TRUE(QFile::exists(File(QStringLiteral("gone"))));
    core->OnlineUsers().RemoveOnlineUser(QStringLiteral("L1"));

    manager->Delete(QStringLiteral("gone"));
    // Hidden files are listed too, so any side file or renamed remainder would show up here.
    EXPECT_EQ(QDir(core->Settings().DataPath).entryList(QDir::Files | QDir::Hidden), QStringList{});
    EXPECT_EQ(ListRows(), 0);
    EXPECT_FALSE(core->FindAccountSet(QStringLiteral("gone")));

    // A path that cannot be removed keeps the path and the row.
    Create(QStringLiteral("stuck"));
    ASSERT_TRUE(QFile::remove(File(QStringLiteral("stuck"))));
    // A non-empty folder in place of the database file cannot be removed by a plain file delete,
    // whatever rights the test runs with. The row must then stay, or the list would lose track of
    // what is left on disk.
    ASSERT_TRUE(QDir().mkpath(File(QStringLiteral("stuck")) + QStringLiteral("/inside")));
    EXPECT_TRUE(Failure([&] { manager->Delete(QStringLiteral("stuck")); }).startsWith(u"删除数据库文件"));
    EXPECT_TRUE(QFileInfo(File(QStringLiteral("stuck"))).isDir());
    EXPECT_EQ(ListRows(), 1);
}

// The account set's version row and a log the scripts write into, so the
// order they ran in can be read.
class Upgrade : public Manager {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since Create needs the system database and the core.
        Manager::SetUp();
        // A connection of the test's own to the account set, kept open beside the one the manager
        // uses. It shows what an upgrade has committed.
        db = sql::Connection::Open(*GetConnectionString(Create(QStringLiteral("old")), core->Settings()));
        // Seq numbers the rows as they are inserted, and Ran sorts by it, so the order of
        // execution can be read back.
        SystemData::RunStatements(*db, {QStringLiteral("CREATE TABLE TUpgradeLog (Seq int IDENTITY(1,1) NOT NULL PRIMARY KEY, "
                                                       "Ver nvarchar(20) NULL)")});
    }

    // Sets the version in the account set and in the list, as both are checked after an upgrade.
    // VerNo is emptied so that a value found there later must come from the upgrade. The list
    // update has no condition, which is enough while "old" is the only set.
    void SetVersion(const QString& version)
    {
        SystemData::RunStatements(*db, {QStringLiteral("UPDATE T0000000 SET DBVer = '%1', VerNo = NULL").arg(version)});
        systemDb->Execute(QStringLiteral("UPDATE T0000140 SET DBVer = ?"), {version});
    }

    // Queues a script in the system database. Without a text of its own, the script logs its
    // version in TUpgradeLog.
    void AddScript(const QString& version, const QString& text = {})
    {
        systemDb->Execute(QStringLiteral("INSERT INTO T0000198 (ObjVer, ObjComm) VALUES (?, ?)"),
                          {version, text.isEmpty() ? QStringLiteral("INSERT INTO TUpgradeLog (Ver) VALUES ('%1')").arg(version) : text});
    }

    QStringList Ran()
    {
        QStringList versions;
        auto rows = db->Query(QStringLiteral("SELECT Ver FROM TUpgradeLog ORDER BY Seq"));
        while (rows.Next())
            versions.append(rows.Value(0).ToString());
        return versions;
    }

    QString Version(const char* column)
    {
        return db->QueryValue(QStringLiteral("SELECT %1 FROM T0000000").arg(QLatin1String(column))).ToString();
    }

    std::unique_ptr<sql::Connection> db;
};

TEST(AccountSetVersion, ComparesAsVersionNumbers)
{
    // The result is -1, 0 or 1, or empty when a text is no version. Parts are compared as numbers:
    // 1.10 is above 1.9 because 10 > 9, and 999 is below 1110178 although it sorts after it as
    // text. Leading zeros do not count and missing parts are zero, so 01.2 equals 1.2.0. An empty
    // version is below "1", while an empty part as in "1..2" is an error.
    struct Case {
        const char* a;
        const char* b;
        std::optional<int> result;
    };
    const Case cases[] = {
        {"", "1", -1},           {"", "", 0},           {"1110178", "1110178", 0}, {"1110010", "1110100", -1},
        {"1.10", "1.9", 1},      {"01.2", "1.2.0", 0},  {"999", "1110178", -1},   {"2", "10", -1},
        {"abc", "1", std::nullopt}, {"1..2", "1", std::nullopt}, {"1.x", "1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AccountSetVersion::Compare(QLatin1String(c.a), QLatin1String(c.b)), c.result) << c.a << " vs " << c.b;

    auto can = [](const char* version) {
        AccountSetRow row;
        row.DBVer = QLatin1String(version);
        return AccountSetManager::CanUpgrade(row);
    };
    EXPECT_TRUE(can(""));
    EXPECT_TRUE(can("1110100"));
    EXPECT_TRUE(can("999"));
    // An equal version has nothing to gain, and a newer one must not be taken back.
    EXPECT_FALSE(can("1110178"));
    EXPECT_FALSE(can("1110179"));
}

TEST_F(Upgrade, RunsTheScriptsAboveTheVersionOldestFirst)
{
    // Due are the versions above 1110001 up to and including 1110178. Of the six scripts, 1110000
    // and 1110001 are not above the start and 1110179 lies beyond the target, which leaves three.
    // They are added out of order, so the expected sequence proves the sorting.
    SetVersion(QStringLiteral("1110001"));
    for (const char* version : {"1110178", "1110100", "1110000", "1110179", "1110010", "1110001"})
        AddScript(QLatin1String(version));
    QStringList steps;
    const QString done = manager->Upgrade(QStringLiteral("old"), [&](const QString& step) { steps.append(step); });
    EXPECT_EQ(done, QStringLiteral("成功完成“演示账套”的升级。"));
    EXPECT_EQ(Ran(), (QStringList{QStringLiteral("1110010"), QStringLiteral("1110100"), QStringLiteral("1110178")}));
    EXPECT_EQ(steps.first(), QStringLiteral("升级账套到版本1110010"));
    EXPECT_EQ(Version("DBVer"), AccountSetCreation::DatabaseVersion);
    EXPECT_EQ(Version("VerNo"), AccountSetCreation::DatabaseVersion);
    EXPECT_EQ(ListValue(QStringLiteral("DBVer"), QStringLiteral("old")), AccountSetCreation::DatabaseVersion);
    EXPECT_FALSE(AccountSetManager::CanUpgrade(*core->FindAccountSet(QStringLiteral("old"))));

    // Nothing is due any more; the version row is set again all the same.
    SystemData::RunStatements(*db, {QStringLiteral("UPDATE T0000000 SET VerNo = NULL")});
    manager->Upgrade(QStringLiteral("old"));
    EXPECT_EQ(Ran().size(), 3);
    EXPECT_EQ(Version("VerNo"), AccountSetCreation::DatabaseVersion);
}

TEST_F(Upgrade, DottedVersionsCompareByNumber)
{
    // Sorting as text would run 1.10 before 1.9. The target 1110178 is a version of one large
    // part, so it lies above all of these.
    SetVersion(QStringLiteral("1.2"));
    for (const char* version : {"1.10", "1.9", "1.2", "1.1"})
        AddScript(QLatin1String(version));
    manager->Upgrade(QStringLiteral("old"));
    EXPECT_EQ(Ran(), (QStringList{QStringLiteral("1.9"), QStringLiteral("1.10")}));
}

TEST_F(Upgrade, AFailingScriptLeavesTheOldVersion)
{
    SetVersion(QStringLiteral("1110001"));
    AddScript(QStringLiteral("1110010"));
    // The first two scripts succeed on their own. After the third fails, neither the log row nor
    // this table may remain: the scripts share one transaction.
    AddScript(QStringLiteral("1110020"), QStringLiteral("CREATE TABLE TUpgradeNew (ID int NULL)"));
    AddScript(QStringLiteral("1110100"), QStringLiteral("INSERT INTO TNoSuchTable (Ver) VALUES ('x')"));
    const QString message = Failure([&] { manager->Upgrade(QStringLiteral("old")); });
    EXPECT_TRUE(message.startsWith(u"升级账套到版本1110100错误（")) << message.toStdString();
    EXPECT_EQ(Ran(), QStringList{});
    EXPECT_FALSE(db->TableExists(QStringLiteral("TUpgradeNew")));
    EXPECT_EQ(Version("DBVer"), QStringLiteral("1110001"));
    // The list must go on showing the old version too, so that the upgrade is offered again.
    EXPECT_EQ(ListValue(QStringLiteral("DBVer"), QStringLiteral("old")), QStringLiteral("1110001"));

    systemDb->Execute(QStringLiteral("DELETE FROM T0000198"));
    // A script whose version cannot be read stops the upgrade instead of being skipped.
    AddScript(QStringLiteral("1110.x"));
    EXPECT_TRUE(Failure([&] { manager->Upgrade(QStringLiteral("old")); }).contains(u"不是有效的版本号"));
    EXPECT_EQ(Version("DBVer"), QStringLiteral("1110001"));
}

class Configuration : public Manager {
protected:
    // Writes a list row with no database behind it. That is enough here, because saving and
    // loading the configuration handle the list and do not connect to the sets.
    void Insert(const QString& code, const QString& name, const QString& desc)
    {
        systemDb->Execute(QStringLiteral("INSERT INTO T0000140 (DBCode, DBName, DBDesc, DBType, DBPassword, Creater, DBVer) "
                                         "VALUES (?, ?, ?, 'SQLITE', ?, 'Administrator', '1110178')"),
                          {code, name, desc, QXEncrypt::EncodeStoredText(QString())});
    }
    // Gives code/name/description for each row, sorted by DBName so that the order of insertion
    // does not matter.
    QStringList Rows()
    {
        QStringList rows;
        auto r = systemDb->Query(QStringLiteral("SELECT DBCode, DBName, DBDesc FROM T0000140 ORDER BY DBName"));
        while (r.Next())
            rows.append(r.Value(0).ToString() + u'/' + r.Value(1).ToString() + u'/' + r.Value(2).ToString());
        return rows;
    }
};

TEST_F(Configuration, SaveAndLoadWithDuplicates)
{
    EXPECT_EQ(AccountSetManager::ConfigurationFileName(QDate(2013, 7, 5)), QStringLiteral("Orvex账套配置[20130705].oxz"));
    // All three rows share the code 001, and a and c share a description, so that restoring c
    // later meets both kinds of duplicate.
    Insert(QStringLiteral("001"), QStringLiteral("a"), QStringLiteral("甲"));
    Insert(QStringLiteral("001"), QStringLiteral("b"), QStringLiteral("乙"));
    Insert(QStringLiteral("001"), QStringLiteral("c"), QStringLiteral("甲"));
    const QString path = dir.filePath(AccountSetManager::ConfigurationFileName());
    manager->SaveConfiguration(path);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(platform::LooksLikeBinaryPacket(bytes));
    // The file carries every column, among them DBPassword, whose text can be decoded again.
    EXPECT_FALSE(saved.permissions().testAnyFlags(QFileDevice::ReadOther | QFileDevice::ReadGroup)) << "owner only";
    const platform::DataPacket packet = platform::DecodePacket(bytes);
    EXPECT_EQ(packet.rows.size(), 3u);
    EXPECT_GE(packet.FieldIndex(QStringLiteral("CreateData")), 0) << "every column";

    // Rows whose DBName is already listed are skipped; the return value counts the rows added.
    EXPECT_EQ(manager->LoadConfiguration(path), 0) << "every DBName is listed";
    systemDb->Execute(QStringLiteral("DELETE FROM T0000140 WHERE DBName = 'c'"));
    EXPECT_EQ(manager->LoadConfiguration(path), 1);
    // A code or description already in use gets a suffix with the number of listed rows that have
    // it: 001 is held by a and b, so c becomes 001_2, and 甲 is held by a alone, giving 甲_1.
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("001/a/甲"), QStringLiteral("001/b/乙"), QStringLiteral("001_2/c/甲_1")}));
    EXPECT_EQ(ListValue(QStringLiteral("DBVer"), QStringLiteral("c")), QStringLiteral("1110178")) << "the other columns come along";
    EXPECT_EQ(manager->LoadConfiguration(path), 0);
    EXPECT_TRUE(core->FindAccountSet(QStringLiteral("c")));

    // The XML form is read as well.
    systemDb->Execute(QStringLiteral("DELETE FROM T0000140 WHERE DBName IN ('b', 'c')"));
    EXPECT_EQ(manager->LoadConfigurationPacket(platform::EncodeXmlPacket(packet)), 2);
    // Here a is the only listed row with 001 when b and c come back, so both receive 001_1. The
    // suffix counts the holders of the saved code and is not the next free number.
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("001/a/甲"), QStringLiteral("001_1/b/乙"), QStringLiteral("001_1/c/甲_1")}));
}

TEST_F(Configuration, BadFilesChangeNothing)
{
    Insert(QStringLiteral("001"), QStringLiteral("a"), QStringLiteral("甲"));
    const QByteArray bytes = manager->ConfigurationPacket();
    // With the list empty, any row found later must come from a load that should have failed.
    systemDb->Execute(QStringLiteral("DELETE FROM T0000140"));

    // A well-formed packet that lacks the DBName column, without which rows cannot be matched to
    // the list.
    platform::DataPacket noName;
    for (const char* name : {"DBCode", "DBDesc"}) {
        platform::FieldDesc field;
        field.name = QLatin1String(name);
        field.size = 20;
        noName.fields.append(field);
    }
    for (const QByteArray& bad : {bytes.left(bytes.size() / 2), QByteArray("not a packet"), QByteArray(),
                                  platform::EncodeBinaryPacket(noName)}) {
        // Failure is not used here because it would hide the type: these inputs must raise a
        // FormatError, not just any platform error.
        try {
            manager->LoadConfigurationPacket(bad);
            ADD_FAILURE() << "accepted";
        } catch (const platform::FormatError& e) {
            EXPECT_EQ(e.Message(), Invalid);
        }
    }
    EXPECT_EQ(ListRows(), 0);

    // The second row cannot be stored: the first is not kept either.
    platform::DataPacket packet = platform::DecodePacket(bytes);
    platform::PacketRow second = packet.rows.front();
    // A DBName of its own is needed, otherwise the row would be skipped as already listed and the
    // empty DBType would never reach the database.
    second.Set(packet.FieldIndex(QStringLiteral("DBName")), Variant(QStringLiteral("b")));
    second.Set(packet.FieldIndex(QStringLiteral("DBType")), Variant::Null());
    packet.rows.push_back(second);
    const QString message = Failure([&] { manager->LoadConfigurationPacket(platform::EncodeBinaryPacket(packet)); });
    // This packet can be read, so the message reports a failed restore instead of an invalid file.
    EXPECT_TRUE(message.startsWith(u"恢复账套配置失败！")) << message.toStdString();
    EXPECT_EQ(ListRows(), 0);
}

// PostgreSQL: databases on the throw-away cluster (scripts/pg-cluster).
class PgManager : public Manager {
protected:
    void SetUp() override
    {
        cluster = qEnvironmentVariable("TALLY_TEST_PG");
        if (cluster.isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        Manager::SetUp();
        admin = sql::Connection::Open(sql::ConnectionDescriptor::Parse(cluster));
        // The process id keeps test runs that share a cluster apart. Drop then removes a database
        // left by an earlier process with the same id.
        name = QStringLiteral("Tally_Manage_%1").arg(QCoreApplication::applicationPid());
        Drop();
        // The quotes keep the capitals in the name; PostgreSQL folds unquoted names to lower case,
        // and the lookup in pg_database would then find nothing.
        admin->Execute(QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
        // What makes a database an account set for register and test.
        auto db = sql::Connection::Open(*GetConnectionString(PgRow(), core->Settings()));
        SystemData::RunStatements(*db, {QStringLiteral("CREATE TABLE T0000000 (ID int NOT NULL PRIMARY KEY, DBVer nvarchar(20) NULL, "
                                                       "VerNo nvarchar(20) NULL)"),
                                        QStringLiteral("INSERT INTO T0000000 (ID, DBVer) VALUES (1, '1110001')")});
    }

    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, and then there is no admin connection.
        if (admin)
            Drop();
    }

    // Takes host and user from the cluster's descriptor. SysLogin is false, so the manager insists
    // on both a user and a server; another user can be passed in to connect with fewer rights.
    AccountSetRow PgRow(const QString& user = {})
    {
        const sql::ConnectionDescriptor server = sql::ConnectionDescriptor::Parse(cluster);
        AccountSetRow row = SqliteRow(name);
        row.DBType = QStringLiteral("PGSQL");
        row.ServerName = server.host;
        row.DBUser = user.isEmpty() ? server.user : user;
        row.SysLogin = false;
        return row;
    }

    bool Exists()
    {
        return admin->QueryValue(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {name}).ToInt() > 0;
    }
    // FORCE ends sessions still connected to the database, which would otherwise make PostgreSQL
    // refuse the drop.
    void Drop() { admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name)); }

    QString cluster;
    QString name;
    std::unique_ptr<sql::Connection> admin;
};

TEST_F(PgManager, RegisterTestAndDelete)
{
    // The server answers but has no such database; the message is the same as for a missing SQLite
    // file.
    AccountSetRow missing = PgRow();
    missing.DBName = name + QStringLiteral("_none");
    EXPECT_EQ(Failure([&] { manager->Register(missing, QStringLiteral("pw")); }), ConnectFailed);
    EXPECT_EQ(ListRows(), 0);

    // A database without the version row is no account set.
    AccountSetRow empty = PgRow();
    // A second database, which the fixture's TearDown does not know, so the test has to drop it
    // itself.
    empty.DBName = name + QStringLiteral("_empty");
    admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(empty.DBName));
    admin->Execute(QStringLiteral("CREATE DATABASE \"%1\"").arg(empty.DBName));
    EXPECT_TRUE(Failure([&] { manager->Register(empty, {}); }).contains(u"没有账套数据"));
    admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(empty.DBName));
    EXPECT_EQ(ListRows(), 0);

    // The password is trimmed and stored encoded. Unlike the SQLite row, this one logs in as a
    // database user, so it is kept.
    manager->Register(PgRow(), QStringLiteral(" pw "));
    EXPECT_EQ(QXEncrypt::DecodeStoredText(ListValue(QStringLiteral("DBPassword"), name)), QStringLiteral("pw"));
    EXPECT_EQ(manager->TestConnection(name), QStringLiteral("访问账套［演示账套］成功！"));
    {
        auto db = sql::Connection::Open(*GetConnectionString(PgRow(), core->Settings()));
        // The set is already listed when its version row goes, which shows that TestConnection
        // looks for that row on every call.
        db->Execute(QStringLiteral("DELETE FROM T0000000"));
    }
    EXPECT_TRUE(Failure([&] { manager->TestConnection(name); }).contains(u"没有账套数据"));

    // Delete does not ask for a version row: a database that no longer passes the test can still
    // be removed.
    manager->Delete(name);
    EXPECT_FALSE(Exists());
    EXPECT_EQ(ListRows(), 0);
}

TEST_F(PgManager, AFailedDropKeepsDatabaseAndRow)
{
    // A role that may connect but does not own the database. The server's
    // role may not make roles: the cluster's administrator makes it.
    const QString roles = qEnvironmentVariable("TALLY_TEST_PG_ADMIN");
    if (roles.isEmpty())
        GTEST_SKIP() << "TALLY_TEST_PG_ADMIN (a role that makes roles) is not set (scripts/pg-cluster sets it)";
    const auto roleAdmin = sql::Connection::Open(sql::ConnectionDescriptor::Parse(roles));
    // Roles belong to the whole cluster and outlive the databases, so one left by a broken run is
    // dropped first.
    roleAdmin->Execute(QStringLiteral("DROP ROLE IF EXISTS tally_manage_weak"));
    roleAdmin->Execute(QStringLiteral("CREATE ROLE tally_manage_weak LOGIN"));
    // The objects a connection makes on first use are made by the owner;
    // the weak role may read the version row that makes the database an account set.
    sql::Connection::Open(*GetConnectionString(PgRow(), core->Settings()))
        ->Execute(QStringLiteral("GRANT SELECT ON T0000000 TO tally_manage_weak"));
    // Connecting and reading the version row are all that Register needs, so the weak role passes.
    // Delete then works with the same login, and PostgreSQL lets only an owner or a superuser drop
    // a database.
    manager->Register(PgRow(QStringLiteral("tally_manage_weak")), {});
    const QString message = Failure([&] { manager->Delete(name); });
    EXPECT_TRUE(message.contains(u"DROP") || message.contains(u"owner")) << message.toStdString();
    EXPECT_TRUE(Exists());
    // A refused drop must leave the row in place, otherwise the database would remain with nothing
    // in the list pointing to it.
    EXPECT_EQ(ListRows(), 1);
    manager->Unregister(name);
    Drop();   // with the grant that the role's drop would otherwise refuse over
    roleAdmin->Execute(QStringLiteral("DROP ROLE IF EXISTS tally_manage_weak"));
}

TEST_F(PgManager, UpgradeIsOneTransaction)
{
    {
        auto db = sql::Connection::Open(*GetConnectionString(PgRow(), core->Settings()));
        SystemData::RunStatements(*db, {QStringLiteral("CREATE TABLE TUpgradeLog (Ver nvarchar(20) NULL)")});
    }
    manager->Register(PgRow(), {});
    auto script = [&](const QString& version, const QString& text) {
        systemDb->Execute(QStringLiteral("INSERT INTO T0000198 (ObjVer, ObjComm) VALUES (?, ?)"), {version, text});
    };
    // PostgreSQL can roll back CREATE TABLE, so the table must be gone once the second script has
    // failed.
    script(QStringLiteral("1110010"), QStringLiteral("CREATE TABLE TUpgradeNew (ID int NULL)"));
    script(QStringLiteral("1110100"), QStringLiteral("INSERT INTO TNoSuchTable (Ver) VALUES ('x')"));
    EXPECT_FALSE(Failure([&] { manager->Upgrade(name); }).isEmpty());

    auto db = sql::Connection::Open(*GetConnectionString(PgRow(), core->Settings()));
    EXPECT_FALSE(db->TableExists(QStringLiteral("TUpgradeNew")));
    EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT DBVer FROM T0000000")).ToString(), QStringLiteral("1110001"));

    // Repairs the failing script; the doubled quotes stand for single ones inside the SQL text.
    // The next run repeats both scripts, and CREATE TABLE can succeed again only because the first
    // run left nothing behind.
    systemDb->Execute(QStringLiteral("UPDATE T0000198 SET ObjComm = 'INSERT INTO TUpgradeLog (Ver) VALUES (''1110100'')' "
                                     "WHERE ObjVer = '1110100'"));
    manager->Upgrade(name);
    EXPECT_TRUE(db->TableExists(QStringLiteral("TUpgradeNew")));
    EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT DBVer FROM T0000000")).ToString(), AccountSetCreation::DatabaseVersion);
    EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT VerNo FROM T0000000")).ToString(), AccountSetCreation::DatabaseVersion);
    EXPECT_EQ(ListValue(QStringLiteral("DBVer"), name), AccountSetCreation::DatabaseVersion);
    db.reset();
    manager->Unregister(name);
}

} // namespace
