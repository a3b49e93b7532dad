// A set made before the server kept user groups and rights gets them at its
// first log-in, and running the upgrade again changes nothing.

#include "platform/sql/Connection.h"
#include "server/core/rights/RightMapUpgrade.h"
#include "server/core/ServiceCore.h"
#include "testing/TestServer.h"

#include <gtest/gtest.h>

using namespace tallytest;

namespace {

// Runs once per database backend. It takes a freshly added account set, cuts its tables back to an
// older shape, and then logs a user in, since that log-in is what sets off the upgrade. The
// results are read back with plain SQL through the same set. At the end a second connection to the
// same database calls the upgrade directly, so that its effect on an already upgraded set can be
// measured.
class RightsUpgrade : public ::testing::TestWithParam<Backend> {};

TEST_P(RightsUpgrade, AnOlderSetGetsGroupsObjectColumnsAndTheAdministratorsRights)
{
    // This has to come before the server is built, because the PostgreSQL case has no database to
    // use when the setting is empty. The SQLite case runs regardless.
    if (GetParam() == Backend::PostgreSQL && PgText().isEmpty())
        GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
    TestServer server(GetParam());
    AccountSetDb& set = server.AddAccountSet(QStringLiteral("old"));
    // The set as an earlier build made it.
    set.Execute(QStringLiteral("DROP TABLE T0010020"));
    set.Execute(QStringLiteral("DROP TABLE T0000050"));
    // The rebuilt table has neither RightPos nor SubTag, so the queries on those columns further
    // down fail unless the log-in adds them.
    set.Execute(QStringLiteral("CREATE TABLE T0000050 (ObjType int NOT NULL PRIMARY KEY, ObjCode nvarchar(20) NULL, "
                               "ObjName nvarchar(100) NULL, ObjDesc nvarchar(200) NULL, DataObject nvarchar(60) NULL, "
                               "DocTag int NOT NULL DEFAULT 0, IndexNo int NOT NULL DEFAULT 0, InTag int NOT NULL DEFAULT 0, "
                               "AcctNumCa int NULL, PackCalCase nvarchar(1) NULL, QtyCalCase nvarchar(1) NULL, "
                               "UMRateCase nvarchar(1) NULL)"));
    set.Execute(QStringLiteral("INSERT INTO T0000050 (ObjType, ObjName) VALUES (9302, '采购订单')"));
    set.Execute(QStringLiteral("DELETE FROM T0000040 WHERE EntryTag = '1020'"));
    set.Execute(QStringLiteral("DELETE FROM T0010021"));
    // Group 7 is mentioned only by this right, and group 5 only by the user added next. Finding
    // both named afterwards shows that groups are gathered from either source.
    set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (7, 9302, 3)"));
    server.AddUser(QStringLiteral("old"), QStringLiteral("u-clerk"), QStringLiteral("clerk"), Variant(QString()), 0, 5);

    auto connection = server.Connect(ConnectionKind::Local);
    ASSERT_EQ(server.Login(*connection, QStringLiteral("clerk"), QString(), QStringLiteral("old")), 0)
        << TestServer::LastError(*connection).toStdString();

    const auto groups = [&] {
        QStringList rows;
        for (int group : {0, 5, 7})
            rows << set.Value(QStringLiteral("SELECT UGDesc FROM T0010020 WHERE UserGroup = ?"), {Variant(group)}).ToString();
        return rows;
    };
    EXPECT_EQ(groups(), (QStringList{"系统管理员", "用户权限组5", "用户权限组7"}));
    // Type 9302 was inserted while this column did not exist, so its value can come only from the
    // upgrade.
    EXPECT_EQ(set.Value(QStringLiteral("SELECT RightPos FROM T0000050 WHERE ObjType = 9302")).ToString(), "1111");
    EXPECT_EQ(set.Value(QStringLiteral("SELECT SubTag FROM T0000050 WHERE ObjType = 1002")).ToString(), "B");
    EXPECT_EQ(set.Value(QStringLiteral("SELECT SubTag FROM T0000050 WHERE ObjType = 2001")).ToString(), "G");
    // T0010021 was emptied above except for one row of group 7, so the nine rows counted here were
    // all written during the log-in.
    EXPECT_EQ(set.Value(QStringLiteral("SELECT COUNT(*) FROM T0010021 WHERE UserGroup = 0 AND RightValue = 1 "
                                       "AND ObjType IN (1001, 1002, 1005, 1006, 2001, 2002, 2052, 2101, 2102)"))
                  .ToInt(),
              9);
    EXPECT_EQ(set.Value(QStringLiteral("SELECT COUNT(*) FROM T0000040 WHERE EntryTag = '1020'")).ToInt(), 1);
    // Number 8 is not used by the groups above, so the clash is with the name already held by
    // group 0.
    EXPECT_THROW(set.Execute(QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc) VALUES (8, '系统管理员')")),
                 platform::Error)
        << "group names are unique";

    // Again: nothing changes.
    const auto counts = [&] {
        QList<int> n;
        for (const char* table : {"T0010020", "T0010021", "T0000050", "T0000040"})
            n << set.Value(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).ToInt();
        return n;
    };
    const QList<int> before = counts();
    const auto descriptor = server.core->GetConnectionString(set.Row().DBName);
    ASSERT_TRUE(descriptor);
    std::unique_ptr<platform::sql::Connection> db = platform::sql::Connection::Open(*descriptor);
    EXPECT_FALSE(RightMap::NeedsUpgrade(*db));
    // Called even though no upgrade is needed, so the upgrade itself must be repeatable and not
    // merely guarded by the check before it.
    RightMap::UpgradeAccountSet(*db);
    EXPECT_EQ(counts(), before);
}

INSTANTIATE_TEST_SUITE_P(Backends, RightsUpgrade, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
