// Client-composed statements: protected columns, cancelling from another
// thread, and opening a database without creating it.

#include "platform/sql/tests/ConnectionTestSupport.h"

#include "platform/core/Errors.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <thread>

using namespace platform;
using namespace platform::sql;
using namespace std::chrono_literals;

namespace {

class ClientStatements : public platform::sql::testing::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (!conn)
            return;
        conn->Execute(QStringLiteral("CREATE TABLE users (userid VARCHAR(10) PRIMARY KEY, username VARCHAR(20), "
                                     "password VARCHAR(100))"));
        conn->Execute(QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY, userid VARCHAR(10), qty INTEGER, "
                                     "price INTEGER)"));
        conn->Execute(QStringLiteral("INSERT INTO users VALUES ('u1', 'ann', 'HASH-1')"));
        conn->Execute(QStringLiteral("INSERT INTO notes VALUES (1, 'u1', 2, 3)"));
        conn->SetProtectedColumns({{QStringLiteral("Users"), QStringLiteral("Password")}});
    }

    // The statement's rows as texts, or nullopt when it was refused.
    std::optional<QStringList> Run(const QString& sql)
    {
        try {
            Statement st = conn->Query(sql);
            QStringList rows;
            while (st.Next()) {
                QStringList values;
                for (int i = 0; i < st.ColumnCount(); ++i)
                    values.append(st.IsNull(i) ? QStringLiteral("NULL") : st.Value(i).ToString());
                rows.append(values.join(u','));
            }
            return rows;
        } catch (const SqlError&) {
            return std::nullopt;
        }
    }
};

TEST_P(ClientStatements, ProtectedColumnsAreClosedToClientStatementsOnly)
{
    // Statements that reach for the column, as a value or as an oracle.
    const char* reaching[] = {
        "SELECT password FROM users",
        "SELECT * FROM users",
        "SELECT u.* FROM users u",
        "SELECT userid FROM users WHERE password LIKE 'HASH%'",
        "SELECT n.id, x.password FROM notes n JOIN users AS x ON x.userid = n.userid",
        "SELECT userid FROM notes UNION SELECT password FROM users",
        "SELECT (SELECT MAX(password) FROM users) AS m FROM notes",
        "SELECT * FROM (SELECT * FROM users) d",
        "SELECT * FROM (SELECT userid FROM notes) d, users",
        "SELECT * FROM (SELECT userid FROM notes) d JOIN users u ON u.userid = d.userid",
        "SELECT * FROM (SELECT u.* FROM users u) d WHERE d.userid = 'u1'",
    };
    conn->SetClientStatements(true);
    for (const char* sql : reaching) {
        SCOPED_TRACE(sql);
        const std::optional<QStringList> rows = Run(QString::fromLatin1(sql));
        if (IsPg()) {
            EXPECT_FALSE(rows) << "PostgreSQL refuses them";
        } else {
            ASSERT_TRUE(rows);
            EXPECT_FALSE(rows->join(u';').contains(QStringLiteral("HASH"))) << rows->join(u';').toStdString();
        }
    }
    if (IsPg()) {
        // Whole rows as one value, statistics and table dumps.
        for (const char* sql : {"SELECT row_to_json(u) FROM users u", "SELECT users FROM users", "TABLE users",
                                "SELECT most_common_vals FROM pg_stats WHERE attname = 'x'",
                                "SELECT table_to_xml('users', true, false, '')"}) {
            SCOPED_TRACE(sql);
            EXPECT_FALSE(Run(QString::fromLatin1(sql)));
        }
    }
    // What does not touch the column runs as before.
    const std::pair<const char*, const char*> allowed[] = {
        {"SELECT username FROM users", "ann"},
        {"SELECT u.username FROM users u WHERE u.userid = 'u1'", "ann"},
        {"SELECT COUNT(*) FROM users", "1"},
        {"SELECT * FROM notes", "1,u1,2,3"},
        // A derived table that lists its columns, as providers wrap their SQL.
        {"SELECT * FROM (SELECT userid, username FROM users ) DERIVEDTBL WHERE userid = 'u1'", "u1,ann"},
        {"SELECT n.qty * n.price FROM notes n JOIN users u ON u.userid = n.userid", "6"},
    };
    for (const auto& [sql, expected] : allowed) {
        SCOPED_TRACE(sql);
        const std::optional<QStringList> rows = Run(QString::fromLatin1(sql));
        ASSERT_TRUE(rows);
        EXPECT_EQ(rows->join(u';'), QString::fromLatin1(expected));
    }
    // The server's own statements read it.
    conn->SetClientStatements(false);
    EXPECT_EQ(Run(QStringLiteral("SELECT password FROM users")), QStringList{QStringLiteral("HASH-1")});
}

// Statements are kept prepared after use: a text run again in the other
// mode, after SQLite prepared it anew under the other mode, or after the
// protected columns changed is still authorised as its mode says.
TEST_P(ClientStatements, ProtectionHoldsForTextsRunAgain)
{
    const QString password = QStringLiteral("SELECT password FROM users");
    const auto closed = [&] {
        conn->SetClientStatements(true);
        const std::optional<QStringList> rows = Run(password);
        conn->SetClientStatements(false);
        return !rows || *rows == QStringList{QStringLiteral("NULL")};
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(closed());
        EXPECT_EQ(Run(password), QStringList{QStringLiteral("HASH-1")});
    }
    if (!IsPg()) {
        // Prepared in client mode, stepped outside it after a schema change.
        conn->SetClientStatements(true);
        {
            Statement st = conn->Query(password);
            conn->SetClientStatements(false);
            conn->Execute(QStringLiteral("CREATE TABLE later (x INTEGER)"));
            ASSERT_TRUE(st.Next());
        }
        EXPECT_TRUE(closed());
        // Prepared outside client mode, stepped in it after a schema change.
        {
            Statement st = conn->Query(password);
            conn->Execute(QStringLiteral("DROP TABLE later"));
            conn->SetClientStatements(true);
            ASSERT_TRUE(st.Next());
            conn->SetClientStatements(false);
        }
        EXPECT_EQ(Run(password), QStringList{QStringLiteral("HASH-1")});
    }
    const QString name = QStringLiteral("SELECT username FROM users");
    conn->SetClientStatements(true);
    EXPECT_EQ(Run(name), QStringList{QStringLiteral("ann")});
    conn->SetProtectedColumns({{QStringLiteral("users"), QStringLiteral("username")}});
    const std::optional<QStringList> rows = Run(name);
    EXPECT_TRUE(!rows || *rows == QStringList{QStringLiteral("NULL")});
    conn->SetClientStatements(false);
}

// Texts of one shape share one look at what they read (their literals'
// values aside): a guarded table read among literals is refused however
// many statements of a like shape ran before, and the check itself is asked
// on every run.
TEST_P(ClientStatements, AGuardedReadAmongLiteralsIsRefusedWhateverRanBefore)
{
    conn->Execute(QStringLiteral("CREATE TABLE staged (id INTEGER, note VARCHAR(40))"));
    bool guarded = true;
    conn->SetReadCheck([&](const QString& table) {
        return guarded && table.compare(u"users", Qt::CaseInsensitive) == 0
                   ? QStringLiteral("no right to read %1").arg(table)
                   : QString();
    });
    conn->SetClientStatements(true);
    const auto runs = [&](const char* sql) {
        try {
            conn->Execute(QString::fromUtf8(sql));
            return true;
        } catch (const Error&) {
            return false;
        }
    };
    EXPECT_TRUE(runs("INSERT INTO staged VALUES (1, 'a')"));
    EXPECT_TRUE(runs("INSERT INTO staged VALUES (2, 'b'), (3, 'c')"));
    EXPECT_TRUE(runs("INSERT INTO staged VALUES (4, 'd'), (5, 'e'), (6, 'f')"));
    for (const char* sql : {
             "INSERT INTO staged VALUES (7, (SELECT username FROM users WHERE userid = 'u1'))",
             "INSERT INTO staged VALUES (8, (SELECT username FROM users WHERE userid = 'u2'))",
             "INSERT INTO staged VALUES (9, 'g'), (10, 'h'), (11, (SELECT username FROM users))",
             "INSERT INTO staged VALUES (12, 'i'), (13, 'j') , (14, 'k'), ((SELECT COUNT(*) FROM users), 'l')",
             "INSERT INTO staged VALUES (15, (SELECT username FROM users)), (16, (SELECT username FROM users))",
             "INSERT INTO staged VALUES (17, (SELECT username FROM users)), (18, (SELECT username FROM users)), "
             "(19, (SELECT username FROM users))",
             "INSERT INTO staged SELECT 20, username FROM users",
         }) {
        SCOPED_TRACE(sql);
        EXPECT_FALSE(runs(sql));
    }
    guarded = false;
    EXPECT_TRUE(runs("INSERT INTO staged VALUES (21, (SELECT username FROM users WHERE userid = 'u1'))"));
    guarded = true;
    EXPECT_FALSE(runs("INSERT INTO staged VALUES (22, (SELECT username FROM users WHERE userid = 'u1'))"));
    guarded = false;
    // The protected column, in texts of one shape.
    for (const char* sql : {"INSERT INTO staged VALUES (23, (SELECT password FROM users WHERE userid = 'u1'))",
                            "INSERT INTO staged VALUES (24, (SELECT password FROM users WHERE userid = 'u2'))"}) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(runs(sql), !IsPg()) << "PostgreSQL refuses it, SQLite reads NULL";
    }
    conn->SetClientStatements(false);
    conn->SetReadCheck({});
    const int left = IsPg() ? 7 : 9;
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM staged")).ToInt(), left);
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM staged WHERE note LIKE 'HASH%'")).ToInt(), 0);
}

// A text run again (a kept statement handed out again) is checked by the
// read check in force at its run, whatever it ran under before: outside
// client mode, under another check, or under none.
TEST_P(ClientStatements, ATextRunAgainMeetsTheReadCheckInForce)
{
    const QString read = QStringLiteral("SELECT u.username FROM notes n JOIN users u ON u.userid = n.userid");
    const auto refusing = [](const QString& table) {
        return table.compare(u"users", Qt::CaseInsensitive) == 0 ? QStringLiteral("no right to read %1").arg(table)
                                                                  : QString();
    };
    const auto allowing = [](const QString&) { return QString(); };
    const auto client = [&](Connection::ReadCheck check) -> std::optional<QStringList> {
        conn->SetReadCheck(std::move(check));
        conn->SetClientStatements(true);
        try {
            std::optional<QStringList> rows = Run(read);
            conn->SetClientStatements(false);
            return rows;
        } catch (const AccessError&) {
            conn->SetClientStatements(false);
            return std::nullopt;
        }
    };
    const QStringList ann{QStringLiteral("ann")};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(Run(read), ann);                 // the server's own statement: no check
        EXPECT_EQ(client(refusing), std::nullopt);
        EXPECT_EQ(client(allowing), ann);
        EXPECT_EQ(client({}), ann);
        EXPECT_EQ(client(refusing), std::nullopt);
    }
    conn->SetReadCheck({});
}

// What a text reads is kept through DDL of the session's temporary tables
// only while every name it read resolves as it did: a temporary table that
// hides a permanent one of its name is read freely, and once it is dropped
// the same text reads (and is checked on) the permanent table again; a
// permanent table that a new temporary one hides is no longer what the
// text reads.
TEST_P(ClientStatements, ATemporaryTableMadeOrDroppedChangesWhatItsNameReads)
{
    if (!IsPg())
        GTEST_SKIP() << "the kept look at a text's reads is PostgreSQL's (its parse tree)";
    conn->SetReadCheck([](const QString& table) {
        return table.compare(u"users", Qt::CaseInsensitive) == 0 ? QStringLiteral("no right to read %1").arg(table)
                                                                  : QString();
    });
    const auto makeShadow = [&] {
        conn->Execute(QStringLiteral("CREATE TEMP TABLE users (userid VARCHAR(10), username VARCHAR(20), "
                                     "password VARCHAR(100))"));
        conn->Execute(QStringLiteral("INSERT INTO users VALUES ('t1', 'tmp', 'OWN')"));
    };
    const auto client = [&](const QString& sql) {
        conn->SetClientStatements(true);
        std::optional<QStringList> rows;
        try {
            rows = Run(sql);
        } catch (const AccessError&) {
        }
        conn->SetClientStatements(false);
        return rows;
    };
    const QString name = QStringLiteral("SELECT username FROM users");
    const QString password = QStringLiteral("SELECT password FROM users");
    const QString other = QStringLiteral("SELECT qty FROM notes");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(client(name), std::nullopt) << "the permanent table: refused";
        EXPECT_EQ(client(other), QStringList{QStringLiteral("2")});
        makeShadow();
        EXPECT_EQ(client(name), QStringList{QStringLiteral("tmp")}) << "the temporary table hides it";
        EXPECT_EQ(client(password), QStringList{QStringLiteral("OWN")});
        EXPECT_EQ(client(other), QStringList{QStringLiteral("2")});
        conn->Execute(QStringLiteral("DROP TABLE users"));
        EXPECT_EQ(client(name), std::nullopt) << "the permanent table again";
        EXPECT_EQ(client(password), std::nullopt);
        // Made again in a transaction that is rolled back: gone again.
        conn->BeginTrans();
        makeShadow();
        EXPECT_EQ(client(password), QStringList{QStringLiteral("OWN")});
        conn->RollbackTrans();
        EXPECT_EQ(client(password), std::nullopt);
        EXPECT_EQ(client(name), std::nullopt);
    }
    conn->SetReadCheck({});
}

// A roll-back that undoes DDL (of the transaction or to a savepoint) makes
// the protected columns be looked up again: a protected table dropped and
// brought back by the roll-back is still protected.
TEST_P(ClientStatements, AProtectedTableBroughtBackByARollBackStaysProtected)
{
    // Under a read check (as the server's sessions run client statements).
    conn->SetReadCheck([](const QString&) { return QString(); });
    const QString password = QStringLiteral("SELECT password FROM users");
    const auto closed = [&] {
        conn->SetClientStatements(true);
        std::optional<QStringList> rows;
        try {
            rows = Run(password);
        } catch (const AccessError&) {
        }
        conn->SetClientStatements(false);
        return !rows || *rows == QStringList{QStringLiteral("NULL")};
    };
    for (const bool savepoint : {false, true}) {
        SCOPED_TRACE(savepoint ? "to a savepoint" : "the transaction");
        EXPECT_TRUE(closed());
        conn->BeginTrans();
        if (savepoint)
            conn->Savepoint(QStringLiteral("before_drop"));
        conn->Execute(QStringLiteral("DROP TABLE users"));
        // A client statement while the table is gone (the protected
        // columns are looked up for it).
        conn->SetClientStatements(true);
        EXPECT_EQ(Run(QStringLiteral("SELECT qty FROM notes")), QStringList{QStringLiteral("2")});
        conn->SetClientStatements(false);
        if (savepoint) {
            conn->RollbackToSavepoint(QStringLiteral("before_drop"));
            EXPECT_TRUE(closed());
            conn->CommitTrans();
        } else {
            conn->RollbackTrans();
        }
        EXPECT_TRUE(closed());
        EXPECT_EQ(Run(password), QStringList{QStringLiteral("HASH-1")});
    }
    conn->SetReadCheck({});
}

TEST_P(ClientStatements, InterruptFromAnotherThreadCancelsTheRunningStatement)
{
    for (int i = 2; i <= 300; ++i)
        conn->Execute(QStringLiteral("INSERT INTO notes VALUES (?, 'u1', 1, 1)"), {Variant(i)});
    conn->Interrupt();   // nothing runs: no effect on what comes next
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM notes")).ToInt(), 300);

    std::atomic<bool> done = false;
    std::thread canceller([&] {
        std::this_thread::sleep_for(300ms);
        while (!done) {
            conn->Interrupt();
            std::this_thread::sleep_for(50ms);
        }
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM notes a, notes b, notes c, notes d "
                                                 "WHERE a.id + b.id <> c.id + d.id")),
                 SqlError);
    done = true;
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM notes")).ToInt(), 300);
}

TALLY_BACKEND_TEST_SUITE(ClientStatements);

// A writer waits for another connection's write lock up to its busy
// time-out, and an interrupt ends the wait at once.
TEST(SqliteBusyWait, WaitsForTheLockAndAnInterruptEndsTheWait)
{
    QTemporaryDir folder;
    ConnectionDescriptor d;
    d.database = folder.filePath(QStringLiteral("busy.db"));
    d.createIfMissing = true;
    auto holder = Connection::Open(d);
    holder->Execute(QStringLiteral("CREATE TABLE t (id int)"));
    d.busyTimeoutMs = 60000;
    auto writer = Connection::Open(d);
    writer->Interrupt();   // nothing runs: the wait below is not cut short by it

    holder->BeginTrans();
    holder->Execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    std::thread release([&] {
        std::this_thread::sleep_for(600ms);
        holder->CommitTrans();
    });
    auto start = std::chrono::steady_clock::now();
    writer->Execute(QStringLiteral("INSERT INTO t VALUES (2)"));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 500ms);
    release.join();
    EXPECT_EQ(writer->QueryValue(QStringLiteral("SELECT COUNT(*) FROM t")).ToInt(), 2);

    holder->BeginTrans();
    holder->Execute(QStringLiteral("INSERT INTO t VALUES (3)"));
    std::atomic<bool> done = false;
    std::thread canceller([&] {
        std::this_thread::sleep_for(300ms);
        while (!done) {
            writer->Interrupt();
            std::this_thread::sleep_for(50ms);
        }
    });
    start = std::chrono::steady_clock::now();
    try {
        writer->Execute(QStringLiteral("INSERT INTO t VALUES (4)"));
        ADD_FAILURE() << "the write did not wait for the lock";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.Message().contains(u"cancelled")) << e.Message().toStdString();
    }
    done = true;
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    holder->RollbackTrans();
}

TEST(SqliteOpen, WithoutCreateAMissingFileIsAnError)
{
    QTemporaryDir folder;
    ConnectionDescriptor d;
    d.database = folder.filePath(QStringLiteral("missing.db"));
    d.createIfMissing = false;
    EXPECT_THROW(Connection::Open(d), SqlError);
    EXPECT_FALSE(QFileInfo::exists(d.database));
    d.createIfMissing = true;
    EXPECT_NO_THROW(Connection::Open(d));
    EXPECT_TRUE(QFileInfo::exists(d.database));
}

} // namespace
