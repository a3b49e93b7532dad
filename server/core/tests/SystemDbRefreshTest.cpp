// An installed system database made from an older template is refreshed at
// the next start: the program's rows become the template's, the
// installation's account sets, module-tree edits and mappings stay; a second
// start does nothing; a failing refresh leaves the old database whole.

#include "server/core/SystemDbRefresh.h"

#include "platform/sql/Connection.h"
#include "server/core/accountsets/SchemaUpgrade.h"
#include "server/core/ServiceCore.h"
#include "server/sysdb/SystemData.h"
#include "testing/TestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tallytest;
namespace sql = platform::sql;
using platform::Variant;

namespace {

const QString PersonalFolder = QStringLiteral("{5C30F43F-10B2-404F-AAC3-2974162C0FB1}");
const QString ConsoleNode = QStringLiteral("{0B6E3C7A-57E1-4C0B-9D6B-2B8E1F4A9C01}");
const QString UserNode = QStringLiteral("{11111111-2222-3333-4444-555555555555}");

QString TemplatePath()
{
    return QDir(SystemData::TemplateFolder()).filePath(QLatin1String(SystemData::SystemTemplateName));
}

std::unique_ptr<sql::Connection> OpenFile(const QString& path)
{
    sql::ConnectionDescriptor descriptor;
    descriptor.backend = sql::Backend::SQLite;
    descriptor.database = path;
    return sql::Connection::Open(descriptor);
}

// The program's template, read from a copy so that the test leaves the
// built file as it is.
std::unique_ptr<sql::Connection> OpenTemplate()
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("template.db"));
    if (!QFileInfo::exists(path)) {
        QFile::copy(TemplatePath(), path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return OpenFile(path);
}

qint64 Count(sql::Connection& db, const QString& sql, const QList<Variant>& params = {})
{
    return db.QueryValue(sql, params).ToInt64();
}

class SystemDbRefreshTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::PostgreSQL && PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        server = std::make_unique<TestServer>(GetParam());
        old = &server->AddAccountSet(QStringLiteral("old"));
        // An installation of an older build: it lacks a provider, a table's
        // scripts, a module row and a column, its provider table is of the
        // older shape, and its stamp is another.
        Sys(QStringLiteral("DELETE FROM T0000120 WHERE SysTag = 'SYS' AND SqlTag = 'SMFaceControl'"));
        Sys(QStringLiteral("DELETE FROM T0000121 WHERE SysTag = 'SYS' AND SqlTag = 'SMFaceControl'"));
        Sys(QStringLiteral("DELETE FROM T0000196 WHERE ObjName = 'T0200096' OR (ObjType = 'I' AND ObjComm LIKE '%T0200096%')"));
        Sys(QStringLiteral("DELETE FROM T0000110 WHERE MCode = 'SFMF'"));
        Sys(QStringLiteral("ALTER TABLE T0000110 DROP COLUMN FaceControl"));
        Sys(QStringLiteral("ALTER TABLE T0000120 DROP COLUMN WriteTables"));
        Sys(QStringLiteral("UPDATE SysTemplateStamp SET Stamp = 'older build'"));
        // What the installation made itself.
        Sys(QStringLiteral("UPDATE T0000111 SET NodeDesc = '常用' WHERE NodeID = ?"), {Variant(PersonalFolder)});
        Sys(QStringLiteral("UPDATE T0000111 SET Sort = 7 WHERE NodeID = ?"), {Variant(ConsoleNode)});
        Sys(QStringLiteral("INSERT INTO T0000111 (NodeID, ParentID, UserID, NodeDesc, Sort) VALUES (?, ?, 'U1', '我的报表', 1)"),
            {Variant(UserNode), Variant(PersonalFolder)});
        Sys(QStringLiteral("INSERT INTO T0000115 (FaceControl, MCode) VALUES ('lkGLT01', 'SMSU')"));
        Sys(QStringLiteral("INSERT INTO T0000116 (PMCode, MCode, ObjType, CommandData) VALUES (101001, 'SMSU', 1006, 'x')"));
        // The old shape of the older data: a deleted table's definition, an
        // account-set table the older build did not have.
        old->Execute(QStringLiteral("DROP TABLE T0200096"));
    }

    void Sys(const QString& sql, const QList<Variant>& params = {}) { server->SystemExecute(sql, params); }
    QString Installed() const { return server->core->SystemDatabasePath(); }

    // The program starts again on the same folders (no session of the
    // former core may be left).
    std::optional<SystemDbRefresh::Result> Restart()
    {
        server->core = std::make_unique<ServiceCore>(server->settings);
        server->core->Throttle().SetFirstDelay(std::chrono::milliseconds(0));
        server->core->LoadSystemData();
        return server->core->SystemRefresh();
    }

    std::unique_ptr<TestServer> server;
    AccountSetDb* old = nullptr;
};

TEST_P(SystemDbRefreshTest, AnOlderInstallationIsRefreshedKeepingItsOwnDataAndItsSetsThenUpgrade)
{
    {
        auto before = server->core->OpenSystemDatabase();
        EXPECT_FALSE(SchemaUpgrade::TargetTables(*SchemaUpgrade::ReadTarget(*before)).contains(QStringLiteral("T0200096")));
    }
    const auto result = Restart();
    ASSERT_TRUE(result);
    ASSERT_EQ(result->outcome, SystemDbRefresh::Outcome::Refreshed) << result->message.toStdString();

    auto db = OpenFile(Installed());
    auto tpl = OpenTemplate();
    EXPECT_EQ(SystemData::StoredStamp(*db), SystemData::StoredStamp(*tpl));
    // Program-owned tables equal the template's, shape and rows.
    for (const char* table : {"T0000120", "T0000121", "T0000196"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(db->Columns(QLatin1String(table)).size(), tpl->Columns(QLatin1String(table)).size());
        const QString count = QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table);
        EXPECT_EQ(Count(*db, count), Count(*tpl, count));
    }
    EXPECT_EQ(Count(*db, QStringLiteral("SELECT COUNT(*) FROM T0000120 WHERE SqlTag = 'SMFaceControl'")), 1);
    EXPECT_EQ(Count(*db, QStringLiteral("SELECT COUNT(*) FROM T0000121 WHERE SqlTag = 'SMFaceControl'")), 1);
    EXPECT_FALSE(db->Indexes(QStringLiteral("T0000120")).isEmpty());
    // Shared tables: the template's missing row and column arrive, the
    // installation's rows stay as they were.
    EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT DllFile FROM T0000110 WHERE MCode = 'SFMF'")).ToString(), u"navhub.dll");
    EXPECT_TRUE(db->Columns(QStringLiteral("T0000110")).size() == tpl->Columns(QStringLiteral("T0000110")).size());
    EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT NodeDesc FROM T0000111 WHERE NodeID = ?"), {Variant(PersonalFolder)}).ToString(),
              u"常用");
    EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT Sort FROM T0000111 WHERE NodeID = ?"), {Variant(ConsoleNode)}).ToInt64(), 7);
    EXPECT_EQ(Count(*db, QStringLiteral("SELECT COUNT(*) FROM T0000111 WHERE NodeID = ?"), {Variant(UserNode)}), 1);
    EXPECT_EQ(Count(*db, QStringLiteral("SELECT COUNT(*) FROM T0000115 WHERE FaceControl = 'lkGLT01'")), 1);
    EXPECT_EQ(Count(*db, QStringLiteral("SELECT COUNT(*) FROM T0000116 WHERE PMCode = 101001")), 1);
    // The account-set list is the installation's.
    server->core->ReloadAccountSets();
    EXPECT_TRUE(server->core->FindAccountSet(old->Row().DBName).has_value());
    // The old file is kept beside it.
    auto backup = OpenFile(SystemDbRefresh::BackupPath(Installed()));
    EXPECT_EQ(SystemData::StoredStamp(*backup), u"older build");
    EXPECT_EQ(Count(*backup, QStringLiteral("SELECT COUNT(*) FROM T0000120 WHERE SqlTag = 'SMFaceControl'")), 0);

    // The set then gets the table the newer scripts name at its log-in.
    auto connection = server->Connect(ConnectionKind::Local);
    ASSERT_EQ(server->Login(*connection, QStringLiteral("Administrator"), QString(), QStringLiteral("old")),
              0)
        << TestServer::LastError(*connection).toStdString();
    auto set = sql::Connection::Open(*server->core->GetConnectionString(old->Row().DBName));
    EXPECT_TRUE(set->TableExists(QStringLiteral("T0200096")));
}

TEST_P(SystemDbRefreshTest, ASecondStartFindsNothingToDo)
{
    ASSERT_EQ(Restart()->outcome, SystemDbRefresh::Outcome::Refreshed);
    Sys(QStringLiteral("UPDATE T0000111 SET NodeDesc = '又改了' WHERE NodeID = ?"), {Variant(PersonalFolder)});
    const QDateTime backupTime = QFileInfo(SystemDbRefresh::BackupPath(Installed())).lastModified();
    const auto again = Restart();
    EXPECT_EQ(again->outcome, SystemDbRefresh::Outcome::UpToDate);
    EXPECT_EQ(QFileInfo(SystemDbRefresh::BackupPath(Installed())).lastModified(), backupTime);
    auto db = OpenFile(Installed());
    EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT NodeDesc FROM T0000111 WHERE NodeID = ?"), {Variant(PersonalFolder)}).ToString(),
              u"又改了");
}

TEST_P(SystemDbRefreshTest, AFailingRefreshLeavesTheOldDatabaseAndTheServerStartsWithIt)
{
    // The chart template the refresh adds last is refused, after the
    // provider tables were already replaced.
    Sys(QStringLiteral("DELETE FROM T0102010 WHERE AcctTempCode = 'A02000'"));
    Sys(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T0102010 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const auto result = Restart();
    ASSERT_EQ(result->outcome, SystemDbRefresh::Outcome::Failed);
    EXPECT_TRUE(result->message.contains(u"refused")) << result->message.toStdString();
    auto db = OpenFile(Installed());
    EXPECT_EQ(SystemData::StoredStamp(*db), u"older build");
    EXPECT_EQ(Count(*db, QStringLiteral("SELECT COUNT(*) FROM T0000120 WHERE SqlTag = 'SMFaceControl'")), 0);
    EXPECT_EQ(db->Columns(QStringLiteral("T0000120")).size() + 1, OpenTemplate()->Columns(QStringLiteral("T0000120")).size());
    EXPECT_TRUE(server->core->FindAccountSet(old->Row().DBName).has_value());
    {
        auto connection = server->Connect(ConnectionKind::Local);
        EXPECT_EQ(server->Login(*connection, QStringLiteral("Administrator"), QString(), QStringLiteral("old")), 0)
            << TestServer::LastError(*connection).toStdString();
    }
    // Once the cause is gone, the next start refreshes it.
    Sys(QStringLiteral("DROP TRIGGER refuse"));
    EXPECT_EQ(Restart()->outcome, SystemDbRefresh::Outcome::Refreshed);
}

INSTANTIATE_TEST_SUITE_P(Backends, SystemDbRefreshTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

// Each table the build puts in the system database has a decided owner, so
// a new table cannot be overwritten (or left stale) by accident.
TEST(SystemDbRefreshClasses, EveryTemplateTableIsClassified)
{
    auto tpl = OpenTemplate();
    for (const QString& table : tpl->Tables()) {
        if (table.startsWith(u"sqlite_"))
            continue;
        EXPECT_TRUE(SystemDbRefresh::Classify(table).has_value()) << table.toStdString();
    }
    EXPECT_EQ(SystemDbRefresh::Classify(QStringLiteral("t0000140"))->ownership, SystemDbRefresh::Ownership::Installation);
}

TEST(SystemDbRefreshClasses, AMissingTemplateIsAFailureNotACrash)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qptdmd.db"));
    ASSERT_TRUE(QFile::copy(TemplatePath(), path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const auto result = SystemDbRefresh::RefreshIfOutdated(path, dir.filePath(QStringLiteral("none.db")));
    EXPECT_EQ(result.outcome, SystemDbRefresh::Outcome::Failed);
    EXPECT_EQ(SystemDbRefresh::RefreshIfOutdated(path, TemplatePath()).outcome, SystemDbRefresh::Outcome::UpToDate);
}

} // namespace
