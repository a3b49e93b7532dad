// The private root of a bench run (testing/PrivateFolders.h), made before
// main and removed after it: tally_bench links this file into every bench.
// TMPDIR, TALLY_CONFIG_DIR (unless the caller set it) and XDG_DATA_HOME are
// inside it, so every QTemporaryDir of a bench (its account set, its
// bench_*-XXXXXX folders) and of its child programs lands there. A run
// killed before its end runs no destructor; the next bench or test program
// to start removes its root (pid gone, lock free), in the system's
// temporary folder and in /dev/shm (AccountSetInMemory's root).

#include "testing/PrivateFolders.h"

#include <QDir>
#include <QFileInfo>

namespace tallybench {

bool TmpDirFromCaller(); // bench/BenchApp.h

namespace {

struct RunFolders {
    RunFolders()
    {
        if (QFileInfo(QStringLiteral("/dev/shm")).isDir())
            tallytest::PrivateFolders::RemoveRootsOfEndedPrograms(QStringLiteral("/dev/shm"));
    }
    const bool callerTmp = !qEnvironmentVariableIsEmpty("TMPDIR");
    const tallytest::PrivateFolders root;
};

// Made before the other static objects of the program (the bench's own
// files may hold some) and so removed after them.
RunFolders runFolders __attribute__((init_priority(200)));

} // namespace

bool TmpDirFromCaller() { return runFolders.callerTmp; }

} // namespace tallybench
