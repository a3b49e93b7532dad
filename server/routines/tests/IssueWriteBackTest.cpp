// The approval of a stock issue to a customer (3522) or a supplier (3523)
// writes its lines back into their source lines, through the server's own
// providers and document hooks on both backends: the open quantity of each
// kind moves by the issued quantity in the source line's unit and the
// header flag goes N -> Y -> C; an over-issue refuses and stores nothing;
// copied lines touch no source; of two approvals issuing the last open
// quantity of one source line only one passes.

#include "server/routines/tests/SourceLinesFixture.h"

using namespace tallytest;
using platform::remote::ServerConnection;

namespace {

using Kind = WriteBackKind;
const auto& Kinds = IssueKinds;

class IssueWriteBack : public SourceLinesFixture {};

// Every kind: a box issued from line 1 moves its open quantity by 12
// pieces and sets the flag "Y"; the other open quantities stay; issuing the
// rest of both lines sets "C". The 29 pieces leave the warehouse as for any
// stock issue (without stock control, W1 holds 60).
TEST_P(IssueWriteBack, ApprovalMovesTheKindsOpenQuantityAndFlag)
{
    auto c = Session();
    int entry = 100;
    for (const Kind& k : Kinds) {
        SCOPED_TRACE(QStringLiteral("%1 from %2%3").arg(k.issueType).arg(k.baseType).arg(k.preInvoice ? " pre" : "").toStdString());
        const int source = entry;
        AddSource(k, source);
        const bool grows = QLatin1String(k.open) == QLatin1String("OpenOut");
        EXPECT_EQ(Flag(k, source), QStringLiteral("N"));

        const double stock = Stock("InvCurr", "T0101013 WHERE InvWHCode = 'W1'").toDouble();
        const Outcome first =
            SaveIssue(*c, k.issueType, ++entry, "AC", {{1, "1", "BOX", k.baseType, source, 1, k.preInvoice}}, true, 0);
        ASSERT_EQ(first.result, 0) << first.errorText.toStdString();
        EXPECT_EQ(Open(k, source, 1), 12);
        EXPECT_EQ(Open(k, source, 2), grows ? 0 : 5);
        EXPECT_EQ(Flag(k, source), QStringLiteral("Y"));
        for (const char* other : {"OpenQty", "OpenWH", "OReturnQty"}) {
            if (QLatin1String(other) != QLatin1String(k.open)) {
                EXPECT_EQ(Stock(QLatin1String(other), LineWhere(k, source, 1)).toDouble(), 24) << other;
            }
        }

        const Outcome rest = SaveIssue(*c, k.issueType, ++entry, "AC",
                                       {{1, "12", "PCS", k.baseType, source, 1, k.preInvoice},
                                        {1, "5", "PCS", k.baseType, source, 2, k.preInvoice}},
                                       true, 0);
        ASSERT_EQ(rest.result, 0) << rest.errorText.toStdString();
        EXPECT_EQ(Open(k, source, 1), grows ? 24 : 0);
        EXPECT_EQ(Open(k, source, 2), grows ? 5 : 0);
        EXPECT_EQ(Flag(k, source), QStringLiteral("C"));
        EXPECT_EQ(Stock("InvCurr", "T0101013 WHERE InvWHCode = 'W1'").toDouble(), stock - 29);
        ++entry;
    }
}

// An approval that cannot write a line back refuses with a text naming the
// line, and the rollback leaves the bill, its other lines' write-back, the
// source flag and the stock as they were: issuing more than is open (also
// of a credit note to be refunded, whose open part is OpenQty - OpenOut), a
// reference to a missing source line, or to a kind the issue does not take.
TEST_P(IssueWriteBack, AFailedWriteBackRefusesAndStoresNothing)
{
    const Kind& delivery = Kinds[1];
    const Kind& refund = Kinds[8];
    AddSource(delivery, 7);
    AddSource(refund, 8);
    Set().Execute(QStringLiteral("UPDATE T0330720 SET OpenOut = 20 WHERE DocEntry = 8 AND DocIt = 1"));
    const struct {
        int issueType;
        std::vector<BillLine> lines;
        const char* refusal;
    } cases[] = {
        {3522, {{1, "12", "PCS", 8102, 7, 1}, {1, "6", "PCS", 8102, 7, 2}},
         "第2行存货“A001”出仓 6个，超过基础凭证“S7”第2行的未清数量 5个。"},
        {3523, {{1, "5", "PCS", 3307, 8, 1, true}}, "第1行存货“A001”出仓 5个，超过基础凭证“S8”第1行的未清数量 4个。"},
        {3522, {{1, "1", "PCS", 8102, 7, 9}}, "第1行存货“A001”的基础凭证行“7-9”不存在，不能出仓。"},
        {3522, {{1, "1", "PCS", 3304, 7, 1}}, "第1行存货“A001”的基础凭证类别 3304 不是此出仓单的源凭证，不能出仓。"},
    };
    auto c = Session();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.refusal);
        const Outcome refused = SaveIssue(*c, k.issueType, 50, "AC", k.lines, true, 0);
        EXPECT_EQ(refused.result, -1);
        EXPECT_EQ(refused.errorText.toStdString(), k.refusal);
        EXPECT_EQ(Stock("COUNT(*)", "T0352200").toInt() + Stock("COUNT(*)", "T0352300").toInt(), 0);
        ExpectUntouched(delivery, 7);
        EXPECT_EQ(Open(refund, 8, 1), 20);
        EXPECT_EQ(Stock("InvCurr", "T0101013 WHERE InvWHCode = 'W1'").toDouble(), 60);
    }
}

// Lines without a base reference, copied ones or one whose reference was
// cleared (BaseType kept), move stock but touch no source.
TEST_P(IssueWriteBack, LinesWithoutABaseReferenceTouchNoSource)
{
    const Kind& delivery = Kinds[1];
    AddSource(delivery, 7);
    auto c = Session();
    const Outcome approved = SaveIssue(*c, 3522, 60, "AC", {{1, "3", "PCS"}, {1, "4", "PCS", 8102}}, true, 0);
    ASSERT_EQ(approved.result, 0) << approved.errorText.toStdString();
    ExpectUntouched(delivery, 7);
    EXPECT_EQ(Stock("InvCurr", "T0101013 WHERE InvWHCode = 'W1'").toDouble(), 53);
}

// Two sessions approve issues of the 5 pieces still open on one delivery
// line at the same time: exactly one passes, the line ends at 0, never
// below.
TEST_P(IssueWriteBack, TwoApprovalsOfTheLastOpenQuantityCannotBothPass)
{
    const Kind& delivery = Kinds[1];
    AddSource(delivery, 7);
    ExpectOneOfTwoPasses([](ServerConnection& c, int slot) {
        return SaveIssue(c, 3522, 70 + slot, "AC", {{1, "5", "PCS", 8102, 7, 2}}, true, 0);
    });
    EXPECT_EQ(Open(delivery, 7, 2), 0);
    EXPECT_EQ(Flag(delivery, 7), QStringLiteral("Y"));
    EXPECT_EQ(Stock("COUNT(*)", "T0352200 WHERE StockTag = 1"), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Backends, IssueWriteBack, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
