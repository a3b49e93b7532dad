// The purchase follow-up lists (modules/buyplus with the query kit,
// compiled in) over 100 000 purchase bills with 1 000 000 lines: 100 000
// open bills of 500 suppliers (one in five of supplier 1: 20 000
// documents, part of them before the statement's begin date), ten lines
// each, and 50 000 payments with one line each:
//   - the supplier statement of supplier 1: the clear and statement
//     batches run and the statement read, against the statement batch's
//     SELECTs (the opening union and every row set, each row with its
//     supplier's code and its currency's display format) run raw (goal
//     1.5x);
//   - the payables list over the 100 000 open bills with two levels
//     (supplier, buyer), titles and subtotals on every level, against its
//     raw SELECT plus the raw GROUP BY queries and the total (goal 2x);
// in the same run.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_purchasefollowup).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/FollowUpRaw.h"
#include "bench/GroupedRaw.h"
#include "bench/ServerBench.h"
#include "framework/common/pickers/DateifFrame.h"
#include "ledger/BookBatch.h"
#include "modules/buyplus/PurFollowUpForms.h"
#include "modules/buyplus/PurPaymentCheckBForm.h"
#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>

namespace {

using tallybench::OnPostgres;

constexpr int Documents = 100000;
constexpr int Payments = 50000;

std::vector<QByteArray> Fill()
{
    const QString employees = QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) SELECT n, 'B' || n, '采购员' || n FROM %1");
    const QString suppliers = QStringLiteral(
        "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, DocCur) SELECT n, 'S' || n, '供应商' || n, 'RMB' FROM %1");
    // Supplier 1 takes every fifth bill; the others spread over 2..500.
    const QString bills = QStringLiteral(
        "INSERT INTO T0330300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, SuppCode, DocSuppName, BuyerID, "
        "DocCur, DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, AcctPayment, AcctPaymentFC) "
        "SELECT n, 3303, 'BL' || n, %2, 'AC', CASE WHEN n % 5 = 0 THEN 1 ELSE n % 499 + 2 END, "
        "'S' || (CASE WHEN n % 5 = 0 THEN 1 ELSE n % 499 + 2 END), '供应商' || (CASE WHEN n % 5 = 0 THEN 1 ELSE n % 499 + 2 END), "
        "n % 20 + 1, 'RMB', 1, 100.25, 100.25, 60.15, 60.15, 40.10, 40.10 FROM %1");
    const QString lines = QStringLiteral(
        "INSERT INTO T0330320 (DocEntry, DocIt, ItNum, PartCode, ItDesc, Qty, Price, ItTotal, ItTotalFC, ItStatus) "
        "SELECT n, k, k, 'A' || k, '存货' || k, 1, 10.025, 10.025, 10.025, 'N' FROM %1");
    const QString payments = QStringLiteral(
        "INSERT INTO T0220200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, SuppCode, DocSuppName, BuyerID, "
        "DocCur, DocRate, DocAcctID, DocTotal, DocTotalFC, NetTotal, NetTotalFC) "
        "SELECT n, 2202, 'PY' || n, %2, 'AC', n % 500 + 1, 'S' || (n % 500 + 1), '供应商' || (n % 500 + 1), n % 20 + 1, 'RMB', "
        "1, 1, 20.05, 20.05, 20.05, 20.05 FROM %1");
    const QString paymentLines = QStringLiteral(
        "INSERT INTO T0220220 (DocEntry, DocIt, SupplierID, ItTotal, ItTotalFC, ItBalance, ItBalanceFC, ItCase) "
        "SELECT n, 1, n % 500 + 1, 20.05, 20.05, 0, 0, 11 FROM %1");
    using tallybench::DayOfN;
    using tallybench::UpTo;
    std::vector<QByteArray> out;
    for (const QString& statement :
         {employees.arg(UpTo(20)), suppliers.arg(UpTo(500)), bills.arg(UpTo(Documents), DayOfN()),
          lines.arg(tallybench::UpToTimesTen(Documents)), payments.arg(UpTo(Payments), DayOfN()), paymentLines.arg(UpTo(Payments))})
        out.push_back(statement.toUtf8());
    return out;
}

struct Env : tallybench::ServerBench {
    QString payablesSql = tallybench::ExpandedProvider(
        QStringLiteral(TALLY_SOURCE_DIR "/modules/buyplus/sql/providers/QX_PurWaitPaymentSource.sql"), QStringLiteral(TALLY_SOURCE_DIR));
    std::unique_ptr<TPurPaymentCheckBForm> statement;
    std::unique_ptr<TPurWaitPaymentBForm> payables;
    std::vector<QByteArray> statementRaw;
    std::vector<QByteArray> payablesRaw;
    int statementRows = 0;
    int payableRows = 0;

    Env()
    {
        const std::vector<QByteArray> fill = Fill();
        std::vector<const char*> statements;
        for (const QByteArray& s : fill)
            statements.push_back(s.constData());
        FillBackend(statements, statements);
        for (int type : {3337, 3339})
            fixture.GrantRight(type, 1);
        bool canShow = true;

        statement = std::make_unique<TPurPaymentCheckBForm>();
        statement->PrepareModule(canShow);
        statement->DateFrame->SetDates(QDate(2026, 6, 1), QDate(2026, 12, 31));
        statement->PartnerID = 1;
        statement->LoadData(true);
        statementRows = statement->cdsData->RecordCount();
        statementRaw = tallybench::StatementSelects(BookBatch::Fill(
            statement->DataTemplate(), statement->BatchParams()));

        payables = std::make_unique<TPurWaitPaymentBForm>();
        payables->PrepareModule(canShow);
        payablesRaw = tallybench::LoadFollowUpLevels(*payables, {QStringLiteral("SuppCode"), QStringLiteral("BuyerCode")},
                                                      payablesSql);
        payableRows = payables->cdsData->RecordCount();
    }
};

Env* shared = nullptr;

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    // Supplier 1: 20 000 bills, several thousand in the range, and the opening row.
    if (env.statementRows < 8000)
        qFatal("the statement lists %d rows", env.statementRows);
    if (env.payableRows < Documents)
        qFatal("the payables list lists %d rows", env.payableRows);
    benchmark::RegisterBenchmark("Statement", [](benchmark::State& s) {
        tallybench::TimeLookup(s, shared->statementRows, [] {
            shared->statement->LoadData(true);
            return shared->statement->cdsData->RecordCount();
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawStatement", [](benchmark::State& s) {
        std::vector<QByteArray> raw = shared->statementRaw;
        tallybench::RawReadAll(s, raw, shared->pgInfo, shared->file);
    })->Unit(benchmark::kMillisecond);
    // The statement's breakdown (no goal): its two batches alone, then the
    // read of the session table they leave with the running balance.
    benchmark::RegisterBenchmark("StatementBatches", [](benchmark::State& s) {
        const QString clear = BookBatch::Template(QStringLiteral("buyplus/PUR_cmClearTable.sql"));
        const QString data = shared->statement->DataTemplate();
        for (auto _ : s) {
            shared->statement->Batches().Run(clear, {}, BookBatch::BatchRunner::Check::Ignore);
            shared->statement->Batches().Run(data, shared->statement->BatchParams());
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StatementRead", [](benchmark::State& s) {
        for (auto _ : s) {
            shared->statement->cdsData->Close();
            shared->statement->cdsData->Open();
            shared->statement->AfterLoadData();
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Payables", [](benchmark::State& s) {
        tallybench::TimeLookup(s, shared->payableRows, [] {
            shared->payables->LoadData(true);
            return shared->payables->cdsData->RecordCount();
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawPayables", [](benchmark::State& s) {
        tallybench::RawReadAll(s, shared->payablesRaw, shared->pgInfo, shared->file);
    })->Unit(benchmark::kMillisecond);
    const int rc =
        tallybench::RunWithRatios(argc, argv, {{"Statement", "RawStatement"}, {"Payables", "RawPayables"}});
    shared = nullptr;
    return rc;
}
