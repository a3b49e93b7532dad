// The cheque plug-in on 100 000 cheques in 1 000 books (SQLite, or
// PostgreSQL under scripts/pg-cluster): the cheque list with type subtotals
// and account-currency totals against the raw SELECT of its command text
// plus the raw GROUP BY of the same sums; taking 500 cheques out of a book
// of 10 000 numbers with 5 000 unused ranges against the raw statements the
// take-out implies (the book's UPDATE, the range DELETE and one INSERT per
// cheque and per new range, in one transaction).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/ServerBench.h"
#include "modules/draftbook/DraftBookActions.h"
#include "modules/draftbook/DraftBookBForm.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

namespace {

using tallybench::OnPostgres;

// The SQL texts below write this book's id out as the literal 5000, so a change here has to be
// made in the fills, in Restore and in the raw take-out as well.
constexpr int TakeBook = 5000;
// The bound on CheckGroupID keeps the 10 000 rows of book 5000 out of the list, so its row count
// stays exactly 100 000 whatever state the take-out benchmarks leave that book in.
const QString ListCondition = QStringLiteral("DocStatus <> 'CL' AND CheckGroupID <= 1000");

// Plain SQL that both fills start with. The account ids 3 and 4 are the two values that 3 + g % 2
// gives the books below, and each account has its own bank account row.
const char* const Common[] = {
    "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, PLevelCode, IsNode, IsBank, "
    "IsCash, DC, CurrCode) VALUES (3, '100201', '工行', '银行存款-工行', 1, 2, '1.02.01.', '1.02.', 1, 1, 0, 'D', 'RMB'), "
    "(4, '100202', '中行', '银行存款-中行', 1, 2, '1.02.02.', '1.02.', 1, 1, 0, 'D', 'RMB')",
    "INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, BankName, BankAccountCode) VALUES "
    "(1, 3, 'RMB', '工商银行', '6222001'), (2, 4, 'RMB', '中国银行', '7788120')",
};

// Book g gets cheques 100 * (g - 1) + 1 to 100 * g: i = 250 gives CheckID 251 in book 3 with the
// number B0051. In book 5000 the odd numbers are used ('CG') and the even ones unused ('00'), so
// no two unused numbers are neighbours and each forms a range of its own, 5 000 in all. Its
// CheckIDs start at 200001, clear of the list's 1 to 100 000. The two copies come last because
// they must hold the finished book.
const char* const PgFill[] = {
    Common[0], Common[1],
    "INSERT INTO T0211810 (CheckGroupID, AcctID, CurrCode, CheckType, FormatNum, BeginNum, EndNum, UseCount, "
    "WipeOutCount, BlankOutCount) SELECT g, 3 + g % 2, 'RMB', (1 + g % 3)::text, 'B****', 1, 100, 100, 0, 0 "
    "FROM generate_series(1, 1000) AS g",
    "INSERT INTO T0211800 (CheckID, CheckGroupID, DocNum, BNum, ENum, DocStatus, CheckStatus, Printed, LimitMoney, "
    "CheckMoney) SELECT i + 1, 1 + i / 100, 'B' || lpad((1 + i % 100)::text, 4, '0'), 1 + i % 100, 1 + i % 100, 'CG', "
    "'A', 0, 100, 12.34 FROM generate_series(0, 99999) AS i",
    "INSERT INTO T0211810 (CheckGroupID, AcctID, CurrCode, CheckType, FormatNum, BeginNum, EndNum, Num, NFormatNum, "
    "UseCount, WipeOutCount, BlankOutCount) SELECT 5000, 3, 'RMB', '2', '*****', 1, 10000, 2, "
    "string_agg(n::text, ',' ORDER BY n), 5000, 0, 0 FROM generate_series(2, 10000, 2) AS n",
    "INSERT INTO T0211800 (CheckID, CheckGroupID, DocNum, BNum, ENum, DocStatus, CheckStatus, Printed) "
    "SELECT 200000 + n, 5000, lpad(n::text, 5, '0'), n, n, CASE WHEN n % 2 = 1 THEN 'CG' ELSE '00' END, "
    "CASE WHEN n % 2 = 1 THEN 'A' ELSE '0' END, 0 FROM generate_series(1, 10000) AS n",
    "CREATE TABLE BenchTakeChecks AS SELECT * FROM T0211800 WHERE CheckGroupID = 5000",
    "CREATE TABLE BenchTakeBook AS SELECT * FROM T0211810 WHERE CheckGroupID = 5000",
};

// The same rows as PgFill, with recursive queries in place of generate_series; the benchmarks
// check the same counts on both, so the two fills must change together. The recursion's WHERE
// tests the value before the step: n < 10000 still lets 9998 produce 10000, the last even number.
// The inner ORDER BY gives group_concat the numbers in ascending order.
const char* const SqliteFill[] = {
    Common[0], Common[1],
    "WITH RECURSIVE g(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM g WHERE g < 1000) "
    "INSERT INTO T0211810 (CheckGroupID, AcctID, CurrCode, CheckType, FormatNum, BeginNum, EndNum, UseCount, "
    "WipeOutCount, BlankOutCount) SELECT g, 3 + g % 2, 'RMB', CAST(1 + g % 3 AS TEXT), 'B****', 1, 100, 100, 0, 0 FROM g",
    "WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < 99999) "
    "INSERT INTO T0211800 (CheckID, CheckGroupID, DocNum, BNum, ENum, DocStatus, CheckStatus, Printed, LimitMoney, "
    "CheckMoney) SELECT i + 1, 1 + i / 100, printf('B%04d', 1 + i % 100), 1 + i % 100, 1 + i % 100, 'CG', 'A', 0, "
    "100, 12.34 FROM g",
    "WITH RECURSIVE g(n) AS (SELECT 2 UNION ALL SELECT n + 2 FROM g WHERE n < 10000) "
    "INSERT INTO T0211810 (CheckGroupID, AcctID, CurrCode, CheckType, FormatNum, BeginNum, EndNum, Num, NFormatNum, "
    "UseCount, WipeOutCount, BlankOutCount) SELECT 5000, 3, 'RMB', '2', '*****', 1, 10000, 2, "
    "(SELECT group_concat(n, ',') FROM (SELECT n FROM g ORDER BY n)), 5000, 0, 0",
    "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 10000) "
    "INSERT INTO T0211800 (CheckID, CheckGroupID, DocNum, BNum, ENum, DocStatus, CheckStatus, Printed) "
    "SELECT 200000 + n, 5000, printf('%05d', n), n, n, CASE WHEN n % 2 = 1 THEN 'CG' ELSE '00' END, "
    "CASE WHEN n % 2 = 1 THEN 'A' ELSE '0' END, 0 FROM g",
    "CREATE TABLE BenchTakeChecks AS SELECT * FROM T0211800 WHERE CheckGroupID = 5000",
    "CREATE TABLE BenchTakeBook AS SELECT * FROM T0211810 WHERE CheckGroupID = 5000",
};

// Puts book 5000 and its cheques back to the state copied at the end of the fill. It deletes by
// book and not by CheckID, so rows a take-out inserted under new ids go too. SELECT * relies on
// the copies having the columns in the order of the tables they were made from.
const char* const Restore = "DELETE FROM T0211800 WHERE CheckGroupID = 5000; "
                            "INSERT INTO T0211800 SELECT * FROM BenchTakeChecks; "
                            "DELETE FROM T0211810 WHERE CheckGroupID = 5000; "
                            "INSERT INTO T0211810 SELECT * FROM BenchTakeBook";

// The filled account set and a raw connection to it. Just one of pg and db is set, by the backend
// of the run, and Exec and Read choose their branch by testing pg.
struct Env : tallybench::ServerBench {
    PGconn* pg = nullptr;
    sqlite3* db = nullptr;
    Env()
    {
        fixture.GrantRight(2156);
        FillBackend(PgFill, SqliteFill);
        if (OnPostgres())
            pg = PQconnectdb(pgInfo.constData());
        else
            db = tallybench::OpenSqlite(file, SQLITE_OPEN_READWRITE);
    }
    // Runs before the base's members are destroyed, so the raw connection is closed while the
    // fixture still exists.
    ~Env()
    {
        if (pg)
            PQfinish(pg);
        if (db)
            sqlite3_close(db);
    }
    // Takes several statements in one string, as Restore needs. PQexec stops at the first error
    // and answers the last result, so one status check covers them all; it has to be
    // PGRES_COMMAND_OK, which rules out a text that ends in a query returning rows. A failure ends
    // the program, since later timings would rest on wrong data.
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
    // Reads every value of a query; answers the row count.
    int Read(const QByteArray& sql) const
    {
        int rows = 0;
        if (pg) {
            PGresult* r = PQexec(pg, sql.constData());
            if (PQresultStatus(r) != PGRES_TUPLES_OK)
                qFatal("%s failed: %s", sql.constData(), PQerrorMessage(pg));
            // PQexec has already brought the whole result into memory here, whereas the SQLite
            // branch fetches row by row as it steps.
            rows = PQntuples(r);
            // DoNotOptimize keeps the compiler from dropping reads whose values nobody uses. Both
            // branches read text, so SQLite's numbers are converted too.
            for (int row = 0; row < rows; ++row)
                for (int col = 0; col < PQnfields(r); ++col)
                    benchmark::DoNotOptimize(PQgetvalue(r, row, col));
            PQclear(r);
        } else {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
                qFatal("%s failed: %s", sql.constData(), sqlite3_errmsg(db));
            const int columns = sqlite3_column_count(stmt);
            // Any answer other than a row ends the loop, so the callers compare the count with the
            // exact number they expect.
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                for (int col = 0; col < columns; ++col)
                    benchmark::DoNotOptimize(sqlite3_column_text(stmt, col));
                ++rows;
            }
            sqlite3_finalize(stmt);
        }
        return rows;
    }
};

Env* shared = nullptr;

// TALLY_SOURCE_DIR is joined in at compile time, so the path points into the source tree the
// benchmark was built from. Taking the provider's own SQL keeps the raw side on the same query as
// the form.
QString ProviderPath()
{
    return QStringLiteral(TALLY_SOURCE_DIR "/modules/draftbook/sql/providers/QX_FINDocCheck.sql");
}

void ChequeList(benchmark::State& state)
{
    // The form is built and prepared once, outside the timing; each round measures LoadData alone.
    TDraftBookBForm form;
    bool canShow = true;
    form.PrepareModule(canShow);
    form.QueryCondition = ListCondition;
    for (auto _ : state) {
        form.LoadData(true);
        // 100 000 cheques, a subtotal for each of 3 cheque types in 2 accounts (6), and a total
        // for each of the 2 accounts, both in RMB: 100 008 rows.
        if (form.cdsData->RecordCount() != 100000 + 2 * 3 + 2) {
            state.SkipWithError("wrong list row count");
            break;
        }
    }
}

void RawChequeList(benchmark::State& state)
{
    const QByteArray list = tallybench::RawStatement(
        QStringLiteral("WHERE (%1) ORDER BY AcctCode, CurrCode, CheckType, DocNum, BuyDate, DocDate").arg(ListCondition),
        tallybench::ProviderSql(ProviderPath()));
    // Swaps the select list by its exact text, so it depends on RawStatement producing "SELECT *
    // FROM"; with other wording replace would change nothing.
    const QByteArray sums = tallybench::RawStatement(
        QStringLiteral("WHERE (%1) GROUP BY AcctID, CurrCode, CheckType").arg(ListCondition),
        tallybench::ProviderSql(ProviderPath()))
                                .replace("SELECT * FROM", "SELECT AcctID, CurrCode, CheckType, SUM(LimitMoney), "
                                                          "SUM(CheckMoney) FROM");
    for (auto _ : state) {
        // Six groups, because g % 2 picks the account and g % 3 the type, and together they repeat
        // every 6 books. Both queries count towards the time, as the form shows rows and sums
        // together.
        if (shared->Read(list) != 100000 || shared->Read(sums) != 6) {
            state.SkipWithError("wrong raw row count");
            break;
        }
    }
}

// The numbers as a user would type them: 2, 4 ... 1000, the first 500 unused ones of the book.
QString Typed()
{
    QStringList numbers;
    for (int n = 2; n <= 1000; n += 2)
        numbers << QString::number(n);
    return numbers.join(u',');
}

void TakeOut500(benchmark::State& state)
{
    const QString typed = Typed();
    draftbook::TakeEntry e;
    e.docDate = e.advanceDate = platform::Variant(QXDllExport::GetSysDate());
    e.deptName = QStringLiteral("财务部");
    e.userName = QStringLiteral("李四");
    for (auto _ : state) {
        state.PauseTiming();
        // Each round needs the untouched book, since the numbers taken in the round before are no
        // longer unused. The data set is opened after the restore so that it holds the restored
        // book row, with UseCount 5000 and Num 2.
        shared->Exec(Restore);
        platform::ClientDataSet books(QStringLiteral("cdsData"));
        draftbook::OpenOn(books, QStringLiteral("QX_FINDocCheckGroup"),
                          QStringLiteral("WHERE CheckGroupID = %1").arg(TakeBook));
        state.ResumeTiming();
        if (draftbook::TakeCheques(books, e, typed).count != 500) {
            state.SkipWithError("the take-out did not take 500 cheques");
            break;
        }
    }
}

void RawTakeOut500(benchmark::State& state)
{
    // Built once, before any timing. The new values follow from taking 500 of 5 000 unused
    // numbers: UseCount 5000 + 500 = 5500, and the lowest number left is 1002. The WHERE repeats
    // the old values, so it matches the book just as Restore leaves it.
    QByteArray sql = "BEGIN; UPDATE T0211810 SET UseCount = 5500, NFormatNum = '";
    QStringList left;
    for (int n = 1002; n <= 10000; n += 2)
        left << QString::number(n);
    sql += left.join(u',').toUtf8() +
           "', Num = 1002 WHERE CheckGroupID = 5000 AND UseCount = 5000 AND Num = 2 AND WipeOutCount = 0 AND "
           "BlankOutCount = 0; DELETE FROM T0211800 WHERE DocStatus = '00' AND CheckGroupID = 5000; ";
    // The ids run from 400000 to 404999, 500 cheques and then 4 500 ranges, above every id of the
    // fill.
    int id = 400000;
    const QByteArray printed = "0";
    for (int n = 2; n <= 1000; n += 2)
        sql += "INSERT INTO T0211800 (CheckID, CheckGroupID, DocNum, BNum, ENum, DocStatus, CheckStatus, Printed, DocDate, "
               "AdvanceDate, DeptName, UserName, Maker, MakerID, MakeDate) VALUES (" +
               QByteArray::number(id++) + ", 5000, '" + QByteArray::number(n) + "', " + QByteArray::number(n) + ", " +
               QByteArray::number(n) + ", 'CG', 'A', " + printed +
               ", '2026-12-30', '2026-12-30', '财务部', '李四', '测试员', 'u-1', '2026-12-30'); ";
    // The DELETE above removed all unused rows, so those still unused, 1002 to 10000, are written
    // again one by one.
    for (int n = 1002; n <= 10000; n += 2)
        sql += "INSERT INTO T0211800 (CheckID, CheckGroupID, DocNum, BNum, ENum, DocStatus, CheckStatus, Printed) VALUES (" +
               QByteArray::number(id++) + ", 5000, '" + QByteArray::number(n) + "', " + QByteArray::number(n) + ", " +
               QByteArray::number(n) + ", '00', '0', " + printed + "); ";
    sql += "COMMIT";
    // The text repeats the same ids and old values, so it fits only a restored book; the lambda
    // hands over the way to get one.
    tallybench::RawWrite(state, sql.constData(), shared->pgInfo, shared->file, 500, [] { shared->Exec(Restore); });
}

// Registered before main runs; the functions use shared only when called, by which time main has
// set it.
BENCHMARK(ChequeList)->Unit(benchmark::kMillisecond);
BENCHMARK(RawChequeList)->Unit(benchmark::kMillisecond);
BENCHMARK(TakeOut500)->Unit(benchmark::kMillisecond);
BENCHMARK(RawTakeOut500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Declared before env, so it is destroyed after it and the application object outlives the
    // fixture.
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    // Each pair names the measured benchmark and then its raw counterpart; the strings must match
    // the registered function names.
    const int rc =
        tallybench::RunWithRatios(argc, argv, {{"ChequeList", "RawChequeList"}, {"TakeOut500", "RawTakeOut500"}});
    shared = nullptr;
    return rc;
}
