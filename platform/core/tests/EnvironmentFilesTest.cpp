#include "platform/core/EnvironmentFiles.h"
#include "platform/core/FileAccess.h"
#include "platform/core/InstallLayout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

TEST(EnvironmentFiles, OnlyPlainLanguageNamesNameAFile)
{
    const struct {
        const char* name;
        bool plain;
    } cases[] = {{"CH", true},        {"en_US", true}, {"A234567890123456", true}, {"", false},
                 {"A2345678901234567", false}, {"../CH", false}, {"C H", false}, {"CH.db", false}};
    for (const auto& c : cases)
        EXPECT_EQ(EnvironmentFiles::IsLanguageName(QString::fromLatin1(c.name)), c.plain) << c.name;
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
    EXPECT_FALSE(EnvironmentFiles::CopyOnFirstUse(source, target));
    EXPECT_FALSE(QFile::exists(target));

    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("first");
    file.close();
    ASSERT_TRUE(EnvironmentFiles::CopyOnFirstUse(source, target));
    EXPECT_TRUE(IsOwnerOnly(target));
    EXPECT_TRUE(IsOwnerOnly(root.filePath(QStringLiteral("data/env"))));

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("second");
    file.close();
    ASSERT_TRUE(EnvironmentFiles::CopyOnFirstUse(source, target));
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("first"));
    EXPECT_EQ(QDir(root.filePath(QStringLiteral("data/env"))).entryList(QDir::Files).size(), 1);
}
