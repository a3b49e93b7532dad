// The stock movement of the other stock issue, through the server's own
// providers and document hooks on a logged-in session of the in-process
// server, on both backends: drafts leave the stock alone, the approving
// save takes the converted quantities out of warehouse and plant once,
// stock control refuses a shortage and stores nothing, and of two sessions
// issuing the last units only one passes.

#include "server/routines/tests/RoutinesFixture.h"

using namespace tallytest;
using platform::remote::ServerConnection;

namespace {

class StockIssue : public StockFixture {
protected:
    static Outcome Save(ServerConnection& c, int docEntry, const char* status, const std::vector<BillLine>& lines,
                        bool hooks, int ctrQty, const char* warehouse = "W1")
    {
        return SaveIssue(c, 3521, docEntry, status, lines, hooks, ctrQty, warehouse);
    }
};

// A draft moves nothing; the approval takes 2 boxes and 6 pieces (30
// pieces, 2.5 boxes) from W1 and the plant together, at the average price,
// dated by the bill; a service line moves nothing; another run of the hook
// on the approved bill changes nothing.
TEST_P(StockIssue, ApprovalTakesConvertedQuantitiesOutOnce)
{
    auto c = Session();
    const std::vector<BillLine> lines{{1, "2", "BOX"}, {1, "6", "PCS"}, {2, "4", "PCS"}};
    EXPECT_EQ(Save(*c, 10, "CG", lines, false, 0).result, 0);
    EXPECT_EQ(Stock("InvCurr", "T0101013 WHERE InvWHCode = 'W1'").toDouble(), 60);
    EXPECT_EQ(Stock("FTCurr", "T0101015").toDouble(), 5);

    const Outcome approved = Save(*c, 10, "AC", lines, true, 0);
    EXPECT_EQ(approved.result, 0) << approved.errorText.toStdString();
    EXPECT_EQ(Stock("InvCurr", "T0101013 WHERE InvWHCode = 'W1'").toDouble(), 30);
    EXPECT_EQ(Stock("InvAvgValue", "T0101013 WHERE InvWHCode = 'W1'").toDouble(), 300);
    EXPECT_EQ(Stock("InvAvgPrice", "T0101013 WHERE InvWHCode = 'W1'").toDouble(), 10);
    EXPECT_TRUE(Stock("InvOutDate", "T0101013 WHERE InvWHCode = 'W1'").startsWith(QLatin1String("2026-03-05")));
    EXPECT_EQ(Stock("FTCurr", "T0101015").toDouble(), 2.5);
    EXPECT_EQ(Stock("FTUsable", "T0101015").toDouble(), 2.5);
    EXPECT_EQ(Stock("FTAvgValue", "T0101015").toDouble(), 300);
    EXPECT_TRUE(Stock("FTOutDate", "T0101015").startsWith(QLatin1String("2026-03-05")));
    EXPECT_EQ(Stock("COUNT(*)", "T0101013 WHERE InvPartID = 2"), QStringLiteral("0"));
    EXPECT_EQ(Stock("COUNT(*)", "T0352100 WHERE DocEntry = 10 AND StockTag = 1"), QStringLiteral("1"));

    // Saved again with the hooks (say, a later approving save): no change.
    EXPECT_EQ(Save(*c, 10, "AC", lines, true, 1).result, 0);
    EXPECT_EQ(Stock("InvCurr", "T0101013 WHERE InvWHCode = 'W1'").toDouble(), 30);
    EXPECT_EQ(Stock("FTCurr", "T0101015").toDouble(), 2.5);
    // A draft run through the hooks moves nothing either.
    EXPECT_EQ(Save(*c, 11, "CG", lines, true, 0).result, 0);
    EXPECT_EQ(Stock("InvCurr", "T0101013 WHERE InvWHCode = 'W1'").toDouble(), 30);
    EXPECT_EQ(Stock("COUNT(*)", "T0352100 WHERE DocEntry = 11 AND StockTag = 0"), QStringLiteral("1"));
}

// With stock control a line taking W2 below zero refuses the save with the
// item, the warehouse and the shortage; the rollback leaves bill and stock
// as they were. Without it the same bill goes through into negative stock,
// making the missing warehouse row (in the plant's unit) on the way.
TEST_P(StockIssue, StockControlRefusesAShortageAndStoresNothing)
{
    auto c = Session();
    const Outcome refused = Save(*c, 20, "AC", {{1, "1", "BOX"}}, true, 1, "W2");
    EXPECT_EQ(refused.result, -1);
    EXPECT_EQ(refused.errorText, QStringLiteral("存货“A001 螺钉”在仓库“W2 成品库”的库存不足：现存 0，出库 12，短缺 12个。"));
    EXPECT_EQ(Stock("COUNT(*)", "T0352100"), QStringLiteral("0"));
    EXPECT_EQ(Stock("InvCurr", "T0101013 WHERE InvWHCode = 'W2'").toDouble(), 0);
    EXPECT_EQ(Stock("FTCurr", "T0101015").toDouble(), 5);

    // A bill without a warehouse moves nothing and says so.
    const Outcome noWarehouse = Save(*c, 22, "AC", {{1, "1", "BOX"}}, true, 0, "");
    EXPECT_EQ(noWarehouse.errorText, QStringLiteral("存货“A001”的出库行没有场所或仓库，不能出库。"));
    EXPECT_EQ(Stock("COUNT(*)", "T0101013"), QStringLiteral("2"));

    EXPECT_EQ(Save(*c, 21, "AC", {{1, "1", "BOX"}}, true, 0, "W3").result, 0);
    EXPECT_EQ(Stock("InvCurr", "T0101013 WHERE InvWHCode = 'W3'").toDouble(), -1);
    EXPECT_EQ(Stock("InvUM", "T0101013 WHERE InvWHCode = 'W3'"), QStringLiteral("BOX"));
    EXPECT_EQ(Stock("FTCurr", "T0101015").toDouble(), 4);
}

// Two sessions approve issues of 40 pieces each from the 60 in W1 at the
// same time: exactly one passes, the other is refused, and the stock shows
// one issue.
TEST_P(StockIssue, TwoApprovalsOfTheLastUnitsCannotBothPass)
{
    ExpectOneOfTwoPasses([](ServerConnection& c, int slot) {
        return Save(c, 30 + slot, "AC", {{1, "40", "PCS"}}, true, 1);
    });
    EXPECT_EQ(Stock("InvCurr", "T0101013 WHERE InvWHCode = 'W1'").toDouble(), 20);
    EXPECT_EQ(Stock("COUNT(*)", "T0352100 WHERE StockTag = 1"), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Backends, StockIssue, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
