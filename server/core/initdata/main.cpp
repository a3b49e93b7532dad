// initdatagen --sysdata DIR --output FILE
// Writes the initial data of a new account set: the initial-data level of an
// account set built from DIR/accountset.sql, with the table list of
// DIR/qptdmd.db, as an account-set backup file. The same templates give the
// same bytes. Failure ends the program with a message and status 1.

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "server/core/accountsets/AccountSetBackup.h"
#include "server/sysdb/SystemData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString sysdata;
    QString output;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--sysdata")
            sysdata = args[i + 1];
        else if (args[i] == u"--output")
            output = args[i + 1];
    }
    if (sysdata.isEmpty() || output.isEmpty() || args.size() != 4) {
        std::fputs("usage: initdatagen --sysdata DIR --output FILE\n", stderr);
        return 2;
    }
    try {
        // The system database is read from a copy: opening a file may change it.
        QTemporaryDir scratch;
        if (!scratch.isValid())
            throw platform::IoError(QStringLiteral("cannot create a temporary folder"));
        const QString systemCopy = scratch.filePath(QLatin1String(SystemData::SystemTemplateName));
        if (!QFile::copy(QDir(sysdata).filePath(QLatin1String(SystemData::SystemTemplateName)), systemCopy))
            throw platform::IoError(QStringLiteral("cannot copy %1 from %2").arg(QLatin1String(SystemData::SystemTemplateName), sysdata));
        platform::sql::ConnectionDescriptor systemDescriptor;
        systemDescriptor.database = systemCopy;
        auto systemDb = platform::sql::Connection::Open(systemDescriptor);

        platform::sql::ConnectionDescriptor accountDescriptor;
        accountDescriptor.database = QStringLiteral(":memory:");
        auto accountSet = platform::sql::Connection::Open(accountDescriptor);
        SystemData::RunStatements(*accountSet,
                                  SystemData::ReadScript(QDir(sysdata).filePath(QLatin1String(SystemData::AccountSetScriptName))));

        const auto tables = AccountSetBackup::BuildBackupRows(*systemDb, *accountSet, AccountSetBackup::Level::Init);
        // A file of the program folder: every user that runs the server reads it.
        AccountSetBackup::WriteBackupFile(AccountSetBackup::BackupPacket(tables), output,
                                          AccountSetBackup::FileReach::Everyone);
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "initdatagen: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
