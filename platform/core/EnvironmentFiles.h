#pragma once
// The environment files of the programs: the read-only templates they are
// copied from and the per-language environment database each side keeps in
// its own data folder (the server in CommonAppData, the client in its data
// folder). Both sides copy a template on first use and name the files the
// same way.

#include <QString>

namespace platform::EnvironmentFiles {

// Whether a language name may name an environment database: 1 to 16 ASCII
// letters, digits or "_" (it becomes part of a file name).
bool IsLanguageName(const QString& language);

// The environment database of a language ("CH": verize_CH.db), the name of
// its template and of its copy.
QString EnvironmentTemplateName(const QString& language);

// dataFolder + "/env/" + EnvironmentTemplateName(language).
QString EnvironmentDatabasePath(const QString& dataFolder, const QString& language);

// The folder of the templates: <share folder>/sysdata
// (platform/core/InstallLayout.h; the program folder honours
// InstallLayout::ProgramFolderScope).
QString TemplateFolder();

// Copies source to target unless target exists: written under a temporary
// name, readable by its owner only, renamed when complete. False when the
// source is missing or the copy fails (target then does not exist).
bool CopyOnFirstUse(const QString& source, const QString& target);

} // namespace platform::EnvironmentFiles
