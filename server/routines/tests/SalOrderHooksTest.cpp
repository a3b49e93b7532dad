// The server side of quotations (8105) and orders (8101) on both backends,
// through the server's providers, document hooks and the order change
// bracket P0810106 / P0810107 on logged-in sessions: approval starts the
// lines (OpenQty = Qty, "N"); an order line taken from a quotation line
// lowers its open quantity in the quotation line's unit and moves its state
// and the quotation's flag; quantity control refuses an excess naming the
// line; of two approvals over one open quantity only one passes; a change
// keeps Qty at or above what later documents took and recomputes the open
// quantities and progress flags; an approved order's content changes only
// inside the bracket, and a transaction that opened one does not commit
// without closing it.

#include "server/routines/tests/OrderHooksFixture.h"

using namespace tallytest;
using platform::ClientDataSet;
using platform::remote::ServerConnection;

namespace {

constexpr int Order = 8101;
constexpr int Quotation = 8105;

class SalOrderHooks : public OrderHooksFixture {
protected:
    // Quotation `entry`, approved through the hooks: line 1 of 10 pieces,
    // line 2 of 24 pieces.
    void AddQuotation(ServerConnection& c, int entry)
    {
        const Outcome o = SaveIssue(c, Quotation, entry, "AC", {{1, "10", "PCS"}, {1, "24", "PCS"}}, true, 0);
        ASSERT_EQ(o.result, 0) << o.errorText.toStdString();
    }
    // The order saved as a draft, then approved (with the after-hook).
    Outcome Approve(ServerConnection& c, int entry, const std::vector<BillLine>& lines, int ctrQty)
    {
        EXPECT_EQ(SaveIssue(c, Order, entry, "CG", lines, false, ctrQty).result, 0);
        return SaveIssue(c, Order, entry, "AC", lines, true, ctrQty);
    }
    // A change of order `entry` through P0810106 / P0810107.
    Outcome Change(ServerConnection& c, int entry, const Edit& edit, bool bracket = true, bool finish = true)
    {
        return OrderHooksFixture::Change(c, {"P0810106", "P0810107", "QX_SALDocOrder", "QX_SalDocOrderIt"}, entry, edit,
                                         bracket, finish);
    }
};

// Approving a quotation starts its lines; an order's draft touches nothing;
// its approval takes 6 of line 1 (4 left, "Y") and a box of line 2 (12 of
// 24 pieces left), names the order line and sets the quotation "Y"; a
// second approving save changes nothing; a second order taking the rest
// completes both lines and the quotation.
TEST_P(SalOrderHooks, ApprovalTakesFromQuotationLinesInTheirUnit)
{
    auto c = Session();
    AddQuotation(*c, 10);
    EXPECT_EQ(OpenState("T0810520", 10, 1), QStringLiteral("10/N"));
    EXPECT_EQ(OpenState("T0810520", 10, 2), QStringLiteral("24/N"));

    const std::vector<BillLine> lines{{1, "6", "PCS", Quotation, 10, 1}, {1, "1", "BOX", Quotation, 10, 2}};
    ASSERT_EQ(SaveIssue(*c, Order, 20, "CG", lines, false, 0).result, 0);
    EXPECT_EQ(OpenState("T0810520", 10, 1), QStringLiteral("10/N"));
    const Outcome approved = SaveIssue(*c, Order, 20, "AC", lines, true, 1);
    ASSERT_EQ(approved.result, 0) << approved.errorText.toStdString();
    EXPECT_EQ(OpenState("T0810520", 10, 1), QStringLiteral("4/Y"));
    EXPECT_EQ(OpenState("T0810520", 10, 2), QStringLiteral("12/Y"));
    EXPECT_EQ(Line("T0810520", 10, 1, "TargetType"), QStringLiteral("8101"));
    EXPECT_EQ(Line("T0810520", 10, 2, "TargetRef"), QStringLiteral("OI20-2"));
    EXPECT_EQ(Header("T0810500", 10, "UpdOpening"), QStringLiteral("Y"));
    EXPECT_EQ(OpenState("T0810120", 20, 1), QStringLiteral("6/N"));
    EXPECT_EQ(OpenState("T0810120", 20, 2), QStringLiteral("1/N"));

    ASSERT_EQ(SaveIssue(*c, Order, 20, "AC", {}, true, 1).result, 0);
    EXPECT_EQ(OpenState("T0810520", 10, 1), QStringLiteral("4/Y"));

    ASSERT_EQ(Approve(*c, 21, {{1, "4", "PCS", Quotation, 10, 1}, {1, "12", "PCS", Quotation, 10, 2}}, 1).result, 0);
    EXPECT_EQ(OpenState("T0810520", 10, 1), QStringLiteral("0/C"));
    EXPECT_EQ(OpenState("T0810520", 10, 2), QStringLiteral("0/C"));
    EXPECT_EQ(Header("T0810500", 10, "UpdOpening"), QStringLiteral("C"));
}

// Under quantity control a line over what is open refuses the approval
// naming it and stores nothing of that order; a quotation that is not
// approved, or a line it does not have, is no source; without control the
// open quantity stops at 0.
TEST_P(SalOrderHooks, QuantityControlAndDraftSourcesRefuse)
{
    auto c = Session();
    AddQuotation(*c, 10);
    ASSERT_EQ(SaveIssue(*c, Quotation, 11, "CG", {{1, "3", "PCS"}}, true, 0).result, 0);
    ASSERT_EQ(Approve(*c, 20, {{1, "6", "PCS", Quotation, 10, 1}}, 1).result, 0);

    const struct {
        const char* name;
        std::vector<BillLine> lines;
        const char* refusal;
    } cases[] = {
        {"over what is open", {{1, "2", "PCS", Quotation, 10, 2}, {1, "5", "PCS", Quotation, 10, 1}},
         "第2行存货“A001”引用 5个，超过基础凭证“OI10”第1行的未清数量 4个。"},
        {"draft quotation", {{1, "1", "PCS", Quotation, 11, 1}}, "第1行存货“A001”的基础凭证“OI11”不是已审核凭证，不能引用。"},
        {"missing quotation line", {{1, "1", "PCS", Quotation, 10, 9}}, "第1行存货“A001”的基础凭证行“10-9”不存在，不能引用。"},
        {"not a source", {{1, "1", "PCS", 8102, 10, 1}}, "第1行存货“A001”的基础凭证类别 8102 不是此销售订单的源凭证，不能引用。"},
    };
    int entry = 30;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const Outcome refused = SaveIssue(*c, Order, ++entry, "AC", k.lines, true, 1);
        EXPECT_EQ(refused.result, -1);
        EXPECT_EQ(refused.errorText.toStdString(), k.refusal);
        EXPECT_EQ(Stock("COUNT(*)", QStringLiteral("T0810100 WHERE DocEntry = %1").arg(entry)), QStringLiteral("0"));
        EXPECT_EQ(OpenState("T0810520", 10, 1), QStringLiteral("4/Y"));
        EXPECT_EQ(OpenState("T0810520", 10, 2), QStringLiteral("24/N"));
    }
    ASSERT_EQ(Approve(*c, 40, {{1, "5", "PCS", Quotation, 10, 1}}, 0).result, 0);
    EXPECT_EQ(OpenState("T0810520", 10, 1), QStringLiteral("0/C"));
}

// Two sessions approve orders of 6 against a quotation line of 10 at once
// under quantity control: one is refused, 4 are left.
TEST_P(SalOrderHooks, TwoApprovalsOverOneQuotationLineCannotBothPass)
{
    {
        auto c = Session();
        AddQuotation(*c, 10);
    }
    ExpectOneOfTwoPasses([](ServerConnection& c, int slot) {
        return SaveIssue(c, Order, 70 + slot, "AC", {{1, "6", "PCS", Quotation, 10, 1}}, true, 1);
    });
    EXPECT_EQ(OpenState("T0810520", 10, 1), QStringLiteral("4/Y"));
    EXPECT_EQ(Stock("COUNT(*)", "T0810100"), QStringLiteral("1"));
}

// An approved order whose line 1 (10) had 6 delivered and line 2 (5)
// nothing: outside the bracket its lines do not change; a change lowering
// line 1 below 6, giving it another item or deleting it is refused and
// leaves the order as stored; raising it to 12, cancelling line 2 and adding
// line 3 leaves 6 open "Y", "A" with nothing open, a started line, and the
// delivery progress "Y"; a transaction that opened the bracket and did not
// close it commits nothing.
TEST_P(SalOrderHooks, OrderChangeKeepsWhatWasTakenAndNeedsTheBracket)
{
    auto c = Session();
    ASSERT_EQ(Approve(*c, 20, {{1, "10", "PCS"}, {1, "5", "PCS"}}, 0).result, 0);
    EXPECT_EQ(OpenState("T0810120", 20, 1), QStringLiteral("10/N"));
    Run({"UPDATE T0810120 SET DeliveryQty = 6, OpenQty = 4, ItStatus = 'Y' WHERE DocEntry = 20 AND DocIt = 1"});
    const auto stored = [&] {
        EXPECT_EQ(Line("T0810120", 20, 1, "Qty").toDouble(), 10);
        EXPECT_EQ(OpenState("T0810120", 20, 1), QStringLiteral("4/Y"));
        EXPECT_EQ(OpenState("T0810120", 20, 2), QStringLiteral("5/N"));
        EXPECT_EQ(Stock("COUNT(*)", "T0810120 WHERE DocEntry = 20"), QStringLiteral("2"));
    };
    const struct {
        const char* name;
        bool bracket;
        bool finish;
        std::function<void(ClientDataSet&, ClientDataSet&)> edit;
        const char* refusal;
    } refused[] = {
        {"without the bracket", false, false,
         [](ClientDataSet&, ClientDataSet& l) { SetLine(l, 1, "Qty", QStringLiteral("12")); },
         "已审核的销售订单只能通过订单变更修改。"},
        {"below the delivered quantity", true, true,
         [](ClientDataSet&, ClientDataSet& l) { SetLine(l, 1, "Qty", QStringLiteral("5")); },
         "第1行存货的数量 5 小于已发货、开票或分配的数量 6，不能变更。"},
        {"another item", true, true, [](ClientDataSet&, ClientDataSet& l) { SetLine(l, 1, "PartID", QStringLiteral("2")); },
         "第1行存货：订单变更不可以改变存货编码。"},
        {"a locked line deleted", true, true,
         [](ClientDataSet&, ClientDataSet& l) {
             ASSERT_TRUE(l.Locate(QStringLiteral("DocIt"), Variant(2)));
             l.Delete();
         },
         "第2行存货：变更凭证不可以删除已审核行。"},
        {"not closed", true, false, [](ClientDataSet&, ClientDataSet& l) { SetLine(l, 1, "Qty", QStringLiteral("12")); },
         "销售订单的变更没有完成（P0810107），不能提交。"},
    };
    for (const auto& k : refused) {
        SCOPED_TRACE(k.name);
        const Outcome o = Change(*c, 20, k.edit, k.bracket, k.finish);
        EXPECT_EQ(o.result, -1);
        EXPECT_EQ(o.errorText.toStdString(), k.refusal);
        stored();
    }

    const Outcome changed = Change(*c, 20, [](ClientDataSet& h, ClientDataSet& l) {
        h.Edit();
        h.FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("变更"));
        h.Post();
        SetLine(l, 1, "Qty", QStringLiteral("12"));
        SetLine(l, 2, "ItStatus", QStringLiteral("A"));
        l.Append();
        l.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(20);
        l.FieldByName(QStringLiteral("DocIt")).SetAsInteger(3);
        l.FieldByName(QStringLiteral("ItNum")).SetAsInteger(3);
        l.FieldByName(QStringLiteral("PartID")).SetAsInteger(1);
        l.FieldByName(QStringLiteral("Qty")).SetAsString(QStringLiteral("7"));
        l.FieldByName(QStringLiteral("ItStatus")).SetAsString(QStringLiteral("0"));
        l.Post();
    });
    ASSERT_EQ(changed.result, 0) << changed.errorText.toStdString();
    EXPECT_EQ(OpenState("T0810120", 20, 1), QStringLiteral("6/Y"));
    EXPECT_EQ(OpenState("T0810120", 20, 2), QStringLiteral("0/A"));
    EXPECT_EQ(OpenState("T0810120", 20, 3), QStringLiteral("7/N"));
    EXPECT_EQ(Header("T0810100", 20, "DlvStatus"), QStringLiteral("Y"));
    EXPECT_EQ(Header("T0810100", 20, "InvoStatus"), QStringLiteral("N"));

    // Back from "A": line 2 is open again.
    ASSERT_EQ(Change(*c, 20, [](ClientDataSet&, ClientDataSet& l) { SetLine(l, 2, "ItStatus", QStringLiteral("N")); }).result,
              0);
    EXPECT_EQ(OpenState("T0810120", 20, 2), QStringLiteral("5/N"));
}

// The bracket needs the full right on orders and an order stored approved,
// and runs only inside a transaction.
TEST_P(SalOrderHooks, TheBracketChecksItsCaller)
{
    auto c = Session();
    ASSERT_EQ(SaveIssue(*c, Order, 20, "CG", {{1, "10", "PCS"}}, false, 0).result, 0);
    EXPECT_EQ(Exec(*c, QStringLiteral("exec P0810106 20")), QStringLiteral("销售订单变更必须在保存的事务中进行。"));
    c->Call(QStringLiteral("BeginTrans"));
    EXPECT_EQ(Exec(*c, QStringLiteral("exec P0810106 20")), QStringLiteral("销售订单“OI20”不是已审核订单，不能变更。"));
    EXPECT_EQ(Exec(*c, QStringLiteral("exec P0810107 20")), QStringLiteral("销售订单的变更没有开始（P0810106），不能完成。"));
    c->Call(QStringLiteral("RollbackTrans"));

    Run({"UPDATE T0810100 SET DocStatus = 'AC' WHERE DocEntry = 20"});
    auto draft = DraftSession(Order, "销售订单");
    draft->Call(QStringLiteral("BeginTrans"));
    EXPECT_EQ(Exec(*draft, QStringLiteral("exec P0810106 20")), QStringLiteral("操作权限限制！"));
    draft->Call(QStringLiteral("RollbackTrans"));
}

INSTANTIATE_TEST_SUITE_P(Backends, SalOrderHooks, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
