#pragma once
// The start-up of benchmarks that run the server and its forms: settings
// and data folders of the run's own, so that nothing of the user's is read
// or written, and the application object with widgets offscreen.

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtGlobal>

#include <algorithm>

namespace tallybench {

// TALLY_CONFIG_DIR and XDG_DATA_HOME name folders made for the run and
// removed after it.
struct PrivateFolders {
    PrivateFolders()
    {
        qputenv("TALLY_CONFIG_DIR", config.path().toUtf8());
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    }
    QTemporaryDir config, dataHome;
};

// The private folders, then a QApplication on the offscreen platform; it
// lives for the whole of main.
struct OffscreenApp {
    OffscreenApp(int& argc, char** argv) : app(argc, argv) {}
    PrivateFolders folders;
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

// The account set lies in memory (/dev/shm, unless TMPDIR names a folder):
// a commit of SQLite waits for the disk's flush of its log (synchronous
// FULL), on this machine's disk several milliseconds, which is the disk's
// time, not the save's; the PostgreSQL cluster of scripts/pg-cluster runs
// without flushes (fsync off) for the same reason. Call before the
// fixture makes its folders.
inline void AccountSetInMemory()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    if (qEnvironmentVariableIsEmpty("TMPDIR") && shm.isDir() && shm.isWritable())
        qputenv("TMPDIR", "/dev/shm");
}

} // namespace tallybench
