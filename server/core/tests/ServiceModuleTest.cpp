// The remote data module: failure channels, the log-in requirement,
// transactions, the providers, passwords and the shared server state.

#include "ServerFixture.h"

#include "platform/remote/Protocol.h"

#include <QDateTime>
#include <QFile>

#include <ctime>
#include <thread>

using namespace servertest;
using platform::remote::ClientConnection;
using platform::remote::FailureChannel;
using platform::remote::PeerInfo;
using platform::remote::RemoteError;

namespace {

// Drives the remote data module in two ways: through a client connected to a started server, where
// a refusal arrives as a RemoteError with a channel, and through a module built directly in the
// test's thread, whose transaction depth and connection C++ can reach. The fixture gives both the
// account set "demo" with the one user U01. Db() looks at the tables from outside the module, so
// work it has not committed does not show there. The two ServiceCore tests use no fixture; each
// builds its own core over a temporary directory.
class ServiceModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.AddAccountSet(QStringLiteral("demo"));
        f.AddUser(QStringLiteral("demo"), QStringLiteral("U01"), QStringLiteral("张三"), Variant("secret"));
    }
    AccountSetDb& Db() { return f.Set(QStringLiteral("demo")); }
    QString StoredPassword() { return Db().Value(QStringLiteral("SELECT Password FROM T0010010 WHERE UserID = 'U01'")).ToString(); }
    // Asks the value itself whether it is null, which the text from StoredPassword() cannot tell a
    // test.
    bool PasswordIsNull()
    {
        return Db().Value(QStringLiteral("SELECT Password FROM T0010010 WHERE UserID = 'U01'")).IsNull();
    }
    qint64 HistoryRows() { return Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0019000")).ToInt64(); }

    // A module in this thread, logged in.
    std::unique_ptr<TZarnServiceNWA> LoggedInModule(PeerInfo peer = {QHostAddress::LocalHost, 1})
    {
        // A test may build a module without StartServer(), so the account set list is loaded here
        // before the log-in looks for "demo". Repeating the call is harmless: a list already
        // loaded is not read again.
        f.core->LoadSystemData();
        auto module = std::make_unique<TZarnServiceNWA>(*f.core, peer);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. A failed log-in is therefore reported, and the caller still gets the
        // module.
        EXPECT_EQ(module->LoginUser(QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("demo"), ClientTag,
                                    {}, {}, {}, {}),
                  0)
            << module->GetLastErrorInfo().toStdString();
        return module;
    }
    // A row written on the module's own connection.
    static void InsertEmployee(TZarnServiceNWA& m, int id)
    {
        // Going through the module's connection puts the row inside the module's open transaction;
        // an insert through Db() would not be undone by its rollback.
        m.AccountSetConnection()->Execute(
            QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, DeptID) VALUES (?, ?, 0)"),
            {Variant(id), Variant(QStringLiteral("E%1").arg(id))});
    }
    // Counts through Db(), so a row from InsertEmployee() appears here once the outermost commit
    // has run.
    qint64 Employees() { return Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0100025")).ToInt64(); }

    ServerFixture f;
};

// Keeps what a call left behind whether it returned or threw, so a test can compare both endings
// with the same code.
struct Outcome {
    std::optional<FailureChannel> channel;   // nullopt: a plain reply
    Variant result;
    VariantArray out;
    QString message;
};

// Takes the arguments by value: the call writes its in/out results into this copy, and the
// positions named in inOut are copied to out in that order. With inOut {3}, out[0] is the fourth
// argument.
Outcome CallCatching(ClientConnection& client, const QString& method, VariantArray args, const QList<int>& inOut = {})
{
    Outcome o;
    try {
        o.result = client.Call(method, args, inOut);
        for (int i : inOut)
            o.out.append(args[i]);
    } catch (const RemoteError& e) {
        // A failure can still carry a result and changed in/out arguments, so they are collected
        // here as well as the channel and message.
        o.channel = e.Channel();
        o.result = e.Result();
        o.message = e.Message();
        for (int i : inOut)
            o.out.append(args[i]);
    }
    return o;
}

TEST_F(ServiceModuleTest, MethodsBeforeLogInAreRefusedOnTheirChannels)
{
    int halts = 0;
    // Replaces the real halt with a counter, so a HaltServer that got through would show up as a
    // number.
    f.core->SetHaltHandler([&] { ++halts; });
    f.StartServer();
    auto client = f.Connect();
    const QString notLoggedIn = QStringLiteral("尚未登录账套");

    // One refused call and how it is reported. An empty channel stands for a plain reply, where
    // the result itself has to signal the failure; setsLastError tells whether the session's last
    // error then holds the message.
    struct Case {
        const char* method;
        VariantArray args;
        QList<int> inOut;
        std::optional<FailureChannel> channel;
        Variant result;
        bool setsLastError;
    };
    // The same refusal takes three forms. Automation failures leave the last error alone,
    // LastError failures set it, and plain replies signal with their value: DocAfterUpdates
    // returns -1 and puts the message in its fourth argument, while GetProviderSQL returns an
    // empty text and sets the last error.
    const std::vector<Case> cases{
        {"BeginTrans", {}, {}, FailureChannel::Automation, {}, false},
        {"SetDB", {Variant("demo")}, {}, FailureChannel::Automation, {}, false},
        {"Modifyps", {Variant("secret"), Variant("x")}, {}, FailureChannel::Automation, {}, false},
        {"GetPassword", {Variant("x")}, {}, FailureChannel::Automation, {}, false},
        {"ExecuteBatch", {Variant("DELETE FROM T0010010")}, {}, FailureChannel::LastError, {}, true},
        {"GetDocNum", {Variant(1), Variant(1), Variant(0), Variant(platform::DateTime())}, {}, FailureChannel::LastError,
         Variant(QString()), true},
        {"DocAfterUpdates", {Variant(1), Variant(2), Variant(0), Variant(QString())}, {3}, std::nullopt, Variant(-1),
         false},
        {"GetProviderSQL", {Variant("QX_PubData")}, {}, std::nullopt, Variant(QString()), true},
        {"HaltServer", {}, {}, std::nullopt, {}, true},
        {"AS_GetProviderNames", {}, {}, FailureChannel::Automation, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const Outcome o = CallCatching(*client, QString::fromLatin1(c.method), c.args, c.inOut);
        EXPECT_EQ(o.channel, c.channel);
        // A thrown failure is judged by its message; the expected result is compared for plain
        // replies.
        if (c.channel) {
            EXPECT_TRUE(o.message.contains(notLoggedIn)) << o.message.toStdString();
        } else {
            EXPECT_EQ(o.result, c.result);
        }
        if (!c.inOut.isEmpty()) {
            EXPECT_TRUE(o.out[0].ToString().contains(notLoggedIn));
        }
        // Has to be read before the reconnect below, since the last error belongs to the session
        // that made the call.
        const QString lastError = ServerFixture::LastError(*client);
        EXPECT_EQ(lastError.contains(notLoggedIn), c.setsLastError) << lastError.toStdString();
        // A fresh session, with no last error, for the next case.
        client = f.Connect();
    }
    // HaltServer answered with a plain reply, so the untouched counter is what proves the refusal.
    EXPECT_EQ(halts, 0);
    // The ExecuteBatch case tried to delete every user; U01 still being there shows that the
    // statement did not run.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0010010")).ToInt(), 1);
}

TEST_F(ServiceModuleTest, AccountSetListBeforeLogInHidesLogins)
{
    f.StartServer();
    auto client = f.Connect();
    // The call succeeds without a log-in, as a client needs the list to choose an account set
    // from.
    const QString xml = client->Call(QStringLiteral("GetDBInfo")).ToString();
    const platform::DataPacket packet = platform::DecodeXmlPacket(xml.toUtf8());
    ASSERT_EQ(packet.rows.size(), 1u);
    EXPECT_EQ(packet.rows[0].Value(packet.FieldIndex(QStringLiteral("DBName"))).ToString(), QStringLiteral("demo"));
    EXPECT_GE(packet.FieldIndex(QStringLiteral("DBDesc")), 0);
    EXPECT_GE(packet.FieldIndex(QStringLiteral("Valid")), 0);
    // FieldIndex() is negative for a field the packet lacks, so the columns themselves are absent,
    // not just blanked.
    EXPECT_LT(packet.FieldIndex(QStringLiteral("DBUser")), 0);
    EXPECT_LT(packet.FieldIndex(QStringLiteral("DBPassword")), 0);
    // The core's own list does carry the password column, which shows that the client's list is a
    // reduced one.
    EXPECT_GE(platform::DecodeXmlPacket(f.core->GetAccountSetList().toUtf8()).FieldIndex(QStringLiteral("DBPassword")),
              0);
}

TEST_F(ServiceModuleTest, UnknownMethodsAndArgumentCounts)
{
    f.StartServer();
    auto client = f.Connect();
    ASSERT_EQ(f.Login(*client, QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("demo")), 0);

    // An unknown name and a known method with too few arguments both fail on the Automation
    // channel, even after a log-in.
    Outcome o = CallCatching(*client, QStringLiteral("NoSuchMethod"), {});
    EXPECT_EQ(o.channel, FailureChannel::Automation);
    o = CallCatching(*client, QStringLiteral("SetDB"), {});
    EXPECT_EQ(o.channel, FailureChannel::Automation);

    // Here the method itself fails: the LastError channel brings the result -1, and the message
    // can be read again afterwards as the session's last error.
    o = CallCatching(*client, QStringLiteral("GetEntityID"), {Variant("QX_Item"), Variant(0)});
    EXPECT_EQ(o.channel, FailureChannel::LastError);
    EXPECT_EQ(o.result, Variant(-1));
    EXPECT_EQ(o.message, QStringLiteral("没有定义实体类别号［QX_Item］"));
    EXPECT_EQ(ServerFixture::LastError(*client), o.message);

    // The value comes back through the second argument, hence inOut {1} and out[0].
    o = CallCatching(*client, QStringLiteral("GetVarinfo"), {Variant("VERNO"), Variant()}, {1});
    EXPECT_EQ(o.channel, std::nullopt);
    EXPECT_EQ(o.out[0], Variant(QStringLiteral("2013")));
}

TEST_F(ServiceModuleTest, NestedTransactionsCommitOnlyAtTheOutermost)
{
    auto m = LoggedInModule();
    m->BeginTrans();
    m->BeginTrans();
    InsertEmployee(*m, 1);
    // Lowers the depth from 2 to 1 and commits nothing, so the row stays invisible to Db() and the
    // rollback that follows can still remove it.
    m->CommitTrans();
    EXPECT_EQ(m->TransDepth(), 1);
    EXPECT_EQ(Employees(), 0);
    m->RollbackTrans();
    EXPECT_EQ(m->TransDepth(), 0);
    EXPECT_FALSE(m->AccountSetConnection()->InTransaction());
    EXPECT_EQ(Employees(), 0);

    // A commit without a begin leaves the depth below zero; the next pair still commits.
    m->CommitTrans();
    // Plain counting would now go -1, 0, -1 over the next pair. The expected 0 after it shows that
    // a begin recovers from the stray commit, and the new row shows that its commit is a real one.
    EXPECT_EQ(m->TransDepth(), -1);
    m->BeginTrans();
    InsertEmployee(*m, 2);
    m->CommitTrans();
    EXPECT_EQ(m->TransDepth(), 0);
    EXPECT_EQ(Employees(), 1);

    // Both levels commit this time: the depth goes 2, 1, 0 and the count rises from 1 to 2 at the
    // second commit.
    m->BeginTrans();
    m->BeginTrans();
    InsertEmployee(*m, 3);
    m->CommitTrans();
    m->CommitTrans();
    EXPECT_EQ(Employees(), 2);
}

TEST_F(ServiceModuleTest, DroppedClientRollsBackAndLogsOut)
{
    const QString before = StoredPassword();
    f.StartServer();
    {
        auto client = f.Connect();
        ASSERT_EQ(f.Login(*client, QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("demo")), 0);
        client->Call(QStringLiteral("BeginTrans"));
        // The change succeeds inside the open transaction; leaving the block then destroys the
        // client without a commit.
        EXPECT_EQ(client->Call(QStringLiteral("Modifyps"), {Variant("secret"), Variant("new")}).ToInt(), 0);
    }
    // The server notices the lost connection in its own time, so the test waits for the history
    // row first. Reading the password at once could find it unchanged merely because the server
    // had not finished.
    EXPECT_TRUE(WaitFor([&] { return HistoryRows() == 1; }));
    EXPECT_EQ(StoredPassword(), before);
}

TEST_F(ServiceModuleTest, PubDataServesTheModuleButIsNotExported)
{
    f.StartServer();
    auto client = f.Connect();
    ASSERT_EQ(f.Login(*client, QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("demo")), 0);
    // Missing from the list is not enough; the direct request below must be refused as well.
    EXPECT_FALSE(client->AS_GetProviderNames().ToArray().contains(Variant(QStringLiteral("QX_PubData"))));
    int records = 0;
    Variant params;
    Variant owner;
    try {
        client->AS_GetRecords(QStringLiteral("QX_PubData"), -1, records, 0, QStringLiteral("SELECT * FROM T0010010"),
                              params, owner);
        // Reached only if the request returns instead of throwing.
        ADD_FAILURE() << "QX_PubData answered a client";
    } catch (const RemoteError& e) {
        EXPECT_EQ(e.Channel(), FailureChannel::Automation);
        EXPECT_TRUE(e.Message().contains(QStringLiteral("QX_PubData")));
    }

    auto m = LoggedInModule();
    f.AddUser(QStringLiteral("demo"), QStringLiteral("U02"), QStringLiteral("李四"), Variant::Null());
    const platform::DataPacket packet =
        m->PubPacket(QStringLiteral("SELECT UserID, UserName FROM T0010010 ORDER BY UserID"));
    ASSERT_EQ(packet.rows.size(), 2u);
    EXPECT_EQ(packet.fields.size(), 2);
    EXPECT_EQ(packet.rows[1].Value(1).ToString(), QStringLiteral("李四"));
    // One statement per request.
    EXPECT_THROW(m->PubPacket(QStringLiteral("SELECT 1; DELETE FROM T0010010")), platform::Error);
    // Both users remain, so the DELETE behind the semicolon was not run before the exception.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0010010")).ToInt(), 2);
}

TEST_F(ServiceModuleTest, ModifypsAndGetPassword)
{
    f.StartServer();
    auto client = f.Connect();
    ASSERT_EQ(f.Login(*client, QStringLiteral("张三"), QStringLiteral("secret"), QStringLiteral("demo")), 0);
    const auto modify = [&](const char* oldPw, const char* newPw) {
        return client->Call(QStringLiteral("Modifyps"), {Variant(oldPw), Variant(newPw)}).ToInt();
    };
    // The results used here are 0 for a change made, -2 for a wrong old password and -1 when the
    // user's row no longer exists.
    EXPECT_EQ(modify("wrong", "x"), -2);
    EXPECT_EQ(modify("secret", "新密码"), 0);
    // The column holds a hash, so the test verifies the password against it instead of comparing
    // texts.
    EXPECT_TRUE(PasswordHash::Verify(QStringLiteral("新密码"), StoredPassword()));
    // An empty new password is stored as null, and a log-in with an empty password is then
    // accepted.
    EXPECT_EQ(modify("新密码", ""), 0);
    EXPECT_TRUE(PasswordIsNull());
    auto other = f.Connect();
    EXPECT_EQ(f.Login(*other, QStringLiteral("张三"), QString(), QStringLiteral("demo")), 0);
    // The session stays logged in while its user row disappears, which is how the -1 case is
    // reached.
    Db().Execute(QStringLiteral("DELETE FROM T0010010 WHERE UserID = 'U01'"));
    EXPECT_EQ(modify("", "x"), -1);

    // Hashes the text it is given and does not look up a stored password: it still answers
    // although U01 was deleted above. Empty text gives empty text, not a hash.
    const QString stored = client->Call(QStringLiteral("GetPassword"), {Variant("abc")}).ToString();
    EXPECT_TRUE(PasswordHash::Verify(QStringLiteral("abc"), stored));
    EXPECT_EQ(client->Call(QStringLiteral("GetPassword"), {Variant("")}).ToString(), QString());
}

TEST_F(ServiceModuleTest, HaltServerOnlyFromALocalManager)
{
    int halts = 0;
    f.core->SetHaltHandler([&] { ++halts; });
    // Calls by name through Invoke(), the way a request names its method, but without a
    // connection, so the peer address can be chosen freely.
    const auto halt = [](TZarnServiceNWA& m) {
        VariantArray args;
        return m.Invoke(QStringLiteral("HaltServer"), args);
    };
    {
        // A local user who is not a manager.
        auto local = LoggedInModule();
        EXPECT_EQ(halt(*local), Variant());
        EXPECT_EQ(halts, 0);
        EXPECT_TRUE(local->GetLastErrorInfo().contains(QStringLiteral("管理员"))) << local->GetLastErrorInfo().toStdString();
    }
    // Each case logs in again after this change. The next one is a manager on another machine,
    // which shows that being a manager is not sufficient either.
    Db().Execute(QStringLiteral("UPDATE T0010010 SET Manager = 1 WHERE UserID = 'U01'"));
    {
        auto remote = LoggedInModule(PeerInfo{QHostAddress(QStringLiteral("10.0.0.9")), 4000});
        EXPECT_EQ(halt(*remote), Variant());
        EXPECT_EQ(halts, 0);
        EXPECT_FALSE(remote->GetLastErrorInfo().isEmpty());
    }
    auto local = LoggedInModule();
    // Manager and local peer together: the one combination of the three that reaches the halt
    // handler.
    halt(*local);
    EXPECT_EQ(halts, 1);
}

TEST_F(ServiceModuleTest, LogInAddsTheManagerColumnWhereItIsMissing)
{
    // An account set from before the column: the built-in administrator becomes its manager.
    Db().Execute(QStringLiteral("ALTER TABLE T0010010 DROP COLUMN Manager"));
    // The insert names no Manager column because the table has none at this point; the log-in adds
    // it.
    Db().Execute(QStringLiteral("INSERT INTO T0010010 (UserID, UserName) VALUES ('cc2f56e1-f4fd-4389-95b5-b9268d4286b2', "
                                "'Administrator')"));
    auto m = LoggedInModule();
    // The table holds two users, U01 and the administrator, so a count of 1 also shows that the
    // user logging in was not promoted.
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0010010 WHERE Manager = 1")).ToInt(), 1);
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT UserName FROM T0010010 WHERE Manager = 1")).ToString(),
              QStringLiteral("Administrator"));
}

TEST(ServiceCore, SystemDataIsCopiedOnFirstStartAndRetriedAfterAFailure)
{
    QTemporaryDir root;
    ServerSettings settings;
    settings.CommonAppData = root.filePath(QStringLiteral("common/data"));
    settings.DataPath = root.filePath(QStringLiteral("sets"));
    // Constructing the core loads nothing; loading waits for LoadSystemData().
    ServiceCore core(settings);
    EXPECT_FALSE(core.SystemDataLoaded());

    // A damaged file: the load fails, the list stays empty, the next call tries again.
    QDir().mkpath(settings.CommonAppData);
    {
        // The junk must be in place before the first load, since a missing file would be replaced
        // by a good copy. The inner block closes the file, so the bytes are on disk when the load
        // reads it.
        QFile file(core.SystemDatabasePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    EXPECT_THROW(core.LoadSystemData(), platform::Error);
    EXPECT_FALSE(core.SystemDataLoaded());
    // An empty text means "not loaded". After a successful load the list is a non-empty text even
    // with no account sets, as checked further down.
    EXPECT_EQ(core.GetAccountSetList(), QString());
    EXPECT_EQ(core.GetClientAccountSetList(), QString());

    // With the damaged file gone, the next call copies the initial system data again.
    ASSERT_TRUE(QFile::remove(core.SystemDatabasePath()));
    core.LoadSystemData();
    EXPECT_TRUE(core.SystemDataLoaded());
    EXPECT_TRUE(QFile::exists(core.SystemDatabasePath()));
    // No temporary file may be left beside the finished copy.
    EXPECT_TRUE(QDir(settings.CommonAppData).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty());
    EXPECT_TRUE(core.AccountSets().isEmpty());
    EXPECT_FALSE(core.GetAccountSetList().isEmpty());

    // Loaded once; a reload sees the new rows.
    auto db = core.OpenSystemDatabase();
    db->Execute(QStringLiteral("INSERT INTO T0000140 (DBCode, DBName, DBDesc, DBType, Valid) VALUES "
                               "('02', 'b', 'B', 'SQLITE', 1), ('01', 'c', 'C', 'SQLITE', 0)"));
    // Already loaded, so this call does not read the two new rows; ReloadAccountSets() does.
    core.LoadSystemData();
    EXPECT_TRUE(core.AccountSets().isEmpty());
    core.ReloadAccountSets();
    ASSERT_EQ(core.AccountSets().size(), 2);
    // Set b comes first although its code 02 is higher than c's 01, so the list is not in code
    // order.
    EXPECT_EQ(core.AccountSets()[0].DBName, QStringLiteral("b"));
    // A set marked as not valid stays in the list and can be found; callers have to look at Valid
    // themselves.
    EXPECT_FALSE(core.FindAccountSet(QStringLiteral("c"))->Valid);
    EXPECT_FALSE(core.FindAccountSet(QStringLiteral("x")).has_value());
    EXPECT_EQ(core.GetConnectionString(QStringLiteral("b"))->database, QDir(settings.DataPath).filePath(QStringLiteral("b.db")));
}

} // namespace

// The clock without a test clock: the local time of day, in a zone whose
// offset is not whole hours, read in a thread of its own (each thread keeps
// its offset for the minute).
TEST(ServiceCore, NowIsTheLocalTimeOfDay)
{
    const QByteArray zone = qgetenv("TZ");
    // qgetenv() gives an empty array both for an unset and for an empty variable, so this flag
    // decides between restoring and unsetting it.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Asia/Kathmandu");
    // The C library takes up a changed TZ here; the second call further down does the same for the
    // restored value.
    tzset();
    QTemporaryDir root;
    ServerSettings settings;
    settings.CommonAppData = root.filePath(QStringLiteral("common/data"));
    settings.DataPath = root.filePath(QStringLiteral("sets"));
    const ServiceCore core(settings);
    platform::DateTime before, now, after;
    int offset = 0;
    std::thread([&] {
        offset = QDateTime::currentDateTime().offsetFromUtc();
        // The two readings enclose Now(), so the test needs no tolerance: before <= now <= after
        // must hold. A clock that ignored the zone or its 45 minutes would fall outside them.
        before = platform::DateTime::FromDateTime(QDateTime::currentDateTime());
        now = core.Now();
        after = platform::DateTime::FromDateTime(QDateTime::currentDateTime());
    }).join();
    // The zone belongs to the whole process, so it is restored before the skip below can leave the
    // test.
    if (hadZone)
        qputenv("TZ", zone);
    else
        qunsetenv("TZ");
    tzset();
    // 5 h 45 min is 20700 seconds. Any other offset means that the zone was not applied, and the
    // comparison would prove nothing.
    if (offset != (5 * 60 + 45) * 60)
        GTEST_SKIP() << "no zone data for Asia/Kathmandu";
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}
