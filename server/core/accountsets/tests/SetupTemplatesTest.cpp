// Template data copied from a reference account set into the system
// database, on small fixture tables of the account set.

#include "server/core/accountsets/SetupTemplates.h"
#include "server/core/accountsets/tests/SetupFixture.h"

using namespace setuptest;
using platform::DataPacket;
using platform::Variant;

namespace {

// Adds to the base fixture one account set on the backend under test. The system database stays on
// SQLite in both variants, so the PostgreSQL cases copy from one backend to the other.
class SetupTemplatesTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // The skip ended only the base SetUp; without this check the next line would use a null
        // `dbs`.
        if (IsSkipped())
            return;
        set = dbs->NewDatabase(GetParam());
        // Template '01' is the row the store functions write to and Stored reads back. Its report
        // data starts as 'old' so that a test can see it being cleared.
        dbs->system->Execute(QStringLiteral("INSERT INTO T0102010 (AcctTempCode, AcctTempDesc, ReportXMLData) "
                                            "VALUES ('01', '企业会计制度科目', 'old')"));
    }
    void Run(const QStringList& tsql) { SystemData::RunStatements(*set, tsql); }
    // Decodes one column of template '01' in the system database. The column name is put into the
    // text because a bound parameter can't stand for an identifier.
    DataPacket Stored(const QString& column)
    {
        const Variant text = dbs->system->QueryValue(QStringLiteral("SELECT %1 FROM T0102010 WHERE AcctTempCode = '01'").arg(column));
        return platform::DecodeXmlPacket(text.ToString().toUtf8());
    }
    // A missing field is reported as a failure and then gives one null per row, so the caller's
    // comparison still runs and the list keeps its length.
    QList<Variant> Column(const DataPacket& p, const QString& field)
    {
        QList<Variant> values;
        const int i = p.FieldIndex(field);
        EXPECT_GE(i, 0) << field.toStdString();
        for (const platform::PacketRow& row : p.rows)
            values.append(i >= 0 ? row.Value(i) : Variant());
        return values;
    }

    // Released only after TearDown has destroyed `dbs`, so on PostgreSQL this connection can still
    // be open when its database is dropped; the drop's FORCE option ends it.
    std::unique_ptr<Connection> set;
};

TEST_P(SetupTemplatesTest, ChartOfAccountsIsNumberedInLevelCodeOrder)
{
    // T0102010 is the table of accounts here, while the system database has its templates under
    // the same name. The rows go in out of order, and neither their IDs nor the order of insertion
    // matches the level codes.
    Run({QStringLiteral("CREATE TABLE T0102010 (AcctID int NOT NULL PRIMARY KEY, AcctCode nvarchar(20) NULL, LevelCode nvarchar(50) NULL)"),
         QStringLiteral("CREATE TABLE T0102011 (AcctType int NOT NULL, TypeName nvarchar(20) NULL)"),
         QStringLiteral("INSERT INTO T0102010 VALUES (7, '1002', '1.2.')"),
         QStringLiteral("INSERT INTO T0102010 VALUES (3, '1001', '1.1.')"),
         QStringLiteral("INSERT INTO T0102010 VALUES (9, '1', '1.')"),
         QStringLiteral("INSERT INTO T0102011 VALUES (2, '负债')"),
         QStringLiteral("INSERT INTO T0102011 VALUES (1, '资产')")});
    SetupTemplates::StoreChartOfAccounts(*dbs->system, *set, QStringLiteral("01"));
    const DataPacket accounts = Stored(QStringLiteral("AcctXMLData"));
    EXPECT_EQ(Column(accounts, QStringLiteral("AcctCode")),
              (QList<Variant>{Variant(QStringLiteral("1")), Variant(QStringLiteral("1001")), Variant(QStringLiteral("1002"))}));
    // The account set's own IDs are replaced by numbers from 1000000 up in level code order: '1.'
    // (ID 9) gets 1000000, '1.1.' (ID 3) gets 1000001 and '1.2.' (ID 7) gets 1000002.
    EXPECT_EQ(Column(accounts, QStringLiteral("AcctID")), (QList<Variant>{Variant(1000000), Variant(1000001), Variant(1000002)}));
    // Account types are sorted by their number, although 2 was inserted before 1.
    EXPECT_EQ(Column(Stored(QStringLiteral("AcctTypeXMLData")), QStringLiteral("AcctType")), (QList<Variant>{Variant(1), Variant(2)}));
    // Storing a new chart also empties the template's report data, which held 'old' until now.
    EXPECT_TRUE(dbs->system->QueryValue(QStringLiteral("SELECT ReportXMLData FROM T0102010")).IsNull());

    // Written out instead of using EXPECT_THROW because the message is checked too: it has to name
    // the template code that wasn't found.
    try {
        SetupTemplates::StoreChartOfAccounts(*dbs->system, *set, QStringLiteral("99"));
        FAIL() << "stored into a missing template";
    } catch (const platform::DataError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("99")));
    }
}

TEST_P(SetupTemplatesTest, ReportTemplatesAndCashFlowItems)
{
    QStringList ddl{QStringLiteral("CREATE TABLE T0200096 (TempID int NOT NULL, TempName nvarchar(20) NULL)")};
    // The three tables share one layout; only T0200099 gets rows, so the other two show how an
    // empty table is stored.
    for (const char* t : {"T0200097", "T0200098", "T0200099"})
        ddl << QStringLiteral("CREATE TABLE %1 (TempID int NOT NULL, ItemID int NOT NULL, ItemText nvarchar(20) NULL)").arg(QLatin1String(t));
    // Both tables are filled in reverse, so the sorted results below can't come from insertion
    // order.
    ddl << QStringLiteral("INSERT INTO T0200096 VALUES (2, 'B')") << QStringLiteral("INSERT INTO T0200096 VALUES (1, 'A')")
        << QStringLiteral("INSERT INTO T0200099 VALUES (1, 2, 'y')") << QStringLiteral("INSERT INTO T0200099 VALUES (1, 1, 'x')");

    ddl << QStringLiteral("CREATE TABLE T0102053 (DacvLevel int NOT NULL, ACheckID int NOT NULL, DacvClassCode nvarchar(20) NULL, "
                          "DacvClassName nvarchar(50) NULL, DacvLevels int NULL, DacvLevelCode nvarchar(50) NULL, "
                          "DacvClassDesc nvarchar(50) NULL)");
    ddl << QStringLiteral("CREATE TABLE T0102055 (DacvID int NOT NULL, DacvLevel int NULL, ACheckID int NOT NULL, DacvName nvarchar(50) NULL)");
    // The statement stays without its closing bracket while the loops add columns; the bracket
    // follows when it joins `ddl`.
    QString t2 = QStringLiteral("CREATE TABLE T0102056 (DacvID int NOT NULL");
    for (int i = 6; i <= 10; ++i)
        t2 += QStringLiteral(", DacvSField%1 nvarchar(20) NULL").arg(i);
    // The letter sets both the column's name and its SQL type: 'D' with 5 adds ", DacvDField5
    // datetime NULL". Four letters with the numbers 4 to 6 make twelve columns.
    for (const char* k : {"I", "F", "D", "B"})
        for (int i = 4; i <= 6; ++i)
            t2 += QStringLiteral(", Dacv%1Field%2 %3 NULL")
                      .arg(QLatin1String(k))
                      .arg(i)
                      .arg(*k == 'I' ? "int" : *k == 'F' ? "float" : *k == 'D' ? "datetime" : "bit");
    QString t3 = QStringLiteral("CREATE TABLE T0102057 (DacvID int NOT NULL");
    for (int i = 11; i <= 20; ++i)
        t3 += QStringLiteral(", DacvSField%1 nvarchar(20) NULL").arg(i);
    // Goes on where T0102056 stops, with numbers 7 to 9, and only for the float and datetime
    // columns.
    for (const char* k : {"F", "D"})
        for (int i = 7; i <= 9; ++i)
            t3 += QStringLiteral(", Dacv%1Field%2 %3 NULL").arg(QLatin1String(k)).arg(i).arg(*k == 'F' ? "float" : "datetime");
    ddl << t2 + u')' << t3 + u')';
    // The rows with ACheckID 0 are the ones expected back. The class with ACheckID 5 and the item
    // with ACheckID 4 must be left out. Item 10 has extra fields only in T0102056 and item 20 only
    // in T0102057.
    ddl << QStringLiteral("INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvClassName, DacvLevelCode) VALUES (2, 0, '02', '投资', '02.')")
        << QStringLiteral("INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvClassName, DacvLevelCode) VALUES (1, 0, '01', '经营', '01.')")
        << QStringLiteral("INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvClassName) VALUES (3, 5, '03', '其他')")
        << QStringLiteral("INSERT INTO T0102055 VALUES (20, 2, 0, '投资收到的现金')")
        << QStringLiteral("INSERT INTO T0102055 VALUES (10, 1, 0, '销售收到的现金')")
        << QStringLiteral("INSERT INTO T0102055 VALUES (30, 1, 4, '别的账')")
        << QStringLiteral("INSERT INTO T0102056 (DacvID, DacvSField6) VALUES (10, 's6')")
        << QStringLiteral("INSERT INTO T0102057 (DacvID, DacvSField20) VALUES (20, 's20')");
    Run(ddl);

    SetupTemplates::StoreReportTemplates(*dbs->system, *set, QStringLiteral("01"));
    EXPECT_EQ(Column(Stored(QStringLiteral("T0200096")), QStringLiteral("TempName")),
              (QList<Variant>{Variant(QStringLiteral("A")), Variant(QStringLiteral("B"))}));
    // An empty table is still stored as a packet that decodes, just without rows.
    EXPECT_EQ(Stored(QStringLiteral("T0200097")).rows.size(), 0u);
    // Within TempID 1 the rows come by ItemID: 1 'x', then 2 'y'.
    EXPECT_EQ(Column(Stored(QStringLiteral("T0200099")), QStringLiteral("ItemText")),
              (QList<Variant>{Variant(QStringLiteral("x")), Variant(QStringLiteral("y"))}));

    SetupTemplates::StoreCashFlowItems(*dbs->system, *set, QStringLiteral("01"));
    const DataPacket classes = Stored(QStringLiteral("T0102053"));
    // The description is put together from code and name with a spaced dash between them, and the
    // classes come in the order of their levels, 1 before 2.
    EXPECT_EQ(Column(classes, QStringLiteral("DacvClassFullDesc")),
              (QList<Variant>{Variant(QStringLiteral("01  -  经营")), Variant(QStringLiteral("02  -  投资"))}));
    const DataPacket items = Stored(QStringLiteral("T0102055"));
    // DacvNum repeats the item's DacvID; item 30 is gone.
    EXPECT_EQ(Column(items, QStringLiteral("DacvNum")), (QList<Variant>{Variant(10), Variant(20)}));
    // The sort code is the level code of the class on the item's DacvLevel: item 10 is on level 1
    // and gets '01.', item 20 on level 2 gets '02.'.
    EXPECT_EQ(Column(items, QStringLiteral("SortCode")),
              (QList<Variant>{Variant(QStringLiteral("01.")), Variant(QStringLiteral("02."))}));
    const QList<Variant> s6 = Column(items, QStringLiteral("DacvSField6"));
    // Fatal, since the lines below index into the list.
    ASSERT_EQ(s6.size(), 2);
    EXPECT_EQ(s6[0], Variant(QStringLiteral("s6")));
    // Item 20 has no row in T0102056, yet it is kept, with nulls in that table's fields.
    EXPECT_TRUE(s6[1].IsNull());
    EXPECT_EQ(Column(items, QStringLiteral("DacvSField20"))[1], Variant(QStringLiteral("s20")));
    // None of the tables created above has a NullStr column: the stored packet has to bring the
    // field itself, with null in each row.
    for (const Variant& v : Column(items, QStringLiteral("NullStr")))
        EXPECT_TRUE(v.IsNull());
}

TEST_P(SetupTemplatesTest, ObjectTypeTemplateRowIsReplaced)
{
    Run({QStringLiteral("CREATE TABLE T0000050 (ObjType int NOT NULL PRIMARY KEY, ObjName nvarchar(100) NULL, AcctNumCa int NULL)"),
         QStringLiteral("INSERT INTO T0000050 VALUES (1, '科目', 3)")});
    // Clears the rows that came with the template, so the count below sees only what the two calls
    // stored.
    dbs->system->Execute(QStringLiteral("DELETE FROM T0000195"));
    SetupTemplates::StoreObjectTypeTemplate(*dbs->system, *set);
    // A second object type between the calls shows that the row left over holds the later state
    // and not the first.
    Run({QStringLiteral("INSERT INTO T0000050 VALUES (2, '凭证', NULL)")});
    SetupTemplates::StoreObjectTypeTemplate(*dbs->system, *set);
    EXPECT_EQ(dbs->system->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000195")).ToInt(), 1);
    // The object type template is kept under DataID 0.
    const Variant text = dbs->system->QueryValue(
        QStringLiteral("SELECT BackupData FROM T0000195 WHERE DataID = 0 AND TableName = 'T0000050'"));
    const DataPacket p = platform::DecodeXmlPacket(text.ToString().toUtf8());
    EXPECT_EQ(Column(p, QStringLiteral("ObjType")), (QList<Variant>{Variant(1), Variant(2)}));
}

TEST_P(SetupTemplatesTest, EntityCountersGetTheirTablesSingleKeyColumn)
{
    // One row for each case: a table name in lower case with no field yet, an outdated field, the
    // word NULL with blanks as the name, a table without a primary key, and a table that doesn't
    // exist.
    Run({QStringLiteral("CREATE TABLE T0000040 (SysTag nvarchar(10) NOT NULL, EntryTag nvarchar(50) NOT NULL, "
                        "EntryName nvarchar(50) NULL, FieldName nvarchar(50) NULL, AutoTag bit NOT NULL DEFAULT 0, "
                        "EntryID int NOT NULL DEFAULT 0)"),
         QStringLiteral("CREATE TABLE T0100020 (DeptID int NOT NULL PRIMARY KEY, DeptCode nvarchar(20) NOT NULL)"),
         QStringLiteral("CREATE TABLE T0000031 (ObjType int NOT NULL, NumCa int NOT NULL)"),
         QStringLiteral("CREATE TABLE T0100046 (ALTID int IDENTITY(1,1) PRIMARY KEY, UMCode nvarchar(8) NULL)"),
         QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName) VALUES ('QX', 'Dept', 't0100020', NULL)"),
         QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName) VALUES ('QX', 'Alt', 'T0100046', 'Old')"),
         QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName) VALUES ('QX', 'None', ' NULL ', 'X')"),
         QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName) VALUES ('QX', 'NoKey', 'T0000031', 'Y')"),
         QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName) VALUES ('QX', 'Gone', 'T9999999', 'Z')")});
    // Counts the changed rows: Dept goes from NULL to DeptID, Alt from 'Old' to ALTID, and None
    // from 'X' to NULL. NoKey and Gone keep what they had.
    EXPECT_EQ(SetupTemplates::UpdateEntityKeyColumns(*set), 3);
    auto st = set->Query(QStringLiteral("SELECT EntryTag, FieldName FROM T0000040 ORDER BY EntryTag"));
    QStringList got;
    // NULL is written out as a word, so a cleared field can't be mistaken for an empty text.
    while (st.Next())
        got << st.Value(0).ToString() + u'=' + (st.IsNull(1) ? QStringLiteral("NULL") : st.Value(1).ToString());
    EXPECT_EQ(got, (QStringList{"Alt=ALTID", "Dept=DeptID", "Gone=Z", "NoKey=Y", "None=NULL"}));
    // Nothing is left to change on a second run, and rows that are already right aren't counted.
    EXPECT_EQ(SetupTemplates::UpdateEntityKeyColumns(*set), 0);
}

// Runs each case once per backend.
INSTANTIATE_TEST_SUITE_P(Backends, SetupTemplatesTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL), BackendName);

} // namespace
