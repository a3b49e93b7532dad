// The sales item picker over 100 000 items with a stock row per item and
// plant (two plants): its load for one plant (plant, sale flag, status,
// most recently sold first) and a quick search that looks inside the
// names, each up to the 2 000-row limit, through the in-process server into
// the picker's dataset, against the raw SQL of the same wrapped statement
// in the same run. Goal: each load stays within 1.5x its raw statement.
// On the same items the trade documents' sales item look-up
// (TDocEntryDM::FindSalesItems: the first two items of the plant whose code
// begins with the text or whose description contains it, latest sale
// first) into cdsPublic, against the same wrapped SELECT run through the
// SQL gateway (platform::sql::GatewayQuery on the account set's own
// connection, with the gateway's text rules for LIKE) and read raw: within
// 1.5x of the gateway's.
//
// The raw statement is the picker's command text wrapped around the
// provider's SQL as the server does it, rewritten for the backend and read
// row by row with every value taken. On SQLite by default; with
// TALLY_TEST_PG set (scripts/pg-cluster build/default/bench/bench_salpartpicker)
// on PostgreSQL through libpq.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "documents/entry/DocEntryDM.h"
#include "framework/common/SelTradePartForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/sql/GatewayQuery.h"

#include <QLineEdit>

namespace {

using tallybench::OnPostgres;

constexpr int Items = 100000;
constexpr int Limit = 2000;

struct Env : tallybench::ServerBench {
    std::unique_ptr<TSelSalPartForm> picker;
    std::unique_ptr<TDocEntryDM> dm;

    Env()
    {
        if (OnPostgres())
            FillPostgres();
        else
            FillSqlite();
        picker.reset(TQXCustomForm::Create<TSelSalPartForm>());
        picker->SetCondition(QStringLiteral("P1"));
        dm = std::make_unique<TDocEntryDM>(nullptr, 8104);
    }

    void FillPostgres()
    {
        PgExecute({tallybench::PgItemCategories,
                   "INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCID, PartStatus, IsSale, IsBuy, UMCode, LastDate) "
                   "SELECT g, 'P' || lpad(g::text, 6, '0'), '存货' || g || '号', g % 50 + 1, "
                   "CASE WHEN g % 20 = 0 THEN 'CL' ELSE 'AC' END, CASE WHEN g % 10 = 0 THEN 0 ELSE 1 END, 1, 'PC', "
                   "timestamp '2025-01-01' + (g % 400) * interval '1 day' FROM generate_series(1, 100000) AS g",
                   "INSERT INTO T0101012 (SalPartID, SalUM, LastSalPric, LastSalDate) "
                   "SELECT g, 'PC', g % 1000, CASE WHEN g % 3 = 0 THEN NULL ELSE timestamp '2025-06-01' + (g % 300) * "
                   "interval '1 day' END FROM generate_series(1, 100000) AS g",
                   "INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTAllocated, FTUsable) "
                   "SELECT g, p, 'PC', g % 500, g % 7, g % 500 - g % 7 FROM generate_series(1, 100000) AS g, "
                   "(VALUES ('P1'), ('P2')) AS plants(p)",
                   "ANALYZE"});
    }

    void FillSqlite()
    {
        sqlite3* db = tallybench::OpenSqlite(file, SQLITE_OPEN_READWRITE);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        tallybench::SqliteItemCategories(db);
        sqlite3_stmt* item = nullptr;
        sqlite3_stmt* sale = nullptr;
        sqlite3_stmt* stock = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCID, PartStatus, IsSale, IsBuy, UMCode, "
                               "LastDate) VALUES (?, ?, ?, ?, ?, ?, 1, 'PC', ?)", -1, &item, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO T0101012 (SalPartID, SalUM, LastSalPric, LastSalDate) VALUES (?, 'PC', ?, ?)", -1,
                           &sale, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTAllocated, FTUsable) VALUES "
                               "(?, ?, 'PC', ?, ?, ?)", -1, &stock, nullptr);
        if (!item || !sale || !stock)
            qFatal("prepare failed: %s", sqlite3_errmsg(db));
        const QDate base(2025, 1, 1);
        for (int i = 1; i <= Items; ++i) {
            const QByteArray code = QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
            const QByteArray desc = QStringLiteral("存货%1号").arg(i).toUtf8();
            const QByteArray last = base.addDays(i % 400).toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
            sqlite3_bind_int(item, 1, i);
            sqlite3_bind_text(item, 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(item, 3, desc.constData(), int(desc.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(item, 4, i % 50 + 1);
            sqlite3_bind_text(item, 5, i % 20 == 0 ? "CL" : "AC", 2, SQLITE_STATIC);
            sqlite3_bind_int(item, 6, i % 10 == 0 ? 0 : 1);
            sqlite3_bind_text(item, 7, last.constData(), int(last.size()), SQLITE_TRANSIENT);
            sqlite3_step(item);
            sqlite3_reset(item);
            sqlite3_bind_int(sale, 1, i);
            sqlite3_bind_int(sale, 2, i % 1000);
            if (i % 3 == 0) {
                sqlite3_bind_null(sale, 3);
            } else {
                const QByteArray sold =
                    QDate(2025, 6, 1).addDays(i % 300).toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
                sqlite3_bind_text(sale, 3, sold.constData(), int(sold.size()), SQLITE_TRANSIENT);
            }
            sqlite3_step(sale);
            sqlite3_reset(sale);
            for (const char* plant : {"P1", "P2"}) {
                sqlite3_bind_int(stock, 1, i);
                sqlite3_bind_text(stock, 2, plant, 2, SQLITE_STATIC);
                sqlite3_bind_int(stock, 3, i % 500);
                sqlite3_bind_int(stock, 4, i % 7);
                sqlite3_bind_int(stock, 5, i % 500 - i % 7);
                sqlite3_step(stock);
                sqlite3_reset(stock);
            }
        }
        sqlite3_finalize(item);
        sqlite3_finalize(sale);
        sqlite3_finalize(stock);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

Env* shared = nullptr;

void Load(benchmark::State& state, const QString& search)
{
    TSelSalPartForm& picker = *shared->picker;
    picker.edValue->setText(search);
    picker.WhereText = search.isEmpty() ? QString() : TSelListForm::BuildSearchCondition(
                                                          {{QStringLiteral("PartDesc"), TSelListForm::Match::Contains}}, search);
    tallybench::TimeLookup(state, Limit, [&] {
        picker.LoadData(true);
        return picker.cdsData->RecordCount();
    });
}

// The same wrapped statement, read raw with every value taken.
void Raw(benchmark::State& state, const QString& search)
{
    TSelSalPartForm& picker = *shared->picker;
    picker.WhereText = search.isEmpty() ? QString() : TSelListForm::BuildSearchCondition(
                                                          {{QStringLiteral("PartDesc"), TSelListForm::Match::Contains}}, search);
    picker.LoadData(true);
    const QString providerSql = tallybench::ProviderSql(
        QStringLiteral(TALLY_SOURCE_DIR "/framework/common/sql/providers/QX_BMListSalMaterielBase.sql"));
    tallybench::RawRead(state, tallybench::RawStatement(picker.CommandText(), providerSql), shared->pgInfo,
                        shared->file, Limit);
}

void FindSales(benchmark::State& state, const QString& text)
{
    TDocEntryDM& dm = *shared->dm;
    tallybench::TimeLookup(state, 2, [&] {
        dm.FindSalesItems(text, QStringLiteral("P1"));
        return dm.cdsPublic.RecordCount();
    });
}

// The look-up's wrapped SELECT through the SQL gateway on a connection of
// its own to the account set, every value read.
void GatewaySales(benchmark::State& state, const QString& text)
{
    using namespace platform::sql;
    TDocEntryDM& dm = *shared->dm;
    dm.FindSalesItems(text, QStringLiteral("P1"));
    const QString command = dm.cdsPublic.CommandText();
    const QString providerSql = tallybench::ProviderSql(
        QStringLiteral(TALLY_SOURCE_DIR "/framework/common/sql/providers/QX_BMListSalMateriel.sql"));
    const qsizetype p = command.indexOf(QStringLiteral(" WHERE "));
    const QString sql = QStringLiteral("SELECT ") + command.left(p + 1) + QStringLiteral("* FROM (") + providerSql +
                        QStringLiteral(" ) DERIVEDTBL ") + command.mid(p + 1);
    ConnectionDescriptor d;
    if (OnPostgres()) {
        d = ConnectionDescriptor::Parse(tallytest::PgText());
        d.database = shared->fixture.server.Set(QStringLiteral("demo")).Row().DBName;
    } else {
        d.database = shared->file;
    }
    const std::unique_ptr<Connection> conn = Connection::Open(d);
    SqlRewriter rewriter(d.backend, &conn->Types());
    GatewayQuery query(*conn, rewriter);
    query.SetCommandText(sql);
    int rows = 0;
    for (auto _ : state) {
        query.Open();
        const int columns = int(query.Columns().size());
        for (rows = 0; !query.Eof(); query.Next(), ++rows)
            for (int col = 0; col < columns; ++col)
                benchmark::DoNotOptimize(query.Value(col));
        query.Close();
    }
    if (rows != 2)
        state.SkipWithError("wrong gateway row count");
    state.SetItemsProcessed(state.iterations() * 2);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    // "存货1" is inside the names of about a ninth of the items.
    const QString search = QStringLiteral("存货1");
    benchmark::RegisterBenchmark("PickerLoad", [](benchmark::State& s) { Load(s, QString()); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawLoad", [](benchmark::State& s) { Raw(s, QString()); })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PickerSearch", [search](benchmark::State& s) { Load(s, search); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawSearch", [search](benchmark::State& s) { Raw(s, search); })
        ->Unit(benchmark::kMillisecond);
    // "P0123" begins the codes of 111 items.
    const QString code = QStringLiteral("P0123");
    benchmark::RegisterBenchmark("FindSalesByCode", [code](benchmark::State& s) { FindSales(s, code); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GatewaySalesByCode", [code](benchmark::State& s) { GatewaySales(s, code); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FindSalesByName", [search](benchmark::State& s) { FindSales(s, search); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GatewaySalesByName", [search](benchmark::State& s) { GatewaySales(s, search); })
        ->Unit(benchmark::kMillisecond);
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"PickerLoad", "RawLoad"},
                                              {"PickerSearch", "RawSearch"},
                                              {"FindSalesByCode", "GatewaySalesByCode"},
                                              {"FindSalesByName", "GatewaySalesByName"}});
    shared = nullptr;
    return rc;
}
