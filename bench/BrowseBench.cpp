// A browse list of 100 000 rows without a row limit (TopCount 0) loaded
// through the local connection into the grid's model, against the raw
// SELECT of the same rows with every value read, in the same run.
// Goal (bench/goals.tsv): the list load stays within 1.5x the raw SELECT.
//
// Runs offscreen; the server and the log-in are the plug-in test fixture's
// (testing/PluginFixture.h), whose provider QX_TestList reads TTestList.
// On SQLite by default; with TALLY_TEST_PG set (scripts/pg-cluster
// build/default/bench/bench_browse) the account set is a PostgreSQL
// database and the raw SELECT is run through libpq.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/ServerBench.h"
#include "framework/QXBrowseForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridView.h"

#include <QVBoxLayout>

namespace {

constexpr int Rows = 100000;

class BenchList : public TChildBrowseForm {
public:
    BenchList()
    {
        auto* layout = new QVBoxLayout(this);
        auto* grid = new platform::ui::Grid(this);
        layout->addWidget(grid);
        list = CreateClientDataSet(QStringLiteral("cdsList"));
        list->SetProviderName(QStringLiteral("QX_TestList"));
        platform::ui::GridView* view = grid->CreateView();
        view->SetDataSet(list);
        for (const char* field : {"DocEntry", "DocNum", "DocType", "Qty"})
            view->CreateColumn(QString::fromLatin1(field));
        AttachGrid(grid);
        SetGridView(view);
        SetMainDataSet(list);
    }
    platform::ClientDataSet* list = nullptr;
};

using tallybench::OnPostgres;

struct Env : tallybench::ServerBench {
    std::unique_ptr<BenchList> form;

    Env()
    {
        if (OnPostgres())
            FillPostgres();
        else
            FillSqlite();
        form.reset(TQXCustomForm::Create<BenchList>());
        form->SetObjType(tallytest::TestListObjType);
        form->TopCount = 0;
    }

    void FillPostgres()
    {
        PgExecute({"INSERT INTO TTestList (DocEntry, DocNum, DocType, Qty) "
                   "SELECT g, 'D' || lpad(g::text, 6, '0'), CASE WHEN g % 2 = 1 THEN 'A' ELSE 'B' END, g % 97 "
                   "FROM generate_series(5, 100000) AS g",
                   "VACUUM ANALYZE TTestList"});
    }

    void FillSqlite()
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO TTestList (DocEntry, DocNum, DocType, Qty) VALUES (?, ?, ?, ?)", -1, &stmt,
                           nullptr);
        for (int i = 5; i < Rows + 1; ++i) {
            const QByteArray num = QStringLiteral("D%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
            sqlite3_bind_int(stmt, 1, i);
            sqlite3_bind_text(stmt, 2, num.constData(), int(num.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 3, i % 2 ? "A" : "B", 1, SQLITE_STATIC);
            sqlite3_bind_text(stmt, 4, QByteArray::number(i % 97).constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

Env* shared = nullptr;

void BrowseListLoad(benchmark::State& state)
{
    BenchList& form = *shared->form;
    for (auto _ : state) {
        form.LoadData(false);
        if (form.list->RecordCount() != Rows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(form.GridView()->Model()->rowCount());
        // The frame returns to its event loop after a load (the server
        // frees the rows it sent there).
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// The same rows into a client dataset without a form or grid: what the
// provider, the packet and the dataset cost without the list's own work.
void DataSetOpenOnly(benchmark::State& state)
{
    for (auto _ : state) {
        platform::ClientDataSet cds;
        cds.SetRemoteServer(QXDllExport::ShellConnection);
        cds.SetProviderName(QStringLiteral("QX_TestList"));
        cds.Open();
        if (cds.RecordCount() != Rows)
            state.SkipWithError("wrong row count");
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void RawSqliteSelect(benchmark::State& state)
{
    // Opened as the account set's connection is (platform/sql OpenSqlite):
    // without SQLite's own mutex and with the same page cache, so that the
    // ratio compares equal work.
    sqlite3* db = nullptr;
    sqlite3_open_v2(shared->file.toUtf8().constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    for (const char* pragma : {"PRAGMA journal_mode = WAL", "PRAGMA foreign_keys = ON", "PRAGMA temp_store = MEMORY",
                               "PRAGMA cache_size = -8192"})
        sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT DocEntry, DocNum, DocType, Qty FROM TTestList", -1, &stmt, nullptr);
        int count = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int(stmt, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, 2));
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, 3));
            ++count;
        }
        sqlite3_finalize(stmt);
        if (count != Rows)
            state.SkipWithError("wrong row count");
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * Rows);
}

// The same SELECT through libpq: one result with every row, each value read.
void RawPgSelect(benchmark::State& state)
{
    PGconn* c = PQconnectdb(shared->pgInfo.constData());
    for (auto _ : state) {
        PGresult* r = PQexec(c, "SELECT DocEntry, DocNum, DocType, Qty FROM TTestList");
        const int count = PQntuples(r);
        for (int row = 0; row < count; ++row) {
            benchmark::DoNotOptimize(std::atoi(PQgetvalue(r, row, 0)));
            benchmark::DoNotOptimize(PQgetvalue(r, row, 1));
            benchmark::DoNotOptimize(PQgetvalue(r, row, 2));
            benchmark::DoNotOptimize(std::strtod(PQgetvalue(r, row, 3), nullptr));
        }
        PQclear(r);
        if (count != Rows)
            state.SkipWithError("wrong row count");
    }
    PQfinish(c);
    state.SetItemsProcessed(state.iterations() * Rows);
}

BENCHMARK(BrowseListLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(DataSetOpenOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    const std::string raw = OnPostgres() ? "RawPgSelect" : "RawSqliteSelect";
    if (OnPostgres())
        benchmark::RegisterBenchmark(raw.c_str(), RawPgSelect)->Unit(benchmark::kMillisecond);
    else
        benchmark::RegisterBenchmark(raw.c_str(), RawSqliteSelect)->Unit(benchmark::kMillisecond);
    const int rc = tallybench::RunWithRatios(argc, argv, {{"BrowseListLoad", raw}, {"DataSetOpenOnly", raw}});
    shared = nullptr;
    return rc;
}
