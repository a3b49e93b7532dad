// The open requisition lines (modules/buyarchive with the query kit,
// compiled in) over 100 000 open lines of 10 000 approved requisitions
// (ten lines each) of 20 departments, 500 suppliers and 200 items, on three
// levels (department, supplier, item) with titles and subtotals on every
// level: the form's load (the list and the server's grouped sums merged)
// against the list's raw SELECT plus the raw GROUP BY queries of the three
// levels and the total (goal 2x), in the same run.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_openrequisition).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/FollowUpRaw.h"
#include "bench/GroupedRaw.h"
#include "bench/ServerBench.h"
#include "modules/buyarchive/PurOpenListForms.h"
#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>

namespace {

constexpr int Requisitions = 10000;

std::vector<QByteArray> Fill()
{
    const QString departments =
        QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName) SELECT n, 'D' || n, '部门' || n FROM %1");
    const QString employees = QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) SELECT n, 'B' || n, '采购员' || n FROM %1");
    const QString suppliers = QStringLiteral(
        "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, DocCur) SELECT n, 'S' || n, '供应商' || n, 'RMB' FROM %1");
    const QString heads = QStringLiteral(
        "INSERT INTO T0330800 (DocEntry, ObjType, DocNum, DocDate, DocStatus, DeptID) "
        "SELECT n, 3308, 'PR' || n, %2, 'AC', n % 20 + 1 FROM %1");
    const QString lines = QStringLiteral(
        "INSERT INTO T0330820 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, MCCode, MCName, SupplierID, BuyerID, "
        "UMName, Qty, OpenQty, Price, PurPrice, ItStatus) "
        "SELECT n, k, k, (n * 10 + k) % 200 + 1, 'A' || ((n * 10 + k) % 200 + 1), '存货' || ((n * 10 + k) % 200 + 1), "
        "'M' || ((n * 10 + k) % 10), '分类' || ((n * 10 + k) % 10), (n * 7 + k) % 500 + 1, n % 20 + 1, '张', "
        "4, 2.5, 10.025, 9.5, 'N' FROM %1");
    using tallybench::DayOfN;
    using tallybench::UpTo;
    std::vector<QByteArray> out;
    for (const QString& statement :
         {departments.arg(UpTo(20)), employees.arg(UpTo(20)), suppliers.arg(UpTo(500)),
          heads.arg(UpTo(Requisitions), DayOfN()), lines.arg(tallybench::UpToTimesTen(Requisitions))})
        out.push_back(statement.toUtf8());
    return out;
}

struct Env : tallybench::ServerBench {
    QString listSql = tallybench::ExpandedProvider(
        QStringLiteral(TALLY_SOURCE_DIR "/server/accountset/sql/providers/QX_PURDocRequisitionList.sql"),
        QStringLiteral(TALLY_SOURCE_DIR));
    std::unique_ptr<TPurOpenRequestBForm> form;
    std::vector<QByteArray> raw;
    int rows = 0;

    Env()
    {
        FillBackend(Fill());
        fixture.GrantRight(TPurOpenRequestBForm::FormObjType, 1);
        bool canShow = true;
        form = std::make_unique<TPurOpenRequestBForm>();
        form->PrepareModule(canShow);
        raw = tallybench::LoadFollowUpLevels(
            *form, {QStringLiteral("DeptCode"), QStringLiteral("SuppCode"), QStringLiteral("PartCode")}, listSql);
        rows = form->cdsData->RecordCount();
        // The raw side compares the cut-off as the database stores dates
        // (the gateway turns the list's 'YYYYMMDD' literal into it).
        for (QByteArray& sql : raw)
            sql.replace("'20261231'", "'2026-12-31'");
    }
};

Env* shared = nullptr;

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    if (env.rows < Requisitions * 10)
        qFatal("the open requisition list lists %d rows", env.rows);
    benchmark::RegisterBenchmark("OpenRequisitions", [](benchmark::State& s) {
        tallybench::TimeLookup(s, shared->rows, [] {
            shared->form->LoadData(true);
            return shared->form->cdsData->RecordCount();
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawOpenRequisitions", [](benchmark::State& s) {
        tallybench::RawReadAll(s, shared->raw, shared->pgInfo, shared->file);
    })->Unit(benchmark::kMillisecond);
    const int rc = tallybench::RunWithRatios(argc, argv, {{"OpenRequisitions", "RawOpenRequisitions"}});
    shared = nullptr;
    return rc;
}
