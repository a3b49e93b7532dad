#pragma once
// Statements of one PostgreSQL transaction sent to the server in one
// pipeline: every statement (under its savepoint when statements have one)
// and one sync go out in one write, and the results come back in order.
// The server skips what follows a failing statement up to the sync; the
// caller undoes that statement's savepoint and sends the rest again.

#include <QByteArray>
#include <QList>
#include <QString>

#include <libpq-fe.h>

#include <vector>

namespace platform::sql::pg {

// How the runs of a pipeline inside a transaction are undone on failure.
enum class PipelineSavepoints {
    None,      // not at all: a failing run aborts the transaction
    EachRun,   // "SAVEPOINT tally_statement" before each run, its release after
    AllRuns,   // one such savepoint before the first run, its release after the last
};

// One statement's run in the pipeline.
struct PipelineRun {
    // A command without parameters sent just before the run (before its
    // savepoint); its failure is the run's. Empty: none.
    QByteArray before;
    QByteArray sql;        // the text (for an unnamed run and for prepare)
    QByteArray name;       // run the prepared form of this name; empty: unnamed
    bool prepare = false;  // prepare name from sql first, in the same pipeline
    // Parameters as PQsendQueryParams takes them; the values stay valid
    // until RunPipeline returns.
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    std::vector<Oid> types;
    // Filled by RunPipeline: the statement's results in order, its last
    // result (TUPLES_OK with all its rows, COMMAND_OK, or the error of its
    // prepare or its run: a statement that fails after some rows gives its
    // error alone). Owned by the caller.
    std::vector<PGresult*> results;
    bool failed = false;          // the last result is an error
    bool prepareFailed = false;   // the error is the prepare's (nothing was prepared)
    bool prepared = false;        // the prepare ran (the server keeps the form, also past a roll-back)
};

struct PipelineOutcome {
    // The first run that failed (its results end with the error), or the
    // number of runs; the runs after it were skipped by the server and
    // have no results.
    qsizetype failedAt = 0;
    // How many of the commands before the runs succeeded.
    qsizetype prefixDone = 0;
    QString prefixError;   // the failing prefix command's error
    // Set when the pipeline could not be sent or read (the connection
    // failed); nothing else is then reliable.
    QString transportError;
};

// Sends the prefix commands (no parameters: the session's waiting
// savepoint commands and time-out), then each run under the savepoints
// asked for, and one sync; reads every result back and leaves pipeline
// mode. false (nothing sent) when the connection cannot enter pipeline
// mode. With AllRuns a failing run leaves the transaction failed inside
// the savepoint (the caller rolls it back: the runs before it are undone
// too). syncEach (outside a transaction, without savepoints): a sync after
// each run instead, so that each run is a transaction of its own and a
// failing one stops nothing after it; failedAt is then the first of the
// runs that failed (each run's failed tells which).
bool RunPipeline(PGconn* conn, const QList<QByteArray>& prefix, std::vector<PipelineRun>& runs,
                 PipelineSavepoints savepoints, PipelineOutcome& outcome, bool syncEach = false);

} // namespace platform::sql::pg
