#include "platform/sql/PgPipeline.h"

#include <utility>

namespace platform::sql::pg {

namespace {

constexpr char SavepointText[] = "SAVEPOINT tally_statement";
constexpr char ReleaseText[] = "RELEASE SAVEPOINT tally_statement";

bool SendPlain(PGconn* conn, const char* text)
{
    return PQsendQueryParams(conn, text, 0, nullptr, nullptr, nullptr, nullptr, 0) != 0;
}

// Reads one command's results up to the null that ends them into results;
// false when the connection broke first. last: the status of the last
// result.
bool ReadCommand(PGconn* conn, std::vector<PGresult*>& results, ExecStatusType& last)
{
    last = PGRES_FATAL_ERROR;
    for (;;) {
        PGresult* r = PQgetResult(conn);
        if (!r)
            // A command answers something before its null; a null at once
            // means the connection failed.
            return !results.empty();
        last = PQresultStatus(r);
        results.push_back(r);
    }
}

void Clear(std::vector<PGresult*>& results)
{
    for (PGresult* r : results)
        PQclear(r);
    results.clear();
}

// Reads what is left up to the sync's result.
bool ReadToSync(PGconn* conn)
{
    for (int idle = 0; idle < 3 && PQstatus(conn) == CONNECTION_OK;) {
        PGresult* r = PQgetResult(conn);
        if (!r) {
            ++idle;
            continue;
        }
        idle = 0;
        const bool end = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
        if (end)
            return true;
    }
    return false;
}

void LeavePipeline(PGconn* conn)
{
    for (int tries = 0; !PQexitPipelineMode(conn) && tries < 3; ++tries)
        PQclear(PQgetResult(conn));
}

} // namespace

bool RunPipeline(PGconn* conn, const QList<QByteArray>& prefix, std::vector<PipelineRun>& runs,
                 PipelineSavepoints mode, PipelineOutcome& outcome, bool syncEach)
{
    if (syncEach || runs.empty())
        mode = PipelineSavepoints::None;
    const bool savepoints = mode == PipelineSavepoints::EachRun;
    const bool around = mode == PipelineSavepoints::AllRuns;
    outcome = PipelineOutcome();
    outcome.failedAt = qsizetype(runs.size());
    if (!PQenterPipelineMode(conn))
        return false;
    bool sent = true;
    for (qsizetype i = 0; sent && i < prefix.size(); ++i)
        sent = SendPlain(conn, prefix[i].constData());
    if (sent && around)
        sent = SendPlain(conn, SavepointText);
    for (size_t i = 0; sent && i < runs.size(); ++i) {
        PipelineRun& run = runs[i];
        const int n = int(run.values.size());
        if (!run.before.isEmpty())
            sent = SendPlain(conn, run.before.constData());
        if (sent && savepoints)
            sent = SendPlain(conn, SavepointText);
        if (sent && run.prepare)
            sent = PQsendPrepare(conn, run.name.constData(), run.sql.constData(), n, run.types.data()) != 0;
        if (sent)
            sent = run.name.isEmpty()
                       ? PQsendQueryParams(conn, run.sql.constData(), n, run.types.data(), run.values.data(),
                                           run.lengths.data(), run.formats.data(), 0) != 0
                       : PQsendQueryPrepared(conn, run.name.constData(), n, run.values.data(), run.lengths.data(),
                                             run.formats.data(), 0) != 0;
        if (sent && savepoints)
            sent = SendPlain(conn, ReleaseText);
        if (sent && syncEach && i + 1 < runs.size())
            sent = PQpipelineSync(conn) != 0;
    }
    if (sent && around)
        sent = SendPlain(conn, ReleaseText);
    if (sent)
        sent = PQpipelineSync(conn) != 0;
    if (!sent) {
        outcome.transportError = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        // Whatever went out before the failure is read off and dropped.
        PQpipelineSync(conn);
        ReadToSync(conn);
        LeavePipeline(conn);
        return true;
    }
    bool ok = true;
    bool aborted = false;   // a command failed: the server skips the rest
    ExecStatusType last = PGRES_EMPTY_QUERY;
    std::vector<PGresult*> results;
    for (qsizetype i = 0; ok && i < prefix.size(); ++i) {
        ok = ReadCommand(conn, results, last);
        if (ok && last == PGRES_COMMAND_OK && !aborted) {
            ++outcome.prefixDone;
        } else if (ok && !aborted) {
            outcome.prefixError = QString::fromUtf8(PQresultErrorMessage(results.back())).trimmed();
            aborted = true;
        }
        Clear(results);
    }
    // A command of run i that fails (its savepoint, its prepare or itself)
    // is that run's failure; the results of its other commands are dropped.
    const auto take = [&](PipelineRun& run, size_t i, bool statement) {
        if (!ok || aborted) {
            Clear(results);
            return;
        }
        const bool done =
            last == PGRES_COMMAND_OK || (statement && (last == PGRES_TUPLES_OK || last == PGRES_EMPTY_QUERY));
        if (!done) {
            run.results = std::exchange(results, {});
            run.failed = true;
            aborted = true;
            if (outcome.failedAt == qsizetype(runs.size()))
                outcome.failedAt = qsizetype(i);
        } else if (statement) {
            run.results = std::exchange(results, {});
        } else {
            Clear(results);
        }
    };
    if (ok && around) {
        // The savepoint's failure is the first run's.
        ok = ReadCommand(conn, results, last);
        take(runs[0], 0, false);
    }
    for (size_t i = 0; ok && i < runs.size(); ++i) {
        PipelineRun& run = runs[i];
        if (!run.before.isEmpty()) {
            ok = ReadCommand(conn, results, last);
            take(run, i, false);
        }
        if (ok && savepoints) {
            ok = ReadCommand(conn, results, last);
            take(run, i, false);
        }
        if (ok && run.prepare) {
            const bool before = aborted;
            ok = ReadCommand(conn, results, last);
            take(run, i, false);
            run.prepareFailed = !before && aborted;
            run.prepared = !aborted;
        }
        if (ok) {
            // Whole results: every row is held until it is read anyway, and
            // one result for all rows costs less than one a row.
            ok = ReadCommand(conn, results, last);
            take(run, i, true);
        }
        if (ok && savepoints) {
            ok = ReadCommand(conn, results, last);
            Clear(results);   // a failed release follows a failed run
        }
        if (ok && syncEach && i + 1 < runs.size()) {
            // The next run is a transaction of its own again.
            ok = ReadToSync(conn);
            aborted = false;
        }
    }
    if (ok && around) {
        ok = ReadCommand(conn, results, last);
        Clear(results);   // a failed release follows a failed run
    }
    Clear(results);
    if (ok)
        ok = ReadToSync(conn);
    if (!ok)
        outcome.transportError = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    LeavePipeline(conn);
    return true;
}

} // namespace platform::sql::pg
