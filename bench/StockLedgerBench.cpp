// The stock ledger (modules/stockarchive StockAccountBatch, the list text
// and WalkStockAccount, compiled in) of one item with 100 000 movements over
// three months at one site and two warehouses, among 100 000 movements of
// 1 000 other items, with the base period's balances: in one read snapshot
// as the form loads it, the batch (the opening's table), the opening and
// the movements read through their providers (QX_INVStockAccount with the
// item and range as its condition, in posting order), then the client's
// walk (running balance, month and cumulative rows), against the raw
// ordered SELECT of the item's movements with the names the ledger shows
// (document kind, warehouse, unit) plus the opening's sums and the running
// balance summed in C++ (platform::Decimal), same run; goal 1.5x.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_stockledger). LEDGER_STEPS=1
// prints the time of the load's steps and of each statement of the batch.
//
// Measured under load (~15-20): PostgreSQL 1.16x (0.61 s against 0.53 s),
// SQLite 1.08x (0.77 s against 0.71 s). Before, with the movements written
// into a session table by the batch's SELECT ... INTO and read back:
// PostgreSQL 1.70x (the INTO 0.43 s: PostgreSQL writes session tables
// without parallel workers; the read back 0.48 s), SQLite 1.20x.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/FollowUpRaw.h"
#include "bench/GroupedRaw.h"
#include "bench/ServerBench.h"
#include "bench/StockRecordsFill.h"
#include "framework/BookSnapshot.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/stockarchive/InvStockAccountBatch.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QElapsedTimer>

namespace {

using platform::Decimal;
using tallybench::OnPostgres;

constexpr int Movements = 100000;
constexpr int Items = 1000;
constexpr int BasePeriod = 10;
constexpr int Item = 1; // the ledger's item

// Headers 1..200 000: the first 100 000 hold the ledger item's movements
// (one line each), the others one line of another item each. Dates are
// written as the server stores them ("YYYY-MM-DD hh:mm:ss" on SQLite).
std::vector<QByteArray> Fill()
{
    using tallybench::UpTo;
    const QString& type = tallybench::StockMovementType;
    const QString& in = tallybench::StockMovementIsReceipt;
    const QStringList statements{
        QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('PCS', '个', 'Q', 0)"),
        QStringLiteral("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂')"),
        QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (1, 'F1', 'W1', '原料库'), (2, 'F1', 'W2', '成品库')"),
        QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode) SELECT n, 'P' || n, '存货' || n, 'PCS' FROM %1")
            .arg(UpTo(Items + 1)),
        QStringLiteral("INSERT INTO T0101057 (PeriodID, PartID, FTCode, WHCode, InitPackQty, InitQty, InitTotal) "
                       "SELECT %2, n, 'F1', 'W1', 0, 1000, 10000 FROM %1")
            .arg(UpTo(Items + 1))
            .arg(BasePeriod),
        QStringLiteral("DELETE FROM T0102000"),
        QStringLiteral("INSERT INTO T0102000 (PeriodID, Year, No, PostingFrom, PostingTo) VALUES "
                       "(10, 2026, 10, '2026-10-01 00:00:00', '2026-10-31 00:00:00'), "
                       "(11, 2026, 11, '2026-11-01 00:00:00', '2026-11-30 00:00:00'), "
                       "(12, 2026, 12, '2026-12-01 00:00:00', '2026-12-31 00:00:00')"),
        QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry, DocNum, DocDate, DocStatus, FTCode, WHCode, PostTag, CalID) "
                       "SELECT %2, n, 'D' || n, %3, 'AC', 'F1', 'W1', 0, n FROM %1")
            .arg(UpTo(2 * Movements), type, tallybench::StockDayOfQuarter()),
        QStringLiteral("INSERT INTO T0101059 (InOutID, ObjType, DocEntry, DocIt, CalID, PartID, FTCode, WHCode, UMCode, "
                       "InQty, InTotal, OutQty, OutTotal) "
                       "SELECT n, %2, n, 0, n, CASE WHEN n <= %3 THEN %4 ELSE n % %5 + 2 END, 'F1', "
                       "CASE WHEN n % 3 = 0 THEN 'W2' ELSE 'W1' END, 'PCS', "
                       "CASE WHEN %6 THEN 2 END, CASE WHEN %6 THEN 21 END, "
                       "CASE WHEN NOT %6 THEN 1 END, CASE WHEN NOT %6 THEN 10 END FROM %1")
            .arg(UpTo(2 * Movements), type)
            .arg(Movements)
            .arg(Item)
            .arg(Items)
            .arg(in),
    };
    std::vector<QByteArray> out;
    for (const QString& s : statements)
        out.push_back(s.toUtf8());
    return out;
}

stockarchive::StockAccountSpec Spec()
{
    return {Item, QStringLiteral("F1"), QStringLiteral("-ALL-"), QDate(2026, 10, 10), QDate(2026, 12, 31), BasePeriod,
            QDate(2026, 10, 1)};
}

// The raw side: the opening's two sums, then the item's movements in the
// ledger's order with the names it shows.
std::vector<QByteArray> RawStatements()
{
    const QString opening = QStringLiteral(
        "SELECT SUM(Q), SUM(T) FROM (SELECT InitQty AS Q, InitTotal AS T FROM T0101057 WHERE PartID = %1 AND FTCode = 'F1' "
        "AND PeriodID = %2 UNION ALL SELECT ISNULL(L.InQty,0) - ISNULL(L.OutQty,0), ISNULL(L.InTotal,0) - ISNULL(L.OutTotal,0) "
        "FROM T0101059 L JOIN T0101058 H ON H.ObjType = L.ObjType AND H.DocEntry = L.DocEntry WHERE L.PartID = %1 AND "
        "L.FTCode = 'F1' AND H.DocDate >= '2026-10-01' AND H.DocDate < '2026-10-10') X")
                                .arg(Item)
                                .arg(BasePeriod);
    const QString rows = QStringLiteral(
        "SELECT L.InOutID, H.DocDate, H.DocNum, H.CalID, L.ObjType, L.DocEntry, O.ObjName, W.WHName, U.UMName, P.PartCode, "
        "P.PartDesc, L.InQty, L.InTotal, L.OutQty, L.OutTotal FROM T0101059 L JOIN T0101058 H ON H.ObjType = L.ObjType AND "
        "H.DocEntry = L.DocEntry LEFT JOIN T0101010 P ON P.PartID = L.PartID LEFT JOIN T0000050 O ON O.ObjType = L.ObjType "
        "LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode LEFT JOIN T0100045 U ON U.UMCode = L.UMCode "
        "WHERE L.PartID = %1 AND L.FTCode = 'F1' AND H.DocDate >= '2026-10-10' AND H.DocDate <= '2026-12-31' "
        "ORDER BY H.DocDate, H.CalID, L.InOutID")
                             .arg(Item);
    platform::sql::SqlRewriter rewriter(OnPostgres() ? platform::sql::Backend::PostgreSQL : platform::sql::Backend::SQLite);
    return {rewriter.Rewrite(opening).toUtf8(), rewriter.Rewrite(rows).toUtf8()};
}

struct Env : tallybench::ServerBench {
    std::vector<QByteArray> raw;
    int rows = 0;

    Env()
    {
        FillBackend(Fill());
        // T0000050 holds the object names in the system data; the account
        // set's copy is read by the batch and by the raw side alike.
        fixture.GrantRight(stockarchive::StockAccountObjType, 1);
        raw = RawStatements();
    }
};

Env* shared = nullptr;

bool g_steps = false;
QElapsedTimer g_timer;
void Step(const char* name)
{
    if (g_steps)
        std::printf("%6lld ms  %s\n", static_cast<long long>(g_timer.restart()), name);
}

int Ledger()
{
    const stockarchive::StockAccountSpec spec = Spec();
    g_timer.start();
    // The batch and the reads in one read snapshot, as the form loads them
    // (ReportBatches::RunThenRead).
    bookbase::ReadSnapshot snapshot;
    QXDllExport::ExecuteBatch(stockarchive::StockAccountBatch(spec));
    Step("batch");
    platform::ClientDataSet init;
    init.SetRemoteServer(QXDllExport::ShellConnection);
    init.SetProviderName(QStringLiteral("QX_INVStockAccountInit"));
    init.Open();
    stockarchive::StockAccountOpening opening;
    if (!init.IsEmpty()) {
        opening.present = true;
        opening.packQty = Decimal::FromVariant(init.FieldByName(QStringLiteral("InitPackQty")).Value());
        opening.qty = Decimal::FromVariant(init.FieldByName(QStringLiteral("InitQty")).Value());
        opening.total = Decimal::FromVariant(init.FieldByName(QStringLiteral("InitTotal")).Value());
    }
    platform::ClientDataSet ds;
    ds.SetRemoteServer(QXDllExport::ShellConnection);
    ds.SetProviderName(QStringLiteral("QX_INVStockAccount"));
    ds.SetCommandText(stockarchive::StockAccountListText(spec));
    Step("opening");
    ds.Open();
    snapshot.Commit();
    Step("list");
    stockarchive::WalkStockAccount(ds, opening, spec.begin);
    Step("walk");
    return ds.RecordCount();
}

Decimal Num(const char* text)
{
    return text && *text ? Decimal::FromString(QString::fromLatin1(text)).value_or(Decimal()) : Decimal();
}

// The raw statements read whole, the running balance and the month sums
// summed in C++ over the rows; the number of rows with the ledger's added
// ones (opening, a month and a cumulative row per month).
int RawLedger(sqlite3* db, PGconn* conn)
{
    std::vector<std::vector<QByteArray>> result[2];
    for (int s = 0; s < 2; ++s) {
        const QByteArray& sql = shared->raw[size_t(s)];
        if (conn) {
            PGresult* r = PQexec(conn, sql.constData());
            if (PQresultStatus(r) != PGRES_TUPLES_OK)
                qFatal("raw read failed: %s", PQerrorMessage(conn));
            for (int row = 0; row < PQntuples(r); ++row) {
                std::vector<QByteArray> values;
                for (int col = 0; col < PQnfields(r); ++col)
                    values.emplace_back(PQgetvalue(r, row, col));
                result[s].push_back(std::move(values));
            }
            PQclear(r);
        } else {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
                qFatal("raw read failed: %s", sqlite3_errmsg(db));
            const int columns = sqlite3_column_count(stmt);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                std::vector<QByteArray> values;
                for (int col = 0; col < columns; ++col)
                    values.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)));
                result[s].push_back(std::move(values));
            }
            sqlite3_finalize(stmt);
        }
    }
    Decimal qty = Num(result[0].at(0).at(0).constData());
    Decimal total = Num(result[0].at(0).at(1).constData());
    Decimal monthIn, monthOut, allIn, allOut;
    QByteArray month;
    int rows = 1;
    for (const std::vector<QByteArray>& r : result[1]) {
        const QByteArray m = r[1].left(7);
        if (m != month) {
            if (!month.isEmpty())
                rows += 2;
            month = m;
            monthIn = monthOut = Decimal();
        }
        const Decimal in = Num(r[11].constData()), out = Num(r[13].constData());
        qty = qty + in - out;
        total = total + Num(r[12].constData()) - Num(r[14].constData());
        monthIn = monthIn + in;
        monthOut = monthOut + out;
        allIn = allIn + in;
        allOut = allOut + out;
        if (!qty.IsZero())
            benchmark::DoNotOptimize(Decimal::Divide(total, qty, 2));
        ++rows;
    }
    if (!month.isEmpty())
        rows += 2;
    benchmark::DoNotOptimize(allIn);
    benchmark::DoNotOptimize(allOut);
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    // LEDGER_STEPS=1: the time of each step of the ledger's load first.
    g_steps = qEnvironmentVariableIsSet("LEDGER_STEPS");
    env.rows = Ledger();
    if (g_steps) {
        const QStringList statements = stockarchive::StockAccountBatch(Spec()).split(u'\n', Qt::SkipEmptyParts);
        for (const QString& statement : statements.mid(1)) {
            QElapsedTimer timer;
            timer.start();
            QXDllExport::ExecuteBatch(statements.first() + u'\n' + statement);
            std::printf("%6lld ms  %s\n", static_cast<long long>(timer.elapsed()), qPrintable(statement.left(100)));
        }
    }
    g_steps = false;
    if (env.rows < Movements / 2)
        qFatal("the ledger lists %d rows", env.rows);
    {
        sqlite3* db = OnPostgres() ? nullptr : tallybench::OpenSqlite(env.file, SQLITE_OPEN_READONLY);
        PGconn* conn = OnPostgres() ? PQconnectdb(env.pgInfo.constData()) : nullptr;
        const int raw = RawLedger(db, conn);
        if (db)
            sqlite3_close(db);
        if (conn)
            PQfinish(conn);
        if (raw != env.rows)
            qFatal("the ledger lists %d rows, the raw side %d", env.rows, raw);
    }
    benchmark::RegisterBenchmark("StockLedger", [](benchmark::State& s) { tallybench::TimeLookup(s, shared->rows, Ledger); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawStockLedger", [](benchmark::State& s) {
        sqlite3* db = OnPostgres() ? nullptr : tallybench::OpenSqlite(shared->file, SQLITE_OPEN_READONLY);
        PGconn* conn = OnPostgres() ? PQconnectdb(shared->pgInfo.constData()) : nullptr;
        for (auto _ : s)
            if (RawLedger(db, conn) != shared->rows)
                s.SkipWithError("wrong row count");
        if (db)
            sqlite3_close(db);
        if (conn)
            PQfinish(conn);
    })->Unit(benchmark::kMillisecond);
    const int rc = tallybench::RunWithRatios(argc, argv, {{"StockLedger", "RawStockLedger"}});
    shared = nullptr;
    return rc;
}
