// P0000003 and P0000004 on an account set built from the template, on
// SQLite and (with TALLY_TEST_PG) PostgreSQL.

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/RoutineRegistry.h"
#include "platform/sql/SqlBatch.h"
#include "platform/sql/SqlRewriter.h"
#include "server/routines/ServerRoutines.h"
#include "server/routines/UnitConversion.h"
#include "server/sysdb/SystemData.h"
#include "testing/ClusterSkip.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using platform::Variant;
using platform::sql::Backend;
using platform::sql::Connection;
using platform::sql::ConnectionDescriptor;
using platform::sql::RoutineParams;

namespace {

// Runs the unit conversion routines against a fresh account set for each test, once per backend.
// SetUp builds the database, by copying the template file on SQLite or by creating a database on
// the PostgreSQL cluster, then inserts Rows, and the tests read those units and ratios as their
// only conversion data. Call wraps a direct procedure call and turns a failure into text, so the
// tests compare numbers and messages in the same way. Other tests reach the same conversion
// through an EXEC in a batch and through ConvertUM inside a SELECT. TearDown closes everything in
// dependency order before the PostgreSQL database is dropped.
QString PgText() { return qEnvironmentVariable("TALLY_TEST_PG"); }

// Units: PCS, BOX and CTN count pieces ("Q"); KG (standard), G and T weigh
// ("W"); M (standard) and CM measure ("L"). The standard weights read
// against KG, which has no row of its own. Item 1 counts in PCS: a box
// holds 12, a carton 240, and 4 pieces weigh 1 KG. Item 2 has only its base
// unit KG.
const char* const Rows[] = {
    "INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('PCS', '个', 'Q', 0)",
    "INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('BOX', '盒', 'Q', 0)",
    "INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('CTN', '箱', 'Q', 0)",
    "INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('KG', '千克', 'W', 1)",
    "INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('G', '克', 'W', 0)",
    "INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('T', '吨', 'W', 0)",
    "INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('M', '米', 'L', 1)",
    "INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('CM', '厘米', 'L', 0)",
    "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
    "VALUES (1, NULL, 'G', 'W', 1000, 1, 'KG', 'W', 0.001)",
    "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
    "VALUES (2, NULL, 'T', 'W', 1, 1000, 'KG', 'W', 1000)",
    "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
    "VALUES (3, NULL, 'CM', 'L', 100, 1, 'M', 'L', 0.01)",
    "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
    "VALUES (10, 1, 'PCS', 'Q', 1, 1, 'PCS', 'Q', 1)",
    "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
    "VALUES (11, 1, 'BOX', 'Q', 1, 12, 'PCS', 'Q', 12)",
    // No Gene stored: the ratio gives it.
    "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
    "VALUES (12, 1, 'CTN', 'Q', 1, 240, 'PCS', 'Q', NULL)",
    "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
    "VALUES (13, 1, 'KG', 'W', 1, 4, 'PCS', 'Q', 4)",
    "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
    "VALUES (20, 2, 'KG', 'W', 1, 1, 'KG', 'W', 1)",
};

// GoogleTest builds a new fixture object for each test and backend, so a change one test makes to
// its database cannot reach another.
class UnitConversion : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        RegisterServerRoutines();
        // A skipped test still runs TearDown, which then finds null pointers and an empty m_pgName
        // and has nothing to do.
        if (tallytest::SkippedWithoutCluster(GetParam()))
            return;
        if (GetParam() == Backend::PostgreSQL) {
            // The process id keeps two test runs on one cluster apart. The name is stored before
            // the database exists, so TearDown also drops it when a later step of SetUp fails.
            m_pgName = QStringLiteral("tally_routines_%1").arg(QCoreApplication::applicationPid());
            auto admin = Connection::Open(ConnectionDescriptor::Parse(PgText()));
            // Tests of one process share this name, and an aborted run may have left a database
            // whose process id has come round again, so any leftover goes first.
            admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
            // PostgreSQL accepts an encoding or locale that differs from the template's only with
            // template0, so the result does not depend on how the cluster was set up.
            admin->Execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8'").arg(m_pgName));
            ConnectionDescriptor d = ConnectionDescriptor::Parse(PgText());
            d.database = m_pgName;
            db = Connection::Open(d);
            SystemData::RunStatements(*db, SystemData::AccountSetStatements());
        } else {
            const QString path = m_dir.filePath(QStringLiteral("set.db"));
            // A failed copy ends SetUp here. GoogleTest then skips the test body, so no test runs
            // with db or query null.
            ASSERT_TRUE(QFile::copy(
                QDir(SystemData::TemplateFolder()).filePath(QLatin1String(SystemData::AccountSetTemplateName)), path));
            // QFile::copy carries the permissions over, so a read-only template would yield a copy
            // that the inserts below could not write.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            ConnectionDescriptor d;
            d.database = path;
            db = Connection::Open(d);
        }
        // The rewriter is given the address of the connection's type data, and the query takes
        // both objects, so the order here is db, rewriter, query.
        rewriter = std::make_unique<platform::sql::SqlRewriter>(db->BackendKind(), &db->Types());
        query = std::make_unique<platform::sql::GatewayQuery>(*db, *rewriter);
        // The unit names in Rows are not ASCII, hence fromUtf8 and not fromLatin1.
        for (const char* row : Rows)
            query->ExecuteStatement(QString::fromUtf8(row), {});
    }
    void TearDown() override
    {
        // Users go before what they use: query, then rewriter, then the connection. The session
        // must also be closed before its database is dropped.
        query.reset();
        rewriter.reset();
        db.reset();
        // Empty on SQLite and after a skip. The SQLite file disappears with m_dir.
        if (m_pgName.isEmpty())
            return;
        // PostgreSQL cannot drop the database a session is connected to, so the drop goes through
        // a second connection to the configured one.
        auto admin = Connection::Open(ConnectionDescriptor::Parse(PgText()));
        admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
    }

    // Calls a procedure with named parameters; the in/out values afterwards,
    // or the failure's message.
    struct Outcome {
        // Stays 0 when the call fails, so check error first.
        double qty = 0;
        // Also stays 0 when the call was made without a price.
        double price = 0;
        // Empty means the call succeeded.
        QString error;
    };
    // Without a price the routine gets four parameters, as P0000003 is called here; with one it
    // gets the fifth that P0000004 is called with. Only platform::Error becomes a message; any
    // other exception leaves the method and fails the test.
    Outcome Call(const char* procedure, int partID, const QString& from, const QString& to, double qty,
                 std::optional<double> price = std::nullopt)
    {
        // The results are read back by position, @Qty from index 3 and @Price from index 4, so
        // this order must change together with the reads below.
        RoutineParams params{{QStringLiteral("@PartID"), platform::ParamDirection::Input, Variant(partID)},
                             {QStringLiteral("@SUMCode"), platform::ParamDirection::Input, Variant(from)},
                             {QStringLiteral("@DUMCode"), platform::ParamDirection::Input, Variant(to)},
                             {QStringLiteral("@Qty"), platform::ParamDirection::InputOutput, Variant(qty)}};
        if (price)
            params.append({QStringLiteral("@Price"), platform::ParamDirection::InputOutput, Variant(*price)});
        Outcome out;
        try {
            db->Routines().Call(*db, QString::fromLatin1(procedure), params);
            out.qty = params[3].value.ToDouble();
            if (price)
                out.price = params[4].value.ToDouble();
        } catch (const platform::Error& e) {
            out.error = e.Message();
        }
        return out;
    }

    QTemporaryDir m_dir;
    // Set only for PostgreSQL; TearDown takes an empty name to mean there is no database to drop.
    QString m_pgName;
    // Declared ahead of rewriter and query so that default destruction, which runs in reverse,
    // also ends with the connection.
    std::unique_ptr<Connection> db;
    std::unique_ptr<platform::sql::SqlRewriter> rewriter;
    std::unique_ptr<platform::sql::GatewayQuery> query;
};

TEST_P(UnitConversion, Quantities)
{
    struct Case {
        int part;
        const char* from;
        const char* to;
        double qty;
        double expected;
    };
    // The expected values follow from quantity times the source unit's factor, divided by the
    // target's, both in the item's base unit. BOX to KG is 2 * 12 / 4 = 6. G to PCS passes through
    // KG: 500 * 0.001 * 4 = 2. T to BOX is 1000 * 4 / 12, which matches only once rounded to
    // 333.333333.
    const Case cases[] = {
        {1, "BOX", "PCS", 1, 12},                // quantity 1 gives the factor
        {1, "PCS", "BOX", 30, 2.5},
        {1, "CTN", "BOX", 1, 20},                // factor from Mole and Denom
        {1, "BOX", "KG", 2, 6},                  // rows of two dimensions of the item
        {1, "G", "PCS", 500, 2},                 // unit derived from the standard rows
        {1, "T", "BOX", 1, 333.333333},          // rounded to 6 decimals
        {1, "KG", "G", 1.5, 1500},
        {1, "pcs ", "PCS", 7, 7},                // one unit: case and trailing blanks ignored
        {2, "T", "KG", 0.25, 250},
        {2, "G", "T", 2500000, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        // The ";1" suffix is used here and left off in the other direct calls, so both spellings
        // of the name have to resolve.
        const Outcome out = Call("P0000003;1", c.part, QString::fromLatin1(c.from), QString::fromLatin1(c.to), c.qty);
        EXPECT_TRUE(out.error.isEmpty()) << out.error.toStdString();
        EXPECT_DOUBLE_EQ(out.qty, c.expected);
    }
}

TEST_P(UnitConversion, PricesKeepTheAmount)
{
    // Two boxes at 30 make 60, and so do 24 pieces at 2.5.
    Outcome out = Call("P0000004", 1, QStringLiteral("BOX"), QStringLiteral("PCS"), 2, 30.0);
    ASSERT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    EXPECT_DOUBLE_EQ(out.qty, 24);
    EXPECT_DOUBLE_EQ(out.price, 2.5);
    // One piece weighs 0.25 KG, or 250 G, and 0.8 / 250 = 0.0032.
    out = Call("P0000004", 1, QStringLiteral("PCS"), QStringLiteral("G"), 1, 0.8);
    ASSERT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    EXPECT_DOUBLE_EQ(out.qty, 250);
    EXPECT_DOUBLE_EQ(out.price, 0.0032);
}

TEST_P(UnitConversion, Failures)
{
    struct Case {
        int part;
        QString from;
        QString to;
        QString message;
    };
    // The code of nine characters fails on length. CM exists and has a standard row against M, but
    // item 1 has no length row to link it to pieces, so the relation is missing; XYZ has no unit
    // row at all, which is a different message. Item 99 has no rows, and the message names the
    // source unit, not the target.
    const Case cases[] = {
        {1, QStringLiteral("ABCDEFGHI"), QStringLiteral("PCS"), QStringLiteral("计量单位代码“ABCDEFGHI”超过 8 个字符。")},
        {1, QStringLiteral("PCS"), QStringLiteral("CM"), QStringLiteral("存货［1］没有计量单位“CM”的换算关系。")},
        {1, QStringLiteral("PCS"), QStringLiteral("XYZ"), QStringLiteral("计量单位“XYZ”不存在。")},
        {2, QStringLiteral("KG"), QStringLiteral("BOX"), QStringLiteral("存货［2］没有计量单位“BOX”的换算关系。")},
        {99, QStringLiteral("PCS"), QStringLiteral("BOX"), QStringLiteral("存货［99］没有计量单位“PCS”的换算关系。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_EQ(Call("P0000003", c.part, c.from, c.to, 1).error, c.message);
        // Both procedures must refuse with the same text, with or without a price.
        EXPECT_EQ(Call("P0000004", c.part, c.from, c.to, 1, 1.0).error, c.message);
    }
}

TEST_P(UnitConversion, ExecFromABatch)
{
    platform::sql::SqlBatch batch(*db, *rewriter);
    // The OUTPUT arguments write back into the batch's variables. Three boxes at 36 are 108, which
    // becomes 36 pieces at 3, so the two numbers trade places.
    batch.Execute(QStringLiteral("DECLARE @q decimal(19,6), @p decimal(19,6)\n"
                                 "SELECT @q = 3, @p = 36\n"
                                 "EXEC P0000004;1 @PartID = 1, @SUMCode = N'BOX', @DUMCode = N'PCS', "
                                 "@Qty = @q OUTPUT, @Price = @p OUTPUT"));
    EXPECT_DOUBLE_EQ(batch.Variables().value(QStringLiteral("@q")).ToDouble(), 36);
    EXPECT_DOUBLE_EQ(batch.Variables().value(QStringLiteral("@p")).ToDouble(), 3);
    // The same batch object runs a second text that declares @q again and passes its arguments by
    // position: 24 / 12 = 2.
    batch.Execute(QStringLiteral("DECLARE @q decimal(19,6)\nSELECT @q = 24\nEXEC P0000003 1, 'PCS', 'BOX', @q OUTPUT"));
    EXPECT_DOUBLE_EQ(batch.Variables().value(QStringLiteral("@q")).ToDouble(), 2);
}

// --- dbo.ConvertUM (the scalar function of the stock queries)

// dbo.ConvertUM in a statement gives what P0000003 gives, a NULL quantity
// NULL, an empty unit the quantity itself; failures fail the statement
// with P0000003's text.
TEST_P(UnitConversion, ConvertUMFunctionIsP0000003)
{
    // The WHERE clause leaves one row, so the function yields a single value. A NULL result is
    // reported as -1, which keeps it apart from the 0 that a failure leaves in qty. Fetching stays
    // inside the try, so an error raised while stepping is caught as well.
    const auto scalar = [&](const QString& args) -> Outcome {
        Outcome out;
        try {
            platform::sql::Statement st = query->OpenStatement(
                QStringLiteral("SELECT dbo.ConvertUM(%1) AS Q FROM T0100045 WHERE UMCode = 'PCS'").arg(args), {});
            EXPECT_TRUE(st.Next());
            const Variant v = st.Value(0);
            out.qty = v.IsNull() ? -1 : v.ToDouble();
        } catch (const platform::Error& e) {
            out.error = e.Message();
        }
        return out;
    };
    struct Case {
        int part;
        const char* from;
        const char* to;
        double qty;
    };
    // No expected values here: the procedure's result is the yardstick. The quantity 7.1234567 has
    // a seventh decimal, so both paths must treat the excess digit alike.
    const Case cases[] = {
        {1, "BOX", "PCS", 2},     // a pack of twelve
        {1, "PCS", "CTN", 30},    // a ratio without Gene
        {1, "T", "BOX", 1},       // a unit of the standard rows, rounded to 6 decimals
        {1, "G", "PCS", 500},
        {1, "BOX", "KG", 2},
        {1, "pcs ", "PCS", 7.1234567},
        {2, "G", "T", 2500000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const Outcome procedure =
            Call("P0000003", c.part, QString::fromLatin1(c.from), QString::fromLatin1(c.to), c.qty);
        ASSERT_TRUE(procedure.error.isEmpty()) << procedure.error.toStdString();
        // Format 'f' with 7 decimals keeps every digit of 7.1234567 and writes 2500000 without an
        // exponent. The quotes preserve the trailing blank of "pcs ".
        const Outcome function =
            scalar(QStringLiteral("%1, '%2', '%3', %4").arg(c.part).arg(QLatin1StringView(c.from),
                                                                         QLatin1StringView(c.to)).arg(c.qty, 0, 'f', 7));
        ASSERT_TRUE(function.error.isEmpty()) << function.error.toStdString();
        EXPECT_DOUBLE_EQ(function.qty, procedure.qty);
    }
    EXPECT_EQ(scalar(QStringLiteral("1, 'BOX', 'PCS', NULL")).qty, -1);
    // With an empty target unit the 3 comes back unconverted, where PCS would have given 36. The
    // next line shows that a NULL unit counts as empty.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("1, 'BOX', '', 3")).qty, 3);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("1, NULL, 'PCS', 3")).qty, 3);
    // Looks for the text within the message, so whatever the failing statement puts around it does
    // not matter.
    EXPECT_TRUE(scalar(QStringLiteral("1, 'PCS', 'CM', 1")).error.contains(QStringLiteral("存货［1］没有计量单位“CM”的换算关系。")));
    EXPECT_TRUE(scalar(QStringLiteral("1, 'PCS', 'XYZ', 1")).error.contains(QStringLiteral("计量单位“XYZ”不存在。")));
    EXPECT_TRUE(scalar(QStringLiteral("99, 'PCS', 'BOX', 1")).error.contains(QStringLiteral("存货［99］没有计量单位“PCS”的换算关系。")))
        << scalar(QStringLiteral("99, 'PCS', 'BOX', 1")).error.toStdString();
}

// In a client-composed statement the function's own reads are the server's.
TEST_P(UnitConversion, ConvertUMReadsPastTheReadCheck)
{
    // Returns a refusal for the unit table and the conversion table, the two that hold the data
    // needed for this result, and an empty string for other tables.
    db->SetReadCheck([](const QString& table) {
        return table == u"t0100046" || table == u"t0100045" ? QStringLiteral("refused %1").arg(table) : QString();
    });
    // Client mode covers just this one query, which names neither table itself. Both settings are
    // put back before the result is checked.
    db->SetClientStatements(true);
    const Variant v = db->QueryValue(QStringLiteral("SELECT ConvertUM(1, 'BOX', 'PCS', 2)"));
    db->SetClientStatements(false);
    db->SetReadCheck({});
    EXPECT_DOUBLE_EQ(v.ToDouble(), 24);
}

// The text becomes the last part of the test name, where GoogleTest allows only letters, digits
// and underscores.
std::string BackendName(const ::testing::TestParamInfo<Backend>& param)
{
    return param.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

// Both backends are registered unconditionally; whether one can run is decided in SetUp, so a
// PostgreSQL test without a cluster shows up as skipped and does not vanish from the list.
INSTANTIATE_TEST_SUITE_P(Backends, UnitConversion, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         BackendName);

} // namespace
