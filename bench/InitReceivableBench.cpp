// The opening receivables over 100 000 stored ones, through the in-process
// server on the run's backend (SQLite, or PostgreSQL under
// scripts/pg-cluster), against raw statements in the same run:
// - the finder's first page (its command text over QX_InitDocReceivable)
//   against the raw SELECT the server runs for it; goal <= 2x;
// - writing 10 000 imported rows (TInitReceivableDM::WriteImported: ids in
//   one take, a number per row, the rows applied in one transaction)
//   against the raw INSERTs of the same rows with the id and number takes
//   in one transaction; goal <= 2x.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "documents/sales/SalFinders.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/salesopening/InitReceivableDM.h"
#include "modules/salesopening/InitReceivableFindForm.h"
#include "modules/salesopening/InitReceivableImportForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QDir>

namespace {

// Seeded rows take DocEntry 1 to 100000, so this count is also the border between stored and
// written rows: Import10000 expects new ids above it and DropWritten deletes above it. The fill
// statements spell 100000 out as a literal, so a change here has to be made there too.
constexpr int Stored = 100000;
constexpr int Rows = 10000;
// The finder's first page: its TOP.
constexpr int FinderRows = 2000;

using tallybench::OnPostgres;
using platform::Variant;

// The constructor does all the slow preparation before timing starts: filling the backend, logging
// in, building the module and forms, and composing both raw texts. The benchmarks then share this
// one instance, so whatever a benchmark changes in it has to be put back for the next.
struct Env : tallybench::ServerBench {
    std::unique_ptr<TInitReceivableDM> dm;
    std::unique_ptr<TInitReceivableImportForm> import;
    // Sent to the server by FinderFirstPage and also the source of rawFinder, which keeps both
    // sides on the same conditions, order and row limit.
    QString finderCommand;
    QByteArray rawFinder;
    // One script holding the whole transaction, BEGIN to COMMIT, composed beforehand so that
    // building the text is not timed.
    QByteArray rawInserts;

    Env()
    {
        // The one customer that the seeded rows, the import rows and the raw INSERTs refer to; id
        // 9 and code C01 have to agree in all of them.
        const char* customer = "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustStatus) VALUES (9, 'C01', '华东贸易', 'AC')";
        // The dates run through 2025 by i % 365: row 1 gets 2 January, row 364 gets 31 December
        // and row 365 is back at 1 January. The SQLite variant yields the same dates through its
        // own date function.
        const char* pg[] = {
            customer,
            "INSERT INTO T0811300 (DocEntry, ObjType, DocNum, NumCa, DocType, DocDate, DocStatus, StatusDesc, HandWrtten, "
            "Printed, CustomerID, CustCode, DocCustName, DocCur, DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, "
            "FormatStr, Remark) SELECT i, 8113, 'QY' || i, 1, '01', DATE '2025-01-01' + (i % 365), 'CG', '草稿', 0, "
            "0, 9, 'C01', '华东贸易', 'RMB', 1, 100, 100, 100, 100, ',0.00', '期初' FROM generate_series(1, 100000) i"};
        const char* sqlite[] = {
            customer,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
            "INSERT INTO T0811300 (DocEntry, ObjType, DocNum, NumCa, DocType, DocDate, DocStatus, StatusDesc, HandWrtten, "
            "Printed, CustomerID, CustCode, DocCustName, DocCur, DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, "
            "FormatStr, Remark) SELECT i, 8113, 'QY' || i, 1, '01', date('2025-01-01', '+' || (i % 365) || ' days'), 'CG', "
            "'草稿', 0, 0, 9, 'C01', '华东贸易', 'RMB', 1, 100, 100, 100, 100, ',0.00', '期初' FROM n"};
        FillBackend(pg, sqlite);
        fixture.GrantRight(TInitReceivableDM::ObjType, 1);
        // The log-in is repeated after the grant, so the session used by the benchmarks begins
        // with the right already stored.
        fixture.shell->Logout();
        if (fixture.Login(tallytest::PluginFixture::User, tallytest::PluginFixture::Password) != 0)
            qFatal("log-in failed");
        dm = std::make_unique<TInitReceivableDM>();
        // Needed just for its command text; finderCommand keeps the string after this form is gone
        // at the end of the constructor.
        TInitReceivableFindForm finder;
        finderCommand = finder.CommandText();
        rawFinder = tallybench::RawStatement(
            finderCommand, tallybench::ProviderSql(QStringLiteral(TALLY_SOURCE_DIR
                                                                  "/server/accountset/sql/providers/QX_InitDocReceivable.sql")));
        import = std::make_unique<TInitReceivableImportForm>();
        // Writes into the import form's dataset, so the form has to exist by now.
        FillRows();
        // The raw write: the id take, then per row the number take and the INSERT.
        QByteArray sql = "BEGIN; UPDATE T0000030 SET NextNum = NextNum WHERE ObjType = 8113; ";
        // The ids are literals from 2000001 to 2010000, well above Stored, so DropWritten removes
        // them along with imported rows. The opening UPDATE sets NextNum to itself: it costs a
        // write but changes no number.
        for (int i = 1; i <= Rows; ++i) {
            sql += "UPDATE T0000030 SET NextNum = NextNum + 1 WHERE ObjType = 8113 AND NumCa = 1; ";
            // Both places of %1 take the id, so i = 1 gives DocEntry 2000001 and DocNum
            // RAW2000001. %2 stands for the four flag columns that are 0.
            sql += QStringLiteral("INSERT INTO T0811300 (DocEntry, ObjType, DocNum, NumCa, DocType, DocDate, DocStatus, "
                                  "StatusDesc, HandWrtten, Printed, UserDocID, Maker, MakerID, MakeDate, CustomerID, "
                                  "CustCode, DocCustName, TempCust, RoundBit, JrnlMemo, TaxDate, DueDate, PLCode, DiscCode, "
                                  "DocCur, DeciDigit, FormatStr, DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, "
                                  "DocGathering, DocGatheringFC, DocAcctID) VALUES (%1, 8113, 'RAW%1', 1, "
                                  "'01', '2026-01-05', 'CG', '草稿', %2, %2, 1, '测试员', 'u1', '2026-01-05', 9, 'C01', "
                                  "'华东贸易', %2, %2, '以往未清应收 - C01', '2026-01-05', '2026-02-04', 1, 1, 'RMB', 2, "
                                  "',0.00', 1, 100, 100, 100, 100, 0, 0, 501); ")
                       .arg(2000000 + i)
                       .arg(0)
                       .toUtf8();
        }
        sql += "COMMIT;";
        rawInserts = sql;
    }

    // 10 000 checked import rows of customer 9.
    void FillRows()
    {
        // The dataset is filled once and handed to WriteImported again in later iterations, so the
        // timed part contains no row building.
        platform::ClientDataSet& rows = *import->cdsData;
        for (int i = 1; i <= Rows; ++i) {
            rows.Append();
            // Provisional keys from -1 to -10000, distinct from one another and from the positive
            // ids in the table.
            rows.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(-i);
            rows.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 1, 5)));
            rows.FieldByName(QStringLiteral("CustomerID")).SetAsInteger(9);
            rows.FieldByName(QStringLiteral("CustCode")).SetAsString(QStringLiteral("C01"));
            rows.FieldByName(QStringLiteral("DocCustName")).SetAsString(QStringLiteral("华东贸易"));
            rows.FieldByName(QStringLiteral("DocCur")).SetAsString(QStringLiteral("RMB"));
            rows.FieldByName(QStringLiteral("DocAcctID")).SetAsInteger(501);
            rows.FieldByName(QStringLiteral("AcctCode")).SetAsString(QStringLiteral("1122"));
            rows.FieldByName(QStringLiteral("AcctName")).SetAsString(QStringLiteral("应收账款"));
            // The same amount of 100 as in the raw INSERTs, stored as a decimal.
            PartLineRules::Store(rows.FieldByName(QStringLiteral("DocTotalFC")), platform::Decimal::FromInteger(100));
            rows.Post();
        }
    }

    // The comparison is strict: with 100000 the last seeded row stays and 100001 goes. The raw
    // script uses the same ids on each run, so its rows must be gone before it runs again. Numbers
    // already taken from T0000030 are not given back.
    void DropWritten(long long above)
    {
        fixture.server.Set(QStringLiteral("demo"))
            .Execute(QStringLiteral("DELETE FROM T0811300 WHERE DocEntry > %1").arg(above));
    }
};

// Benchmark functions receive nothing but the state, so they reach the environment through this
// pointer. It does not own the object, which lives on the stack of main.
Env* shared = nullptr;

void FinderFirstPage(benchmark::State& state)
{
    platform::ClientDataSet list;
    list.SetRemoteServer(QXDllExport::AppServer);
    list.SetProviderName(QStringLiteral("QX_InitDocReceivable"));
    list.SetCommandText(shared->finderCommand);
    for (auto _ : state) {
        // Closing first makes Open fetch the page anew instead of keeping the rows of the previous
        // iteration.
        list.Close();
        list.Open();
        // A short or empty page would look like a fast one, so a count other than 2000 ends the
        // benchmark with an error.
        if (list.RecordCount() != FinderRows) {
            state.SkipWithError("wrong row count");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * FinderRows);
}

void RawFinderFirstPage(benchmark::State& state)
{
    tallybench::RawRead(state, shared->rawFinder, shared->pgInfo, shared->file, FinderRows);
}

void Import10000(benchmark::State& state)
{
    for (auto _ : state) {
        try {
            // New ids have to lie above the seeded ones. A result of 100000 or less counts as
            // failure, since DropWritten(Stored) would not remove rows with such ids.
            if (shared->dm->WriteImported(*shared->import->cdsData) <= Stored) {
                state.SkipWithError("no ids");
                break;
            }
        } catch (const std::exception& e) {
            // The exception becomes an error of this one benchmark, and the remaining ones still
            // run.
            state.SkipWithError(e.what());
            break;
        }
        // The clean-up is not timed, and the next iteration again starts from the 100000 seeded
        // rows.
        state.PauseTiming();
        shared->DropWritten(Stored);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// The same rows without numbers (no numbering category): the share of the
// number takes in Import10000.
void ImportWithoutNumbers10000(benchmark::State& state)
{
    // The closed category dataset is what leaves the rows unnumbered. The module is shared, so it
    // is opened again afterwards; Import10000 catches standard exceptions itself, so a failed
    // write still gets to that line.
    shared->dm->cdsNumCa.Close();
    Import10000(state);
    shared->dm->cdsNumCa.Open();
}

void RawInsert10000(benchmark::State& state)
{
    tallybench::RawWrite(state, shared->rawInserts.constData(), shared->pgInfo, shared->file, Rows,
                         [] { shared->DropWritten(Stored); });
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    // Created after the application object, because its constructor builds forms.
    Env env;
    shared = &env;
    benchmark::RegisterBenchmark("FinderFirstPage", FinderFirstPage)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawFinderFirstPage", RawFinderFirstPage)->Unit(benchmark::kMillisecond);
    // Three fixed iterations keep the run short, as one iteration writes 10000 rows. The library
    // appends the count to the reported name.
    benchmark::RegisterBenchmark("Import10000", Import10000)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("ImportWithoutNumbers10000", ImportWithoutNumbers10000)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("RawInsert10000", RawInsert10000)->Unit(benchmark::kMillisecond)->Iterations(3);
    // Names must match the reported ones, hence the /iterations:3 suffix on the writes and none on
    // the finder. ImportWithoutNumbers10000 is in no pair, so it is reported without a ratio.
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"FinderFirstPage", "RawFinderFirstPage"},
                                              {"Import10000/iterations:3", "RawInsert10000/iterations:3"}});
    shared = nullptr;
    return rc;
}
