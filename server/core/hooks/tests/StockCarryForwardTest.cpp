// The cost carry-forward run's completion step P0105921 on sessions of the
// in-process server, both backends: the back-links of the run's carried
// headers into their source documents, a second call that changes
// nothing, the voucher deletion's release of what it wrote, and the
// refusal of every session without the full right on 3496.

#include "server/routines/tests/RoutinesFixture.h"

#include "server/core/rights/RightMap.h"

using namespace tallytest;
using platform::Variant;
using platform::remote::ServerConnection;

namespace {

// The administrators' full right on 3496, and the session's batches.
class CarryForwardFixture : public RoutinesFixture {
protected:
    void SetUp() override
    {
        RoutinesFixture::SetUp();
        if (IsSkipped())
            return;
        Run({"DELETE FROM T0010021 WHERE UserGroup = 0 AND ObjType = 3496",
             "INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (0, 3496, 1)"});
    }
    // The batch's failure text, empty when it ran.
    static QString Batch(ServerConnection& c, const QString& text)
    {
        try {
            c.Call(QStringLiteral("ExecuteBatch"), {Variant(text)});
        } catch (const platform::Error& e) {
            return e.Message();
        }
        return LastError(c);
    }
    // The batches in one server transaction, committed when all ran, else
    // rolled back; the first failure text.
    static QString InRun(ServerConnection& c, const QStringList& batches)
    {
        c.Call(QStringLiteral("BeginTrans"));
        for (const QString& b : batches) {
            const QString error = Batch(c, b);
            if (!error.isEmpty()) {
                c.Call(QStringLiteral("RollbackTrans"));
                return error;
            }
        }
        c.Call(QStringLiteral("CommitTrans"));
        return {};
    }
};

class CarryForwardCompletion : public CarryForwardFixture {
protected:
    void SetUp() override
    {
        CarryForwardFixture::SetUp();
        if (IsSkipped())
            return;
        Run({// Other issues 10 … 13 and their movement headers: 10 carried
             // into voucher 77 by run 5, 11 a zero group of run 5 (-1), 12
             // carried by run 4, 13 left uncarried in run 5's period.
             "INSERT INTO T0352100 (DocEntry, ObjType, DocNum) VALUES (10, 3521, 'OI10')",
             "INSERT INTO T0352100 (DocEntry, ObjType, DocNum) VALUES (11, 3521, 'OI11')",
             "INSERT INTO T0352100 (DocEntry, ObjType, DocNum) VALUES (12, 3521, 'OI12')",
             "INSERT INTO T0352100 (DocEntry, ObjType, DocNum) VALUES (13, 3521, 'OI13')",
             "INSERT INTO T0101058 (ObjType, DocEntry, JrnlID, PostID, PostTag) VALUES (3521, 10, 77, 5, 1)",
             "INSERT INTO T0101058 (ObjType, DocEntry, JrnlID, PostID, PostTag) VALUES (3521, 11, -1, 5, 1)",
             "INSERT INTO T0101058 (ObjType, DocEntry, JrnlID, PostID, PostTag) VALUES (3521, 12, 78, 4, 1)",
             "INSERT INTO T0101058 (ObjType, DocEntry, JrnlID, PostID, PostTag) VALUES (3521, 13, NULL, 5, 0)",
             // Current-account records of issue 10 and of another kind's
             // document with the same entry.
             "INSERT INTO T0101051 (ObjType, DocEntry) VALUES (3521, 10)",
             "INSERT INTO T0101051 (ObjType, DocEntry) VALUES (3511, 10)",
             "INSERT INTO T0101052 (ObjType, DocEntry, DocIt) VALUES (3521, 10, 1)",
             "INSERT INTO T0101052 (ObjType, DocEntry, DocIt) VALUES (3521, 12, 1)"});
    }
    QString Links()
    {
        return Stock("COALESCE(SUM(COALESCE(JrnlID, 0) * DocEntry), 0)", "T0352100") + u'/' +
               Stock("COALESCE(SUM(COALESCE(JrnlID, 0) * (ObjType - 3500)), 0)", "T0101051") + u'/' +
               Stock("COALESCE(SUM(COALESCE(JrnlID, 0) * DocEntry), 0)", "T0101052");
    }
};

TEST_P(CarryForwardCompletion, LinksTheRunsCarriedHeadersOnceAndTheDeletionReleasesThem)
{
    auto c = Session();
    ASSERT_EQ(Batch(*c, QStringLiteral("exec P0105921 5")), QString());
    EXPECT_EQ(Stock("JrnlID", "T0352100 WHERE DocEntry = 10"), QStringLiteral("77"));
    for (const char* untouched : {"11", "12", "13"})
        EXPECT_EQ(Stock(QStringLiteral("JrnlID"), QStringLiteral("T0352100 WHERE DocEntry = ") + QLatin1String(untouched)),
                  QString())
            << untouched;
    EXPECT_EQ(Stock("JrnlID", "T0101051 WHERE ObjType = 3521 AND DocEntry = 10"), QStringLiteral("77"));
    EXPECT_EQ(Stock("JrnlID", "T0101051 WHERE ObjType = 3511"), QString());
    EXPECT_EQ(Stock("JrnlID", "T0101052 WHERE DocEntry = 10"), QStringLiteral("77"));
    EXPECT_EQ(Stock("JrnlID", "T0101052 WHERE DocEntry = 12"), QString());

    // A second call finds everything linked; a rewritten link is mended.
    const QString linked = Links();
    ASSERT_EQ(Batch(*c, QStringLiteral("exec P0105921 5")), QString());
    EXPECT_EQ(Links(), linked);
    Run({"UPDATE T0352100 SET JrnlID = 99 WHERE DocEntry = 10"});
    ASSERT_EQ(Batch(*c, QStringLiteral("exec P0105921 5")), QString());
    EXPECT_EQ(Links(), linked);

    // Deleting voucher 77 hands issue 10 back to the next run.
    ASSERT_EQ(Batch(*c, QStringLiteral("EXEC P0105922 0, '77'")), QString());
    EXPECT_EQ(Stock("JrnlID", "T0352100 WHERE DocEntry = 10"), QString());
    EXPECT_EQ(Stock("JrnlID", "T0101051 WHERE ObjType = 3521 AND DocEntry = 10"), QString());
    EXPECT_EQ(Stock("COUNT(*)", "T0101058 WHERE DocEntry = 10 AND PostTag = 0 AND JrnlID IS NULL"), QStringLiteral("1"));
}

TEST_P(CarryForwardCompletion, RefusesWithoutTheFullRightAndABadRunNumber)
{
    AddClerk();
    for (const int right : {0, 2, 3}) {
        auto clerk = Clerk(right ? 3496 : 0, right);
        EXPECT_EQ(Batch(*clerk, QStringLiteral("exec P0105921 5")), RightMap::RefusalText()) << right;
    }
    auto c = Session();
    for (const char* bad : {"exec P0105921", "exec P0105921 0", "exec P0105921 'x'"})
        EXPECT_FALSE(Batch(*c, QString::fromLatin1(bad)).isEmpty()) << bad;
    EXPECT_EQ(Links(), QStringLiteral("0/0/0"));
}

// The account assignment P0105920: movement lines of every kind, preset to
// account 999 so that a column left alone shows. Account set 1 (of item
// group 1) holds accounts 101 … 111, set 2 (of class 1) 201 … 211, in the
// order Stock, Expenses, Revenue, Instalment, Consign, MBaseCost,
// MBaseOCost, AllocationCosts, Increasing, Decreasing, OnTheWay; group 2
// has no set. Items: 1 "G" in group 1, 2 "C" in class 1, 3 "G" in group 2.
class AccountAssignment : public CarryForwardFixture {
protected:
    void SetUp() override
    {
        CarryForwardFixture::SetUp();
        if (IsSkipped())
            return;
        Run({"INSERT INTO T0102029 (PartAcctID, Stock, Expenses, Revenue, Instalment, Consign, MBaseCost, MBaseOCost, "
             "AllocationCosts, Increasing, Decreasing, OnTheWay) VALUES (1, 101, 102, 103, 104, 105, 106, 107, 108, 109, "
             "110, 111)",
             "INSERT INTO T0102029 (PartAcctID, Stock, Expenses, Revenue, Instalment, Consign, MBaseCost, MBaseOCost, "
             "AllocationCosts, Increasing, Decreasing, OnTheWay) VALUES (2, 201, 202, 203, 204, 205, 206, 207, 208, 209, "
             "210, 211)",
             "INSERT INTO T0101000 (MCa, PartAcctID) VALUES (1, 1)", "INSERT INTO T0101000 (MCa, PartAcctID) VALUES (2, NULL)",
             "INSERT INTO T0101001 (MCID, LevelCode, PartAcctID) VALUES (1, '01', 2)",
             "INSERT INTO T0101010 (PartID, PartCode, AcctCase, MCa, MCID) VALUES (1, 'P1', 'G', 1, 1)",
             "INSERT INTO T0101010 (PartID, PartCode, AcctCase, MCa, MCID) VALUES (2, 'P2', 'C', 1, 1)",
             "INSERT INTO T0101010 (PartID, PartCode, AcctCase, MCa, MCID) VALUES (3, 'P3', 'G', 2, 1)",
             "INSERT INTO T0102021 (DefID, MBaseCost) VALUES (2, 600)", "INSERT INTO T0102021 (DefID, MBaseCost) VALUES (1, 500)",
             "INSERT INTO T0810200 (DocEntry, Instalment) VALUES (20, 1)",
             "INSERT INTO T0810200 (DocEntry, Instalment) VALUES (21, 0)",
             "DELETE FROM T0000051 WHERE ObjType IN (3511, 3521)",
             "INSERT INTO T0000051 (ObjType, DocType, DocTypeFor, DocTypeAcctID) VALUES (3511, '01', 13, NULL)",
             "INSERT INTO T0000051 (ObjType, DocType, DocTypeFor, DocTypeAcctID) VALUES (3511, '02', NULL, NULL)",
             "INSERT INTO T0000051 (ObjType, DocType, DocTypeFor, DocTypeAcctID) VALUES (3511, '03', 99, 777)",
             "INSERT INTO T0000051 (ObjType, DocType, DocTypeFor, DocTypeAcctID) VALUES (3521, '01', 18, NULL)",
             "INSERT INTO T0350620 (DocEntry, DocIt, JrnlAcctID) VALUES (90, 1, 888)"});
    }
    // One header (dated `date`, PostTag `postTag`) with one line.
    void Line(int objType, int docEntry, int partID, bool receipt, const char* docType = "01", int docPartID = 0,
              const char* date = "2026-02-10", int postTag = 0)
    {
        Set().Execute(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry, DocType, DocDate, DocPartID, PostTag) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {Variant(objType), Variant(docEntry), Variant(QString::fromLatin1(docType)),
                       Variant(platform::DateTime::FromDate(QDate::fromString(QLatin1String(date), Qt::ISODate))),
                       Variant(docPartID), Variant(postTag)});
        Set().Execute(QStringLiteral("INSERT INTO T0101059 (ObjType, DocEntry, DocIt, PartID, InQty, InTotal, OutQty, "
                                     "OutTotal, DebitAcctID, CreditAcctID) VALUES (?, ?, 1, ?, ?, ?, ?, ?, 999, 999)"),
                      {Variant(objType), Variant(docEntry), Variant(partID), Variant(receipt ? 2 : 0),
                       Variant(receipt ? 10 : 0), Variant(receipt ? 0 : 2), Variant(receipt ? 0 : 10)});
    }
    QString Accounts(int objType, int docEntry)
    {
        const QString where = QStringLiteral("T0101059 WHERE ObjType = %1 AND DocEntry = %2").arg(objType).arg(docEntry);
        return Stock(QStringLiteral("DebitAcctID"), where) + u'/' + Stock(QStringLiteral("CreditAcctID"), where);
    }
    static QString Assign(ServerConnection& c, const char* kinds)
    {
        return Batch(c, QStringLiteral("exec P0105920 '2026-02-01','2026-02-28','%1'").arg(QLatin1String(kinds)));
    }
};

TEST_P(AccountAssignment, EveryCommandWritesItsAccounts)
{
    struct Case {
        int objType, docEntry, partID;
        bool receipt;
        const char* docType;
        int docPartID;
        const char* accounts;
    };
    const Case cases[] = {
        {8103, 1, 1, false, "01", 0, "102/101"},  // sales: group set
        {8104, 2, 2, false, "01", 0, "202/201"},  // sales: class set
        {8107, 3, 3, false, "01", 0, "/"},        // group without a set
        {8109, 4, 99, false, "01", 0, "999/999"}, // item missing: left alone
        {8103, 5, 1, true, "01", 0, "999/999"},   // a receipt line of a sales kind
        {8102, 20, 1, false, "01", 0, "104/101"}, // instalment delivery
        {8102, 21, 1, false, "01", 0, "102/101"},
        {8106, 6, 2, false, "01", 0, "205/201"},
        {8101, 7, 1, false, "01", 0, "999/999"},  // a sales kind no command covers
        {3517, 8, 2, true, "01", 0, "201/206"},
        {3526, 9, 2, false, "01", 0, "500/201"},  // no product: T0102021's first row
        {3516, 10, 2, true, "01", 1, "107/201"},  // product 1 ("G"): its MBaseOCost
        {3516, 11, 1, true, "01", 2, "207/101"},  // product 2 ("C")
        {3511, 12, 1, true, "01", 0, "101/111"},  // use code 13: OnTheWay
        {3511, 13, 1, true, "02", 0, "101/"},     // no use code, no account
        {3511, 14, 2, true, "03", 0, "201/777"},  // other code: the type's account
        {3521, 15, 1, false, "01", 0, "102/101"}, // use code 18: Expenses
        {3506, 90, 1, true, "01", 0, "101/888"},
        {3503, 16, 2, false, "01", 0, "201/201"},
        {3504, 17, 1, true, "01", 0, "101/109"},  // count gain
        {3504, 18, 2, false, "01", 0, "210/201"}, // count loss
        {3505, 19, 1, true, "01", 0, "101/101"},
    };
    for (const Case& k : cases)
        Line(k.objType, k.docEntry, k.partID, k.receipt, k.docType, k.docPartID);
    Line(3503, 30, 1, true, "01", 0, "2026-03-01");    // after the period
    Line(3503, 31, 1, true, "01", 0, "2026-02-28", 1); // carried forward
    Line(3503, 32, 1, true, "01", 0, "2026-02-28");    // on the last day
    auto c = Session();
    // One kind only: the others keep their accounts.
    ASSERT_EQ(Assign(*c, "7"), QString());
    EXPECT_EQ(Accounts(3503, 16), QStringLiteral("201/201"));
    EXPECT_EQ(Accounts(8103, 1), QStringLiteral("999/999"));
    ASSERT_EQ(Assign(*c, "9,8,7,6,5,4,3,2,1"), QString());
    for (const Case& k : cases)
        EXPECT_EQ(Accounts(k.objType, k.docEntry), QLatin1String(k.accounts)) << k.objType << " " << k.docEntry;
    EXPECT_EQ(Accounts(3503, 30), QStringLiteral("999/999"));
    EXPECT_EQ(Accounts(3503, 31), QStringLiteral("999/999"));
    EXPECT_EQ(Accounts(3503, 32), QStringLiteral("101/101"));
    // No default production-cost row: the debit becomes null.
    Run({"DELETE FROM T0102021"});
    ASSERT_EQ(Assign(*c, "3"), QString());
    EXPECT_EQ(Accounts(3526, 9), QStringLiteral("/201"));
}

TEST_P(AccountAssignment, RefusesWithoutTheFullRightAndBadArguments)
{
    Line(3503, 16, 2, false);
    AddClerk();
    for (const int right : {0, 2, 3}) {
        auto clerk = Clerk(right ? 3496 : 0, right);
        EXPECT_EQ(Assign(*clerk, "7"), RightMap::RefusalText()) << right;
    }
    auto c = Session();
    for (const char* bad : {"exec P0105920 '2026-02-01'", "exec P0105920 '2026-02-01','2026-02-28','0'",
                            "exec P0105920 '2026-02-01','2026-02-28','7; DELETE FROM T0101059'"})
        EXPECT_FALSE(Batch(*c, QString::fromLatin1(bad)).isEmpty()) << bad;
    EXPECT_EQ(Accounts(3503, 16), QStringLiteral("999/999"));
    // No kind: nothing to do.
    EXPECT_EQ(Assign(*c, ""), QString());
    EXPECT_EQ(Accounts(3503, 16), QStringLiteral("999/999"));
}

// QX_INVDetailInOut takes the run's command texts: the lines of one kind
// in the period with their header's and names' fields, and the last run
// number; a session without a level on 3496 reads no rows.
TEST_P(AccountAssignment, TheLinesProviderTakesTheRunsCommands)
{
    Line(3503, 16, 2, false);
    Line(3503, 17, 1, true, "01", 0, "2026-02-03");
    Line(3503, 31, 1, true, "01", 0, "2026-02-28", 1);
    Line(3526, 9, 2, false, "01", 1);
    Run({"UPDATE T0101058 SET PostID = 7 WHERE DocEntry = 31", "UPDATE T0101010 SET PartDesc = '成品', UMCode = 'PCS' WHERE PartID = 1"});
    auto c = Session();
    platform::ClientDataSet lines;
    OpenOn(lines, *c, QStringLiteral("QX_INVDetailInOut"),
           QStringLiteral("WHERE DocDate >= '2026-02-01' AND DocDate <= '2026-02-28' AND PostTag = 0 AND ObjType = 3503 "
                          "ORDER BY DocDate, ObjType, DocEntry, DocIt"));
    EXPECT_EQ(Missing(lines, QStringLiteral(
                                 "ObjType,ObjName,DocEntry,DocNum,DocDate,DebitAcctID,CreditAcctID,InTotal,OutTotal,InQty,"
                                 "OutQty,InPrice,OutPrice,UMCode,PartID,PartCode,ItDesc,DocPartID,DocPartCode,DocPartDesc,"
                                 "DocUMCode,DocQty,JrnlMemo,CustomerID,CustCode,CustName,SupplierID,SuppCode,SuppName,DeptID,"
                                 "DeptCode,DeptName,EmpID,EmpCode,EmpName,FTCode,WHCode,WHName,DefProp0,DefProp9,PostID")),
              QString());
    ASSERT_EQ(lines.RecordCount(), 2);
    lines.First();
    EXPECT_EQ(lines.FieldByName(QStringLiteral("DocEntry")).AsInteger(), 17);
    lines.Close();
    OpenOn(lines, *c, QStringLiteral("QX_INVDetailInOut"), QStringLiteral("WHERE ObjType = 3526"));
    EXPECT_EQ(lines.FieldByName(QStringLiteral("DocPartDesc")).AsString(), QStringLiteral("成品"));
    EXPECT_EQ(lines.FieldByName(QStringLiteral("DocUMCode")).AsString(), QStringLiteral("PCS"));
    lines.Close();
    OpenOn(lines, *c, QStringLiteral("QX_INVDetailInOut"), QStringLiteral("TOP 1 WHERE 1=1 ORDER BY PostID Desc"));
    ASSERT_EQ(lines.RecordCount(), 1);
    EXPECT_EQ(lines.FieldByName(QStringLiteral("PostID")).AsInteger(), 7);

    AddClerk();
    auto clerk = Clerk(0, 0);
    platform::ClientDataSet refused;
    OpenOn(refused, *clerk, QStringLiteral("QX_INVDetailInOut"), QStringLiteral("WHERE 1=1"));
    EXPECT_EQ(refused.RecordCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, AccountAssignment, ::testing::ValuesIn(Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) { return BackendText(backendInfo.param); });

// The voucher run's opening P0105923 and marks P0105924 inside one
// server transaction: the due period and the next post id under the
// locks; marks of exactly the named uncarried headers, refused whole when
// one is carried already or the voucher is not stored.
TEST_P(CarryForwardCompletion, TheRunOpensOnTheDuePeriodAndMarksOnlyUncarriedHeaders)
{
    Run({"UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 2, InvStartPeriodID = 2, InvNowPeriodID = 2 WHERE DefID = 1",
         "INSERT INTO T0210100 (DocEntry, ObjType, PeriodID, DocNum, NumCa, DocIndex) VALUES (80, 2101, 2, 1, 1, 1)"});
    auto c = Session();
    const QString open = QStringLiteral("exec P0105923 2,'2026-02-01','2026-02-28'");
    EXPECT_FALSE(Batch(*c, open).isEmpty()); // outside a transaction
    const auto inRun = [&](const QStringList& batches) { return InRun(*c, batches); };
    EXPECT_EQ(inRun({QStringLiteral("exec P0105923 3,'2026-03-01','2026-03-31'")}),
              QStringLiteral("显示会计期间不可进行存货核算。"));
    EXPECT_EQ(inRun({QStringLiteral("exec P0105923 2,'2026-02-01','2026-02-27'")}),
              QStringLiteral("显示会计期间不可进行存货核算。"));
    const QString before = Links() + Stock("SUM(PostID + PostTag)", "T0101058");
    // 12 is carried by run 4 already: the whole run rolls back.
    EXPECT_EQ(inRun({open, QStringLiteral("exec P0105924 6, 80, 3521, '13'"), QStringLiteral("exec P0105924 6, -1, 3521, '12'")}),
              QStringLiteral("收发存单据已被其他期末成本结转处理，请重新执行期末成本结转。"));
    EXPECT_FALSE(inRun({open, QStringLiteral("exec P0105924 6, 81, 3521, '13'")}).isEmpty()); // no voucher 81
    EXPECT_EQ(Links() + Stock("SUM(PostID + PostTag)", "T0101058"), before);

    ASSERT_EQ(inRun({open, QStringLiteral("exec P0105924 6, 80, 3521, '13,13'"), QStringLiteral("exec P0105921 6")}),
              QString());
    EXPECT_EQ(Stock("PostID", "T0101058 WHERE DocEntry = 13"), QStringLiteral("6"));
    EXPECT_EQ(Stock("JrnlID", "T0101058 WHERE DocEntry = 13"), QStringLiteral("80"));
    EXPECT_EQ(Stock("JrnlID", "T0352100 WHERE DocEntry = 13"), QStringLiteral("80"));
    // A second mark of the same header is refused.
    EXPECT_EQ(inRun({open, QStringLiteral("exec P0105924 7, 80, 3521, '13'")}),
              QStringLiteral("收发存单据已被其他期末成本结转处理，请重新执行期末成本结转。"));

    // A header approved while a run is under way (after its lines were
    // read) is not marked by it and stays for the next run. (SQLite's
    // single write lock makes the approval wait for the run.)
    if (GetParam() != Backend::PostgreSQL)
        return;
    Run({"INSERT INTO T0352100 (DocEntry, ObjType, DocNum) VALUES (14, 3521, 'OI14')",
         "INSERT INTO T0101058 (ObjType, DocEntry, PostID, PostTag) VALUES (3521, 15, 0, 0)"});
    c->Call(QStringLiteral("BeginTrans"));
    ASSERT_EQ(Batch(*c, open), QString());
    Run({"INSERT INTO T0101058 (ObjType, DocEntry, PostID, PostTag) VALUES (3521, 14, 0, 0)"});
    EXPECT_EQ(Batch(*c, QStringLiteral("exec P0105924 7, 80, 3521, '15'")), QString());
    EXPECT_EQ(Batch(*c, QStringLiteral("exec P0105921 7")), QString());
    c->Call(QStringLiteral("CommitTrans"));
    EXPECT_EQ(Stock("COUNT(*)", "T0101058 WHERE DocEntry = 14 AND PostTag = 0 AND JrnlID IS NULL"), QStringLiteral("1"));
    EXPECT_EQ(Stock("JrnlID", "T0352100 WHERE DocEntry = 14"), QString());
    EXPECT_EQ(Stock("JrnlID", "T0101058 WHERE DocEntry = 15"), QStringLiteral("80"));
}

// Many vouchers marked by one call of P0105924: as the vouchers marked one
// after another, the first failing voucher's text refuses the whole run.
TEST_P(CarryForwardCompletion, ManyVouchersInOneCallMarkAsOneCallEach)
{
    Run({"UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 2, InvStartPeriodID = 2, InvNowPeriodID = 2 WHERE DefID = 1",
         "INSERT INTO T0210100 (DocEntry, ObjType, PeriodID, DocNum, NumCa, DocIndex) VALUES (80, 2101, 2, 1, 1, 1)",
         "INSERT INTO T0210100 (DocEntry, ObjType, PeriodID, DocNum, NumCa, DocIndex) VALUES (81, 2101, 2, 2, 1, 2)",
         "INSERT INTO T0101058 (ObjType, DocEntry, PostID, PostTag) VALUES (3521, 14, 0, 0)",
         "INSERT INTO T0101058 (ObjType, DocEntry, PostID, PostTag) VALUES (3511, 16, 0, 0)"});
    auto c = Session();
    const QString open = QStringLiteral("exec P0105923 2,'2026-02-01','2026-02-28'");
    const QString marks = QStringLiteral("SUM(PostID * 1000 + PostTag * 100 + COALESCE(JrnlID, 0))");
    const QString before = Stock(marks, "T0101058");
    const QString taken = QStringLiteral("收发存单据已被其他期末成本结转处理，请重新执行期末成本结转。");
    const struct {
        const char* call;
        QString refusal;
    } refused[] = {
        {"exec P0105924 6, 80, 3521, '13', -1, 3521, '12'", taken},   // 12 is carried
        {"exec P0105924 6, 80, 3521, '13', 81, 3521, '14,13'", taken},   // 13 named by two vouchers
        {"exec P0105924 6, 80, 3521, '13', 82, 3521, '14'", QStringLiteral("凭证 82 不存在，不能标记收发存单据。")},
        {"exec P0105924 6, -1, 3521, '12', 82, 3521, '14'", taken},   // the first voucher fails first
        {"exec P0105924 6, 80, 3521, '13', 81, 3521",
         QStringLiteral("Procedure or function 'P0105924' expects @PostID, then @JrnlID (a voucher or -1), @ObjType "
                        "and @DocEntries ('10,11') of each voucher.")},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(InRun(*c, {open, QString::fromUtf8(r.call)}), r.refusal) << r.call;
        EXPECT_EQ(Stock(marks, "T0101058"), before) << r.call;
    }
    ASSERT_EQ(InRun(*c, {open, QStringLiteral("exec P0105924 6, 80, 3521, '13', 81, 3521, '14,14', -1, 3511, '16'")}),
              QString());
    EXPECT_EQ(Stock("COUNT(*)", "T0101058 WHERE PostID = 6 AND PostTag = 1 AND ((DocEntry = 13 AND JrnlID = 80) OR "
                                "(DocEntry = 14 AND JrnlID = 81) OR (DocEntry = 16 AND ObjType = 3511 AND JrnlID = -1))"),
              QStringLiteral("3"));
    EXPECT_EQ(Stock("COUNT(*)", "T0101058 WHERE PostID = 6"), QStringLiteral("3"));
}

// Two runs at once over the same uncarried header: the locks order them,
// one marks it and completes, the other is refused whole; the header is
// in exactly one run.
TEST_P(CarryForwardCompletion, TwoRunsAtOnceMarkAHeaderOnce)
{
    Run({"UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 2, InvStartPeriodID = 2, InvNowPeriodID = 2 WHERE DefID = 1",
         "INSERT INTO T0210100 (DocEntry, ObjType, PeriodID, DocNum, NumCa, DocIndex) VALUES (80, 2101, 2, 1, 1, 1)",
         "INSERT INTO T0210100 (DocEntry, ObjType, PeriodID, DocNum, NumCa, DocIndex) VALUES (81, 2101, 2, 2, 1, 2)"});
    const std::array<Outcome, 2> outcomes = RunTogether([](ServerConnection& c, int slot) {
        Outcome o;
        o.errorText = InRun(c, {QStringLiteral("exec P0105923 2,'2026-02-01','2026-02-28'"),
                                QStringLiteral("exec P0105924 6, %1, 3521, '13'").arg(80 + slot),
                                QStringLiteral("exec P0105921 6")});
        o.result = o.errorText.isEmpty() ? 0 : 1;
        return o;
    });
    const QString errors[2] = {outcomes[0].errorText, outcomes[1].errorText};
    EXPECT_EQ(errors[0] + errors[1], QStringLiteral("收发存单据已被其他期末成本结转处理，请重新执行期末成本结转。"));
    const QString jrnl = Stock("JrnlID", "T0101058 WHERE DocEntry = 13");
    EXPECT_EQ(jrnl, errors[0].isEmpty() ? QStringLiteral("80") : QStringLiteral("81"));
    EXPECT_EQ(Stock("JrnlID", "T0352100 WHERE DocEntry = 13"), jrnl);
}

INSTANTIATE_TEST_SUITE_P(Backends, CarryForwardCompletion, ::testing::ValuesIn(Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) { return BackendText(backendInfo.param); });

} // namespace
