#pragma once
// The start-up of benchmarks that run the server and its forms: settings
// and data folders of the run's own, so that nothing of the user's is read
// or written, and the application object with widgets offscreen.

#include <QApplication>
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

} // namespace tallybench
