// The current-account statement of the big supplier on the current account
// of the shared reconciliation fill (bench/ComeGoFill.h: 1 000 000 voucher
// lines, 100 000 suppliers, 100 000 lines of supplier 1 on account 1001,
// all 24 periods open and unposted).
//  - Statement: one load as the form runs it, in a read snapshot: the read
//    of QX_FinGLComeGoList under the statement's condition (supplier 1,
//    periods 1 to 24, RMB, unposted vouchers too) in the statement's order
//    into a client dataset, the opening batch (read through
//    QX_FINAcctCBalance and dropped), the period list and the rows
//    (ComeGoStatementRows::Apply: opening, running balance and side, day,
//    period and year totals);
//  - RawStatement, its baseline: one SELECT of those lines joined to their
//    headers and period with the columns the statement shows and the
//    running balance (base and foreign) as window sums in the statement's
//    order.
// Goal: Statement within 2x of RawStatement. TALLY_BENCH_BATCH_TIMES=1
// prints the time of every step; TALLY_BENCH_ITERATIONS=n sets the
// iterations (3); TALLY_BENCH_COMEGO_LINES a smaller fill.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_comego_statement).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/ComeGoFill.h"
#include "bench/LedgerBenchSeed.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "framework/BookSnapshot.h"
#include "framework/QXDllExport.h"
#include "modules/contrareconcile/FinGLComeGoListRows.h"
#include "modules/contrareconcile/FinGLComeGoListSql.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QElapsedTimer>

#include <cstdio>
#include <string>

namespace {

struct Env : tallybench::ServerBench {
    Env()
    {
        fixture.GrantRight(2042);
        size = comegofill::Fill(*this);
        tallytest::AccountSetDb& db = fixture.server.Set(QStringLiteral("demo"));
        const QString acct = QStringLiteral(" FROM T0102010 WHERE AcctID = %1").arg(comegofill::Account);
        levelCode = db.Value(QStringLiteral("SELECT LevelCode") + acct).ToString();
        acctCode = db.Value(QStringLiteral("SELECT AcctCode") + acct).ToString();
        acctType = db.Value(QStringLiteral("SELECT AcctType") + acct).ToInt();
        direction = db.Value(QStringLiteral("SELECT DC") + acct).ToString();
    }
    comegofill::Size size;
    QString levelCode, acctCode, direction;
    int acctType = 0;
};

Env* shared = nullptr;

// The statement frame's record as the statement reads it.
std::unique_ptr<platform::ClientDataSet> Conditions()
{
    auto where = std::make_unique<platform::ClientDataSet>();
    auto& defs = where->GetFieldDefs();
    const QList<QPair<const char*, platform::Variant>> values = {
        {"BeginPeriodID", 1}, {"EndPeriodID", 24}, {"BeginAcctType", shared->acctType},
        {"ItemID", comegofill::BigSupplier}, {"BeginLevelCode", shared->levelCode}, {"BeginAcctCode", shared->acctCode},
        {"CurrCode", QStringLiteral("RMB")}, {"ItemType", QStringLiteral("S")}, {"DueTag", true},
        {"IsOffsetting", false}};
    for (const auto& [name, value] : values) {
        const platform::FieldType type = value.Type() == platform::VariantType::String ? platform::FieldType::WideString
                                         : value.Type() == platform::VariantType::Boolean ? platform::FieldType::Boolean
                                                                                          : platform::FieldType::Integer;
        defs.Add(QLatin1String(name), type, type == platform::FieldType::WideString ? 64 : 0);
    }
    where->CreateDataSet();
    where->Append();
    for (const auto& [name, value] : values)
        where->FieldByName(QLatin1String(name)).SetValue(value);
    where->Post();
    return where;
}

void Statement(benchmark::State& state)
{
    const auto where = Conditions();
    const bool times = !qEnvironmentVariableIsEmpty("TALLY_BENCH_BATCH_TIMES");
    const int rows = ledgerbench::TimeLoads(state, [&] {
        BookBatch::BatchRunner runner = ledgerbench::Runner();
        platform::ClientDataSet list, initBalance, periods;
        for (platform::ClientDataSet* ds : {&list, &initBalance, &periods})
            ds->SetRemoteServer(QXDllExport::ShellConnection);
        list.SetProviderName(QStringLiteral("QX_FinGLComeGoList"));
        list.SetCommandText(QStringLiteral("WHERE (%1) ORDER BY PeriodID, DocDate, DocTaxDate, DocEntry, ItNum")
                                .arg(ComeGoStatementSql::ListWhere(*where)));
        initBalance.SetProviderName(QStringLiteral("QX_FINAcctCBalance"));
        periods.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
        periods.SetCommandText(QStringLiteral("WHERE PeriodID >= 1 AND PeriodID <= 24 ORDER BY PeriodID"));
        QElapsedTimer t;
        t.start();
        bookbase::ReadSnapshot snapshot;
        list.Open();
        const qint64 readMs = t.restart();
        const ComeGoStatementRows::Opening opening = ComeGoStatementSql::FetchOpening(runner, initBalance, *where);
        periods.Open();
        const QList<ComeGoStatementRows::Period> range = ComeGoStatementRows::ReadPeriods(periods);
        snapshot.Commit();
        const qint64 openingMs = t.restart();
        ComeGoStatementRows::Book book;
        book.direction = shared->direction;
        book.currCode = QStringLiteral("RMB");
        book.showDaySum = true;
        ComeGoStatementRows::Apply(list, range, opening, book);
        if (times)
            std::fprintf(stderr, "  read: %.2f s, opening: %.2f s, rows: %.2f s\n", double(readMs) / 1000,
                         double(openingMs) / 1000, double(t.elapsed()) / 1000);
        return list.RecordCount();
    });
    state.counters["rows"] = rows;
    if (rows <= shared->size.bigSupplierLines)
        state.SkipWithError("the statement lacks its lines or added rows");
    state.SetItemsProcessed(state.iterations() * shared->size.bigSupplierLines);
}

void RawStatement(benchmark::State& state)
{
    const QByteArray sql =
        "SELECT H.ObjType, H.DocEntry, L.DocIt, H.PeriodID, P.No, P.PeriodName, H.DocDate, H.TaxDate, H.DocSNum, "
        "L.ItNum, L.ItExExplanation, L.ItCur, L.ExchRate, L.ItDebit, L.ItCredit, L.ItDebitFC, L.ItCreditFC, "
        "L.ItTotalFC, A.DC, "
        "SUM(COALESCE(L.ItDebit, 0) - COALESCE(L.ItCredit, 0)) OVER W AS Balance, "
        "SUM(COALESCE(L.ItDebitFC, 0) - COALESCE(L.ItCreditFC, 0)) OVER W AS BalanceFC "
        "FROM T0210120 L JOIN T0210100 H ON H.DocEntry = L.DocEntry JOIN T0102010 A ON A.AcctID = L.ItAcctID "
        "LEFT JOIN T0102000 P ON P.PeriodID = H.PeriodID "
        "WHERE L.ItAcctID = 1001 AND L.SupplierID = 1 AND H.PeriodID >= 1 AND H.PeriodID <= 24 "
        "AND H.DocStatus <> 'CA' AND L.ItCur = 'RMB' "
        "WINDOW W AS (ORDER BY H.PeriodID, H.DocDate, H.TaxDate, L.DocEntry, L.ItNum, L.DocIt "
        "ROWS UNBOUNDED PRECEDING) "
        "ORDER BY H.PeriodID, H.DocDate, H.TaxDate, L.DocEntry, L.ItNum, L.DocIt";
    tallybench::RawRead(state, sql, shared->pgInfo, shared->file, shared->size.bigSupplierLines);
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    const int iterations = tallybench::IterationsFromEnv();
    benchmark::RegisterBenchmark("Statement", Statement)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    benchmark::RegisterBenchmark("RawStatement", RawStatement)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    const std::string suffix = "/iterations:" + std::to_string(iterations);
    const int rc = tallybench::RunWithRatios(argc, argv, {{"Statement" + suffix, "RawStatement" + suffix}});
    shared = nullptr;
    return rc;
}
