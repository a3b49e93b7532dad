// What the server's rights checks cost, against the same calls with the
// checks switched off in the same run (ServiceCore::SetRightsChecks):
//   - GetRecords of 10,000 rows of a guarded provider (goal: at most 1.05x);
//   - a 1,000-row delta of a provider governed by an object type, applied
//     and rolled back (goal: at most 1.1x);
//   - a 300-statement report batch over 100,000 documents into a session
//     temporary table (goal: at most 1.1x).
// The session is a clerk with full right on the type, over a local
// connection.

#include "bench/BenchRatio.h"
#include "platform/data/ClientDataSet.h"
#include "server/core/ServiceCore.h"
#include "testing/TestServer.h"

#include <QCoreApplication>

using namespace tallytest;

namespace {

// Each measured job exists as a pair of benchmarks that run the same code, once with the rights
// checks on and once with them off, so their quotient is the price of the checks. One fixture
// builds the account set, the guarded providers, the clerk's login and the batch text, and the
// pairs share it through a global pointer that main sets before any run. The switch belongs to the
// server core, not to a call, so each benchmark sets it first and turns the checks on again at the
// end.
constexpr int ListRows = 10000;
constexpr int Documents = 100000;
constexpr int DeltaRows = 1000;
constexpr int BatchStatements = 300;

struct Server {
    Server()
    {
        AccountSetDb& set = server.AddAccountSet(QStringLiteral("bench"));
        set.Execute(QStringLiteral("CREATE TABLE TBenchList (ID int NOT NULL PRIMARY KEY, ObjType int NOT NULL, "
                                   "Code nvarchar(20) NULL, Amount numeric(19,6) NULL)"));
        set.Execute(QStringLiteral("CREATE TABLE TBenchDocs (DocEntry int NOT NULL PRIMARY KEY, CardCode nvarchar(20) NULL, "
                                   "DocTotal numeric(19,6) NULL)"));
        set.Execute(QStringLiteral("CREATE TABLE TBenchDelta (ID int NOT NULL PRIMARY KEY, Code nvarchar(20) NULL)"));
        // Rows by doubling: 2^17 documents, cut to the count.
        set.Execute(QStringLiteral("INSERT INTO TBenchDocs (DocEntry, CardCode, DocTotal) VALUES (0, 'C0', 0)"));
        // Each pass copies the table onto itself, shifted by its present size: row 0 gives 1, then
        // 0 and 1 give 2 and 3. The 17th pass (n = 65536) leaves 131,072 rows with DocEntry
        // unbroken from 0, which the next pass relies on to avoid duplicate keys. DocTotal moves
        // by the same step, so it equals DocEntry.
        for (int n = 1; n < Documents; n *= 2)
            set.Execute(QStringLiteral("INSERT INTO TBenchDocs (DocEntry, CardCode, DocTotal) SELECT DocEntry + %1, "
                                       "CardCode, DocTotal + %1 FROM TBenchDocs")
                            .arg(n));
        set.Execute(QStringLiteral("DELETE FROM TBenchDocs WHERE DocEntry >= %1").arg(Documents));
        // Document 1234 gets C234, so there are 500 codes. Any 300 documents in a row carry 300
        // different ones.
        set.Execute(QStringLiteral("UPDATE TBenchDocs SET CardCode = 'C' + CAST(DocEntry % 500 AS nvarchar(10))"));
        set.Execute(QStringLiteral("INSERT INTO TBenchList (ID, ObjType, Code, Amount) SELECT DocEntry, 3302, CardCode, "
                                   "DocTotal FROM TBenchDocs WHERE DocEntry < %1")
                        .arg(ListRows));
        set.Execute(QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc) VALUES (5, '仓管')"));
        // Object type 3302 links this right to the providers below, whose RightTypes is '3302',
        // and group 5 links it to the clerk.
        set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (5, 3302, 1)"));
        server.AddUser(QStringLiteral("bench"), QStringLiteral("u-clerk"), QStringLiteral("clerk"), Variant(QString()), 0, 5);
        // Registers a provider under SysTag QX; the client data sets ask for it as QX_ plus the
        // tag. A null reads is stored as SQL NULL, not as an empty string.
        const auto provider = [&](const char* tag, const char* sql, const char* reads) {
            server.SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag, "
                                                "RightTypes, RightRead, ReadTables) VALUES ('QX', ?, 0, ?, 0, '3302', "
                                                "'guarded', ?)"),
                                 {Variant(QLatin1String(tag)), Variant(QLatin1String(sql)),
                                  reads ? Variant(QLatin1String(reads)) : Variant::Null()});
        };
        // BenchList lists TBenchDocs in ReadTables, which its own select does not touch but the
        // report batch reads.
        provider("BenchList", "SELECT ID, ObjType, Code, Amount FROM TBenchList", "TBenchDocs");
        provider("BenchDelta", "SELECT ID, Code FROM TBenchDelta", nullptr);
        server.SystemExecute(QStringLiteral("INSERT INTO T0000121 (SysTag, SqlTag, TableName, UpdateMode, KeyFieldList) "
                                            "VALUES ('QX', 'BenchDelta', 'TBenchDelta', 0, 'ID')"));
        connection = server.Connect(ConnectionKind::Local);
        // Without the clerk's session the figures would mean nothing, so a refused login ends the
        // process.
        if (server.Login(*connection, QStringLiteral("clerk"), QString(), QStringLiteral("bench")) != 0)
            std::abort();
        // Statement 0 covers documents 0 to 299 and statement 299 covers 89,700 to 89,999. The
        // ranges never overlap, and one run of the batch inserts 90,000 groups of one document
        // each.
        for (int i = 0; i < BatchStatements; ++i)
            batch += QStringLiteral("INSERT INTO #TBenchReport (CardCode, DocTotal) SELECT CardCode, SUM(DocTotal) FROM "
                                    "TBenchDocs WHERE DocEntry BETWEEN %1 AND %2 GROUP BY CardCode\n")
                         .arg(i * 300)
                         .arg(i * 300 + 299);
    }
    // Declared before the connection, so that it is destroyed after it.
    TestServer server;
    std::unique_ptr<platform::remote::ServerConnection> connection;
    QString batch;
};

Server* shared = nullptr;   // made in main, after the application object

void Checks(benchmark::State& state, bool on)
{
    shared->server.core->SetRightsChecks(on);
    (void)state;
}

// A new data set per iteration makes every Open fetch the rows afresh; building and destroying it
// is part of the measured time.
void GetRecords(benchmark::State& state, bool checks)
{
    Checks(state, checks);
    for (auto _ : state) {
        platform::ClientDataSet cds;
        cds.SetProviderName(QStringLiteral("QX_BenchList"));
        cds.SetRemoteServer(shared->connection.get());
        cds.Open();
        if (cds.RecordCount() != ListRows)
            state.SkipWithError("wrong row count");
    }
    shared->server.core->SetRightsChecks(true);
}

void Delta(benchmark::State& state, bool checks)
{
    Checks(state, checks);
    platform::ClientDataSet cds;
    cds.SetProviderName(QStringLiteral("QX_BenchDelta"));
    cds.SetRemoteServer(shared->connection.get());
    // A condition no row meets: the set opens with its fields but without rows, ready for the
    // appends.
    cds.SetCommandText(QStringLiteral("WHERE 1=0"));
    cds.Open();
    for (int i = 0; i < DeltaRows; ++i) {
        cds.Append();
        cds.FieldByName(QStringLiteral("ID")).SetAsInteger(i);
        cds.FieldByName(QStringLiteral("Code")).SetAsString(QStringLiteral("D%1").arg(i));
        cds.Post();
    }
    for (auto _ : state) {
        // The rollback removes the inserted rows, so the next iteration can insert IDs 0 to 999
        // again without hitting the primary key. Both transaction calls are timed, equally in the
        // two variants.
        shared->connection->Call(QStringLiteral("BeginTrans"));
        if (cds.ApplyUpdates(0) != 0)
            state.SkipWithError("the delta failed");
        shared->connection->Call(QStringLiteral("RollbackTrans"));
        // Rebuilding the delta is client work that has nothing to do with the checks, so the clock
        // stands still. Whatever is still pending is cancelled first, then the same 1,000 rows are
        // posted as before the loop.
        state.PauseTiming();
        cds.CancelUpdates();
        for (int i = 0; i < DeltaRows; ++i) {
            cds.Append();
            cds.FieldByName(QStringLiteral("ID")).SetAsInteger(i);
            cds.FieldByName(QStringLiteral("Code")).SetAsString(QStringLiteral("D%1").arg(i));
            cds.Post();
        }
        state.ResumeTiming();
    }
    shared->server.core->SetRightsChecks(true);
}

void Batch(benchmark::State& state, bool checks)
{
    Checks(state, checks);
    for (auto _ : state) {
        // The temporary table outlives an iteration because the session does, so it is dropped
        // before it is created again. This first call is timed along with the batch.
        shared->connection->Call(QStringLiteral("ExecuteBatch"),
                                 {Variant(QStringLiteral("IF object_id('tempdb..#TBenchReport') IS NOT NULL DROP TABLE "
                                                         "#TBenchReport\nCREATE TABLE #TBenchReport (CardCode "
                                                         "nvarchar(20), DocTotal numeric(19,6))"))});
        shared->connection->Call(QStringLiteral("ExecuteBatch"), {Variant(shared->batch)});
        if (!TestServer::LastError(*shared->connection).isEmpty())
            state.SkipWithError("the batch failed");
    }
    shared->server.core->SetRightsChecks(true);
}

void BM_GetRecordsGuarded(benchmark::State& s) { GetRecords(s, true); }
void BM_GetRecordsChecksOff(benchmark::State& s) { GetRecords(s, false); }
void BM_DeltaChecked(benchmark::State& s) { Delta(s, true); }
void BM_DeltaChecksOff(benchmark::State& s) { Delta(s, false); }
void BM_BatchChecked(benchmark::State& s) { Batch(s, true); }
void BM_BatchChecksOff(benchmark::State& s) { Batch(s, false); }

BENCHMARK(BM_GetRecordsGuarded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetRecordsChecksOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeltaChecked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeltaChecksOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchChecked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchChecksOff)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Server server;
    shared = &server;
    // The pairs are matched by name: a benchmark function that is renamed needs its string changed
    // here too.
    return tallybench::RunWithRatios(argc, argv,
                                     {{"BM_GetRecordsGuarded", "BM_GetRecordsChecksOff"},
                                      {"BM_DeltaChecked", "BM_DeltaChecksOff"},
                                      {"BM_BatchChecked", "BM_BatchChecksOff"}});
}
