// Reading and checking system data sources, and the generator program.

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "server/sysdb/SystemData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace SystemData;
namespace sql = platform::sql;

namespace {

using Files = std::map<QString, QString>;   // relative path -> content

// Puts a map of paths and texts on disk as a real folder tree, so that the tests read files the
// way the build does. The folder is a QTemporaryDir and goes away with the object; the SourceFile
// lists that Read returns hold their own strings and stay usable afterwards.
class SourceTree {
public:
    // The map is walked in key order, so m_paths comes out sorted by path, however a test lists
    // its files. A test that needs another order has to rearrange Paths() itself, as the generator
    // test does.
    explicit SourceTree(const Files& files)
    {
        for (const auto& [path, content] : files) {
            const QString full = m_dir.filePath(path);
            // QFile creates a file but not the folders above it, so the parent path has to exist
            // before the open. The file is closed when f goes out of scope at the end of each
            // round, which puts its content on disk before anything reads it.
            QDir().mkpath(QFileInfo(full).path());
            QFile f(full);
            f.open(QIODevice::WriteOnly);
            f.write(content.toUtf8());
            // Column sets and fragments are read through the sources that use them.
            if (!path.contains(QStringLiteral("sql/columns/")) && !path.contains(QStringLiteral("sql/fragments/")))
                m_paths.append(path);
        }
    }
    QString Root() const { return m_dir.path(); }
    const QStringList& Paths() const { return m_paths; }
    // Reads the disk again on each call and keeps nothing. A platform::FormatError passes through
    // to the caller; ReadError relies on that.
    QList<SourceFile> Read() const { return ReadSources(Root(), m_paths); }

private:
    QTemporaryDir m_dir;
    QStringList m_paths;
};

const QString kTable = QStringLiteral("CREATE TABLE TA (ID int NOT NULL PRIMARY KEY, Name nvarchar(20) NULL);\n"
                                      "CREATE INDEX IX_TA ON TA (Name);\n");

// The message of the FormatError that reading the tree throws; empty when none.
QString ReadError(const Files& files)
{
    try {
        // The unnamed tree lives until the end of this full expression, so its files are still
        // there while Read runs. Only FormatError is caught here; another exception leaves the
        // helper and fails the test.
        SourceTree(files).Read();
    } catch (const platform::FormatError& e) {
        return e.Message();
    }
    // An empty result fails the table-driven cases by itself, since their expected place or
    // message is not empty. Tests that expect a clean read check for exactly this value.
    return {};
}

// One tree covers placement, order and header parsing. Its paths reach the reader sorted, with
// mod/sql/data first and sysdb/sql/schema last, so the expected order can only come from the
// reader's own sorting. TA is created in two databases, which is no clash because tables are
// compared within one database.
TEST(Sources, PlaceDecidesDatabaseAndKindAndOrderIsFixed)
{
    const SourceTree tree({
        {QStringLiteral("mod/sql/providers/QX_ListA.sql"),
         QStringLiteral("-- SysTag: QX\n-- SqlTag: ListA\n-- EventNo: 7\n-- rights: 3303, 3307 | guarded\n-- reads: TB\n-- writes: TB, TA\n-- bill: lines TH\n"
                        "-- update: TableName=TA | UpdateMode=1 | UpdateFieldList=ID;Name | KeyFieldList=ID\n"
                        "-- update: TableName=TB\n\n"
                        "-- the list of A\nSELECT ID, Name\nFROM TA;\n")},
        {QStringLiteral("mod/sql/providers/QX_GroupA.sql"),
         QStringLiteral("-- SysTag: QX\n-- SqlTag: GroupA\n-- GroupTag1: ListA\nSELECT Name, COUNT(*) AS N FROM TA GROUP BY Name\n")},
        {QStringLiteral("mod/sql/data/TA.sql"), QStringLiteral("INSERT INTO TA (ID, Name) VALUES (1, '甲;乙');\nINSERT INTO TA (ID, Name) VALUES (2, 'b')")},
        {QStringLiteral("mod/sql/schema/TB.sql"), QStringLiteral("CREATE TABLE TB (ID int)")},
        {QStringLiteral("mod/sql/schema/TA.sql"), kTable},
        {QStringLiteral("sysdb/sql/schema/TA.sql"), kTable},
        {QStringLiteral("mod/sql/sysdb/data/TA.sql"), QStringLiteral("INSERT INTO TA (ID) VALUES (9)")},
    });
    const QList<SourceFile> sources = tree.Read();

    QStringList order;
    for (const SourceFile& s : sources)
        order.append(s.path);
    // Kind decides first, then name, and the database does not group the files: both TA schemas
    // stand before TB although one belongs to the system database. The checks below use positions
    // in this list, so a file added to the tree shifts them.
    EXPECT_EQ(order, (QStringList{"mod/sql/schema/TA.sql", "sysdb/sql/schema/TA.sql", "mod/sql/schema/TB.sql",
                                  "mod/sql/data/TA.sql", "mod/sql/sysdb/data/TA.sql",
                                  "mod/sql/providers/QX_GroupA.sql", "mod/sql/providers/QX_ListA.sql"}));
    // The system database is reached in two ways: by a tree of its own (sysdb/sql/...) and by a
    // sysdb folder inside a module's sql folder (mod/sql/sysdb/...). Everything else under mod,
    // apart from the providers, belongs to the account set.
    EXPECT_EQ(sources[0].database, Database::AccountSet);
    EXPECT_EQ(sources[1].database, Database::System);
    EXPECT_EQ(sources[4].database, Database::System);
    EXPECT_EQ(sources[6].database, Database::System) << "provider rows are system data";

    EXPECT_EQ(sources[0].statements.size(), 2);
    EXPECT_EQ(sources[0].lines, (QList<int>{1, 2}));
    // The semicolon inside the quoted text does not end the statement, while the one after the
    // closing bracket does and is dropped. Splitting the file at each ';' would cut this row in
    // two.
    EXPECT_EQ(sources[3].statements.value(0), QStringLiteral("INSERT INTO TA (ID, Name) VALUES (1, '甲;乙')"));

    const ProviderDef& list = sources[6].provider;
    EXPECT_EQ(list.Name(), QStringLiteral("QX_ListA"));
    EXPECT_EQ(list.EventNo, 7);
    EXPECT_EQ(list.SqlSelect, QStringLiteral("SELECT ID, Name\nFROM TA")) << "as written, without the ';'";
    // The size is asserted, not just expected, because the following lines index the list and must
    // not run when it is short.
    ASSERT_EQ(list.UpdateTables.size(), 2);
    EXPECT_EQ(list.UpdateTables[0].TableName, QStringLiteral("TA"));
    EXPECT_EQ(list.UpdateTables[0].UpdateMode, 1);
    EXPECT_EQ(list.UpdateTables[0].UpdateFieldList, QStringLiteral("ID;Name"));
    EXPECT_EQ(list.UpdateTables[0].KeyFieldList, QStringLiteral("ID"));
    // The second update line gives TableName alone, so the mode falls back to 0 and the field
    // lists stay empty.
    EXPECT_EQ(list.UpdateTables[1].UpdateMode, 0);
    EXPECT_TRUE(list.UpdateTables[1].UpdateFieldList.isEmpty());
    EXPECT_EQ(sources[5].provider.GroupTag1, QStringLiteral("ListA"));
    EXPECT_TRUE(list.HasRights && list.GuardedReads);
    EXPECT_EQ(list.RightTypes, (QList<int>{3303, 3307}));
    // The stored text has no blank after the comma, unlike the source's "3303, 3307", so it does
    // not depend on how the line was spaced.
    EXPECT_EQ(list.RightTypesText(), QStringLiteral("3303,3307"));
    EXPECT_EQ(list.ReadTables, QStringList{"TB"});
    // The tables keep the order in which the line names them; they are not sorted.
    EXPECT_EQ(list.WriteTables, (QStringList{"TB", "TA"}));
    // The blank in "lines TH" becomes a colon in the stored form. No schema in this tree creates
    // TH, so the header table of a bill line is not looked up when the sources are read.
    EXPECT_EQ(list.BillRole, QStringLiteral("lines:TH"));
    // A second tree for the long form of the bill line. Its uneven spacing ("restore,close ,
    // cancel", "DocType = '03'") has to come out in one fixed form, so that equal rules are stored
    // as equal text.
    const SourceTree refusing(Files{{QStringLiteral("mod/sql/schema/TA.sql"), kTable},
                                    {QStringLiteral("mod/sql/providers/QX_HeadA.sql"),
                                QStringLiteral("-- SysTag: QX\n-- SqlTag: HeadA\n-- rights: 3301 | guarded\n"
                                               "-- bill: header | refuses: restore,close , cancel when DocType = '03'\n"
                                               "-- update: TableName=TA\nSELECT ID FROM TA\n")}});
    // The schema file sorts first, so the provider is at position 1. value() gives a default
    // SourceFile when the list is shorter, which fails the comparison instead of reading past the
    // end.
    EXPECT_EQ(refusing.Read().value(1).provider.BillRole,
              QStringLiteral("header|refuses:restore,close,cancel when DocType='03'"));
    EXPECT_FALSE(sources[5].provider.HasRights) << "a provider without update tables may leave the line out";
    // With no rights line the text is empty, which keeps such a provider apart from one that
    // states "open".
    EXPECT_TRUE(sources[5].provider.RightReadText().isEmpty());

    EXPECT_EQ(sources[0].objects, (QStringList{"TA", "IX_TA"}));
    EXPECT_EQ(sources[3].objects, (QStringList{"TA", "TA"}));

    // Five statements: TA's table and index, TB's table, then the two INSERTs, so position 3 is
    // the first INSERT. The system database has three: TA's table and index and one INSERT. The
    // providers count as system sources but add no statement.
    const QStringList accountSet = Statements(sources, Database::AccountSet);
    ASSERT_EQ(accountSet.size(), 5);
    EXPECT_TRUE(accountSet[3].startsWith(u"INSERT INTO TA (ID, Name) VALUES (1"));
    EXPECT_EQ(Statements(sources, Database::System).size(), 3);
}

// The environment database follows the same two placements as the system database: envdb/sql/...
// and mod/sql/envdb/....
TEST(Sources, EnvironmentSourcesByPlace)
{
    const SourceTree tree({
        {QStringLiteral("envdb/sql/schema/TE.sql"), QStringLiteral("CREATE TABLE TE (ID int)")},
        {QStringLiteral("mod/sql/envdb/data/TE.sql"), QStringLiteral("INSERT INTO TE (ID) VALUES (1)")},
        {QStringLiteral("envdb/sql/providers/ENV_E.sql"),
         QStringLiteral("-- SysTag: ENV\n-- SqlTag: E\n-- InitTag: true\n-- rights: open\n-- update: TableName=TE\nSELECT ID FROM TE")},
    });
    const QList<SourceFile> sources = tree.Read();
    ASSERT_EQ(sources.size(), 3);
    EXPECT_EQ(sources[0].database, Database::Environment);
    EXPECT_EQ(sources[1].database, Database::Environment);
    // The folder does not decide for providers: this one lies under envdb/sql/ and still belongs
    // to the system database, where the provider tables are. That is why the environment has two
    // statements below, not three.
    EXPECT_EQ(sources[2].database, Database::System);
    EXPECT_TRUE(sources[2].provider.InitTag);
    EXPECT_EQ(Statements(sources, Database::Environment).size(), 2);
    EXPECT_TRUE(Statements(sources, Database::AccountSet).isEmpty());
}

// Each case is a tree of one file, so the fault has to be found in the source's own check. The
// tables a provider names do not exist in these trees, and the expected messages are still about
// the header or the SQL text.
TEST(Sources, FaultsNameFileAndLine)
{
    const QString p = QStringLiteral("m/sql/providers/QX_P.sql");
    const QString s = QStringLiteral("m/sql/schema/TA.sql");
    const QString d = QStringLiteral("m/sql/data/TA.sql");
    struct Case {
        QString path;
        QString text;
        QString where;      // "path:line: "
        QString message;    // part of the message
    };
    const QString head = QStringLiteral("-- SysTag: QX\n-- SqlTag: P\n");
    const std::vector<Case> cases{
        {p, QStringLiteral("-- SysTag: QX\n-- SqlTags: P\nSELECT 1"), p + ":2: ", "unknown header key \"SqlTags\""},
        {p, QStringLiteral("-- SysTag: QX\n-- lists\nSELECT 1"), p + ":2: ", "-- Key: value"},
        {p, QStringLiteral("-- SysTag: QX\nSELECT 1"), p + ":1: ", "SysTag and SqlTag"},
        {p, QStringLiteral("-- SysTag: QX\n-- SqlTag: Q\nSELECT 1"), p + ":1: ", "named QX_Q.sql"},
        {p, head + "-- SysTag: QX\nSELECT 1", p + ":3: ", "SysTag given twice"},
        {p, head + "-- StoredProc: yes\nSELECT 1", p + ":3: ", "true or false"},
        {p, head + "-- EventNo: seven\nSELECT 1", p + ":3: ", "whole number"},
        {p, head + "-- StoredProc: true\n", p + ":1: ", "needs StoredProcName"},
        {p, head + "-- StoredProc: true\n-- StoredProcName: P1\nSELECT 1", p + ":5: ", "no SQL text"},
        {p, head + "-- update: UpdateMode=1\nSELECT ID FROM TA", p + ":3: ", "needs TableName"},
        {p, head + "-- update: TableName=TA | UpdateMode=3\nSELECT ID FROM TA", p + ":3: ", "0, 1 or 2"},
        {p, head + "-- update: TableName=TA | Keys=ID\nSELECT ID FROM TA", p + ":3: ", "unknown update entry"},
        {p, head + "-- update: TableName TA\nSELECT ID FROM TA", p + ":3: ", "Key=value"},
        {p, head + "-- update: TableName=TA\nSELECT ID FROM TA", p + ":3: ", "needs a rights line"},
        {p, head + "-- rights: 3303\nSELECT 1", p + ":3: ", "\"guarded\" or \"open\""},
        {p, head + "-- rights: | open\nSELECT 1", p + ":3: ", "names object types or a column"},
        {p, head + "-- rights: guarded\nSELECT 1", p + ":3: ", "guarded reads need object types"},
        {p, head + "-- rights: 33a3 | open\nSELECT 1", p + ":3: ", "positive whole numbers"},
        {p, head + "-- rights: 3303, 3303 | open\nSELECT 1", p + ":3: ", "given twice"},
        {p, head + "-- rights: 3303, read 3303 | open\nSELECT 1", p + ":3: ", "given twice"},
        {p, head + "-- rights: read 8104 | guarded\nSELECT 1", p + ":3: ", "a type it writes under"},
        {p, head + "-- rights: column:Obj Type | guarded\nSELECT 1", p + ":3: ", "not a column name"},
        {p, head + "-- rights: open\n-- rights: open\nSELECT 1", p + ":4: ", "rights given twice"},
        {p, head + "-- reads: T1, T 2\nSELECT 1", p + ":3: ", "not a table name"},
        {p, head + "-- bill: lines\nSELECT 1", p + ":3: ", "\"header\" or \"lines <header table>\""},
        {p, head + "-- rights: 3303 | guarded\n-- bill: header\nSELECT 1", p + ":4: ", "a bill line needs update tables"},
        {p, head + "-- bill: lines T1 | refuses: close\nSELECT 1", p + ":3: ", "goes on with \"| refuses:"},
        {p, head + "-- bill: header | refuses: close, delete\nSELECT 1", p + ":3: ", "not \"delete\""},
        {p, head + "-- bill: header | refuses: cancel when DocType = 03\nSELECT 1", p + ":3: ", "cancel, close or restore"},
        {p, head + "\nSELECT ID,\n  FROM TA WHERE", p + ":5: ", "expected"},
        {p, head + "SELECT ID FROM TA;\nSELECT Name FROM TA", p + ":4: ", "one statement"},
        {p, head, p + ":3: ", "one statement"},
        {s, QStringLiteral("-- the table\nCREATE TABLE TA (\n  ID int,\n  Name nvarchar(20) NOT\n)"), s + ":4: ", "expected"},
        {s, QStringLiteral("CREATE TABLE TB (ID int)"), s + ":1: ", "for table TA"},
        {s, kTable + "CREATE INDEX IX_B ON TB (ID)", s + ":3: ", "for table TA"},
        {s, kTable + "CREATE TABLE TC (ID int)", s + ":3: ", "only CREATE INDEX"},
        {s, QStringLiteral("INSERT INTO TA (ID) VALUES (1)"), s + ":1: ", "begins with the CREATE TABLE"},
        {s, QStringLiteral("-- nothing yet\n"), s + ":1: ", "one CREATE TABLE"},
        {d, QStringLiteral("INSERT INTO TA (ID) VALUES (1);\n\nUPDATE TA SET ID = 2"), d + ":3: ", "INSERT statements only"},
        {d, QStringLiteral("INSERT INTO TA (ID) VALUES (1,"), d + ":1: ", "expected"},
        {"m/sql/scripts/TA.sql", "SELECT 1", "m/sql/scripts/TA.sql:1: ", "sql/schema"},
    };
    for (const Case& c : cases) {
        const QString error = ReadError({{c.path, c.text}});
        EXPECT_TRUE(error.startsWith(c.where) && error.contains(c.message))
            << c.text.toStdString() << "\n  gave: " << error.toStdString();
    }
}

// Here each file is valid alone and the fault appears when the sources are checked together.
TEST(Sources, FaultsAcrossFiles)
{
    const QString ta = QStringLiteral("a/sql/schema/TA.sql");
    struct Case {
        Files files;
        QString where;
        QString message;
    };
    const std::vector<Case> cases{
        {{{ta, kTable}, {"b/sql/schema/ta.sql", "CREATE TABLE ta (ID int)"}}, "b/sql/schema/ta.sql:1: ", "also created by a/sql/schema/TA.sql"},
        {{{ta, kTable}, {"a/sql/data/TB.sql", "INSERT INTO TA (ID) VALUES (1);\nINSERT INTO TB (ID) VALUES (1)"}},
         "a/sql/data/TB.sql:2: ", "table TB is not in the account set's schema"},
        {{{ta, kTable}, {"b/sql/schema/TB.sql", "CREATE TABLE TB (ID int);\nCREATE INDEX ix_ta ON TB (ID)"}},
         "b/sql/schema/TB.sql:2: ", "index ix_ta of the account set is also created by a/sql/schema/TA.sql"},
        {{{ta, kTable}, {"a/sql/sysdb/data/TA.sql", "INSERT INTO TA (ID) VALUES (1)"}},
         "a/sql/sysdb/data/TA.sql:1: ", "not in the system database's schema"},
        {{{ta, kTable}, {"a/sql/providers/QX_G.sql", "-- SysTag: QX\n-- SqlTag: G\n-- GroupTag1: L\nSELECT 1"}},
         "a/sql/providers/QX_G.sql:1: ", "QX_L of this group provider is not defined"},
        {{{ta, kTable}, {"a/sql/providers/QX_L.sql", "-- SysTag: QX\n-- SqlTag: L\n-- update: TableName=TA\n-- update: TableName=TZ\n-- rights: open\nSELECT 1"}},
         "a/sql/providers/QX_L.sql:4: ", "update table TZ is not in the account set's schema"},
        {{{ta, kTable}, {"a/sql/providers/QX_R.sql", "-- SysTag: QX\n-- SqlTag: R\n-- reads: TA, TQ\nSELECT 1"}},
         "a/sql/providers/QX_R.sql:3: ", "read table TQ is not in the account set's schema"},
        {{{ta, kTable}, {"a/sql/providers/QX_W.sql", "-- SysTag: QX\n-- SqlTag: W\n-- writes: TQ\nSELECT 1"}},
         "a/sql/providers/QX_W.sql:3: ", "written table TQ is not in the account set's schema"},
        {{{"a/sql/providers/QX_L.sql", "-- SysTag: QX\n-- SqlTag: L\nSELECT 1"},
          {"b/sql/providers/QX_L.sql", "-- SysTag: QX\n-- SqlTag: L\nSELECT 2"}},
         "b/sql/providers/QX_L.sql:1: ", "also defined by a/sql/providers/QX_L.sql"},
    };
    for (const Case& c : cases) {
        const QString error = ReadError(c.files);
        EXPECT_TRUE(error.startsWith(c.where) && error.contains(c.message)) << "gave: " << error.toStdString();
    }
    // Update tables of a kind whose database is not built here are not checked.
    EXPECT_TRUE(ReadError({{"a/sql/providers/XX_E.sql", "-- SysTag: XX\n-- SqlTag: E\n-- rights: open\n-- update: TableName=TE\nSELECT 1"}}).isEmpty());
    // ENV update tables are checked against the environment database's schema.
    EXPECT_TRUE(ReadError({{"a/sql/providers/ENV_E.sql", "-- SysTag: ENV\n-- SqlTag: E\n-- rights: open\n-- update: TableName=TA\nSELECT 1"},
                           {"a/sql/schema/TA.sql", "CREATE TABLE TA (ID int)"}})
                    .contains(QStringLiteral("update table TA is not in the environment database's schema")));
    // The same provider as above, with TA now created under envdb/sql/schema. Only the place of
    // the schema file differs between the two reads, so the place alone turns the fault into a
    // clean read.
    EXPECT_TRUE(ReadError({{"a/sql/providers/ENV_E.sql", "-- SysTag: ENV\n-- SqlTag: E\n-- rights: open\n-- update: TableName=TA\nSELECT 1"},
                           {"envdb/sql/schema/TA.sql", "CREATE TABLE TA (ID int)"}})
                    .isEmpty());
}

// A column set: one shared column, one only for kind "a", one only for "b",
// and Name twice at two places for two kinds.
const QString kSetPath = QStringLiteral("lib/sql/columns/Shape.sql");
// Tag a selects ID, Qty, OnlyA and Name; tag b selects ID, Name and Qty, in the order of the
// lines. Lines without an "only:" note go to every kind. Name may stand twice because no single
// use takes both tags; a use with "a b" is a fault, as a later test checks.
const QString kSet = QStringLiteral("-- the shape\n"
                                    "ID int NOT NULL PRIMARY KEY,\n"
                                    "Name nvarchar(20) NULL,        -- only: b\n"
                                    "Qty numeric(19,6) NULL,\n"
                                    "\n"
                                    "OnlyA int NULL,   -- only: a\n"
                                    "Name nvarchar(20) NULL,        -- only: a\n");

// Shows the three uses of a column set: whole definitions in a CREATE TABLE, bare names in an
// update field list, and prefixed names in a SELECT.
TEST(Sources, ColumnSetsExpandInTheSchemaAndTheProviders)
{
    const SourceTree tree({
        {kSetPath, kSet},
        // Kind a with its own first column and another definition of Qty.
        {QStringLiteral("m/sql/schema/TA.sql"),
         QStringLiteral("-- table A\nCREATE TABLE TA (\n    RowID int NULL,\n    -- columns: lib/sql/columns/Shape.sql a\n"
                        "    -- with: Qty numeric(19,6) NOT NULL DEFAULT 0\n);\nCREATE INDEX IX_TA ON TA (ID);\n")},
        // Kind b with a column of its own after the set's.
        {QStringLiteral("m/sql/schema/TB.sql"),
         QStringLiteral("CREATE TABLE TB (\n    -- columns: lib/sql/columns/Shape.sql b\n    Extra int NULL\n);\n")},
        {QStringLiteral("m/sql/providers/QX_ListA.sql"),
         QStringLiteral("-- SysTag: QX\n-- SqlTag: ListA\n-- rights: 3303 | guarded\n"
                        "-- update: TableName=TA | UpdateFieldList={columns: lib/sql/columns/Shape.sql a without ID} | KeyFieldList=ID\n"
                        "SELECT T.RowID, {columns T.: lib/sql/columns/Shape.sql a}, 1 AS One\nFROM TA T\n")},
    });
    const QList<SourceFile> sources = tree.Read();
    // Four files are written but three sources come back: the column set is not a source of its
    // own and shows up only in the texts that use it.
    ASSERT_EQ(sources.size(), 3);
    const SourceFile& a = sources[0];
    EXPECT_EQ(a.statements[0], QStringLiteral("CREATE TABLE TA (\n    RowID int NULL,\n    ID int NOT NULL PRIMARY KEY,\n"
                                              "    Qty numeric(19,6) NOT NULL DEFAULT 0,\n    OnlyA int NULL,\n"
                                              "    Name nvarchar(20) NULL\n)"));
    // The index keeps the line it has in the file.
    EXPECT_EQ(a.lines, (QList<int>{2, 7}));
    // Here a column of the table's own follows the set, so the comma after Qty has to stay. Name
    // stands before Qty because the set lists it there for kind b.
    EXPECT_EQ(sources[1].statements[0], QStringLiteral("CREATE TABLE TB (\n    ID int NOT NULL PRIMARY KEY,\n"
                                                       "    Name nvarchar(20) NULL,\n    Qty numeric(19,6) NULL,\n"
                                                       "    Extra int NULL\n)"));
    const ProviderDef& p = sources[2].provider;
    ASSERT_EQ(p.UpdateTables.size(), 1);
    // In a header the names are joined by a bare comma, the stored form of a field list. "without
    // ID" leaves the key out of the updated fields while KeyFieldList still names it.
    EXPECT_EQ(p.UpdateTables[0].UpdateFieldList, QStringLiteral("Qty,OnlyA,Name"));
    // The prefix written before the colon, "T.", goes in front of every name, and the names are
    // joined with a comma and a blank. The text around the braces stays as it was.
    EXPECT_EQ(p.SqlSelect, QStringLiteral("SELECT T.RowID, T.ID, T.Qty, T.OnlyA, T.Name, 1 AS One\nFROM TA T"));
}

// Twin providers take shared lines from one fragment: the SQL stored is
// the one spelled out, the fragment's description left out.
TEST(Sources, SqlFragmentsStandInTheProviders)
{
    const QString frag = QStringLiteral("lib/sql/fragments/Joins.sql");
    // Two comment lines at the top and an empty line at the end. Neither may reach the stored SQL,
    // so WHERE has to follow directly on the last join.
    const QString joins = QStringLiteral("-- the joins of H\n-- (two lines)\nLEFT JOIN TC C ON C.ID = H.CID\nLEFT JOIN TD D ON D.ID = H.DID\n\n");
    const QString p = QStringLiteral("m/sql/providers/QX_L.sql");
    const QString head = QStringLiteral("-- SysTag: QX\n-- SqlTag: L\n");
    // No schema stands in this tree although the SQL reads TA, TC and TD: the tables inside a
    // provider's statement are not checked against the schema, unlike those of its update, reads
    // and writes lines.
    const SourceTree tree({{frag, joins},
                           {p, head + QStringLiteral("SELECT H.ID FROM TA H\n{sql: lib/sql/fragments/Joins.sql}\nWHERE H.ID > 0\n")}});
    const QList<SourceFile> sources = tree.Read();
    ASSERT_EQ(sources.size(), 1);
    EXPECT_EQ(sources[0].provider.SqlSelect,
              QStringLiteral("SELECT H.ID FROM TA H\nLEFT JOIN TC C ON C.ID = H.CID\nLEFT JOIN TD D ON D.ID = H.DID\nWHERE H.ID > 0"));
    // A twin names its tables and its column-set tags: the values stand in
    // the fragment's places before the column sets expand.
    const QString lines = QStringLiteral("-- lines of a kind\nSELECT {columns L.: lib/sql/columns/Shape.sql ${Side}}, ${Kind} AS Kind FROM ${Lines} L\n");
    const SourceTree twins({{kSetPath, kSet},
                            {QStringLiteral("lib/sql/fragments/Lines.sql"), lines},
                            {p, head + QStringLiteral("{sql: lib/sql/fragments/Lines.sql Side=a Kind=2209 Lines=T0220920}\n")}});
    const QList<SourceFile> twin = twins.Read();
    ASSERT_EQ(twin.size(), 1);
    // Side=a first turns the tag into "a", and only then does the column set expand to ID, Qty,
    // OnlyA and Name, each with "L.". In the other order the set would be asked for a tag spelled
    // "${Side}". Values go in as plain text, so 2209 stands as a number without quotes.
    EXPECT_EQ(twin[0].provider.SqlSelect, QStringLiteral("SELECT L.ID, L.Qty, L.OnlyA, L.Name, 2209 AS Kind FROM T0220920 L"));
    struct Case {
        QString use;
        QString message;
    };
    // Places and values have to match both ways: a place without a value and a value without a
    // place are both faults, so a misspelled name cannot pass unnoticed. Lines.sql is a different
    // text here, with ${Lines} as its one place, which makes Kind the surplus value.
    const std::vector<Case> cases{
        {QStringLiteral("{sql: lib/sql/Joins.sql}"), QStringLiteral("in sql/fragments/")},
        {QStringLiteral("{sql: lib/sql/fragments/None.sql}"), QStringLiteral("cannot read the fragment lib/sql/fragments/None.sql")},
        {QStringLiteral("{sql: lib/sql/fragments/Nested.sql}"), QStringLiteral("does not take another fragment")},
        {QStringLiteral("{sql: lib/sql/fragments/Lines.sql}"), QStringLiteral("needs the value Lines")},
        {QStringLiteral("{sql: lib/sql/fragments/Lines.sql Lines=TL Kind=1}"), QStringLiteral("has no place for the value Kind")},
        {QStringLiteral("{sql: lib/sql/fragments/Lines.sql Lines=TL Lines=TM}"), QStringLiteral("given twice")},
        {QStringLiteral("{sql: lib/sql/fragments/Lines.sql TL}"), QStringLiteral("given as Name=Value")},
    };
    for (const Case& c : cases) {
        // Every case gets the same three fragments and differs in the use alone. Nested.sql breaks
        // a rule by itself but disturbs only the case that names it, because fragments are read
        // when a provider uses them.
        const QString error = ReadError({{frag, joins},
                                         {QStringLiteral("lib/sql/fragments/Nested.sql"), QStringLiteral("{sql: lib/sql/fragments/Joins.sql}\n")},
                                         {QStringLiteral("lib/sql/fragments/Lines.sql"), QStringLiteral("JOIN ${Lines} L ON L.ID = H.ID\n")},
                                         {p, head + QStringLiteral("SELECT 1 FROM TA H\n") + c.use + u'\n'}});
        EXPECT_TRUE(error.contains(c.message)) << c.use.toStdString() << "\n  gave: " << error.toStdString();
    }
}

TEST(Sources, ColumnSetFaultsNameTheLine)
{
    const QString s = QStringLiteral("m/sql/schema/TA.sql");
    const auto table = [](const QString& body) { return QStringLiteral("-- A\nCREATE TABLE TA (\n") + body + QStringLiteral("\n);\n"); };
    struct Case {
        QString text;
        QString where;
        QString message;
    };
    // A "columns:" line with no tag takes just the untagged columns, so OnlyA cannot be redefined
    // under it. A "with:" line belongs to the "columns:" line above it and is a fault after an
    // ordinary column.
    const std::vector<Case> cases{
        {table("    -- columns: lib/sql/columns/Shape.sql c"), s + ":3: ", "no column of lib/sql/columns/Shape.sql has the tag c"},
        {table("    -- columns: lib/sql/columns/Shape.sql a b"), s + ":3: ", "take column Name of lib/sql/columns/Shape.sql twice"},
        {table("    -- columns: lib/sql/columns/Shape.sql a\n    -- with: Name int NULL\n    -- with: Name int NULL"), s + ":5: ", "given twice"},
        {table("    -- columns: lib/sql/columns/Shape.sql\n    -- with: OnlyA int NULL"), s + ":4: ", "OnlyA is not among the columns"},
        {table("    ID int,\n    -- with: Qty int NULL"), s + ":4: ", "right after its \"columns:\" line"},
        {table("    -- columns: lib/sql/Shape.sql"), s + ":3: ", "lives in sql/columns/"},
        {table("    -- columns: lib/sql/columns/None.sql"), s + ":3: ", "cannot read the column set lib/sql/columns/None.sql"},
        {table("    -- columns:"), s + ":3: ", "names a column set"},
        // A fault of the expanded text names the columns line.
        {table("    -- columns: lib/sql/columns/Shape.sql\n    -- with: Qty numeric(19,6 NULL"), s + ":3: ", "expected"},
    };
    for (const Case& c : cases) {
        const QString error = ReadError({{kSetPath, kSet}, {s, c.text}});
        EXPECT_TRUE(error.startsWith(c.where) && error.contains(c.message))
            << c.text.toStdString() << "\n  gave: " << error.toStdString();
    }
    // A fault inside the set is reported at the set's own path and line, not at the table that
    // uses it, since that is where the text has to be changed.
    EXPECT_TRUE(ReadError({{kSetPath, QStringLiteral("ID int,\n= not a column\n")}, {s, table("    -- columns: lib/sql/columns/Shape.sql")}})
                    .startsWith(kSetPath + QStringLiteral(":2: ")));
    const QString p = QStringLiteral("m/sql/providers/QX_L.sql");
    // A column left out by "without" has to exist in the set; an unknown name is a fault and is
    // not skipped. The line given is that of the braces, the third in the file.
    EXPECT_TRUE(ReadError({{kSetPath, kSet},
                           {p, QStringLiteral("-- SysTag: QX\n-- SqlTag: L\nSELECT {columns: lib/sql/columns/Shape.sql without Nope} FROM T")}})
                    .startsWith(p + QStringLiteral(":3: ")));
}

// The groups follow runs, not tables: TA appears again after TB. Merging both TA groups would move
// row 4 ahead of row 3, which can matter when one table's rows refer to another's. The CREATE
// TABLE is passed over and starts no group.
TEST(Sources, DataByTableGroupsRunsOfInserts)
{
    const QList<TableData> groups = DataByTable({"CREATE TABLE TA (ID int)", "INSERT INTO TA (ID) VALUES (1)",
                                                 "INSERT INTO [ta] (ID) VALUES (2)", "INSERT INTO TB (ID) VALUES (3)",
                                                 "INSERT INTO TA (ID) VALUES (4)"});
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].table, QStringLiteral("TA"));
    EXPECT_EQ(groups[0].statements.size(), 2) << "names compare ignoring case and brackets";
    EXPECT_EQ(groups[1].table, QStringLiteral("TB"));
    EXPECT_EQ(groups[2].statements, QStringList{"INSERT INTO TA (ID) VALUES (4)"}) << "the order of the rows is kept";
}

// Runs the real sysdbgen program, so its arguments, exit code and error text are covered as well.
// The output folder lasts for the whole test: files of an earlier run are still there in a later
// one unless they are removed or replaced.
class Generator : public ::testing::Test {
protected:
    // Runs the generator on a tree; returns its exit code.
    int Run(const SourceTree& tree) { return Run(tree, tree.Paths(), out.path()); }
    // The paths and the folder are separate parameters so that one tree can be built twice, in
    // another order and into another folder.
    int Run(const SourceTree& tree, const QStringList& paths, const QString& folder)
    {
        QProcess process;
        // The program is expected in the same folder as the test executable. The source paths
        // follow the options, because sysdbgen takes every argument that is not one of its options
        // as a source, relative to the root.
        process.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sysdbgen")),
                      QStringList{"--root", tree.Root(), "--output", folder} + paths);
        // EXPECT and not ASSERT, because the latter returns without a value and cannot stand in a
        // function that returns int. A run that takes more than 60 seconds counts as a failure.
        EXPECT_TRUE(process.waitForFinished(60000));
        // Replaced on each run, so it holds the last run's messages. sysdbgen puts its own name
        // before the message, which is why the tests search this text and do not compare its
        // beginning.
        errors = QString::fromUtf8(process.readAllStandardError());
        return process.exitCode();
    }
    // Lists the folder afresh on each call, sorted by name, so the result can be compared with a
    // fixed list.
    QStringList Output() const { return QDir(out.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir out;
    QString errors;
};

TEST_F(Generator, WritesTemplatesOrFailsNamingTheSource)
{
    const QString system = QStringLiteral("sysdb/sql/schema/");
    // The system template needs these three tables because the build writes the provider rows into
    // T0000120 and T0000121 and the account set's scripts into T0000196. The map is not const: the
    // failing runs further down change one entry at a time.
    Files files{
        {system + "T0000120.sql", "CREATE TABLE T0000120 (SysTag nvarchar(10), SqlTag nvarchar(60), GroupTag1 nvarchar(60), "
                                  "StoredProc bit, StoredProcName nvarchar(100), SqlSelect nvarchar(max), InitTag nvarchar(50), "
                                  "DocTag nvarchar(50), EventNo int, RightTypes nvarchar(255), RightRead nvarchar(10), "
                                  "ReadTables nvarchar(max), BillRole nvarchar(80), WriteTables nvarchar(max))"},
        {system + "T0000121.sql", "CREATE TABLE T0000121 (ID int IDENTITY(1,1) PRIMARY KEY, SysTag nvarchar(10), SqlTag nvarchar(60), "
                                  "TableName nvarchar(60), UpdateMode int, UpdateFieldList nvarchar(max), KeyFieldList nvarchar(max))"},
        {system + "T0000196.sql", "CREATE TABLE T0000196 (ObjName nvarchar(100), ObjType nvarchar(1), ObjComm nvarchar(max), "
                                  "Remark nvarchar(100), CDate datetime, MDate datetime)"},
        {"a/sql/schema/TA.sql", kTable},
        {"a/sql/schema/TB.sql", "CREATE TABLE TB (ID int)"},
        {"a/sql/data/TA.sql", "INSERT INTO TA (ID, Name) VALUES (1, 'x')"},
        {"a/sql/providers/QX_A.sql", "-- SysTag: QX\n-- SqlTag: A\nSELECT ID FROM TA"},
    };
    {
        const SourceTree tree(files);
        ASSERT_EQ(Run(tree), 0) << errors.toStdString();
        // The environment database is written even though no source here belongs to it.
        EXPECT_EQ(Output(), (QStringList{"accountset.db", "accountset.sql", "qptdmd.db", "verize_CH.db"}));

        // The same sources in another order give the same bytes.
        QStringList reversed = tree.Paths();
        // The paths were sorted, so reversing them puts the system schema first and gives the
        // reader the opposite order.
        std::reverse(reversed.begin(), reversed.end());
        QTemporaryDir again;
        ASSERT_EQ(Run(tree, reversed, again.path()), 0) << errors.toStdString();
        for (const QString& name : Output()) {
            QFile a(QDir(out.path()).filePath(name));
            QFile b(QDir(again.path()).filePath(name));
            ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            // Whole files are compared, so a time stamp or a row order taken from the arguments
            // would show up here. Comparing inside EXPECT_TRUE keeps the binary content out of the
            // failure message.
            EXPECT_TRUE(a.readAll() == b.readAll()) << name.toStdString();
        }
    }
    {
        // The system database holds the account set's creation scripts, texts as written.
        sql::ConnectionDescriptor descriptor;
        descriptor.database = QDir(out.path()).filePath("qptdmd.db");
        // The connection and the result live in this block and end with it, before the later runs
        // write qptdmd.db again.
        auto db = sql::Connection::Open(descriptor);
        // Sorting the type downwards puts the "T" rows before the "I" rows; without an ORDER BY
        // the database promises no order.
        auto rows = db->Query("SELECT ObjType, ObjName, ObjComm, CDate FROM T0000196 ORDER BY ObjType DESC, ObjName");
        QStringList seen;
        while (rows.Next()) {
            seen.append(rows.Value(0).ToString() + ' ' + rows.Value(1).ToString() + ": " + rows.Value(2).ToString());
            EXPECT_TRUE(rows.Value(3).IsNull());
        }
        // Only the account set's objects are listed; the three system tables created in the same
        // template have no script row.
        EXPECT_EQ(seen, (QStringList{"T TA: CREATE TABLE TA (ID int NOT NULL PRIMARY KEY, Name nvarchar(20) NULL)",
                                     "T TB: CREATE TABLE TB (ID int)", "I IX_TA: CREATE INDEX IX_TA ON TA (Name)"}));
    }
    // Reading the script back gives the statements without the separating ";", with each index
    // right after its table and the data after all the schemas.
    EXPECT_EQ(ReadScript(QDir(out.path()).filePath("accountset.sql")),
              (QStringList{"CREATE TABLE TA (ID int NOT NULL PRIMARY KEY, Name nvarchar(20) NULL)", "CREATE INDEX IX_TA ON TA (Name)",
                           "CREATE TABLE TB (ID int)", "INSERT INTO TA (ID, Name) VALUES (1, 'x')"}));

    // A statement the database refuses fails the build at its line and
    // leaves no half-built template.
    files["a/sql/data/TA.sql"] = "INSERT INTO TA (ID, Name) VALUES (1, 'x');\nINSERT INTO TA (ID, Name) VALUES (1, 'y')";
    // The first run left a complete accountset.db here. Unless it is removed, the check below
    // would find that old file and say nothing about the failed build.
    QFile::remove(QDir(out.path()).filePath("accountset.db"));
    EXPECT_EQ(Run(SourceTree(files)), 1);
    EXPECT_TRUE(errors.contains("a/sql/data/TA.sql:2: ")) << errors.toStdString();
    // The program builds the system template first and stops at the account set's, so the other
    // files in the folder are no sign of success; only this one is checked.
    EXPECT_FALSE(Output().contains("accountset.db"));
    EXPECT_FALSE(Output().join(' ').contains(".part"));

    files["a/sql/providers/QX_A.sql"] = "-- SysTag: QX\n-- SqlTag A\nSELECT ID FROM TA";
    EXPECT_EQ(Run(SourceTree(files)), 1);
    // The colon after SqlTag is missing, which is found on reading, before any template is built.
    // The repeated row is still in the tree, but the build that would meet it is not reached.
    EXPECT_TRUE(errors.contains("a/sql/providers/QX_A.sql:2: ")) << errors.toStdString();
}

} // namespace
