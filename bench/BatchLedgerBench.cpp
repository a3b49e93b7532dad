// The reads of the batch ledger over a filled account set: 100 000 batches
// of one item in W1 (receipt r brought batch "B" + r as stock-in record r;
// every hundredth still holds 10), 100 000 issue records and 1 000 000
// allocations (ten issues per batch, one unit each):
// - Candidates: the batch picker's candidates of a new issue of the item
//   (QX_INVBatchSelect, its own allocations or the open batches of its
//   plant, warehouse and item, by expiry date), 1 000 rows;
// - FileList: the batch file's first list of the first item (QX_INVBatchFile,
//   TOP 2000, the batches with stock, by item and batch), 1 000 rows (the
//   second item's batches are open or drawn as the split left them);
// - Moves: one batch's movements (QX_INVBatchRec, its stock-in and its ten
//   allocations, newest first), 11 rows;
// each through the in-process server into a client dataset, against the
// same wrapped statement read raw with every value, in the same run.
// Goal: each within 1.5x its raw statement.
// - Split: the automatic split of an issue of 10 000 units of a second item
//   over its 1 000 open batches of 10 in the picker (lotledger's rules: the
//   candidates read, every batch drawn, the issue, the batches' open stock
//   and 1 000 allocations saved in one transaction), against the same
//   candidate SELECT, 1 000 guarded UPDATEs of the stock-in records, 1 000
//   INSERTs of the allocations and the UPDATE of the issue in one raw
//   transaction. Goal: within 2x.
//
// On SQLite by default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_batchledger).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/ProviderCases.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/QXDllExport.h"
#include "modules/lotledger/BatchRules.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QCoreApplication>

namespace {

using tallybench::OnPostgres;

const QString CandidateCommand = QStringLiteral(
    "WHERE (BatchOutDoc = 300001) OR (FTCode = '01' AND WHCode = 'W1' AND PartID = 1 AND OpenQty > 0 "
    "AND Bearing= 'A' AND DocState <> 'CG' AND BatchOutDoc IS NULL) ORDER BY LapseDate, BatchNo");
const QString FileCommand = QStringLiteral("TOP 2000 WHERE (OpenQty <> 0) AND PartID = 1 ORDER BY PartCode, BatchNo");
const QString MoveCommand = QStringLiteral(
    "WHERE PartID = 1 AND BatchNo = 'B000100' AND FTCode = '01' AND (WHCode = 'W1' OR WHCode IS NULL) "
    "AND State <> 'CG' AND (Bearing = 'A' OR Bearing = 'D')  ORDER BY DocDate Desc");

// The second item's 1 000 batches (stock-in records 400 001..401 000, all
// open with 10) and its issue record 300 002 of 10 000.
const char* const SplitReset[] = {
    "UPDATE T0101071 SET OpenQty = 10 WHERE BatchRecID > 400000",
    "DELETE FROM T0101072 WHERE BatchOutDoc = 300002",
    "UPDATE T0101070 SET OpenQty = 10000 WHERE BatchDocID = 300002",
};

const char* const PgFill[] = {
    "INSERT INTO T0101070 (BatchDocID, ObjType, EntryID, ItID, PartID, FTCode, WHCode, UMCode, Qty, OpenQty, Bearing, "
    "State, DocDate) SELECT r, 3512, r, 1, 2, '01', 'W1', 'PCS', 10, 0, 'A', 'AC', timestamp '2026-01-01' "
    "FROM generate_series(400001, 401000) AS r",
    "INSERT INTO T0101070 (BatchDocID, ObjType, EntryID, ItID, PartID, FTCode, WHCode, UMCode, Qty, OpenQty, Bearing, "
    "State, DocDate) VALUES (300002, 3522, 300002, 1, 2, '01', 'W1', 'PCS', 10000, 10000, 'D', 'AC', '2026-07-01')",
    "INSERT INTO T0101071 (BatchRecID, BatchDocID, PartCode, Qty, OpenQty, UMCode, FTCode, WHCode, RecState, BatchNo, "
    "MakeDate, LapseDate) SELECT r, r, 'P2', 10, 10, 'PCS', '01', 'W1', 'A', 'S' || lpad(r::text, 6, '0'), "
    "timestamp '2026-01-01', timestamp '2027-01-01' + r * interval '1 minute' FROM generate_series(400001, 401000) AS r",
    "INSERT INTO T0101010 (PartID, PartCode, PartDesc, PartStatus, UMCode) VALUES (1, 'P1', '存货1', 'AC', 'PCS')",
    "INSERT INTO T0101070 (BatchDocID, ObjType, EntryID, DocNum, DocDate, ItID, PartID, FTCode, WHCode, UMCode, Qty, "
    "OpenQty, Bearing, State) SELECT r, 3512, r, 'RS' || lpad(r::text, 6, '0'), timestamp '2026-01-01' + r * interval "
    "'1 minute', 1, 1, '01', 'W1', 'PCS', 20, 0, 'A', 'AC' FROM generate_series(1, 100000) AS r",
    "INSERT INTO T0101070 (BatchDocID, ObjType, EntryID, DocNum, DocDate, ItID, PartID, FTCode, WHCode, UMCode, Qty, "
    "OpenQty, Bearing, State) SELECT i, 3522, i, 'OC' || lpad(i::text, 6, '0'), timestamp '2026-06-01' + i * interval "
    "'1 minute', 1, 1, '01', 'W1', 'PCS', 10, 0, 'D', 'AC' FROM generate_series(200001, 300000) AS i",
    "INSERT INTO T0101071 (BatchRecID, BatchDocID, PartCode, Qty, OpenQty, UMCode, FTCode, WHCode, Price, RecState, "
    "BatchNo, MakeDate, LapseDate) SELECT r, r, 'P1', 20, CASE WHEN r % 100 = 0 THEN 10 ELSE 0 END, 'PCS', '01', 'W1', "
    "2.5, 'A', 'B' || lpad(r::text, 6, '0'), timestamp '2026-01-01' + r * interval '1 minute', "
    "timestamp '2027-01-01' + r * interval '1 minute' FROM generate_series(1, 100000) AS r",
    "INSERT INTO T0101072 (BatchRecID, BatchDocID, BatchOutDoc, OutQty) SELECT a % 100000 + 1, a % 100000 + 1, "
    "200001 + (a / 10) % 100000, 1 FROM generate_series(0, 999999) AS a",
};

const char* const SqliteFill[] = {
    "WITH RECURSIVE g(r) AS (SELECT 400001 UNION ALL SELECT r + 1 FROM g WHERE r < 401000) "
    "INSERT INTO T0101070 (BatchDocID, ObjType, EntryID, ItID, PartID, FTCode, WHCode, UMCode, Qty, OpenQty, Bearing, "
    "State, DocDate) SELECT r, 3512, r, 1, 2, '01', 'W1', 'PCS', 10, 0, 'A', 'AC', '2026-01-01 00:00:00' FROM g",
    "INSERT INTO T0101070 (BatchDocID, ObjType, EntryID, ItID, PartID, FTCode, WHCode, UMCode, Qty, OpenQty, Bearing, "
    "State, DocDate) VALUES (300002, 3522, 300002, 1, 2, '01', 'W1', 'PCS', 10000, 10000, 'D', 'AC', "
    "'2026-07-01 00:00:00')",
    "WITH RECURSIVE g(r) AS (SELECT 400001 UNION ALL SELECT r + 1 FROM g WHERE r < 401000) "
    "INSERT INTO T0101071 (BatchRecID, BatchDocID, PartCode, Qty, OpenQty, UMCode, FTCode, WHCode, RecState, BatchNo, "
    "MakeDate, LapseDate) SELECT r, r, 'P2', 10, 10, 'PCS', '01', 'W1', 'A', printf('S%06d', r), "
    "'2026-01-01 00:00:00', strftime('%Y-%m-%d %H:%M:%S', '2027-01-01', '+' || r || ' minutes') FROM g",
    "INSERT INTO T0101010 (PartID, PartCode, PartDesc, PartStatus, UMCode) VALUES (1, 'P1', '存货1', 'AC', 'PCS')",
    "WITH RECURSIVE g(r) AS (SELECT 1 UNION ALL SELECT r + 1 FROM g WHERE r < 100000) "
    "INSERT INTO T0101070 (BatchDocID, ObjType, EntryID, DocNum, DocDate, ItID, PartID, FTCode, WHCode, UMCode, Qty, "
    "OpenQty, Bearing, State) SELECT r, 3512, r, printf('RS%06d', r), strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', "
    "'+' || r || ' minutes'), 1, 1, '01', 'W1', 'PCS', 20, 0, 'A', 'AC' FROM g",
    "WITH RECURSIVE g(i) AS (SELECT 200001 UNION ALL SELECT i + 1 FROM g WHERE i < 300000) "
    "INSERT INTO T0101070 (BatchDocID, ObjType, EntryID, DocNum, DocDate, ItID, PartID, FTCode, WHCode, UMCode, Qty, "
    "OpenQty, Bearing, State) SELECT i, 3522, i, printf('OC%06d', i), strftime('%Y-%m-%d %H:%M:%S', '2026-06-01', "
    "'+' || i || ' minutes'), 1, 1, '01', 'W1', 'PCS', 10, 0, 'D', 'AC' FROM g",
    "WITH RECURSIVE g(r) AS (SELECT 1 UNION ALL SELECT r + 1 FROM g WHERE r < 100000) "
    "INSERT INTO T0101071 (BatchRecID, BatchDocID, PartCode, Qty, OpenQty, UMCode, FTCode, WHCode, Price, RecState, "
    "BatchNo, MakeDate, LapseDate) SELECT r, r, 'P1', 20, CASE WHEN r % 100 = 0 THEN 10 ELSE 0 END, 'PCS', '01', 'W1', "
    "2.5, 'A', printf('B%06d', r), strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', '+' || r || ' minutes'), "
    "strftime('%Y-%m-%d %H:%M:%S', '2027-01-01', '+' || r || ' minutes') FROM g",
    "WITH RECURSIVE g(a) AS (SELECT 0 UNION ALL SELECT a + 1 FROM g WHERE a < 999999) "
    "INSERT INTO T0101072 (BatchRecID, BatchDocID, BatchOutDoc, OutQty) SELECT a % 100000 + 1, a % 100000 + 1, "
    "200001 + (a / 10) % 100000, 1 FROM g",
};

struct Env : tallybench::ServerBench {
    QString candidateSql = tallybench::ProviderSql(
        QStringLiteral(TALLY_SOURCE_DIR "/server/accountset/sql/providers/QX_INVBatchSelect.sql"));
    QString fileSql =
        tallybench::ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/server/accountset/sql/providers/QX_INVBatchFile.sql"));
    QString moveSql =
        tallybench::ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/server/accountset/sql/providers/QX_INVBatchRec.sql"));

    Env()
    {
        fixture.GrantRight(3541, 1);
        fixture.GrantRight(3543, 1);
        if (OnPostgres()) {
            PgExecute(PgFill);
            PgExecute({"VACUUM ANALYZE"});
        } else {
            SqliteExecute(SqliteFill);
        }
    }
};

Env* shared = nullptr;

void ResetSplit()
{
    if (OnPostgres())
        shared->PgExecute(SplitReset);
    else
        shared->SqliteExecute(SplitReset);
}

platform::ClientDataSet* Opened(platform::ClientDataSet& ds, const char* provider, const QString& command)
{
    ds.SetRemoteServer(QXDllExport::ShellConnection);
    ds.SetProviderName(QLatin1String(provider));
    ds.SetCommandText(command);
    ds.Open();
    return &ds;
}

void ProviderSplit(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ResetSplit();
        state.ResumeTiming();
        platform::ClientDataSet issue, allocations, candidates;
        Opened(issue, "QX_INVBatchBook", QStringLiteral("WHERE BatchDocID = 300002"));
        Opened(allocations, "QX_INVBatchOut", QStringLiteral("WHERE BatchOutDoc = 300002"));
        Opened(candidates, "QX_INVBatchSelect", lotledger::CandidateCommand(issue));
        lotledger::AutoSplit(issue, candidates, allocations);
        lotledger::SaveSelection(issue, candidates, allocations);
        if (allocations.RecordCount() != 1000 || issue.FieldByName(QStringLiteral("OpenQty")).AsFloat() != 0) {
            state.SkipWithError("the split did not draw every batch");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void RawSplit(benchmark::State& state)
{
    QByteArray sql = "BEGIN;\n" +
                     tallybench::RawStatement(QStringLiteral("WHERE (BatchOutDoc = 300002) OR (FTCode = '01' AND "
                                                             "WHCode = 'W1' AND PartID = 2 AND OpenQty > 0 AND Bearing= "
                                                             "'A' AND DocState <> 'CG' AND BatchOutDoc IS NULL) ORDER BY "
                                                             "LapseDate, BatchNo"),
                                              shared->candidateSql) +
                     ";\n";
    for (int r = 400001; r <= 401000; ++r)
        sql += QStringLiteral("UPDATE T0101071 SET OpenQty = 0 WHERE BatchRecID = %1 AND OpenQty = 10;\n"
                              "INSERT INTO T0101072 (BatchRecID, BatchDocID, BatchOutDoc, OutQty) VALUES (%1, %1, "
                              "300002, 10);\n")
                   .arg(r)
                   .toUtf8();
    sql += "UPDATE T0101070 SET OpenQty = 0 WHERE BatchDocID = 300002 AND OpenQty = 10000;\nCOMMIT;";
    tallybench::RawWrite(state, sql.constData(), shared->pgInfo, shared->file, 1000, ResetSplit);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    static const tallybench::ProviderCase cases[] = {
        {"Candidates", "QX_INVBatchSelect", &CandidateCommand, &env.candidateSql, 1000},
        {"FileList", "QX_INVBatchFile", &FileCommand, &env.fileSql, 1000},
        {"Moves", "QX_INVBatchRec", &MoveCommand, &env.moveSql, 11},
    };
    std::vector<std::pair<std::string, std::string>> pairs = tallybench::RegisterProviderCases(cases, env);
    benchmark::RegisterBenchmark("ProviderSplit", ProviderSplit)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawSplit", RawSplit)->Unit(benchmark::kMillisecond);
    pairs.emplace_back("ProviderSplit", "RawSplit");
    const int rc = tallybench::RunWithRatios(argc, argv, pairs);
    shared = nullptr;
    return rc;
}
