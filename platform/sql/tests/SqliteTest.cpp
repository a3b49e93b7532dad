// What only the SQLite backend does: its refusals and its file settings.

#include "platform/sql/tests/ConnectionTestSupport.h"

#include "platform/core/Currency.h"
#include "platform/core/Errors.h"

#include <QFile>

#include <thread>
#include <vector>

using namespace platform;
using namespace platform::sql;
using platform::sql::testing::TestDatabase;

namespace {

class SqliteTest : public ::testing::Test {
protected:
    TestDatabase db{Backend::SQLite};
    std::unique_ptr<Connection> conn = db.Open();
};

TEST_F(SqliteTest, RefusesAttachDetachAndExtensions)
{
    const QString other = db.Descriptor().database + QStringLiteral(".other");
    for (const QString& sql : {QStringLiteral("ATTACH DATABASE '%1' AS other").arg(other),
                               QStringLiteral("DETACH DATABASE main"),
                               QStringLiteral("SELECT load_extension('/usr/lib/x86_64-linux-gnu/libsqlite3.so.0')")}) {
        try {
            conn->Execute(sql);
            ADD_FAILURE() << "accepted: " << sql.toStdString();
        } catch (const SqlError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("not authorized"))) << e.what();
        }
    }
    EXPECT_FALSE(QFile::exists(other));
}

TEST_F(SqliteTest, OpensInWalModeWithForeignKeysEnforced)
{
    EXPECT_EQ(conn->QueryValue(QStringLiteral("PRAGMA journal_mode")).ToString(), QStringLiteral("wal"));
    // Every commit on disk when it returns (FULL).
    EXPECT_EQ(conn->QueryValue(QStringLiteral("PRAGMA synchronous")).ToInt(), 2);
    conn->ExecuteScript(QStringLiteral("CREATE TABLE P (ID INTEGER PRIMARY KEY);"
                                       "CREATE TABLE C (ID INTEGER, PID INTEGER REFERENCES P (ID));"
                                       "INSERT INTO P VALUES (1)"));
    conn->Execute(QStringLiteral("INSERT INTO C VALUES (1, 1)"));
    EXPECT_THROW(conn->Execute(QStringLiteral("INSERT INTO C VALUES (2, 2)")), SqlError);
}

TEST_F(SqliteTest, DatesAreStoredAsIsoText)
{
    conn->Execute(QStringLiteral("CREATE TABLE D (At DATETIME)"));
    const DateTime noon = DateTime::FromParts(QDate(2024, 2, 29), QTime(12, 0));
    conn->Execute(QStringLiteral("INSERT INTO D VALUES (?)"), {noon});
    conn->Execute(QStringLiteral("INSERT INTO D VALUES (?)"), {DateTime::FromParts(QDate(1999, 12, 31), QTime(23, 59, 59, 5))});
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT CAST(At AS TEXT) FROM D WHERE At > '2000-01-01'")).ToString(),
              QStringLiteral("2024-02-29 12:00:00"));
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT CAST(At AS TEXT) FROM D WHERE At < '2000-01-01'")).ToString(),
              QStringLiteral("1999-12-31 23:59:59.005"));
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT At FROM D WHERE date(At) = '2024-02-29'")).ToDateTime(), noon);
    // Every field zero-padded to its width.
    conn->Execute(QStringLiteral("INSERT INTO D VALUES (?)"), {DateTime::FromParts(QDate(99, 1, 2), QTime(3, 4, 5, 120))});
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT CAST(At AS TEXT) FROM D WHERE At < '1000-01-01'")).ToString(),
              QStringLiteral("0099-01-02 03:04:05.120"));
}

// A constraint failure that SQLite answers by ending the transaction (the
// column's ON CONFLICT ROLLBACK, a statement's OR ROLLBACK on the second
// row of its run): nothing of the transaction is left, not the run's first
// row either, the depth is back at 0, the transaction's observer is told
// it was rolled back, and the next transaction begins and commits.
TEST_F(SqliteTest, ATransactionTheDatabaseEndedResetsTheDepth)
{
    conn->ExecuteScript(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY ON CONFLICT ROLLBACK);"
                                       "CREATE TABLE U (ID INTEGER NOT NULL UNIQUE)"));
    std::vector<Connection::TransactionEvent> events;
    conn->SetTransactionObserver([&](Connection::TransactionEvent e) { events.push_back(e); });
    for (const char* failing : {"INSERT INTO T VALUES (1)", "INSERT OR ROLLBACK INTO U VALUES (2), (1)"}) {
        SCOPED_TRACE(failing);
        events.clear();
        conn->BeginTrans();
        conn->Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
        conn->Execute(QStringLiteral("INSERT INTO U VALUES (1)"));
        try {
            conn->Execute(QLatin1String(failing));
            FAIL() << "duplicate accepted";
        } catch (const SqlError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("rolled back"))) << e.what();
        }
        EXPECT_EQ(conn->TransDepth(), 0);
        EXPECT_EQ(events, (std::vector{Connection::TransactionEvent::Began, Connection::TransactionEvent::RolledBack}));
        EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T")).ToInt(), 0);
        EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM U")).ToInt(), 0);
        conn->RollbackTrans();   // as a caller's clean-up does: nothing left to undo
    }
    conn->BeginTrans();
    conn->Execute(QStringLiteral("INSERT OR ROLLBACK INTO U VALUES (2), (1)"));
    conn->CommitTrans();
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM U")).ToInt(), 2);
    conn->SetTransactionObserver(nullptr);
}

// Sessions of one process writing the same file at once: each waiting
// begin gets the write lock when another ends its transaction (commit or
// roll-back), none fails within its busy time-out, and every write of a
// read-then-update counter lands (no two writers at once).
TEST_F(SqliteTest, WritersOfOneProcessTakeTheLockInTurn)
{
    conn->ExecuteScript(QStringLiteral("CREATE TABLE N (ID INTEGER PRIMARY KEY, Next INTEGER NOT NULL);"
                                       "INSERT INTO N VALUES (1, 0)"));
    constexpr int Writers = 4;
    constexpr int Takes = 150;
    std::vector<std::unique_ptr<Connection>> connections;
    for (int i = 0; i < Writers; ++i) {
        connections.push_back(db.Open());
        connections.back()->SetBusyTimeout(60000);
    }
    std::vector<QString> failures(Writers);
    std::vector<std::thread> threads;
    for (int i = 0; i < Writers; ++i)
        threads.emplace_back([&, i] {
            Connection& c = *connections[std::size_t(i)];
            try {
                for (int n = 0; n < Takes; ++n) {
                    c.BeginTrans();
                    const int next = c.QueryValue(QStringLiteral("SELECT Next FROM N WHERE ID = 1")).ToInt();
                    c.Execute(QStringLiteral("UPDATE N SET Next = ? WHERE ID = 1"), {Variant(next + 1)});
                    // Every third transaction of a writer ends undone: a
                    // roll-back frees the lock as a commit does.
                    if (n % 3 == 2) {
                        c.RollbackTrans();
                        c.BeginTrans();
                        c.Execute(QStringLiteral("UPDATE N SET Next = Next + 1 WHERE ID = 1"));
                    }
                    c.CommitTrans();
                }
            } catch (const std::exception& e) {
                failures[std::size_t(i)] = QString::fromUtf8(e.what());
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (const QString& failure : failures)
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT Next FROM N WHERE ID = 1")).ToInt(), Writers * Takes);
}

// BEGIN, COMMIT, ROLLBACK and the savepoints' texts are kept prepared per
// connection: each runs again after it failed, with the database's own
// message, and a connection closed with them kept leaves no lock behind.
TEST_F(SqliteTest, KeptTransactionStatementsRunAgainAfterTheyFailed)
{
    conn->ExecuteScript(QStringLiteral("CREATE TABLE P (ID INTEGER PRIMARY KEY);"
                                       "CREATE TABLE C (ID INTEGER, PID INTEGER REFERENCES P (ID) "
                                       "DEFERRABLE INITIALLY DEFERRED)"));
    // A commit the deferred key refuses: the database's text, nothing kept,
    // and the next transaction commits.
    for (int round = 0; round < 2; ++round) {
        conn->BeginTrans();
        conn->Execute(QStringLiteral("INSERT INTO C VALUES (1, 9)"));
        try {
            conn->CommitTrans();
            FAIL() << "a broken key committed";
        } catch (const SqlError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("FOREIGN KEY constraint failed"))) << e.what();
        }
        EXPECT_EQ(conn->TransDepth(), 0);
        EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM C")).ToInt(), 0);
    }
    conn->BeginTrans();
    conn->Execute(QStringLiteral("INSERT INTO P VALUES (9)"));
    conn->Execute(QStringLiteral("INSERT INTO C VALUES (1, 9)"));
    conn->CommitTrans();
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM C")).ToInt(), 1);

    // A busy database: the begin fails while another connection writes, and
    // the same begin takes the lock once it is free.
    auto other = db.Open();
    other->SetBusyTimeout(30);
    conn->BeginTrans();
    conn->Execute(QStringLiteral("INSERT INTO P VALUES (10)"));
    try {
        other->BeginTrans();
        FAIL() << "two writers at once";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("locked"))) << e.what();
    }
    EXPECT_EQ(other->TransDepth(), 0);
    conn->CommitTrans();
    other->BeginTrans();
    other->Execute(QStringLiteral("INSERT INTO P VALUES (11)"));

    // A savepoint undone and taken again under the same name.
    other->Savepoint(QStringLiteral("kept"));
    other->Execute(QStringLiteral("INSERT INTO P VALUES (12)"));
    other->RollbackToSavepoint(QStringLiteral("kept"));
    other->ReleaseSavepoint(QStringLiteral("kept"));
    other->Savepoint(QStringLiteral("kept"));
    other->Execute(QStringLiteral("INSERT INTO P VALUES (13)"));
    other->ReleaseSavepoint(QStringLiteral("kept"));
    EXPECT_THROW(other->ReleaseSavepoint(QStringLiteral("kept")), SqlError);   // released already
    other->CommitTrans();
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT group_concat(ID) FROM (SELECT ID FROM P ORDER BY ID)")).ToString(),
              QStringLiteral("9,10,11,13"));

    // Closed inside a transaction with its statements kept: the transaction
    // is undone and the lock free.
    other->BeginTrans();
    other->Execute(QStringLiteral("INSERT INTO P VALUES (14)"));
    other.reset();
    conn->BeginTrans();
    conn->Execute(QStringLiteral("INSERT INTO P VALUES (15)"));
    conn->CommitTrans();
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM P WHERE ID >= 14")).ToInt(), 1);
}

// The connection keeps table and column look-ups while the schema versions
// are unchanged. A rolled-back table change puts a version back, so the same
// number can later stand for another schema: the look-ups must still answer
// for the schema as it is.
TEST_F(SqliteTest, LookUpsFollowTheSchemaAfterARolledBackTableChange)
{
    const auto names = [](const QList<ColumnInfo>& columns) {
        QStringList out;
        for (const ColumnInfo& c : columns)
            out.append(c.name);
        return out.join(u',');
    };
    // The connection's own temporary table, made again with other columns.
    conn->BeginTrans();
    conn->Execute(QStringLiteral("CREATE TEMP TABLE W (A INTEGER)"));
    EXPECT_EQ(names(conn->Columns(QStringLiteral("W"))), QStringLiteral("A"));
    conn->RollbackTrans();
    conn->Execute(QStringLiteral("CREATE TEMP TABLE W (B TEXT, C TEXT)"));
    EXPECT_EQ(names(conn->Columns(QStringLiteral("w"))), QStringLiteral("B,C"));

    // A table of the file, undone here, while another connection commits
    // its own table change.
    conn->BeginTrans();
    conn->Execute(QStringLiteral("CREATE TABLE Gone (A INTEGER)"));
    EXPECT_TRUE(conn->TableExists(QStringLiteral("Gone")));
    conn->RollbackTrans();
    db.Open()->Execute(QStringLiteral("CREATE TABLE Other (A INTEGER)"));
    EXPECT_FALSE(conn->TableExists(QStringLiteral("Gone")));
    EXPECT_TRUE(conn->TableExists(QStringLiteral("Other")));

    // The same undone by the statements' own texts.
    conn->Execute(QStringLiteral("BEGIN"));
    conn->Execute(QStringLiteral("CREATE TABLE Raw (A INTEGER)"));
    EXPECT_TRUE(conn->TableExists(QStringLiteral("Raw")));
    conn->Execute(QStringLiteral("ROLLBACK"));
    db.Open()->Execute(QStringLiteral("CREATE TABLE Other2 (A INTEGER)"));
    EXPECT_FALSE(conn->TableExists(QStringLiteral("Raw")));

    // Undone to a savepoint, then changed again inside the same transaction.
    conn->BeginTrans();
    conn->Savepoint(QStringLiteral("s"));
    conn->Execute(QStringLiteral("CREATE TABLE Inner (A INTEGER)"));
    EXPECT_EQ(names(conn->Columns(QStringLiteral("Inner"))), QStringLiteral("A"));
    conn->RollbackToSavepoint(QStringLiteral("s"));
    conn->Execute(QStringLiteral("CREATE TABLE Inner (Z INTEGER, Y INTEGER)"));
    EXPECT_EQ(names(conn->Columns(QStringLiteral("Inner"))), QStringLiteral("Z,Y"));
    conn->CommitTrans();
    EXPECT_EQ(names(conn->Columns(QStringLiteral("Inner"))), QStringLiteral("Z,Y"));
}

TEST_F(SqliteTest, AKeptReadOfATableMadeAgainGivesTheNewColumnsWithOrWithoutRows)
{
    // A report's session table is made again with other columns between two
    // runs of one read: the kept statement is prepared again by SQLite, and
    // its columns follow, also when the new table has no rows.
    const QString read = QStringLiteral("SELECT * FROM W");
    const auto shape = [&] {
        Statement st = conn->Query(read);
        QStringList names;
        const bool row = st.Next();
        for (int i = 0; i < st.ColumnCount(); ++i)
            names.append(st.Column(i).name);
        return names.join(u',') + (row ? QStringLiteral(" row") : QStringLiteral(" empty"));
    };
    conn->Execute(QStringLiteral("CREATE TEMP TABLE W (A INTEGER)"));
    conn->Execute(QStringLiteral("INSERT INTO W VALUES (1)"));
    EXPECT_EQ(shape(), QStringLiteral("A row"));
    EXPECT_EQ(shape(), QStringLiteral("A row"));
    conn->Execute(QStringLiteral("DROP TABLE W"));
    conn->Execute(QStringLiteral("CREATE TEMP TABLE W (B TEXT, C TEXT)"));
    EXPECT_EQ(shape(), QStringLiteral("B,C empty"));
    conn->Execute(QStringLiteral("INSERT INTO W VALUES ('x', 'y')"));
    EXPECT_EQ(shape(), QStringLiteral("B,C row"));
    conn->Execute(QStringLiteral("DROP TABLE W"));
    conn->Execute(QStringLiteral("CREATE TEMP TABLE W (D INTEGER)"));
    EXPECT_EQ(shape(), QStringLiteral("D empty"));
}

} // namespace

// The write-ahead log's writes are gathered and given to the file together:
// what a commit wrote is in the log when the commit returns (another
// connection reads it, a copy of the files taken then recovers it),
// transactions larger than one gathered write and ones that spilled pages
// to the log before they were undone included.
TEST_F(SqliteTest, EveryCommitIsInTheLogWhenItReturns)
{
    conn->Execute(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    conn->Execute(QStringLiteral("PRAGMA cache_size = 20"));   // large transactions spill pages to the log
    conn->Execute(QStringLiteral("CREATE TABLE W (ID INTEGER PRIMARY KEY, V TEXT)"));
    conn->Execute(QStringLiteral("CREATE INDEX W_V ON W (V)"));
    auto reader = db.Open();
    int id = 0;
    const auto insert = [&](int rows, int width) {
        for (int r = 0; r < rows; ++r) {
            ++id;
            conn->Execute(QStringLiteral("INSERT INTO W VALUES (?, ?)"),
                          {Variant(id), Variant(QString(width, QChar(u'a' + id % 26)) + QString::number(id))});
        }
    };
    const QString path = db.Descriptor().database;
    const auto recovered = [&] {
        // The database and its log as they are now, opened as another set.
        const QString copy = path + QStringLiteral(".copy");
        for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
            QFile::remove(copy + suffix);
            EXPECT_TRUE(QFile::copy(path + suffix, copy + suffix));
        }
        QFile::remove(copy + QStringLiteral("-shm"));
        ConnectionDescriptor d = db.Descriptor();
        d.database = copy;
        const int rows = Connection::Open(d)->QueryValue(QStringLiteral("SELECT COUNT(*) FROM W")).ToInt();
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(copy + suffix);
        return rows;
    };
    // FULL syncs the log at every commit; NORMAL does not, so nothing but
    // the commit's own write hands the gathered frames to the file.
    for (const char* synchronous : {"FULL", "NORMAL"}) {
        conn->Execute(QStringLiteral("PRAGMA synchronous = %1").arg(QLatin1String(synchronous)));
        for (int t = 0; t < 40; ++t) {
            conn->BeginTrans();
            insert(10, 300);
            conn->CommitTrans();
            ASSERT_EQ(reader->QueryValue(QStringLiteral("SELECT COUNT(*) FROM W")).ToInt(), id)
                << synchronous << ", after commit " << t;
        }
        EXPECT_EQ(recovered(), id) << synchronous;
    }
    conn->Execute(QStringLiteral("PRAGMA synchronous = FULL"));
    // Spilled, then undone: nothing of it is read.
    const int kept = id;
    conn->BeginTrans();
    insert(2000, 600);
    conn->RollbackTrans();
    id = kept;
    EXPECT_EQ(reader->QueryValue(QStringLiteral("SELECT COUNT(*) FROM W")).ToInt(), kept);
    // One commit of several megabytes, then small ones after it.
    conn->BeginTrans();
    insert(3000, 900);
    conn->CommitTrans();
    conn->Execute(QStringLiteral("INSERT INTO W VALUES (?, 'last')"), {Variant(++id)});
    EXPECT_EQ(reader->QueryValue(QStringLiteral("SELECT COUNT(*) FROM W")).ToInt(), id);
    EXPECT_EQ(reader->QueryValue(QStringLiteral("SELECT V FROM W WHERE ID = ?"), {Variant(kept + 1)}).ToString(),
              QString(900, QChar(u'a' + (kept + 1) % 26)) + QString::number(kept + 1));
    EXPECT_EQ(recovered(), id);
    EXPECT_EQ(conn->QueryValue(QStringLiteral("PRAGMA integrity_check")).ToString(), QStringLiteral("ok"));
    // The log copied into the database and started again.
    conn->Execute(QStringLiteral("PRAGMA wal_checkpoint(RESTART)"));
    insert(5, 10);
    EXPECT_EQ(reader->QueryValue(QStringLiteral("SELECT COUNT(*) FROM W")).ToInt(), id);
    EXPECT_EQ(recovered(), id);
}

// A parameter bound to a value equal to its last one keeps its binding;
// any other value, and any value after the bindings were cleared or in a
// statement taken again from the pool, is bound anew. Each run reads what
// SQLite holds: the type and the literal of the value.
TEST_F(SqliteTest, AParameterBoundAgainHoldsExactlyTheValueGiven)
{
    const QString sql = QStringLiteral("SELECT typeof(?1) || ':' || quote(?1)");
    const DateTime noon = DateTime::FromParts(QDate(2024, 2, 29), QTime(12, 0));
    const struct {
        Variant value;
        const char* held;
    } cases[] = {
        {Variant(QStringLiteral("abc")), "text:'abc'"},
        {Variant(QString::fromUtf8("ab") + QStringLiteral("c")), "text:'abc'"},   // an equal text of its own
        {Variant(QStringLiteral("abd")), "text:'abd'"},
        {Variant(QStringLiteral("abdef")), "text:'abdef'"},
        {Variant(QStringLiteral("ab")), "text:'ab'"},
        {Variant(QString::fromUtf8("张三")), "text:'张三'"},
        {Variant(QString::fromUtf8("张四")), "text:'张四'"},
        {Variant(QString()), "text:''"},
        {Variant(1), "integer:1"},
        {Variant(true), "integer:1"},
        {Variant(false), "integer:0"},
        {Variant(0), "integer:0"},
        {Variant(static_cast<long long>(1) << 40), "integer:1099511627776"},
        {Variant(1.0), "real:1.0"},
        {Variant(Currency::FromInteger(1)), "real:1.0"},
        {Variant(-0.0), "real:0.0"},
        {Variant(1.5), "real:1.5"},
        {Variant(QStringLiteral("1.5")), "text:'1.5'"},
        {Variant(1), "integer:1"},
        {Variant(QStringLiteral("1")), "text:'1'"},
        {Variant::Null(), "null:NULL"},
        {Variant(), "null:NULL"},
        {Variant(QStringLiteral("1")), "text:'1'"},
        {Variant(noon), "text:'2024-02-29 12:00:00'"},
        {Variant(noon), "text:'2024-02-29 12:00:00'"},
        {Variant(DateTime::FromParts(QDate(2024, 2, 29), QTime(12, 0, 0, 5))), "text:'2024-02-29 12:00:00.005'"},
        {Variant(QStringLiteral("2024-02-29 12:00:00.005")), "text:'2024-02-29 12:00:00.005'"},
        {Variant(QByteArray("ab")), "blob:X'6162'"},
        {Variant(QByteArray("ab")), "blob:X'6162'"},
        {Variant(QStringLiteral("ab")), "text:'ab'"},
    };
    {
        Statement st = conn->Prepare(sql);
        const auto held = [&st] {
            st.Reset();
            EXPECT_TRUE(st.Next());
            return st.Value(0).ToString().toStdString();
        };
        for (const auto& c : cases) {
            st.Bind(1, c.value);
            EXPECT_EQ(held(), c.held) << c.held;
        }
        // Cleared, the parameter is NULL, and the value it held before is
        // bound again, not taken for the one it still holds.
        st.ClearBindings();
        EXPECT_EQ(held(), "null:NULL");
        st.Bind(1, Variant(QStringLiteral("ab")));
        EXPECT_EQ(held(), "text:'ab'");
        st.ClearBindings();
        st.Bind(1, Variant(7));
        EXPECT_EQ(held(), "integer:7");
    }
    // The same text prepared again takes the statement from the pool,
    // whose bindings were cleared when it went there.
    Statement again = conn->Prepare(sql);
    again.Bind(1, Variant(7));
    again.Reset();
    ASSERT_TRUE(again.Next());
    EXPECT_EQ(again.Value(0).ToString(), QStringLiteral("integer:7"));
}
