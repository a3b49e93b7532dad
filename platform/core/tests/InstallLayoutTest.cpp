#include "platform/core/InstallLayout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

QString Clean(const QString& path)
{
    return QDir::cleanPath(path);
}

void MakeFolder(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
}

} // namespace

// The build tree: templates beside the program, everything in one folder.
TEST(InstallLayout, TheBuildTreeKeepsEverythingBesideTheProgram)
{
    QTemporaryDir root;
    const QString bin = root.filePath(QStringLiteral("bin"));
    MakeFolder(bin + QStringLiteral("/sysdata"));
    // A share folder where the installed one would be changes nothing.
    MakeFolder(Clean(bin + QStringLiteral("/" TALLY_BIN_TO_SHARE "/sysdata")));

    EXPECT_FALSE(InstallLayout::IsInstalled(bin));
    EXPECT_EQ(InstallLayout::ShareFolder(bin), bin);
    EXPECT_EQ(InstallLayout::PluginFolder(bin), bin + QStringLiteral("/Lib"));
    EXPECT_EQ(InstallLayout::WritableProgramFolder(bin), bin);
    EXPECT_EQ(InstallLayout::ProgramFolderOfLibrary(bin), bin);
    // The test program runs in the build tree.
    EXPECT_FALSE(InstallLayout::IsInstalled(InstallLayout::ProgramFolder()));
    EXPECT_EQ(InstallLayout::ShareFolder(), InstallLayout::ProgramFolder());
}

// Installed: bin/, share/tally, lib/tally/Lib and the library folder apart.
TEST(InstallLayout, AnInstalledProgramFindsItsFoldersFromItsOwn)
{
    QTemporaryDir root;
    const QString bin = root.filePath(QStringLiteral("usr/bin"));
    const QString share = Clean(bin + QStringLiteral("/" TALLY_BIN_TO_SHARE));
    const QString libraries = Clean(bin + QStringLiteral("/" TALLY_BIN_TO_LIB));
    MakeFolder(bin);
    MakeFolder(libraries);
    // Without the templates in share/ the folder is not an installed one.
    EXPECT_FALSE(InstallLayout::IsInstalled(bin));
    EXPECT_EQ(InstallLayout::ProgramFolderOfLibrary(libraries), libraries);

    MakeFolder(share + QStringLiteral("/sysdata"));
    EXPECT_TRUE(InstallLayout::IsInstalled(bin));
    EXPECT_EQ(InstallLayout::ShareFolder(bin), root.filePath(QStringLiteral("usr/share/tally")));
    EXPECT_EQ(InstallLayout::PluginFolder(bin), Clean(bin + QStringLiteral("/" TALLY_BIN_TO_PLUGINS)));
    EXPECT_TRUE(InstallLayout::PluginFolder(bin).endsWith(QStringLiteral("/lib/tally/Lib")));
    EXPECT_EQ(InstallLayout::ProgramFolderOfLibrary(libraries), bin);

    // Writes go to the user's data folder, never under the prefix.
    QTemporaryDir data;
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    EXPECT_EQ(InstallLayout::WritableProgramFolder(bin), data.filePath(QStringLiteral("tally/client")));
    if (before.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", before);
}
