// The purchase order's lists over a filled account set, through the
// in-process server behind the local connection: 100 000 orders with
// 1 000 000 lines and 100 000 requisitions with 1 000 000 lines (ten each;
// the requisitions of plants "01" and "02" in turns of ten lines, every
// third line fully ordered, the suggested supplier one of 1 000 in turn):
// - FinderFirstPage: the order finder's first page (QX_PURDocOrder with
//   the finder's command text, PurFinders::Order(): the finder's row limit,
//   closed and cancelled orders left out, newest first), 2 000 rows;
// - RequisitionPicker: the requisition line picker of one plant and
//   supplier (QX_PURDocRequisitionList with the order's fixed condition:
//   open lines of plant "01", and the picker's supplier condition, in its
//   order PurDate, DemDate, PartCode);
// - SourcingBrowse: the requisition sourcing browse's default list
//   (QX_PURDocRequisitionList: open lines of approved requisitions without
//   a supplier, every seventh line here, the browse's row limit, by
//   PartCode and DemDate);
// - DemandPicker: the requisition's demand picker of plant "01" over
//   1 000 000 demand rows (QX_MFTDemandPlan, TOP 200 open purchase demand
//   of the plant, earliest first);
// - HistoryPicker: the past purchase prices of one item (QX_PURHistoryPrice
//   over the orders' lines, approved and closed orders, newest first, the
//   dialog's row limit);
// each against the same wrapped statement read raw with every value, in
// the same run. Goal: each within 1.5x its raw form.
//
// On SQLite by default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_purorderdesk).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "documents/purchase/PurFinders.h"
#include "framework/QXDialogForms.h"
#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "server/sysdb/SystemData.h"

#include <algorithm>
#include <vector>

namespace {

using tallybench::OnPostgres;

constexpr int Documents = 100000;
constexpr int LinesEach = 10;
constexpr int Items = 100;
constexpr int Suppliers = 1000;
constexpr int Supplier = 9;
constexpr int FinderRows = 2000;

// The requisition line n (1 ... 1 000 000): its plant, whether it is open
// and its supplier, as the fill writes them.
bool Plant01(int n) { return (n - 1) / LinesEach % 2 == 0; }
bool Open(int n) { return n % 3 != 0; }
// Every seventh line has no suggested supplier.
bool Unsourced(int n) { return n % 7 == 0; }
int SupplierOf(int n) { return n % Suppliers + 1; }
constexpr int Demands = 1000000;
constexpr int DemandRows = 200;
constexpr int HistoryItem = 5;

int PickerRows()
{
    int rows = 0;
    for (int n = 1; n <= Documents * LinesEach; ++n)
        rows += Plant01(n) && Open(n) && !Unsourced(n) && SupplierOf(n) == Supplier;
    return rows;
}

// "INSERT ... SELECT <select> FROM <n rows>" of the backend, g.n = 1..count.
QString Series(const QString& insert, const QString& select, int count)
{
    if (OnPostgres())
        return insert + QStringLiteral(" SELECT ") + select + QStringLiteral(" FROM generate_series(1, %1) AS g(n)").arg(count);
    return QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1) ").arg(count) + insert +
           QStringLiteral(" SELECT ") + select + QStringLiteral(" FROM g");
}

QString Minutes(const QString& n)
{
    return OnPostgres() ? QStringLiteral("timestamp '2025-01-01' + (%1) * interval '1 minute'").arg(n)
                        : QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', '2025-01-01', '+' || (%1) || ' minutes')").arg(n);
}

struct Env : tallybench::ServerBench {
    QString finderCommand;
    QString pickerCommand;
    QString browseCommand;
    QString demandCommand;
    QString historyCommand;
    int pickerRows = PickerRows();
    int browseRows = 0;
    int historyRows = 0;

    Env()
    {
        fixture.GrantRight(3301, 1);
        fixture.GrantRight(3308, 1);
        fixture.GrantRight(3371, 1);
        Fill();
        const KeyFinderKind& finder = PurFinders::Order();
        finderCommand = TDocFindForm::BuildCommandText(TDocFindForm().TopText, QString(), QString(), QString(), finder.where,
                                                       finder.order);
        pickerCommand = TDocFindForm::BuildCommandText(
            QString(),
            QStringLiteral("(ItStatus = 'N' OR ItStatus = 'Y' )  AND FTCode = '01'  AND (OpenQty > 0) AND (OpenQty IS NOT NULL)"),
            QString(), QString(), QStringLiteral("SupplierID = %1").arg(Supplier), QStringLiteral("PurDate, DemDate, PartCode"));
        const QString top = TDocFindForm().TopText;
        browseCommand = TDocFindForm::BuildCommandText(
            top, QStringLiteral("(ItStatus = '1' OR ItStatus = 'Y' OR ItStatus = 'N') AND OpenQty <> 0 AND SuppCode IS NULL"),
            QString(), QString(), QString(), QStringLiteral("PartCode, DemDate"));
        demandCommand = TDocFindForm::BuildCommandText(
            QStringLiteral("TOP %1 ").arg(DemandRows),
            QStringLiteral("ItStatus NOT IN ('0', 'A', 'C') AND FTCode = '01' AND ToCase = 'P'"), QString(), QString(), QString(),
            QStringLiteral("DemDate, PartCode"));
        historyCommand = TDocFindForm::BuildCommandText(
            top, QStringLiteral("PartID = %1 AND (DocStatus = 'AC' OR DocStatus = 'CL') ").arg(HistoryItem), QString(), QString(),
            QString(), QStringLiteral("DocDate Desc"));
        int unsourced = 0;
        for (int n = 1; n <= Documents * LinesEach; ++n)
            unsourced += Open(n) && Unsourced(n);
        const int limit = top.mid(4).trimmed().toInt();
        browseRows = std::min(unsourced, limit);
        historyRows = std::min(Documents * LinesEach / Items, limit);
    }

    void Fill()
    {
        const QString supplier = QStringLiteral("n % %1 + 1").arg(Suppliers);
        const QStringList statements{
            QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (1, 'E1', '张三'), (2, 'E2', '李四')"),
            QStringLiteral("INSERT INTO T0103020 (POCode, POName) VALUES ('P1', '采购一部'), ('P2', '采购二部')"),
            Series(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppStatus)"),
                   QStringLiteral("n, 'S' || n, '供应商' || n, 'AC'"), Suppliers),
            // Orders, every twentieth closed, ten lines each.
            Series(QStringLiteral("INSERT INTO T0330100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SupplierID, "
                                  "SuppCode, DocSuppName, POCode, BuyerID, DocCur, DocRate, DocType, FTCode, DocTotal, "
                                  "DocTotalFC, FormatStr, Remark)"),
                   QStringLiteral("n, 3301, 'PO' || n, ") + Minutes(QStringLiteral("n")) +
                       QStringLiteral(", CASE WHEN n % 20 = 0 THEN 'CL' ELSE 'AC' END, '正文', %1, 'S' || (%1), '供应商' || (%1), "
                                      "'P' || (n % 2 + 1), n % 2 + 1, 'RMB', 1, '01', '01', 3000, 3000, ',0.00', '备注' || n")
                           .arg(supplier),
                   Documents),
            Series(QStringLiteral("INSERT INTO T0330120 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, "
                                  "OpenQty, Price, ItStatus, FTCode)"),
                   QStringLiteral("(n - 1) / %1 + 1, (n - 1) % %1 + 1, (n - 1) % %1 + 1, (n - 1) % %2 + 1, "
                                  "'P' || ((n - 1) % %2 + 1), '零件' || ((n - 1) % %2 + 1), 'PC', '个', 100, 100, 3, 'N', '01'")
                       .arg(LinesEach)
                       .arg(Items),
                   Documents * LinesEach),
            // Approved requisitions; a line's plant by its tenth, every
            // third line fully ordered, the suggested supplier in turn.
            Series(QStringLiteral("INSERT INTO T0330800 (DocEntry, ObjType, DocNum, DocDate, DocStatus, FTCode, UpdOpening)"),
                   QStringLiteral("n, 3308, 'PR' || n, ") + Minutes(QStringLiteral("n")) +
                       QStringLiteral(", 'AC', CASE WHEN (n - 1) % 2 = 0 THEN '01' ELSE '02' END, 'N'"),
                   Documents),
            Series(QStringLiteral("INSERT INTO T0330820 (DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, ItDesc, MCName, "
                                  "FTCode, UMCode, UMName, Qty, OpenQty, PurPrice, Price, DemDate, PurDate, SupplierID, "
                                  "SuppCode, UseDesc)"),
                   QStringLiteral("(n - 1) / %1 + 1, (n - 1) % %1 + 1, (n - 1) % %1 + 1, CASE WHEN n % 3 = 0 THEN 'C' ELSE 'N' END, "
                                  "(n - 1) % %2 + 1, 'P' || ((n - 1) % %2 + 1), '零件' || ((n - 1) % %2 + 1), '原料', "
                                  "CASE WHEN (n - 1) / %1 % 2 = 0 THEN '01' ELSE '02' END, 'PC', '个', 100, "
                                  "CASE WHEN n % 3 = 0 THEN 0 ELSE 100 END, 3, 3, ")
                           .arg(LinesEach)
                           .arg(Items) +
                       Minutes(QStringLiteral("n % 5000")) + QStringLiteral(", ") + Minutes(QStringLiteral("n % 7000")) +
                       QStringLiteral(", CASE WHEN n % 7 = 0 THEN NULL ELSE %1 END, CASE WHEN n % 7 = 0 THEN NULL ELSE 'S' || (%1) END, "
                                      "'生产'").arg(supplier),
                   Documents * LinesEach),
            // Material-plan demand of plants "01" and "02" in turn, every
            // fifth met by a transfer, every tenth closed.
            Series(QStringLiteral("INSERT INTO T0712020 (DemID, PartID, PartCode, ItDesc, UMCode, UMName, FTCode, SFTCode, ToCase, "
                                  "ItStatus, DemQty, OpenQty, DemDate, PlanBegin)"),
                   QStringLiteral("n, (n - 1) % %1 + 1, 'P' || ((n - 1) % %1 + 1), '零件' || ((n - 1) % %1 + 1), 'PC', '个', "
                                  "CASE WHEN n % 2 = 0 THEN '01' ELSE '02' END, '01', CASE WHEN n % 5 = 0 THEN 'M' ELSE 'P' END, "
                                  "CASE WHEN n % 10 = 1 THEN 'C' ELSE 'N' END, 50, 50, ")
                           .arg(Items) +
                       Minutes(QStringLiteral("n % 9000")) + QStringLiteral(", ") + Minutes(QStringLiteral("n % 9000")),
                   Demands),
        };
        std::vector<QByteArray> texts;
        for (const QString& s : statements)
            texts.push_back(s.toUtf8());
        std::vector<const char*> sql;
        for (const QByteArray& t : texts)
            sql.push_back(t.constData());
        FillBackend(sql, sql);
    }

    // A provider's SELECT as the server holds it (column sets expanded).
    static QString ProviderSelect(const char* source)
    {
        return SystemData::ReadSource(QStringLiteral(TALLY_SOURCE_DIR), QLatin1String(source)).provider.SqlSelect;
    }
};

Env* shared = nullptr;

void ProviderRead(benchmark::State& state, const char* provider, const QString& command, int rows)
{
    tallybench::TimeLookup(state, rows, [&] {
        platform::ClientDataSet cds;
        cds.SetRemoteServer(QXDllExport::ShellConnection);
        cds.SetProviderName(QLatin1String(provider));
        cds.SetCommandText(command);
        cds.Open();
        return cds.RecordCount();
    });
}

void RawProviderRead(benchmark::State& state, const char* source, const QString& command, int rows)
{
    tallybench::RawRead(state, tallybench::RawStatement(command, Env::ProviderSelect(source)), shared->pgInfo, shared->file,
                        rows);
}

void FinderFirstPage(benchmark::State& state)
{
    ProviderRead(state, "QX_PURDocOrder", shared->finderCommand, FinderRows);
}

void RawFinderFirstPage(benchmark::State& state)
{
    RawProviderRead(state, "server/accountset/sql/providers/QX_PURDocOrder.sql", shared->finderCommand, FinderRows);
}

void RequisitionPicker(benchmark::State& state)
{
    ProviderRead(state, "QX_PURDocRequisitionList", shared->pickerCommand, shared->pickerRows);
}

void RawRequisitionPicker(benchmark::State& state)
{
    RawProviderRead(state, "server/accountset/sql/providers/QX_PURDocRequisitionList.sql", shared->pickerCommand,
                    shared->pickerRows);
}

void SourcingBrowse(benchmark::State& state)
{
    ProviderRead(state, "QX_PURDocRequisitionList", shared->browseCommand, shared->browseRows);
}

void RawSourcingBrowse(benchmark::State& state)
{
    RawProviderRead(state, "server/accountset/sql/providers/QX_PURDocRequisitionList.sql", shared->browseCommand,
                    shared->browseRows);
}

void DemandPicker(benchmark::State& state)
{
    ProviderRead(state, "QX_MFTDemandPlan", shared->demandCommand, DemandRows);
}

void RawDemandPicker(benchmark::State& state)
{
    RawProviderRead(state, "modules/buyneeds/sql/providers/QX_MFTDemandPlan.sql", shared->demandCommand, DemandRows);
}

void HistoryPicker(benchmark::State& state)
{
    ProviderRead(state, "QX_PURHistoryPrice", shared->historyCommand, shared->historyRows);
}

void RawHistoryPicker(benchmark::State& state)
{
    RawProviderRead(state, "modules/buyneeds/sql/providers/QX_PURHistoryPrice.sql", shared->historyCommand,
                    shared->historyRows);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    benchmark::RegisterBenchmark("FinderFirstPage", FinderFirstPage)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawFinderFirstPage", RawFinderFirstPage)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RequisitionPicker", RequisitionPicker)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawRequisitionPicker", RawRequisitionPicker)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SourcingBrowse", SourcingBrowse)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawSourcingBrowse", RawSourcingBrowse)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DemandPicker", DemandPicker)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawDemandPicker", RawDemandPicker)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("HistoryPicker", HistoryPicker)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawHistoryPicker", RawHistoryPicker)->Unit(benchmark::kMillisecond);
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"FinderFirstPage", "RawFinderFirstPage"},
                                              {"RequisitionPicker", "RawRequisitionPicker"},
                                              {"SourcingBrowse", "RawSourcingBrowse"},
                                              {"DemandPicker", "RawDemandPicker"},
                                              {"HistoryPicker", "RawHistoryPicker"}});
    shared = nullptr;
    return rc;
}
