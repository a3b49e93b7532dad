#pragma once
// The start-up of benchmarks that run the server and its forms: the
// application object with widgets offscreen, the account set in memory.
// Every bench runs inside a private root of its own (BenchFolders.cpp):
// settings, data and temporary folders, so that nothing of the user's is
// read or written and a killed run's folders are swept by the next run.

#include "testing/PrivateFolders.h"

#include <QApplication>
#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>

namespace tallybench {

// Whether the caller named TMPDIR before the run's root replaced it
// (BenchFolders.cpp, linked into every bench by tally_bench).
bool TmpDirFromCaller();

// A QApplication on the offscreen platform; it lives for the whole of main.
struct OffscreenApp {
    OffscreenApp(int& argc, char** argv) : app(argc, argv) {}
    struct Offscreen {
        Offscreen() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
    } offscreen;
    QApplication app;
};

// The iterations of a benchmark: TALLY_BENCH_ITERATIONS (at least 1), else
// fallback.
inline int IterationsFromEnv(int fallback = 3)
{
    return qEnvironmentVariableIsEmpty("TALLY_BENCH_ITERATIONS")
               ? fallback
               : std::max(1, qEnvironmentVariableIntValue("TALLY_BENCH_ITERATIONS"));
}

// The account set lies in memory (/dev/shm, unless the caller's TMPDIR
// names a folder): a commit of SQLite waits for the disk's flush of its log
// (synchronous FULL), on this machine's disk several milliseconds, which is
// the disk's time, not the save's; the PostgreSQL cluster of
// scripts/pg-cluster runs without flushes (fsync off) for the same reason.
// A second private root, in /dev/shm, becomes TMPDIR: removed at the end
// before the run's root, and swept as that one is when a run was killed.
// Call before the fixture makes its folders.
inline void AccountSetInMemory()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    if (TmpDirFromCaller() || !shm.isDir() || !shm.isWritable())
        return;
    static const tallytest::PrivateFolders inMemory(shm.filePath());
}

} // namespace tallybench
