// What two voucher access definitions of 20 conditions each cost a log-in:
// a clerk whose definitions restrict 20 objects each (the conditions joined
// with AND where both name an object) logs in and opens one of the
// restricted lists, against a clerk of the built-in definition 1 doing the
// same (goal: at most 1.05x). Local connections on SQLite, or PostgreSQL
// under scripts/pg-cluster.

#include "bench/BenchRatio.h"
#include "platform/data/ClientDataSet.h"
#include "testing/TestServer.h"

#include <QCoreApplication>

using namespace tallytest;

namespace {

constexpr int Conditions = 20;

struct Server {
    Server()
    {
        AccountSetDb& set = server.AddAccountSet(QStringLiteral("bench"));
        set.Execute(QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc) VALUES (5, '会计')"));
        set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (5, 9000, 1)"));
        for (int n = 1; n <= 500; ++n)
            set.Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (?, ?, ?)"),
                        {Variant(n), Variant(QStringLiteral("E%1").arg(n, 3, 10, QLatin1Char('0'))),
                         Variant(QStringLiteral("职员%1").arg(n))});
        // 20 objects over the employee provider; definitions 10 and 11 each
        // hold a condition on every one of them (the log-in reads all 40
        // rows; the list is wrapped in one condition of each, which leave
        // the employees above 19).
        set.Execute(QStringLiteral("INSERT INTO T0010030 (UserDocID, UDDesc) VALUES (10, '甲'), (11, '乙')"));
        for (int i = 0; i < Conditions; ++i) {
            const int type = 9000 + i;
            set.Execute(QStringLiteral("INSERT INTO T0000050 (ObjType, ObjName, DataObject, DocTag, SubTag, RightTag, InTag, "
                                       "RightPos, IndexNo) VALUES (?, ?, 'QX_DMEmployee', 1, 'B', 1, 0, '1111', ?)"),
                        {Variant(type), Variant(QStringLiteral("对象%1").arg(i)), Variant(type)});
            set.Execute(QStringLiteral("INSERT INTO T0010031 (UserDocID, ObjType, AcceWhere, AcceDesc) VALUES "
                                       "(10, ?, ?, 'a'), (11, ?, ?, 'b')"),
                        {Variant(type), Variant(QStringLiteral("EmpCode Like  '%E%' AND EmpID > %1").arg(Conditions - 1)),
                         Variant(type), Variant(QStringLiteral("EmpID <> [#EMPID#] AND EmpName <>  '[#RIGHTNUM#]'"))});
        }
        server.AddUser(QStringLiteral("bench"), QStringLiteral("u-plain"), QStringLiteral("plain"), Variant(QStringLiteral("pw")),
                       0, 5);
        server.AddUser(QStringLiteral("bench"), QStringLiteral("u-limited"), QStringLiteral("limited"),
                       Variant(QStringLiteral("pw")), 0, 5);
        set.Execute(QStringLiteral("UPDATE T0010010 SET UserDocID = 1, UserDocID2 = 0 WHERE UserID = 'u-plain'"));
        set.Execute(QStringLiteral("UPDATE T0010010 SET UserDocID = 10, UserDocID2 = 11 WHERE UserID = 'u-limited'"));
    }
    TestServer server;
};

Server* shared = nullptr;   // made in main, after the application object

void LogIn(benchmark::State& state, const QString& user, int rows)
{
    for (auto _ : state) {
        auto connection = shared->server.Connect(ConnectionKind::Local);
        if (shared->server.Login(*connection, user, QStringLiteral("pw"), QStringLiteral("bench")) != 0) {
            state.SkipWithError("the log-in failed");
            break;
        }
        platform::ClientDataSet list;
        list.SetProviderName(QStringLiteral("QX_DMEmployee"));
        list.SetRemoteServer(connection.get());
        list.Open();
        if (list.RecordCount() != rows) {
            state.SkipWithError("wrong row count");
            break;
        }
    }
}

void BM_LogInTwoDefinitions(benchmark::State& s) { LogIn(s, QStringLiteral("limited"), 500 - (Conditions - 1)); }
void BM_LogInNoDefinition(benchmark::State& s) { LogIn(s, QStringLiteral("plain"), 500); }

BENCHMARK(BM_LogInTwoDefinitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogInNoDefinition)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Server server;
    shared = &server;
    return tallybench::RunWithRatios(argc, argv, {{"BM_LogInTwoDefinitions", "BM_LogInNoDefinition"}});
}
