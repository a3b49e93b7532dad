#pragma once
// One server per machine: a lock file in the configuration folder, held
// while the server runs. A lock left behind by a process that has ended is
// taken over.

#include <QString>
#include <memory>

class QLockFile;

class InstanceLock {
public:
    // The lock file in folder (the machine settings folder when empty).
    explicit InstanceLock(const QString& folder = {});
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when a running process holds the lock. Throws platform::IoError
    // when the lock file cannot be created for another reason.
    bool TryAcquire();
    bool Held() const;
    void Release();

    const QString& FilePath() const { return m_path; }
    static QString FileName();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
