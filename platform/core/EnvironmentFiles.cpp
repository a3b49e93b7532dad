#include "platform/core/EnvironmentFiles.h"

#include "platform/core/FileAccess.h"
#include "platform/core/InstallLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <unistd.h>

namespace platform::EnvironmentFiles {

bool IsLanguageName(const QString& language)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,16}$"));
    return plain.match(language).hasMatch();
}

QString EnvironmentTemplateName(const QString& language)
{
    return QStringLiteral("verize_") + language + QStringLiteral(".db");
}

QString EnvironmentDatabasePath(const QString& dataFolder, const QString& language)
{
    return QDir(dataFolder).filePath(QStringLiteral("env/") + EnvironmentTemplateName(language));
}

QString TemplateFolder()
{
    return QDir(InstallLayout::ShareFolder()).filePath(QStringLiteral("sysdata"));
}

bool CopyOnFirstUse(const QString& source, const QString& target)
{
    if (QFileInfo::exists(target))
        return true;
    if (!QFileInfo::exists(source))
        return false;
    if (!MakeOwnerOnlyPath(QFileInfo(target).absolutePath()))
        return false;
    const QString temporary =
        target + QStringLiteral(".%1.tmp").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary)) {
        QFile::remove(temporary);
        return false;
    }
    QFile::setPermissions(temporary, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // link() puts the copy in place only where no file is: a session that
    // copied at the same time never replaces the file another session has
    // already opened (a rename would, and that session's journal would then
    // meet a file it never wrote).
    const bool linked = ::link(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) == 0;
    QFile::remove(temporary);
    return linked || QFileInfo::exists(target);   // another session may have put it there first
}

} // namespace platform::EnvironmentFiles
