// The test program's private folders (testing/PrivateFolders.h): this very
// program runs inside its root, and the sweep at a program's start removes
// only roots whose process has ended.

#include "testing/PrivateFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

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

TEST(PrivateFolders, TheProgramRunsInItsOwnRoot)
{
    const QString root = qEnvironmentVariable("TMPDIR");
    EXPECT_TRUE(QDir(root).dirName().startsWith(QStringLiteral("tally-test-%1-").arg(::getpid()))) << root.toStdString();
    EXPECT_EQ(QDir::tempPath(), root);
    QTemporaryDir made;
    EXPECT_TRUE(made.path().startsWith(root + u'/'));
    EXPECT_EQ(qEnvironmentVariable("XDG_DATA_HOME"), root + QStringLiteral("/data"));
}

TEST(PrivateFolders, OnlyRootsOfEndedProgramsAreRemoved)
{
    QTemporaryDir folder;
    const QDir at(folder.path());
    const pid_t ended = EndedProcess();
    struct Case {
        QString name;
        bool removed;
    };
    const Case cases[] = {
        {QStringLiteral("tally-test-%1-aB3xYz").arg(ended), true},
        {QStringLiteral("tally-test-%1-aB3xYz").arg(::getppid()), false}, // running: the parent
        {QStringLiteral("tally-test-%1-aB3xYz").arg(::getpid()), false},  // this program
        {QStringLiteral("tally-test-%1-aB3xY").arg(ended), false},        // not the root's name
        {QStringLiteral("salesoffers_gui_tests-%1-aB3xYz").arg(ended), false},
        {QStringLiteral("tally-test-x%1-aB3xYz").arg(ended), false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(at.mkpath(c.name + QStringLiteral("/env/format")));
        QFile file(at.filePath(c.name + QStringLiteral("/env/format/1.itd")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    tallytest::PrivateFolders::RemoveRootsOfEndedPrograms(folder.path());
    for (const Case& c : cases)
        EXPECT_EQ(at.exists(c.name), !c.removed) << c.name.toStdString();
}

} // namespace
