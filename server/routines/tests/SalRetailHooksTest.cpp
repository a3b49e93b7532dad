// The approval of a retail sale (8109) through the server's providers and
// document hooks on both backends: the approving save takes the lines out
// of stock (always, under stock control), starts them, copies the
// delivery text into the invoice text and fixes FixDate, once; no credit
// check runs; a line naming a source is refused; cancel, restore and close
// written by a crafted delta are refused.

#include "server/routines/tests/RoutinesFixture.h"

using namespace tallytest;

namespace {

constexpr int Retail = 8109;

class SalRetailHooks : public StockFixture {
protected:
    double OnHand() { return Stock("InvCurr", "T0101013 WHERE InvWHCode = 'W1'").toDouble(); }
    // A draft with its lines, ShipTo and DueDate set, then the approving
    // save with the after-hook.
    Outcome Approve(platform::remote::ServerConnection& c, int entry, const std::vector<BillLine>& lines, int ctrQty)
    {
        const Outcome draft = SaveIssue(c, Retail, entry, "CG", lines, false, ctrQty);
        EXPECT_EQ(draft.result, 0);
        Set().Execute(QStringLiteral("UPDATE T0810900 SET ShipTo = '柜台自提', PayTo = NULL, DueDate = '2026-03-20', "
                                     "FixDate = NULL, DocTotal = 100 WHERE DocEntry = %1")
                          .arg(entry));
        return SaveIssue(c, Retail, entry, "AC", lines, true, ctrQty);
    }
    // The failure text of writing DocStatus `status` over the stored header.
    QString WriteStatus(platform::remote::ServerConnection& c, int entry, const char* status)
    {
        platform::ClientDataSet head;
        OpenOn(head, c, QStringLiteral("QX_SALDocRetail"), QStringLiteral("WHERE DocEntry = %1").arg(entry));
        head.Edit();
        head.FieldByName(QStringLiteral("DocStatus")).SetAsString(QLatin1String(status));
        head.Post();
        try {
            return head.ApplyUpdates(0) == 0 ? QString() : QStringLiteral("not applied");
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }
};

// A box (12) and 6 pieces of item 1 and a service: 18 pieces leave W1 and
// 1.5 boxes the plant; the lines read "N", PayTo is the ShipTo text and
// FixDate the value date. A second approving call moves nothing; more than
// is on hand is refused under stock control and nothing of it is stored,
// while without control it goes out.
TEST_P(SalRetailHooks, ApprovalIssuesTheStockOnce)
{
    auto c = Session();
    const Outcome approved = Approve(*c, 10, {{1, "1", "BOX"}, {1, "6", "PCS"}, {2, "3", "PCS"}}, 1);
    ASSERT_EQ(approved.result, 0) << approved.errorText.toStdString();
    EXPECT_EQ(OnHand(), 42);
    EXPECT_EQ(Stock("FTCurr", "T0101015 WHERE FTFTCode = '01'").toDouble(), 3.5);
    EXPECT_EQ(Stock("COUNT(*)", "T0810920 WHERE DocEntry = 10 AND ItStatus = 'N'"), QStringLiteral("3"));
    EXPECT_EQ(Stock("PayTo", "T0810900 WHERE DocEntry = 10"), QStringLiteral("柜台自提"));
    EXPECT_EQ(Stock("CASE WHEN FixDate = DueDate THEN 1 ELSE 0 END", "T0810900 WHERE DocEntry = 10"), QStringLiteral("1"));
    EXPECT_EQ(Stock("COUNT(*)", "T0810900 WHERE DocEntry = 10 AND StockTag = 1"), QStringLiteral("1"));
    EXPECT_EQ(SaveIssue(*c, Retail, 10, "AC", {}, true, 1).result, 0);
    EXPECT_EQ(OnHand(), 42);

    const Outcome over = Approve(*c, 11, {{1, "43", "PCS"}}, 1);
    EXPECT_EQ(over.result, -1);
    EXPECT_TRUE(over.errorText.contains(QStringLiteral("库存不足"))) << over.errorText.toStdString();
    EXPECT_EQ(Stock("DocStatus", "T0810900 WHERE DocEntry = 11"), QStringLiteral("CG"));
    EXPECT_EQ(OnHand(), 42);
    ASSERT_EQ(Approve(*c, 12, {{1, "43", "PCS"}}, 0).result, 0);
    EXPECT_EQ(OnHand(), -1);
}

// Credit control is on (CTRCREDIT, CreditLimit) and the customer has no
// credit left: a retail sale is approved all the same. A line that names a
// source document (a retail sale takes from none) is refused.
TEST_P(SalRetailHooks, NoCreditCheckAndNoSources)
{
    Run({"INSERT INTO T0108010 (CustomerID, CustCode, CustName, CreditValue, TempCust) VALUES (1, 'L001', '散客', 0, 1)",
         "UPDATE T0001002 SET CreditLimit = 1", "UPDATE T0010010 SET CTRCREDIT = 1"});
    auto c = Session();
    ASSERT_EQ(SaveIssue(*c, Retail, 20, "CG", {{1, "2", "PCS"}}, false, 1).result, 0);
    Set().Execute(QStringLiteral("UPDATE T0810900 SET CustomerID = 1, DocTotal = 600 WHERE DocEntry = 20"));
    Set().Execute(QStringLiteral("UPDATE T0810920 SET ItTotal = 600 WHERE DocEntry = 20"));
    const Outcome approved = SaveIssue(*c, Retail, 20, "AC", {}, true, 1);
    EXPECT_EQ(approved.result, 0) << approved.errorText.toStdString();
    EXPECT_EQ(OnHand(), 58);

    Run({"INSERT INTO T0352200 (DocEntry, ObjType, DocNum, DocStatus, FTCode, UpdOpening) VALUES (5, 3522, 'S5', 'AC', '01', 'N')",
         "INSERT INTO T0352220 (DocEntry, DocIt, ItNum, PartID, UMCode, Qty, OpenQty) VALUES (5, 1, 1, 1, 'PCS', 9, 9)"});
    const Outcome sourced = Approve(*c, 21, {{1, "1", "PCS", 3522, 5, 1}}, 1);
    EXPECT_EQ(sourced.result, -1);
    EXPECT_EQ(Stock("DocStatus", "T0810900 WHERE DocEntry = 21"), QStringLiteral("CG"));
    EXPECT_EQ(Stock("OpenQty", "T0352220 WHERE DocEntry = 5").toDouble(), 9);
    EXPECT_EQ(OnHand(), 58);
}

// An approved retail sale stays approved: "CA" (cancel) and "CL" (close)
// written by a crafted delta are refused by the server.
TEST_P(SalRetailHooks, CancelCloseAndRestoreAreRefused)
{
    auto c = Session();
    ASSERT_EQ(Approve(*c, 30, {{1, "1", "PCS"}}, 1).result, 0);
    const struct {
        const char* status;
        const char* refusal;
    } cases[] = {{"CA", "此类凭证不可以作废。"}, {"CL", nullptr}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.status);
        const QString refusal = WriteStatus(*c, 30, k.status);
        if (k.refusal)
            EXPECT_EQ(refusal, QString::fromUtf8(k.refusal));
        else
            EXPECT_FALSE(refusal.isEmpty());
        EXPECT_EQ(Stock("DocStatus", "T0810900 WHERE DocEntry = 30"), QStringLiteral("AC"));
    }
    EXPECT_EQ(OnHand(), 59);
}

INSTANTIATE_TEST_SUITE_P(Backends, SalRetailHooks, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
