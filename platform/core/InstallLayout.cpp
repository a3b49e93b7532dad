/*
 * Works out the program's folders by probing the disk for sysdata, afresh on each call.
 * IsInstalled makes the choice, and the share, plug-in and writable folders follow from it; the
 * overloads without a parameter start from ProgramFolder(). That function honours an override
 * shared by the whole process and guarded by a mutex.
 */
#include "platform/core/InstallLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

// The relative folders of the installed layout, set by the install rules
// (cmake/Install.cmake) for this file.
#ifndef TALLY_BIN_TO_SHARE
#error "TALLY_BIN_TO_SHARE is set by the build"
#endif

namespace platform::InstallLayout {

namespace {

QString Relative(const QString& folder, const char* relative)
{
    return QDir::cleanPath(folder + u'/' + QString::fromUtf8(relative));
}

bool HasTemplates(const QString& folder)
{
    return QFileInfo(folder + QStringLiteral("/sysdata")).isDir();
}

QMutex programFolderMutex;
QString programFolderOverride;

} // namespace

QString ProgramFolder()
{
    {
        QMutexLocker lock(&programFolderMutex);
        if (!programFolderOverride.isEmpty())
            return programFolderOverride;
    }
    return QCoreApplication::applicationDirPath();
}

ProgramFolderScope::ProgramFolderScope(const QString& folder)
{
    QMutexLocker lock(&programFolderMutex);
    // Saving the previous value lets scopes nest, provided they end in reverse order of creation.
    // The override applies to all threads, and an empty folder suspends an outer one.
    m_previous = programFolderOverride;
    programFolderOverride = folder;
}

ProgramFolderScope::~ProgramFolderScope()
{
    QMutexLocker lock(&programFolderMutex);
    programFolderOverride = m_previous;
}

bool IsInstalled(const QString& programFolder)
{
    // A sysdata in the program folder wins over one in the share folder. When neither has one the
    // answer is false, and callers fall back to the program folder itself.
    return !programFolder.isEmpty() && !HasTemplates(programFolder) &&
           HasTemplates(Relative(programFolder, TALLY_BIN_TO_SHARE));
}

QString ShareFolder(const QString& programFolder)
{
    return IsInstalled(programFolder) ? Relative(programFolder, TALLY_BIN_TO_SHARE) : programFolder;
}

QString ShareFolder()
{
    return ShareFolder(ProgramFolder());
}

QString PluginFolder(const QString& programFolder)
{
    return IsInstalled(programFolder) ? Relative(programFolder, TALLY_BIN_TO_PLUGINS)
                                      : QDir(programFolder).filePath(QStringLiteral("Lib"));
}

QString WritableProgramFolder(const QString& programFolder)
{
    if (!IsInstalled(programFolder))
        return programFolder;
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/tally/client"));
}

QString WritableProgramFolder()
{
    return WritableProgramFolder(ProgramFolder());
}

QString ProgramFolderOfLibrary(const QString& libraryFolder)
{
    if (libraryFolder.isEmpty() || HasTemplates(libraryFolder))
        return libraryFolder;
    // The bin folder is only a candidate: unless it passes IsInstalled, the library's own folder
    // is returned unchanged.
    const QString bin = Relative(libraryFolder, TALLY_LIB_TO_BIN);
    return IsInstalled(bin) ? bin : libraryFolder;
}

} // namespace platform::InstallLayout
