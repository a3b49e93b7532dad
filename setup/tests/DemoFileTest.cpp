// The demo database name, and the demo file the build writes restored
// through the server program: the set logs in as the demo user without a
// password and holds the sample.

#include "platform/core/Settings.h"
#include "platform/sql/Connection.h"
#include "server/core/settings/ServerSettings.h"
#include "server/core/settings/ServiceConst.h"
#include "server/core/ServiceCore.h"
#include "server/core/ServiceModule.h"
#include "setup/DemoAccountSet.h"
#include "testing/TestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the demo set's parts from the small to the whole: the database name, the arithmetic of
// the progress, and the built demo file. The first two tests work on plain values and callbacks.
// The last writes settings for a temporary folder, lets the tallyhost program restore the file
// there, logs in through a server session of its own and then counts rows in the database file.
// Its steps depend on each other in that order, so the early ones are assertions that end the
// test.
TEST(DemoDatabaseName, CounterWhileTaken)
{
    const QDateTime now(QDate(2026, 12, 29), QTime(1, 2, 3, 45));
    // The digits are date, time and three places of milliseconds: 20261229, 010203 and 045.
    EXPECT_EQ(DemoAccountSet::DemoDatabaseName(now, [](const QString&) { return false; }), u"Orvex20261229010203045");
    // The counter is added to the name tried before, not to the first one: ...045 is taken,
    // ...0451 is taken, so the next try is ...04512 and not ...0452.
    const QSet<QString> taken{QStringLiteral("Orvex20261229010203045"), QStringLiteral("Orvex202612290102030451")};
    EXPECT_EQ(DemoAccountSet::DemoDatabaseName(now, [&](const QString& name) { return taken.contains(name); }),
              u"Orvex2026122901020304512");
}

TEST(DemoProgress, PositionsNeverGoBackAndEndAt100)
{
    QList<std::pair<QString, int>> calls;
    DemoAccountSet::DemoProgress progress([&](const QString& text, int position, int maximum) {
        EXPECT_EQ(maximum, 100);
        calls.append({text, position});
    });
    progress.SetTotal(8);
    progress.Step(QStringLiteral("a"));   // 2 of 8: 25
    progress.Tick(QStringLiteral("b"));   // 3 of 8: 37.5 -> 38
    progress.SetTotal(100);               // a larger total does not move it back
    progress.Tick(QStringLiteral("c"));   // 4 of 100: still 38, not reported
    // Finish walks up from 38 one position at a time, so the first call after "b" is 39.
    progress.Finish();
    ASSERT_GE(calls.size(), 3);
    EXPECT_EQ(calls[0], (std::pair<QString, int>(QStringLiteral("a"), 25)));
    EXPECT_EQ(calls[1], (std::pair<QString, int>(QStringLiteral("b"), 38)));
    EXPECT_EQ(calls[2].second, 39);
    // Two calls for "a" and "b", 62 for the positions 39 to 100, and one more for the closing
    // text: 65.
    EXPECT_EQ(calls.size(), 2 + (100 - 38) + 1);
    EXPECT_EQ(calls.back(), (std::pair<QString, int>(QStringLiteral("完成演示账套安装。"), 100)));
}

TEST(DemoFile, RestoresThroughTheServerProgramAndLogsIn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        platform::Settings settings(platform::SettingsScope::Machine, ServiceConst::ServiceKey);
        settings.WriteString(QStringLiteral("CommonAppData"), dir.path());
        settings.WriteString(QStringLiteral("DataPath"), dir.filePath(QStringLiteral("data")));
        // The settings have to be on disk before tallyhost starts, as it is another process and
        // reads them for itself.
        settings.Flush();
    }
    const QString bin = QCoreApplication::applicationDirPath();
    QProcess host;
    host.start(bin + QStringLiteral("/tallyhost"),
               {QStringLiteral("--account-set"), QStringLiteral("create"), QStringLiteral("--code"), QStringLiteral("009"),
                QStringLiteral("--desc"), QStringLiteral("演示恢复"), QStringLiteral("--name"), QStringLiteral("restored"),
                QStringLiteral("--restore"), bin + u'/' + DemoAccountSet::DemoFileName});
    // Restoring may take up to two minutes; the exit code means something only once the program
    // has ended.
    ASSERT_TRUE(host.waitForFinished(120000));
    ASSERT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();

    // Loaded from the same settings, so this core finds the set that the other process entered
    // under the name "restored".
    ServiceCore core(ServerSettings::Load());
    TZarnServiceNWA session(core, platform::remote::PeerInfo{QHostAddress(QHostAddress::LocalHost), 0});
    ASSERT_EQ(session.LoginUser(DemoAccountSet::DemoUser, QString(), QStringLiteral("restored"), tallytest::ClientTag,
                                QStringLiteral("WS"), QStringLiteral("127.0.0.1"), QString(), QStringLiteral("CH")),
              TZarnServiceNWA::LoginOk)
        << session.GetLastErrorInfo().toStdString();
    session.LogoutUser();

    platform::sql::ConnectionDescriptor d;
    // The name given with --name is also the file name in the DataPath folder.
    d.database = dir.filePath(QStringLiteral("data/restored.db"));
    d.createIfMissing = false;
    auto db = platform::sql::Connection::Open(d);
    // These counts are the content of the built sample; a change to the sample has to be followed
    // here.
    EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0108010")).ToInt(), 3);
    EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0103010")).ToInt(), 2);
    EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0101010")).ToInt(), 4);
    EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0210100")).ToInt(), 9);
    // Every voucher balances to the fen, lines and header alike.
    EXPECT_EQ(db->QueryValue(QStringLiteral(
                                 "SELECT COUNT(*) FROM T0210100 H WHERE H.DocDebit <> H.DocCredit OR H.DocDebit <> "
                                 "(SELECT SUM(IFNULL(ItDebit, 0)) FROM T0210120 L WHERE L.DocEntry = H.DocEntry) OR "
                                 "H.DocCredit <> (SELECT SUM(IFNULL(ItCredit, 0)) FROM T0210120 L WHERE L.DocEntry = H.DocEntry)"))
                  .ToInt(),
              0);
}

} // namespace
