// What only the PostgreSQL backend does.

#include "platform/sql/tests/ConnectionTestSupport.h"

#include "platform/core/Errors.h"
#include "platform/core/Settings.h"

#include <QFile>

using namespace platform;
using namespace platform::sql;
using platform::sql::testing::TestDatabase;

namespace {

const QString Key = QStringLiteral("\\SOFTWARE\\Tally\\Database");

TEST(PgPasswordTest, ThePasswordSettingMustBeReadableByItsOwnerOnly)
{
    ConnectionDescriptor d = ConnectionDescriptor::Parse(
        QStringLiteral("postgresql:host=/nonexistent-tally-socket dbname=acct user=tally password_key='%1' "
                       "password_value=Password connect_timeout=2")
            .arg(Key));
    {
        Settings settings(SettingsScope::Machine, Key);
        settings.Write(QStringLiteral("Password"), QStringLiteral("s3cret-Value"));
        settings.Flush();
    }
    QFile::setPermissions(Settings::FilePath(SettingsScope::Machine),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_THROW(Connection::Open(d), AccessError);

    StorePassword(Key, QStringLiteral("Password"), QStringLiteral("s3cret-Value"));
    EXPECT_EQ(QFile::permissions(Settings::FilePath(SettingsScope::Machine)) & (QFile::ReadGroup | QFile::ReadOther), 0);
    try {
        Connection::Open(d);   // no such server: the error must not show the password
        FAIL() << "connected to nothing";
    } catch (const SqlError& e) {
        EXPECT_FALSE(e.Message().contains(QStringLiteral("s3cret"))) << e.what();
        EXPECT_FALSE(d.ToString().contains(QStringLiteral("s3cret")));
    }

    d.passwordValue = QStringLiteral("Missing");
    EXPECT_THROW(Connection::Open(d), AccessError);
}

class PgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestDatabase::Available(Backend::PostgreSQL))
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        db = std::make_unique<TestDatabase>(Backend::PostgreSQL);
        conn = db->Open();
    }
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<Connection> conn;
};

TEST_F(PgTest, ResultNamesKeepTheStatementsSpelling)
{
    Statement s = conn->Query(QStringLiteral("SELECT 1 AS \"lower\", 2 AS MixedCase, 3 AS ALLCAPS"));
    ASSERT_TRUE(s.Next());
    EXPECT_EQ(s.Column(0).name, QStringLiteral("lower"));
    EXPECT_EQ(s.Column(1).name, QStringLiteral("MixedCase"));
    EXPECT_EQ(s.Column(2).name, QStringLiteral("ALLCAPS"));
    EXPECT_EQ(s.Column(1).type, FieldType::Integer);
}

TEST_F(PgTest, WithoutStatementSavepointsAFailureAbortsAndCommitSaysSo)
{
    conn->Execute(QStringLiteral("CREATE TABLE T (ID integer PRIMARY KEY)"));
    conn->SetStatementSavepoints(false);
    conn->BeginTrans();
    conn->Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    EXPECT_THROW(conn->Execute(QStringLiteral("INSERT INTO T VALUES (1)")), SqlError);
    EXPECT_THROW(conn->Execute(QStringLiteral("INSERT INTO T VALUES (2)")), SqlError) << "the transaction is aborted";
    EXPECT_THROW(conn->CommitTrans(), SqlError) << "a rolled-back commit is no success";
    EXPECT_EQ(conn->TransDepth(), 0);
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T")).ToInt(), 0);
}

TEST_F(PgTest, TextDomainsAreCreatedOnceForEverySession)
{
    auto other = db->Open();
    conn->Execute(QStringLiteral("CREATE TABLE A (Code tally_vc12)"));
    other->Execute(QStringLiteral("CREATE TEMP TABLE \"#b\" (Code tally_vc12, Name tally_nvc30)"));
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM pg_type WHERE typname LIKE 'tally\\_%'")).ToInt(), 2);
    const QList<ColumnInfo> columns = other->Columns(QStringLiteral("#B"));
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[1].type, FieldType::WideString);
    EXPECT_EQ(columns[1].size, 30);
    // A domain created inside a transaction that rolls back is created again.
    conn->BeginTrans();
    conn->Execute(QStringLiteral("CREATE TABLE C (Code tally_ch3)"));
    conn->RollbackTrans();
    conn->Execute(QStringLiteral("CREATE TABLE C (Code tally_ch3)"));
    EXPECT_TRUE(conn->TableExists(QStringLiteral("c")));
}

} // namespace

// Inside a transaction each statement runs under its own savepoint, sent
// with the statement in one round trip: a failing statement (first run,
// prepare run, prepared runs) reports the server's text, is undone alone,
// and the rows before it and the statements after it stay until the
// caller ends the transaction. A reading statement left open while another
// runs keeps its rows.
TEST_F(PgTest, AFailedStatementInATransactionIsUndoneAloneWithItsOwnText)
{
    conn->Execute(QStringLiteral("CREATE TABLE T (ID integer PRIMARY KEY, Name varchar(10))"));
    conn->Execute(QStringLiteral("INSERT INTO T VALUES (100, 'x')"));
    QString expected;
    try {
        conn->Execute(QStringLiteral("INSERT INTO T VALUES (?, 'x')"), {Variant(100)});
    } catch (const SqlError& e) {
        expected = QString::fromUtf8(e.what());
    }
    ASSERT_FALSE(expected.isEmpty());

    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit" : "roll back");
        conn->BeginTrans();
        Statement insert = conn->Prepare(QStringLiteral("INSERT INTO T VALUES (?, 'x')"));
        // Runs 1, 2 and 5 fail: the first run, the run that prepares, a prepared run.
        for (const int id : {100, 1, 100, 2, 3, 100, 4}) {
            SCOPED_TRACE(id);
            insert.Bind(1, Variant(id));
            if (id == 100) {
                try {
                    insert.Next();
                    ADD_FAILURE() << "a duplicate key was written";
                } catch (const SqlError& e) {
                    EXPECT_EQ(QString::fromUtf8(e.what()), expected);
                }
            } else {
                EXPECT_FALSE(insert.Next());
                EXPECT_EQ(conn->RowsAffected(), 1);
            }
        }
        // A read left open while an update runs, then read to its end.
        Statement read = conn->Query(QStringLiteral("SELECT ID FROM T WHERE ID < 100 ORDER BY ID"));
        ASSERT_TRUE(read.Next());
        EXPECT_EQ(read.Value(0).ToInt(), 1);
        conn->Execute(QStringLiteral("UPDATE T SET Name = 'y' WHERE ID = 4"));
        EXPECT_THROW(conn->Execute(QStringLiteral("UPDATE T SET Name = 'too long a name' WHERE ID = 4")), SqlError);
        QList<int> rest;
        while (read.Next())
            rest.append(read.Value(0).ToInt());
        EXPECT_EQ(rest, (QList<int>{2, 3, 4}));
        EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT Name FROM T WHERE ID = 4")).ToString(), u"y");
        if (commit)
            conn->CommitTrans();
        else
            conn->RollbackTrans();
        EXPECT_EQ(conn->TransDepth(), 0);
        EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T")).ToInt(), commit ? 5 : 1);
    }
}
