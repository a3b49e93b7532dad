// What only the PostgreSQL backend does.

#include "platform/sql/tests/ConnectionTestSupport.h"

#include "platform/core/Errors.h"
#include "platform/core/Settings.h"
#include "platform/sql/SqlRewriter.h"
#include "platform/sql/StatementRuns.h"

#include <QFile>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>

using namespace platform;
using namespace platform::sql;
using platform::sql::testing::TestDatabase;

namespace {

const QString Key = QStringLiteral("\\SOFTWARE\\Tally\\Database");

TEST(PgPasswordTest, ThePasswordSettingMustBeReadableByItsOwnerOnly)
{
    ConnectionDescriptor d = ConnectionDescriptor::Parse(
        QStringLiteral("postgresql:host=/nonexistent-tally-socket dbname=acct user=tally password_key='%1' "
                       "password_value=Password connect_timeout=2")
            .arg(Key));
    {
        Settings settings(SettingsScope::Machine, Key);
        settings.Write(QStringLiteral("Password"), QStringLiteral("s3cret-Value"));
        settings.Flush();
    }
    QFile::setPermissions(Settings::FilePath(SettingsScope::Machine),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_THROW(Connection::Open(d), AccessError);

    StorePassword(Key, QStringLiteral("Password"), QStringLiteral("s3cret-Value"));
    EXPECT_EQ(QFile::permissions(Settings::FilePath(SettingsScope::Machine)) & (QFile::ReadGroup | QFile::ReadOther), 0);
    try {
        Connection::Open(d);   // no such server: the error must not show the password
        FAIL() << "connected to nothing";
    } catch (const SqlError& e) {
        EXPECT_FALSE(e.Message().contains(QStringLiteral("s3cret"))) << e.what();
        EXPECT_FALSE(d.ToString().contains(QStringLiteral("s3cret")));
    }

    d.passwordValue = QStringLiteral("Missing");
    EXPECT_THROW(Connection::Open(d), AccessError);
}

class PgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestDatabase::Available(Backend::PostgreSQL))
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        db = std::make_unique<TestDatabase>(Backend::PostgreSQL);
        conn = db->Open();
    }
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<Connection> conn;
};

TEST_F(PgTest, ResultNamesKeepTheStatementsSpelling)
{
    Statement s = conn->Query(QStringLiteral("SELECT 1 AS \"lower\", 2 AS MixedCase, 3 AS ALLCAPS"));
    ASSERT_TRUE(s.Next());
    EXPECT_EQ(s.Column(0).name, QStringLiteral("lower"));
    EXPECT_EQ(s.Column(1).name, QStringLiteral("MixedCase"));
    EXPECT_EQ(s.Column(2).name, QStringLiteral("ALLCAPS"));
    EXPECT_EQ(s.Column(1).type, FieldType::Integer);
}

TEST_F(PgTest, WithoutStatementSavepointsAFailureAbortsAndCommitSaysSo)
{
    conn->Execute(QStringLiteral("CREATE TABLE T (ID integer PRIMARY KEY)"));
    conn->SetStatementSavepoints(false);
    conn->BeginTrans();
    conn->Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    EXPECT_THROW(conn->Execute(QStringLiteral("INSERT INTO T VALUES (1)")), SqlError);
    EXPECT_THROW(conn->Execute(QStringLiteral("INSERT INTO T VALUES (2)")), SqlError) << "the transaction is aborted";
    EXPECT_THROW(conn->CommitTrans(), SqlError) << "a rolled-back commit is no success";
    EXPECT_EQ(conn->TransDepth(), 0);
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T")).ToInt(), 0);
}

TEST_F(PgTest, TextDomainsAreCreatedOnceForEverySession)
{
    auto other = db->Open();
    conn->Execute(QStringLiteral("CREATE TABLE A (Code tally_vc12)"));
    other->Execute(QStringLiteral("CREATE TEMP TABLE \"#b\" (Code tally_vc12, Name tally_nvc30)"));
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM pg_type WHERE typname LIKE 'tally\\_%'")).ToInt(), 2);
    const QList<ColumnInfo> columns = other->Columns(QStringLiteral("#B"));
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[1].type, FieldType::WideString);
    EXPECT_EQ(columns[1].size, 30);
    // A domain created inside a transaction that rolls back is created again.
    conn->BeginTrans();
    conn->Execute(QStringLiteral("CREATE TABLE C (Code tally_ch3)"));
    conn->RollbackTrans();
    conn->Execute(QStringLiteral("CREATE TABLE C (Code tally_ch3)"));
    EXPECT_TRUE(conn->TableExists(QStringLiteral("c")));
    // So also for a statement held through that roll-back, at its next run.
    Statement held = conn->Prepare(QStringLiteral("SELECT CAST(? AS tally_ch5)"));
    conn->BeginTrans();
    held.Bind(1, QStringLiteral("ab"));
    ASSERT_TRUE(held.Next());
    held.Reset();
    conn->RollbackTrans();
    held.Bind(1, QStringLiteral("cd"));
    ASSERT_TRUE(held.Next());
    EXPECT_EQ(held.Value(0).ToString().trimmed(), QStringLiteral("cd"));
}

// A transaction's BEGIN goes to the server with its first command, whatever
// kind that command is: what the first command did is undone by the
// roll-back and kept by the commit, as with a BEGIN of its own; a read
// transaction's snapshot is its first statement's; a transaction in which
// nothing ran ends as well.
TEST_F(PgTest, ATransactionBeginsWithItsFirstCommandOfEveryKind)
{
    conn->Execute(QStringLiteral("CREATE TABLE T (ID integer PRIMARY KEY, Name varchar(10))"));
    const QString insert = QStringLiteral("INSERT INTO T (ID, Name) VALUES (?, 'a')");
    Statement twice = conn->Prepare(insert);   // run before: its next run prepares it
    int id = 0;
    const auto runTwice = [&] {
        for (int i = 0; i < 2; ++i) {
            twice.Bind(1, ++id);
            twice.Execute();
        }
    };
    runTwice();   // outside: two rows that stay
    StatementRuns runs(*conn, QStringLiteral("INSERT INTO T (ID, Name) VALUES (?, 'r')"));
    runs.ExecuteEach({{++id}, {++id}});   // prepared outside
    const struct {
        const char* what;
        std::function<void()> first;
    } cases[] = {
        {"a write", [&] { conn->Execute(insert, {++id}); }},
        {"a read, then a write",
         [&] {
             conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T"));
             conn->Execute(insert, {++id});
         }},
        {"a statement run together",
         [&] { conn->RunTogether({{insert, {++id}, {}}, {QStringLiteral("SELECT 1"), {}, {}}})[0].Execute(); }},
        {"a savepoint", [&] {
             conn->Savepoint(QStringLiteral("sp"));
             conn->Execute(insert, {++id});
             conn->ReleaseSavepoint(QStringLiteral("sp"));
         }},
        {"a statement prepared on this run", [&] { runTwice(); }},
        {"runs of a prepared statement", [&] { runs.ExecuteEach({{++id}, {++id}}); }},
        {"a look at the catalogue, then a write",
         [&] {
             EXPECT_TRUE(conn->TableExists(QStringLiteral("t")));
             conn->Execute(insert, {++id});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool commit : {false, true}) {
            const int before = conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T")).ToInt();
            const int firstID = id;
            conn->BeginTrans();
            c.first();
            const int added = id - firstID;
            if (commit)
                conn->CommitTrans();
            else
                conn->RollbackTrans();
            EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T")).ToInt(), before + (commit ? added : 0))
                << (commit ? "committed" : "rolled back");
        }
    }

    // Nothing ran: both ends answer at once, and the session goes on.
    conn->BeginTrans();
    conn->CommitTrans();
    conn->BeginTrans();
    conn->Savepoint(QStringLiteral("sp"));
    conn->RollbackTrans();
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT 1")).ToInt(), 1);

    // A read transaction sees what was committed before its first read,
    // not what another session commits after it.
    auto other = db->Open();
    conn->BeginReadTrans();
    const int seen = conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T")).ToInt();
    other->Execute(insert, {++id});
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T")).ToInt(), seen);
    conn->CommitTrans();
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T")).ToInt(), seen + 1);
}

// A connection lost between BeginTrans and the first command: that command
// fails with the connection's text, and so does the commit (no success
// for a transaction that never reached the server).
TEST_F(PgTest, AConnectionLostBeforeTheFirstCommandFailsItAndTheCommit)
{
    conn->Execute(QStringLiteral("CREATE TABLE T (ID integer PRIMARY KEY)"));
    const QString pid = conn->QueryValue(QStringLiteral("SELECT pg_backend_pid()")).ToString();
    auto other = db->Open();
    conn->BeginTrans();
    other->QueryValue(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
    for (int i = 0; i < 100 && other->QueryValue(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1")
                                                     .arg(pid)).ToInt() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_THROW(conn->Execute(QStringLiteral("INSERT INTO T VALUES (1)")), SqlError);
    EXPECT_THROW(conn->CommitTrans(), SqlError);
    EXPECT_EQ(conn->TransDepth(), 0);
    EXPECT_EQ(other->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T")).ToInt(), 0);
}

} // namespace

// Inside a transaction each statement runs under its own savepoint, sent
// with the statement in one round trip: a failing statement (first run,
// prepare run, prepared runs) reports the server's text, is undone alone,
// and the rows before it and the statements after it stay until the
// caller ends the transaction. A reading statement left open while another
// runs keeps its rows.
TEST_F(PgTest, AFailedStatementInATransactionIsUndoneAloneWithItsOwnText)
{
    conn->Execute(QStringLiteral("CREATE TABLE T (ID integer PRIMARY KEY, Name varchar(10))"));
    conn->Execute(QStringLiteral("INSERT INTO T VALUES (100, 'x')"));
    QString expected;
    try {
        conn->Execute(QStringLiteral("INSERT INTO T VALUES (?, 'x')"), {Variant(100)});
    } catch (const SqlError& e) {
        expected = QString::fromUtf8(e.what());
    }
    ASSERT_FALSE(expected.isEmpty());

    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit" : "roll back");
        conn->BeginTrans();
        Statement insert = conn->Prepare(QStringLiteral("INSERT INTO T VALUES (?, 'x')"));
        // Runs 1, 2 and 5 fail: the first run, the run that prepares, a prepared run.
        for (const int id : {100, 1, 100, 2, 3, 100, 4}) {
            SCOPED_TRACE(id);
            insert.Bind(1, Variant(id));
            if (id == 100) {
                try {
                    insert.Next();
                    ADD_FAILURE() << "a duplicate key was written";
                } catch (const SqlError& e) {
                    EXPECT_EQ(QString::fromUtf8(e.what()), expected);
                }
            } else {
                EXPECT_FALSE(insert.Next());
                EXPECT_EQ(conn->RowsAffected(), 1);
            }
        }
        // A read left open while an update runs, then read to its end.
        Statement read = conn->Query(QStringLiteral("SELECT ID FROM T WHERE ID < 100 ORDER BY ID"));
        ASSERT_TRUE(read.Next());
        EXPECT_EQ(read.Value(0).ToInt(), 1);
        conn->Execute(QStringLiteral("UPDATE T SET Name = 'y' WHERE ID = 4"));
        EXPECT_THROW(conn->Execute(QStringLiteral("UPDATE T SET Name = 'too long a name' WHERE ID = 4")), SqlError);
        QList<int> rest;
        while (read.Next())
            rest.append(read.Value(0).ToInt());
        EXPECT_EQ(rest, (QList<int>{2, 3, 4}));
        EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT Name FROM T WHERE ID = 4")).ToString(), u"y");
        if (commit)
            conn->CommitTrans();
        else
            conn->RollbackTrans();
        EXPECT_EQ(conn->TransDepth(), 0);
        EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T")).ToInt(), commit ? 5 : 1);
    }
}

namespace {

struct ReadResult {
    QList<ResultColumn> columns;
    QStringList rows;   // the values of a row, joined
    QString error;
    int rowsBeforeError = 0;
};

// Reads every row of a statement; an Interleave > 0 runs another statement
// after that many rows (the rest of the result is then taken off the
// connection at once).
ReadResult ReadAll(Connection& conn, const QString& sql, int interleave = 0)
{
    ReadResult out;
    Statement s = conn.Query(sql);
    try {
        while (s.Next()) {
            if (out.columns.isEmpty())
                for (int i = 0; i < s.ColumnCount(); ++i)
                    out.columns.append(s.Column(i));
            QStringList values;
            for (int i = 0; i < s.ColumnCount(); ++i) {
                const Variant v = s.Value(i);
                values.append(QString::number(int(v.Type())) + u':' + v.ToString());
            }
            out.rows.append(values.join(u'|'));
            if (interleave > 0 && out.rows.size() == interleave) {
                EXPECT_EQ(conn.QueryValue(QStringLiteral("SELECT COUNT(*) FROM R WHERE ID < 10")).ToInt(), 9);
            }
            // A negative row: the table's columns looked up there, as a
            // provider does.
            if (interleave < 0 && out.rows.size() == -interleave) {
                EXPECT_EQ(conn.Columns(QStringLiteral("R")).size(), 4);
            }
        }
    } catch (const SqlError& e) {
        out.error = QString::fromUtf8(e.what());
        out.rowsBeforeError = int(out.rows.size());
    }
    return out;
}

// The name of the connection's prepared statement whose text is LIKE the
// pattern.
QString KeptStatementName(Connection& conn, const QString& pattern)
{
    const QString name =
        conn.QueryValue(QStringLiteral("SELECT name FROM pg_prepared_statements WHERE statement LIKE ?"), {pattern})
            .ToString();
    EXPECT_FALSE(name.isEmpty()) << pattern.toStdString();
    return name;
}

// A write statement's text is prepared from its second statement on and
// its prepared form kept on the connection after the statement is gone, one
// per text and parameter types, also through a failure and a roll-back; a
// schema change, also one a roll-back undoes, drops what was kept.
TEST_F(PgTest, WriteStatementsStayPreparedUntilTheSchemaChanges)
{
    conn->Execute(QStringLiteral("CREATE TABLE K (ID int PRIMARY KEY, Note varchar(10))"));
    const QString insert = QStringLiteral("INSERT INTO K (ID, Note) VALUES (?, ?)");
    const auto kept = [&] {
        return conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE 'INSERT INTO K%'"))
            .ToInt();
    };
    conn->Execute(insert, {1, QStringLiteral("a")});
    EXPECT_EQ(kept(), 0);   // run once: not prepared
    conn->Execute(insert, {2, QStringLiteral("b")});
    conn->Execute(insert, {3, QStringLiteral("c")});
    EXPECT_EQ(kept(), 1);
    conn->Execute(insert, {qint64(4), Variant::Null()});   // other parameter types: their own form
    conn->Execute(insert, {qint64(5), QStringLiteral("e")});
    EXPECT_EQ(kept(), 2);
    conn->BeginTrans();
    EXPECT_THROW(conn->Execute(insert, {1, QStringLiteral("dup")}), SqlError);
    conn->Execute(insert, {6, QStringLiteral("f")});
    conn->RollbackTrans();
    EXPECT_EQ(kept(), 2);
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM K")).ToInt(), 5);

    conn->BeginTrans();
    conn->Execute(QStringLiteral("ALTER TABLE K ADD COLUMN Extra int"));
    conn->RollbackTrans();
    conn->Execute(insert, {7, QStringLiteral("g")});
    EXPECT_EQ(kept(), 0);
    conn->Execute(insert, {8, QStringLiteral("h")});
    conn->Execute(insert, {9, QStringLiteral("i")});
    EXPECT_EQ(kept(), 1);
    conn->Execute(QStringLiteral("ALTER TABLE K ALTER COLUMN Note TYPE varchar(1)"));
    conn->Execute(QStringLiteral("DELETE FROM K WHERE ID = 9"));
    EXPECT_EQ(kept(), 0);
    EXPECT_THROW(conn->Execute(insert, {10, QStringLiteral("long")}), SqlError);
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM K")).ToInt(), 7);
}

// Plain reads are kept prepared like writes, inside a transaction too
// (where a text first seen is read through a cursor, and one that brought
// few rows then runs prepared): every run gives the rows and columns the
// tables have now. A schema change of this connection, also one a
// roll-back undoes, drops what was kept; a change made by another
// connection that this one does not see is met by reading again
// unprepared. Each connection keeps its own forms.
// A statement naming a text domain is kept prepared once the domain is
// committed; one created in the open transaction may still be rolled
// back, and a form prepared with it would name a type that is gone.
TEST_F(PgTest, StatementsNamingTextDomainsAreKeptOnceTheDomainsAreCommitted)
{
    const QString insert = QStringLiteral("INSERT INTO D (Code) VALUES (CAST(? AS tally_vc7))");
    const auto kept = [&] {
        return conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE "
                                               "'INSERT INTO D%'"))
            .ToInt();
    };
    conn->BeginTrans();
    conn->Execute(QStringLiteral("CREATE TABLE D (Code tally_vc7)"));
    for (int run = 0; run < 3; ++run)
        conn->Execute(insert, {QStringLiteral("a%1").arg(run)});
    EXPECT_EQ(kept(), 0);
    conn->RollbackTrans();
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM pg_type WHERE typname = 'tally_vc7'")).ToInt(), 0);

    conn->Execute(QStringLiteral("CREATE TABLE D (Code tally_vc7)"));
    conn->BeginTrans();
    for (int run = 0; run < 3; ++run)
        conn->Execute(insert, {QStringLiteral("b%1").arg(run)});
    conn->CommitTrans();
    EXPECT_EQ(kept(), 1);
    // Another session finds the domain in the catalogue: committed.
    std::unique_ptr<Connection> other = db->Open();
    for (int run = 0; run < 3; ++run)
        other->Execute(insert, {QStringLiteral("c%1").arg(run)});
    EXPECT_EQ(other->QueryValue(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE "
                                                "'INSERT INTO D%'"))
                  .ToInt(),
              1);
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM D")).ToInt(), 6);
}

// A table filled from empty gets statistics after the commit of its first
// 50 rows and again when it has more than doubled, so that plans made
// while it was empty are made again; a table that grew little keeps them.
TEST_F(PgTest, ATableFillingFromEmptyIsAnalysedAsItGrows)
{
    conn->Execute(QStringLiteral("CREATE TABLE S (ID int PRIMARY KEY, Note varchar(600))"));
    const auto tuples = [&] {
        return conn->QueryValue(QStringLiteral("SELECT reltuples FROM pg_class WHERE relname = 's'")).ToInt();
    };
    const QString insert = QStringLiteral("INSERT INTO S VALUES (?, ?)");
    const auto fill = [&](int from, int to) {
        conn->BeginTrans();
        for (int id = from; id < to; ++id)
            conn->Execute(insert, {id, QString(500, u'x')});
        conn->CommitTrans();
    };
    fill(0, 40);
    EXPECT_EQ(tuples(), -1);   // never analysed
    fill(40, 60);
    EXPECT_EQ(tuples(), 60);
    fill(60, 70);
    EXPECT_EQ(tuples(), 60);
    // Past 100 rows inserted, but the table has not doubled its pages.
    conn->Execute(QStringLiteral("INSERT INTO S SELECT g, 'y' FROM generate_series(1000, 1039) g"));
    EXPECT_EQ(tuples(), 60);
    // One statement out of a transaction, doubling the table.
    conn->Execute(QStringLiteral("INSERT INTO S SELECT g, repeat('z', 500) FROM generate_series(2000, 2199) g"));
    EXPECT_EQ(tuples(), 310);
    // Rolled-back rows are no growth. (Fewer than the table holds: more
    // would be analysed inside the transaction, whose pg_class sizes the
    // server writes in place and a roll-back keeps.)
    conn->BeginTrans();
    conn->Execute(QStringLiteral("INSERT INTO S SELECT g, 'w' FROM generate_series(3000, 3199) g"));
    conn->RollbackTrans();
    EXPECT_EQ(tuples(), 310);
    // A table made from a query is counted like one filled by INSERTs.
    conn->Execute(QStringLiteral("CREATE TABLE T AS SELECT g AS ID FROM generate_series(1, 80) g"));
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT reltuples FROM pg_class WHERE relname = 't'")).ToInt(), 80);
}

// A table filled inside one long transaction gets statistics there, at
// 50, 100, 200 ... rows of the transaction while they outnumber those of
// the last analysis (or the table has doubled its pages): a
// kept statement planned while the table was empty is planned again (an
// index lookup instead of a scan). Rows rolled back to a savepoint are not
// counted. Another session's analysis held in its open transaction is
// neither waited for nor an error. A table emptied but keeping its pages is
// analysed when the transaction's rows outnumber those of its last analysis.
TEST_F(PgTest, ATableFilledInsideOneTransactionGetsStatisticsThere)
{
    conn->Execute(QStringLiteral("CREATE TABLE F (ID int PRIMARY KEY, Note varchar(600))"));
    conn->Execute(QStringLiteral("ANALYZE F"));   // analysed empty, as a new account set's tables are
    conn->Execute(QStringLiteral("SET plan_cache_mode = force_generic_plan"));
    const auto tuples = [&] {
        return conn->QueryValue(QStringLiteral("SELECT reltuples FROM pg_class WHERE relname = 'f'")).ToInt();
    };
    // The largest ID the statistics saw (every row is sampled at these sizes).
    const auto seen = [&] {
        return conn
            ->QueryValue(QStringLiteral("SELECT COALESCE((SELECT max(v) FROM pg_stats, "
                                        "unnest(histogram_bounds::text::int[]) AS v WHERE tablename = 'f' AND "
                                        "attname = 'id'), -1)"))
            .ToInt();
    };
    const QString lookup = QStringLiteral("SELECT Note FROM F WHERE ID = ?");
    const auto keptPlan = [&] {
        const QString name = KeptStatementName(*conn, QStringLiteral("SELECT Note FROM F%"));
        return conn->QueryValue(QStringLiteral("EXPLAIN (COSTS OFF) EXECUTE %1(7)").arg(name)).ToString().toStdString();
    };
    const QString insert = QStringLiteral("INSERT INTO F VALUES (?, ?)");
    int next = 0;
    const auto fill = [&](Connection& c, int rows) {
        for (const int end = next + rows; next < end; ++next)
            c.Execute(insert, {next, QString(500, u'x')});
    };

    conn->BeginTrans();
    for (int run = 0; run < 4; ++run)
        EXPECT_TRUE(conn->QueryValue(lookup, {run}).IsEmpty());
    EXPECT_EQ(keptPlan().rfind("Seq Scan", 0), 0u) << keptPlan();
    fill(*conn, 49);
    EXPECT_EQ(tuples(), 0);
    fill(*conn, 1);
    EXPECT_EQ(tuples(), 50);
    EXPECT_EQ(seen(), 49);
    fill(*conn, 49);
    EXPECT_EQ(seen(), 49);
    fill(*conn, 1);
    EXPECT_EQ(seen(), 99);
    fill(*conn, 100);
    EXPECT_EQ(seen(), 199);
    EXPECT_EQ(keptPlan().rfind("Index Scan", 0), 0u) << keptPlan();
    // 100 rows rolled back: the 400th row of the transaction is the 200th
    // after it.
    conn->Savepoint(QStringLiteral("s1"));
    fill(*conn, 100);
    conn->RollbackToSavepoint(QStringLiteral("s1"));
    next = 1000;
    fill(*conn, 199);
    EXPECT_EQ(seen(), 199);
    fill(*conn, 1);
    EXPECT_EQ(seen(), 1199);
    conn->ReleaseSavepoint(QStringLiteral("s1"));
    EXPECT_EQ(conn->QueryValue(lookup, {1007}).ToString(), QString(500, u'x'));
    conn->CommitTrans();
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM F")).ToInt(), 400);

    // The other session analyses F in its open transaction and holds the
    // table's analysis lock; this one's analyses, inside its transaction and
    // after its commit, skip the table instead of waiting.
    std::unique_ptr<Connection> other = db->Open();
    std::unique_ptr<Connection> watch = db->Open();
    other->BeginTrans();
    other->Execute(QStringLiteral("ANALYZE F"));
    std::atomic<bool> done = false;
    std::thread filling([&] {
        try {
            conn->BeginTrans();
            next = 2000;
            fill(*conn, 800);   // due at 800 rows, twice the last analysis
            conn->CommitTrans();
        } catch (...) {
        }
        done = true;
    });
    bool waited = false;
    while (!done && !waited) {
        waited = watch->QueryValue(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE "
                                                  "wait_event_type = 'Lock' AND datname = current_database()"))
                     .ToInt() > 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    other->RollbackTrans();
    filling.join();
    EXPECT_FALSE(waited);
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM F")).ToInt(), 1200);

    // A table emptied (a deletion, a run rolled back) keeps its pages and
    // its refilling does not grow them: the transaction's rows outnumbering
    // those of the last analysis make it due.
    conn->Execute(QStringLiteral("DELETE FROM F"));
    conn->Execute(QStringLiteral("ANALYZE F"));
    EXPECT_EQ(tuples(), 0);
    conn->BeginTrans();
    next = 20000;
    fill(*conn, 50);
    EXPECT_EQ(tuples(), 50);
    fill(*conn, 50);
    EXPECT_EQ(tuples(), 100);
    conn->CommitTrans();
}

// The server's vacuum of a table during a long transaction that fills it
// writes only the committed rows into its size (0 here), in place, and the
// session's kept plans are made again on that. The transaction notices the
// fall within its next rows and analyses the table again there: the kept
// plan's estimate follows the transaction's rows again.
TEST_F(PgTest, ATableWhoseSizeAnOutsideAnalysisResetIsAnalysedAgainInTheTransaction)
{
    conn->Execute(QStringLiteral("CREATE TABLE V (ID int PRIMARY KEY, Kind int, Note varchar(100))"));
    conn->Execute(QStringLiteral("CREATE INDEX ix_v_kind ON V (Kind)"));
    // Committed, analysed past the size the in-transaction rule follows,
    // then deleted without an analysis: the size stays 12 000, as after a
    // long run rolled back.
    conn->Execute(QStringLiteral("INSERT INTO V SELECT g, g % 10, 'x' FROM generate_series(1, 12000) g"));
    conn->Execute(QStringLiteral("ANALYZE V"));
    conn->Execute(QStringLiteral("DELETE FROM V"));
    conn->Execute(QStringLiteral("SET plan_cache_mode = force_generic_plan"));
    const auto size = [&] {
        return conn->QueryValue(QStringLiteral("SELECT reltuples FROM pg_class WHERE relname = 'v'")).ToDouble();
    };
    const QString lookup = QStringLiteral("SELECT COUNT(*) FROM V WHERE Kind = ?");
    // The kept plan's row estimate for the table's rows.
    const auto estimate = [&] {
        const QString name = KeptStatementName(*conn, QStringLiteral("SELECT COUNT(*) FROM V%"));
        QString plan;   // the scan's line, under the count
        Statement st = conn->Query(QStringLiteral("EXPLAIN EXECUTE %1(3)").arg(name));
        while (st.Next())
            if (const QString line = st.Value(0).ToString(); line.contains(u"Scan"))
                plan = line;
        const qsizetype at = plan.indexOf(u"rows=");
        return plan.mid(at + 5, plan.indexOf(u' ', at) - at - 5).toInt();
    };
    std::unique_ptr<Connection> vacuum = db->Open();
    conn->BeginTrans();
    const auto fill = [&](int from, int rows) {
        conn->Execute(QStringLiteral("INSERT INTO V SELECT g, g % 10, 'y' FROM generate_series(?, ?) g"),
                      {from, from + rows - 1});
    };
    fill(1, 20000);
    EXPECT_EQ(size(), 12000);   // past the rule's size: not analysed by it
    for (int run = 0; run < 3; ++run)
        conn->QueryValue(lookup, {run});
    EXPECT_GT(estimate(), 500);
    // Another session sees no committed row and writes 0.
    vacuum->Execute(QStringLiteral("ANALYZE V"));
    EXPECT_EQ(size(), 0);
    EXPECT_LE(estimate(), 1);
    fill(20001, 255);
    EXPECT_EQ(size(), 0);   // before the next look
    fill(20256, 1);
    EXPECT_GE(size(), 20000);
    EXPECT_GT(estimate(), 1000);
    EXPECT_EQ(conn->QueryValue(lookup, {3}).ToInt(), 2026);
    conn->CommitTrans();
}

TEST_F(PgTest, ReadsStayPreparedAndFollowSchemaChanges)
{
    conn->Execute(QStringLiteral("CREATE TABLE K (ID int PRIMARY KEY, Note varchar(10))"));
    conn->Execute(QStringLiteral("INSERT INTO K VALUES (1, 'a'), (2, 'b'), (3, NULL)"));
    const QString read = QStringLiteral("SELECT * FROM K WHERE ID >= ? ORDER BY ID");
    const auto rows = [&](Connection& c) {
        QStringList out;
        Statement st = c.Query(read, {2});
        while (st.Next()) {
            QStringList values;
            for (int i = 0; i < st.ColumnCount(); ++i)
                values.append(st.Column(i).name.toLower() + u'=' + st.Value(i).ToString());
            out.append(values.join(u','));
        }
        return out.join(u';');
    };
    const auto kept = [](Connection& c) {
        return c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE "
                                           "'SELECT * FROM K%'"))
            .ToInt();
    };
    const QString two = QStringLiteral("id=2,note=b;id=3,note=");
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction);
        if (inTransaction)
            conn->BeginTrans();
        for (int run = 0; run < 4; ++run)
            EXPECT_EQ(rows(*conn), two);
        if (inTransaction)
            conn->CommitTrans();
        EXPECT_EQ(kept(*conn), 1);
    }

    // A column added here, in a transaction rolled back, and in the open.
    conn->BeginTrans();
    conn->Execute(QStringLiteral("ALTER TABLE K ADD COLUMN Gone int DEFAULT 5"));
    EXPECT_EQ(rows(*conn), QStringLiteral("id=2,note=b,gone=5;id=3,note=,gone=5"));
    EXPECT_EQ(rows(*conn), QStringLiteral("id=2,note=b,gone=5;id=3,note=,gone=5"));
    conn->RollbackTrans();
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(rows(*conn), two);
    conn->Execute(QStringLiteral("ALTER TABLE K ADD COLUMN Extra int DEFAULT 7"));
    conn->BeginTrans();
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(rows(*conn), QStringLiteral("id=2,note=b,extra=7;id=3,note=,extra=7"));
    conn->CommitTrans();

    // Another connection keeps its own form and changes the table.
    std::unique_ptr<Connection> other = db->Open();
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(rows(*other), QStringLiteral("id=2,note=b,extra=7;id=3,note=,extra=7"));
    EXPECT_EQ(kept(*other), 1);
    EXPECT_EQ(kept(*conn), 1);
    // Columns dropped and added there change what the kept form reads.
    QString expected = QStringLiteral("id=2,note=b,extra=7;id=3,note=,extra=7");
    const QStringList changes{QStringLiteral("DROP COLUMN Note"), QStringLiteral("ADD COLUMN Late int DEFAULT 8")};
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction);
        for (int run = 0; run < 3; ++run)
            EXPECT_EQ(rows(*conn), expected);
        other->Execute(QStringLiteral("ALTER TABLE K ") + changes[inTransaction ? 1 : 0]);
        expected = inTransaction ? QStringLiteral("id=2,extra=7,late=8;id=3,extra=7,late=8")
                                 : QStringLiteral("id=2,extra=7;id=3,extra=7");
        if (inTransaction)
            conn->BeginTrans();
        EXPECT_EQ(rows(*conn), expected);
        EXPECT_EQ(rows(*conn), expected);
        if (inTransaction) {
            // The transaction went on through the refused run.
            conn->Execute(QStringLiteral("INSERT INTO K (ID) VALUES (4)"));
            conn->CommitTrans();
        }
    }
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM K")).ToInt(), 4);

    // A text that read few rows and now reads many gives them all, in a
    // transaction and out of one.
    conn->Execute(QStringLiteral("INSERT INTO K (ID) SELECT g FROM generate_series(10, 2509) g"));
    for (const bool inTransaction : {true, false, true}) {
        SCOPED_TRACE(inTransaction);
        if (inTransaction)
            conn->BeginTrans();
        EXPECT_EQ(rows(*conn).count(u';'), 2502);
        if (inTransaction)
            conn->CommitTrans();
    }
}

} // namespace

// Reads inside a transaction go through a cursor in chunks; outside one
// they stream row by row, and a text that brought more than a chunk goes
// through a cursor in a transaction of its own next time. Both give the same rows, values, types and
// column origins, also when another statement or a look-up of the
// catalogue runs in the middle of the read, and a failure in the middle of a result reports the server's text
// and leaves the transaction usable.
// A statement held across another session's change of its table's columns
// runs again with the table's columns: its prepared form, refused by the
// server, is dropped and the columns are read from the new result.
TEST_F(PgTest, AHeldReadFollowsAnotherSessionsColumnChange)
{
    conn->Execute(QStringLiteral("CREATE TABLE H (ID int PRIMARY KEY, Note varchar(10), Qty int)"));
    conn->Execute(QStringLiteral("INSERT INTO H VALUES (1, 'a', 5)"));
    Statement held = conn->Prepare(QStringLiteral("SELECT * FROM H"));
    const auto row = [&] {
        QStringList values;
        held.Reset();
        if (held.Next())
            for (int i = 0; i < held.ColumnCount(); ++i)
                values.append(held.Column(i).name.toLower() + u'=' + held.Value(i).ToString());
        held.Reset();
        return values.join(u',');
    };
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(row(), QStringLiteral("id=1,note=a,qty=5"));
    std::unique_ptr<Connection> other = db->Open();
    other->Execute(QStringLiteral("ALTER TABLE H DROP COLUMN Note"));
    EXPECT_EQ(row(), QStringLiteral("id=1,qty=5"));
    EXPECT_EQ(row(), QStringLiteral("id=1,qty=5"));
}

// Connections of one catalogue share the permanent tables they looked up
// (a new session's read finds them without asking the server in the
// middle of its rows): what each read describes is what a connection of
// its own reads from the database, also for tables created, changed or
// made again after they were shared, and never a session's own tables.
TEST_F(PgTest, ConnectionsSharingACatalogueDescribeReadsAsTheDatabaseHasThem)
{
    const auto describe = [](Connection& c, const QString& sql) {
        Statement st = c.Query(sql);
        st.Next();
        QStringList out;
        for (int i = 0; i < st.ColumnCount(); ++i) {
            const ResultColumn& col = st.Column(i);
            out.append(QStringLiteral("%1 %2 %3/%4/%5 %6.%7")
                           .arg(col.name, col.declaredType)
                           .arg(int(col.type))
                           .arg(col.size)
                           .arg(col.scale)
                           .arg(col.originTable, col.originColumn));
        }
        // The spellings aside: a catalogue of its own knows only the folded names.
        return out.join(u"; ").toLower();
    };
    // What a connection that shares nothing reads.
    const auto fresh = [&](const QString& sql) {
        std::unique_ptr<Connection> own = db->Open();
        return describe(*own, sql);
    };
    const auto sharing = [&] {
        std::unique_ptr<Connection> c = db->Open();
        c->SetCatalogue(conn->Catalogue());
        return c;
    };
    const QString readS = QStringLiteral("SELECT S.*, S.Note AS Again FROM S");
    conn->Execute(QStringLiteral("CREATE TABLE S (ID int PRIMARY KEY, Note varchar(10), Amount numeric(19,6))"));
    conn->Execute(QStringLiteral("INSERT INTO S VALUES (1, 'a', 2.5)"));
    const QString before = fresh(readS);
    ASSERT_TRUE(before.contains(QStringLiteral("s.note"))) << before.toStdString();
    EXPECT_EQ(describe(*conn, readS), before);
    std::unique_ptr<Connection> second = sharing();
    EXPECT_EQ(describe(*second, readS), before);

    // A column added after both read the table: the connection that had it
    // reads it again for the new column, a new one never gets the old.
    conn->Execute(QStringLiteral("ALTER TABLE S ADD COLUMN Extra varchar(7)"));
    const QString added = fresh(readS);
    ASSERT_TRUE(added.contains(QStringLiteral("s.extra"))) << added.toStdString();
    EXPECT_EQ(describe(*second, readS), added);
    EXPECT_EQ(describe(*sharing(), readS), added);

    // A column's type changed, in a transaction rolled back, in one
    // committed and outside one: new connections read what the database
    // has after each.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit);
        conn->BeginTrans();
        conn->Execute(QStringLiteral("ALTER TABLE S ALTER COLUMN Note TYPE varchar(30)"));
        EXPECT_TRUE(describe(*conn, readS).contains(QStringLiteral("30")));
        commit ? conn->CommitTrans() : conn->RollbackTrans();
        const QString after = fresh(readS);
        EXPECT_EQ(after.contains(QStringLiteral("30")), commit) << after.toStdString();
        EXPECT_EQ(describe(*sharing(), readS), after);
        EXPECT_EQ(describe(*conn, readS), after);
    }
    // And outside a transaction.
    conn->Execute(QStringLiteral("ALTER TABLE S ALTER COLUMN Note TYPE varchar(40)"));
    const QString widened = fresh(readS);
    ASSERT_TRUE(widened.contains(QStringLiteral("40"))) << widened.toStdString();
    EXPECT_EQ(describe(*sharing(), readS), widened);

    // A table made after the sharing began, and one dropped and made again
    // under its name with other columns.
    conn->Execute(QStringLiteral("CREATE TABLE Later (Code varchar(5), Qty numeric(19,2))"));
    EXPECT_EQ(describe(*second, QStringLiteral("SELECT * FROM Later")), fresh(QStringLiteral("SELECT * FROM Later")));
    conn->Execute(QStringLiteral("DROP TABLE Later"));
    conn->Execute(QStringLiteral("CREATE TABLE Later (Qty int, Code varchar(9))"));
    EXPECT_EQ(describe(*sharing(), QStringLiteral("SELECT * FROM Later")), fresh(QStringLiteral("SELECT * FROM Later")));
    EXPECT_EQ(describe(*second, QStringLiteral("SELECT * FROM Later")), fresh(QStringLiteral("SELECT * FROM Later")));

    // Session tables of one name stay each session's own.
    conn->Execute(QStringLiteral("CREATE TEMP TABLE \"#tmine\" (a int, b varchar(4))"));
    second->Execute(QStringLiteral("CREATE TEMP TABLE \"#tmine\" (c numeric(19,6))"));
    EXPECT_EQ(describe(*conn, QStringLiteral("SELECT * FROM \"#tmine\"")).count(u';'), 1);
    const QString theirs = describe(*second, QStringLiteral("SELECT * FROM \"#tmine\""));
    EXPECT_TRUE(theirs.startsWith(QStringLiteral("c "))) << theirs.toStdString();
}

// A session table's columns (Connection::Columns, what a provider asks in
// the middle of its first read) are kept from the DDL that made the table:
// after every later change, roll-back and drop they are what the database
// has.
TEST_F(PgTest, ASessionTablesColumnsFollowEveryChangeOfIt)
{
    const auto columns = [&] {
        QStringList out;
        for (const ColumnInfo& c : conn->Columns(QStringLiteral("#TCols")))
            out.append(QStringLiteral("%1 %2%3%4")
                           .arg(c.name.toLower(), c.declaredType, c.notNull ? QStringLiteral(" not null") : QString(),
                                c.primaryKey ? QStringLiteral(" key") : QString()));
        return out.join(u"; ");
    };
    conn->Execute(QStringLiteral("CREATE TEMP TABLE \"#tcols\" (ID int PRIMARY KEY, Note varchar(8))"));
    const QString made = QStringLiteral("id integer not null key; note character varying(8)");
    EXPECT_EQ(columns(), made);
    conn->Execute(QStringLiteral("ALTER TABLE \"#tcols\" ADD COLUMN Qty numeric(19,2)"));
    const QString added = made + QStringLiteral("; qty numeric(19,2)");
    EXPECT_EQ(columns(), added);

    conn->BeginTrans();
    conn->Execute(QStringLiteral("DROP TABLE \"#tcols\""));
    conn->Execute(QStringLiteral("CREATE TEMP TABLE \"#tcols\" (Other int)"));
    EXPECT_EQ(columns(), QStringLiteral("other integer"));
    conn->RollbackTrans();
    EXPECT_EQ(columns(), added);

    conn->Execute(QStringLiteral("DROP TABLE \"#tcols\""));
    EXPECT_THROW(columns(), Error);
}

// A statement whose Statement went is handed out again for its text: it
// runs as a new statement of that text would, never to two Statements at
// once, from its start however its last use ended, and prepared again for
// parameters of other types (the result's type follows them).
TEST_F(PgTest, AStatementHandedOutAgainRunsAsANewOne)
{
    conn->Execute(QStringLiteral("CREATE TABLE R (ID int PRIMARY KEY)"));
    conn->Execute(QStringLiteral("INSERT INTO R SELECT g FROM generate_series(1, 5) g"));
    const QString read = QStringLiteral("SELECT ID FROM R WHERE ID >= ? ORDER BY ID");
    const auto ids = [](Statement& st, int most) {
        QStringList out;
        while (int(out.size()) < most && st.Next())
            out.append(st.Value(0).ToString());
        return out.join(u',');
    };
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction);
        if (inTransaction)
            conn->BeginTrans();
        for (int round = 0; round < 3; ++round) {
            {
                // Left in the middle of its rows.
                Statement first = conn->Query(read, {2});
                EXPECT_EQ(ids(first, 2), QStringLiteral("2,3"));
                // Two of one text at once: each its own.
                Statement second = conn->Query(read, {4});
                EXPECT_EQ(ids(second, 9), QStringLiteral("4,5"));
                EXPECT_EQ(ids(first, 9), QStringLiteral("4,5"));
            }
            Statement again = conn->Query(read, {1});
            EXPECT_EQ(ids(again, 9), QStringLiteral("1,2,3,4,5"));
            Statement moved = conn->Query(read, {3});
            moved = conn->Query(read, {5});   // the one replaced goes back first
            EXPECT_EQ(ids(moved, 9), QStringLiteral("5"));
        }
        if (inTransaction)
            conn->CommitTrans();
    }

    // Each run's column as a connection that never ran the text gives it.
    const QString echo = QStringLiteral("SELECT ? AS V");
    const Variant values[] = {5, 6, QStringLiteral("x"), 7, QStringLiteral("y"), 8, Variant::Null(), 9};
    for (int round = 0; round < 2; ++round)
        for (const Variant& value : values) {
            SCOPED_TRACE(value.ToString().toStdString());
            std::unique_ptr<Connection> fresh = db->Open();
            Statement expected = fresh->Query(echo, {value});
            ASSERT_TRUE(expected.Next());
            Statement st = conn->Query(echo, {value});
            ASSERT_TRUE(st.Next());
            EXPECT_TRUE(st.Columns() == expected.Columns());
            EXPECT_EQ(st.Value(0).ToString(), expected.Value(0).ToString());
            EXPECT_EQ(st.IsNull(0), expected.IsNull(0));
        }
    // A write handed out again counts its own rows.
    const QString bump = QStringLiteral("UPDATE R SET ID = ID + 100 WHERE ID = ?");
    const std::pair<int, qint64> bumps[] = {{1, 1}, {1, 0}, {2, 1}, {102, 1}};
    for (const auto& [id, rows] : bumps) {
        SCOPED_TRACE(id);
        Statement st = conn->Prepare(bump);
        EXPECT_EQ(st.RowsAffected(), 0);
        st.Bind(1, id);
        EXPECT_EQ(st.Execute(), rows);
    }
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT string_agg(ID::text, ',' ORDER BY ID) FROM R")).ToString(),
              QStringLiteral("3,4,5,101,202"));
}

// Money goes to the server as its own shortest text, alone and in an
// array: the server's numeric keeps the decimals it was given.
TEST_F(PgTest, MoneyIsBoundAsItsShortestText)
{
    const std::int64_t units[] = {0, 1, -1, 9, 10, 100, 1000, 10000, -10000, 125000, -5000, 123456789,
                                  std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()};
    VariantArray all;
    QStringList texts;
    for (const std::int64_t u : units) {
        const Currency money = Currency::FromUnits(u);
        SCOPED_TRACE(money.ToString().toStdString());
        EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT CAST(? AS numeric)::text"), {money}).ToString(),
                  money.ToString());
        all.append(money);
        texts.append(money.ToString());
    }
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT array_to_string(CAST(? AS numeric[]), ',')"), {Variant(all)})
                  .ToString(),
              texts.join(u','));
}

// A statement bound again and again writes each value into the room its
// parameter keeps (a number's, a logical value's and a date's text in a
// small room of its own, the rest in the value's): every run reads exactly
// the value bound for it, whatever length or kind the value before had, and
// a null after a number is a null.
TEST_F(PgTest, AParameterBoundAgainHoldsOnlyItsNewValue)
{
    constexpr int intMin = std::numeric_limits<int>::min();
    constexpr qint64 int64Min = std::numeric_limits<qint64>::min();
    const struct {
        const char* type;
        std::vector<Variant> values;
        std::vector<const char*> texts;   // nullptr: NULL
    } cases[] = {
        {"integer", {Variant(intMin), Variant(7), Variant::Null(), Variant(42), Variant(-3), Variant(1000000)},
         {"-2147483648", "7", nullptr, "42", "-3", "1000000"}},
        {"bigint", {Variant(int64Min), Variant(qint64(5)), Variant::Null(), Variant(qint64(-12))},
         {"-9223372036854775808", "5", nullptr, "-12"}},
        {"double precision",
         {Variant(0.1), Variant(std::nan("")), Variant(-2.5e-300), Variant::Null(),
          Variant(-std::numeric_limits<double>::infinity()), Variant(12.0)},
         {"0.1", "NaN", "-2.5e-300", nullptr, "-Infinity", "12"}},
        {"boolean", {Variant(true), Variant(false), Variant::Null(), Variant(true)}, {"true", "false", nullptr, "true"}},
        {"timestamp(3)",
         {Variant(DateTime::FromParts(QDate(2026, 3, 5), QTime(10, 0, 0, 123))), Variant::Null(),
          Variant(DateTime::FromParts(QDate(2026, 3, 5), QTime(0, 0))), Variant(DateTime::FromParts(QDate(1, 1, 1), QTime(23, 59, 59, 9)))},
         {"2026-03-05 10:00:00.123", nullptr, "2026-03-05 00:00:00", "0001-01-01 23:59:59.009"}},
        // A number's text and a text's in turn through one parameter.
        {"text", {Variant(7), Variant(QStringLiteral("七百万")), Variant(-42), Variant(QStringLiteral("x"))},
         {"7", "七百万", "-42", "x"}},
    };
    for (const auto& c : cases) {
        Statement st = conn->Prepare(QStringLiteral("SELECT CAST(CAST(? AS %1) AS text)").arg(QLatin1String(c.type)));
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            SCOPED_TRACE(std::string(c.type) + " " + std::to_string(i));
            st.Reset();
            st.BindAll({c.values[i]});
            ASSERT_TRUE(st.Next());
            if (!c.texts[i])
                EXPECT_TRUE(st.Value(0).IsEmpty());
            else
                EXPECT_EQ(st.Value(0).ToString(), QString::fromUtf8(c.texts[i]));
            st.Reset();
        }
    }
}

// A text bound again through one kept statement sends the bytes toUtf8
// gives (its room reused): one, two, three and four bytes a character,
// quotes and backslashes as they are, a lone surrogate as '?', and a text
// cut at an embedded NUL as libpq sends a text value; from longer to
// shorter so that nothing of the text before is left.
TEST_F(PgTest, ATextBoundAgainSendsTheBytesOfItsUtf8)
{
    const QString texts[] = {
        QStringLiteral("应收账款/甲公司 \"x\"\\y"),
        QStringLiteral("é ß"),
        QString::fromUtf16(u"a\U0001F600b"),
        QString(QChar(0xD800)) + QStringLiteral("lone high"),
        QString::fromUtf16(u"x") + QChar(0xDC01),
        QString::fromUtf16(u"ab\0cd", 5),
        QStringLiteral("P1"),
        QString(),
    };
    Statement st = conn->Prepare(QStringLiteral("SELECT encode(convert_to(CAST(? AS text), 'UTF8'), 'hex')"));
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        st.Reset();
        st.BindAll({Variant(text)});
        ASSERT_TRUE(st.Next());
        const QByteArray utf8 = text.toUtf8();
        EXPECT_EQ(st.Value(0).ToString().toLatin1(), QByteArray(utf8.constData()).toHex());
        st.Reset();
    }
}

// An array parameter the statement casts to an array of integer, bigint,
// double precision, numeric, timestamp or bytea goes in binary; written
// "CAST((?) AS …)" it goes as the literal of its values' texts. Both read
// back the same: values, display scales, nulls, empty arrays, and the same
// refusal for what the type does not take.
TEST_F(PgTest, ArraysInBinaryReadBackAsTheirLiterals)
{
    using Values = VariantArray;
    const Variant null = Variant::Null();
    const auto money = [](std::int64_t units) { return Variant(Currency::FromUnits(units)); };
    const auto at = [](int y, int m, int d, int h, int mi, int s, int ms) {
        return Variant(DateTime::FromParts(QDate(y, m, d), QTime(h, mi, s, ms)));
    };
    constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();
    const Values amounts{money(0),     money(1),     money(-1),      money(5),        money(-5),
                         money(15),    money(25),    money(5000),    money(-5000),    money(9999),
                         money(10000), money(-10000), money(12345),  money(125000),   money(99990000),
                         money(100000000), money(123456789), money(1000000000000LL), money(-4999999), null,
                         Variant(7),   Variant(-5),  Variant(qint64(1) << 40)};
    const Values huge{money(int64Max), money(int64Min), Variant(int64Max), Variant(int64Min)};
    const Values times{at(2026, 6, 30, 12, 0, 0, 999), at(1, 1, 1, 0, 0, 0, 0),  at(9999, 12, 31, 23, 59, 59, 999),
                       at(1899, 12, 30, 0, 0, 0, 0),    at(1800, 3, 1, 12, 34, 56, 789), at(2000, 1, 1, 0, 0, 0, 1),
                       at(1999, 12, 31, 23, 59, 59, 500), null};
    QString longText;
    for (int i = 0; i < 3000; ++i)
        longText += QStringLiteral("账\"\\{,}");
    struct Case {
        QString type;
        Values values;
    };
    std::vector<Case> cases = {
        {QStringLiteral("integer"), {Variant(1), Variant(-1), Variant(0), Variant(std::numeric_limits<int>::max()),
                                     Variant(std::numeric_limits<int>::min()), null}},
        {QStringLiteral("bigint"), {Variant(7), Variant(-7), Variant(int64Max), Variant(int64Min), null}},
        {QStringLiteral("double precision"),
         {Variant(0.1), Variant(-0.0), Variant(1e-300), Variant(-1e300), Variant(2.5), Variant(-123456.789),
          Variant(std::nan("")), Variant(std::numeric_limits<double>::infinity()), null}},
        {QStringLiteral("numeric"), amounts},
        {QStringLiteral("numeric"), huge},
        {QStringLiteral("timestamp"), times},
        {QStringLiteral("timestamp(0)"), times},
        {QStringLiteral("bytea"), {Variant(QByteArray("\0\x01\xff", 3)), Variant(QByteArray("")),
                                   Variant(QByteArray("\"\\{,} NULL")), Variant(QByteArray(1000, 'x')), null}},
        {QStringLiteral("text"), {Variant(longText), Variant(QStringLiteral("现金日记账")), Variant(QString()), null}},
        // Elements of another kind go as their texts, refused or taken alike.
        {QStringLiteral("integer"), {Variant(1), Variant(qint64(1) << 40)}},
        {QStringLiteral("integer"), {Variant(1), Variant(QStringLiteral("x"))}},
        {QStringLiteral("numeric(19,2)"), {Variant(0.125), money(1)}},
        {QStringLiteral("bigint"), {Variant(1), Variant(VariantArray{Variant(2)})}},
    };
    for (int scale = 0; scale <= 6; ++scale) {
        cases.push_back({QStringLiteral("numeric(19,%1)").arg(scale), amounts});
        cases.push_back({QStringLiteral("numeric(19,%1)").arg(scale), huge});
    }
    const auto read = [&](const QString& sql, const Values& values) {
        try {
            return conn->QueryValue(sql, {Variant(values)}).ToString();
        } catch (const Error& e) {
            return QStringLiteral("error: ") + e.Message();
        }
    };
    for (const Case& c : cases)
        for (const Values& values : {c.values, Values()}) {
            SCOPED_TRACE((c.type + u' ' + QString::number(values.size())).toStdString());
            const QString binary = read(QStringLiteral("SELECT CAST(CAST(? AS %1[]) AS text)").arg(c.type), values);
            EXPECT_EQ(binary.toStdString(),
                      read(QStringLiteral("SELECT CAST(CAST((?) AS %1[]) AS text)").arg(c.type), values).toStdString());
            if (values.isEmpty()) {
                EXPECT_EQ(binary, QStringLiteral("{}"));
            }
        }
    // What the values read as, for two of the cases.
    EXPECT_EQ(read(QStringLiteral("SELECT CAST(CAST(? AS numeric[]) AS text)"),
                   {money(0), money(-1), money(125000), money(-10000), money(1000000000000LL), Variant(-5), null}),
              QStringLiteral("{0,-0.0001,12.5,-1,100000000,-5,NULL}"));
    EXPECT_EQ(read(QStringLiteral("SELECT CAST(CAST(? AS timestamp(0)[]) AS text)"),
                   {at(2026, 6, 30, 12, 0, 0, 999), at(1800, 3, 1, 12, 34, 56, 789)}),
              QStringLiteral("{\"2026-06-30 12:00:01\",\"1800-03-01 12:34:57\"}"));
}

// An empty value and a null one stay apart through every way a row is read
// (Value, IsNull, ReadCells, TextUtf8), streamed and when the rest of the
// rows is taken off the connection in the middle of the read.
TEST_F(PgTest, EmptyAndNullValuesStayApartInEveryRead)
{
    conn->Execute(QStringLiteral("CREATE TABLE E (ID integer PRIMARY KEY, T text, B bytea, N numeric(19,4), I integer)"));
    conn->Execute(QStringLiteral("INSERT INTO E SELECT g, CASE g % 3 WHEN 0 THEN NULL WHEN 1 THEN '' ELSE 'x' END, "
                                 "CASE g % 3 WHEN 0 THEN NULL WHEN 1 THEN ''::bytea ELSE 'y'::bytea END, "
                                 "CASE WHEN g % 3 = 0 THEN NULL ELSE g END, CASE WHEN g % 3 = 0 THEN NULL ELSE g END "
                                 "FROM generate_series(1, 2500) g"));
    for (const bool interrupted : {false, true}) {
        SCOPED_TRACE(interrupted);
        conn->BeginTrans();
        Statement s = conn->Query(QStringLiteral("SELECT ID, T, B, N, I FROM E ORDER BY ID"));
        int rows = 0;
        while (s.Next()) {
            if (interrupted && rows == 1) {
                EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM E")).ToInt(), 2500);
            }
            ++rows;
            const int id = s.Value(0).ToInt();
            const bool null = id % 3 == 0;
            const bool empty = id % 3 == 1;
            SCOPED_TRACE(id);
            CellRef cells[5];
            s.ReadCells(cells, 5);
            for (int c = 1; c < 5; ++c) {
                EXPECT_EQ(s.IsNull(c), null) << c;
                EXPECT_EQ(s.Value(c).IsNull(), null) << c;
                EXPECT_EQ(cells[c].kind == CellRef::Null, null) << c;
            }
            const char* text = nullptr;
            std::size_t size = 99;
            EXPECT_EQ(s.TextUtf8(1, text, size), !null);
            if (!null) {
                EXPECT_EQ(size, empty ? 0u : 1u);
                EXPECT_EQ(cells[1].kind, CellRef::Utf8Text);
                EXPECT_EQ(cells[1].size, empty ? 0u : 1u);
                EXPECT_EQ(s.Value(1).ToString(), empty ? QString() : QStringLiteral("x"));
                EXPECT_EQ(s.Value(2).ToBytes(), empty ? QByteArray() : QByteArray("y"));
                EXPECT_EQ(s.Value(3).ToInt(), id);
                EXPECT_EQ(cells[4].whole, id);
            }
        }
        EXPECT_EQ(rows, 2500);
        conn->RollbackTrans();
    }
}

TEST_F(PgTest, ChunkedReadsInATransactionGiveTheRowsAndErrorsOfAStreamedRead)
{
    conn->Execute(QStringLiteral("CREATE TABLE R (ID integer PRIMARY KEY, Name varchar(20), Amount numeric(19,4), "
                                 "At timestamp)"));
    conn->Execute(QStringLiteral("INSERT INTO R SELECT g, CASE WHEN g % 7 = 0 THEN NULL ELSE 'n' || g END, "
                                 "g * 1.2345, TIMESTAMP '2026-01-01' + g * INTERVAL '1 minute' "
                                 "FROM generate_series(1, 200000) g"));
    const QString all = QStringLiteral("SELECT ID, Name, Amount, At, ID * 2 AS Twice FROM R ORDER BY ID");
    const QString failing = QStringLiteral("SELECT ID, 10 / (150000 - ID) AS Q FROM R ORDER BY ID");
    const ReadResult streamed = ReadAll(*conn, all);
    ASSERT_EQ(streamed.rows.size(), 200000);
    ASSERT_TRUE(streamed.error.isEmpty()) << streamed.error.toStdString();
    EXPECT_EQ(streamed.columns.value(1).originTable.toLower(), u"r");
    const ReadResult streamedFailure = ReadAll(*conn, failing);
    ASSERT_FALSE(streamedFailure.error.isEmpty());

    for (const int interleave : {0, 1, 2500, -1, -2500}) {
        SCOPED_TRACE(interleave);
        conn->BeginTrans();
        const ReadResult chunked = ReadAll(*conn, all, interleave);
        EXPECT_TRUE(chunked.error.isEmpty()) << chunked.error.toStdString();
        EXPECT_EQ(chunked.columns, streamed.columns);
        EXPECT_TRUE(chunked.rows == streamed.rows);
        const ReadResult failure = ReadAll(*conn, failing, interleave);
        EXPECT_EQ(failure.error, streamedFailure.error);
        EXPECT_LT(failure.rowsBeforeError, 150000);
        // The failed read is undone alone: the transaction goes on.
        conn->Execute(QStringLiteral("UPDATE R SET Name = 'kept' WHERE ID = 1"));
        EXPECT_EQ(ReadAll(*conn, QStringLiteral("SELECT Name FROM R WHERE ID <= 2 ORDER BY ID")).rows,
                  (QStringList{QStringLiteral("%1:kept").arg(int(VariantType::String)),
                               QStringLiteral("%1:n2").arg(int(VariantType::String))}));
        // A table just read can be emptied and dropped (its cursor is closed first).
        conn->Execute(QStringLiteral("CREATE TEMP TABLE W AS SELECT ID FROM R WHERE ID < 5"));
        EXPECT_EQ(ReadAll(*conn, QStringLiteral("SELECT ID FROM W")).rows.size(), 4);
        conn->Execute(QStringLiteral("TRUNCATE W"));
        EXPECT_EQ(ReadAll(*conn, QStringLiteral("SELECT ID FROM W")).rows.size(), 0);
        // ... and dropped in the middle of a read: the rest of its rows is
        // taken off first.
        conn->Execute(QStringLiteral("INSERT INTO W SELECT ID FROM R WHERE ID <= 2500"));
        {
            Statement partial = conn->Query(QStringLiteral("SELECT ID FROM W ORDER BY ID"));
            ASSERT_TRUE(partial.Next());
            conn->Execute(QStringLiteral("DROP TABLE W"));
            int rows = 1;
            while (partial.Next())
                ++rows;
            EXPECT_EQ(rows, 2500);
        }
        conn->RollbackTrans();
    }

    // A read left part-way while its next chunk is on its way: a commit
    // takes the rest off first, and a read given up leaves the connection
    // as it was.
    conn->BeginTrans();
    {
        Statement partial = conn->Query(all);
        int rows = 0;
        while (rows < 1500 && partial.Next())
            ++rows;
        conn->CommitTrans();
        while (partial.Next())
            ++rows;
        EXPECT_EQ(rows, 200000);
    }
    conn->BeginTrans();
    {
        Statement givenUp = conn->Query(all);
        for (int rows = 0; rows < 1500 && givenUp.Next(); ++rows) {
        }
    }
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM R WHERE Name IS NULL")).ToInt(), 200000 / 7);
    conn->CommitTrans();

    // Outside a transaction a text that brought more than a chunk is read
    // next time through a cursor in a transaction of its own: the same
    // rows, columns and errors, and a statement run in the middle of the
    // read still commits on its own.
    std::unique_ptr<Connection> other = db->Open();
    for (const int interleave : {0, 1, -1, -2500}) {
        SCOPED_TRACE(interleave);
        const ReadResult again = ReadAll(*conn, all, interleave);
        EXPECT_TRUE(again.error.isEmpty()) << again.error.toStdString();
        EXPECT_EQ(again.columns, streamed.columns);
        EXPECT_TRUE(again.rows == streamed.rows);
        const ReadResult failure = ReadAll(*conn, failing, interleave);
        EXPECT_EQ(failure.error, streamedFailure.error);
        EXPECT_LT(failure.rowsBeforeError, 150000);
    }
    {
        Statement partial = conn->Query(all);
        int rows = 0;
        while (rows < 1500 && partial.Next())
            ++rows;
        conn->Execute(QStringLiteral("UPDATE R SET Name = 'outside' WHERE ID = 3"));
        EXPECT_EQ(other->QueryValue(QStringLiteral("SELECT Name FROM R WHERE ID = 3")).ToString(), u"outside");
        // A transaction begun in the middle is the caller's own.
        conn->BeginTrans();
        conn->Execute(QStringLiteral("UPDATE R SET Name = 'undone' WHERE ID = 3"));
        conn->RollbackTrans();
        while (partial.Next())
            ++rows;
        EXPECT_EQ(rows, 200000);
    }
    {
        Statement givenUp = conn->Query(all);
        ASSERT_TRUE(givenUp.Next());
    }
    EXPECT_EQ(other->QueryValue(QStringLiteral("SELECT Name FROM R WHERE ID = 3")).ToString(), u"outside");
    conn->Execute(QStringLiteral("UPDATE R SET Name = 'after' WHERE ID = 3"));
    EXPECT_EQ(other->QueryValue(QStringLiteral("SELECT Name FROM R WHERE ID = 3")).ToString(), u"after");
}

// Outside a transaction a text that brought more than a chunk goes through
// a cursor next time, unless its outermost LIMIT bounds it to a few chunks
// (a list's TOP 2000, written LIMIT 2000): that one is read as itself, which the server may
// plan in parallel. Both give the same rows.
namespace {

// What conn's session ran last, asked by watch while a second read of sql
// is under way (after 1,500 rows); the second and a third read give the
// first one's rows. *rows: how many the first read brought.
QString LastRunMidRead(Connection& conn, Connection& watch, const QString& pid, const QString& sql,
                       qsizetype* rows = nullptr)
{
    const ReadResult first = ReadAll(conn, sql);
    if (rows)
        *rows = first.rows.size();
    Statement again = conn.Query(sql);
    qsizetype read = 0;
    while (read < 1500 && again.Next())
        ++read;
    const QString query =
        watch.QueryValue(QStringLiteral("SELECT query FROM pg_stat_activity WHERE pid = %1").arg(pid)).ToString();
    while (again.Next())
        ++read;
    EXPECT_EQ(read, first.rows.size()) << sql.toStdString();
    EXPECT_EQ(ReadAll(conn, sql).rows, first.rows) << sql.toStdString();
    return query;
}

} // namespace

TEST_F(PgTest, AReadBoundedByItsLimitIsReadAsItselfNotThroughACursor)
{
    conn->Execute(QStringLiteral("CREATE TABLE R (ID integer PRIMARY KEY, Name varchar(20))"));
    conn->Execute(QStringLiteral("INSERT INTO R SELECT g, 'n' || g FROM generate_series(1, 60000) g"));
    std::unique_ptr<Connection> watch = db->Open();
    const QString pid = conn->QueryValue(QStringLiteral("SELECT pg_backend_pid()")).ToString();
    const struct {
        const char* select;
        bool cursor;
    } cases[] = {
        {"SELECT ID, Name FROM R ORDER BY ID LIMIT 2000", false},
        {"SELECT ID, Name FROM R ORDER BY ID DESC limit 10000", false},
        {"SELECT ID, Name FROM R ORDER BY ID LIMIT 10001", true},
        {"SELECT ID, Name FROM R WHERE ID <= 3000 ORDER BY ID", true},
        // A LIMIT inside the query bounds nothing outside it.
        {"SELECT * FROM (SELECT ID, Name FROM R ORDER BY ID LIMIT 2000) X CROSS JOIN (SELECT 1 AS K UNION ALL SELECT 2) Y",
         true},
    };
    for (const auto& c : cases) {
        const QString query = LastRunMidRead(*conn, *watch, pid, QString::fromLatin1(c.select));
        EXPECT_EQ(query.contains(u"FETCH"), c.cursor) << c.select << " ran " << query.toStdString();
    }
}

// Outside a transaction a text that brought more than a chunk goes through
// a cursor next time only when the server would not plan it as itself in
// parallel (a cursor never is): asked once, with the session's settings.
TEST_F(PgTest, ALargeReadPlannedInParallelIsReadAsItselfNotThroughACursor)
{
    conn->Execute(QStringLiteral("CREATE TABLE R (ID integer PRIMARY KEY, Name varchar(20))"));
    conn->Execute(QStringLiteral("INSERT INTO R SELECT g, 'n' || g FROM generate_series(1, 60000) g"));
    conn->Execute(QStringLiteral("ANALYZE R"));
    for (const char* set : {"SET parallel_setup_cost = 0", "SET parallel_tuple_cost = 0",
                            "SET min_parallel_table_scan_size = 0", "SET max_parallel_workers_per_gather = 2"})
        conn->Execute(QString::fromLatin1(set));
    std::unique_ptr<Connection> watch = db->Open();
    const QString pid = conn->QueryValue(QStringLiteral("SELECT pg_backend_pid()")).ToString();
    const struct {
        const char* workers;
        const char* select;
        bool cursor;
    } cases[] = {
        {"2", "SELECT ID, Name FROM R WHERE Name LIKE '%5%' ORDER BY ID", false},
        {"0", "SELECT ID, Name FROM R WHERE Name LIKE '%6%' ORDER BY ID", true},
        // Planned once: the next read keeps the way chosen.
        {"2", "SELECT ID, Name FROM R WHERE Name LIKE '%6%' ORDER BY ID", true},
        {"0", "SELECT ID, Name FROM R WHERE Name LIKE '%5%' ORDER BY ID", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.select);
        conn->Execute(QStringLiteral("SET max_parallel_workers_per_gather = ") + QString::fromLatin1(c.workers));
        qsizetype rows = 0;
        const QString query = LastRunMidRead(*conn, *watch, pid, QString::fromLatin1(c.select), &rows);
        EXPECT_GT(rows, 10000);
        EXPECT_EQ(query.contains(u"FETCH"), c.cursor) << query.toStdString();
    }
}

// A read inside a transaction runs as the statement itself, not through a
// cursor (the server may then plan it in parallel). Rows taken off the
// connection for another statement, a look-up of the catalogue, a commit or
// a roll-back to a savepoint taken before the read all reach the caller, and
// the transaction goes on.
TEST_F(PgTest, ReadsInATransactionStreamAndKeepTheirRowsThroughAnInterruption)
{
    conn->Execute(QStringLiteral("CREATE TABLE R (ID integer PRIMARY KEY, Name varchar(20))"));
    conn->Execute(QStringLiteral("INSERT INTO R SELECT g, CASE WHEN g % 7 = 0 THEN NULL ELSE 'n' || g END "
                                 "FROM generate_series(1, 200000) g"));
    std::unique_ptr<Connection> watch = db->Open();
    const QString pid = conn->QueryValue(QStringLiteral("SELECT pg_backend_pid()")).ToString();
    // What the server runs for the session now (the read blocks on its
    // unread rows).
    const auto running = [&] {
        return watch->QueryValue(QStringLiteral("SELECT query FROM pg_stat_activity WHERE pid = %1").arg(pid))
            .ToString();
    };
    const QString all = QStringLiteral("SELECT ID, Name FROM R ORDER BY ID");
    const auto rest = [](Statement& s, int& rows, qint64& sum, int& nulls) {
        while (s.Next()) {
            ++rows;
            sum += s.Value(0).ToInt();
            nulls += s.Value(1).IsNull();
        }
    };
    const qint64 total = qint64(200000) * 200001 / 2;

    conn->BeginTrans();
    {
        Statement read = conn->Query(all);
        ASSERT_TRUE(read.Next());
        EXPECT_EQ(running().toStdString(), all.toStdString());
        int rows = 1, nulls = 0;
        qint64 sum = 1;
        rest(read, rows, sum, nulls);
        EXPECT_EQ(rows, 200000);
        EXPECT_EQ(sum, total);
        EXPECT_EQ(nulls, 200000 / 7);
    }
    // Interrupted in a savepoint rolled back: every row, and the write of
    // the savepoint undone alone.
    conn->Execute(QStringLiteral("UPDATE R SET Name = 'kept' WHERE ID = 1"));
    conn->Savepoint(QStringLiteral("s1"));
    conn->Execute(QStringLiteral("UPDATE R SET Name = 'gone' WHERE ID = 2"));
    {
        Statement read = conn->Query(all);
        int rows = 0, nulls = 0;
        qint64 sum = 0;
        for (; rows < 10 && read.Next(); ++rows) {
            sum += read.Value(0).ToInt();
            nulls += read.Value(1).IsNull();
        }
        conn->RollbackToSavepoint(QStringLiteral("s1"));
        rest(read, rows, sum, nulls);
        EXPECT_EQ(rows, 200000);
        EXPECT_EQ(sum, total);
        EXPECT_EQ(nulls, 200000 / 7);
    }
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT string_agg(Name, ',' ORDER BY ID) FROM R WHERE ID <= 2"))
                  .ToString(),
              u"kept,n2");
    // Rows of no columns, interrupted.
    {
        Statement read = conn->Query(QStringLiteral("SELECT FROM R WHERE ID <= 3000"));
        ASSERT_TRUE(read.Next());
        EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM R WHERE ID < 10")).ToInt(), 9);
        int rows = 1;
        while (read.Next())
            ++rows;
        EXPECT_EQ(rows, 3000);
    }
    // A look-up of the catalogue in the middle (as a provider asks for its
    // table's columns) and a commit take the rest off the connection too.
    {
        Statement read = conn->Query(all);
        ASSERT_TRUE(read.Next());
        EXPECT_EQ(running().toStdString(), all.toStdString());
        EXPECT_EQ(conn->Columns(QStringLiteral("R")).size(), 2);
        int rows = 1, nulls = 0;
        qint64 sum = 1;
        for (; rows < 5000 && read.Next(); ++rows)
            sum += read.Value(0).ToInt();
        conn->CommitTrans();
        rest(read, rows, sum, nulls);
        EXPECT_EQ(rows, 200000);
        EXPECT_EQ(sum, total);
    }
}

// Doubles and wide numerics reach the caller as the nearest double of the
// server's text, the same through Value and ReadCell, edge values and
// non-finite ones included.
TEST_F(PgTest, DoublesReadAsTheNearestDoubleOfTheServersText)
{
    const char* const texts[] = {"0",
                                 "-0",
                                 "0.1",
                                 "0.30000000000000004",
                                 "123.456000",
                                 "-98765.432109",
                                 "1e308",
                                 "1.7976931348623157e308",
                                 "2.2250738585072014e-308",
                                 "4.9e-324",
                                 "12345678901234567890.123456",
                                 "Infinity",
                                 "-Infinity",
                                 "NaN"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // numeric(38,6) holds the values below 10^32 (NULL for the others).
        const bool finite = std::fabs(std::strtod(text, nullptr)) < 1e32;
        Statement s = conn->Query(
            QStringLiteral("SELECT CAST('%1' AS double precision) AS D, CAST(%2 AS numeric(38,6)) AS N")
                .arg(QLatin1String(text), finite ? QStringLiteral("'%1'").arg(QLatin1String(text)) : QStringLiteral("NULL")));
        ASSERT_TRUE(s.Next());
        // The server's own text of each value, read back by strtod.
        Statement t = conn->Query(QStringLiteral("SELECT CAST(CAST('%1' AS double precision) AS text), "
                                                 "CAST(CAST(%2 AS numeric(38,6)) AS text)")
                                      .arg(QLatin1String(text),
                                           finite ? QStringLiteral("'%1'").arg(QLatin1String(text)) : QStringLiteral("NULL")));
        ASSERT_TRUE(t.Next());
        for (int column = 0; column < 2; ++column) {
            if (column == 1 && !finite) {
                EXPECT_TRUE(s.IsNull(1));
                continue;
            }
            const double expected = std::strtod(t.Value(column).ToString().toLatin1().constData(), nullptr);
            const Variant v = s.Value(column);
            ASSERT_EQ(v.Type(), VariantType::Double);
            CellRef cell;
            s.ReadCell(column, cell);
            ASSERT_EQ(cell.kind, CellRef::Double);
            for (const double got : {v.ToDouble(), cell.real}) {
                if (std::isnan(expected))
                    EXPECT_TRUE(std::isnan(got));
                else
                    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << got << " " << expected;
            }
        }
    }
}

namespace {

// Sorted reads are served by an index scan of an index the rewriter made:
// its keys carry the NULL order ORDER BY asks for, so a forward scan gives
// ASC with NULL first and a backward one DESC with NULL last, and no Sort
// node is needed. With sequential scans off the planner takes an index
// whenever one can give the rows; a Sort in the plan means none gives them
// in order.
// A script's drop of a session table it made keeps the table for the next
// CREATE and must leave it empty, however many rows it held (a small table
// is emptied by a DELETE, a large one only by a TRUNCATE).
TEST_F(PgTest, AScriptsDropOfASessionTableLeavesItEmptyForItsNextCreate)
{
    SqlRewriter rewriter(Backend::PostgreSQL, &conn->Types());
    const QString make = QStringLiteral("IF object_id('tempdb..#TRefill') IS NOT NULL DROP TABLE #TRefill\n"
                                        "CREATE TABLE #TRefill (N int NOT NULL, Pad nvarchar(200) NULL)");
    for (const int rows : {3, 5000}) {
        SCOPED_TRACE(rows);
        for (int run = 0; run < 2; ++run) {
            conn->ExecuteScript(rewriter.Rewrite(make));
            EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM \"#trefill\"")).ToInt(), 0);
            conn->Execute(QStringLiteral("INSERT INTO \"#trefill\" SELECT g, repeat('x', 200) FROM "
                                         "generate_series(1, %1) AS g")
                              .arg(rows));
        }
    }
}

// After DDL the session reads the named tables again (a table of the
// temporary schema whose name begins with "#" through a range of
// pg_class's index): what it then knows of them is what the database
// holds, when a temporary table is made again with other columns, when it
// hides a permanent table of its name and goes, and when its stored name
// differs in case from the statement's or from another of the session's.
TEST_F(PgTest, DdlOfSessionTablesLeavesTheirColumnsAsTheDatabaseHasThem)
{
    const auto column = [&](const char16_t* table, const char16_t* name) {
        const auto c = conn->Types().Column(table, name);
        return c ? QStringLiteral("%1:%2:%3").arg(c->column).arg(int(c->type)).arg(c->size) : QStringLiteral("-");
    };
    const auto names = [&](const QString& table) {
        Statement st = conn->Query(QStringLiteral("SELECT * FROM %1").arg(table));
        st.Next();
        QStringList out;
        for (int i = 0; i < st.ColumnCount(); ++i)
            out.append(st.Column(i).name);
        return out.join(u',');
    };
    const QString varchar8 = QStringLiteral("c:%1:8").arg(int(FieldType::String));

    conn->Execute(QStringLiteral("CREATE TEMP TABLE \"#tredo\" (a int, b numeric(19,2))"));
    EXPECT_EQ(conn->Types().Column(u"#TRedo", u"B")->scale, 2);
    conn->Execute(QStringLiteral("DROP TABLE \"#tredo\""));
    EXPECT_FALSE(conn->Types().TableName(u"#tredo").has_value());
    conn->Execute(QStringLiteral("CREATE TEMP TABLE \"#tredo\" (c varchar(8))"));
    EXPECT_EQ(column(u"#tredo", u"b"), QStringLiteral("-"));
    EXPECT_EQ(column(u"#tredo", u"c"), varchar8);
    EXPECT_EQ(names(QStringLiteral("\"#tredo\"")), QStringLiteral("c"));

    // A permanent table of the name, hidden by a temporary one and back.
    conn->Execute(QStringLiteral("CREATE TABLE \"#tboth\" (p int)"));
    conn->Execute(QStringLiteral("CREATE TEMP TABLE \"#tboth\" (c varchar(8))"));
    EXPECT_EQ(column(u"#tboth", u"p"), QStringLiteral("-"));
    EXPECT_EQ(column(u"#tboth", u"c"), varchar8);
    EXPECT_EQ(names(QStringLiteral("\"#tboth\"")), QStringLiteral("c"));
    conn->Execute(QStringLiteral("DROP TABLE \"#tboth\""));
    EXPECT_EQ(column(u"#tboth", u"p"), QStringLiteral("p:%1:0").arg(int(FieldType::Integer)));
    EXPECT_EQ(column(u"#tboth", u"c"), QStringLiteral("-"));
    EXPECT_EQ(names(QStringLiteral("\"#tboth\"")), QStringLiteral("p"));

    // Stored names in other cases: found whatever the statement's case,
    // and a second table of the name in another case leaves the first.
    conn->Execute(QStringLiteral("CREATE TEMP TABLE \"#TCase\" (x int)"));
    EXPECT_EQ(conn->Types().TableName(u"#tcase"), QStringLiteral("#TCase"));
    EXPECT_EQ(column(u"#TCASE", u"X"), QStringLiteral("x:%1:0").arg(int(FieldType::Integer)));
    conn->Execute(QStringLiteral("CREATE TEMP TABLE \"#tcase\" (c varchar(8))"));
    EXPECT_EQ(conn->Types().TableName(u"#tcase"), QStringLiteral("#TCase"));
    EXPECT_EQ(column(u"#tcase", u"x"), QStringLiteral("x:%1:0").arg(int(FieldType::Integer)));
    conn->Execute(QStringLiteral("DROP TABLE \"#TCase\""));   // its spelling stays
    EXPECT_EQ(column(u"#tcase", u"x"), QStringLiteral("-"));
    EXPECT_EQ(column(u"#tcase", u"c"), varchar8);
    conn->Execute(QStringLiteral("DROP TABLE \"#tcase\""));
    EXPECT_FALSE(conn->Types().TableName(u"#tcase").has_value());
}

TEST_F(PgTest, SortedReadsAreServedByAnIndexInTheirNullOrder)
{
    const auto native = [&](const QString& tsql) { return SqlRewriter(Backend::PostgreSQL, &conn->Types()).Rewrite(tsql); };
    conn->Execute(native(QStringLiteral("CREATE TABLE T0999002 (ID int NOT NULL PRIMARY KEY, D datetime NULL, "
                                        "N nvarchar(10) NULL)")));
    conn->Execute(native(QStringLiteral("CREATE INDEX IX_T0999002_D ON T0999002 (D, ID)")));
    conn->Execute(native(QStringLiteral("CREATE INDEX IX_T0999002_N ON T0999002 (N DESC)")));
    conn->Execute(QStringLiteral("INSERT INTO T0999002 VALUES (1, '2026-01-02', 'b'), (2, NULL, NULL), "
                                 "(3, '2026-01-01', 'a'), (4, '2026-01-02', 'c')"));
    conn->Execute(QStringLiteral("ANALYZE T0999002"));
    conn->Execute(QStringLiteral("SET enable_seqscan = off"));
    const struct {
        const char* tsql;
        const char* ids;
    } cases[] = {
        {"SELECT ID FROM T0999002 ORDER BY D, ID", "2,3,1,4"},
        {"SELECT TOP 3 ID FROM T0999002 ORDER BY D DESC, ID DESC", "4,1,3"},
        {"SELECT TOP 4 * FROM (SELECT ID, D FROM T0999002) AS DERIVEDTBL WHERE (1=1) ORDER BY D DESC, ID DESC",
         "4,1,3,2"},
        {"SELECT ID FROM T0999002 ORDER BY N DESC", "4,1,3,2"},
        {"SELECT ID FROM T0999002 ORDER BY N", "2,3,1,4"},
    };
    for (const auto& c : cases) {
        const QString sql = native(QLatin1String(c.tsql));
        SCOPED_TRACE(sql.toStdString());
        QStringList plan;
        Statement explain = conn->Query(QStringLiteral("EXPLAIN ") + sql);
        while (explain.Next())
            plan.append(explain.Value(0).ToString());
        const QString text = plan.join(u'\n');
        EXPECT_TRUE(text.contains(QStringLiteral("Index"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Sort"))) << text.toStdString();
        QStringList ids;
        Statement rows = conn->Query(sql);
        while (rows.Next())
            ids.append(rows.Value(0).ToString());
        EXPECT_EQ(ids.join(u','), QLatin1String(c.ids));
    }
}

} // namespace
