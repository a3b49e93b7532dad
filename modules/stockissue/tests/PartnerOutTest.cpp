// The stock issues to customers and suppliers and the batch records of the
// other stock issue, on a logged-in shell of the in-process server, on both
// backends: picking open source lines (quantities, references, remark),
// the copy mode, the line conditions of the source kinds, the FIFO batch
// allocation written by the approving save, and the module codes of the
// plug-in opening their forms.

#include "client/FormHandles.h"
#include "client/IQXChildForm.h"
#include "documents/tests/BillTestFixture.h"
#include "documents/tests/ModuleOpenSteps.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/stockissue/InvOutMForm.h"
#include "modules/stockissue/InvOutDM.h"
#include "modules/stockissue/InvPartnerOutDM.h"
#include "modules/stockissue/InvPartnerOutMForm.h"
#include "modules/stockissue/SelRefForms.h"
#include "modules/stockissue/tests/StockFormTest.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <QCheckBox>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

using namespace billtest;
using platform::ClientDataSet;
using platform::Variant;

namespace {

class PartnerOut : public stockissuetest::StockFormTest {
protected:
    void AddData(tallytest::AccountSetDb& db) override
    {
        Grant(db, {3523}, "bill", 1);
        // A read level on the purchase documents the supplier issues pick from.
        Grant(db, {3303, 3304, 3307}, "source", 2);
        // The delivery picker reads deliveries under their own type.
        Grant(db, {8102}, "bill", 2);
        // Two deliveries of customer 7 and an order; lines at W1 and W2.
        for (const char* sql : {
                 "INSERT INTO T0810200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, "
                 "DocCustName, FTCode, WHCode, WHOpening) VALUES "
                 "(1, 8102, 'D001', '2026-03-01', 'AC', '正文', 7, 'C07', '大华', '01', 'W1', 'N'), "
                 "(2, 8102, 'D002', '2026-03-02', 'AC', '正文', 7, 'C07', '大华', '01', 'W1', 'Y'), "
                 "(3, 8102, 'D003', '2026-03-02', 'AC', '正文', 8, 'C08', '别家', '01', 'W1', 'N')",
                 "INSERT INTO T0810220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, FTCode, WHCode, UMCode, UMName, "
                 "Qty, OpenQty, OpenWH) VALUES "
                 "(1, 1, 1, 3, 'A003', '垫片', '01', 'W1', 'PC', '个', 10, 10, 7), "
                 "(2, 1, 1, 3, 'A003', '垫片', '01', 'W1', 'PC', '个', 5, 5, 5), "
                 "(2, 2, 2, 3, 'A003', '垫片', '01', 'W2', 'PC', '个', 4, 4, 4), "
                 "(2, 3, 3, 3, 'A003', '垫片', '01', 'W1', 'PC', '个', 6, 6, 0)"})
            db.Execute(QString::fromUtf8(sql));
    }
    void AfterLogin() override { UseTwoDecimals(); }
    std::unique_ptr<TInvCustOutMForm> NewCustomerForm() { return NewPartnerBill<TInvCustOutMForm>(7, "C07", "大华"); }
    // Runs the source picking: both documents (or the first), then the lines.
    bool Pick(TInvPartnerDM& dm, bool copyMode, QStringList* listed = nullptr, bool firstOnly = false)
    {
        return PickSources(dm, copyMode, nullptr, listed, firstOnly);
    }
};

// Pick mode: the customer's waiting deliveries, their open lines at the
// header's plant and warehouse; each line takes the open quantity (OpenWH
// for a delivery) and the reference to its source line; the remark names
// the documents with the last separator; the other customer's delivery and
// the line without open quantity are not offered.
TEST_P(PartnerOut, PickingTakesOpenQuantitiesAndReferences)
{
    auto form = NewCustomerForm();
    TInvPartnerDM& dm = form->DM();
    QStringList listed;
    ASSERT_TRUE(Pick(dm, false, &listed));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("D001/7"), QStringLiteral("D002/5")}));
    ASSERT_EQ(dm.LineCount(), 2);
    EXPECT_EQ(Line(dm, 1, "Qty"), QStringLiteral("7"));
    EXPECT_EQ(Line(dm, 1, "WaitQty"), QStringLiteral("7"));
    EXPECT_EQ(Line(dm, 1, "OpenQty"), QStringLiteral("7"));
    EXPECT_EQ(Line(dm, 1, "BaseType"), QStringLiteral("8102"));
    EXPECT_EQ(Line(dm, 1, "BaseRef"), QStringLiteral("D001-1"));
    EXPECT_EQ(Line(dm, 1, "BaseEntry"), QStringLiteral("1"));
    EXPECT_EQ(Line(dm, 2, "Qty"), QStringLiteral("5"));
    EXPECT_EQ(Line(dm, 2, "DocIt"), QStringLiteral("2"));
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("Remark")).AsString(), QStringLiteral("基于 销售发货 D001, D002, "));
    // The draft saves with its lines and references.
    ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
    EXPECT_EQ(Stored(QStringLiteral("SELECT SUM(Qty) FROM T0352220")).ToString(), QStringLiteral("12"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT BaseRef FROM T0352220 WHERE DocIt = 1")).ToString(), QStringLiteral("D001-1"));
}

// Approving the picked bill lowers the sources' open quantities by what it
// issued and sets their headers' flags: the delivery whose only line is
// done "C", the one with lines still open "Y".
TEST_P(PartnerOut, ApprovalLowersTheSourcesOpenQuantities)
{
    auto form = NewCustomerForm();
    TInvPartnerDM& dm = form->DM();
    ASSERT_TRUE(Pick(dm, false));
    ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
    Warnings answers;
    answers.Answer({1});
    dm.AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    const struct {
        const char* sql;
        const char* expected;
    } checks[] = {
        {"SELECT OpenWH FROM T0810220 WHERE DocEntry = 1 AND DocIt = 1", "0"},
        {"SELECT OpenWH FROM T0810220 WHERE DocEntry = 2 AND DocIt = 1", "0"},
        {"SELECT OpenWH FROM T0810220 WHERE DocEntry = 2 AND DocIt = 2", "4"},
        {"SELECT WHOpening FROM T0810200 WHERE DocEntry = 1", "C"},
        {"SELECT WHOpening FROM T0810200 WHERE DocEntry = 2", "Y"},
        {"SELECT InvCurr FROM T0101013 WHERE InvPartID = 3 AND InvWHCode = 'W1'", "18"},
    };
    for (const auto& c : checks)
        EXPECT_EQ(Stored(QString::fromUtf8(c.sql)).ToString(), QLatin1String(c.expected)) << c.sql;
}

// Copy mode: the full quantity, no references, an empty remark; the
// warehouse is a switchable filter (ckWH shown) rather than a condition.
TEST_P(PartnerOut, CopyModeTakesFullQuantitiesWithoutReferences)
{
    auto form = NewCustomerForm();
    TInvPartnerDM& dm = form->DM();
    QStringList listed;
    ASSERT_TRUE(Pick(dm, true, &listed, true));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("D001/10")}));
    EXPECT_TRUE(dm.LinePicker()->ckWH->isVisibleTo(dm.LinePicker()));
    ASSERT_EQ(dm.LineCount(), 1);
    EXPECT_EQ(Line(dm, 1, "Qty"), QStringLiteral("10"));
    EXPECT_EQ(Line(dm, 1, "OpenQty"), QStringLiteral("10"));
    for (const char* field : {"WaitQty", "BaseEntry", "BaseRef", "BaseIt", "OrdEntry"})
        EXPECT_EQ(Line(dm, 1, field), QStringLiteral("null")) << field;
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("Remark")).AsString(), QString());
}

// The supplier's kinds: a credit note to be refunded lists OpenQty less
// OpenOut (10 - 4 as 6; 4 - 4 not at all) and makes pre-invoice lines; a
// supplier stock receipt of another plant is not offered.
TEST_P(PartnerOut, SupplierCreditNotesAndReceiptsOfThePlant)
{
    for (const char* sql : {
             "INSERT INTO T0330700 (DocEntry, DocNum, DocDate, DocStatus, StatusDesc, SupplierID, SuppCode, DocSuppName, "
             "FTCode, WHCode, UpdOpening) VALUES (1, 'L001', '2026-03-01', 'AC', '正文', 4, 'S04', '远达', '01', 'W1', 'N')",
             "INSERT INTO T0330720 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, FTCode, WHCode, UMCode, UMName, Qty, "
             "OpenQty, OpenOut) VALUES (1, 1, 1, 3, 'A003', '垫片', '01', 'W1', 'PC', '个', 10, 10, 4), "
             "(1, 2, 2, 3, 'A003', '垫片', '01', 'W1', 'PC', '个', 4, 4, 4)",
             "INSERT INTO T0351200 (DocEntry, DocNum, DocDate, DocStatus, StatusDesc, SupplierID, SuppCode, SourceName, "
             "FTCode, WHCode) VALUES (5, 'R001', '2026-03-01', 'AC', '正文', 4, 'S04', '远达', '02', 'W9'), "
             "(6, 'R002', '2026-03-02', 'AC', '正文', 4, 'S04', '远达', '01', 'W1')"})
        env->server.Set(QStringLiteral("demo")).Execute(QString::fromUtf8(sql));
    auto form = NewPartnerBill<TInvSuppOutMForm>(4, "S04", "远达");
    TInvPartnerDM& dm = form->DM();
    QStringList receipts;
    QStringList listed;
    {
        tallytest::ModalSteps steps{
            {QStringLiteral("SelRefdocForm"),
             [&receipts](QDialog& d) {
                 auto& picker = static_cast<TSelRefDocForm&>(d);
                 picker.SetCheckedIndex(4);
                 picker.Load();
                 for (picker.cdsData->First(); !picker.cdsData->Eof(); picker.cdsData->Next())
                     receipts << picker.cdsData->FieldByName(QStringLiteral("DocNum")).AsString();
                 picker.SetCheckedIndex(2);
                 picker.Load();
                 picker.tvData->SelectAllRows();
                 picker.Choose();
             }},
            {QStringLiteral("SelRefitForm"), [&listed](QDialog& d) {
                 auto& picker = static_cast<TSelRefItForm&>(d);
                 for (picker.cdsData->First(); !picker.cdsData->Eof(); picker.cdsData->Next())
                     listed << picker.cdsData->FieldByName(picker.QtyField()).AsString();
                 picker.Choose();
             }}};
        ASSERT_TRUE(dm.CopyFromSources(false));
    }
    EXPECT_EQ(receipts, (QStringList{QStringLiteral("R002")}));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("6")}));
    ASSERT_EQ(dm.LineCount(), 1);
    EXPECT_EQ(Line(dm, 1, "Qty"), QStringLiteral("6"));
    EXPECT_TRUE(dm.cdsItem.FieldByName(QStringLiteral("PreInvoice")).AsBoolean());
    EXPECT_EQ(Line(dm, 1, "BaseType"), QStringLiteral("3307"));
    EXPECT_EQ(Header(dm, "Remark"), QStringLiteral("基于 采购贷项账单 L001, "));
}

// Pack quantities of picked lines: 30 units at 12 to the box with whole
// packs (PackQtyToInt) give 3 boxes (2.5 rounded half away from zero).
TEST_P(PartnerOut, PackQuantityOfPickedLines)
{
    for (const char* sql : {
             "UPDATE T0101010 SET PackQtyToInt = 1 WHERE PartID = 1",
             "DELETE FROM T0810220",
             "INSERT INTO T0810220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, FTCode, WHCode, UMCode, UMName, "
             "Qty, OpenQty, OpenWH) VALUES (1, 1, 1, 1, 'A001', '螺丝', '01', 'W1', 'PC', '个', 30, 30, 30)"})
        env->server.Set(QStringLiteral("demo")).Execute(QString::fromUtf8(sql));
    auto form = NewCustomerForm();
    TInvPartnerDM& dm = form->DM();
    ASSERT_TRUE(Pick(dm, false, nullptr, true));
    ASSERT_EQ(dm.LineCount(), 1);
    EXPECT_EQ(Line(dm, 1, "PackUMRate"), QStringLiteral("12"));
    EXPECT_EQ(Line(dm, 1, "PackQty"), QStringLiteral("3"));
}

// Orders: the warehouse is a switchable filter (ckWH shown): checked, only
// the header warehouse's lines; cleared, the other warehouse's too.
TEST_P(PartnerOut, OrderLinesByTheWarehouseFilter)
{
    for (const char* sql : {
             "INSERT INTO T0810100 (DocEntry, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, DocCustName, "
             "FTCode, WHCode, DlvStatus) VALUES (1, 'SO01', '2026-03-01', 'AC', '正文', 7, 'C07', '大华', '01', 'W1', 'N')",
             "INSERT INTO T0810120 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, FTCode, WHCode, UMCode, UMName, Qty, "
             "OpenQty) VALUES (1, 1, 1, 3, 'A003', '垫片', '01', 'W1', 'PC', '个', 3, 3), "
             "(1, 2, 2, 3, 'A003', '垫片', '02', 'W9', 'PC', '个', 4, 4)"})
        env->server.Set(QStringLiteral("demo")).Execute(QString::fromUtf8(sql));
    auto form = NewCustomerForm();
    TInvPartnerDM& dm = form->DM();
    int checked = -1;
    int cleared = -1;
    bool shown = false;
    tallytest::ModalSteps steps{{QStringLiteral("SelRefdocForm"),
                                 [](QDialog& d) {
                                     auto& picker = static_cast<TSelRefDocForm&>(d);
                                     picker.SetCheckedIndex(4);
                                     picker.Load();
                                     picker.tvData->SelectAllRows();
                                     picker.Choose();
                                 }},
                                {QStringLiteral("SelRefitForm"), [&](QDialog& d) {
                                     auto& picker = static_cast<TSelRefItForm&>(d);
                                     shown = picker.ckWH->isVisibleTo(&picker);
                                     checked = picker.cdsData->RecordCount();
                                     picker.ckWH->setChecked(false);
                                     picker.ApplyWarehouseFilter();
                                     cleared = picker.cdsData->RecordCount();
                                     // Clearing selects nothing anew; the user selects the rows.
                                     picker.tvData->SelectAllRows();
                                     picker.Choose();
                                 }}};
    ASSERT_TRUE(dm.CopyFromSources(false));
    EXPECT_TRUE(shown);
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(cleared, 2);
    ASSERT_EQ(dm.LineCount(), 2);
    EXPECT_EQ(Line(dm, 2, "Qty"), QStringLiteral("4"));
    EXPECT_EQ(Line(dm, 2, "OrdRef"), QStringLiteral("SO01-2"));
}

// The source buttons and the header check stop at the first missing
// field with its message.
TEST_P(PartnerOut, MissingHeaderFieldsStopPickingAndSaving)
{
    auto form = NewCustomerForm();
    ClientDataSet& e = form->DM().cdsEntry;
    Warnings warnings;
    e.FieldByName(QStringLiteral("WHCode")).Clear();
    form->SelectSources(false);
    e.FieldByName(QStringLiteral("CustCode")).Clear();
    form->SelectSources(true);
    EXPECT_FALSE(form->ValidateInput());
    e.FieldByName(QStringLiteral("CustCode")).SetAsString(QStringLiteral("C07"));
    EXPECT_FALSE(form->ValidateInput());
    e.FieldByName(QStringLiteral("WHCode")).SetAsString(QStringLiteral("W1"));
    EXPECT_FALSE(form->ValidateInput());
    EXPECT_EQ(warnings.texts, (QStringList{QStringLiteral("information:请选择仓库！"), QStringLiteral("information:请选择客户！"),
                                           QStringLiteral("information:没有选择客户。"),
                                           QStringLiteral("information:没有选择仓库。"),
                                           QStringLiteral("information:没有输入凭证行。")}));
}

// The line conditions of the source kinds: plant and warehouse quoted, the
// open quantity column of the kind; orders without plant and with the
// warehouse as a filter; the supplier's lines without plant (it is part of
// the documents' condition), credit notes to be refunded by OpenQty-OpenOut.
TEST_P(PartnerOut, LineConditionsOfTheSourceKinds)
{
    auto form = NewCustomerForm();
    TInvPartnerDM& dm = form->DM();
    ClientDataSet& e = dm.cdsEntry;
    e.FieldByName(QStringLiteral("WHCode")).SetAsString(QStringLiteral("W'1"));
    const auto& customer = PartnerOutKinds::Customer().kinds;
    const auto& supplier = PartnerOutKinds::Supplier().kinds;
    const QString chosen = QStringLiteral(" DocEntry IN (1) ");
    const struct {
        const SourceKind& kind;
        bool copy;
        const char* expected;
    } cases[] = {
        {customer[1], false, " DocEntry IN (1)  AND FTCode = '01'  AND WHCode = 'W''1' AND OpenWH <> 0"},
        {customer[3], false, " DocEntry IN (1)  AND FTCode = '01'  AND WHCode = 'W''1' AND OpenQty <> 0"},
        {customer[4], false, " DocEntry IN (1)  AND OpenQty <> 0"},
        {customer[1], true, " DocEntry IN (1)  AND FTCode = '01' "},
        {customer[4], true, " DocEntry IN (1) "},
        {supplier[2], false, " DocEntry IN (1)  AND WHCode = 'W''1' AND (OpenQty-OpenOut) <> 0"},
        {supplier[3], false, " DocEntry IN (1)  AND OReturnQty <> 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dm.LineCondition(chosen, c.kind, c.copy), QString::fromUtf8(c.expected)) << c.kind.radio.toStdString();
    // The quantity each source type gives in pick mode.
    const auto column = [](const PartnerStockKind& k, int type, int kind) { return k.OpenColumnOf(type, k.kinds[kind]); };
    EXPECT_EQ(column(PartnerOutKinds::Customer(), 8103, 1), QStringLiteral("OpenWH"));
    EXPECT_EQ(column(PartnerOutKinds::Customer(), 8103, 3), QStringLiteral("OpenQty"));
    EXPECT_EQ(column(PartnerOutKinds::Customer(), 8101, 4), QStringLiteral("OpenQty"));
    EXPECT_EQ(column(PartnerOutKinds::Supplier(), 3303, 3), QStringLiteral("OReturnQty"));
    EXPECT_EQ(column(PartnerOutKinds::Supplier(), 3307, 0), QStringLiteral("OpenWH"));
    EXPECT_EQ(column(PartnerOutKinds::Supplier(), 3304, 2), QStringLiteral("OpenQty"));
}

// An other stock issue whose approving save writes the batch and serial
// records; the hook runs just before they are sent.
class TRecordingOutDM : public TInvOutDM {
public:
    using TInvOutDM::TInvOutDM;
    std::function<void()> beforeSend;
    void ApplyBatchSerialRecords() override
    {
        if (beforeSend)
            beforeSend();
        TInvOutDM::ApplyBatchSerialRecords();
    }
};

class BatchSerial : public PartnerOut {
protected:
    void SetUp() override
    {
        PartnerOut::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ClientDataSet& init = *QXDllExport::SysInitInfoData;
        init.Edit();
        init.FieldByName(QStringLiteral("StopAutoPost")).SetAsBoolean(true);
        init.Post();
    }
    void Run(const char* sql)
    {
        env->server.Set(QStringLiteral("demo")).Execute(QString::fromUtf8(sql));
    }
    // A draft of item A003 at W1 with the lines' quantities, batch numbers
    // and serial numbers, saved.
    struct LineSpec {
        const char* qty;
        const char* batchNo;
        const char* serials;
    };
    void Draft(TRecordingOutDM& dm, std::initializer_list<LineSpec> lines)
    {
        dm.NewBill();
        dm.FieldGuard = true;
        dm.LineEventGuard = true;
        int row = 0;
        ClientDataSet& items = dm.cdsItem;
        for (const LineSpec& l : lines) {
            // What the grid's cells hand to the module's handlers.
            if (items.RecordCount() < dm.LineCount() + 1) {
                items.Append();
                items.Post();
            }
            items.SetRecNo(dm.LineCount() + 1);
            items.Edit();
            for (auto [code, handler] : {std::pair{"A003", &TInvEntryDM::PartCodeEntered},
                                         std::pair{l.qty, static_cast<decltype(&TInvEntryDM::PartCodeEntered)>(
                                                              &TBillEntryDM::QtyChanged)}}) {
                Variant value{QString::fromUtf8(code)};
                QString errorText;
                bool error = false;
                (dm.*handler)(value, errorText, error);
                ASSERT_FALSE(error) << errorText.toStdString();
            }
            if (items.State() == platform::dsBrowse)
                items.Edit();
            items.Post();
            dm.cdsItem.SetRecNo(++row);
            dm.cdsItem.Edit();
            dm.cdsItem.FieldByName(QStringLiteral("BatchNo")).SetAsString(QLatin1String(l.batchNo));
            dm.cdsItem.FieldByName(QStringLiteral("SerialNum")).SetAsString(QLatin1String(l.serials));
            dm.cdsItem.Post();
        }
        ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
    }
    void Approve(TRecordingOutDM& dm)
    {
        Warnings answers;
        answers.Answer({1});
        dm.AuditBill();
    }
};

// Batches, first in, first out: 10 of stock-ins of 4 (made 1 May) and 8
// (3 May) gives 4 and 6 and leaves 0 and 2; a draft receipt's stock-in is
// never taken; 10 of 7 available leaves 3 uncovered on the record; a
// re-saved bill's record of a removed line keeps only its matched part.
TEST_P(BatchSerial, BatchesFirstInFirstOut)
{
    for (const char* sql : {
             "UPDATE T0101010 SET IsBatch = 1 WHERE PartID = 3",
             "INSERT INTO T0101070 (BatchDocID, ObjType, EntryID, ItID, PartID, FTCode, WHCode, UMCode, Qty, OpenQty, "
             "Bearing, State, BatchNo) VALUES (901, 3511, 1, 1, 3, '01', 'W1', 'PC', 4, 0, 'A', 'AC', 'B1'), "
             "(902, 3511, 2, 1, 3, '01', 'W1', 'PC', 8, 0, 'A', 'AC', 'B1'), "
             "(903, 3511, 3, 1, 3, '01', 'W1', 'PC', 9, 0, 'A', 'CG', 'B1'), "
             "(904, 3511, 4, 1, 3, '01', 'W1', 'PC', 5, 0, 'A', 'AC', 'B2'), "
             "(905, 3511, 5, 1, 3, '01', 'W1', 'PC', 2, 0, 'A', 'AC', 'B2')",
             "INSERT INTO T0101071 (BatchRecID, BatchDocID, Qty, OpenQty, UMCode, FTCode, WHCode, RecState, BatchNo, "
             "MakeDate) VALUES (911, 902, 8, 8, 'PC', '01', 'W1', 'A', 'B1', '2026-05-03'), "
             "(912, 901, 4, 4, 'PC', '01', 'W1', 'A', 'B1', '2026-05-01'), "
             "(913, 903, 9, 9, 'PC', '01', 'W1', 'A', 'B1', '2026-04-01'), "
             "(914, 904, 5, 5, 'PC', '01', 'W1', 'A', 'B2', '2026-05-01'), "
             "(915, 905, 2, 2, 'PC', '01', 'W1', 'A', 'B2', '2026-05-02')"})
        Run(sql);
    std::unique_ptr<TInvOutMForm> form(TQXCustomForm::Create<TInvOutMForm>());
    TRecordingOutDM dm(form.get());
    Draft(dm, {{"10", "B1", ""}, {"10", "B2", ""}});
    const int entry = dm.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    // Records of lines no longer on the bill: matched 7 of 10, matched none.
    Run(QStringLiteral("INSERT INTO T0101070 (BatchDocID, ObjType, EntryID, ItID, PartID, FTCode, WHCode, Qty, OpenQty, "
                       "Bearing, State, BatchNo) VALUES (920, 3521, %1, 9, 3, '01', 'W1', 10, 3, 'D', 'CG', 'B1'), "
                       "(921, 3521, %1, 8, 3, '01', 'W1', 5, 5, 'D', 'CG', 'B1')")
            .arg(entry)
            .toUtf8()
            .constData());
    Approve(dm);
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    const struct {
        const char* sql;
        const char* expected;
    } checks[] = {
        {"SELECT OutQty FROM T0101072 WHERE BatchRecID = 912", "4"},
        {"SELECT OutQty FROM T0101072 WHERE BatchRecID = 911", "6"},
        {"SELECT COUNT(*) FROM T0101072 WHERE BatchRecID = 913", "0"},
        {"SELECT OpenQty FROM T0101071 WHERE BatchRecID = 912", "0"},
        {"SELECT OpenQty FROM T0101071 WHERE BatchRecID = 911", "2"},
        {"SELECT OpenQty FROM T0101071 WHERE BatchRecID = 913", "9"},
        {"SELECT OpenQty FROM T0101070 WHERE ObjType = 3521 AND ItID = 1", "0"},
        {"SELECT SUM(OutQty) FROM T0101072 WHERE BatchRecID IN (914, 915)", "7"},
        {"SELECT OpenQty FROM T0101070 WHERE ObjType = 3521 AND ItID = 2", "3"},
        {"SELECT Qty FROM T0101070 WHERE BatchDocID = 920", "7"},
        {"SELECT COUNT(*) FROM T0101070 WHERE BatchDocID = 921", "0"},
        {"SELECT MIN(OpenQty) FROM T0101071", "0"},
    };
    for (const auto& c : checks)
        EXPECT_EQ(Value(c.sql), QLatin1String(c.expected)) << c.sql;
}

// Of two sessions issuing from one batch, the one whose stock-in record
// changed under it fails with the conflict text and stores nothing.
TEST_P(BatchSerial, ChangedStockInFailsTheLaterIssue)
{
    for (const char* sql : {
             "UPDATE T0101010 SET IsBatch = 1 WHERE PartID = 3",
             "INSERT INTO T0101070 (BatchDocID, ObjType, EntryID, ItID, PartID, FTCode, WHCode, UMCode, Qty, OpenQty, "
             "Bearing, State, BatchNo) VALUES (901, 3511, 1, 1, 3, '01', 'W1', 'PC', 8, 0, 'A', 'AC', 'B1')",
             "INSERT INTO T0101071 (BatchRecID, BatchDocID, Qty, OpenQty, UMCode, FTCode, WHCode, RecState, BatchNo, "
             "MakeDate) VALUES (911, 901, 8, 8, 'PC', '01', 'W1', 'A', 'B1', '2026-05-03')"})
        Run(sql);
    std::unique_ptr<TInvOutMForm> form(TQXCustomForm::Create<TInvOutMForm>());
    TRecordingOutDM dm(form.get());
    Draft(dm, {{"6", "B1", ""}});
    // The other session took 5 of the 8 after this save read them.
    dm.beforeSend = [] {
        QXDllExport::ExecuteBatch(QStringLiteral("-- rights: 3521\n-- writes: T0101071\n"
                                                 "UPDATE T0101071 SET OpenQty = 3 WHERE BatchRecID = 911"));
    };
    Approve(dm);
    EXPECT_NE(dm.StateCode(), 3);
    EXPECT_EQ(dm.MessageText(), QStringLiteral("其他用户已修改凭证。"));
    EXPECT_EQ(Count("T0101072"), 0);
    EXPECT_EQ(Value("SELECT OpenQty FROM T0101071 WHERE BatchRecID = 911"), QStringLiteral("8"));
    EXPECT_EQ(Value("SELECT DocStatus FROM T0352100"), QStringLiteral("CG"));
}

// Serial numbers. A receipt of 3 units of an item without a counter: inner
// numbers A00000001 to A00000003, counter 4, the two typed numbers on the
// first two units. An issue naming a number in stock at the line's
// warehouse, one not in stock and one at another warehouse issues only the
// first and leaves the rest open.
TEST_P(BatchSerial, SerialNumbers)
{
    Run("UPDATE T0101010 SET IsSerialNumber = 1 WHERE PartID = 3");
    {
        std::unique_ptr<TInvOutMForm> form(TQXCustomForm::Create<TInvOutMForm>());
        TRecordingOutDM dm(form.get());
        dm.Bearing = QStringLiteral("A");
        Draft(dm, {{"3", "", "S1;S2"}});
        Approve(dm);
        ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    }
    const auto units = [] { return billtest::SerialUnits(3, true); };
    EXPECT_EQ(units(), (QStringList{QStringLiteral("A00000001/S1/W1/in"), QStringLiteral("A00000002/S2/W1/in"),
                                    QStringLiteral("A00000003//W1/in")}));
    EXPECT_EQ(Value("SELECT SeriNo FROM T0101077 WHERE PartID = 3"), QStringLiteral("4"));

    Run("UPDATE T0101076 SET WHCode = 'W2' WHERE SeriNo = 'S2'");
    std::unique_ptr<TInvOutMForm> form(TQXCustomForm::Create<TInvOutMForm>());
    TRecordingOutDM dm(form.get());
    Draft(dm, {{"3", "", "S1;S9;S2"}});
    Approve(dm);
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    const QStringList after = units();
    EXPECT_TRUE(after.value(0).endsWith(QStringLiteral("/out"))) << after.join(u' ').toStdString();
    EXPECT_TRUE(after.value(1).endsWith(QStringLiteral("/W2/in"))) << after.join(u' ').toStdString();
    EXPECT_EQ(Value("SELECT OpenQty FROM T0101075 WHERE ObjType = 3521 AND Bearing = 'D'"), QStringLiteral("2"));
}

// The plug-in registers its forms in the order WHOI, WHOS, WHOC (a second
// registration is refused by the plug-in object), and the module codes of
// the module table open their forms.
TEST_P(PartnerOut, ModuleCodesOpenTheirForms)
{
    ASSERT_TRUE(QXDllExport::PluginObject);
    EXPECT_EQ(QXDllExport::PluginObject->FormClassNames(),
              (QStringList{QStringLiteral("TINVOUTMFORM"), QStringLiteral("TINVSUPPOUTMFORM"),
                           QStringLiteral("TINVCUSTOUTMFORM")}));
    try {
        QXDllExport::RegisterFormsProc();
        ADD_FAILURE() << "a second registration was taken";
    } catch (const platform::Error& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("TInvOutMForm"), Qt::CaseInsensitive))
            << error.Message().toStdString();
    }
    EXPECT_EQ(QXDllExport::PluginObject->FormClassNames().size(), 3);

    QStringList codes;
    billtest::RegisterModules(*env, QStringLiteral("WHERE DllFile = 'stockissue.dll'"), [&](const ClientDataSet& row) {
        codes << row.FieldByName(QStringLiteral("MCode")).AsString() + u':' + row.FieldByName(QStringLiteral("MDesc")).AsString();
    });
    codes.sort();
    EXPECT_EQ(codes, (QStringList{QStringLiteral("WHOC:销售出仓单"), QStringLiteral("WHOI:内部出库单"),
                                  QStringLiteral("WHOS:采购出仓")}));
    const struct {
        const char* code;
        const char* className;
    } forms[] = {{"WHOS", "TInvSuppOutMForm"}, {"WHOC", "TInvCustOutMForm"}};
    for (const auto& f : forms) {
        const int handle = env->Open(QLatin1String(f.code), 0, QStringLiteral("C"), QString(), Variant());
        ASSERT_GT(handle, 0) << f.code;
        QWidget* widget = env->Form(handle);
        ASSERT_TRUE(widget);
        EXPECT_EQ(widget->metaObject()->className(), QByteArray(f.className));
        EXPECT_EQ(env->Library(QLatin1String(f.code)).Plugin().CloseForm(handle), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, PartnerOut, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
INSTANTIATE_TEST_SUITE_P(Backends, BatchSerial, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
