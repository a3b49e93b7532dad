// A hostile client and an unlucky administrator against the server over
// loopback: account-set switching, secrets, runaway statements, idle client
// transactions, the account-set list changing under a running server,
// password guessing and the failure channels.

#include "ServerFixture.h"

#include "platform/data/DataPacket.h"

#include <QFileInfo>

#include <algorithm>

using namespace servertest;
using namespace std::chrono_literals;
using platform::remote::ClientConnection;
using platform::remote::FailureChannel;
using platform::remote::RemoteError;

namespace {

// Runs each test once per backend against a new fixture with the account set demo and the user 张三.
// The server isn't started here: a test first adds its sets or changes its limits and then calls
// StartServer itself.
class Hardening : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        // Must come before the fixture is made. After a skip in SetUp the test body isn't run, so
        // the empty f is never used.
        if (GetParam() == Backend::PostgreSQL && PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        f = std::make_unique<ServerFixture>(GetParam());
        f->AddAccountSet(QStringLiteral("demo"));
        f->AddUser(QStringLiteral("demo"), QStringLiteral("U01"), QStringLiteral("张三"), Variant("secret"));
    }
    // Direct access to the database of an account set, past the server and its checks. The tests
    // use it to prepare rows and to see what a client's call really left behind.
    AccountSetDb& Db(const char* set = "demo") { return f->Set(QLatin1String(set)); }
    // Every call opens another connection with its own session. The result is checked with EXPECT
    // because ASSERT can't be used in a function that returns a value.
    std::unique_ptr<ClientConnection> LoggedIn()
    {
        auto client = f->Connect();
        EXPECT_EQ(f->Login(*client, QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("demo")), 0);
        return client;
    }
    // Turns a refusal into its message and success into an empty string. Only RemoteError is
    // caught; an exception of another type passes through and fails the test.
    static QString Failure(ClientConnection& client, const QString& method, VariantArray args = {})
    {
        try {
            client.Call(method, args);
        } catch (const RemoteError& e) {
            return e.Message();
        }
        return {};
    }
    static qint64 Employees(AccountSetDb& db, int id)
    {
        return db.Value(QStringLiteral("SELECT COUNT(*) FROM T0100025 WHERE EmpID = ?"), {Variant(id)}).ToInt64();
    }
    // Goes through the client, so the row belongs to that session's current set and open
    // transaction. Both %1 marks are filled from the one argument: id 7 gives EmpID 7 and EmpCode
    // 'E7'. A failed insert throws.
    static void AddEmployee(ClientConnection& client, int id)
    {
        client.Call(QStringLiteral("ExecuteBatch"),
                    {Variant(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, DeptID) VALUES (%1, 'E%1', 0)").arg(id))});
    }

    // Held by pointer because the backend comes from GetParam and a skipped case makes no fixture
    // at all.
    std::unique_ptr<ServerFixture> f;
};

TEST_P(Hardening, RefusedSwitchKeepsTheSessionOnItsSet)
{
    f->AddAccountSet(QStringLiteral("second"));
    // The password differs from the one 张三 logs in with, and the switch to this set at the end is
    // still expected to work, so a switch rests on the user being known there and not on the
    // password.
    f->AddUser(QStringLiteral("second"), QStringLiteral("U01"), QStringLiteral("张三"), Variant("other"));
    f->AddAccountSet(QStringLiteral("stranger"));   // 张三 is no user of it
    f->AddAccountSet(QStringLiteral("frozen"), false);
    // The user and password are valid in the frozen set, which leaves its frozen state as the only
    // ground for refusing the switch.
    f->AddUser(QStringLiteral("frozen"), QStringLiteral("U01"), QStringLiteral("张三"), Variant("secret"));
    f->StartServer();
    auto client = LoggedIn();
    client->Call(QStringLiteral("BeginTrans"));
    AddEmployee(*client, 1);

    // The ids grow by one per refused switch: 11, 12, 13. As the largest id must equal the one
    // just inserted, a session that had moved to another set or lost its transaction would return
    // a different number.
    int id = 10;
    for (const QString& target :
         {f->DBName(QStringLiteral("stranger")), f->DBName(QStringLiteral("frozen")), QStringLiteral("nosuchset")}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_FALSE(Failure(*client, QStringLiteral("SetDB"), {Variant(target)}).isEmpty());
        // Reads and writes stay on the old set, inside the open transaction.
        AddEmployee(*client, ++id);
        EXPECT_EQ(client->Call(QStringLiteral("GetFieldMaxValue"),
                               {Variant("T0100025"), Variant("EmpID"), Variant(QString())})
                      .ToInt(),
                  id);
    }
    client->Call(QStringLiteral("CommitTrans"));
    // Row 1 and the three from the loop, all in one commit. A transaction ended by a refused
    // switch would have lost some of them.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0100025")).ToInt(), 4);
    for (const char* other : {"stranger", "frozen"})
        EXPECT_EQ(Db(other).Value(QStringLiteral("SELECT COUNT(*) FROM T0100025")).ToInt(), 0) << other;

    // A set whose database has gone: the switch fails and the session goes on.
    if (GetParam() == Backend::SQLite) {
        f->AddAccountSet(QStringLiteral("gone"));
        f->AddUser(QStringLiteral("gone"), QStringLiteral("U01"), QStringLiteral("张三"), Variant("secret"));
        const QString file = QDir(f->settings.DataPath).filePath(QStringLiteral("gone.db"));
        // The fixture lets go of the set before its file is removed. Its entry in the server's
        // list of account sets stays, so the switch isn't refused for an unknown name but has to
        // cope with the missing database.
        f->sets.erase(QStringLiteral("gone"));
        ASSERT_TRUE(QFile::remove(file));
        EXPECT_FALSE(Failure(*client, QStringLiteral("SetDB"), {Variant("gone")}).isEmpty());
        // SQLite by default creates a missing database file when it opens one, which would turn a
        // lost set into an empty one.
        EXPECT_FALSE(QFileInfo::exists(file)) << "opening a set created its database";
        AddEmployee(*client, 30);
        EXPECT_EQ(Employees(Db(), 30), 1);
    }

    // An allowed switch moves reads and writes.
    client->Call(QStringLiteral("SetDB"), {Variant(f->DBName(QStringLiteral("second")))});
    AddEmployee(*client, 40);
    EXPECT_EQ(Employees(Db("second"), 40), 1);
    EXPECT_EQ(Employees(Db(), 40), 0);
}

TEST_P(Hardening, PasswordHashesAreClosedToClientSql)
{
    f->AddUser(QStringLiteral("demo"), QStringLiteral("U02"), QStringLiteral("李四"), Variant("pw"));
    f->StartServer();
    auto client = LoggedIn();
    // Read past the server, so this is the real stored value that must not turn up in anything a
    // client receives.
    const QString hash = Db().Value(QStringLiteral("SELECT Password FROM T0010010 WHERE UserID = 'U01'")).ToString();
    // The comparisons below would prove nothing with an empty text.
    ASSERT_FALSE(hash.isEmpty());

    // A batch copying the hashes into a readable column copies nothing.
    const QStringList batches{
        QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, DeptID) SELECT 900, Password, 0 FROM T0010010 WHERE UserID = 'U01'"),
        QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, DeptID) SELECT 901, UserID, 0 FROM T0010010 U "
                       "WHERE U.Password LIKE '%' AND UserID = 'U01'"),
        QStringLiteral("SELECT * INTO #copy FROM T0010010"),
    };
    // The outcome of each batch is ignored on purpose: a backend may refuse it or run it with the
    // column read as NULL. What counts is what the table holds afterwards.
    for (const QString& batch : batches) {
        SCOPED_TRACE(batch.toStdString());
        (void)Failure(*client, QStringLiteral("ExecuteBatch"), {Variant(batch)});
    }
    // With the column read as NULL, the first batch may still add row 900 with an empty code,
    // which the last condition leaves out. The second adds no row, because NULL LIKE '%' is not
    // true.
    const QString copied =
        Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0100025 WHERE EmpID IN (900, 901) AND EmpCode IS NOT NULL")).ToString();
    EXPECT_EQ(copied, QStringLiteral("0"));
    // The temporary copy, where the backend made one, holds no hash either.
    const QString fromCopy = client->Call(QStringLiteral("GetFieldMaxValue"),
                                          {Variant("T0100025"), Variant("EmpCode"), Variant(QString())})
                                 .ToString();
    EXPECT_FALSE(fromCopy.contains(hash));

    // The column maximum, directly and as a guessing oracle in its condition.
    const Variant max = [&] {
        // A refusal becomes a null value, so both a refused call and one that returns nothing
        // useful pass the checks below.
        try {
            return client->Call(QStringLiteral("GetFieldMaxValue"), {Variant("T0010010"), Variant("Password"), Variant(QString())});
        } catch (const RemoteError&) {
            return Variant();
        }
    }();
    EXPECT_FALSE(max.ToString().contains(QStringLiteral("$"))) << max.ToString().toStdString();
    EXPECT_NE(max.ToString(), hash);
    // Both users have a password, so a condition that saw the real column would give the larger
    // id, U02. The call isn't wrapped in a try: it must answer without throwing.
    const Variant oracle = client->Call(QStringLiteral("GetFieldMaxValue"),
                                        {Variant("T0010010"), Variant("UserID"), Variant(QStringLiteral("Password IS NOT NULL"))});
    EXPECT_NE(oracle.ToString(), QStringLiteral("U02"));

    // Report SQL around a provider, with a UNION reaching for the hashes.
    auto m = std::make_unique<TZarnServiceNWA>(*f->core, platform::remote::PeerInfo{QHostAddress::LocalHost, 1});
    // The service object is used in-process here, without a connection, and needs its own log-in
    // before it runs a report.
    ASSERT_EQ(m->LoginUser(QStringLiteral("张三"), QStringLiteral("secret"), f->DBName(QStringLiteral("demo")), ClientTag,
                           {}, {}, {}, {}),
              0);
    // The first statement names the column in a UNION; the second reaches it through a star in a
    // subquery, where the inner SELECT doesn't mention it by name.
    for (const char* sql : {"SELECT DBVer AS N FROM (#SQLText#) TS UNION SELECT Password FROM T0010010",
                            "SELECT X.Password AS N FROM (#SQLText#) TS, (SELECT * FROM T0010010) X"}) {
        SCOPED_TRACE(sql);
        const QString xml = m->GetReportData(QString::fromUtf8(sql), QStringLiteral("QX_DBVersion"), QString());
        EXPECT_FALSE(xml.contains(hash));
        // SQLite runs it with the column read as NULL; PostgreSQL refuses it.
        EXPECT_EQ(xml.isEmpty(), GetParam() == Backend::PostgreSQL);
    }

    // The server's own statements still read them: log-in and the password change.
    auto other = f->Connect();
    // A wrong password must be told from a right one, which is possible only if the server still
    // compares with the real hash.
    EXPECT_EQ(f->Login(*other, QStringLiteral("李四"), QStringLiteral("wrong"), QStringLiteral("demo")),
              TZarnServiceNWA::LoginWrongPassword);
    EXPECT_EQ(f->Login(*other, QStringLiteral("李四"), QStringLiteral("pw"), QStringLiteral("demo")), 0);
    EXPECT_EQ(other->Call(QStringLiteral("Modifyps"), {Variant("pw"), Variant("pw2")}).ToInt(), 0);
    // Changing from pw2 works only if the change just before was really stored.
    EXPECT_EQ(other->Call(QStringLiteral("Modifyps"), {Variant("pw2"), Variant("pw3")}).ToInt(), 0);
}

TEST_P(Hardening, RunawayStatementsAreCancelled)
{
    // Five copies of 200 rows make 200^5, or 320 thousand million, combinations, and the condition
    // needs a column from each copy. The statement can't finish by itself during the test, so
    // whenever it ends, something has cancelled it.
    for (int i = 1; i <= 200; ++i)
        Db().Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, DeptID) VALUES (?, ?, 0)"),
                     {Variant(i), Variant(QStringLiteral("E%1").arg(i))});
    const QString crossJoin = QStringLiteral("SELECT COUNT(*) FROM T0100025 A, T0100025 B, T0100025 C, T0100025 D, "
                                             "T0100025 E WHERE A.EmpCode + B.EmpCode <> C.EmpCode + D.EmpCode + E.EmpCode");
    f->StartServer();

    // The client goes away: its statement stops and its session ends.
    {
        auto client = LoggedIn();
        // The client gives up after 300 ms while the server is still working. The end of the block
        // then destroys the client and closes its connection.
        client->SetCallTimeout(300);
        EXPECT_THROW(client->Call(QStringLiteral("ExecuteBatch"), {Variant(crossJoin)}), platform::Error);
    }
    // The session can't end while its statement runs, so a count of zero shows that the statement
    // was stopped too.
    EXPECT_TRUE(WaitFor([&] { return f->ConnectionCount() == 0; }, 5s)) << "the statement ran on";

    // The time-out ends a statement of a client that waits.
    f->core->SetStatementTimeoutMs(300);
    {
        auto client = LoggedIn();
        const auto start = std::chrono::steady_clock::now();
        // Here the client keeps waiting, and the failure must come from the server as a message.
        EXPECT_FALSE(Failure(*client, QStringLiteral("ExecuteBatch"), {Variant(crossJoin)}).isEmpty());
        // A wide margin over the 300 ms limit, so that a slow machine doesn't fail the test; the
        // full join would take far longer.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
        // The session goes on; the server's own statements have no time-out.
        AddEmployee(*client, 500);
        EXPECT_EQ(Employees(Db(), 500), 1);
    }
    // Switched off again, so that in the next part only the stopping server can end the statement.
    f->core->SetStatementTimeoutMs(0);

    // Stopping the server cancels what runs.
    std::atomic<bool> started = false;
    // The call blocks until the server goes away, so it needs a thread of its own while this one
    // stops the server. An exception leaving the thread would end the whole program, hence the
    // catch.
    std::thread runner([&] {
        auto client = LoggedIn();
        started = true;
        try {
            client->Call(QStringLiteral("ExecuteBatch"), {Variant(crossJoin)});
        } catch (const platform::Error&) {
            // the server went away
        }
    });
    ASSERT_TRUE(WaitFor([&] { return started.load(); }));
    // The flag is set just before the call, as nothing can be set during it. The pause gives the
    // statement time to reach the server and start.
    std::this_thread::sleep_for(300ms);
    const auto start = std::chrono::steady_clock::now();
    f->StopServer();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    // Must happen before the function ends, because the thread uses the flag and the fixture by
    // reference.
    runner.join();
}

TEST_P(Hardening, IdleClientTransactionIsRolledBackAndTheSessionTold)
{
    // Set before the server starts. The pause of 800 ms below is twice this limit, which leaves
    // the server time to notice the idle session.
    f->core->SetIdleTransactionMs(400);
    f->StartServer();
    auto idle = LoggedIn();
    auto writer = LoggedIn();
    idle->Call(QStringLiteral("BeginTrans"));
    AddEmployee(*idle, 1);
    std::this_thread::sleep_for(800ms);
    // Another writer is not held up by the idle one.
    const auto start = std::chrono::steady_clock::now();
    AddEmployee(*writer, 2);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    // The writer's row is there and the idle session's is gone, so the transaction was rolled back
    // and not committed.
    EXPECT_EQ(Employees(Db(), 2), 1);
    EXPECT_EQ(Employees(Db(), 1), 0);
    // The next call of the idle session hears of it, once; the last error
    // says so without using that up.
    EXPECT_TRUE(ServerFixture::LastError(*idle).contains(QStringLiteral("回滚")));
    EXPECT_TRUE(Failure(*idle, QStringLiteral("CommitTrans")).contains(QStringLiteral("回滚")));
    // After the notice the session is usable again, outside any transaction: this row is stored
    // without a commit.
    AddEmployee(*idle, 3);
    EXPECT_EQ(Employees(Db(), 3), 1);
    // A busy transaction is left alone.
    idle->Call(QStringLiteral("BeginTrans"));
    // The four calls take 800 ms together, twice the limit, but no pause between them is longer
    // than 200 ms. The transaction survives only if the limit counts from the last call and not
    // from BeginTrans.
    for (int i = 0; i < 4; ++i) {
        std::this_thread::sleep_for(200ms);
        AddEmployee(*idle, 10 + i);
    }
    idle->Call(QStringLiteral("CommitTrans"));
    // The ids 10 to 13; the earlier rows have smaller ids and aren't counted.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0100025 WHERE EmpID >= 10")).ToInt(), 4);
}

// A writer behind another session's idle transaction waits until the server
// has rolled that back (its lock wait is the idle limit and a margin), then
// writes; it does not fail with "database is locked" meanwhile.
TEST_P(Hardening, AWriterWaitsForAnIdleTransactionInsteadOfFailing)
{
    f->core->SetIdleTransactionMs(1500);
    // The lock wait is derived from the idle limit. If it were shorter than the limit, a writer
    // could give up before the server had rolled the idle transaction back.
    EXPECT_EQ(f->core->WriterWaitMs(), 1500 + ServiceCore::WriterWaitMargin);
    f->StartServer();
    auto idle = LoggedIn();
    auto writer = LoggedIn();
    // Both sessions will update this one row, so they collide on a backend that locks single rows
    // as well as on one that locks the whole database.
    AddEmployee(*writer, 1);
    const QString update = QStringLiteral("UPDATE T0100025 SET EmpCode = '%1' WHERE EmpID = 1");
    idle->Call(QStringLiteral("BeginTrans"));
    idle->Call(QStringLiteral("ExecuteBatch"), {Variant(update.arg(QStringLiteral("IDLE")))});
    const auto start = std::chrono::steady_clock::now();
    writer->Call(QStringLiteral("ExecuteBatch"), {Variant(update.arg(QStringLiteral("WRITER")))});
    const auto waited = std::chrono::steady_clock::now() - start;
    // The bound is below the 1500 ms limit because the idle time began with the other session's
    // update, shortly before this clock was started.
    EXPECT_GE(waited, 1000ms) << "the writer did not wait for the open transaction";
    EXPECT_LT(waited, 1500ms + std::chrono::milliseconds(ServiceCore::WriterWaitMargin));
    // The writer's value stands, as the idle session's update was undone before it.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT EmpCode FROM T0100025 WHERE EmpID = 1")).ToString(), u"WRITER");
    EXPECT_TRUE(Failure(*idle, QStringLiteral("CommitTrans")).contains(QStringLiteral("回滚")));
}

// The sessions of one account set share its schema catalogue while the
// schema is unchanged; a change made elsewhere gives the next a fresh one.
TEST_P(Hardening, SessionsShareTheCatalogueUntilTheSchemaChanges)
{
    // No server runs in this test, so the list of account sets is refreshed by hand before a
    // connection string is asked for.
    f->core->RefreshAccountSets();
    // Does what a new session needs: opens its own connection and then takes part in the shared
    // catalogue. The connection is returned to the test, which keeps it open so that its catalogue
    // can be compared later.
    const auto open = [&] {
        const auto descriptor = f->core->GetConnectionString(Db().Row().DBName);
        EXPECT_TRUE(descriptor.has_value());
        auto connection = platform::sql::Connection::Open(descriptor.value());
        f->core->ShareCatalogue(*connection);
        return connection;
    };
    auto first = open();
    auto second = open();
    // Compares identity, not content: both connections must hold the same catalogue object.
    EXPECT_EQ(first->Catalogue(), second->Catalogue());
    ASSERT_TRUE(first->Catalogue()->Loaded());
    EXPECT_FALSE(first->Catalogue()->Column(u"T0100025", u"Nickname").has_value());

    // The change is made on the fixture's own connection and the core isn't told, so it has to
    // find out by itself when the next connection asks.
    Db().Execute(QStringLiteral("ALTER TABLE T0100025 ADD Nickname nvarchar(20) NULL"));
    auto third = open();
    EXPECT_NE(third->Catalogue(), first->Catalogue());
    const auto column = third->Catalogue()->Column(u"T0100025", u"Nickname");
    ASSERT_TRUE(column.has_value());
    EXPECT_EQ(column->size, 20);
    // The fresh catalogue is now the shared one. Without this check, reading the schema again for
    // every connection after a change would pass.
    EXPECT_EQ(open()->Catalogue(), third->Catalogue());
}

// The generator gives each case a readable ending, such as RunawayStatementsAreCancelled/SQLite.
// Such names may contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, Hardening, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) {
                             return std::string(backendInfo.param == Backend::SQLite ? "SQLite" : "PostgreSQL");
                         });

TEST(AccountSetList, FreezingAndDeletingWhileTheServerRunsTakeEffect)
{
    ServerFixture f;
    f.AddAccountSet(QStringLiteral("demo"));
    f.AddUser(QStringLiteral("demo"), QStringLiteral("U01"), QStringLiteral("张三"), Variant("secret"));
    f.AddAccountSet(QStringLiteral("other"));
    f.AddUser(QStringLiteral("other"), QStringLiteral("U01"), QStringLiteral("张三"), Variant("secret"));
    f.core->LoadSystemData();
    f.StartServer();
    auto client = f.Connect();
    ASSERT_EQ(f.Login(*client, QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("demo")), 0);

    // Another process freezes a set.
    f.SystemExecute(QStringLiteral("UPDATE T0000140 SET Valid = 0 WHERE DBName = 'other'"));
    auto second = f.Connect();
    // The password is right and the set was valid when the server started, so the failure shows
    // that the list is read again at log-in.
    EXPECT_EQ(f.Login(*second, QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("other")),
              TZarnServiceNWA::LoginFailed);
    EXPECT_TRUE(ServerFixture::LastError(*second).contains(QStringLiteral("冻结")));
    // A log-in reports the frozen set by its result and the last error, while a switch throws. The
    // failure is added only when the call returns normally.
    try {
        client->Call(QStringLiteral("SetDB"), {Variant("other")});
        ADD_FAILURE() << "switched to a frozen set";
    } catch (const RemoteError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("冻结"))) << e.Message().toStdString();
    }
    f.SystemExecute(QStringLiteral("UPDATE T0000140 SET Valid = 1 WHERE DBName = 'other'"));
    // The same connection gets in once the set is valid again, with no restart and no new
    // connection.
    EXPECT_EQ(f.Login(*second, QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("other")), 0);

    // ... and deletes one: the log-in fails and leaves no empty file behind.
    f.SystemExecute(QStringLiteral("DELETE FROM T0000140 WHERE DBName = 'other'"));
    const QString file = QDir(f.settings.DataPath).filePath(QStringLiteral("other.db"));
    // The fixture gives up the set before the file is deleted, so that it no longer holds the
    // database itself.
    f.sets.erase(QStringLiteral("other"));
    ASSERT_TRUE(QFile::remove(file));
    auto third = f.Connect();
    EXPECT_EQ(f.Login(*third, QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("demo")), 0);
    // LoginUser is called directly with the plain name, as the fixture has dropped this set. The
    // log-in to demo just before shows that the connection works.
    EXPECT_EQ(Result(*third, QStringLiteral("LoginUser"),
                     {Variant("张三"), Variant("secret"), Variant("other"), Variant(ClientTag), Variant(QString()),
                      Variant(QString()), Variant(QString()), Variant(QString())})
                  .ToInt(),
              TZarnServiceNWA::LoginFailed);
    EXPECT_FALSE(QFileInfo::exists(file));
    // Registered again under the name, the set is found.
    f.AddAccountSet(QStringLiteral("other"));
    f.AddUser(QStringLiteral("other"), QStringLiteral("U01"), QStringLiteral("张三"), Variant("secret"));
    // The failed log-in on this connection doesn't stand in the way, and the set is found although
    // it was added while the server ran.
    EXPECT_EQ(f.Login(*third, QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("other")), 0);
}

TEST(LoginThrottleTest, BackOffDoublesPerNameAndAddressAndASuccessClearsIt)
{
    // A clock that moves only when the test adds to it, so the delays can be checked exactly and
    // without waiting. It starts an hour in, which puts a time point of zero in the past.
    auto now = std::chrono::steady_clock::time_point{} + 1h;
    LoginThrottle throttle([&] { return now; });
    const QString ip = QStringLiteral("10.0.0.5");
    EXPECT_EQ(throttle.Delay(QStringLiteral("张三"), ip), 0ms);
    // Each failure doubles the delay from 500 ms; after 16000 the next would be 32000 and is cut
    // to 30000, where it stays.
    const std::vector<std::chrono::milliseconds> expected{500ms, 1000ms, 2000ms, 4000ms, 8000ms, 16000ms, 30000ms, 30000ms};
    for (const auto& delay : expected) {
        EXPECT_EQ(throttle.Failed(QStringLiteral("张三"), ip), delay);
        EXPECT_EQ(throttle.Delay(QStringLiteral("张三"), ip), delay);
        // Moves exactly to the end of the delay. The next failure still gets the doubled value, so
        // waiting out a delay doesn't reset the count.
        now += delay;
    }
    EXPECT_EQ(throttle.Delay(QStringLiteral("张三"), ip), 0ms);
    EXPECT_EQ(throttle.FailureCount(), qint64(expected.size()));

    // The name is throttled from every address, and the address for every name.
    throttle.Failed(QStringLiteral("张三"), ip);
    // The ninth failure is at the cap. Each of the next two checks shares only the name or only
    // the address with it, and the third shares neither and isn't held.
    EXPECT_EQ(throttle.Delay(QStringLiteral("张三"), QStringLiteral("10.0.0.6")), 30000ms);
    EXPECT_EQ(throttle.Delay(QStringLiteral("李四"), ip), 30000ms);
    EXPECT_EQ(throttle.Delay(QStringLiteral("李四"), QStringLiteral("10.0.0.6")), 0ms);
    now += 10s;
    // Delay gives what is left and not the full step: 30 s less the 10 s that have passed.
    EXPECT_EQ(throttle.Delay(QStringLiteral("张三"), QStringLiteral("10.0.0.6")), 20000ms);

    // A success clears its name and its address.
    throttle.Succeeded(QStringLiteral("张三"), ip);
    EXPECT_EQ(throttle.Delay(QStringLiteral("张三"), ip), 0ms);
    // Back at the first step, so the success has cleared the count and not just the waiting time.
    EXPECT_EQ(throttle.Failed(QStringLiteral("张三"), ip), 500ms);
}

// Spellings the look-up finds as one user are one name to the back-off,
// from whatever address they come.
TEST(LoginThrottleTest, SpellingsOfOneNameShareItsBackOff)
{
    auto now = std::chrono::steady_clock::time_point{} + 1h;
    LoginThrottle throttle([&] { return now; });
    // Trailing blanks, capitals, full-width letters and a zero-width space at the end must all
    // count as the plain name.
    const QString spellings[] = {QStringLiteral("alice"), QStringLiteral("alice   "), QStringLiteral("ALICE"),
                                 QStringLiteral("ａｌｉｃｅ"), QStringLiteral("alice") + QChar(0x200B)};
    std::chrono::milliseconds expected = 500ms;
    int address = 1;
    for (const QString& name : spellings) {
        SCOPED_TRACE(name.toStdString());
        // Every failure comes from a new address, so only the shared name can make the delay grow:
        // 500, 1000, 2000, 4000, 8000 ms.
        const QString from = QStringLiteral("10.0.1.%1").arg(address++);
        EXPECT_EQ(throttle.Failed(name, from), expected);
        // Asked with yet another spelling and from an address without failures, so the delay can
        // come only from the name.
        EXPECT_EQ(throttle.Delay(QStringLiteral("Alice"), QStringLiteral("10.0.2.1")), expected);
        expected *= 2;
    }
    EXPECT_EQ(throttle.Delay(QStringLiteral(" alice"), QStringLiteral("10.0.2.1")), 0ms);   // another name
    EXPECT_EQ(throttle.Delay(QStringLiteral("alicé"), QStringLiteral("10.0.2.1")), 0ms);

    // Control characters are refused before anything is counted; trailing blanks go.
    for (const QString& bad : {QStringLiteral("alice") + QChar(0), QStringLiteral("ali\tce"),
                               QStringLiteral("alice") + QChar(0x85), QStringLiteral("alice") + QChar(0x7f)})
        EXPECT_FALSE(LoginThrottle::NormalisedName(bad).has_value()) << bad.toStdString();
    // Blanks are dropped at the end but kept at the start, which is why the name with a leading
    // blank had no delay above.
    EXPECT_EQ(LoginThrottle::NormalisedName(QStringLiteral("张三  ")), QStringLiteral("张三"));
    EXPECT_EQ(LoginThrottle::NormalisedName(QStringLiteral(" 张三")), QStringLiteral(" 张三"));
}

// Parallel attempts on a backing-off name, from many addresses, are
// checked one at a time, a step apart; a name without failures is not held.
TEST(LoginThrottleTest, ParallelAttemptsOnABackingOffNameTakeTurns)
{
    auto now = std::chrono::steady_clock::time_point{} + 1h;
    LoginThrottle throttle([&] { return now; });
    // Two attempts at the same moment both pass, as the name has no failure yet.
    EXPECT_EQ(throttle.Admit(QStringLiteral("bob"), QStringLiteral("10.0.3.1")), 0ms);
    EXPECT_EQ(throttle.Admit(QStringLiteral("bob"), QStringLiteral("10.0.3.2")), 0ms);
    throttle.Failed(QStringLiteral("alice"), QStringLiteral("10.0.3.1"));
    // The clock stands still, and each admitted attempt takes the next turn, one 500 ms step after
    // the last: 500, 1000, 1500, 2000 ms. Every attempt has a new address, so the turns belong to
    // the name.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(throttle.Admit(QStringLiteral("alice"), QStringLiteral("10.0.4.%1").arg(i)), 500ms * (i + 1));
    // One connection after another waits no more than before.
    now += 3s;
    throttle.Failed(QStringLiteral("carol"), QStringLiteral("10.0.5.1"));
    now += 500ms;
    // The attempt arrives just as its delay ends and is let in at once. The turn it takes must not
    // be added to the delay of the failure that follows, which is the plain second step of 1000
    // ms.
    EXPECT_EQ(throttle.Admit(QStringLiteral("carol"), QStringLiteral("10.0.5.1")), 0ms);
    EXPECT_EQ(throttle.Failed(QStringLiteral("carol"), QStringLiteral("10.0.5.1")), 1000ms);
    now += 1000ms;
    EXPECT_EQ(throttle.Admit(QStringLiteral("carol"), QStringLiteral("10.0.5.1")), 0ms);
}

TEST(LoginThrottleTest, ANameWithAControlCharacterIsRefusedAndTrailingBlanksLogIn)
{
    ServerFixture f;
    f.AddAccountSet(QStringLiteral("demo"));
    f.AddUser(QStringLiteral("demo"), QStringLiteral("U01"), QStringLiteral("张三"), Variant("secret"));
    f.StartServer();
    auto client = f.Connect();
    EXPECT_EQ(f.Login(*client, QStringLiteral("张三") + QChar(0), QStringLiteral("secret"), QStringLiteral("demo")),
              TZarnServiceNWA::LoginFailed);
    EXPECT_TRUE(f.LastError(*client).contains(u"控制字符")) << f.LastError(*client).toStdString();
    // The name is refused before the throttle sees it, so such attempts don't build up a back-off.
    EXPECT_EQ(f.core->Throttle().FailureCount(), 0);
    EXPECT_EQ(f.Login(*client, QStringLiteral("张三  "), QStringLiteral("secret"), QStringLiteral("demo")), 0);
    // Only the accepted log-in is in the queue; the refused one left no entry.
    EXPECT_EQ(f.core->OnlineUsers().LoginQueue().size(), 1);
}

TEST(LoginThrottleTest, FailedLogInsWaitAndUnknownNamesCostTheHash)
{
    ServerFixture f;
    f.AddAccountSet(QStringLiteral("demo"));
    f.AddUser(QStringLiteral("demo"), QStringLiteral("U01"), QStringLiteral("张三"), Variant("secret"));
    f.StartServer();
    // Connects before the clock starts, so only the log-in is measured. Each attempt uses a new
    // connection, but all of them come from the same loopback address.
    const auto timed = [&](const char* user, const char* password, int expected) {
        auto client = f.Connect();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(f.Login(*client, QString::fromUtf8(user), QString::fromUtf8(password), QStringLiteral("demo")), expected);
        return std::chrono::steady_clock::now() - start;
    };
    // Without back-off: an unknown name takes about as long as a wrong password.
    timed("张三", "warm-up", TZarnServiceNWA::LoginWrongPassword);
    // The fastest of three each: a busy machine only adds time, so the
    // minimums compare the work done, not the load.
    auto known = std::chrono::steady_clock::duration::max(), unknown = known;
    for (int i = 0; i < 3; ++i) {
        known = std::min(known, timed("张三", "wrong", TZarnServiceNWA::LoginWrongPassword));
        unknown = std::min(unknown, timed("nobody", "wrong", TZarnServiceNWA::LoginUnknownUser));
    }
    // The unknown name must take more than half as long as the known one: with 100 ms for the
    // known name, anything up to 50 ms fails. The factor leaves room for normal variation.
    EXPECT_GT(unknown * 2, known) << "an unknown name answers faster than a known one";
    // The warm-up and three rounds of two failures make 7; unknown names are counted like known
    // ones.
    EXPECT_EQ(f.core->Throttle().FailureCount(), 7);

    f.core->Throttle().SetFirstDelay(200ms);
    // The seven failures above would otherwise set the starting step. Both names are cleared, and
    // with them the address they share.
    f.core->Throttle().Succeeded(QStringLiteral("张三"), QStringLiteral("127.0.0.1"));
    f.core->Throttle().Succeeded(QStringLiteral("nobody"), QStringLiteral("127.0.0.1"));
    EXPECT_GE(timed("张三", "wrong", TZarnServiceNWA::LoginWrongPassword), 200ms);
    EXPECT_GE(timed("张三", "wrong", TZarnServiceNWA::LoginWrongPassword), 400ms);
    EXPECT_GE(timed("张三", "wrong", TZarnServiceNWA::LoginWrongPassword), 800ms);
    // A success clears the back-off: the next failure waits the first delay again.
    timed("张三", "secret", 0);
    const auto afterSuccess = timed("张三", "wrong", TZarnServiceNWA::LoginWrongPassword);
    EXPECT_GE(afterSuccess, 200ms);
    // Had the success not cleared the count, this would be the fourth failure in a row and wait
    // 1600 ms, above this bound.
    EXPECT_LT(afterSuccess, 1500ms);
}

TEST(FailureChannels, MethodsOnChannelNoneClearTheLastErrorWhenTheySucceed)
{
    ServerFixture f;
    f.AddAccountSet(QStringLiteral("demo"));
    f.AddUser(QStringLiteral("demo"), QStringLiteral("U01"), QStringLiteral("张三"), Variant("secret"));
    f.StartServer();
    auto client = f.Connect();
    ASSERT_EQ(f.Login(*client, QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("demo")), 0);
    // The failing call must return normally and leave its reason in the last error; an exception
    // would end the test here. The good call then has to clear that reason, which shows that an
    // old error doesn't outlive a later success.
    const auto failThenSucceed = [&](const QString& method, VariantArray bad, VariantArray good) {
        SCOPED_TRACE(method.toStdString());
        client->Call(method, bad);
        EXPECT_FALSE(ServerFixture::LastError(*client).isEmpty());
        client->Call(method, good);
        EXPECT_EQ(ServerFixture::LastError(*client), QString());
    };
    failThenSucceed(QStringLiteral("GetFieldMaxValue"), {Variant("NoTable"), Variant("X"), Variant(QString())},
                    {Variant("T0010010"), Variant("UserID"), Variant(QString())});
    // A template that doesn't exist counts as success with an empty result, so it clears the error
    // that the bad name left.
    failThenSucceed(QStringLiteral("GetPrintTemplate"), {Variant("../bad")}, {Variant("none")});
    // A report that runs clears an earlier error as well.
    client->Call(QStringLiteral("GetFieldMaxValue"), {Variant("NoTable"), Variant("X"), Variant(QString())});
    // The result must have content, as a report that failed quietly could not show that a
    // successful one clears the error.
    EXPECT_FALSE(client->Call(QStringLiteral("GetReportData"),
                              {Variant("SELECT DBVer FROM (#SQLText#) TS"), Variant("QX_DBVersion"), Variant(QString())})
                     .ToString()
                     .isEmpty());
    EXPECT_EQ(ServerFixture::LastError(*client), QString());
}

} // namespace
