// The approval of a purchase receipt (3302) and invoice (3303) through the
// server's providers and document hooks on both backends: the order lines
// they take from lose their open quantity (within the line's over-receipt
// limit), stock goes in once with ImmStocks at the line's own amount, the
// supplier's stored balances and the invoice's open item follow, the
// invoice's payment is checked again, and crafted state changes of an
// approved receipt or invoice are refused.

#include "server/routines/tests/PurHooksFixture.h"

using namespace tallytest;
using platform::remote::ServerConnection;

namespace {

class PurReceiptHooks : public PurHooksFixture {
protected:
    // Approved order `entry`: line 1 of 24 pieces, line 2 of 5, wholly
    // open, each with the over-receipt limit `fluc` percent.
    void AddOrder(int entry, int fluc = 0)
    {
        Set().Execute(QStringLiteral("INSERT INTO T0330100 (DocEntry, ObjType, DocNum, DocStatus, SupplierID, FTCode, DlvStatus) "
                                     "VALUES (%1, 3301, 'PO%1', 'AC', 1, '01', 'N')")
                          .arg(entry));
        for (const auto& [it, qty] : {std::pair{1, 24}, std::pair{2, 5}})
            Set().Execute(QStringLiteral("INSERT INTO T0330120 (DocEntry, DocIt, ItNum, PartID, PartCode, UMCode, Qty, OpenQty, "
                                         "ItStatus, WaitFluc) VALUES (%1, %2, %2, 1, 'A001', 'PCS', %3, %3, 'N', %4)")
                              .arg(entry)
                              .arg(it)
                              .arg(qty)
                              .arg(fluc));
    }
    QString Order(int entry, int it, const char* column)
    {
        return Stock(QLatin1String(column), QStringLiteral("T0330120 WHERE DocEntry = %1 AND DocIt = %2").arg(entry).arg(it));
    }
    // The draft of the document with its header (SupplierID 1, site 01,
    // warehouse W1, `header` as SQL assignments) and lines, each line's
    // Price (receipt) or ItTotal (invoice) `amount`; then the approving
    // save with the after-hook.
    Outcome Approve(ServerConnection& c, int objectType, int entry, const std::vector<BillLine>& lines,
                    const QString& header = {}, int amount = 8)
    {
        const bool receipt = objectType == Receipt;
        Set().Execute(QStringLiteral("INSERT INTO %1 (DocEntry, ObjType, DocNum, DocStatus, SupplierID, FTCode, WHCode, "
                                     "DocDate) VALUES (%2, %3, 'P%2', 'CG', 1, '01', 'W1', '2026-03-05')")
                          .arg(HeaderTable(objectType))
                          .arg(entry)
                          .arg(objectType));
        EXPECT_EQ(SaveIssue(c, objectType, entry, "CG", lines, false, 0).result, 0);
        Set().Execute(QStringLiteral("UPDATE %1 SET %2 = %3, ExchRate = 1, OpenQty = Qty, OpenWH = Qty WHERE DocEntry = %4")
                          .arg(LineTable(objectType), receipt ? QStringLiteral("Price") : QStringLiteral("ItTotal"))
                          .arg(amount)
                          .arg(entry));
        if (!header.isEmpty())
            Set().Execute(QStringLiteral("UPDATE %1 SET %2 WHERE DocEntry = %3")
                              .arg(HeaderTable(objectType), header)
                              .arg(entry));
        return SaveIssue(c, objectType, entry, "AC", lines, true, 0);
    }
};

// A receipt of one box (12 pieces) against order line 1 lowers its open
// quantity, raises ReceiveQty, sets the line "Y" and the order "Y"; with
// ImmStocks the box goes into W1 (pieces) and the plant (boxes) at the
// line's amount, once: a second approving save moves nothing; the
// receipt's line is started ("N"). The rest of
// both lines closes the order. Each receipt's value not yet invoiced is in
// the supplier's DlvBalance.
TEST_P(PurReceiptHooks, AReceiptAgainstAnOrderMovesItAndBooksStockOnce)
{
    AddOrder(7);
    auto c = Session();
    const Outcome first =
        Approve(*c, Receipt, 20, {{1, "1", "BOX", 3301, 7, 1}}, QStringLiteral("ImmStocks = 1, DocTotal = 96"), 96);
    ASSERT_EQ(first.result, 0) << first.errorText.toStdString();
    EXPECT_EQ(Order(7, 1, "OpenQty").toDouble(), 12);
    EXPECT_EQ(Order(7, 1, "ReceiveQty").toDouble(), 12);
    EXPECT_EQ(Order(7, 1, "ItStatus"), QStringLiteral("Y"));
    EXPECT_EQ(Stock("DlvStatus", "T0330100 WHERE DocEntry = 7"), QStringLiteral("Y"));
    EXPECT_EQ(OnHand(), 72);
    EXPECT_EQ(Number(QStringLiteral("InvAvgValue"), QStringLiteral("T0101013 WHERE InvWHCode = 'W1'")), 696);
    EXPECT_NEAR(Number(QStringLiteral("InvAvgPrice"), QStringLiteral("T0101013 WHERE InvWHCode = 'W1'")), 696.0 / 72, 1e-5);
    EXPECT_EQ(Number(QStringLiteral("FTCurr"), QStringLiteral("T0101015 WHERE FTPartID = 1")), 6);
    EXPECT_EQ(Number(QStringLiteral("FTAvgValue"), QStringLiteral("T0101015 WHERE FTPartID = 1")), 696);
    EXPECT_EQ(Stock("COUNT(*)", "T0330200 WHERE DocEntry = 20 AND StockTag = 1"), QStringLiteral("1"));
    EXPECT_EQ(Head(Receipt, 20, "WHOpening"), QStringLiteral("C"));
    EXPECT_EQ(Head(Receipt, 20, "UpdOpening"), QStringLiteral("N"));
    EXPECT_EQ(Head(Receipt, 20, "OpenDlvBalance").toDouble(), 96);
    EXPECT_EQ(Stock("ItStatus", "T0330220 WHERE DocEntry = 20"), QStringLiteral("N"));
    EXPECT_EQ(Supplier("DlvBalance"), 96);
    EXPECT_EQ(SaveIssue(*c, Receipt, 20, "AC", {}, true, 0).result, 0);
    EXPECT_EQ(OnHand(), 72);
    EXPECT_EQ(Order(7, 1, "OpenQty").toDouble(), 12);
    EXPECT_EQ(Supplier("DlvBalance"), 96);

    // Without ImmStocks no stock moves and the lines stay open for a stock receipt.
    const Outcome rest = Approve(*c, Receipt, 21, {{1, "12", "PCS", 3301, 7, 1}, {1, "5", "PCS", 3301, 7, 2}},
                                 QStringLiteral("DocTotal = 50"));
    ASSERT_EQ(rest.result, 0) << rest.errorText.toStdString();
    EXPECT_EQ(Order(7, 1, "ItStatus"), QStringLiteral("C"));
    EXPECT_EQ(Order(7, 2, "OpenQty").toDouble(), 0);
    EXPECT_EQ(Stock("DlvStatus", "T0330100 WHERE DocEntry = 7"), QStringLiteral("C"));
    EXPECT_EQ(OnHand(), 72);
    EXPECT_EQ(Head(Receipt, 21, "WHOpening"), QStringLiteral("N"));
    EXPECT_EQ(Number(QStringLiteral("SUM(OpenWH)"), QStringLiteral("T0330220 WHERE DocEntry = 21")), 17);
    EXPECT_EQ(Supplier("DlvBalance"), 146);
}

// Over-receipt: with a limit of 10 %, 26 pieces against a line of 24 open
// pass and close the line; 27 against a fresh order are refused naming the
// line, and nothing of that receipt is stored. Without a limit one piece
// over is refused.
TEST_P(PurReceiptHooks, OverReceiptWithinTheLimitClosesTheLineBeyondItIsRefused)
{
    AddOrder(7, 10);
    AddOrder(8, 10);
    AddOrder(9);
    auto c = Session();
    ASSERT_EQ(Approve(*c, Receipt, 20, {{1, "26", "PCS", 3301, 7, 1}}).result, 0);
    EXPECT_EQ(Order(7, 1, "OpenQty").toDouble(), 0);
    EXPECT_EQ(Order(7, 1, "ReceiveQty").toDouble(), 26);
    EXPECT_EQ(Order(7, 1, "ItStatus"), QStringLiteral("C"));

    const Outcome over = Approve(*c, Receipt, 21, {{1, "27", "PCS", 3301, 8, 1}});
    EXPECT_EQ(over.result, -1);
    EXPECT_EQ(over.errorText.toStdString(), "第1行存货“A001”收货 27个，超过基础凭证“PO8”第1行的未清数量 24个。");
    EXPECT_EQ(Head(Receipt, 21, "DocStatus"), QStringLiteral("CG"));
    EXPECT_EQ(Order(8, 1, "OpenQty").toDouble(), 24);
    EXPECT_EQ(Supplier("DlvBalance"), 0);

    EXPECT_EQ(Approve(*c, Receipt, 22, {{1, "25", "PCS", 3301, 9, 1}}).result, -1);
    EXPECT_EQ(Order(9, 1, "OpenQty").toDouble(), 24);
}

// Two sessions receiving the last open quantity of one order line at once:
// one passes, the other is refused.
TEST_P(PurReceiptHooks, TwoSessionsReceivingTheLastQuantityOnePasses)
{
    AddOrder(7);
    for (const int entry : {30, 31}) {
        Set().Execute(QStringLiteral("INSERT INTO T0330200 (DocEntry, ObjType, DocNum, DocStatus, SupplierID, FTCode, WHCode) "
                                     "VALUES (%1, 3302, 'P%1', 'CG', 1, '01', 'W1')")
                          .arg(entry));
    }
    ExpectOneOfTwoPasses([&](ServerConnection& c, int slot) {
        return SaveIssue(c, Receipt, 30 + slot, "AC", {{1, "24", "PCS", 3301, 7, 1}}, true, 0);
    });
    EXPECT_EQ(Order(7, 1, "OpenQty").toDouble(), 0);
    EXPECT_EQ(Order(7, 1, "ReceiveQty").toDouble(), 24);
}

// Invoicing a receipt books no stock again, lowers the receipt's open
// quantity and value not yet invoiced (and the supplier's DlvBalance), and
// leaves the invoice's open item: 1,000 with 300 paid at once → DocBalance
// 700, AcctPayment 300, offsets 0, FixDate the due date; SuppBalance 700.
// An invoice straight from the order with ImmStocks books its lines; one
// without a payment leaves its total open.
TEST_P(PurReceiptHooks, AnInvoiceOfAReceiptLeavesItsOpenItemAndBooksNoStock)
{
    AddOrder(7);
    auto c = Session();
    ASSERT_EQ(Approve(*c, Receipt, 20, {{1, "24", "PCS", 3301, 7, 1}}, QStringLiteral("ImmStocks = 1, DocTotal = 1000"), 40)
                  .result,
              0);
    ASSERT_EQ(OnHand(), 84);
    const Outcome invoiced = Approve(*c, Invoice, 40, {{1, "24", "PCS", 3302, 20, 1}},
                                     QStringLiteral("ImmStocks = 1, DocTotal = 1000, DocTotalFC = 1000, DocPayment = 300, "
                                                    "DocPaymentFC = 300, PayAcctID = 10, DocAdvance = 5, DocLoanNote = 6, "
                                                    "DueDate = '2026-04-05'"),
                                     600);
    ASSERT_EQ(invoiced.result, 0) << invoiced.errorText.toStdString();
    EXPECT_EQ(OnHand(), 84);
    EXPECT_EQ(Number(QStringLiteral("OpenQty"), QStringLiteral("T0330220 WHERE DocEntry = 20")), 0);
    EXPECT_EQ(Head(Receipt, 20, "UpdOpening"), QStringLiteral("C"));
    EXPECT_EQ(Head(Receipt, 20, "OpenDlvBalance").toDouble(), 400);
    EXPECT_EQ(Supplier("DlvBalance"), 400);
    for (const auto& [column, value] : std::vector<std::pair<const char*, double>>{
             {"DocBalance", 700}, {"DocBalanceFC", 700}, {"AcctPayment", 300}, {"DocAdvance", 0}, {"DocLoanNote", 0}})
        EXPECT_EQ(Head(Invoice, 40, column).toDouble(), value) << column;
    EXPECT_TRUE(Head(Invoice, 40, "FixDate").startsWith(QStringLiteral("2026-04-05")));
    EXPECT_EQ(Stock("COUNT(*)", "T0330320 WHERE DocEntry = 40 AND ItStatus = 'N'"), QStringLiteral("1"));
    EXPECT_EQ(Stock("COUNT(*)", "T0228200 WHERE ObjType = 3303 AND BaseEntry = 40 AND DocStatus = 'AC' AND Direction = 1 "
                                "AND DocBalance = 700 AND DocBalanceFC = 700 AND DocTotal = 1000 AND SupplierID = 1"),
              QStringLiteral("1"));
    EXPECT_EQ(Supplier("SuppBalance"), 700);
    // A second approving save adds nothing.
    EXPECT_EQ(SaveIssue(*c, Invoice, 40, "AC", {}, true, 0).result, 0);
    EXPECT_EQ(Stock("COUNT(*)", "T0228200 WHERE BaseType = 3303"), QStringLiteral("1"));
    EXPECT_EQ(Supplier("SuppBalance"), 700);

    ASSERT_EQ(Approve(*c, Invoice, 41, {{1, "5", "PCS", 3301, 7, 2}},
                      QStringLiteral("ImmStocks = 1, DocTotal = 50, DocTotalFC = 50"), 50)
                  .result,
              0);
    EXPECT_EQ(OnHand(), 89);
    EXPECT_EQ(Order(7, 2, "InvoiceQty").toDouble(), 5);
    EXPECT_EQ(Head(Invoice, 41, "DocBalance").toDouble(), 50);
    EXPECT_EQ(Head(Invoice, 41, "WHOpening"), QStringLiteral("C"));
    EXPECT_EQ(Supplier("SuppBalance"), 750);
}

// The payment at once is checked again on the approving save.
TEST_P(PurReceiptHooks, TheApprovalChecksThePaymentAgain)
{
    auto c = Session();
    ExpectPaymentChecked(Invoice,
                         {
                             {"DocTotalFC = 1000, DocPaymentFC = 300", "需要输入现付帐户。"},
                             {"DocTotalFC = 1000, DocPaymentFC = 0, PayAcctID = 10", "需要输入已缴付金额。"},
                             {"DocTotalFC = 1000, DocPaymentFC = 1000.01, PayAcctID = 10", "输入已缴付金额不可以大于应付总计。"},
                             {"DocTotalFC = -5", "应付总计不可以小于零。"},
                             {"DocTotalFC = 1000, DocTotal = 1000, DocPaymentFC = 1000, DocPayment = 1000, PayAcctID = 10", ""},
                         },
                         [&](int entry, const QString& header) { return Approve(*c, Invoice, entry, {{2, "1", "PCS"}}, header); });
    EXPECT_EQ(Stock("COUNT(*)", "T0228200"), QStringLiteral("1"));
}

// An approved receipt or invoice is never cancelled or closed, a cancelled
// one never restored: each crafted header write is refused and nothing
// changes.
TEST_P(PurReceiptHooks, CraftedStateChangesOfApprovedDocumentsAreRefused)
{
    auto c = Session();
    ASSERT_EQ(Approve(*c, Receipt, 60, {{2, "1", "PCS"}}).result, 0);
    ASSERT_EQ(Approve(*c, Invoice, 61, {{2, "1", "PCS"}}, QStringLiteral("DocTotalFC = 8, DocTotal = 8")).result, 0);
    ExpectStateChangesRefused(*c, {{Receipt, 60}, {Invoice, 61}});
}

INSTANTIATE_TEST_SUITE_P(Backends, PurReceiptHooks, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
