/*
 * Creates folders and files that only their owner can use, narrows existing files to that, and
 * tests for it, all through Qt's permission flags. Failures come back as false.
 */
#include "platform/core/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

bool MakeOwnerOnlyPath(const QString& folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    const QStringList parts = clean.split(u'/');
    QString current;
    for (int i = 0; i < parts.size(); ++i) {
        // An absolute path such as /a/b splits into "", "a" and "b"; the empty first part stands
        // for the root, from which current grows to /a and then /a/b.
        if (i == 0 && parts[i].isEmpty()) {
            current = QStringLiteral("/");
            continue;
        }
        if (parts[i].isEmpty())
            continue;
        current = current.endsWith(u'/') ? current + parts[i] : current + u'/' + parts[i];
        const QFileInfo level(current);
        if (level.isDir())
            continue;
        if (level.exists())
            return false;
        if (!QDir().mkdir(current, OwnerOnlyFolder) && !QFileInfo(current).isDir())   // another process may make it
            return false;
    }
    return true;
}

bool CreateOwnerOnlyFile(const QString& path, QString* error)
{
    QFile file(path);
    // NewOnly makes the open fail on an existing file, so that file's content is never truncated.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnlyFile)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.close();
    return true;
}

bool RestrictToOwner(QFileDevice& file)
{
    return file.setPermissions(OwnerOnlyFile);
}

bool RestrictToOwner(const QString& path)
{
    return QFile::setPermissions(path, OwnerOnlyFile);
}

bool IsOwnerOnly(const QString& path)
{
    const QFileInfo info(path);
    constexpr QFileDevice::Permissions open = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The owner's bits are not looked at: 0600 and 0400 pass, 0640 fails on ReadGroup.
    return info.exists() && !(info.permissions() & open);
}

} // namespace platform
