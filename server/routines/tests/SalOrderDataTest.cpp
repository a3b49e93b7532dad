// The account-set data of sales orders (8101) and quotations (8105) on
// both backends, through the server's own providers on a logged-in
// session: numbering and ids, the columns every reader names, the lists'
// joined and computed columns, and the where-all update of the header, so
// that of two sessions saving one order only the first applies.

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "server/routines/tests/RoutinesFixture.h"
#include "testing/ProviderReads.h"

using namespace tallytest;
using platform::ClientDataSet;

namespace {

// The class adds nothing to its base; it gives the tests their suite name, which the instantiation
// at the end must repeat. The tests call the server through a session from Session(), put rows in
// place with Run where they need them, and use Stock to look at what was stored.
class SalOrderData : public RoutinesFixture {};

// A fresh set numbers orders "SO" and quotations "SQ" per month and hands
// out their ids from 10000.
TEST_P(SalOrderData, NumberingAndIdsOfOrdersAndQuotations)
{
    auto c = Session();
    // The date is passed in, so the expected numbers can be constants: 5 March 2026 gives the
    // "2603" in SO26030001, between the prefix and the four-digit counter.
    const Variant march = Variant(platform::DateTime::FromDate(QDate(2026, 3, 5)));
    const struct {
        int objType;
        const char* first;
        const char* second;
    } cases[] = {{8101, "SO26030001", "SO26030002"}, {8105, "SQ26030001", "SQ26030002"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.objType);
        // The order of the two values matters. Each call uses up a number even though no document
        // is saved in between, so the second call must return 0002.
        for (const char* number : {k.first, k.second})
            EXPECT_EQ(Result(*c, QStringLiteral("GetDocNum"), {Variant(k.objType), Variant(1), Variant(1), march}).ToString(),
                      QLatin1String(number));
        // GetEntityID takes the object type as text, while GetDocNum above takes it as a number.
        // Ids are counted per type: the pass for 8105 expects 10000 again although 8101 has
        // already drawn 10000 and 10001.
        const QString tag = QString::number(k.objType);
        EXPECT_EQ(Result(*c, QStringLiteral("GetEntityID"), {Variant(tag), Variant(1)}).ToInt(), 10000);
        EXPECT_EQ(Result(*c, QStringLiteral("GetEntityID"), {Variant(tag), Variant(1)}).ToInt(), 10001);
    }
}

// Every provider of the two documents opens with what its readers name:
// the header with the names of salesperson, office and channel, the lists
// with every follow-up quantity and the open amount rounded to the line
// currency's decimals.
TEST_P(SalOrderData, ProvidersDeliverTheirReadersColumns)
{
    // The amounts are chosen for the rounding: the quotation line has 3 open at 3.333333, which is
    // 9.999999 and becomes 10 at 2 decimals, while the order line gives exactly 4 * 2.5 = 10.
    // Quotation and order share the office S1 but lie in different tables, so each header query
    // finds one row.
    Run({"INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (3, 'E3', '王五')",
         "INSERT INTO T0108104 (SOCode, SOName) VALUES ('S1', '华东办')",
         "INSERT INTO T0108102 (DCCode, DCName) VALUES ('D1', '直销')",
         "INSERT INTO T0810500 (DocEntry, ObjType, DocNum, DocStatus, CustomerID, DocCustName, SpID, SOCode, DCCode, "
         "OGCode) VALUES (5, 8105, 'SQ1', 'AC', 7, '甲公司', 3, 'S1', 'D1', 'O1')",
         "INSERT INTO T0810520 (DocEntry, DocIt, ItNum, PartID, Qty, OpenQty, Price, DeciDigit, ItStatus) "
         "VALUES (5, 1, 1, 1, 10, 3, 3.333333, 2, 'Y')",
         "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocStatus, CustomerID, DocCustName, SpID, SOCode, DCCode) "
         "VALUES (6, 8101, 'SO1', 'AC', 7, '甲公司', 3, 'S1', 'D1')",
         "INSERT INTO T0810120 (DocEntry, DocIt, ItNum, PartID, Qty, OpenQty, Price, DeciDigit, DeliveryQty, InvoiceQty) "
         "VALUES (6, 1, 1, 1, 10, 4, 2.5, 2, 6, 1)"});
    auto c = Session();
    // These are the columns both headers must deliver; the two header cases append the ones that
    // only orders or only quotations have.
    const QString header = QStringLiteral(
        "DocEntry, DocNum, DocDate, DocStatus, StatusDesc, Printed, CustomerID, DocCustName, DocTotalFC, Remark, FormatStr, "
        "AdvanRat, Advance, AdvanceFC, DlvDate, DlvExValue, ValidFrom, PONum, DirectorID, UpdOpening, OutOpening, "
        "CDocBalance, SPName, SOName, DCName");
    const struct {
        const char* provider;
        const char* command;
        QString columns;
        // Null where the command selects no row (WHERE 1=0); such a case checks the columns alone.
        const char* column;   // a column and the value of the first row
        const char* value;
    } cases[] = {
        {"QX_SALDocOrder", "WHERE SOCode = 'S1'",
         header + QStringLiteral(", ToPurchase, DlvStatus, InvoStatus, DocBalance, OpenDlvBalance, DocGatheringFC, "
                                 "DocBalanceFC, SourceName"),
         "SPName", "王五"},
        {"QX_SALDocQuotation", "WHERE SOCode = 'S1'", header + QStringLiteral(", ValidTo"), "DCName", "直销"},
        {"QX_SalDocOrderIt", "WHERE DocEntry = 6",
         QStringLiteral("DocEntry, DocIt, ItNum, ItStatus, PartID, Qty, OpenQty, Price, ItTotalFC, ItReqDate, ShipDate, "
                        "DeliveryPack, DeliveryQty, InvoicePack, InvoiceQty, ReturnPack, ReturnQty, AllocatedQty, "
                        "MakePackQty, MakeQty, MakePackEnter, MakeEnterRate, MakeEnter, PurQty, OpenPurQty, OpenOut, "
                        "PurOrderNum, PlanRef, SalPricePol, SalPricLimit, SalUM, Length1, Width1, Height1, Volume, VolUnit, "
                        "Weight1, Weight2, BaseType, BaseEntry, BaseIt, BaseRef, TargetType, TargetRef, WaitQty"),
         "DeliveryQty", "6"},
        {"QX_SalDocQuotationIt", "WHERE DocEntry = 5",
         QStringLiteral("DocEntry, DocIt, ItNum, ItStatus, PartID, Qty, OpenQty, Price, ItReqDate, ShipDate, SerialNum, "
                        "TargetType, TargetRef, SalPricePol, SalPricLimit, SalUM, Length1, Volume, Weight2"),
         "OpenQty", "3"},
        {"QX_SalDocOrderExpns", "WHERE 1=0", QStringLiteral("DocEntry, LineNum, ExpnsID, LineTotal, LineTotalFC, DistrbMthd"),
         nullptr, nullptr},
        {"QX_SalDocQuotationExpns", "WHERE 1=0", QStringLiteral("DocEntry, LineNum, ExpnsID, LineTotal, LineTotalFC"),
         nullptr, nullptr},
        {"QX_SALQuotationNavigation", "WHERE CustomerID = 7 AND DocStatus = 'AC' AND (OGCode = 'O1' OR OGCode IS NULL)",
         QStringLiteral("DocEntry, DocNum, DocDate, DocCustName, DocTotal, Remark, Printed, StatusDesc, OGCode, SOCode"),
         "DocNum", "SQ1"},
        {"QX_SALDocQuotationList", "WHERE DocEntry IN (5) AND (ItStatus = 'N' OR ItStatus = 'Y') ORDER BY DocEntry, ItNum",
         QStringLiteral("RowID, DocEntry, DocNum, PartCode, ItDesc, UMName, OpenQty, Price, OpenSumFC, ItReqDate, OpenLock, "
                        "ShipDate, ItCur, DeciDigit, FormatStr, DocIt, ItNum, PartID, UMCode"),
         "OpenSumFC", "10"},
        {"QX_SALDocOrderList", "WHERE DocEntry IN (6) ORDER BY DocEntry, ItNum",
         QStringLiteral("RowID, DocEntry, DocNum, OpenQty, OpenSumFC, DeliveryQty, DeliveryPack, InvoiceQty, InvoicePack, "
                        "ReturnQty, ReturnPack, AllocatedQty, MakeQty, MakePackQty, MakeEnter, MakePackEnter, MakeEnterRate, "
                        "PurQty, OpenPurQty, ItReqDate, ShipDate, DlvStatus, InvoStatus, OGCode, SOCode"),
         "OpenSumFC", "10"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.provider);
        ClientDataSet set;
        OpenOn(set, *c, QString::fromLatin1(k.provider), QString::fromLatin1(k.command));
        // Comparing with an empty text, rather than testing a flag, makes a failure print what
        // Missing returned.
        EXPECT_EQ(Missing(set, k.columns).toStdString(), "");
        if (k.column) {
            // Exactly one row is required before a value is read, so the value must come from the
            // row inserted above. A failure here ends the whole test, and the remaining providers
            // are not tried.
            ASSERT_EQ(set.RecordCount(), 1);
            // The expected values include Chinese names and are decoded as UTF-8; Latin-1, enough
            // for the provider and column names, would garble them.
            EXPECT_EQ(set.FieldByName(QString::fromLatin1(k.column)).AsString(), QString::fromUtf8(k.value));
        }
    }
}

// An order written through its header and line providers is stored; two
// sessions that read it and both change the header: the first applies,
// the second's apply finds the row changed and fails.
TEST_P(SalOrderData, HeaderAndLinesApplyAndTheLaterOfTwoHeaderSavesFails)
{
    auto a = Session();
    for (const char* kind : {"Order", "Quotation"}) {
        SCOPED_TRACE(kind);
        const bool order = kind[0] == 'O';
        // Order 20 is used again after the loop, where both sessions open it.
        const QString entry = order ? QStringLiteral("20") : QStringLiteral("21");
        ClientDataSet head, lines;
        // WHERE 1=0 opens an empty set that still has the provider's columns, so a new row can be
        // appended without reading any stored ones.
        OpenOn(head, *a, order ? QStringLiteral("QX_SALDocOrder") : QStringLiteral("QX_SALDocQuotation"),
               QStringLiteral("WHERE 1=0"));
        OpenOn(lines, *a, order ? QStringLiteral("QX_SalDocOrderIt") : QStringLiteral("QX_SalDocQuotationIt"),
               QStringLiteral("WHERE 1=0"));
        head.Append();
        head.FieldByName(QStringLiteral("DocEntry")).SetAsString(entry);
        head.FieldByName(QStringLiteral("ObjType")).SetAsInteger(order ? 8101 : 8105);
        head.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("CG"));
        head.FieldByName(QStringLiteral("DocCustName")).SetAsString(QStringLiteral("乙公司"));
        head.Post();
        lines.Append();
        lines.FieldByName(QStringLiteral("DocEntry")).SetAsString(entry);
        lines.FieldByName(QStringLiteral("DocIt")).SetAsInteger(1);
        lines.FieldByName(QStringLiteral("Qty")).SetAsString(QStringLiteral("10"));
        lines.FieldByName(QStringLiteral("OpenQty")).SetAsString(QStringLiteral("10"));
        lines.Post();
        // Post only changed the sets in memory; these calls send the rows, the header before its
        // lines. The result counts the changes that failed, so 0 means the row was stored.
        EXPECT_EQ(head.ApplyUpdates(0), 0);
        EXPECT_EQ(lines.ApplyUpdates(0), 0);
        const char* table = order ? "T0810120" : "T0810520";
        // Having Qty = 10 in the condition checks the line's key and its quantity in one count.
        // The temporary behind constData() lives until the end of the full expression, so the
        // pointer is valid during the call.
        EXPECT_EQ(Stock("COUNT(*)", QStringLiteral("%1 WHERE DocEntry = %2 AND Qty = 10").arg(QLatin1String(table), entry)
                                        .toUtf8()
                                        .constData()),
                  QStringLiteral("1"));
    }
    auto b = Session();
    ClientDataSet mine, theirs;
    // Both sets must be opened before either is applied, so that both hold the same old values. If
    // the second were opened after the first save, it would read the new Remark and its update
    // would find the row.
    OpenOn(mine, *a, QStringLiteral("QX_SALDocOrder"), QStringLiteral("WHERE DocEntry = 20"));
    OpenOn(theirs, *b, QStringLiteral("QX_SALDocOrder"), QStringLiteral("WHERE DocEntry = 20"));
    mine.Edit();
    mine.FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("先"));
    mine.Post();
    theirs.Edit();
    theirs.FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("后"));
    theirs.Post();
    EXPECT_EQ(mine.ApplyUpdates(0), 0);
    // The failing save runs in a transaction that session b opens itself and then rolls back, so b
    // has no transaction left open when the stored Remark is read.
    b->Call(QStringLiteral("BeginTrans"));
    // The update looks for the row with the values read earlier. The stored Remark is now the
    // first session's, no row matches, and the one failed change is returned as 1.
    EXPECT_EQ(theirs.ApplyUpdates(0), 1);
    b->Call(QStringLiteral("RollbackTrans"));
    EXPECT_EQ(Stock("Remark", "T0810100 WHERE DocEntry = 20"), QStringLiteral("先"));
}

// Each test of the suite runs once per backend. The text from BackendText becomes part of the test
// name, so it must differ between backends and hold only characters GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(Backends, SalOrderData, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
