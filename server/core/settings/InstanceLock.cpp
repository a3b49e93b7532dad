/*
 * Keeps a second server from starting on the same configuration folder by means of a QLockFile.
 * The constructor only settles the path; TryAcquire makes the folder and takes the lock, which
 * stays held until Release or destruction.
 */
#include "server/core/settings/InstanceLock.h"

#include "platform/core/Errors.h"
#include "platform/core/Settings.h"
#include "server/core/settings/ServiceConst.h"

#include <QDir>
#include <QLockFile>

InstanceLock::InstanceLock(const QString& folder)
{
    const QString dir = folder.isEmpty() ? platform::Settings::ConfigFolder() : folder;
    m_path = QDir(dir).filePath(FileName());
    m_lock = std::make_unique<QLockFile>(m_path);
    // Only a lock whose process has ended is stale, however old it is.
    m_lock->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

QString InstanceLock::FileName()
{
    QString name = ServiceConst::InstanceName;
    // The braces of the instance name are left out of the file name.
    name.remove(u'{').remove(u'}');
    return QStringLiteral("tallyhost-") + name + QStringLiteral(".lock");
}

bool InstanceLock::TryAcquire()
{
    // A repeated call reports success here, since QLockFile must not be locked twice without an
    // unlock between.
    if (m_lock->isLocked())
        return true;
    const QString dir = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(dir))
        throw platform::IoError(QStringLiteral("cannot create the folder %1").arg(dir));
    // A wait of 0 gives the answer at once instead of waiting for the holder to end.
    if (m_lock->tryLock(0))
        return true;
    switch (m_lock->error()) {
    case QLockFile::LockFailedError:
        return false;
    case QLockFile::PermissionError:
        throw platform::IoError(QStringLiteral("no permission to create the lock file %1").arg(m_path));
    default:
        throw platform::IoError(QStringLiteral("cannot create the lock file %1").arg(m_path));
    }
}

bool InstanceLock::Held() const
{
    return m_lock->isLocked();
}

void InstanceLock::Release()
{
    m_lock->unlock();
}
