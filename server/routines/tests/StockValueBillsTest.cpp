// The value bills' stock movement on the approving save, through the
// server's document hooks on a logged-in session of the in-process
// server, on both backends: the form conversion (3505) moves its lines by
// its type and the value entering equals the value leaving to the fen; the
// cost allocation (3506) adds value without changing quantities; both move
// once, a refusal stores nothing, and an approved bill is neither
// cancelled, restored nor closed.

#include "server/routines/tests/RoutinesFixture.h"

#include "server/routines/StockIssueValue.h"

using namespace tallytest;
using platform::Decimal;
using platform::remote::ServerConnection;

namespace {

struct ValueLine {
    int partID;
    const char* qty;
    const char* warehouse;
    const char* builtup;  // 3505: "C"/"D"; 3506: the allocation amount
    const char* rate;     // 3505: CostRate
};

class StockValueBills : public StockFixture {
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        if (IsSkipped())
            return;
        // Products 3 and 4, kept in pieces, with no stock yet.
        Run({"INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, StockMag) VALUES (3, 'P001', '成品甲', 'PCS', 1)",
             "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, StockMag) VALUES (4, 'P002', '成品乙', 'PCS', 1)",
             "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, StockMag) VALUES (5, 'P003', '成品丙', 'PCS', 1)"});
    }
    // Stores the lines of bill `docEntry`, then its header approved ("AC",
    // StockTag 0) through the header provider and the approving save's
    // after-hook in one transaction.
    Outcome Approve(ServerConnection& c, int objType, int docEntry, const char* docType, const std::vector<ValueLine>& lines,
                    int ctrQty = 0)
    {
        const bool conversion = objType == StockIssueValue::FormConversion;
        const QString header = conversion ? QStringLiteral("T0350500") : QStringLiteral("T0350600");
        const QString table = conversion ? QStringLiteral("T0350520") : QStringLiteral("T0350620");
        int it = 0;
        for (const ValueLine& l : lines) {
            ++it;
            Set().Execute(QStringLiteral("INSERT INTO %1 (DocEntry, DocIt, ItNum, PartID, Qty, UMCode, FTCode, WHCode, %2) "
                                         "VALUES (?, ?, ?, ?, ?, 'PCS', '01', ?, %3)")
                              .arg(table, conversion ? QStringLiteral("Builtup, CostRate") : QStringLiteral("ItTotal"),
                                   conversion ? QStringLiteral("?, ?") : QStringLiteral("?")),
                          conversion ? QList<platform::Variant>{platform::Variant(docEntry), platform::Variant(it),
                                                                platform::Variant(it), platform::Variant(l.partID),
                                                                D(l.qty).ToVariant(),
                                                                platform::Variant(QLatin1String(l.warehouse)),
                                                                platform::Variant(QLatin1String(l.builtup)),
                                                                D(l.rate).ToVariant()}
                                     : QList<platform::Variant>{platform::Variant(docEntry), platform::Variant(it),
                                                                platform::Variant(it), platform::Variant(l.partID),
                                                                D(l.qty).ToVariant(),
                                                                platform::Variant(QLatin1String(l.warehouse)),
                                                                D(l.builtup).ToVariant()});
        }
        return RunHook(c, objType, docEntry, ctrQty, docType);
    }
    // The approving save's end: a delta of the bill through its header
    // provider (the hooks run only after one in the transaction), then the
    // after-hook; committed unless refused.
    static Outcome RunHook(ServerConnection& c, int objType, int docEntry, int ctrQty, const char* docType = "")
    {
        c.Call(QStringLiteral("BeginTrans"));
        platform::ClientDataSet head;
        OpenOn(head, c, objType == StockIssueValue::FormConversion ? QStringLiteral("QX_INVDocBuiltup")
                                                                   : QStringLiteral("QX_INVDocCostShare"),
               QStringLiteral("WHERE DocEntry = %1").arg(docEntry));
        if (head.IsEmpty()) {
            AppendRow(head, QStringLiteral("DocEntry=%1|ObjType=%2|DocNum=V%1|DocType=%3|DocStatus=AC|FTCode=01|WHCode=W1")
                                .arg(docEntry)
                                .arg(objType)
                                .arg(QLatin1String(docType))
                                .toUtf8()
                                .constData());
            head.Edit();
            head.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 3, 5)));
        } else {
            head.Edit();
        }
        head.FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("审核"));
        head.Post();
        EXPECT_EQ(head.ApplyUpdates(0), 0);
        platform::VariantArray args{platform::Variant(objType), platform::Variant(docEntry), platform::Variant(ctrQty),
                                    platform::Variant(QString())};
        Outcome o;
        o.result = c.Call(QStringLiteral("DocAfterUpdates"), args, {3}).ToInt();
        o.errorText = args[3].IsEmpty() ? QString() : args[3].ToString();
        c.Call(o.result == 0 ? QStringLiteral("CommitTrans") : QStringLiteral("RollbackTrans"));
        return o;
    }
    Decimal Row(int partID, const char* warehouse, const char* column)
    {
        return Decimal::FromVariant(Set().Value(
            QStringLiteral("SELECT %1 FROM T0101013 WHERE InvPartID = %2 AND InvWHCode = '%3'")
                .arg(QLatin1String(column))
                .arg(partID)
                .arg(QLatin1String(warehouse))));
    }
    // The value of every warehouse row, added in exact decimals.
    Decimal StockValue()
    {
        Decimal sum;
        for (int part = 1; part <= 5; ++part)
            for (const char* warehouse : {"W1", "W2"})
                sum += Row(part, warehouse, "COALESCE(SUM(InvAvgValue), 0)").Round(6);
        return sum;
    }
    static Decimal D(const char* text) { return *Decimal::FromString(QString::fromLatin1(text)); }
};

// Assembly ("01"): 7 pieces of item 1 leave W1 at 10 (70.00); the three
// "C" products of 33.333333 % each take 23.33, 23.33 and 23.34 into W2,
// so the stock's value stays 600 to the fen; the plant row of item 1 loses
// 7/12 box and 70; a second run moves nothing.
TEST_P(StockValueBills, AnAssemblySharesTheValueLeavingAmongItsProductsToTheFen)
{
    auto c = Session();
    const Outcome o = Approve(*c, 3505, 1, "01",
                              {{3, "2", "W2", "C", "33.333333"}, {4, "1", "W2", "C", "33.333333"},
                               {5, "1", "W2", "C", "33.333334"}, {1, "7", "W1", "D", "100"}},
                              1);
    ASSERT_EQ(o.result, 0) << o.errorText.toStdString();
    EXPECT_EQ(Row(1, "W1", "InvCurr"), D("53"));
    EXPECT_EQ(Row(1, "W1", "InvAvgValue"), D("530"));
    EXPECT_EQ(Row(3, "W2", "InvCurr"), D("2"));
    EXPECT_EQ(Row(3, "W2", "InvAvgValue"), D("23.33"));
    EXPECT_EQ(Row(4, "W2", "InvAvgValue"), D("23.33"));
    EXPECT_EQ(Row(5, "W2", "InvAvgValue"), D("23.34"));
    EXPECT_EQ(StockValue(), D("600"));
    EXPECT_EQ(Decimal::FromVariant(Set().Value(QStringLiteral("SELECT FTAvgValue FROM T0101015 WHERE FTPartID = 1"))), D("530"));
    EXPECT_EQ(Decimal::FromVariant(Set().Value(QStringLiteral("SELECT SUM(PostTotal) FROM T0350520 WHERE Builtup = 'C'"))),
              D("70"));
    // The line leaving carries its value negative, so the posting's credits
    // and debits balance.
    EXPECT_EQ(Decimal::FromVariant(Set().Value(QStringLiteral("SELECT SUM(PostTotal) FROM T0350520 WHERE Builtup = 'D'"))),
              D("-70"));
    EXPECT_EQ(RunHook(*c, 3505, 1, 1).result, 0);
    EXPECT_EQ(Row(1, "W1", "InvCurr"), D("53"));
}

// Disassembly (any other type): the "C" line leaves, the "D" lines enter,
// shared by their rates (none: by quantity).
TEST_P(StockValueBills, ADisassemblyMovesTheOtherWay)
{
    auto c = Session();
    const Outcome o = Approve(*c, 3505, 2, "02", {{1, "3", "W1", "C", "100"}, {3, "1", "W2", "D", "0"}, {4, "2", "W2", "D", "0"}});
    ASSERT_EQ(o.result, 0) << o.errorText.toStdString();
    EXPECT_EQ(Row(1, "W1", "InvCurr"), D("57"));
    EXPECT_EQ(Row(3, "W2", "InvAvgValue"), D("10"));
    EXPECT_EQ(Row(4, "W2", "InvAvgValue"), D("20"));
    EXPECT_EQ(Row(4, "W2", "InvAvgPrice"), D("10"));
    EXPECT_EQ(StockValue(), D("600"));
    EXPECT_EQ(Decimal::FromVariant(Set().Value(QStringLiteral("SELECT PostTotal FROM T0350520 WHERE Builtup = 'C'"))),
              D("-30"));
}

// Under stock control a conversion taking more than is on hand is refused
// with the shortage, and nothing of the save stays.
TEST_P(StockValueBills, AConversionOverTheStockIsRefusedWhole)
{
    auto c = Session();
    const Outcome o = Approve(*c, 3505, 3, "01", {{3, "1", "W2", "C", "100"}, {1, "61", "W1", "D", "100"}}, 1);
    EXPECT_NE(o.result, 0);
    EXPECT_TRUE(o.errorText.contains(QStringLiteral("库存不足"))) << o.errorText.toStdString();
    EXPECT_EQ(Row(1, "W1", "InvCurr"), D("60"));
    EXPECT_EQ(Stock("COUNT(*)", "T0101013 WHERE InvPartID = 3"), QStringLiteral("0"));
    EXPECT_EQ(Stock("COUNT(*)", "T0350500 WHERE DocEntry = 3"), QStringLiteral("0"));
}

// Two sessions converting the last 60 pieces at once under stock control:
// one passes, the other waits for the row and then finds too little.
TEST_P(StockValueBills, TwoConversionsOfTheLastUnitsCannotBothPass)
{
    auto c = Session();
    for (const int entry : {10, 11}) {
        Set().Execute(QStringLiteral("INSERT INTO T0350520 (DocEntry, DocIt, ItNum, PartID, Qty, UMCode, FTCode, WHCode, "
                                     "Builtup, CostRate) VALUES (?, 1, 1, 3, 1, 'PCS', '01', 'W2', 'C', 100), "
                                     "(?, 2, 2, 1, 60, 'PCS', '01', 'W1', 'D', 100)"),
                      {platform::Variant(entry), platform::Variant(entry)});
    }
    ExpectOneOfTwoPasses([this](ServerConnection& session, int slot) {
        return RunHook(session, 3505, 10 + slot, 1, "01");
    });
    EXPECT_EQ(Row(1, "W1", "InvCurr"), D("0"));
}

// The allocation adds 100.50 to W1's value (60 pieces stay; the average
// becomes 11.675) and to the plant's; DocTotal is the lines' sum; a line in
// a warehouse without a stock row of the item is refused.
TEST_P(StockValueBills, AnAllocationAddsValueWithoutQuantity)
{
    auto c = Session();
    const Outcome o = Approve(*c, 3506, 4, "", {{1, "60", "W1", "100.50", nullptr}, {1, "0", "W2", "20", nullptr}});
    ASSERT_EQ(o.result, 0) << o.errorText.toStdString();
    EXPECT_EQ(Row(1, "W1", "InvCurr"), D("60"));
    EXPECT_EQ(Row(1, "W1", "InvAvgValue"), D("700.5"));
    EXPECT_EQ(Row(1, "W1", "InvAvgPrice"), D("11.675"));
    EXPECT_EQ(Row(1, "W2", "InvAvgValue"), D("20"));
    EXPECT_EQ(Decimal::FromVariant(Set().Value(QStringLiteral("SELECT FTAvgValue FROM T0101015 WHERE FTPartID = 1"))),
              D("720.5"));
    EXPECT_EQ(Decimal::FromVariant(Set().Value(QStringLiteral("SELECT FTCurr FROM T0101015 WHERE FTPartID = 1"))), D("5"));
    EXPECT_EQ(Decimal::FromVariant(Set().Value(QStringLiteral("SELECT DocTotal FROM T0350600 WHERE DocEntry = 4"))),
              D("120.5"));
    EXPECT_EQ(RunHook(*c, 3506, 4, 0).result, 0);
    EXPECT_EQ(Row(1, "W1", "InvAvgValue"), D("700.5"));

    Run({"INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (3, '01', 'W3', '空库')"});
    const Outcome refused = Approve(*c, 3506, 5, "", {{1, "0", "W3", "5", nullptr}});
    EXPECT_NE(refused.result, 0);
    EXPECT_TRUE(refused.errorText.contains(QStringLiteral("没有库存"))) << refused.errorText.toStdString();
}

// Crafted state changes of approved value bills are refused by the server.
TEST_P(StockValueBills, AnApprovedBillIsNeitherCancelledRestoredNorClosed)
{
    auto c = Session();
    ASSERT_EQ(Approve(*c, 3505, 6, "01", {{3, "1", "W2", "C", "100"}, {1, "1", "W1", "D", "100"}}).result, 0);
    ASSERT_EQ(Approve(*c, 3506, 7, "", {{1, "60", "W1", "1", nullptr}}).result, 0);
    for (const auto& [provider, entry] : {std::pair{"QX_INVDocBuiltup", 6}, std::pair{"QX_INVDocCostShare", 7}}) {
        SCOPED_TRACE(provider);
        const QString where = QStringLiteral("WHERE DocEntry = %1").arg(entry);
        EXPECT_FALSE(Change(*c, QLatin1String(provider), where, SetField("DocStatus", "CA")).isEmpty());
        EXPECT_FALSE(Change(*c, QLatin1String(provider), where, SetField("DocStatus", "CL")).isEmpty());
        EXPECT_EQ(Stock("DocStatus", QStringLiteral("%1 WHERE DocEntry = %2")
                                         .arg(QLatin1String(entry == 6 ? "T0350500" : "T0350600"))
                                         .arg(entry)),
                  QStringLiteral("AC"));
    }
    // A bill stored cancelled (as no save leaves it) is not restored.
    Set().Execute(QStringLiteral("UPDATE T0350500 SET DocStatus = 'CA' WHERE DocEntry = 6"));
    EXPECT_FALSE(Change(*c, QStringLiteral("QX_INVDocBuiltup"), QStringLiteral("WHERE DocEntry = 6"), SetField("DocStatus", "CG"))
                     .isEmpty());
}

// The shares add up to the total exactly, by weight or by equal parts.
TEST(StockValueShares, SharesAddUpToTheTotal)
{
    const auto d = [](const char* t) { return *Decimal::FromString(QString::fromLatin1(t)); };
    const struct {
        const char* total;
        std::vector<const char*> weights;
        std::vector<const char*> shares;
    } cases[] = {
        {"100", {"33.333333", "33.333333", "33.333334"}, {"33.33", "33.33", "33.34"}},
        {"10", {"0", "0", "0"}, {"3.33", "3.33", "3.34"}},
        {"1", {"1", "2"}, {"0.33", "0.67"}},
        {"70", {"50", "50"}, {"35", "35"}},
    };
    for (const auto& k : cases) {
        std::vector<Decimal> weights;
        for (const char* w : k.weights)
            weights.push_back(d(w));
        const std::vector<Decimal> shares = StockIssueValue::Shares(d(k.total), weights, 2);
        ASSERT_EQ(shares.size(), k.shares.size());
        for (size_t i = 0; i < shares.size(); ++i)
            EXPECT_EQ(shares[i], d(k.shares[i])) << k.total << " #" << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, StockValueBills, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
