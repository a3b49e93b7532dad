// The design-mode tools and the provider definitions from the command line:
// operations, messages and exit codes over a temporary configuration.

#include "platform/sql/Connection.h"
#include "server/core/AccountSetManager.h"
#include "server/host/tests/HostFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace hosttest;

// Runs an account-set operation in a new process. Check takes this function or Providers as its
// runner, which is why both have the same signature.
HostRun Set(const QStringList& arguments)
{
    return RunHost(QStringList{QStringLiteral("--account-set")} + arguments);
}

// The same for the provider definitions, with --providers in front of the arguments.
HostRun Providers(const QStringList& arguments)
{
    return RunHost(QStringList{QStringLiteral("--providers")} + arguments);
}

// Opens an SQLite file directly, not through the program, so that a test can plant rows before a
// run and look at the stored result after it.
std::unique_ptr<platform::sql::Connection> Open(const QString& file)
{
    platform::sql::ConnectionDescriptor descriptor;
    descriptor.backend = platform::sql::Backend::SQLite;
    descriptor.database = file;
    return platform::sql::Connection::Open(descriptor);
}

// Stores the text as UTF-8. The file is closed when the function returns, so a program started
// afterwards reads the complete text.
void Write(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// One command line with the exit code and the text it must produce.
struct Case {
    QStringList arguments;
    int exitCode;
    std::string expected;   // in the output (exit code 0) or the error output
};

// Runs the cases strictly in list order, each in its own process, so a later case may build on
// what an earlier one stored. The checks are EXPECTs: after a failure the remaining cases still
// run, and the message names the command line concerned.
void Check(const std::function<HostRun(const QStringList&)>& run, const QList<Case>& cases)
{
    for (const Case& c : cases) {
        const HostRun r = run(c.arguments);
        const QString where = c.arguments.join(u' ');
        EXPECT_EQ(r.exitCode, c.exitCode) << where.toStdString() << "\n" << r.err.toStdString();
        // The expected exit code picks the stream, not the actual one. A case that expects 0 but
        // ends with 1 is searched in the normal output, while the message of the check above shows
        // the error output.
        const QString& text = c.exitCode == 0 ? r.out : r.err;
        EXPECT_TRUE(text.contains(QString::fromStdString(c.expected))) << where.toStdString() << "\n" << text.toStdString();
    }
}

// Every test gets a new reference account set, code 001 and name ref, and an open connection to
// the system database. Tests plant their input through these connections, run the program and
// query the same tables afterwards.
class DesignCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        UseDataFolder(dir);
        const HostRun created = Set({QStringLiteral("create"), QStringLiteral("--code"), QStringLiteral("001"),
                                     QStringLiteral("--desc"), QStringLiteral("参照账套"), QStringLiteral("--name"),
                                     QStringLiteral("ref")});
        ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
        // Opened after the create run, which has the system database in place by then.
        systemDb = Open(dir.filePath(QStringLiteral("qptdmd.db")));
    }

    // Makes a new connection on each call. Used as a temporary it closes at the end of the
    // statement, so the test holds no connection to the account set while the program works on it.
    std::unique_ptr<platform::sql::Connection> AccountSet() { return Open(dir.filePath(QStringLiteral("data/ref.db"))); }

    // Declared before systemDb on purpose: members are destroyed in reverse order, so the
    // connection closes before the folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<platform::sql::Connection> systemDb;
};

// Calls the function directly, without the program or a data folder, hence TEST and not TEST_F.
TEST(StripEncryption, CommentsOutTheFirstOptionOnly)
{
    // Pairs of input and expected result. The option is kept and only gets -- in front; in the
    // second pair the line with B stays as it was. Text without the option, and the lower-case
    // text standing alone, come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"CREATE PROCEDURE P1 WITH ENCRYPTION AS SELECT 1", "CREATE PROCEDURE P1 --WITH ENCRYPTION AS SELECT 1"},
        {"A WITH ENCRYPTION\nB WITH ENCRYPTION", "A --WITH ENCRYPTION\nB WITH ENCRYPTION"},
        {"CREATE PROCEDURE P2 AS SELECT 1", "CREATE PROCEDURE P2 AS SELECT 1"},
        {"with encryption", "with encryption"},
    };
    for (const auto& [text, stripped] : cases)
        EXPECT_EQ(AccountSetManager::StripEncryption(QString::fromUtf8(text)), QString::fromUtf8(stripped)) << text;
}

// Runs one stored routine twice, first without and then with --strip-encryption; it can only
// succeed the second time.
TEST_F(DesignCommand, RecreateRoutinesStripsOnlyWhenAsked)
{
    // Covers success, a missing --name (2) and an unknown name (1) before the routine that fails
    // is planted.
    Check(Set, {{{QStringLiteral("recreate-routines"), QStringLiteral("--name"), QStringLiteral("ref")}, 0,
                 "成功完成“参照账套”的过程解密。"},
                {{QStringLiteral("recreate-routines")}, 2, "--name"},
                {{QStringLiteral("recreate-routines"), QStringLiteral("--name"), QStringLiteral("nowhere")}, 1,
                 "账套列表中没有数据库实体“nowhere”。"}});

    // A routine that only runs once its encryption option is commented out.
    systemDb->Execute(QStringLiteral("INSERT INTO T0000196 (ObjName, ObjType, ObjComm) VALUES ('PMark', 'P', ?)"),
                      {QStringLiteral("CREATE TABLE TRoutineMark (ID int) WITH ENCRYPTION\n")});
    // Gives 1 once the routine has created its table and 0 before. Each call opens the file anew
    // and so sees what the program has committed.
    const auto marked = [this] {
        return AccountSet()->QueryValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE name = 'TRoutineMark'")).ToInt();
    };
    // SQLite does not know WITH ENCRYPTION, so the statement is a syntax error and the run ends
    // with 1, naming the routine.
    Check(Set, {{{QStringLiteral("recreate-routines"), QStringLiteral("--name"), QStringLiteral("ref")}, 1,
                 "创建存储过程PMark错误（"}});
    EXPECT_EQ(marked(), 0) << "rolled back";
    // The text now reads CREATE TABLE TRoutineMark (ID int) --WITH ENCRYPTION. The line break
    // after it ends the comment, the statement is valid and the table appears.
    Check(Set, {{{QStringLiteral("recreate-routines"), QStringLiteral("--name"), QStringLiteral("ref"),
                  QStringLiteral("--strip-encryption")},
                 0, "创建存储过程PMark"}});
    EXPECT_EQ(marked(), 1);
}

// Goes through scripts, stored-data and templates twice: first the accepted and refused arguments,
// then the template data actually written for T1.
TEST_F(DesignCommand, GeneratorOperations)
{
    // A table of the test's own, which the scripts operation must report and record.
    AccountSet()->Execute(QStringLiteral("CREATE TABLE TCliExtra (ID integer PRIMARY KEY, Name nvarchar(20))"));
    // Makes 7 a known kind; 99 stays unknown. The row has to be there before the cases run.
    systemDb->Execute(QStringLiteral("INSERT INTO T0000194 (DataID, DataDesc) VALUES (7, 'demo')"));
    const QString name = QStringLiteral("--name");
    const QString ref = QStringLiteral("ref");
    // A well-formed value that does not exist, such as kind 99, gives 1; a value that cannot be
    // used at all, such as kind x or level most, gives 2 and names the option. The accounts case
    // with T1 ends with 1 here because the template is only inserted further down, where the same
    // command succeeds. A table name may be given in lower case: t0000050 is answered with
    // T0000050.
    Check(Set, {
        {{QStringLiteral("scripts"), name, ref}, 0, "加入数据表清单：TCliExtra"},
        {{QStringLiteral("stored-data"), name, ref, QStringLiteral("--kind"), QStringLiteral("7"), QStringLiteral("--level"),
          QStringLiteral("init")},
         0, "已产生系统数据：类别 7"},
        {{QStringLiteral("stored-data"), name, ref, QStringLiteral("--kind"), QStringLiteral("99"), QStringLiteral("--level"),
          QStringLiteral("full")},
         1, ""},
        {{QStringLiteral("stored-data"), name, ref, QStringLiteral("--kind"), QStringLiteral("x"), QStringLiteral("--level"),
          QStringLiteral("init")},
         2, "--kind"},
        {{QStringLiteral("stored-data"), name, ref, QStringLiteral("--kind"), QStringLiteral("7"), QStringLiteral("--level"),
          QStringLiteral("most")},
         2, "--level"},
        {{QStringLiteral("templates"), name, ref, QStringLiteral("--what"), QStringLiteral("accounts"), QStringLiteral("--template"),
          QStringLiteral("T1")},
         1, ""},
        {{QStringLiteral("templates"), name, ref, QStringLiteral("--what"), QStringLiteral("accounts")}, 2, "--template"},
        {{QStringLiteral("templates"), name, ref, QStringLiteral("--what"), QStringLiteral("everything")}, 2, "--what"},
        {{QStringLiteral("templates"), name, ref, QStringLiteral("--what"), QStringLiteral("t0000050")}, 0, "T0000050"},
        {{QStringLiteral("templates"), name, ref, QStringLiteral("--what"), QStringLiteral("keycolumns")}, 0, "个编号表的关键字段"},
    });
    // The messages alone prove little, so the tables are read too: exactly one script entry of
    // type T for the new table, and at least one stored row for kind 7.
    EXPECT_EQ(systemDb->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000196 WHERE ObjType = 'T' AND ObjName = 'TCliExtra'")).ToInt(), 1);
    EXPECT_GT(systemDb->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000195 WHERE DataID = 7")).ToInt(), 0);

    // The template tables of a reference set with a chart of accounts and
    // report templates but no cash-flow items.
    systemDb->Execute(QStringLiteral("INSERT INTO T0102010 (AcctTempCode, AcctTempDesc) VALUES ('T1', '模板')"));
    {
        // The block limits the life of this connection: it is closed before the program opens the
        // same file below.
        std::unique_ptr<platform::sql::Connection> db = AccountSet();
        // The chart's and the statement templates' tables come with every
        // account set; the cash-flow categories are missing from this one.
        db->Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, LevelCode) "
                                   "VALUES (5, '1001', '现金', '1.01.')"));
        // The description is what the last check of this test looks for in the system database.
        db->Execute(QStringLiteral("INSERT INTO T0200096 (TempID, TempDesc) VALUES (1, '资产负债表')"));
        // With its table gone the cashflow run must fail and name T0102053.
        db->Execute(QStringLiteral("DROP TABLE T0102053"));
    }
    // Builds the command line for one --what value; name and template stay the same, so the three
    // cases differ in that word alone.
    const auto templates = [&](const char* what) {
        return QStringList{QStringLiteral("templates"), name, ref, QStringLiteral("--what"), QLatin1String(what),
                           QStringLiteral("--template"), QStringLiteral("T1")};
    };
    // The cashflow case comes last and fails. The two checks below then also show that it has not
    // undone the results of the two runs before it.
    Check(Set, {{templates("accounts"), 0, "已更新模板“T1”的科目数据。"},
                {templates("reports"), 0, "已更新模板“T1”的报表数据。"},
                {templates("cashflow"), 1, "T0102053"}});
    EXPECT_FALSE(systemDb->QueryValue(QStringLiteral("SELECT AcctXMLData FROM T0102010 WHERE AcctTempCode = 'T1'")).IsEmpty());
    // The column has the name of the table its data comes from. It must contain the description
    // planted in the account set, which shows that the rows were really copied across.
    EXPECT_TRUE(systemDb->QueryValue(QStringLiteral("SELECT T0200096 FROM T0102010 WHERE AcctTempCode = 'T1'"))
                    .ToString()
                    .contains(QStringLiteral("资产负债表")));
}

// Reads an existing provider, saves it unchanged, then takes a new one through save, show and
// delete.
TEST_F(DesignCommand, ProvidersListShowSaveDelete)
{
    // The filter matches a part of the name, so DBVer finds exactly one provider; with --sql it
    // finds one by its statement text. A name without the underscore cannot be split into its two
    // tags and gives 2, while a well-formed unknown name gives 1.
    Check(Providers, {
        {{QStringLiteral("list")}, 0, "QX_DBVersion\t"},
        {{QStringLiteral("list"), QStringLiteral("--filter"), QStringLiteral("DBVer")}, 0, "RecordCount: 1"},
        {{QStringLiteral("list"), QStringLiteral("--sql"), QStringLiteral("--filter"), QStringLiteral("FROM T0000000")}, 0,
         "QX_DBVersion"},
        {{QStringLiteral("show"), QStringLiteral("QX_DBVersion")}, 0,
         "-- update: TableName=T0000000 | UpdateMode=2 | UpdateFieldList=DBVer,VerNo | KeyFieldList=ID"},
        {{QStringLiteral("show"), QStringLiteral("QX_NoSuch")}, 1, "没有供应源“QX_NoSuch”。"},
        {{QStringLiteral("show"), QStringLiteral("DBVersion")}, 2, "SysTag_SqlTag"},
        {{QStringLiteral("show")}, 2, "用法"},
        {{QStringLiteral("drop"), QStringLiteral("QX_DBVersion")}, 2, "用法"},
    });

    // What show prints is what save reads: the round trip changes nothing.
    const QString shown = Providers({QStringLiteral("show"), QStringLiteral("QX_DBVersion")}).out;
    // The file name has to agree with the tags inside, as the QX_Other case below shows, so the
    // round trip uses the provider's own name.
    const QString file = dir.filePath(QStringLiteral("QX_DBVersion.sql"));
    Write(file, shown);
    Check(Providers, {{{QStringLiteral("save"), file}, 0, "已更新供应源 QX_DBVersion（更新表 1 个）。"}});
    // Compares the complete output, so a header line lost or reordered by save would show here.
    EXPECT_EQ(Providers({QStringLiteral("show"), QStringLiteral("QX_DBVersion")}).out, shown);

    // A new definition with the optional header lines: comment lines first, then an empty line,
    // then the statement. InitTag is what lets list --init find it below.
    const QString added = dir.filePath(QStringLiteral("QX_CliTest.sql"));
    Write(added, QStringLiteral("-- SysTag: QX\n-- SqlTag: CliTest\n-- InitTag: true\n-- rights: 1002, 1001 | guarded\n"
                                "-- reads: T0000040\n-- update: TableName=T0000000 | KeyFieldList=ID\n\nSELECT ID FROM T0000000\n"));
    const QString misnamed = dir.filePath(QStringLiteral("QX_Other.sql"));
    Write(misnamed, QStringLiteral("-- SysTag: QX\n-- SqlTag: CliTest\n\nSELECT 1\n"));
    // A provider holds one statement, so the second SELECT makes the file invalid.
    const QString twoStatements = dir.filePath(QStringLiteral("QX_Two.sql"));
    Write(twoStatements, QStringLiteral("-- SysTag: QX\n-- SqlTag: Two\n\nSELECT 1;\nSELECT 2\n"));
    // The order matters: QX_CliTest is saved, listed and shown, refused for deletion without
    // --yes, and then deleted. Only after that do show and a second delete report that it is gone.
    Check(Providers, {
        {{QStringLiteral("save"), added}, 0, "已添加供应源 QX_CliTest（更新表 1 个）。"},
        {{QStringLiteral("list"), QStringLiteral("--init"), QStringLiteral("--filter"), QStringLiteral("Cli")}, 0, "QX_CliTest"},
        {{QStringLiteral("show"), QStringLiteral("QX_CliTest")}, 0, "SELECT ID FROM T0000000"},
        {{QStringLiteral("show"), QStringLiteral("QX_CliTest")}, 0, "-- rights: 1002, 1001 | guarded\n-- reads: T0000040\n"},
        {{QStringLiteral("save"), misnamed}, 1, "供应源文件格式错误：" + QDir::toNativeSeparators(misnamed).toStdString() + ":1:"},
        {{QStringLiteral("save"), twoStatements}, 1, "供应源文件格式错误"},
        {{QStringLiteral("save"), dir.filePath(QStringLiteral("QX_Missing.sql"))}, 1, "找不到供应源文件"},
        {{QStringLiteral("delete"), QStringLiteral("QX_CliTest")}, 2, "--yes"},
        {{QStringLiteral("delete"), QStringLiteral("QX_CliTest"), QStringLiteral("--yes")}, 0, "已删除供应源 QX_CliTest"},
        {{QStringLiteral("show"), QStringLiteral("QX_CliTest")}, 1, "没有供应源"},
        {{QStringLiteral("delete"), QStringLiteral("QX_CliTest"), QStringLiteral("--yes")}, 1, "没有供应源"},
    });
    // Deleting the provider must also clear what T0000121 held under its tag.
    EXPECT_EQ(systemDb->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000121 WHERE SqlTag = 'CliTest'")).ToInt(), 0);
    // The two rejected files must not have left an entry behind, not even a partial one.
    EXPECT_EQ(systemDb->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000120 WHERE SqlTag IN ('Other', 'Two')")).ToInt(), 0);
}

} // namespace
