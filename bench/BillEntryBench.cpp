// The bill data module on the test bill (documents/tests/TestBill.h)
// through the local connection, against raw SQLite in the same run:
// - opening a bill of 1 000 lines (header and lines read into the module)
//   against the raw SELECTs of those rows, every value read; goal <= 1.5x;
// - the navigation list of 100 000 bills against the raw SELECT of the list
//   with its order; goal <= 1.5x;
// - saving a new bill of 1 000 lines (numbering, header and lines applied in
//   the server transaction, the reload) against the same rows written by
//   raw INSERTs in one transaction; goal <= 2x.
// Runs offscreen on SQLite. The breakdowns ProviderReadsOnly1000 (the two
// reads without the module) and ApplyLinesOnly1000 / ApplyPlainLines1000
// (the lines' delta through the bill line provider and through one without
// the bill role) show the share of the connection, provider and resolver.
// Measured on the 15-core build machine under load: open 1.5x (provider
// reads alone 1.2x), navigation 1.1x, save 2.8x (23-44x before the state
// rule read each bill's header once per delta); the lines' apply alone is
// 1.4x, the rest of the save is the bill module's numbering, reload and
// snapshots.

#include "bench/BenchApp.h"
#include "bench/DocumentBench.h"
#include "documents/tests/TestBill.h"

namespace {

using tallybench::RawDb;
using tallybench::ReadAll;

constexpr int Lines = 1000;
constexpr int Bills = 100000;

struct Env : tallybench::DocumentBenchEnv {
    std::unique_ptr<billtest::TTestBillDM> dm;

    Env()
    {
        billtest::AddTestBill(fixture);
        auto& set = fixture.server.Set(QStringLiteral("demo"));
        set.Execute(QStringLiteral("CREATE UNIQUE INDEX IX_TTestBillIt ON TTestBillIt (DocEntry, DocIt)"));
        // The same lines behind a provider without the bill role: what the
        // server's state rule adds to an apply.
        fixture.server.SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag, "
                                                    "RightTypes, RightRead) VALUES ('QX', 'TestBillItPlain', 0, "
                                                    "'SELECT * FROM TTestBillIt', 0, '3521', 'guarded')"));
        fixture.server.SystemExecute(QStringLiteral("INSERT INTO T0000121 (SysTag, SqlTag, TableName, UpdateMode, KeyFieldList) "
                                                    "VALUES ('QX', 'TestBillItPlain', 'TTestBillIt', 0, 'DocEntry,DocIt')"));
        // New bills are numbered after the filled ones.
        set.Execute(QStringLiteral("UPDATE T0000040 SET EntryID = 200000 WHERE EntryTag = '3521'"));
        Start();
        Fill();
        dm = std::make_unique<billtest::TTestBillDM>();
    }

    // Bills 1 to 100 000 (drafts of March), bill 1 with 1 000 lines.
    void Fill()
    {
        RawDb raw(file, true);
        sqlite3* db = raw.db;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        tallybench::FillHeaders(db,
                                "INSERT INTO TTestBill (DocEntry, ObjType, DocNum, NumCa, DocType, DocDate, DocStatus, "
                                "StatusDesc, HandWrtten, Printed, Maker, MakerID) VALUES (?, 3521, ?, 1, '01', ?, 'CG', "
                                "'草稿', 0, 0, '测试员', 'u1')",
                                "OI", Bills);
        InsertLines(db, 1);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }

    static void InsertLines(sqlite3* db, int docEntry)
    {
        sqlite3_stmt* line = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO TTestBillIt (DocEntry, DocIt, ItNum, PartID, Qty, FTCode, WHCode) "
                           "VALUES (?, ?, ?, ?, ?, '01', '02')",
                           -1, &line, nullptr);
        for (int i = 1; i <= Lines; ++i) {
            sqlite3_bind_int(line, 1, docEntry);
            sqlite3_bind_int(line, 2, i);
            sqlite3_bind_int(line, 3, i);
            sqlite3_bind_int(line, 4, 7 + i % 50);
            sqlite3_bind_double(line, 5, 1.5 + i % 9);
            sqlite3_step(line);
            sqlite3_reset(line);
        }
        sqlite3_finalize(line);
    }
};

Env* shared = nullptr;

void OpenBill1000(benchmark::State& state)
{
    billtest::TTestBillDM& dm = *shared->dm;
    for (auto _ : state) {
        dm.OpenBill(1);
        if (dm.LineCount() != Lines) {
            state.SkipWithError("wrong line count");
            break;
        }
        tallybench::ProcessEventsUntimed(state);
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

// The two provider reads alone, without the module: what the connection,
// the provider and the packet cost.
void ProviderReadsOnly1000(benchmark::State& state)
{
    for (auto _ : state) {
        platform::ClientDataSet head, lines;
        for (auto [cds, provider] : {std::pair{&head, "QX_TestBill"}, std::pair{&lines, "QX_TestBillIt"}}) {
            cds->SetRemoteServer(QXDllExport::AppServer);
            cds->SetProviderName(QLatin1String(provider));
            cds->SetCommandText(QStringLiteral("WHERE DocEntry = 1"));
            cds->Open();
        }
        if (lines.RecordCount() != Lines) {
            state.SkipWithError("wrong line count");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

void RawSelectBill1000(benchmark::State& state)
{
    RawDb raw(shared->file, false);
    sqlite3* db = raw.db;
    for (auto _ : state) {
        const int head = ReadAll(db, "SELECT * FROM TTestBill WHERE DocEntry = 1");
        const int lines = ReadAll(db, "SELECT * FROM TTestBillIt WHERE DocEntry = 1");
        if (head != 1 || lines != Lines)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

void NavigationList100k(benchmark::State& state)
{
    billtest::TTestBillDM& dm = *shared->dm;
    for (auto _ : state) {
        dm.ReopenNavigation();
        if (dm.cdsNavigation.RecordCount() < Bills) {
            state.SkipWithError("wrong row count");
            break;
        }
        tallybench::ProcessEventsUntimed(state);
    }
    state.SetItemsProcessed(state.iterations() * Bills);
}

void RawSelectNavigation(benchmark::State& state)
{
    RawDb raw(shared->file, false);
    sqlite3* db = raw.db;
    for (auto _ : state) {
        const int rows = ReadAll(db, "SELECT * FROM TTestBill WHERE DocStatus <> 'CL' AND DocStatus <> 'CA' "
                                     "ORDER BY DocDate, DocNum");
        if (rows < Bills)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * Bills);
}

void SaveNewBill1000(benchmark::State& state)
{
    billtest::TTestBillDM& dm = *shared->dm;
    for (auto _ : state) {
        state.PauseTiming();
        dm.NewBill();
        for (int i = 0; i < Lines; ++i)
            dm.AddLine(7 + i % 50, "2.5");
        state.ResumeTiming();
        if (!dm.SaveBill()) {
            state.SkipWithError(dm.MessageText().toStdString().c_str());
            break;
        }
        tallybench::ProcessEventsUntimed(state);
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

// The lines' delta alone through the bill line provider and through one
// without the bill role (rolled back): the server's share of the save.
void ApplyLinesOnly1000(benchmark::State& state)
{
    tallybench::ApplyLinesAlone(state, QStringLiteral("QX_TestBillIt"), 2, 1, Lines);
}

void ApplyPlainLines1000(benchmark::State& state)
{
    tallybench::ApplyLinesAlone(state, QStringLiteral("QX_TestBillItPlain"), 2, 1, Lines);
}

void RawInsertBill1000(benchmark::State& state)
{
    RawDb raw(shared->file, true);
    sqlite3* db = raw.db;
    for (auto _ : state) {
        const int entry = ++shared->rawEntry;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        const QByteArray head = QStringLiteral("INSERT INTO TTestBill (DocEntry, ObjType, DocNum, NumCa, DocType, DocDate, "
                                               "DocStatus, StatusDesc, HandWrtten, Printed, Maker, MakerID) VALUES (%1, "
                                               "3521, 'R%1', 1, '01', '2026-03-05 00:00:00', 'CG', '草稿', 0, 0, "
                                               "'测试员', 'u1')")
                                    .arg(entry)
                                    .toUtf8();
        sqlite3_exec(db, head.constData(), nullptr, nullptr, nullptr);
        Env::InsertLines(db, entry);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

BENCHMARK(OpenBill1000)->Unit(benchmark::kMillisecond);
BENCHMARK(ProviderReadsOnly1000)->Unit(benchmark::kMillisecond);
BENCHMARK(RawSelectBill1000)->Unit(benchmark::kMillisecond);
BENCHMARK(NavigationList100k)->Unit(benchmark::kMillisecond);
BENCHMARK(RawSelectNavigation)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveNewBill1000)->Unit(benchmark::kMillisecond);
BENCHMARK(ApplyLinesOnly1000)->Unit(benchmark::kMillisecond);
BENCHMARK(ApplyPlainLines1000)->Unit(benchmark::kMillisecond);
BENCHMARK(RawInsertBill1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"OpenBill1000", "RawSelectBill1000"},
                                              {"ProviderReadsOnly1000", "RawSelectBill1000"},
                                              {"NavigationList100k", "RawSelectNavigation"},
                                              {"SaveNewBill1000", "RawInsertBill1000"},
                                              {"ApplyLinesOnly1000", "RawInsertBill1000"},
                                              {"ApplyPlainLines1000", "RawInsertBill1000"}});
    env.dm.reset();
    shared = nullptr;
    return rc;
}
