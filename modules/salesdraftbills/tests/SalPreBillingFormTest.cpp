// The pre-billing document's data module and entry form on a logged-in
// shell of the in-process server, on both backends: a new document's
// defaults; "选择待开票" with the order picker's condition (customer,
// organisation, office, approved and not completed) and the line picker's
// (lines not yet or partly executed), the copy of the order lines (prices,
// tax, rate, warehouse, serial string, properties, references, whole
// packs) replacing every line, the remark; the required fields; and a
// whole pre-billing document opened by its module code SPPC: saved,
// approved (balance set, nothing paid, no voucher, no stock record, the
// order line pre-billed), the same order quantity refused a second time,
// cancel and close changing nothing.

#include "documents/tests/TestSales.h"
#include "framework/QXDllExport.h"
#include "modules/salesdraftbills/SalPreBillingCForm.h"
#include "modules/salesdraftbills/SalPreBillingDM.h"
#include "modules/salesdraftbills/SalPreBillingPickers.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

class SalPreBillingForm : public salestest::PostingSalesFixture {
protected:
    void SetUp() override
    {
        PostingSalesFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto& set = env->server.Set(QStringLiteral("demo"));
        set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, 8108, '预留账单', 1)"),
                    {Variant(tallytest::PluginFixture::UserGroup)});
        set.Execute(QStringLiteral("UPDATE T0010010 SET CTRQTY = 1"));
        // Item 2 (A002) is sold in packs of 4 pieces.
        Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PK', '包', 'Q')"));
        Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMName, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                               "VALUES (2, 2, 'PK', '包', 'Q', 1, 4, 'PC', 'Q', 4)"));
        Execute(QStringLiteral("UPDATE T0101010 SET CuxUM = 'PK' WHERE PartID = 2"));
        Execute(QStringLiteral("UPDATE T0101012 SET SalPackUM = 'PK' WHERE SalPartID = 2"));
        Execute(QStringLiteral("INSERT INTO T0108101 (OGCode, OGName) VALUES ('G1', '华东事业部'), ('G2', '华南事业部')"));
        Execute(QStringLiteral("INSERT INTO T0100015 (FTCode, FTName) VALUES ('01', '总厂')"));
        // Customer 9's orders of organisation G1 and office S1: 80 and 86
        // open; 81 completed, 82 a draft, 83 of office S2, 84 of G2, 85
        // customer 10's.
        Execute(QStringLiteral(
            "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, DocCustName, "
            "OGCode, SOCode, UpdOpening, DlvStatus, DocCur, DocTotal) VALUES "
            "(80, 8101, 'SO80', '2026-03-01', 'AC', '正文', 9, 'C01', '华东贸易', 'G1', 'S1', 'N', 'N', 'RMB', 45), "
            "(81, 8101, 'SO81', '2026-03-01', 'AC', '正文', 9, 'C01', '华东贸易', 'G1', 'S1', 'C', 'C', 'RMB', 0), "
            "(82, 8101, 'SO82', '2026-03-01', 'CG', '草稿', 9, 'C01', '华东贸易', 'G1', 'S1', '0', '0', 'RMB', 0), "
            "(83, 8101, 'SO83', '2026-03-01', 'AC', '正文', 9, 'C01', '华东贸易', 'G1', 'S2', 'N', 'N', 'RMB', 0), "
            "(84, 8101, 'SO84', '2026-03-01', 'AC', '正文', 9, 'C01', '华东贸易', 'G2', 'S1', 'N', 'N', 'RMB', 0), "
            "(85, 8101, 'SO85', '2026-03-01', 'AC', '正文', 10, 'C02', '华南商行', 'G1', 'S1', 'N', 'N', 'RMB', 0), "
            "(86, 8101, 'SO86', '2026-03-02', 'AC', '正文', 9, 'C01', '华东贸易', 'G1', 'S1', 'Y', 'Y', 'RMB', 40)"));
        // 80/1: 10 pieces at 5 less 10 %, rate 0, serial and property 1;
        // 80/2 completed; 80/3 partly executed with nothing open; 86/1 8
        // pieces (two whole packs).
        Execute(QStringLiteral(
            "INSERT INTO T0810120 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, FixPrice, "
            "Price, DiscPrcnt, ItTotal, ItTotalFC, ItCur, ExchRate, TaxID, TaxPrcnt, ItStatus, FTCode, WHCode, WHName, SerialNum, "
            "DefProp1) VALUES "
            "(80, 1, 1, 2, 'A002', '螺母', 'PC', '个', 10, 10, 5, 4.5, 10, 45, 45, 'RMB', 0, 1, 13, 'N', '01', 'W1', '成品库', 'SN-7', '红'), "
            "(80, 2, 2, 3, 'A003', '垫圈', 'PC', '个', 6, 0, 2, 2, 0, 12, 12, 'RMB', 1, 1, 13, 'C', '01', 'W1', '成品库', NULL, NULL), "
            "(80, 3, 3, 3, 'A003', '垫圈', 'PC', '个', 4, 0, 2, 2, 0, 8, 8, 'RMB', 1, 1, 13, 'Y', '01', 'W1', '成品库', NULL, NULL), "
            "(86, 1, 1, 2, 'A002', '螺母', 'PC', '个', 8, 8, 5, 5, 0, 40, 40, 'RMB', 1, 1, 13, 'N', '01', 'W1', '成品库', NULL, NULL), "
            "(85, 1, 1, 2, 'A002', '螺母', 'PC', '个', 9, 9, 5, 5, 0, 45, 45, 'RMB', 1, 1, 13, 'N', '01', 'W1', '成品库', NULL, NULL)"));
        Relogin();
        for (const char* list : {"CDS_SalOG", "CDS_Plant"})
            env->shell->ReopenListDataSet(QLatin1String(list));
    }
    static std::unique_ptr<TSalPreBillingCForm> NewForm() { return NewEntryForm<TSalPreBillingCForm>(); }
    static QString Header(TSalPreBillingDM& dm, const char* field) { return billtest::FieldText(dm.cdsEntry, field); }
    static void SetHeader(TSalPreBillingDM& dm, const char* field, const Variant& value)
    {
        if (dm.cdsEntry.State() == platform::dsBrowse)
            dm.cdsEntry.Edit();
        dm.cdsEntry.FieldByName(QLatin1String(field)).SetValue(value);
    }
    // Customer C01 of organisation G1 and office S1.
    static void ChooseCustomer(TSalPreBillingDM& dm)
    {
        ASSERT_NO_FATAL_FAILURE(salestest::ChooseCustomer(dm));
        SetHeader(dm, "OGCode", Variant(QStringLiteral("G1")));
        SetHeader(dm, "SOCode", Variant(QStringLiteral("S1")));
        dm.cdsEntry.Post();
    }
    // "选择待开票" choosing every listed order and taking every listed line;
    // the order numbers and line references listed go into the lists.
    static bool Import(TSalPreBillingDM& dm, QStringList* orders = nullptr, QStringList* lines = nullptr,
                       QString* customer = nullptr)
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelRefdocForm"),
                                     [orders](QDialog& d) {
                                         auto& picker = static_cast<TSelRefDocForm&>(d);
                                         for (picker.cdsData->First(); !picker.cdsData->Eof(); picker.cdsData->Next())
                                             if (orders)
                                                 *orders << picker.cdsData->FieldByName(QStringLiteral("DocNum")).AsString();
                                         picker.tvData->SelectAllRows();
                                         picker.grab().save(QDir::current().filePath(QStringLiteral("SalPreBillingSelRefdocForm.png")));
                                         picker.Choose();
                                     }},
                                    {QStringLiteral("SelRefitForm"), [lines, customer](QDialog& d) {
                                         auto& picker = static_cast<TSelRefItForm&>(d);
                                         ClientDataSet& rows = *picker.cdsData;
                                         for (rows.First(); !rows.Eof(); rows.Next())
                                             if (lines)
                                                 *lines << rows.FieldByName(QStringLiteral("DocNum")).AsString() + u'-' +
                                                               rows.FieldByName(QStringLiteral("ItNum")).AsString();
                                         if (customer)
                                             *customer = picker.lbPartner->text();
                                         picker.grab().save(QDir::current().filePath(QStringLiteral("SalPreBillingSelRefitForm.png")));
                                         picker.Choose();
                                     }}};
        return dm.CopyFromOrders();
    }
    static QString Line(TSalPreBillingDM& dm, int row, const char* field)
    {
        dm.cdsItem.SetRecNo(row);
        return billtest::FieldText(dm.cdsItem, field);
    }
};

// A new document: FixDate 30 days after the session date, both progress
// flags "0". The import lists only customer 9's approved, not completed
// orders of G1 and S1, and their lines in state "N" or "Y" (80/3 with
// nothing open too); the copied lines replace the typed one: 80/1 keeps
// the order's prices, discount, tax, warehouse, serial string and
// property, rate 0 becomes 1, 10 pieces in packs of 4 are 3 packs, 8 are
// 2; 80/3 is copied with quantity 0 (shown empty). The remark names both
// orders; typed item numbers and properties are kept as typed; a cancelled
// order picker changes nothing.
TEST_P(SalPreBillingForm, ImportFromOrders)
{
    auto form = NewForm();
    TSalPreBillingDM& dm = form->DM();
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("FixDate")).Value().ToDateTime().Date(),
              QXDllExport::GetSysDate().Date().addDays(30));
    EXPECT_EQ(Header(dm, "UpdInvntry"), QStringLiteral("0"));
    EXPECT_EQ(Header(dm, "UpdOpening"), QStringLiteral("0"));
    ChooseCustomer(dm);
    dm.cdsItem.SetRecNo(1);
    dm.AddItemLine(3);
    ASSERT_EQ(dm.LineCount(), 1);

    QStringList orders, lines;
    QString customer;
    ASSERT_TRUE(Import(dm, &orders, &lines, &customer));
    EXPECT_EQ(orders, (QStringList{"SO80", "SO86"}));
    EXPECT_EQ(lines, (QStringList{"SO80-1", "SO80-3", "SO86-1"}));
    EXPECT_EQ(customer, QStringLiteral("华东贸易"));
    ASSERT_EQ(dm.LineCount(), 3);
    const struct {
        int row;
        const char* field;
        const char* value;
    } expected[] = {
        {1, "PartCode", "A002"}, {1, "Qty", "10"},        {1, "OpenQty", "10"},     {1, "FixPrice", "5"},
        {1, "Price", "4.5"},     {1, "DiscPrcnt", "10"},  {1, "ItTotalFC", "45"},   {1, "TaxID", "1"},
        {1, "TaxPrcnt", "13"},   {1, "ExchRate", "1"},    {1, "FTCode", "01"},      {1, "WHCode", "W1"},      {1, "WHName", "成品库"},
        {1, "SerialNum", "SN-7"}, {1, "DefProp1", "红"},  {1, "BaseType", "8101"},  {1, "BaseRef", "SO80-1"},
        {1, "BaseEntry", "80"},  {1, "BaseIt", "1"},      {1, "PackUM", "PK"},      {1, "PackQty", "3"},
        {2, "PartCode", "A003"}, {2, "Qty", ""},         {2, "BaseRef", "SO80-3"}, {3, "Qty", "8"},
        {3, "PackQty", "2"},     {3, "BaseEntry", "86"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(Line(dm, e.row, e.field), QString::fromUtf8(e.value)) << e.row << ' ' << e.field;
    EXPECT_EQ(Header(dm, "Remark"), QStringLiteral("基于 销售订单 SO80, SO86, "));
    // The base type shows the order's name from the object-type list.
    const platform::ui::GridColumn* baseType = form->tvItem->ColumnByFieldName(QStringLiteral("BaseType"));
    ASSERT_NE(baseType, nullptr);
    EXPECT_EQ(baseType->Caption(), QStringLiteral("基础凭证"));
    EXPECT_EQ(baseType->DisplayTextOf(Variant(8101)), QStringLiteral("销售订单"));
    EXPECT_EQ(Header(dm, "NetTotalFC"), QStringLiteral("85"));

    // A typed customer item number and property value are taken as they
    // stand (no look-up, no check).
    dm.cdsItem.SetRecNo(1);
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("VendeeNum")).SetText(QStringLiteral("KH-9"));
    dm.cdsItem.FieldByName(QStringLiteral("DefProp0")).SetText(QStringLiteral("任意"));
    dm.cdsItem.Post();
    EXPECT_EQ(Line(dm, 1, "VendeeNum"), QStringLiteral("KH-9"));
    EXPECT_EQ(Line(dm, 1, "DefProp0"), QStringLiteral("任意"));

    tallytest::ModalSteps cancel{{QStringLiteral("SelRefdocForm"), [](QDialog& d) { d.reject(); }}};
    EXPECT_FALSE(dm.CopyFromOrders());
    EXPECT_EQ(dm.LineCount(), 3);
}

// The pack quantity: rounded to the quantity decimals first, then up to
// whole packs.
TEST(SalPreBillingPacks, RoundedUpToWholePacks)
{
    const struct {
        const char* packs;
        const char* whole;
    } cases[] = {{"2.5", "3"}, {"2", "2"}, {"0.75", "1"}, {"2.0001", "2"}, {"2.006", "3"}, {"0", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packs);
        EXPECT_EQ(TSalPreBillingDM::WholePacks(*Decimal::FromString(QString::fromUtf8(c.packs)), 2).ToString(),
                  QString::fromUtf8(c.whole));
    }
}

// The required fields in the pre-billing document's order (the
// organisation always, the dates, no payment term, the payment method
// last), each left empty in turn refused with its warning; btnImport
// without a customer asks for one.
TEST_P(SalPreBillingForm, RequiredFields)
{
    auto form = NewForm();
    {
        billtest::Warnings w;
        form->ImportOrders();
        EXPECT_EQ(w.texts.join(u'|'), QStringLiteral("information:请选择客户！"));
    }
    salestest::RequiredFieldsCheck check(*form, {
        {"DocCustName", Variant(QStringLiteral("华东贸易")), "需要输入客户。", nullptr},
        {"DocType", Variant(QStringLiteral("01")), "需要选择凭证类型。", nullptr},
        {"OGCode", Variant(QStringLiteral("G1")), "需要选择销售事业部。", nullptr},
        {"SOCode", Variant(QStringLiteral("S1")), "需要选择销售部门。", nullptr},
        {"DocNum", Variant(QStringLiteral("N1")), "需要输入凭证编号。", nullptr},
        {"DocDate", Variant(QStringLiteral("2026-03-09")), "需要输入凭证日期。", nullptr},
        {"DocCur", Variant(QStringLiteral("RMB")), "需要选择货币。", nullptr},
        {"PLCode", Variant(1), "需要选择价目表。", form->tsGeneral},
        {"DiscCode", Variant(1), "需要选择折扣表。", form->tsGeneral},
        {"SpID", Variant(1), "需要选择销售员。", nullptr},
        {"DueDate", Variant(QStringLiteral("2026-03-09")), "需要输入起息日。", form->tsFinance},
        {"TaxDate", Variant(QStringLiteral("2026-03-09")), "需要输入计税日期。", form->tsFinance},
        {"ShipToID", Variant(2), "需要选择发运至地址。", form->tsLogistics},
        {"ShipTo", Variant(QStringLiteral("上海")), "需要输入发运至地址。", form->tsLogistics},
        {"TrnspCode", Variant(QStringLiteral("T1")), "需要选择运输方式。", form->tsLogistics},
        {"PayToID", Variant(1), "需要选择开票至地址。", form->tsFinance},
        {"PayTo", Variant(QStringLiteral("上海")), "需要输入开票至地址。", form->tsFinance},
        {"PayMethod", Variant(QStringLiteral("1")), "需要选择付款方式。", form->tsFinance},
    });
    check.EachLeftEmptyInTurn();
    check.FillAll();
    EXPECT_EQ(check.Refusal(), QStringLiteral("information:凭证没有输入存货行。"));
}

// A whole pre-billing document from the shell: SPPC opens the plug-in's
// form; order 80's open line imported, saved and approved: DocBalanceFC is
// the total and nothing is paid, no voucher and no stock record are made,
// the order line is pre-billed and stays open. A second document of the
// same order quantity is refused at approval and stays a draft. Cancel and
// close leave the approved document as it was.
TEST_P(SalPreBillingForm, FullCycleOpenedBySPPC)
{
    env->modules << tallytest::ModuleRow{QStringLiteral("SPPC"), QStringLiteral("salesdraftbills.dll"),
                                         QStringLiteral("TSalPreBillingCForm")};
    Execute(QStringLiteral("UPDATE T0810120 SET ItStatus = 'C' WHERE DocEntry = 80 AND DocIt = 3"));
    Execute(QStringLiteral("UPDATE T0810100 SET UpdOpening = 'C' WHERE DocEntry = 86"));
    // A new document of order 80's open line, saved and approved: the
    // approval's messages.
    const auto approveNew = [this](int& entry, int& handle) -> QStringList {
        handle = env->Open(QStringLiteral("SPPC"), 0, QStringLiteral("C"), QString(), Variant());
        EXPECT_GT(handle, 0);
        auto* form = static_cast<TSalPreBillingCForm*>(env->Form(handle));
        EXPECT_EQ(form->metaObject()->className(), QByteArray("TSalPreBillingCForm"));
        TSalPreBillingDM& dm = form->DM();
        ChooseCustomer(dm);
        EXPECT_TRUE(Import(dm));
        FillRequiredHeader(dm);
        SetHeader(dm, "PayMethod", Variant(QStringLiteral("1")));
        SetHeader(dm, "DocType", Variant(QStringLiteral("01")));
        {
            billtest::Warnings w;
            form->Save();
            EXPECT_GT(dm.CurrentEntry(), 0) << w.texts.join(u'|').toStdString() << dm.ValidationText.toStdString();
        }
        entry = dm.CurrentEntry();
        billtest::Warnings w;
        w.Answer({1});
        form->Audit();
        return w.texts;
    };
    const auto stored = [this](int entry, const char* column) {
        return Stored(QStringLiteral("SELECT %1 FROM T0810800 WHERE DocEntry = %2").arg(QLatin1String(column)).arg(entry))
            .ToString();
    };
    int first = 0;
    int handle = 0;
    const QStringList approval = approveNew(first, handle);
    ASSERT_EQ(stored(first, "DocStatus"), QStringLiteral("AC")) << approval.join(u'|').toStdString();
    auto* form = static_cast<TSalPreBillingCForm*>(env->Form(handle));
    form->resize(1000, 640);
    form->grab().save(QDir::current().filePath(QStringLiteral("SalPreBillingCForm.png")));
    TSalPreBillingDM& dm = form->DM();
    // The lines' last columns: the follow-up quantities and the base
    // document.
    form->show();
    QApplication::processEvents();
    form->tvItem->horizontalScrollBar()->setValue(form->tvItem->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    form->grab().save(QDir::current().filePath(QStringLiteral("SalPreBillingCFormLines.png")));
    const QString total = stored(first, "DocTotalFC");
    EXPECT_GT(total.toDouble(), 45);
    EXPECT_EQ(stored(first, "DocBalanceFC"), total);
    EXPECT_EQ(stored(first, "DocBalance"), stored(first, "DocTotal"));
    EXPECT_EQ(stored(first, "DocGatheringFC").toDouble(), 0);
    EXPECT_EQ(Header(dm, "DocBalanceFC").toDouble(), total.toDouble());
    EXPECT_EQ(Header(dm, "UpdInvntry"), QStringLiteral("N"));
    EXPECT_EQ(stored(first, "JrnlID"), QString());
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0101058 WHERE ObjType = 8108")).ToInt(), 0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT PreBillQty FROM T0810120 WHERE DocEntry = 80 AND DocIt = 1")).ToDouble(), 10);
    EXPECT_EQ(Stored(QStringLiteral("SELECT OpenQty FROM T0810120 WHERE DocEntry = 80 AND DocIt = 1")).ToDouble(), 10);
    dm.CancelDocument();
    dm.CloseDocument();
    EXPECT_EQ(stored(first, "DocStatus"), QStringLiteral("AC"));

    int second = 0;
    int againHandle = 0;
    const QStringList refused = approveNew(second, againHandle);
    ASSERT_GT(second, 0);
    EXPECT_EQ(stored(second, "DocStatus"), QStringLiteral("CG"));
    EXPECT_TRUE(refused.join(u'|').contains(QStringLiteral("未预开数量 0"))) << refused.join(u'|').toStdString();
    EXPECT_EQ(Stored(QStringLiteral("SELECT PreBillQty FROM T0810120 WHERE DocEntry = 80 AND DocIt = 1")).ToDouble(), 10);
    {
        // The refused approval left the document changed: closed without
        // saving.
        billtest::Warnings w;
        w.Answer({7});
        EXPECT_EQ(env->Library(QStringLiteral("SPPC")).Plugin().CloseForm(againHandle), 0);
    }
    EXPECT_EQ(env->Library(QStringLiteral("SPPC")).Plugin().CloseForm(handle), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, SalPreBillingForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
