#pragma once
// Files and folders that hold account data: account-set databases with
// their -wal and -shm files, backups, configuration files, environment
// databases, print templates and attachments. They are made readable and
// writable by their owner only (files 0600, folders 0700), whatever the
// process's umask, so that other users of the machine read none of it.

#include <QFileDevice>
#include <QString>

namespace platform {

inline constexpr QFileDevice::Permissions OwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions OwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Makes a folder and the missing levels above it, each level it makes
// 0700; levels that exist keep their permissions. False when a level is
// not a folder and cannot be made one.
bool MakeOwnerOnlyPath(const QString& folder);

// Creates a new empty file 0600 from the start (no moment with wider
// permissions). False, with the reason in error, when it exists or cannot
// be made.
bool CreateOwnerOnlyFile(const QString& path, QString* error = nullptr);

// Restricts an open file (a QSaveFile's temporary file included) or a
// file by name to its owner.
bool RestrictToOwner(QFileDevice& file);
bool RestrictToOwner(const QString& path);

// True when the file or folder exists and neither its group nor others
// may read, write or enter it.
bool IsOwnerOnly(const QString& path);

} // namespace platform
