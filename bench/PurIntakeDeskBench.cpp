// The lists of the purchase receipt and invoice over a filled account set,
// through the in-process server behind the local connection: 100 000
// approved orders with 1 000 000 lines (ten each, every fourth line
// received in full, every fifth cancelled), 100 000 approved receipts with
// 1 000 000 lines (ten each, every third line invoiced in full) of 1 000
// suppliers in turn, and 100 000 open items of invoices in T0228200 (every
// tenth a draft's):
// - OrderLinePicker: the receipt's order-line picker for ten chosen orders
//   (QX_PURDocOrderList with the picker's fixed condition " DocEntry IN
//   (...) AND OpenQty <> 0 AND ItStatus <> 'A'" in its order DocEntry,
//   ItNum, DocIt);
// - LinePicker: the invoice's receipt-line picker for ten chosen receipts
//   (QX_PURDocReceiptList with the picker's fixed condition " DocEntry IN
//   (...) AND OpenQty <> 0 AND ItStatus <> 'A'" in its order DocEntry,
//   ItNum, DocIt);
// - PayablesList: the payables list of one supplier (QX_FINListPayable:
//   its approved invoice items, "SupplierID = <id> AND ObjType = 3303 AND
//   TrnsStatus = 'AC'", in TrnsID order);
// each against the same wrapped statement read raw with every value, in
// the same run. Goal: each within 1.5x its raw form.
//
// On SQLite by default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_purintakedesk).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/QXDialogForms.h"
#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "server/sysdb/SystemData.h"

#include <vector>

namespace {

using tallybench::OnPostgres;

constexpr int Documents = 100000;
constexpr int LinesEach = 10;
constexpr int Items = 100;
constexpr int Suppliers = 1000;
constexpr int Supplier = 9;
constexpr int Chosen = 10;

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
    QString orderPickerCommand;
    QString pickerCommand;
    QString payablesCommand;
    int orderPickerRows = 0;
    int pickerRows = 0;
    int payablesRows = 0;

    Env()
    {
        fixture.GrantRight(3301, 1);
        fixture.GrantRight(3302, 1);
        fixture.GrantRight(3303, 1);
        Fill();
        // Ten receipts spread over the table: their lines not invoiced in
        // full (n % 3 <> 0) are offered.
        QStringList ids;
        for (int i = 0; i < Chosen; ++i) {
            const int entry = Supplier + i * Suppliers * 10;
            ids << QString::number(entry);
            for (int it = 1; it <= LinesEach; ++it)
                pickerRows += ((entry - 1) * LinesEach + it) % 3 != 0;
        }
        // The same ten entries of the orders: lines neither received in
        // full (n % 4 <> 0) nor cancelled (n % 5 <> 0) are offered.
        for (const QString& id : ids)
            for (int it = 1; it <= LinesEach; ++it) {
                const int n = (id.toInt() - 1) * LinesEach + it;
                orderPickerRows += n % 4 != 0 && n % 5 != 0;
            }
        const QString openLines = QStringLiteral(" DocEntry IN (%1)  AND OpenQty <> 0 AND ItStatus <> 'A'").arg(ids.join(u','));
        orderPickerCommand = TDocFindForm::BuildCommandText(QString(), openLines, QString(), QString(), QString(),
                                                            QStringLiteral("DocEntry, ItNum, DocIt"));
        pickerCommand = TDocFindForm::BuildCommandText(
            QString(), QStringLiteral(" DocEntry IN (%1)  AND OpenQty <> 0 AND ItStatus <> 'A'").arg(ids.join(u',')), QString(),
            QString(), QString(), QStringLiteral("DocEntry, ItNum, DocIt"));
        payablesCommand = TDocFindForm::BuildCommandText(
            QString(), QStringLiteral("SupplierID = %1 AND ObjType = 3303 AND TrnsStatus = 'AC'").arg(Supplier), QString(),
            QString(), QString(), QStringLiteral("TrnsID"));
        for (int n = 1; n <= Documents; ++n)
            payablesRows += n % Suppliers + 1 == Supplier && n % 10 != 0;
    }

    void Fill()
    {
        const QString supplier = QStringLiteral("n % %1 + 1").arg(Suppliers);
        const QStringList statements{
            Series(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppStatus)"),
                   QStringLiteral("n, 'S' || n, '供应商' || n, 'AC'"), Suppliers),
            Series(QStringLiteral("INSERT INTO T0330100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, SuppCode, "
                                  "DocSuppName, POCode, BuyerID, DocCur, DocRate, DocType, FTCode, DocTotal, DocTotalFC, "
                                  "UpdOpening, DlvStatus, ToCustomer)"),
                   QStringLiteral("n, 3301, 'PO' || n, ") + Minutes(QStringLiteral("n")) +
                       QStringLiteral(", 'AC', %1, 'S' || (%1), '供应商' || (%1), 'P1', 1, 'RMB', 1, '01', '01', 3000, 3000, "
                                      "'Y', 'Y', 0")
                           .arg(supplier),
                   Documents),
            Series(QStringLiteral("INSERT INTO T0330120 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, "
                                  "OpenQty, ReceiveQty, Price, ItCur, ExchRate, ItStatus, FTCode, WHCode, OpenSumFC)"),
                   QStringLiteral("(n - 1) / %1 + 1, (n - 1) % %1 + 1, (n - 1) % %1 + 1, (n - 1) % %2 + 1, "
                                  "'P' || ((n - 1) % %2 + 1), '零件' || ((n - 1) % %2 + 1), 'PC', '个', 30, "
                                  "CASE WHEN n % 4 = 0 THEN 0 ELSE 30 END, CASE WHEN n % 4 = 0 THEN 30 ELSE 0 END, 10, 'RMB', "
                                  "1, CASE WHEN n % 5 = 0 THEN 'A' ELSE 'N' END, '01', 'W1', "
                                  "CASE WHEN n % 4 = 0 THEN 0 ELSE 300 END")
                       .arg(LinesEach)
                       .arg(Items),
                   Documents * LinesEach),
            Series(QStringLiteral("INSERT INTO T0330200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, DocSuppName, "
                                  "FTCode, WHCode, DocCur, DocRate, DocTotal, DocTotalFC, OpenDlvBalance, UpdOpening, WHOpening, "
                                  "StockTag)"),
                   QStringLiteral("n, 3302, 'PR' || n, ") + Minutes(QStringLiteral("n")) +
                       QStringLiteral(", 'AC', %1, '供应商' || (%1), '01', 'W1', 'RMB', 1, 3000, 3000, 2000, 'Y', 'N', 1").arg(supplier),
                   Documents),
            Series(QStringLiteral("INSERT INTO T0330220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, "
                                  "OpenQty, OpenWH, Price, ItCur, ExchRate, FTCode, WHCode, BaseType, BaseEntry, BaseIt)"),
                   QStringLiteral("(n - 1) / %1 + 1, (n - 1) % %1 + 1, (n - 1) % %1 + 1, (n - 1) % %2 + 1, "
                                  "'P' || ((n - 1) % %2 + 1), '零件' || ((n - 1) % %2 + 1), 'PC', '个', 30, "
                                  "CASE WHEN n % 3 = 0 THEN 0 ELSE 30 END, 30, 10, 'RMB', 1, '01', 'W1', 3301, n, 1")
                       .arg(LinesEach)
                       .arg(Items),
                   Documents * LinesEach),
            Series(QStringLiteral("INSERT INTO T0228200 (TrnsID, ObjType, ObjCode, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, "
                                  "DocDate, FixDate, DocCur, DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, "
                                  "SupplierID)"),
                   QStringLiteral("n + 10000, 3303, '3303', 3303, n, 0, 'PI' || n, CASE WHEN n % 10 = 0 THEN 'CG' ELSE 'AC' END, ") +
                       Minutes(QStringLiteral("n")) + QStringLiteral(", ") + Minutes(QStringLiteral("n + 43200")) +
                       QStringLiteral(", 'RMB', 1, 1000, 1000, 700, 700, 1, %1").arg(supplier),
                   Documents),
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

void OrderLinePicker(benchmark::State& state)
{
    ProviderRead(state, "QX_PURDocOrderList", shared->orderPickerCommand, shared->orderPickerRows);
}

void RawOrderLinePicker(benchmark::State& state)
{
    RawProviderRead(state, "server/accountset/sql/providers/QX_PURDocOrderList.sql", shared->orderPickerCommand,
                    shared->orderPickerRows);
}

void LinePicker(benchmark::State& state)
{
    ProviderRead(state, "QX_PURDocReceiptList", shared->pickerCommand, shared->pickerRows);
}

void RawLinePicker(benchmark::State& state)
{
    RawProviderRead(state, "server/accountset/sql/providers/QX_PURDocReceiptList.sql", shared->pickerCommand, shared->pickerRows);
}

void PayablesList(benchmark::State& state)
{
    ProviderRead(state, "QX_FINListPayable", shared->payablesCommand, shared->payablesRows);
}

void RawPayablesList(benchmark::State& state)
{
    RawProviderRead(state, "framework/common/sql/providers/QX_FINListPayable.sql", shared->payablesCommand,
                    shared->payablesRows);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    benchmark::RegisterBenchmark("OrderLinePicker", OrderLinePicker)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawOrderLinePicker", RawOrderLinePicker)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LinePicker", LinePicker)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawLinePicker", RawLinePicker)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PayablesList", PayablesList)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawPayablesList", RawPayablesList)->Unit(benchmark::kMillisecond);
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"OrderLinePicker", "RawOrderLinePicker"},
                                              {"LinePicker", "RawLinePicker"}, {"PayablesList", "RawPayablesList"}});
    shared = nullptr;
    return rc;
}
