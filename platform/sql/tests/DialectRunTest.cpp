// Every row of the rewrite table, run on SQLite and PostgreSQL against the
// fixture: both give the same rows.

#include "platform/sql/tests/ConnectionTestSupport.h"
#include "platform/sql/tests/DialectCases.h"
#include "platform/sql/tests/DialectFixture.h"

#include "platform/core/Errors.h"
#include "platform/sql/SqlBatch.h"
#include "platform/sql/SqlRewriter.h"
#include "platform/sql/SqlTokenizer.h"

#include <gtest/gtest.h>


namespace platform::sql {
namespace {

using fixture::DialectCase;
using fixture::DialectCases;

// True when the query's own ORDER BY (outside parentheses) fixes the order.
bool IsOrdered(const QString& query)
{
    const std::vector<Token> tokens = Tokenize(query);
    int depth = 0;
    bool ordered = false;
    for (const Token& t : tokens) {
        // An ORDER BY inside parentheses, as in OVER (ORDER BY ID) or a subquery, is met at depth
        // 1 or more and does not count. A UNION at depth 0 clears the flag, so only an ORDER BY
        // after the last one orders the whole result.
        if (t.kind == TokenKind::LParen)
            ++depth;
        else if (t.kind == TokenKind::RParen)
            --depth;
        else if (depth == 0 && t.keyword == Kw::ORDER)
            ordered = true;
        else if (depth == 0 && t.keyword == Kw::UNION)
            ordered = false;
    }
    return ordered;
}

class DialectRunTest : public testing::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one must stop by
        // itself before it uses the connection.
        if (IsSkipped())
            return;
        types = fixture::FixtureTypes();
        SqlRewriter rw(Kind(), types.get());
        SqlBatch batch(*conn, rw);
        for (const QString& script : types->CreateScripts())
            batch.Execute(script);
        batch.Execute(fixture::FixtureRows());
    }

    QStringList Rows(SqlRewriter& rw, const QString& query)
    {
        Statement q = conn->Query(rw.Rewrite(query));
        return fixture::ResultRows(q);
    }

    // Rewriters get this as a raw pointer, so it has to outlive them.
    std::shared_ptr<fixture::MemoryTypes> types;
};

TEST_P(DialectRunTest, EveryCaseGivesTheExpectedRows)
{
    for (const DialectCase& c : DialectCases) {
        SCOPED_TRACE(c.name);
        const QString input = QString::fromUtf8(c.input);
        // An empty check means the input is itself the query; otherwise the input runs first and
        // the check reads what it did.
        const QString check = *c.check ? QString::fromUtf8(c.check) : input;
        // Rows are split at semicolons, so no expected value may contain one.
        QStringList expected = QString::fromUtf8(c.rows).split(u';');
        SqlRewriter rw(Kind(), types.get());
        SqlBatch batch(*conn, rw);
        // Rolled back below, so that one case's writes do not reach the next.
        conn->BeginTrans();
        QStringList actual;
        try {
            if (*c.check)
                batch.Execute(input);
            actual = Rows(rw, check);
        } catch (const Error& e) {
            // Recorded rather than passed on, so the roll-back and the remaining cases still run.
            ADD_FAILURE() << e.what();
        }
        conn->RollbackTrans();
        if (!IsOrdered(check)) {
            expected.sort();
            actual.sort();
        }
        EXPECT_EQ(fixture::S(actual), fixture::S(expected));
    }
}

TALLY_BACKEND_TEST_SUITE(DialectRunTest);

} // namespace
} // namespace platform::sql
