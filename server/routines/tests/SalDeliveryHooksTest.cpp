// The approval of a sales delivery (8102) through the server's providers
// and document hooks on both backends: each line with a base reference
// lowers its source line's open quantity in the source line's unit and
// raises the delivered quantity the source keeps; the lines of one
// delivery are summed per source line first; the source header's flag
// (an order's DlvStatus and line states) follows; quantity control refuses
// an excess, naming the line, and stores nothing; two sessions cannot both
// take the last of a line; stock leaves only with ImmStocks. The
// consignment delivery (8106) is the same engine on its own tables and
// source kinds.

#include "server/routines/tests/SourceLinesFixture.h"

using namespace tallytest;
using platform::remote::ServerConnection;

namespace {

constexpr int Delivery = 8102;
constexpr int Consignment = 8106;
constexpr int Opening = 8112;

// A source kind of the delivery: type, tables, whether it keeps line
// states, its flag and its delivered quantity (none for stock issues).
struct DeliverySource {
    int baseType;
    const char* header;
    const char* lines;
    const char* flag;
    const char* taken;
};

const DeliverySource Sources[] = {
    {8101, "T0810100", "T0810120", "DlvStatus", "DeliveryQty"},
    {8103, "T0810300", "T0810320", "UpdOpening", "DeliveryQty"},
    {8104, "T0810400", "T0810420", "UpdOpening", "DeliveryQty"},
    {3522, "T0352200", "T0352220", "UpdOpening", nullptr},
};
const DeliverySource& Order = Sources[0];
const DeliverySource& PreInvoice = Sources[1];
const DeliverySource& Issue = Sources[3];

class SalDeliveryHooks : public StockFixture {
protected:
    // Source `entry` of the kind, flag "N": line 1 of 24 pieces, line 2 of
    // `second`, wholly open.
    void AddSource(const DeliverySource& k, int entry, int second = 5)
    {
        Set().Execute(QStringLiteral("INSERT INTO %1 (DocEntry, ObjType, DocNum, DocStatus, FTCode, %2) "
                                     "VALUES (%3, %4, 'S%3', 'AC', '01', 'N')")
                          .arg(QLatin1String(k.header), QLatin1String(k.flag))
                          .arg(entry)
                          .arg(k.baseType));
        for (const auto& [it, qty] : {std::pair{1, 24}, std::pair{2, second}})
            Set().Execute(QStringLiteral("INSERT INTO %1 (DocEntry, DocIt, ItNum, PartID, PartCode, UMCode, Qty, OpenQty, ItStatus) "
                                         "VALUES (%2, %3, %3, 1, 'A001', 'PCS', %4, %4, 'N')")
                              .arg(QLatin1String(k.lines))
                              .arg(entry)
                              .arg(it)
                              .arg(qty));
    }
    QString Line(const DeliverySource& k, int entry, int it, const char* column)
    {
        return Stock(QLatin1String(column),
                     QStringLiteral("%1 WHERE DocEntry = %2 AND DocIt = %3").arg(QLatin1String(k.lines)).arg(entry).arg(it));
    }
    double Open(const DeliverySource& k, int entry, int it) { return Line(k, entry, it, "OpenQty").toDouble(); }
    QString Flag(const DeliverySource& k, int entry)
    {
        return Stock(QLatin1String(k.flag), QStringLiteral("%1 WHERE DocEntry = %2").arg(QLatin1String(k.header)).arg(entry));
    }
    double OnHand() { return Stock("InvCurr", "T0101013 WHERE InvWHCode = 'W1'").toDouble(); }
    int Deliveries() { return Stock("COUNT(*)", "T0810200").toInt(); }
    // A draft of the delivery with its lines, ImmStocks as given, then the
    // approving save with the after-hook.
    Outcome Approve(ServerConnection& c, int entry, const std::vector<BillLine>& lines, int ctrQty, bool immStocks = false,
                    int type = Delivery)
    {
        const Outcome draft = SaveIssue(c, type, entry, "CG", lines, false, ctrQty);
        EXPECT_EQ(draft.result, 0);
        Set().Execute(QStringLiteral("UPDATE %1 SET ImmStocks = %2, NetTotal = 500, DocTotal = 565 WHERE DocEntry = %3")
                          .arg(type == Consignment ? QStringLiteral("T0810600") : QStringLiteral("T0810200"))
                          .arg(immStocks ? 1 : 0)
                          .arg(entry));
        return SaveIssue(c, type, entry, "AC", lines, true, ctrQty);
    }
};

// Every kind: a box (12 pieces) against line 1 lowers its open quantity by
// 12, raises the delivered quantity where the source keeps one and sets
// the flag "Y"; the rest of both lines sets "C". A second approval call
// changes nothing; without ImmStocks no stock moves.
TEST_P(SalDeliveryHooks, ApprovalLowersEachKindsOpenQuantityAndFlag)
{
    auto c = Session();
    int entry = 100;
    for (const DeliverySource& k : Sources) {
        SCOPED_TRACE(k.baseType);
        const int source = entry;
        AddSource(k, source);
        const Outcome first = Approve(*c, ++entry, {{1, "1", "BOX", k.baseType, source, 1}}, 1);
        ASSERT_EQ(first.result, 0) << first.errorText.toStdString();
        // The approval starts the delivery's lines and sets its open amount.
        EXPECT_EQ(Stock("ItStatus", QStringLiteral("T0810220 WHERE DocEntry = %1").arg(entry)), QStringLiteral("N"));
        EXPECT_EQ(Stock("OpenDlvBalance", QStringLiteral("T0810200 WHERE DocEntry = %1").arg(entry)).toDouble(), 565);
        EXPECT_EQ(Open(k, source, 1), 12);
        EXPECT_EQ(Open(k, source, 2), 5);
        if (k.taken) {
            EXPECT_EQ(Line(k, source, 1, k.taken).toDouble(), 12);
        }
        EXPECT_EQ(Flag(k, source), QStringLiteral("Y"));
        EXPECT_EQ(SaveIssue(*c, Delivery, entry, "AC", {}, true, 1).result, 0);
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

// An order line of 10: 6 delivered leave 4 open, the line "Y" naming the
// delivery, the order "Y"; 4 more close the line ("C"); with line 1 also
// delivered the order is "C". One more under quantity control is refused
// naming the line, and nothing of that delivery is stored; without
// control it stops at 0.
TEST_P(SalDeliveryHooks, OrderLinesFollowTheirDeliveries)
{
    AddSource(Order, 7, 10);
    auto c = Session();
    ASSERT_EQ(Approve(*c, 20, {{1, "6", "PCS", 8101, 7, 2}}, 1).result, 0);
    EXPECT_EQ(Open(Order, 7, 2), 4);
    EXPECT_EQ(Line(Order, 7, 2, "DeliveryQty").toDouble(), 6);
    EXPECT_EQ(Line(Order, 7, 2, "ItStatus"), QStringLiteral("Y"));
    EXPECT_EQ(Line(Order, 7, 2, "TargetType"), QStringLiteral("8102"));
    EXPECT_EQ(Line(Order, 7, 2, "TargetRef"), QStringLiteral("OI20-1"));
    EXPECT_EQ(Flag(Order, 7), QStringLiteral("Y"));

    ASSERT_EQ(Approve(*c, 21, {{1, "24", "PCS", 8101, 7, 1}, {1, "4", "PCS", 8101, 7, 2}}, 1).result, 0);
    EXPECT_EQ(Line(Order, 7, 2, "ItStatus"), QStringLiteral("C"));
    EXPECT_EQ(Line(Order, 7, 2, "DeliveryQty").toDouble(), 10);
    EXPECT_EQ(Flag(Order, 7), QStringLiteral("C"));

    const Outcome refused = Approve(*c, 22, {{1, "1", "PCS", 8101, 7, 2}}, 1);
    EXPECT_EQ(refused.result, -1);
    EXPECT_EQ(refused.errorText.toStdString(), "第1行存货“A001”发货 1个，超过基础凭证“S7”第2行的未清数量 0个。");
    EXPECT_EQ(Stock("DocStatus", "T0810200 WHERE DocEntry = 22"), QStringLiteral("CG"));
    EXPECT_EQ(Line(Order, 7, 2, "DeliveryQty").toDouble(), 10);

    ASSERT_EQ(Approve(*c, 23, {{1, "1", "PCS", 8101, 7, 2}}, 0).result, 0);
    EXPECT_EQ(Open(Order, 7, 2), 0);
}

// Two lines of one delivery taking from one order line are summed first:
// 3 + 3 pieces against 5 open are refused together under quantity control
// (each alone would pass), and 2 + 3 take the line once, to 0.
TEST_P(SalDeliveryHooks, LinesOfOneSourceLineAreSummedFirst)
{
    AddSource(Order, 7, 5);
    auto c = Session();
    const Outcome refused = Approve(*c, 30, {{1, "3", "PCS", 8101, 7, 2}, {1, "3", "PCS", 8101, 7, 2}}, 1);
    EXPECT_EQ(refused.errorText.toStdString(), "第1行存货“A001”发货 6个，超过基础凭证“S7”第2行的未清数量 5个。");
    EXPECT_EQ(Open(Order, 7, 2), 5);
    ASSERT_EQ(Approve(*c, 31, {{1, "2", "PCS", 8101, 7, 2}, {1, "3", "PCS", 8101, 7, 2}}, 1).result, 0);
    EXPECT_EQ(Open(Order, 7, 2), 0);
    EXPECT_EQ(Line(Order, 7, 2, "DeliveryQty").toDouble(), 5);
}

// Two sessions approve deliveries of 6 against an order line with 10 open
// under quantity control at once: one is refused, 4 are left.
TEST_P(SalDeliveryHooks, TwoApprovalsOverWhatIsOpenCannotBothPass)
{
    AddSource(Order, 7, 10);
    ExpectOneOfTwoPasses([](ServerConnection& c, int slot) {
        return SaveIssue(c, Delivery, 70 + slot, "AC", {{1, "6", "PCS", 8101, 7, 2}}, true, 1);
    });
    EXPECT_EQ(Open(Order, 7, 2), 4);
    EXPECT_EQ(Line(Order, 7, 2, "DeliveryQty").toDouble(), 6);
}

// The opening open delivery (8112, in the delivery's tables) has ImmStocks
// on and still moves no stock: its approval sets OpenDlvBalance to the net
// total (500) once and starts its lines. The delivery's hook run on an
// opening delivery's entry marks nothing; a line naming a source is
// refused, naming the document.
TEST_P(SalDeliveryHooks, OpeningDeliveryMovesNoStockAndIsMarkedOnce)
{
    AddSource(Order, 7);
    auto c = Session();
    const double onHand = OnHand();
    ASSERT_EQ(Approve(*c, 50, {{1, "6", "PCS"}}, 1, true, Opening).result, 0);
    EXPECT_EQ(OnHand(), onHand);
    EXPECT_EQ(Stock("OpenDlvBalance", "T0810200 WHERE DocEntry = 50").toDouble(), 500);
    EXPECT_EQ(Stock("ItStatus", "T0810220 WHERE DocEntry = 50"), QStringLiteral("N"));
    Set().Execute(QStringLiteral("UPDATE T0810200 SET OpenDlvBalance = 200 WHERE DocEntry = 50"));
    EXPECT_EQ(SaveIssue(*c, Opening, 50, "AC", {}, true, 1).result, 0);
    EXPECT_EQ(Stock("OpenDlvBalance", "T0810200 WHERE DocEntry = 50").toDouble(), 200);

    ASSERT_EQ(SaveIssue(*c, Opening, 51, "AC", {{1, "6", "PCS"}}, false, 1).result, 0);
    Set().Execute(QStringLiteral("UPDATE T0810200 SET ImmStocks = 1 WHERE DocEntry = 51"));
    EXPECT_EQ(SaveIssue(*c, Delivery, 51, "AC", {}, true, 1).result, 0);
    EXPECT_EQ(Stock("COUNT(*)", "T0810200 WHERE DocEntry = 51 AND StockTag = 1"), QStringLiteral("0"));
    EXPECT_EQ(OnHand(), onHand);

    const Outcome sourced = Approve(*c, 52, {{1, "1", "PCS", 8101, 7, 1}}, 1, false, Opening);
    EXPECT_EQ(sourced.result, -1);
    EXPECT_EQ(sourced.errorText.toStdString(), "第1行存货“A001”的基础凭证类别 8101 不是此以往未清发货的源凭证，不能发货。");
    EXPECT_EQ(Open(Order, 7, 1), 24);
}

// With ImmStocks the approval takes the lines out of stock (a box and 6
// pieces: 18 of 60; the plant 1.5 of 5 boxes) and marks the delivery
// once; a service moves nothing; stock control refuses more than is on
// hand.
TEST_P(SalDeliveryHooks, ImmStocksTakesTheLinesOut)
{
    auto c = Session();
    ASSERT_EQ(Approve(*c, 40, {{1, "1", "BOX"}, {1, "6", "PCS"}, {2, "3", "PCS"}}, 1, true).result, 0);
    EXPECT_EQ(OnHand(), 42);
    EXPECT_EQ(Stock("FTCurr", "T0101015 WHERE FTFTCode = '01'").toDouble(), 3.5);
    EXPECT_EQ(Stock("COUNT(*)", "T0810200 WHERE DocEntry = 40 AND StockTag = 1"), QStringLiteral("1"));
    EXPECT_EQ(SaveIssue(*c, Delivery, 40, "AC", {}, true, 1).result, 0);
    EXPECT_EQ(OnHand(), 42);

    const Outcome over = Approve(*c, 41, {{1, "43", "PCS"}}, 1, true);
    EXPECT_EQ(over.result, -1);
    EXPECT_EQ(OnHand(), 42);
    ASSERT_EQ(Approve(*c, 42, {{1, "43", "PCS"}}, 1, false).result, 0);
    EXPECT_EQ(OnHand(), 42);
}

// Credit control (the user's CTRCREDIT and the sales option CreditLimit):
// two deliveries of 600 each for a customer with a credit of 1 000,
// approved by two sessions at once, cannot both pass: the customer's row
// lock makes the second count the first's open lines. Without the option
// the same approval passes.
TEST_P(SalDeliveryHooks, TwoDeliveriesAboveTheCreditCannotBothPass)
{
    Run({"INSERT INTO T0108010 (CustomerID, CustCode, CustName, CreditValue) VALUES (1, 'C001', '华东商贸', 1000)",
         "UPDATE T0001002 SET CreditLimit = 1", "UPDATE T0010010 SET CTRCREDIT = 1"});
    auto c = Session();
    for (int entry : {60, 61, 62}) {
        ASSERT_EQ(SaveIssue(*c, Delivery, entry, "CG", {{2, "1", "PCS"}}, false, 0).result, 0);
        Set().Execute(QStringLiteral("UPDATE T0810200 SET CustomerID = 1, DocTotal = 600 WHERE DocEntry = %1").arg(entry));
        Set().Execute(QStringLiteral("UPDATE T0810220 SET OpenQty = 1, ItTotal = 600 WHERE DocEntry = %1").arg(entry));
    }
    ExpectOneOfTwoPasses([](ServerConnection& s, int slot) { return SaveIssue(s, Delivery, 60 + slot, "AC", {}, true, 0); });
    EXPECT_EQ(Stock("COUNT(*)", "T0810200 WHERE DocEntry IN (60, 61) AND DocStatus = 'AC'"), QStringLiteral("1"));
    const Outcome refused = SaveIssue(*c, Delivery, 62, "AC", {}, true, 0);
    EXPECT_EQ(refused.errorText, QStringLiteral("客户信用余额不足，无法继续进行此销售业务的处理。"));
    Run({"UPDATE T0001002 SET CreditLimit = 0"});
    EXPECT_EQ(SaveIssue(*c, Delivery, 62, "AC", {}, true, 0).result, 0);
}

// A delivery is never cancelled nor restored: a header written "CA" by a
// crafted delta is refused at the approval level, and the delivery, its
// written-back order line and its stock stay as they were.
TEST_P(SalDeliveryHooks, ACraftedCancelIsRefused)
{
    AddSource(Order, 7, 10);
    auto c = Session();
    ASSERT_EQ(Approve(*c, 50, {{1, "6", "PCS", 8101, 7, 2}}, 1).result, 0);
    platform::ClientDataSet head;
    OpenOn(head, *c, QStringLiteral("QX_SALDocDelivery"), QStringLiteral("WHERE DocEntry = 50"));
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
    EXPECT_EQ(Stock("DocStatus", "T0810200 WHERE DocEntry = 50"), QStringLiteral("AC"));
    EXPECT_EQ(Open(Order, 7, 2), 4);
}

// Under ModifyLimit a second user approves another maker's delivery: the
// header's sign-off and the cost the posting writes into the lines
// (PostPrice, PostTotal) are no change of content, so the approving save
// and its hook pass; the same user changing a line's quantity is refused.
TEST_P(SalDeliveryHooks, AnotherMakersApprovalWithItsPostingPassesUnderModifyLimit)
{
    AddSource(Order, 7, 10);
    auto maker = Session();
    ASSERT_EQ(SaveIssue(*maker, Delivery, 90, "CG", {{1, "6", "PCS", 8101, 7, 2}}, false, 1).result, 0);
    server->AddUser(QStringLiteral("demo"), QStringLiteral("U-2"), QStringLiteral("会计乙"), platform::Variant(QStringLiteral("pw")),
                    0, 0);
    Run({"UPDATE T0810200 SET MakerID = 'U-9', Maker = '业务丁' WHERE DocEntry = 90", "UPDATE T0010010 SET ModifyLimit = 1"});
    auto approver = server->Connect(ConnectionKind::Local);
    ASSERT_EQ(server->Login(*approver, QStringLiteral("会计乙"), QStringLiteral("pw"), QStringLiteral("demo")), 0);
    const auto apply = [](platform::ClientDataSet& ds) {
        try {
            return ds.ApplyUpdates(0) == 0 ? QString() : QStringLiteral("not applied");
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    };
    approver->Call(QStringLiteral("BeginTrans"));
    platform::ClientDataSet head, lines;
    OpenOn(head, *approver, QStringLiteral("QX_SALDocDelivery"), QStringLiteral("WHERE DocEntry = 90"));
    head.Edit();
    head.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("AC"));
    head.FieldByName(QStringLiteral("StatusDesc")).SetAsString(QStringLiteral("正文"));
    head.FieldByName(QStringLiteral("RatifierID")).SetAsString(QStringLiteral("U-2"));
    head.FieldByName(QStringLiteral("Ratifier")).SetAsString(QStringLiteral("会计乙"));
    head.Post();
    EXPECT_EQ(apply(head), QString());
    OpenOn(lines, *approver, QStringLiteral("QX_SALDocDeliveryIt"), QStringLiteral("WHERE DocEntry = 90"));
    lines.Edit();
    lines.FieldByName(QStringLiteral("PostPrice")).SetAsString(QStringLiteral("3"));
    lines.FieldByName(QStringLiteral("PostTotal")).SetAsString(QStringLiteral("18"));
    lines.Post();
    EXPECT_EQ(apply(lines), QString());
    platform::VariantArray args{platform::Variant(Delivery), platform::Variant(90), platform::Variant(1),
                                platform::Variant(QString())};
    EXPECT_EQ(approver->Call(QStringLiteral("DocAfterUpdates"), args, {3}).ToInt(), 0);
    approver->Call(QStringLiteral("CommitTrans"));
    EXPECT_EQ(Stock("DocStatus", "T0810200 WHERE DocEntry = 90"), QStringLiteral("AC"));
    EXPECT_EQ(Stock("PostTotal", "T0810220 WHERE DocEntry = 90").toDouble(), 18);
    EXPECT_EQ(Open(Order, 7, 2), 4);

    platform::ClientDataSet changed;
    OpenOn(changed, *approver, QStringLiteral("QX_SALDocDeliveryIt"), QStringLiteral("WHERE DocEntry = 90"));
    changed.Edit();
    changed.FieldByName(QStringLiteral("Qty")).SetAsString(QStringLiteral("5"));
    changed.Post();
    EXPECT_EQ(apply(changed), QStringLiteral("系统禁止修改/删除他人填制凭证。"));
    EXPECT_EQ(Stock("Qty", "T0810220 WHERE DocEntry = 90").toDouble(), 6);
}

// The consignment delivery takes from orders (raising DeliveryQty, the
// order "Y") and stock issues like the delivery, starts its lines, sets its
// open amount to NetTotal (not DocTotal) once, and moves stock with
// ImmStocks; a line naming a pre-invoice, which it does not take from, is
// refused and nothing is stored. A crafted cancel is refused as the
// delivery's.
TEST_P(SalDeliveryHooks, ConsignmentTakesOrdersAndStockIssues)
{
    AddSource(Order, 7, 10);
    AddSource(Issue, 8);
    AddSource(PreInvoice, 9);
    auto c = Session();
    const Outcome approved =
        Approve(*c, 80, {{1, "6", "PCS", 8101, 7, 2}, {1, "1", "BOX", 3522, 8, 1}}, 1, true, Consignment);
    ASSERT_EQ(approved.result, 0) << approved.errorText.toStdString();
    EXPECT_EQ(Open(Order, 7, 2), 4);
    EXPECT_EQ(Line(Order, 7, 2, "DeliveryQty").toDouble(), 6);
    EXPECT_EQ(Line(Order, 7, 2, "TargetType"), QStringLiteral("8106"));
    EXPECT_EQ(Flag(Order, 7), QStringLiteral("Y"));
    EXPECT_EQ(Open(Issue, 8, 1), 12);
    EXPECT_EQ(Flag(Issue, 8), QStringLiteral("Y"));
    EXPECT_EQ(Stock("OpenDlvBalance", "T0810600 WHERE DocEntry = 80").toDouble(), 500);
    EXPECT_EQ(Stock("COUNT(*)", "T0810620 WHERE DocEntry = 80 AND ItStatus = 'N'"), QStringLiteral("2"));
    EXPECT_EQ(OnHand(), 42);
    // A second approving call moves nothing and keeps the amount.
    Set().Execute(QStringLiteral("UPDATE T0810600 SET OpenDlvBalance = 100 WHERE DocEntry = 80"));
    EXPECT_EQ(SaveIssue(*c, Consignment, 80, "AC", {}, true, 1).result, 0);
    EXPECT_EQ(Stock("OpenDlvBalance", "T0810600 WHERE DocEntry = 80").toDouble(), 100);
    EXPECT_EQ(OnHand(), 42);

    const Outcome refused = Approve(*c, 81, {{1, "1", "PCS", 8103, 9, 1}}, 1, false, Consignment);
    EXPECT_EQ(refused.result, -1);
    EXPECT_FALSE(refused.errorText.isEmpty());
    EXPECT_EQ(Stock("DocStatus", "T0810600 WHERE DocEntry = 81"), QStringLiteral("CG"));
    EXPECT_EQ(Open(PreInvoice, 9, 1), 24);

    platform::ClientDataSet head;
    OpenOn(head, *c, QStringLiteral("QX_SALDocBlanket"), QStringLiteral("WHERE DocEntry = 80"));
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
}

INSTANTIATE_TEST_SUITE_P(Backends, SalDeliveryHooks, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
