/*
 * Checks functions and routines written in C++ and made available to SQL or to callers by name.
 * One table of level codes is run through the C++ function directly and then through a prepared
 * statement, so both ways are held to the same answers. The backend tests use the connection and
 * database of their fixture and run for each backend the suite is instantiated with. Scalar
 * functions have to be in the registry before a connection is opened with it, whereas routines are
 * called on the registry with a connection passed in.
 */
#include "platform/sql/tests/ConnectionTestSupport.h"

#include "platform/core/Errors.h"
#include "platform/sql/Collation.h"
#include "platform/sql/RoutineRegistry.h"

using namespace platform;
using namespace platform::sql;
using platform::sql::testing::BackendTest;

namespace {

// All three are Variants, so that a row can put a Null in the code, the depth or the result.
struct LevelCase {
    Variant code;
    Variant depth;
    Variant expected;
};

// Level codes are dot-terminated segments from the top ("01.03.07." has the
// ancestors "01." and "01.03."); check-item classes carry their class as a
// first segment ("5.01.02.").
const LevelCase LevelCases[] = {
    {"01.03.07.", 1, "01."},
    {"01.03.07.", 2, "01.03."},
    {"01.03.07.", 3, "01.03.07."},
    {"01.03.07.", 9, "01.03.07."},
    {"5.01.02.", 2, "5.01."},
    {"01.003.", 2, "01.003."},
    {"01.03", 1, "01."},      // an unterminated last segment counts as one
    {"01.03", 2, "01.03"},
    {"01..", 1, "01."},
    {"-01.02.", 1, "-01."},   // a subtree parked during a move
    {"01.02.", 0, "01.02."},
    {"01.02.", -1, "01.02."},
    {"", 2, ""},
    {Variant::Null(), 2, Variant::Null()},
    {"01.02.", Variant::Null(), Variant::Null()},
};

// The depth says how many segments to keep: "01.03.07." at 2 ends after the second dot and gives
// "01.03.". A depth beyond the last segment, such as 9, and a depth of 0 or below return the code
// whole. A Null in either argument gives Null.
TEST(RoutineTest, GetLevelCodeGivesTheAncestorsCode)
{
    for (const LevelCase& c : LevelCases) {
        const Variant got = Functions::GetLevelCode(c.code, c.depth);
        // Null is checked on its own, and the texts are compared only where a value is expected.
        EXPECT_EQ(got.IsNull(), c.expected.IsNull()) << c.code.ToString().toStdString();
        if (!c.expected.IsNull()) {
            EXPECT_EQ(got.ToString(), c.expected.ToString()) << c.code.ToString().toStdString() << " @" << c.depth.ToInt();
        }
    }
}

// Adds nothing to the fixture, but gives these tests a suite name of their own to be instantiated
// under.
class RoutineBackendTest : public BackendTest {};

TEST_P(RoutineBackendTest, GetLevelCodeRunsTheSameInSql)
{
    // Prepared once and run again for each row, with the values bound as parameters.
    Statement s = conn->Prepare(QStringLiteral("SELECT GetLevelCode(?, ?)"));
    for (const LevelCase& c : LevelCases) {
        s.BindAll({c.code, c.depth});
        ASSERT_TRUE(s.Next());
        const Variant got = s.Value(0);
        EXPECT_EQ(got.IsNull(), c.expected.IsNull()) << c.code.ToString().toStdString();
        if (!c.expected.IsNull()) {
            EXPECT_EQ(got.ToString(), c.expected.ToString()) << c.code.ToString().toStdString() << " @" << c.depth.ToInt();
        }
        // The statement has to be reset before it can take the next row's values.
        s.Reset();
    }
    // As the ledger fragments use it: group districts by their ancestor.
    // The column in the account set's text type (its collation on PostgreSQL).
    conn->ExecuteScript(QStringLiteral("CREATE TABLE T0110100 (ID INTEGER, LevelCode %1);"
                                       "INSERT INTO T0110100 VALUES (1, '01.01.01.'), (2, '01.01.02.'), (3, '01.02.'), (4, '02.')")
                            .arg(TextTypeSql(Kind(), platform::FieldType::String, 40)));
    // Codes 1 and 2 share the ancestor "01.01.", and "02." has a single segment and stays as it
    // is. ORDER BY 1 fixes the order that the list below relies on.
    Statement g = conn->Query(QStringLiteral("SELECT GetLevelCode(LevelCode, 2) AS Ancestor, COUNT(*) FROM T0110100 "
                                             "GROUP BY GetLevelCode(LevelCode, 2) ORDER BY 1"));
    QStringList groups;
    while (g.Next())
        groups.append(g.Value(0).ToString() + u'=' + g.Value(1).ToString());
    EXPECT_EQ(groups, (QStringList{"01.01.=2", "01.02.=1", "02.=1"}));
}

TEST_P(RoutineBackendTest, ScalarFunctionsRegisteredInCppRunOnBothBackends)
{
    // Works on a copy of the standard registry, so the new function does not leak into the shared
    // one that other connections may use.
    auto registry = std::make_shared<RoutineRegistry>(*RoutineRegistry::Standard());
    ScalarFunction f;
    f.name = QStringLiteral("ConvertUM");
    f.argCount = 2;
    // This body and the SQL in pgDefinition are two versions of one function and have to be
    // changed together. The Null test is explicit here, while in SQL a product with NULL is NULL
    // by itself.
    f.body = [](const QList<Variant>& args) -> Variant {
        if (args[0].IsEmpty() || args[1].IsEmpty())
            return Variant::Null();
        return args[0].ToDouble() * args[1].ToDouble();
    };
    f.pgDefinition = QStringLiteral("CREATE OR REPLACE FUNCTION ConvertUM(Qty double precision, Rate double precision) "
                                    "RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT Qty * Rate $$");
    registry->RegisterScalar(f);
    // The function is registered before the connection opens, and the open is given that registry.
    // 2.5 * 12 gives the 30 expected, and the later calls in other spellings show that the name
    // ignores case.
    auto c = Connection::Open(db->Descriptor(), registry);
    EXPECT_DOUBLE_EQ(c->QueryValue(QStringLiteral("SELECT ConvertUM(?, 12)"), {2.5}).ToDouble(), 30.0);
    EXPECT_TRUE(c->QueryValue(QStringLiteral("SELECT convertum(NULL, 12)")).IsNull());
    // A second connection finds the function installed and leaves it be.
    auto again = Connection::Open(db->Descriptor(), registry);
    EXPECT_DOUBLE_EQ(again->QueryValue(QStringLiteral("SELECT CONVERTUM(1, 3)")).ToDouble(), 3.0);
}

TEST_P(RoutineBackendTest, RoutinesAreCalledByNameWithInAndOutParameters)
{
    RoutineRegistry registry;
    conn->ExecuteScript(QStringLiteral("CREATE TABLE T0108010 (CustomerID INTEGER, Balance NUMERIC(19,6));"
                                       "INSERT INTO T0108010 VALUES (5, 120.5), (6, -3)"));
    registry.Register(QStringLiteral("GetCustBalance"), [](Connection& c, RoutineParams& params) {
        RoutineResult result;
        const Variant balance =
            c.QueryValue(QStringLiteral("SELECT Balance FROM T0108010 WHERE CustomerID = ?"), {params.value(0).value});
        // Unassigned means that no row was found, which differs from a row whose Balance is Null.
        // The caller learns it from the return code -1, not from an exception.
        if (balance.IsUnassigned()) {
            result.returnCode = -1;
            return result;
        }
        // The second parameter is optional: the call further down with the single value 99 has
        // none, and one passed as input only must not be overwritten.
        if (params.size() > 1 && params[1].direction != ParamDirection::Input)
            params[1].value = balance;
        // A row has to hold one value for each column described here, in the same order.
        result.columns.append(ResultColumn{QStringLiteral("Balance"), QStringLiteral("NUMERIC(19,6)"), FieldType::FMTBcd,
                                           0, 19, 6, QString(), QString()});
        result.rows.push_back({balance});
        return result;
    });

    EXPECT_TRUE(registry.Contains(u"getcustbalance"));
    RoutineParams params{{QStringLiteral("@CustomerID"), ParamDirection::Input, 5},
                         {QStringLiteral("@Balance"), ParamDirection::InputOutput, Variant::Null()}};
    // The ;1 after the name and the dbo. in the later call are ignored when the routine is looked
    // up, as is the case of the name.
    RoutineResult r = registry.Call(*conn, u"GetCustBalance;1", params);
    EXPECT_EQ(r.returnCode, 0);
    // The routine writes into the caller's own list: @Balance went in as Null and comes back as
    // 120.5.
    EXPECT_DOUBLE_EQ(params[1].value.ToDouble(), 120.5);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(r.rows[0][0].ToDouble(), 120.5);

    EXPECT_EQ(registry.Call(*conn, u"dbo.GETCUSTBALANCE", QList<Variant>{99}).returnCode, -1);
    // A name that is not registered is an error and throws, unlike a routine that ran and reports
    // -1.
    EXPECT_THROW(registry.Call(*conn, u"P0011001", QList<Variant>{}), SqlError);
}

// Tests written with TEST_P run only when their suite is instantiated. Without this line the
// backend tests would not be executed.
TALLY_BACKEND_TEST_SUITE(RoutineBackendTest);

} // namespace
