// Table scripts written from the live schema: their form, the round trip
// through account-set creation on both backends, and the table list.

#include "server/core/accountsets/SchemaScripts.h"
#include "server/core/accountsets/tests/SetupFixture.h"

#include "platform/sql/SqlRewriter.h"

#include <QDate>
#include <map>
#include <set>

using namespace setuptest;
using platform::Variant;
namespace sql = platform::sql;

namespace {

// Runs on a hand-built table, without a database, so a failure here lies in how statements are
// written and not in how a schema is read.
TEST(SchemaScriptsForm, ColumnsKeysAndIndexNames)
{
    SchemaScripts::Table t;
    t.name = QStringLiteral("T1");
    // The second flag is NOT NULL: Code has only that one set and comes out as NOT NULL, while Qty
    // has none and comes out as NULL. A default is SQL text put in as it stands, so the quotes
    // around N belong to the value.
    t.columns = {{QStringLiteral("ID"), QStringLiteral("int"), true, true, true, {}},
                 {QStringLiteral("Code"), QStringLiteral("nvarchar(20)"), false, true, false, QStringLiteral("'N'")},
                 {QStringLiteral("Qty"), QStringLiteral("numeric(19,6)"), false, false, false, QStringLiteral("0")}};
    // The names a, b and c do not reach the script. Names are made from the table and the position
    // instead: IX_T1, IX_T1_1, IX_T1_2. The list of direction flags runs parallel to the columns,
    // so {true, false} on b gives Qty DESC, Code ASC.
    t.indexes = {{QStringLiteral("a"), {QStringLiteral("Code")}, {false}, true, false, {}},
                 {QStringLiteral("b"), {QStringLiteral("Qty"), QStringLiteral("Code")}, {true, false}, false, false, {}},
                 {QStringLiteral("c"), {QStringLiteral("Qty")}, {false}, false, false, QStringLiteral("Qty IS NOT NULL")}};
    const QStringList s = SchemaScripts::TableStatements(t);
    // One CREATE TABLE and three indexes make four. This has to be an ASSERT, because the lines
    // below index up to s[3].
    ASSERT_EQ(s.size(), 4);
    // The text is compared whole, so tabs, CRLF line ends and the missing semicolon count too.
    EXPECT_EQ(s[0], QStringLiteral("CREATE TABLE [T1] (\r\n\t[ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,\r\n"
                                   "\t[Code] nvarchar(20) NOT NULL DEFAULT 'N',\r\n\t[Qty] numeric(19,6) NULL DEFAULT 0\r\n)"));
    EXPECT_EQ(s[1], QStringLiteral("CREATE UNIQUE INDEX [IX_T1] ON [T1]\r\n(\r\n\t[Code] ASC\r\n)"));
    EXPECT_EQ(s[2], QStringLiteral("CREATE INDEX [IX_T1_1] ON [T1]\r\n(\r\n\t[Qty] DESC,\r\n\t[Code] ASC\r\n)"));
    EXPECT_TRUE(s[3].startsWith(QStringLiteral("CREATE INDEX [IX_T1_2] ON [T1]")));
    EXPECT_TRUE(s[3].endsWith(QStringLiteral(")\r\nWHERE Qty IS NOT NULL"))) << "a partial index keeps its condition";

    // Without indexes only the CREATE TABLE; a key over two columns is a unique index.
    t.indexes.clear();
    EXPECT_EQ(SchemaScripts::TableStatements(t).size(), 1);
    // With the flag off the column, the key comes from the index that has both flags set. It is
    // named PK_T1 and uses up no number, so the plain index after it is still IX_T1 and not
    // IX_T1_1.
    t.columns[0].primaryKey = false;
    t.indexes = {{QStringLiteral("pk"), {QStringLiteral("ID"), QStringLiteral("Code")}, {false, false}, true, true, {}},
                 {QStringLiteral("x"), {QStringLiteral("Qty")}, {false}, false, false, {}}};
    const QStringList k = SchemaScripts::TableStatements(t);
    ASSERT_EQ(k.size(), 3);
    EXPECT_TRUE(k[1].startsWith(QStringLiteral("CREATE UNIQUE INDEX [PK_T1] ON [T1]")));
    EXPECT_TRUE(k[2].startsWith(QStringLiteral("CREATE INDEX [IX_T1] ON [T1]")));
    EXPECT_TRUE(SchemaScripts::TableScript(t).endsWith(QStringLiteral(" ASC\r\n);\r\n\r\n")));
}

// A table's structure as the gateway and the readers see it, names folded.
struct Shape {
    std::map<std::string, std::string> columns;
    // Holds the definitions without the index names, because the generator renames indexes:
    // IX_TXSetup_Code need not keep that name in the copy.
    std::set<std::string> indexes;
    friend bool operator==(const Shape&, const Shape&) = default;
};

// Reads every table twice: the gateway's Columns gives types, sizes and flags, ReadTable gives the
// default texts and the indexes.
std::map<std::string, Shape> ShapeOf(Connection& db)
{
    std::map<std::string, Shape> result;
    for (const QString& table : SchemaScripts::UserTables(db)) {
        Shape& shape = result[table.toLower().toStdString()];
        const SchemaScripts::Table t = SchemaScripts::ReadTable(db, table);
        const QList<sql::ColumnInfo> info = db.Columns(table);
        // Defaults are taken from t.columns by the same position, so both readers must list the
        // columns in the same order.
        for (qsizetype i = 0; i < info.size(); ++i) {
            const sql::ColumnInfo& c = info[i];
            // One string per column lets a single map comparison cover all attributes and print
            // them on failure. The position is part of it, so reordered columns differ too: Code
            // in TXSetup ends in def['N'] #1.
            shape.columns[c.name.toLower().toStdString()] =
                QStringLiteral("%1 %2/%3/%4 nn%5 pk%6 ai%7 def[%8] #%9")
                    .arg(platform::FieldTypeName(c.type))
                    .arg(c.size)
                    .arg(c.precision)
                    .arg(c.scale)
                    .arg(c.notNull)
                    .arg(c.primaryKey)
                    .arg(c.autoIncrement)
                    .arg(t.columns[i].defaultValue)
                    .arg(i)
                    .toStdString();
        }
        for (const SchemaScripts::Index& index : t.indexes) {
            QString text = index.unique ? QStringLiteral("unique:") : QStringLiteral("index:");
            for (qsizetype i = 0; i < index.columns.size(); ++i)
                text += index.columns[i].toLower() + (index.descending[i] ? QStringLiteral(" desc,") : QStringLiteral(","));
            shape.indexes.insert(text.toStdString());
        }
    }
    return result;
}

class SchemaScriptsTest : public BackendTest {};

// The way round is: build a reference set, write its live schema into the script rows of the
// system database, create a second set, then compare the two shapes.
TEST_P(SchemaScriptsTest, GeneratedScriptsCreateAnEquivalentAccountSet)
{
    Connection& system = *dbs->system;
    auto reference = dbs->NewDatabase(GetParam());
    dbs->RunScripts(*reference, QStringLiteral("TI"));
    // One table with what the built sources do not show: an identity, a text
    // default, a negative default, a descending and a unique index.
    SystemData::RunStatements(*reference, {QStringLiteral(
        "CREATE TABLE TXSetup (ID int IDENTITY(1,1) PRIMARY KEY, Code nvarchar(20) NOT NULL DEFAULT 'N', "
        "Amount numeric(19,6) NULL DEFAULT -1, Note nvarchar(max) NULL, Flag bit NOT NULL DEFAULT 1, "
        "Day datetime NULL, Price money NULL, Ratio float NULL)"),
        QStringLiteral("CREATE UNIQUE INDEX IX_TXSetup_Code ON TXSetup (Code)"),
        QStringLiteral("CREATE INDEX IX_TXSetup_Day ON TXSetup (Day DESC, Amount)")});

    // The table list: one stale row, one dated row, the rest appended.
    system.Execute(QStringLiteral("DELETE FROM T0000193"));
    // Two different dates, so that a mix-up of creation and update date would show.
    const Variant created(platform::DateTime::FromDate(QDate(2013, 1, 31)));
    const Variant updated(platform::DateTime::FromDate(QDate(2013, 2, 28)));
    system.Execute(QStringLiteral("INSERT INTO T0000193 (TableName, InitTag, BaseTag, CreateDate, UpdateDate) VALUES (?, 1, 0, ?, ?)"),
                   {Variant(QStringLiteral("T0000030")), created, updated});
    // No such table exists in the reference set, so this is the row that must be reported as
    // unlisted and removed.
    system.Execute(QStringLiteral("INSERT INTO T0000193 (TableName, InitTag, BaseTag) VALUES ('T9999999', 1, 1)"));

    std::vector<QString> steps;
    const SchemaScripts::Generated g =
        SchemaScripts::GenerateTableScripts(system, *reference, [&](const QString& s) { steps.push_back(s); });
    EXPECT_FALSE(steps.empty());
    EXPECT_EQ(g.unlisted, QStringList{QStringLiteral("T9999999")});
    EXPECT_FALSE(g.listed.contains(QStringLiteral("T0000030"), Qt::CaseInsensitive));
    EXPECT_TRUE(g.listed.contains(QStringLiteral("TXSetup"), Qt::CaseInsensitive));
    // Indexes travel inside their table's 'T' row, so no separate 'I' rows may remain.
    EXPECT_EQ(system.QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000196 WHERE ObjType = 'I'")).ToInt(), 0);
    EXPECT_EQ(system.QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000196 WHERE ObjType = 'T'")).ToInt(), g.tables.size());
    // Of the two rows put in, T9999999 goes and T0000030 stays; with the appended ones there is
    // one row per table.
    EXPECT_EQ(system.QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000193")).ToInt(), g.tables.size());
    // T0000030 keeps its InitTag of 1 and falls outside this condition, which leaves just the
    // appended rows.
    EXPECT_EQ(system.QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000193 WHERE InitTag = 0 AND BaseTag = 0 "
                                               "AND DBVer = '1110178' AND CreateDate IS NOT NULL")).ToInt(),
              g.listed.size());
    auto dated = system.Query(QStringLiteral("SELECT CDate, MDate FROM T0000196 WHERE ObjType = 'T' AND lower(ObjName) = 't0000030'"));
    ASSERT_TRUE(dated.Next());
    EXPECT_EQ(dated.Value(0).ToDateTime(), created.ToDateTime());
    EXPECT_EQ(dated.Value(1).ToDateTime(), updated.ToDateTime());
    EXPECT_EQ(system.QueryValue(QStringLiteral("SELECT InitTag FROM T0000193 WHERE TableName = 'T0000030'")).ToInt(), 1);

    // A new account set from the generated rows has the same structure.
    auto copy = dbs->NewDatabase(GetParam());
    dbs->RunScripts(*copy, QStringLiteral("TI"));
    const auto before = ShapeOf(*reference);
    const auto after = ShapeOf(*copy);
    // Equal sizes, together with the lookup of each table below, also rule out extra tables in the
    // copy.
    EXPECT_EQ(before.size(), after.size());
    for (const auto& [table, shape] : before) {
        ASSERT_TRUE(after.count(table)) << table;
        EXPECT_EQ(shape.columns, after.at(table).columns) << table;
        EXPECT_EQ(shape.indexes, after.at(table).indexes) << table;
    }
    // Both shapes come from the same reader, so a default it lost would be missing on both sides
    // and still compare equal. These checks pin actual values.
    EXPECT_NE(before.at("txsetup").columns.at("code").find("def['N']"), std::string::npos);
    EXPECT_NE(before.at("txsetup").columns.at("amount").find("def[-1]"), std::string::npos);
    EXPECT_EQ(before.at("txsetup").indexes.count("index:day desc,amount,"), 1u);
}

TEST_P(SchemaScriptsTest, AColumnOutsideTheSubsetChangesNothing)
{
    Connection& system = *dbs->system;
    auto reference = dbs->NewDatabase(GetParam());
    dbs->RunScripts(*reference, QStringLiteral("TI"));
    // Counted before the failing call, as the baseline for the two checks at the end.
    const int scripts = system.QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000196")).ToInt();
    const int listed = system.QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000193")).ToInt();
    // SQLite accepts an expression as a default only in parentheses.
    reference->Execute(GetParam() == Backend::SQLite ? QStringLiteral("CREATE TABLE TXBad (A INT DEFAULT (random()))")
                                                     : QStringLiteral("CREATE TABLE TXBad (A INT DEFAULT random())"));
    try {
        SchemaScripts::GenerateTableScripts(system, *reference);
        // FAIL records the failure and returns without throwing a DataError, so the handler below
        // cannot hide it.
        FAIL() << "generated a default that is no literal";
    } catch (const platform::DataError& e) {
        // The message must name the table; case is ignored because PostgreSQL folds unquoted names
        // to lower case.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("TXBad"), Qt::CaseInsensitive)) << e.what();
    }
    EXPECT_EQ(system.QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000196")).ToInt(), scripts);
    EXPECT_EQ(system.QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000193")).ToInt(), listed);
}

INSTANTIATE_TEST_SUITE_P(Backends, SchemaScriptsTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL), BackendName);

} // namespace
