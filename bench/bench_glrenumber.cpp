// Renumbering the GL vouchers of one period from the journal ("凭证整理"):
// 100 000 vouchers of one voucher word in period 3 (with 1 000 000 lines),
// numbered with gaps and out of date order.
//  - JournalRenumber: the journal's renumbering batch (by the old numbers)
//    sent in one server transaction through the in-process server: the
//    period checks, the numbering and voucher locks, the width of the
//    word's number item, the numbers, the marks and the counter;
//  - RawRenumber: one ROW_NUMBER UPDATE of the same rows writing the same
//    columns (DocNum, HandWrtten, DocSNum) natively in one transaction.
// Goal: JournalRenumber within 1.5x RawRenumber. The list's reload after the
// command is the journal's load (bench_gljournal) and is not timed here.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_glrenumber).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/voucherdesk/journal/FinVoucherBForm.h"

namespace {

using tallybench::OnPostgres;

constexpr int Vouchers = 100000;

// Voucher n: period 3 (March 2026), day 1 + n % 28, number 3 * (100001 - n)
// (descending, with gaps), index n, hand-typed; ten lines each.
const char* const PgFill[] = {
    "UPDATE T0100000 SET GLNowPeriodID = 3 WHERE DefID = 1",
    "INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, DocSNum, DocIndex, PeriodID, DocDate, DocStatus, "
    "StatusDesc, ApproveTag, CheckTag, DueTag, HandWrtten, DocDebit, DocCredit, Maker, MakerID) "
    "SELECT n, 1, '记', lpad((3 * (100001 - n))::text, 6, '0'), '记-' || lpad((3 * (100001 - n))::text, 6, '0'), n, 3, "
    "make_date(2026, 3, 1 + n % 28), 'CG', '草稿', 0, 0, 0, 1, 500, 500, '制单', 'm' "
    "FROM generate_series(1, 100000) AS n",
    "INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItAcctCode, ItExplanation, ItCur, ItDebit, ItCredit) "
    "SELECT 1 + i / 10, 1 + i % 10, 1 + i % 10, 1 + i % 20, 'A' || (1 + i % 20), '摘要' || i % 97, 'RMB', "
    "CASE WHEN i % 2 = 0 THEN 100 END, CASE WHEN i % 2 = 1 THEN 100 END FROM generate_series(0, 999999) AS i",
};

const char* const SqliteFill[] = {
    "UPDATE T0100000 SET GLNowPeriodID = 3 WHERE DefID = 1",
    "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 100000) "
    "INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, DocSNum, DocIndex, PeriodID, DocDate, DocStatus, "
    "StatusDesc, ApproveTag, CheckTag, DueTag, HandWrtten, DocDebit, DocCredit, Maker, MakerID) "
    "SELECT n, 1, '记', printf('%06d', 3 * (100001 - n)), '记-' || printf('%06d', 3 * (100001 - n)), n, 3, "
    "printf('2026-03-%02d 00:00:00', 1 + n % 28), 'CG', '草稿', 0, 0, 0, 1, 500, 500, '制单', 'm' FROM g",
    "WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < 999999) "
    "INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItAcctCode, ItExplanation, ItCur, ItDebit, ItCredit) "
    "SELECT 1 + i / 10, 1 + i % 10, 1 + i % 10, 1 + i % 20, 'A' || (1 + i % 20), '摘要' || i % 97, 'RMB', "
    "CASE WHEN i % 2 = 0 THEN 100 END, CASE WHEN i % 2 = 1 THEN 100 END FROM g",
};

// The same rows and columns, numbered by the old numbers at six digits.
const char* const PgRaw =
    "BEGIN; UPDATE T0210100 SET DocNum = lpad(CAST(R.rn AS text), 6, '0'), HandWrtten = 0, "
    "DocSNum = CASE WHEN T0210100.DocSNum IS NULL THEN NULL ELSE COALESCE(T0210100.NumDesc, '') || '-' || "
    "lpad(CAST(R.rn AS text), 6, '0') END FROM (SELECT DocEntry, ROW_NUMBER() OVER (ORDER BY DocNum, DocIndex, DocEntry) "
    "AS rn FROM T0210100 WHERE PeriodID = 3 AND NumCa = 1) AS R WHERE T0210100.DocEntry = R.DocEntry; COMMIT;";
const char* const SqliteRaw =
    "BEGIN; UPDATE T0210100 SET DocNum = printf('%06d', R.rn), HandWrtten = 0, "
    "DocSNum = CASE WHEN T0210100.DocSNum IS NULL THEN NULL ELSE COALESCE(T0210100.NumDesc, '') || '-' || "
    "printf('%06d', R.rn) END FROM (SELECT DocEntry, ROW_NUMBER() OVER (ORDER BY DocNum, DocIndex, DocEntry) "
    "AS rn FROM T0210100 WHERE PeriodID = 3 AND NumCa = 1) AS R WHERE T0210100.DocEntry = R.DocEntry; COMMIT;";

struct Env : tallybench::ServerBench {
    std::unique_ptr<TFinVoucherBForm> journal;

    Env()
    {
        fixture.GrantRight(2101);
        fixture.GrantRight(2171);
        FillBackend(PgFill, SqliteFill);
        journal.reset(TQXCustomForm::Create<TFinVoucherBForm>());
    }
};

Env* shared = nullptr;

void JournalRenumber(benchmark::State& state)
{
    const QString batch = shared->journal->RenumberBatch(true, 3);
    for (auto _ : state) {
        QXDllExport::ServerBeginTrans();
        QXDllExport::ExecuteBatch(batch);
        QXDllExport::ServerCommitTrans();
    }
    state.SetItemsProcessed(state.iterations() * Vouchers);
}

void RawRenumber(benchmark::State& state)
{
    tallybench::RawWrite(state, OnPostgres() ? PgRaw : SqliteRaw, shared->pgInfo, shared->file, Vouchers);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    for (const auto& [name, run] : std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"JournalRenumber", JournalRenumber}, {"RawRenumber", RawRenumber}})
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->Iterations(3);
    const int rc =
        tallybench::RunWithRatios(argc, argv, {{"JournalRenumber/iterations:3", "RawRenumber/iterations:3"}});
    shared = nullptr;
    return rc;
}
