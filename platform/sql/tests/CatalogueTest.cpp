/*
 * Checks how declared column types are parsed and how a type catalogue answers lookups against a
 * live database. The first test is a table of declaration texts run through ParseDeclaredType and
 * needs no connection. The second runs on the backend fixture: it creates two tables through one
 * connection, fills a fresh catalogue from them, loads it over a second connection, then queries
 * it by table and column name.
 */
#include "platform/sql/tests/ConnectionTestSupport.h"

#include "platform/sql/Collation.h"
#include "platform/sql/TypeCatalogue.h"

using namespace platform;
using namespace platform::sql;
using platform::sql::testing::BackendTest;

namespace {

TEST(CatalogueTest, DeclaredTypesOfBothBackends)
{
    struct Case {
        const char* declared;
        FieldType type;
        int size, precision, scale;
    };
    // Sizes come from the parentheses or, for the tally_ names, from the digits at the end:
    // tally_vc20 gives String with size 20. Numeric types leave size at 0 and report precision and
    // scale instead, so NUMERIC(19,6) gives 0, 19, 6. An empty declaration must yield Unknown with
    // zeros.
    const Case cases[] = {
        {"VARCHAR(20)", FieldType::String, 20, 0, 0},
        {"character varying(20)", FieldType::String, 20, 0, 0},
        {"NVARCHAR(40) COLLATE TALLY_CI", FieldType::WideString, 40, 0, 0},
        {"varchar(max)", FieldType::Memo, 0, 0, 0},
        {"CHAR(1)", FieldType::FixedChar, 1, 0, 0},
        {"character(3)", FieldType::FixedChar, 3, 0, 0},
        {"tally_vc20", FieldType::String, 20, 0, 0},
        {"tally_nvc8", FieldType::WideString, 8, 0, 0},
        {"tally_ch2", FieldType::FixedChar, 2, 0, 0},
        {"tally_text", FieldType::Memo, 0, 0, 0},
        {"tally_guid", FieldType::Guid, 38, 0, 0},
        {"TEXT", FieldType::Memo, 0, 0, 0},
        {"NUMERIC(19,6)", FieldType::FMTBcd, 0, 19, 6},
        {"numeric(18, 4)", FieldType::BCD, 0, 18, 4},
        {"DECIMAL(10,2)", FieldType::BCD, 0, 10, 2},
        {"MONEY", FieldType::Currency, 0, 0, 0},
        {"INTEGER", FieldType::Integer, 0, 0, 0},
        {"int4", FieldType::Integer, 0, 0, 0},
        {"smallint", FieldType::SmallInt, 0, 0, 0},
        {"BIGINT", FieldType::LargeInt, 0, 0, 0},
        {"BIT", FieldType::Boolean, 0, 0, 0},
        {"boolean", FieldType::Boolean, 0, 0, 0},
        {"double precision", FieldType::Float, 0, 0, 0},
        {"DATETIME", FieldType::DateTime, 0, 0, 0},
        {"timestamp without time zone", FieldType::DateTime, 0, 0, 0},
        {"date", FieldType::Date, 0, 0, 0},
        {"IMAGE", FieldType::Blob, 0, 0, 0},
        {"uniqueidentifier", FieldType::Guid, 38, 0, 0},
        {"", FieldType::Unknown, 0, 0, 0},
        {"UNSIGNED BIG INT", FieldType::LargeInt, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const ColumnType t = ParseDeclaredType(QString::fromLatin1(c.declared));
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the streamed
        // text names the row that failed.
        EXPECT_EQ(t.type, c.type) << c.declared;
        EXPECT_EQ(t.size, c.size) << c.declared;
        EXPECT_EQ(t.precision, c.precision) << c.declared;
        EXPECT_EQ(t.scale, c.scale) << c.declared;
    }
}

class CatalogueBackendTest : public BackendTest {};

TEST_P(CatalogueBackendTest, LoadsTheLiveSchemaInItsSpelling)
{
    // MCa is in both tables on purpose, for the ambiguity check below, while PartCode and
    // LevelCode are in one each.
    conn->ExecuteScript(QStringLiteral("CREATE TABLE T0101010 (PartID INTEGER PRIMARY KEY, PartCode %1, MCa INTEGER);"
                                       "CREATE TABLE T0101001 (MCID INTEGER, LevelCode %2, MCa INTEGER)")
                            .arg(TextTypeSql(Kind(), FieldType::String, 30), TextTypeSql(Kind(), FieldType::String, 60)));
    // A fresh catalogue for a new connection, spellings carried over from the
    // one that ran the DDL.
    auto fresh = std::make_shared<TypeCatalogue>();
    // Must come before Load: PostgreSQL folds unquoted names to lower case, so the mixed-case
    // spelling expected below has to be known beforehand.
    for (const QString& name : conn->Catalogue()->TableNames())
        fresh->AddTable(*conn->Catalogue()->Table(name));
    auto other = db->Open();
    other->SetCatalogue(fresh);
    fresh->Load(*other);

    EXPECT_EQ(fresh->TableName(u"t0101010"), QStringLiteral("T0101010"));
    EXPECT_FALSE(fresh->TableName(u"T9999999").has_value());
    const auto code = fresh->Column(u"T0101010", u"partcode");
    // Stops the test here on a failed lookup, as the next lines dereference the optional.
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(code->column, QStringLiteral("PartCode"));
    EXPECT_EQ(code->type, FieldType::String);
    EXPECT_EQ(code->size, 30);

    const QStringList both{QStringLiteral("T0101010"), QStringLiteral("T0101001")};
    EXPECT_EQ(fresh->FindColumn(both, u"LEVELCODE")->table, QStringLiteral("T0101001"));
    // A name found in more than one of the given tables gives no result rather than the first
    // match.
    EXPECT_FALSE(fresh->FindColumn(both, u"MCa").has_value()) << "ambiguous";
    EXPECT_FALSE(fresh->FindColumn(both, u"Nothing").has_value());
    const auto columns = fresh->Columns(u"t0101010");
    ASSERT_TRUE(columns.has_value());
    EXPECT_TRUE(std::any_of(columns->begin(), columns->end(),
                            [](const ColumnType& c) { return c.column == QStringLiteral("PartCode"); }));
    EXPECT_FALSE(fresh->Columns(u"T9999999").has_value());

    // A dropped table leaves the catalogue of the connection that dropped it.
    conn->Execute(QStringLiteral("DROP TABLE T0101001"));
    // Asks the catalogue of conn, which ran the DROP, not the fresh one.
    EXPECT_FALSE(conn->Types().TableName(u"T0101001").has_value());
}

TALLY_BACKEND_TEST_SUITE(CatalogueBackendTest);

} // namespace
