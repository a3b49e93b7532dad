// The stock issues to customers and suppliers and the batch records of the
// other stock issue, on a logged-in shell of the in-process server, on both
// backends: picking open source lines (quantities, references, remark),
// the copy mode, the line conditions of the source kinds, the FIFO batch
// allocation written by the approving save, and the module codes of the
// plug-in opening their forms.

#include "client/FormHandles.h"
#include "client/IQXChildForm.h"
#include "documents/tests/BillTestFixture.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/stockissue/InvOutMForm.h"
#include "modules/stockissue/InvOutDM.h"
#include "modules/stockissue/InvPartnerOutDM.h"
#include "modules/stockissue/InvPartnerOutMForm.h"
#include "modules/stockissue/SelRefForms.h"
#include "modules/stockissue/tests/StockIssueData.h"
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

class PartnerOut : public BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto& db = env->server.Set(QStringLiteral("demo"));
        stockissuetest::AddStockData(db);
        db.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, 3523, 'bill', 1)"),
                   {Variant(PluginFixture::UserGroup)});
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
        Relogin();
        stockissuetest::ReloadShellLists(*env->shell);
        UseTwoDecimals();
    }
    std::unique_ptr<TInvCustOutMForm> NewCustomerForm()
    {
        std::unique_ptr<TInvCustOutMForm> form(TQXCustomForm::Create<TInvCustOutMForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
        form->SetModuleParams(QStringLiteral("C"), QString(), Variant());
        ClientDataSet& e = form->DM().cdsEntry;
        if (e.State() == platform::dsBrowse)
            e.Edit();
        e.FieldByName(QStringLiteral("CustomerID")).SetAsInteger(7);
        e.FieldByName(QStringLiteral("CustCode")).SetAsString(QStringLiteral("C07"));
        e.FieldByName(QStringLiteral("SourceName")).SetAsString(QStringLiteral("大华"));
        return form;
    }
    // Runs the source picking: both documents (or the first), then the lines.
    bool Pick(TInvPartnerOutDM& dm, bool copyMode, QStringList* listed = nullptr, bool firstOnly = false)
    {
        tallytest::ModalSteps steps{
            {QStringLiteral("SelRefdocForm"),
             [firstOnly](QDialog& d) {
                 auto& picker = static_cast<TSelRefDocForm&>(d);
                 if (firstOnly) {
                     picker.tvData->ClearSelection();
                     picker.cdsData->Last();
                     picker.cdsData->First();
                 } else {
                     picker.tvData->SelectAllRows();
                 }
                 picker.Choose();
             }},
            {QStringLiteral("SelRefitForm"), [listed](QDialog& d) {
                 auto& picker = static_cast<TSelRefItForm&>(d);
                 if (listed) {
                     for (picker.cdsData->First(); !picker.cdsData->Eof(); picker.cdsData->Next())
                         *listed << picker.cdsData->FieldByName(QStringLiteral("DocNum")).AsString() + u'/' +
                                        picker.cdsData->FieldByName(picker.QtyField()).AsString();
                 }
                 picker.Choose();
             }}};
        return dm.CopyFromSources(copyMode);
    }
    QString Line(TInvPartnerOutDM& dm, int row, const char* field)
    {
        dm.cdsItem.SetRecNo(row);
        const platform::Field& f = dm.cdsItem.FieldByName(QLatin1String(field));
        return f.IsNull() ? QStringLiteral("null") : f.AsString();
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
    TInvPartnerOutDM& dm = form->DM();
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

// Copy mode: the full quantity, no references, an empty remark; the
// warehouse is a switchable filter (ckWH shown) rather than a condition.
TEST_P(PartnerOut, CopyModeTakesFullQuantitiesWithoutReferences)
{
    auto form = NewCustomerForm();
    TInvPartnerOutDM& dm = form->DM();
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

// The line conditions of the source kinds: plant and warehouse quoted, the
// open quantity column of the kind; orders without plant and with the
// warehouse as a filter; the supplier's lines without plant (it is part of
// the documents' condition), credit notes to be refunded by OpenQty-OpenOut.
TEST_P(PartnerOut, LineConditionsOfTheSourceKinds)
{
    auto form = NewCustomerForm();
    TInvPartnerOutDM& dm = form->DM();
    ClientDataSet& e = dm.cdsEntry;
    e.FieldByName(QStringLiteral("WHCode")).SetAsString(QStringLiteral("W'1"));
    const auto& customer = PartnerOutKind::Customer().kinds;
    const auto& supplier = PartnerOutKind::Supplier().kinds;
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
    const auto column = [](const PartnerOutKind& k, int type, int kind) { return k.OpenColumnOf(type, k.kinds[kind]); };
    EXPECT_EQ(column(PartnerOutKind::Customer(), 8103, 1), QStringLiteral("OpenWH"));
    EXPECT_EQ(column(PartnerOutKind::Customer(), 8103, 3), QStringLiteral("OpenQty"));
    EXPECT_EQ(column(PartnerOutKind::Customer(), 8101, 4), QStringLiteral("OpenQty"));
    EXPECT_EQ(column(PartnerOutKind::Supplier(), 3303, 3), QStringLiteral("OReturnQty"));
    EXPECT_EQ(column(PartnerOutKind::Supplier(), 3307, 0), QStringLiteral("OpenWH"));
    EXPECT_EQ(column(PartnerOutKind::Supplier(), 3304, 2), QStringLiteral("OpenQty"));
}

// The approving save of an other stock issue allocates a batch first in,
// first out: 10 of stock-ins of 4 (made 1 May) and 8 (3 May) gives 4 and 6,
// leaving 0 and 2; a draft receipt's stock-in is never taken.
TEST_P(PartnerOut, BatchIssueAllocatesOldestFirst)
{
    auto& db = env->server.Set(QStringLiteral("demo"));
    for (const char* sql : {
             "UPDATE T0101010 SET IsBatch = 1 WHERE PartID = 3",
             "INSERT INTO T0101070 (BatchDocID, ObjType, EntryID, ItID, PartID, FTCode, WHCode, UMCode, Qty, OpenQty, "
             "Bearing, State, BatchNo) VALUES (901, 3511, 1, 1, 3, '01', 'W1', 'PC', 4, 0, 'A', 'AC', 'B1'), "
             "(902, 3511, 2, 1, 3, '01', 'W1', 'PC', 8, 0, 'A', 'AC', 'B1'), "
             "(903, 3511, 3, 1, 3, '01', 'W1', 'PC', 9, 0, 'A', 'CG', 'B1')",
             "INSERT INTO T0101071 (BatchRecID, BatchDocID, Qty, OpenQty, UMCode, FTCode, WHCode, RecState, BatchNo, "
             "MakeDate) VALUES (911, 902, 8, 8, 'PC', '01', 'W1', 'A', 'B1', '2026-05-03'), "
             "(912, 901, 4, 4, 'PC', '01', 'W1', 'A', 'B1', '2026-05-01'), "
             "(913, 903, 9, 9, 'PC', '01', 'W1', 'A', 'B1', '2026-04-01')"})
        db.Execute(QString::fromUtf8(sql));
    ClientDataSet& init = *QXDllExport::SysInitInfoData;
    init.Edit();
    init.FieldByName(QStringLiteral("StopAutoPost")).SetAsBoolean(true);
    init.Post();
    std::unique_ptr<TInvOutMForm> form(TQXCustomForm::Create<TInvOutMForm>());
    bool canShow = true;
    form->PrepareModule(canShow);
    form->SetModuleParams(QStringLiteral("C"), QString(), Variant());
    TInvOutDM& dm = form->DM();
    stockissuetest::TypeLine(dm, "A003", "10");
    ClientDataSet& lines = dm.cdsItem;
    lines.SetRecNo(1);
    lines.Edit();
    lines.FieldByName(QStringLiteral("BatchNo")).SetAsString(QStringLiteral("B1"));
    lines.Post();
    ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
    Warnings answers;
    answers.Answer({1});
    dm.AuditBill();
    ASSERT_TRUE(dm.MessageText().isEmpty() || dm.StateCode() == 3) << dm.MessageText().toStdString();
    EXPECT_EQ(Stored(QStringLiteral("SELECT OutQty FROM T0101072 WHERE BatchRecID = 912")).ToString(), QStringLiteral("4"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT OutQty FROM T0101072 WHERE BatchRecID = 911")).ToString(), QStringLiteral("6"));
    EXPECT_EQ(Count("T0101072"), 2);
    EXPECT_EQ(Stored(QStringLiteral("SELECT OpenQty FROM T0101071 WHERE BatchRecID = 912")).ToString(), QStringLiteral("0"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT OpenQty FROM T0101071 WHERE BatchRecID = 911")).ToString(), QStringLiteral("2"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT OpenQty FROM T0101071 WHERE BatchRecID = 913")).ToString(), QStringLiteral("9"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT OpenQty FROM T0101070 WHERE ObjType = 3521")).ToString(), QStringLiteral("0"));
}

// The plug-in's module codes open their forms, registered after WHOI in
// the order WHOS, WHOC.
TEST_P(PartnerOut, ModuleCodesOpenTheirForms)
{
    ClientDataSet table;
    table.SetRemoteServer(QXDllExport::AppServer);
    table.SetProviderName(QStringLiteral("SYS_SMModules"));
    table.SetCommandText(QStringLiteral("WHERE DllFile = 'stockissue.dll'"));
    table.Open();
    QStringList codes;
    for (table.First(); !table.Eof(); table.Next()) {
        codes << table.FieldByName(QStringLiteral("MCode")).AsString() + u':' +
                     table.FieldByName(QStringLiteral("MDesc")).AsString();
        env->modules << tallytest::ModuleRow{table.FieldByName(QStringLiteral("MCode")).AsString(),
                                             table.FieldByName(QStringLiteral("DllFile")).AsString(),
                                             table.FieldByName(QStringLiteral("ClassName")).AsString()};
    }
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

} // namespace
