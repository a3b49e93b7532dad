// The stock movement of the stock transfer (3503) and the stock count
// (3504), through the bill providers and the document hooks of a
// logged-in session of the in-process server, on both backends: a
// transfer conserves quantity and value across warehouses and plants,
// sets MFtTag from its lines, lowers its demand once and is refused past
// the stock under quantity control; a count books its differences and
// writes the count dates by the cycle rules with the server's authority.

#include "server/routines/tests/RoutinesFixture.h"

using namespace tallytest;
using platform::remote::ServerConnection;

namespace {

class StockTransferCount : public StockFixture {
protected:
    // Saves bill `docEntry` in one transaction as the entry form does:
    // header (plant 01, `header` its own fields) and, when it has none
    // yet, its lines ("field=value|..." each, DocEntry / DocIt / ItNum
    // given here), then with `hooks` the document's after hook; commits
    // unless the hook refused.
    static Outcome SaveBill(ServerConnection& c, int objectType, int docEntry, const char* status, const char* header,
                            const std::vector<const char*>& lines, bool hooks = true, int ctrQty = 0)
    {
        const QString provider = objectType == 3503 ? QStringLiteral("QX_INVDocMovement") : QStringLiteral("QX_INVDocStockCheck");
        c.Call(QStringLiteral("BeginTrans"));
        platform::ClientDataSet head;
        OpenOn(head, c, provider, QStringLiteral("WHERE DocEntry = %1").arg(docEntry));
        if (head.IsEmpty()) {
            head.Append();
            head.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(docEntry);
            head.FieldByName(QStringLiteral("ObjType")).SetAsInteger(objectType);
            head.FieldByName(QStringLiteral("DocNum")).SetAsString(QStringLiteral("MC%1").arg(docEntry));
            head.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 3, 5)));
            head.FieldByName(QStringLiteral("FTCode")).SetAsString(QStringLiteral("01"));
            head.FieldByName(QStringLiteral("WHCode")).SetAsString(QStringLiteral("W1"));
            for (const QString& pair : QString::fromUtf8(header).split(u'|', Qt::SkipEmptyParts)) {
                const qsizetype eq = pair.indexOf(u'=');
                head.FieldByName(pair.left(eq)).SetAsString(pair.mid(eq + 1));
            }
        } else {
            head.Edit();
        }
        head.FieldByName(QStringLiteral("DocStatus")).SetAsString(QLatin1String(status));
        head.Post();
        EXPECT_EQ(head.ApplyUpdates(0), 0) << LastError(c).toStdString();
        platform::ClientDataSet items;
        OpenOn(items, c, provider + QStringLiteral("It"), QStringLiteral("WHERE DocEntry = %1").arg(docEntry));
        if (items.IsEmpty()) {
            int it = 0;
            for (const char* line : lines) {
                ++it;
                AppendRow(items, QStringLiteral("DocEntry=%1|DocIt=%2|ItNum=%2|FTCode=01|WHCode=W1|%3")
                                     .arg(docEntry)
                                     .arg(it)
                                     .arg(QString::fromUtf8(line))
                                     .toUtf8()
                                     .constData());
            }
            EXPECT_EQ(items.ApplyUpdates(0), 0) << LastError(c).toStdString();
        }
        Outcome o;
        if (hooks) {
            platform::VariantArray args{platform::Variant(objectType), platform::Variant(docEntry), platform::Variant(ctrQty),
                                        platform::Variant(QString())};
            o.result = c.Call(QStringLiteral("DocAfterUpdates"), args, {3}).ToInt();
            o.errorText = args[3].IsEmpty() ? QString() : args[3].ToString();
        }
        c.Call(o.result == 0 ? QStringLiteral("CommitTrans") : QStringLiteral("RollbackTrans"));
        return o;
    }
    double Number(const char* column, const char* where) { return Stock(column, where).toDouble(); }
    // Plant 02 with warehouse W9 (no stock rows yet).
    void AddSecondPlant() { Run({"INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (9, '02', 'W9', '分厂库')"}); }
};

// Inside plant 01: 24 pieces leave W1 at its average 10 and enter W2 at
// the same 240 (W2's average becomes 10); the plant row stays; the line's
// cost is the value moved; MFtTag stays off. Another run moves nothing.
TEST_P(StockTransferCount, TransferInsideAPlantMovesQuantityAndValueOnce)
{
    auto c = Session();
    const std::vector<const char*> lines{"PartID=1|Qty=2|UMCode=BOX|ToFTCode=01|ToWHCode=W2|OpenQty=2|OpenStocks=2"};
    const Outcome o = SaveBill(*c, 3503, 10, "AC", "", lines);
    ASSERT_EQ(o.result, 0) << o.errorText.toStdString();
    EXPECT_EQ(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W1'"), 36);
    EXPECT_EQ(Number("InvAvgValue", "T0101013 WHERE InvWHCode = 'W1'"), 360);
    EXPECT_EQ(Number("InvAvgPrice", "T0101013 WHERE InvWHCode = 'W1'"), 10);
    EXPECT_EQ(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W2'"), 24);
    EXPECT_EQ(Number("InvAvgValue", "T0101013 WHERE InvWHCode = 'W2'"), 240);
    EXPECT_EQ(Number("InvAvgPrice", "T0101013 WHERE InvWHCode = 'W2'"), 10);
    EXPECT_EQ(Number("SUM(InvAvgValue)", "T0101013"), 600);
    EXPECT_EQ(Number("FTCurr", "T0101015"), 5);
    EXPECT_EQ(Number("FTAvgValue", "T0101015"), 600);
    EXPECT_EQ(Number("PostTotal", "T0350320"), 240);
    EXPECT_EQ(Number("PostPrice", "T0350320"), 120);
    EXPECT_EQ(Number("OpenQty + OpenStocks", "T0350320"), 0);
    EXPECT_EQ(Stock("COUNT(*)", "T0350300 WHERE MFtTag = 0 AND StockTag = 1"), QStringLiteral("1"));

    EXPECT_EQ(SaveBill(*c, 3503, 10, "AC", "", lines).result, 0);
    EXPECT_EQ(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W2'"), 24);
}

// To plant 02, whose rows do not exist yet: plant 01 loses 2 boxes and 240,
// plant 02 gains 24 pieces and 240; the approving save sets MFtTag. Without
// ImmStocks nothing moves, the lines stay open, and MFtTag still follows.
TEST_P(StockTransferCount, CrossPlantTransferConservesAndSetsTheTag)
{
    AddSecondPlant();
    auto c = Session();
    const Outcome o = SaveBill(*c, 3503, 20, "AC", "", {"PartID=1|Qty=24|UMCode=PCS|ToFTCode=02|ToWHCode=W9"});
    ASSERT_EQ(o.result, 0) << o.errorText.toStdString();
    EXPECT_EQ(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W9'"), 24);
    EXPECT_EQ(Number("InvAvgValue", "T0101013 WHERE InvWHCode = 'W9'"), 240);
    EXPECT_EQ(Number("FTCurr", "T0101015 WHERE FTFTCode = '01'"), 3);
    EXPECT_EQ(Number("FTAvgValue", "T0101015 WHERE FTFTCode = '01'"), 360);
    EXPECT_EQ(Number("FTCurr", "T0101015 WHERE FTFTCode = '02'"), 24);
    EXPECT_EQ(Number("FTAvgValue", "T0101015 WHERE FTFTCode = '02'"), 240);
    EXPECT_EQ(Number("SUM(FTAvgValue)", "T0101015"), 600);
    EXPECT_EQ(Number("SUM(InvAvgValue)", "T0101013"), 600);
    EXPECT_EQ(Stock("COUNT(*)", "T0350300 WHERE DocEntry = 20 AND MFtTag = 1"), QStringLiteral("1"));

    const Outcome held = SaveBill(*c, 3503, 21, "AC", "ImmStocks=0",
                                  {"PartID=1|Qty=12|UMCode=PCS|ToFTCode=02|ToWHCode=W9|OpenQty=12|OpenStocks=12"});
    ASSERT_EQ(held.result, 0) << held.errorText.toStdString();
    EXPECT_EQ(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W9'"), 24);
    EXPECT_EQ(Number("OpenQty + OpenStocks", "T0350320 WHERE DocEntry = 21"), 24);
    EXPECT_EQ(Stock("COUNT(*)", "T0350300 WHERE DocEntry = 21 AND MFtTag = 1 AND StockTag = 1"), QStringLiteral("1"));
}

// The items come with the lines: a service line (no stock control) moves
// nothing and costs 0 beside a stocked line that moves; a line naming an
// item that does not exist refuses the approval with its text and
// nothing moves.
TEST_P(StockTransferCount, ServiceLinesMoveNothingAndAMissingItemRefuses)
{
    auto c = Session();
    const Outcome o = SaveBill(*c, 3503, 15, "AC", "",
                               {"PartID=2|Qty=3|UMCode=PCS|ToFTCode=01|ToWHCode=W2",
                                "PartID=1|Qty=1|UMCode=BOX|ToFTCode=01|ToWHCode=W2"});
    ASSERT_EQ(o.result, 0) << o.errorText.toStdString();
    EXPECT_EQ(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W2'"), 12);
    EXPECT_EQ(Number("PostTotal", "T0350320 WHERE DocEntry = 15 AND DocIt = 1"), 0);
    EXPECT_EQ(Number("PostTotal", "T0350320 WHERE DocEntry = 15 AND DocIt = 2"), 120);
    EXPECT_EQ(Stock("COUNT(*)", "T0101013 WHERE InvPartID = 2"), QStringLiteral("0"));

    const Outcome missing = SaveBill(*c, 3503, 16, "AC", "",
                                     {"PartID=1|Qty=1|UMCode=PCS|ToFTCode=01|ToWHCode=W2",
                                      "PartID=999|Qty=1|UMCode=PCS|ToFTCode=01|ToWHCode=W2"});
    EXPECT_EQ(missing.result, -1);
    EXPECT_EQ(missing.errorText, QStringLiteral("存货 999 不存在。"));
    EXPECT_EQ(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W2'"), 12);
    EXPECT_EQ(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W1'"), 48);
}

// Under quantity control a transfer past the stock is refused with the
// shortage and stores nothing; of two sessions transferring 40 of the 60
// pieces only one passes.
TEST_P(StockTransferCount, QuantityControlRefusesAndOnlyOneOfTwoPasses)
{
    auto c = Session();
    const Outcome refused = SaveBill(*c, 3503, 30, "AC", "", {"PartID=1|Qty=61|UMCode=PCS|ToFTCode=01|ToWHCode=W2"}, true, 1);
    EXPECT_EQ(refused.result, -1);
    EXPECT_EQ(refused.errorText, QStringLiteral("存货“A001 螺钉”在仓库“W1 原料库”的库存不足：现存 60个，调出 61个，短缺 1个。"));
    EXPECT_EQ(Stock("COUNT(*)", "T0350300"), QStringLiteral("0"));
    EXPECT_EQ(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W1'"), 60);

    ExpectOneOfTwoPasses([](ServerConnection& s, int slot) {
        return SaveBill(s, 3503, 40 + slot, "AC", "", {"PartID=1|Qty=40|UMCode=PCS|ToFTCode=01|ToWHCode=W2"}, true, 1);
    });
    EXPECT_EQ(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W1'"), 20);
    EXPECT_EQ(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W2'"), 40);
}

// A demand line lowers the demand's OpenQty (in the demand's unit) and
// closes it when nothing is left; a second transfer of the same demand is
// refused. An approved transfer is neither cancelled nor closed.
TEST_P(StockTransferCount, DemandIsTakenOnceAndTheStateIsKept)
{
    AddSecondPlant();
    Run({"INSERT INTO T0712020 (DemID, PartID, UMCode, FTCode, SFTCode, ToCase, ItStatus, DemQty, OpenQty) "
         "VALUES (7, 1, 'PCS', '02', '01', 'M', 'N', 36, 36)"});
    auto c = Session();
    const char* line = "PartID=1|Qty=2|UMCode=BOX|ToFTCode=02|ToWHCode=W9|FromMRP=1|BaseIt=7";
    const Outcome first = SaveBill(*c, 3503, 50, "AC", "", {line});
    ASSERT_EQ(first.result, 0) << first.errorText.toStdString();
    EXPECT_EQ(Number("OpenQty", "T0712020"), 12);
    EXPECT_EQ(Stock("ItStatus", "T0712020"), QStringLiteral("Y"));
    const Outcome second = SaveBill(*c, 3503, 51, "AC", "", {line});
    EXPECT_EQ(second.result, -1);
    EXPECT_EQ(second.errorText, QStringLiteral("存货“A001 螺钉”调拨 24，超过调拨需求 7 的未清数量 12。"));
    EXPECT_EQ(Number("OpenQty", "T0712020"), 12);
    ASSERT_EQ(SaveBill(*c, 3503, 52, "AC", "", {"PartID=1|Qty=12|UMCode=PCS|ToFTCode=02|ToWHCode=W9|FromMRP=1|BaseIt=7"}).result, 0);
    EXPECT_EQ(Stock("ItStatus", "T0712020"), QStringLiteral("C"));

    for (const char* state : {"CA", "CL"})
        EXPECT_FALSE(Change(*c, QStringLiteral("QX_INVDocMovement"), QStringLiteral("WHERE DocEntry = 50"),
                            SetField("DocStatus", state))
                         .isEmpty())
            << state;
    EXPECT_EQ(Stock("DocStatus", "T0350300 WHERE DocEntry = 50"), QStringLiteral("AC"));
}

// Counted 55 of 60 pieces: the loss of 5 leaves W1 and the plant at 10
// each (50); a gain of 1 box on W2 comes in at 130. A draft moves nothing
// and leaves the count dates.
TEST_P(StockTransferCount, CountBooksItsDifferences)
{
    auto c = Session();
    EXPECT_EQ(SaveBill(*c, 3504, 60, "CG", "", {"PartID=1|AccQty=60|ActualQty=55|Qty=-5|UMCode=PCS|Price=10|ItTotal=-50"}).result, 0);
    EXPECT_EQ(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W1'"), 60);
    EXPECT_EQ(Stock("COUNT(*)", "T0101013 WHERE InvCntDate IS NOT NULL"), QStringLiteral("0"));
    const Outcome o = SaveBill(*c, 3504, 60, "AC", "", {});
    ASSERT_EQ(o.result, 0) << o.errorText.toStdString();
    EXPECT_EQ(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W1'"), 55);
    EXPECT_EQ(Number("InvAvgValue", "T0101013 WHERE InvWHCode = 'W1'"), 550);
    EXPECT_NEAR(Number("FTCurr", "T0101015"), 5 - 5.0 / 12, 1e-6);
    EXPECT_EQ(Number("FTAvgValue", "T0101015"), 550);
    EXPECT_EQ(Number("PostTotal", "T0350420 WHERE DocEntry = 60"), -50);

    const Outcome gain = SaveBill(*c, 3504, 61, "AC", "WHCode=W2",
                                  {"PartID=1|AccQty=0|ActualQty=1|Qty=1|UMCode=BOX|Price=130|ItTotal=130"});
    ASSERT_EQ(gain.result, 0) << gain.errorText.toStdString();
    EXPECT_EQ(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W2'"), 12);
    EXPECT_EQ(Number("InvAvgValue", "T0101013 WHERE InvWHCode = 'W2'"), 130);
    EXPECT_EQ(Number("FTAvgValue", "T0101015"), 680);
}

// The approving save dates the count and moves the next planned count by
// the row's cycle; the days since the previous count become InvCntint.
TEST_P(StockTransferCount, NextCountDatesFollowTheCycle)
{
    struct Case {
        const char* name;
        const char* unit;
        int period, day;
        QDate counted, next;
    } cases[] = {
        {"days", "D", 10, 0, {2026, 3, 5}, {2026, 3, 15}},
        {"weekly 2 on Monday from a Wednesday", "W", 2, 1, {2026, 3, 4}, {2026, 3, 16}},
        {"monthly 1 on day 31 from 15 January", "M", 1, 31, {2026, 1, 15}, {2026, 2, 28}},
        {"period 0 keeps the next date", "M", 0, 5, {2026, 3, 5}, {2030, 1, 1}},
    };
    auto c = Session();
    int entry = 70;
    for (const Case& k : cases) {
        Set().Execute(QStringLiteral("UPDATE T0101013 SET InvPeriodUM = ?, InvPeriod = ?, InvPeriodDay = ?, InvCntDate = NULL, "
                                     "InvNextCntDate = ? WHERE InvWHCode = 'W1'"),
                      {platform::Variant(QString::fromLatin1(k.unit)), platform::Variant(k.period), platform::Variant(k.day),
                       platform::Variant(platform::DateTime::FromDate(QDate(2030, 1, 1)))});
        const QString header = QStringLiteral("DocDate=%1").arg(k.counted.toString(Qt::ISODate));
        const Outcome o = SaveBill(*c, 3504, ++entry, "AC", header.toUtf8().constData(), {"PartID=1|AccQty=60|ActualQty=60|Qty=0|UMCode=PCS"});
        ASSERT_EQ(o.result, 0) << k.name << ": " << o.errorText.toStdString();
        EXPECT_TRUE(Stock("InvNextCntDate", "T0101013 WHERE InvWHCode = 'W1'").startsWith(k.next.toString(Qt::ISODate))) << k.name;
        EXPECT_TRUE(Stock("InvCntDate", "T0101013 WHERE InvWHCode = 'W1'").startsWith(k.counted.toString(Qt::ISODate))) << k.name;
    }
    // A second count 10 days after the last one.
    ASSERT_EQ(SaveBill(*c, 3504, 80, "AC", "DocDate=2026-03-15", {"PartID=1|AccQty=60|ActualQty=60|Qty=0|UMCode=PCS"}).result, 0);
    EXPECT_EQ(Stock("InvCntint", "T0101013 WHERE InvWHCode = 'W1'"), QStringLiteral("10"));
    EXPECT_EQ(Stock("InvCntint", "T0101013 WHERE InvWHCode = 'W2'"), QString());
}

// A counting user with rights on the count only (none on the item
// providers) approves, and the count dates are written by the server.
TEST_P(StockTransferCount, ACounterWithoutItemRightsApprovesAndTheDatesAreWritten)
{
    Run({"UPDATE T0101013 SET InvPeriodUM = 'D', InvPeriod = 7 WHERE InvWHCode = 'W1'"});
    AddClerk();
    auto c = Clerk(3504, 1);
    const Outcome o = SaveBill(*c, 3504, 90, "AC", "", {"PartID=1|AccQty=60|ActualQty=58|Qty=-2|UMCode=PCS|Price=10|ItTotal=-20"});
    ASSERT_EQ(o.result, 0) << o.errorText.toStdString();
    EXPECT_TRUE(Stock("InvNextCntDate", "T0101013 WHERE InvWHCode = 'W1'").startsWith(QLatin1String("2026-03-12")));
    EXPECT_EQ(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W1'"), 58);
}

// The count's due-item picker reads the warehouse items whose planned
// count date has come, with their cycle columns.
TEST_P(StockTransferCount, DueItemsOfAWarehouse)
{
    Run({"UPDATE T0101013 SET InvNextCntDate = '2026-03-01', InvPeriod = 7, InvPeriodUM = 'D' WHERE InvWHCode = 'W1'",
         "UPDATE T0101013 SET InvNextCntDate = '2026-04-01' WHERE InvWHCode = 'W2'"});
    auto c = Session();
    platform::ClientDataSet due;
    OpenOn(due, *c, QStringLiteral("QX_BMListWHMateriel"),
           QStringLiteral("TOP 300 WHERE InvNextCntDate <= '2026-03-05' AND INVFTCode = '01' AND INVWHCode = 'W1' "
                          "ORDER BY PartCode"));
    EXPECT_EQ(due.RecordCount(), 1);
    EXPECT_EQ(Missing(due, QStringLiteral("InvPartID,PartCode,PartDesc,InvCurr,InvUMName,InvNextCntDate,InvInDate,"
                                          "InvOutDate,InvLocation,InvCntint,InvCntDate,InvLastDate")),
              QString());
    EXPECT_EQ(due.FieldByName(QStringLiteral("InvPartID")).AsInteger(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, StockTransferCount, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
