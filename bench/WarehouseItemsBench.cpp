// The bill module's warehouse item look-up (FindWarehouseItems: the first
// two items of a warehouse whose code begins with the text, whose name
// contains it or whose search codes equal it, latest movement first) over
// 100 000 items with a stock row in each of ten warehouses (1 000 000
// rows) and a plant row each, through the in-process server into
// cdsPublic, against the raw SQL of the same wrapped statement in the same
// run. Goal: each look-up stays within 1.5x its raw statement.
//
// The raw statement is the look-up's command text wrapped around the
// provider's SQL as the server does it, rewritten for the backend and read
// row by row with every value taken. On SQLite by default; with
// TALLY_TEST_PG set (scripts/pg-cluster build/default/bench/bench_warehouseitems)
// on PostgreSQL through libpq.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "documents/entry/BillEntryDM.h"
#include "platform/data/ClientDataSet.h"

#include <QDate>
#include <memory>

namespace {

using tallybench::OnPostgres;

constexpr int Items = 100000;
constexpr int Warehouses = 10;

struct Env : tallybench::ServerBench {
    std::unique_ptr<TBillEntryDM> dm;

    Env()
    {
        if (OnPostgres())
            FillPostgres();
        else
            FillSqlite();
        dm = std::make_unique<TBillEntryDM>(nullptr, 3521);
    }

    void FillPostgres()
    {
        PgExecute({tallybench::PgItemCategories,
                   "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), ('BOX', '箱', 'Q')",
                   "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) "
                   "SELECT g, 'P1', 'W' || lpad(g::text, 2, '0'), '仓库' || g FROM generate_series(1, 10) AS g",
                   "INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCID, UMCode, CuxUM, StockMag, LastDate) "
                   "SELECT g, 'P' || lpad(g::text, 6, '0'), '存货' || g || '号', g % 50 + 1, 'PC', 'BOX', "
                   "CASE WHEN g % 25 = 0 THEN 0 ELSE 1 END, timestamp '2025-01-01' + (g % 400) * interval '1 day' "
                   "FROM generate_series(1, 100000) AS g",
                   "INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr, InvAvgPrice, InvLastDate) "
                   "SELECT g, 'P1', 'W' || lpad(w::text, 2, '0'), 'PC', (g + w) % 500, 1.5, "
                   "timestamp '2025-06-01' + ((g * 7 + w) % 300) * interval '1 day' "
                   "FROM generate_series(1, 100000) AS g, generate_series(1, 10) AS w",
                   "INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable) "
                   "SELECT g, 'P1', 'PC', g % 5000, g % 5000 FROM generate_series(1, 100000) AS g",
                   "ANALYZE"});
    }

    void FillSqlite()
    {
        sqlite3* db = tallybench::OpenSqlite(file, SQLITE_OPEN_READWRITE);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), ('BOX', '箱', 'Q')",
                     nullptr, nullptr, nullptr);
        tallybench::SqliteItemCategories(db);
        for (int w = 1; w <= Warehouses; ++w) {
            const QByteArray sql = QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES "
                                                  "(%1, 'P1', 'W%2', '仓库%1')")
                                       .arg(w)
                                       .arg(w, 2, 10, QLatin1Char('0'))
                                       .toUtf8();
            sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        }
        sqlite3_stmt* item = nullptr;
        sqlite3_stmt* stock = nullptr;
        sqlite3_stmt* plant = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCID, UMCode, CuxUM, StockMag, LastDate) "
                               "VALUES (?, ?, ?, ?, 'PC', 'BOX', ?, ?)", -1, &item, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr, InvAvgPrice, "
                               "InvLastDate) VALUES (?, 'P1', ?, 'PC', ?, 1.5, ?)", -1, &stock, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable) VALUES (?, 'P1', 'PC', ?, ?)",
                           -1, &plant, nullptr);
        if (!item || !stock || !plant)
            qFatal("prepare failed: %s", sqlite3_errmsg(db));
        QList<QByteArray> codes;
        for (int w = 1; w <= Warehouses; ++w)
            codes << QStringLiteral("W%1").arg(w, 2, 10, QLatin1Char('0')).toUtf8();
        for (int i = 1; i <= Items; ++i) {
            const QByteArray code = QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
            const QByteArray desc = QStringLiteral("存货%1号").arg(i).toUtf8();
            const QByteArray last = QDate(2025, 1, 1).addDays(i % 400).toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
            sqlite3_bind_int(item, 1, i);
            sqlite3_bind_text(item, 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(item, 3, desc.constData(), int(desc.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(item, 4, i % 50 + 1);
            sqlite3_bind_int(item, 5, i % 25 == 0 ? 0 : 1);
            sqlite3_bind_text(item, 6, last.constData(), int(last.size()), SQLITE_TRANSIENT);
            sqlite3_step(item);
            sqlite3_reset(item);
            for (int w = 1; w <= Warehouses; ++w) {
                const QByteArray moved =
                    QDate(2025, 6, 1).addDays((i * 7 + w) % 300).toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
                sqlite3_bind_int(stock, 1, i);
                sqlite3_bind_text(stock, 2, codes[w - 1].constData(), int(codes[w - 1].size()), SQLITE_STATIC);
                sqlite3_bind_int(stock, 3, (i + w) % 500);
                sqlite3_bind_text(stock, 4, moved.constData(), int(moved.size()), SQLITE_TRANSIENT);
                sqlite3_step(stock);
                sqlite3_reset(stock);
            }
            sqlite3_bind_int(plant, 1, i);
            sqlite3_bind_int(plant, 2, i % 5000);
            sqlite3_bind_int(plant, 3, i % 5000);
            sqlite3_step(plant);
            sqlite3_reset(plant);
        }
        sqlite3_finalize(item);
        sqlite3_finalize(stock);
        sqlite3_finalize(plant);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

Env* shared = nullptr;

void Find(benchmark::State& state, const QString& text)
{
    TBillEntryDM& dm = *shared->dm;
    tallybench::TimeLookup(state, 2, [&] {
        dm.FindWarehouseItems(text, QStringLiteral("P1"), QStringLiteral("W03"));
        return dm.cdsPublic.RecordCount();
    });
}

// The same wrapped statement, read raw with every value taken.
void Raw(benchmark::State& state, const QString& text)
{
    TBillEntryDM& dm = *shared->dm;
    dm.FindWarehouseItems(text, QStringLiteral("P1"), QStringLiteral("W03"));
    const QString providerSql = tallybench::ProviderSql(
        QStringLiteral(TALLY_SOURCE_DIR "/framework/common/sql/providers/QX_BMListWHMateriel.sql"));
    tallybench::RawRead(state, tallybench::RawStatement(dm.cdsPublic.CommandText(), providerSql), shared->pgInfo,
                        shared->file, 2);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    // "P0123" begins the codes of 100 items; "存货1" is inside the names of
    // about a ninth of them.
    const QString code = QStringLiteral("P0123");
    const QString name = QStringLiteral("存货1");
    benchmark::RegisterBenchmark("FindByCode", [code](benchmark::State& s) { Find(s, code); })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawByCode", [code](benchmark::State& s) { Raw(s, code); })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FindByName", [name](benchmark::State& s) { Find(s, name); })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawByName", [name](benchmark::State& s) { Raw(s, name); })->Unit(benchmark::kMillisecond);
    const int rc = tallybench::RunWithRatios(argc, argv, {{"FindByCode", "RawByCode"}, {"FindByName", "RawByName"}});
    shared = nullptr;
    return rc;
}
