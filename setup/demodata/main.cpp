// demodatagen --sysdata DIR --initdata FILE --sample FILE --output FILE
// Writes the demo account set's backup file: a new SQLite account set made
// by AccountSetCreation from a copy of DIR/qptdmd.db with the initial data
// FILE, the statements of the sample FILE (T-SQL, ";"-separated) run on it
// in one transaction, then the whole set backed up (level "full") to the
// output. Failure ends the program with a message and status 1.

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/SqlSplitter.h"
#include "server/core/accountsets/AccountSetBackup.h"
#include "server/core/accountsets/AccountSetCreation.h"
#include "server/core/settings/ServerSettings.h"
#include "server/sysdb/SystemData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

// Exit status 2 means wrong arguments, 1 a failed run that printed its message, and 0 a written
// backup file.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString sysdata, initdata, sample, output;
    const QStringList args = app.arguments().mid(1);
    // Arguments are read in pairs. Unknown options and a last argument without a value are passed
    // over here and caught by the count below.
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--sysdata")
            sysdata = args[i + 1];
        else if (args[i] == u"--initdata")
            initdata = args[i + 1];
        else if (args[i] == u"--sample")
            sample = args[i + 1];
        else if (args[i] == u"--output")
            output = args[i + 1];
    }
    // Both tests are needed: giving --sample twice makes 8 arguments but leaves another option
    // empty, while an extra unknown pair fills all four but makes 10.
    if (sysdata.isEmpty() || initdata.isEmpty() || sample.isEmpty() || output.isEmpty() || args.size() != 8) {
        std::fputs("usage: demodatagen --sysdata DIR --initdata FILE --sample FILE --output FILE\n", stderr);
        return 2;
    }
    try {
        // Declared first in the block, so it is destroyed last: both connections are closed before
        // the folder is removed, also when an exception leaves the block.
        QTemporaryDir scratch;
        if (!scratch.isValid())
            throw platform::IoError(QStringLiteral("cannot create a temporary folder"));
        const QString systemCopy = scratch.filePath(QLatin1String(SystemData::SystemTemplateName));
        if (!QFile::copy(QDir(sysdata).filePath(QLatin1String(SystemData::SystemTemplateName)), systemCopy))
            throw platform::IoError(QStringLiteral("cannot copy %1 from %2").arg(QLatin1String(SystemData::SystemTemplateName), sysdata));
        // QFile::copy takes over the source's permissions, so a read-only template would give a
        // copy the creation below could not write to.
        QFile::setPermissions(systemCopy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        platform::sql::ConnectionDescriptor systemDescriptor;
        systemDescriptor.database = systemCopy;
        auto systemDb = platform::sql::Connection::Open(systemDescriptor);

        ServerSettings settings;
        settings.CommonAppData = scratch.path();
        settings.DataPath = scratch.filePath(QStringLiteral("data"));
        AccountSetRow row;
        row.DBCode = QStringLiteral("0000");
        row.DBDesc = QStringLiteral("演示账套");
        // The file opened further down as demo.db follows from this name, so the two have to
        // change together.
        row.DBName = QStringLiteral("demo");
        row.DBType = QStringLiteral("SQLITE");
        // The initial data goes in the last argument, and the one before it, where the installer's
        // call passes its backup file, stays empty. This set is thus built from initial data, not
        // restored.
        AccountSetCreation::CreateAccountSet(*systemDb, row, QString(), settings, {}, initdata);

        QFile script(sample);
        if (!script.open(QIODevice::ReadOnly))
            throw platform::IoError(QStringLiteral("cannot read %1").arg(sample));
        const QStringList statements = platform::sql::SplitStatementTexts(QString::fromUtf8(script.readAll()));

        platform::sql::ConnectionDescriptor setDescriptor;
        setDescriptor.database = QDir(settings.DataPath).filePath(QStringLiteral("demo.db"));
        // With a wrong path, opening fails here; otherwise a new, empty database could be filled
        // and backed up in place of the real set.
        setDescriptor.createIfMissing = false;
        auto accountSet = platform::sql::Connection::Open(setDescriptor);
        // If a statement throws, the commit is not reached and control goes to the catch, before
        // the output file has been touched.
        accountSet->BeginTrans();
        SystemData::RunStatements(*accountSet, statements);
        accountSet->CommitTrans();

        // Runs after the commit, so the backup holds the sample data as well. The output is
        // written as the very last step, from rows already collected in memory.
        const auto tables = AccountSetBackup::BuildBackupRows(*systemDb, *accountSet, AccountSetBackup::Level::Full);
        AccountSetBackup::WriteBackupFile(AccountSetBackup::BackupPacket(tables), output);
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "demodatagen: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
