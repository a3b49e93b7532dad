/*
 * Checks how an account-set row and the server settings become a connection descriptor, an empty
 * result or an exception. The helpers build a minimal row and settings in memory, and the tests
 * hand them to GetConnectionString and inspect what comes back. For a PGSQL row with its own
 * log-in the call also has a side effect: it puts the decoded password into the machine settings,
 * while the descriptor carries just the key and value name that lead to it. The password test
 * therefore depends on the order of its calls, since each one changes the stored state the next
 * one meets.
 */
#include "server/core/accountsets/AccountSetConnection.h"

#include "platform/core/Errors.h"
#include "platform/core/Settings.h"
#include "server/core/settings/QXEncrypt.h"
#include "server/core/settings/ServerSettings.h"

#include <QFile>
#include <gtest/gtest.h>

using platform::sql::Backend;

namespace {

ServerSettings DataIn(const QString& path)
{
    ServerSettings s;
    s.DataPath = path;
    return s;
}

AccountSetRow Row(const QString& name, const QString& type)
{
    AccountSetRow row;
    row.DBName = name;
    row.DBType = type;
    return row;
}

// Looks the password up by the same key and value name that the descriptor carries, so it follows
// the path a user of the descriptor would take.
QString StoredPassword(const QString& dbName)
{
    return platform::Settings(platform::SettingsScope::Machine, AccountSetPasswordKey())
        .ReadString(AccountSetPasswordValue(dbName));
}

} // namespace

TEST(AccountSetConnection, SqliteFileInDataPath)
{
    const auto d = GetConnectionString(Row(QStringLiteral("ZarnDemo"), QStringLiteral("SQLITE")), DataIn("/var/lib/tally/data"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->backend, Backend::SQLite);
    EXPECT_EQ(d->database, QStringLiteral("/var/lib/tally/data/ZarnDemo.db"));
    // A single dot inside the name is allowed, and the type is matched after trimming and without
    // regard to case.
    EXPECT_TRUE(GetConnectionString(Row(QStringLiteral("a.b"), QStringLiteral(" sqlite ")), DataIn("/d")));

    // Names that could leave the data folder, or that name no file, must throw rather than give an
    // empty result. Two dots in a row are refused even inside a name, so "x..y" fails while "a.b"
    // above passes.
    for (const char* bad : {"", "../etc/passwd", "..", "a/b", "a\\b", "/etc/x", "x..y"})
        EXPECT_THROW(GetConnectionString(Row(QString::fromLatin1(bad), QStringLiteral("SQLITE")), DataIn("/d")),
                     platform::AccessError)
            << bad;
}

TEST(AccountSetConnection, PgsqlHostAndLogin)
{
    // Port 0 means that no port was given, which is what the two-value cases rely on. The local
    // spellings all become an empty host, but a port after them is kept: "localhost:5433" gives
    // host "" and port 5433.
    struct Case {
        const char* server;
        const char* host;
        int port = 0;
    } cases[] = {{"", ""},
                 {" localhost ", ""},
                 {"127.0.0.1", ""},
                 {".", ""},
                 {"db.example.net", "db.example.net"},
                 {"db.example.net:5433", "db.example.net", 5433},
                 {"localhost:5433", "", 5433},
                 {"/run/tally-pg:6432", "/run/tally-pg", 6432},
                 {"[::1]:5433", "::1", 5433},
                 {"[fe80::1]", "fe80::1"},
                 {"fe80::1", "fe80::1"},           // a bare IPv6 address has no port
                 {"db:port", "db:port"},           // not a port: the text stays the host
                 {"db:70000", "db:70000"}};
    for (const Case& c : cases) {
        AccountSetRow row = Row(QStringLiteral("acct_01"), QStringLiteral("PGSQL"));
        row.ServerName = QString::fromLatin1(c.server);
        // SysLogin wins over DBUser. The row carries a user on purpose, so that the empty user in
        // the descriptor shows it was dropped.
        row.SysLogin = true;
        row.DBUser = QStringLiteral("ignored");
        const auto d = GetConnectionString(row, DataIn("/d"));
        ASSERT_TRUE(d) << c.server;
        EXPECT_EQ(d->backend, Backend::PostgreSQL);
        EXPECT_EQ(d->host, QString::fromLatin1(c.host)) << c.server;
        EXPECT_EQ(d->port, c.port) << c.server;
        EXPECT_EQ(d->database, QStringLiteral("acct_01"));
        // System log-in: the server's own user, no password setting.
        EXPECT_TRUE(d->user.isEmpty());
        EXPECT_TRUE(d->passwordKey.isEmpty());
    }
}

TEST(AccountSetConnection, PgsqlPasswordIsKeptOutOfTheDescriptor)
{
    // The non-ASCII characters show that encoding, storing and reading back keep the text intact.
    const QString password = QStringLiteral("S3cret账套");
    AccountSetRow row = Row(QStringLiteral("Acct"), QStringLiteral("PGSQL"));
    row.DBUser = QStringLiteral("tally");
    row.DBPassword = QXEncrypt::EncodeStoredText(password);

    const auto d = GetConnectionString(row, DataIn("/d"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->user, QStringLiteral("tally"));
    EXPECT_EQ(d->passwordKey, AccountSetPasswordKey());
    EXPECT_EQ(d->passwordValue, AccountSetPasswordValue(QStringLiteral("Acct")));
    // The text form must show neither the plain password nor its enciphered form, yet parsing it
    // again must still give the reference to the stored value.
    const QString text = d->ToString();
    EXPECT_FALSE(text.contains(password));
    EXPECT_FALSE(text.contains(row.DBPassword));
    EXPECT_EQ(platform::sql::ConnectionDescriptor::Parse(text).passwordValue, d->passwordValue);

    EXPECT_EQ(StoredPassword(QStringLiteral("Acct")), password);
    // This file now holds the password, so masking its permissions with group and other read must
    // leave no bit set.
    EXPECT_EQ(QFile::permissions(platform::Settings::FilePath(platform::SettingsScope::Machine))
                  & (QFile::ReadGroup | QFile::ReadOther),
              QFile::Permissions());
    // Names differing in case only keep their own passwords.
    EXPECT_NE(AccountSetPasswordValue(QStringLiteral("Acct")), AccountSetPasswordValue(QStringLiteral("ACCT")));

    // A changed password replaces the stored one; an empty one removes it.
    row.DBPassword = QXEncrypt::EncodeStoredText(QStringLiteral("other"));
    // The result is dropped on purpose: the call is made for its effect on the settings.
    GetConnectionString(row, DataIn("/d"));
    EXPECT_EQ(StoredPassword(QStringLiteral("Acct")), QStringLiteral("other"));
    row.DBPassword.clear();
    const auto none = GetConnectionString(row, DataIn("/d"));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->passwordKey.isEmpty());
    EXPECT_FALSE(platform::Settings(platform::SettingsScope::Machine, AccountSetPasswordKey())
                     .ValueExists(AccountSetPasswordValue(QStringLiteral("Acct"))));

    // Text that cannot be decoded is an error, not the same as having no password.
    row.DBPassword = QStringLiteral("ZZ");
    EXPECT_THROW(GetConnectionString(row, DataIn("/d")), platform::FormatError);
}

TEST(AccountSetConnection, MssqlRefusedAndUnknownGiveNothing)
{
    // A plain EXPECT_THROW could not look at the message, which has to name the account set and
    // say that the type is not supported.
    try {
        GetConnectionString(Row(QStringLiteral("Old"), QStringLiteral("MSSQL")), DataIn("/d"));
        ADD_FAILURE() << "MSSQL accepted";
    } catch (const platform::SqlError& e) {
        EXPECT_TRUE(e.Message().contains(u"Old"));
        EXPECT_TRUE(e.Message().contains(u"不支持"));
    }
    // An unknown or missing type gives an empty result where MSSQL throws, so callers have to
    // handle both outcomes.
    EXPECT_FALSE(GetConnectionString(Row(QStringLiteral("X"), QStringLiteral("ORACLE")), DataIn("/d")));
    EXPECT_FALSE(GetConnectionString(Row(QStringLiteral("X"), QString()), DataIn("/d")));

    const QList<AccountSetRow> list = {Row(QStringLiteral("A"), QStringLiteral("SQLITE")),
                                       Row(QStringLiteral("B"), QStringLiteral("SQLITE"))};
    const auto b = GetConnectionString(list, QStringLiteral("B"), DataIn("/d"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->database, QStringLiteral("/d/B.db"));
    EXPECT_FALSE(GetConnectionString(list, QStringLiteral("C"), DataIn("/d")));
    // The lookup by name is case-sensitive: "b" does not find "B".
    EXPECT_FALSE(GetConnectionString(list, QStringLiteral("b"), DataIn("/d")));
}
