#pragma once
// What the approval benches of server/routines/StockIssue share: one
// approval per iteration in a transaction rolled back afterwards, and the
// three ratios of such a bench (the hook against the raw statements, the
// raw statements' savepoint floor, the hook against that floor).

#include "bench/BenchRatio.h"
#include "platform/sql/Connection.h"
#include "server/routines/StockIssue.h"

#include <QString>

namespace tallybench {

// StockIssue::TakeOutOnApproval of the bill under quantity control, timed;
// a refusal ends the benchmark with its text.
inline void ApprovalLoop(benchmark::State& state, platform::sql::Connection& connection, int objectType, int docEntry)
{
    for (auto _ : state) {
        connection.BeginTrans();
        QString errorText;
        StockIssue::TakeOutOnApproval(connection, objectType, docEntry, true, errorText);
        if (!errorText.isEmpty())
            state.SkipWithError(errorText.toStdString().c_str());
        state.PauseTiming();
        connection.RollbackTrans();
        state.ResumeTiming();
    }
}

// The raw side's loop: per iteration a transaction (with `savepoint`, the
// work under one savepoint, as the hook runs), statement savepoints off
// while `work` runs, rolled back untimed.
template <class Work>
void RawLoop(benchmark::State& state, platform::sql::Connection& c, bool savepoint, Work&& work)
{
    const QString name = QStringLiteral("raw_work");
    for (auto _ : state) {
        c.BeginTrans();
        if (savepoint)
            c.Savepoint(name);
        c.SetStatementSavepoints(false);
        work();
        c.SetStatementSavepoints(true);
        if (savepoint)
            c.ReleaseSavepoint(name);
        state.PauseTiming();
        c.RollbackTrans();
        state.ResumeTiming();
    }
}

// Runs a prepared statement bound to `values` once: the rows it changed.
inline qint64 ExecuteOnce(platform::sql::Statement& st, const QList<platform::Variant>& values)
{
    st.BindAll(values);
    const qint64 rows = st.Execute();
    st.Reset();
    return rows;
}

// main's ratios of BM_ApprovalHook, BM_RawUpdates and BM_RawUpdatesInSavepoint.
inline int RunApprovalRatios(int argc, char** argv)
{
    return RunWithRatios(argc, argv, {{"BM_ApprovalHook", "BM_RawUpdates"},
                                      {"BM_RawUpdatesInSavepoint", "BM_RawUpdates"},
                                      {"BM_ApprovalHook", "BM_RawUpdatesInSavepoint"}});
}

} // namespace tallybench
