// The inventory records' providers on both backends, over the stock
// fixture of the inventory extensions (sites, warehouses, classes, items
// and their stock rows) and a few movements, transfers and counts: the
// movement and opening sources, the over and short lists, the slow-moving
// list, the transfer and count lists, and the rights of their object types.

#include "modules/stockarchive/InvSafetyStockBatch.h"
#include "modules/stockarchive/tests/StockArchiveFixture.h"

#include <QDate>
#include <map>

namespace {

using namespace stockplustest;

// LogInAll gives all of these one common level. The list holds more than the seven record lists
// because the movement and opening sources are tested here too. A provider tested here needs its
// object type in this array, or the login grants it nothing.
constexpr int RecordTypes[] = {3551, 3552, 3553, 3555, 3561, 3562, 3563, 3574, 3575, 3578};

// Every test starts from the same seeded rows and a login with level 1 on all record types. A test
// then changes single rows with Execute and compares what a provider returns, one string per row.
class StockRecordSourcesTest : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // A skip raised in the base SetUp ends only that function, so this check must come before
        // any SQL is run for a backend that is not being tested.
        if (IsSkipped())
            return;
        SeedRecords();
        LogInAll(1);
    }

    // Logs in again with the same level on every record type: 1 lets the providers return rows, -1
    // stands for no level at all.
    void LogInAll(int right)
    {
        QList<std::pair<int, int>> rights;
        for (int type : RecordTypes)
            rights.append({type, right});
        LogInWithRights(rights);
    }

    // Counts back from today because the slow-moving list measures its days up to the day of the
    // run; with fixed dates the expected 119, 120 and 200 would change daily. The yyyyMMdd form is
    // the one the SQL date literals here use.
    static QString DaysAgo(int days)
    {
        return QDate::currentDate().addDays(-days).toString(QStringLiteral("yyyyMMdd"));
    }

    // Movements: A01 last moved at F1/W1 119 days ago (an earlier one 300
    // days ago), B01 at F1/W1 120 days ago; A01 at F2/W3 never moved, its
    // row opened 200 days ago. Balances of period 1. A transfer within F1,
    // one from F1 to F2, a draft; a count with a gain and a loss and a draft.
    void SeedRecords()
    {
        // No movement is seeded for this row, so its opening date is the only source for the 200
        // days expected of it in the slow-moving test.
        Execute(QStringLiteral("UPDATE T0101013 SET StockOpeningDate = '%1' WHERE InvPartID = 1 AND InvWHCode = 'W3'")
                    .arg(DaysAgo(200)));
        // CalID order and date order differ on purpose of the sort check: CalID 2 is 119 days old
        // and CalID 3 is 120 days old, so by date the headers run 1, 3, 2.
        Execute(QStringLiteral(
                    "INSERT INTO T0101058 (ObjType, DocEntry, DocNum, DocDate, DocStatus, FTCode, WHCode, PostTag, CalID) "
                    "VALUES (3511, 1, 'QR001', '%1', 'AC', 'F1', 'W1', 0, 1), (3511, 2, 'QR002', '%2', 'AC', 'F1', 'W1', 0, 2), "
                    "(3521, 3, 'QI001', '%3', 'AC', 'F1', 'W1', 0, 3)")
                    .arg(DaysAgo(300), DaysAgo(119), DaysAgo(120)));
        // The first line is booked in BOX and the second in PCS for the same item, which shows
        // whether a source keeps the line's own unit. Incoming lines leave the Out columns null
        // and the outgoing line leaves the In columns null; only the first line has a DefProp0.
        Execute(QStringLiteral(
            "INSERT INTO T0101059 (InOutID, ObjType, DocEntry, DocIt, CalID, PartID, PartCode, ItDesc, FTCode, WHCode, "
            "UMCode, PackUM, InQty, InPackQty, InPrice, InTotal, OutQty, OutPrice, OutTotal, DefProp0) VALUES "
            "(1, 3511, 1, 0, 1, 1, 'A01', '螺栓', 'F1', 'W1', 'BOX', 'BOX', 2, 2, 120, 240, NULL, NULL, NULL, '红'), "
            "(2, 3511, 2, 0, 2, 1, 'A01', '螺栓', 'F1', 'W1', 'PCS', 'BOX', 3, NULL, 10, 30, NULL, NULL, NULL, NULL), "
            "(3, 3521, 3, 0, 3, 2, 'B01', '垫片', 'F1', 'W1', 'PCS', NULL, NULL, NULL, NULL, NULL, 1, 1.5, 1.5, NULL)"));
        Execute(QStringLiteral("INSERT INTO T0101057 (PeriodID, PartID, FTCode, WHCode, InitPackQty, InitQty, InitTotal) "
                               "VALUES (1, 1, 'F1', 'W1', 1, 12, 120), (1, 2, 'F1', 'W1', 0, 6, 9)"));
        // Fixed dates will do here, unlike for the movements, since the tests that read transfers
        // and counts name their own date range or none.
        Execute(QStringLiteral(
            "INSERT INTO T0350300 (DocEntry, ObjType, DocNum, DocStatus, DocDate, FTCode, WHCode, ToFTCode, ToWHCode) VALUES "
            "(1, 3503, 'TR001', 'AC', '20261203', 'F1', 'W1', 'F1', 'W2'), "
            "(2, 3503, 'TR002', 'CL', '20261204', 'F1', 'W1', 'F2', 'W3'), "
            "(3, 3503, 'TR003', 'CG', '20261205', 'F1', 'W1', 'F1', 'W2')"));
        // The draft's line repeats the item and route of the first transfer with quantity 9
        // instead of 4, so a draft that slipped through would be plain to see.
        Execute(QStringLiteral(
            "INSERT INTO T0350320 (DocEntry, DocIt, PartID, PartCode, FTCode, WHCode, ToFTCode, ToWHCode, UMCode, Qty) VALUES "
            "(1, 0, 1, 'A01', 'F1', 'W1', 'F1', 'W2', 'PCS', 4), (2, 0, 2, 'B01', 'F1', 'W1', 'F2', 'W3', 'PCS', 1), "
            "(3, 0, 1, 'A01', 'F1', 'W1', 'F1', 'W2', 'PCS', 9)"));
        Execute(QStringLiteral(
            "INSERT INTO T0350400 (DocEntry, ObjType, DocNum, DocStatus, DocDate, FTCode, WHCode) VALUES "
            "(1, 3504, 'CK001', 'AC', '20261210', 'F1', 'W1'), (2, 3504, 'CK002', 'CG', '20261211', 'F1', 'W1')"));
        // Qty is the counted less the booked quantity and ItTotal is Qty times Price: 26 - 24 = 2
        // at 10 gives 20, and 4 - 5 = -1 at 1.5 gives -1.5.
        Execute(QStringLiteral(
            "INSERT INTO T0350420 (DocEntry, DocIt, PartID, PartCode, FTCode, WHCode, UMCode, AccQty, ActualQty, Qty, "
            "Price, ItTotal) VALUES (1, 0, 1, 'A01', 'F1', 'W1', 'PCS', 24, 26, 2, 10, 20), "
            "(1, 1, 2, 'B01', 'F1', 'W1', 'PCS', 5, 4, -1, 1.5, -1.5), "
            "(2, 0, 1, 'A01', 'F1', 'W1', 'PCS', 24, 20, -4, 10, -40)"));
    }

    // Opens a new data set on each call, so it sees what Execute changed since the last read.
    // Fields are joined by "|" in the order asked for, and a null shows as "-", which keeps it
    // apart from 0.
    QStringList Read(const QString& provider, const QString& command, const QStringList& fields)
    {
        auto ds = stockarchivetest::OpenProvider(provider, command);
        return Rows(*ds, fields);
    }
};

// The second read takes a window of one day, from 119 days ago up to but not including 118 days
// ago, so only movement 2 falls into it.
TEST_P(StockRecordSourcesTest, MovementSourceCarriesDatesClassAndProperties)
{
    // HappenTime leads the sort, hence 1, 3, 2. UMCode is the unit of the line and PartUM that of
    // the item: movement 1 reads BOX beside PCS, and its quantity stays 2, not converted to
    // pieces.
    EXPECT_EQ(Read(QStringLiteral("QX_INVInnerInOut"), QStringLiteral("WHERE FTCode = 'F1' ORDER BY HappenTime, CalID, InOutID"),
                   {QStringLiteral("InOutID"), QStringLiteral("ObjType"), QStringLiteral("DocNum"), QStringLiteral("PartCode"),
                    QStringLiteral("MCCode"), QStringLiteral("MCLevelCode"), QStringLiteral("UMCode"), QStringLiteral("PartUM"), QStringLiteral("InQty"), QStringLiteral("InTotal"),
                    QStringLiteral("OutQty"), QStringLiteral("DefProp0")}),
              QStringList({QStringLiteral("1|3511|QR001|A01|M11|01.01.|BOX|PCS|2|240|-|红"),
                           QStringLiteral("3|3521|QI001|B01|M1|01.|PCS|PCS|-|-|1|-"),
                           QStringLiteral("2|3511|QR002|A01|M11|01.01.|PCS|PCS|3|30|-|-")}));
    // The header's date under both names; a date literal selects on it.
    EXPECT_EQ(Read(QStringLiteral("QX_INVInnerInOut"),
                   QStringLiteral("WHERE DocDate >= '%1' AND HappenTime < '%2'").arg(DaysAgo(119), DaysAgo(118)),
                   {QStringLiteral("InOutID")}),
              QStringList({QStringLiteral("2")}));
}

TEST_P(StockRecordSourcesTest, OpeningSourceIsTheClosedPeriodsBalance)
{
    // The seeded balances hold only keys and amounts, so the code, class, warehouse name and units
    // in these rows are added by the provider. B01 has no pack unit, which reads as null while its
    // pack quantity is 0.
    EXPECT_EQ(Read(QStringLiteral("QX_INVBalanceInner"), QStringLiteral("WHERE PeriodID = 1 ORDER BY PartID"),
                   {QStringLiteral("PartCode"), QStringLiteral("MCCode"), QStringLiteral("MCLevelCode"), QStringLiteral("WHName"),
                    QStringLiteral("UMCode"), QStringLiteral("PackUM"), QStringLiteral("InitPackQty"), QStringLiteral("InitQty"),
                    QStringLiteral("InitTotal")}),
              QStringList({QStringLiteral("A01|M11|01.01.|原料库|PCS|BOX|1|12|120"),
                           QStringLiteral("B01|M1|01.|原料库|PCS|-|0|6|9")}));
}

TEST_P(StockRecordSourcesTest, OverAndShortQuantitiesAgainstTheLimits)
{
    // Warehouse rows: A01 at W1 24 over its maximum 10; B01 at W1 5 short of
    // its minimum 8; rows without limits give neither.
    const QStringList fields{QStringLiteral("FTCode"), QStringLiteral("WHCode"), QStringLiteral("PartCode"),
                             QStringLiteral("OverQty"), QStringLiteral("WantQty")};
    // The condition lets all rows through, to show those within their limits as well. 24 - 10 = 14
    // over and 8 - 5 = 3 short; a side that is not exceeded is null, not 0.
    EXPECT_EQ(Read(QStringLiteral("QX_InvWHCautionStock"), QStringLiteral("WHERE 1 = 1 ORDER BY PartCode, FTCode, WHCode"), fields),
              QStringList({QStringLiteral("F1|W1|A01|14|-"), QStringLiteral("F2|W3|A01|-|-"), QStringLiteral("F1|W1|B01|-|3"),
                           QStringLiteral("F1|W2|C'01|-|-")}));
    // The lists' fixed condition, on the site rows; an inactive item drops out.
    const QString fixed = QStringLiteral("WHERE PartStatus = 'AC'  AND FTCode='F1' AND StockMag = 1 AND "
                                         "(ISNULL(OverQty,0) > 0 OR ISNULL(WantQty,0) > 0) ORDER BY PartCode");
    // Site rows have limits of their own: A01 is over in warehouse W1 but is not listed for site
    // F1. The RowID joins item and site, as in 2.F1.
    EXPECT_EQ(Read(QStringLiteral("QX_InvFTCautionStock"), fixed,
                   {QStringLiteral("RowID"), QStringLiteral("FTName"), QStringLiteral("PartCode"), QStringLiteral("WantQty")}),
              QStringList({QStringLiteral("2.F1|总厂|B01|3")}));
    Execute(QStringLiteral("UPDATE T0101010 SET PartStatus = 'CA' WHERE PartID = 2"));
    EXPECT_TRUE(Read(QStringLiteral("QX_InvFTCautionStock"), fixed, {QStringLiteral("PartCode")}).isEmpty());
}

TEST_P(StockRecordSourcesTest, SafetyListWarehouseAndSiteRowsBeyondALimit)
{
    // W1/A01: 120 over 100 → 20; W3/A01 5 under minimum 10 with safety 50 → 5;
    // B01's site row 20 over minimum 10 with safety 50 is not listed;
    // an inactive item drops out by the list's condition.
    Execute(QStringLiteral("UPDATE T0101013 SET InvCurr = 120, InvMaxTotal = 100 WHERE InvPartID = 1 AND InvWHCode = 'W1'"));
    // The shortage is measured against the minimum, 10 - 5 = 5; measured against the safety
    // quantity it would be 45.
    Execute(QStringLiteral("UPDATE T0101013 SET InvCurr = 5, InvMinTotal = 10, InvSafeStock = 50 WHERE InvPartID = 1 AND InvWHCode = 'W3'"));
    Execute(QStringLiteral("UPDATE T0101013 SET InvCurr = 20, InvMinTotal = 10, InvSafeStock = 50 WHERE InvPartID = 2"));
    Execute(QStringLiteral("UPDATE T0101015 SET FTCurr = 120, FTMaxTotal = 100 WHERE FTPartID = 1 AND FTFTCode = 'F1'"));
    Execute(QStringLiteral("UPDATE T0101015 SET FTCurr = 20, FTMinTotal = 10, FTSafeStock = 50 WHERE FTPartID = 2"));
    // Short by 1, so the batch picks this row up although the next statement makes the item
    // inactive.
    Execute(QStringLiteral("UPDATE T0101015 SET FTCurr = 0, FTMinTotal = 1 WHERE FTPartID = 3 AND FTFTCode = 'F2'"));
    Execute(QStringLiteral("UPDATE T0101010 SET PartStatus = 'CA' WHERE PartID = 3"));
    // The provider reads a table that this batch fills, so the batch has to run after the updates
    // above for the read to reflect them.
    QXDllExport::ExecuteBatch(stockarchive::SafetyStockBatch());
    // A site row has no warehouse: its RowID ends in "*" where a warehouse row has "W" and the
    // code, its WHName is null, and it sorts before the warehouse rows of the same site.
    EXPECT_EQ(Read(QStringLiteral("QX_InvSafetyStock"), QStringLiteral("WHERE PartStatus = 'AC' ORDER BY PartCode, FTCode, WHCode"),
                   {QStringLiteral("RowID"), QStringLiteral("WHName"), QStringLiteral("CurrQty"), QStringLiteral("MaxQty"),
                    QStringLiteral("MinQty"), QStringLiteral("SafeQty"), QStringLiteral("MaxDifference"),
                    QStringLiteral("MinDifference")}),
              QStringList({QStringLiteral("1.2.F1.*|-|120|100|-|-|20|-"), QStringLiteral("1.2.F1.WW1|原料库|120|100|-|-|20|-"),
                           QStringLiteral("1.2.F2.WW3|分厂库|5|-|10|50|-|5")}));
    // Without the status condition the inactive item is there, so it is the reader's condition
    // that drops it, not the batch.
    EXPECT_EQ(Read(QStringLiteral("QX_InvSafetyStock"), QStringLiteral("WHERE PartID = 3"), {QStringLiteral("FTCode")}),
              QStringList({QStringLiteral("F2")}));
}

TEST_P(StockRecordSourcesTest, SlowMovingDaysSinceTheLastMovementInTheWarehouse)
{
    const QStringList fields{QStringLiteral("FTCode"), QStringLiteral("WHCode"), QStringLiteral("PartCode"),
                             QStringLiteral("InvCurr"), QStringLiteral("DullDays")};
    // The latest movement counts: A01 at W1 moved 300 and 119 days ago and gives 119. An outgoing
    // movement counts too, as B01's 120 shows. The site sorts first, so F2's 200 days come after
    // F1's shorter ones.
    EXPECT_EQ(Read(QStringLiteral("QX_InvDullDays"),
                   QStringLiteral("WHERE ISNULL(InvCurr,0) > 0 ORDER BY FTCode, DullDays Desc, PartCode, WHCode"), fields),
              QStringList({QStringLiteral("F1|W1|B01|5|120"), QStringLiteral("F1|W1|A01|24|119"),
                           QStringLiteral("F2|W3|A01|2|200")}));
    // The list's limit of 120 days keeps the row of exactly 120 days only.
    EXPECT_EQ(Read(QStringLiteral("QX_InvDullDays"),
                   QStringLiteral("WHERE FTCode = 'F1' AND ISNULL(InvCurr,0) > 0 AND DullDays >= 120"),
                   {QStringLiteral("PartCode")}),
              QStringList({QStringLiteral("B01")}));
}

TEST_P(StockRecordSourcesTest, TransferAndCountListsWithoutDrafts)
{
    const QStringList fields{QStringLiteral("DocNum"), QStringLiteral("FTCode"), QStringLiteral("WHName"),
                             QStringLiteral("ToFTCode"), QStringLiteral("ToWHName"), QStringLiteral("PartCode"),
                             QStringLiteral("MCName"), QStringLiteral("Qty")};
    // Both bounds are included, and the draft of 5 December lies between them, so the dates are
    // not what keeps it out.
    const QString dates = QStringLiteral("DocDate >= '20261201' AND DocDate <= '20261231'");
    // Within the site F1, and between sites touching F2.
    EXPECT_EQ(Read(QStringLiteral("QX_InvMovementList"),
                   QStringLiteral("WHERE DocStatus <> 'CG' AND FTCode = 'F1' AND ToFTCode = 'F1' AND ") + dates, fields),
              QStringList({QStringLiteral("TR001|F1|原料库|F1|成品库|A01|螺栓类|4")}));
    EXPECT_EQ(Read(QStringLiteral("QX_InvMovementList"),
                   QStringLiteral("WHERE (FTCode = 'F2' OR ToFTCode = 'F2') AND FTCode <> ToFTCode AND ") + dates, fields),
              QStringList({QStringLiteral("TR002|F1|原料库|F2|分厂库|B01|紧固件|1")}));
    // With no condition at all the draft is still missing: the source itself leaves it out, and
    // the status test in the first read is not what does it.
    EXPECT_EQ(Read(QStringLiteral("QX_InvMovementList"), QString(), {QStringLiteral("DocNum")}),
              QStringList({QStringLiteral("TR001"), QStringLiteral("TR002")}));
    // This condition names no status either, yet the draft count CK002 does not appear.
    EXPECT_EQ(Read(QStringLiteral("QX_InvStockCheckList"), QStringLiteral("WHERE FTCode = 'F1' ORDER BY DocNum, PartCode"),
                   {QStringLiteral("DocNum"), QStringLiteral("WHName"), QStringLiteral("PartCode"), QStringLiteral("AccQty"),
                    QStringLiteral("ActualQty"), QStringLiteral("Qty"), QStringLiteral("ItTotal")}),
              QStringList({QStringLiteral("CK001|原料库|A01|24|26|2|20"), QStringLiteral("CK001|原料库|B01|5|4|-1|-1.5")}));
}

TEST_P(StockRecordSourcesTest, NoRightOnTheReportReadsNoRows)
{
    // Each provider under the types of the forms that read it: without a
    // level on them the server gives no rows (or refuses the read).
    const QStringList providers{QStringLiteral("QX_INVInnerInOut"), QStringLiteral("QX_INVBalanceInner"),
                                QStringLiteral("QX_InvWHCautionStock"), QStringLiteral("QX_InvFTCautionStock"),
                                QStringLiteral("QX_InvDullDays"), QStringLiteral("QX_InvMovementList"),
                                QStringLiteral("QX_InvStockCheckList")};
    // The safety list's own table, filled by its batch.
    QXDllExport::ExecuteBatch(stockarchive::SafetyStockBatch());
    // Shows first that each provider has rows at level 1; otherwise an empty result after the
    // rights are withdrawn would prove nothing.
    for (const QString& provider : providers)
        EXPECT_FALSE(stockarchivetest::OpenProvider(provider)->IsEmpty()) << provider.toStdString();
    LogInAll(-1);
    for (const QString& provider : providers) {
        // Starts as true so that a refused read, which throws before the assignment, counts as no
        // rows.
        bool empty = true;
        try {
            empty = stockarchivetest::OpenProvider(provider)->IsEmpty();
        } catch (const std::exception&) {
        }
        EXPECT_TRUE(empty) << provider.toStdString();
    }
}

// TEST_P only defines the cases; they run once the suite is instantiated with its backends, as
// here.
STOCKPLUS_BACKENDS(StockRecordSourcesTest);

} // namespace
