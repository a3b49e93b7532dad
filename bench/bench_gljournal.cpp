// The GL journal over 100 000 vouchers with 1 000 000 lines (ten months of
// 10 000 vouchers, ten lines each), all in one run:
//  - JournalOpenMonth: the journal's load of one month (100 000 lines,
//    every status) through the in-process server, against RawOpenMonth,
//    the statement the server runs for that command text (the provider's
//    SELECT put in for the IN-list marker and wrapped around it, rewritten
//    for the backend) read straight from SQLite or libpq with every value
//    taken;
//  - BatchApprove: the journal's batch approval of all 100 000 vouchers
//    (selected rows collected, the batch built and sent in one server
//    transaction), against RawApprove, its two UPDATE statements with the
//    same keys run natively in one transaction. Every iteration starts from
//    the same unapproved vouchers (reset outside the timing).
// Goal: each subject within 1.5x its baseline.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_gljournal).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "modules/voucherdesk/journal/FinVoucherBForm.h"
#include "ledger/GLBatchText.h"
#include "platform/data/ClientDataSet.h"
#include "platform/sql/SqlRewriter.h"

#include <QDate>
#include <QRadioButton>

namespace {

using tallybench::OnPostgres;

constexpr int Vouchers = 100000;
constexpr int MonthLines = 100000;

// Voucher n: month 1 + n % 10 (period of the same number), day 1 + n % 28,
// draft, system-made when n is even; ten lines on account ids 1 to 20 (the
// list reads the chart only through a LEFT JOIN, so it stays empty).
const char* const PgFill[] = {
    "INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, DocSNum, DocIndex, PeriodID, DocDate, DocStatus, "
    "StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, DocDebit, DocCredit, Maker, MakerID) "
    "SELECT n, 1, '记', lpad(n::text, 6, '0'), '记-' || lpad(n::text, 6, '0'), n, 1 + n % 10, "
    "make_date(2026, 1 + n % 10, 1 + n % 28), 'CG', '草稿', 0, 0, 0, CASE WHEN n % 2 = 0 THEN 'Y' ELSE 'N' END, "
    "500, 500, '制单', 'm' FROM generate_series(1, 100000) AS n",
    "INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItAcctCode, ItExplanation, ItCur, ItDebit, ItCredit) "
    "SELECT 1 + i / 10, 1 + i % 10, 1 + i % 10, 1 + i % 20, 'A' || (1 + i % 20), '摘要' || i % 97, 'RMB', "
    "CASE WHEN i % 2 = 0 THEN 100 END, CASE WHEN i % 2 = 1 THEN 100 END FROM generate_series(0, 999999) AS i",
};

const char* const SqliteFill[] = {
    "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 100000) "
    "INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, DocSNum, DocIndex, PeriodID, DocDate, DocStatus, "
    "StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, DocDebit, DocCredit, Maker, MakerID) "
    "SELECT n, 1, '记', printf('%06d', n), '记-' || printf('%06d', n), n, 1 + n % 10, "
    "printf('2026-%02d-%02d 00:00:00', 1 + n % 10, 1 + n % 28), 'CG', '草稿', 0, 0, 0, "
    "CASE WHEN n % 2 = 0 THEN 'Y' ELSE 'N' END, 500, 500, '制单', 'm' FROM g",
    "WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < 999999) "
    "INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItAcctCode, ItExplanation, ItCur, ItDebit, ItCredit) "
    "SELECT 1 + i / 10, 1 + i % 10, 1 + i % 10, 1 + i % 20, 'A' || (1 + i % 20), '摘要' || i % 97, 'RMB', "
    "CASE WHEN i % 2 = 0 THEN 100 END, CASE WHEN i % 2 = 1 THEN 100 END FROM g",
};

const char* const Unapproved =
    "UPDATE T0210100 SET Ratifier = NULL, RatifierID = NULL, ApproveDate = NULL, DocStatus = 'CG', "
    "StatusDesc = '草稿', ApproveTag = 0";

struct Env : tallybench::ServerBench {
    QString providerSql = tallybench::ProviderSql(
        QStringLiteral(TALLY_SOURCE_DIR "/modules/voucherdesk/sql/providers/QX_FINDocVoucherListCurt.sql"));
    std::unique_ptr<TFinVoucherBForm> journal;
    QList<GLBatchText::SelectedRow> selected;
    GLBatchText::Session session;

    Env()
    {
        fixture.GrantRight(2101);
        fixture.GrantRight(2171);
        FillBackend(PgFill, SqliteFill);
        journal.reset(TQXCustomForm::Create<TFinVoucherBForm>());
        bool canShow = true;
        journal->PrepareModule(canShow);
        journal->DateFrame->SetDates(QDate(2026, 3, 1), QDate(2026, 3, 31));
        journal->rbStatus[TFinVoucherBForm::fgPost][2]->setChecked(true);
        journal->TopCount = 0;   // all lines of the month
        journal->LoadData(true);
        if (journal->cdsData->RecordCount() != MonthLines)
            qFatal("the month lists %d lines: %s", journal->cdsData->RecordCount(),
                   qPrintable(journal->cdsData->CommandText()));
        // One selected line per voucher, as the list reads them (draft).
        for (int n = 1; n <= Vouchers; ++n) {
            GLBatchText::SelectedRow r;
            r.docEntry = n;
            r.makerID = QStringLiteral("m");
            selected.append(r);
        }
        session.userName = QXDllExport::GetUserName();
        session.userID = QXDllExport::GetUserID();
        session.today = QDate(2026, 12, 27);
    }
    // Every voucher unapproved again, outside the timing; on SQLite the
    // log is written back too, so that no timed commit inherits it.
    void Reset() const
    {
        if (OnPostgres()) {
            PgExecute({Unapproved, "VACUUM T0210100"});
        } else {
            sqlite3* db = tallybench::OpenSqlite(file, SQLITE_OPEN_READWRITE);
            sqlite3_exec(db, Unapproved, nullptr, nullptr, nullptr);
            sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
    }
};

Env* shared = nullptr;

void JournalOpenMonth(benchmark::State& state)
{
    TFinVoucherBForm& journal = *shared->journal;
    tallybench::TimeLookup(state, MonthLines, [&] {
        journal.LoadData(true);
        return journal.cdsData->RecordCount();
    });
}

void RawOpenMonth(benchmark::State& state)
{
    shared->journal->LoadData(true);
    // "WHERE DocEntry IN (SELECT DISTINCT DocEntry FROM ( #INFROMPROVIDER# )
    // AS TINFROM WHERE …) ORDER BY …" around the provider's SELECT.
    QString text = shared->journal->cdsData->CommandText();
    text.replace(QStringLiteral("#INFROMPROVIDER#"), shared->providerSql);
    text = QStringLiteral("SELECT * FROM (") + shared->providerSql + QStringLiteral(" ) DERIVEDTBL ") + text;
    platform::sql::SqlRewriter rewriter(OnPostgres() ? platform::sql::Backend::PostgreSQL : platform::sql::Backend::SQLite);
    tallybench::RawRead(state, rewriter.Rewrite(text).toUtf8(), shared->pgInfo, shared->file, MonthLines);
}

void BatchApprove(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        shared->Reset();
        state.ResumeTiming();
        const GLBatchText::Selection s = GLBatchText::Collect(GLBatchText::Command::Approve, shared->selected, shared->session);
        const QString batch = GLBatchText::Batch(GLBatchText::Command::Approve, s.entries, shared->session);
        QXDllExport::ServerBeginTrans();
        QXDllExport::ExecuteBatch(batch);
        QXDllExport::ServerCommitTrans();
    }
    state.SetItemsProcessed(state.iterations() * Vouchers);
}

void RawApprove(benchmark::State& state)
{
    // The same statements as the journal sends, rewritten for the backend.
    QList<int> keys;
    for (const GLBatchText::SelectedRow& r : shared->selected)
        keys.append(r.docEntry);
    QStringList statements = GLBatchText::Batch(GLBatchText::Command::Approve, keys, shared->session).split(u'\n');
    statements.removeIf([](const QString& line) { return line.startsWith(QLatin1String("--")); });
    platform::sql::SqlRewriter rewriter(OnPostgres() ? platform::sql::Backend::PostgreSQL : platform::sql::Backend::SQLite);
    QByteArray sql = "BEGIN;\n";
    for (const QString& s : statements)
        sql += rewriter.Rewrite(s).toUtf8() + ";\n";
    sql += "COMMIT;";
    tallybench::RawWrite(state, sql.constData(), shared->pgInfo, shared->file, Vouchers, [] { shared->Reset(); });
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    for (const auto& [name, run] : std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"JournalOpenMonth", JournalOpenMonth},
             {"RawOpenMonth", RawOpenMonth},
             {"BatchApprove", BatchApprove},
             {"RawApprove", RawApprove}})
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->Iterations(3);
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"JournalOpenMonth/iterations:3", "RawOpenMonth/iterations:3"},
                                              {"BatchApprove/iterations:3", "RawApprove/iterations:3"}});
    shared = nullptr;
    return rc;
}
