// The stock receipts (3511 other, 3512 from a supplier, 3513 from a
// customer) through the server's own providers and document hooks on a
// logged-in session of the in-process server, on both backends: the
// approving save books the converted quantities in once at the line
// amount (0 on a zero-cost receipt), the partner receipts lower the open
// quantity their pickers read of each kind of source, an over-take
// refuses and stores nothing, copies touch no source, and of two
// approvals taking the last open quantity of one source line only one
// passes.

#include "server/routines/tests/RoutinesFixture.h"

using namespace tallytest;
using platform::remote::ServerConnection;

namespace {

class StockReceipt : public StockFixture {
protected:
    // Saves receipt `docEntry` as a draft, gives its lines their amounts
    // (ItTotal) and the header its FreeTag, then approves it with the
    // hooks.
    Outcome Approve(ServerConnection& c, int objectType, int docEntry, const std::vector<BillLine>& lines,
                    const std::vector<const char*>& amounts, bool freeTag = false)
    {
        const Outcome draft = SaveIssue(c, objectType, docEntry, "CG", lines, false, 0);
        if (draft.result != 0)
            return draft;
        const char* header = objectType == 3511 ? "T0351100" : objectType == 3512 ? "T0351200" : "T0351300";
        const char* table = objectType == 3511 ? "T0351120" : objectType == 3512 ? "T0351220" : "T0351320";
        for (size_t i = 0; i < amounts.size(); ++i)
            Set().Execute(QStringLiteral("UPDATE %1 SET ItTotal = %2 WHERE DocEntry = %3 AND DocIt = %4")
                              .arg(QLatin1String(table), QLatin1String(amounts[i]))
                              .arg(docEntry)
                              .arg(i + 1));
        if (freeTag)
            Set().Execute(QStringLiteral("UPDATE %1 SET FreeTag = 1 WHERE DocEntry = %2").arg(QLatin1String(header)).arg(docEntry));
        return SaveIssue(c, objectType, docEntry, "AC", lines, true, 0);
    }
    double W1(const char* column) { return Stock(column, "T0101013 WHERE InvWHCode = 'W1'").toDouble(); }
    double Plant(const char* column) { return Stock(column, "T0101015").toDouble(); }
};

// Every receipt kind: a draft moves nothing; the approval books 1 box and
// 6 pieces (18 pieces, 1.5 boxes) into W1 and the plant at the line
// amounts (300 + 60), which moves the average price to value / quantity;
// a service line moves nothing; a second approving run changes nothing.
TEST_P(StockReceipt, ApprovalBooksConvertedQuantitiesAtTheLineAmountOnce)
{
    auto c = Session();
    int entry = 10;
    for (const int type : {3511, 3512, 3513}) {
        SCOPED_TRACE(type);
        const double inv = W1("InvCurr"), value = W1("InvAvgValue"), ft = Plant("FTCurr"), ftValue = Plant("FTAvgValue");
        const std::vector<BillLine> lines{{1, "1", "BOX"}, {1, "6", "PCS"}, {2, "4", "PCS"}};
        EXPECT_EQ(SaveIssue(*c, type, ++entry, "CG", lines, true, 0).result, 0);
        EXPECT_EQ(W1("InvCurr"), inv);

        const Outcome approved = Approve(*c, type, ++entry, lines, {"300", "60", "40"});
        ASSERT_EQ(approved.result, 0) << approved.errorText.toStdString();
        EXPECT_EQ(W1("InvCurr"), inv + 18);
        EXPECT_EQ(W1("InvAvgValue"), value + 360);
        EXPECT_NEAR(W1("InvAvgPrice"), (value + 360) / (inv + 18), 1e-6);
        EXPECT_EQ(Plant("FTCurr"), ft + 1.5);
        EXPECT_EQ(Plant("FTUsable"), ft + 1.5);
        EXPECT_EQ(Plant("FTAvgValue"), ftValue + 360);
        EXPECT_TRUE(Stock("InvInDate", "T0101013 WHERE InvWHCode = 'W1'").startsWith(QLatin1String("2026-03-05")));
        EXPECT_EQ(Stock("COUNT(*)", "T0101013 WHERE InvPartID = 2"), QStringLiteral("0"));
        // The partner receipts' approval starts their lines (行状态 未执行);
        // the draft's lines stay drafts.
        if (type != 3511) {
            const char* table = type == 3512 ? "T0351220" : "T0351320";
            const auto started = [&](int docEntry) {
                return Stock(QStringLiteral("COUNT(*)"), QStringLiteral("%1 WHERE DocEntry = %2 AND ItStatus = 'N'")
                                                             .arg(QLatin1String(table))
                                                             .arg(docEntry));
            };
            EXPECT_EQ(started(entry), QStringLiteral("3"));
            EXPECT_EQ(started(entry - 1), QStringLiteral("0"));
        }

        EXPECT_EQ(SaveIssue(*c, type, entry, "AC", lines, true, 0).result, 0);
        EXPECT_EQ(W1("InvCurr"), inv + 18);
    }
}

// A zero-cost other receipt books the quantity at value 0: the average
// price falls with the added units.
TEST_P(StockReceipt, AZeroCostReceiptBooksTheQuantityAtValueZero)
{
    auto c = Session();
    const Outcome approved = Approve(*c, 3511, 20, {{1, "40", "PCS"}}, {"400"}, true);
    ASSERT_EQ(approved.result, 0) << approved.errorText.toStdString();
    EXPECT_EQ(W1("InvCurr"), 100);
    EXPECT_EQ(W1("InvAvgValue"), 600);
    EXPECT_EQ(W1("InvAvgPrice"), 6);
}

// A kind of source of the partner receipts: the receipt that takes from
// it, the source's type, tables, the open quantity that moves (OpenOut
// rises) and the header flag.
struct SourceKind {
    int receiptType;
    int baseType;
    bool preInvoice;
    const char* header;
    const char* lines;
    const char* open;
    const char* flag;
};

const SourceKind Kinds[] = {
    {3512, 3302, false, "T0330200", "T0330220", "OpenWH", "WHOpening"},
    {3512, 3303, false, "T0330300", "T0330320", "OpenWH", "WHOpening"},
    {3512, 3303, true, "T0330300", "T0330320", "OpenQty", "UpdOpening"},
    {3512, 3301, false, "T0330100", "T0330120", "OpenQty", "DlvStatus"},
    {3512, 3523, false, "T0352300", "T0352320", "OpenQty", "UpdOpening"},
    {3513, 8107, false, "T0810700", "T0810720", "OpenWH", "WHOpening"},
    {3513, 8107, true, "T0810700", "T0810720", "OpenOut", "UpdOpening"},
    {3513, 8103, false, "T0810300", "T0810320", "OReturnQty", "ReturnOpening"},
    {3513, 3522, false, "T0352200", "T0352220", "OpenQty", "UpdOpening"},
};

class ReceiptWriteBack : public StockReceipt {
protected:
    // Source `docEntry` of the kind, flag "N", line 1 of 24 pieces and line
    // 2 of 5, wholly open (OpenOut 0).
    void AddSource(const SourceKind& k, int docEntry)
    {
        Set().Execute(QStringLiteral("INSERT INTO %1 (DocEntry, ObjType, DocNum, DocStatus, FTCode, %4, %5) "
                                     "VALUES (%2, %3, 'S%2', 'AC', '01', 'N', 1)")
                          .arg(QLatin1String(k.header))
                          .arg(docEntry)
                          .arg(k.baseType)
                          .arg(QLatin1String(k.flag), k.receiptType == 3512 ? QStringLiteral("SupplierID")
                                                                            : QStringLiteral("CustomerID")));
        const QLatin1String open(k.open);
        const bool own = open != QLatin1String("OpenQty") && open != QLatin1String("OpenOut");
        for (const auto& [it, qty] : {std::pair{1, 24}, std::pair{2, 5}})
            Set().Execute(QStringLiteral("INSERT INTO %1 (DocEntry, DocIt, ItNum, PartID, PartCode, UMCode, Qty, OpenQty%5) "
                                         "VALUES (%2, %3, %3, 1, 'A001', 'PCS', %4, %4%6)")
                              .arg(QLatin1String(k.lines))
                              .arg(docEntry)
                              .arg(it)
                              .arg(qty)
                              .arg(own ? QStringLiteral(", ") + open : QString(),
                                   own ? QStringLiteral(", %1").arg(qty) : QString()));
    }
    double Open(const SourceKind& k, int docEntry, int it)
    {
        return Stock(QLatin1String(k.open), QStringLiteral("%1 WHERE DocEntry = %2 AND DocIt = %3")
                                                .arg(QLatin1String(k.lines))
                                                .arg(docEntry)
                                                .arg(it))
            .toDouble();
    }
    QString Flag(const SourceKind& k, int docEntry)
    {
        return Stock(QLatin1String(k.flag), QStringLiteral("%1 WHERE DocEntry = %2").arg(QLatin1String(k.header)).arg(docEntry));
    }
};

// Every kind: a box received from line 1 moves its open quantity by 12
// pieces (OpenOut up, the others down) and sets the flag "Y"; receiving the
// rest of both lines sets "C"; the 29 pieces go into W1.
TEST_P(ReceiptWriteBack, ApprovalMovesTheKindsOpenQuantityAndFlag)
{
    auto c = Session();
    int entry = 100;
    for (const SourceKind& k : Kinds) {
        SCOPED_TRACE(QStringLiteral("%1 from %2%3").arg(k.receiptType).arg(k.baseType).arg(k.preInvoice ? " pre" : "").toStdString());
        const int source = entry;
        AddSource(k, source);
        const bool grows = QLatin1String(k.open) == QLatin1String("OpenOut");
        const double stock = W1("InvCurr");
        const Outcome first =
            SaveIssue(*c, k.receiptType, ++entry, "AC", {{1, "1", "BOX", k.baseType, source, 1, k.preInvoice}}, true, 0);
        ASSERT_EQ(first.result, 0) << first.errorText.toStdString();
        EXPECT_EQ(Open(k, source, 1), 12);
        EXPECT_EQ(Flag(k, source), QStringLiteral("Y"));

        const Outcome rest = SaveIssue(*c, k.receiptType, ++entry, "AC",
                                       {{1, "12", "PCS", k.baseType, source, 1, k.preInvoice},
                                        {1, "5", "PCS", k.baseType, source, 2, k.preInvoice}},
                                       true, 0);
        ASSERT_EQ(rest.result, 0) << rest.errorText.toStdString();
        EXPECT_EQ(Open(k, source, 1), grows ? 24 : 0);
        EXPECT_EQ(Open(k, source, 2), grows ? 5 : 0);
        EXPECT_EQ(Flag(k, source), QStringLiteral("C"));
        EXPECT_EQ(W1("InvCurr"), stock + 29);
        ++entry;
    }
}

// An over-take refuses naming the line and stores nothing (receipt, source
// and stock as they were), also without quantity control; a copied line
// (no base reference) books stock and touches no source.
TEST_P(ReceiptWriteBack, AnOverTakeRefusesAndACopyTouchesNothing)
{
    const SourceKind& receipt = Kinds[0];
    AddSource(receipt, 7);
    auto c = Session();
    const Outcome refused = SaveIssue(*c, 3512, 50, "AC", {{1, "12", "PCS", 3302, 7, 1}, {1, "6", "PCS", 3302, 7, 2}}, true, 0);
    EXPECT_EQ(refused.result, -1);
    EXPECT_EQ(refused.errorText.toStdString(), "第2行存货“A001”入仓 6个，超过基础凭证“S7”第2行的未清数量 5个。");
    EXPECT_EQ(Stock("COUNT(*)", "T0351200"), QStringLiteral("0"));
    EXPECT_EQ(Open(receipt, 7, 1), 24);
    EXPECT_EQ(Flag(receipt, 7), QStringLiteral("N"));
    EXPECT_EQ(W1("InvCurr"), 60);

    const Outcome copied = SaveIssue(*c, 3512, 51, "AC", {{1, "3", "PCS"}, {1, "4", "PCS", 3302}}, true, 0);
    ASSERT_EQ(copied.result, 0) << copied.errorText.toStdString();
    EXPECT_EQ(Open(receipt, 7, 1), 24);
    EXPECT_EQ(Open(receipt, 7, 2), 5);
    EXPECT_EQ(W1("InvCurr"), 67);
}

// Two sessions receiving the last 5 pieces still to go into stock of one
// purchase receipt line at once: one passes, the line ends at 0.
TEST_P(ReceiptWriteBack, TwoApprovalsOfTheLastOpenQuantityCannotBothPass)
{
    const SourceKind& receipt = Kinds[0];
    AddSource(receipt, 7);
    ExpectOneOfTwoPasses([](ServerConnection& c, int slot) {
        return SaveIssue(c, 3512, 70 + slot, "AC", {{1, "5", "PCS", 3302, 7, 2}}, true, 0);
    });
    EXPECT_EQ(Open(receipt, 7, 2), 0);
    EXPECT_EQ(Stock("COUNT(*)", "T0351200 WHERE StockTag = 1"), QStringLiteral("1"));
    EXPECT_EQ(W1("InvCurr"), 65);
}

INSTANTIATE_TEST_SUITE_P(Backends, StockReceipt, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });
INSTANTIATE_TEST_SUITE_P(Backends, ReceiptWriteBack, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
