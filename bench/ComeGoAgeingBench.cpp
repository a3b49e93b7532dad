// The ageing analysis of every supplier over the shared current-account
// fill (bench/ComeGoFill.h: 1 000 000 lines on account 1001, 100 000
// suppliers with an opening each):
//  - Ageing: the analysis as the form loads it (the drop and the analysis
//    batch through a BatchRunner on the in-process server, the read of
//    #GLComeGoDays through QX_FinGLComeGoDays in the form's order into a
//    client dataset, the share pass), every supplier, all currencies,
//    unposted vouchers included, the default buckets 30;60;90;---;
//  - RawAgeing, its baseline in the same run: the bucketed GROUP BY of the
//    same open parts (lines and openings) per supplier, read raw.
// Goal: Ageing within 2x of RawAgeing.
// TALLY_BENCH_COMEGO_LINES makes a smaller fill; TALLY_BENCH_ITERATIONS=n
// sets the iterations (3). AGEING_STEPS=1 prints the time of each
// statement of the batch first; AGEING_EXPLAIN=1 (PostgreSQL) the plans of
// the analysis's grouping and of the baseline.
//
// On SQLite by default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_comego_ageing).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/ComeGoFill.h"
#include "bench/LedgerBenchSeed.h"
#include "bench/RawSql.h"
#include "framework/QXDllExport.h"
#include "ledger/BookBatch.h"
#include "modules/contrareconcile/FinGLComeGoDaysBatch.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/sql/SqlRewriter.h"

#include <libpq-fe.h>

#include <QElapsedTimer>

#include <cstdio>
#include <string>

namespace {

struct Env : tallybench::ServerBench {
    comegofill::Size size;
    comegodays::Conditions conditions;
    QByteArray raw;
    int rows = 0;
    int items = 0;   // the rows less the sides' total and share rows

    Env()
    {
        fixture.GrantRight(2043);
        size = comegofill::Fill(*this);
        platform::ClientDataSet account;
        account.SetRemoteServer(QXDllExport::ShellConnection);
        account.SetProviderName(QStringLiteral("QX_BMListAccounting"));
        account.SetCommandText(QStringLiteral("WHERE AcctID = %1").arg(comegofill::Account));
        account.Open();
        platform::ClientDataSet periods;
        periods.SetRemoteServer(QXDllExport::ShellConnection);
        periods.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
        periods.SetCommandText(QStringLiteral("WHERE PeriodID = 1"));
        periods.Open();

        comegodays::Conditions& c = conditions;
        c.itemType = QStringLiteral("S");
        c.beginPeriodID = 24;
        c.currCode = QStringLiteral("ALLCUR");
        c.displayCurr = c.systemCurrency = QStringLiteral("RMB");
        c.acctCode = account.FieldByName(QStringLiteral("AcctCode")).AsString();
        c.acctType = account.FieldByName(QStringLiteral("AcctType")).AsInteger();
        c.levelCode = account.FieldByName(QStringLiteral("LevelCode")).AsString();
        c.acctDC = account.FieldByName(QStringLiteral("DC")).AsString();
        c.glStartPeriodID = 1;
        c.openingDate = periods.FieldByName(QStringLiteral("PostingFrom")).Value().ToDateTime().Date().addDays(-1);
        c.bounds = {30, 60, 90};
        c.count = 4;
        std::fprintf(stderr, "account %s: type %d, level code %s, side %s; openings aged from %s\n", qPrintable(c.acctCode),
                     c.acctType, qPrintable(c.levelCode), qPrintable(c.acctDC), qPrintable(c.openingDate.toString(Qt::ISODate)));

        // The baseline: the same open parts bucketed and grouped per
        // supplier, without a session table.
        const QString lineDay = QStringLiteral("CASE WHEN DATEDIFF(DAY, TD.DocDate, GETDATE()) <= 30 THEN 1 WHEN "
                                               "DATEDIFF(DAY, TD.DocDate, GETDATE()) <= 60 THEN 2 WHEN DATEDIFF(DAY, "
                                               "TD.DocDate, GETDATE()) <= 90 THEN 3 ELSE 4 END");
        QString initDay = lineDay;
        initDay.replace(QStringLiteral("TD.DocDate"), BookBatch::SqlLiteral(c.openingDate.toString(Qt::ISODate)));
        QString sums = QStringLiteral("SUM(B) AS BalanceSUM, SUM(BFC) AS BalanceSUMFC");
        for (int i = 1; i <= 4; ++i)
            sums += QStringLiteral(", SUM(CASE WHEN F = %1 THEN B ELSE 0 END), SUM(CASE WHEN F = %1 THEN BFC ELSE 0 END)").arg(i);
        const QString sql =
            QStringLiteral(
                "SELECT K, %1, SUM(DS), SUM(CS) FROM ("
                "SELECT TI.SupplierID AS K, %2 AS F, CASE WHEN ISNULL(TI.ItDebit, 0) <> 0 THEN TI.ItDebit - "
                "ISNULL(TI.ItBalance, 0) ELSE ISNULL(TI.ItBalance, 0) - ISNULL(TI.ItCredit, 0) END AS B, CASE WHEN "
                "ISNULL(TI.ItDebit, 0) <> 0 THEN ISNULL(TI.ItDebitFC, 0) - ISNULL(TI.ItBalanceFC, 0) ELSE "
                "ISNULL(TI.ItBalanceFC, 0) - ISNULL(TI.ItCreditFC, 0) END AS BFC, ISNULL(TI.ItDebit, 0) AS DS, "
                "ISNULL(TI.ItCredit, 0) AS CS FROM T0210120 TI INNER JOIN T0210100 TD ON TD.DocEntry = TI.DocEntry "
                "INNER JOIN T0102010 TA ON TA.AcctID = TI.ItAcctID WHERE (TD.DueTag = 1 OR TD.AutoTag = 'Y' OR "
                "(ISNULL(TD.AutoTag, '') <> 'Y' AND TD.ApproveTag = 1)) AND ISNULL(TD.DocStatus, '') <> 'CA' AND "
                "ISNULL(TI.ComeAndGoTag, 0) = 0 AND TD.PeriodID <= 24 AND TA.AcctType = %4 AND TA.LevelCode LIKE %5 "
                "AND TI.SupplierID IS NOT NULL "
                "UNION ALL "
                "SELECT TI.SupplierID, %3, CASE WHEN ISNULL(TI.InitDC, 'D') = 'D' THEN ISNULL(TI.InitBalance, 0) - "
                "ISNULL(TI.CheckValue, 0) ELSE ISNULL(TI.CheckValue, 0) - ISNULL(TI.InitBalance, 0) END, CASE WHEN "
                "ISNULL(TI.InitDC, 'D') = 'D' THEN ISNULL(TI.InitBalanceFC, 0) - ISNULL(TI.CheckValueFC, 0) ELSE "
                "ISNULL(TI.CheckValueFC, 0) - ISNULL(TI.InitBalanceFC, 0) END, CASE WHEN ISNULL(TI.InitDC, 'D') = 'D' "
                "THEN ISNULL(TI.InitBalance, 0) ELSE 0 END, CASE WHEN ISNULL(TI.InitDC, 'D') = 'D' THEN 0 ELSE "
                "ISNULL(TI.InitBalance, 0) END FROM T0211018 TI INNER JOIN T0102010 TA ON TA.AcctID = TI.AcctID "
                "WHERE ISNULL(TI.InitBalance, 0) - ISNULL(TI.CheckValue, 0) <> 0 AND TI.PeriodID = 1 AND "
                "TA.AcctType = %4 AND TA.LevelCode LIKE %5 AND TI.SupplierID IS NOT NULL"
                ") U GROUP BY K HAVING SUM(B) <> 0")
                .arg(sums, lineDay, initDay)
                .arg(c.acctType)
                .arg(BookBatch::SqlLiteral(c.levelCode + u'%'));
        platform::sql::SqlRewriter rewriter(tallybench::OnPostgres() ? platform::sql::Backend::PostgreSQL
                                                                     : platform::sql::Backend::SQLite);
        raw = rewriter.Rewrite(sql).toUtf8();
    }

    // One load as the form does it; the rows listed (and with countItems
    // the item rows counted).
    int Load(bool countItems = false)
    {
        BookBatch::BatchRunner runner;
        comegodays::Run(runner, conditions);
        platform::ClientDataSet list;
        list.SetRemoteServer(QXDllExport::ShellConnection);
        list.SetProviderName(QStringLiteral("QX_FinGLComeGoDays"));
        list.SetCommandText(QStringLiteral("WHERE 1 = 1 ORDER BY DC DESC, ItemCode"));
        list.Open();
        comegodays::ApplyShares(list, conditions.count);
        if (countItems) {
            items = 0;
            for (list.First(); !list.Eof(); list.Next())
                items += list.FieldByName(QStringLiteral("NULLStr")).IsNull() ? 1 : 0;
        }
        return list.RecordCount();
    }
};

Env* shared = nullptr;

void Ageing(benchmark::State& state)
{
    const int rows = ledgerbench::TimeLoads(state, [] { return shared->Load(); });
    if (rows != shared->rows)
        state.SkipWithError("wrong row count");
    state.counters["rows"] = rows;
    state.SetItemsProcessed(state.iterations() * rows);
}

void RawAgeing(benchmark::State& state)
{
    // The raw side lists the items only.
    tallybench::RawRead(state, shared->raw, shared->pgInfo, shared->file, shared->items);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    env.rows = env.Load(true);
    if (env.items < env.size.suppliers)
        qFatal("the analysis lists %d rows for %d suppliers", env.rows, env.size.suppliers);
    if (qEnvironmentVariableIsSet("AGEING_STEPS")) {
        BookBatch::BatchRunner runner;
        runner.Run(comegodays::ClearTableText(), {}, BookBatch::BatchRunner::Check::Ignore);
        QString statement;
        const auto flush = [&] {
            if (statement.trimmed().isEmpty())
                return;
            QElapsedTimer timer;
            timer.start();
            runner.Run(QStringLiteral("-- rights: 2043\n") + statement);
            std::printf("%6lld ms  %s\n", static_cast<long long>(timer.elapsed()),
                        qPrintable(statement.simplified().left(140)));
            statement.clear();
        };
        // A statement starts where a line starts with a keyword.
        for (const QString& line : comegodays::AnalysisText(env.conditions).split(u'\n')) {
            if (line.startsWith(QLatin1String("--")))
                continue;
            if (line.startsWith(QLatin1String("IF ")) || line.startsWith(QLatin1String("CREATE ")) ||
                line.startsWith(QLatin1String("INSERT ")) || line.startsWith(QLatin1String("UPDATE ")) ||
                line.startsWith(QLatin1String("DELETE ")) || line.startsWith(QLatin1String("DROP ")))
                flush();
            statement += line + u'\n';
        }
        flush();
    }
    if (qEnvironmentVariableIsSet("AGEING_EXPLAIN") && tallybench::OnPostgres()) {
        // The plans of the analysis's grouping (its SELECT without INTO) and
        // of the baseline, as PostgreSQL runs them.
        const QString text = comegodays::AnalysisText(env.conditions);
        QString select = text.mid(text.indexOf(QStringLiteral("SELECT CAST(NEWID()")));
        select = select.left(select.indexOf(QStringLiteral("\nINSERT INTO")));
        select.remove(QStringLiteral("INTO #GLComeGoDays\n"));
        platform::sql::SqlRewriter rewriter(platform::sql::Backend::PostgreSQL);
        PGconn* conn = PQconnectdb(env.pgInfo.constData());
        for (const QByteArray& sql : {rewriter.Rewrite(select).toUtf8(), env.raw}) {
            PGresult* r = PQexec(conn, QByteArray("EXPLAIN ANALYZE " + sql).constData());
            for (int row = 0; row < PQntuples(r); ++row)
                std::printf("%s\n", PQgetvalue(r, row, 0));
            std::printf("%s\n\n", PQerrorMessage(conn));
            PQclear(r);
        }
        PQfinish(conn);
    }
    const int iterations = tallybench::IterationsFromEnv();
    benchmark::RegisterBenchmark("Ageing", Ageing)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    benchmark::RegisterBenchmark("RawAgeing", RawAgeing)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    // The load's breakdown (no goal): the batches alone, then the read of
    // the session table they leave with the shares.
    benchmark::RegisterBenchmark("AgeingBatch", [](benchmark::State& state) {
        for (auto _ : state) {
            BookBatch::BatchRunner runner;
            comegodays::Run(runner, shared->conditions);
        }
    })->Unit(benchmark::kMillisecond)->Iterations(iterations);
    benchmark::RegisterBenchmark("AgeingRead", [](benchmark::State& state) {
        for (auto _ : state) {
            platform::ClientDataSet list;
            list.SetRemoteServer(QXDllExport::ShellConnection);
            list.SetProviderName(QStringLiteral("QX_FinGLComeGoDays"));
            list.SetCommandText(QStringLiteral("WHERE 1 = 1 ORDER BY DC DESC, ItemCode"));
            list.Open();
            comegodays::ApplyShares(list, shared->conditions.count);
            benchmark::DoNotOptimize(list.RecordCount());
        }
    })->Unit(benchmark::kMillisecond)->Iterations(iterations);
    const std::string suffix = "/iterations:" + std::to_string(iterations);
    const int rc = tallybench::RunWithRatios(argc, argv, {{"Ageing" + suffix, "RawAgeing" + suffix}});
    shared = nullptr;
    return rc;
}
