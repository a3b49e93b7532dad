// Backing account sets up to .qbk files and restoring them as new account
// sets, on SQLite files and on PostgreSQL; the initial-data file.

#include "server/core/accountsets/AccountSetBackup.h"

#include "platform/core/Errors.h"
#include "platform/core/FileAccess.h"
#include "platform/data/DataPacket.h"
#include "platform/sql/Connection.h"
#include "server/core/accountsets/AccountSetConnection.h"
#include "server/core/accountsets/AccountSetCreation.h"
#include "server/core/accountsets/BalanceVersion.h"
#include "server/core/accountsets/ChartVersion.h"
#include "server/core/settings/ServerSettings.h"
#include "server/sysdb/SystemData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace AccountSetBackup;
using platform::Variant;
namespace sql = platform::sql;

namespace {

// UserID of the one user row in the initial data, used to find that row in the expected changes.
const char* const AdminID = "cc2f56e1-f4fd-4389-95b5-b9268d4286b2";

// A system database copy with a table list fit for the cases: an identity
// table of base data, T0000031 counters of object type 10 (base data) and
// 20 (not base data), and a source account set with rows in several tables.
class Backups : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cases work on a copy in the temporary folder, because they change the table list and
        // register account sets. The file has to be in place before the connection opens it.
        const QString copy = dir.filePath(QStringLiteral("qptdmd.db"));
        ASSERT_TRUE(QFile::copy(QDir(SystemData::TemplateFolder()).filePath(QLatin1String(SystemData::SystemTemplateName)), copy));
        sql::ConnectionDescriptor descriptor;
        descriptor.database = copy;
        systemDb = sql::Connection::Open(descriptor);
        settings.DataPath = dir.filePath(QStringLiteral("data"));
        // The CREATE statement in T0000196 gives new account sets the extra table, and the list
        // row tags it for base data but not for initial data. Its rows are therefore expected in
        // Full and Base backups and absent at Init.
        systemDb->Execute(QStringLiteral("INSERT INTO T0000196 (ObjName, ObjType, ObjComm) VALUES ('T0900100', 'T', "
                                         "'CREATE TABLE T0900100 (ID int IDENTITY(1,1) PRIMARY KEY, Name nvarchar(20) NULL)')"));
        systemDb->Execute(QStringLiteral("INSERT INTO T0000193 (TableName, InitTag, BaseTag) VALUES ('T0900100', 0, 1)"));
        // Ties the two object types to listed tables: 10 to T0100020, whose rows a Base backup
        // keeps, and 20 to T0019000, whose rows it leaves out. Type 30 is used in the source rows
        // without being assigned here.
        systemDb->Execute(QStringLiteral("UPDATE T0000193 SET ObjType = 10 WHERE TableName = 'T0100020'"));
        systemDb->Execute(QStringLiteral("UPDATE T0000193 SET ObjType = 20 WHERE TableName = 'T0019000'"));
    }

    // Virtual so that the PostgreSQL fixture can reuse Create and Source with rows that point to
    // its server.
    virtual AccountSetRow Row(const QString& name)
    {
        AccountSetRow row;
        row.DBCode = QStringLiteral("001");
        row.DBDesc = QStringLiteral("演示账套");
        row.DBName = name;
        row.DBType = QStringLiteral("SQLITE");
        return row;
    }

    // Without a restoreFile this makes a plain new account set. Progress texts are added to steps,
    // so a case that checks them has to clear the list first.
    AccountSetRow Create(const QString& name, const QString& restoreFile = {})
    {
        return AccountSetCreation::CreateAccountSet(*systemDb, Row(name), {}, settings,
                                                    [this](const QString& text) { steps.append(text); }, restoreFile);
    }

    // Returns the error message, or an empty string when the creation succeeds. An unexpected
    // success thus fails the callers' checks on how the message starts.
    QString CreateFailure(const QString& name, const QString& restoreFile)
    {
        try {
            Create(name, restoreFile);
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return {};
    }

    // Resolves the account set's row into a connection descriptor with the same settings that
    // Create used, so the file is found under the test's data folder.
    std::unique_ptr<sql::Connection> Open(const AccountSetRow& row) { return sql::Connection::Open(*GetConnectionString(row, settings)); }

    // The source account set with rows of every kind the clean-ups touch.
    std::unique_ptr<sql::Connection> Source()
    {
        // The rows are chosen in pairs that a level should treat differently. Entity counter A is
        // 12345 for a listed table, B is 5 and so below the floor of 10000, and C is 12345 for a
        // table name that is not listed. The T0100046 rows differ in having a PartID or not, and
        // the ids 5 and 9 in T0900100 leave a gap that a restore has to keep.
        auto db = Open(Create(SourceName()));
        for (const char* statement : {
                 "INSERT INTO T0000030 (ObjType, NumCa, NumDesc, NextNum) VALUES (10, 1, 'dept', 57)",
                 "INSERT INTO T0000030 (ObjType, NumCa, NumDesc, NextNum) VALUES (30, 1, 'other', 8)",
                 "INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) VALUES (10, 1, '2013', 4)",
                 "INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) VALUES (20, 1, '2013', 5)",
                 "INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) VALUES (30, 1, '2013', 6)",
                 "INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'A', 'T0100020', 'DeptID', 1, 12345)",
                 "INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'B', 'T0100025', 'EmpID', 1, 5)",
                 "INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES ('QX', 'C', 'T0999999', 'ID', 1, 12345)",
                 "INSERT INTO T0000050 (ObjType, ObjCode, ObjName, AcctNumCa) VALUES (10, 'D', '部门', 3)",
                 "UPDATE T0010010 SET Password = 'pbkdf2-sha256$1$x$y', EmpID = 7",
                 "INSERT INTO T0010010 (UserID, UserName, Password, EmpID) VALUES ('u2', '会计', 'pbkdf2-sha256$1$a$b', 7)",
                 "INSERT INTO T0019000 (LoginID, UserID, UserName, LoginTime) VALUES ('L1', 'u2', '会计', '2013-01-31 08:00:00')",
                 "INSERT INTO T0100020 (DeptID, DeptCode, DeptName) VALUES (1, '01', '财务部')",
                 "INSERT INTO T0100025 (EmpID, EmpCode, EmpName, DeptID) VALUES (7, 'E07', '张三', 1)",
                 "INSERT INTO T0100046 (ALTID, PartID, UMCode, Mole, Denom, Gene) VALUES (1, NULL, 'KG', 1, 1, 1000)",
                 "INSERT INTO T0100046 (ALTID, PartID, UMCode, Mole, Denom, Gene) VALUES (2, 5, 'BOX', 1, 1, 12.5)",
                 "INSERT INTO T0900100 (ID, Name) VALUES (5, 'five')",
                 "INSERT INTO T0900100 (ID, Name) VALUES (9, 'nine')",
             })
            db->Execute(QString::fromUtf8(statement));
        return db;
    }
    // Virtual because the PostgreSQL cases need a name that is unique on a shared server.
    virtual QString SourceName() { return QStringLiteral("acct_src"); }

    // Every row of a table as text, sorted.
    static QStringList Rows(sql::Connection& db, const QString& table)
    {
        QStringList rows;
        auto q = db.Query(QStringLiteral("SELECT * FROM %1").arg(table));
        while (q.Next()) {
            QStringList values;
            // A null is written as a marker of its own, so a restore that turned nulls into empty
            // strings would show up as a difference.
            for (int i = 0; i < q.ColumnCount(); ++i)
                values.append(q.IsNull(i) ? QStringLiteral("<null>") : q.Value(i).ToString());
            rows.append(values.join(u'|'));
        }
        // The SELECT has no order, so sorting is what makes lists from two databases comparable.
        // Duplicate rows stay in the list and are compared as well.
        rows.sort();
        return rows;
    }

    // Reads the table list from the system database at each call, so the comparison covers the
    // whole list, including the table added in SetUp.
    QStringList ListedTables()
    {
        QStringList tables;
        for (const TableListRow& row : ReadTableList(*systemDb))
            tables.append(row.TableName);
        return tables;
    }

    QString File(const QString& name) { return dir.filePath(name); }

    // Members are destroyed in reverse order, so with dir declared first the system database is
    // closed before its folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<sql::Connection> systemDb;
    ServerSettings settings;
    QStringList steps;
};

// The clean-ups of a level, as SQL on the expected copy.
QStringList ExpectedChanges(Level level)
{
    // At Init all numbering restarts at 1, and the tables without initial data are emptied.
    // Counter A keeps 12345 while B and C become 10000. The administrator loses password and
    // employee link, and of T0100046 only the row without a PartID stays.
    if (level == Level::Init)
        return {QStringLiteral("UPDATE T0000030 SET NextNum = 1"),
                QStringLiteral("UPDATE T0000040 SET EntryID = 10000 WHERE EntryTag <> 'A'"),
                QStringLiteral("UPDATE T0000050 SET AcctNumCa = NULL"),
                QStringLiteral("UPDATE T0010010 SET Password = NULL, EmpID = 0 WHERE UserID = '%1'").arg(QLatin1String(AdminID)),
                QStringLiteral("DELETE FROM T0100046 WHERE PartID IS NOT NULL"),
                QStringLiteral("DELETE FROM T0000031"), QStringLiteral("DELETE FROM T0019000"),
                QStringLiteral("DELETE FROM T0100020"), QStringLiteral("DELETE FROM T0100025"),
                QStringLiteral("DELETE FROM T0900100")};
    // At Base the master data stays, along with users and their passwords. Of the T0000031
    // counters only object type 10 remains, the login log is emptied, and B and C again become
    // 10000.
    if (level == Level::Base)
        return {QStringLiteral("DELETE FROM T0000031 WHERE ObjType <> 10"),
                QStringLiteral("UPDATE T0000040 SET EntryID = 10000 WHERE EntryTag <> 'A'"),
                QStringLiteral("DELETE FROM T0019000")};
    // A Full backup has no clean-ups, so the expected rows are the source's own.
    return {};
}

// Runs the statements in list order on one connection, so they belong to whatever transaction the
// caller has open.
void RunAll(sql::Connection& db, const QStringList& statements)
{
    for (const QString& statement : statements)
        db.Execute(statement);
}

// For each level, backs the source up, restores the file as a new account set and compares all
// listed tables. The expected state is made by applying the level's changes to the source itself
// inside a transaction, which avoids keeping a second copy.
TEST_F(Backups, RestoreGivesTheLevelsRowsWithItsCleanUps)
{
    auto source = Source();
    source->Execute(QStringLiteral("UPDATE T0211019 SET Changed = 0"));   // a version the source gave out
    for (Level level : {Level::Full, Level::Base, Level::Init}) {
        const QString file = File(QStringLiteral("level%1.qbk").arg(int(level)));
        steps.clear();
        // The backup stamps BackupDate in the source, but the file holds the rows from before the
        // stamp. The old value is kept here so that the expected state can be put back to it.
        const Variant before = source->QueryValue(QStringLiteral("SELECT BackupDate FROM T0100000"));
        BackupAccountSet(*systemDb, *source, level, file, [this](const QString& text) { steps.append(text); });
        EXPECT_TRUE(steps.contains(QStringLiteral("写入备份文件")));
        // After a successful backup the source has to carry the date.
        EXPECT_EQ(source->QueryValue(QStringLiteral("SELECT BackupDate FROM T0100000")).ToString(), BackupDateText());

        EXPECT_TRUE(platform::IsOwnerOnly(file)) << "a backup is its owner's only";
        const QString name = QStringLiteral("acct_restored%1").arg(int(level));
        // The database is named after the level's number, so the three restores of this case do
        // not collide.
        auto restored = Open(Create(name, file));
        EXPECT_TRUE(platform::IsOwnerOnly(QDir(settings.DataPath).filePath(name + QStringLiteral(".db"))));
        // The expected rows: the source's, with the level's clean-ups, in a transaction undone afterwards.
        source->BeginTrans();
        // In the first round the earlier date is null; in later rounds it is the one stamped by
        // the round before.
        source->Execute(QStringLiteral("UPDATE T0100000 SET BackupDate = ?"), {before});
        RunAll(*source, ExpectedChanges(level));
        for (const QString& table : ListedTables()) {
            // Both version tables are kept per account set, so their rows are meant to differ from
            // the source's and are checked separately after the loop.
            if (table.compare(QLatin1String(BalanceVersion::Table), Qt::CaseInsensitive) == 0
                || table.compare(QLatin1String(ChartVersion::Table), Qt::CaseInsensitive) == 0)
                continue;   // the set's own (below)
            // The message names level and table, since one failure would otherwise be hard to
            // place among all the comparisons.
            EXPECT_EQ(Rows(*restored, table), Rows(*source, table)) << "level " << int(level) << " table " << table.toStdString();
        }
        // Undoes the clean-ups, so the next level again starts from the full source rows. Only the
        // BackupDate stamped by the backup itself remains.
        source->RollbackTrans();
        // The opening balances' version is the restored set's own, given out by none of its saves yet.
        EXPECT_EQ(restored->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0211019 WHERE Changed = 0")).ToInt(), 0);
        // The chart's version is the restored set's own, above the source's.
        EXPECT_GT(restored->QueryValue(QStringLiteral("SELECT Version FROM T0102019 WHERE DefID = 1")).ToInt64(),
                  source->QueryValue(QStringLiteral("SELECT Version FROM T0102019 WHERE DefID = 1")).ToInt64());
        // Identity values are the data's keys: kept, and new rows continue after them.
        if (level != Level::Init) {
            restored->Execute(QStringLiteral("INSERT INTO T0900100 (Name) VALUES ('next')"));
            // The highest restored key is 9, so the next row must get 10. A counter that was not
            // moved on would give a lower number.
            EXPECT_EQ(restored->QueryValue(QStringLiteral("SELECT ID FROM T0900100 WHERE Name = 'next'")).ToInt(), 10);
        }
    }
}

// The version in the file wins over the one a new account set would get, so that an old set is
// still recognised as old after its restore. The value is looked up in two places: the restored
// database and its row in the system database.
TEST_F(Backups, RestoreKeepsTheBackupsVersionRow)
{
    auto source = Source();
    // A version set by hand, to tell the backup's value from the one creation would write.
    source->Execute(QStringLiteral("UPDATE T0000000 SET DBVer = '1100100'"));
    const QString file = File(QStringLiteral("old.qbk"));
    BackupAccountSet(*systemDb, *source, Level::Init, file);
    const AccountSetRow restored = Create(QStringLiteral("acct_old"), file);
    EXPECT_EQ(Open(restored)->QueryValue(QStringLiteral("SELECT DBVer FROM T0000000")).ToString(), QStringLiteral("1100100"));
    EXPECT_EQ(systemDb->QueryValue(QStringLiteral("SELECT DBVer FROM T0000140 WHERE DBName = 'acct_old'")).ToString(),
              QStringLiteral("1100100"));
}

// Tries three failing backups and checks that an existing file keeps its content, that no partial
// file stays behind and that the source is not marked as backed up.
TEST_F(Backups, FailingBackupLeavesNoFile)
{
    auto source = Source();
    const QString kept = File(QStringLiteral("kept.qbk"));
    {
        // A file that stands in for an earlier backup under the same name. The block closes it,
        // and so writes it out, before the backups run.
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    // Returns the message of the failed backup, or an empty string if it went through, which none
    // of the expectations below accepts.
    auto failure = [&](const QString& file) {
        try {
            BackupAccountSet(*systemDb, *source, Level::Base, file);
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return QString();
    };
    // A name of blanks only counts as no name.
    EXPECT_EQ(failure(QStringLiteral("  ")), QStringLiteral("备份失败：必须指定备份文件名称。"));
    // The target folder does not exist, so the file cannot be written.
    EXPECT_TRUE(failure(File(QStringLiteral("missing/x.qbk"))).startsWith(u"备份失败：不能写入文件"));
    // The list's condition for the Base level now names an unknown column, so the error comes
    // while rows are being selected rather than from the file.
    systemDb->Execute(QStringLiteral("UPDATE T0000193 SET BaseWhere = 'NoSuchColumn = 1' WHERE TableName = 'T0100020'"));
    EXPECT_TRUE(failure(kept).startsWith(u"备份失败：")) << failure(kept).toStdString();
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The failed backup must not have emptied or replaced the file it was told to write.
    EXPECT_EQ(f.readAll(), QByteArray("keep"));
    // The patterns also take in names that continue after .qbk and hidden files, so a leftover
    // temporary file beside the target would be listed too.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.qbk*"), QStringLiteral(".*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("kept.qbk")});
    // The backup must not leave anything in the missing folder; whether the folder is absent or
    // empty makes no difference here.
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("missing"))).isEmpty() || !QDir(dir.filePath(QStringLiteral("missing"))).exists());
    // BackupDate is still null because only a backup that succeeds may stamp it.
    EXPECT_TRUE(source->QueryValue(QStringLiteral("SELECT BackupDate FROM T0100000")).IsNull());
}

// An account set may lack tables that the clean-ups expect. The Init backup then has to go
// through, note the gap in its progress texts and still hold the other tables.
TEST_F(Backups, InitLevelWithoutOptionalTablesSucceeds)
{
    auto source = Source();
    source->Execute(QStringLiteral("DROP TABLE T0001003"));   // an older set without the item defaults
    steps.clear();   // the creation's own steps name every table
    const QString file = File(QStringLiteral("init.qbk"));
    // The callback gathers only this backup's messages, as the list was cleared just before.
    BackupAccountSet(*systemDb, *source, Level::Init, file, [this](const QString& text) { steps.append(text); });
    // Tables of the clean-ups that this account set does not have are noted, T0200098 silently.
    EXPECT_TRUE(steps.contains(QStringLiteral("备份中没有数据表 T0001003，跳过它的数据整理")));
    // Checked on the joined text, so a mention in any of the messages would fail it.
    EXPECT_FALSE(steps.join(u'\n').contains(u"T0200098"));
    const QList<TableRows> tables = ReadBackupFile(file);
    QStringList names;
    for (const TableRows& t : tables)
        names.append(t.TableName);
    // The users belong to the initial data and the departments do not, which shows that the
    // level's table list was applied.
    EXPECT_TRUE(names.contains(QStringLiteral("T0010010")));
    EXPECT_FALSE(names.contains(QStringLiteral("T0100020")));
    // The proposed name is the description followed by the date as yyyyMMdd, so 31 January 2013
    // gives 20130131.
    EXPECT_EQ(ProposedFileName(QStringLiteral("演示账套"), QDate(2013, 1, 31)), QStringLiteral("演示账套[备份日期20130131].qbk"));
}

// Feeds damaged files to the restore and checks for each that the message fits, that no progress
// is reported and that no database file appears. The last part covers a file that is well formed
// but fails only while its rows are loaded.
TEST_F(Backups, MalformedFilesAreRefusedAndNothingIsCreated)
{
    auto source = Source();
    const QString good = File(QStringLiteral("good.qbk"));
    BackupAccountSet(*systemDb, *source, Level::Full, good);
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // A real backup supplies the bytes for the truncated case below.
    const QByteArray bytes = in.readAll();

    // A packet that decodes properly but has TableName as its only field, so the check for
    // required fields has to catch it.
    platform::DataPacket noFields;
    platform::FieldDesc only;
    only.name = QStringLiteral("TableName");
    only.type = platform::FieldType::WideString;
    only.size = 60;
    noFields.fields = {only};
    // The outer packet stays valid while the data in its third field, index 2, is cut-off XML.
    // This reaches the check of a single table's rows.
    platform::DataPacket badRows = BackupPacket({TableRows{QStringLiteral("T0100020"), {}}});
    badRows.rows.front().Set(2, Variant(QStringLiteral("<DATAPACKET broken")));
    // The table name contains more than an identifier and has to be refused by the check on names.
    platform::DataPacket badName = BackupPacket({TableRows{QStringLiteral("T0100020; DROP"), {}}});

    // Each case pairs a file content with a part of the expected message. Empty, halved and
    // plain-text files all count as incomplete packets; the other three decode but fail a later
    // check.
    const struct {
        const char* name;
        QByteArray content;
        const char* message;
    } cases[] = {
        {"empty.qbk", QByteArray(), "不是完整的数据包"},
        {"half.qbk", bytes.left(bytes.size() / 2), "不是完整的数据包"},
        {"text.qbk", QByteArray("hello"), "不是完整的数据包"},
        {"fields.qbk", platform::EncodeBinaryPacket(noFields), "缺少字段"},
        {"rows.qbk", platform::EncodeBinaryPacket(badRows), "数据表 T0100020 的数据已损坏"},
        {"name.qbk", platform::EncodeBinaryPacket(badName), "数据表名称"},
    };
    // The number of registered account sets, compared after the loop to show that no failed
    // attempt left a row.
    const qint64 before = systemDb->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000140")).ToInt64();
    for (const auto& c : cases) {
        const QString file = File(QLatin1String(c.name));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.content);
        // Closing writes the buffered content to disk, so that the restore reads the complete
        // file.
        out.close();
        steps.clear();
        const QString message = CreateFailure(QStringLiteral("acct_bad"), file);
        // The common start shows that the file is blamed, and the fragment shows that the right
        // check found the fault.
        EXPECT_TRUE(message.startsWith(u"账套备份文件") && message.contains(QString::fromUtf8(c.message))) << c.name << ": " << message.toStdString();
        // No step may have been reported, which places the refusal before the creation begins its
        // work.
        EXPECT_TRUE(steps.isEmpty()) << c.name;
        EXPECT_FALSE(QFile::exists(QDir(settings.DataPath).filePath(QStringLiteral("acct_bad.db")))) << c.name;
    }
    // A file that does not exist has a message of its own, as it cannot be opened at all.
    EXPECT_TRUE(CreateFailure(QStringLiteral("acct_bad"), File(QStringLiteral("none.qbk"))).startsWith(u"不能打开账套备份文件"));
    EXPECT_EQ(systemDb->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000140")).ToInt64(), before);

    // A table the new account set lacks fails the restore after the database exists: it is dropped again.
    platform::DataPacket alien = BackupPacket({TableRows{QStringLiteral("T0999999"), {}}});
    // The packet is valid and its name is a proper one, but a new account set has no such table.
    // The fault therefore shows only during loading.
    QFile out(File(QStringLiteral("alien.qbk")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(platform::EncodeBinaryPacket(alien));
    out.close();
    EXPECT_TRUE(CreateFailure(QStringLiteral("acct_bad"), out.fileName()).startsWith(u"初始化 T0999999 表中的数据错误（"));
    // The database had already been made at that point, so its absence shows that the failed
    // creation cleaned up after itself.
    EXPECT_FALSE(QFile::exists(QDir(settings.DataPath).filePath(QStringLiteral("acct_bad.db"))));
}

// Runs the generator twice and compares the results with each other and with the file already
// built. Any value that varies from run to run, such as a time or an unordered listing, would make
// the bytes differ.
TEST(InitialDataFile, BuiltDeterministicallyFromTheSources)
{
    QTemporaryDir dir;
    // The generator is expected beside the test program.
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("initdatagen"));
    QByteArray outputs[2];
    for (int i = 0; i < 2; ++i) {
        const QString file = dir.filePath(QStringLiteral("init%1.qbk").arg(i));
        // A program that cannot be started or crashes gives a negative result, so the comparison
        // with 0 covers that as well as a failed run.
        ASSERT_EQ(QProcess::execute(program, {QStringLiteral("--sysdata"), SystemData::TemplateFolder(), QStringLiteral("--output"), file}), 0);
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        outputs[i] = in.readAll();
        // A file of the program folder, read by every user that runs the server.
        EXPECT_TRUE(in.permissions().testFlag(QFileDevice::ReadOther)) << in.permissions().toInt();
    }
    // Byte equality is asked for, not just equal rows.
    EXPECT_EQ(outputs[0], outputs[1]);
    QFile built(SystemData::InitialDataFile());
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    // A built file that no longer matches its sources fails here until it is built again.
    EXPECT_EQ(built.readAll(), outputs[0]);

    // It holds the initial rows of the account-set sources.
    QStringList names;
    for (const TableRows& t : ReadBackupFile(SystemData::InitialDataFile())) {
        names.append(t.TableName);
        if (t.TableName == u"T0010010") {
            // This assertion must hold before the next line reads the first row. Exactly one user
            // is expected, the administrator.
            ASSERT_EQ(t.rows.rows.size(), 1u);
            EXPECT_EQ(t.rows.rows[0].Value(t.rows.FieldIndex(QStringLiteral("UserID"))).ToString(), QLatin1String(AdminID));
        }
    }
    // A sample of tables that a new account set cannot do without, not the complete list.
    for (const char* table : {"T0000000", "T0010010", "T0100000", "T0100035"})
        EXPECT_TRUE(names.contains(QLatin1String(table))) << table;
}

// PostgreSQL: the same backup and restore on a throw-away cluster.
class PgAccountSetBackup : public Backups {
protected:
    // Names the databases of this run and removes leftovers before the case starts. The check of
    // the environment comes first, so a run without PostgreSQL is skipped before anything is
    // copied or opened.
    void SetUp() override
    {
        cluster = qEnvironmentVariable("TALLY_TEST_PG");
        if (cluster.isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        Backups::SetUp();
        // A separate connection for dropping databases, since PostgreSQL cannot drop the database
        // a session is connected to.
        admin = sql::Connection::Open(sql::ConnectionDescriptor::Parse(cluster));
        // The process id in the names keeps test runs apart that use the same server at the same
        // time.
        const qint64 pid = QCoreApplication::applicationPid();
        // The position in names equals the number of the level, and the case below relies on that
        // when it picks a name. The source's name must therefore be added after these three.
        for (int level = 0; level < 3; ++level)
            names.append(QStringLiteral("tally_restored%1_%2").arg(level).arg(pid));
        names.append(SourceName());
        for (const QString& name : names)
            Drop(name);
    }

    // Also runs after a skipped SetUp. The list is empty then, so Drop is not called and the unset
    // admin connection is not used.
    void TearDown() override
    {
        for (const QString& name : names)
            Drop(name);
    }

    // Takes code and description from the base fixture and replaces type, server and user by those
    // of the test cluster.
    AccountSetRow Row(const QString& name) override
    {
        const sql::ConnectionDescriptor server = sql::ConnectionDescriptor::Parse(cluster);
        AccountSetRow row = Backups::Row(name);
        row.DBType = QStringLiteral("PGSQL");
        row.ServerName = server.host;
        row.DBUser = server.user;
        return row;
    }

    // Gives the same name at each call within a process, so the database that Source creates is
    // the one SetUp and TearDown drop.
    QString SourceName() override { return QStringLiteral("tally_backup_src_%1").arg(QCoreApplication::applicationPid()); }

    // FORCE ends sessions still connected to the database, which would otherwise make the drop
    // fail. IF EXISTS lets it run for names that were never created.
    void Drop(const QString& name) { admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name)); }

    QString cluster;
    std::unique_ptr<sql::Connection> admin;
    QStringList names;
};

// The same round trip as on SQLite, without the checks on progress texts and file permissions. It
// shows that the level's rows and the identity values survive on this backend as well.
TEST_F(PgAccountSetBackup, RestoreGivesTheLevelsRowsWithItsCleanUps)
{
    auto source = Source();
    for (Level level : {Level::Full, Level::Base, Level::Init}) {
        const QString file = File(QStringLiteral("level%1.qbk").arg(int(level)));
        // Read before the backup stamps a new date, for the same reason as in the SQLite case.
        const Variant before = source->QueryValue(QStringLiteral("SELECT BackupDate FROM T0100000"));
        BackupAccountSet(*systemDb, *source, level, file);
        // The level's number serves as index into the names prepared in SetUp.
        auto restored = Open(Create(names[int(level)], file));
        // The clean-ups are applied to the source only for the comparison and undone below, so
        // each level starts from the same rows.
        source->BeginTrans();
        source->Execute(QStringLiteral("UPDATE T0100000 SET BackupDate = ?"), {before});
        RunAll(*source, ExpectedChanges(level));
        for (const QString& table : ListedTables()) {
            // Only the chart's version table is left out here; the table of the opening balances'
            // version is compared like the others.
            if (table.compare(QLatin1String(ChartVersion::Table), Qt::CaseInsensitive) == 0)
                continue;   // the set's own (below)
            EXPECT_EQ(Rows(*restored, table), Rows(*source, table)) << "level " << int(level) << " table " << table.toStdString();
        }
        source->RollbackTrans();
        // The chart's version is the restored set's own, above the source's.
        EXPECT_GT(restored->QueryValue(QStringLiteral("SELECT Version FROM T0102019 WHERE DefID = 1")).ToInt64(),
                  source->QueryValue(QStringLiteral("SELECT Version FROM T0102019 WHERE DefID = 1")).ToInt64());
        // Key 10 follows the highest restored key, 9, so the sequence behind the identity column
        // must have been moved on after the rows were loaded.
        if (level != Level::Init) {
            restored->Execute(QStringLiteral("INSERT INTO T0900100 (Name) VALUES ('next')"));
            EXPECT_EQ(restored->QueryValue(QStringLiteral("SELECT ID FROM T0900100 WHERE Name = 'next'")).ToInt(), 10);
        }
    }
}

} // namespace
