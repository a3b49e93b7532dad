// Creating account sets from the system database's scripts, on SQLite files
// and on PostgreSQL.

#include "server/core/accountsets/AccountSetCreation.h"

#include "platform/core/Errors.h"
#include "platform/core/FileAccess.h"
#include "platform/core/Settings.h"
#include "platform/data/DataPacket.h"
#include "platform/sql/Connection.h"
#include "server/core/accountsets/AccountSetConnection.h"
#include "server/core/accountsets/BalanceVersion.h"
#include "server/core/settings/QXEncrypt.h"
#include "server/core/settings/ServerSettings.h"
#include "server/sysdb/SystemData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest-death-test.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace AccountSetCreation;
using platform::Variant;
namespace sql = platform::sql;

namespace {

// Fills each field that the creation insists on, so a test can spoil one field and know which
// check answered.
AccountSetRow NewRow(const QString& name, const QString& type = QStringLiteral("SQLITE"))
{
    AccountSetRow row;
    row.DBCode = QStringLiteral("001");
    row.DBDesc = QStringLiteral("演示账套");
    row.DBName = name;
    row.DBType = type;
    return row;
}

// A copy of the system database template and a data folder, in a temporary folder.
class Creation : public ::testing::Test {
protected:
    // Works on a copy because creations insert list rows and some tests change the scripts; the
    // template itself must stay as it is for the next test.
    void SetUp() override
    {
        const QString copy = dir.filePath(QStringLiteral("qptdmd.db"));
        ASSERT_TRUE(QFile::copy(QDir(SystemData::TemplateFolder()).filePath(QLatin1String(SystemData::SystemTemplateName)), copy));
        sql::ConnectionDescriptor descriptor;
        // Just the path is set, so the descriptor's default backend has to be SQLite.
        descriptor.database = copy;
        systemDb = sql::Connection::Open(descriptor);
        // The folder is named here but not made; making it is part of the creation.
        settings.DataPath = dir.filePath(QStringLiteral("data"));
    }

    // The callback appends each reported step to steps, which is how the tests see the order of
    // the work and how far it got.
    AccountSetRow Create(const AccountSetRow& row, const QString& password = {})
    {
        return CreateAccountSet(*systemDb, row, password, settings, [this](const QString& text) { steps.append(text); });
    }

    // The message of the creation's failure; empty when it succeeds.
    QString Failure(const AccountSetRow& row, const QString& password = {})
    {
        // platform::Error and the types derived from it are turned into text. Any other exception
        // passes through and fails the test.
        try {
            Create(row, password);
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return {};
    }

    // Puts a script where the creation picks up its own: type "T" is run as a table, "I" as an
    // index and "P" as a stored procedure. The arguments start with the type, while the INSERT
    // starts with the name.
    void AddScript(const QString& type, const QString& name, const QString& text)
    {
        systemDb->Execute(QStringLiteral("INSERT INTO T0000196 (ObjName, ObjType, ObjComm) VALUES (?, ?, ?)"), {name, type, text});
    }

    // Counts the account-set list, so a change shows whether a creation got as far as registering
    // its set.
    int ListRows() { return systemDb->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000140")).ToInt(); }
    // The files of the data folder, blank-separated.
    std::string DataFiles() { return QDir(settings.DataPath).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(); }

    // Takes the same way to the database as GetConnectionString gives its other callers. The
    // result is dereferenced at once, so the row's type must be one that it accepts.
    std::unique_ptr<sql::Connection> OpenAccountSet(const AccountSetRow& row)
    {
        return sql::Connection::Open(*GetConnectionString(row, settings));
    }

    // Declared first and so destroyed last: the system database is closed before its folder is
    // deleted.
    QTemporaryDir dir;
    std::unique_ptr<sql::Connection> systemDb;
    ServerSettings settings;
    // Grows over all creations of one test; clear it before looking at a single one.
    QStringList steps;
};

// The tables, rows and indexes every new account set has, whatever its backend.
void ExpectNewAccountSet(sql::Connection& db)
{
    auto version = db.Query(QStringLiteral("SELECT ID, DBVer FROM T0000000"));
    // ASSERT leaves just this helper. The calling test goes on afterwards, with the failure
    // recorded.
    ASSERT_TRUE(version.Next());
    EXPECT_EQ(version.Value(0).ToInt(), 1);
    EXPECT_EQ(version.Value(1).ToString(), DatabaseVersion);
    EXPECT_FALSE(version.Next()) << "one version row";

    auto user = db.Query(QStringLiteral("SELECT UserID, Password FROM T0010010 WHERE UserName = 'Administrator'"));
    ASSERT_TRUE(user.Next());
    EXPECT_EQ(user.Value(0).ToString(), QStringLiteral("cc2f56e1-f4fd-4389-95b5-b9268d4286b2"));
    // The administrator starts with a null password, which is not the same as an empty text.
    EXPECT_TRUE(user.Value(1).IsNull());
    EXPECT_EQ(db.QueryValue(QStringLiteral("SELECT SysCur FROM T0100000 WHERE DefID = 1")).ToString(), QStringLiteral("RMB"));
    EXPECT_EQ(db.QueryValue(QStringLiteral("SELECT DeciDigit FROM T0100035 WHERE CurrCode = 'RMB'")).ToInt(), 2);

    // Names are compared in upper case because a backend may change the case of an unquoted name.
    // PostgreSQL, for one, folds UX_T0010010_UserName to lower case.
    QStringList indexes;
    for (const sql::IndexInfo& index : db.Indexes(QStringLiteral("T0010010")))
        indexes.append(index.name.toUpper());
    EXPECT_TRUE(indexes.contains(QStringLiteral("UX_T0010010_USERNAME"))) << indexes.join(u',').toStdString();
    EXPECT_TRUE(db.TableExists(QStringLiteral("T0019000")));
    EXPECT_FALSE(BalanceVersion::Missing(db)) << "the balance version's triggers (SQLite)";
}

TEST_F(Creation, BuildsTheSqliteFileAndAddsTheListRow)
{
    // The blanks are trimmed before the name is used for the file and the list row. The returned
    // row carries the trimmed name, so open the account set with that row and not with the one
    // passed in.
    const AccountSetRow stored = Create(NewRow(QStringLiteral(" acct_one ")));
    EXPECT_EQ(stored.DBName, QStringLiteral("acct_one"));
    // The listing includes hidden files, so an exact match also shows that no temporary file or
    // journal stayed behind.
    EXPECT_EQ(DataFiles(), "acct_one.db");
    ExpectNewAccountSet(*OpenAccountSet(stored));

    auto list = systemDb->Query(QStringLiteral("SELECT DBCode, DBDesc, DBType, Valid, CreateData, Creater, DBVer, DBPassword "
                                               "FROM T0000140 WHERE DBName = 'acct_one'"));
    ASSERT_TRUE(list.Next());
    EXPECT_EQ(list.Value(0).ToString(), QStringLiteral("001"));
    EXPECT_EQ(list.Value(1).ToString(), QStringLiteral("演示账套"));
    EXPECT_EQ(list.Value(2).ToString(), QStringLiteral("SQLITE"));
    EXPECT_EQ(list.Value(3).ToInt(), 1);
    // The creation date carries no time of day, so it equals a value made from today's date alone.
    EXPECT_EQ(list.Value(4).ToDateTime(), platform::DateTime::FromDate(QDate::currentDate()));
    EXPECT_EQ(list.Value(5).ToString(), QStringLiteral("Administrator"));
    EXPECT_EQ(list.Value(6).ToString(), DatabaseVersion);
    // No password was given, so the column stays null instead of holding an enciphered empty text.
    EXPECT_TRUE(list.Value(7).IsNull());

    // Steps in order: tables, initial data, indexes.
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.front(), QStringLiteral("创建数据表T0000000"));
    // Rows go in after a much later table has been made, not right after their own table, and the
    // index follows the rows. indexOf gives -1 for a step that was not reported, so a missing data
    // or index step fails the comparisons below.
    const qsizetype data = steps.indexOf(QStringLiteral("初始化 T0010010 表中的数据"));
    const qsizetype index = steps.indexOf(QStringLiteral("添加索引UX_T0010010_UserName"));
    EXPECT_GT(data, steps.indexOf(QStringLiteral("创建数据表T0108120")));
    EXPECT_GT(index, data);
}

TEST_F(Creation, FailureHalfWayLeavesNoFileAndNoListRow)
{
    // The cases break different kinds of script in different ways: unfinished SQL, a repeated
    // column, an empty text, an index on an unknown column and a procedure that cannot run. The
    // failure message is the step's text, then 错误, then the reason in full-width brackets.
    struct Case {
        const char* type;
        const char* name;
        const char* text;
        const char* step;   // the message begins with it
    } cases[] = {
        {"T", "T0900000", "CREATE TABLE T0900000 (ID int,", "创建数据表T0900000错误（"},
        {"T", "T0900001", "CREATE TABLE T0900001 (ID int, ID int)", "创建数据表T0900001错误（"},
        {"T", "T0900002", "", "创建数据表T0900002错误（脚本内容为空。）"},
        {"I", "IX_T0900003", "CREATE INDEX IX_T0900003 ON T0000000 (NoSuchColumn)", "添加索引IX_T0900003错误（"},
        {"P", "P0900004", "EXEC P0900004_missing", "创建存储过程P0900004错误（"},
    };
    for (const Case& c : cases) {
        AddScript(QLatin1String(c.type), QLatin1String(c.name), QString::fromUtf8(c.text));
        steps.clear();
        const QString message = Failure(NewRow(QStringLiteral("acct_half")));
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.step)) && message.endsWith(u"）")) << message.toStdString();
        // The step is reported before it runs, so the last one reported must be the one that
        // failed. The 3 is the length of "错误（": for 创建数据表T0900000, which has 13 characters, the
        // first 16 of the message are compared.
        EXPECT_EQ(steps.back() + QStringLiteral("错误（"), message.left(steps.back().size() + 3));
        EXPECT_EQ(DataFiles(), "");
        EXPECT_EQ(ListRows(), 0);
        // Takes the faulty script out again, so that the next case meets just its own fault.
        systemDb->Execute(QStringLiteral("DELETE FROM T0000196 WHERE ObjName = ?"), {QLatin1String(c.name)});
    }
    // After the faults are gone the same name can be created.
    EXPECT_NO_THROW(Create(NewRow(QStringLiteral("acct_half"))));
    EXPECT_EQ(ListRows(), 1);
}

// A creation killed half-way (its process ends after the first table)
// leaves nothing under the set's name and no list row; the next creation of
// the name clears what it left and succeeds.
TEST_F(Creation, KilledHalfWayBlocksNothing)
{
    // The fast style forks and runs the statement straight away, so the child works in this test's
    // temporary folder. The threadsafe style would start the program again and run SetUp with
    // another folder, and the checks below would look in the wrong place.
    GTEST_FLAG_SET(death_test_style, "fast");
    const QString systemPath = dir.filePath(QStringLiteral("qptdmd.db"));
    // The child opens its own connection to the system database, because an SQLite connection must
    // not be carried across a fork.
    EXPECT_EXIT(
        {
            sql::ConnectionDescriptor d;
            d.database = systemPath;
            auto own = sql::Connection::Open(d);
            int tables = 0;
            CreateAccountSet(*own, NewRow(QStringLiteral("acct_killed")), {}, settings, [&](const QString& text) {
                // The count goes up for table steps alone. As a step is reported before it runs,
                // stopping at the second one leaves exactly one table made. _exit runs no
                // destructors, so none of the creation's clean-up happens, just as in a kill.
                if (text.startsWith(u"创建数据表") && ++tables == 2)
                    _exit(3);
            });
        },
        ::testing::ExitedWithCode(3), "");
    // Checks the final name alone: a half-made file under another name may still be there at this
    // point.
    EXPECT_FALSE(QFileInfo::exists(QDir(settings.DataPath).filePath(QStringLiteral("acct_killed.db"))));
    EXPECT_EQ(ListRows(), 0);

    const AccountSetRow stored = Create(NewRow(QStringLiteral("acct_killed")));
    // The exact listing shows that the second creation also removed what the killed one had left.
    EXPECT_EQ(DataFiles(), "acct_killed.db");
    EXPECT_EQ(ListRows(), 1);
    ExpectNewAccountSet(*OpenAccountSet(stored));
}

// The account-set file, its -wal and -shm files and the data folder are the
// owner's only, whatever the umask.
TEST_F(Creation, FilesAreTheOwnersOnly)
{
    // With the mask at zero, a file made with a wide mode keeps that mode, so the restriction has
    // to come from the code itself. The mask belongs to the whole process and is put back as soon
    // as the files exist.
    const mode_t previous = umask(0);
    const AccountSetRow stored = Create(NewRow(QStringLiteral("acct_modes")));
    auto db = OpenAccountSet(stored);
    // The write brings the -wal and -shm files into being. db must stay open until they have been
    // checked, since SQLite removes both when the last connection closes.
    db->Execute(QStringLiteral("CREATE TABLE T0999999 (ID int)"));
    umask(previous);
    const QDir data(settings.DataPath);
    EXPECT_TRUE(platform::IsOwnerOnly(settings.DataPath));
    for (const char* name : {"acct_modes.db", "acct_modes.db-wal", "acct_modes.db-shm"}) {
        EXPECT_TRUE(platform::IsOwnerOnly(data.filePath(QLatin1String(name)))) << name;
    }
}

TEST_F(Creation, TemplateRowsReplaceTheTableRows)
{
    // Swaps the shipped script for a small one with known columns: an identity key, a required
    // number and a text that may be null.
    systemDb->Execute(QStringLiteral("DELETE FROM T0000196 WHERE ObjName = 'T0000050'"));
    AddScript(QStringLiteral("T"), QStringLiteral("T0000050"),
              QStringLiteral("CREATE TABLE T0000050 (ID int IDENTITY(1,1) PRIMARY KEY, ObjType int NOT NULL, "
                             "DataProvider nvarchar(60) NULL)"));
    platform::DataPacket packet;
    auto field = [&](const char* name, platform::FieldType type, int size = 0) {
        platform::FieldDesc f;
        f.name = QLatin1String(name);
        f.type = type;
        f.size = size;
        packet.fields.append(f);
    };
    field("ID", platform::FieldType::Integer);
    field("ObjType", platform::FieldType::Integer);
    field("DataProvider", platform::FieldType::WideString, 60);
    // The new table has no such column. The creation has to pass over the field, not fail on it.
    field("Unknown", platform::FieldType::Integer);
    auto addRow = [&](QList<Variant> values) {
        platform::PacketRow r;
        r.SetValues(std::move(values));
        packet.rows.push_back(std::move(r));
    };
    addRow({Variant(70), Variant(1001), Variant(QStringLiteral("QX_SysUser")), Variant(5)});
    // The null must arrive as a null, not as an empty text.
    addRow({Variant(71), Variant(1002), Variant::Null(), Variant(6)});
    // The template is stored as the packet's XML text, next to the name of the table it fills.
    systemDb->Execute(QStringLiteral("INSERT INTO T0000195 (DataID, TableName, BackupData) VALUES (0, 'T0000050', ?)"),
                      {QString::fromUtf8(platform::EncodeXmlPacket(packet))});

    const AccountSetRow stored = Create(NewRow(QStringLiteral("acct_tpl")));
    {
        // The block closes the account set before the next creation. An open connection could keep
        // -wal and -shm files in the folder and upset the exact listing further down.
        auto db = OpenAccountSet(stored);
        auto rows = db->Query(QStringLiteral("SELECT ID, ObjType, DataProvider FROM T0000050 ORDER BY ObjType"));
        ASSERT_TRUE(rows.Next());
        // The new table numbers the rows itself (after the rows of the initial
        // data it replaced), never with the template's values.
        EXPECT_NE(rows.Value(0).ToInt(), 70) << "identity values are the new table's own";
        EXPECT_EQ(rows.Value(1).ToInt(), 1001);
        EXPECT_EQ(rows.Value(2).ToString(), QStringLiteral("QX_SysUser"));
        ASSERT_TRUE(rows.Next());
        EXPECT_EQ(rows.Value(1).ToInt(), 1002);
        EXPECT_TRUE(rows.Value(2).IsNull());
        // Two rows and no more: the template's rows take the place of the table's initial rows and
        // are not added to them.
        EXPECT_FALSE(rows.Next());
    }

    // A template for a table the account set lacks fails the creation.
    systemDb->Execute(QStringLiteral("DELETE FROM T0000196 WHERE ObjName = 'T0000050'"));
    // Just the script was deleted; the template row for T0000050 is still there, and this mismatch
    // makes the data step fail.
    const QString message = Failure(NewRow(QStringLiteral("acct_tpl2")));
    EXPECT_TRUE(message.startsWith(u"初始化 T0000050 表中的数据错误（新账套中没有数据表“T0000050”")) << message.toStdString();
    // Cleaning up after acct_tpl2 must not touch the set that was made before it.
    EXPECT_EQ(DataFiles(), "acct_tpl.db");
    EXPECT_EQ(ListRows(), 1);
}

TEST_F(Creation, RefusesBeforeMakingAnything)
{
    // Starts from a valid row and spoils one field, so the refusal can come from that field alone.
    // The lambdas capture nothing, which lets them convert to the plain function pointer.
    auto without = [](void (*change)(AccountSetRow&)) {
        AccountSetRow row = NewRow(QStringLiteral("acct_x"));
        change(row);
        return row;
    };
    struct Case {
        AccountSetRow row;
        const char* message;
    } cases[] = {
        {without([](AccountSetRow& r) { r.DBCode = QStringLiteral("  "); }), "必须输入账套号。"},
        {without([](AccountSetRow& r) { r.DBDesc.clear(); }), "必须输入账套名称。"},
        {without([](AccountSetRow& r) { r.DBName = QStringLiteral(" "); }), "必须输入数据库实体。"},
        {without([](AccountSetRow& r) { r.DBType = QStringLiteral("MSSQL"); }), "“MSSQL”"},
        {without([](AccountSetRow& r) { r.DBName = QStringLiteral("../acct_x"); }), "不能用作文件名"},
    };
    for (const Case& c : cases) {
        // The last two expected texts are fragments of a longer message, hence contains and not an
        // exact comparison.
        const QString message = Failure(c.row);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString();
    }
    // These refusals come before the first step is reported.
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(ListRows(), 0);

    // A name already in the list, in any case; an existing file is left as it is.
    Create(NewRow(QStringLiteral("acct_x")));
    // Drops the steps of the successful creation, so that the emptiness check at the end speaks
    // for the two refusals that follow.
    steps.clear();
    EXPECT_TRUE(Failure(NewRow(QStringLiteral("ACCT_X"))).contains(u"账套列表中已有数据库实体“ACCT_X”"));
    // This file has no row in the list, so the list check cannot catch it; the creation has to
    // notice the file itself. Its content is compared afterwards to show that it was not
    // overwritten.
    QFile other(QDir(settings.DataPath).filePath(QStringLiteral("acct_y.db")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("keep");
    other.close();
    EXPECT_TRUE(Failure(NewRow(QStringLiteral("acct_y"))).contains(u"已经存在"));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("keep"));
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(ListRows(), 1);
}

TEST(AccountSetCreationHelpers, DataFolder)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // GetDataFolder makes the folder as well as naming it, so each call here can change the disk.
    auto folder = [](const QString& dataPath, const QString& commonAppData) {
        ServerSettings s;
        s.DataPath = dataPath;
        s.CommonAppData = commonAppData;
        s.InstallPath = QStringLiteral("/nowhere/bin");   // the program's folder is never written
        return GetDataFolder(s);
    };
    // The DataPath setting, made level by level, each new level the owner's only.
    EXPECT_EQ(folder(u' ' + root + QStringLiteral("/a/b/c "), QStringLiteral("/nowhere")), root + QStringLiteral("/a/b/c/"));
    EXPECT_TRUE(QDir(root + QStringLiteral("/a/b/c")).exists());
    for (const char* level : {"/a", "/a/b", "/a/b/c"})
        EXPECT_TRUE(platform::IsOwnerOnly(root + QLatin1String(level))) << level;
    // A folder that exists already is accepted, and its trailing slash is not doubled.
    EXPECT_EQ(folder(root + QStringLiteral("/a/"), {}), root + QStringLiteral("/a/"));
    // Without it, under the data folder.
    EXPECT_EQ(folder({}, root + QStringLiteral("/share/tally")), root + QStringLiteral("/share/tally/data/"));
    // A level that is a file cannot be made a folder.
    QFile file(root + QStringLiteral("/plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Failure is reported as an empty text and not as an exception, so callers must test for it.
    EXPECT_EQ(folder(root + QStringLiteral("/plain/data"), {}), QString());
    // With neither path set there is no fallback to InstallPath.
    EXPECT_EQ(folder({}, {}), QString());
}

TEST(AccountSetCreationHelpers, DefaultDatabaseName)
{
    // After the year come month, day, hour, minute, second and milliseconds, each padded with
    // zeros: 31 January, 23:59:08.007 gives 0131, 235908 and 007. The padding keeps the length
    // fixed and names from one prefix in time order.
    EXPECT_EQ(DefaultDatabaseName(QDateTime(QDate(2013, 1, 31), QTime(23, 59, 8, 7))), QStringLiteral("Orvex_2013_0131235908007"));
}

// PostgreSQL: the same creation on a throw-away cluster (scripts/pg-cluster).
class PgAccountSetCreation : public Creation {
protected:
    // The skip leaves SetUp before any connection is opened, and GoogleTest then does not run the
    // test body, so the null pointers are never used. admin is a connection of its own because
    // PostgreSQL does not let a session drop the database it is connected to.
    void SetUp() override
    {
        cluster = qEnvironmentVariable("TALLY_TEST_PG");
        if (cluster.isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        Creation::SetUp();
        admin = sql::Connection::Open(sql::ConnectionDescriptor::Parse(cluster));
    }

    // Takes host and user from the test cluster's descriptor, so the new account set is made where
    // admin can see it.
    AccountSetRow PgRow(const QString& name)
    {
        const sql::ConnectionDescriptor server = sql::ConnectionDescriptor::Parse(cluster);
        AccountSetRow row = NewRow(name, QStringLiteral("PGSQL"));
        row.ServerName = server.host;
        row.DBUser = server.user;
        return row;
    }

    // The name is compared as plain text, so it has to match in case too.
    bool DatabaseExists(const QString& name)
    {
        return admin->QueryValue(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {name}).ToInt() > 0;
    }

    // The quotes keep mixed case, and FORCE ends sessions still connected to the database, which
    // would otherwise make the drop fail.
    void Drop(const QString& name)
    {
        admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
    }

    QString cluster;
    std::unique_ptr<sql::Connection> admin;
};

TEST_F(PgAccountSetCreation, BuildsTheDatabaseAndAddsTheListRow)
{
    // Mixed case survives only when the name is quoted.
    const QString name = QStringLiteral("Tally_Create_%1").arg(QCoreApplication::applicationPid());
    // The process ID keeps runs at the same time apart; the drop removes what an earlier run with
    // the same ID may have left.
    Drop(name);
    const AccountSetRow stored = Create(PgRow(name), QStringLiteral(" s3cret "));
    ASSERT_TRUE(DatabaseExists(name));
    ExpectNewAccountSet(*OpenAccountSet(stored));

    // The password: stored enciphered in the list and kept in its machine setting.
    const QString listed = systemDb->QueryValue(QStringLiteral("SELECT DBPassword FROM T0000140 WHERE DBName = ?"), {name}).ToString();
    // The password was passed with blanks around it and is stored without them.
    EXPECT_EQ(QXEncrypt::DecodeStoredText(listed), QStringLiteral("s3cret"));
    EXPECT_EQ(platform::Settings(platform::SettingsScope::Machine, AccountSetPasswordKey()).ReadString(AccountSetPasswordValue(name)),
              QStringLiteral("s3cret"));
    EXPECT_EQ(systemDb->QueryValue(QStringLiteral("SELECT DBType FROM T0000140 WHERE DBName = ?"), {name}).ToString(),
              QStringLiteral("PGSQL"));
    Drop(name);
}

TEST_F(PgAccountSetCreation, KilledHalfWayBlocksNothing)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    const QString name = QStringLiteral("tally_create_killed_%1").arg(QCoreApplication::applicationPid());
    Drop(name);
    const QString systemPath = dir.filePath(QStringLiteral("qptdmd.db"));
    // The child uses its own system database connection and leaves admin alone, whose socket it
    // shares with the parent after the fork.
    EXPECT_EXIT(
        {
            sql::ConnectionDescriptor d;
            d.database = systemPath;
            auto own = sql::Connection::Open(d);
            int tables = 0;
            CreateAccountSet(*own, PgRow(name), QStringLiteral("s3cret"), settings, [&](const QString& text) {
                if (text.startsWith(u"创建数据表") && ++tables == 2)
                    _exit(3);
            });
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_FALSE(DatabaseExists(name));
    EXPECT_EQ(ListRows(), 0);
    // The temporary name is derived from the final one, so a later creation of the same set can
    // find this remnant and clear it.
    EXPECT_TRUE(DatabaseExists(BuildingPgName(name))) << "the half-made database, under its temporary name";

    const AccountSetRow stored = Create(PgRow(name), QStringLiteral("s3cret"));
    EXPECT_TRUE(DatabaseExists(name));
    ExpectNewAccountSet(*OpenAccountSet(stored));
    EXPECT_FALSE(DatabaseExists(BuildingPgName(name)));
    Drop(name);
}

TEST_F(PgAccountSetCreation, FailureDropsTheDatabase)
{
    const QString name = QStringLiteral("tally_create_fail_%1").arg(QCoreApplication::applicationPid());
    Drop(name);
    // Indexes come after the tables and the initial rows, so the database is nearly complete when
    // this fault stops the creation.
    AddScript(QStringLiteral("I"), QStringLiteral("IX_T0900005"), QStringLiteral("CREATE INDEX IX_T0900005 ON T0000000 (NoSuchColumn)"));
    const QString message = Failure(PgRow(name), QStringLiteral("s3cret"));
    EXPECT_TRUE(message.startsWith(u"添加索引IX_T0900005错误（")) << message.toStdString();
    EXPECT_FALSE(DatabaseExists(name));
    EXPECT_EQ(ListRows(), 0);
    // A failed creation must leave no password in the machine settings either.
    EXPECT_FALSE(platform::Settings(platform::SettingsScope::Machine, AccountSetPasswordKey())
                     .ValueExists(AccountSetPasswordValue(name)));

    // A database that is already there is not dropped by the refusal.
    admin->Execute(QStringLiteral("CREATE DATABASE %1").arg(name));
    // With the faulty script gone, the existing database is what the creation has to refuse.
    systemDb->Execute(QStringLiteral("DELETE FROM T0000196 WHERE ObjName = 'IX_T0900005'"));
    EXPECT_FALSE(Failure(PgRow(name)).isEmpty());
    EXPECT_TRUE(DatabaseExists(name));
    EXPECT_EQ(ListRows(), 0);
    Drop(name);
}

} // namespace
