// The inventory records' summary (modules/stockarchive CollectBatch, compiled
// in) over 1 000 000 movement lines of 10 000 items in 50 classes, dated over
// three months (one line in ten in boxes of 12), with the base period's
// balances of every item: the business-kind summary with the levels class
// and item, batch and read, against the raw grouped SQL of the same sums with
// the same conversions (opening, receipts, issues, the ten kind bands and
// the cost share per class and item), same run; goal 1.5x.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_stockrecords). STOCK_STEPS=1
// prints the time of each statement of the batch first.
//
// Measured on the build machine under load: SQLite 0.56x, PostgreSQL 1.38x
// (2.59 s against 1.88 s, medians of three). The batch's one pass sums the
// six movement columns per item, units, object type, side of the begin date
// and the side flags of the types whose kind depends on them, and takes the
// kind bands from those groups (the pass was 2.0 s with the forty kind sums
// per line and the class joined in; now 1.2 s of EXPLAIN ANALYZE time). Earlier:
// one grouped pass with the sums per line 1.01x / 2.22x; a source row per
// movement line converted and split into kinds by UPDATEs 5.45x (SQLite).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/FollowUpRaw.h"
#include "bench/GroupedRaw.h"
#include "bench/ServerBench.h"
#include "bench/StockRecordsFill.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/stockarchive/InvCollectBatch.h"
#include "platform/data/ClientDataSet.h"

#include <QElapsedTimer>
#include <QRegularExpression>

namespace {

using tallybench::OnPostgres;

constexpr int Items = 10000;
constexpr int Headers = 100000;
constexpr int BasePeriod = 10;

std::vector<QByteArray> Fill()
{
    using tallybench::UpTo;
    const QString& type = tallybench::StockMovementType;
    const QString& in = tallybench::StockMovementIsReceipt;
    const QStringList statements{
        QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('PCS', '个', 'Q', 0), ('BOX', '盒', 'Q', 0)"),
        QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode, Levels, IsLeaf) "
                       "SELECT n, 10, 'C' || n, '分类' || n, 'L' || n || '.', 1, 1 FROM %1")
            .arg(UpTo(50)),
        QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCID, UMCode, CuxUM) "
                       "SELECT n, 'P' || n, '存货' || n, n % 50 + 1, 'PCS', 'BOX' FROM %1")
            .arg(UpTo(Items)),
        QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                       "SELECT n, n, 'BOX', 'Q', 1, 12, 'PCS', 'Q', 12 FROM %1")
            .arg(UpTo(Items)),
        QStringLiteral("INSERT INTO T0101057 (PeriodID, PartID, FTCode, WHCode, InitPackQty, InitQty, InitTotal) "
                       "SELECT %2, n, 'F1', 'W1', 1, 12, 120 FROM %1")
            .arg(UpTo(Items))
            .arg(BasePeriod),
        QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry, DocNum, DocDate, DocStatus, FTCode, WHCode, PostTag, CalID) "
                       "SELECT %2, n, 'D' || n, %3, 'AC', 'F1', 'W1', 0, n FROM %1")
            .arg(UpTo(Headers), type, tallybench::StockDayOfQuarter()),
        QStringLiteral("INSERT INTO T0101059 (InOutID, ObjType, DocEntry, DocIt, CalID, PartID, FTCode, WHCode, UMCode, PackUM, "
                       "InPackQty, InQty, InTotal, OutPackQty, OutQty, OutTotal) "
                       "SELECT (n - 1) * 10 + k, %2, n, k, n, (n * 10 + k) % %3 + 1, 'F1', 'W1', "
                       "CASE WHEN k = 1 THEN 'BOX' ELSE 'PCS' END, 'BOX', "
                       "CASE WHEN %4 THEN 1 END, CASE WHEN %4 THEN 2 END, CASE WHEN %4 THEN 20 END, "
                       "CASE WHEN NOT %4 THEN 1 END, CASE WHEN NOT %4 THEN 1 END, CASE WHEN NOT %4 THEN 10 END FROM %1")
            .arg(tallybench::UpToTimesTen(Headers), type)
            .arg(Items)
            .arg(in),
    };
    std::vector<QByteArray> out;
    for (const QString& s : statements)
        out.push_back(s.toUtf8());
    return out;
}

stockarchive::CollectSpec Spec()
{
    stockarchive::CollectSpec s;
    s.kinds = true;
    s.levels = {QStringLiteral("MCCode"), QStringLiteral("PartCode")};
    s.basePeriod = BasePeriod;
    s.baseDate = QDate(2026, 10, 1);
    s.begin = QDate(2026, 11, 15);
    s.end = QDate(2026, 12, 31);
    return s;
}

// The same sums in one grouped statement over the tables: per class and
// item the opening (balances + movements before the range), the range's
// receipts and issues and the kind bands, quantities converted by the
// item's factor of the line's unit.
QByteArray RawSummary()
{
    const QString qty = QStringLiteral("(%1 * COALESCE(C.Gene, 1))");
    const QString range = QStringLiteral("H.DocDate >= '2026-11-15' AND H.DocDate <= '2026-12-31'");
    const QString before = QStringLiteral("H.DocDate >= '2026-10-01' AND H.DocDate < '2026-11-15'");
    QStringList sums;
    sums << QStringLiteral("SUM(CASE WHEN %1 THEN %2 - %3 END) AS InitQty")
                .arg(before, qty.arg(QStringLiteral("ISNULL(L.InQty,0)")), qty.arg(QStringLiteral("ISNULL(L.OutQty,0)")));
    sums << QStringLiteral("SUM(CASE WHEN %1 THEN ISNULL(L.InTotal,0) - ISNULL(L.OutTotal,0) END) AS InitTotal").arg(before);
    sums << QStringLiteral("SUM(CASE WHEN %1 THEN ISNULL(L.InPackQty,0) - ISNULL(L.OutPackQty,0) END) AS InitPackQty").arg(before);
    for (const char* side : {"In", "Out"}) {
        const QString x = QLatin1String(side);
        sums << QStringLiteral("SUM(CASE WHEN %1 THEN %2 END) AS %3Qty").arg(range, qty.arg(QStringLiteral("L.") + x + QStringLiteral("Qty")), x);
        sums << QStringLiteral("SUM(CASE WHEN %1 THEN L.%2Total END) AS %2Total").arg(range, x);
        sums << QStringLiteral("SUM(CASE WHEN %1 THEN L.%2PackQty END) AS %2PackQty").arg(range, x);
    }
    // Every kind band the report fills, each measure, and the cost share.
    for (const auto& [k, side, where] :
         {std::tuple{"Pur", "In", "L.ObjType >= 3301 AND L.ObjType <= 3399"},
          std::tuple{"Sal", "Out", "L.ObjType >= 8101 AND L.ObjType <= 8199"}, std::tuple{"MakeIn", "In", "L.ObjType = 3517"},
          std::tuple{"MakeOut", "Out", "(L.ObjType = 3526 OR L.ObjType = 3516)"},
          std::tuple{"MoveIn", "In", "L.ObjType = 3503 AND ISNULL(L.InQty,0) <> 0"},
          std::tuple{"MoveOut", "Out", "L.ObjType = 3503 AND ISNULL(L.OutQty,0) <> 0"},
          std::tuple{"OtherIn", "In", "(L.ObjType = 3511 OR (L.ObjType = 3505 AND ISNULL(L.InQty,0) <> 0))"},
          std::tuple{"OtherOut", "Out", "(L.ObjType = 3521 OR (L.ObjType = 3505 AND ISNULL(L.OutQty,0) <> 0))"},
          std::tuple{"CheckIn", "In", "L.ObjType = 3504 AND ISNULL(L.InQty,0) <> 0"},
          std::tuple{"CheckOut", "Out", "L.ObjType = 3504 AND ISNULL(L.OutQty,0) <> 0"}}) {
        const QString x = QLatin1String(side);
        sums << QStringLiteral("SUM(CASE WHEN %1 AND %2 THEN %3 END) AS %4Qty")
                    .arg(range, QLatin1String(where), qty.arg(QStringLiteral("L.") + x + QStringLiteral("Qty")), QLatin1String(k));
        sums << QStringLiteral("SUM(CASE WHEN %1 AND %2 THEN L.%3Total END) AS %4Total")
                    .arg(range, QLatin1String(where), x, QLatin1String(k));
        sums << QStringLiteral("SUM(CASE WHEN %1 AND %2 THEN L.%3PackQty END) AS %4PackQty")
                    .arg(range, QLatin1String(where), x, QLatin1String(k));
    }
    sums << QStringLiteral("SUM(CASE WHEN %1 AND L.ObjType = 3506 THEN CASE WHEN ISNULL(L.OutQty,0) <> 0 THEN 0 - L.OutTotal "
                           "WHEN ISNULL(L.InQty,0) <> 0 THEN L.InTotal END END) AS CostShare")
                .arg(range);
    const QString sql =
        QStringLiteral("SELECT P.MCID, L.PartID, %1 FROM T0101059 L JOIN T0101058 H ON H.ObjType = L.ObjType AND H.DocEntry = "
                       "L.DocEntry JOIN T0101010 P ON P.PartID = L.PartID LEFT JOIN T0100046 C ON C.PartID = L.PartID AND "
                       "C.UMCode = L.UMCode WHERE H.DocDate >= '2026-10-01' AND H.DocDate <= '2026-12-31' "
                       "GROUP BY P.MCID, L.PartID "
                       "UNION ALL SELECT P.MCID, B.PartID, SUM(B.InitQty), SUM(B.InitTotal), SUM(B.InitPackQty)%2 "
                       "FROM T0101057 B JOIN T0101010 P ON P.PartID = B.PartID WHERE B.PeriodID = %3 GROUP BY P.MCID, B.PartID")
            .arg(sums.join(QStringLiteral(", ")), QString(", NULL").repeated(int(sums.size()) - 3))
            .arg(BasePeriod);
    platform::sql::SqlRewriter rewriter(OnPostgres() ? platform::sql::Backend::PostgreSQL : platform::sql::Backend::SQLite);
    return rewriter.Rewrite(sql).toUtf8();
}

struct Env : tallybench::ServerBench {
    std::vector<QByteArray> raw;
    int rows = 0;

    Env()
    {
        FillBackend(Fill());
        fixture.GrantRight(3574, 1);
        raw.push_back(RawSummary());
    }
};

Env* shared = nullptr;

int Summary()
{
    QXDllExport::ExecuteBatch(stockarchive::CollectBatch(Spec()));
    platform::ClientDataSet ds;
    ds.SetRemoteServer(QXDllExport::ShellConnection);
    ds.SetProviderName(stockarchive::CollectProvider(true));
    ds.SetCommandText(QStringLiteral("WHERE 1 = 1 ORDER BY ItemCode, DataType"));
    ds.Open();
    return ds.RecordCount();
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    env.rows = Summary();
    if (env.rows < Items)
        qFatal("the summary lists %d rows", env.rows);
    // STOCK_STEPS=1: the time of each statement of the batch.
    if (qEnvironmentVariableIsSet("STOCK_STEPS")) {
        // A backend block (--#IF … --#ENDIF) is timed as one step.
        QStringList statements;
        bool inBlock = false;
        for (const QString& line : stockarchive::CollectBatch(Spec()).split(u'\n', Qt::SkipEmptyParts)) {
            if (inBlock)
                statements.last() += u'\n' + line;
            else
                statements << line;
            if (line.startsWith(QStringLiteral("--#IF")))
                inBlock = true;
            else if (line.startsWith(QStringLiteral("--#ENDIF")))
                inBlock = false;
        }
        for (const QString& statement : statements.mid(1)) {
            QElapsedTimer timer;
            timer.start();
            QXDllExport::ExecuteBatch(statements.first() + u'\n' + statement);
            std::printf("%6lld ms  %s\n", static_cast<long long>(timer.elapsed()), qPrintable(statement.left(120)));
        }
    }
    benchmark::RegisterBenchmark("KindSummary", [](benchmark::State& s) { tallybench::TimeLookup(s, shared->rows, Summary); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawKindSummary", [](benchmark::State& s) {
        tallybench::RawReadAll(s, shared->raw, shared->pgInfo, shared->file);
    })->Unit(benchmark::kMillisecond);
    const int rc = tallybench::RunWithRatios(argc, argv, {{"KindSummary", "RawKindSummary"}});
    shared = nullptr;
    return rc;
}
