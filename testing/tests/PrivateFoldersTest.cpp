// The test program's private folders (testing/PrivateFolders.h): this very
// program runs inside its root, and the sweep at a program's start removes
// only roots whose process has ended and whose lock is free.

#include "testing/PrivateFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

// The id of a process that has ended (a child made and reaped here).
pid_t EndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

int OpenLock(const QString& root, int flags)
{
    return ::open(QFile::encodeName(root + QStringLiteral("/.lock")).constData(), flags | O_RDWR | O_CLOEXEC, 0600);
}

TEST(PrivateFolders, TheProgramRunsInItsOwnRoot)
{
    const QString root = qEnvironmentVariable("TMPDIR");
    EXPECT_TRUE(QDir(root).dirName().startsWith(QStringLiteral("tally-test-%1-").arg(::getpid()))) << root.toStdString();
    EXPECT_EQ(QDir::tempPath(), root);
    QTemporaryDir made;
    EXPECT_TRUE(made.path().startsWith(root + u'/'));
    EXPECT_EQ(qEnvironmentVariable("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    // Its lock is held: a sweep from another program leaves the root.
    const int fd = OpenLock(root, 0);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

TEST(PrivateFolders, OnlyRootsOfEndedProgramsAreRemoved)
{
    QTemporaryDir folder;
    const QDir at(folder.path());
    const pid_t ended = EndedProcess();
    enum Lock { NoLock,
                FreeLock,
                HeldLock };
    struct Case {
        QString name;
        Lock lock;
        bool removed;
    };
    const Case cases[] = {
        {QStringLiteral("tally-test-%1-aB3xYz").arg(ended), NoLock, true},
        {QStringLiteral("tally-test-%1-cD4wVu").arg(ended), FreeLock, true},
        // Its pid gone, but its program running (another pid namespace).
        {QStringLiteral("tally-test-%1-eF5tSr").arg(ended), HeldLock, false},
        {QStringLiteral("tally-test-%1-aB3xYz").arg(::getppid()), NoLock, false}, // running: the parent
        {QStringLiteral("tally-test-%1-aB3xYz").arg(::getpid()), NoLock, false},  // this program
        {QStringLiteral("tally-test-%1-aB3xY").arg(ended), NoLock, false},        // not the root's name
        {QStringLiteral("salesoffers_gui_tests-%1-aB3xYz").arg(ended), NoLock, false},
        {QStringLiteral("tally-test-x%1-aB3xYz").arg(ended), NoLock, false},
    };
    std::vector<int> locks;
    for (const Case& c : cases) {
        ASSERT_TRUE(at.mkpath(c.name + QStringLiteral("/env/format")));
        QFile file(at.filePath(c.name + QStringLiteral("/env/format/1.itd")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        if (c.lock == NoLock)
            continue;
        const int fd = OpenLock(at.filePath(c.name), O_CREAT);
        ASSERT_GE(fd, 0);
        if (c.lock == HeldLock) {
            ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        }
        locks.push_back(fd);
    }
    tallytest::PrivateFolders::RemoveRootsOfEndedPrograms(folder.path());
    for (const Case& c : cases)
        EXPECT_EQ(at.exists(c.name), !c.removed) << c.name.toStdString();
    for (const int fd : locks)
        ::close(fd);
}

// A root made in a folder named by the caller (a bench's in memory) nests
// in the program's: it is TMPDIR while it lives, the ended program's root
// there is swept, and its end gives the outer root's folders back and
// removes it.
TEST(PrivateFolders, ARootInAnotherFolderNestsAndEnds)
{
    const QString outer = qEnvironmentVariable("TMPDIR");
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    QTemporaryDir folder;
    const QString stale = QStringLiteral("tally-test-%1-aB3xYz").arg(EndedProcess());
    ASSERT_TRUE(QDir(folder.path()).mkpath(stale));
    QString inner;
    {
        const tallytest::PrivateFolders nested(folder.path());
        inner = nested.Root();
        EXPECT_EQ(QDir(inner).absolutePath(), QDir(folder.path()).filePath(QDir(inner).dirName()));
        EXPECT_EQ(qEnvironmentVariable("TMPDIR"), inner);
        EXPECT_EQ(qEnvironmentVariable("XDG_DATA_HOME"), inner + QStringLiteral("/data"));
        EXPECT_FALSE(QDir(folder.path()).exists(stale));
        QTemporaryDir made;
        EXPECT_TRUE(made.path().startsWith(inner + u'/'));
        made.setAutoRemove(false); // left for the root's end to remove
    }
    EXPECT_FALSE(inner.isEmpty());
    EXPECT_FALSE(QDir(inner).exists());
    EXPECT_EQ(qEnvironmentVariable("TMPDIR"), outer);
    EXPECT_EQ(qEnvironmentVariable("XDG_DATA_HOME"), data);
}

} // namespace
