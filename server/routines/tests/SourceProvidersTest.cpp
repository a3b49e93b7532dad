// The providers of the stock issues' sources and of the batch and serial
// records, through the server's own providers on a logged-in session, on
// both backends: each delivers the columns its readers name, the source
// lists join their document's number and type, and the stock-in, serial
// number and counter providers compare every old value, so that of two
// saves that read the same row and change it only the first applies.

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "server/routines/tests/RoutinesFixture.h"

using namespace tallytest;
using platform::ClientDataSet;
using platform::remote::ServerConnection;

namespace {

class SourceProviders : public RoutinesFixture {};

const QString SourceHeader = QStringLiteral(
    "DocEntry, DocNum, DocDate, SourceName, PONum, Remark, StatusDesc, DocStatus, "
    "WHOpening, UpdOpening, ReturnOpening, DlvStatus, Printed, FTCode, ObjType");
const QString SourceLine = QStringLiteral(
    "RowID, DocEntry, DocNum, ObjType, PartID, PartCode, ItDesc, UMName, Qty, OpenQty, OpenWH, OpenOut, OReturnQty, "
    "WHCode, FTCode, FreeTxt, PackNo, BaseRef, UMCode, DocIt, ItNum, DocDate, OrdEntry, OrdIt, OrdRef, OrdDate");

struct SourceKind {
    int objType;
    const char* header;
    const char* lines;
    const char* provider;   // the document provider; its list is provider + "List"
    const char* partner;    // partner id column
    const char* name;       // the table's partner name column
};

const SourceKind Kinds[] = {
    {8106, "T0810600", "T0810620", "QX_SALDocBlanket", "CustomerID", "DocCustName"},
    {8102, "T0810200", "T0810220", "QX_SALDocDelivery", "CustomerID", "DocCustName"},
    {8103, "T0810300", "T0810320", "QX_SALDocInvoice", "CustomerID", "DocCustName"},
    {8101, "T0810100", "T0810120", "QX_SALDocOrder", "CustomerID", "DocCustName"},
    {3513, "T0351300", "T0351320", "QX_INVDocCustInto", "CustomerID", "SourceName"},
    {3304, "T0330400", "T0330420", "QX_PURDocReturn", "SupplierID", "DocSuppName"},
    {3307, "T0330700", "T0330720", "QX_PURDocLoanNote", "SupplierID", "DocSuppName"},
    {3303, "T0330300", "T0330320", "QX_PURDocInvoice", "SupplierID", "DocSuppName"},
    {3512, "T0351200", "T0351220", "QX_INVDocSuppInto", "SupplierID", "SourceName"},
};

// Every source kind: the document provider gives the picker's columns, the
// partner's name as both name columns; the list gives each open line with
// its document's number, type and date, and takes the pickers' conditions
// on unqualified names (DocEntry IN, FTCode, WHCode, the open column).
TEST_P(SourceProviders, SourceDocumentsAndTheirListsDeliverThePickersColumns)
{
    auto c = Session();
    for (const SourceKind& k : Kinds) {
        SCOPED_TRACE(k.provider);
        Set().Execute(QStringLiteral("INSERT INTO %1 (DocEntry, ObjType, DocNum, DocDate, DocStatus, %2, %3, FTCode, "
                                     "WHOpening) VALUES (7, %4, 'D7', ?, 'AC', 5, '甲公司', '01', 'N')")
                          .arg(QLatin1String(k.header), QLatin1String(k.partner), QLatin1String(k.name))
                          .arg(k.objType),
                      {Variant(platform::DateTime::FromDate(QDate(2026, 4, 1)))});
        for (int it = 1; it <= 2; ++it)
            Set().Execute(QStringLiteral("INSERT INTO %1 (DocEntry, DocIt, ItNum, PartID, PartCode, FTCode, WHCode, UMCode, "
                                         "Qty, OpenQty, OpenWH) VALUES (7, %2, %2, 1, 'A001', '01', 'W%2', 'PCS', 10, 10, %3)")
                              .arg(QLatin1String(k.lines))
                              .arg(it)
                              .arg(it == 1 ? 4 : 0));
        ClientDataSet docs;
        OpenOn(docs, *c, QString::fromLatin1(k.provider), QStringLiteral("WHERE %1 = 5 AND FTCode = '01' AND "
                                                                         "(WHOpening = 'N' OR WHOpening = 'Y')")
                                                              .arg(QLatin1String(k.partner)));
        EXPECT_EQ(Missing(docs, SourceHeader).toStdString(), "");
        ASSERT_EQ(docs.RecordCount(), 1);
        EXPECT_EQ(docs.FieldByName(QStringLiteral("SourceName")).AsString(), QStringLiteral("甲公司"));
        const char* partnerName = k.partner[0] == 'C' ? "DocCustName" : "DocSuppName";
        EXPECT_EQ(docs.FieldByName(QString::fromLatin1(partnerName)).AsString(), QStringLiteral("甲公司"));

        ClientDataSet lines;
        OpenOn(lines, *c, QString::fromLatin1(k.provider) + QStringLiteral("List"),
               QStringLiteral("WHERE  DocEntry IN (7)  AND FTCode = '01'  AND WHCode = 'W1' AND OpenWH <> 0 "
                              "ORDER BY DocEntry, ItNum"));
        EXPECT_EQ(Missing(lines, SourceLine).toStdString(), "");
        ASSERT_EQ(lines.RecordCount(), 1);
        EXPECT_EQ(lines.FieldByName(QStringLiteral("DocNum")).AsString(), QStringLiteral("D7"));
        EXPECT_EQ(lines.FieldByName(QStringLiteral("ObjType")).AsInteger(), k.objType);
        EXPECT_EQ(lines.FieldByName(QStringLiteral("DocIt")).AsInteger(), 1);
        EXPECT_EQ(lines.FieldByName(QStringLiteral("OpenWH")).AsFloat(), 4);
        EXPECT_GT(lines.FieldByName(QStringLiteral("RowID")).AsInteger(), 0);
    }
    // The line pickers' initial providers list the delivery and return lines.
    for (const char* initial : {"QX_SALDocDeliveryIt", "QX_PURDocReturnIt"}) {
        ClientDataSet lines;
        OpenOn(lines, *c, QString::fromLatin1(initial), QStringLiteral("WHERE 1=1 ORDER BY DocEntry, ItNum"));
        EXPECT_EQ(Missing(lines, SourceLine).toStdString(), "") << initial;
        EXPECT_EQ(lines.RecordCount(), 2) << initial;
    }
}

// The bills' and the records' providers open with the columns their
// readers name (read-only columns included).
TEST_P(SourceProviders, BillAndRecordProvidersDeliverTheirColumns)
{
    auto c = Session();
    const struct {
        const char* provider;
        const char* columns;
    } cases[] = {
        {"QX_INVDocCustOut", "DocEntry, ObjType, DocNum, NumCa, HandWrtten, DocStatus, StatusDesc, Printed, DocDate, FTCode, "
                             "WHCode, CustosID, CustomerID, CustCode, SourceName, PONum, UpdOpening, Remark, DocTotal, "
                             "WHName, Custos"},
        {"QX_INVDocSuppOut", "DocEntry, ObjType, DocNum, NumCa, HandWrtten, DocStatus, StatusDesc, Printed, DocDate, FTCode, "
                             "WHCode, CustosID, SupplierID, SuppCode, SourceName, PONum, UpdOpening, Remark, DocTotal, "
                             "WHName, Custos"},
        {"QX_INVDocCustOutIt", "DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, VendeeNum, WaitQty, PackQty, Qty, FreeQty, "
                               "WastageQty, OpenQty, PreInvoice, BaseType, BaseEntry, BaseIt, BaseRef, OrdEntry, BatchNo"},
        {"QX_INVDocSuppOutIt", "DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, VendorNum, WaitQty, PackQty, Qty, FreeQty, "
                               "WastageQty, OpenQty, PreInvoice, BaseType, BaseEntry, BaseIt, BaseRef, OrdEntry, BatchNo"},
        {"QX_INVBatchDoc", "BatchDocID, ObjType, EntryID, DocNum, DocDate, TargetName, ItID, PartID, FTCode, WHCode, UMCode, "
                           "Qty, OpenQty, BatchCost, Price, Bearing, State, RefType, RefEntryID, RefItID, BatchNo, "
                           "BatchBegin, BatchEnd, BatchDays, PartCode"},
        {"QX_INVBatchIn", "BatchRecID, BatchDocID, PartCode, Qty, OpenQty, UMCode, FTCode, WHCode, Price, RecState, BatchNo, "
                          "MakeDate, LapseDate, BatchDays, PartID, Bearing, DocState"},
        {"QX_INVBatchOut", "BatchRecID, BatchDocID, BatchOutDoc, OutQty"},
        {"QX_INVSerialDoc", "SeriDocID, ObjType, EntryID, DocNum, DocDate, TargetName, ItID, PartID, FTCode, WHCode, UMCode, "
                            "SerialNum, Qty, OpenQty, DocCost, Price, Bearing, State, RefType, RefEntryID, RefItID"},
        {"QX_INVSerialIn", "SeriRecID, SeriDocID, PartCode, PartID, InnerNo, SeriNo, FTCode, WHCode, Price, RecState, OutTag, "
                           "OutSeriDocID"},
        {"QX_INVSerialNo", "PartID, SeriStr, SeriNo, SeriLength"},
    };
    for (const auto& k : cases) {
        ClientDataSet set;
        OpenOn(set, *c, QString::fromLatin1(k.provider), QStringLiteral("WHERE 1=0"));
        EXPECT_EQ(Missing(set, QString::fromLatin1(k.columns)).toStdString(), "") << k.provider;
    }
}

// A record written through each batch and serial provider is stored in its
// table (the read-only joined columns are not written) and read back.
TEST_P(SourceProviders, RecordsWrittenThroughTheProvidersAreStored)
{
    Run({"INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, StockMag) VALUES (1, 'A001', '螺钉', 'PCS', 1)"});
    auto c = Session();
    const struct {
        const char* provider;
        const char* values;   // field=value, separated by "|"
        const char* stored;   // a table and condition that then holds one row
    } cases[] = {
        {"QX_INVBatchDoc", "BatchDocID=5|ObjType=3521|EntryID=10|ItID=1|PartID=1|Qty=10|OpenQty=10|Bearing=D|State=AC|BatchNo=B1",
         "T0101070 WHERE BatchDocID = 5 AND OpenQty = 10"},
        {"QX_INVBatchIn", "BatchRecID=6|BatchDocID=5|PartCode=A001|Qty=4|OpenQty=4|FTCode=01|WHCode=W1|RecState=A|BatchNo=B1",
         "T0101071 WHERE BatchRecID = 6 AND OpenQty = 4"},
        {"QX_INVBatchOut", "BatchRecID=6|BatchDocID=5|BatchOutDoc=7|OutQty=4", "T0101072 WHERE BatchOutDoc = 7"},
        {"QX_INVSerialDoc", "SeriDocID=8|ObjType=3521|EntryID=10|ItID=2|PartID=1|SerialNum=S1;S2|Qty=2|OpenQty=2",
         "T0101075 WHERE SeriDocID = 8"},
        {"QX_INVSerialIn", "SeriRecID=9|SeriDocID=8|PartID=1|InnerNo=A00000001|SeriNo=S1|RecState=A|OutTag=0",
         "T0101076 WHERE SeriRecID = 9"},
        {"QX_INVSerialNo", "PartID=1|SeriStr=A|SeriNo=2|SeriLength=8", "T0101077 WHERE PartID = 1 AND SeriNo = 2"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.provider);
        ClientDataSet set;
        OpenOn(set, *c, QString::fromLatin1(k.provider), QStringLiteral("WHERE 1=0"));
        set.Append();
        for (const QString& pair : QString::fromLatin1(k.values).split(u'|')) {
            const qsizetype eq = pair.indexOf(u'=');
            set.FieldByName(pair.left(eq)).SetAsString(pair.mid(eq + 1));
        }
        set.Post();
        EXPECT_EQ(set.ApplyUpdates(0), 0);
        EXPECT_EQ(Stock("COUNT(*)", k.stored), QStringLiteral("1"));
    }
    ClientDataSet doc;
    OpenOn(doc, *c, QStringLiteral("QX_INVBatchDoc"), QStringLiteral("WHERE ObjType = 3521 AND EntryID = 10"));
    EXPECT_EQ(doc.FieldByName(QStringLiteral("PartCode")).AsString(), QStringLiteral("A001"));
    EXPECT_EQ(Stock("SerialNum", "T0101075"), QStringLiteral("S1;S2"));
}

// New ids of the stock issues and of the records come from their entity
// classes, one after the other.
TEST_P(SourceProviders, EntityClassesHandOutDistinctIds)
{
    auto c = Session();
    for (const char* tag : {"3522", "3523", "BatchDoc", "BatchRec", "SerialDoc", "SerialRec"}) {
        const int first = c->Call(QStringLiteral("GetEntityID"), {Variant(QString::fromLatin1(tag)), Variant(1)}).ToInt();
        const int second = c->Call(QStringLiteral("GetEntityID"), {Variant(QString::fromLatin1(tag)), Variant(1)}).ToInt();
        EXPECT_EQ(first, 10000) << tag;
        EXPECT_EQ(second, 10001) << tag;
    }
}

// Two saves read the same stock-in record (OpenQty 5), serial number (not
// issued) or counter (next number 4) and both change it: the first
// applies, the second's apply finds the row changed, fails and is rolled
// back, and the row keeps the first's value.
TEST_P(SourceProviders, TwoSavesOfOneRowCannotBothApply)
{
    Run({"INSERT INTO T0101070 (BatchDocID, ObjType, EntryID, ItID, PartID, Bearing, State) VALUES (1, 3512, 1, 1, 1, 'A', 'AC')",
         "INSERT INTO T0101071 (BatchRecID, BatchDocID, Qty, OpenQty, FTCode, WHCode, BatchNo) VALUES (1, 1, 5, 5, '01', 'W1', 'B1')",
         "INSERT INTO T0101076 (SeriRecID, SeriDocID, PartID, InnerNo, SeriNo, OutTag) VALUES (1, 1, 1, 'A00000001', 'S1', 0)",
         "INSERT INTO T0101077 (PartID, SeriStr, SeriNo, SeriLength) VALUES (1, 'A', 4, 8)"});
    const struct {
        const char* provider;
        const char* command;
        const char* field;
        const char* first;
        const char* second;
        const char* stored;   // a table and condition that holds one row after both saves
    } cases[] = {
        {"QX_INVBatchIn", "WHERE BatchRecID = 1", "OpenQty", "2", "1", "T0101071 WHERE OpenQty = 2"},
        {"QX_INVSerialIn", "WHERE SeriRecID = 1", "OutTag", "1", "1", "T0101076 WHERE OutTag = 1"},
        {"QX_INVSerialNo", "WHERE PartID = 1", "SeriNo", "6", "5", "T0101077 WHERE SeriNo = 6"},
    };
    auto a = Session();
    auto b = Session();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.provider);
        ClientDataSet mine, theirs;
        OpenOn(mine, *a, QString::fromLatin1(k.provider), QString::fromLatin1(k.command));
        OpenOn(theirs, *b, QString::fromLatin1(k.provider), QString::fromLatin1(k.command));
        QStringList failures;
        theirs.OnReconcileError = [&](ClientDataSet&, const platform::ReconcileError& e, platform::UpdateKind,
                                      platform::ReconcileAction&) { failures.append(e.message); };
        mine.Edit();
        mine.FieldByName(QString::fromLatin1(k.field)).SetAsString(QString::fromLatin1(k.first));
        mine.Post();
        theirs.Edit();
        theirs.FieldByName(QString::fromLatin1(k.field)).SetAsString(QString::fromLatin1(k.second));
        theirs.Post();
        EXPECT_EQ(mine.ApplyUpdates(0), 0);
        b->Call(QStringLiteral("BeginTrans"));
        EXPECT_EQ(theirs.ApplyUpdates(0), 1);
        b->Call(QStringLiteral("RollbackTrans"));
        EXPECT_EQ(failures, QStringList{QStringLiteral("Record not found or changed by another user")});
        EXPECT_EQ(Stock("COUNT(*)", k.stored), QStringLiteral("1"));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SourceProviders, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
