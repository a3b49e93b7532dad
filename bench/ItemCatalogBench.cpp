// The item catalogue's lists over 100 000 items, 5 sites (500 000 site
// rows) and 1 000 000 open order lines (500 000 purchase, 500 000 sales):
// the item list's load (TOP 2000, newest first) and a contains-search, the
// site stock query of one site and the forecast stock query of one site
// with its projection, each through the in-process server into the list's
// dataset, against the raw SQL of the same wrapped statement in the same
// run. Goal: each within 1.5x its raw statement, with no server call per
// row in the projection (every line comes in the site unit).
//
// On SQLite by default; under scripts/pg-cluster on PostgreSQL.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "modules/itemcatalog/MaterielFindForm.h"
#include "modules/itemcatalog/MaterielForeForm.h"
#include "modules/itemcatalog/MaterielListForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

namespace {

using tallybench::OnPostgres;

// Row count handed to both the server and the raw measurement of a list, so the two are held to
// the same page size.
constexpr int Limit = 2000;

const char* const PgFill[] = {
    tallybench::PgItemCategories,
    "INSERT INTO T0100015 (FTCode, FTName) SELECT 'S' || g, '场所' || g FROM generate_series(1, 5) AS g",
    "INSERT INTO T0100045 (UMCode, UMName) VALUES ('PC', '个')",
    "INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCID, PartStatus, StockMag, UMCode, LotBatch, LastDate) "
    "SELECT g, 'P' || lpad(g::text, 6, '0'), '存货' || g || '号', g % 50 + 1, "
    "CASE WHEN g % 20 = 0 THEN 'CL' ELSE 'AC' END, 1, 'PC', 'N', "
    "timestamp '2025-01-01' + (g % 400) * interval '1 day' FROM generate_series(1, 100000) AS g",
    "INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable, FTMaxTotal, FTMinTotal, FTLastDate) "
    "SELECT g, 'S' || s, 'PC', g % 500, g % 500, 400, 10, timestamp '2025-01-01' + (g % 300) * interval '1 day' "
    "FROM generate_series(1, 100000) AS g, generate_series(1, 5) AS s",
    "INSERT INTO T0330100 (DocEntry, DocStatus, DocDate, FTCode) "
    "SELECT g, CASE WHEN g % 10 = 0 THEN 'CG' ELSE 'AC' END, timestamp '2025-06-01', 'S' || (g % 5 + 1) "
    "FROM generate_series(1, 10000) AS g",
    "INSERT INTO T0330120 (DocEntry, DocIt, PartID, FTCode, UMCode, Qty, OpenQty, ItReqDate, ItStatus) "
    "SELECT g / 50 + 1, g % 50 + 1, g % 100000 + 1, 'S' || ((g / 50 + 1) % 5 + 1), 'PC', 5, 5, "
    "timestamp '2025-07-01' + (g % 200) * interval '1 day', 'N' FROM generate_series(0, 499999) AS g",
    "INSERT INTO T0810100 (DocEntry, DocStatus, DocDate, FTCode) "
    "SELECT g, 'AC', timestamp '2025-06-01', 'S' || (g % 5 + 1) FROM generate_series(1, 10000) AS g",
    "INSERT INTO T0810120 (DocEntry, DocIt, PartID, FTCode, UMCode, Qty, OpenWH, ShipDate, ItStatus) "
    "SELECT g / 50 + 1, g % 50 + 1, (g * 7) % 100000 + 1, 'S' || ((g / 50 + 1) % 5 + 1), 'PC', 3, 3, "
    "timestamp '2025-07-01' + (g % 210) * interval '1 day', 'N' FROM generate_series(0, 499999) AS g",
};

// Has to yield the same rows as PgFill, or results on the two backends describe different data.
// The item categories are absent here because Env loads them separately. Codes are padded by
// cutting from the right: item 42 gives 00000042, whose last six digits make P000042. Dates are
// text with a midnight time appended. The counters for order lines start at 0, the others at 1, as
// in the PostgreSQL series.
const char* const SqliteFill[] = {
    "INSERT INTO T0100015 (FTCode, FTName) VALUES ('S1', '场所1'), ('S2', '场所2'), ('S3', '场所3'), ('S4', '场所4'), "
    "('S5', '场所5')",
    "INSERT INTO T0100045 (UMCode, UMName) VALUES ('PC', '个')",
    "WITH RECURSIVE n(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM n WHERE g < 100000) "
    "INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCID, PartStatus, StockMag, UMCode, LotBatch, LastDate) "
    "SELECT g, 'P' || substr('000000' || g, -6), '存货' || g || '号', g % 50 + 1, "
    "CASE WHEN g % 20 = 0 THEN 'CL' ELSE 'AC' END, 1, 'PC', 'N', date('2025-01-01', '+' || (g % 400) || ' days') "
    "|| ' 00:00:00' FROM n",
    "WITH RECURSIVE n(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM n WHERE g < 100000), s(x) AS (VALUES (1), (2), (3), "
    "(4), (5)) INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable, FTMaxTotal, FTMinTotal, FTLastDate) "
    "SELECT g, 'S' || x, 'PC', g % 500, g % 500, 400, 10, date('2025-01-01', '+' || (g % 300) || ' days') || "
    "' 00:00:00' FROM n, s",
    "WITH RECURSIVE n(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM n WHERE g < 10000) "
    "INSERT INTO T0330100 (DocEntry, DocStatus, DocDate, FTCode) SELECT g, CASE WHEN g % 10 = 0 THEN 'CG' ELSE 'AC' "
    "END, '2025-06-01 00:00:00', 'S' || (g % 5 + 1) FROM n",
    "WITH RECURSIVE n(g) AS (SELECT 0 UNION ALL SELECT g + 1 FROM n WHERE g < 499999) "
    "INSERT INTO T0330120 (DocEntry, DocIt, PartID, FTCode, UMCode, Qty, OpenQty, ItReqDate, ItStatus) "
    "SELECT g / 50 + 1, g % 50 + 1, g % 100000 + 1, 'S' || ((g / 50 + 1) % 5 + 1), 'PC', 5, 5, "
    "date('2025-07-01', '+' || (g % 200) || ' days') || ' 00:00:00', 'N' FROM n",
    "WITH RECURSIVE n(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM n WHERE g < 10000) "
    "INSERT INTO T0810100 (DocEntry, DocStatus, DocDate, FTCode) SELECT g, 'AC', '2025-06-01 00:00:00', "
    "'S' || (g % 5 + 1) FROM n",
    "WITH RECURSIVE n(g) AS (SELECT 0 UNION ALL SELECT g + 1 FROM n WHERE g < 499999) "
    "INSERT INTO T0810120 (DocEntry, DocIt, PartID, FTCode, UMCode, Qty, OpenWH, ShipDate, ItStatus) "
    "SELECT g / 50 + 1, g % 50 + 1, (g * 7) % 100000 + 1, 'S' || ((g / 50 + 1) % 5 + 1), 'PC', 3, 3, "
    "date('2025-07-01', '+' || (g % 210) || ' days') || ' 00:00:00', 'N' FROM n",
};

// Keeps the three list forms alive for the whole run, so that preparing them is not part of a
// measured load. They are pointers because they may be built only after the fill, the rights and
// the site are in place, which is later than member initialisation.
struct Env : tallybench::ServerBench {
    std::unique_ptr<TMaterielListForm> items;
    std::unique_ptr<TMaterielFindForm> stock;
    std::unique_ptr<TMaterielForeForm> forecast;

    Env()
    {
        // SQLite gets its item categories through a connection of its own, closed before the fill
        // begins; on PostgreSQL they are the first statement of PgFill. Items refer to them by
        // MCID 1 to 50.
        if (!OnPostgres()) {
            sqlite3* db = tallybench::OpenSqlite(file, SQLITE_OPEN_READWRITE);
            tallybench::SqliteItemCategories(db);
            sqlite3_close(db);
        }
        FillBackend(PgFill, SqliteFill);
        // Granted before the forms are prepared, so that a rights check made there finds them.
        for (int type : {1110, 1120, 1130})
            fixture.GrantRight(type);
        // Set ahead of the forms, so that one reading the current site while it is prepared finds
        // S1, one of the five seeded sites.
        QXDllExport::SysValues.FTCode = QStringLiteral("S1");
        bool canShow = true;
        items = std::make_unique<TMaterielListForm>();
        items->PrepareModule(canShow);
        stock = std::make_unique<TMaterielFindForm>();
        stock->PrepareModule(canShow);
        forecast = std::make_unique<TMaterielForeForm>();
        forecast->PrepareModule(canShow);
        // Edit changes the row that the dataset holds once the form is prepared, so this has to
        // follow PrepareModule. The latest seeded dates are 16 January 2026 for purchase lines
        // (199 days after 1 July 2025) and 26 January for sales lines (209 days), so the end date
        // lies beyond all open lines and none drops out of the projection for being too late.
        forecast->cdsEnd->Edit();
        forecast->cdsEnd->FieldByName(QStringLiteral("EndDate"))
            .SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 12, 31)));
        forecast->cdsEnd->Post();
    }
};

// Set by main for the time the benchmarks run; the registered lambdas read it when they are
// called, not when they are registered.
Env* shared = nullptr;

QString Provider(const char* path)
{
    // Paths are given relative to the source root, which the build supplies as TALLY_SOURCE_DIR.
    return tallybench::ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/") + QLatin1String(path));
}

// The list's load as its form runs it (conditions, row limit, order; the
// forecast's projection in its AfterLoadData).
void Load(benchmark::State& state, TCatalogListForm& form, const QString& where)
{
    // Assigned on every call, even when empty: the plain load and the search share one form, and
    // the search condition would otherwise stay in force for a later load.
    form.WhereText = where;
    // The timed part is a complete reload through the server, with the form's own work after
    // loading. The record count is returned so that it can be compared with Limit.
    tallybench::TimeLookup(state, Limit, [&] {
        form.LoadData(true);
        return form.cdsData->RecordCount();
    });
}

// The same wrapped statement, read raw with every value taken.
void Raw(benchmark::State& state, TCatalogListForm& form, const QString& where, const char* provider)
{
    // This load is not timed. It makes the form compose its command text for the given condition,
    // which is then wrapped around the provider's SELECT, so the raw side has the same conditions,
    // order and row limit without a second copy of them here. The forecast's projection is not
    // part of that statement, so its cost counts on the server side of the ratio alone.
    form.WhereText = where;
    form.LoadData(true);
    tallybench::RawRead(state, tallybench::RawStatement(form.cdsData->CommandText(), Provider(provider)),
                        shared->pgInfo, shared->file, Limit);
}

} // namespace

int main(int argc, char** argv)
{
    // Comes before Env, whose constructor creates forms.
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    // "存货1" is inside the names of about a ninth of the items.
    const QString search = TMaterielListForm::FindCondition(QStringLiteral("存货1"));
    // No iteration count is fixed, so the library chooses it and the reported names stay exactly
    // as given here.
    const auto add = [](const char* name, auto fn) { benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond); };
    add("ItemListLoad", [](benchmark::State& s) { Load(s, *shared->items, QString()); });
    add("RawItemListLoad",
        [](benchmark::State& s) { Raw(s, *shared->items, QString(), "modules/itemcatalog/sql/providers/QX_DMMateriel.sql"); });
    // The condition is captured by value, so the registered benchmark holds its own copy. Numbers
    // starting with 1 are 1 + 10 + 100 + 1000 + 10000 items up to 19999, plus item 100000: 11112
    // names match, far more than Limit, so the search is measured on a full page too.
    add("ItemListSearch", [search](benchmark::State& s) { Load(s, *shared->items, search); });
    add("RawItemListSearch", [search](benchmark::State& s) {
        Raw(s, *shared->items, search, "modules/itemcatalog/sql/providers/QX_DMMateriel.sql");
    });
    add("SiteStockLoad", [](benchmark::State& s) { Load(s, *shared->stock, QString()); });
    // The provider file has to be the one behind the form it is paired with, because the form's
    // command text is wrapped around that file's SELECT. A mismatched pair would compare two
    // different queries.
    add("RawSiteStockLoad", [](benchmark::State& s) {
        Raw(s, *shared->stock, QString(), "modules/itemcatalog/sql/providers/QX_BMListMaterielFind.sql");
    });
    add("ForecastLoad", [](benchmark::State& s) { Load(s, *shared->forecast, QString()); });
    add("RawForecastLoad", [](benchmark::State& s) {
        Raw(s, *shared->forecast, QString(), "modules/itemcatalog/sql/providers/QX_BMListForestock.sql");
    });
    // Pairs are found by name, so renaming a benchmark above means renaming it here. The server
    // side stands first and its raw statement second.
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"ItemListLoad", "RawItemListLoad"},
                                              {"ItemListSearch", "RawItemListSearch"},
                                              {"SiteStockLoad", "RawSiteStockLoad"},
                                              {"ForecastLoad", "RawForecastLoad"}});
    // Cleared while env still exists, so the pointer never outlives the object.
    shared = nullptr;
    return rc;
}
