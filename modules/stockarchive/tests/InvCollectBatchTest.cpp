// The receipt and issue summaries' batch on both backends, over the stock
// fixture of the inventory extensions: the base period 2 (from 2026-12-01)
// holds A01 1 BOX / 12 PCS / 120 and B01 6 PCS / 9 at F1/W1; movements
//   3511 2026-12-02 B01 in 1 PCS 1.5      (before the range: opening)
//   3301 2026-12-06 A01 in 2 BOX 240      (converted: 24 PCS, pack 2)
//   3503 2026-12-07 A01 out 5 PCS 50 at W1, in 5 PCS 50 at W2
//   8101 2026-12-10 B01 out 3 PCS 4.5
// and the range 2026-12-05 to 2026-12-31.

#include "modules/stockarchive/InvCollectBatch.h"
#include "modules/stockarchive/InvStockAccountBatch.h"
#include "modules/stockarchive/tests/StockArchiveFixture.h"

#include "platform/core/Decimal.h"

#include <map>

namespace {

using namespace stockplustest;
using platform::Decimal;
using stockarchive::CollectSpec;

// Checks the summary batch and the stock ledger end to end: SetUp seeds opening balances and
// movements, a test builds a spec, the batch fills a result table of the session, and a provider
// reads it back as joined strings to compare. Batch and read must share the session and keep that
// order, since the provider has nothing of its own to show. CheckIdentities adds arithmetic that
// should hold for whatever spec a summary was run with. In the expected strings a dash stands
// where a column has no value.
class InvCollectBatchTest : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // A skip raised in the base SetUp returns only from that function, so without this check
        // the inserts below would run with no backend behind them.
        if (IsSkipped())
            return;
        // The third row is a balance of period 1 for the same item, site and warehouse. It must
        // stay out of every result: if the base period were ignored, A01 would open with 19
        // instead of 12.
        Execute(QStringLiteral("INSERT INTO T0101057 (PeriodID, PartID, FTCode, WHCode, InitPackQty, InitQty, InitTotal) "
                               "VALUES (2, 1, 'F1', 'W1', 1, 12, 120), (2, 2, 'F1', 'W1', 0, 6, 9), "
                               "(1, 1, 'F1', 'W1', 7, 7, 7)"));
        // Each header shares its DocEntry and CalID with its lines below. Tests that add documents
        // go on from 5, so the numbers do not collide.
        Execute(QStringLiteral(
            "INSERT INTO T0101058 (ObjType, DocEntry, DocNum, DocDate, DocStatus, FTCode, WHCode, PostTag, CalID) VALUES "
            "(3511, 1, 'QR001', '20261202', 'AC', 'F1', 'W1', 0, 1), (3301, 2, 'PR001', '20261206', 'AC', 'F1', 'W1', 0, 2), "
            "(3503, 3, 'TR001', '20261207', 'AC', 'F1', 'W1', 0, 3), (8101, 4, 'SD001', '20261210', 'AC', 'F1', 'W1', 0, 4)"));
        // The transfer is one document with two lines, the issue at W1 and the receipt at W2.
        // PR001 is entered in BOX with InQty 2, which the summaries must turn into 24 PCS at 12 to
        // the box; the other lines are in PCS and carry no pack quantity.
        Execute(QStringLiteral(
            "INSERT INTO T0101059 (InOutID, ObjType, DocEntry, DocIt, CalID, PartID, PartCode, FTCode, WHCode, UMCode, PackUM, "
            "InPackQty, InQty, InTotal, OutPackQty, OutQty, OutTotal) VALUES "
            "(1, 3511, 1, 0, 1, 2, 'B01', 'F1', 'W1', 'PCS', NULL, NULL, 1, 1.5, NULL, NULL, NULL), "
            "(2, 3301, 2, 0, 2, 1, 'A01', 'F1', 'W1', 'BOX', 'BOX', 2, 2, 240, NULL, NULL, NULL), "
            "(3, 3503, 3, 0, 3, 1, 'A01', 'F1', 'W1', 'PCS', NULL, NULL, NULL, NULL, NULL, 5, 50), "
            "(4, 3503, 3, 1, 3, 1, 'A01', 'F1', 'W2', 'PCS', NULL, NULL, 5, 50, NULL, NULL, NULL), "
            "(5, 8101, 4, 0, 4, 2, 'B01', 'F1', 'W1', 'PCS', NULL, NULL, NULL, NULL, NULL, 3, 4.5)"));
        // The ledger batch names 3555 in its rights line. The summary without kinds depends on
        // 3578, which a later test sets to -1 to get no rows.
        QList<std::pair<int, int>> rights{{3574, 1}, {3578, 1}, {3555, 1}};
        LogInWithRights(rights);
    }

    // The base period starts on 12-01 but the range on 12-05, so the days from 12-01 to 12-04 must
    // be added to the period balance to make the opening. Period and base date belong together:
    // change one and the other has to follow. Titles, subtotals and the abnormal filter keep their
    // defaults until a test sets them.
    static CollectSpec Spec(bool kinds, const QStringList& levels)
    {
        CollectSpec s;
        s.kinds = kinds;
        s.levels = levels;
        s.basePeriod = 2;
        s.baseDate = QDate(2026, 12, 1);
        s.begin = QDate(2026, 12, 5);
        s.end = QDate(2026, 12, 31);
        return s;
    }

    std::unique_ptr<platform::ClientDataSet> Run(const CollectSpec& spec)
    {
        // Run first, because the provider opened next reads what this batch leaves in the session.
        QXDllExport::ExecuteBatch(stockarchive::CollectBatch(spec));
        // ItemCode keeps a group together and DataType orders rows with the same code: -1 title, 0
        // detail, 1 subtotal, 1000 grand total. The expected lists rely on this order.
        return stockarchivetest::OpenProvider(stockarchive::CollectProvider(spec.kinds),
                                              QStringLiteral("WHERE 1 = 1 ORDER BY ItemCode, DataType"));
    }

    // The checks also add columns without a value, such as B01's pack quantities, so these have to
    // count as zero for the sums to hold.
    static Decimal D(platform::ClientDataSet& ds, const QString& f) { return Decimal::FromVariant(ds.FieldByName(f).Value()); }

    // Opening + receipts − issues = closing on every row, the kinds add up
    // to the bands, and the grand total is the sum of the details.
    static void CheckIdentities(platform::ClientDataSet& ds, bool kinds)
    {
        // Both maps are keyed by band and measure, for instance InQty, and a new key starts from a
        // zero Decimal. An empty result leaves them both empty and therefore equal, which is why
        // the tests compare the rows before calling this.
        std::map<QString, Decimal> detailSum;
        std::map<QString, Decimal> total;
        const QStringList measures{QStringLiteral("PackQty"), QStringLiteral("Qty"), QStringLiteral("Total")};
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const int type = ds.FieldByName(QStringLiteral("DataType")).AsInteger();
            // Title rows only carry a caption, so there are no quantities to check on them.
            if (type < 0)
                continue;
            for (const QString& m : measures) {
                // Runs for details, subtotals and the grand total alike. A01 by item gives 12 + 29
                // - 5 = 36 for Qty. Decimal compares exactly, so no tolerance is needed.
                EXPECT_EQ(D(ds, QStringLiteral("Init") + m) + D(ds, QStringLiteral("In") + m) - D(ds, QStringLiteral("Out") + m),
                          D(ds, QStringLiteral("Balance") + m))
                    << ds.FieldByName(QStringLiteral("ItemCode")).AsString().toStdString() << " " << m.toStdString();
                // The columns by kind are read only from the variant that is asked for them. In
                // the fixture, A01's InQty 29 is 24 purchased plus 5 moved in.
                if (kinds) {
                    Decimal in, out;
                    for (const char* k : {"Pur", "MakeIn", "OtherIn", "CheckIn", "MoveIn"})
                        in += D(ds, QLatin1String(k) + m);
                    for (const char* k : {"Sal", "MakeOut", "OtherOut", "CheckOut", "MoveOut"})
                        out += D(ds, QLatin1String(k) + m);
                    EXPECT_EQ(in, D(ds, QStringLiteral("In") + m));
                    EXPECT_EQ(out, D(ds, QStringLiteral("Out") + m));
                }
                for (const char* side : {"Init", "In", "Out", "Balance"}) {
                    const QString c = QLatin1String(side) + m;
                    // Only details go into the sum. Adding the subtotals of type 1 as well would
                    // count each item twice whenever a spec asks for them.
                    if (type == 0)
                        detailSum[c] += D(ds, c);
                    else if (type == 1000)
                        total[c] = D(ds, c);
                }
            }
        }
        // Comparing whole maps also fails when the grand total row is absent, since its map would
        // then lack the keys the details have.
        EXPECT_EQ(detailSum, total);
        // The loop leaves the cursor at the end; put it back on the first row for the caller.
        ds.First();
    }
};

TEST_P(InvCollectBatchTest, ItemLevelOpeningRangeAndConversion)
{
    auto ds = Run(Spec(false, {QStringLiteral("PartCode")}));
    // A01 receives 24 converted PCS plus 5 from the transfer, so 29 for 290. B01 opens with 6 + 1
    // = 7 for 10.5 because its receipt of 12-02 lies before the range. Packs add up separately, 1
    // + 2 = 3. The total's price is worked out from its own sums, 366 / 40 = 9.15, and is not a
    // sum of the prices above it.
    EXPECT_EQ(Rows(*ds, {QStringLiteral("DataType"), QStringLiteral("PartCode"), QStringLiteral("PartDesc"),
                         QStringLiteral("UMName"), QStringLiteral("PackUMName"), QStringLiteral("InitPackQty"),
                         QStringLiteral("InitQty"), QStringLiteral("InitTotal"), QStringLiteral("InQty"), QStringLiteral("InPackQty"),
                         QStringLiteral("InTotal"), QStringLiteral("InPrice"), QStringLiteral("OutQty"), QStringLiteral("OutTotal"),
                         QStringLiteral("BalancePackQty"), QStringLiteral("BalanceQty"), QStringLiteral("BalanceTotal"),
                         QStringLiteral("BalancePrice")}),
              QStringList({QStringLiteral("0|A01|螺栓|个|盒|1|12|120|29|2|290|10|5|50|3|36|360|10"),
                           QStringLiteral("0|B01|垫片|个|-|-|7|10.5|-|-|-|-|3|4.5|-|4|6|1.5"),
                           QStringLiteral("1000|-|累计|-|-|1|19|130.5|29|2|290|10|8|54.5|3|40|366|9.15")}));
    CheckIdentities(*ds, false);
}

TEST_P(InvCollectBatchTest, ClassThenItemWithTitlesSubtotalsAndKinds)
{
    CollectSpec spec = Spec(true, {QStringLiteral("MCCode"), QStringLiteral("PartCode")});
    spec.titles = spec.subtotals = true;
    auto ds = Run(spec);
    // Class M1 (B01) before M11 (A01): its title, items and subtotal stay together.
    EXPECT_EQ(Rows(*ds, {QStringLiteral("DataType"), QStringLiteral("MCName"), QStringLiteral("PartCode"),
                         QStringLiteral("PartDesc"), QStringLiteral("PurQty"), QStringLiteral("PurPackQty"),
                         QStringLiteral("MoveInQty"), QStringLiteral("MoveOutQty"), QStringLiteral("SalQty"),
                         QStringLiteral("BalanceQty")}),
              QStringList({QStringLiteral("-1|紧固件|-|-|-|-|-|-|-|-"), QStringLiteral("0|紧固件|B01|垫片|-|-|-|-|3|4"),
                           QStringLiteral("1|紧固件|-|小计|-|-|-|-|3|4"), QStringLiteral("-1|螺栓类|-|-|-|-|-|-|-|-"),
                           QStringLiteral("0|螺栓类|A01|螺栓|24|2|5|5|-|36"), QStringLiteral("1|螺栓类|-|小计|24|2|5|5|-|36"),
                           QStringLiteral("1000|累计|-|-|24|2|5|5|3|40")}));
    CheckIdentities(*ds, true);
}

TEST_P(InvCollectBatchTest, WarehouseLevelAndAbnormalBalancesOnly)
{
    CollectSpec spec = Spec(false, {QStringLiteral("WHCode"), QStringLiteral("PartCode")});
    auto ds = Run(spec);
    // With the warehouse as a level the transfer no longer cancels out within one row: A01 closes
    // with 12 + 24 - 5 = 31 at W1 and 5 at W2, still 36 together.
    EXPECT_EQ(Rows(*ds, {QStringLiteral("DataType"), QStringLiteral("WHName"), QStringLiteral("PartCode"),
                         QStringLiteral("BalanceQty")}),
              QStringList({QStringLiteral("0|原料库|A01|31"), QStringLiteral("0|原料库|B01|4"),
                           QStringLiteral("0|成品库|A01|5"), QStringLiteral("1000|累计|-|40")}));
    CheckIdentities(*ds, false);
    // Only closings of mixed or negative signs: A01 at W1 (3 / 31 / 310) and
    // at W2 (0 / 5 / 50 stays: mixed), B01 (0 / 4 / 6 stays).
    spec.abnormalOnly = true;
    // The batch runs a second time on the same data, so it has to replace its earlier result
    // rather than add to it.
    ds = Run(spec);
    // A01 at W1 drops out because its three closings are all above zero. The grand total row stays
    // although a detail was filtered away.
    EXPECT_EQ(Rows(*ds, {QStringLiteral("DataType"), QStringLiteral("WHName"), QStringLiteral("PartCode")}),
              QStringList({QStringLiteral("0|原料库|B01"), QStringLiteral("0|成品库|A01"), QStringLiteral("1000|累计|-")}));
}

TEST_P(InvCollectBatchTest, BeginOnThePeriodsFirstDayAddsNoMovementsAndNoRightGivesNoRows)
{
    CollectSpec spec = Spec(false, {QStringLiteral("PartCode")});
    // With the range starting on the base date there are no days in between, so the opening is the
    // bare period balance. B01's receipt of 12-02 moves from the opening, now 6, into the
    // receipts, now 1.
    spec.begin = spec.baseDate;
    auto ds = Run(spec);
    EXPECT_EQ(Rows(*ds, {QStringLiteral("PartCode"), QStringLiteral("InitQty"), QStringLiteral("InQty")}),
              QStringList({QStringLiteral("A01|12|29"), QStringLiteral("B01|6|1"), QStringLiteral("-|18|30")}));
    // Without a level on the form the sources give the batch no rows.
    LogInWithRights({{3578, -1}, {3574, 1}});
    // Starts as true so that a refusal by exception passes just like an empty result; only a run
    // that returns rows turns it false.
    bool empty = true;
    try {
        empty = Run(spec)->IsEmpty();
    } catch (const std::exception&) {
    }
    EXPECT_TRUE(empty);
}

TEST_P(InvCollectBatchTest, ClassC1ADoesNotFallBetweenClassC1AndItsSubtotal)
{
    // The class of B01 becomes C1 and that of A01 C1A, so one code is the beginning of the other.
    // A sort key that merely joined codes could place C1A's rows before the subtotal of C1.
    Execute(QStringLiteral("UPDATE T0101001 SET MCCode = 'C1' WHERE MCID = 1"));
    Execute(QStringLiteral("UPDATE T0101001 SET MCCode = 'C1A' WHERE MCID = 2"));
    CollectSpec spec = Spec(false, {QStringLiteral("MCCode"), QStringLiteral("PartCode")});
    spec.titles = spec.subtotals = true;
    auto ds = Run(spec);
    EXPECT_EQ(Rows(*ds, {QStringLiteral("DataType"), QStringLiteral("MCCode"), QStringLiteral("PartCode")}),
              QStringList({QStringLiteral("-1|C1|-"), QStringLiteral("0|C1|B01"), QStringLiteral("1|C1|-"),
                           QStringLiteral("-1|C1A|-"), QStringLiteral("0|C1A|A01"), QStringLiteral("1|C1A|-"),
                           QStringLiteral("1000|-|-")}));
}

TEST_P(InvCollectBatchTest, PropertyLevelGroupsEmptyValuesUnderADash)
{
    // Only the purchase line gets a value; the other movements and the opening balances have none.
    Execute(QStringLiteral("UPDATE T0101059 SET DefProp0 = '红' WHERE InOutID = 2"));
    auto ds = Run(Spec(false, {QStringLiteral("DefProp0")}));
    // The item is not a level here, so A01 and B01 merge. Without a value there remain A01's 12
    // opening, the transfer's 5 in and 5 out, and B01's closing 4, together 16 with 1 pack. The
    // purchase gives 24 with 2 packs.
    EXPECT_EQ(Rows(*ds, {QStringLiteral("DataType"), QStringLiteral("DefProp0"), QStringLiteral("BalancePackQty"),
                         QStringLiteral("BalanceQty")}),
              QStringList({QStringLiteral("0|-|1|16"), QStringLiteral("0|红|2|24"), QStringLiteral("1000|累计|3|40")}));
}

// Counts, form conversions and cost allocations take their kind by the
// line's side: a gain and a loss, a conversion's receipt and issue, and an
// allocation's receipt (+ amount) and issue (- amount) line.
TEST_P(InvCollectBatchTest, LinesTakeTheirKindBySide)
{
    Execute(QStringLiteral(
        "INSERT INTO T0101058 (ObjType, DocEntry, DocNum, DocDate, DocStatus, FTCode, WHCode, PostTag, CalID) VALUES "
        "(3504, 6, 'CK001', '20261208', 'AC', 'F1', 'W1', 0, 6), (3506, 7, 'CS001', '20261209', 'AC', 'F1', 'W1', 0, 7), "
        "(3505, 8, 'BU001', '20261211', 'AC', 'F1', 'W1', 0, 8)"));
    // Each document has a receipt line for A01 and an issue line for B01, so a kind chosen from
    // the document type alone would put one of them on the wrong side.
    Execute(QStringLiteral(
        "INSERT INTO T0101059 (InOutID, ObjType, DocEntry, DocIt, CalID, PartID, PartCode, FTCode, WHCode, UMCode, "
        "InQty, InTotal, OutQty, OutTotal) VALUES "
        "(7, 3504, 6, 0, 6, 1, 'A01', 'F1', 'W1', 'PCS', 2, 20, NULL, NULL), "
        "(8, 3504, 6, 1, 6, 2, 'B01', 'F1', 'W1', 'PCS', NULL, NULL, 1, 1.5), "
        "(9, 3506, 7, 0, 7, 1, 'A01', 'F1', 'W1', 'PCS', 1, 5, NULL, NULL), "
        "(10, 3506, 7, 1, 7, 2, 'B01', 'F1', 'W1', 'PCS', NULL, NULL, 1, 3), "
        "(11, 3505, 8, 0, 8, 1, 'A01', 'F1', 'W1', 'PCS', 3, 30, NULL, NULL), "
        "(12, 3505, 8, 1, 8, 2, 'B01', 'F1', 'W1', 'PCS', NULL, NULL, 1, 1.5)"));
    auto ds = Run(Spec(true, {QStringLiteral("PartCode")}));
    // CostShare takes amounts, not quantities: 5 for A01's receipt line, -3 for B01's issue line,
    // 2 in total. The quantities of all three documents still count in the bands: InQty is 29 + 2
    // + 1 + 3 = 35 for A01, OutQty 3 + 1 + 1 + 1 = 6 for B01.
    EXPECT_EQ(Rows(*ds, {QStringLiteral("PartCode"), QStringLiteral("CheckInQty"), QStringLiteral("CheckOutQty"),
                         QStringLiteral("OtherInQty"), QStringLiteral("OtherOutQty"), QStringLiteral("CostShare"),
                         QStringLiteral("InQty"), QStringLiteral("OutQty")}),
              QStringList({"A01|2|-|3|-|5|35|5", "B01|-|1|-|1|-3|-|6", "-|2|1|3|1|2|35|11"}));
}

// The ledger of A01 at F1, every warehouse: opening 1 / 12 / 120 (the
// period balance; no movement from 12-01 to 12-04), December's receipt and
// the transfer out and in, and a January receipt.
TEST_P(InvCollectBatchTest, LedgerRunningBalanceWithMonthAndCumulativeRows)
{
    // A document in January gives the walk a second month, so that the month rows and the
    // cumulative rows differ.
    Execute(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry, DocNum, DocDate, DocStatus, FTCode, WHCode, PostTag, CalID) "
                           "VALUES (3511, 5, 'QR002', '20270103', 'AC', 'F1', 'W1', 0, 5)"));
    Execute(QStringLiteral("INSERT INTO T0101059 (InOutID, ObjType, DocEntry, DocIt, CalID, PartID, PartCode, FTCode, WHCode, "
                           "UMCode, InQty, InTotal) VALUES (6, 3511, 5, 0, 5, 1, 'A01', 'F1', 'W1', 'PCS', 1, 10)"));
    stockarchive::StockAccountSpec spec{1, QStringLiteral("F1"), QStringLiteral("-ALL-"), QDate(2026, 12, 5),
                                        QDate(2027, 1, 31), 2, QDate(2026, 12, 1)};
    QXDllExport::ExecuteBatch(stockarchive::StockAccountBatch(spec));
    auto init = stockarchivetest::OpenProvider(QStringLiteral("QX_INVStockAccountInit"));
    // Fatal on purpose: the opening's values are read from this row right below.
    ASSERT_EQ(init->RecordCount(), 1);
    stockarchive::StockAccountOpening opening{true, D(*init, QStringLiteral("InitPackQty")), D(*init, QStringLiteral("InitQty")),
                                              D(*init, QStringLiteral("InitTotal"))};
    // The running balance depends on the row order. Date and CalID leave the two lines of the
    // transfer tied, and InOutID puts the issue before the receipt.
    auto ds = stockarchivetest::OpenProvider(QStringLiteral("QX_INVStockAccount"),
                                             QStringLiteral("WHERE ") + stockarchive::StockAccountRange(spec) +
                                                 QStringLiteral(" ORDER BY DocDate, CalID, InOutID"));
    // Works on the client's rows only: it fills in the balances and adds the opening, month and
    // cumulative rows.
    stockarchive::WalkStockAccount(*ds, opening, spec.begin);
    // The ledger takes the BOX line's InQty of 2 as entered, so the balance goes from 12 to 14 and
    // the price to 360 / 14 = 25.71. Receipt prices on the sum rows are amount over quantity:
    // December 290 / 7 = 41.43, both months 300 / 8 = 37.5.
    EXPECT_EQ(Rows(*ds, {QStringLiteral("ObjName"), QStringLiteral("DocNum"), QStringLiteral("WHName"), QStringLiteral("InQty"),
                         QStringLiteral("OutQty"), QStringLiteral("InPrice"), QStringLiteral("BalancePackQty"),
                         QStringLiteral("BalanceQty"), QStringLiteral("BalanceTotal"), QStringLiteral("BalancePrice")}),
              QStringList({QStringLiteral("期初余额|-|-|-|-|-|1|12|120|10"), QStringLiteral("采购订单|PR001|原料库|2|-|-|3|14|360|25.71"),
                           QStringLiteral("存货调拨单|TR001|原料库|-|5|-|3|9|310|34.44"),
                           QStringLiteral("存货调拨单|TR001|成品库|5|-|-|3|14|360|25.71"),
                           QStringLiteral("小　　计|-|-|7|5|41.43|3|14|360|25.71"),
                           QStringLiteral("累　　计|-|-|7|5|41.43|3|14|360|25.71"),
                           QStringLiteral("其他入库单|QR002|原料库|1|-|-|3|15|370|24.67"),
                           QStringLiteral("小　　计|-|-|1|0|10|3|15|370|24.67"),
                           QStringLiteral("累　　计|-|-|8|5|37.5|3|15|370|24.67")}));
    // Nothing of the walk is sent.
    EXPECT_EQ(ds->ChangeCount(), 0);
}

// The ledger's rows read straight from QX_INVStockAccount reach the client
// as they did from the session table a batch used to fill with the same
// SELECT ... INTO (read here through QX_INVStockAccountInit's table name):
// the same fields with the same types, sizes and values, row for row.
TEST_P(InvCollectBatchTest, LedgerRowsReadAsTheSessionTableTheyReplaced)
{
    Execute(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry, DocNum, DocDate, DocStatus, FTCode, WHCode, PostTag, CalID) "
                           "VALUES (3511, 5, 'QR002', '20270103', 'AC', 'F1', 'W1', 0, 5)"));
    // Fractions are used here so that a lost decimal or another scale shows up in the compared
    // text; 1.25 at 8.4 makes 10.5.
    Execute(QStringLiteral("INSERT INTO T0101059 (InOutID, ObjType, DocEntry, DocIt, CalID, PartID, PartCode, FTCode, WHCode, "
                           "UMCode, InQty, InTotal, InPrice) VALUES (6, 3511, 5, 0, 5, 1, 'A01', 'F1', 'W1', 'PCS', 1.25, 10.5, 8.4)"));
    const stockarchive::StockAccountSpec spec{1, QStringLiteral("F1"), QStringLiteral("-ALL-"), QDate(2026, 12, 5),
                                              QDate(2027, 1, 31), 2, QDate(2026, 12, 1)};
    // Column order, casts and widths matter, because the fields are compared by position with type
    // and size. The left joins keep a movement whose partner, unit or warehouse name is not found.
    // The name between the hash signs stands for the movement source and is replaced before the
    // server runs the text.
    QXDllExport::ExecuteBatch(QStringLiteral(
        "-- rights: 3555\n"
        "IF OBJECT_ID('tempdb..#TStockOpeningStockAccount') IS NOT NULL DROP TABLE #TStockOpeningStockAccount\n"
        "SELECT CAST(TS.InOutID AS nvarchar(38)) AS IDNo, CAST(TS.InOutID AS nvarchar(20)) AS RowID, "
        "CAST(PR.PeriodID AS int) AS PeriodID, TS.InOutID, TS.ObjType, TS.DocEntry, TS.DocNum, "
        "TS.DocDate, TS.HappenTime, TS.CalID, TS.JrnlID, TS.PartID, "
        "TS.PartCode, TS.FTCode, TS.WHCode, TS.InPackQty, TS.InQty, TS.InPrice, TS.InTotal, "
        "TS.OutPackQty, TS.OutQty, TS.OutPrice, TS.OutTotal, CAST(TS.PartDesc AS nvarchar(200)) AS ItDesc, "
        "CAST(O.ObjName AS nvarchar(100)) AS ObjName, CAST(W.WHName AS nvarchar(100)) AS WHName, "
        "CAST(U.UMName AS nvarchar(30)) AS UMName, "
        "CAST(ISNULL(SU.SuppName, ISNULL(CU.CustName, D.DeptName)) AS nvarchar(200)) AS SourceName, "
        "CAST(NULL AS numeric(19, 6)) AS BalancePackQty, CAST(NULL AS numeric(19, 6)) AS BalanceQty, "
        "CAST(NULL AS numeric(19, 6)) AS BalanceTotal, CAST(NULL AS numeric(19, 6)) AS BalancePrice "
        "INTO #TStockOpeningStockAccount FROM (#QX_INVInnerInOut#) AS TS "
        "LEFT JOIN T0000050 O ON O.ObjType = TS.ObjType "
        "LEFT JOIN T0100030 W ON W.FTCode = TS.FTCode AND W.WHCode = TS.WHCode "
        "LEFT JOIN T0100045 U ON U.UMCode = TS.UMCode "
        "LEFT JOIN T0103010 SU ON SU.SupplierID = TS.SupplierID "
        "LEFT JOIN T0108010 CU ON CU.CustomerID = TS.CustomerID "
        "LEFT JOIN T0100020 D ON D.DeptID = TS.DeptID "
        "LEFT JOIN T0102000 PR ON TS.DocDate >= PR.PostingFrom AND TS.DocDate <= PR.PostingTo "
        "WHERE TS.PartID = 1 AND TS.FTCode = 'F1' AND TS.DocDate >= '20261205' AND TS.DocDate <= '20270131'"));
    // Stop here if the SELECT failed, since the comparison would then have no valid table to read.
    ASSERT_EQ(QXDllExport::GetServerErrorText(), QString());
    // This provider reads whatever the session table of that name holds, so it returns the ledger
    // rows just written instead of an opening.
    auto table = stockarchivetest::OpenProvider(QStringLiteral("QX_INVStockAccountInit"),
                                                QStringLiteral("WHERE 1 = 1 ") + stockarchive::StockAccountOrder);
    auto rows = stockarchivetest::OpenProvider(QStringLiteral("QX_INVStockAccount"), stockarchive::StockAccountListText(spec));
    // The counts are fatal checks because the loops below index both sets by the first one's size.
    ASSERT_EQ(rows->FieldCount(), table->FieldCount());
    // The purchase, the transfer's two lines and the January receipt; B01's movements belong to
    // another item.
    ASSERT_EQ(rows->RecordCount(), 4);
    ASSERT_EQ(rows->RecordCount(), table->RecordCount());
    for (int f = 0; f < table->FieldCount(); ++f) {
        const platform::Field& want = table->Fields(f);
        const platform::Field& got = rows->Fields(f);
        SCOPED_TRACE(want.FieldName().toStdString());
        EXPECT_EQ(got.FieldName(), want.FieldName());
        EXPECT_EQ(int(got.DataType()), int(want.DataType()));
        EXPECT_EQ(got.Size(), want.Size());
        for (int r = 0; r < table->RecordCount(); ++r) {
            const platform::Variant a = table->ValueAt(r, f), b = rows->ValueAt(r, f);
            // The type is compared as well as the text, because a null and an empty string could
            // read the same once converted.
            EXPECT_EQ(int(b.Type()), int(a.Type())) << "row " << r;
            EXPECT_EQ(b.ToString(), a.ToString()) << "row " << r;
        }
    }
}

TEST_P(InvCollectBatchTest, LedgerOpeningCountsAnEqualBalanceAndEarlierMovementsBoth)
{
    // B01 from 12-05 at W1: balance 6 / 9 plus the 12-02 receipt 1 / 1.5,
    // and in a second case a movement equal to the balance row counted twice.
    stockarchive::StockAccountSpec spec{2, QStringLiteral("F1"), QStringLiteral("W1"), QDate(2026, 12, 5),
                                        QDate(2026, 12, 31), 2, QDate(2026, 12, 1)};
    // Makes the early receipt equal to the balance row, 6 for 9. If the opening combined its
    // sources with a plain UNION, the two equal rows would collapse into one.
    Execute(QStringLiteral("UPDATE T0101059 SET InQty = 6, InTotal = 9 WHERE InOutID = 1"));
    QXDllExport::ExecuteBatch(stockarchive::StockAccountBatch(spec));
    auto init = stockarchivetest::OpenProvider(QStringLiteral("QX_INVStockAccountInit"));
    // Both rows count: 6 + 6 = 12 and 9 + 9 = 18.
    EXPECT_EQ(Rows(*init, {QStringLiteral("PartID"), QStringLiteral("InitQty"), QStringLiteral("InitTotal")}),
              QStringList({QStringLiteral("2|12|18")}));
}

// Parameterised tests run only once they are instantiated, so the cases above depend on this line.
STOCKPLUS_BACKENDS(InvCollectBatchTest);

} // namespace
