// The server program end to end: create an account set from the command
// line, run the server headless, log in over TCP, read rows from a
// configured provider, log out, stop.

#include "platform/core/FileAccess.h"
#include "platform/core/Settings.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ClientConnection.h"
#include "platform/sql/Connection.h"
#include "server/core/settings/ServiceConst.h"
#include "server/host/tests/HostFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <chrono>
#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <thread>
#include <unistd.h>

using namespace platform;
using namespace hosttest;

namespace {

// Listening on port 0 lets the system choose a free port. The probe closes on return, so the port
// is a good guess and not a reservation. Gives 0 when no port can be had; callers check for that.
int FreePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// Gives each test its own data folder, port and server process. SetUp only writes the settings; a
// test starts the server itself, usually after creating account sets with separate runs of the
// program.
class TallyHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        UseDataFolder(m_dir);
        // Adds the connection values to the key in which UseDataFolder has just stored the
        // folders; the two calls write different names and do not overwrite each other.
        WriteSettings(FreePort());
        ASSERT_NE(m_port, 0);
    }

    // Also called by StartServer when it needs another port. m_port and the stored port change
    // together, so clients that use m_port reach the server started next.
    void WriteSettings(int port)
    {
        m_port = port;
        Settings settings(SettingsScope::Machine, ServiceConst::ServiceKey);
        settings.WriteString(QStringLiteral("Conncase"), QStringLiteral("1"));
        settings.WriteInteger(QStringLiteral("Port"), m_port);
        settings.WriteBool(QStringLiteral("AllowXML"), true);
        settings.WriteBool(QStringLiteral("Regonly"), false);
        // The server is another process and reads the stored settings, so they must be written out
        // before it starts.
        settings.Flush();
    }

    // Needed when a failed assertion ends a test before it stops its server. The wait makes sure
    // that the process is gone before its data folder is removed.
    void TearDown() override
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }

    // Starts the server and waits for its "running" line. The probed port
    // is free only until the probe closes: when a parallel test took it
    // meanwhile, the server exits with the bind error and starts again on
    // another free port.
    void StartServer()
    {
        QByteArray out, err;
        // Five attempts at most; from the second on a new port is written first, since the server
        // takes its port from the settings.
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (attempt > 0)
                WriteSettings(FreePort());
            m_server.start(HostProgram(), {QStringLiteral("--headless")});
            ASSERT_TRUE(m_server.waitForStarted());
            out.clear();
            // Output may arrive in pieces, so the loop collects until a line is complete.
            // waitForReadyRead gives false after 30 seconds without output or when the process has
            // ended, which leads to the next attempt.
            while (!out.contains("\n") && m_server.waitForReadyRead(30000))
                out += m_server.readAllStandardOutput();
            if (out.contains("\n"))
                break;
            // The failed server must have ended before the same QProcess can be started again. Its
            // error output is kept for the message of the final check.
            m_server.waitForFinished(30000);
            err = m_server.readAllStandardError();
        }
        // Without a window a failed bind leaves RunServer by an exception before this line is
        // printed, so seeing the line means that the start went through.
        ASSERT_TRUE(QString::fromUtf8(out).startsWith(u"正在运行 - ")) << out.constData() << err.constData()
                                                                       << m_server.readAllStandardError().constData();
    }

    // Declared before m_server and therefore destroyed after it, so the folder outlives the
    // process that works in it.
    QTemporaryDir m_dir;
    int m_port = 0;
    QProcess m_server;
};

// Follows one session through the whole program and at the end reads its trace from the account
// set's own file.
TEST_F(TallyHostTest, CreatesServesAndLogsTheSession)
{
    const HostRun created = RunHost({QStringLiteral("--account-set"), QStringLiteral("create"),
                                       QStringLiteral("--code"), QStringLiteral("001"), QStringLiteral("--desc"),
                                       QStringLiteral("测试账套"), QStringLiteral("--name"), QStringLiteral("e2e")});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(created.out.contains(u"创建成功")) << created.out.toStdString();

    const HostRun listed = RunHost({QStringLiteral("--account-set"), QStringLiteral("list")});
    ASSERT_EQ(listed.exitCode, 0);
    // Columns are separated by tabs: code, name, database type, description.
    EXPECT_TRUE(listed.out.contains(u"001\te2e\tSQLITE\t测试账套")) << listed.out.toStdString();

    StartServer();

    // One server per machine.
    const HostRun second = RunHost({QStringLiteral("--headless")});
    // The running server holds the instance lock. The second one fails to get it and returns 1
    // before it loads any settings or tries the port.
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.err.contains(ServiceConst::AlreadyRunning)) << second.err.toStdString();

    remote::ClientConnection client;
    client.SetPort(m_port);
    client.Open();
    // The arguments are positional. The third is the account set's --name, not its code or
    // description.
    VariantArray login{Variant(QStringLiteral("Administrator")), Variant(QString()), Variant(QStringLiteral("e2e")),
                       Variant(QStringLiteral("TDSI9297")),      Variant(QStringLiteral("desk")),
                       Variant(QStringLiteral("127.0.0.1")),     Variant(QStringLiteral("00-00-00-00-00-00")),
                       Variant(QStringLiteral("CH"))};
    // The text after << is evaluated only when the check fails, so GetLastErrorInfo is not called
    // after a good log-in.
    ASSERT_EQ(client.Call(QStringLiteral("LoginUser"), login).ToInt(), 0)
        << client.Call(QStringLiteral("GetLastErrorInfo")).ToString().toStdString();

    const QString list = client.Call(QStringLiteral("GetDBInfo")).ToString();
    EXPECT_TRUE(list.contains(u"测试账套")) << list.toStdString();
    // The list goes to clients, so the name of the password field must not appear in it.
    EXPECT_FALSE(list.contains(u"DBPassword"));

    int recsOut = 0;
    Variant params, ownerData;
    // Fetches the rows of a configured provider. Loading the packet into a ClientDataSet then
    // checks the whole way from the provider to client-side records and field names.
    const DataPacket packet = client.AS_GetRecords(QStringLiteral("QX_DBVersion"), -1, recsOut, grMetaData, QString(),
                                                   params, ownerData);
    ClientDataSet version;
    version.SetData(packet);
    ASSERT_EQ(version.RecordCount(), 1);
    EXPECT_EQ(version.FieldByName(QStringLiteral("DBVer")).AsString(), u"1110178");

    // Logs out before closing, so the session ends by request and not through a lost connection.
    EXPECT_EQ(client.Call(QStringLiteral("LogoutUser")).ToInt(), 0);
    client.Close();

    // terminate sends SIGTERM, which the server turns into exit(0) of its event loop. It can then
    // close its connections and return 0; a killed process would not report NormalExit.
    m_server.terminate();
    ASSERT_TRUE(m_server.waitForFinished(30000));
    EXPECT_EQ(m_server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_server.exitCode(), 0) << m_server.readAllStandardError().constData();

    // Read after the server has stopped, so everything it had to write is in the file.
    auto accountSet = sql::Connection::Open(
        sql::ConnectionDescriptor::Parse(QStringLiteral("sqlite:") + m_dir.path() + QStringLiteral("/data/e2e.db")));
    // One log-in and one log-out together must leave exactly one row for the user.
    EXPECT_EQ(accountSet->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0019000 WHERE UserName = 'Administrator'"))
                  .ToInt(),
              1);
}

// A first start with no settings at all: the system database and the
// account sets go under the user's data folder, the program's folder is
// only read, and what holds data is the owner's only.
TEST(TallyHostFirstStart, PlacesEveryFolderUnderTheDataFolder)
{
    // Two empty folders stand in for the user's configuration and data. UseDataFolder is not
    // called, because the program has to find its default places by itself.
    QTemporaryDir config, home;
    QProcess process;
    // A copy of the current environment with two variables replaced. It applies to the child
    // alone; the test process keeps its own.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TALLY_CONFIG_DIR"), config.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    process.setProcessEnvironment(env);
    process.start(HostProgram(), {QStringLiteral("--account-set"), QStringLiteral("create"), QStringLiteral("--code"),
                                  QStringLiteral("001"), QStringLiteral("--desc"), QStringLiteral("演示账套"),
                                  QStringLiteral("--name"), QStringLiteral("acct_first")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();

    // The program makes its own folder, tally, below XDG_DATA_HOME.
    const QString data = home.filePath(QStringLiteral("tally"));
    // Checks the folders as well as the two databases: the data folder, the system database in it,
    // the folder of the account sets and the new set.
    for (const QString& path : {data, data + QStringLiteral("/qptdmd.db"), data + QStringLiteral("/data"),
                                data + QStringLiteral("/data/acct_first.db")})
        EXPECT_TRUE(platform::IsOwnerOnly(path)) << path.toStdString();
    const QString program = QCoreApplication::applicationDirPath();
    // The other half of the rule: neither database may have been put next to the program.
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("/data/acct_first.db")));
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("/qptdmd.db")));
}

// Two kinds of refusal: create without --code is a known operation that fails (1), while shred is
// no operation at all (2).
TEST_F(TallyHostTest, RefusesBadAccountSetArguments)
{
    const HostRun missing = RunHost({QStringLiteral("--account-set"), QStringLiteral("create"),
                                       QStringLiteral("--desc"), QStringLiteral("无编号")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(u"必须输入账套号。")) << missing.err.toStdString();

    const HostRun unknown = RunHost({QStringLiteral("--account-set"), QStringLiteral("shred")});
    EXPECT_EQ(unknown.exitCode, 2);
}

// Backs up one set, creates a second one from the backup file, then tries the failures of both
// operations.
TEST_F(TallyHostTest, BacksUpAndRestoresFromTheCommandLine)
{
    auto host = [](QStringList arguments) { return RunHost(QStringList{QStringLiteral("--account-set")} + arguments); };
    ASSERT_EQ(host({QStringLiteral("create"), QStringLiteral("--code"), QStringLiteral("001"), QStringLiteral("--desc"),
                    QStringLiteral("原账套"), QStringLiteral("--name"), QStringLiteral("orig")})
                  .exitCode,
              0);
    // Lies in the temporary folder itself, outside data, where the account sets are.
    const QString file = m_dir.filePath(QStringLiteral("orig.qbk"));
    const HostRun backup = host({QStringLiteral("backup"), QStringLiteral("--name"), QStringLiteral("orig"),
                                   QStringLiteral("--level"), QStringLiteral("full"), QStringLiteral("--file"), file});
    ASSERT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    EXPECT_TRUE(backup.out.contains(u"成功完成账套数据的备份。")) << backup.out.toStdString();
    EXPECT_TRUE(QFile::exists(file));

    // The restored set gets a code, description and name of its own, so it stands beside the
    // original and does not replace it.
    const HostRun restore = host({QStringLiteral("create"), QStringLiteral("--code"), QStringLiteral("002"),
                                    QStringLiteral("--desc"), QStringLiteral("恢复的账套"), QStringLiteral("--name"),
                                    QStringLiteral("copy"), QStringLiteral("--restore"), file});
    ASSERT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    EXPECT_TRUE(restore.out.contains(u"初始化 T0010010 表中的数据")) << restore.out.toStdString();
    EXPECT_TRUE(host({QStringLiteral("list")}).out.contains(u"002\tcopy\tSQLITE\t恢复的账套"));

    // Level most does not exist, which is a usage error (2). The next run has a valid level but an
    // unknown set, so it gets as far as looking for it and ends with 1.
    EXPECT_EQ(host({QStringLiteral("backup"), QStringLiteral("--name"), QStringLiteral("orig"), QStringLiteral("--level"),
                    QStringLiteral("most")})
                  .exitCode,
              2);
    const HostRun unknown = host({QStringLiteral("backup"), QStringLiteral("--name"), QStringLiteral("nosuch"),
                                    QStringLiteral("--level"), QStringLiteral("init")});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains(u"nosuch")) << unknown.err.toStdString();
    // The arguments are complete but the backup file does not exist, so the failure comes from
    // opening it.
    const HostRun broken = host({QStringLiteral("create"), QStringLiteral("--code"), QStringLiteral("003"),
                                   QStringLiteral("--desc"), QStringLiteral("坏"), QStringLiteral("--name"),
                                   QStringLiteral("bad"), QStringLiteral("--restore"), m_dir.filePath(QStringLiteral("none.qbk"))});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_TRUE(broken.err.contains(u"不能打开账套备份文件")) << broken.err.toStdString();
}

} // namespace

namespace {

// The log-in arguments in the order LoginUser expects; only the account set's name varies between
// callers.
VariantArray LoginArgs(const QString& dbName)
{
    return {Variant(QStringLiteral("Administrator")), Variant(QString()), Variant(dbName),
            Variant(QStringLiteral("TDSI9297")),      Variant(QStringLiteral("desk")),
            Variant(QStringLiteral("127.0.0.1")),     Variant(QStringLiteral("00-00-00-00-00-00")),
            Variant(QStringLiteral("CH"))};
}

// Turns both ways a log-in can be refused, a result other than 0 and a RemoteError, into one
// number. Callers compare with 0 and need no exception handling of their own.
int Login(remote::ClientConnection& client, const QString& dbName)
{
    VariantArray args = LoginArgs(dbName);
    try {
        return client.Call(QStringLiteral("LoginUser"), args).ToInt();
    } catch (const remote::RemoteError& e) {
        // The error carries the result of the call, which is passed on as if the call had returned
        // it.
        return e.Result().ToInt();
    }
}

} // namespace

// Two matters with one running server: changes made by other processes must take effect without a
// restart, and a long statement must not delay the stop.
TEST_F(TallyHostTest, CommandLineChangesReachTheRunningServerAndTermStopsItsStatements)
{
    // Two sets, because other is frozen and deleted on the way while e2e is still needed for the
    // second half. The same word serves as code and name.
    for (const char* name : {"e2e", "other"})
        ASSERT_EQ(RunHost({QStringLiteral("--account-set"), QStringLiteral("create"), QStringLiteral("--code"),
                           QString::fromLatin1(name), QStringLiteral("--desc"), QStringLiteral("账套"),
                           QStringLiteral("--name"), QString::fromLatin1(name)})
                      .exitCode,
                  0);
    StartServer();
    remote::ClientConnection client;
    client.SetPort(m_port);
    client.Open();
    // A log-in that works first; the refusals below can then only come from the freeze and the
    // delete.
    ASSERT_EQ(Login(client, QStringLiteral("other")), 0);

    // Frozen while the server runs: the next log-in is refused.
    ASSERT_EQ(RunHost({QStringLiteral("--account-set"), QStringLiteral("freeze"), QStringLiteral("--name"),
                       QStringLiteral("other")})
                  .exitCode,
              0);
    EXPECT_NE(Login(client, QStringLiteral("other")), 0);
    // Asked on the same connection right after the refusal, to make sure that the freeze was the
    // reason and not some other failure.
    EXPECT_TRUE(client.Call(QStringLiteral("GetLastErrorInfo")).ToString().contains(u"冻结"));
    // Deleted while the server runs: the log-in fails and leaves no file.
    const HostRun deleted = RunHost({QStringLiteral("--account-set"), QStringLiteral("delete"), QStringLiteral("--name"),
                                     QStringLiteral("other"), QStringLiteral("--yes")});
    ASSERT_EQ(deleted.exitCode, 0) << deleted.err.toStdString();
    EXPECT_NE(Login(client, QStringLiteral("other")), 0);
    // SQLite by default creates a missing file when it opens a database, so a log-in to a deleted
    // set could bring back an empty one. This checks that it does not.
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("data/other.db"))));

    // A statement that would run for hours does not hold up SIGTERM.
    ASSERT_EQ(Login(client, QStringLiteral("e2e")), 0);
    // Fills a table with 200 rows, L90000 to L90199. The query below joins it five times with
    // itself, which makes 200 to the power of 5, or 320,000,000,000, combinations.
    QString rows = QStringLiteral("CREATE TABLE #L (EmpCode nvarchar(10));\n");
    for (int i = 0; i < 200; ++i)
        rows += QStringLiteral("INSERT INTO #L (EmpCode) VALUES ('L%1');\n").arg(90000 + i);
    // Sent over the same connection as the query below, which reads #L again.
    client.Call(QStringLiteral("ExecuteBatch"), {Variant(rows)});
    // Far above the 10 seconds allowed for the stop, so the client does not give up first and end
    // the statement itself.
    client.SetCallTimeout(60000);
    // The call blocks until the server answers or goes away, so it runs in its own thread while
    // this one stops the server. The exception has to be caught inside: one that leaves a thread
    // function ends the whole test program.
    std::thread runner([&] {
        try {
            client.Call(QStringLiteral("ExecuteBatch"),
                        {Variant(QStringLiteral("SELECT COUNT(*) FROM #L A, #L B, #L C, #L D, "
                                                "#L E WHERE A.EmpCode + B.EmpCode <> C.EmpCode + D.EmpCode"))});
        } catch (const Error&) {
            // the server went away
        }
    });
    // Gives the statement time to reach the server and start running; the stop would otherwise
    // meet an idle server. The clock starts after this pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    QElapsedTimer stopping;
    stopping.start();
    m_server.terminate();
    // EXPECT and not ASSERT: an early return would destroy a thread that was not joined, which
    // terminates the program.
    EXPECT_TRUE(m_server.waitForFinished(10000));
    EXPECT_LT(stopping.elapsed(), 10000);
    // The thread uses client by reference, so it must have finished before client goes out of
    // scope. The end of the connection is what releases its call.
    runner.join();
}

// The program folder is shared by every user that runs the server: a user
// other than the builder creates a set from its initial data and logs in.
// The account data it writes stays its own.
TEST(TallyHostAsAnotherUser, CreatesASetAndServesALogIn)
{
    // Only root may take on another user's identity, so any other run skips the test and does not
    // fail it.
    if (::geteuid() != 0)
        GTEST_SKIP() << "skipped: running the server as another user needs root (the test switches to \"nobody\")";
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        GTEST_SKIP() << "skipped: the system has no user \"nobody\"";
    // Copied at once, because getpwnam returns a pointer to storage that a later call may
    // overwrite.
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;

    // Holds everything the other user needs: home, settings, data and temporary files.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString config = home.filePath(QStringLiteral("config"));
    const QString data = home.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(config) && QDir().mkpath(data));
    const int port = FreePort();
    ASSERT_NE(port, 0);
    {
        // The other user's machine settings, in its own folder.
        const QByteArray own = qgetenv("TALLY_CONFIG_DIR");
        // Settings are written where this variable points, so it is switched for the test process
        // itself while they are stored.
        qputenv("TALLY_CONFIG_DIR", config.toUtf8());
        {
            // The inner block ends the life of the settings object before the variable is switched
            // back.
            Settings settings(SettingsScope::Machine, ServiceConst::ServiceKey);
            settings.WriteString(QStringLiteral("CommonAppData"), data);
            settings.WriteString(QStringLiteral("DataPath"), data + QStringLiteral("/data"));
            settings.WriteString(QStringLiteral("Conncase"), QStringLiteral("1"));
            settings.WriteInteger(QStringLiteral("Port"), port);
            settings.Flush();
        }
        // Tests that run later in this process must find their own settings folder again.
        qputenv("TALLY_CONFIG_DIR", own);
    }
    // Root has created these, so they are handed over one by one; chown does not go down into
    // folders. The home folder itself is included because a QTemporaryDir is open to its owner
    // only.
    for (const QString& path : {home.path(), config, data, config + QStringLiteral("/machine.ini")})
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid, gid), 0) << path.toStdString();

    // Prepares a process before its start: environment, working folder and the change of user.
    // Used for the create run and for the server, so both run under the same conditions.
    const auto asNobody = [&](QProcess& process) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TALLY_CONFIG_DIR"), config);
        env.insert(QStringLiteral("HOME"), home.path());
        // Its temporary files in its own folder too: the test program's
        // TMPDIR is the builder's.
        env.insert(QStringLiteral("TMPDIR"), home.path());
        // This names the runtime folder of the user who runs the tests, which is not the one for
        // nobody.
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(home.path());
        // Runs in the child between fork and exec, so the test process stays root. The order is
        // fixed: groups can only be changed while still root, so setuid comes last.
        process.setChildProcessModifier([uid, gid] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(126);
        });
    };
    QProcess create;
    asNobody(create);
    create.start(HostProgram(), {QStringLiteral("--account-set"), QStringLiteral("create"), QStringLiteral("--code"),
                                 QStringLiteral("001"), QStringLiteral("--desc"), QStringLiteral("他人的账套"),
                                 QStringLiteral("--name"), QStringLiteral("theirs")});
    ASSERT_TRUE(create.waitForFinished(60000));
    ASSERT_EQ(create.exitCode(), 0) << create.readAllStandardError().constData();
    const QString set = data + QStringLiteral("/data/theirs.db");
    // Proves that the change of user took effect: the new file belongs to nobody and not to root.
    EXPECT_EQ(QFileInfo(set).ownerId(), uid);
    EXPECT_TRUE(platform::IsOwnerOnly(set));

    QProcess server;
    asNobody(server);
    // Finds the set through the same settings folder that the create run used.
    server.start(HostProgram(), {QStringLiteral("--headless")});
    ASSERT_TRUE(server.waitForStarted());
    QByteArray out;
    // Waits for one complete line, as StartServer does, but with a single attempt on the one port.
    while (!out.contains("\n") && server.waitForReadyRead(30000))
        out += server.readAllStandardOutput();
    ASSERT_TRUE(QString::fromUtf8(out).startsWith(u"正在运行 - ")) << out.constData()
                                                                   << server.readAllStandardError().constData();
    remote::ClientConnection client;
    // The port written to the other user's settings above.
    client.SetPort(port);
    client.Open();
    VariantArray login{Variant(QStringLiteral("Administrator")), Variant(QString()), Variant(QStringLiteral("theirs")),
                       Variant(QStringLiteral("TDSI9297")),      Variant(QStringLiteral("desk")),
                       Variant(QStringLiteral("127.0.0.1")),     Variant(QStringLiteral("00-00-00-00-00-00")),
                       Variant(QStringLiteral("CH"))};
    // A good log-in shows that this user can also open and use the set it created, not just write
    // it.
    EXPECT_EQ(client.Call(QStringLiteral("LoginUser"), login).ToInt(), 0)
        << client.Call(QStringLiteral("GetLastErrorInfo")).ToString().toStdString();
    client.Close();
    server.terminate();
    // Waits for the end, so the server is no longer working in the home folder when that is
    // removed.
    EXPECT_TRUE(server.waitForFinished(30000));
}
