// A set made before tables and columns were added to the schema gets them at
// its first log-in and in the set upgrade: rows kept, initial rows only for
// the tables made now, all or nothing, and nothing more the second time.

#include "server/core/accountsets/SchemaUpgrade.h"

#include "platform/core/Errors.h"
#include "platform/data/AppServer.h"
#include "platform/sql/Connection.h"
#include "platform/sql/SqlRewriter.h"
#include "server/core/accountsets/AccountSetBackup.h"
#include "server/core/accountsets/BalanceVersion.h"
#include "server/core/accountsets/ChartVersion.h"
#include "server/core/AccountSetManager.h"
#include "server/core/ReferenceGuard.h"
#include "server/core/ServiceCore.h"
#include "testing/ProviderReads.h"
#include "testing/TestServer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

using namespace tallytest;
namespace sql = platform::sql;

namespace {

// Tables and columns that later builds added, dropped from a fresh set so
// that it is as an earlier build made it. T0001001 has initial rows,
// T0200096 an index of its own.
const QStringList DroppedTables{"T0001000", "T0001001", "T0001003", "T0102029", "T0200096"};
const QStringList DroppedColumns{"UseOrg", "StartYear", "ReDocnum", "TagInfo"};

class SchemaUpgradeTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::PostgreSQL && PgText().isEmpty())
            GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
        server = std::make_unique<TestServer>(GetParam());
        fresh = &server->AddAccountSet(QStringLiteral("fresh"));
        old = &server->AddAccountSet(QStringLiteral("old"));
        for (const QString& table : DroppedTables)
            old->Execute(QStringLiteral("DROP TABLE ") + table);
        for (const QString& column : DroppedColumns)
            old->Execute(QStringLiteral("ALTER TABLE T0100000 DROP COLUMN ") + column);
        // Rows of the older set that must survive.
        old->Execute(QStringLiteral("UPDATE T0100000 SET SysCur = 'USD', CurrName = '美元'"));
        old->Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName) VALUES (90, 'D9', '旧部门')"));
    }

    std::unique_ptr<sql::Connection> Open(AccountSetDb& set)
    {
        server->core->RefreshAccountSets();
        const auto descriptor = server->core->GetConnectionString(set.Row().DBName);
        if (!descriptor)
            throw platform::DataError(QStringLiteral("no account set ") + set.Row().DBName);
        return sql::Connection::Open(*descriptor);
    }
    std::shared_ptr<const SchemaUpgrade::Target> Target()
    {
        auto systemDb = server->core->OpenSystemDatabase();
        return SchemaUpgrade::ReadTarget(*systemDb);
    }
    int Login(const QString& set, QString* error = nullptr)
    {
        auto connection = server->Connect(ConnectionKind::Local);
        const int result = server->Login(*connection, QStringLiteral("Administrator"), QString(), set);
        if (error)
            *error = TestServer::LastError(*connection);
        return result;
    }
    static QStringList Columns(sql::Connection& db, const QString& table)
    {
        QStringList names;
        for (const sql::ColumnInfo& c : db.Columns(table))
            names.append(c.name.toLower());
        return names;
    }
    static QStringList Indexes(sql::Connection& db, const QString& table)
    {
        QStringList names;
        for (const sql::IndexInfo& i : db.Indexes(table))
            if (!i.primaryKey)
                names.append(i.name.toLower());
        names.sort();
        return names;
    }
    // The state a failed upgrade must leave as it was.
    QStringList Shape(AccountSetDb& set)
    {
        auto db = Open(set);
        QStringList shape;
        for (const QString& table : DroppedTables)
            shape.append(table + (db->TableExists(table) ? QStringLiteral(" present") : QStringLiteral(" missing")));
        shape.append(Columns(*db, QStringLiteral("T0100000")).join(u','));
        shape.append(set.Value(QStringLiteral("SELECT SysCur FROM T0100000")).ToString());
        return shape;
    }

    std::unique_ptr<TestServer> server;
    AccountSetDb* fresh = nullptr;
    AccountSetDb* old = nullptr;
};

TEST_P(SchemaUpgradeTest, AnOlderSetLogsInAndGetsTheMissingTablesColumnsAndInitialRows)
{
    {
        auto db = Open(*old);
        const SchemaUpgrade::Plan plan = SchemaUpgrade::Compare(*db, *Target());
        QStringList expectedColumns;
        for (const QString& c : DroppedColumns)
            expectedColumns.append(QStringLiteral("T0100000.") + c);
        EXPECT_EQ(plan.tables, DroppedTables);
        EXPECT_EQ(plan.columns, expectedColumns);
        EXPECT_TRUE(plan.differing.isEmpty()) << plan.differing.join(u'\n').toStdString();
        EXPECT_TRUE(SchemaUpgrade::Compare(*Open(*fresh), *Target()).Empty()) << "a new set lacks nothing";
    }

    QString error;
    ASSERT_EQ(Login(QStringLiteral("old"), &error), 0) << error.toStdString();

    auto db = Open(*old);
    auto reference = Open(*fresh);
    for (const QString& table : DroppedTables) {
        SCOPED_TRACE(table.toStdString());
        ASSERT_TRUE(db->TableExists(table));
        EXPECT_EQ(Columns(*db, table), Columns(*reference, table));
        EXPECT_EQ(Indexes(*db, table), Indexes(*reference, table));
        const QString count = QStringLiteral("SELECT COUNT(*) FROM ") + table;
        EXPECT_EQ(old->Value(count).ToInt(), fresh->Value(count).ToInt()) << "the initial rows of a new set";
    }
    EXPECT_GT(old->Value(QStringLiteral("SELECT COUNT(*) FROM T0001001")).ToInt(), 0);
    EXPECT_EQ(Columns(*db, QStringLiteral("T0100000")).size(), Columns(*reference, QStringLiteral("T0100000")).size());

    // The existing row is kept and the new columns hold their declared defaults.
    EXPECT_EQ(old->Value(QStringLiteral("SELECT COUNT(*) FROM T0100000")).ToInt(), 1);
    EXPECT_EQ(old->Value(QStringLiteral("SELECT SysCur + '/' + CurrName FROM T0100000")).ToString(), QStringLiteral("USD/美元"));
    EXPECT_EQ(old->Value(QStringLiteral("SELECT ReDocnum FROM T0100000")).ToInt(), 1);
    EXPECT_EQ(old->Value(QStringLiteral("SELECT StartYear FROM T0100000")).ToInt(), 0);
    EXPECT_TRUE(old->Value(QStringLiteral("SELECT UseOrg FROM T0100000")).IsEmpty());
    EXPECT_EQ(old->Value(QStringLiteral("SELECT DeptName FROM T0100020 WHERE DeptCode = 'D9'")).ToString(), QStringLiteral("旧部门"));
    // The declared defaults hold for new rows too.
    old->Execute(QStringLiteral("INSERT INTO T0001000 (ValueID) VALUES (7)"));
    EXPECT_EQ(old->Value(QStringLiteral("SELECT PZNumCaLen FROM T0001000 WHERE ValueID = 7")).ToInt(), 4);

    // The client's system row loads with the wizard's columns, and so do
    // the initial-data providers the client opens at log-in and the
    // wizard's own.
    auto connection = server->Connect(ConnectionKind::Local);
    ASSERT_EQ(server->Login(*connection, QStringLiteral("Administrator"), QString(), QStringLiteral("old")), 0);
    const platform::DataPacket init =
        platform::DecodeXmlPacket(connection->Call(QStringLiteral("QueryInitData")).ToString().toUtf8());
    QStringList providers = Column(init, QStringLiteral("DataTag"));
    ASSERT_TRUE(providers.contains(QStringLiteral("QX_SysInitInfo")));
    providers << "QX_InitShowValue" << "QX_InitPartValue" << "QX_BMListPartAcctConfig";
    for (const QString& provider : providers)
        EXPECT_NO_THROW(Records(*connection, provider)) << provider.toStdString();
    const platform::DataPacket system = Records(*connection, QStringLiteral("QX_SysInitInfo"));
    ASSERT_EQ(system.rows.size(), 1u) << TestServer::LastError(*connection).toStdString();
    EXPECT_EQ(Column(system, QStringLiteral("SysCur")), QStringList{QStringLiteral("USD")});
    EXPECT_EQ(Column(system, QStringLiteral("UseOrg")), QStringList{QString()});

    // Again: nothing is missing and nothing changes.
    const auto counts = [&] {
        QList<int> n;
        for (const QString& table : DroppedTables + QStringList{"T0100000", "T0010020", "T0010021", "T0000050"})
            n << old->Value(QStringLiteral("SELECT COUNT(*) FROM ") + table).ToInt();
        return n;
    };
    const QList<int> before = counts();
    EXPECT_TRUE(SchemaUpgrade::UpgradeAccountSet(*db, *Target(), SystemData::InitialDataFile()).Empty());
    EXPECT_EQ(Login(QStringLiteral("old")), 0);
    EXPECT_EQ(counts(), before);
}

// A set made before the purchase and sales defaults held the partners'
// defaults and before the partners' usage tables had a SupplierID or
// CustomerID index: the upgrade adds the columns (the existing rows keep
// their values and get group 2, group 1, level "C" and 30 days) and the
// indexes, and the in-use checks before a supplier's or customer's delete
// then look every table up by index (sequential scans off on PostgreSQL: a
// scan in the plan means no index serves the lookup).
// The triggers of the balance rows' version reach a set made before them
// at its log-in; they mark the version row for the start period and
// before, not for later periods; one made again marks it, and a set that
// has them all is left alone. PostgreSQL sets have none and no row.
TEST_P(SchemaUpgradeTest, TheBalanceVersionTriggersReachAnOlderSetAtItsLogIn)
{
    const bool lite = GetParam() == Backend::SQLite;
    EXPECT_EQ(BalanceVersion::Missing(*Open(*old)), lite);
    QString error;
    ASSERT_EQ(Login(QStringLiteral("old"), &error), 0) << error.toStdString();
    auto db = Open(*old);
    EXPECT_FALSE(BalanceVersion::Missing(*db));
    EXPECT_FALSE(BalanceVersion::Ensure(*db)) << "nothing missing, nothing made";
    if (!lite) {
        EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0211019")).ToInt(), 0);
        return;
    }
    const auto changed = [&] { return db->QueryValue(QStringLiteral("SELECT Changed FROM T0211019 WHERE DefID = 1")).ToInt(); };
    EXPECT_EQ(changed(), 1) << "no version given out yet";
    db->Execute(QStringLiteral("UPDATE T0100000 SET GLStartPeriodID = 3 WHERE DefID = 1"));
    EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT StartPeriodID FROM T0211019")).ToInt(), 3);
    const struct {
        const char* write;
        int marks;
    } writes[] = {
        {"INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, Debit) VALUES (4, 1, 0, 'RMB', 1)", 0},
        {"UPDATE T0211007 SET Debit = 2 WHERE PeriodID = 4", 0},
        {"DELETE FROM T0211007 WHERE PeriodID = 4", 0},
        {"INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, Debit) VALUES (3, 1, 0, 'RMB', 1)", 1},
        {"UPDATE T0211007 SET Debit = Debit WHERE PeriodID = 3", 1},
        {"UPDATE T0211007 SET PeriodID = 4 WHERE PeriodID = 3", 1},
        {"UPDATE T0211007 SET PeriodID = 2 WHERE PeriodID = 4", 1},
        {"DELETE FROM T0211007 WHERE PeriodID = 2", 1},
        {"UPDATE T0100000 SET GLStartPeriodID = 2 WHERE DefID = 1", 1},
        {"UPDATE T0100000 SET GLNowPeriodID = GLNowPeriodID WHERE DefID = 1", 0},
    };
    for (const auto& w : writes) {
        db->Execute(QStringLiteral("UPDATE T0211019 SET Changed = 0"));
        db->Execute(QString::fromUtf8(w.write));
        EXPECT_EQ(changed(), w.marks) << w.write;
    }
    db->Execute(QStringLiteral("UPDATE T0211019 SET Changed = 0"));
    const qint64 version = db->QueryValue(QStringLiteral("SELECT Version FROM T0211019")).ToInt64();
    db->Execute(QStringLiteral("DROP TRIGGER TR_T0211007_Version_Update"));
    EXPECT_TRUE(BalanceVersion::Ensure(*db));
    EXPECT_FALSE(BalanceVersion::Missing(*db));
    EXPECT_EQ(changed(), 1) << "a version given out while a trigger was missing is not current";
    EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT Version FROM T0211019")).ToInt64(), version);
}

// The chart's version after the log-in: each change of the tree (an
// account added or removed, AcctID, AcctType, Levels or LevelCode set, even
// to the value it had) raises it, a change of another column does not; a
// set whose trigger went missing gets it again with a higher version.
TEST_P(SchemaUpgradeTest, TheChartVersionRisesWithEveryChangeOfTheTree)
{
    QString error;
    ASSERT_EQ(Login(QStringLiteral("old"), &error), 0) << error.toStdString();
    auto db = Open(*old);
    EXPECT_FALSE(ChartVersion::Missing(*db));
    EXPECT_FALSE(ChartVersion::Ensure(*db)) << "nothing missing, nothing made";
    const auto version = [&] { return db->QueryValue(QStringLiteral("SELECT Version FROM T0102019 WHERE DefID = 1")).ToInt64(); };
    const struct {
        const char* write;
        bool raises;
    } writes[] = {
        {"INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode) VALUES (901, '901', '甲', 1, 1, '1.91.')", true},
        {"UPDATE T0102010 SET AcctName = '乙', FullName = '乙', Frozen = 1 WHERE AcctID = 901", false},
        {"UPDATE T0102010 SET LevelCode = '1.92.' WHERE AcctID = 901", true},
        {"UPDATE T0102010 SET Levels = Levels WHERE AcctID = 901", true},
        {"UPDATE T0102010 SET AcctType = 2 WHERE AcctID = 901", true},
        {"UPDATE T0102010 SET AcctID = 902 WHERE AcctID = 901", true},
        {"DELETE FROM T0102010 WHERE AcctID = 902", true},
    };
    for (const auto& w : writes) {
        const qint64 before = version();
        db->Execute(QString::fromUtf8(w.write));
        EXPECT_EQ(version() > before, w.raises) << w.write;
    }
    db->Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode) VALUES "
                               "(903, '903', '丙', 1, 1, '1.93.')"));
    db->BeginTrans();
    const qint64 before = version();
    db->Execute(QStringLiteral("UPDATE T0102010 SET LevelCode = LevelCode"));
    db->RollbackTrans();
    EXPECT_EQ(version(), before) << "a change undone leaves the version as it was";
    db->Execute(GetParam() == Backend::SQLite ? QStringLiteral("DROP TRIGGER TR_T0102010_Chart_Update")
                                              : QStringLiteral("DROP TRIGGER tr_t0102010_chart ON T0102010"));
    EXPECT_TRUE(ChartVersion::Missing(*db));
    EXPECT_TRUE(ChartVersion::Ensure(*db));
    EXPECT_FALSE(ChartVersion::Missing(*db));
    const qint64 remade = version();
    EXPECT_GT(remade, before) << "no version seen while a trigger was missing stays current";
    db->Execute(QStringLiteral("UPDATE T0102010 SET LevelCode = LevelCode"));
    EXPECT_GT(version(), remade);
    if (GetParam() != Backend::SQLite)
        return;
    // A set whose trigger has an earlier statement (an increment that may
    // abort, so every chart statement kept a statement journal) gets the
    // current one, and the version still rises with the tree.
    const QString stored = QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = 'TR_T0102010_Chart_Update'");
    const QString current = db->QueryValue(stored).ToString();
    db->Execute(QStringLiteral("DROP TRIGGER TR_T0102010_Chart_Update"));
    db->Execute(QStringLiteral("CREATE TRIGGER TR_T0102010_Chart_Update AFTER UPDATE OF AcctID, AcctType, Levels, "
                               "LevelCode ON T0102010 BEGIN UPDATE T0102019 SET Version = Version + 1 WHERE DefID = 1; END"));
    EXPECT_TRUE(ChartVersion::Missing(*db)) << "a trigger of an earlier shape is made again";
    EXPECT_TRUE(ChartVersion::Ensure(*db));
    EXPECT_FALSE(ChartVersion::Missing(*db));
    EXPECT_EQ(db->QueryValue(stored).ToString(), current);
    const qint64 replaced = version();
    db->Execute(QStringLiteral("UPDATE T0102010 SET LevelCode = LevelCode WHERE AcctID = 903"));
    EXPECT_EQ(version(), replaced + 1);
}

TEST_P(SchemaUpgradeTest, PartnerDefaultsAndUsageIndexesReachAnOlderSet)
{
    const QStringList columns{"POCode",  "BuyerID",   "SuppGroupID",    "TrnspCode",
                              "PayTerm", "PayMethod", "EnterpriseKind", "DlvLead"};
    const QStringList salesColumns{"SOCode",      "SpID",      "CustGroupID", "DCCode",    "SACode",
                                   "CreditLevel", "CreditDays", "CreditValue", "TrnspCode", "PayTerm",
                                   "PayMethod",   "EnterpriseKind", "DlvLead"};
    const QStringList supplierUsage{"T0210120", "T0210220", "T0211011", "T0211012", "T0211008",
                                    "T0211018", "T0220400", "T0220500", "T0230400"};
    const QStringList customerUsage{"T0108140", "T0210120", "T0210220", "T0211011", "T0211012", "T0211008",
                                    "T0211018", "T0220400", "T0230400", "T0230500", "T0211400", "T0211500"};
    QStringList indexes;
    for (const QString& t : supplierUsage)
        indexes << QStringLiteral("%1.IX_%1_Supplier").arg(t);
    for (const QString& t : customerUsage)
        indexes << QStringLiteral("%1.IX_%1_Customer").arg(t);
    indexes.sort();
    AccountSetDb& older = server->AddAccountSet(QStringLiteral("older"));
    for (const QString& c : columns)
        older.Execute(QStringLiteral("ALTER TABLE T0001001 DROP COLUMN ") + c);
    for (const QString& c : salesColumns)
        older.Execute(QStringLiteral("ALTER TABLE T0001002 DROP COLUMN ") + c);
    for (const QString& index : indexes)
        older.Execute(QStringLiteral("DROP INDEX %1 ON %2").arg(index.section(u'.', 1), index.section(u'.', 0, 0)));
    older.Execute(QStringLiteral("UPDATE T0001001 SET PriceFor = '2'"));
    {
        const SchemaUpgrade::Plan plan = SchemaUpgrade::Compare(*Open(older), *Target());
        QStringList expectedColumns;
        for (const QString& c : columns)
            expectedColumns << QStringLiteral("T0001001.") + c;
        for (const QString& c : salesColumns)
            expectedColumns << QStringLiteral("T0001002.") + c;
        EXPECT_EQ(plan.columns, expectedColumns);
        QStringList planned = plan.indexes;
        planned.sort();
        EXPECT_EQ(planned, indexes);
    }
    QString error;
    ASSERT_EQ(Login(QStringLiteral("older"), &error), 0) << error.toStdString();
    auto db = Open(older);
    EXPECT_TRUE(SchemaUpgrade::Compare(*db, *Target()).Empty());
    EXPECT_EQ(older.Value(QStringLiteral("SELECT PriceFor FROM T0001001 WHERE ValueID = 1")).ToString(), QStringLiteral("2"));
    EXPECT_EQ(older.Value(QStringLiteral("SELECT SuppGroupID FROM T0001001 WHERE ValueID = 1")).ToInt(), 2);
    EXPECT_TRUE(older.Value(QStringLiteral("SELECT TrnspCode FROM T0001001 WHERE ValueID = 1")).IsEmpty());
    EXPECT_EQ(fresh->Value(QStringLiteral("SELECT SuppGroupID FROM T0001001 WHERE ValueID = 1")).ToInt(), 2)
        << "a new set's defaults give group 2 too";
    for (AccountSetDb* set : {&older, fresh})
        EXPECT_EQ(set->Value(QStringLiteral("SELECT CAST(CustGroupID AS nvarchar(10)) + '/' + CreditLevel + '/' + "
                                            "CAST(CreditDays AS nvarchar(10)) FROM T0001002 WHERE ValueID = 1")).ToString(),
                  QStringLiteral("1/C/30"));

    const bool pg = GetParam() == Backend::PostgreSQL;
    if (pg)
        db->Execute(QStringLiteral("SET enable_seqscan = off"));
    for (const auto& [guardedTable, usage] : {std::pair{QStringLiteral("T0103010"), supplierUsage},
                                              std::pair{QStringLiteral("T0108010"), customerUsage}}) {
        const ReferenceGuard::Guarded* guarded = ReferenceGuard::Find(guardedTable);
        ASSERT_NE(guarded, nullptr);
        const QList<ReferenceGuard::Reference> refs = ReferenceGuard::Resolve(*db, *guarded);
        for (const QString& t : usage)
            EXPECT_TRUE(std::any_of(refs.begin(), refs.end(),
                                    [&](const auto& r) { return r.table.compare(t, Qt::CaseInsensitive) == 0; }))
                << t.toStdString() << " is among the usage tables of " << guardedTable.toStdString();
        for (const ReferenceGuard::Reference& r : refs) {
            SCOPED_TRACE(r.table.toStdString() + "." + r.column.toStdString());
            const QString lookup = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = 5").arg(r.table, r.column);
            QStringList plan;
            auto st = db->Query((pg ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + lookup);
            while (st.Next())
                plan << st.Value(pg ? 0 : 3).ToString();
            const QString text = plan.join(u'\n');
            EXPECT_FALSE(text.contains(pg ? QStringLiteral("Seq Scan") : QStringLiteral("SCAN "))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Index"), Qt::CaseInsensitive)) << text.toStdString();
        }
    }
}

// A backup at the initial-data level replaces the defaults rows by the
// clean-up's row: the partners' defaults a user stored are gone and the
// columns that mirror a new partner's own values hold them again.
TEST_P(SchemaUpgradeTest, AnInitialDataBackupKeepsThePartnerDefaultsOfANewPartner)
{
    fresh->Execute(QStringLiteral("UPDATE T0001001 SET SuppGroupID = 5, TrnspCode = 'T9'"));
    fresh->Execute(QStringLiteral("UPDATE T0001002 SET CustGroupID = 5, CreditLevel = 'A', CreditDays = 45, PayTerm = 'P9'"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("init.qbk"));
    auto systemDb = server->core->OpenSystemDatabase();
    AccountSetBackup::BackupAccountSet(*systemDb, *Open(*fresh), AccountSetBackup::Level::Init, file);
    QHash<QString, QString> stored;
    for (const AccountSetBackup::TableRows& t : AccountSetBackup::ReadBackupFile(file)) {
        if (t.TableName.compare(u"T0001001", Qt::CaseInsensitive) && t.TableName.compare(u"T0001002", Qt::CaseInsensitive))
            continue;
        ASSERT_EQ(t.rows.rows.size(), 1u) << t.TableName.toStdString();
        for (const char* c : {"SuppGroupID", "TrnspCode", "CustGroupID", "CreditLevel", "CreditDays", "PayTerm"})
            if (t.rows.FieldIndex(QLatin1String(c)) >= 0)
                stored.insert(t.TableName.toUpper() + u'.' + QLatin1String(c),
                              AccountSetBackup::ColumnValue(t.rows, t.rows.rows.front(), QLatin1String(c)).ToString());
    }
    EXPECT_EQ(stored.value(QStringLiteral("T0001001.SuppGroupID")), QStringLiteral("2"));
    EXPECT_EQ(stored.value(QStringLiteral("T0001001.TrnspCode")), QString());
    EXPECT_EQ(stored.value(QStringLiteral("T0001002.CustGroupID")), QStringLiteral("1"));
    EXPECT_EQ(stored.value(QStringLiteral("T0001002.CreditLevel")), QStringLiteral("C"));
    EXPECT_EQ(stored.value(QStringLiteral("T0001002.CreditDays")), QStringLiteral("30"));
    EXPECT_EQ(stored.value(QStringLiteral("T0001002.PayTerm")), QString());
}

TEST_P(SchemaUpgradeTest, AFailureHalfWayLeavesTheSetAsItWasAndTheLogInSaysSo)
{
    // An index of the older set holds the name the statement template's
    // index needs: the upgrade fails after it has made the tables before it.
    old->Execute(QStringLiteral("CREATE INDEX IX_T0200096_Type ON T0100020 (DeptName)"));
    const QStringList before = Shape(*old);

    QString error;
    EXPECT_NE(Login(QStringLiteral("old"), &error), 0);
    EXPECT_TRUE(error.startsWith(QStringLiteral("账套数据结构升级失败，账套保持原样"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("创建数据表T0200096"))) << error.toStdString();
    EXPECT_EQ(Shape(*old), before);

    // Mended, the next log-in upgrades it.
    old->Execute(QStringLiteral("DROP INDEX IX_T0200096_Type ON T0100020"));
    ASSERT_EQ(Login(QStringLiteral("old"), &error), 0) << error.toStdString();
    EXPECT_TRUE(SchemaUpgrade::Compare(*Open(*old), *Target()).Empty());
}

TEST_P(SchemaUpgradeTest, ColumnsOfALaterSchemaAreAddedAndStoredTypesLeftAlone)
{
    // The schema of a later build: T0100020 gains three NOT NULL columns
    // without defaults, and T0100000.CurrName is stored with another type.
    auto systemDb = server->core->OpenSystemDatabase();
    const QString script =
        systemDb->QueryValue(QStringLiteral("SELECT ObjComm FROM T0000196 WHERE ObjType = 'T' AND ObjName = 'T0100020'")).ToString();
    const qsizetype end = script.lastIndexOf(u')');
    ASSERT_GT(end, 0);
    const QString later = script.left(end).trimmed() +
                          QStringLiteral(",\n    Extra nvarchar(10) NOT NULL,\n    ExtraFlag bit NOT NULL,\n"
                                         "    ExtraDay datetime NOT NULL\n)");
    systemDb->Execute(QStringLiteral("UPDATE T0000196 SET ObjComm = ? WHERE ObjType = 'T' AND ObjName = 'T0100020'"), {Variant(later)});
    old->Execute(QStringLiteral("ALTER TABLE T0100000 DROP COLUMN CurrName"));
    old->Execute(QStringLiteral("ALTER TABLE T0100000 ADD CurrName int NULL"));

    auto db = Open(*old);
    const SchemaUpgrade::Plan plan = SchemaUpgrade::UpgradeAccountSet(*db, *Target(), SystemData::InitialDataFile());
    EXPECT_TRUE(plan.columns.contains(QStringLiteral("T0100020.Extra")));
    ASSERT_EQ(plan.differing.size(), 1) << plan.differing.join(u'\n').toStdString();
    EXPECT_TRUE(plan.differing[0].startsWith(QStringLiteral("T0100000.CurrName: stored int32"))) << plan.differing[0].toStdString();

    // Existing rows get the type's neutral text or number; a date has none,
    // so the column takes NULL for them.
    EXPECT_EQ(old->Value(QStringLiteral("SELECT Extra + '|' + CAST(ExtraFlag AS nvarchar(2)) FROM T0100020 "
                                        "WHERE DeptCode = 'D9'")).ToString(),
              QStringLiteral("|0"));
    EXPECT_EQ(old->Value(QStringLiteral("SELECT COUNT(*) FROM T0100020 WHERE Extra IS NULL OR ExtraFlag IS NULL")).ToInt(), 0);
    EXPECT_TRUE(old->Value(QStringLiteral("SELECT ExtraDay FROM T0100020 WHERE DeptCode = 'D9'")).IsEmpty());
    const QList<sql::ColumnInfo> columns = db->Columns(QStringLiteral("T0100000"));
    for (const sql::ColumnInfo& c : columns) {
        if (c.name.compare(u"CurrName", Qt::CaseInsensitive) == 0) {
            EXPECT_EQ(c.type, platform::FieldType::Integer) << "a stored type is never changed";
        }
    }
}

TEST_P(SchemaUpgradeTest, TwoSessionsUpgradingAtOnceUpgradeOnce)
{
    const std::shared_ptr<const SchemaUpgrade::Target> target = Target();
    auto first = Open(*old);
    auto second = Open(*old);
    SchemaUpgrade::Plan plans[2];
    QString errors[2];
    const auto run = [&](int i, sql::Connection* db) {
        try {
            plans[i] = SchemaUpgrade::UpgradeAccountSet(*db, *target, SystemData::InitialDataFile());
        } catch (const platform::Error& e) {
            errors[i] = e.Message();
        }
    };
    std::thread a(run, 0, first.get());
    std::thread b(run, 1, second.get());
    a.join();
    b.join();
    EXPECT_EQ(errors[0] + errors[1], QString());
    EXPECT_NE(plans[0].Empty(), plans[1].Empty()) << "one of them made the tables, the other found them made";
    const QString count = QStringLiteral("SELECT COUNT(*) FROM T0001001");
    EXPECT_EQ(old->Value(count).ToInt(), fresh->Value(count).ToInt()) << "the initial rows once";
}

TEST_P(SchemaUpgradeTest, TheSetUpgradeBringsTheSchemaUpToo)
{
    // Without the manager flag too: the built-in administrator stays the manager.
    old->Execute(QStringLiteral("ALTER TABLE T0010010 DROP COLUMN Manager"));
    auto systemDb = server->core->OpenSystemDatabase();
    AccountSetManager manager(*systemDb, server->core->Settings(), server->core.get());
    manager.Upgrade(old->Row().DBName);
    EXPECT_TRUE(SchemaUpgrade::Compare(*Open(*old), *Target()).Empty());
    EXPECT_EQ(old->Value(QStringLiteral("SELECT Manager FROM T0010010 WHERE UserName = 'Administrator'")).ToInt(), 1);
}

// Registry rows and indexes a later build seeds: the set lacks entity
// classes, numbering and an object type with its administrators' right, and
// two indexes; a numbering row of its own and a right taken away stay so.
TEST_P(SchemaUpgradeTest, RegistryRowsAndIndexesOfALaterBuildAreAddedOnce)
{
    const QString entryTags = QStringLiteral("('MCID', 'PayTerm', '3521', '8104')");
    old->Execute(QStringLiteral("DELETE FROM T0000040 WHERE EntryTag IN ") + entryTags);
    old->Execute(QStringLiteral("DELETE FROM T0000030 WHERE ObjType IN (1810, 3521, 8104)"));
    old->Execute(QStringLiteral("DELETE FROM T0000050 WHERE ObjType IN (3521, 8104)"));
    old->Execute(QStringLiteral("DELETE FROM T0010021 WHERE ObjType IN (3521, 8104, 1001)"));
    old->Execute(QStringLiteral("DELETE FROM T0000051 WHERE ObjType IN (3521, 8104)"));
    old->Execute(QStringLiteral("UPDATE T0000030 SET NumFormat = '[C:GY][N:000]', NextNum = 42 WHERE ObjType = 1310"));
    old->Execute(QStringLiteral("DROP INDEX UX_T0100048_ProjCode ON T0100048"));
    old->Execute(QStringLiteral("DROP INDEX IX_T0100096_CustomerID ON T0100096"));

    {
        auto db = Open(*old);
        const SchemaUpgrade::Plan plan = SchemaUpgrade::Compare(*db, *Target(), SystemData::InitialDataFile());
        QStringList rows = plan.rows;
        rows.sort();
        EXPECT_EQ(rows, (QStringList{"T0000030.1810", "T0000030.3521", "T0000030.8104", "T0000040.3521",
                                     "T0000040.8104", "T0000040.MCID", "T0000040.PayTerm", "T0000050.3521",
                                     "T0000050.8104"}));
        QStringList indexes = plan.indexes;
        indexes.sort();
        EXPECT_EQ(indexes, (QStringList{"T0100048.UX_T0100048_ProjCode", "T0100096.IX_T0100096_CustomerID"}));
        EXPECT_TRUE(SchemaUpgrade::Compare(*Open(*fresh), *Target(), SystemData::InitialDataFile()).Empty())
            << "a new set lacks nothing";
    }

    QString error;
    ASSERT_EQ(Login(QStringLiteral("old"), &error), 0) << error.toStdString();

    // The rows a new set has, column for column.
    const QStringList queries{
        QStringLiteral("SELECT EntryTag + '|' + EntryName + '|' + FieldName FROM T0000040 WHERE EntryTag IN ") + entryTags +
            QStringLiteral(" ORDER BY EntryTag"),
        QStringLiteral("SELECT CAST(ObjType AS nvarchar(10)) + '|' + NumFormat + '|' + CAST(NextNum AS nvarchar(10)) "
                       "FROM T0000030 WHERE ObjType IN (1810, 3521, 8104) ORDER BY ObjType, NumCa"),
        QStringLiteral("SELECT ObjName + '|' + DataObject + '|' + SubTag + '|' + QtyCalCase FROM T0000050 "
                       "WHERE ObjType IN (3521, 8104) ORDER BY ObjType"),
        QStringLiteral("SELECT CAST(RightValue AS nvarchar(4)) + '|' + ObjName FROM T0010021 WHERE UserGroup = 0 "
                       "AND ObjType IN (3521, 8104) ORDER BY ObjType"),
        QStringLiteral("SELECT DocType + '|' + DocDesc FROM T0000051 WHERE ObjType IN (3521, 8104) ORDER BY ObjType, DocType")};
    const auto rows = [&](AccountSetDb& set, const QString& query) {
        QStringList result;
        auto db = Open(set);
        auto st = db->Query(sql::SqlRewriter(db->BackendKind(), &db->Types()).Rewrite(query));
        while (st.Next())
            result.append(st.Value(0).ToString());
        return result;
    };
    for (const QString& query : queries) {
        SCOPED_TRACE(query.toStdString());
        const QStringList expected = rows(*fresh, query);
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(rows(*old, query), expected);
    }
    EXPECT_EQ(old->Value(QStringLiteral("SELECT ObjCode + '|' + NumFormat FROM T0000050 JOIN T0000030 "
                                        "ON T0000030.ObjType = T0000050.ObjType WHERE T0000050.ObjType = 3521"))
                  .ToString(),
              QStringLiteral("WHOI|[C:OI][D:YYMM][N:0000]"));
    // The set's own numbering stays, and so does the right taken away on an
    // object type the set had.
    EXPECT_EQ(old->Value(QStringLiteral("SELECT NumFormat + '|' + CAST(NextNum AS nvarchar(10)) FROM T0000030 WHERE ObjType = 1310"))
                  .ToString(),
              QStringLiteral("[C:GY][N:000]|42"));
    EXPECT_EQ(old->Value(QStringLiteral("SELECT COUNT(*) FROM T0010021 WHERE ObjType = 1001")).ToInt(), 0);
    {
        auto db = Open(*old);
        auto reference = Open(*fresh);
        for (const char* table : {"T0100048", "T0100096"})
            EXPECT_EQ(Indexes(*db, QLatin1String(table)), Indexes(*reference, QLatin1String(table))) << table;
        EXPECT_THROW(old->Execute(QStringLiteral("INSERT INTO T0100048 (Project, ProjCode) VALUES (1, 'P1'), (2, 'P1')")),
                     platform::Error)
            << "the unique index holds";
    }

    // Again: nothing is missing and nothing changes.
    const auto counts = [&] {
        QList<int> n;
        for (const char* table : {"T0000030", "T0000040", "T0000050", "T0000051", "T0010021"})
            n << old->Value(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).ToInt();
        return n;
    };
    const QList<int> before = counts();
    EXPECT_TRUE(SchemaUpgrade::Compare(*Open(*old), *Target(), SystemData::InitialDataFile()).Empty());
    EXPECT_TRUE(SchemaUpgrade::UpgradeAccountSet(*Open(*old), *Target(), SystemData::InitialDataFile()).Empty());
    EXPECT_EQ(counts(), before);
}

TEST_P(SchemaUpgradeTest, AUniqueIndexTheRowsBreakIsLeftOutAndTheRestApplies)
{
    old->Execute(QStringLiteral("DROP INDEX UX_T0100041_Code ON T0100041"));
    old->Execute(QStringLiteral("DROP INDEX IX_T0100096_CustomerID ON T0100096"));
    old->Execute(QStringLiteral("DELETE FROM T0000040 WHERE EntryTag = 'BizTerm'"));
    old->Execute(QStringLiteral("INSERT INTO T0100041 (BizTerm, BizTermCode, BizTermDesc) VALUES (91, 'B1', '一'), (92, 'B1', '二')"));

    const SchemaUpgrade::Plan plan = SchemaUpgrade::UpgradeAccountSet(*Open(*old), *Target(), SystemData::InitialDataFile());
    EXPECT_EQ(plan.leftOut, QStringList{"T0100041.UX_T0100041_Code"});
    EXPECT_EQ(plan.indexes, QStringList{"T0100096.IX_T0100096_CustomerID"});
    EXPECT_EQ(plan.tables, DroppedTables) << "the rest of the upgrade applies";
    auto db = Open(*old);
    EXPECT_FALSE(Indexes(*db, QStringLiteral("T0100041")).contains(QStringLiteral("ux_t0100041_code")));
    EXPECT_TRUE(Indexes(*db, QStringLiteral("T0100096")).contains(QStringLiteral("ix_t0100096_customerid")));
    EXPECT_EQ(old->Value(QStringLiteral("SELECT COUNT(*) FROM T0000040 WHERE EntryTag = 'BizTerm'")).ToInt(), 1);
    EXPECT_EQ(old->Value(QStringLiteral("SELECT COUNT(*) FROM T0100041 WHERE BizTermCode = 'B1'")).ToInt(), 2);

    // The set still logs in; the index is tried again and left out again.
    QString error;
    EXPECT_EQ(Login(QStringLiteral("old"), &error), 0) << error.toStdString();
    EXPECT_EQ(SchemaUpgrade::Compare(*Open(*old), *Target(), SystemData::InitialDataFile()).indexes,
              QStringList{"T0100041.UX_T0100041_Code"});
}

// A set made before check-item category codes were unique: the upgrade
// adds the unique index on T0102053.DacvClassCode while the codes differ,
// and it then refuses a second category with a code in use.
TEST_P(SchemaUpgradeTest, TheUniqueCategoryCodeIndexIsAddedToAnOlderSet)
{
    old->Execute(QStringLiteral("DROP INDEX IX_T0102053_Code ON T0102053"));
    old->Execute(QStringLiteral("INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvClassName) "
                                "VALUES (9001, 12, 'U1', '甲'), (9002, 13, 'U2', '乙')"));
    EXPECT_EQ(SchemaUpgrade::Compare(*Open(*old), *Target(), SystemData::InitialDataFile()).indexes,
              QStringList{"T0102053.IX_T0102053_Code"});

    QString error;
    ASSERT_EQ(Login(QStringLiteral("old"), &error), 0) << error.toStdString();
    {
        auto db = Open(*old);
        auto reference = Open(*fresh);
        EXPECT_TRUE(Indexes(*db, QStringLiteral("T0102053")).contains(QStringLiteral("ix_t0102053_code")));
        EXPECT_EQ(Indexes(*db, QStringLiteral("T0102053")), Indexes(*reference, QStringLiteral("T0102053")));
    }
    EXPECT_EQ(old->Value(QStringLiteral("SELECT COUNT(*) FROM T0102053 WHERE DacvLevel IN (9001, 9002)")).ToInt(), 2)
        << "the categories are kept";
    EXPECT_THROW(old->Execute(QStringLiteral("INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvClassName) "
                                             "VALUES (9003, 14, 'U1', '丙')")),
                 platform::Error)
        << "the unique index holds across check items";
    EXPECT_TRUE(SchemaUpgrade::Compare(*Open(*old), *Target(), SystemData::InitialDataFile()).indexes.isEmpty());
}

// A set made while employee and department codes had plain indexes: a
// duplicate employee code leaves the unique index out (the rows stay, the
// rest applies) until the duplicate is mended; the department codes, unique
// per site, get theirs at once.
TEST_P(SchemaUpgradeTest, EmployeeAndDepartmentCodesBecomeUniqueWhereTheRowsAllow)
{
    old->Execute(QStringLiteral("DROP INDEX IX_T0100025_EmpCode ON T0100025"));
    old->Execute(QStringLiteral("DROP INDEX IX_T0100020_DeptCode ON T0100020"));
    {
        auto db = Open(*old);   // as an earlier build made them
        db->Execute(QStringLiteral("CREATE INDEX IX_T0100025_EmpCode ON T0100025 (EmpCode)"));
        db->Execute(QStringLiteral("CREATE INDEX IX_T0100020_DeptCode ON T0100020 (DeptCode)"));
    }
    old->Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (1, 'E1', '甲'), (2, 'E1', '乙')"));
    old->Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName, FTCode) VALUES "
                                "(91, '01', '一部', 'F1'), (92, '01', '一部', 'F2')"));

    SchemaUpgrade::Plan plan = SchemaUpgrade::UpgradeAccountSet(*Open(*old), *Target(), SystemData::InitialDataFile());
    EXPECT_EQ(plan.leftOut, QStringList{"T0100025.IX_T0100025_EmpCode"});
    EXPECT_TRUE(plan.indexes.contains(QStringLiteral("T0100020.IX_T0100020_DeptCode"))) << plan.indexes.join(u',').toStdString();
    EXPECT_EQ(old->Value(QStringLiteral("SELECT COUNT(*) FROM T0100025 WHERE EmpCode = 'E1'")).ToInt(), 2);
    EXPECT_THROW(old->Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName, FTCode) VALUES "
                                             "(93, '01', '二部', 'F1')")),
                 platform::Error)
        << "one code per site";

    // The duplicate mended: the next upgrade makes the index.
    old->Execute(QStringLiteral("UPDATE T0100025 SET EmpCode = 'E2' WHERE EmpID = 2"));
    plan = SchemaUpgrade::UpgradeAccountSet(*Open(*old), *Target(), SystemData::InitialDataFile());
    EXPECT_TRUE(plan.leftOut.isEmpty());
    EXPECT_THROW(old->Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode) VALUES (3, 'E1')")), platform::Error);
    EXPECT_TRUE(SchemaUpgrade::Compare(*Open(*old), *Target(), SystemData::InitialDataFile()).indexes.isEmpty());
}

// The processing-fee rows of an older set, keyed by (customer, property
// type, property, index), gain their own key numbered 1 … n in that
// order; afterwards a customer's indexes may be renumbered through a
// collision.
TEST_P(SchemaUpgradeTest, FeePriceRowsOfAnOlderSetAreNumberedByTheirFormerKey)
{
    old->Execute(QStringLiteral("DROP INDEX UX_T0108150_FeeID ON T0108150"));
    old->Execute(QStringLiteral("ALTER TABLE T0108150 DROP COLUMN FeeID"));
    old->Execute(QStringLiteral("INSERT INTO T0108150 (CustomerID, PropType, PropID, PropIndex, FeePrice) "
                                "VALUES (9, 0, 1, 1, 4), (7, 0, 0, 2, 2), (9, 0, 0, 1, 3), (7, 0, 0, 1, 1)"));
    QString error;
    ASSERT_EQ(Login(QStringLiteral("old"), &error), 0) << error.toStdString();
    auto db = Open(*old);
    auto st = db->Query(QStringLiteral("SELECT FeeID, FeePrice FROM T0108150 ORDER BY FeeID"));
    QStringList rows;
    while (st.Next())
        rows.append(st.Value(0).ToString() + u'=' + QString::number(st.Value(1).ToDouble()));
    EXPECT_EQ(rows, (QStringList{"1=1", "2=2", "3=3", "4=4"}));
    EXPECT_EQ(Indexes(*db, QStringLiteral("T0108150")), Indexes(*Open(*fresh), QStringLiteral("T0108150")));
    old->Execute(QStringLiteral("UPDATE T0108150 SET PropIndex = 1 WHERE FeeID = 2"));
    EXPECT_THROW(old->Execute(QStringLiteral("UPDATE T0108150 SET FeeID = 1 WHERE FeeID = 2")), platform::Error);
}

// Indexes an earlier build made with another definition are made again:
// other key columns on both backends, and on PostgreSQL keys in
// PostgreSQL's own NULL order, which no sorted read of the rewriter can
// use (it sorts NULL as the lowest value).
TEST_P(SchemaUpgradeTest, IndexesStoredWithAnotherDefinitionAreMadeAgain)
{
    const bool pg = GetParam() == Backend::PostgreSQL;
    old->Execute(QStringLiteral("DROP INDEX IX_T0810100_DocDate ON T0810100"));
    old->Execute(QStringLiteral("DROP INDEX IX_T0810500_Cust ON T0810500"));
    {
        auto db = Open(*old);   // as an earlier build made them, in the backend's own text
        db->Execute(QStringLiteral("CREATE INDEX IX_T0810100_DocDate ON T0810100 (DocDate)"));
        db->Execute(QStringLiteral("CREATE INDEX IX_T0810500_Cust ON T0810500 (CustomerID, DocStatus)"));
    }
    QStringList expected{"T0810100.IX_T0810100_DocDate"};
    if (pg)
        expected.append(QStringLiteral("T0810500.IX_T0810500_Cust"));
    QStringList indexes = SchemaUpgrade::Compare(*Open(*old), *Target(), SystemData::InitialDataFile()).indexes;
    indexes.sort();
    EXPECT_EQ(indexes, expected);

    indexes = SchemaUpgrade::UpgradeAccountSet(*Open(*old), *Target(), SystemData::InitialDataFile()).indexes;
    indexes.sort();
    EXPECT_EQ(indexes, expected);
    EXPECT_TRUE(SchemaUpgrade::Compare(*Open(*old), *Target(), SystemData::InitialDataFile()).indexes.isEmpty());
    auto db = Open(*old);
    for (const sql::IndexInfo& index : db->Indexes(QStringLiteral("T0810100"))) {
        if (index.name.compare(QStringLiteral("IX_T0810100_DocDate"), Qt::CaseInsensitive) == 0) {
            EXPECT_EQ(index.columns.join(u',').toLower(), QStringLiteral("docdate,docentry"));
        }
    }
    if (pg) {
        EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT string_agg(i.indoption::text, ';' ORDER BY c.relname) FROM pg_index i "
                                                "JOIN pg_class c ON c.oid = i.indexrelid "
                                                "WHERE c.relname IN ('ix_t0810100_docdate', 'ix_t0810500_cust')"))
                      .ToString(),
                  QStringLiteral("2 2;2 2")) << "ASC NULLS FIRST";
    }
}

// A partial index (the journals' voucher links: only linked lines) is
// compared with its condition: an older set's index over all rows is made
// again with the condition, and the condition's spelling in each backend's
// catalogue compares equal to the template's, so the next comparison finds
// nothing. The remade index serves the link seek and leaves unlinked lines
// out.
TEST_P(SchemaUpgradeTest, APartialIndexIsComparedWithItsCondition)
{
    old->Execute(QStringLiteral("DROP INDEX IX_T0211400_Doc ON T0211400"));
    old->Execute(QStringLiteral("DROP INDEX IX_T0211200_Doc ON T0211200"));
    {
        auto db = Open(*old);   // as an earlier build made them
        db->Execute(QStringLiteral("CREATE INDEX IX_T0211400_Doc ON T0211400 (DocEntry, DocIt)"));
        db->Execute(QStringLiteral("CREATE INDEX IX_T0211200_Doc ON T0211200 (DocEntry)"));
    }
    const QStringList expected{"T0211200.IX_T0211200_Doc", "T0211400.IX_T0211400_Doc"};
    QStringList indexes = SchemaUpgrade::Compare(*Open(*old), *Target(), SystemData::InitialDataFile()).indexes;
    indexes.sort();
    EXPECT_EQ(indexes, expected);
    indexes = SchemaUpgrade::UpgradeAccountSet(*Open(*old), *Target(), SystemData::InitialDataFile()).indexes;
    indexes.sort();
    EXPECT_EQ(indexes, expected);
    EXPECT_TRUE(SchemaUpgrade::Compare(*Open(*old), *Target(), SystemData::InitialDataFile()).indexes.isEmpty());

    auto db = Open(*old);
    const QString condition =
        GetParam() == Backend::PostgreSQL
            ? db->QueryValue(QStringLiteral("SELECT pg_get_expr(i.indpred, i.indrelid) FROM pg_index i JOIN pg_class c "
                                            "ON c.oid = i.indexrelid WHERE c.relname = 'ix_t0211400_doc'"))
                  .ToString()
            : db->QueryValue(QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'index' AND name = 'IX_T0211400_Doc'"))
                  .ToString();
    EXPECT_TRUE(condition.contains(QStringLiteral("IS NOT NULL"), Qt::CaseInsensitive)) << condition.toStdString();
    // Rows both inside and outside the condition are written and found.
    db->Execute(QStringLiteral("INSERT INTO T0211400 (JournalID, DocEntry, DocIt, CollateTag) VALUES (1, 7, 1, 'N'), "
                               "(2, NULL, NULL, 'N')"));
    EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT JournalID FROM T0211400 WHERE DocEntry = 7 AND DocIt = 1")).ToInt(), 1);
    EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0211400 WHERE DocEntry IS NULL")).ToInt(), 1);
}

// Users as an earlier build kept them: no access definitions, default-value
// sets or user columns of the user dialog, and a plain index on the name
// that let two spellings of one name in. The set upgrade adds what is
// missing, keeps both users and names them; once one is renamed the unique
// index is made and holds as the log-in compares names.
TEST_P(SchemaUpgradeTest, UsersOfAnOlderSetGetTheirColumnsAndDuplicateNamesAreReported)
{
    const QStringList userColumns{"Lock", "Stop", "EmpCode", "EmpName", "EmpTitle", "Phone", "Fax",
                                  "Email", "Remark", "DefValues", "AccountingCaption"};
    old->Execute(QStringLiteral("DROP INDEX UX_T0010010_UserName ON T0010010"));
    for (const QString& column : userColumns)
        old->Execute(QStringLiteral("ALTER TABLE T0010010 DROP COLUMN ") + column);
    old->Execute(QStringLiteral("CREATE INDEX IX_T0010010_UserName ON T0010010 (UserName)"));
    old->Execute(QStringLiteral("DROP TABLE T0010030"));
    old->Execute(QStringLiteral("DROP TABLE T0010040"));
    old->Execute(QStringLiteral("DELETE FROM T0000040 WHERE EntryTag = 'UserDocID'"));
    old->Execute(QStringLiteral("INSERT INTO T0010010 (UserID, UserName, UserGroup) VALUES ('{U1}', 'Clerk', 0), ('{U2}', 'clerk ', 0), "
                                "('{U3}', 'Other', 0)"));

    auto systemDb = server->core->OpenSystemDatabase();
    AccountSetManager manager(*systemDb, server->core->Settings(), server->core.get());
    const QString report = manager.Upgrade(old->Row().DBName);
    EXPECT_TRUE(report.contains(QStringLiteral("UX_T0010010_UserName"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("“Clerk”（2 行）"))) << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("Other"))) << report.toStdString();
    EXPECT_EQ(old->Value(QStringLiteral("SELECT COUNT(*) FROM T0010010")).ToInt(), 4) << "no user is dropped";

    auto db = Open(*old);
    const QStringList columns = Columns(*db, QStringLiteral("T0010010"));
    for (const QString& column : userColumns)
        EXPECT_TRUE(columns.contains(column.toLower())) << column.toStdString();
    EXPECT_EQ(old->Value(QStringLiteral("SELECT CAST(DefValues AS nvarchar(4)) + '|' + CAST(Lock AS nvarchar(4)) + '|' + "
                                        "CAST(Stop AS nvarchar(4)) FROM T0010010 WHERE UserID = '{U1}'"))
                  .ToString(),
              QStringLiteral("1|0|0"));
    EXPECT_EQ(old->Value(QStringLiteral("SELECT UDDesc FROM T0010030 WHERE UserDocID = 1")).ToString(),
              fresh->Value(QStringLiteral("SELECT UDDesc FROM T0010030 WHERE UserDocID = 1")).ToString());
    EXPECT_EQ(old->Value(QStringLiteral("SELECT COUNT(*) FROM T0010040 WHERE DefValues = 1")).ToInt(), 1);
    EXPECT_EQ(old->Value(QStringLiteral("SELECT EntryName + '|' + FieldName FROM T0000040 WHERE EntryTag = 'UserDocID'")).ToString(),
              QStringLiteral("T0010030|UserDocID"));
    EXPECT_EQ(SchemaUpgrade::Compare(*db, *Target(), SystemData::InitialDataFile()).indexes,
              QStringList{"T0010010.UX_T0010010_UserName"});

    // Mended: the next upgrade makes the index, and it refuses a name the
    // log-in would take for an existing one.
    old->Execute(QStringLiteral("UPDATE T0010010 SET UserName = 'Clerk2' WHERE UserID = '{U2}'"));
    const SchemaUpgrade::Plan plan = SchemaUpgrade::UpgradeAccountSet(*Open(*old), *Target(), SystemData::InitialDataFile());
    EXPECT_TRUE(plan.leftOut.isEmpty());
    EXPECT_TRUE(plan.duplicates.isEmpty());
    EXPECT_TRUE(Indexes(*Open(*old), QStringLiteral("T0010010")).contains(QStringLiteral("ux_t0010010_username")));
    EXPECT_THROW(old->Execute(QStringLiteral("INSERT INTO T0010010 (UserID, UserName) VALUES ('{U4}', 'OTHER  ')")), platform::Error);
}

INSTANTIATE_TEST_SUITE_P(Backends, SchemaUpgradeTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
