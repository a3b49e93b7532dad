// The approval of a pre-billing document (8108) through the server's
// providers and document hooks on both backends: the approving save fixes
// the balance and progress flags and starts the lines, raises the order
// lines' pre-billed quantity once and moves no stock; the same order
// quantity pre-billed a second time is refused under quantity control
// (also by two sessions at once) and clamped without it; an invoice of the
// order still takes what is open; cancel and close written by a crafted
// delta are refused; a customer named by one is not deleted.

#include "server/routines/tests/RoutinesFixture.h"

using namespace tallytest;

namespace {

constexpr int PreBilling = 8108;

class SalPreBillingHooks : public StockFixture {
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        if (IsSkipped())
            return;
        // Order 5 (approved): 10 pieces of item 1 on line 1; order 6 is a
        // draft.
        Run({"INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocStatus, CustomerID, UpdOpening, DlvStatus) "
             "VALUES (5, 8101, 'SO5', 'AC', 9, 'N', 'N'), (6, 8101, 'SO6', 'CG', 9, '0', '0')",
             "INSERT INTO T0810120 (DocEntry, DocIt, ItNum, PartID, UMCode, Qty, OpenQty, ItStatus) "
             "VALUES (5, 1, 1, 1, 'PCS', 10, 10, 'N'), (6, 1, 1, 1, 'PCS', 10, 10, 'N')"});
    }
    double OnHand() { return Stock("InvCurr", "T0101013 WHERE InvWHCode = 'W1'").toDouble(); }
    double PreBilled() { return Stock("PreBillQty", "T0810120 WHERE DocEntry = 5 AND DocIt = 1").toDouble(); }
    // A draft of `qty` pieces from order line `order`/1 with its total and
    // a paid amount, then the approving save with the after-hook.
    Outcome Approve(platform::remote::ServerConnection& c, int entry, const char* qty, int ctrQty, int order = 5)
    {
        const std::vector<BillLine> lines{{1, qty, "PCS", 8101, order, 1}};
        const Outcome draft = SaveIssue(c, PreBilling, entry, "CG", lines, false, ctrQty);
        EXPECT_EQ(draft.result, 0);
        Set().Execute(QStringLiteral("UPDATE T0810800 SET DocTotal = 226, DocTotalFC = 113, DocGathering = 50, "
                                     "DocGatheringFC = 25, DocBalance = NULL, DocBalanceFC = NULL WHERE DocEntry = %1")
                          .arg(entry));
        return SaveIssue(c, PreBilling, entry, "AC", lines, true, ctrQty);
    }
};

// The approval: DocBalance the total and nothing paid in both currencies,
// UpdInvntry and UpdOpening "N", the line started; the order line's
// PreBillQty 10 while its OpenQty, state and flags stay; no stock moves.
// Saved again, nothing changes a second time. An invoice of the order then
// takes its 10 open pieces under quantity control.
TEST_P(SalPreBillingHooks, ApprovalFixesTheBalanceAndPreBillsOnce)
{
    auto c = Session();
    const Outcome approved = Approve(*c, 10, "10", 1);
    ASSERT_EQ(approved.result, 0) << approved.errorText.toStdString();
    const auto header = [this](const char* column) { return Stock(column, "T0810800 WHERE DocEntry = 10"); };
    EXPECT_EQ(header("DocBalance").toDouble(), 226);
    EXPECT_EQ(header("DocBalanceFC").toDouble(), 113);
    EXPECT_EQ(header("DocGathering").toDouble(), 0);
    EXPECT_EQ(header("DocGatheringFC").toDouble(), 0);
    EXPECT_EQ(header("UpdInvntry"), QStringLiteral("N"));
    EXPECT_EQ(header("UpdOpening"), QStringLiteral("N"));
    EXPECT_EQ(Stock("ItStatus", "T0810820 WHERE DocEntry = 10"), QStringLiteral("N"));
    EXPECT_EQ(PreBilled(), 10);
    EXPECT_EQ(Stock("OpenQty", "T0810120 WHERE DocEntry = 5 AND DocIt = 1").toDouble(), 10);
    EXPECT_EQ(Stock("ItStatus", "T0810120 WHERE DocEntry = 5 AND DocIt = 1"), QStringLiteral("N"));
    EXPECT_EQ(Stock("UpdOpening", "T0810100 WHERE DocEntry = 5"), QStringLiteral("N"));
    EXPECT_EQ(OnHand(), 60);

    EXPECT_EQ(SaveIssue(*c, PreBilling, 10, "AC", {}, true, 1).result, 0);
    EXPECT_EQ(PreBilled(), 10);

    const Outcome invoiced = SaveIssue(*c, 8103, 30, "AC", {{1, "10", "PCS", 8101, 5, 1}}, true, 1);
    EXPECT_EQ(invoiced.result, 0) << invoiced.errorText.toStdString();
    EXPECT_EQ(Stock("OpenQty", "T0810120 WHERE DocEntry = 5 AND DocIt = 1").toDouble(), 0);
}

// The same 10 pieces pre-billed again: refused under quantity control with
// what is left to pre-bill, the document left a draft; 4 of an unbilled
// rest pass. Without control the quantity is clamped at the order's 10. A
// draft order is no source.
TEST_P(SalPreBillingHooks, TheSameQuantityIsNotPreBilledTwice)
{
    auto c = Session();
    ASSERT_EQ(Approve(*c, 10, "6", 1).result, 0);
    const Outcome again = Approve(*c, 11, "6", 1);
    EXPECT_EQ(again.result, -1);
    EXPECT_TRUE(again.errorText.contains(QStringLiteral("未预开数量 4"))) << again.errorText.toStdString();
    EXPECT_EQ(Stock("DocStatus", "T0810800 WHERE DocEntry = 11"), QStringLiteral("CG"));
    EXPECT_EQ(PreBilled(), 6);
    ASSERT_EQ(Approve(*c, 12, "4", 1).result, 0);
    EXPECT_EQ(PreBilled(), 10);

    ASSERT_EQ(Approve(*c, 13, "3", 0).result, 0);
    EXPECT_EQ(PreBilled(), 10);

    const Outcome draftOrder = Approve(*c, 14, "1", 1, 6);
    EXPECT_EQ(draftOrder.result, -1);
    EXPECT_TRUE(draftOrder.errorText.contains(QStringLiteral("不是已审核凭证"))) << draftOrder.errorText.toStdString();
}

// Two sessions approve a pre-billing of 6 of the order's 10 at once under
// quantity control: exactly one passes, and 6 are pre-billed.
TEST_P(SalPreBillingHooks, TwoSessionsAtOncePreBillOnce)
{
    {
        auto c = Session();
        for (int entry : {20, 21})
            ASSERT_EQ(SaveIssue(*c, PreBilling, entry, "CG", {{1, "6", "PCS", 8101, 5, 1}}, false, 1).result, 0);
    }
    ExpectOneOfTwoPasses([](platform::remote::ServerConnection& c, int slot) {
        return SaveIssue(c, PreBilling, 20 + slot, "AC", {}, true, 1);
    });
    EXPECT_EQ(PreBilled(), 6);
}

// An approved pre-billing document stays approved: "CA" (cancel) and "CL"
// (close) written by a crafted delta are refused by the server.
TEST_P(SalPreBillingHooks, CancelAndCloseAreRefused)
{
    auto c = Session();
    ASSERT_EQ(Approve(*c, 30, "1", 1).result, 0);
    for (const char* status : {"CA", "CL"}) {
        SCOPED_TRACE(status);
        EXPECT_FALSE(Change(*c, QStringLiteral("QX_SALDocPreBilling"), QStringLiteral("WHERE DocEntry = 30"),
                            SetField("DocStatus", status))
                         .isEmpty());
        EXPECT_EQ(Stock("DocStatus", "T0810800 WHERE DocEntry = 30"), QStringLiteral("AC"));
    }
    EXPECT_EQ(PreBilled(), 1);
}

// A customer named by a pre-billing document is not deleted: the server's
// usage check inside the delete refuses it and the customer stays.
TEST_P(SalPreBillingHooks, ACustomerOfAPreBillingDocumentStays)
{
    // Customer 19 is named by nothing else.
    Run({"INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (19, 'C19', '华东贸易')"});
    auto c = Session();
    ASSERT_EQ(SaveIssue(*c, PreBilling, 40, "CG", {{1, "1", "PCS", 8101, 5, 1}}, false, 1).result, 0);
    Set().Execute(QStringLiteral("UPDATE T0810800 SET CustomerID = 19 WHERE DocEntry = 40"));
    const QString refusal = Change(*c, QStringLiteral("QX_DMCustomer"), QStringLiteral("WHERE CustomerID = 19"),
                                   [](platform::ClientDataSet& set) { set.Delete(); });
    EXPECT_TRUE(refusal.contains(QStringLiteral("客户已被使用（T0810800）"))) << refusal.toStdString();
    EXPECT_EQ(Stock("COUNT(*)", "T0108010 WHERE CustomerID = 19"), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Backends, SalPreBillingHooks, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
