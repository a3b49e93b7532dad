/*
 * Checks how the environment database of a language gets its name, its template folder and its
 * first copy. A language name becomes part of a file name, so the name check comes first; the copy
 * then takes a template to a target whose folders may not exist yet. The file tests work in
 * temporary folders of their own. The last one runs eight threads against one target to show that
 * a finished file is not replaced.
 */
#include "platform/core/EnvironmentFiles.h"
#include "platform/core/FileAccess.h"
#include "platform/core/InstallLayout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

using namespace platform;

TEST(EnvironmentFiles, OnlyPlainLanguageNamesNameAFile)
{
    // The longest accepted name has 16 characters and the next row has 17. A separator, a blank or
    // a dot is refused: since the name is placed inside a path, "../CH" would otherwise point
    // outside the folder.
    const struct {
        const char* name;
        bool plain;
    } cases[] = {{"CH", true},        {"en_US", true}, {"A234567890123456", true}, {"", false},
                 {"A2345678901234567", false}, {"../CH", false}, {"C H", false}, {"CH.db", false}};
    for (const auto& c : cases)
        EXPECT_EQ(EnvironmentFiles::IsLanguageName(QString::fromLatin1(c.name)), c.plain) << c.name;
    // Checked apart from the table, whose texts are read as Latin-1.
    EXPECT_FALSE(EnvironmentFiles::IsLanguageName(QStringLiteral("中文")));
    EXPECT_EQ(EnvironmentFiles::EnvironmentDatabasePath(QStringLiteral("/data"), QStringLiteral("CH")),
              QStringLiteral("/data/env/verize_CH.db"));
}

TEST(EnvironmentFiles, TheTemplateFolderFollowsTheProgramFolderScope)
{
    QTemporaryDir root;
    const QString bin = root.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin + QStringLiteral("/sysdata")));
    {
        // The scope redirects the program folder while it lives; the inner block ends it, so the
        // check after the block sees the earlier folder again.
        InstallLayout::ProgramFolderScope scope(bin);
        EXPECT_EQ(EnvironmentFiles::TemplateFolder(), bin + QStringLiteral("/sysdata"));
    }
    EXPECT_NE(EnvironmentFiles::TemplateFolder(), bin + QStringLiteral("/sysdata"));
}

// The copy is made once, owner-only, and never replaces what is there.
TEST(EnvironmentFiles, CopyOnFirstUseCopiesOnceAndOwnerOnly)
{
    QTemporaryDir root;
    const QString source = root.filePath(QStringLiteral("template.db"));
    const QString target = root.filePath(QStringLiteral("data/env/verize_CH.db"));
    // Without a template the call reports false and leaves no empty target behind.
    EXPECT_FALSE(EnvironmentFiles::CopyOnFirstUse(source, target));
    EXPECT_FALSE(QFile::exists(target));

    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("first");
    file.close();
    // The folders data/env do not exist yet, so the call has to create them, with owner-only
    // access as well.
    ASSERT_TRUE(EnvironmentFiles::CopyOnFirstUse(source, target));
    EXPECT_TRUE(IsOwnerOnly(target));
    EXPECT_TRUE(IsOwnerOnly(root.filePath(QStringLiteral("data/env"))));

    // The template now differs from the copy. The second call still returns true, because true
    // means that the target is there, not that it was just written.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("second");
    file.close();
    ASSERT_TRUE(EnvironmentFiles::CopyOnFirstUse(source, target));
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("first"));
    // One entry means that no temporary file stays beside the copy.
    EXPECT_EQ(QDir(root.filePath(QStringLiteral("data/env"))).entryList(QDir::Files).size(), 1);
}

// Sessions copying at once all end on one file that none rewrites after
// another put it there: what a session writes into the file right after
// its copy (as the first session switches its journal) is still there when
// all are done.
TEST(EnvironmentFiles, SessionsCopyingAtOnceNeverRewriteTheFile)
{
    QTemporaryDir root;
    const QString source = root.filePath(QStringLiteral("template.db"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray content(1 << 20, 'x');
    file.write(content);
    file.close();
    constexpr int sessions = 8;
    for (int round = 0; round < 10; ++round) {
        // Each round has a fresh folder, so the sessions also race to create it.
        const QString target = root.filePath(QStringLiteral("data%1/env/verize_CH.db").arg(round));
        std::atomic<int> ready{0};
        bool copied[sessions] = {};
        std::vector<std::unique_ptr<QThread>> threads;
        for (int i = 0; i < sessions; ++i)
            threads.emplace_back(QThread::create([&, i] {
                // A start gate: every thread counts itself and spins until all eight have arrived,
                // so the copies begin close together. The index is captured by value because the
                // loop variable moves on.
                ready.fetch_add(1);
                while (ready.load() < sessions) {
                }
                copied[i] = EnvironmentFiles::CopyOnFirstUse(source, target);
                QFile own(target);
                // Append mode puts each byte at the current end, so the sessions do not write over
                // one another.
                if (own.open(QIODevice::ReadWrite | QIODevice::Append))
                    own.write(QByteArray(1, char('a' + i)));
            }));
        for (auto& t : threads)
            t->start();
        // The threads use locals of this round by reference, so all must finish before the round
        // ends or its results are read.
        for (auto& t : threads)
            t->wait();
        QFile copy(target);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        const QByteArray stored = copy.readAll();
        // 1048576 template bytes plus 8 letters. A copy put in place late would wipe out letters
        // already written and leave the file shorter.
        EXPECT_EQ(stored.size(), content.size() + sessions) << round;
        EXPECT_TRUE(stored.startsWith(content)) << round;
        for (int i = 0; i < sessions; ++i) {
            EXPECT_TRUE(copied[i]) << round << "/" << i;
            // The order of the letters depends on scheduling, so only their presence is checked.
            EXPECT_TRUE(stored.mid(content.size()).contains(char('a' + i))) << round << "/" << i;
        }
        EXPECT_EQ(QDir(root.filePath(QStringLiteral("data%1/env").arg(round))).entryList(QDir::Files).size(), 1);
    }
}
