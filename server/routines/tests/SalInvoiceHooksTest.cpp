// The approval of a sales invoice (8103) through the server's providers and
// document hooks on both backends: each line with a base reference lowers
// its source line's open quantity (deliveries, consignment deliveries,
// orders, stock issues, credit notes) and raises the invoiced quantity the
// source keeps; an invoiced delivery's open amount goes down by the lines'
// amount, never below 0; the approving save fixes the balance once; stock
// leaves with ImmStocks unless the invoice is a pre-invoice; the credit
// check counts what the invoice takes over from a delivery once.

#include "server/routines/tests/SourceLinesFixture.h"

using namespace tallytest;
using platform::remote::ServerConnection;

namespace {

constexpr int Invoice = 8103;

struct InvoiceSource {
    int baseType;
    const char* header;
    const char* lines;
    const char* flag;
    const char* taken;
};

const InvoiceSource Sources[] = {
    {8102, "T0810200", "T0810220", "UpdOpening", "InvoiceQty"},
    {8106, "T0810600", "T0810620", "UpdOpening", "InvoiceQty"},
    {8101, "T0810100", "T0810120", "DlvStatus", "InvoiceQty"},
    {3522, "T0352200", "T0352220", "UpdOpening", nullptr},
    {8107, "T0810700", "T0810720", "UpdOpening", nullptr},
};
const InvoiceSource& Delivery = Sources[0];

class SalInvoiceHooks : public StockFixture {
protected:
    // Source `entry` of the kind, flag "N": line 1 of 24 pieces, line 2 of
    // 5, wholly open.
    void AddSource(const InvoiceSource& k, int entry)
    {
        Set().Execute(QStringLiteral("INSERT INTO %1 (DocEntry, ObjType, DocNum, DocStatus, FTCode, %2) "
                                     "VALUES (%3, %4, 'S%3', 'AC', '01', 'N')")
                          .arg(QLatin1String(k.header), QLatin1String(k.flag))
                          .arg(entry)
                          .arg(k.baseType));
        for (const auto& [it, qty] : {std::pair{1, 24}, std::pair{2, 5}})
            Set().Execute(QStringLiteral("INSERT INTO %1 (DocEntry, DocIt, ItNum, PartID, PartCode, UMCode, Qty, OpenQty, ItStatus) "
                                         "VALUES (%2, %3, %3, 1, 'A001', 'PCS', %4, %4, 'N')")
                              .arg(QLatin1String(k.lines))
                              .arg(entry)
                              .arg(it)
                              .arg(qty));
    }
    QString Line(const InvoiceSource& k, int entry, int it, const char* column)
    {
        return Stock(QLatin1String(column),
                     QStringLiteral("%1 WHERE DocEntry = %2 AND DocIt = %3").arg(QLatin1String(k.lines)).arg(entry).arg(it));
    }
    double Open(const InvoiceSource& k, int entry, int it) { return Line(k, entry, it, "OpenQty").toDouble(); }
    QString Flag(const InvoiceSource& k, int entry)
    {
        return Stock(QLatin1String(k.flag), QStringLiteral("%1 WHERE DocEntry = %2").arg(QLatin1String(k.header)).arg(entry));
    }
    QString Head(int entry, const char* column)
    {
        return Stock(QLatin1String(column), QStringLiteral("T0810300 WHERE DocEntry = %1").arg(entry));
    }
    double OnHand() { return Stock("InvCurr", "T0101013 WHERE InvWHCode = 'W1'").toDouble(); }
    // A draft of the invoice with its lines (each line's amount `lineTotal`),
    // the header's flags and amounts as given, then the approving save with
    // the after-hook.
    Outcome Approve(ServerConnection& c, int entry, const std::vector<BillLine>& lines, int ctrQty, const QString& header = {},
                    int lineTotal = 100)
    {
        const Outcome draft = SaveIssue(c, Invoice, entry, "CG", lines, false, ctrQty);
        EXPECT_EQ(draft.result, 0);
        Set().Execute(QStringLiteral("UPDATE T0810320 SET ItTotal = %1 WHERE DocEntry = %2").arg(lineTotal).arg(entry));
        if (!header.isEmpty())
            Set().Execute(QStringLiteral("UPDATE T0810300 SET %1 WHERE DocEntry = %2").arg(header).arg(entry));
        return SaveIssue(c, Invoice, entry, "AC", lines, true, ctrQty);
    }
};

// Every kind: a box (12 pieces) against line 1 lowers its open quantity by
// 12, raises the invoiced quantity where the source keeps one and sets the
// flag "Y"; the rest of both lines sets "C". A second approving call
// changes nothing; without ImmStocks no stock moves; the invoice's lines
// start ("N").
TEST_P(SalInvoiceHooks, ApprovalLowersEachKindsOpenQuantityAndFlag)
{
    auto c = Session();
    int entry = 100;
    for (const InvoiceSource& k : Sources) {
        SCOPED_TRACE(k.baseType);
        const int source = entry;
        AddSource(k, source);
        const Outcome first = Approve(*c, ++entry, {{1, "1", "BOX", k.baseType, source, 1}}, 1);
        ASSERT_EQ(first.result, 0) << first.errorText.toStdString();
        EXPECT_EQ(Stock("ItStatus", QStringLiteral("T0810320 WHERE DocEntry = %1").arg(entry)), QStringLiteral("N"));
        EXPECT_EQ(Open(k, source, 1), 12);
        EXPECT_EQ(Open(k, source, 2), 5);
        if (k.taken) {
            EXPECT_EQ(Line(k, source, 1, k.taken).toDouble(), 12);
        }
        EXPECT_EQ(Flag(k, source), QStringLiteral("Y"));
        EXPECT_EQ(SaveIssue(*c, Invoice, entry, "AC", {}, true, 1).result, 0);
        EXPECT_EQ(Open(k, source, 1), 12);

        const Outcome rest =
            Approve(*c, ++entry, {{1, "12", "PCS", k.baseType, source, 1}, {1, "5", "PCS", k.baseType, source, 2}}, 1);
        ASSERT_EQ(rest.result, 0) << rest.errorText.toStdString();
        EXPECT_EQ(Open(k, source, 1), 0);
        EXPECT_EQ(Open(k, source, 2), 0);
        EXPECT_EQ(Flag(k, source), QStringLiteral("C"));
        EXPECT_EQ(OnHand(), 60);
        ++entry;
    }
}

// An invoice of a delivery lowers the delivery's open amount by its lines'
// amount, never below 0; one more piece than is open is refused under
// quantity control, naming the line, and nothing of that invoice is
// stored.
TEST_P(SalInvoiceHooks, InvoicingADeliveryLowersItsOpenAmount)
{
    AddSource(Delivery, 7);
    Set().Execute(QStringLiteral("UPDATE T0810200 SET OpenDlvBalance = 500 WHERE DocEntry = 7"));
    auto c = Session();
    ASSERT_EQ(Approve(*c, 20, {{1, "10", "PCS", 8102, 7, 1}, {1, "2", "PCS", 8102, 7, 2}}, 1, {}, 150).result, 0);
    EXPECT_EQ(Stock("OpenDlvBalance", "T0810200 WHERE DocEntry = 7").toDouble(), 200);
    EXPECT_EQ(Open(Delivery, 7, 1), 14);
    ASSERT_EQ(Approve(*c, 21, {{1, "3", "PCS", 8102, 7, 2}}, 1, {}, 250).result, 0);
    EXPECT_EQ(Stock("OpenDlvBalance", "T0810200 WHERE DocEntry = 7").toDouble(), 0);

    const Outcome refused = Approve(*c, 22, {{1, "1", "PCS", 8102, 7, 2}}, 1);
    EXPECT_EQ(refused.result, -1);
    EXPECT_EQ(refused.errorText.toStdString(), "第1行存货“A001”开票 1个，超过基础凭证“S7”第2行的未清数量 0个。");
    EXPECT_EQ(Head(22, "DocStatus"), QStringLiteral("CG"));
}

// The approving save fixes the balance: 1,000 in a foreign currency at rate
// 2 with 300 received leaves 700 (1,400 local), the received amount booked,
// credit-note, advance and open amounts 0, FixDate the value date. A later
// save leaves them alone.
TEST_P(SalInvoiceHooks, ApprovalFixesTheBalance)
{
    auto c = Session();
    const Outcome approved =
        Approve(*c, 30, {{2, "1", "PCS"}}, 0,
                QStringLiteral("DocCur = 'USD', DocRate = 2, DocTotalFC = 1000, DocTotal = 2000, DocGatheringFC = 300, "
                               "DocGathering = 600, DocLoanNote = 5, DocLoanNoteFC = 5, DocAdvance = 7, DocAdvanceFC = 7, "
                               "OpenDlvBalance = 9, DueDate = '2026-04-05'"));
    ASSERT_EQ(approved.result, 0) << approved.errorText.toStdString();
    EXPECT_EQ(Head(30, "DocBalanceFC").toDouble(), 700);
    EXPECT_EQ(Head(30, "DocBalance").toDouble(), 1400);
    EXPECT_EQ(Head(30, "AcctGatheringFC").toDouble(), 300);
    EXPECT_EQ(Head(30, "AcctGathering").toDouble(), 600);
    for (const char* zero : {"DocLoanNote", "DocLoanNoteFC", "DocAdvance", "DocAdvanceFC", "OpenDlvBalance"})
        EXPECT_EQ(Head(30, zero).toDouble(), 0) << zero;
    EXPECT_TRUE(Head(30, "FixDate").startsWith(QStringLiteral("2026-04-05"))) << Head(30, "FixDate").toStdString();
    Set().Execute(QStringLiteral("UPDATE T0810300 SET DocBalanceFC = 650 WHERE DocEntry = 30"));
    EXPECT_EQ(SaveIssue(*c, Invoice, 30, "AC", {}, true, 0).result, 0);
    EXPECT_EQ(Head(30, "DocBalanceFC").toDouble(), 650);
}

// With ImmStocks the approval takes the lines out of stock; a pre-invoice
// with ImmStocks moves none.
TEST_P(SalInvoiceHooks, ImmStocksMovesStockUnlessPreInvoiced)
{
    auto c = Session();
    ASSERT_EQ(Approve(*c, 40, {{1, "1", "BOX"}, {1, "6", "PCS"}}, 1, QStringLiteral("ImmStocks = 1")).result, 0);
    EXPECT_EQ(OnHand(), 42);
    EXPECT_EQ(Stock("COUNT(*)", "T0810300 WHERE DocEntry = 40 AND StockTag = 1"), QStringLiteral("1"));
    ASSERT_EQ(Approve(*c, 41, {{1, "6", "PCS"}}, 1, QStringLiteral("ImmStocks = 1, PreInvoice = 1")).result, 0);
    EXPECT_EQ(OnHand(), 42);
}

// Credit control: a delivery of 600 for a customer with a credit of 1,000
// is open; invoicing that delivery for 600 takes its open lines over, so
// the check counts the 600 once and the invoice passes. A further invoice
// of 600 without a source is refused.
TEST_P(SalInvoiceHooks, TheCreditCountsAnInvoicedDeliveryOnce)
{
    Run({"INSERT INTO T0108010 (CustomerID, CustCode, CustName, CreditValue) VALUES (1, 'C001', '华东商贸', 1000)",
         "UPDATE T0001002 SET CreditLimit = 1", "UPDATE T0010010 SET CTRCREDIT = 1"});
    AddSource(Delivery, 7);
    Run({"UPDATE T0810200 SET CustomerID = 1, DocTotal = 600 WHERE DocEntry = 7",
         "UPDATE T0810220 SET ItTotal = 500 WHERE DocEntry = 7 AND DocIt = 1",
         "UPDATE T0810220 SET ItTotal = 100 WHERE DocEntry = 7 AND DocIt = 2"});
    auto c = Session();
    const Outcome invoiced = Approve(*c, 50, {{1, "24", "PCS", 8102, 7, 1}, {1, "5", "PCS", 8102, 7, 2}}, 0,
                                     QStringLiteral("CustomerID = 1, DocTotal = 600, DocTotalFC = 600"), 300);
    ASSERT_EQ(invoiced.result, 0) << invoiced.errorText.toStdString();
    EXPECT_EQ(Head(50, "DocBalance").toDouble(), 600);
    const Outcome refused = Approve(*c, 51, {{2, "1", "PCS"}}, 0, QStringLiteral("CustomerID = 1, DocTotal = 600, DocTotalFC = 600"));
    EXPECT_EQ(refused.errorText, QStringLiteral("客户信用余额不足，无法继续进行此销售业务的处理。"));
    EXPECT_EQ(Head(51, "DocStatus"), QStringLiteral("CG"));
}

// An invoice is never cancelled: a header written "CA" by a crafted delta
// is refused.
TEST_P(SalInvoiceHooks, ACraftedCancelIsRefused)
{
    auto c = Session();
    ASSERT_EQ(Approve(*c, 60, {{2, "1", "PCS"}}, 0).result, 0);
    platform::ClientDataSet head;
    OpenOn(head, *c, QStringLiteral("QX_SALDocInvoice"), QStringLiteral("WHERE DocEntry = 60"));
    head.Edit();
    head.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("CA"));
    head.Post();
    QString refusal;
    try {
        head.ApplyUpdates(0);
    } catch (const std::exception& e) {
        refusal = QString::fromUtf8(e.what());
    }
    EXPECT_EQ(refusal, QStringLiteral("此类凭证不可以作废。"));
    EXPECT_EQ(Head(60, "DocStatus"), QStringLiteral("AC"));
}

INSTANTIATE_TEST_SUITE_P(Backends, SalInvoiceHooks, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
