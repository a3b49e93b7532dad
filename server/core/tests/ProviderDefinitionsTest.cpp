// Provider definitions in the system database: the filtered list, saving
// with the update tables, renaming, deleting, and the rollbacks.

#include "server/core/ProviderDefinitions.h"
#include "server/core/accountsets/tests/SetupFixture.h"

using namespace setuptest;
using platform::Variant;
namespace pd = ProviderDefinitions;

namespace {

// Checks saving, listing, renaming and deleting of provider definitions directly on the system
// database connection of a fresh fixture. Def builds a definition from a tag, the calls under test
// write or read it, and Tags, Count and Error reduce the outcome to values that can be compared.
// Count reads the two tables with its own SQL, so a check of stored rows doesn't depend on the
// loading code. A definition's rows in T0000120 and T0000121 share SysTag and SqlTag and must
// change together.
class ProviderDefinitionsTest : public ::testing::Test {
protected:
    Connection& Db() { return *dbs.system; }

    pd::Definition Def(const QString& tag, bool init = false)
    {
        pd::Definition d;
        d.SqlTag = tag;
        // For the tag O'Brien this gives DeptCode = 'O'Brien', which is unbalanced as SQL. The
        // tests only store and compare the text and never run it.
        d.SqlSelect = QStringLiteral("SELECT * FROM T0100020 WHERE DeptCode = '") + tag + u'\'';
        d.InitTag = init;
        return d;
    }
    QStringList Tags(const QList<pd::Definition>& list)
    {
        QStringList tags;
        for (const pd::Definition& d : list)
            tags.append(d.SqlTag);
        return tags;
    }
    int Count(const QString& table, const QString& tag)
    {
        // A table name can't be a bound parameter, so it goes in through arg(), while the tag is
        // bound.
        return Db().QueryValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SysTag = 'QX' AND SqlTag = ?").arg(table),
                               {Variant(tag)})
            .ToInt();
    }
    QString Error(const std::function<void()>& f)
    {
        // An empty result means that nothing was thrown. Exceptions other than DataError pass
        // through and fail the test.
        try {
            f();
        } catch (const platform::DataError& e) {
            return e.Message();
        }
        return {};
    }

    Databases dbs;
};

TEST_F(ProviderDefinitionsTest, FiltersByTagTextAndInitialData)
{
    // The total of 4 at the end holds only if the table starts out empty.
    Db().Execute(QStringLiteral("DELETE FROM T0000120"));
    for (const QString& tag : {QStringLiteral("O'Brien"), QStringLiteral("O'Hara"), QStringLiteral("Other"),
                               QStringLiteral("xO'B")})
        pd::SaveDefinition(Db(), std::nullopt, Def(tag, tag == u"O'Hara"), {});

    // A quote in the filter is part of the text, not of the SQL.
    EXPECT_EQ(Tags(pd::LoadDefinitions(Db(), QStringLiteral(" O' "))), (QStringList{"O'Brien", "O'Hara"}));
    // The lower-case filter still matches. O'Brien has the prefix too, but only O'Hara was saved
    // with InitTag set.
    EXPECT_EQ(Tags(pd::LoadDefinitions(Db(), QStringLiteral("o'"), false, true)), QStringList{"O'Hara"});
    // With the third argument true the text may stand anywhere in the tag, so xO'B is found as
    // well.
    EXPECT_EQ(Tags(pd::LoadDefinitions(Db(), QStringLiteral("O'B"), true)), (QStringList{"O'Brien", "xO'B"}));
    EXPECT_EQ(pd::LoadDefinitions(Db(), QStringLiteral("x' OR 1=1 --")).size(), 0);
    EXPECT_EQ(pd::LoadDefinitions(Db()).size(), 4);
}

TEST_F(ProviderDefinitionsTest, ListsTheFirstTwoHundredByTag)
{
    Db().Execute(QStringLiteral("DELETE FROM T0000120"));
    Db().BeginTrans();
    // Rows go in from P250 down to P001, so insertion order can't pass for sorting. Padding to
    // three digits makes text order equal number order: P002 comes before P010.
    for (int i = 250; i > 0; --i)
        Db().Execute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag) VALUES ('QX', ?)"),
                     {Variant(QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')))});
    Db().CommitTrans();
    const QList<pd::Definition> list = pd::LoadDefinitions(Db());
    // Stops here on a wrong size, since first() and last() need a list that isn't empty.
    ASSERT_EQ(list.size(), pd::ListLimit);
    EXPECT_EQ(list.first().SqlTag, QStringLiteral("P001"));
    EXPECT_EQ(list.last().SqlTag, QStringLiteral("P200"));
}

TEST_F(ProviderDefinitionsTest, SavesRenamesAndDeletesWithTheUpdateTables)
{
    pd::Definition d = Def(QStringLiteral("EdTest"));
    EXPECT_EQ(d.SysTag, QStringLiteral("QX"));
    EXPECT_EQ(d.SqlVer, QStringLiteral("2013"));
    d.FixWhere = QStringLiteral("DeptID > 0");
    d.GroupTag3 = QStringLiteral("G3");
    d.EventNo = 7;
    d.Remark = QStringLiteral("部门");
    // One entry fills the fields that the other leaves empty, so both set and empty values must
    // survive the round trip.
    const QList<pd::UpdateTable> tables{
        {QStringLiteral("T0100020"), QStringLiteral("部门"), 2, QStringLiteral("DeptID"), {}},
        {QStringLiteral("T0100025"), {}, 0, {}, QStringLiteral("EmpName")}};
    pd::SaveDefinition(Db(), std::nullopt, d, tables);
    const QList<pd::Definition> stored = pd::LoadDefinitions(Db(), QStringLiteral("EdTest"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0], d);
    EXPECT_EQ(pd::LoadUpdateTables(Db(), {QStringLiteral("QX"), QStringLiteral("EdTest")}), tables);

    // Renaming carries the update tables to the new tag.
    pd::Definition renamed = d;
    renamed.SqlTag = QStringLiteral("EdTest2");
    // The key names the stored row and the definition carries its new tag. The list passed
    // replaces the stored one, so tables[0] is gone afterwards.
    pd::SaveDefinition(Db(), pd::Key{QStringLiteral("QX"), QStringLiteral("EdTest")}, renamed, {tables[1]});
    EXPECT_EQ(Count(QStringLiteral("T0000120"), QStringLiteral("EdTest")), 0);
    EXPECT_EQ(Count(QStringLiteral("T0000121"), QStringLiteral("EdTest")), 0);
    EXPECT_EQ(pd::LoadUpdateTables(Db(), {QStringLiteral("QX"), QStringLiteral("EdTest2")}), QList<pd::UpdateTable>{tables[1]});

    pd::DeleteDefinition(Db(), {QStringLiteral("QX"), QStringLiteral("EdTest2")});
    EXPECT_EQ(Count(QStringLiteral("T0000120"), QStringLiteral("EdTest2")), 0);
    EXPECT_EQ(Count(QStringLiteral("T0000121"), QStringLiteral("EdTest2")), 0);
    // Deleting a key that has no row is an error, not a silent success.
    EXPECT_EQ(Error([&] { pd::DeleteDefinition(Db(), {QStringLiteral("QX"), QStringLiteral("EdTest2")}); }),
              QStringLiteral("Delete Data Error"));
}

TEST_F(ProviderDefinitionsTest, RejectedRowsRollBackTheWholeSave)
{
    const pd::UpdateTable table{QStringLiteral("T0100020"), {}, 0, {}, {}};
    pd::SaveDefinition(Db(), std::nullopt, Def(QStringLiteral("A1")), {table});
    pd::SaveDefinition(Db(), std::nullopt, Def(QStringLiteral("B1")), {table});
    const pd::Key a{QStringLiteral("QX"), QStringLiteral("A1")};

    struct Case {
        const char* what;
        // Without a key the save inserts a new row; with one it changes that stored row.
        std::optional<pd::Key> original;
        QString tag;
        QList<pd::UpdateTable> tables;
        QString error;
    };
    // The tag a1 collides with A1, so tags differing only in case count as equal. In the last case
    // A2 is free, so the refusal comes from the update table, as its different error text shows.
    const QList<Case> cases{
        {"a tag another definition has", a, QStringLiteral("B1"), {}, QStringLiteral("Save Data Error")},
        {"a new row with a stored tag", std::nullopt, QStringLiteral("a1"), {}, QStringLiteral("Save Data Error")},
        {"no tag", a, QString(), {}, QStringLiteral("Save Data Error")},
        {"a stored row that is gone", pd::Key{QStringLiteral("QX"), QStringLiteral("Gone")}, QStringLiteral("Gone"), {},
         QStringLiteral("Save Data Error")},
        {"an update table without a name", a, QStringLiteral("A2"), {pd::UpdateTable{}}, QStringLiteral("Save DataTable Error")},
    };
    for (const Case& c : cases) {
        pd::Definition d = Def(c.tag);
        // Marks whatever a refused save writes, so that a row left behind can be counted below.
        d.Remark = QStringLiteral("changed");
        EXPECT_EQ(Error([&] { pd::SaveDefinition(Db(), c.original, d, c.tables); }), c.error) << c.what;
        // The cases share one connection, so a transaction left open would reach into the next
        // case.
        EXPECT_FALSE(Db().InTransaction()) << c.what;
        EXPECT_EQ(Count(QStringLiteral("T0000120"), QStringLiteral("A1")), 1) << c.what;
        EXPECT_EQ(Count(QStringLiteral("T0000121"), QStringLiteral("A1")), 1) << c.what;
        EXPECT_EQ(Db().QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000120 WHERE Remark = 'changed'")).ToInt(), 0) << c.what;
    }
}

TEST(ProviderDefinitionCaptions, Headers)
{
    // An empty tag stands for a definition not yet saved. The leading space belongs to the
    // caption.
    EXPECT_EQ(pd::DetailCaption(QString()), QStringLiteral(" 供应源 - 新创建"));
    EXPECT_EQ(pd::DetailCaption(QStringLiteral("BMListMateriel")), QStringLiteral(" 供应源 - BMListMateriel"));
    EXPECT_EQ(pd::CountCaption(200), QStringLiteral("RecordCount: 200"));
}

} // namespace
