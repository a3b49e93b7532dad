// The approval of the opening stock (3509) through the server's providers
// and document hooks on both backends: a draft moves nothing; the approving
// save books its lines into the warehouse and plant rows once, in their own
// units, at the lines' amounts (the average price follows value /
// quantity); a later save books nothing again; cancel, restore and close
// are refused.

#include "server/routines/tests/RoutinesFixture.h"

using namespace tallytest;

namespace {

constexpr int OpeningStock = 3509;

class StockOpeningHooks : public StockFixture {
protected:
    double Number(const char* column, const char* where) { return Stock(column, where).toDouble(); }
};

TEST_P(StockOpeningHooks, ApprovalBooksTheLinesInOnceAtTheirAmounts)
{
    auto c = LoggedIn();
    // 24 pieces at 9 into W1 (60 at 10 there), 2 boxes = 24 pieces into W2.
    const std::vector<BillLine> lines{{1, "24", "PCS"}, {1, "2", "BOX"}};
    EXPECT_EQ(SaveIssue(*c, OpeningStock, 51, "CG", lines, true, 0).errorText, QString());
    Set().Execute(QStringLiteral("UPDATE T0350920 SET ItTotal = 216 WHERE DocEntry = 51 AND DocIt = 1"));
    Set().Execute(QStringLiteral("UPDATE T0350920 SET ItTotal = 240, WHCode = 'W2' WHERE DocEntry = 51 AND DocIt = 2"));
    EXPECT_EQ(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W1'"), 60.0);

    EXPECT_EQ(SaveIssue(*c, OpeningStock, 51, "AC", lines, true, 0).errorText, QString());
    EXPECT_EQ(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W1'"), 84.0);
    EXPECT_EQ(Number("InvAvgValue", "T0101013 WHERE InvWHCode = 'W1'"), 816.0);
    EXPECT_EQ(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W2'"), 24.0);
    EXPECT_EQ(Number("InvAvgValue", "T0101013 WHERE InvWHCode = 'W2'"), 240.0);
    EXPECT_EQ(Number("FTCurr", "T0101015 WHERE FTPartID = 1"), 9.0);   // boxes: 5 + 2 + 2
    EXPECT_EQ(Stock("UpdInvntry", "T0350900 WHERE DocEntry = 51"), QStringLiteral("N"));
    EXPECT_EQ(Number("COUNT(*)", "T0350900 WHERE DocEntry = 51 AND StockTag = 1"), 1.0);

    // Saved again: nothing more.
    EXPECT_EQ(SaveIssue(*c, OpeningStock, 51, "AC", lines, true, 0).errorText, QString());
    EXPECT_EQ(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W1'"), 84.0);

    // Never cancelled, closed or restored.
    for (const char* status : {"CA", "CL"}) {
        platform::ClientDataSet head;
        OpenOn(head, *c, QStringLiteral("QX_InitDocInto"), QStringLiteral("WHERE DocEntry = 51"));
        head.Edit();
        head.FieldByName(QStringLiteral("DocStatus")).SetAsString(QLatin1String(status));
        head.Post();
        EXPECT_ANY_THROW(head.ApplyUpdates(0)) << status;
        EXPECT_EQ(Stock("DocStatus", "T0350900 WHERE DocEntry = 51"), QStringLiteral("AC"));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, StockOpeningHooks, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
