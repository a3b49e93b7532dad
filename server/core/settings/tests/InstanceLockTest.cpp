/*
 * Checks that one lock file per folder lets a single holder through, on real files in temporary
 * folders. A second lock object on the same folder stands in for a second server, and a lock file
 * rewritten with a dead process id stands in for a crashed one. File age must not decide; whether
 * the owner is alive must.
 */
#include "server/core/settings/InstanceLock.h"

#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The id of a process that has ended.
qint64 DeadPid()
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    // Reaps the child. Until then it stays a zombie whose id still exists, and a liveness check
    // would find it.
    waitpid(pid, nullptr, 0);
    return pid;
}

} // namespace

TEST(InstanceLock, ASecondInstanceIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir dir;
    InstanceLock first(dir.path());
    ASSERT_TRUE(first.TryAcquire());
    EXPECT_TRUE(QFile::exists(first.FilePath()));
    EXPECT_TRUE(first.FilePath().endsWith(u"295AB05B-02E5-49C7-AFA1-F4D7685F46C9.lock"));

    // A server runs for days: an old lock of a live process still holds.
    {
        QFile file(first.FilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
    }
    InstanceLock second(dir.path());
    EXPECT_FALSE(second.TryAcquire());
    EXPECT_FALSE(second.Held());

    first.Release();
    EXPECT_TRUE(second.TryAcquire());
}

TEST(InstanceLock, TheLockOfAnEndedProcessIsTakenOver)
{
    QTemporaryDir dir;
    QByteArray contents;
    {
        InstanceLock probe(dir.path());
        ASSERT_TRUE(probe.TryAcquire());
        QFile file(probe.FilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        contents = file.readAll();
    }
    // The same lock as written by a process that is gone.
    const qsizetype lineEnd = contents.indexOf('\n');
    ASSERT_GT(lineEnd, 0);
    // mid(lineEnd) keeps the newline and what follows, so only the process id in the first line
    // changes: "4711\nrest" becomes "<dead id>\nrest".
    contents = QByteArray::number(DeadPid()) + contents.mid(lineEnd);
    InstanceLock lock(dir.path());
    {
        QFile file(lock.FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    EXPECT_TRUE(lock.TryAcquire());
}

TEST(InstanceLock, AMissingFolderIsCreated)
{
    QTemporaryDir dir;
    InstanceLock lock(dir.filePath(QStringLiteral("a/b")));
    EXPECT_TRUE(lock.TryAcquire());
}
