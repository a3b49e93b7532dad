#pragma once
// Where the programs find their read-only files and their plug-ins, in the
// build tree and in the installed layout.
//
// Build tree: everything lies in one folder, build/<preset>/bin: the
// programs, the shared libraries, the templates (sysdata/), the initial
// data, the licence, the column templates (env/format/) and the plug-ins
// (Lib/). Installed (cmake --install, the Debian packages): the programs in
// <prefix>/bin, the read-only files in <prefix>/share/tally, the plug-ins
// in <prefix>/lib/tally/Lib, the shared libraries in the architecture's
// library folder, <prefix>/lib/<triplet>/tally. A program folder counts as
// installed when it has no sysdata/ of its own and the share folder beside
// it (relative to it as the install rules put it) has one.
//
// Nothing under the prefix is written at run time: where a program writes
// into what stands for its program folder (the client's data folder when
// no setting names one), an installed program writes into
// $XDG_DATA_HOME/tally/client instead.

#include <QString>

namespace platform::InstallLayout {

// The running program's folder (QCoreApplication::applicationDirPath()),
// or the one set with ProgramFolderScope while it lives: a library that lies
// beside the server but runs in another program (setupaid in the installer)
// sets its own.
QString ProgramFolder();
class ProgramFolderScope {
public:
    explicit ProgramFolderScope(const QString& folder);
    ~ProgramFolderScope();
    ProgramFolderScope(const ProgramFolderScope&) = delete;
    ProgramFolderScope& operator=(const ProgramFolderScope&) = delete;

private:
    QString m_previous;
};

// True when programFolder is an installed bin/ folder.
bool IsInstalled(const QString& programFolder);

// The folder of the read-only files for a program folder: the folder
// itself in the build tree, <prefix>/share/tally installed.
QString ShareFolder(const QString& programFolder);
QString ShareFolder();

// The client's plug-in folder: Lib/ beside the program in the build tree,
// <prefix>/lib/tally/Lib installed.
QString PluginFolder(const QString& programFolder);

// The folder a program writes in when no setting names its data folder:
// the program folder in the build tree, $XDG_DATA_HOME/tally/client
// installed.
QString WritableProgramFolder(const QString& programFolder);
QString WritableProgramFolder();

// The program folder for a library of the system loaded by another program
// (setupaid in the installer): the library's own folder in the build tree
// (tallyhost lies beside it), <prefix>/bin for the installed library folder.
QString ProgramFolderOfLibrary(const QString& libraryFolder);

} // namespace platform::InstallLayout
