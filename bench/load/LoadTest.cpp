// Load test of the application server: many clients at once on loopback,
// each logging in, reading a 1,000-row result repeatedly and logging out.
// Checks that no call fails, no session is left behind and every session
// wrote its history row; reports calls per second and latencies.
//
// Usage: tally_loadtest [clients=50] [reads=100] [rows=1000]

#include "platform/core/Errors.h"
#include "platform/remote/ClientConnection.h"
#include "platform/remote/SocketDispatcher.h"
#include "platform/sql/Connection.h"
#include "server/core/AccountSetCreation.h"
#include "server/core/ServiceCore.h"
#include "server/core/ServiceSessionFactory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

using namespace platform;

namespace {

struct ClientResult {
    std::vector<double> latenciesMs;
    QString failure;
};

ClientResult RunClient(int port, int reads, int rows)
{
    ClientResult result;
    try {
        remote::ClientConnection client;
        client.SetPort(port);
        client.Open();
        VariantArray login{Variant(QStringLiteral("Administrator")), Variant(QString()),
                           Variant(QStringLiteral("load")),          Variant(QStringLiteral("TDSI9297")),
                           Variant(QStringLiteral("load")),          Variant(QStringLiteral("127.0.0.1")),
                           Variant(QStringLiteral("00-00-00-00-00-00")), Variant(QStringLiteral("CH"))};
        const int code = client.Call(QStringLiteral("LoginUser"), login).ToInt();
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
            const DataPacket packet = client.AS_GetRecords(QStringLiteral("QX_LoadRows"), -1, recsOut, grMetaData,
                                                           QString(), params, ownerData);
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

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t index = std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

// Runs the event loop until done() holds or the time is up.
bool Await(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int clients = args.size() > 1 ? args[1].toInt() : 50;
    const int reads = args.size() > 2 ? args[2].toInt() : 100;
    const int rows = args.size() > 3 ? args[3].toInt() : 1000;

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
            db->Execute(QStringLiteral("CREATE TABLE T9990001 (ID int NOT NULL PRIMARY KEY, ItemCode nvarchar(20), "
                                       "ItemName nvarchar(60), Qty decimal(18,4), Price money, DocDate datetime)"));
            db->BeginTrans();
            for (int i = 0; i < rows; ++i) {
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

        const bool sessionsGone = Await([&] { return dispatcher.ConnectionCount() == 0; }, 30000);
        auto db = sql::Connection::Open(*core.GetConnectionString(QStringLiteral("load")));
        const int history = db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0019000")).ToInt();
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
        std::printf("GetRecords calls: %zu in %.2f s = %.1f calls/s\n", all.size(), seconds,
                    double(all.size()) / seconds);
        std::printf("latency median %.2f ms, 99th percentile %.2f ms\n", Percentile(all, 0.5), Percentile(all, 0.99));
        std::printf("failed clients %d, sessions left %d, history rows %d of %d, online list %s\n", failures,
                    dispatcher.ConnectionCount(), history, clients, listEmpty ? "empty" : "NOT empty");
        dispatcher.Close();
        const bool ok = failures == 0 && sessionsGone && history == clients && listEmpty;
        std::printf("%s\n", ok ? "PASS" : "FAIL");
        return ok ? 0 : 1;
    } catch (const Error& e) {
        std::fprintf(stderr, "load test: %s\n", qPrintable(e.Message()));
        return 1;
    }
}
