// The server side of the purchase requisition (3308) on both backends,
// through the server's providers and document hooks on logged-in sessions:
// a draft takes nothing; the approving save starts every line ("N",
// OpenQty = Qty, whatever the delta said) and lowers the material-plan
// demand its lines came from, refusing an excess naming the line and
// storing nothing; of two requisitions taking the last open demand one is
// refused; a requisition is never cancelled or closed. The sourcing list
// (QX_PURDocRequisitionList) writes only a buyer's confirmation of an open
// line of an approved requisition, refuses any other change, a read-only
// group and the later of two buyers confirming one line.

#include "server/routines/tests/RoutinesFixture.h"

#include "platform/core/Errors.h"

using namespace tallytest;
using platform::ClientDataSet;
using platform::remote::ServerConnection;

namespace {

constexpr int Requisition = 3308;

// A requisition line: item, quantity and unit, the demand it came from (0:
// entered by hand) and, for crafted deltas, the state and open quantity the
// client claims.
struct ReqLine {
    const char* qty;
    int demID = 0;
    const char* unit = "PCS";
    const char* status = "0";
    const char* open = nullptr;
};

class PurRequisitionHooks : public StockFixture {
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        if (IsSkipped())
            return;
        Run({"INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (1, 'S01', '东方五金')",
             "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (2, 'S02', '南方机电')"});
    }
    // Open purchase demand `id` of item 1 at plant 01: `open` pieces of 20.
    void AddDemand(int id, const char* open, const char* status = "N")
    {
        Set().Execute(QStringLiteral("INSERT INTO T0712020 (DemID, PartID, PartCode, ItDesc, UMCode, FTCode, ToCase, ItStatus, "
                                     "DemQty, OpenQty, DemDate) VALUES (%1, 1, 'A001', '螺钉', 'PCS', '01', 'P', '%3', 20, %2, "
                                     "'2026-03-20')")
                          .arg(id)
                          .arg(QLatin1String(open))
                          .arg(QLatin1String(status)));
    }
    QString Demand(int id)
    {
        const QString where = QStringLiteral("T0712020 WHERE DemID = %1").arg(id);
        return QStringLiteral("%1/%2").arg(Stock("OpenQty", where).toDouble()).arg(Stock("ItStatus", where));
    }
    QString LineState(int entry, int it)
    {
        const QString where = QStringLiteral("T0330820 WHERE DocEntry = %1 AND DocIt = %2").arg(entry).arg(it);
        return QStringLiteral("%1/%2").arg(Stock("OpenQty", where).toDouble()).arg(Stock("ItStatus", where));
    }
    QString Field(int entry, int it, const char* column)
    {
        return Stock(QString::fromLatin1(column), QStringLiteral("T0330820 WHERE DocEntry = %1 AND DocIt = %2").arg(entry).arg(it));
    }

    static int Apply(ClientDataSet& set)
    {
        try {
            return set.ApplyUpdates(0);
        } catch (const platform::Error&) {
            return -1;
        }
    }

    // Saves requisition `entry` as the entry form does, in one transaction:
    // the header (state `status`) and, while the requisition has none, the
    // lines through the bill providers, then the after hook; commits unless
    // something refused.
    static Outcome Save(ServerConnection& c, int entry, const char* status, const std::vector<ReqLine>& lines)
    {
        c.Call(QStringLiteral("BeginTrans"));
        Outcome o;
        ClientDataSet head;
        OpenOn(head, c, QStringLiteral("QX_PURDocRequisition"), QStringLiteral("WHERE DocEntry = %1").arg(entry));
        if (head.IsEmpty()) {
            head.Append();
            head.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(entry);
            head.FieldByName(QStringLiteral("ObjType")).SetAsInteger(Requisition);
            head.FieldByName(QStringLiteral("DocNum")).SetAsString(QStringLiteral("PR%1").arg(entry));
            head.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 3, 5)));
            head.FieldByName(QStringLiteral("FTCode")).SetAsString(QStringLiteral("01"));
        } else {
            head.Edit();
        }
        head.FieldByName(QStringLiteral("DocStatus")).SetAsString(QLatin1String(status));
        head.Post();
        if (Apply(head) != 0)
            o.result = -2;
        ClientDataSet items;
        OpenOn(items, c, QStringLiteral("QX_PURDocRequisitionIt"), QStringLiteral("WHERE DocEntry = %1").arg(entry));
        if (o.result == 0 && items.IsEmpty() && !lines.empty()) {
            int it = 0;
            for (const ReqLine& l : lines) {
                items.Append();
                items.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(entry);
                items.FieldByName(QStringLiteral("DocIt")).SetAsInteger(++it);
                items.FieldByName(QStringLiteral("ItNum")).SetAsInteger(it);
                items.FieldByName(QStringLiteral("PartID")).SetAsInteger(1);
                items.FieldByName(QStringLiteral("PartCode")).SetAsString(QStringLiteral("A001"));
                items.FieldByName(QStringLiteral("Qty")).SetAsString(QLatin1String(l.qty));
                items.FieldByName(QStringLiteral("UMCode")).SetAsString(QLatin1String(l.unit));
                items.FieldByName(QStringLiteral("FTCode")).SetAsString(QStringLiteral("01"));
                items.FieldByName(QStringLiteral("ItStatus")).SetAsString(QLatin1String(l.status));
                items.FieldByName(QStringLiteral("SupplierID")).SetAsInteger(1);
                if (l.open)
                    items.FieldByName(QStringLiteral("OpenQty")).SetAsString(QLatin1String(l.open));
                if (l.demID) {
                    items.FieldByName(QStringLiteral("FromMRP")).SetAsBoolean(true);
                    items.FieldByName(QStringLiteral("BaseIt")).SetAsInteger(l.demID);
                }
                items.Post();
            }
            if (Apply(items) != 0)
                o.result = -2;
        }
        if (o.result == 0) {
            platform::VariantArray args{platform::Variant(Requisition), platform::Variant(entry), platform::Variant(0),
                                        platform::Variant(QString())};
            o.result = c.Call(QStringLiteral("DocAfterUpdates"), args, {3}).ToInt();
            o.errorText = args[3].IsEmpty() ? QString() : args[3].ToString();
        }
        c.Call(o.result == 0 ? QStringLiteral("CommitTrans") : QStringLiteral("RollbackTrans"));
        return o;
    }

    // A session of user "采购乙" in group 6 holding `rightValue` on 3371
    // (T0010021: 1 full, 3 draft, 2 read only) and read on 3308.
    std::unique_ptr<ServerConnection> BuyerSession(int rightValue)
    {
        Run({"INSERT INTO T0010020 (UserGroup, UGDesc, CtrQty, CtrCredit, CtrDocTotal) VALUES (6, '采购组', 0, 0, 0)"});
        Set().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (6, 3371, '货源确认', %1)")
                          .arg(rightValue));
        server->AddUser(QStringLiteral("demo"), QStringLiteral("U-6"), QStringLiteral("采购乙"),
                        platform::Variant(QStringLiteral("pw")), 0, 6);
        auto buyer = server->Connect(ConnectionKind::Local);
        EXPECT_EQ(server->Login(*buyer, QStringLiteral("采购乙"), QStringLiteral("pw"), QStringLiteral("demo")), 0);
        return buyer;
    }

    // Confirms line `it` of requisition `entry` through the sourcing list
    // as the confirmation dialog does: supplier, price, total, date, office
    // and buyer; `extra` may change more. The apply's error count, -1 when
    // it failed whole.
    int Confirm(ServerConnection& c, int entry, int it, int supplier, const char* price,
                const std::function<void(ClientDataSet&)>& extra = {})
    {
        ClientDataSet list;
        OpenOn(list, c, QStringLiteral("QX_PURDocRequisitionList"),
               QStringLiteral("WHERE RowID = %1").arg(Field(entry, it, "RowID")));
        if (list.IsEmpty())
            return -3;
        list.Edit();
        list.FieldByName(QStringLiteral("SupplierID")).SetAsInteger(supplier);
        list.FieldByName(QStringLiteral("SuppCode")).SetAsString(supplier == 1 ? QStringLiteral("S01") : QStringLiteral("S02"));
        list.FieldByName(QStringLiteral("PurPrice")).SetAsString(QLatin1String(price));
        list.FieldByName(QStringLiteral("PurItTotal")).SetAsString(QLatin1String(price));
        list.FieldByName(QStringLiteral("PurDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 3, 10)));
        list.FieldByName(QStringLiteral("POCode")).SetAsString(QStringLiteral("P1"));
        list.FieldByName(QStringLiteral("BuyerID")).SetAsInteger(7);
        if (extra)
            extra(list);
        list.Post();
        return Apply(list);
    }
};

// A draft takes nothing and starts nothing; the approving save starts
// every line whatever state and open quantity the delta claimed and lowers
// each line's demand by its quantity in the demand's unit (a box is 12
// pieces), the demand's state following; a second save changes nothing.
TEST_P(PurRequisitionHooks, ApprovalStartsTheLinesAndLowersTheDemand)
{
    auto c = Session();
    AddDemand(501, "20");
    AddDemand(502, "12");
    const std::vector<ReqLine> lines{{"5", 501}, {"1", 502, "BOX", "C", "999"}, {"3", 0, "PCS", "N", "50"}};
    ASSERT_EQ(Save(*c, 10, "CG", lines).result, 0);
    EXPECT_EQ(Demand(501), QStringLiteral("20/N"));
    EXPECT_EQ(LineState(10, 2), QStringLiteral("999/C"));

    const Outcome approved = Save(*c, 10, "AC", {});
    ASSERT_EQ(approved.result, 0) << approved.errorText.toStdString();
    EXPECT_EQ(LineState(10, 1), QStringLiteral("5/N"));
    EXPECT_EQ(LineState(10, 2), QStringLiteral("1/N"));
    EXPECT_EQ(LineState(10, 3), QStringLiteral("3/N"));
    EXPECT_EQ(Demand(501), QStringLiteral("15/Y"));
    EXPECT_EQ(Demand(502), QStringLiteral("0/C"));

    ASSERT_EQ(Save(*c, 10, "AC", {}).result, 0);
    EXPECT_EQ(Demand(501), QStringLiteral("15/Y"));
}

// Taking more than is open, from a demand that is closed, missing or not
// released, or a negative quantity refuses the approval naming the line and
// stores nothing: no requisition, the demand as it was.
TEST_P(PurRequisitionHooks, DemandRefusalsStoreNothing)
{
    auto c = Session();
    AddDemand(501, "4");
    AddDemand(503, "0", "C");
    AddDemand(504, "8", "0");
    const struct {
        const char* name;
        std::vector<ReqLine> lines;
        const char* refusal;
    } refused[] = {
        {"over what is open", {{"2"}, {"5", 501}}, "第2行存货“A001”请购 5，超过需求 501 的未清数量 4。"},
        {"closed demand", {{"1", 503}}, "第1行存货“A001”的需求 503 已完成、撤销或未下达，不能请购。"},
        {"not released", {{"1", 504}}, "第1行存货“A001”的需求 504 已完成、撤销或未下达，不能请购。"},
        {"missing demand", {{"1", 599}}, "第1行存货“A001”的需求 599 不存在，不能请购。"},
        {"negative quantity", {{"-3", 501}}, "第1行存货“A001”的请购数量不能小于等于零。"},
    };
    int entry = 20;
    for (const auto& k : refused) {
        SCOPED_TRACE(k.name);
        const Outcome o = Save(*c, ++entry, "AC", k.lines);
        EXPECT_EQ(o.result, -1);
        EXPECT_EQ(o.errorText.toStdString(), k.refusal);
        EXPECT_EQ(Stock("COUNT(*)", QStringLiteral("T0330800 WHERE DocEntry = %1").arg(entry)), QStringLiteral("0"));
        EXPECT_EQ(Demand(501), QStringLiteral("4/N"));
    }
}

// Two sessions approve requisitions over the last 10 of one demand at
// once: one is refused, nothing is left open, one requisition is stored.
TEST_P(PurRequisitionHooks, TwoRequisitionsTakingTheLastOpenDemand)
{
    AddDemand(501, "10");
    ExpectOneOfTwoPasses([](ServerConnection& c, int slot) { return Save(c, 70 + slot, "AC", {{"10", 501}}); });
    EXPECT_EQ(Demand(501), QStringLiteral("0/C"));
    EXPECT_EQ(Stock("COUNT(*)", "T0330800"), QStringLiteral("1"));
}

// A requisition is never cancelled, restored or closed, whatever the
// client sends.
TEST_P(PurRequisitionHooks, CancelAndCloseAreRefused)
{
    auto c = Session();
    ASSERT_EQ(Save(*c, 10, "AC", {{"5"}}).result, 0);
    for (const char* status : {"CA", "CL"}) {
        SCOPED_TRACE(status);
        EXPECT_NE(Save(*c, 10, status, {}).result, 0);
        EXPECT_EQ(Stock("DocStatus", "T0330800 WHERE DocEntry = 10"), QStringLiteral("AC"));
    }
}

// A buyer confirms an open line of an approved requisition: only the
// sourcing is written, and the list shows the new supplier's code and name.
// Changing the quantity (or any other field of the line), confirming a
// draft's line, inserting or deleting rows and a read-only group are
// refused and leave the line as stored.
TEST_P(PurRequisitionHooks, SourcingListWritesOnlyTheConfirmation)
{
    auto c = Session();
    ASSERT_EQ(Save(*c, 10, "AC", {{"5"}}).result, 0);
    ASSERT_EQ(Save(*c, 11, "CG", {{"4"}}).result, 0);

    EXPECT_EQ(Confirm(*c, 10, 1, 2, "8.5"), 0);
    EXPECT_EQ(Field(10, 1, "SupplierID"), QStringLiteral("2"));
    EXPECT_EQ(Field(10, 1, "PurPrice").toDouble(), 8.5);
    EXPECT_EQ(Field(10, 1, "POCode"), QStringLiteral("P1"));
    EXPECT_EQ(Field(10, 1, "BuyerID"), QStringLiteral("7"));
    {
        ClientDataSet list;
        OpenOn(list, *c, QStringLiteral("QX_PURDocRequisitionList"), QStringLiteral("WHERE DocEntry = 10"));
        EXPECT_EQ(list.FieldByName(QStringLiteral("SuppCode")).AsString(), QStringLiteral("S02"));
        EXPECT_EQ(list.FieldByName(QStringLiteral("SuppName")).AsString(), QStringLiteral("南方机电"));
    }

    const struct {
        const char* name;
        int entry;
        std::function<void(ClientDataSet&)> extra;
    } refused[] = {
        {"quantity changed", 10, [](ClientDataSet& l) { l.FieldByName(QStringLiteral("Qty")).SetAsString(QStringLiteral("500")); }},
        {"open quantity changed", 10,
         [](ClientDataSet& l) { l.FieldByName(QStringLiteral("OpenQty")).SetAsString(QStringLiteral("500")); }},
        {"draft's line", 11, {}},
    };
    for (const auto& k : refused) {
        SCOPED_TRACE(k.name);
        EXPECT_NE(Confirm(*c, k.entry, 1, 1, "9", k.extra), 0);
        EXPECT_EQ(Field(k.entry, 1, "Qty").toDouble(), k.entry == 10 ? 5 : 4);
        EXPECT_EQ(Field(k.entry, 1, "OpenQty").toDouble(), k.entry == 10 ? 5 : 0);
        EXPECT_EQ(Field(10, 1, "SupplierID"), QStringLiteral("2"));
        EXPECT_EQ(Field(11, 1, "PurPrice"), QString());
    }
    {
        ClientDataSet list;
        OpenOn(list, *c, QStringLiteral("QX_PURDocRequisitionList"), QStringLiteral("WHERE DocEntry = 10"));
        list.Delete();
        EXPECT_NE(Apply(list), 0);
        EXPECT_EQ(Stock("COUNT(*)", "T0330820 WHERE DocEntry = 10"), QStringLiteral("1"));
    }

    auto readOnly = BuyerSession(2);
    EXPECT_NE(Confirm(*readOnly, 10, 1, 1, "9"), 0);
    EXPECT_EQ(Field(10, 1, "SupplierID"), QStringLiteral("2"));
}

// Two buyers confirm one line at once from the same list: the later finds
// the sourcing changed and nothing of it is stored.
TEST_P(PurRequisitionHooks, TwoBuyersConfirmingOneLine)
{
    auto c = Session();
    ASSERT_EQ(Save(*c, 10, "AC", {{"5"}}).result, 0);
    auto other = Session();
    ClientDataSet first;
    ClientDataSet second;
    const QString where = QStringLiteral("WHERE RowID = %1").arg(Field(10, 1, "RowID"));
    OpenOn(first, *c, QStringLiteral("QX_PURDocRequisitionList"), where);
    OpenOn(second, *other, QStringLiteral("QX_PURDocRequisitionList"), where);
    for (auto [set, supplier] : {std::pair{&first, 1}, std::pair{&second, 2}}) {
        set->Edit();
        set->FieldByName(QStringLiteral("SupplierID")).SetAsInteger(supplier);
        set->FieldByName(QStringLiteral("PurPrice")).SetAsInteger(supplier * 10);
        set->Post();
    }
    EXPECT_EQ(Apply(first), 0);
    EXPECT_NE(Apply(second), 0);
    EXPECT_EQ(Field(10, 1, "SupplierID"), QStringLiteral("1"));
    EXPECT_EQ(Field(10, 1, "PurPrice").toDouble(), 10);
}

INSTANTIATE_TEST_SUITE_P(Backends, PurRequisitionHooks, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
