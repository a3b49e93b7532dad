// The trade document data module on the sales return tables
// (documents/tests/TestReturn.h) through the local connection, against raw
// SQLite in the same run, with 100 000 return headers and 1 000 000 lines:
// - the default navigation list (open returns by date and number, no row
//   limit) against the raw SELECT of its rows; goal <= 1.5x;
// - opening a return of 1 000 lines against the raw SELECTs of its header
//   and lines, every value read; goal <= 1.5x;
// - saving a new return of 1 000 lines (numbering, header and lines applied
//   in the server transaction, the reload) against the same rows written by
//   raw INSERTs in one transaction; goal <= 2x.
// Runs offscreen on SQLite. ApplyLinesOnly1000 (the lines' delta alone
// through the line provider) shows the server's share of the save.
// Measured on the 15-core build machine at load 3-5: navigation 0.8x, open
// 0.6x, save 1.6-1.7x. Of the save's time the server's read of the saved
// rows sent back is about two fifths (SQLite's reading of the 1 000 wide
// lines most of it), the lines' apply about three tenths (SQLite's insert
// most of it), the commit a tenth, the client's delta and its decode of the
// rows sent back an eighth.

#include "bench/BenchApp.h"
#include "bench/DocumentBench.h"
#include "documents/tests/TestReturn.h"

namespace {

using tallybench::RawDb;
using tallybench::ReadAll;

constexpr int Lines = 1000;
constexpr int Returns = 100000;
constexpr int LinesPerReturn = 10;   // returns 2 ... 100 000

// Writes return lines through one prepared statement.
struct LineWriter {
    sqlite3_stmt* line = nullptr;
    explicit LineWriter(sqlite3* db)
    {
        sqlite3_prepare_v2(db,
                           "INSERT INTO T0810420 (DocEntry, DocIt, ItNum, ItStatus, PartID, Qty, Price, ItTotal, "
                           "FTCode, WHCode) VALUES (?, ?, ?, '0', ?, ?, 12.5, ?, '01', '02')",
                           -1, &line, nullptr);
    }
    ~LineWriter() { sqlite3_finalize(line); }
    void Write(int docEntry, int count)
    {
        for (int i = 1; i <= count; ++i) {
            sqlite3_bind_int(line, 1, docEntry);
            sqlite3_bind_int(line, 2, i);
            sqlite3_bind_int(line, 3, i);
            sqlite3_bind_int(line, 4, 7 + i % 50);
            sqlite3_bind_double(line, 5, 1.5 + i % 9);
            sqlite3_bind_double(line, 6, 12.5 * (1.5 + i % 9));
            if (sqlite3_step(line) != SQLITE_DONE)
                qFatal("lines: %s", sqlite3_errmsg(sqlite3_db_handle(line)));
            sqlite3_reset(line);
        }
    }
};

struct Env : tallybench::DocumentBenchEnv {
    std::unique_ptr<doctest_return::TTestReturnDM> dm;

    Env()
    {
        auto& set = fixture.server.Set(QStringLiteral("demo"));
        set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, 8104, '退货', 1)"),
                    {platform::Variant(tallytest::PluginFixture::UserGroup)});
        Start();
        Fill();
        dm = std::make_unique<doctest_return::TTestReturnDM>();
    }

    // Returns 1 to 100 000 (drafts of March), return 1 with 1 000 lines,
    // the others with ten.
    void Fill()
    {
        RawDb raw(file, true);
        sqlite3* db = raw.db;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        tallybench::FillHeaders(db,
                                "INSERT INTO T0810400 (DocEntry, ObjType, DocNum, NumCa, DocType, DocDate, DocStatus, "
                                "StatusDesc, HandWrtten, Printed, Maker, MakerID, DocCur, DocRate, CustomerID, DocTotal) "
                                "VALUES (?, 8104, ?, 1, '01', ?, 'CG', '草稿', 0, 0, '测试员', 'u1', 'RMB', 1, 5, 250)",
                                "SR", Returns);
        {
            LineWriter lines(db);
            lines.Write(1, Lines);
            for (int i = 2; i <= Returns; ++i)
                lines.Write(i, LinesPerReturn);
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("fill: %s", sqlite3_errmsg(db));
    }
};

Env* shared = nullptr;

void NavigationList100k(benchmark::State& state)
{
    doctest_return::TTestReturnDM& dm = *shared->dm;
    for (auto _ : state) {
        dm.cdsNavigation.Close();
        dm.OpenNavigation();
        if (dm.cdsNavigation.RecordCount() < Returns) {
            state.SkipWithError("wrong row count");
            break;
        }
        tallybench::ProcessEventsUntimed(state);
    }
    state.SetItemsProcessed(state.iterations() * Returns);
}

void RawSelectNavigation(benchmark::State& state)
{
    RawDb raw(shared->file, false);
    for (auto _ : state) {
        const int rows = ReadAll(raw.db, "SELECT * FROM T0810400 WHERE DocStatus <> 'CL' AND DocStatus <> 'CA' "
                                         "ORDER BY DocDate, DocNum");
        if (rows < Returns)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * Returns);
}

void OpenReturn1000(benchmark::State& state)
{
    doctest_return::TTestReturnDM& dm = *shared->dm;
    for (auto _ : state) {
        dm.OpenDocument(1);
        if (dm.LineCount() != Lines) {
            state.SkipWithError("wrong line count");
            break;
        }
        tallybench::ProcessEventsUntimed(state);
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

void RawSelectReturn1000(benchmark::State& state)
{
    RawDb raw(shared->file, false);
    for (auto _ : state) {
        const int head = ReadAll(raw.db, "SELECT * FROM T0810400 WHERE DocEntry = 1");
        const int lines = ReadAll(raw.db, "SELECT * FROM T0810420 WHERE DocEntry = 1");
        const int expenses = ReadAll(raw.db, "SELECT * FROM T0810430 WHERE DocEntry = 1");
        if (head != 1 || lines != Lines || expenses != 0)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

void SaveNewReturn1000(benchmark::State& state)
{
    doctest_return::TTestReturnDM& dm = *shared->dm;
    for (auto _ : state) {
        state.PauseTiming();
        dm.NewDocument();
        for (int i = 0; i < Lines; ++i)
            dm.AddLine(7 + i % 50, "2.5");
        state.ResumeTiming();
        try {
            if (!dm.SaveDocument()) {
                state.SkipWithError("not saved");
                break;
            }
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        tallybench::ProcessEventsUntimed(state);
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

// The lines' delta alone through the return line provider, rolled back:
// the server's share of the save (provider, resolver, state rule).
void ApplyLinesOnly1000(benchmark::State& state)
{
    tallybench::ApplyLinesAlone(state, QStringLiteral("QX_SALDocReturnIt"), 1, Lines + 1, Lines);
}

void RawInsertReturn1000(benchmark::State& state)
{
    RawDb raw(shared->file, true);
    for (auto _ : state) {
        const int entry = ++shared->rawEntry;
        sqlite3_exec(raw.db, "BEGIN", nullptr, nullptr, nullptr);
        const QByteArray head = QStringLiteral("INSERT INTO T0810400 (DocEntry, ObjType, DocNum, NumCa, DocType, DocDate, "
                                               "DocStatus, StatusDesc, HandWrtten, Printed, Maker, MakerID, DocCur, DocRate) "
                                               "VALUES (%1, 8104, 'R%1', 1, '01', '2026-03-05 00:00:00', 'CG', '草稿', 0, 0, "
                                               "'测试员', 'u1', 'RMB', 1)")
                                    .arg(entry)
                                    .toUtf8();
        sqlite3_exec(raw.db, head.constData(), nullptr, nullptr, nullptr);
        {
            LineWriter lines(raw.db);
            lines.Write(entry, Lines);
        }
        sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

BENCHMARK(NavigationList100k)->Unit(benchmark::kMillisecond);
BENCHMARK(RawSelectNavigation)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenReturn1000)->Unit(benchmark::kMillisecond);
BENCHMARK(RawSelectReturn1000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveNewReturn1000)->Unit(benchmark::kMillisecond);
BENCHMARK(ApplyLinesOnly1000)->Unit(benchmark::kMillisecond);
BENCHMARK(RawInsertReturn1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"NavigationList100k", "RawSelectNavigation"},
                                              {"OpenReturn1000", "RawSelectReturn1000"},
                                              {"SaveNewReturn1000", "RawInsertReturn1000"},
                                              {"ApplyLinesOnly1000", "RawInsertReturn1000"}});
    env.dm.reset();
    shared = nullptr;
    return rc;
}
