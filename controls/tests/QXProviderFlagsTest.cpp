// The key and auto-increment flags of a provider's result fields follow the
// table they come from as it stands at each open: a session table made anew
// with another key, a table made anew by another session (sharing this
// one's catalogue or not), and the columns another session added.

#include "controls/tests/QXProviderFixture.h"
#include "platform/data/DataPacket.h"

namespace {

using platform::FieldDesc;
using platform::Variant;

class Flags : public qxtest::BackendTest {
protected:
    // The fields of a fresh open: name → (in key, auto increment).
    std::map<std::string, std::pair<bool, bool>> Open()
    {
        Variant params, owner;
        int recs = 0;
        const platform::DataPacket packet =
            provider.GetRecords(-1, recs, platform::grMetaData | platform::grReset, QString(), params, owner);
        std::map<std::string, std::pair<bool, bool>> out;
        for (const FieldDesc& f : packet.fields)
            out[f.name.toUpper().toStdString()] = {(f.provFlags & platform::pfInKey) != 0,
                                                  f.type == platform::FieldType::AutoInc};
        return out;
    }
    void SetUp() override
    {
        qxtest::BackendTest::SetUp();
        if (s)
            provider.SetDataSet(s->query.get());
    }

    TQXDataSetProvider provider{QStringLiteral("prvFlags")};
};

using Fields = std::map<std::string, std::pair<bool, bool>>;

TEST_P(Flags, ASessionTableMadeAnewWithAnotherKeyGivesTheNewKey)
{
    s->Run("CREATE TABLE #TKeys (A int NOT NULL PRIMARY KEY, B int NOT NULL)");
    s->Run("INSERT INTO #TKeys (A, B) VALUES (1, 2)");
    provider.SQLText = QStringLiteral("SELECT * FROM #TKeys");
    EXPECT_EQ(Open(), (Fields{{"A", {true, false}}, {"B", {false, false}}}));
    EXPECT_EQ(Open(), (Fields{{"A", {true, false}}, {"B", {false, false}}}));   // kept
    s->Run("DROP TABLE #TKeys");
    s->Run("CREATE TABLE #TKeys (A int NOT NULL, B int NOT NULL PRIMARY KEY)");
    EXPECT_EQ(Open(), (Fields{{"A", {false, false}}, {"B", {true, false}}}));
}

// Another session makes the table anew: with this session's catalogue (one
// server) the change is seen by its version even when the columns stay;
// with a catalogue of its own (another process) by the column it added.
TEST_P(Flags, ATableMadeAnewByAnotherSessionGivesItsKeys)
{
    struct Case {
        const char* name;
        bool sharedCatalogue;
        const char* remake;
        Fields expected;
    };
    const Case cases[] = {
        {"same server, same columns", true,
         "CREATE TABLE TKeyed (A int NOT NULL, B int NOT NULL PRIMARY KEY)",
         {{"A", {false, false}}, {"B", {true, false}}}},
        {"another process, a column added", false,
         "CREATE TABLE TKeyed (A int NOT NULL, B int NOT NULL, C int IDENTITY(1,1) NOT NULL PRIMARY KEY)",
         {{"A", {false, false}}, {"B", {false, false}}, {"C", {true, true}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s->Run("IF OBJECT_ID('TKeyed') IS NOT NULL DROP TABLE TKeyed");
        s->Run("CREATE TABLE TKeyed (A int NOT NULL PRIMARY KEY, B int NOT NULL)");
        provider.SQLText = QStringLiteral("SELECT * FROM TKeyed");
        ASSERT_EQ(Open(), (Fields{{"A", {true, false}}, {"B", {false, false}}}));
        auto other = platform::sql::Connection::Open(s->db.Descriptor());
        if (c.sharedCatalogue)
            other->SetCatalogue(s->conn->Catalogue());
        platform::sql::SqlRewriter rewriter(GetParam(), &other->Types());
        platform::sql::SqlBatch(*other, rewriter).Execute(QStringLiteral("DROP TABLE TKeyed"));
        platform::sql::SqlBatch(*other, rewriter).Execute(QString::fromLatin1(c.remake));
        other.reset();
        EXPECT_EQ(Open(), c.expected);
    }
}

QX_BACKEND_SUITE(Flags);

} // namespace
