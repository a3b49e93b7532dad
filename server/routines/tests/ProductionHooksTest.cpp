// The server side of the master production schedule (7101) and of the
// production bills (3517 finished-goods receipt, 3526 issue to production,
// 3516 return from production) on both backends, through the providers,
// the document hooks and the plan change bracket P0710106 / P0710107 on
// logged-in sessions: a schedule's approval raises its sales lines'
// MakeQty and refuses a line over what is open; a plan change gives the
// effect back and applies the changed schedule, refusing the deletion of
// an executed line, and leaves everything as stored when it fails; an
// approved schedule's lines change only inside the bracket; a receipt
// against a plan line made for an order changes the plan line only, one
// taken straight from an order line raises MakeEnter; the receipt books in
// at standard cost; an over-issue under quantity control stores nothing;
// a zero-cost return books in at no value.

#include "server/routines/tests/OrderHooksFixture.h"

using namespace tallytest;
using platform::ClientDataSet;
using platform::remote::ServerConnection;

namespace {

constexpr int Schedule = 7101;
constexpr int Receipt = 3517;
constexpr int Issue = 3526;
constexpr int Return = 3516;

class ProductionHooks : public OrderHooksFixture {
protected:
    void SetUp() override
    {
        OrderHooksFixture::SetUp();
        if (IsSkipped())
            return;
        // Item 3 "P001" made in-house at a planned cost of 7.5; sales order
        // 50 approved, its line 1 of 100 (30 delivered, 5 returned).
        Run({"INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, StockMag, IsMake, PlanCost) "
             "VALUES (3, 'P001', '成品', 'PCS', 1, 1, 7.5)",
             "INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable) VALUES (3, '01', 'PCS', 0, 0)",
             "INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr) VALUES (3, '01', 'W2', 'PCS', 0)",
             "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocStatus, DocDate, CustomerID) "
             "VALUES (50, 8101, 'SO50', 'AC', '2026-03-01', 7)",
             "INSERT INTO T0810120 (DocEntry, DocIt, ItNum, ItStatus, PartID, UMCode, Qty, PackQty, PackUMRate, "
             "DeliveryQty, ReturnQty, MakeQty, MakePackQty) VALUES (50, 1, 1, 'N', 3, 'PCS', 100, 10, 10, 30, 5, 0, 0)"});
    }

    static QString Text(const std::exception& e) { return QString::fromUtf8(e.what()); }

    // Saves bill `entry` of `objectType` in one transaction as its entry
    // form does: the header through `provider` (new with plant 01 and
    // warehouse W2 when missing, then `header` fields), the lines through
    // provider + "It" (only when none are stored), then with `hooks` the
    // document after-hook; commits unless refused.
    static Outcome Save(ServerConnection& c, const char* provider, int objectType, int entry, const char* status,
                        const std::vector<const char*>& lines, bool hooks, int ctrQty, const char* header = nullptr)
    {
        c.Call(QStringLiteral("BeginTrans"));
        Outcome o;
        try {
            ClientDataSet head, items;
            OpenOn(head, c, QLatin1String(provider), QStringLiteral("WHERE DocEntry = %1").arg(entry));
            if (head.IsEmpty()) {
                head.Append();
                head.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(entry);
                head.FieldByName(QStringLiteral("ObjType")).SetAsInteger(objectType);
                head.FieldByName(QStringLiteral("DocNum")).SetAsString(QStringLiteral("D%1").arg(entry));
                head.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 3, 5)));
                if (objectType != Schedule) {
                    head.FieldByName(QStringLiteral("FTCode")).SetAsString(QStringLiteral("01"));
                    head.FieldByName(QStringLiteral("WHCode")).SetAsString(QStringLiteral("W2"));
                }
            } else {
                head.Edit();
            }
            head.FieldByName(QStringLiteral("DocStatus")).SetAsString(QLatin1String(status));
            if (header)
                for (const QString& pair : QString::fromUtf8(header).split(u'|')) {
                    const qsizetype eq = pair.indexOf(u'=');
                    head.FieldByName(pair.left(eq)).SetAsString(pair.mid(eq + 1));
                }
            head.Post();
            if (head.ApplyUpdates(0) != 0)
                throw platform::DataError(LastError(c));
            OpenOn(items, c, QLatin1String(provider) + QStringLiteral("It"), QStringLiteral("WHERE DocEntry = %1").arg(entry));
            if (items.IsEmpty()) {
                int it = 0;
                for (const char* line : lines) {
                    ++it;
                    const QString row = QStringLiteral("DocEntry=%1|DocIt=%2|ItNum=%2|UMCode=PCS|FTCode=01|WHCode=W2|")
                                            .arg(entry)
                                            .arg(it) +
                                        QString::fromUtf8(line);
                    AppendRow(items, row.toUtf8().constData());
                }
                if (items.ApplyUpdates(0) != 0)
                    throw platform::DataError(LastError(c));
            }
            if (hooks) {
                platform::VariantArray args{platform::Variant(objectType), platform::Variant(entry), platform::Variant(ctrQty),
                                            platform::Variant(QString())};
                o.result = c.Call(QStringLiteral("DocAfterUpdates"), args, {3}).ToInt();
                o.errorText = args[3].IsEmpty() ? QString() : args[3].ToString();
            }
        } catch (const std::exception& e) {
            o.result = -1;
            o.errorText = Text(e);
        }
        c.Call(o.result == 0 ? QStringLiteral("CommitTrans") : QStringLiteral("RollbackTrans"));
        return o;
    }
    Outcome SaveSchedule(ServerConnection& c, int entry, const char* status, const std::vector<const char*>& lines,
                         bool hooks = true)
    {
        return Save(c, "QX_APSDocMps", Schedule, entry, status, lines, hooks, 1);
    }
    // Schedule `entry` approved with one line of `qty` from order line 50-1.
    Outcome ApproveFromOrder(ServerConnection& c, int entry, const char* qty, const char* pack)
    {
        const QByteArray line = QStringLiteral("PartID=3|Qty=%1|PackQty=%2|BaseType=8101|BaseEntry=50|BaseIt=1")
                                    .arg(QLatin1String(qty), QLatin1String(pack))
                                    .toUtf8();
        EXPECT_EQ(SaveSchedule(c, entry, "CG", {line.constData()}, false).result, 0);
        return SaveSchedule(c, entry, "AC", {}, true);
    }
    Outcome PlanChange(ServerConnection& c, int entry, const Edit& edit, bool bracket = true)
    {
        return OrderHooksFixture::Change(c, {"P0710106", "P0710107", "QX_APSDocMps", "QX_APSDocMpsIt"}, entry, edit, bracket);
    }
    QString Make() { return QStringLiteral("%1/%2").arg(Line("T0810120", 50, 1, "MakeQty").toDouble()).arg(Line("T0810120", 50, 1, "MakePackQty").toDouble()); }
};

// The approval starts the lines and raises the order line's MakeQty and
// MakePackQty; a draft raises nothing; a second schedule over the 55 left
// open (100 - 30 + 5 - 20) is refused naming the line and stores nothing,
// one within it passes.
TEST_P(ProductionHooks, ApprovalRaisesMakeQtyWithinWhatIsOpen)
{
    auto c = Session();
    ASSERT_EQ(SaveSchedule(*c, 10, "CG", {"PartID=3|Qty=20|PackQty=2|BaseType=8101|BaseEntry=50|BaseIt=1"}, false).result, 0);
    EXPECT_EQ(Make(), QStringLiteral("0/0"));
    const Outcome approved = SaveSchedule(*c, 10, "AC", {}, true);
    ASSERT_EQ(approved.result, 0) << approved.errorText.toStdString();
    EXPECT_EQ(Make(), QStringLiteral("20/2"));
    EXPECT_EQ(Line("T0710120", 10, 1, "ItStatus"), QStringLiteral("N"));
    ASSERT_EQ(SaveSchedule(*c, 10, "AC", {}, true).result, 0);
    EXPECT_EQ(Make(), QStringLiteral("20/2"));

    const Outcome over = ApproveFromOrder(*c, 11, "56", "6");
    EXPECT_EQ(over.result, -1);
    EXPECT_EQ(over.errorText, QStringLiteral("第1行：销售订单“SO50-1”的待生产数量不足：未排产 55，本计划 56。"));
    EXPECT_EQ(Header("T0710100", 11, "DocStatus"), QStringLiteral("CG"));
    EXPECT_EQ(Make(), QStringLiteral("20/2"));
    ASSERT_EQ(ApproveFromOrder(*c, 12, "55", "5").result, 0);
    EXPECT_EQ(Make(), QStringLiteral("75/7"));
}

// Two sessions approve schedules of 40 against the 75 open at once: one is
// refused.
TEST_P(ProductionHooks, TwoSchedulesOverTheLastOpenQuantityCannotBothPass)
{
    auto c = Session();
    for (int entry : {20, 21})
        ASSERT_EQ(SaveSchedule(*c, entry, "CG", {"PartID=3|Qty=40|PackQty=4|BaseType=8101|BaseEntry=50|BaseIt=1"}, false).result, 0);
    ExpectOneOfTwoPasses([this](ServerConnection& s, int slot) { return SaveSchedule(s, 20 + slot, "AC", {}, true); });
    EXPECT_EQ(Make(), QStringLiteral("40/4"));
}

// A plan change gives the schedule's effect back and applies the changed
// one; an executed line (received) is not deleted nor given another item;
// a failing P0710107 leaves schedule and order line as stored; lines of an
// approved schedule change only inside the bracket, and only a session
// with the full right opens it.
TEST_P(ProductionHooks, PlanChangeReappliesAndRefusesExecutedLines)
{
    auto c = Session();
    ASSERT_EQ(SaveSchedule(*c, 30, "CG",
                           {"PartID=3|Qty=20|PackQty=2|BaseType=8101|BaseEntry=50|BaseIt=1", "PartID=3|Qty=5|PackQty=1"}, false)
                  .result,
              0);
    ASSERT_EQ(SaveSchedule(*c, 30, "AC", {}, true).result, 0);
    EXPECT_EQ(Make(), QStringLiteral("20/2"));

    const Outcome changed = PlanChange(*c, 30, [](ClientDataSet&, ClientDataSet& lines) {
        SetLine(lines, 1, "Qty", QStringLiteral("40"));
        SetLine(lines, 1, "PackQty", QStringLiteral("4"));
        AppendRow(lines, "DocEntry=30|DocIt=3|ItNum=3|PartID=3|UMCode=PCS|Qty=2|PackQty=1|BaseType=8101|BaseEntry=50|BaseIt=1");
    });
    ASSERT_EQ(changed.result, 0) << changed.errorText.toStdString();
    EXPECT_EQ(Make(), QStringLiteral("42/5"));
    EXPECT_EQ(Line("T0710120", 30, 3, "ItStatus"), QStringLiteral("N"));

    // Over what is open: P0710107 refuses, all rolls back.
    const Outcome over = PlanChange(*c, 30, [](ClientDataSet&, ClientDataSet& lines) { SetLine(lines, 1, "Qty", QStringLiteral("74")); });
    EXPECT_EQ(over.result, -1);
    EXPECT_TRUE(over.errorText.contains(QStringLiteral("待生产数量不足"))) << over.errorText.toStdString();
    EXPECT_EQ(Make(), QStringLiteral("42/5"));
    EXPECT_EQ(Line("T0710120", 30, 1, "Qty").toDouble(), 40);

    Run({"UPDATE T0710120 SET CompPack = 3, CompQty = 30, ItStatus = 'Y' WHERE DocEntry = 30 AND DocIt = 1"});
    const Outcome deleted = PlanChange(*c, 30, [](ClientDataSet&, ClientDataSet& lines) {
        ASSERT_TRUE(lines.Locate(QStringLiteral("DocIt"), platform::Variant(1)));
        lines.Delete();
    });
    EXPECT_EQ(deleted.errorText, QStringLiteral("第1行：计划变更不可以删除已执行行。"));
    const Outcome item = PlanChange(*c, 30, [](ClientDataSet&, ClientDataSet& lines) { SetLine(lines, 1, "PartID", QStringLiteral("1")); });
    EXPECT_EQ(item.errorText, QStringLiteral("第1行：计划变更不可以改变存货编码。"));
    const Outcome untouched = PlanChange(*c, 30, [](ClientDataSet&, ClientDataSet& lines) {
        ASSERT_TRUE(lines.Locate(QStringLiteral("DocIt"), platform::Variant(2)));
        lines.Delete();
    });
    EXPECT_EQ(untouched.result, 0) << untouched.errorText.toStdString();
    EXPECT_EQ(Stock("COUNT(*)", "T0710120 WHERE DocEntry = 30"), QStringLiteral("2"));
    EXPECT_EQ(Make(), QStringLiteral("42/5"));

    const Outcome crafted = PlanChange(*c, 30, [](ClientDataSet&, ClientDataSet& lines) { SetLine(lines, 3, "Qty", QStringLiteral("1")); }, false);
    EXPECT_EQ(crafted.result, -1);
    EXPECT_EQ(Line("T0710120", 30, 3, "Qty").toDouble(), 2);

    auto draft = DraftSession(Schedule, "主生产计划");
    draft->Call(QStringLiteral("BeginTrans"));
    EXPECT_EQ(Exec(*draft, QStringLiteral("exec P0710106 30")), QStringLiteral("操作权限限制！"));
    EXPECT_EQ(Exec(*draft, QStringLiteral("exec P0710107 30")), QStringLiteral("操作权限限制！"));
    draft->Call(QStringLiteral("RollbackTrans"));
}

// A receipt against a plan line made for the order changes the plan line
// only (CompQty, its state) and books the product in at standard cost; a
// receipt straight from the order line raises MakeEnter within what is
// neither scheduled nor received.
TEST_P(ProductionHooks, ReceiptWritesBackPlanOrOrderLineOnce)
{
    auto c = Session();
    ASSERT_EQ(ApproveFromOrder(*c, 40, "20", "2").result, 0);

    const Outcome planned = Save(*c, "QX_INVDocProductInto", Receipt, 60, "AC",
                                 {"PartID=3|Qty=8|PackQty=1|ItTotal=100|BaseType=7101|BaseEntry=40|BaseIt=1|OrdEntry=50|OrdIt=1"},
                                 true, 1, "StandCost=1");
    ASSERT_EQ(planned.result, 0) << planned.errorText.toStdString();
    EXPECT_EQ(Line("T0710120", 40, 1, "CompQty").toDouble(), 8);
    EXPECT_EQ(Line("T0710120", 40, 1, "ItStatus"), QStringLiteral("Y"));
    EXPECT_EQ(Line("T0810120", 50, 1, "MakeEnter").toDouble(), 0);
    EXPECT_EQ(Make(), QStringLiteral("20/2"));
    EXPECT_EQ(Stock("InvCurr", "T0101013 WHERE InvPartID = 3 AND InvWHCode = 'W2'").toDouble(), 8);
    EXPECT_EQ(Stock("InvAvgValue", "T0101013 WHERE InvPartID = 3 AND InvWHCode = 'W2'").toDouble(), 60);

    // Open for receipt straight from the order: 100 - 30 + 5 - 20 = 55.
    const Outcome over = Save(*c, "QX_INVDocProductInto", Receipt, 61, "AC",
                              {"PartID=3|Qty=56|PackQty=6|ItTotal=0|BaseType=8101|BaseEntry=50|BaseIt=1"}, true, 0);
    EXPECT_EQ(over.errorText, QStringLiteral("第1行：销售订单行不存在、未审核、已撤销或待入库数量不足。"));
    EXPECT_EQ(Stock("COUNT(*)", "T0351700 WHERE DocEntry = 61"), QStringLiteral("0"));
    const Outcome direct = Save(*c, "QX_INVDocProductInto", Receipt, 62, "AC",
                                {"PartID=3|Qty=10|PackQty=1|ItTotal=90|BaseType=8101|BaseEntry=50|BaseIt=1"}, true, 0);
    ASSERT_EQ(direct.result, 0) << direct.errorText.toStdString();
    EXPECT_EQ(Line("T0810120", 50, 1, "MakeEnter").toDouble(), 10);
    EXPECT_EQ(Line("T0810120", 50, 1, "MakePackEnter").toDouble(), 1);
    EXPECT_EQ(Stock("InvAvgValue", "T0101013 WHERE InvPartID = 3 AND InvWHCode = 'W2'").toDouble(), 150);
    // A schedule still finds 55 open (receipts straight from the order are
    // no schedule): 56 is refused.
    EXPECT_EQ(ApproveFromOrder(*c, 41, "56", "6").result, -1);
}

// The issue to production takes material out under the stock control: an
// over-issue stores nothing; the zero-cost return books it back at no
// value, the plain return at the row's average price.
TEST_P(ProductionHooks, IssueUnderStockControlAndReturnAtAverageOrZero)
{
    auto c = Session();
    Run({"UPDATE T0101013 SET InvCurr = 60, InvAvgPrice = 10, InvAvgValue = 600 WHERE InvPartID = 1 AND InvWHCode = 'W2'"});
    const Outcome over = Save(*c, "QX_INVDocLineUse", Issue, 70, "AC", {"PartID=1|Qty=61"}, true, 1);
    EXPECT_EQ(over.result, -1);
    EXPECT_TRUE(over.errorText.contains(QStringLiteral("库存不足"))) << over.errorText.toStdString();
    EXPECT_EQ(Stock("COUNT(*)", "T0352600 WHERE DocEntry = 70"), QStringLiteral("0"));
    EXPECT_EQ(Stock("InvCurr", "T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W2'").toDouble(), 60);

    ASSERT_EQ(Save(*c, "QX_INVDocLineUse", Issue, 71, "AC", {"PartID=1|Qty=20"}, true, 1).result, 0);
    EXPECT_EQ(Stock("InvAvgValue", "T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W2'").toDouble(), 400);
    ASSERT_EQ(Save(*c, "QX_INVDocLineReturn", Return, 72, "AC", {"PartID=1|Qty=5"}, true, 1).result, 0);
    EXPECT_EQ(Stock("InvCurr", "T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W2'").toDouble(), 45);
    EXPECT_EQ(Stock("InvAvgValue", "T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W2'").toDouble(), 450);
    ASSERT_EQ(Save(*c, "QX_INVDocLineReturn", Return, 73, "AC", {"PartID=1|Qty=5"}, true, 1, "FreeTag=1").result, 0);
    EXPECT_EQ(Stock("InvCurr", "T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W2'").toDouble(), 50);
    EXPECT_EQ(Stock("InvAvgValue", "T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W2'").toDouble(), 450);
}

INSTANTIATE_TEST_SUITE_P(Backends, ProductionHooks, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
