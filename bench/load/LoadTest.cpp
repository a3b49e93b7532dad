// Load test of the application server: many clients at once on loopback,
// each logging in, reading a 1,000-row result repeatedly and logging out.
// Checks that no call fails, no session is left behind and every session
// wrote its history row; reports calls per second and latencies.
//
// Writers mode: N clients each taking a document number and an entity id
// and writing a row with them, every third round inside a client
// transaction (every sixth rolled back). Run on SQLite and, when
// TALLY_TEST_PG names a cluster, on PostgreSQL in the same run; reports the
// rows written, numbers and ids lost or duplicated (must be 0), p50/p99 per
// call and PostgreSQL's GetDocNum p99 against SQLite's.
//
// Logins mode: N clients connect at once and log in with a password (the
// stored hash at its full cost), on SQLite and, with TALLY_TEST_PG, on
// PostgreSQL; reports p50/p99 of the log-in call and of connect plus
// log-in (goal: p99 within 2 s for 200 clients).
//
// Usage: tally_loadtest [clients=50] [reads=100] [rows=1000]
//        tally_loadtest writers [clients=100] [rounds=30]
//        tally_loadtest logins [clients=200] [rounds=1]

#include "platform/core/Errors.h"
#include "platform/remote/ClientConnection.h"
#include "platform/remote/SocketDispatcher.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"
#include "server/core/accountsets/AccountSetCreation.h"
#include "server/core/session/PasswordHash.h"
#include "server/core/ServiceCore.h"
#include "server/core/ServiceSessionFactory.h"
#include "server/sysdb/SystemData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <map>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// Starts a ServiceCore with its own dispatcher inside the process and drives it with client
// threads over loopback, while the main thread runs the event loop through Await. In each of the
// three modes a client function fills one result struct and turns an exception into its failure
// text, so a broken client is counted and does not end the run. The account set, its tables and
// its provider rows have to be in place before the dispatcher starts. After the threads are
// joined, the results are merged into percentiles, and the checks on them decide PASS or FAIL and
// the exit code.
struct ClientResult {
    std::vector<double> latenciesMs;
    QString failure;
};

// Runs on a thread of its own and hands back its outcome by value. A failed log-in or a packet of
// the wrong size returns early with the latencies gathered so far, and these still count in the
// percentiles of main.
ClientResult RunClient(int port, int reads, int rows)
{
    ClientResult result;
    try {
        remote::ClientConnection client;
        client.SetPort(port);
        client.Open();
        // The third value, "load", has to be the DBName that main gives its account set. The empty
        // password fits the fresh set, in which main sets none.
        VariantArray login{Variant(QStringLiteral("Administrator")), Variant(QString()),
                           Variant(QStringLiteral("load")),          Variant(QStringLiteral("TDSI9297")),
                           Variant(QStringLiteral("load")),          Variant(QStringLiteral("127.0.0.1")),
                           Variant(QStringLiteral("00-00-00-00-00-00")), Variant(QStringLiteral("CH"))};
        const int code = client.Call(QStringLiteral("LoginUser"), login).ToInt();
        // The error text is fetched over the same connection, because LoginUser reports a refusal
        // by its code and not by an exception.
        if (code != 0) {
            result.failure = QStringLiteral("LoginUser %1: %2")
                                 .arg(code)
                                 .arg(client.Call(QStringLiteral("GetLastErrorInfo")).ToString());
            return result;
        }
        result.latenciesMs.reserve(std::size_t(reads));
        for (int i = 0; i < reads; ++i) {
            QElapsedTimer timer;
            timer.start();
            int recsOut = 0;
            Variant params, ownerData;
            // The provider name is the SysTag and SqlTag of the row main inserts in T0000120,
            // joined by an underscore: QX and LoadRows. A change to either there has to be made
            // here too.
            const DataPacket packet = client.AS_GetRecords(QStringLiteral("QX_LoadRows"), -1, recsOut, grMetaData,
                                                           QString(), params, ownerData);
            // Taken before the row count is checked, so it covers the call alone. Nanoseconds
            // divided by 1e6 give milliseconds with fractions, which a millisecond timer would
            // round away for short calls.
            result.latenciesMs.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (int(packet.rows.size()) != rows) {
                result.failure = QStringLiteral("GetRecords gave %1 rows").arg(packet.rows.size());
                return result;
            }
        }
        if (client.Call(QStringLiteral("LogoutUser")).ToInt() != 0)
            result.failure = QStringLiteral("LogoutUser failed");
        client.Close();
    } catch (const Error& e) {
        result.failure = e.Message();
    }
    return result;
}

// Takes the values by copy because it sorts them; the caller's order stays as it was. No values
// give 0, which callers see when no call succeeded.
double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Picks the nearest rank without interpolating: 100 values with p 0.99 give 0.99 * 99 + 0.5 =
    // 98.51, cut to index 98. With p 1.0 the sum is n - 0.5, so the index is the last one and the
    // result is the maximum. The min keeps the index inside the vector.
    const std::size_t index = std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

// Runs the event loop until done() holds or the time is up.
bool Await(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the time, so one that already holds returns true without
    // running any events. It is called on the waiting thread, between rounds of event processing.
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        // processEvents returns at once when nothing is pending, so the short sleep after it keeps
        // the loop from using a whole core that the clients and the server need.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// ------------------------------------------------------------------ writers

// A document type of the initial data, on which the administrators have
// the full right (numbering checks the right of the type).
constexpr int DocObjType = 3521;

struct WriterResult {
    std::map<QString, std::vector<double>> latenciesMs;   // by method
    // Rounds whose row must be in T9990002 at the end: those written outside a transaction and
    // those whose CommitTrans returned. Rolled back rounds are left out.
    int committed = 0;
    QString failure;
};

// Works through its rounds on one connection and one session. The first error ends the writer, but
// the rounds committed before it stay in the result, so the row count can still be compared.
WriterResult RunWriter(int port, int writer, int rounds, const QString& dbName)
{
    WriterResult result;
    try {
        remote::ClientConnection client;
        client.SetPort(port);
        client.SetCallTimeout(120000);
        client.Open();
        VariantArray login{Variant(QStringLiteral("Administrator")), Variant(QString()), Variant(dbName),
                           Variant(QStringLiteral("TDSI9297")), Variant(QStringLiteral("load")),
                           Variant(QStringLiteral("127.0.0.1")), Variant(QStringLiteral("00-00-00-00-00-00")),
                           Variant(QStringLiteral("CH"))};
        if (const int code = client.Call(QStringLiteral("LoginUser"), login).ToInt(); code != 0) {
            result.failure = QStringLiteral("LoginUser %1: %2")
                                 .arg(code)
                                 .arg(client.Call(QStringLiteral("GetLastErrorInfo")).ToString());
            return result;
        }
        // Times one call and files the latency under the method name. A call that throws leaves no
        // latency. The log-in and the log-out go through client directly and so do not appear in
        // the figures.
        const auto call = [&](const QString& method, VariantArray callArgs) {
            QElapsedTimer timer;
            timer.start();
            Variant value;
            try {
                value = client.Call(method, callArgs);
            } catch (const remote::RemoteError& e) {
                // Puts the method name in front, since the failure text is all that RunWriters
                // prints about a writer. The handler at the end of this function catches the new
                // Error.
                throw Error(method + QStringLiteral(": ") + e.Message());
            }
            result.latenciesMs[method].push_back(double(timer.nsecsElapsed()) / 1e6);
            return value;
        };
        // One fixed date for all writers and rounds, so that they compete for the same number
        // series and the check for gaps sees a single run of numbers.
        const Variant date(DateTime::FromDate(QDate(2026, 3, 5)));
        for (int round = 0; round < rounds; ++round) {
            const bool inTransaction = round % 3 == 0;
            // Remainder 3 of 6 is also divisible by 3, so a rolled back round is one of the
            // transaction rounds. Rounds 0, 6 and 12 commit, rounds 3, 9 and 15 roll back, and the
            // others run without a client transaction.
            const bool rolledBack = round % 6 == 3;
            if (inTransaction || rolledBack)
                call(QStringLiteral("BeginTrans"), {});
            const QString number =
                call(QStringLiteral("GetDocNum"), {Variant(DocObjType), Variant(1), Variant(1), date}).ToString();
            const int id = call(QStringLiteral("GetEntityID"), {Variant(QStringLiteral("LoadRow")), Variant(1)}).ToInt();
            // Both calls can fail without throwing, by an empty number or a negative id. Stopping
            // here keeps such a value out of the table, where it would spoil the count of lost and
            // duplicated ones.
            if (number.isEmpty() || id < 0)
                throw Error(QStringLiteral("no number or id: %1").arg(client.Call(QStringLiteral("GetLastErrorInfo")).ToString()));
            // Each arg call replaces the lowest marker still left, so DocObjType as the fourth
            // value lands in the first line although that line comes first in the text. The two
            // leading comment lines name the right and the table of the batch, and they have to
            // agree with the provider row that MakeWritersSet inserts.
            call(QStringLiteral("ExecuteBatch"),
                 {Variant(QStringLiteral("-- rights: %4\n-- writes: T9990002\n"
                                         "INSERT INTO T9990002 (DocNum, RowID, Writer) VALUES ('%1', %2, %3)")
                              .arg(number)
                              .arg(id)
                              .arg(writer)
                              .arg(DocObjType))});
            if (rolledBack)
                call(QStringLiteral("RollbackTrans"), {});
            else if (inTransaction)
                call(QStringLiteral("CommitTrans"), {});
            // Reached only after the commit returned; a CommitTrans that throws leaves the round
            // uncounted.
            if (!rolledBack)
                ++result.committed;
        }
        client.Call(QStringLiteral("LogoutUser"));
        client.Close();
    } catch (const Error& e) {
        result.failure = e.Message();
    }
    return result;
}

struct WritersSummary {
    bool ok = false;
    double docNumP99 = 0;
};

// An account set of the load test on the backend: SQLite in the data
// folder, or a new database of the cluster descriptor pg.
AccountSetRow MakeLoadSet(ServiceCore& core, const ServerSettings& settings, const QString& pg, const QString& code,
                          const QString& name, const QString& desc)
{
    // The row goes back to the caller, who needs its DBName to log in, to open the database and to
    // drop it. On PostgreSQL that name differs from the name passed in.
    AccountSetRow row;
    row.DBCode = code;
    row.DBDesc = desc;
    auto systemDb = core.OpenSystemDatabase();
    if (pg.isEmpty()) {
        row.DBName = name;
        row.DBType = QStringLiteral("SQLITE");
        AccountSetCreation::CreateAccountSet(*systemDb, row, QString(), settings);
    } else {
        const sql::ConnectionDescriptor cluster = sql::ConnectionDescriptor::Parse(pg);
        // The process id keeps the databases of two runs on one cluster apart: name "writers" in
        // process 4711 gives tally_writers_4711.
        row.DBName = QStringLiteral("tally_%1_%2").arg(name).arg(QCoreApplication::applicationPid());
        row.DBType = QStringLiteral("PGSQL");
        row.ServerName = cluster.host;
        row.DBUser = cluster.user;
        {
            auto admin = sql::Connection::Open(cluster);
            // Process ids come round again, so a database of the same name may be left from an
            // earlier run. FORCE ends sessions still connected to it, which would otherwise make
            // the drop fail.
            admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(row.DBName));
            // PostgreSQL accepts an encoding or locale that differs from the template's only with
            // template0, so the fixed UTF8 and C.UTF-8 work whatever the cluster's defaults are.
            admin->Execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8'")
                               .arg(row.DBName));
        }
        // A copy of the cluster descriptor with only the database changed: the tables have to be
        // made over a connection to the new database, not over the one that created it.
        sql::ConnectionDescriptor d = cluster;
        d.database = row.DBName;
        auto db = sql::Connection::Open(d);
        SystemData::RunStatements(*db, SystemData::AccountSetStatements());
        // Registers the set only after its tables exist, so a failure in the statements above
        // leaves no entry for a database that is half built.
        systemDb->Execute(QStringLiteral("INSERT INTO T0000140 (DBCode, DBName, DBDesc, ServerName, DBType, SysLogin, "
                                         "DBUser, DBPassword, Valid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {Variant(row.DBCode), Variant(row.DBName), Variant(row.DBDesc), Variant(row.ServerName),
                           Variant(row.DBType), Variant(false), Variant(row.DBUser), Variant(QString()), Variant(true)});
    }
    // Has to follow the new entry in the system database: the callers ask the core for the
    // connection string of this set right after and dereference the answer.
    core.ReloadAccountSets();
    return row;
}

// The account set "writers": a table for the rows, numbering and ids.
AccountSetRow MakeWritersSet(ServiceCore& core, const ServerSettings& settings, const QString& pg)
{
    const AccountSetRow row = MakeLoadSet(core, settings, pg, QStringLiteral("W01"), QStringLiteral("writers"),
                                          QStringLiteral("写入负载测试"));
    auto db = sql::Connection::Open(*core.GetConnectionString(row.DBName));
    sql::SqlRewriter rewriter(db->BackendKind(), &db->Types());
    // The statements below use type names such as nvarchar, which PostgreSQL does not know, so
    // they go through the rewriter for the backend in use. That lets one text serve both backends.
    sql::GatewayQuery q(*db, rewriter);
    q.ExecuteStatement(QStringLiteral("CREATE TABLE T9990002 (DocNum nvarchar(20) NOT NULL, RowID int NOT NULL, "
                                      "Writer int NOT NULL)"),
                       {});
    // Batches write the table under the document type's right: a provider
    // declares it writable.
    core.OpenSystemDatabase()->Execute(
        QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, SqlSelect, RightTypes, RightRead, WriteTables) "
                       "VALUES ('QX', 'LoadWrites', 'SELECT * FROM T9990002', '%1', 'guarded', 'T9990002')")
            .arg(DocObjType));
    // Clears the numbering rows of the document type first, so that the row inserted next is the
    // only one and the series starts where the test expects it.
    q.ExecuteStatement(QStringLiteral("DELETE FROM T0000030 WHERE ObjType = ?"), {Variant(DocObjType)});
    // The series has to start at 1, because RunWriters counts lost numbers from 1. A series
    // starting at 100 would be reported as 99 lost numbers. The same holds for the ids of LoadRow
    // below.
    q.ExecuteStatement(QStringLiteral("INSERT INTO T0000030 (ObjType, NumCa, DateType, FristNum, LastNum, NumFormat, "
                                      "NextNum) VALUES (?, 1, 'Y', 1, 0, '[N:0000000]', 1)"),
                       {Variant(DocObjType)});
    q.ExecuteStatement(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, AutoTag, EntryID) VALUES ('QX', 'LoadRow', 0, 1)"),
                       {});
    return row;
}

void DropLoadSet(const AccountSetRow& row, const QString& pg)
{
    // A SQLite set lies in the temporary folder of the run and goes with it.
    if (pg.isEmpty())
        return;
    try {
        auto admin = sql::Connection::Open(sql::ConnectionDescriptor::Parse(pg));
        admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(row.DBName));
    } catch (const Error& e) {
        // Only reported and not thrown, so that a failed clean-up does not hide the figures or
        // change the result of a finished run.
        std::fprintf(stderr, "cannot drop %s: %s\n", qPrintable(row.DBName), qPrintable(e.Message()));
    }
}

// Does one full run on one backend with a core, a system database and a folder of its own. An
// empty pg means SQLite. Failures of single writers end up in the summary, while errors in the
// set-up are thrown to WritersMain.
WritersSummary RunWriters(const QString& folder, const QString& pg, int clients, int rounds)
{
    WritersSummary summary;
    const QString name = pg.isEmpty() ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
    QDir().mkpath(folder);
    ServerSettings settings;
    settings.InstallPath = QCoreApplication::applicationDirPath();
    settings.CommonAppData = folder;
    settings.DataPath = folder + QStringLiteral("/data");
    settings.AccessoriesDir = folder + QStringLiteral("/Accessories/");
    ServiceCore core(settings);
    core.LoadSystemData();
    const AccountSetRow row = MakeWritersSet(core, settings, pg);

    // The factory holds on to the core and the dispatcher to the factory, so they are declared in
    // this order and destroyed in the reverse one.
    ServiceSessionFactory factory(core);
    TSocketDispatcher dispatcher(factory);
    dispatcher.SetListenAddress(QHostAddress::LocalHost);
    // Every client of the load test stands for a machine of its own but
    // comes from loopback.
    dispatcher.SetMaxConnectionsPerAddress(TSocketDispatcher::DefaultMaxConnections);
    // Port 0 lets the system pick a free port, so runs side by side do not collide. The port is
    // therefore read back only after the start.
    dispatcher.Start(0);
    core.OnlineUsers().RunTimers();
    const int port = dispatcher.ListenPort();

    // Sized in full before the threads start: each thread writes only its own element and the
    // vector never grows, so no lock is needed. The threads are joined before the elements are
    // read.
    std::vector<WriterResult> results(static_cast<std::size_t>(clients));
    std::vector<std::thread> threads;
    std::atomic<int> finished = 0;
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < clients; ++i)
        threads.emplace_back([&, i] {
            // The index is captured by value, since the loop variable moves on while the thread
            // runs. The counter goes up only after the result is stored.
            results[std::size_t(i)] = RunWriter(port, i, rounds, row.DBName);
            ++finished;
        });
    // Joining at once would block this thread and stop its event loop for the whole run. Waiting
    // here keeps events flowing until the last client has finished.
    Await([&] { return finished == clients; }, 30 * 60 * 1000);
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    for (std::thread& t : threads)
        t.join();
    Await([&] { return dispatcher.ConnectionCount() == 0; }, 30000);
    dispatcher.Close();

    int failures = 0;
    int committed = 0;
    std::map<QString, std::vector<double>> latencies;
    for (const WriterResult& r : results) {
        if (!r.failure.isEmpty()) {
            ++failures;
            std::fprintf(stderr, "%s writer failed: %s\n", qPrintable(name), qPrintable(r.failure));
        }
        committed += r.committed;
        for (const auto& [method, values] : r.latenciesMs)
            latencies[method].insert(latencies[method].end(), values.begin(), values.end());
    }

    auto db = sql::Connection::Open(*core.GetConnectionString(row.DBName));
    QList<qint64> numbers;
    QList<qint64> ids;
    {
        // The inner block ends the statement before the database is dropped further down.
        sql::Statement st = db->Query(QStringLiteral("SELECT DocNum, RowID FROM T9990002"));
        while (st.Next()) {
            numbers.append(st.Value(0).ToString().toLongLong());
            ids.append(st.Value(1).ToInt64());
        }
    }
    // Example: the values 1, 2, 2, 5 have three distinct ones, so one is duplicated, and 5 - 3 = 2
    // are lost, namely 3 and 4. A number taken in a rolled back round and not given out again
    // shows up as such a gap, so the test also demands that a rollback returns it.
    const auto check = [](const QList<qint64>& values, qint64& duplicated, qint64& lost) {
        const QSet<qint64> distinct(values.begin(), values.end());
        duplicated = values.size() - distinct.size();
        const qint64 top = values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
        lost = top - distinct.size();   // gaps below the greatest, counting from 1
    };
    qint64 dupNumbers = 0, lostNumbers = 0, dupIds = 0, lostIds = 0;
    check(numbers, dupNumbers, lostNumbers);
    check(ids, dupIds, lostIds);
    // The connection db is still open here, which a plain DROP DATABASE would refuse; the FORCE in
    // DropLoadSet ends it. The rows have to be read before this point.
    DropLoadSet(row, pg);

    std::printf("%s: %d writers, %d rounds each, %.2f s\n", qPrintable(name), clients, rounds, seconds);
    std::printf("  rows written %lld of %d; numbers lost %lld, duplicated %lld; ids lost %lld, duplicated %lld\n",
                static_cast<long long>(numbers.size()), committed, static_cast<long long>(lostNumbers),
                static_cast<long long>(dupNumbers), static_cast<long long>(lostIds), static_cast<long long>(dupIds));
    for (const auto& [method, values] : latencies)
        std::printf("  %-13s p50 %8.2f ms  p99 %8.2f ms  (%zu calls)\n", qPrintable(method), Percentile(values, 0.5),
                    Percentile(values, 0.99), values.size());
    // The index operator adds an empty entry when no GetDocNum succeeded, and Percentile turns
    // that into 0. Standing after the print loop, it adds no empty line to the report.
    summary.docNumP99 = Percentile(latencies[QStringLiteral("GetDocNum")], 0.99);
    // The row count has to match exactly: fewer rows mean a lost commit, more mean that a rolled
    // back row survived. With the default 100 writers and 30 rounds, 5 rounds of each writer roll
    // back, so 100 * 25 = 2,500 rows are expected.
    summary.ok = failures == 0 && numbers.size() == committed && dupNumbers == 0 && lostNumbers == 0 && dupIds == 0
                 && lostIds == 0;
    return summary;
}

int WritersMain(const QStringList& args, const QString& base)
{
    const int clients = args.size() > 2 ? args[2].toInt() : 100;
    const int rounds = args.size() > 3 ? args[3].toInt() : 30;
    const QString pg = qEnvironmentVariable("TALLY_TEST_PG");
    try {
        // The backends run one after the other, so neither takes computing time from the other
        // while it is measured.
        const WritersSummary sqlite = RunWriters(base + QStringLiteral("/sqlite"), QString(), clients, rounds);
        bool ok = sqlite.ok;
        if (pg.isEmpty()) {
            std::printf("PostgreSQL skipped: TALLY_TEST_PG is not set (run under scripts/pg-cluster)\n");
        } else {
            const WritersSummary postgres = RunWriters(base + QStringLiteral("/pg"), pg, clients, rounds);
            ok = ok && postgres.ok;
            // The guard avoids a division by zero when SQLite has no GetDocNum latency. The ratio
            // is only printed; missing the goal does not turn PASS into FAIL.
            const double ratio = sqlite.docNumP99 > 0 ? postgres.docNumP99 / sqlite.docNumP99 : 0;
            std::printf("GetDocNum p99: PostgreSQL %.2f ms / SQLite %.2f ms = %.2fx (goal: within 2x)\n",
                        postgres.docNumP99, sqlite.docNumP99, ratio);
        }
        std::printf("%s\n", ok ? "PASS" : "FAIL");
        return ok ? 0 : 1;
    } catch (const Error& e) {
        std::fprintf(stderr, "load test: %s\n", qPrintable(e.Message()));
        return 1;
    }
}

// ------------------------------------------------------------------ logins

constexpr char LoginPassword[] = "Load-Test-2026";

// The two times are measured one after the other and do not overlap, so RunLogins adds them up to
// the time a user waits.
struct LoginResult {
    double loginMs = 0;     // the LoginUser call
    double connectMs = 0;   // connect and hello
    QString failure;
};

// The counter ready has to start at 0 for each round, and clients has to be the number of threads
// sharing it. With fewer threads than that, the loop below would never end.
LoginResult RunLogin(int port, const QString& dbName, std::atomic<int>& ready, int clients)
{
    LoginResult result;
    try {
        // Every client starts at the same moment.
        ++ready;
        while (ready.load() < clients)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Started after the common wait, so the time spent waiting for the other threads is not
        // measured. The construction of the client does count as part of connecting.
        QElapsedTimer timer;
        timer.start();
        remote::ClientConnection client;
        client.SetPort(port);
        client.SetCallTimeout(120000);
        client.Open();
        result.connectMs = double(timer.nsecsElapsed()) / 1e6;
        VariantArray login{Variant(QStringLiteral("Administrator")), Variant(QString::fromLatin1(LoginPassword)),
                           Variant(dbName), Variant(QStringLiteral("TDSI9297")), Variant(QStringLiteral("load")),
                           Variant(QStringLiteral("127.0.0.1")), Variant(QStringLiteral("00-00-00-00-00-00")),
                           Variant(QStringLiteral("CH"))};
        // Restarted after the argument list is built, so that loginMs holds the call alone.
        timer.restart();
        const int code = client.Call(QStringLiteral("LoginUser"), login).ToInt();
        // Read before the code is looked at; otherwise the call for the error text would count as
        // log-in time.
        result.loginMs = double(timer.nsecsElapsed()) / 1e6;
        if (code != 0) {
            result.failure = QStringLiteral("LoginUser %1: %2")
                                 .arg(code)
                                 .arg(client.Call(QStringLiteral("GetLastErrorInfo")).ToString());
            return result;
        }
        client.Call(QStringLiteral("LogoutUser"));
        client.Close();
    } catch (const Error& e) {
        result.failure = e.Message();
    }
    return result;
}

struct LoginsSummary {
    bool ok = false;
    double p99 = 0;
};

LoginsSummary RunLogins(const QString& folder, const QString& pg, int clients, int rounds)
{
    LoginsSummary summary;
    const QString name = pg.isEmpty() ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
    QDir().mkpath(folder);
    ServerSettings settings;
    settings.InstallPath = QCoreApplication::applicationDirPath();
    settings.CommonAppData = folder;
    settings.DataPath = folder + QStringLiteral("/data");
    settings.AccessoriesDir = folder + QStringLiteral("/Accessories/");
    ServiceCore core(settings);
    core.LoadSystemData();
    const AccountSetRow row =
        MakeLoadSet(core, settings, pg, QStringLiteral("L01"), QStringLiteral("logins"), QStringLiteral("登录负载测试"));
    {
        auto db = sql::Connection::Open(*core.GetConnectionString(row.DBName));
        // Stores the hash of the password that RunLogin sends. It has to be written before the
        // clients start, or their log-ins would be refused.
        db->Execute(QStringLiteral("UPDATE T0010010 SET Password = ? WHERE UserName = 'Administrator'"),
                    {Variant(PasswordHash::Hash(QString::fromLatin1(LoginPassword)))});
    }

    ServiceSessionFactory factory(core);
    TSocketDispatcher dispatcher(factory);
    dispatcher.SetListenAddress(QHostAddress::LocalHost);
    // Every client of the load test stands for a machine of its own but
    // comes from loopback.
    dispatcher.SetMaxConnectionsPerAddress(TSocketDispatcher::DefaultMaxConnections);
    dispatcher.Start(0);
    core.OnlineUsers().RunTimers();
    const int port = dispatcher.ListenPort();

    std::vector<double> logins, totals;
    int failures = 0;
    QElapsedTimer wall;
    wall.start();
    for (int round = 0; round < rounds; ++round) {
        // Results and counters are new in each round. A ready counter carried over would already
        // stand at the number of clients and let the threads of the next round start one by one.
        std::vector<LoginResult> results(static_cast<std::size_t>(clients));
        std::vector<std::thread> threads;
        std::atomic<int> ready = 0;
        std::atomic<int> finished = 0;
        for (int i = 0; i < clients; ++i)
            threads.emplace_back([&, i] {
                results[std::size_t(i)] = RunLogin(port, row.DBName, ready, clients);
                ++finished;
            });
        Await([&] { return finished == clients; }, 10 * 60 * 1000);
        for (std::thread& t : threads)
            t.join();
        // Gives the sessions of this round up to 30 seconds to go, so that the next round does not
        // compete with log-outs still under way.
        Await([&] { return dispatcher.ConnectionCount() == 0; }, 30000);
        for (const LoginResult& r : results) {
            if (!r.failure.isEmpty()) {
                ++failures;
                std::fprintf(stderr, "%s client failed: %s\n", qPrintable(name), qPrintable(r.failure));
                // A failed client is left out of the percentiles, as its times may be zero or
                // those of a refused log-in.
                continue;
            }
            logins.push_back(r.loginMs);
            totals.push_back(r.connectMs + r.loginMs);
        }
    }
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    dispatcher.Close();
    DropLoadSet(row, pg);

    std::printf("%s: %d simultaneous log-ins, %d round(s), %.2f s\n", qPrintable(name), clients, rounds, seconds);
    std::printf("  LoginUser          p50 %8.2f ms  p99 %8.2f ms  max %8.2f ms\n", Percentile(logins, 0.5),
                Percentile(logins, 0.99), Percentile(logins, 1.0));
    std::printf("  connect + LoginUser p50 %8.2f ms  p99 %8.2f ms  (goal: p99 within 2000 ms)\n",
                Percentile(totals, 0.5), Percentile(totals, 0.99));
    std::printf("  failed clients %d\n", failures);
    summary.p99 = Percentile(totals, 0.99);
    // Only failed clients decide the result; the goal of 2000 ms is printed for the reader to
    // compare.
    summary.ok = failures == 0;
    return summary;
}

int LoginsMain(const QStringList& args, const QString& base)
{
    const int clients = args.size() > 2 ? args[2].toInt() : 200;
    // At least one round: 0, a negative number or text that is no number, which toInt reads as 0,
    // all become 1.
    const int rounds = args.size() > 3 ? std::max(1, args[3].toInt()) : 1;
    const QString pg = qEnvironmentVariable("TALLY_TEST_PG");
    try {
        // The PostgreSQL run below stands before the && in its expression, so it takes place and
        // reports even when SQLite has failed.
        bool ok = RunLogins(base + QStringLiteral("/sqlite"), QString(), clients, rounds).ok;
        if (pg.isEmpty())
            std::printf("PostgreSQL skipped: TALLY_TEST_PG is not set (run under scripts/pg-cluster)\n");
        else
            ok = RunLogins(base + QStringLiteral("/pg"), pg, clients, rounds).ok && ok;
        std::printf("%s\n", ok ? "PASS" : "FAIL");
        return ok ? 0 : 1;
    } catch (const Error& e) {
        std::fprintf(stderr, "load test: %s\n", qPrintable(e.Message()));
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 1 && (args[1] == u"writers" || args[1] == u"logins")) {
        // The folder is removed when this block is left, after the mode function has returned and
        // closed its databases.
        QTemporaryDir modeBase;
        // Set before a ServiceCore exists in the process, because a value set later could miss
        // settings that are read at the start.
        qputenv("TALLY_CONFIG_DIR", (modeBase.path() + QStringLiteral("/config")).toUtf8());
        return args[1] == u"writers" ? WritersMain(args, modeBase.path()) : LoginsMain(args, modeBase.path());
    }
    const int clients = args.size() > 1 ? args[1].toInt() : 50;
    const int reads = args.size() > 2 ? args[2].toInt() : 100;
    const int rows = args.size() > 3 ? args[3].toInt() : 1000;

    // Declared outside the try block, so it outlives the core, the dispatcher and the database
    // connections, and the files are closed before the folder is deleted.
    QTemporaryDir base;
    qputenv("TALLY_CONFIG_DIR", (base.path() + QStringLiteral("/config")).toUtf8());
    try {
        ServerSettings settings;
        settings.InstallPath = QCoreApplication::applicationDirPath();
        settings.CommonAppData = base.path();
        settings.DataPath = base.path() + QStringLiteral("/data");
        settings.AccessoriesDir = base.path() + QStringLiteral("/Accessories/");
        ServiceCore core(settings);
        core.LoadSystemData();
        {
            auto systemDb = core.OpenSystemDatabase();
            AccountSetRow row;
            row.DBCode = QStringLiteral("001");
            row.DBDesc = QStringLiteral("负载测试");
            row.DBName = QStringLiteral("load");
            row.DBType = QStringLiteral("SQLITE");
            AccountSetCreation::CreateAccountSet(*systemDb, row, QString(), settings);
            // The provider the clients read, built by every session at log-in.
            systemDb->Execute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, SqlSelect) "
                                             "VALUES ('QX', 'LoadRows', 'SELECT * FROM T9990001')"));
        }
        core.ReloadAccountSets();
        {
            auto db = sql::Connection::Open(*core.GetConnectionString(QStringLiteral("load")));
            // Runs without the rewriter used for the writers: this mode is SQLite only, and SQLite
            // accepts these type names as they are.
            db->Execute(QStringLiteral("CREATE TABLE T9990001 (ID int NOT NULL PRIMARY KEY, ItemCode nvarchar(20), "
                                       "ItemName nvarchar(60), Qty decimal(18,4), Price money, DocDate datetime)"));
            // One transaction around all rows; without it SQLite would commit each insert by
            // itself, which takes far longer.
            db->BeginTrans();
            for (int i = 0; i < rows; ++i) {
                // Row 42 becomes code A000042, quantity 10.5 and the date 2026-02-12. The dates
                // repeat after 365 rows, while the id stays unique as the primary key requires.
                db->Execute(QStringLiteral("INSERT INTO T9990001 VALUES (?, ?, ?, ?, ?, ?)"),
                            {Variant(i), Variant(QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0'))),
                             Variant(QStringLiteral("物料名称 %1").arg(i)), Variant(i * 0.25), Variant(12.5),
                             Variant(DateTime::FromDate(QDate(2026, 1, 1).addDays(i % 365)))});
            }
            db->CommitTrans();
        }

        ServiceSessionFactory factory(core);
        TSocketDispatcher dispatcher(factory);
        dispatcher.SetListenAddress(QHostAddress::LocalHost);
        dispatcher.SetMaxConnectionsPerAddress(TSocketDispatcher::DefaultMaxConnections);
        dispatcher.Start(0);
        core.OnlineUsers().RunTimers();
        const int port = dispatcher.ListenPort();

        std::vector<ClientResult> results(static_cast<std::size_t>(clients));
        std::vector<std::thread> threads;
        std::atomic<int> finished = 0;
        QElapsedTimer wall;
        wall.start();
        for (int i = 0; i < clients; ++i) {
            threads.emplace_back([&, i] {
                results[std::size_t(i)] = RunClient(port, reads, rows);
                ++finished;
            });
        }
        Await([&] { return finished == clients; }, 30 * 60 * 1000);
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        for (std::thread& t : threads)
            t.join();

        // Checked before the dispatcher is closed: the sessions have to end through the clients'
        // own log-outs, and closing first would hide any left behind.
        const bool sessionsGone = Await([&] { return dispatcher.ConnectionCount() == 0; }, 30000);
        auto db = sql::Connection::Open(*core.GetConnectionString(QStringLiteral("load")));
        // One row per session is expected, so 50 clients have to leave 50 rows. The account set is
        // new, so no rows of earlier runs are counted.
        const int history = db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0019000")).ToInt();
        // The list and both queues may empty some time after the connections have gone, so they
        // are polled for up to a minute with the event loop running.
        const bool listEmpty = Await([&] { return core.OnlineUsers().Rows().empty() &&
                                                  core.OnlineUsers().LoginQueue().isEmpty() &&
                                                  core.OnlineUsers().LogoutQueue().isEmpty(); },
                                     60000);

        int failures = 0;
        std::vector<double> all;
        for (const ClientResult& r : results) {
            if (!r.failure.isEmpty()) {
                ++failures;
                std::fprintf(stderr, "client failed: %s\n", qPrintable(r.failure));
            }
            all.insert(all.end(), r.latenciesMs.begin(), r.latenciesMs.end());
        }
        std::printf("clients %d, reads %d of %d rows each\n", clients, reads, rows);
        // The rate is that of all clients together over the wall time, log-in and log-out
        // included: 5,000 calls in 10 s give 500 calls per second.
        std::printf("GetRecords calls: %zu in %.2f s = %.1f calls/s\n", all.size(), seconds,
                    double(all.size()) / seconds);
        std::printf("latency median %.2f ms, 99th percentile %.2f ms\n", Percentile(all, 0.5), Percentile(all, 0.99));
        std::printf("failed clients %d, sessions left %d, history rows %d of %d, online list %s\n", failures,
                    dispatcher.ConnectionCount(), history, clients, listEmpty ? "empty" : "NOT empty");
        dispatcher.Close();
        // The four conditions are independent: a run in which no call failed still counts as
        // failed when a session, a history row or an entry in the online list is not as expected.
        // Speed plays no part in the result.
        const bool ok = failures == 0 && sessionsGone && history == clients && listEmpty;
        std::printf("%s\n", ok ? "PASS" : "FAIL");
        return ok ? 0 : 1;
    } catch (const Error& e) {
        std::fprintf(stderr, "load test: %s\n", qPrintable(e.Message()));
        return 1;
    }
}
