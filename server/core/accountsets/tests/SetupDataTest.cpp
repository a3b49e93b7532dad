// The set-up generator's stored data: the rows of a reference account set
// by level in T0000195, with the generator's own clean-ups.

#include "server/core/accountsets/SetupData.h"

#include "platform/core/Errors.h"
#include "platform/data/DataPacket.h"
#include "platform/sql/Connection.h"
#include "server/sysdb/SystemData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using AccountSetBackup::Level;
using platform::Variant;
namespace sql = platform::sql;

namespace {

// Each test runs on a fresh fixture, so its databases start from the template again and the two
// tests can't see each other's rows.
class StoredData : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString copy = dir.filePath(QStringLiteral("qptdmd.db"));
        // If the template can't be copied, the assertion leaves SetUp at once, before a connection
        // is opened on a file that isn't there.
        ASSERT_TRUE(QFile::copy(QDir(SystemData::TemplateFolder()).filePath(QLatin1String(SystemData::SystemTemplateName)), copy));
        sql::ConnectionDescriptor system;
        system.database = copy;
        systemDb = sql::Connection::Open(system);
        sql::ConnectionDescriptor account;
        account.database = dir.filePath(QStringLiteral("reference.db"));
        accountSet = sql::Connection::Open(account);
        SystemData::RunStatements(*accountSet, SystemData::AccountSetStatements());
        // Kind 7 is the DataID both tests generate under.
        systemDb->Execute(QStringLiteral("INSERT INTO T0000194 (DataID, DataDesc) VALUES (7, 'demo')"));
        // Ties object type 10 to T0100000 and 20 to T0100020. The tests expect a counter to follow
        // the level of its type's table, so these two types give one counter kept at Init level
        // and another kept at Base level.
        systemDb->Execute(QStringLiteral("UPDATE T0000193 SET ObjType = 10 WHERE TableName = 'T0100000'"));
        systemDb->Execute(QStringLiteral("UPDATE T0000193 SET ObjType = 20 WHERE TableName = 'T0100020'"));
        // The two object types get different next numbers, 57 and 58, so a test can tell whose
        // counter survived. Both entity rows start from the same 12345, which makes a reset to
        // 10000 visible in either.
        for (const char* statement : {
                 "UPDATE T0010010 SET Password = 'pbkdf2-sha256$1$x$y', EmpID = 7",
                 "INSERT INTO T0000030 (ObjType, NumCa, NextNum) VALUES (10, 1, 57)",
                 "INSERT INTO T0000030 (ObjType, NumCa, NextNum) VALUES (20, 1, 58)",
                 "INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) VALUES (10, 1, '2013', 4)",
                 "INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) VALUES (20, 1, '2013', 5)",
                 "DELETE FROM T0000040",   // only the two classes below
                 "INSERT INTO T0000040 (SysTag, EntryTag, EntryName, EntryID) VALUES ('QX', 'A', 'T0100000', 12345)",
                 "INSERT INTO T0000040 (SysTag, EntryTag, EntryName, EntryID) VALUES ('QX', 'B', 'T0100020', 12345)",
                 "INSERT INTO T0100020 (DeptID, DeptCode, DeptName) VALUES (1, '01', '财务部')",
             })
            accountSet->Execute(QString::fromUtf8(statement));
    }

    // The stored rows of a kind: table name → packet.
    std::map<QString, platform::DataPacket> Stored(int dataID)
    {
        // Keyed by table name, so a table stored twice under one kind collapses into one entry,
        // and the comparison of the map's size with the generator's count would fail.
        std::map<QString, platform::DataPacket> stored;
        // A row with NULL data still gets an entry, with an empty packet, so rows such as TSTALE
        // count as stored.
        auto rows = systemDb->Query(QStringLiteral("SELECT TableName, BackupData FROM T0000195 WHERE DataID = ?"), {dataID});
        while (rows.Next())
            stored[rows.Value(0).ToString()] =
                rows.Value(1).IsNull() ? platform::DataPacket() : platform::DecodeXmlPacket(rows.Value(1).ToString().toUtf8());
        return stored;
    }

    // Values come in the order of the packet's rows, so comparing the list with an expected one
    // checks order and number of rows too.
    static QList<Variant> Column(const platform::DataPacket& p, const char* name)
    {
        QList<Variant> values;
        const int index = p.FieldIndex(QLatin1String(name));
        for (const platform::PacketRow& row : p.rows)
            values.append(row.Value(index));
        return values;
    }

    // The counters of T0000030's stored rows: every row but `kept`'s
    // starts again at 1 (a failure names the others); returns kept's.
    static int NextNumbers(const platform::DataPacket& p, int kept)
    {
        const QList<Variant> types = Column(p, "ObjType");
        const QList<Variant> next = Column(p, "NextNum");
        // Stays -1 when no row has the type `kept`, which then fails the caller's comparison with
        // 57 or 58.
        int keptNext = -1;
        // Both lists were read from the same rows in the same order, so index i means one row in
        // each.
        for (int i = 0; i < types.size(); ++i) {
            if (types[i].ToInt() == kept)
                keptNext = next[i].ToInt();
            else
                EXPECT_EQ(next[i].ToInt(), 1) << "object type " << types[i].ToInt();
        }
        // With the kept row alone the loop would have checked no reset at all, so at least one
        // other row is required.
        EXPECT_GT(types.size(), 1);
        return keptNext;
    }

    // Declared before the connections and therefore destroyed after them: the database files are
    // closed before their directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<sql::Connection> systemDb;
    std::unique_ptr<sql::Connection> accountSet;
};

TEST_F(StoredData, InitLevelKeepsTheCountersOfInitialTables)
{
    SetupData::GenerateStoredData(*systemDb, *accountSet, 7, Level::Init);
    auto stored = Stored(7);
    // Fatal, because operator[] below would quietly add an empty packet for a missing table.
    ASSERT_TRUE(stored.contains(QStringLiteral("T0000030")));
    // The table has a row in the account set, so it is missing here because of its level and not
    // for lack of data.
    EXPECT_FALSE(stored.contains(QStringLiteral("T0100020")));
    // Object type 10 belongs to an initial table: its next number stays;
    // every other numbering row of the template starts again at 1.
    EXPECT_EQ(NextNumbers(stored[QStringLiteral("T0000030")], 10), 57);

    // Entry A names T0100000 and keeps 12345; entry B names T0100020, whose data isn't stored at
    // this level, and goes back to 10000.
    EXPECT_EQ(Column(stored[QStringLiteral("T0000040")], "EntryID"), (QList<Variant>{Variant(12345), Variant(10000)}));
    // The generator keeps the administrator's password but clears the employee.
    const platform::DataPacket& users = stored[QStringLiteral("T0010010")];
    // Comparing whole lists also requires that exactly one user row was stored.
    EXPECT_EQ(Column(users, "Password"), QList<Variant>{Variant(QStringLiteral("pbkdf2-sha256$1$x$y"))});
    EXPECT_EQ(Column(users, "EmpID"), QList<Variant>{Variant(0)});
}

TEST_F(StoredData, GeneratingAgainReplacesTheKindsRows)
{
    // One row planted under kind 7 has to disappear, the other, under kind 1, has to survive both
    // runs.
    systemDb->Execute(QStringLiteral("INSERT INTO T0000195 (DataID, TableName, BackupData) VALUES (7, 'TSTALE', NULL)"));
    systemDb->Execute(QStringLiteral("INSERT INTO T0000195 (DataID, TableName, BackupData) VALUES (1, 'TOTHER', NULL)"));
    const int first = SetupData::GenerateStoredData(*systemDb, *accountSet, 7, Level::Init);
    const int second = SetupData::GenerateStoredData(*systemDb, *accountSet, 7, Level::Base);
    // Base level stores more tables than Init level, so the second count must be larger.
    EXPECT_GT(second, first);
    auto stored = Stored(7);
    // The returned number has to match what is in the table after the second run, with nothing
    // left over from the first.
    EXPECT_EQ(int(stored.size()), second);
    EXPECT_FALSE(stored.contains(QStringLiteral("TSTALE")));
    EXPECT_EQ(Stored(1).size(), 1u) << "other kinds stay";
    // Base level: counters of object types listed as base data stay.
    EXPECT_EQ(Column(stored[QStringLiteral("T0000031")], "ObjType"), QList<Variant>{Variant(20)});
    // The reverse of the Init case: type 20 keeps 58, while type 10 falls from 57 to 1.
    EXPECT_EQ(NextNumbers(stored[QStringLiteral("T0000030")], 20), 58);

    // Again the reverse of Init level: now A is reset and B keeps its 12345.
    EXPECT_EQ(Column(stored[QStringLiteral("T0000040")], "EntryID"), (QList<Variant>{Variant(10000), Variant(12345)}));

    // An unknown kind is refused and changes nothing.
    EXPECT_THROW(SetupData::GenerateStoredData(*systemDb, *accountSet, 99, Level::Full), platform::DataError);
    // Still the count of the Base run, so the refused call removed no rows of kind 7.
    EXPECT_EQ(int(Stored(7).size()), second);
}

} // namespace
