// The approval of a sales credit note (8107) through the server's providers
// and document hooks on both backends: each line with a base reference
// lowers what its source still waits to have credited — the open quantity
// of returns, pre-invoices and customer stock issues, the returned
// quantity not yet credited (OReturnQty) of invoice lines taken as
// "销售账单" (InvoiceRetrunTag) — never below 0, an excess refused under
// quantity control; the flags follow; with ImmStocks and not PreInvoice
// the goods come back into stock; the approving save fixes the balance,
// which the customer's LoanBalance sums.

#include "server/routines/tests/RoutinesFixture.h"

using namespace tallytest;
using platform::remote::ServerConnection;

namespace {

constexpr int CreditNote = 8107;

struct CreditSource {
    int baseType;
    bool invoiceReturn;   // the note's line InvoiceRetrunTag
    const char* header;
    const char* lines;
    const char* open;
    const char* flag;
    const char* taken;
};

const CreditSource Sources[] = {
    {8104, false, "T0810400", "T0810420", "OpenQty", "UpdOpening", nullptr},
    {8103, false, "T0810300", "T0810320", "OpenQty", "UpdOpening", "LoanNoteQty"},
    {8103, true, "T0810300", "T0810320", "OReturnQty", "ReturnOpening", "LoanNoteQty"},
    {3522, false, "T0352200", "T0352220", "OpenQty", "UpdOpening", nullptr},
};
const CreditSource& ReturnedInvoice = Sources[2];

class SalCreditNoteHooks : public StockFixture {
protected:
    // Source `entry` of the kind, flag "N": line 1 of 24 pieces, line 2 of
    // 5, the kind's open quantity wholly open (an invoice line also keeps
    // its other open quantity at 0, so only the kind's moves).
    void AddSource(const CreditSource& k, int entry, int firstQty = 24)
    {
        Set().Execute(QStringLiteral("INSERT INTO %1 (DocEntry, ObjType, DocNum, DocStatus, FTCode, CustomerID, %2) "
                                     "VALUES (%3, %4, 'S%3', 'AC', '01', 1, 'N')")
                          .arg(QLatin1String(k.header), QLatin1String(k.flag))
                          .arg(entry)
                          .arg(k.baseType));
        const bool invoice = k.baseType == 8103;
        for (const auto& [it, qty] : {std::pair{1, firstQty}, std::pair{2, 5}})
            Set().Execute(QStringLiteral("INSERT INTO %1 (DocEntry, DocIt, ItNum, PartID, PartCode, UMCode, Qty, OpenQty%5) "
                                         "VALUES (%2, %3, %3, 1, 'A001', 'PCS', %4, %6%7)")
                              .arg(QLatin1String(k.lines))
                              .arg(entry)
                              .arg(it)
                              .arg(qty)
                              .arg(invoice ? QStringLiteral(", OReturnQty") : QString())
                              .arg(invoice && k.invoiceReturn ? 0 : qty)
                              .arg(invoice ? QStringLiteral(", %1").arg(k.invoiceReturn ? qty : 0) : QString()));
    }
    QString Line(const CreditSource& k, int entry, int it, const char* column)
    {
        return Stock(QLatin1String(column),
                     QStringLiteral("%1 WHERE DocEntry = %2 AND DocIt = %3").arg(QLatin1String(k.lines)).arg(entry).arg(it));
    }
    double Open(const CreditSource& k, int entry, int it) { return Line(k, entry, it, k.open).toDouble(); }
    QString Flag(const CreditSource& k, int entry)
    {
        return Stock(QLatin1String(k.flag), QStringLiteral("%1 WHERE DocEntry = %2").arg(QLatin1String(k.header)).arg(entry));
    }
    QString Head(int entry, const char* column)
    {
        return Stock(QLatin1String(column), QStringLiteral("T0810700 WHERE DocEntry = %1").arg(entry));
    }
    double OnHand() { return Stock("InvCurr", "T0101013 WHERE InvWHCode = 'W1'").toDouble(); }
    // A draft of the note with its lines, the header's fields as given,
    // then the approving save with the after-hook.
    Outcome Approve(ServerConnection& c, int entry, const std::vector<BillLine>& lines, int ctrQty, const QString& header = {})
    {
        const Outcome draft = SaveIssue(c, CreditNote, entry, "CG", lines, false, ctrQty);
        EXPECT_EQ(draft.result, 0);
        Set().Execute(QStringLiteral("UPDATE T0810700 SET CustomerID = 1 WHERE DocEntry = %1").arg(entry));
        if (!header.isEmpty())
            Set().Execute(QStringLiteral("UPDATE T0810700 SET %1 WHERE DocEntry = %2").arg(header).arg(entry));
        return SaveIssue(c, CreditNote, entry, "AC", lines, true, ctrQty);
    }
    static BillLine Credit(const CreditSource& k, int source, int it, const char* qty, const char* unit = "PCS")
    {
        return {1, qty, unit, k.baseType, source, it, k.invoiceReturn};
    }
};

// Every kind: a box (12 pieces) against line 1 lowers the kind's open
// quantity by 12, raises the credited quantity where the source keeps one
// and sets the flag "Y"; the rest of both lines sets "C". A second
// approving call changes nothing; without ImmStocks no stock moves; the
// note's lines start ("N").
TEST_P(SalCreditNoteHooks, ApprovalLowersEachKindsOpenQuantityAndFlag)
{
    auto c = Session();
    int entry = 100;
    for (const CreditSource& k : Sources) {
        SCOPED_TRACE(k.open);
        SCOPED_TRACE(k.baseType);
        const int source = entry;
        AddSource(k, source);
        const Outcome first = Approve(*c, ++entry, {Credit(k, source, 1, "1", "BOX")}, 1);
        ASSERT_EQ(first.result, 0) << first.errorText.toStdString();
        EXPECT_EQ(Stock("ItStatus", QStringLiteral("T0810720 WHERE DocEntry = %1").arg(entry)), QStringLiteral("N"));
        EXPECT_EQ(Open(k, source, 1), 12);
        EXPECT_EQ(Open(k, source, 2), 5);
        if (k.taken) {
            EXPECT_EQ(Line(k, source, 1, k.taken).toDouble(), 12);
        }
        EXPECT_EQ(Flag(k, source), QStringLiteral("Y"));
        EXPECT_EQ(SaveIssue(*c, CreditNote, entry, "AC", {}, true, 1).result, 0);
        EXPECT_EQ(Open(k, source, 1), 12);

        const Outcome rest = Approve(*c, ++entry, {Credit(k, source, 1, "12"), Credit(k, source, 2, "5")}, 1);
        ASSERT_EQ(rest.result, 0) << rest.errorText.toStdString();
        EXPECT_EQ(Open(k, source, 1), 0);
        EXPECT_EQ(Open(k, source, 2), 0);
        EXPECT_EQ(Flag(k, source), QStringLiteral("C"));
        EXPECT_EQ(OnHand(), 60);
        ++entry;
    }
}

// Crediting 4 of an invoice line's returned 10 leaves 6 (the invoice's
// OpenQty untouched) and ReturnOpening "Y". Under quantity control 7 more
// is refused, naming the line, and that note stays a draft; without it the
// line takes what is left, down to 0.
TEST_P(SalCreditNoteHooks, InvoiceReturnedQuantityIsCreditedOnce)
{
    AddSource(ReturnedInvoice, 7, 10);
    Set().Execute(QStringLiteral("UPDATE T0810320 SET OpenQty = 3 WHERE DocEntry = 7"));
    auto c = Session();
    ASSERT_EQ(Approve(*c, 20, {Credit(ReturnedInvoice, 7, 1, "4")}, 1).result, 0);
    EXPECT_EQ(Open(ReturnedInvoice, 7, 1), 6);
    EXPECT_EQ(Line(ReturnedInvoice, 7, 1, "OpenQty").toDouble(), 3);
    EXPECT_EQ(Flag(ReturnedInvoice, 7), QStringLiteral("Y"));

    const Outcome refused = Approve(*c, 21, {Credit(ReturnedInvoice, 7, 1, "7")}, 1);
    EXPECT_EQ(refused.result, -1);
    EXPECT_EQ(refused.errorText.toStdString(), "第1行存货“A001”贷项 7个，超过基础凭证“S7”第1行的未清数量 6个。");
    EXPECT_EQ(Head(21, "DocStatus"), QStringLiteral("CG"));
    EXPECT_EQ(Open(ReturnedInvoice, 7, 1), 6);

    ASSERT_EQ(Approve(*c, 22, {Credit(ReturnedInvoice, 7, 1, "7")}, 0).result, 0);
    EXPECT_EQ(Open(ReturnedInvoice, 7, 1), 0);
}

// Two notes crediting 6 and 6 of a returned 10 at once under quantity
// control: exactly one passes, and 4 are left.
TEST_P(SalCreditNoteHooks, TwoNotesAtOnceCannotBothCreditTheSameQuantity)
{
    AddSource(ReturnedInvoice, 7, 10);
    for (const int entry : {30, 31}) {
        auto c = Session();
        ASSERT_EQ(SaveIssue(*c, CreditNote, entry, "CG", {Credit(ReturnedInvoice, 7, 1, "6")}, false, 1).result, 0);
    }
    ExpectOneOfTwoPasses([&](ServerConnection& c, int slot) {
        return SaveIssue(c, CreditNote, 30 + slot, "AC", {}, true, 1);
    });
    EXPECT_EQ(Open(ReturnedInvoice, 7, 1), 4);
}

// With ImmStocks the credited goods come back into stock at the row's
// average price (one box and 6 pieces: 60 + 18); a note that withdraws an
// invoice issued again (PreInvoice) moves none.
TEST_P(SalCreditNoteHooks, ImmStocksBooksTheGoodsBackUnlessReissued)
{
    auto c = Session();
    ASSERT_EQ(Approve(*c, 40, {{1, "1", "BOX"}, {1, "6", "PCS"}}, 1, QStringLiteral("ImmStocks = 1")).result, 0);
    EXPECT_EQ(OnHand(), 78);
    EXPECT_EQ(Stock("InvAvgValue", "T0101013 WHERE InvWHCode = 'W1'").toDouble(), 780);
    EXPECT_EQ(Stock("COUNT(*)", "T0810700 WHERE DocEntry = 40 AND StockTag = 1"), QStringLiteral("1"));
    ASSERT_EQ(Approve(*c, 41, {{1, "6", "PCS"}}, 1, QStringLiteral("ImmStocks = 1, PreInvoice = 1")).result, 0);
    EXPECT_EQ(OnHand(), 78);
}

// The approving save fixes the balance: 1,000 at rate 2 with a refund of
// 300 leaves 700 (1,400 local), the refund booked, the invoice offset and
// open delivery amounts 0, FixDate the value date; a refund of the whole
// total leaves 0. The customer's LoanBalance sums the approved notes'
// balances; a later save leaves them alone.
TEST_P(SalCreditNoteHooks, ApprovalFixesTheBalanceTheCustomerSums)
{
    Run({"INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (1, 'C001', '华东商贸')"});
    auto c = Session();
    const Outcome approved =
        Approve(*c, 50, {{2, "1", "PCS"}}, 0,
                QStringLiteral("DocCur = 'USD', DocRate = 2, DocTotalFC = 1000, DocTotal = 2000, DocGatheringFC = 300, "
                               "DocGathering = 600, DocInvoice = 5, DocInvoiceFC = 5, OpenDlvBalance = 9, "
                               "DueDate = '2026-04-05'"));
    ASSERT_EQ(approved.result, 0) << approved.errorText.toStdString();
    EXPECT_EQ(Head(50, "DocBalanceFC").toDouble(), 700);
    EXPECT_EQ(Head(50, "DocBalance").toDouble(), 1400);
    EXPECT_EQ(Head(50, "AcctGatheringFC").toDouble(), 300);
    EXPECT_EQ(Head(50, "AcctGathering").toDouble(), 600);
    for (const char* zero : {"DocInvoice", "DocInvoiceFC", "OpenDlvBalance"})
        EXPECT_EQ(Head(50, zero).toDouble(), 0) << zero;
    EXPECT_TRUE(Head(50, "FixDate").startsWith(QStringLiteral("2026-04-05"))) << Head(50, "FixDate").toStdString();

    ASSERT_EQ(Approve(*c, 51, {{2, "1", "PCS"}}, 0,
                      QStringLiteral("DocTotalFC = 250, DocTotal = 250, DocGatheringFC = 250, DocGathering = 250"))
                  .result,
              0);
    EXPECT_EQ(Head(51, "DocBalanceFC").toDouble(), 0);
    EXPECT_EQ(Head(51, "AcctGatheringFC").toDouble(), 250);

    platform::ClientDataSet customer;
    OpenOn(customer, *c, QStringLiteral("QX_DMCustomer"), QStringLiteral("WHERE CustomerID = 1"));
    EXPECT_EQ(customer.FieldByName(QStringLiteral("LoanBalance")).AsString().toDouble(), 1400);

    Set().Execute(QStringLiteral("UPDATE T0810700 SET DocBalanceFC = 650 WHERE DocEntry = 50"));
    EXPECT_EQ(SaveIssue(*c, CreditNote, 50, "AC", {}, true, 0).result, 0);
    EXPECT_EQ(Head(50, "DocBalanceFC").toDouble(), 650);
}

// A credit note is never cancelled nor restored: a header written "CA" by a
// crafted delta is refused.
TEST_P(SalCreditNoteHooks, ACraftedCancelIsRefused)
{
    auto c = Session();
    ASSERT_EQ(Approve(*c, 60, {{2, "1", "PCS"}}, 0).result, 0);
    platform::ClientDataSet head;
    OpenOn(head, *c, QStringLiteral("QX_SALDocLoanNote"), QStringLiteral("WHERE DocEntry = 60"));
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

INSTANTIATE_TEST_SUITE_P(Backends, SalCreditNoteHooks, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
