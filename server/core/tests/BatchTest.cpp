// SQL batches on the session's connection and the greatest value of a
// column, on both backends.

#include "ServicesFixture.h"

using namespace servertest;
using platform::remote::FailureChannel;

namespace {

class Batches : public BackendTest {};

TEST_P(Batches, TemporaryTablesLastForTheSessionAndItsProviders)
{
    auto m = server->Module();
    m->ExecuteBatch(QStringLiteral("CREATE TABLE #TSum (ID int, Code nvarchar(10), Amount numeric(19,6))\n"
                                   "INSERT INTO #TSum (ID, Code, Amount) VALUES (1, 'A', 10.25)"));
    m->ExecuteBatch(QStringLiteral("DECLARE @n int\n"
                                   "SELECT @n = MAX(ID) FROM #tsum\n"
                                   "IF @n = 1 INSERT INTO #TSUM (ID, Code, Amount) SELECT @n + 1, 'B', Amount * 2 FROM #TSum\n"
                                   "ELSE DELETE FROM #TSum"));
    const platform::DataPacket packet = m->PubPacket(QStringLiteral("SELECT ID, Code, Amount FROM #TSum ORDER BY ID"));
    ASSERT_EQ(packet.rows.size(), 2u);
    EXPECT_EQ(packet.rows[1].Value(0).ToInt(), 2);
    EXPECT_EQ(packet.rows[1].Value(1).ToString(), QStringLiteral("B"));
    EXPECT_DOUBLE_EQ(packet.rows[1].Value(2).ToDouble(), 20.5);
    // Another session does not see them.
    auto other = server->Module();
    EXPECT_THROW(other->PubPacket(QStringLiteral("SELECT * FROM #TSum")), platform::Error);
}

TEST_P(Batches, FailureIsTheLastErrorUntilTheNextBatchRuns)
{
    ServicesServer& s = *server;
    CallOutcome o = s.Call("ExecuteBatch", {Variant("INSERT INTO T0100025 (EmpID, EmpCode) VALUES (1, 'E1')\n"
                                                    "INSERT INTO T0100025 (EmpID, EmpCode) VALUES (1, 'E1')")});
    EXPECT_EQ(o.channel, FailureChannel::LastError);
    EXPECT_FALSE(o.message.isEmpty());
    const QString failure = o.message;
    EXPECT_EQ(s.LastError(), failure);
    // What ran before the failure stays (no transaction of the client).
    EXPECT_EQ(s.Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0100025")).ToInt(), 1);

    // An empty text runs nothing and keeps the error.
    o = s.Call("ExecuteBatch", {Variant("  \n")});
    EXPECT_EQ(o.channel, std::nullopt);
    EXPECT_EQ(s.LastError(), failure);

    o = s.Call("ExecuteBatch", {Variant("UPDATE T0100025 SET EmpName = '甲' WHERE EmpID = 1")});
    EXPECT_EQ(o.channel, std::nullopt);
    EXPECT_EQ(s.LastError(), QString());
    EXPECT_EQ(s.Db().Value(QStringLiteral("SELECT EmpName FROM T0100025")).ToString(), QStringLiteral("甲"));

    // Inside the client's transaction the batch's work goes with it.
    s.Call("BeginTrans", {});
    s.Call("ExecuteBatch", {Variant("DELETE FROM T0100025")});
    s.Call("RollbackTrans", {});
    EXPECT_EQ(s.Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0100025")).ToInt(), 1);
}

TEST_P(Batches, AReadTransactionKeepsOneViewWhileAnotherSessionCommits)
{
    ServicesServer& s = *server;
    s.Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode) VALUES (1, 'E1')"));
    auto reader = s.Module();
    auto writer = s.Module();
    reader->BeginReadTrans();
    reader->ExecuteBatch(QStringLiteral("SELECT COUNT(*) AS N INTO #TFirst FROM T0100025"));
    // The other session writes between the reader's statements: no lock
    // stops it (on SQLite too).
    writer->BeginTrans();
    writer->ExecuteBatch(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode) VALUES (2, 'E2')"));
    writer->CommitTrans();
    reader->ExecuteBatch(QStringLiteral("SELECT COUNT(*) AS N INTO #TSecond FROM T0100025"));
    const auto count = [&](const char* sql) { return reader->PubPacket(QString::fromLatin1(sql)).rows[0].Value(0).ToInt(); };
    EXPECT_EQ(count("SELECT N FROM #TFirst"), 1);
    EXPECT_EQ(count("SELECT N FROM #TSecond"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T0100025"), 1);
    // A write transaction inside it is refused; the read one stays open.
    EXPECT_THROW(reader->BeginTrans(), platform::SqlError);
    EXPECT_EQ(reader->TransDepth(), 1);
    reader->CommitTrans();
    EXPECT_EQ(count("SELECT COUNT(*) FROM T0100025"), 2);

    // Through the interface: the refusal is the call's error.
    EXPECT_EQ(s.Call("BeginReadTrans", {}).channel, std::nullopt);
    const CallOutcome o = s.Call("BeginTrans", {});
    EXPECT_NE(o.channel, std::nullopt);
    EXPECT_TRUE(o.message.contains(QStringLiteral("只读事务"))) << o.message.toStdString();
    EXPECT_EQ(s.Call("RollbackTrans", {}).channel, std::nullopt);
    EXPECT_EQ(s.Call("BeginTrans", {}).channel, std::nullopt);
    EXPECT_EQ(s.Call("CommitTrans", {}).channel, std::nullopt);
}

TEST_P(Batches, TheSessionsTemporaryTablesFollowARollback)
{
    auto m = server->Module();
    m->ExecuteBatch(QStringLiteral("CREATE TABLE #TKeep (ID int, Code nvarchar(10))\n"
                                   "INSERT INTO #TKeep (ID, Code) VALUES (1, 'A')"));
    for (const bool read : {false, true}) {
        SCOPED_TRACE(read ? "read transaction" : "write transaction");
        read ? m->BeginReadTrans() : m->BeginTrans();
        m->ExecuteBatch(QStringLiteral("CREATE TABLE #TNew (ID int)"));
        // Altered (the type a later SELECT INTO copies), or dropped.
        m->ExecuteBatch(read ? QStringLiteral("DROP TABLE #TKeep")
                             : QStringLiteral("ALTER TABLE #TKeep ALTER COLUMN Code nvarchar(40)"));
        m->RollbackTrans();
        // #TKeep is known again with the column as it was; #TNew is unknown
        // and can be made again with other columns.
        m->ExecuteBatch(QStringLiteral("SELECT ID, Code INTO #TCopy FROM #TKeep\n"
                                       "CREATE TABLE #TNew (Code nvarchar(5))\n"
                                       "INSERT INTO #TNew (Code) SELECT Code FROM #TCopy"));
        const auto code = m->AccountSetConnection()->Types().Column(u"#TCopy", u"Code");
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(code->size, 10);
        EXPECT_EQ(m->PubPacket(QStringLiteral("SELECT Code FROM #TNew")).rows[0].Value(0).ToString(), QStringLiteral("A"));
        m->ExecuteBatch(QStringLiteral("DROP TABLE #TCopy\nDROP TABLE #TNew"));
    }
}

// Inside a transaction a failing batch is undone whole, the statements
// before the failing one too, and the transaction goes on as it stood
// before the batch: the session's temporary tables as they were (one the
// batch dropped is there with its rows, one it made is unknown), and on
// PostgreSQL the transaction is not left failed.
TEST_P(Batches, ABatchFailingInsideATransactionIsUndoneWhole)
{
    ServicesServer& s = *server;
    auto m = server->Module();
    platform::sql::Connection& c = *m->AccountSetConnection();
    const auto employees = [&] { return c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0100025")).ToInt(); };
    m->ExecuteBatch(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode) VALUES (1, 'E1')\n"
                                   "CREATE TABLE #TKeep (ID int)\n"
                                   "INSERT INTO #TKeep (ID) VALUES (1)"));
    const QStringList writes{QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode) VALUES (3, 'E3')"),
                             QStringLiteral("DROP TABLE #TKeep"), QStringLiteral("CREATE TABLE #TNew (ID int)"),
                             QStringLiteral("INSERT INTO #TNew (ID) VALUES (1)")};
    const QString failing = QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode) VALUES (1, 'E1')");
    for (const bool read : {false, true})
        for (const qsizetype at : {qsizetype(0), qsizetype(2), writes.size()}) {
            SCOPED_TRACE(QStringLiteral("%1 transaction, failing statement %2").arg(read ? "read" : "write").arg(at + 1).toStdString());
            read ? m->BeginReadTrans() : m->BeginTrans();
            m->ExecuteBatch(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode) VALUES (2, 'E2')"));
            QStringList batch = writes;
            batch.insert(at, failing);
            EXPECT_THROW(m->ExecuteBatch(batch.join(u'\n')), platform::SqlError);
            EXPECT_EQ(employees(), 2);
            EXPECT_FALSE(c.Types().Column(u"#TNew", u"ID").has_value());
            // #TKeep has its row again; #TNew can be made with other columns.
            m->ExecuteBatch(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode) SELECT 100 + ID, 'K' FROM #TKeep\n"
                                           "CREATE TABLE #TNew (Code nvarchar(5))\n"
                                           "DROP TABLE #TNew"));
            m->CommitTrans();
            EXPECT_EQ(s.Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0100025 WHERE EmpID IN (1, 2, 101)")).ToInt(), 3);
            EXPECT_EQ(s.Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0100025")).ToInt(), 3);
            m->ExecuteBatch(QStringLiteral("DELETE FROM T0100025 WHERE EmpID > 1"));
        }
}

TEST_P(Batches, TextsReachingOutsideTheAccountSetAreRefused)
{
    ServicesServer& s = *server;
    struct Case {
        const char* batch;
        const char* message;   // part of the refusal
    };
    const std::vector<Case> cases{
        {"ATTACH DATABASE '/tmp/other.db' AS other", "不能附加或分离其他数据库"},
        {"DETACH DATABASE other", "不能附加或分离其他数据库"},
        {"COPY T0010010 TO '/tmp/users.txt'", "COPY"},
        {"COPY T0010010 FROM PROGRAM 'id'", "COPY"},
        {"PRAGMA writable_schema = 1", "PRAGMA"},
        {"SELECT load_extension('/tmp/x.so')", "load_extension"},
        {"SELECT readfile('/etc/passwd')", "readfile"},
        {"DECLARE @t nvarchar(100)\nSELECT @t = pg_read_file('/etc/passwd')", "pg_read_file"},
        {"SELECT lo_import('/etc/passwd')", "lo_import"},
        {"SELECT * FROM dblink('dbname=postgres', 'SELECT 1') AS t(x int)", "dblink"},
        {"SELECT query_to_xml('SELECT 1', true, true, '')", "query_to_xml"},
        {"DELETE FROM T0010010 WHERE UserID IN (SELECT [pg_ls_dir]('.'))", "pg_ls_dir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.batch);
        const CallOutcome o = s.Call("ExecuteBatch", {Variant(QString::fromUtf8(c.batch))});
        EXPECT_EQ(o.channel, FailureChannel::LastError);
        EXPECT_TRUE(o.message.contains(QString::fromUtf8(c.message))) << o.message.toStdString();
        EXPECT_EQ(s.LastError(), o.message);
    }
    EXPECT_EQ(s.Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0010010")).ToInt(), 1);
    // The words themselves are names like any other.
    const CallOutcome o = s.Call("ExecuteBatch", {Variant("CREATE TABLE #Attach (Copy int, Pragma int)\n"
                                                          "INSERT INTO #Attach (Copy, Pragma) VALUES (1, 2)")});
    EXPECT_EQ(o.channel, std::nullopt) << o.message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, Batches, ::testing::Values(Backend::SQLite, Backend::PostgreSQL), BackendName);

class FieldMaxValue : public BackendTest {
protected:
    Variant Max(const char* table, const char* field, const char* where = "")
    {
        const CallOutcome o = server->Call("GetFieldMaxValue", {Variant(table), Variant(field), Variant(QString::fromUtf8(where))});
        EXPECT_EQ(o.channel, std::nullopt) << o.message.toStdString();
        return o.result;
    }
};

TEST_P(FieldMaxValue, ByColumnType)
{
    ServicesServer& s = *server;
    // Empty tables give the integer 0 whatever the column.
    EXPECT_EQ(Max("T0100025", "EmpID"), Variant(0));
    EXPECT_EQ(Max("T0100025", "EmpCode").Type(), platform::VariantType::Integer);
    EXPECT_EQ(Max("T0610500", "StartTime"), Variant(0));

    s.Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (3, 'E3', NULL)"));
    s.Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (12, 'E12', '王五')"));
    s.Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (7, 'E7', NULL)"));
    s.Db().Execute(QStringLiteral("INSERT INTO T0610500 (CalID, CalStatus, StartTime) VALUES (1, 'Y', '20130105 08:30:00')"));
    s.Db().Execute(QStringLiteral("INSERT INTO T0610500 (CalID, CalStatus, StartTime) VALUES (2, 'N', '20130210')"));
    s.Db().Execute(QStringLiteral("UPDATE T0010010 SET MAXDOCTOTAL = 5000.5"));

    const Variant id = Max("t0100025", "empid");
    EXPECT_EQ(id.Type(), platform::VariantType::Integer);
    EXPECT_EQ(id, Variant(12));
    EXPECT_EQ(Max("T0100025", "EmpID", "EmpID < 12"), Variant(7));
    EXPECT_EQ(Max("T0100025", "EmpID", "EmpCode IN (SELECT EmpCode FROM T0100025 WHERE EmpName IS NULL) -- only unnamed"),
              Variant(7));
    const Variant code = Max("T0100025", "EmpCode");
    EXPECT_EQ(code.Type(), platform::VariantType::String);
    EXPECT_EQ(code, Variant(QStringLiteral("E7")));
    EXPECT_EQ(Max("T0100025", "EmpName"), Variant(QStringLiteral("王五")));
    EXPECT_EQ(Max("T0100025", "EmpName", "EmpID = 3"), Variant(QString()));
    const Variant start = Max("T0610500", "StartTime");
    EXPECT_EQ(start.Type(), platform::VariantType::DateTime);
    EXPECT_EQ(start.ToDateTime().ToQDateTime(), QDateTime(QDate(2013, 2, 10), QTime(0, 0)));
    EXPECT_DOUBLE_EQ(Max("T0010010", "MAXDOCTOTAL").ToDouble(), 5000.5);
    EXPECT_EQ(s.LastError(), QString());
}

TEST_P(FieldMaxValue, NamesMustBeTheSchemasAndTheConditionOneCondition)
{
    ServicesServer& s = *server;
    s.Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode) VALUES (3, 'E3')"));
    struct Case {
        const char* table;
        const char* field;
        const char* where;
        const char* message;   // part of the last error
    };
    const std::vector<Case> cases{
        {"NoSuchTable", "ID", "", "NoSuchTable"},
        {"#T0100025", "EmpID", "", "没有数据表"},
        {"T0100025; DELETE FROM T0010010", "EmpID", "", "没有数据表"},
        {"T0100025", "EmpID FROM T0010010 --", "", "没有字段"},
        {"T0100025", "NoSuchField", "", "NoSuchField"},
        {"T0100025", "EmpID", "1 = 1; DELETE FROM T0010010", "分号"},
        {"T0100025", "EmpID", "1 = 1) UNION SELECT UserGroup FROM T0010010 WHERE (1 = 1", "括号"},
        {"T0100025", "EmpID", "EmpID > (SELECT 1", "括号"},
        {"T0100025", "EmpID", "pg_read_file('/etc/passwd') <> ''", "pg_read_file"},
        {"T0100025", "EmpID", "EmpID = ?", "参数"},
        {"T0100025", "EmpID", "NoSuchColumn = 1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " / " + c.field + " / " + c.where);
        const CallOutcome o = s.Call("GetFieldMaxValue", {Variant(c.table), Variant(c.field), Variant(c.where)});
        EXPECT_EQ(o.channel, std::nullopt);
        EXPECT_EQ(o.result, Variant(-1));
        const QString lastError = s.LastError();
        EXPECT_FALSE(lastError.isEmpty());
        EXPECT_TRUE(lastError.contains(QString::fromUtf8(c.message))) << lastError.toStdString();
    }
    EXPECT_EQ(s.Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0010010")).ToInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, FieldMaxValue, ::testing::Values(Backend::SQLite, Backend::PostgreSQL), BackendName);

} // namespace
