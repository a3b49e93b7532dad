// The approval of the opening stock (3509) through the server's providers
// and document hooks on both backends: a draft moves nothing; the approving
// save books its lines into the warehouse and plant rows once, in their own
// units, at the lines' amounts (the average price follows value /
// quantity); a later save books nothing again; cancel, restore and close
// are refused. The change "期初变更" (P0350906 / P0350907) takes the booked
// lines off again and books the changed ones, so stock holds them once, and
// rewrites the movement record; it is refused while a voucher exists or
// the record is carried, and a refused change leaves stock and record as
// they were.

#include "server/routines/tests/OrderHooksFixture.h"

using namespace tallytest;

namespace {

constexpr int OpeningStock = 3509;

class StockOpeningHooks : public OrderHooksFixture {
protected:
    double Number(const char* column, const char* where) { return Stock(column, where).toDouble(); }

    const Bracket Opening{"P0350906", "P0350907", "QX_InitDocInto", "QX_InitDocIntoIt"};

    // Opening stock 51 approved: 24 pieces at 216 into W1 (60 at 10
    // there), 2 boxes = 24 pieces at 240 into W2.
    void Approve51(platform::remote::ServerConnection& c)
    {
        const std::vector<BillLine> lines{{1, "24", "PCS"}, {1, "2", "BOX"}};
        ASSERT_EQ(SaveIssue(c, OpeningStock, 51, "CG", lines, true, 0).errorText, QString());
        Set().Execute(QStringLiteral("UPDATE T0350920 SET ItTotal = 216 WHERE DocEntry = 51 AND DocIt = 1"));
        Set().Execute(QStringLiteral("UPDATE T0350920 SET ItTotal = 240, WHCode = 'W2' WHERE DocEntry = 51 AND DocIt = 2"));
        ASSERT_EQ(SaveIssue(c, OpeningStock, 51, "AC", lines, true, 0).errorText, QString());
    }
    // Line 1 becomes `qty` pieces at `total`; line 2 goes.
    static Edit ToOneLine(const char* qty, const char* total)
    {
        return [qty, total](platform::ClientDataSet& head, platform::ClientDataSet& lines) {
            head.Edit();
            head.FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("变更"));
            head.Post();
            SetLine(lines, 1, "Qty", QLatin1String(qty));
            SetLine(lines, 1, "ItTotal", QLatin1String(total));
            ASSERT_TRUE(lines.Locate(QStringLiteral("DocIt"), platform::Variant(2)));
            lines.Delete();
        };
    }
    // Stock and movement record of item 1, as one text.
    QString StockState()
    {
        return QStringLiteral("W1 %1/%2 W2 %3/%4 FT %5/%6 rec %7 lines %8/%9")
            .arg(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W1'"))
            .arg(Number("InvAvgValue", "T0101013 WHERE InvWHCode = 'W1'"))
            .arg(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W2'"))
            .arg(Number("COALESCE(InvAvgValue, 0)", "T0101013 WHERE InvWHCode = 'W2'"))
            .arg(Number("FTCurr", "T0101015 WHERE FTPartID = 1"))
            .arg(Number("FTAvgValue", "T0101015 WHERE FTPartID = 1"))
            .arg(Number("COUNT(*)", "T0101058 WHERE ObjType = 3509 AND DocEntry = 51"))
            .arg(Number("COUNT(*)", "T0101059 WHERE ObjType = 3509 AND DocEntry = 51"))
            .arg(Number("COALESCE(SUM(Qty), 0)", "T0101059 WHERE ObjType = 3509 AND DocEntry = 51"));
    }
};

TEST_P(StockOpeningHooks, ApprovalBooksTheLinesInOnceAtTheirAmounts)
{
    auto c = Session();
    // 24 pieces at 9 into W1 (60 at 10 there), 2 boxes = 24 pieces into W2.
    const std::vector<BillLine> lines{{1, "24", "PCS"}, {1, "2", "BOX"}};
    EXPECT_EQ(SaveIssue(*c, OpeningStock, 51, "CG", lines, true, 0).errorText, QString());
    Set().Execute(QStringLiteral("UPDATE T0350920 SET ItTotal = 216 WHERE DocEntry = 51 AND DocIt = 1"));
    Set().Execute(QStringLiteral("UPDATE T0350920 SET ItTotal = 240, WHCode = 'W2' WHERE DocEntry = 51 AND DocIt = 2"));
    EXPECT_EQ(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W1'"), 60.0);

    EXPECT_EQ(SaveIssue(*c, OpeningStock, 51, "AC", lines, true, 0).errorText, QString());
    EXPECT_EQ(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W1'"), 84.0);
    EXPECT_EQ(Number("InvAvgValue", "T0101013 WHERE InvWHCode = 'W1'"), 816.0);
    EXPECT_EQ(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W2'"), 24.0);
    EXPECT_EQ(Number("InvAvgValue", "T0101013 WHERE InvWHCode = 'W2'"), 240.0);
    EXPECT_EQ(Number("FTCurr", "T0101015 WHERE FTPartID = 1"), 9.0);   // boxes: 5 + 2 + 2
    EXPECT_EQ(Stock("UpdInvntry", "T0350900 WHERE DocEntry = 51"), QStringLiteral("N"));
    EXPECT_EQ(Number("COUNT(*)", "T0350900 WHERE DocEntry = 51 AND StockTag = 1"), 1.0);

    // Saved again: nothing more.
    EXPECT_EQ(SaveIssue(*c, OpeningStock, 51, "AC", lines, true, 0).errorText, QString());
    EXPECT_EQ(Number("InvCurr", "T0101013 WHERE InvWHCode = 'W1'"), 84.0);

    // Never cancelled, closed or restored.
    for (const char* status : {"CA", "CL"}) {
        platform::ClientDataSet head;
        OpenOn(head, *c, QStringLiteral("QX_InitDocInto"), QStringLiteral("WHERE DocEntry = 51"));
        head.Edit();
        head.FieldByName(QStringLiteral("DocStatus")).SetAsString(QLatin1String(status));
        head.Post();
        EXPECT_ANY_THROW(head.ApplyUpdates(0)) << status;
        EXPECT_EQ(Stock("DocStatus", "T0350900 WHERE DocEntry = 51"), QStringLiteral("AC"));
    }
}

// A change of the approved document: the lines become 12 pieces at 108
// in W1. Stock holds the changed lines once (60 + 12 at 600 + 108; nothing
// left in W2; the plant 5 + 1 boxes at 600 + 108), the state stays, and
// the movement record holds the changed line (made here, as the hooks-only
// approval left none; rewritten by a second change). A content change
// outside the bracket is refused.
TEST_P(StockOpeningHooks, ChangeBooksTheChangedLinesOnceAndRewritesTheRecord)
{
    auto c = Session();
    Approve51(*c);
    EXPECT_EQ(StockState(), QStringLiteral("W1 84/816 W2 24/240 FT 9/1056 rec 0 lines 0/0"));

    const Outcome outside = Change(*c, Opening, 51, ToOneLine("12", "108"), false, false);
    EXPECT_EQ(outside.errorText, QStringLiteral("已审核的期初入库单只能通过期初变更修改。"));

    ASSERT_EQ(Change(*c, Opening, 51, ToOneLine("12", "108")).errorText, QString());
    EXPECT_EQ(StockState(), QStringLiteral("W1 72/708 W2 0/0 FT 6/708 rec 1 lines 1/12"));
    EXPECT_EQ(Header("T0350900", 51, "DocStatus"), QStringLiteral("AC"));
    EXPECT_EQ(Number("COUNT(*)", "T0350900 WHERE DocEntry = 51 AND StockTag = 1"), 1.0);
    EXPECT_EQ(Stock("Remark", "T0101058 WHERE ObjType = 3509 AND DocEntry = 51"), QStringLiteral("变更"));
    EXPECT_EQ(Number("Qty", "T0101059 WHERE ObjType = 3509 AND DocEntry = 51 AND DocIt = 1"), 12.0);

    // Changed again, to 30 pieces at 330; the record keeps its costing id.
    Set().Execute(QStringLiteral("UPDATE T0101058 SET CalID = 77 WHERE ObjType = 3509 AND DocEntry = 51"));
    ASSERT_EQ(Change(*c, Opening, 51, [](platform::ClientDataSet&, platform::ClientDataSet& lines) {
                  SetLine(lines, 1, "Qty", QStringLiteral("30"));
                  SetLine(lines, 1, "ItTotal", QStringLiteral("330"));
              }).errorText,
              QString());
    EXPECT_EQ(StockState(), QStringLiteral("W1 90/930 W2 0/0 FT 7.5/930 rec 1 lines 1/30"));
    EXPECT_EQ(Number("CalID", "T0101058 WHERE ObjType = 3509 AND DocEntry = 51"), 77.0);
    EXPECT_EQ(Number("CalID", "T0101059 WHERE ObjType = 3509 AND DocEntry = 51"), 77.0);
}

// A closed document is changed as an approved one and stays closed.
TEST_P(StockOpeningHooks, ClosedDocumentChangesAndStaysClosed)
{
    auto c = Session();
    Approve51(*c);
    Set().Execute(QStringLiteral("UPDATE T0350900 SET DocStatus = 'CL' WHERE DocEntry = 51"));
    EXPECT_EQ(Change(*c, Opening, 51, ToOneLine("12", "108"), false, false).errorText,
              QStringLiteral("已关闭或已作废的凭证不能修改。"));
    ASSERT_EQ(Change(*c, Opening, 51, ToOneLine("12", "108")).errorText, QString());
    EXPECT_EQ(StockState(), QStringLiteral("W1 72/708 W2 0/0 FT 6/708 rec 1 lines 1/12"));
    EXPECT_EQ(Header("T0350900", 51, "DocStatus"), QStringLiteral("CL"));
}

// Refusals: a voucher on the document or its record, a carried record or
// record line, a draft, a session without the full right, a change that
// alters the state, a change left open. Each leaves stock and record as
// they were.
TEST_P(StockOpeningHooks, RefusedChangesLeaveStockAndRecordAsTheyWere)
{
    auto c = Session();
    Approve51(*c);
    ASSERT_EQ(Change(*c, Opening, 51, ToOneLine("12", "108")).errorText, QString());
    const QString before = StockState();
    const QString carried = QStringLiteral("期初入库单已生成凭证或已结转成本，不能变更。");
    const auto lines30 = [](platform::ClientDataSet&, platform::ClientDataSet& lines) {
        SetLine(lines, 1, "Qty", QStringLiteral("30"));
    };
    const struct {
        const char* mark;
        const char* release;
    } marks[] = {
        {"UPDATE T0350900 SET JrnlID = 9 WHERE DocEntry = 51", "UPDATE T0350900 SET JrnlID = NULL WHERE DocEntry = 51"},
        {"UPDATE T0101058 SET JrnlID = 9 WHERE ObjType = 3509", "UPDATE T0101058 SET JrnlID = NULL WHERE ObjType = 3509"},
        {"UPDATE T0101058 SET PostTag = 1 WHERE ObjType = 3509", "UPDATE T0101058 SET PostTag = 0 WHERE ObjType = 3509"},
        {"UPDATE T0101059 SET PostTag = 1 WHERE ObjType = 3509", "UPDATE T0101059 SET PostTag = 0 WHERE ObjType = 3509"},
    };
    for (const auto& m : marks) {
        Set().Execute(QString::fromUtf8(m.mark));
        EXPECT_EQ(Change(*c, Opening, 51, lines30).errorText, carried) << m.mark;
        Set().Execute(QString::fromUtf8(m.release));
        EXPECT_EQ(StockState(), before) << m.mark;
    }
    // The state may not change inside the change.
    EXPECT_EQ(Change(*c, Opening, 51, [](platform::ClientDataSet& head, platform::ClientDataSet& lines) {
                  head.Edit();
                  head.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("CG"));
                  head.Post();
                  SetLine(lines, 1, "Qty", QStringLiteral("30"));
              }).errorText,
              QStringLiteral("期初变更不能改变期初入库单的状态。"));
    // Begun and not ended: the commit is refused.
    EXPECT_EQ(Change(*c, Opening, 51, lines30, true, false).errorText,
              QStringLiteral("期初入库单的变更没有完成（P0350907），不能提交。"));
    EXPECT_EQ(StockState(), before);
    EXPECT_EQ(Header("T0350900", 51, "DocStatus"), QStringLiteral("AC"));

    // A draft has nothing to change; a session with the draft right only
    // may not begin.
    EXPECT_EQ(SaveIssue(*c, OpeningStock, 52, "CG", {{1, "5", "PCS"}}, false, 0).errorText, QString());
    EXPECT_EQ(Change(*c, Opening, 52, lines30).errorText,
              QStringLiteral("期初入库单“OI52”不是已审核或已关闭的单据，不能变更。"));
    auto draft = DraftSession(OpeningStock, "存货期初入库");
    EXPECT_EQ(Change(*draft, Opening, 51, lines30).errorText, QStringLiteral("操作权限限制！"));
    EXPECT_EQ(StockState(), before);
}

// Two sessions change the document at once: the second waits for the
// first's lock and then finds its lines changed or changes them after it;
// either way stock holds the stored lines once and the record names them.
TEST_P(StockOpeningHooks, ConcurrentChangesKeepStockEqualToTheStoredLines)
{
    auto c = Session();
    Approve51(*c);
    const std::array<Outcome, 2> outcomes = RunTogether([this](platform::remote::ServerConnection& session, int slot) {
        return Change(session, Opening, 51, [slot](platform::ClientDataSet&, platform::ClientDataSet& lines) {
            SetLine(lines, 1, "Qty", slot == 0 ? QStringLiteral("12") : QStringLiteral("6"));
            SetLine(lines, 1, "ItTotal", slot == 0 ? QStringLiteral("108") : QStringLiteral("54"));
        });
    });
    EXPECT_GE((outcomes[0].result == 0) + (outcomes[1].result == 0), 1)
        << outcomes[0].errorText.toStdString() << " / " << outcomes[1].errorText.toStdString();
    const double qty = Number("Qty", "T0350920 WHERE DocEntry = 51 AND DocIt = 1");
    const double total = Number("ItTotal", "T0350920 WHERE DocEntry = 51 AND DocIt = 1");
    EXPECT_TRUE(qty == 12.0 || qty == 6.0) << qty;
    EXPECT_EQ(StockState().toStdString(), QStringLiteral("W1 %1/%2 W2 24/240 FT %3/%4 rec 1 lines 2/%5")
                                              .arg(60 + qty)
                                              .arg(600 + total)
                                              .arg(5 + qty / 12 + 2)
                                              .arg(600 + total + 240)
                                              .arg(qty + 2)   // 2 boxes
                                              .toStdString());
}

// The stock movement records carry their type: a session reads and writes
// only the rows of the types it holds a right on (QX_StockArchive,
// QX_StockArchives: column ObjType, guarded).
TEST_P(StockOpeningHooks, MovementRecordsFollowTheRightOnTheirType)
{
    Run({"INSERT INTO T0101058 (ObjType, DocEntry, DocNum) VALUES (3509, 1, 'IE1')",
         "INSERT INTO T0101058 (ObjType, DocEntry, DocNum) VALUES (3521, 2, 'OI2')",
         "INSERT INTO T0101059 (ObjType, DocEntry, DocIt, Qty) VALUES (3509, 1, 1, 5)",
         "INSERT INTO T0101059 (ObjType, DocEntry, DocIt, Qty) VALUES (3521, 2, 1, 6)"});
    AddClerk();
    const auto rows = [](platform::remote::ServerConnection& c, const char* provider) {
        platform::ClientDataSet set;
        OpenOn(set, c, QString::fromLatin1(provider), QStringLiteral("WHERE 1=1"));
        QStringList types;
        for (set.First(); !set.Eof(); set.Next())
            types.append(set.FieldByName(QStringLiteral("ObjType")).AsString());
        return types.join(u',');
    };
    {
        auto none = Clerk(0, 0);
        EXPECT_EQ(rows(*none, "QX_StockArchive"), QString());
        EXPECT_EQ(rows(*none, "QX_StockArchives"), QString());
    }
    auto clerk = Clerk(OpeningStock, 1);
    EXPECT_EQ(rows(*clerk, "QX_StockArchive"), QStringLiteral("3509"));
    EXPECT_EQ(rows(*clerk, "QX_StockArchives"), QStringLiteral("3509"));
    EXPECT_EQ(Append(*clerk, "QX_StockArchive", "ObjType=3509|DocEntry=3|DocNum=IE3"), QString());
    EXPECT_EQ(Append(*clerk, "QX_StockArchives", "ObjType=3509|DocEntry=3|DocIt=1|Qty=2"), QString());
    EXPECT_NE(Append(*clerk, "QX_StockArchive", "ObjType=3521|DocEntry=4|DocNum=OI4"), QString());
    EXPECT_NE(Append(*clerk, "QX_StockArchives", "ObjType=3521|DocEntry=2|DocIt=2|Qty=2"), QString());
    EXPECT_EQ(Number("COUNT(*)", "T0101058 WHERE ObjType = 3521"), 1.0);
    EXPECT_EQ(Number("COUNT(*)", "T0101059 WHERE ObjType = 3521"), 1.0);
    // A batch writes no record.
    EXPECT_NE(Exec(*clerk, QStringLiteral("UPDATE T0101058 SET PostTag = 1 WHERE ObjType = 3509")), QString());
    EXPECT_EQ(Number("COUNT(*)", "T0101058 WHERE PostTag = 1"), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Backends, StockOpeningHooks, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
