// The approval of a purchase return (3304) and credit note (3307) through
// the server's providers and document hooks on both backends: the source
// lines they take from lose what their pickers offered, goods leave stock
// once with ImmStocks under the stock control, the supplier's stored
// balances and the credit note's open item follow, the refund is checked
// again, and crafted state changes of approved documents are refused.

#include "server/routines/tests/PurHooksFixture.h"

using namespace tallytest;
using platform::remote::ServerConnection;

namespace {

class PurReturnHooks : public PurHooksFixture {
protected:
    // Approved source `entry` of the type with one line of `qty` pieces,
    // wholly open (OpenQty and OReturnQty).
    void AddSource(int objectType, int entry, int qty)
    {
        Set().Execute(QStringLiteral("INSERT INTO %1 (DocEntry, ObjType, DocNum, DocStatus, SupplierID, FTCode, UpdOpening) "
                                     "VALUES (%2, %3, 'S%2', 'AC', 1, '01', 'N')")
                          .arg(HeaderTable(objectType))
                          .arg(entry)
                          .arg(objectType));
        if (objectType == Invoice)
            Set().Execute(QStringLiteral("UPDATE T0330300 SET ReturnOpening = 'N' WHERE DocEntry = %1").arg(entry));
        Set().Execute(QStringLiteral("INSERT INTO %1 (DocEntry, DocIt, ItNum, PartID, PartCode, UMCode, Qty, OpenQty, "
                                     "OReturnQty) VALUES (%2, 1, 1, 1, 'A001', 'PCS', %3, %3, %3)")
                          .arg(LineTable(objectType))
                          .arg(entry)
                          .arg(qty));
    }
    QString Line(int objectType, int entry, const char* column)
    {
        return Stock(QLatin1String(column), QStringLiteral("%1 WHERE DocEntry = %2 AND DocIt = 1").arg(LineTable(objectType)).arg(entry));
    }
    // The draft with its header (supplier 1, site 01, warehouse W1, `header`
    // as SQL assignments) and lines, then the approving save with the
    // after-hook under quantity control `ctrQty`.
    Outcome Approve(ServerConnection& c, int objectType, int entry, const std::vector<BillLine>& lines,
                    const QString& header = {}, int ctrQty = 0)
    {
        Set().Execute(QStringLiteral("INSERT INTO %1 (DocEntry, ObjType, DocNum, DocStatus, SupplierID, FTCode, WHCode, "
                                     "DocDate) VALUES (%2, %3, 'R%2', 'CG', 1, '01', 'W1', '2026-03-05')")
                          .arg(HeaderTable(objectType))
                          .arg(entry)
                          .arg(objectType));
        EXPECT_EQ(SaveIssue(c, objectType, entry, "CG", lines, false, 0).result, 0);
        if (!header.isEmpty())
            Set().Execute(QStringLiteral("UPDATE %1 SET %2 WHERE DocEntry = %3").arg(HeaderTable(objectType), header).arg(entry));
        return SaveIssue(c, objectType, entry, "AC", lines, true, ctrQty);
    }
};

// A return of 10 pieces against a receipt line of 24 open lowers it to 14
// and marks the receipt part-done; with ImmStocks the pieces leave W1 once
// at the average price (a second approving save moves nothing), the lines
// have nothing left to issue (WHOpening "C"), OpenDlvBalance is NetTotal
// and the supplier's ReturnBalance holds it. Without ImmStocks nothing
// leaves and the lines stay open for a stock issue (OpenWH = Qty).
TEST_P(PurReturnHooks, AReturnAgainstAReceiptLowersItAndLeavesStockOnce)
{
    AddSource(Receipt, 7, 24);
    auto c = Session();
    const Outcome first = Approve(*c, Return, 20, {{1, "10", "PCS", Receipt, 7, 1}},
                                  QStringLiteral("ImmStocks = 1, NetTotal = 80, DocTotal = 90"));
    ASSERT_EQ(first.result, 0) << first.errorText.toStdString();
    EXPECT_EQ(Line(Receipt, 7, "OpenQty").toDouble(), 14);
    EXPECT_EQ(Head(Receipt, 7, "UpdOpening"), QStringLiteral("Y"));
    EXPECT_EQ(OnHand(), 50);
    EXPECT_EQ(Number(QStringLiteral("InvAvgValue"), QStringLiteral("T0101013 WHERE InvWHCode = 'W1'")), 500);
    EXPECT_EQ(Head(Return, 20, "OpenDlvBalance").toDouble(), 80);
    EXPECT_EQ(Stock("COUNT(*)", "T0330400 WHERE DocEntry = 20 AND StockTag = 1"), QStringLiteral("1"));
    EXPECT_EQ(Head(Return, 20, "WHOpening"), QStringLiteral("C"));
    EXPECT_EQ(Head(Return, 20, "UpdOpening"), QStringLiteral("N"));
    EXPECT_EQ(Line(Return, 20, "OpenWH").toDouble(), 0);
    EXPECT_EQ(Line(Return, 20, "ItStatus"), QStringLiteral("N"));
    EXPECT_EQ(Supplier("ReturnBalance"), 80);
    EXPECT_EQ(SaveIssue(*c, Return, 20, "AC", {}, true, 0).result, 0);
    EXPECT_EQ(OnHand(), 50);
    EXPECT_EQ(Line(Receipt, 7, "OpenQty").toDouble(), 14);
    EXPECT_EQ(Supplier("ReturnBalance"), 80);

    ASSERT_EQ(Approve(*c, Return, 21, {{1, "4", "PCS", Receipt, 7, 1}}, QStringLiteral("NetTotal = 32")).result, 0);
    EXPECT_EQ(OnHand(), 50);
    EXPECT_EQ(Line(Return, 21, "OpenWH").toDouble(), 4);
    EXPECT_EQ(Head(Return, 21, "WHOpening"), QStringLiteral("N"));
    EXPECT_EQ(Supplier("ReturnBalance"), 112);
    // A copied line (no base reference) touches no source.
    ASSERT_EQ(Approve(*c, Return, 22, {{1, "3", "PCS"}}).result, 0);
    EXPECT_EQ(Line(Receipt, 7, "OpenQty").toDouble(), 10);
}

// More than is open is refused naming the line, whatever the quantity
// control; under CTRQTY a return of more than is on hand is refused, and
// neither stores anything of its approval.
TEST_P(PurReturnHooks, ExcessAndShortageRefuseAndStoreNothing)
{
    AddSource(Receipt, 7, 24);
    auto c = Session();
    const Outcome over = Approve(*c, Return, 20, {{1, "25", "PCS", Receipt, 7, 1}});
    EXPECT_EQ(over.result, -1);
    EXPECT_EQ(over.errorText.toStdString(), "第1行存货“A001”退货 25个，超过基础凭证“S7”第1行的未清数量 24个。");
    EXPECT_EQ(Head(Return, 20, "DocStatus"), QStringLiteral("CG"));
    EXPECT_EQ(Line(Receipt, 7, "OpenQty").toDouble(), 24);

    const Outcome shortage = Approve(*c, Return, 21, {{1, "61", "PCS"}}, QStringLiteral("ImmStocks = 1, NetTotal = 5"), 1);
    EXPECT_EQ(shortage.result, -1);
    EXPECT_FALSE(shortage.errorText.isEmpty());
    EXPECT_EQ(Head(Return, 21, "DocStatus"), QStringLiteral("CG"));
    EXPECT_EQ(Stock("COUNT(*)", "T0330400 WHERE DocEntry = 21 AND StockTag = 1"), QStringLiteral("0"));
    EXPECT_EQ(OnHand(), 60);
    EXPECT_EQ(Supplier("ReturnBalance"), 0);
}

// Two sessions returning the last returnable quantity of one invoice line
// at once: one passes, the other is refused; OReturnQty ends at 0.
TEST_P(PurReturnHooks, TwoReturnsOfTheLastReturnableQuantityOnePasses)
{
    AddSource(Invoice, 9, 6);
    for (const int entry : {30, 31})
        Set().Execute(QStringLiteral("INSERT INTO T0330400 (DocEntry, ObjType, DocNum, DocStatus, SupplierID, FTCode, WHCode) "
                                     "VALUES (%1, 3304, 'R%1', 'CG', 1, '01', 'W1')")
                          .arg(entry));
    ExpectOneOfTwoPasses([&](ServerConnection& c, int slot) {
        return SaveIssue(c, Return, 30 + slot, "AC", {{1, "6", "PCS", Invoice, 9, 1}}, true, 0);
    });
    EXPECT_EQ(Line(Invoice, 9, "OReturnQty").toDouble(), 0);
    EXPECT_EQ(Line(Invoice, 9, "OpenQty").toDouble(), 6);
    EXPECT_EQ(Head(Invoice, 9, "ReturnOpening"), QStringLiteral("C"));
}

// A credit note of 100 with 30 refunded at once: DocPayment and AcctPayment
// 30, DocBalance 70, no invoice offset, the open item of 70 owed by the
// supplier (Direction -1), SuppBalance -70 and LoanBalance 70; once only.
// Without a refund the whole total is open. Its invoice-flagged line lowers
// the invoice line's returnable quantity, the other its open quantity.
TEST_P(PurReturnHooks, ACreditNoteLeavesItsOpenCreditAndLowersItsSources)
{
    AddSource(Invoice, 9, 6);
    AddSource(Return, 8, 5);
    auto c = Session();
    BillLine fromInvoice{1, "2", "PCS", Invoice, 9, 1};
    fromInvoice.preInvoice = true;
    const Outcome credited = Approve(*c, Credit, 40, {fromInvoice, {1, "5", "PCS", Return, 8, 1}},
                                     QStringLiteral("DocTotal = 100, DocTotalFC = 100, NetTotalFC = 90, DocPayment = 30, "
                                                    "DocPaymentFC = 30, PayAcctID = 10, DocInvoice = 9, DueDate = '2026-04-05'"));
    ASSERT_EQ(credited.result, 0) << credited.errorText.toStdString();
    for (const auto& [column, value] : std::vector<std::pair<const char*, double>>{{"DocPayment", 30},
                                                                                  {"AcctPayment", 30},
                                                                                  {"DocBalance", 70},
                                                                                  {"DocBalanceFC", 70},
                                                                                  {"DocInvoice", 0},
                                                                                  {"OpenDlvBalance", 90}})
        EXPECT_EQ(Head(Credit, 40, column).toDouble(), value) << column;
    EXPECT_TRUE(Head(Credit, 40, "FixDate").startsWith(QStringLiteral("2026-04-05")));
    EXPECT_EQ(Line(Invoice, 9, "OReturnQty").toDouble(), 4);
    EXPECT_EQ(Line(Invoice, 9, "OpenQty").toDouble(), 6);
    EXPECT_EQ(Line(Return, 8, "OpenQty").toDouble(), 0);
    EXPECT_EQ(Head(Return, 8, "UpdOpening"), QStringLiteral("C"));
    EXPECT_EQ(Stock("COUNT(*)", "T0228200 WHERE ObjType = 3307 AND BaseType = 3307 AND BaseEntry = 40 AND Direction = -1 "
                                "AND DocBalance = 70 AND DocTotal = 100 AND SupplierID = 1 AND DocStatus = 'AC'"),
              QStringLiteral("1"));
    EXPECT_EQ(Supplier("SuppBalance"), -70);
    EXPECT_EQ(Supplier("LoanBalance"), 70);
    EXPECT_EQ(SaveIssue(*c, Credit, 40, "AC", {}, true, 0).result, 0);
    EXPECT_EQ(Stock("COUNT(*)", "T0228200 WHERE ObjType = 3307"), QStringLiteral("1"));
    EXPECT_EQ(Supplier("LoanBalance"), 70);

    ASSERT_EQ(Approve(*c, Credit, 41, {{2, "1", "PCS"}}, QStringLiteral("DocTotal = 50, DocTotalFC = 50")).result, 0);
    EXPECT_EQ(Head(Credit, 41, "DocPayment").toDouble(), 0);
    EXPECT_EQ(Head(Credit, 41, "DocBalance").toDouble(), 50);
    EXPECT_EQ(Supplier("LoanBalance"), 120);
}

// The refund is checked again on the approving save.
TEST_P(PurReturnHooks, TheApprovalChecksTheRefundAgain)
{
    auto c = Session();
    ExpectPaymentChecked(Credit,
                         {
                             {"DocTotalFC = 100, DocPaymentFC = 30", "需要输入现收帐户。"},
                             {"DocTotalFC = 100, DocPaymentFC = 0, PayAcctID = 10", "需要输入已缴付金额。"},
                             {"DocTotalFC = 100, DocPaymentFC = 100.01, PayAcctID = 10", "输入已缴付金额不可以大于应付总计。"},
                             {"DocTotalFC = 100, DocTotal = 100", ""},
                         },
                         [&](int entry, const QString& header) { return Approve(*c, Credit, entry, {{2, "1", "PCS"}}, header); });
    EXPECT_EQ(Stock("COUNT(*)", "T0228200"), QStringLiteral("1"));
}

// An approved return or credit note is never cancelled or closed, a
// cancelled one never restored.
TEST_P(PurReturnHooks, CraftedStateChangesOfApprovedDocumentsAreRefused)
{
    auto c = Session();
    ASSERT_EQ(Approve(*c, Return, 60, {{2, "1", "PCS"}}).result, 0);
    ASSERT_EQ(Approve(*c, Credit, 61, {{2, "1", "PCS"}}, QStringLiteral("DocTotalFC = 8, DocTotal = 8")).result, 0);
    ExpectStateChangesRefused(*c, {{Return, 60}, {Credit, 61}});
}

INSTANTIATE_TEST_SUITE_P(Backends, PurReturnHooks, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
