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
        list.SetCommandText(QStringLiteral("WHERE (%1) ORDER BY PeriodID, DocDate, DocTaxDate, DocEntry, ItNum, RowID")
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

// A breakdown without a goal: the statement's read as one SELECT of the
// provider's columns, joins and condition (the account subtree by level
// code, the item by its id), so that the read's time on the server can be
// told from the time of the packet and the dataset.
void RawProviderShape(benchmark::State& state)
{
    // The LIKE as the server writes it for each backend.
    const QByteArray like = tallybench::OnPostgres()
                                ? "rtrim(CAST(AcctLevelCode AS text), ' ') COLLATE \"und-x-icu\" ILIKE '1.001.01.%' ESCAPE ''"
                                : "AcctLevelCode LIKE '1.001.01.%'";
    const QByteArray sql =
        "SELECT * FROM (SELECT CAST(CAST(TB.DocEntry AS varchar(12)) || '.' || CAST(TB.DocIt AS varchar(12)) AS "
        "varchar(40)) AS RowID, TD.ObjType, TD.DocEntry, TD.BaseType, TD.BaseEntry, TD.PeriodID, "
        "TP.No AS PeriodNo, TP.PeriodName, TD.DocDate, TD.TaxDate AS DocTaxDate, TD.DocSNum, TB.ItNum, "
        "TB.ItExExplanation, TB.ItDesc, TB.ItCur, TB.ExchRate, TB.ItDebit, TB.ItCredit, TB.ItDebitFC, TB.ItCreditFC, "
        "TB.ItTotalFC, TA.DC AS AcctDC, CAST(NULL AS numeric(19,6)) AS ItBalance, CAST(NULL AS numeric(19,6)) AS "
        "ItBalanceFC, COALESCE(CU.DeciDigit, TB.DeciDigit) AS DeciDigit, COALESCE(CU.FormatStr, TB.FormatStr) AS "
        "FormatStr, TA.AcctCode AS ItAcctCode, TD.DocStatus, TD.AutoTag, TD.DueTag, TA.AcctType, TA.LevelCode AS "
        "AcctLevelCode, TB.SupplierID, TB.CustomerID, TB.DeptID, TB.EmpID, TB.PartID, TB.WHCode, TB.OGCode, "
        "TB.SOCode, TB.POCode, TB.Project FROM T0210120 TB JOIN T0102010 TA ON TA.AcctID = TB.ItAcctID "
        "JOIN T0210100 TD ON TD.DocEntry = TB.DocEntry LEFT JOIN T0102000 TP ON TP.PeriodID = TD.PeriodID "
        "LEFT JOIN T0100035 CU ON CU.CurrCode = TB.ItCur WHERE COALESCE(TD.DocStatus, '') <> 'CA') X "
        "WHERE PeriodID >= 1 AND PeriodID <= 24 AND AcctType = 1 AND " + like +
        " AND ItCur = 'RMB' AND (COALESCE(DocStatus, '') <> 'CG' OR AutoTag = 'Y') AND SupplierID = 1 "
        "ORDER BY PeriodID, DocDate, DocTaxDate, DocEntry, ItNum, RowID";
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
    benchmark::RegisterBenchmark("RawProviderShape", RawProviderShape)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    const std::string suffix = "/iterations:" + std::to_string(iterations);
    const int rc = tallybench::RunWithRatios(argc, argv, {{"Statement" + suffix, "RawStatement" + suffix}, {"RawProviderShape" + suffix, "RawStatement" + suffix}});
    shared = nullptr;
    return rc;
}
