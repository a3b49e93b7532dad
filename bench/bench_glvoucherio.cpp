// The voucher exchange files over 100 000 vouchers with 1 000 000 lines (ten
// months of 10 000 vouchers, ten lines each), all in one run:
//  - ExportMonth: the export dialog writing one month (100 000 lines) to an
//    .xlsx through the in-process server, against RawExportMonth, the
//    statement the server runs for that condition read straight from SQLite
//    or libpq and every row written through libxlsxwriter (constant memory,
//    numbers as numbers, texts as strings) under the same captions;
//  - Import1000 and Import10000: the import dialog reading and saving a
//    sheet of 1 000 and of 10 000 lines (two lines a voucher, in a month
//    without vouchers); the imported vouchers are deleted outside the
//    timing.
// Goals: ExportMonth within 2x RawExportMonth; Import10000 within 12x
// Import1000 (indexed look-ups: the time grows with the lines, not with
// lines times vouchers).
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_glvoucherio).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/QXBrowseForm.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/voucherdesk/import/DefVoucherImportForm.h"
#include "modules/voucherdesk/import/FinVoucherExportForm.h"
#include "modules/voucherdesk/import/VoucherExchangeColumns.h"
#include "modules/voucherdesk/tests/VoucherSheet.h"
#include "platform/data/ClientDataSet.h"
#include "platform/sql/SqlRewriter.h"
#include "platform/ui/Editors.h"
#include "testing/MessageDialogScript.h"

#include <QDate>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace {

using tallybench::OnPostgres;

// Voucher n falls in month 1 + n % 10, so each of the ten months gets 10 000 vouchers of ten
// lines. Both export benchmarks check their row count against this, so it has to change together
// with the fills.
constexpr int MonthLines = 100000;

// Voucher n: month 1 + n % 10, day 1 + n % 28, approved; ten lines on
// accounts 1 to 20 of a chart of twenty leaf accounts, half debit, half
// credit, with explanations, a reference and the home currency.
const char* const PgFill[] = {
    "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, DC, CurrCode, IsNode) "
    "SELECT n, 'A' || n, '科目' || n, '科目' || n, 'D', 'RMB', 1 FROM generate_series(1, 20) AS n",
    "INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, DocSNum, DocIndex, PeriodID, DocDate, TaxDate, DocStatus, "
    "StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, DocDebit, DocCredit, Maker, MakerID, Handler) "
    "SELECT n, 1, '记', lpad(n::text, 6, '0'), '记-' || lpad(n::text, 6, '0'), n, 1 + n % 10, "
    "make_date(2026, 1 + n % 10, 1 + n % 28), make_date(2026, 1 + n % 10, 1 + n % 28), 'AC', '正文', 1, 0, 0, 'N', "
    "500, 500, '制单', 'm', '经办' FROM generate_series(1, 100000) AS n",
    "INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItAcctCode, ItAcctName, ItExplanation, ItCur, ExchRate, "
    "ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, Ref1) "
    "SELECT 1 + i / 10, 1 + i % 10, 1 + i % 10, 1 + i % 20, 'A' || (1 + i % 20), '科目' || (1 + i % 20), "
    "'摘要' || i % 97, 'RMB', 1, CASE WHEN i % 2 = 0 THEN 100 END, CASE WHEN i % 2 = 1 THEN 100 END, "
    "CASE WHEN i % 2 = 0 THEN 100 END, CASE WHEN i % 2 = 1 THEN 100 END, 100, 'R' || i % 13 "
    "FROM generate_series(0, 999999) AS i",
};

const char* const SqliteFill[] = {
    "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 20) "
    "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, DC, CurrCode, IsNode) "
    "SELECT n, 'A' || n, '科目' || n, '科目' || n, 'D', 'RMB', 1 FROM g",
    "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 100000) "
    "INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, DocSNum, DocIndex, PeriodID, DocDate, TaxDate, DocStatus, "
    "StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, DocDebit, DocCredit, Maker, MakerID, Handler) "
    "SELECT n, 1, '记', printf('%06d', n), '记-' || printf('%06d', n), n, 1 + n % 10, "
    "printf('2026-%02d-%02d 00:00:00', 1 + n % 10, 1 + n % 28), printf('2026-%02d-%02d 00:00:00', 1 + n % 10, 1 + n % 28), "
    "'AC', '正文', 1, 0, 0, 'N', 500, 500, '制单', 'm', '经办' FROM g",
    "WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < 999999) "
    "INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItAcctCode, ItAcctName, ItExplanation, ItCur, ExchRate, "
    "ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, Ref1) "
    "SELECT 1 + i / 10, 1 + i % 10, 1 + i % 10, 1 + i % 20, 'A' || (1 + i % 20), '科目' || (1 + i % 20), "
    "'摘要' || i % 97, 'RMB', 1, CASE WHEN i % 2 = 0 THEN 100 END, CASE WHEN i % 2 = 1 THEN 100 END, "
    "CASE WHEN i % 2 = 0 THEN 100 END, CASE WHEN i % 2 = 1 THEN 100 END, 100, 'R' || i % 13 FROM g",
};

// The lines go first because they are found through the StatusDesc of their heads; with the heads
// deleted first, the sub-select would find nothing and the lines would stay behind. The fills
// write '正文' there, so their vouchers are not touched.
const char* const DropImported[] = {
    "DELETE FROM T0210120 WHERE DocEntry IN (SELECT DocEntry FROM T0210100 WHERE StatusDesc = '导入')",
    "DELETE FROM T0210100 WHERE StatusDesc = '导入'",
};

// Closes the message dialogs the dialogs show.
struct Quiet : tallytest::MessageDialogScript {
    // Both texts are ignored, so a message about a failed import is answered like the rest. Import
    // therefore judges success by the dialog's result.
    int Answered(const QString&, const QString&) override { return 1; }
};

// A sheet of lines in November: voucher v has a debit and a credit line.
bool WriteImportSheet(const QString& path, int lines)
{
    using vouchertest::SheetCell;
    auto text = [](const QString& t) { return SheetCell(t); };
    std::vector<vouchertest::SheetRow> rows;
    // The captions are in the same order as the cells pushed below; a column added to one has to
    // be added to the other.
    rows.push_back({text(QStringLiteral("记账日期")), text(QStringLiteral("凭证字")), text(QStringLiteral("凭证号")),
                    text(QStringLiteral("行号")), text(QStringLiteral("摘要")), text(QStringLiteral("科目代码")),
                    text(QStringLiteral("科目名称")), text(QStringLiteral("借方")), text(QStringLiteral("贷方"))});
    for (int i = 0; i < lines; ++i) {
        const int voucher = i / 2;
        // Stays within 1 to 20, the accounts that the fill creates.
        const int acct = 1 + i % 20;
        // Taken from the voucher and not from the line, so that debit and credit balance.
        const SheetCell amount = double(100 + voucher % 50);
        rows.push_back({QDate(2026, 11, 1 + voucher % 28), text(QStringLiteral("记")),
                        text(QStringLiteral("I%1").arg(voucher, 6, 10, QLatin1Char('0'))), double(1 + i % 2),
                        text(QStringLiteral("导入摘要")), text(QStringLiteral("A%1").arg(acct)),
                        text(QStringLiteral("科目%1").arg(acct)), i % 2 == 0 ? amount : SheetCell(),
                        i % 2 == 1 ? amount : SheetCell()});
    }
    return vouchertest::WriteXlsx(path, rows);
}

// What all the benchmarks share: the filled server, the export dialog set to one month, and a
// temporary folder with the import sheets and the exported workbooks. It is built once, before any
// timing starts.
struct Env : tallybench::ServerBench {
    QString providerSql = tallybench::ProviderSql(
        QStringLiteral(TALLY_SOURCE_DIR "/modules/voucherdesk/sql/providers/QX_FINDocVoucherItList.sql"));
    // Deleted with its contents when Env goes; exporter is declared after it and so is destroyed
    // first.
    QTemporaryDir folder;
    std::unique_ptr<TFinVoucherExportForm> exporter;

    Env()
    {
        fixture.GrantRight(2101);
        fixture.GrantRight(2171);
        if (OnPostgres()) {
            PgExecute(PgFill);
            // A call of its own after the fill, since PostgreSQL refuses VACUUM inside a
            // transaction block. It also gives the planner statistics on the freshly loaded
            // tables.
            PgExecute({"VACUUM ANALYZE"});
        } else {
            SqliteExecute(SqliteFill);
        }
        exporter.reset(TQXCustomForm::Create<TFinVoucherExportForm>());
        // The fill's days run from 1 to 28, so 1 to 31 March takes in the whole of month 3.
        // RawExportMonth gets its condition from this same dialog, so changing the dates here
        // moves both sides of the comparison.
        exporter->edBegin->SetEditValue(platform::Variant(platform::DateTime::FromDate(QDate(2026, 3, 1))));
        exporter->edEnd->SetEditValue(platform::Variant(platform::DateTime::FromDate(QDate(2026, 3, 31))));
        // Stands in for the file picker: it names the target and reports that the user accepted.
        // It captures this, so no export may run through it once Env is gone.
        TChildBrowseForm::RunExportDialog = [this](QFileDialog&, TChildBrowseForm::ExportChoice& choice) {
            choice.fileName = folder.filePath(QStringLiteral("month.xlsx"));
            choice.filterIndex = 1;
            return true;
        };
        // The sheets are written here once, so that producing them never counts as import time.
        // Without them the import figures would mean nothing, hence the abort.
        for (int lines : {1000, 10000})
            if (!WriteImportSheet(SheetPath(lines), lines))
                qFatal("cannot write the import sheet");
    }
    QString SheetPath(int lines) const { return folder.filePath(QStringLiteral("import%1.xlsx").arg(lines)); }
    void DropImportedVouchers() const
    {
        if (OnPostgres())
            PgExecute(DropImported);
        else
            SqliteExecute(DropImported);
    }
};

// The benchmark functions are registered as plain function pointers that take only the state, so
// they reach the Env through this pointer. main sets it before the run.
Env* shared = nullptr;

// Each iteration runs the dialog's whole OK handler, query and workbook included. The row count is
// checked so that an export that stops short or picks up other months is not reported as a time.
void ExportMonth(benchmark::State& state)
{
    for (auto _ : state) {
        shared->exporter->btnOkClick();
        if (shared->exporter->cdsData->RecordCount() != MonthLines)
            state.SkipWithError("wrong line count");
    }
    state.SetItemsProcessed(state.iterations() * MonthLines);
}

// The baseline for ExportMonth. The statement, the column names and the connection are prepared
// before the loop; each iteration runs the query and writes a complete workbook.
void RawExportMonth(benchmark::State& state)
{
    const QString condition = shared->exporter->Condition();
    const QString text = QStringLiteral("SELECT * FROM (") + shared->providerSql + QStringLiteral(" ) DERIVEDTBL WHERE ") +
                         condition + QStringLiteral(" ORDER BY DocDate, NumCa, DocNum, DocIt");
    // Turns the provider's text into the dialect of the current backend. This happens once,
    // outside the loop, so the raw time does not include it.
    platform::sql::SqlRewriter rewriter(OnPostgres() ? platform::sql::Backend::PostgreSQL : platform::sql::Backend::SQLite);
    const QByteArray sql = rewriter.Rewrite(text).toUtf8();
    // The written columns by name; numeric ones as numbers.
    QList<QByteArray> names;
    // Keeps the order of the export's columns. Only the account name is read from a differently
    // named result column, ExportAcctName.
    for (const QString& field : VoucherExchangeColumns::ExportOrder())
        names << (field == QLatin1String("ItAcctName") ? QByteArray("ExportAcctName") : field.toUtf8());
    const QByteArray path = shared->folder.filePath(QStringLiteral("raw.xlsx")).toLocal8Bit();
    // Just one of the two handles is opened, and a non-null pg selects the branch in the loop.
    // PQconnectdb returns a handle even when connecting fails; such a failure shows up in the
    // status of the first query.
    PGconn* pg = OnPostgres() ? PQconnectdb(shared->pgInfo.constData()) : nullptr;
    sqlite3* db = OnPostgres() ? nullptr : tallybench::OpenSqlite(shared->file, SQLITE_OPEN_READONLY);
    int count = 0;
    for (auto _ : state) {
        lxw_workbook_options options{};
        // In this mode libxlsxwriter flushes a row as soon as a later one is begun, so cells have
        // to be written in ascending row order: captions first, then the data rows from the top.
        options.constant_memory = LXW_TRUE;
        lxw_workbook* book = workbook_new_opt(path.constData(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        for (int c = 0; c < names.size(); ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), VoucherExchangeColumns::CaptionOf(QString::fromUtf8(names[c])).toUtf8().constData(),
                                   nullptr);
        // Starts again for each workbook, so the check after the loop sees the count of the last
        // one and not a sum.
        count = 0;
        // Null and empty values write nothing and leave the cell blank, so the unused debit or
        // credit side of a line does not turn into a 0.
        auto cell = [&](lxw_row_t row, int c, const char* value, bool number) {
            if (!value || !*value)
                return;
            if (number)
                worksheet_write_number(sheet, row, lxw_col_t(c), std::strtod(value, nullptr), nullptr);
            else
                worksheet_write_string(sheet, row, lxw_col_t(c), value, nullptr);
        };
        if (pg) {
            PGresult* r = PQexec(pg, sql.constData());
            if (PQresultStatus(r) != PGRES_TUPLES_OK) {
                state.SkipWithError(PQerrorMessage(pg));
                PQclear(r);
                break;
            }
            QList<int> columns;
            QList<bool> numeric;
            for (const QByteArray& n : names) {
                columns << PQfnumber(r, n.toLower().constData());
                const Oid type = PQftype(r, columns.last());
                // Decided once per result column from its declared type; a column of any type not
                // listed here is written as text.
                numeric << (type == 1700 || type == 23 || type == 20 || type == 701);
            }
            count = PQntuples(r);
            for (int row = 0; row < count; ++row)
                for (int c = 0; c < columns.size(); ++c)
                    cell(lxw_row_t(row + 1), c, PQgetisnull(r, row, columns[c]) ? nullptr : PQgetvalue(r, row, columns[c]),
                         numeric[c]);
            PQclear(r);
        } else {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
                state.SkipWithError(sqlite3_errmsg(db));
                break;
            }
            QList<int> columns;
            // columns runs parallel to names: the value at position c belongs under caption c,
            // which holds only while every name is found. The comparison ignores case and the
            // first match wins.
            for (const QByteArray& n : names)
                for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                    if (qstricmp(sqlite3_column_name(stmt, i), n.constData()) == 0) {
                        columns << i;
                        break;
                    }
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                // Counted before writing, so the first record lands in row 1, below the captions
                // in row 0.
                ++count;
                for (int c = 0; c < columns.size(); ++c) {
                    // SQLite types each value and not the column, so this is asked per cell. It
                    // must come before sqlite3_column_text, because the reported type is undefined
                    // once a value has been converted.
                    const int type = sqlite3_column_type(stmt, columns[c]);
                    cell(lxw_row_t(count), c, reinterpret_cast<const char*>(sqlite3_column_text(stmt, columns[c])),
                         type == SQLITE_INTEGER || type == SQLITE_FLOAT);
                }
            }
            sqlite3_finalize(stmt);
        }
        // Assembles the file on disk and frees the workbook, so it belongs inside the timed loop.
        workbook_close(book);
    }
    if (pg)
        PQfinish(pg);
    if (db)
        sqlite3_close(db);
    if (count != MonthLines)
        state.SkipWithError("wrong raw row count");
    state.SetItemsProcessed(state.iterations() * MonthLines);
}

// Times one import from creating the dialog to the end of its OK handler, calling the handlers
// directly in the order show, read, OK. A fresh dialog per iteration keeps state from one pass out
// of the next.
void Import(benchmark::State& state, int lines)
{
    Quiet quiet;
    for (auto _ : state) {
        std::unique_ptr<TDefVoucherImportForm> dialog(TQXCustomForm::Create<TDefVoucherImportForm>());
        dialog->FormShow();
        dialog->ReadSheet(shared->SheetPath(lines));
        dialog->btnOkClick();
        state.PauseTiming();
        // Read before the dialog is destroyed on the way to the clean-up.
        if (dialog->result() != QDialog::Accepted)
            state.SkipWithError("the import failed");
        dialog.reset();
        // Every pass writes the same voucher numbers into November, and the larger sheet repeats
        // those of the smaller one. Removing them lets each pass start from a month without
        // vouchers.
        shared->DropImportedVouchers();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lines);
}

void Import1000(benchmark::State& state)
{
    Import(state, 1000);
}

void Import10000(benchmark::State& state)
{
    Import(state, 10000);
}

} // namespace

int main(int argc, char** argv)
{
    // Comes before Env, whose constructor creates a form and so needs the application object;
    // being declared first, it is also destroyed last.
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    for (const auto& [name, run] : std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"ExportMonth", ExportMonth},
             {"RawExportMonth", RawExportMonth},
             {"Import1000", Import1000},
             {"Import10000", Import10000}})
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->Iterations(3);
    // The names must match the registered ones exactly. Google Benchmark appends "/iterations:3"
    // because of Iterations(3) above, so a different count there has to be repeated here. The
    // measured side comes first in each pair, its reference second.
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"ExportMonth/iterations:3", "RawExportMonth/iterations:3"},
                                              {"Import10000/iterations:3", "Import1000/iterations:3"}});
    shared = nullptr;
    return rc;
}
