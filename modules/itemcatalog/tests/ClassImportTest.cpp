// The item class import against an in-process server on SQLite and
// PostgreSQL: level codes, parents and depths read from a sheet, the
// check's refusals (missing parent, repeated code or level code, a level
// code of other characters, a tree already filled), and the classes
// stored in one transaction with their ids, prefixes and IsLeaf.

#include "modules/itemcatalog/DefMCaseImportForm.h"

#include "modules/itemcatalog/tests/CatalogTestFixture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QDir>
#include <QPixmap>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using catalogtest::Messages;

QString Sheet(const char* name)
{
    return QStringLiteral(TALLY_WORKBOOK_FIXTURES "/") + QString::fromUtf8(name);
}

// Pure string rules, tested without a form or server, so this runs once and not per backend.
TEST(ClassImportRules, ParentAndDepthOfALevelCode)
{
    // ParentOf adds a missing final dot before it splits: "01.02" becomes "01.02." with parent
    // "01." and depth 2, while "0102" is a single segment of depth 1 with no parent. The last two
    // rows show that malformed codes still get a parent and depth; the empty segment in "01..02."
    // adds no level, and only WellFormed rejects it.
    const struct {
        const char* level;
        const char* code;
        const char* parent;
        int depth;
        bool wellFormed;
    } cases[] = {{"01.", "01.", "", 1, true},           {"01.02.", "01.02.", "01.", 2, true},
                 {"01.02.03.", "01.02.03.", "01.02.", 3, true}, {"01.02", "01.02.", "01.", 2, true},
                 {"0102", "0102.", "", 1, true},         {"0A.", "0A.", "", 1, false},
                 {"01..02.", "01..02.", "01.", 2, false}};
    for (const auto& c : cases) {
        const auto level = TDefMCaseImportForm::ParentOf(QLatin1String(c.level));
        EXPECT_EQ(level.code, QLatin1String(c.code)) << c.level;
        EXPECT_EQ(level.parent, QLatin1String(c.parent)) << c.level;
        EXPECT_EQ(level.depth, c.depth) << c.level;
        EXPECT_EQ(TDefMCaseImportForm::WellFormed(level.code), c.wellFormed) << c.level;
    }
}

class ClassImport : public catalogtest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped())
            return;
        // The import refuses a tree that already holds classes, so the item classes (GroupID 10)
        // are removed before the dialog is made.
        Db().Execute(QStringLiteral("DELETE FROM T0101001 WHERE GroupID = 10"));
        LogIn({{1110, 1}});
        form.reset(TQXCustomForm::Create<TDefMCaseImportForm>());
        form->show();
    }
    void TearDown() override
    {
        // The form goes before the base class takes down the session and server it was created
        // under.
        form.reset();
        Fixture::TearDown();
    }
    // Rows count from 0. Boolean fields read as "True" or "False" are turned into "1" and "0", so
    // the tests can compare one spelling.
    QString At(int row, const char* field)
    {
        ClientDataSet& d = *form->cdsData;
        d.First();
        d.MoveBy(row);
        const QString text = d.FieldByName(QLatin1String(field)).AsString();
        return text == u"True" ? QStringLiteral("1") : text == u"False" ? QStringLiteral("0") : text;
    }
    // Changes only the dialog's loaded rows, as if the sheet had held the value; the database is
    // not touched.
    void Put(int row, const char* field, const QString& value)
    {
        ClientDataSet& d = *form->cdsData;
        d.First();
        d.MoveBy(row);
        d.Edit();
        d.FieldByName(QLatin1String(field)).SetValue(Variant(value));
        d.Post();
    }
    std::unique_ptr<TDefMCaseImportForm> form;
};

TEST_P(ClassImport, ReadsAndStoresTheTree)
{
    Messages m;
    ASSERT_TRUE(form->ReadSheet(Sheet("item-classes.xlsx")));
    ASSERT_EQ(form->cdsData->RecordCount(), 3);
    // The dialog as read, for a look (<build>/modules/itemcatalog).
    EXPECT_TRUE(form->grab().save(QDir::current().filePath(QStringLiteral("itemcatalog-class-import.png"))));
    EXPECT_EQ(At(1, "LevelCode"), QStringLiteral("01.01."));
    EXPECT_EQ(At(1, "PLevelCode"), QStringLiteral("01."));
    EXPECT_EQ(At(1, "Levels"), QStringLiteral("2"));
    EXPECT_TRUE(form->cdsData->FieldByName(QStringLiteral("PLevelCode")).IsNull() || At(0, "PLevelCode").isEmpty());
    EXPECT_EQ(At(0, "Levels"), QStringLiteral("1"));
    // The leaf flag is not settled by reading: 01.01. still has 0 here, and the stored row below
    // has 1 because no class lies under it.
    EXPECT_EQ(At(1, "IsLeaf"), QStringLiteral("0"));
    // "下级编码位数" is the digit count; the counter keeps its default.
    EXPECT_EQ(At(0, "NumLength"), QStringLiteral("6"));
    EXPECT_EQ(At(0, "LastPartNum"), QStringLiteral("1"));
    EXPECT_EQ(At(1, "NumLength"), QStringLiteral("4"));
    EXPECT_EQ(At(0, "FullName"), QStringLiteral("原料"));

    // The form was opened with show(), so Choose() runs straight through and leaves its outcome in
    // result().
    form->Choose();
    ASSERT_EQ(form->result(), int(QDialog::Accepted)) << m.seen.join(u'\n').toStdString();
    const auto rows = Db().Rows(QStringLiteral("SELECT MCCode, LevelCode, PLevelCode, Levels, IsLeaf, PartPrefix, "
                                               "FullName, GroupID FROM T0101001 WHERE GroupID = 10 ORDER BY LevelCode"));
    ASSERT_EQ(rows.size(), 3);
    QStringList got;
    for (const auto& r : rows) {
        QStringList cells;
        // Booleans are written as 1 or 0 whichever type the backend returns, so one expected list
        // serves both databases.
        for (const Variant& v : r)
            cells << (v.Type() == platform::VariantType::Boolean ? QString::number(v.ToBool()) : v.ToString());
        got << cells.join(u':');
    }
    // Cells follow the SELECT order; the double colon after "01." is the empty parent of a top
    // class. Only 01 has a child, so it alone has IsLeaf 0.
    EXPECT_EQ(got, (QStringList{QStringLiteral("01:01.::1:0:01.:原料:10"), QStringLiteral("0101:01.01.:01.:2:1:0101.:钢材:10"),
                                QStringLiteral("02:02.::1:1:F-:辅料:10")}));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0101001 WHERE GroupID = 10 AND MCID > 0")).ToInt(), 3);

    // A second import meets a tree that is no longer empty.
    std::unique_ptr<TDefMCaseImportForm> again(TQXCustomForm::Create<TDefMCaseImportForm>());
    again->show();
    // Reading still succeeds on the filled tree; the refusal comes from Check().
    ASSERT_TRUE(again->ReadSheet(Sheet("item-classes.xlsx")));
    m.seen.clear();
    EXPECT_FALSE(again->Check());
    EXPECT_TRUE(m.seen[0].endsWith(QStringLiteral("已有存货分类，不能导入分类。"))) << m.seen[0].toStdString();
}

TEST_P(ClassImport, CheckRefusesBrokenTrees)
{
    Messages m;
    // The row index counts from 0 and the messages from 1, so row 1 is reported as 第2行. Each entry
    // breaks one cell of a good sheet: "03.01." has no "03." above it, and "01." in row 2 repeats
    // the level code of row 0.
    const struct {
        int row;
        const char* field;
        const char* value;
        const char* message;
    } faults[] = {{1, "LevelCode", "", "第2行必须输入分类级次码。"},
                  {1, "MCName", "", "第2行必须输入存货分类名称。"},
                  {1, "LevelCode", "03.01.", "第2行上级分类“03.”不存在。"},
                  {2, "MCCode", "01", "第3行分类代码“01”与第1行重复。"},
                  {2, "LevelCode", "01.", "第3行分类级次码“01.”与第1行重复。"},
                  {2, "LevelCode", "0B.", "第3行分类级次码只能由数字和“.”组成，如“01.02.”。"}};
    for (const auto& f : faults) {
        // Reading the sheet again replaces the rows, so the fault of the previous round does not
        // carry over.
        ASSERT_TRUE(form->ReadSheet(Sheet("item-classes.xlsx")));
        Put(f.row, f.field, QString::fromUtf8(f.value));
        m.seen.clear();
        EXPECT_FALSE(form->Check()) << f.message;
        ASSERT_FALSE(m.seen.isEmpty());
        EXPECT_TRUE(m.seen[0].endsWith(QString::fromUtf8(f.message))) << m.seen[0].toStdString();
        // Choose() is tried despite the failed check and must not accept; the count after the loop
        // shows that none of the rounds stored a class.
        form->Choose();
        EXPECT_NE(form->result(), int(QDialog::Accepted));
    }
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0101001 WHERE GroupID = 10")).ToInt(), 0);
}

// Runs the ClassImport tests on both SQLite and PostgreSQL.
CATALOG_BACKENDS(ClassImport);

} // namespace
