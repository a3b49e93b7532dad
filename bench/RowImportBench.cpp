// The row import over 100 000 items, each with its own unit row: a
// 10 000-row .xlsx sheet (item code, quantity, a unit name on every other
// row, a pack unit name on every third, a tax code) read and matched by
// the import dialog through the in-process server, against the same
// workbook read by the reader and the same look-ups done with raw SQLite
// statements prepared once (item by code, unit by name for the item, else a
// general one not of case "Q", the tax list once). Goal: the import stays
// within 1.5x the raw reading and matching. On SQLite by default; under
// scripts/pg-cluster (TALLY_TEST_PG set) on PostgreSQL, the raw look-ups
// then prepared through libpq.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/common/doctools/DataRowImportForm.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/sql/Collation.h"
#include "platform/workbook/Workbook.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

namespace {

// Times the import dialog reading a generated workbook and, as the yardstick, a hand-written loop
// that reads the same file and does the same look-ups with prepared statements. The fixture fills
// the database, on SQLite or PostgreSQL, then writes the workbook, then creates the form; both
// benchmarks reach it through one global pointer. The raw side picks its backend at run time and
// returns the same kind of matches on either. Item codes come from one numbering scheme, which the
// fills and the workbook must share for the rows to match.
constexpr int Items = 100000;
constexpr int Rows = 10000;

using tallybench::OnPostgres;

sqlite3* OpenRaw(const QString& file, int flags)
{
    return tallybench::OpenSqlite(file, flags);
}

// Pads the number to six digits: 42 becomes P000042. The PostgreSQL fill builds the same text with
// lpad, so the two must change together.
QByteArray Code(int i)
{
    return QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
}

// Accepts every message dialog whatever its text, as no user is there to close it.
struct Closes : tallytest::MessageDialogScript {
    int Answered(const QString&, const QString&) override { return QDialog::Accepted; }
};

// The members are destroyed in reverse order, so the form goes before the temporary directory that
// holds its workbook.
struct Env : tallybench::ServerBench {
    QTemporaryDir dir;
    QString workbook;
    std::unique_ptr<TDataRowImportForm> form;

    Env()
    {
        if (OnPostgres())
            FillPostgres();
        else
            Fill();
        WriteWorkbook();
        form.reset(TQXCustomForm::Create<TDataRowImportForm>());
        form->show();
    }

    // Writes straight to the database file over a separate connection, in one transaction;
    // otherwise each of the 200,000 inserts in the loop would be a commit of its own.
    void Fill()
    {
        sqlite3* db = OpenRaw(file, SQLITE_OPEN_READWRITE);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), ('BOX', '箱', 'Q'), "
                         "('DZ', '打', 'B')", nullptr, nullptr, nullptr);
        // The only unit row without an item. Its case is 'B', so it passes the general look-up,
        // which excludes 'Q', and it is what the pack name 打 resolves to.
        sqlite3_exec(db, "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) VALUES "
                         "(1, NULL, 'DZ', 'B', 1, 1, 'DZ', 'B', 1)", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "INSERT INTO T0100110 (TaxID, Tax, TaxRate) VALUES (1, 'VAT13', 13), (2, 'VAT9', 9)", nullptr,
                     nullptr, nullptr);
        sqlite3_stmt* item = nullptr;
        sqlite3_stmt* unit = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, CuxUM) VALUES (?, ?, ?, 'PC', 'BOX')",
                           -1, &item, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                               "VALUES (?, ?, 'PC', 'Q', 1, 1, 'PC', 'Q', 1)", -1, &unit, nullptr);
        if (!item || !unit)
            qFatal("prepare failed: %s", sqlite3_errmsg(db));
        for (int i = 1; i <= Items; ++i) {
            const QByteArray code = Code(i);
            const QByteArray desc = QStringLiteral("存货%1号").arg(i).toUtf8();
            sqlite3_bind_int(item, 1, i);
            // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, so the statement does
            // not depend on the life of the local arrays.
            sqlite3_bind_text(item, 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(item, 3, desc.constData(), int(desc.size()), SQLITE_TRANSIENT);
            sqlite3_step(item);
            // A stepped statement must be reset before it accepts new bindings.
            sqlite3_reset(item);
            // Item 1 gets ALTID 101, item 2 gets 102, clear of the general unit's ALTID 1.
            sqlite3_bind_int(unit, 1, 100 + i);
            sqlite3_bind_int(unit, 2, i);
            sqlite3_step(unit);
            sqlite3_reset(unit);
        }
        // sqlite3_close refuses to close a connection that still has unfinalized statements.
        sqlite3_finalize(item);
        sqlite3_finalize(unit);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // Collects the planner's statistics once all rows are in, so that the look-ups are planned
        // for the full tables.
        sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    // Produces the same rows as Fill, but on the server through generate_series. The count of
    // 100000 is written out in both series and does not follow Items.
    void FillPostgres()
    {
        PgExecute({"INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), ('BOX', '箱', 'Q'), ('DZ', '打', 'B')",
                   "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) VALUES "
                   "(1, NULL, 'DZ', 'B', 1, 1, 'DZ', 'B', 1)",
                   "INSERT INTO T0100110 (TaxID, Tax, TaxRate) VALUES (1, 'VAT13', 13), (2, 'VAT9', 9)",
                   "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, CuxUM) "
                   "SELECT g, 'P' || lpad(g::text, 6, '0'), '存货' || g || '号', 'PC', 'BOX' FROM generate_series(1, 100000) AS g",
                   "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                   "SELECT 100 + g, g, 'PC', 'Q', 1, 1, 'PC', 'Q', 1 FROM generate_series(1, 100000) AS g",
                   "ANALYZE"});
    }

    void WriteWorkbook()
    {
        workbook = dir.filePath(QStringLiteral("lines.xlsx"));
        lxw_workbook* book = workbook_new(workbook.toUtf8().constData());
        lxw_worksheet* ws = workbook_add_worksheet(book, nullptr);
        // The raw look-ups address the cells by these positions: 0 the code, 2 the unit, 3 the
        // pack unit, 4 the tax.
        const char* headers[] = {"PartCode", "Qty", "UMName", "PackUMName", "TaxID"};
        for (int c = 0; c < 5; ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), headers[c], nullptr);
        for (int r = 1; r <= Rows; ++r) {
            // Scatters the rows over the items: row 1 takes item 7920, row 2 item 15839, row 13
            // wraps round to 2948. As 7919 shares no factor with 100,000, no item comes up twice
            // in the 10,000 rows. The 64-bit product matters only beyond some 271,000 rows.
            const int i = int((std::int64_t(r) * 7919) % Items) + 1;
            worksheet_write_string(ws, lxw_row_t(r), 0, Code(i).constData(), nullptr);
            worksheet_write_number(ws, lxw_row_t(r), 1, r % 50 + 1, nullptr);
            // Row 6 has both unit names, row 2 only the first, row 3 only the pack unit and row 1
            // neither. That makes 5,000 unit names and 3,333 pack names to look up.
            if (r % 2 == 0)
                worksheet_write_string(ws, lxw_row_t(r), 2, "个", nullptr);
            if (r % 3 == 0)
                worksheet_write_string(ws, lxw_row_t(r), 3, "打", nullptr);
            worksheet_write_string(ws, lxw_row_t(r), 4, "VAT13", nullptr);
        }
        // Closing is what writes the file, and it frees the book and its sheet as well, even on
        // failure.
        if (workbook_close(book) != LXW_NO_ERROR)
            qFatal("cannot write the workbook");
    }
};

Env* shared = nullptr;

void Import(benchmark::State& state)
{
    // Lives as long as the loop, so that a message shown by any of the imports finds its answer.
    Closes notice;
    for (auto _ : state) {
        shared->form->ReadExcelFile(shared->workbook);
        // The same form serves every iteration, so an exact count also shows that an import
        // replaces the rows of the one before instead of adding to them.
        if (shared->form->cdsData->RecordCount() != Rows)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

// Copies the column's text, because SQLite's pointer is valid only until the next step or reset.
// An SQL NULL becomes an empty array.
QByteArray Text(sqlite3_stmt* stmt, int col)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return p ? QByteArray(p) : QByteArray();
}

// The raw look-ups on PostgreSQL: the same statements prepared once.
void RawMatchPostgres(benchmark::State& state)
{
    // Connecting and preparing happen before the loop, so neither is timed.
    PGconn* c = PQconnectdb(shared->pgInfo.constData());
    const auto prepare = [c](const char* name, const char* sql, int params) {
        PGresult* r = PQprepare(c, name, sql, params, nullptr);
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            qFatal("prepare failed: %s", PQerrorMessage(c));
        PQclear(r);
    };
    prepare("item", "SELECT I.PartID, I.PartDesc, I.UMCode, U.UMName, I.CuxUM, CU.UMName, I.DynamicUM FROM T0101010 I "
                    "LEFT JOIN T0100045 U ON U.UMCode = I.UMCode LEFT JOIN T0100045 CU ON CU.UMCode = I.CuxUM "
                    "WHERE I.PartCode = $1 LIMIT 1", 1);
    prepare("own", "SELECT A.UMCode FROM T0100046 A LEFT JOIN T0100045 U ON U.UMCode = A.UMCode "
                   "WHERE COALESCE(U.UMName, A.UMName) = $1 AND A.PartID = $2::int ORDER BY A.ALTID LIMIT 1", 2);
    prepare("general", "SELECT A.UMCode FROM T0100046 A LEFT JOIN T0100045 U ON U.UMCode = A.UMCode "
                       "WHERE COALESCE(U.UMName, A.UMName) = $1 AND A.PartID IS NULL AND (A.UMCase IS NULL OR "
                       "A.UMCase <> 'Q') ORDER BY A.ALTID LIMIT 1", 1);
    // Runs a prepared statement with at most two parameters, the size of the array. They are
    // passed as zero-terminated text, hence no lengths, and the pointers borrow from the caller's
    // arrays, which live until the call is over. The caller must clear the result.
    const auto run = [c](const char* name, std::initializer_list<QByteArray> params) {
        const char* values[2] = {nullptr, nullptr};
        int n = 0;
        for (const QByteArray& p : params)
            values[n++] = p.constData();
        return PQexecPrepared(c, name, n, values, nullptr, nullptr, 0);
    };
    for (auto _ : state) {
        const platform::WorkbookSheet sheet = platform::Workbook::ReadFirstSheet(shared->workbook);
        QHash<QString, int> taxes;
        {
            // Read once per iteration, not once per row; the rows then find their tax ID in the
            // hash.
            PGresult* r = PQexec(c, "SELECT TaxID, Tax FROM T0100110");
            for (int i = 0; i < PQntuples(r); ++i)
                taxes.insert(QString::fromUtf8(PQgetvalue(r, i, 1)), QByteArray(PQgetvalue(r, i, 0)).toInt());
            PQclear(r);
        }
        int matched = 0;
        for (const platform::VariantArray& cells : sheet.rows) {
            const QByteArray code = platform::Workbook::CellText(cells[0]).toUtf8();
            PGresult* r = run("item", {code});
            // Stays 0 when the code is unknown. Real items start at 1, which is why the count
            // below tests for more than 0.
            int partID = 0;
            if (PQntuples(r) > 0) {
                partID = QByteArray(PQgetvalue(r, 0, 0)).toInt();
                for (int col = 1; col < 7; ++col)
                    benchmark::DoNotOptimize(PQgetvalue(r, 0, col));
            }
            PQclear(r);
            // The pack unit is looked up first, then the unit. An empty cell costs no query.
            for (int col : {3, 2}) {
                const QByteArray name = platform::Workbook::CellText(cells[col]).toUtf8();
                if (name.isEmpty())
                    continue;
                PGresult* own = run("own", {name, QByteArray::number(partID)});
                const bool found = PQntuples(own) > 0;
                if (found)
                    benchmark::DoNotOptimize(PQgetvalue(own, 0, 0));
                PQclear(own);
                // The general units are asked only when the item has none of that name. Here 个 is
                // found among the item's own units, while 打 always needs this second query.
                if (!found) {
                    PGresult* general = run("general", {name});
                    if (PQntuples(general) > 0)
                        benchmark::DoNotOptimize(PQgetvalue(general, 0, 0));
                    PQclear(general);
                }
            }
            benchmark::DoNotOptimize(taxes.value(platform::Workbook::CellText(cells[4])));
            matched += partID > 0;
        }
        // Every code in the workbook exists, so anything short of all rows means the data and the
        // look-ups have come apart.
        if (matched != Rows)
            state.SkipWithError("items not matched");
    }
    PQfinish(c);
    state.SetItemsProcessed(state.iterations() * Rows);
}

void RawMatch(benchmark::State& state)
{
    if (OnPostgres()) {
        RawMatchPostgres(state);
        return;
    }
    sqlite3* db = OpenRaw(shared->file, SQLITE_OPEN_READONLY);
    sqlite3_stmt* item = nullptr;
    sqlite3_stmt* own = nullptr;
    sqlite3_stmt* general = nullptr;
    sqlite3_prepare_v2(db, "SELECT I.PartID, I.PartDesc, I.UMCode, U.UMName, I.CuxUM, CU.UMName, I.DynamicUM FROM T0101010 I "
                           "LEFT JOIN T0100045 U ON U.UMCode = I.UMCode LEFT JOIN T0100045 CU ON CU.UMCode = I.CuxUM "
                           "WHERE I.PartCode = ? LIMIT 1", -1, &item, nullptr);
    sqlite3_prepare_v2(db, "SELECT A.UMCode FROM T0100046 A LEFT JOIN T0100045 U ON U.UMCode = A.UMCode "
                           "WHERE COALESCE(U.UMName, A.UMName) = ? AND A.PartID = ? ORDER BY A.ALTID LIMIT 1", -1, &own,
                       nullptr);
    sqlite3_prepare_v2(db, "SELECT A.UMCode FROM T0100046 A LEFT JOIN T0100045 U ON U.UMCode = A.UMCode "
                           "WHERE COALESCE(U.UMName, A.UMName) = ? AND A.PartID IS NULL AND (A.UMCase IS NULL OR "
                           "A.UMCase <> 'Q') ORDER BY A.ALTID LIMIT 1", -1, &general, nullptr);
    if (!item || !own || !general)
        qFatal("prepare failed: %s", sqlite3_errmsg(db));
    // Tries the item's own units, then the general ones, and returns the first code found or an
    // empty array. Only the first statement has a second parameter, the item. For 个 the first
    // query gives PC; for 打 it gives nothing and the second gives DZ.
    auto unitCode = [&](const QByteArray& name, int partID) {
        for (sqlite3_stmt* s : {own, general}) {
            sqlite3_bind_text(s, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            if (s == own)
                sqlite3_bind_int(s, 2, partID);
            QByteArray code;
            if (sqlite3_step(s) == SQLITE_ROW)
                code = Text(s, 0);
            // The reset comes before the return, so the statement is ready for the next row
            // whether or not it found anything; the code has been copied by then.
            sqlite3_reset(s);
            if (!code.isEmpty())
                return code;
        }
        return QByteArray();
    };
    for (auto _ : state) {
        const platform::WorkbookSheet sheet = platform::Workbook::ReadFirstSheet(shared->workbook);
        QHash<QString, int> taxes;
        {
            // Unlike the other three statements, this one is prepared anew in each iteration, but
            // it runs only once there.
            sqlite3_stmt* tax = nullptr;
            sqlite3_prepare_v2(db, "SELECT TaxID, Tax FROM T0100110", -1, &tax, nullptr);
            while (sqlite3_step(tax) == SQLITE_ROW)
                taxes.insert(QString::fromUtf8(Text(tax, 1)), sqlite3_column_int(tax, 0));
            sqlite3_finalize(tax);
        }
        int matched = 0;
        for (const platform::VariantArray& cells : sheet.rows) {
            const QByteArray code = platform::Workbook::CellText(cells[0]).toUtf8();
            sqlite3_bind_text(item, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            int partID = 0;
            if (sqlite3_step(item) == SQLITE_ROW) {
                partID = sqlite3_column_int(item, 0);
                // Fetches the remaining six columns although nothing uses them, so that the raw
                // side also pays for reading the item's data.
                for (int c = 1; c < 7; ++c)
                    benchmark::DoNotOptimize(sqlite3_column_text(item, c));
            }
            sqlite3_reset(item);
            for (int c : {3, 2}) {
                const QByteArray name = platform::Workbook::CellText(cells[c]).toUtf8();
                if (!name.isEmpty())
                    benchmark::DoNotOptimize(unitCode(name, partID));
            }
            benchmark::DoNotOptimize(taxes.value(platform::Workbook::CellText(cells[4])));
            matched += partID > 0;
        }
        if (matched != Rows)
            state.SkipWithError("items not matched");
    }
    sqlite3_finalize(item);
    sqlite3_finalize(own);
    sqlite3_finalize(general);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * Rows);
}

} // namespace

int main(int argc, char** argv)
{
    // The application object must exist before the fixture, which creates and shows a form.
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    benchmark::RegisterBenchmark("RowImport", Import)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawMatch", RawMatch)->Unit(benchmark::kMillisecond);
    // Refers to the benchmarks by the names registered just above. The import comes first, as the
    // side measured against the raw one.
    const int rc = tallybench::RunWithRatios(argc, argv, {{"RowImport", "RawMatch"}});
    // The fixture is a local of main, so the pointer is cleared before its target goes away.
    shared = nullptr;
    return rc;
}
