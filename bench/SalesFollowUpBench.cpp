// The sales follow-up lists (modules/salesplus with the query kit,
// compiled in) over 100 000 sales documents with 1 000 000 lines: 100 000
// open invoices of 500 customers (one in five of customer 1: 20 000
// documents, half of them before the statement's begin date), ten lines
// each, and 50 000 receipts with one line each:
//   - the customer statement of customer 1: the clear and statement
//     batches run and the statement read, against the statement batch's
//     SELECTs (the opening union and every row set, each row with its
//     customer's code and its currency's display format) run raw (goal
//     1.5x);
//   - the receivables list over the 100 000 open invoices with two levels
//     (customer, salesperson), titles and subtotals on every level, against
//     its raw SELECT plus the raw GROUP BY queries and the total (goal 2x);
//   - the receipt records of 50 000 receipts grouped by customer against
//     the same form's load without the grouping step (goal: the grouping
//     adds at most 20 %, 1.2x);
// in the same run.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_salesfollowup).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/FollowUpRaw.h"
#include "bench/GroupedRaw.h"
#include "bench/ServerBench.h"
#include "framework/common/pickers/DateifFrame.h"
#include "ledger/BookBatch.h"
#include "modules/salesplus/SalFollowUpForms.h"
#include "modules/salesplus/SalGatheringBForm.h"
#include "modules/salesplus/SalGatheringCheckBForm.h"
#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QFile>

namespace {

using tallybench::ExpandedProvider;
using tallybench::OnPostgres;
using tallybench::StatementSelects;

constexpr int Documents = 100000;
constexpr int Receipts = 50000;

std::vector<QByteArray> Fill()
{
    const QString employees = QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) SELECT n, 'E' || n, '员工' || n FROM %1");
    const QString customers = QStringLiteral(
        "INSERT INTO T0108010 (CustomerID, CustCode, CustName, DocCur) SELECT n, 'C' || n, '客户' || n, 'RMB' FROM %1");
    // Customer 1 takes every fifth invoice; the others spread over 2..500.
    const QString invoices = QStringLiteral(
        "INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, DocCustName, SpID, "
        "DocCur, DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, AcctGathering, AcctGatheringFC) "
        "SELECT n, 8103, 'IV' || n, %2, 'AC', CASE WHEN n % 5 = 0 THEN 1 ELSE n % 499 + 2 END, "
        "'C' || (CASE WHEN n % 5 = 0 THEN 1 ELSE n % 499 + 2 END), '客户' || (CASE WHEN n % 5 = 0 THEN 1 ELSE n % 499 + 2 END), "
        "n % 20 + 1, 'RMB', 1, 100.25, 100.25, 60.15, 60.15, 40.10, 40.10 FROM %1");
    const QString lines = QStringLiteral(
        "INSERT INTO T0810320 (DocEntry, DocIt, ItNum, PartCode, ItDesc, Qty, Price, ItTotal, ItTotalFC, ItStatus) "
        "SELECT n, k, k, 'A' || k, '存货' || k, 1, 10.025, 10.025, 10.025, 'N' FROM %1");
    const QString receipts = QStringLiteral(
        "INSERT INTO T0230200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, DocCustName, SpID, "
        "DocCur, DocRate, DocAcctID, DocTotal, DocTotalFC, NetTotal, NetTotalFC) "
        "SELECT n, 2302, 'RC' || n, %2, 'AC', n % 500 + 1, 'C' || (n % 500 + 1), '客户' || (n % 500 + 1), n % 20 + 1, 'RMB', "
        "1, 1, 20.05, 20.05, 20.05, 20.05 FROM %1");
    const QString receiptLines = QStringLiteral(
        "INSERT INTO T0230220 (DocEntry, DocIt, CustomerID, ItTotal, ItTotalFC, ItBalance, ItBalanceFC, ItCase) "
        "SELECT n, 1, n % 500 + 1, 20.05, 20.05, 0, 0, 11 FROM %1");
    using tallybench::DayOfN;
    using tallybench::UpTo;
    std::vector<QByteArray> out;
    for (const QString& statement :
         {employees.arg(UpTo(20)), customers.arg(UpTo(500)), invoices.arg(UpTo(Documents), DayOfN()),
          lines.arg(tallybench::UpToTimesTen(Documents)), receipts.arg(UpTo(Receipts), DayOfN()), receiptLines.arg(UpTo(Receipts))})
        out.push_back(statement.toUtf8());
    return out;
}

// The receipt records without their grouping: the same form's load (the
// framework's load of the list, the display set-up) whose after-load step
// stops before the grouping: what the grouping adds is the difference.
class UngroupedRecords : public TSalGatheringBForm {
public:
    void AfterLoadData() override { TQueryBrowseForm::AfterLoadData(); }
};

struct Env : tallybench::ServerBench {
    QString gatheringSql = ExpandedProvider(
        QStringLiteral(TALLY_SOURCE_DIR "/modules/salesplus/sql/providers/QX_SalWaitGatheringSource.sql"), QStringLiteral(TALLY_SOURCE_DIR));
    QString receiptSql =
        tallybench::ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/modules/salesplus/sql/providers/QX_SAlGeneralForGathering.sql"));
    std::unique_ptr<TSalGatheringCheckBForm> statement;
    std::unique_ptr<TSalWaitGatheringBForm> receivables;
    std::unique_ptr<TSalGatheringBForm> records;
    std::vector<QByteArray> statementRaw;
    std::vector<QByteArray> receivablesRaw;
    int statementRows = 0;
    int receivableRows = 0;
    int recordRows = 0;

    Env()
    {
        const std::vector<QByteArray> fill = Fill();
        std::vector<const char*> statements;
        for (const QByteArray& s : fill)
            statements.push_back(s.constData());
        FillBackend(statements, statements);
        for (int type : {8137, 8138, 8139})
            fixture.GrantRight(type, 1);
        bool canShow = true;

        statement = std::make_unique<TSalGatheringCheckBForm>();
        statement->PrepareModule(canShow);
        statement->DateFrame->SetDates(QDate(2026, 6, 1), QDate(2026, 12, 31));
        statement->PartnerID = 1;
        statement->LoadData(true);
        statementRows = statement->cdsData->RecordCount();
        statementRaw = StatementSelects(BookBatch::Fill(statement->DataTemplate(),
                                                        statement->BatchParams()));

        receivables = std::make_unique<TSalWaitGatheringBForm>();
        receivables->PrepareModule(canShow);
        receivablesRaw = tallybench::LoadFollowUpLevels(*receivables, {QStringLiteral("CustCode"), QStringLiteral("SpCode")},
                                                         gatheringSql);
        receivableRows = receivables->cdsData->RecordCount();

        records = std::make_unique<TSalGatheringBForm>();
        records->PrepareModule(canShow);
        records->DateFrame->SetDates(QDate(2026, 1, 1), QDate(2026, 12, 31));
        records->LoadData(true);
        recordRows = records->cdsData->RecordCount();
        plain = std::make_unique<UngroupedRecords>();
        plain->PrepareModule(canShow);
        plain->DateFrame->SetDates(QDate(2026, 1, 1), QDate(2026, 12, 31));
        plain->LoadData(true);
        plainRows = plain->cdsData->RecordCount();
        if (recordRows <= plainRows)
            qFatal("the receipt records added no group rows");
    }
    std::unique_ptr<TSalGatheringBForm> plain;
    int plainRows = 0;
};

Env* shared = nullptr;

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    // Customer 1: 20 000 invoices, 8 000 of them in the range, and the opening row.
    if (env.statementRows < 8000)
        qFatal("the statement lists %d rows", env.statementRows);
    if (env.receivableRows < Documents)
        qFatal("the receivables list lists %d rows", env.receivableRows);
    if (env.plainRows < Receipts * 9 / 10)
        qFatal("the receipt records list %d rows", env.recordRows);
    benchmark::RegisterBenchmark("Statement", [](benchmark::State& s) {
        tallybench::TimeLookup(s, shared->statementRows, [] {
            shared->statement->LoadData(true);
            return shared->statement->cdsData->RecordCount();
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawStatement", [](benchmark::State& s) {
        // The batch's SELECTs and the read of the statement table.
        std::vector<QByteArray> raw = shared->statementRaw;
        tallybench::RawReadAll(s, raw, shared->pgInfo, shared->file);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Receivables", [](benchmark::State& s) {
        tallybench::TimeLookup(s, shared->receivableRows, [] {
            shared->receivables->LoadData(true);
            return shared->receivables->cdsData->RecordCount();
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawReceivables", [](benchmark::State& s) {
        tallybench::RawReadAll(s, shared->receivablesRaw, shared->pgInfo, shared->file);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ReceiptRecords", [](benchmark::State& s) {
        tallybench::TimeLookup(s, shared->recordRows, [] {
            shared->records->LoadData(true);
            return shared->records->cdsData->RecordCount();
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ReceiptRecordsUngrouped", [](benchmark::State& s) {
        tallybench::TimeLookup(s, shared->plainRows, [] {
            shared->plain->LoadData(true);
            return shared->plain->cdsData->RecordCount();
        });
    })->Unit(benchmark::kMillisecond);
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"Statement", "RawStatement"},
                                              {"Receivables", "RawReceivables"},
                                              {"ReceiptRecords", "ReceiptRecordsUngrouped"}});
    shared = nullptr;
    return rc;
}
