// The shape under which the PostgreSQL read check keeps a client
// statement's answer: texts that may share it, and texts that must not
// because the server would read them differently.

#include "platform/sql/PgReadShape.h"

#include <gtest/gtest.h>

using platform::sql::detail::ReadProbe;
using platform::sql::detail::ReadShape;

namespace {

struct Pair {
    const char* a;
    const char* b;
};

TEST(PgReadShape, TextsDifferingOnlyInLiteralValuesShareAShape)
{
    const Pair same[] = {
        {"INSERT INTO s VALUES (1, 'a', 2.5)", "INSERT INTO s VALUES (987654321, 'it''s', 0.125)"},
        {"SELECT a FROM t WHERE b = 'x' AND c > 3", "SELECT a FROM t WHERE b = '' AND c > 44"},
        {"SELECT 1e5, 2.5E-3", "SELECT 7.0, 1e+2"},
        // Any number of equal rows after the first two.
        {"INSERT INTO s (a, b) VALUES (1, 'a'), (2, 'b')", "INSERT INTO s (a, b) VALUES (3, 'c'),(4, 'd') , (5, 'e')"},
        {"SELECT * FROM (VALUES (1, 'x'), (2, 'y')) v(a, b)", "SELECT * FROM (VALUES (1, 'x'), (2, 'y'), (3, 'z')) v(a, b)"},
        // Digits in names and parameters stay as they are.
        {"SELECT T0000050.a FROM T0000050 WHERE x = $1 AND y = 5", "SELECT T0000050.a FROM T0000050 WHERE x = $1 AND y = 6"},
    };
    for (const Pair& p : same) {
        SCOPED_TRACE(p.a);
        EXPECT_EQ(ReadShape(p.a), ReadShape(p.b)) << p.b;
    }
}

TEST(PgReadShape, TextsTheServerMayReadDifferentlyKeepTheirOwnShape)
{
    const Pair differ[] = {
        // Another kind of literal resolves other functions and operators.
        {"SELECT a + 1 FROM t", "SELECT a + 'x' FROM t"},
        {"SELECT a + 1 FROM t", "SELECT a + 1.5 FROM t"},
        {"SELECT a + 1 FROM t", "SELECT a + 1234567890 FROM t"},
        {"SELECT a + 1234567890 FROM t", "SELECT a + 9234567890 FROM t"},
        // Names and parameters are not literals.
        {"SELECT a FROM t1", "SELECT a FROM t2"},
        {"SELECT \"x'y\", 1 FROM t", "SELECT \"x'z\", 1 FROM t"},
        {"SELECT a FROM t WHERE b = $1", "SELECT a FROM t WHERE b = $2"},
        // One row against several, and rows that are not all alike.
        {"INSERT INTO s VALUES (1, 'a')", "INSERT INTO s VALUES (1, 'a'), (2, 'b')"},
        {"INSERT INTO s VALUES (1, 'a'), (2, 'b')", "INSERT INTO s VALUES (1, 'a'), (2, (SELECT p FROM g))"},
        {"INSERT INTO s VALUES (1, 'a'), (2, 'b')", "INSERT INTO s VALUES (1, 'a'), (2, 'b'), (3, (SELECT p FROM g))"},
        // Prefixed texts keep their value.
        {"SELECT E'a', 1", "SELECT E'b', 1"},
        {"SELECT B'01', 1", "SELECT B'10', 1"},
        {"SELECT U&'a', 1", "SELECT U&'b', 1"},
        // A quote inside a comment, a backslash or a dollar-quoted text: the
        // extent of a literal depends on the lexer's rules there.
        {"SELECT 1 -- 'x'\n, (SELECT p FROM g) --'", "SELECT 1 -- 'x'"},
        {"SELECT 1 /* 'x' */, (SELECT p FROM g) /* ' */", "SELECT 1 /* 'y' */"},
        {"SELECT 'a\\', (SELECT p FROM g) --'", "SELECT 'a\\'"},
        {"SELECT $$a$$, 1", "SELECT $$b$$, 1"},
        // Utility statements may hold code or names in texts.
        {"DO 'BEGIN PERFORM 1; END'", "DO 'BEGIN PERFORM p FROM g; END'"},
    };
    for (const Pair& p : differ) {
        SCOPED_TRACE(p.a);
        EXPECT_NE(ReadShape(p.a), ReadShape(p.b)) << p.b;
    }
}

// The check parses a text of the same shape with the equal rows of a run
// cut to two.
TEST(PgReadShape, TheProbeKeepsTwoOfARunOfEqualRows)
{
    const Pair probes[] = {
        {"INSERT INTO s VALUES (1, 'a'), (2, 'b'), (3, 'c'),(4, 'd')", "INSERT INTO s VALUES (1, 'a'), (2, 'b')"},
        {"INSERT INTO s VALUES (1, (SELECT p FROM g)), (2, (SELECT p FROM g)), (3, (SELECT p FROM g)), (4, 'x')",
         "INSERT INTO s VALUES (1, (SELECT p FROM g)), (2, (SELECT p FROM g)), (4, 'x')"},
        {"INSERT INTO s VALUES (1, 'a'), (2, 'b')", "INSERT INTO s VALUES (1, 'a'), (2, 'b')"},
        {"INSERT INTO s VALUES (1, 'a'), (2, 'b'), (3, 'c') -- x", "INSERT INTO s VALUES (1, 'a'), (2, 'b'), (3, 'c') -- x"},
    };
    for (const Pair& p : probes) {
        SCOPED_TRACE(p.a);
        EXPECT_EQ(ReadProbe(p.a), QByteArray(p.b));
        EXPECT_EQ(ReadShape(ReadProbe(p.a)), ReadShape(p.a));
    }
}

} // namespace
