// The purchase return's line picker over a filled account set: 100 000
// purchase invoices with 1 000 000 lines (ten each, the odd ones still
// returnable, OReturnQty 10), the picker's load of the returnable lines of
// ten chosen invoices (QX_PURDocInvoiceList, " DocEntry IN (...) " and
// "(OReturnQty > 0)", ordered "DocEntry, ItNum, DocIt"), 50 rows, through
// the in-process server into a client dataset, against the same wrapped
// statement (the provider's SELECT inside the command text, as the
// server's rewriter renders it) read raw with every value, in the same
// run. Goal: within 1.5x the raw statement.
//
// On SQLite by default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_purreturnpick).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"

#include <QCoreApplication>

namespace {

constexpr int ListRows = 50;

const QString ListCommand = QStringLiteral(
    "WHERE  DocEntry IN (1000,11000,22000,33000,44000,55000,66000,77000,88000,99000)  AND (OReturnQty > 0) "
    "ORDER BY DocEntry, ItNum, DocIt");

// Invoices v = 1..100 000 of supplier v % 1 000, received and stocked
// completely and still returnable; lines 1..10 of item (v * 10 + i) % 5 000.
const char* const PgFill[] = {
    "INSERT INTO T0330300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, DocSuppName, FTCode, WHCode, "
    "UpdOpening, IntoOpening, ReturnOpening, DocCur) SELECT v, 3303, 'PI' || lpad(v::text, 6, '0'), "
    "timestamp '2026-01-01' + v * interval '1 minute', 'AC', v % 1000, '供应商' || (v % 1000), '01', 'W1', 'C', 'C', "
    "'N', 'RMB' FROM generate_series(1, 100000) AS v",
    "INSERT INTO T0330320 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, FTCode, WHCode, UMCode, UMName, Qty, OpenQty, "
    "OReturnQty, Price, ItTotalFC, ItCur, ExchRate) SELECT v, i, i, (v * 10 + i) % 5000, 'P' || ((v * 10 + i) % 5000), "
    "'存货' || ((v * 10 + i) % 5000), '01', 'W1', 'PCS', '个', 10, 0, CASE WHEN i % 2 = 1 THEN 10 ELSE 0 END, 2.5, 25, "
    "'RMB', 1 FROM generate_series(1, 100000) AS v, generate_series(1, 10) AS i",
};

const char* const SqliteFill[] = {
    "WITH RECURSIVE g(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM g WHERE v < 100000) "
    "INSERT INTO T0330300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, DocSuppName, FTCode, WHCode, "
    "UpdOpening, IntoOpening, ReturnOpening, DocCur) "
    "SELECT v, 3303, printf('PI%06d', v), strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', '+' || v || ' minutes'), "
    "'AC', v % 1000, '供应商' || (v % 1000), '01', 'W1', 'C', 'C', 'N', 'RMB' FROM g",
    "WITH RECURSIVE g(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM g WHERE v < 100000), "
    "l(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM l WHERE i < 10) "
    "INSERT INTO T0330320 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, FTCode, WHCode, UMCode, UMName, "
    "Qty, OpenQty, OReturnQty, Price, ItTotalFC, ItCur, ExchRate) "
    "SELECT v, i, i, (v * 10 + i) % 5000, 'P' || ((v * 10 + i) % 5000), '存货' || ((v * 10 + i) % 5000), '01', "
    "'W1', 'PCS', '个', 10, 0, CASE WHEN i % 2 = 1 THEN 10 ELSE 0 END, 2.5, 25, 'RMB', 1 FROM g, l",
};

struct Env : tallybench::ServerBench {
    QString listSql = tallybench::ProviderSql(
        QStringLiteral(TALLY_SOURCE_DIR "/server/accountset/sql/providers/QX_PURDocInvoiceList.sql"));

    Env()
    {
        // The fixture's user reads the invoice lines as the return's picker.
        fixture.GrantRight(3304, 1);
        FillBackend(PgFill, SqliteFill);
    }
};

Env* shared = nullptr;

void BM_ProviderReturnList(benchmark::State& state)
{
    for (auto _ : state) {
        platform::ClientDataSet cds;
        cds.SetRemoteServer(QXDllExport::ShellConnection);
        cds.SetProviderName(QStringLiteral("QX_PURDocInvoiceList"));
        cds.SetCommandText(ListCommand);
        cds.Open();
        if (cds.RecordCount() != ListRows) {
            state.SkipWithError(QStringLiteral("wrong row count %1").arg(cds.RecordCount()).toUtf8().constData());
            break;
        }
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * ListRows);
}

void BM_RawReturnList(benchmark::State& state)
{
    tallybench::RawRead(state, tallybench::RawStatement(ListCommand, shared->listSql), shared->pgInfo, shared->file, ListRows);
}

BENCHMARK(BM_ProviderReturnList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawReturnList)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    const int rc = tallybench::RunWithRatios(argc, argv, {{"BM_ProviderReturnList", "BM_RawReturnList"}});
    shared = nullptr;
    return rc;
}
