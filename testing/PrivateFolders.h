#pragma once
// The private folders of a test program: the first object of its main,
// made before the application object and removed after it. Header only.
//
// - A temporary root of the process's own, named tally-test-<pid>-XXXXXX in
//   the system's temporary folder, becomes TMPDIR: every QTemporaryDir and
//   QTemporaryFile made after it, and every child program, lives inside, and
//   the root goes with the object, so what a test leaves behind (a file
//   written by a destructor after its fixture's folder was removed) goes
//   too. A root whose process no longer runs (a test program killed by a
//   timeout or by hand runs no destructor) is removed by the next test
//   program that starts (its pid gone and its lock free).
// - TALLY_CONFIG_DIR (the settings files) unless the caller set it, and
//   XDG_DATA_HOME (the server's default data folder), inside the root: no
//   test reads or writes the user's files, and programs running side by side
//   do not read each other's settings (a data folder that one program wrote
//   into shared settings became another program's target for its files).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/types.h>
#include <unistd.h>

namespace tallytest {

class PrivateFolders {
public:
    PrivateFolders() : PrivateFolders(QDir::tempPath()) {}
    // The root in `folder` in place of the system's temporary folder (a
    // bench's account set in memory: /dev/shm); the sweep there too.
    explicit PrivateFolders(const QString& folder)
    {
        RemoveRootsOfEndedPrograms(folder);
        m_root = std::make_unique<QTemporaryDir>(
            QDir(folder).filePath(QStringLiteral("tally-test-%1-XXXXXX").arg(static_cast<qint64>(::getpid()))));
        if (!m_root->isValid())
            return; // TMPDIR as before: the tests still run
        // Other users may pass through (not list): a test that runs a
        // program as another user gives it a folder of its own inside.
        QFile::setPermissions(m_root->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ExeGroup | QFileDevice::ExeOther);
        qputenv("TMPDIR", m_root->path().toUtf8());
        const QDir root(m_root->path());
        // Held while the program runs (the system lets go when it ends, a
        // kill included): a sweep that can take it knows the owner is gone.
        m_lock = ::open(QFile::encodeName(root.filePath(QStringLiteral(".lock"))).constData(),
                        O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (m_lock >= 0)
            ::flock(m_lock, LOCK_EX | LOCK_NB);
        root.mkpath(QStringLiteral("config"));
        root.mkpath(QStringLiteral("data"));
        if (qEnvironmentVariableIsEmpty("TALLY_CONFIG_DIR"))
            qputenv("TALLY_CONFIG_DIR", root.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toUtf8());
    }
    // TMPDIR, TALLY_CONFIG_DIR and XDG_DATA_HOME as they were (a root
    // nested in another gives the outer one back), then the root removed
    // with what is in it.
    ~PrivateFolders()
    {
        if (m_lock >= 0)
            ::close(m_lock);
        if (!m_root || !m_root->isValid())
            return;
        for (const Saved& v : m_saved) {
            if (v.set)
                qputenv(v.name, v.value);
            else
                qunsetenv(v.name);
        }
    }
    PrivateFolders(const PrivateFolders&) = delete;
    PrivateFolders& operator=(const PrivateFolders&) = delete;

    // The root, TMPDIR of the program; empty where it could not be made.
    QString Root() const { return m_root && m_root->isValid() ? m_root->path() : QString(); }

    // Removes the roots in `folder` whose process has ended: only folders
    // named as this class names them, only when the process id they carry
    // is not running (kill(pid, 0) fails with ESRCH), and only when their
    // lock is not held (a program of another pid namespace that shares the
    // folder, or a pid taken again). A running program's root, this user's
    // or another's, is never touched; a root of another user that cannot be
    // removed stays.
    static void RemoveRootsOfEndedPrograms(const QString& folder)
    {
        static const QRegularExpression name(QStringLiteral("^tally-test-(\\d+)-[A-Za-z0-9]{6}$"));
        const QStringList entries = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
        for (const QString& entry : entries) {
            const QRegularExpressionMatch m = name.match(entry);
            if (!m.hasMatch())
                continue;
            bool ok = false;
            const qint64 pid = m.captured(1).toLongLong(&ok);
            if (!ok || pid <= 0 || pid == static_cast<qint64>(::getpid()))
                continue;
            if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
                continue;
            const QString path = QDir(folder).filePath(entry);
            if (LockHeld(path))
                continue;
            QDir(path).removeRecursively();
        }
    }

private:
    // Whether a running program holds the root's lock; a root without one
    // (made before its program took it, or by an older build) is judged by
    // its pid alone, one that cannot be opened counts as held.
    static bool LockHeld(const QString& root)
    {
        const QByteArray file = QFile::encodeName(QDir(root).filePath(QStringLiteral(".lock")));
        const int fd = ::open(file.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return errno != ENOENT;
        const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return held;
    }

    struct Saved {
        const char* name;
        bool set = qEnvironmentVariableIsSet(name);
        QByteArray value = qgetenv(name);
    };
    int m_lock = -1;
    const Saved m_saved[3] = {{"TMPDIR"}, {"TALLY_CONFIG_DIR"}, {"XDG_DATA_HOME"}};
    std::unique_ptr<QTemporaryDir> m_root;
};

} // namespace tallytest
