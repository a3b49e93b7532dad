// The movement lists' server side on both backends: the journal provider
// QX_INVDetailsList (DocInvCurr), the line provider QX_InvCollectDetails
// (order, narrow update list), the recalculation P0001059, the batch
// update InvEnterPriceBatch and the rights of 3590, 3577 and 3495.

#include "modules/stockplus/tests/MovementFixture.h"

#include <map>
#include <tuple>

namespace {

using namespace stockplustest;
using platform::Decimal;

class MovementServerTest : public MovementFixture {
protected:
    // Runs the batch in one server transaction; the error text or "".
    QString InTransaction(const std::function<void()>& work)
    {
        try {
            QXDllExport::ServerBeginTrans();
            work();
            QXDllExport::ServerCommitTrans();
            return {};
        } catch (const std::exception& e) {
            QXDllExport::ServerRollbackTrans();
            return QString::fromUtf8(e.what());
        }
    }
    // The batch update's call with the filter's values (see the routine's
    // registration for the order).
    static QString BatchCall(int enterID, const QString& price, const QStringList& codes = {},
                             const QString& begin = QStringLiteral("2026-12-01"),
                             const QString& end = QStringLiteral("2026-12-31"), int objType = 0, bool withPriced = false,
                             const QStringList& props = {}, const QString& contains = QStringLiteral("0000000000"))
    {
        QStringList args{QString::number(enterID), Quoted(price), Quoted(begin), Quoted(end),
                         QString::number(objType), withPriced ? QStringLiteral("1") : QStringLiteral("0")};
        for (int i = 0; i < 14; ++i)
            args << Quoted(codes.value(i));
        for (int i = 0; i < 10; ++i)
            args << Quoted(props.value(i));
        args << Quoted(contains);
        return QStringLiteral("exec InvEnterPriceBatch ") + args.join(QStringLiteral(", "));
    }
    static QString Quoted(const QString& v)
    {
        return QLatin1Char('\'') + QString(v).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
};

TEST_P(MovementServerTest, JournalBalanceIsTheRunningSumPerWarehouse)
{
    auto ds = OpenProvider(QStringLiteral("QX_INVDetailsList"),
                           QStringLiteral("WHERE FTCode = 'F1' AND HappenDate >= '2026-12-01' AND HappenDate <= "
                                          "'2026-12-31' ORDER BY PartCode, FTCode, WHCode, HappenTime, CalID, InOutID"));
    EXPECT_EQ(Rows(*ds, {QStringLiteral("RowID"), QStringLiteral("DataType"), QStringLiteral("Bearing"),
                         QStringLiteral("Qty"), QStringLiteral("DocInvCurr"), QStringLiteral("SourceName"),
                         QStringLiteral("ObjName")}),
              QStringList({QStringLiteral("1|0|+|3|3|供应商甲|其他入库单"), QStringLiteral("3|0|+|10|13|生产部|产品入库单"),
                           QStringLiteral("4|0|-|4|9|客户乙|其他出库单"), QStringLiteral("5|0|+|2|2|供应商甲|其他入库单"),
                           QStringLiteral("2|0|+|5|5|供应商甲|其他入库单")}));
    // The reference: the movements of each warehouse summed in the
    // journal's order, whatever the list's own condition cuts.
    std::map<std::tuple<int, QString, QString>, Decimal> running;
    for (const QList<Variant>& r :
         Db().Rows(QStringLiteral("SELECT L.PartID, L.FTCode, L.WHCode, L.InQty, L.OutQty, L.InOutID FROM T0101059 L "
                                  "JOIN T0101058 H ON H.ObjType = L.ObjType AND H.DocEntry = L.DocEntry "
                                  "ORDER BY H.DocDate, H.CalID, L.InOutID"))) {
        Decimal& sum = running[{r[0].ToInt(), r[1].ToString(), r[2].ToString()}];
        sum += Decimal::FromVariant(r[3]) - Decimal::FromVariant(r[4]);
        auto later = OpenProvider(QStringLiteral("QX_INVDetailsList"),
                                  QStringLiteral("WHERE InOutID = %1").arg(r[5].ToInt()));
        EXPECT_EQ(Decimal::FromVariant(later->FieldByName(QStringLiteral("DocInvCurr")).Value()), sum) << r[5].ToInt();
    }
}

TEST_P(MovementServerTest, DetailsListInCostingOrderWithParties)
{
    auto ds = OpenProvider(QStringLiteral("QX_InvCollectDetails"),
                           QStringLiteral("WHERE DocDate >= '2026-12-01' AND DocDate <= '2026-12-31' "
                                          "AND (ISNULL(InQty,0)<>0 AND ISNULL(InTotal,0)=0) ORDER BY CalID, DocDate, RowID"));
    EXPECT_EQ(Rows(*ds, {QStringLiteral("InOutID"), QStringLiteral("CalID"), QStringLiteral("DocNum"),
                         QStringLiteral("PostTag"), QStringLiteral("SuppName"), QStringLiteral("WHName"),
                         QStringLiteral("MCCode")}),
              QStringList({QStringLiteral("1|1|QR001|0|供应商甲|原料库|M11"), QStringLiteral("5|4|QR002|1|供应商甲|成品库|M11"),
                           QStringLiteral("6|5|QR003|0|供应商甲|分厂库|M11")}));
}

TEST_P(MovementServerTest, DeltaWritesOnlyThePricesAndTheEntryNumber)
{
    auto ds = OpenProvider(QStringLiteral("QX_InvCollectDetails"), QStringLiteral("WHERE InOutID = 1"));
    ASSERT_EQ(ds->RecordCount(), 1);
    ds->Edit();
    ds->FieldByName(QStringLiteral("InPrice")).SetAsFloat(33.33);
    ds->FieldByName(QStringLiteral("InTotal")).SetAsFloat(100);
    ds->FieldByName(QStringLiteral("EnterID")).SetAsInteger(7);
    ds->FieldByName(QStringLiteral("InQty")).SetAsFloat(99);   // forged
    ds->FieldByName(QStringLiteral("PartCode")).SetAsString(QStringLiteral("B01"));
    ds->Post();
    EXPECT_EQ(InTransaction([&] {
                  QXDllExport::ApplyUpdatesChecked(*ds);
                  QXDllExport::ExecuteBatch(QStringLiteral("exec P0001059 7"));
              }),
              QString());
    EXPECT_EQ(Cell(QStringLiteral("SELECT InQty FROM T0101059 WHERE InOutID = 1")), QStringLiteral("3"));
    EXPECT_EQ(Db().Value(QStringLiteral("SELECT PartCode FROM T0101059 WHERE InOutID = 1")).ToString(), QStringLiteral("A01"));
    EXPECT_EQ(Cell(QStringLiteral("SELECT InPrice FROM T0101059 WHERE InOutID = 1")), QStringLiteral("33.33"));
    EXPECT_EQ(Cell(QStringLiteral("SELECT InTotal FROM T0101059 WHERE InOutID = 1")), QStringLiteral("100"));
    EXPECT_EQ(Cell(QStringLiteral("SELECT EnterID FROM T0101059 WHERE InOutID = 1")), QStringLiteral("7"));
    // A01 at F1/W1: 100 + 100 − 40 = 160 over the row's 24 → 6.666667; the
    // site F1 adds W2's line without amount: 160 over 24.
    EXPECT_EQ(Cell(QStringLiteral("SELECT InvAvgValue FROM T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W1'")),
              QStringLiteral("160"));
    EXPECT_EQ(Cell(QStringLiteral("SELECT InvAvgPrice FROM T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W1'")),
              QStringLiteral("6.666667"));
    EXPECT_EQ(Cell(QStringLiteral("SELECT FTAvgValue FROM T0101015 WHERE FTPartID = 1 AND FTFTCode = 'F1'")),
              QStringLiteral("160"));
    EXPECT_EQ(Cell(QStringLiteral("SELECT FTAvgPrice FROM T0101015 WHERE FTPartID = 1 AND FTFTCode = 'F1'")),
              QStringLiteral("6.666667"));
    // F2's row has no amounts on its lines: value 0, its 2 BOX at 0.
    EXPECT_EQ(Cell(QStringLiteral("SELECT FTAvgValue FROM T0101015 WHERE FTPartID = 1 AND FTFTCode = 'F2'")),
              QStringLiteral("0"));
    // B01 was not touched.
    EXPECT_EQ(Cell(QStringLiteral("SELECT InvAvgValue FROM T0101013 WHERE InvPartID = 2")), QStringLiteral("7.5"));
}

TEST_P(MovementServerTest, RecalculationRefusesCarriedForwardAndClosedPeriods)
{
    // A line of a header carried forward (as by another session after the
    // load): the whole save is refused, naming the document.
    auto ds = OpenProvider(QStringLiteral("QX_InvCollectDetails"), QStringLiteral("WHERE InOutID IN (1, 5)"));
    for (ds->First(); !ds->Eof(); ds->Next()) {
        ds->Edit();
        ds->FieldByName(QStringLiteral("InPrice")).SetAsFloat(2);
        ds->FieldByName(QStringLiteral("EnterID")).SetAsInteger(8);
        ds->Post();
    }
    const QString carried = InTransaction([&] {
        QXDllExport::ApplyUpdatesChecked(*ds, false);
        QXDllExport::ExecuteBatch(QStringLiteral("exec P0001059 8"));
    });
    EXPECT_TRUE(carried.contains(QStringLiteral("QR002"))) << carried.toStdString();
    EXPECT_TRUE(carried.contains(QStringLiteral("已结转"))) << carried.toStdString();
    EXPECT_EQ(Cell(QStringLiteral("SELECT InPrice FROM T0101059 WHERE InOutID = 1")), QStringLiteral("-"));
    EXPECT_GT(ds->ChangeCount(), 0);   // the edits stay

    // A closed stock period: refused too.
    Execute(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PostingFrom, PostingTo, InvPost) "
                           "VALUES (99, 2026, 12, '2026-12-01', '2026-12-31', 1)"));
    Execute(QStringLiteral("UPDATE T0101059 SET EnterID = 9 WHERE InOutID = 6"));
    const QString closed = InTransaction([&] { QXDllExport::ExecuteBatch(QStringLiteral("exec P0001059 9")); });
    EXPECT_TRUE(closed.contains(QStringLiteral("QR003"))) << closed.toStdString();
    EXPECT_TRUE(closed.contains(QStringLiteral("已结账"))) << closed.toStdString();
}

TEST_P(MovementServerTest, BatchUpdatePricesTheChosenLinesExactly)
{
    // 3 × 0.335 = 1.005 → 1.01 (half away from zero, exact).
    EXPECT_EQ(InTransaction([&] {
                  QXDllExport::ExecuteBatch(BatchCall(11, QStringLiteral("0.335")));
                  QXDllExport::ExecuteBatch(QStringLiteral("exec P0001059 11"));
              }),
              QString());
    const auto lines = [&] {
        QStringList rows;
        for (const QList<Variant>& r : Db().Rows(QStringLiteral(
                 "SELECT InOutID, InPrice, InTotal, EnterID FROM T0101059 ORDER BY InOutID")))
            rows << QStringLiteral("%1:%2:%3:%4")
                        .arg(r[0].ToInt())
                        .arg(r[1].IsEmpty() ? QStringLiteral("-") : Decimal::FromVariant(r[1]).ToString(),
                             r[2].IsEmpty() ? QStringLiteral("-") : Decimal::FromVariant(r[2]).ToString(),
                             r[3].IsEmpty() ? QStringLiteral("-") : r[3].ToString());
        return rows;
    };
    // Line 1 (3511, no price) and 6 (3511 at F2) are priced; 2 and 3 have
    // prices, 4 is an issue (3521), 5 is carried forward.
    EXPECT_EQ(lines(), QStringList({QStringLiteral("1:0.335:1.01:11"), QStringLiteral("2:1.5:7.5:-"),
                                    QStringLiteral("3:10:100:-"), QStringLiteral("4:-:-:-"), QStringLiteral("5:-:-:-"),
                                    QStringLiteral("6:0.335:0.67:11")}));
    // An empty price clears the prices of the matching lines, those with
    // prices included, only for the item code given ("from" only).
    EXPECT_EQ(InTransaction([&] {
                  QXDllExport::ExecuteBatch(BatchCall(12, QString(), {QString(), QString(), QStringLiteral("A01")},
                                                      QStringLiteral("2026-12-01"), QStringLiteral("2026-12-05"), 0, true));
                  QXDllExport::ExecuteBatch(QStringLiteral("exec P0001059 12"));
              }),
              QString());
    EXPECT_EQ(lines().first(), QStringLiteral("1:-:-:12"));
    EXPECT_EQ(lines().last(), QStringLiteral("6:0.335:0.67:11"));   // dated 12-06, beyond the range
}

TEST_P(MovementServerTest, BatchConditionsAreValuesNotSql)
{
    // A code with a quote, a "to" code only and a property that contains:
    // the values are compared, nothing of them reaches the SQL.
    Execute(QStringLiteral("UPDATE T0101059 SET DefProp0 = 'red''s' WHERE InOutID = 6"));
    EXPECT_EQ(InTransaction([&] {
                  QXDllExport::ExecuteBatch(BatchCall(13, QStringLiteral("2"),
                                                      {QString(), QString(), QStringLiteral("A01' OR '1'='1")}));
              }),
              QString());
    EXPECT_EQ(Cell(QStringLiteral("SELECT COUNT(*) FROM T0101059 WHERE EnterID = 13")), QStringLiteral("0"));
    EXPECT_EQ(InTransaction([&] {
                  QXDllExport::ExecuteBatch(BatchCall(14, QStringLiteral("2"), {}, QStringLiteral("2026-12-01"),
                                                      QStringLiteral("2026-12-31"), 0, false, {QStringLiteral("d's")},
                                                      QStringLiteral("1000000000")));
              }),
              QString());
    EXPECT_EQ(Cell(QStringLiteral("SELECT InOutID FROM T0101059 WHERE EnterID = 14")), QStringLiteral("6"));
    // A negative price is refused.
    EXPECT_TRUE(InTransaction([&] { QXDllExport::ExecuteBatch(BatchCall(15, QStringLiteral("-1"))); })
                    .contains(QStringLiteral("单价不可为负数。")));
}

TEST_P(MovementServerTest, RightsOfTheMovementLists)
{
    // Read-only access through the details (3577): the lines are read, no
    // price is written, neither routine runs.
    LogInWith({{DetailsType, 1}});
    auto ds = OpenProvider(QStringLiteral("QX_InvCollectDetails"), QStringLiteral("WHERE InOutID = 1"));
    ASSERT_EQ(ds->RecordCount(), 1);
    ds->Edit();
    ds->FieldByName(QStringLiteral("InPrice")).SetAsFloat(5);
    ds->Post();
    EXPECT_FALSE(InTransaction([&] { QXDllExport::ApplyUpdatesChecked(*ds, false); }).isEmpty());
    EXPECT_TRUE(InTransaction([&] { QXDllExport::ExecuteBatch(QStringLiteral("exec P0001059 1")); })
                    .contains(QStringLiteral("操作权限限制！")));
    EXPECT_TRUE(InTransaction([&] { QXDllExport::ExecuteBatch(BatchCall(1, QStringLiteral("1"))); })
                    .contains(QStringLiteral("操作权限限制！")));
    // Read only on the price entry itself: the same.
    LogInWith({{PriceEntryType, 2}});
    EXPECT_TRUE(InTransaction([&] { QXDllExport::ExecuteBatch(QStringLiteral("exec P0001059 1")); })
                    .contains(QStringLiteral("操作权限限制！")));
    // Full access to 3495 alone: a raw batch on the movement lines is
    // refused; only the routines write them.
    LogInWith({{PriceEntryType, 1}});
    EXPECT_FALSE(InTransaction([&] {
                     QXDllExport::ExecuteBatch(QStringLiteral("-- rights: 3495\nUPDATE T0101059 SET InQty = 1"));
                 }).isEmpty());
    EXPECT_EQ(Cell(QStringLiteral("SELECT InQty FROM T0101059 WHERE InOutID = 1")), QStringLiteral("3"));
    // Without 3590 the journal reads no rows.
    bool empty = true;
    try {
        empty = OpenProvider(QStringLiteral("QX_INVDetailsList"), QString())->IsEmpty();
    } catch (const std::exception&) {
    }
    EXPECT_TRUE(empty);
}

STOCKPLUS_BACKENDS(MovementServerTest);

} // namespace
