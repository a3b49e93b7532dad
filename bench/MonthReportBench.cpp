// A month report over 1 000 000 source lines (10 000 customers, 10 months,
// 10 lines each) grouped by the group provider QX_TestSalesGroup into
// 100 000 key x month rows and pivoted (LoadData with BuildPivot), against
// the raw SQL GROUP BY of the same rows with every value read, in the same
// run. Goal: the report stays within 2x the raw GROUP BY.
//
// Runs offscreen on the plug-in test fixture's server (testing/
// PluginFixture.h: TTestSales, QX_TestSales, QX_TestSalesGroup). SQLite by
// default; with TALLY_TEST_PG set (scripts/pg-cluster
// build/default/bench/bench_monthreport) on PostgreSQL, the raw GROUP BY
// through libpq.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/ServerBench.h"
#include "framework/QXReportForms.h"
#include "platform/sql/Collation.h"
#include "platform/sql/CollationInternal.h"
#include "platform/data/ClientDataSet.h"
#include "testing/PluginFixture.h"

#include <QDir>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// The three counts multiply to the 1 000 000 source lines. The PostgreSQL fill writes its range
// and divisors as literals, and the SQLite fill derives the customer with a literal 100 (ten
// months of ten lines), so a change here has to be carried into both.
constexpr int Cards = 10000;
constexpr int Months = 10;
constexpr int LinesPerMonth = 10;
// 10 000 x 10 = 100 000 rows, which the form and both raw readers must each return. It is also the
// item count per iteration, so the reported rates compare directly.
constexpr int GroupedRows = Cards * Months;

// Nine columns; the raw readers loop to a literal 9. CardName is constant within a card, so MAX
// only serves to keep it out of the GROUP BY. The fills put every line on the 10th of its month,
// so the bounds drop no row.
const char* const RawGroupBy =
    "SELECT CardCode, MAX(CardName), DocYear, DocMonth, SUM(Qty), SUM(Amount), MAX(Price), COUNT(*), MAX(DocDate) "
    "FROM TTestSales WHERE DocDate >= '2012-01-01' AND DocDate <= '2012-10-31' "
    "GROUP BY CardCode, DocYear, DocMonth ORDER BY CardCode, DocYear, DocMonth";

using tallybench::OnPostgres;

void FillCatalogue(platform::ClientDataSet& c)
{
    using platform::FieldType;
    using platform::Variant;
    c.AddField(QStringLiteral("ColumnName"), FieldType::WideString, 60);
    c.AddField(QStringLiteral("DataType"), FieldType::WideString, 1);
    c.AddField(QStringLiteral("Caption"), FieldType::WideString, 60);
    c.AddField(QStringLiteral("Width"), FieldType::Integer);
    c.AddField(QStringLiteral("IsVisible"), FieldType::Boolean);
    c.AddField(QStringLiteral("KeyTag"), FieldType::Boolean);
    c.AddField(QStringLiteral("BasTag"), FieldType::Boolean);
    c.AddField(QStringLiteral("SumTag"), FieldType::Boolean);
    c.AddField(QStringLiteral("SumCase"), FieldType::WideString, 10);
    // The field list has to be complete before this call, and records can be appended only after
    // it.
    c.CreateDataSet();
    const struct {
        const char* name;
        const char* type;
        bool key, base, sum;
        const char* sumCase;
    } rows[] = {{"CardCode", "S", true, true, false, ""}, {"CardName", "S", false, true, false, ""},
                {"Qty", "F", false, false, true, ""},     {"Amount", "M", false, false, true, ""},
                {"Price", "M", false, false, true, "AVG"}, {"Lines", "I", false, false, true, ""}};
    // The values are positional and follow the order of the AddField calls above. The column name
    // is passed twice, as ColumnName and again as Caption.
    for (const auto& r : rows)
        c.AppendRecord({Variant(r.name), Variant(r.type), Variant(r.name), Variant(70), Variant(true), Variant(r.key),
                        Variant(r.base), Variant(r.sum), Variant(r.sumCase)});
}

// The base part is built first, so the server, the database file and the connection string exist
// before the constructor fills the table and sets up the form. One instance serves all the
// benchmarks of the run.
struct Env : tallybench::ServerBench {
    std::unique_ptr<TChildMonthReportForm> form;

    Env()
    {
        if (OnPostgres())
            FillPostgres();
        else
            FillSqlite();
        form.reset(TQXCustomForm::Create<TChildMonthReportForm>());
        form->SetObjType(tallytest::TestListObjType);
        form->SourceProvider = QStringLiteral("QX_TestSales");
        form->SetGroupProvider(QStringLiteral("QX_TestSalesGroup"));
        // The order and the two dates below repeat the ORDER BY and the date range of RawGroupBy.
        // Both sides must select the same rows, or the ratio means nothing.
        form->OrderText = QStringLiteral("ORDER BY CardCode, DocYear, DocMonth");
        form->SetBeginDate(platform::DateTime::FromDate(QDate(2012, 1, 1)));
        form->SetEndDate(platform::DateTime::FromDate(QDate(2012, 10, 31)));
        platform::ClientDataSet& c = *form->Catalogue();
        // The catalogue is emptied of rows, fields and definitions before FillCatalogue adds its
        // nine fields, so that they don't join an existing layout.
        c.Close();
        c.ClearFields();
        c.GetFieldDefs().Clear();
        FillCatalogue(c);
    }

    void FillPostgres()
    {
        // Integer division spreads the running number: g = 1234 gives month 123 % 10 + 1 = 4, card
        // C00012, Qty 2, Amount 2.34 and Price 12. PostgreSQL refuses VACUUM inside a transaction
        // block, so these statements must not be wrapped in one.
        PgExecute({"INSERT INTO TTestSales (DocEntry, DocDate, DocYear, DocMonth, CardCode, CardName, Qty, Amount, Price) "
                   "SELECT g, make_timestamp(2012, (g / 10) % 10 + 1, 10, 0, 0, 0), 2012, (g / 10) % 10 + 1, "
                   "'C' || lpad((g / 100)::text, 5, '0'), 'Customer ' || (g / 100), g % 7, (g % 1000) / 100.0, g % 13 "
                   "FROM generate_series(0, 999999) AS g",
                   "VACUUM ANALYZE TTestSales"});
    }

    void FillSqlite()
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // One transaction spans all the inserts; otherwise SQLite would commit each of the million
        // rows on its own.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO TTestSales (DocEntry, DocDate, DocYear, DocMonth, CardCode, CardName, Qty, "
                           "Amount, Price) VALUES (?, ?, 2012, ?, ?, ?, ?, ?, ?)",
                           -1, &stmt, nullptr);
        for (int g = 0; g < Cards * Months * LinesPerMonth; ++g) {
            const int month = (g / LinesPerMonth) % Months + 1;
            // Month and day are zero-padded to two digits, so comparing the dates as text also
            // orders them by time.
            const QByteArray date = QStringLiteral("2012-%1-10 00:00:00").arg(month, 2, 10, QLatin1Char('0')).toUtf8();
            const QByteArray card = QStringLiteral("C%1").arg(g / 100, 5, 10, QLatin1Char('0')).toUtf8();
            const QByteArray name = QStringLiteral("Customer %1").arg(g / 100).toUtf8();
            const QByteArray qty = QByteArray::number(g % 7);
            const QByteArray amount = QByteArray::number(g % 1000 / 100) + '.' + QByteArray::number(g % 100);
            const QByteArray price = QByteArray::number(g % 13);
            sqlite3_bind_int(stmt, 1, g);
            // SQLITE_TRANSIENT makes SQLite take its own copy, as the byte arrays live only for
            // this pass of the loop.
            sqlite3_bind_text(stmt, 2, date.constData(), int(date.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(stmt, 3, month);
            sqlite3_bind_text(stmt, 4, card.constData(), int(card.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 5, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 6, qty.constData(), int(qty.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 7, amount.constData(), int(amount.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 8, price.constData(), int(price.size()), SQLITE_TRANSIENT);
            sqlite3_step(stmt);
            // A stepped statement must be reset before it can be bound again. Reset keeps the old
            // bindings, but each pass overwrites all eight parameters.
            sqlite3_reset(stmt);
        }
        // Finalized before the close, because sqlite3_close refuses a connection that still has
        // open statements.
        sqlite3_finalize(stmt);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

// Benchmark functions receive only their State, so main hands them its Env through this pointer,
// which is valid only while the benchmarks run.
Env* shared = nullptr;

void MonthReportLoad(benchmark::State& state)
{
    TChildMonthReportForm& form = *shared->form;
    for (auto _ : state) {
        form.LoadData(false);
        // Each customer has ten grouped rows, one per month, and the pivot folds them into a
        // single row: 100 000 against 10 000.
        if (form.ListDataSet()->RecordCount() != GroupedRows || form.PivotDataSet()->RecordCount() != Cards)
            state.SkipWithError("wrong row count");
        // Events queued by the load are handled with the clock stopped, so they neither count nor
        // pile up over the iterations.
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * GroupedRows);
}

// The text columns' collation, as the server's connections register it.
int CompareText(void* collator, int aLength, const void* a, int bLength, const void* b)
{
    // SQLite passes lengths in bytes and doesn't promise a terminating zero, so both lengths go on
    // to the collator.
    return static_cast<platform::sql::detail::TextCollator*>(collator)->CompareUtf8(
        static_cast<const char*>(a), aLength, static_cast<const char*>(b), bLength);
}

void RawSqliteGroupBy(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(shared->file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // SQLite keeps only the pointer, and no destructor is registered below, so the collator must
    // outlive the connection, which is closed at the end of this function. Collations belong to
    // one connection, hence the registration here.
    platform::sql::detail::TextCollator collator;
    sqlite3_create_collation_v2(db, platform::sql::SqliteCollationName, SQLITE_UTF8, &collator, CompareText, nullptr);
    for (auto _ : state) {
        // Prepared anew in each iteration, so parsing and planning count towards the raw time.
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, RawGroupBy, -1, &stmt, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        int count = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < 9; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            ++count;
        }
        sqlite3_finalize(stmt);
        if (count != GroupedRows)
            state.SkipWithError("wrong row count");
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * GroupedRows);
}

void RawPgGroupBy(benchmark::State& state)
{
    PGconn* c = PQconnectdb(shared->pgInfo.constData());
    for (auto _ : state) {
        PGresult* r = PQexec(c, RawGroupBy);
        // PQexec has already fetched the whole result. A failed query has zero tuples and so ends
        // up as a wrong row count below.
        const int count = PQntuples(r);
        for (int row = 0; row < count; ++row)
            for (int col = 0; col < 9; ++col)
                benchmark::DoNotOptimize(PQgetvalue(r, row, col));
        // The values read above point into the result, so it is cleared only after the last read.
        PQclear(r);
        if (count != GroupedRows)
            state.SkipWithError("wrong row count");
    }
    PQfinish(c);
    state.SetItemsProcessed(state.iterations() * GroupedRows);
}

BENCHMARK(MonthReportLoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    // The ratio below finds the raw side by this name, so registration and ratio share one string.
    // The backend is known only at run time, which is why this side isn't registered by the macro.
    const std::string raw = OnPostgres() ? "RawPgGroupBy" : "RawSqliteGroupBy";
    if (OnPostgres())
        benchmark::RegisterBenchmark(raw.c_str(), RawPgGroupBy)->Unit(benchmark::kMillisecond);
    else
        benchmark::RegisterBenchmark(raw.c_str(), RawSqliteGroupBy)->Unit(benchmark::kMillisecond);
    const int rc = tallybench::RunWithRatios(argc, argv, {{"MonthReportLoad", raw}});
    shared = nullptr;
    return rc;
}
