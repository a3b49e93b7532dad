// The payables records (modules/buyarchive on the record kit, compiled in)
// over 100 000 open purchase bills of 5 000 suppliers with 1 000 000 lines,
// and 50 000 payments with one line each:
//   - the ageing summary (cut-off 2026-12-31, the default buckets) against
//     the raw SQL of the same grouped CASE sums over the source (goal 1.5x);
//   - the ageing detail (titles and subtotals) against the raw per-document
//     CASE select in the parties' code order (the detail lists each
//     party's documents together) plus the grouped sums (goal 1.5x);
//   - the supplier balance table of June 2026 against the raw grouped
//     UNION query of its source rows (goal 1.5x);
// in the same run; each form side is the whole load (batch, read, shares).
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_records). RECORDS_STEPS=1
// prints the time of each statement of the detail's batch first.
//
// Measured on the build machine at load 18-20: SQLite summary 0.91x, detail
// 0.72x, balance 0.58x; PostgreSQL summary 1.13x, balance 1.24x, detail
// 1.32x (864 ms against 653 ms: the batch 559 ms, of it ~350 ms writing
// the 100 000 document rows into the session table and ~135 ms the
// subtotals' and titles' grouped insert, and the read of the 110 000 rows
// through the provider 233 ms).
// Before: a self-join of the session table for the title and subtotal keys
// cost 1 354 ms on PostgreSQL (no statistics on the temporary table) and
// two passes rewrote every row (zeros to NULL, document keys): 2 545 ms;
// then the subtotals, their keys, titles, totals and shares took nine
// statements, each a scan of the session table (257 ms), now four (187 ms).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/FollowUpRaw.h"
#include "bench/GroupedRaw.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/common/pickers/DateifFrame.h"
#include "ledger/BookBatch.h"
#include "modules/buyarchive/PurArchiveForms.h"
#include "modules/recordkit/AgeingBatch.h"
#include "modules/recordkit/BalanceBatch.h"
#include "platform/data/ClientDataSet.h"

#include <QElapsedTimer>
#include <QLayout>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using tallybench::OnPostgres;

constexpr int Documents = 100000;
constexpr int Suppliers = 5000;
constexpr int Payments = 50000;

std::vector<QByteArray> Fill()
{
    const QString suppliers = QStringLiteral(
        "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, DocCur) SELECT n, 'S' || n, '供应商' || n, 'RMB' FROM %1");
    const QString bills = QStringLiteral(
        "INSERT INTO T0330300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, SuppCode, DocSuppName, "
        "DocCur, DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, AcctPayment, AcctPaymentFC, LinkMan, LinkPhone) "
        "SELECT n, 3303, 'BL' || n, %2, 'AC', n % %3 + 1, 'S' || (n % %3 + 1), '供应商' || (n % %3 + 1), "
        "'RMB', 1, 100.25, 100.25, 60.15, 60.15, 40.10, 40.10, '联系人', '555' FROM %1");
    const QString lines = QStringLiteral(
        "INSERT INTO T0330320 (DocEntry, DocIt, ItNum, PartCode, ItDesc, Qty, Price, ItTotal, ItTotalFC, ItStatus) "
        "SELECT n, k, k, 'A' || k, '存货' || k, 1, 10.025, 10.025, 10.025, 'N' FROM %1");
    const QString payments = QStringLiteral(
        "INSERT INTO T0220200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, DocCur, DocRate) "
        "SELECT n, 2202, 'PY' || n, %2, 'AC', n % %3 + 1, 'RMB', 1 FROM %1");
    const QString paymentLines = QStringLiteral(
        "INSERT INTO T0220220 (DocEntry, DocIt, SupplierID, ItTotal, ItTotalFC, ItBalance, ItBalanceFC, ItCase) "
        "SELECT n, 1, n % %2 + 1, 20.05, 20.05, 0, 0, 11 FROM %1");
    using tallybench::DayOfN;
    using tallybench::UpTo;
    std::vector<QByteArray> out;
    for (const QString& statement :
         {suppliers.arg(UpTo(Suppliers)), bills.arg(UpTo(Documents), DayOfN()).arg(Suppliers),
          lines.arg(tallybench::UpToTimesTen(Documents)), payments.arg(UpTo(Payments), DayOfN()).arg(Suppliers),
          paymentLines.arg(UpTo(Payments)).arg(Suppliers)})
        out.push_back(statement.toUtf8());
    return out;
}

QString Provider(const char* name)
{
    return tallybench::ExpandedProvider(QStringLiteral(TALLY_SOURCE_DIR "/modules/buyarchive/sql/providers/%1.sql").arg(QLatin1String(name)),
                                        QStringLiteral(TALLY_SOURCE_DIR));
}

// The statement in the backend's SQL. The server's rewriter reads the
// batches' 'YYYYMMDD' literals as dates by the schema; a rewriter without
// one does not, so the raw side writes them as ISO dates.
QByteArray Rewritten(QString sql)
{
    sql.replace(QRegularExpression(QStringLiteral("'(\\d{4})(\\d{2})(\\d{2})'")), QStringLiteral("'\\1-\\2-\\3'"));
    platform::sql::SqlRewriter rewriter(OnPostgres() ? platform::sql::Backend::PostgreSQL : platform::sql::Backend::SQLite);
    return rewriter.Rewrite(sql).toUtf8();
}

struct Env : tallybench::ServerBench {
    QTemporaryDir files;
    std::unique_ptr<TPurGeneralDaysBForm> summary;
    std::unique_ptr<TPurDetailDaysBForm> detail;
    std::unique_ptr<TPurSuppBalanceBForm> balance;
    std::vector<QByteArray> summaryRaw, detailRaw, balanceRaw;
    int summaryRows = 0, detailRows = 0, balanceRows = 0;

    template <class Form>
    std::unique_ptr<Form> Report()
    {
        auto form = std::make_unique<Form>();
        form->Frame = new TPurDaysIfDBFrame(form->plNote);
        form->plNote->layout()->addWidget(form->Frame);
        form->Frame->FilePath = QDir(files.path()).filePath(QStringLiteral("accountdays.dat"));
        form->Frame->FallbackPath.clear();
        form->Frame->InitFrame();
        form->Frame->SetEndDate(QDate(2026, 12, 31));
        bool canShow = true;
        form->PrepareModule(canShow);
        return form;
    }

    Env()
    {
        const std::vector<QByteArray> fill = Fill();
        std::vector<const char*> statements;
        for (const QByteArray& s : fill)
            statements.push_back(s.constData());
        FillBackend(statements, statements);
        for (int type : {3331, 3332, 3340})
            fixture.GrantRight(type, 1);
        const QString source = u'(' + Provider("QX_PurDaysSource") + u')';

        summary = Report<TPurGeneralDaysBForm>();
        summaryRows = summary->cdsData->RecordCount();
        const recordkit::BucketSql buckets = summary->Frame->Sql();
        const QString w = summary->SourceCondition();
        summaryRaw.push_back(Rewritten(QStringLiteral("SELECT SupplierID, %1 FROM %2 AS TA %3 GROUP BY SupplierID")
                                           .arg(buckets.SumSql(), source, w)));

        detail = Report<TPurDetailDaysBForm>();
        detail->ckTitleVisible->setChecked(true);
        detail->ckSumVisible->setChecked(true);
        detail->LoadData(true);
        detailRows = detail->cdsData->RecordCount();
        detailRaw = summaryRaw;
        // The documents in their parties' order: the detail lists each
        // party's documents together, sorted by the party code, so the raw
        // side sorts them too.
        detailRaw.push_back(Rewritten(QStringLiteral("SELECT ObjType, DocEntry, DocNum, DocDate, SupplierID, SuppCode, LinkMan, "
                                                     "LinkPhone, %1 FROM %2 AS TA %3 ORDER BY SuppCode")
                                          .arg(buckets.CaseSql(), source, w)));

        balance = std::make_unique<TPurSuppBalanceBForm>();
        bool canShow = true;
        balance->PrepareModule(canShow);
        balance->DateFrame->SetDates(QDate(2026, 6, 1), QDate(2026, 6, 30));
        balance->LoadData(true);
        balanceRows = balance->cdsData->RecordCount();
        // The batch's grouped select without its INTO, the source as raw SQL.
        QString select = balance->MainBatch().section(u'\n', 2, 2);
        select.replace(QRegularExpression(QStringLiteral(" INTO #\\S+")), QString());
        select.replace(QStringLiteral("(#QX_PurBalanceSource#)"), u'(' + Provider("QX_PurBalanceSource") + u')');
        balanceRaw.push_back(Rewritten(select));
        // The raw side reads the rows the forms show.
        sqlite3* db = OnPostgres() ? nullptr : tallybench::OpenSqlite(file, SQLITE_OPEN_READONLY);
        PGconn* conn = OnPostgres() ? PQconnectdb(pgInfo.constData()) : nullptr;
        const int rawParties = tallybench::ReadOnce(summaryRaw[0], pgInfo, db, conn);
        const int rawDocuments = tallybench::ReadOnce(detailRaw[1], pgInfo, db, conn);
        const int rawBalances = tallybench::ReadOnce(balanceRaw[0], pgInfo, db, conn);
        if (db)
            sqlite3_close(db);
        if (conn)
            PQfinish(conn);
        if (rawParties < Suppliers || rawDocuments < Documents || rawBalances < Suppliers)
            qFatal("the raw side reads %d, %d and %d rows:\n%s\n%s", rawParties, rawDocuments, rawBalances,
                   summaryRaw[0].constData(), balanceRaw[0].constData());
    }
};

Env* shared = nullptr;

void Form(const char* name, std::function<int()> load, const std::vector<QByteArray>* raw, int rows)
{
    benchmark::RegisterBenchmark(name, [load, rows](benchmark::State& s) { tallybench::TimeLookup(s, rows, load); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Raw") + name).c_str(), [raw](benchmark::State& s) {
        tallybench::RawReadAll(s, *raw, shared->pgInfo, shared->file);
    })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    if (env.summaryRows < Suppliers || env.detailRows < Documents || env.balanceRows < Suppliers)
        qFatal("the reports list %d, %d and %d rows", env.summaryRows, env.detailRows, env.balanceRows);
    Form("AgeingSummary", [] {
        shared->summary->LoadData(true);
        return shared->summary->cdsData->RecordCount();
    }, &env.summaryRaw, env.summaryRows);
    Form("AgeingDetail", [] {
        shared->detail->LoadData(true);
        return shared->detail->cdsData->RecordCount();
    }, &env.detailRaw, env.detailRows);
    Form("BalanceTable", [] {
        shared->balance->LoadData(true);
        return shared->balance->cdsData->RecordCount();
    }, &env.balanceRaw, env.balanceRows);
    if (qEnvironmentVariableIsSet("RECORDS_STEPS")) {
        for (const QString& statement : env.detail->MainBatch().split(u'\n', Qt::SkipEmptyParts)) {
            QElapsedTimer timer;
            timer.start();
            env.detail->Batches().Run(statement);
            std::printf("%6lld ms  %s\n", static_cast<long long>(timer.elapsed()), qPrintable(statement.left(140)));
        }
    }
    // The detail's breakdown (no goal): its batch alone, then the read of the
    // session table it leaves with the shares.
    benchmark::RegisterBenchmark("DetailBatch", [](benchmark::State& s) {
        const QString batch = shared->detail->MainBatch();
        for (auto _ : s)
            shared->detail->Batches().Run(batch);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DetailRead", [](benchmark::State& s) {
        for (auto _ : s) {
            shared->detail->cdsData->Close();
            shared->detail->cdsData->Open();
            shared->detail->AfterLoadData();
        }
    })->Unit(benchmark::kMillisecond);
    const int rc = tallybench::RunWithRatios(argc, argv, {{"AgeingSummary", "RawAgeingSummary"},
                                                          {"AgeingDetail", "RawAgeingDetail"},
                                                          {"BalanceTable", "RawBalanceTable"}});
    shared = nullptr;
    return rc;
}
