// The approval of a sales return (8104) through the server's providers and
// document hooks on both backends: each line with a base reference lowers
// its source line's returnable quantity (invoice OReturnQty, other kinds
// OpenQty) in the source line's unit, the source header's flag follows;
// quantity control refuses a line over what is left, naming it, and stores
// nothing; without it the quantity stops at 0; drafts, copied lines and a
// second approval touch nothing; stock comes in only with ImmStocks.

#include "server/routines/tests/SourceLinesFixture.h"

using namespace tallytest;
using platform::remote::ServerConnection;

namespace {

using Kind = WriteBackKind;

const Kind Kinds[] = {
    {8104, 8103, false, "T0810300", "T0810320", "OReturnQty", "ReturnOpening"},
    {8104, 8102, false, "T0810200", "T0810220", "OpenQty", "UpdOpening"},
    {8104, 8107, false, "T0810700", "T0810720", "OpenQty", "UpdOpening"},
    {8104, 8106, false, "T0810600", "T0810620", "OpenQty", "UpdOpening"},
    {8104, 3513, false, "T0351300", "T0351320", "OpenQty", "UpdOpening"},
};
const Kind& Invoice = Kinds[0];

constexpr int Return = 8104;

class SalReturnHooks : public SourceLinesFixture {
protected:
    double OnHand() { return Stock("InvCurr", "T0101013 WHERE InvWHCode = 'W1'").toDouble(); }
    int Returns() { return Stock("COUNT(*)", "T0810400").toInt(); }
    // A draft of the return with its lines, then ImmStocks as given, then
    // the approving save with the after-hook.
    Outcome Approve(ServerConnection& c, int entry, const std::vector<BillLine>& lines, int ctrQty, bool immStocks = false)
    {
        const Outcome draft = SaveIssue(c, Return, entry, "CG", lines, false, ctrQty);
        EXPECT_EQ(draft.result, 0);
        Set().Execute(QStringLiteral("UPDATE T0810400 SET ImmStocks = %1 WHERE DocEntry = %2").arg(immStocks ? 1 : 0).arg(entry));
        return SaveIssue(c, Return, entry, "AC", lines, true, ctrQty);
    }
};

// Every kind: a box (12 pieces) returned against line 1 lowers what the
// picker offers by 12 and sets the flag "Y"; the rest of both lines sets
// "C". Without ImmStocks no stock moves; a second approval call on the
// same return changes nothing.
TEST_P(SalReturnHooks, ApprovalLowersEachKindsReturnableQuantityAndFlag)
{
    auto c = Session();
    int entry = 100;
    for (const Kind& k : Kinds) {
        SCOPED_TRACE(k.baseType);
        const int source = entry;
        AddSource(k, source);
        const Outcome first = Approve(*c, ++entry, {{1, "1", "BOX", k.baseType, source, 1}}, 0);
        ASSERT_EQ(first.result, 0) << first.errorText.toStdString();
        EXPECT_EQ(Open(k, source, 1), 12);
        EXPECT_EQ(Open(k, source, 2), 5);
        EXPECT_EQ(Flag(k, source), QStringLiteral("Y"));
        EXPECT_EQ(SaveIssue(*c, Return, entry, "AC", {}, true, 0).result, 0);
        EXPECT_EQ(Open(k, source, 1), 12);

        const Outcome rest = Approve(*c, ++entry, {{1, "12", "PCS", k.baseType, source, 1}, {1, "5", "PCS", k.baseType, source, 2}}, 0);
        ASSERT_EQ(rest.result, 0) << rest.errorText.toStdString();
        EXPECT_EQ(Open(k, source, 1), 0);
        EXPECT_EQ(Open(k, source, 2), 0);
        EXPECT_EQ(Flag(k, source), QStringLiteral("C"));
        EXPECT_EQ(OnHand(), 60);
        ++entry;
    }
}

// An invoice line with 10 returnable: 4 leave 6; 7 more under quantity
// control refuse naming the line and store nothing of that return; without
// control the 7 take the 6 left and stop at 0.
TEST_P(SalReturnHooks, QuantityControlRefusesAReturnOverWhatIsLeft)
{
    AddSource(Invoice, 7, 10);
    auto c = Session();
    ASSERT_EQ(Approve(*c, 20, {{1, "4", "PCS", 8103, 7, 2}}, 1).result, 0);
    EXPECT_EQ(Open(Invoice, 7, 2), 6);

    const Outcome refused = SaveIssue(*c, Return, 21, "AC", {{1, "1", "PCS", 8103, 7, 1}, {1, "7", "PCS", 8103, 7, 2}}, true, 1);
    EXPECT_EQ(refused.result, -1);
    EXPECT_EQ(refused.errorText.toStdString(), "第2行存货“A001”退货 7个，超过基础凭证“S7”第2行的未清数量 6个。");
    EXPECT_EQ(Returns(), 1);
    EXPECT_EQ(Open(Invoice, 7, 1), 24);
    EXPECT_EQ(Open(Invoice, 7, 2), 6);
    EXPECT_EQ(Flag(Invoice, 7), QStringLiteral("Y"));

    ASSERT_EQ(Approve(*c, 22, {{1, "7", "PCS", 8103, 7, 2}}, 0).result, 0);
    EXPECT_EQ(Open(Invoice, 7, 2), 0);
}

// Drafts saved with the hooks and copied lines (no base reference) touch
// no source; a reference to a kind a return does not take from refuses.
TEST_P(SalReturnHooks, DraftsAndCopiedLinesTouchNothing)
{
    AddSource(Invoice, 7);
    auto c = Session();
    ASSERT_EQ(SaveIssue(*c, Return, 30, "CG", {{1, "3", "PCS", 8103, 7, 1}}, true, 1).result, 0);
    EXPECT_EQ(Open(Invoice, 7, 1), 24);
    ASSERT_EQ(Approve(*c, 31, {{1, "3", "PCS"}, {1, "4", "PCS", 8103}}, 1).result, 0);
    EXPECT_EQ(Open(Invoice, 7, 1), 24);
    EXPECT_EQ(Flag(Invoice, 7), QStringLiteral("N"));

    const Outcome refused = Approve(*c, 32, {{1, "1", "PCS", 3304, 7, 1}}, 0);
    EXPECT_EQ(refused.errorText.toStdString(), "第1行存货“A001”的基础凭证类别 3304 不是此退货单的源凭证，不能退货。");
}

// With ImmStocks the approval books the lines in at the row's average
// price (warehouse in pieces, plant in boxes); a service moves nothing.
TEST_P(SalReturnHooks, ImmStocksBooksTheLinesIn)
{
    auto c = Session();
    ASSERT_EQ(Approve(*c, 40, {{1, "1", "BOX"}, {1, "6", "PCS"}, {2, "3", "PCS"}}, 0, true).result, 0);
    EXPECT_EQ(OnHand(), 78);
    EXPECT_EQ(Stock("InvAvgValue", "T0101013 WHERE InvWHCode = 'W1'").toDouble(), 780);
    EXPECT_EQ(Stock("FTCurr", "T0101015 WHERE FTFTCode = '01'").toDouble(), 6.5);
    EXPECT_EQ(Stock("FTUsable", "T0101015 WHERE FTFTCode = '01'").toDouble(), 6.5);
    EXPECT_EQ(Stock("COUNT(*)", "T0101013 WHERE InvPartID = 2"), QStringLiteral("0"));
    EXPECT_EQ(Stock("COUNT(*)", "T0810400 WHERE DocEntry = 40 AND StockTag = 1"), QStringLiteral("1"));
}

// Two sessions approve returns of 6 against an invoice line with 10
// returnable under quantity control at once: one is refused, 4 are left.
TEST_P(SalReturnHooks, TwoApprovalsOverWhatIsLeftCannotBothPass)
{
    AddSource(Invoice, 7, 10);
    ExpectOneOfTwoPasses([](ServerConnection& c, int slot) {
        return SaveIssue(c, Return, 70 + slot, "AC", {{1, "6", "PCS", 8103, 7, 2}}, true, 1);
    });
    EXPECT_EQ(Open(Invoice, 7, 2), 4);
    EXPECT_EQ(Returns(), 1);
}

// The five source kinds' line lists give the return's pickers their
// columns and take their conditions: an invoice's lines while OReturnQty
// is not 0, the others' while OpenQty is not 0 and ItStatus is not "A".
TEST_P(SalReturnHooks, SourceListsGiveTheReturnPickersColumns)
{
    const char* const lists[] = {"QX_SALDocInvoiceList", "QX_SALDocDeliveryList", "QX_SALDocLoanNoteList",
                                 "QX_SALDocBlanketList", "QX_INVDocCustIntoList"};
    const QString priced = QStringLiteral("RowID, PartID, Qty, OpenQty, OReturnQty, OReturnSumFC, OpenSumFC, ItTotalFC, PostPrice, "
                                          "CreditAcctID, DebitAcctID, Price, ItCur, DeciDigit, FormatStr, FreeTxt, ItStatus, "
                                          "CustomerID, DocCustName, DocNum, DocStatus");
    const QString receipt = QStringLiteral("RowID, PartID, Qty, OpenQty, PostPrice, CreditAcctID, DebitAcctID, FreeTxt, ItStatus, "
                                           "CustomerID, DocCustName, DocNum, DocStatus");
    auto c = Session();
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(lists[k]);
        AddSource(Kinds[k], 7 + k);
        Set().Execute(QStringLiteral("UPDATE %1 SET %2 = 0 WHERE DocEntry = %3 AND DocIt = 1")
                          .arg(QLatin1String(Kinds[k].lines), QLatin1String(Kinds[k].open))
                          .arg(7 + k));
        Set().Execute(QStringLiteral("UPDATE %1 SET ItStatus = 'A' WHERE DocEntry = %2 AND DocIt = 2")
                          .arg(QLatin1String(Kinds[k].lines))
                          .arg(7 + k));
        platform::ClientDataSet rows;
        const QString condition = k == 0 ? QStringLiteral(" AND (OReturnQty <> 0)") : QStringLiteral(" AND OpenQty <> 0 AND ItStatus <> 'A'");
        OpenOn(rows, *c, QLatin1String(lists[k]),
               QStringLiteral("WHERE  DocEntry IN (%1) %2 ORDER BY DocEntry, ItNum, DocIt").arg(7 + k).arg(condition));
        EXPECT_EQ(Missing(rows, k == 4 ? receipt : priced).toStdString(), "");
        EXPECT_EQ(rows.RecordCount(), k == 0 ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SalReturnHooks, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
