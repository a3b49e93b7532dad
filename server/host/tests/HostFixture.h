#pragma once
// Helpers of the host tests: run the tallyhost program of the build (it
// inherits the test's private settings folder) and point the server's data
// at a temporary folder.

#include "platform/core/Settings.h"
#include "server/core/settings/ServiceConst.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace hosttest {

struct HostRun {
    int exitCode = -1;   // -1 when the program crashed or was killed
    QString out;
    QString err;
};

inline QString HostProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tallyhost");
}

// Runs tallyhost with the arguments, input on its standard input, and waits
// at most a minute.
inline HostRun RunHost(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(HostProgram(), arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        process.kill();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// CommonAppData := dir (the system database), DataPath := dir/data (the
// SQLite account sets).
inline void UseDataFolder(const QTemporaryDir& dir)
{
    platform::Settings settings(platform::SettingsScope::Machine, ServiceConst::ServiceKey);
    settings.WriteString(QStringLiteral("CommonAppData"), dir.path());
    settings.WriteString(QStringLiteral("DataPath"), dir.filePath(QStringLiteral("data")));
    settings.Flush();
}

} // namespace hosttest
