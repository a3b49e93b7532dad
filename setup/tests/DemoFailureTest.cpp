// A demo set that is made but whose demo user cannot log in is taken away
// again: no file, no list row; the reason is the last text.

#include "platform/core/Settings.h"
#include "platform/sql/Connection.h"
#include "server/core/accountsets/AccountSetBackup.h"
#include "server/core/settings/ServiceConst.h"
#include "setup/DemoAccountSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Makes a demo file that differs from the built one in its version row, runs
// DemoAccountSet::CreateDemo on it in this process, then looks at the result, the texts, the data
// folder and the account-set list. The settings come first, because they point CommonAppData and
// DataPath into the temporary folder, where the changed file must also lie. The texts collected by
// the progress callback show how far the creation got before it failed.
TEST(DemoFailure, ASetTheDemoUserCannotLogInToIsRemoved)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        platform::Settings settings(platform::SettingsScope::Machine, ServiceConst::ServiceKey);
        settings.WriteString(QStringLiteral("CommonAppData"), dir.path());
        settings.WriteString(QStringLiteral("DataPath"), dir.filePath(QStringLiteral("data")));
        settings.Flush();
    }
    const QString bin = QCoreApplication::applicationDirPath();
    // The demo file with an older version row: the server refuses the log-in.
    QList<AccountSetBackup::TableRows> tables = AccountSetBackup::ReadBackupFile(bin + u'/' + DemoAccountSet::DemoFileName);
    AccountSetBackup::TableRows* version = AccountSetBackup::FindTable(tables, QStringLiteral("T0000000"));
    ASSERT_NE(version, nullptr);
    AccountSetBackup::SetColumn(version->rows, QStringLiteral("DBVer"), platform::Variant(QStringLiteral("1110177")));
    AccountSetBackup::WriteBackupFile(AccountSetBackup::BackupPacket(tables), dir.filePath(DemoAccountSet::DemoFileName));

    const QByteArray pgHost = qgetenv("PGHOST");
    // The named socket folder does not exist, so the local PostgreSQL attempt fails and the set
    // becomes a file under data, where the check below can count it.
    qputenv("PGHOST", dir.filePath(QStringLiteral("no-server")).toUtf8());   // the embedded default
    QStringList texts;
    DemoAccountSet::DemoProgress progress([&](const QString& text, int, int) { texts.append(text); });
    const int result = DemoAccountSet::CreateDemo(std::nullopt, {}, {}, bin, progress);
    // A null array means the variable was not set at all; one set to an empty text comes back
    // empty but not null and is restored as such.
    if (pgHost.isNull())
        qunsetenv("PGHOST");
    else
        qputenv("PGHOST", pgHost);

    EXPECT_EQ(result, -1);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.back().contains(u"不能登录")) << texts.back().toStdString();
    // This text belongs to a late step, so the set had been made and the failure is not one of
    // reading the file.
    EXPECT_TRUE(texts.contains(QStringLiteral("在修改演示账套用户信息...")));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("data"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
    platform::sql::ConnectionDescriptor d;
    d.database = dir.filePath(QStringLiteral("qptdmd.db"));
    d.createIfMissing = false;
    EXPECT_EQ(platform::sql::Connection::Open(d)->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000140")).ToInt(), 0);
}

} // namespace
