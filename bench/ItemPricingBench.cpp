// The item save with the repricing of its price lists: an item of a set of
// 100 000 items and 1 000 000 voucher lines, in 1 000 price lists (the base
// list and 999 others) with 5 quantity breaks each and in 200 discount
// lists, saved with a new sales base price as the item dialog saves it
// (the item's rows applied in a server transaction, the item master's
// after-hook repricing on the server, the commit), against the raw SQL
// updates of the same 6 201 rows (the item's sales row, 1 000 list items,
// 5 000 breaks, 200 discount items) with statements prepared once, in one
// transaction, in the same run. Goal: the save within 1.5x the raw updates.
// BasePriceSave is the base price list's editor saving the same change: the
// item's base-list row and its 5 breaks applied through QX_DefPriceListIt
// and QX_DefPriceListSubIt under 8021 in a server transaction, the server's
// apply handler writing the item's SalBasePrice and repricing the other
// lists and discounts, the commit; same goal against the same raw updates.
//
// On SQLite by default; under scripts/pg-cluster on PostgreSQL.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/ServerBench.h"
#include "controls/QXPriceRules.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <unistd.h>

namespace {

using tallybench::OnPostgres;

constexpr int Item = 7;
constexpr int Lists = 1000;      // price lists 1 (base) .. 1000
constexpr int Breaks = 5;        // per list item
constexpr int Discounts = 200;   // discount lists 2 .. 201
constexpr int Rows = 1 + Lists + Lists * Breaks + Discounts;

const char* const PgFill[] = {
    "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q')",
    "INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate, TaxType) VALUES (2, 'X0', '销项13', 13, 'X')",
    "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, IsSale, PartStatus) "
    "SELECT g, 'P' || lpad(g::text, 6, '0'), '存货' || g, 'PC', 1, 'AC' FROM generate_series(1, 100000) AS g",
    "INSERT INTO T0101012 (SalPartID, SalUM, SalBasePrice, PartSalTaxID) "
    "SELECT g, 'PC', 100, 2 FROM generate_series(1, 100000) AS g",
    "INSERT INTO T0108130 (PLCode, PLName, PLDisc, RndMthd, DocStatus) "
    "SELECT g, lpad(g::text, 4, '0'), 1, CASE g % 3 WHEN 0 THEN 'N' WHEN 1 THEN '2' ELSE '1.5' END, 'AC' "
    "FROM generate_series(2, 1000) AS g",
    "INSERT INTO T0108131 (PLCode, PartID, PLItem, ItNum, DiscRat, SubDisc, UMCode, Price, TaxID, TaxPrcnt, TaxPrice) "
    "SELECT 1, g, g, g, 1, 'N', 'PC', 100, 2, 13, 113 FROM generate_series(1, 100000) AS g",
    "INSERT INTO T0108131 (PLCode, PartID, DiscRat, SubDisc, UMCode, Price, TaxPrcnt, TaxPrice) "
    "SELECT g, 7, 0.8 + (g % 37) / 100.0, 'Y', 'PC', 1, 13, 1 FROM generate_series(2, 1000) AS g",
    "INSERT INTO T0108132 (PLCode, PartID, MinQty, DiscRat, UMCode, Price, TaxPrcnt, TaxPrice) "
    "SELECT g, 7, b * 10, b * 2, 'PC', 1, 13, 1 FROM generate_series(1, 1000) AS g, generate_series(1, 5) AS b",
    "INSERT INTO T0108140 (DiscCode, DiscName, PLCode, DocStatus) "
    "SELECT g, 'D' || g, g, 'AC' FROM generate_series(2, 201) AS g",
    "INSERT INTO T0108141 (DiscCode, PartID, DiscRat, BasePrice, UMCode, SalPrice, Price, TaxPrcnt, TaxPrice) "
    "SELECT g, 7, g % 10, CASE WHEN g % 4 = 0 THEN 90 ELSE 0 END, 'PC', 1, 1, 13, 1 FROM generate_series(2, 201) AS g",
    "INSERT INTO T0210100 (DocEntry, PeriodID, DocStatus) SELECT v, 1, 'CG' FROM generate_series(1, 100000) AS v",
    "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ItDebit) "
    "SELECT 1 + i / 10, 1 + i % 10, 3 + i % 4998, 'RMB', 1 FROM generate_series(0, 999999) AS i",
};

const char* const SqliteFill[] = {
    "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q')",
    "INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate, TaxType) VALUES (2, 'X0', '销项13', 13, 'X')",
    "WITH RECURSIVE n(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM n WHERE g < 100000) "
    "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, IsSale, PartStatus) "
    "SELECT g, 'P' || substr('000000' || g, -6), '存货' || g, 'PC', 1, 'AC' FROM n",
    "WITH RECURSIVE n(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM n WHERE g < 100000) "
    "INSERT INTO T0101012 (SalPartID, SalUM, SalBasePrice, PartSalTaxID) SELECT g, 'PC', 100, 2 FROM n",
    "WITH RECURSIVE n(g) AS (SELECT 2 UNION ALL SELECT g + 1 FROM n WHERE g < 1000) "
    "INSERT INTO T0108130 (PLCode, PLName, PLDisc, RndMthd, DocStatus) "
    "SELECT g, substr('0000' || g, -4), 1, CASE g % 3 WHEN 0 THEN 'N' WHEN 1 THEN '2' ELSE '1.5' END, 'AC' FROM n",
    "WITH RECURSIVE n(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM n WHERE g < 100000) "
    "INSERT INTO T0108131 (PLCode, PartID, PLItem, ItNum, DiscRat, SubDisc, UMCode, Price, TaxID, TaxPrcnt, TaxPrice) "
    "SELECT 1, g, g, g, 1, 'N', 'PC', 100, 2, 13, 113 FROM n",
    "WITH RECURSIVE n(g) AS (SELECT 2 UNION ALL SELECT g + 1 FROM n WHERE g < 1000) "
    "INSERT INTO T0108131 (PLCode, PartID, DiscRat, SubDisc, UMCode, Price, TaxPrcnt, TaxPrice) "
    "SELECT g, 7, 0.8 + (g % 37) / 100.0, 'Y', 'PC', 1, 13, 1 FROM n",
    "WITH RECURSIVE n(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM n WHERE g < 1000), "
    "k(b) AS (SELECT 1 UNION ALL SELECT b + 1 FROM k WHERE b < 5) "
    "INSERT INTO T0108132 (PLCode, PartID, MinQty, DiscRat, UMCode, Price, TaxPrcnt, TaxPrice) "
    "SELECT g, 7, b * 10, b * 2, 'PC', 1, 13, 1 FROM n, k",
    "WITH RECURSIVE n(g) AS (SELECT 2 UNION ALL SELECT g + 1 FROM n WHERE g < 201) "
    "INSERT INTO T0108140 (DiscCode, DiscName, PLCode, DocStatus) SELECT g, 'D' || g, g, 'AC' FROM n",
    "WITH RECURSIVE n(g) AS (SELECT 2 UNION ALL SELECT g + 1 FROM n WHERE g < 201) "
    "INSERT INTO T0108141 (DiscCode, PartID, DiscRat, BasePrice, UMCode, SalPrice, Price, TaxPrcnt, TaxPrice) "
    "SELECT g, 7, g % 10, CASE WHEN g % 4 = 0 THEN 90 ELSE 0 END, 'PC', 1, 1, 13, 1 FROM n",
    "WITH RECURSIVE g(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM g WHERE v < 100000) "
    "INSERT INTO T0210100 (DocEntry, PeriodID, DocStatus) SELECT v, 1, 'CG' FROM g",
    "WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < 999999) "
    "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ItDebit) "
    "SELECT 1 + i / 10, 1 + i % 10, 3 + i % 4998, 'RMB', 1 FROM g",
};

// The raw side's own connection, its four UPDATEs prepared once.
struct Env : tallybench::ServerBench {
    PGconn* pg = nullptr;
    sqlite3* db = nullptr;
    sqlite3_stmt* lite[4] = {};
    static constexpr const char* Sql[4] = {
        "UPDATE T0101012 SET SalBasePrice = $1 WHERE SalPartID = $2::int",
        "UPDATE T0108131 SET UMCode = 'PC', Price = $1, TaxPrice = $2 WHERE PLCode = $3::int AND PartID = 7",
        "UPDATE T0108132 SET UMCode = 'PC', SalPrice = $1, Price = $1, TaxPrice = $2 WHERE PLCode = $3::int "
        "AND PartID = 7 AND MinQty = $4",
        "UPDATE T0108141 SET UMCode = 'PC', SalPrice = $1, Price = $1, TaxPrice = $2 WHERE DiscCode = $3::int "
        "AND PartID = 7",
    };

    Env()
    {
        // The item master's right and the base price list's, none on the
        // other price lists.
        fixture.GrantRight(1110);
        fixture.GrantRight(8021);
        FillBackend(PgFill, SqliteFill);
        if (OnPostgres()) {
            pg = PQconnectdb(pgInfo.constData());
            for (int k = 0; k < 4; ++k) {
                PGresult* r = PQprepare(pg, ("u" + std::to_string(k)).c_str(), Sql[k], 0, nullptr);
                if (PQresultStatus(r) != PGRES_COMMAND_OK)
                    qFatal("prepare failed: %s", PQerrorMessage(pg));
                PQclear(r);
            }
        } else {
            db = tallybench::OpenSqlite(file, SQLITE_OPEN_READWRITE);
            // The fill's one transaction left a log of some hundred
            // megabytes: copied into the file and flushed to the disk
            // here, so that the first timed commits neither run that
            // checkpoint nor wait behind its write-back.
            Exec("PRAGMA wal_checkpoint(TRUNCATE)");
            ::sync();
            for (int k = 0; k < 4; ++k) {
                QByteArray sql(Sql[k]);
                sql.replace("::int", "");
                if (sqlite3_prepare_v2(db, sql.constData(), -1, &lite[k], nullptr) != SQLITE_OK)
                    qFatal("prepare failed: %s", sqlite3_errmsg(db));
            }
        }
    }
    ~Env()
    {
        for (sqlite3_stmt* s : lite)
            sqlite3_finalize(s);
        if (pg)
            PQfinish(pg);
        if (db)
            sqlite3_close(db);
    }
    void Exec(const char* sql) const
    {
        if (pg) {
            PGresult* r = PQexec(pg, sql);
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                qFatal("%s failed: %s", sql, PQerrorMessage(pg));
            PQclear(r);
        } else if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            qFatal("%s failed: %s", sql, sqlite3_errmsg(db));
        }
    }
    // One prepared UPDATE with its values as texts.
    void Update(int k, std::initializer_list<QByteArray> values) const
    {
        if (pg) {
            const char* v[4] = {};
            int n = 0;
            for (const QByteArray& s : values)
                v[n++] = s.constData();
            PGresult* r = PQexecPrepared(pg, ("u" + std::to_string(k)).c_str(), n, v, nullptr, nullptr, 0);
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                qFatal("update failed: %s", PQerrorMessage(pg));
            PQclear(r);
            return;
        }
        sqlite3_stmt* st = lite[k];
        sqlite3_reset(st);
        int i = 0;
        for (const QByteArray& s : values) {
            ++i;
            // Numbers as numbers, as the server binds them.
            bool whole = false;
            const qlonglong w = s.toLongLong(&whole);
            if (whole)
                sqlite3_bind_int64(st, i, w);
            else
                sqlite3_bind_double(st, i, s.toDouble());
        }
        if (sqlite3_step(st) != SQLITE_DONE)
            qFatal("update failed: %s", sqlite3_errmsg(db));
    }
};

Env* shared = nullptr;
int saves = 0;

// The base price of the next save: 100 and 101 by turns, so that every
// save reprices.
QByteArray NextPrice()
{
    return ++saves % 2 ? "101" : "100";
}

// A dataset on the server's provider `name` with `where`.
void OnProvider(platform::ClientDataSet& set, const char* name, const QString& where)
{
    set.SetRemoteServer(QXDllExport::AppServer);
    set.SetProviderName(QLatin1String(name));
    set.SetCommandText(where);
}

// Reopens the one row of `set` and gives its `field` the text `value`.
void SetOnly(platform::ClientDataSet& set, const char* field, const QByteArray& value)
{
    set.Close();
    set.Open();
    set.Edit();
    set.FieldByName(QLatin1String(field)).SetAsString(QString::fromLatin1(value));
    set.Post();
}

// The save; with hook false, its split: the item's rows alone.
void ItemSave(benchmark::State& state, bool hook)
{
    platform::ClientDataSet item;
    OnProvider(item, "QX_DMMaterielForBase", QStringLiteral("WHERE PartID = %1").arg(Item));
    for (auto _ : state) {
        state.PauseTiming();
        SetOnly(item, "SalBasePrice", NextPrice());
        state.ResumeTiming();

        QXDllExport::ServerBeginTrans();
        QXDllExport::ApplyUpdatesChecked(item, false);
        const QString refusal =
            hook ? QXDllExport::RunDocumentHook(QStringLiteral("DocAfterUpdates"), 1110, Item, 0) : QString();
        QXDllExport::ServerCommitTrans();
        if (!refusal.isEmpty()) {
            state.SkipWithError(refusal.toStdString().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void ItemSaveWithRepricing(benchmark::State& state)
{
    ItemSave(state, true);
}

void ItemRowsOnly(benchmark::State& state)
{
    ItemSave(state, false);
}

// The base price list's save: the base-list row and its breaks, priced
// from the new base price as the editor prices them, applied in one server
// transaction; the server reprices the rest.
void BasePriceSave(benchmark::State& state)
{
    platform::ClientDataSet line;
    OnProvider(line, "QX_DefPriceListIt", QStringLiteral("WHERE PLCode = 1 AND PartID = %1").arg(Item));
    platform::ClientDataSet breaks;
    OnProvider(breaks, "QX_DefPriceListSubIt", QStringLiteral("WHERE PLCode = 1 AND PartID = %1 AND MinQty <> 0").arg(Item));
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray price = NextPrice();
        SetOnly(line, "Price", price);
        breaks.Close();
        breaks.Open();
        for (breaks.First(); !breaks.Eof(); breaks.Next()) {
            const platform::Decimal d = platform::Decimal::FromVariant(breaks.FieldByName(QStringLiteral("DiscRat")).Value());
            breaks.Edit();
            breaks.FieldByName(QStringLiteral("Price"))
                .SetAsString(QXUtils::NetPrice(*platform::Decimal::FromString(QString::fromLatin1(price)), d, 2).ToString());
            breaks.Post();
        }
        state.ResumeTiming();

        QXDllExport::ServerBeginTrans();
        QXDllExport::ApplyUpdatesChecked(line, false);
        QXDllExport::ApplyUpdatesChecked(breaks, false);
        QXDllExport::ServerCommitTrans();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// The same rows written by their prepared UPDATEs (prices as numbers).
// Every row takes other values each iteration, as the save's rows do: an
// UPDATE that leaves a row's bytes as they were dirties no page on SQLite,
// so constant values would write a fifth of the save's pages.
void RawRepricingUpdates(benchmark::State& state)
{
    struct Prices {
        QByteArray price, taxed;
    };
    // (price, with tax) of the list items, breaks and discount items for
    // the base prices 100 and 101.
    const Prices lists[2] = {{"100", "113"}, {"101", "114.13"}};
    const Prices breaks[2] = {{"90", "101.7"}, {"90.9", "102.72"}};
    const Prices discounts[2] = {{"95", "107.35"}, {"95.95", "108.42"}};
    for (auto _ : state) {
        const QByteArray b = NextPrice();
        const int at = b == "100" ? 0 : 1;
        shared->Exec("BEGIN");
        shared->Update(0, {b, QByteArray::number(Item)});
        for (int l = 1; l <= Lists; ++l)
            shared->Update(1, {lists[at].price, lists[at].taxed, QByteArray::number(l)});
        for (int l = 1; l <= Lists; ++l)
            for (int k = 1; k <= Breaks; ++k)
                shared->Update(2, {breaks[at].price, breaks[at].taxed, QByteArray::number(l), QByteArray::number(k * 10)});
        for (int d = 2; d <= Discounts + 1; ++d)
            shared->Update(3, {discounts[at].price, discounts[at].taxed, QByteArray::number(d)});
        shared->Exec("COMMIT");
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

BENCHMARK(ItemSaveWithRepricing)->Unit(benchmark::kMillisecond);
BENCHMARK(ItemRowsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BasePriceSave)->Unit(benchmark::kMillisecond);
BENCHMARK(RawRepricingUpdates)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    const int rc = tallybench::RunWithRatios(argc, argv, {{"ItemSaveWithRepricing", "RawRepricingUpdates"}, {"BasePriceSave", "RawRepricingUpdates"}});
    shared = nullptr;
    return rc;
}
