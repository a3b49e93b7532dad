// The stock period end over the due period's movement lines: 1 000 000
// lines in 100 000 headers of February (TALLY_BENCH_LINES scales the line
// count for quick runs; the goals are for the full size), 10 000 items by
// thirds moving average ("A"), period average ("M") and first in, first
// out ("F"), 20 warehouses of site F1, a warehouse and site row per item:
//
// - Costing: P0105900 through the server (every issue line to cost: the
//   costed values are cleared before each run, untimed), against
//   RawCosting: in one transaction, the period-average units' one GROUP BY
//   and one UPDATE … FROM, and for the moving-average and FIFO units one
//   ordered SELECT and one prepared UPDATE per issue line. Goal: within 2x.
// - Close: P0105911 against RawClose, the INSERT … SELECT … GROUP BY of the
//   next period's opening rows plus the two UPDATEs of the period and the
//   options. Goal: within 1.5x. Each is undone untimed.
// - Reopen: P0105912 against RawReopen, the DELETE of those rows. Goal:
//   within 1.5x.
//
// The iterations are fixed (TALLY_BENCH_ITERATIONS sets them): a row whose
// timed part is short would otherwise be run until that part fills the
// minimum time, each time with the untimed close or undo around it, which
// on PostgreSQL at the full size is minutes for a few milliseconds timed.
//
// On SQLite by default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_stockperiodend).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawConnection.h"
#include "bench/ServerBench.h"
#include "framework/QXDllExportHelpers.h"

#include <QHash>

namespace {

using tallybench::OnPostgres;

constexpr int Items = 10000;
constexpr int Warehouses = 20;
constexpr int LinesPerHeader = 10;

int Lines()
{
    const int n = qEnvironmentVariableIntValue("TALLY_BENCH_LINES");
    return n > 0 ? n : 1000000;
}

std::vector<QByteArray> Fill(int headers)
{
    const auto series = [](const char* name, const char* column, int count) {
        return OnPostgres() ? QStringLiteral("generate_series(1, %1) AS %2(%3)").arg(count).arg(QLatin1String(name), QLatin1String(column))
                            : QLatin1String(name);
    };
    const QString with =
        OnPostgres() ? QString()
                     : QStringLiteral(
                           "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1), "
                           "w(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM w WHERE k < %2), "
                           "p(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM p WHERE i < %3) ")
                           .arg(headers)
                           .arg(Warehouses)
                           .arg(Items);
    const QString docs = series("g", "n", headers);
    const QString whs = series("w", "k", Warehouses);
    const QString parts = series("p", "i", Items);
    const QString date = OnPostgres() ? QStringLiteral("make_date(2026, 2, n % 28 + 1)")
                                      : QStringLiteral("printf('2026-02-%02d 00:00:00', n % 28 + 1)");
    std::vector<QByteArray> out;
    const auto add = [&](const QString& s) { out.push_back((with + s).toUtf8()); };
    out.push_back(
        "UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 2, InvStartPeriodID = 2, InvNowPeriodID = 2 "
        "WHERE DefID = 1");
    out.push_back("INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('PCS', '个', 'Q', 0)");
    add(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) SELECT k, 'F1', 'W' || k, '仓库' || k FROM %1")
            .arg(whs));
    add(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, CoCase, CoLevel) SELECT i, "
                       "'P' || (100000 + i), '存货' || i, 'PCS', CASE i % 3 WHEN 0 THEN 'A' WHEN 1 THEN 'M' ELSE 'F' END, "
                       "'W' FROM %1")
            .arg(parts));
    add(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable) SELECT i, 'F1', 'PCS', 100, 100 "
                       "FROM %1")
            .arg(parts));
    add(QStringLiteral("INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr) SELECT i, 'F1', 'W' || k, "
                       "'PCS', 5 FROM %1, %2")
            .arg(parts, whs));
    add(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry, DocNum, DocDate, FTCode, WHCode, PostTag, CalID) "
                       "SELECT 3511, n, 'QR' || n, %2, 'F1', 'W' || (n % %3 + 1), 0, n FROM %1")
            .arg(docs, date, QString::number(Warehouses)));
    // Line k of header n: item (n * 7 + k) % Items + 1; lines 1 to 6 receive
    // k at 10 + n % 7 each, lines 7 to 10 issue 1.
    add(QStringLiteral("INSERT INTO T0101059 (ObjType, DocEntry, DocIt, CalID, PartID, FTCode, WHCode, UMCode, InQty, "
                       "InTotal, OutQty) SELECT 3511, n, k, n, (n * 7 + k) % %3 + 1, 'F1', 'W' || (n % %4 + 1), 'PCS', "
                       "CASE WHEN k <= 6 THEN k END, CASE WHEN k <= 6 THEN k * (10 + n % 7) END, "
                       "CASE WHEN k > 6 THEN 1 END FROM %1, %2%5")
            .arg(docs, OnPostgres() ? series("w", "k", LinesPerHeader) : QStringLiteral("w"))
            .arg(Items)
            .arg(Warehouses)
            .arg(OnPostgres() ? QString() : QStringLiteral(" WHERE k <= %1").arg(LinesPerHeader)));
    return out;
}

struct Env : tallybench::ServerBench {
    std::unique_ptr<tallybench::RawConnection> raw;

    Env()
    {
        const int headers = Lines() / LinesPerHeader;
        const std::vector<QByteArray> fill = Fill(headers);
        std::vector<const char*> statements;
        for (const QByteArray& s : fill)
            statements.push_back(s.constData());
        FillBackend(statements, statements);
        fixture.GrantRight(3501, 1);
        fixture.GrantRight(3502, 1);
        raw = std::make_unique<tallybench::RawConnection>(*this);
    }

    void ClearCosts() { raw->connection->Execute(QStringLiteral("UPDATE T0101059 SET OutPrice = NULL, OutTotal = NULL WHERE OutQty IS NOT NULL")); }

    static void Run(const QString& batch)
    {
        try {
            QXDllExport::ExecuteBatch(batch);
        } catch (const std::exception& e) {
            qFatal("%s failed: %s", qPrintable(batch), e.what());
        }
    }

    void Costing() { Run(QStringLiteral("exec P0105900 2,'2026-02-01','2026-02-28',0")); }
    void Close() { Run(QStringLiteral("exec P0105911 2,'2026-02-01','2026-02-28'")); }
    void Reopen() { Run(QStringLiteral("exec P0105912 2,'2026-02-01','2026-02-28'")); }

    void RawCosting()
    {
        platform::sql::Connection& c = *raw->connection;
        c.BeginTrans();
        c.Execute(QStringLiteral(
            "UPDATE T0101059 SET OutPrice = P.Price, OutTotal = ROUND(T0101059.OutQty * P.Price, 2) FROM ("
            "SELECT L.PartID AS PartID, L.FTCode AS FTCode, L.WHCode AS WHCode, SUM(L.InTotal) / SUM(L.InQty) AS Price "
            "FROM T0101059 L JOIN T0101058 H ON H.ObjType = L.ObjType AND H.DocEntry = L.DocEntry "
            "JOIN T0101010 I ON I.PartID = L.PartID WHERE H.DocDate >= '2026-02-01' AND H.DocDate < '2026-03-01' "
            "AND I.CoCase = 'M' AND L.InQty > 0 GROUP BY L.PartID, L.FTCode, L.WHCode) P "
            "WHERE T0101059.PartID = P.PartID AND T0101059.FTCode = P.FTCode AND T0101059.WHCode = P.WHCode "
            "AND T0101059.OutQty IS NOT NULL"));
        struct Unit {
            double qty = 0;
            double value = 0;
        };
        QHash<QString, Unit> units;
        platform::sql::Statement up =
            c.Prepare(QStringLiteral("UPDATE T0101059 SET OutPrice = ?, OutTotal = ? WHERE InOutID = ?"));
        platform::sql::Statement st = c.Query(QStringLiteral(
            "SELECT L.InOutID, L.PartID, L.WHCode, L.InQty, L.InTotal, L.OutQty FROM T0101059 L "
            "JOIN T0101058 H ON H.ObjType = L.ObjType AND H.DocEntry = L.DocEntry JOIN T0101010 I ON I.PartID = L.PartID "
            "WHERE H.DocDate >= '2026-02-01' AND H.DocDate < '2026-03-01' AND I.CoCase IN ('A', 'F') "
            "ORDER BY H.DocDate, L.CalID, L.DocEntry, L.DocIt"));
        while (st.Next()) {
            Unit& u = units[QString::number(st.Value(1).ToInt()) + u'/' + st.Value(2).ToString()];
            if (!st.Value(3).IsEmpty()) {
                u.qty += st.Value(3).ToDouble();
                u.value += st.Value(4).ToDouble();
                continue;
            }
            const double q = st.Value(5).ToDouble();
            const double price = u.qty > 0 ? u.value / u.qty : 0;
            const double total = std::round(q * price * 100) / 100;
            u.qty -= q;
            u.value -= total;
            up.ClearBindings();
            up.BindAll({platform::Variant(price), platform::Variant(total), st.Value(0)});
            up.Execute();
            up.Reset();
        }
        c.CommitTrans();
    }

    void RawClose()
    {
        platform::sql::Connection& c = *raw->connection;
        c.BeginTrans();
        c.Execute(QStringLiteral(
            "INSERT INTO T0101057 (PeriodID, PartID, FTCode, WHCode, InitPackQty, InitQty, InitTotal) "
            "SELECT 3, L.PartID, COALESCE(L.FTCode, ''), COALESCE(L.WHCode, ''), "
            "SUM(COALESCE(L.InPackQty, 0) - COALESCE(L.OutPackQty, 0)), SUM(COALESCE(L.InQty, 0) - COALESCE(L.OutQty, 0)), "
            "SUM(COALESCE(L.InTotal, 0) - COALESCE(L.OutTotal, 0)) FROM T0101059 L JOIN T0101058 H "
            "ON H.ObjType = L.ObjType AND H.DocEntry = L.DocEntry WHERE H.DocDate >= '2026-02-01' "
            "AND H.DocDate < '2026-03-01' GROUP BY L.PartID, COALESCE(L.FTCode, ''), COALESCE(L.WHCode, '')"));
        c.Execute(QStringLiteral("UPDATE T0102000 SET InvPost = 1 WHERE PeriodID = 2"));
        c.Execute(QStringLiteral("UPDATE T0100000 SET InvNowPeriodID = 3 WHERE DefID = 1"));
        c.CommitTrans();
    }
    void RawReopen()
    {
        platform::sql::Connection& c = *raw->connection;
        c.BeginTrans();
        c.Execute(QStringLiteral("DELETE FROM T0101057 WHERE PeriodID = 3"));
        c.CommitTrans();
    }
    // What RawClose did, undone after RawReopen.
    void RawUndo()
    {
        raw->connection->Execute(QStringLiteral("UPDATE T0102000 SET InvPost = 0 WHERE PeriodID = 2"));
        raw->connection->Execute(QStringLiteral("UPDATE T0100000 SET InvNowPeriodID = 2 WHERE DefID = 1"));
    }
};

Env* shared = nullptr;

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    {
        platform::sql::Statement st =
            env.raw->connection->Query(QStringLiteral("SELECT COUNT(*), COUNT(OutQty) FROM T0101059"));
        st.Next();
        qInfo("%lld movement lines, %lld issues", static_cast<long long>(st.Value(0).ToInt64()),
              static_cast<long long>(st.Value(1).ToInt64()));
    }
    const int runs = tallybench::IterationsFromEnv(1);
    const int reopenRuns = tallybench::IterationsFromEnv(3);
    benchmark::RegisterBenchmark("Costing", [](benchmark::State& s) {
        for (auto _ : s) {
            s.PauseTiming();
            shared->ClearCosts();
            s.ResumeTiming();
            shared->Costing();
        }
    })->Iterations(runs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawCosting", [](benchmark::State& s) {
        for (auto _ : s) {
            s.PauseTiming();
            shared->ClearCosts();
            s.ResumeTiming();
            shared->RawCosting();
        }
    })->Iterations(runs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Close", [](benchmark::State& s) {
        for (auto _ : s) {
            shared->Close();
            s.PauseTiming();
            shared->Reopen();
            s.ResumeTiming();
        }
    })->Iterations(runs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawClose", [](benchmark::State& s) {
        for (auto _ : s) {
            shared->RawClose();
            s.PauseTiming();
            shared->RawReopen();
            shared->RawUndo();
            s.ResumeTiming();
        }
    })->Iterations(runs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Reopen", [](benchmark::State& s) {
        for (auto _ : s) {
            s.PauseTiming();
            shared->Close();
            s.ResumeTiming();
            shared->Reopen();
        }
    })->Iterations(reopenRuns)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawReopen", [](benchmark::State& s) {
        for (auto _ : s) {
            s.PauseTiming();
            shared->RawClose();
            s.ResumeTiming();
            shared->RawReopen();
            s.PauseTiming();
            shared->RawUndo();
            s.ResumeTiming();
        }
    })->Iterations(reopenRuns)->Unit(benchmark::kMillisecond);
    const std::string suffix = "/iterations:" + std::to_string(runs);
    const std::string reopenSuffix = "/iterations:" + std::to_string(reopenRuns);
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"Costing" + suffix, "RawCosting" + suffix},
                                              {"Close" + suffix, "RawClose" + suffix},
                                              {"Reopen" + reopenSuffix, "RawReopen" + reopenSuffix}});
    shared = nullptr;
    return rc;
}
