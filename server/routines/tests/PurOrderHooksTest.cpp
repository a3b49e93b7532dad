// The server side of the purchase order (3301) on both backends, through
// the server's providers, document hooks and the order change bracket
// P0330106 / P0330107 on logged-in sessions: a draft touches no
// requisition; approval starts the lines (OpenQty = Qty, "N") and lowers
// the requisition lines' open quantity in their unit, refusing an excess
// naming the line whatever the quantity control; of two approvals over the
// last open quantity only one passes; a change takes the order's effect off
// the requisitions and applies the changed order again, refusing what the
// order change may not do and leaving order and sources as stored; a
// cancelled order gives back what no receipt took; the bracket refuses a
// session without the full right on 3301.

#include "server/routines/tests/OrderHooksFixture.h"

using namespace tallytest;
using platform::ClientDataSet;
using platform::remote::ServerConnection;

namespace {

constexpr int Order = 3301;
constexpr int Requisition = 3308;

class PurOrderHooks : public OrderHooksFixture {
protected:
    // Approved requisition `entry` ("R<entry>", `status`): line 1 of 10
    // pieces, line 2 of 24 pieces, both wholly open.
    void AddRequisition(int entry, const char* status = "AC")
    {
        Set().Execute(QStringLiteral("INSERT INTO T0330800 (DocEntry, DocNum, DocStatus, FTCode, UpdOpening) "
                                     "VALUES (%1, 'R%1', '%2', '01', 'N')")
                          .arg(entry)
                          .arg(QLatin1String(status)));
        for (const auto& [it, qty] : {std::pair{1, 10}, std::pair{2, 24}})
            Set().Execute(QStringLiteral("INSERT INTO T0330820 (DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, FTCode, "
                                         "UMCode, Qty, OpenQty, SupplierID) VALUES (%1, %2, %2, 'N', 1, 'A001', '01', 'PCS', "
                                         "%3, %3, 1)")
                              .arg(entry)
                              .arg(it)
                              .arg(qty));
    }
    Outcome Approve(ServerConnection& c, int entry, const std::vector<BillLine>& lines, int ctrQty = 0)
    {
        EXPECT_EQ(SaveIssue(c, Order, entry, "CG", lines, false, ctrQty).result, 0);
        return SaveIssue(c, Order, entry, "AC", lines, true, ctrQty);
    }
    QString Flag(int entry) { return Header("T0330800", entry, "UpdOpening"); }
    // A change of order `entry`'s lines through P0330106 / P0330107 (with
    // `bracket`).
    Outcome Change(ServerConnection& c, int entry, const std::function<void(ClientDataSet&)>& edit, bool bracket = true)
    {
        return OrderHooksFixture::Change(
            c, {"P0330106", "P0330107", "QX_PURDocOrder", "QX_PURDocOrderIt"}, entry,
            [&](ClientDataSet&, ClientDataSet& lines) { edit(lines); }, bracket, bracket);
    }
    static void AddLine(ClientDataSet& lines, int entry, int docIt, int itNum, const char* qty)
    {
        lines.Append();
        lines.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(entry);
        lines.FieldByName(QStringLiteral("DocIt")).SetAsInteger(docIt);
        lines.FieldByName(QStringLiteral("ItNum")).SetAsInteger(itNum);
        lines.FieldByName(QStringLiteral("PartID")).SetAsInteger(1);
        lines.FieldByName(QStringLiteral("UMCode")).SetAsString(QStringLiteral("PCS"));
        lines.FieldByName(QStringLiteral("Qty")).SetAsString(QLatin1String(qty));
        lines.FieldByName(QStringLiteral("ItStatus")).SetAsString(QStringLiteral("0"));
        lines.Post();
    }
};

// A draft touches nothing; the approval takes 6 of requisition line 1 and
// a box (12 pieces) of line 2, names the order line and moves the
// requisition to "Y"; a second approving save changes nothing; ordering
// more than is open, from a requisition not approved or from a line it
// lacks refuses naming the line (also without quantity control) and
// stores nothing; the rest completes both lines and the requisition.
TEST_P(PurOrderHooks, ApprovalLowersTheRequisitionInItsUnit)
{
    auto c = Session();
    AddRequisition(10);
    AddRequisition(11, "CG");
    const std::vector<BillLine> lines{{1, "6", "PCS", Requisition, 10, 1}, {1, "1", "BOX", Requisition, 10, 2}};
    ASSERT_EQ(SaveIssue(*c, Order, 20, "CG", lines, true, 0).result, 0);
    EXPECT_EQ(OpenState("T0330820", 10, 1), QStringLiteral("10/N"));
    EXPECT_EQ(Line("T0330120", 20, 1, "OpenQty"), QString());

    const Outcome approved = SaveIssue(*c, Order, 20, "AC", lines, true, 0);
    ASSERT_EQ(approved.result, 0) << approved.errorText.toStdString();
    EXPECT_EQ(OpenState("T0330820", 10, 1), QStringLiteral("4/Y"));
    EXPECT_EQ(OpenState("T0330820", 10, 2), QStringLiteral("12/Y"));
    EXPECT_EQ(Line("T0330820", 10, 2, "TargetType"), QStringLiteral("3301"));
    EXPECT_EQ(Line("T0330820", 10, 2, "TargetRef"), QStringLiteral("OI20-2"));
    EXPECT_EQ(Flag(10), QStringLiteral("Y"));
    EXPECT_EQ(OpenState("T0330120", 20, 1), QStringLiteral("6/N"));
    EXPECT_EQ(OpenState("T0330120", 20, 2), QStringLiteral("1/N"));
    ASSERT_EQ(SaveIssue(*c, Order, 20, "AC", {}, true, 0).result, 0);
    EXPECT_EQ(OpenState("T0330820", 10, 1), QStringLiteral("4/Y"));

    const struct {
        const char* name;
        std::vector<BillLine> lines;
        const char* refusal;
    } refused[] = {
        {"over what is open", {{1, "2", "PCS", Requisition, 10, 2}, {1, "5", "PCS", Requisition, 10, 1}},
         "第2行存货“A001”引用 5个，超过基础凭证“R10”第1行的未清数量 4个。"},
        {"draft requisition", {{1, "1", "PCS", Requisition, 11, 1}}, "第1行存货“A001”的基础凭证“R11”不是已审核凭证，不能引用。"},
        {"missing line", {{1, "1", "PCS", Requisition, 10, 9}}, "第1行存货“A001”的基础凭证行“10-9”不存在，不能引用。"},
    };
    int entry = 30;
    for (const auto& k : refused) {
        SCOPED_TRACE(k.name);
        const Outcome o = SaveIssue(*c, Order, ++entry, "AC", k.lines, true, 0);
        EXPECT_EQ(o.result, -1);
        EXPECT_EQ(o.errorText.toStdString(), k.refusal);
        EXPECT_EQ(Stock("COUNT(*)", QStringLiteral("T0330100 WHERE DocEntry = %1").arg(entry)), QStringLiteral("0"));
        EXPECT_EQ(OpenState("T0330820", 10, 1), QStringLiteral("4/Y"));
        EXPECT_EQ(OpenState("T0330820", 10, 2), QStringLiteral("12/Y"));
    }
    ASSERT_EQ(Approve(*c, 40, {{1, "4", "PCS", Requisition, 10, 1}, {1, "12", "PCS", Requisition, 10, 2}}).result, 0);
    EXPECT_EQ(OpenState("T0330820", 10, 1), QStringLiteral("0/C"));
    EXPECT_EQ(OpenState("T0330820", 10, 2), QStringLiteral("0/C"));
    EXPECT_EQ(Flag(10), QStringLiteral("C"));
}

// Two sessions order the last 10 of a requisition line at once: one is
// refused, nothing is left open and one order is stored.
TEST_P(PurOrderHooks, TwoSessionsOrderingTheLastOpenQuantity)
{
    AddRequisition(10);
    ExpectOneOfTwoPasses([](ServerConnection& c, int slot) {
        return SaveIssue(c, Order, 70 + slot, "AC", {{1, "10", "PCS", Requisition, 10, 1}}, true, 0);
    });
    EXPECT_EQ(OpenState("T0330820", 10, 1), QStringLiteral("0/C"));
    EXPECT_EQ(Stock("COUNT(*)", "T0330100"), QStringLiteral("1"));
}

// An approved order of 6 and 10 from requisition 10 whose line 1 had 2
// received: outside the bracket, below what was received, a line added
// above the existing ones, "A" on a completed line and ordering more than
// the requisition holds are refused and leave order and requisition as
// stored; raising line 1 to 8 orders 2 more, cancelling line 2 gives its 10
// back, an added line starts.
TEST_P(PurOrderHooks, OrderChangeAppliesTheChangedOrderToTheRequisition)
{
    auto c = Session();
    AddRequisition(10);
    ASSERT_EQ(Approve(*c, 20, {{1, "6", "PCS", Requisition, 10, 1}, {1, "10", "PCS", Requisition, 10, 2}}).result, 0);
    Run({"UPDATE T0330120 SET ReceiveQty = 2, OpenQty = 4, ItStatus = 'Y' WHERE DocEntry = 20 AND DocIt = 1"});
    const auto stored = [&] {
        EXPECT_EQ(OpenState("T0330120", 20, 1), QStringLiteral("4/Y"));
        EXPECT_EQ(OpenState("T0330120", 20, 2), QStringLiteral("10/N"));
        EXPECT_EQ(OpenState("T0330820", 10, 1), QStringLiteral("4/Y"));
        EXPECT_EQ(OpenState("T0330820", 10, 2), QStringLiteral("14/Y"));
        EXPECT_EQ(Stock("COUNT(*)", "T0330120 WHERE DocEntry = 20"), QStringLiteral("2"));
    };
    stored();
    const struct {
        const char* name;
        bool bracket;
        std::function<void(ClientDataSet&)> edit;
        const char* refusal;
    } refused[] = {
        {"without the bracket", false, [](ClientDataSet& l) { SetLine(l, 1, "Qty", QStringLiteral("8")); },
         "已审核的采购订单只能通过订单变更修改。"},
        {"below what was received", true, [](ClientDataSet& l) { SetLine(l, 1, "Qty", QStringLiteral("1")); },
         "第1行存货的数量 1 小于已收货或开票的数量 2，不能变更。"},
        {"a line above the existing ones", true, [](ClientDataSet& l) { AddLine(l, 20, 3, 2, "1"); },
         "不可以在变更凭证原行数前插入行！"},
        {"more than the requisition holds", true, [](ClientDataSet& l) { SetLine(l, 1, "Qty", QStringLiteral("11")); },
         "第1行存货“A001”引用 11个，超过基础凭证“R10”第1行的未清数量 10个。"},
    };
    for (const auto& k : refused) {
        SCOPED_TRACE(k.name);
        const Outcome o = Change(*c, 20, k.edit, k.bracket);
        EXPECT_EQ(o.result, -1);
        EXPECT_EQ(o.errorText.toStdString(), k.refusal);
        stored();
    }

    const Outcome changed = Change(*c, 20, [](ClientDataSet& l) {
        SetLine(l, 1, "Qty", QStringLiteral("8"));
        SetLine(l, 2, "ItStatus", QStringLiteral("A"));
        AddLine(l, 20, 3, 3, "3");
    });
    ASSERT_EQ(changed.result, 0) << changed.errorText.toStdString();
    EXPECT_EQ(OpenState("T0330120", 20, 1), QStringLiteral("6/Y"));
    EXPECT_EQ(OpenState("T0330120", 20, 2), QStringLiteral("0/A"));
    EXPECT_EQ(OpenState("T0330120", 20, 3), QStringLiteral("3/N"));
    EXPECT_EQ(OpenState("T0330820", 10, 1), QStringLiteral("2/Y"));
    EXPECT_EQ(OpenState("T0330820", 10, 2), QStringLiteral("24/N"));

    // A completed line is not cancelled.
    Run({"UPDATE T0330120 SET ReceiveQty = 8, OpenQty = 0, ItStatus = 'C' WHERE DocEntry = 20 AND DocIt = 1"});
    const Outcome completed = Change(*c, 20, [](ClientDataSet& l) { SetLine(l, 1, "ItStatus", QStringLiteral("A")); });
    EXPECT_EQ(completed.errorText.toStdString(), "第1行存货：已完成的行不可以撤销。");
    EXPECT_EQ(OpenState("T0330120", 20, 1), QStringLiteral("0/C"));
    EXPECT_EQ(OpenState("T0330820", 10, 1), QStringLiteral("2/Y"));
}

// Cancelling an approved order with 2 of 6 received gives back 4 and the
// whole second line, once: a second save of the cancelled order gives
// nothing more.
TEST_P(PurOrderHooks, ACancelledOrderGivesBackWhatNoReceiptTook)
{
    auto c = Session();
    AddRequisition(10);
    ASSERT_EQ(Approve(*c, 20, {{1, "6", "PCS", Requisition, 10, 1}, {1, "10", "PCS", Requisition, 10, 2}}).result, 0);
    Run({"UPDATE T0330120 SET ReceiveQty = 2, OpenQty = 4, ItStatus = 'Y' WHERE DocEntry = 20 AND DocIt = 1"});
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        ASSERT_EQ(SaveIssue(*c, Order, 20, "CA", {}, true, 0).result, 0);
        EXPECT_EQ(OpenState("T0330820", 10, 1), QStringLiteral("8/Y"));
        EXPECT_EQ(OpenState("T0330820", 10, 2), QStringLiteral("24/N"));
        EXPECT_EQ(Flag(10), QStringLiteral("Y"));
    }
}

// A direct-shipment order ("03") records a box (12 pieces) of sales order
// line 50-1 and 5 of invoice line 60-1 in their PurQty and OpenPurQty; a
// plain order from the same lines writes nothing there; a change
// cancelling the invoice's line with 2 pieces received takes back 3.
TEST_P(PurOrderHooks, DirectShipmentRecordsTheSalesLines)
{
    auto c = Session();
    Run({"INSERT INTO T0810120 (DocEntry, DocIt, ItNum, PartID, UMCode, Qty, OpenQty) VALUES (50, 1, 1, 1, 'PCS', 24, 24)",
         "INSERT INTO T0810320 (DocEntry, DocIt, ItNum, PartID, UMCode, Qty, OpenQty) VALUES (60, 1, 1, 1, 'PCS', 5, 5)"});
    const std::vector<BillLine> lines{{1, "1", "BOX", 8101, 50, 1}, {1, "5", "PCS", 8103, 60, 1}};
    const auto recorded = [&] {
        return QStringLiteral("%1/%2 %3/%4")
            .arg(Line("T0810120", 50, 1, "PurQty").toDouble())
            .arg(Line("T0810120", 50, 1, "OpenPurQty").toDouble())
            .arg(Line("T0810320", 60, 1, "PurQty").toDouble())
            .arg(Line("T0810320", 60, 1, "OpenPurQty").toDouble());
    };
    ASSERT_EQ(Approve(*c, 20, lines).result, 0);
    EXPECT_EQ(recorded(), QStringLiteral("0/0 0/0"));

    ASSERT_EQ(SaveIssue(*c, Order, 21, "CG", lines, false, 0).result, 0);
    Run({"UPDATE T0330100 SET DocType = '03' WHERE DocEntry = 21"});
    ASSERT_EQ(SaveIssue(*c, Order, 21, "AC", lines, true, 0).result, 0);
    EXPECT_EQ(recorded(), QStringLiteral("12/12 5/5"));

    Run({"UPDATE T0330120 SET ReceiveQty = 2, OpenQty = 3, ItStatus = 'Y' WHERE DocEntry = 21 AND DocIt = 2"});
    const Outcome changed = Change(*c, 21, [](ClientDataSet& l) { SetLine(l, 2, "ItStatus", QStringLiteral("A")); });
    ASSERT_EQ(changed.result, 0) << changed.errorText.toStdString();
    EXPECT_EQ(recorded(), QStringLiteral("12/12 2/2"));
}

// Under the user's price control with the order option on, an approval
// whose line costs more than its maximum purchase price (per line unit, a
// box of 12 at 130.00 against 10.00 a piece) is refused naming the line and
// stores nothing; at 120.00 it passes; without price control the limit is
// not checked.
TEST_P(PurOrderHooks, ApprovalChecksTheMaximumPurchasePrice)
{
    Run({"UPDATE T0010010 SET CTRPRICE = 1", "DELETE FROM T0001001 WHERE ValueID = 1",
         "INSERT INTO T0001001 (ValueID, OrderTag) VALUES (1, 1)"});
    const auto approve = [&](ServerConnection& c, int entry, const char* price) {
        EXPECT_EQ(SaveIssue(c, Order, entry, "CG", {{1, "2", "BOX"}}, false, 0).result, 0);
        Set().Execute(QStringLiteral("UPDATE T0330120 SET ItDesc = '螺钉', PurPricePol = 1, PurPricLimit = 10, PurUM = 'PCS', "
                                     "Price = %1, ExchRate = 1 WHERE DocEntry = %2")
                          .arg(QLatin1String(price))
                          .arg(entry));
        return SaveIssue(c, Order, entry, "AC", {}, true, 0);
    };
    {
        auto c = Session();
        const Outcome over = approve(*c, 20, "130");
        EXPECT_EQ(over.result, -1);
        EXPECT_EQ(over.errorText.toStdString(), "价格限制：第1行螺钉存货的采购价格大于最高限制采购价。");
        EXPECT_EQ(Stock("DocStatus", "T0330100 WHERE DocEntry = 20"), QStringLiteral("CG"));
        EXPECT_EQ(approve(*c, 21, "120").result, 0);
    }
    Run({"UPDATE T0010010 SET CTRPRICE = 0"});
    auto c = Session();
    EXPECT_EQ(approve(*c, 22, "130").result, 0);
}

// The bracket needs the full right on 3301, an approved order and the
// save's transaction.
TEST_P(PurOrderHooks, TheBracketChecksItsCaller)
{
    auto c = Session();
    ASSERT_EQ(SaveIssue(*c, Order, 20, "CG", {{1, "10", "PCS"}}, false, 0).result, 0);
    EXPECT_EQ(Exec(*c, QStringLiteral("exec P0330106 20")), QStringLiteral("采购订单变更必须在保存的事务中进行。"));
    c->Call(QStringLiteral("BeginTrans"));
    EXPECT_EQ(Exec(*c, QStringLiteral("exec P0330106 20")), QStringLiteral("采购订单“OI20”不是已审核订单，不能变更。"));
    EXPECT_EQ(Exec(*c, QStringLiteral("exec P0330107 20")), QStringLiteral("采购订单的变更没有开始（P0330106），不能完成。"));
    c->Call(QStringLiteral("RollbackTrans"));

    Run({"UPDATE T0330100 SET DocStatus = 'AC' WHERE DocEntry = 20"});
    auto draft = DraftSession(Order, "采购订单");
    draft->Call(QStringLiteral("BeginTrans"));
    EXPECT_EQ(Exec(*draft, QStringLiteral("exec P0330106 20")), QStringLiteral("操作权限限制！"));
    draft->Call(QStringLiteral("RollbackTrans"));
}

// The state changes the types refuse at every level, as crafted header
// deltas: a purchase order is neither closed nor restored and a direct
// shipment ("03") not cancelled, a plain order is; a stock issue is
// neither cancelled nor closed. A draft-level session is refused the same.
TEST_P(PurOrderHooks, StateChangesTheTypesRefuse)
{
    auto c = Session();
    const auto setStatus = [](ServerConnection& s, const char* provider, int entry, const char* status) {
        ClientDataSet head;
        OpenOn(head, s, QLatin1String(provider), QStringLiteral("WHERE DocEntry = %1").arg(entry));
        head.Edit();
        head.FieldByName(QStringLiteral("DocStatus")).SetAsString(QLatin1String(status));
        head.Post();
        QString error;
        head.OnReconcileError = [&](ClientDataSet&, const platform::ReconcileError& e, platform::UpdateKind,
                                    platform::ReconcileAction&) { error = e.message; };
        try {
            head.ApplyUpdates(0);
        } catch (const platform::Error& e) {
            error = e.Message();
        }
        return error.toStdString();
    };
    ASSERT_EQ(SaveIssue(*c, Order, 20, "AC", {{1, "10", "PCS"}}, true, 0).result, 0);
    ASSERT_EQ(SaveIssue(*c, Order, 21, "AC", {{1, "10", "PCS"}}, true, 0).result, 0);
    ASSERT_EQ(SaveIssue(*c, 3521, 30, "AC", {{1, "1", "PCS"}}, false, 0).result, 0);
    Run({"UPDATE T0330100 SET DocType = '03' WHERE DocEntry = 21", "UPDATE T0330100 SET DocStatus = 'CA' WHERE DocEntry = 20"});
    EXPECT_EQ(setStatus(*c, "QX_PURDocOrder", 20, "AC"), "此类凭证不可以恢复。");
    Run({"UPDATE T0330100 SET DocStatus = 'AC' WHERE DocEntry = 20"});
    EXPECT_EQ(setStatus(*c, "QX_PURDocOrder", 20, "CL"), "此类凭证不可以关闭。");
    EXPECT_EQ(setStatus(*c, "QX_PURDocOrder", 21, "CA"), "此类凭证不可以作废。");
    EXPECT_EQ(setStatus(*c, "QX_INVDocOut", 30, "CA"), "此类凭证不可以作废。");
    EXPECT_EQ(setStatus(*c, "QX_INVDocOut", 30, "CL"), "此类凭证不可以关闭。");
    EXPECT_EQ(Stock("DocStatus", "T0330100 WHERE DocEntry = 21"), QStringLiteral("AC"));

    auto draft = DraftSession(Order, "采购订单");
    EXPECT_EQ(setStatus(*draft, "QX_PURDocOrder", 20, "CL"), "此类凭证不可以关闭。");
    EXPECT_EQ(setStatus(*draft, "QX_PURDocOrder", 20, "CA"), "");
}

INSTANTIATE_TEST_SUITE_P(Backends, PurOrderHooks, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
