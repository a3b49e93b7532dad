// The purchase order (3301) on a logged-in shell of the in-process server,
// both backends: the form on the purchase frame with its editors, its
// required fields in order, a typed order saved and approved (its lines
// start "N" with OpenQty = Qty); the delivery extension of the lines'
// requested dates; the copy of open requisition lines (the confirmed price
// before the estimate, whole packs, the source reference) and the approval
// lowering the requisition; the copy of sales order and invoice lines, for
// direct shipment (one customer, the lines replaced, the customer's
// ship-to, the sales lines' purchased quantity at approval) and for plain
// purchase (appended, the plant's pay-to, the rate option); a change below
// what was received refused; cancel, restore and close of an order.

#include "documents/tests/EntryFormSteps.h"
#include "documents/tests/TestPurchase.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelPartUnitForm.h"
#include "modules/buybookings/PurOrderCForm.h"
#include "modules/buybookings/PurOrderDM.h"
#include "modules/buybookings/PurOrderPickers.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using platform::ClientDataSet;
using platform::Variant;

class PurOrder : public purtest::PurchaseFixture {
protected:
    void SetUp() override
    {
        PurchaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Typed items take their last purchase price (PriceFor "2").
        ClientDataSet& options = *QXDllExport::InitPurValueData;
        options.Edit();
        options.FieldByName(QStringLiteral("PriceFor")).SetAsString(QStringLiteral("2"));
        options.Post();
    }
    std::unique_ptr<TPurOrderCForm> NewForm()
    {
        std::unique_ptr<TPurOrderCForm> form(TQXCustomForm::Create<TPurOrderCForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
        form->SetModuleParams(QStringLiteral("C"), QString(), Variant());
        return form;
    }
    // Save and approve as the shell's buttons would, every box answered
    // OK; the boxes' and the failures' texts.
    static QString Save(TPurOrderCForm& form)
    {
        billtest::Warnings w;
        w.Answer({1, 1, 1});
        try {
            form.Save();
        } catch (const platform::Error& e) {
            w.texts << e.Message();
        }
        return w.texts.join(u'|');
    }
    static QString Approve(TPurOrderCForm& form)
    {
        billtest::Warnings w;
        w.Answer({1, 1, 1});
        try {
            form.Audit();
        } catch (const platform::Error& e) {
            w.texts << e.Message();
        }
        return w.texts.join(u'|');
    }
    static QString Header(TPurOrderDM& dm, const char* field) { return billtest::FieldText(dm.cdsEntry, field); }
    static QStringList Lines(TPurOrderDM& dm, const char* field)
    {
        QStringList texts;
        for (int row = 1; row <= dm.LineCount(); ++row) {
            dm.cdsItem.SetRecNo(row);
            texts << billtest::FieldText(dm.cdsItem, field);
        }
        return texts;
    }
    static void Supplier(TPurOrderDM& dm)
    {
        dm.PlantChanged(QStringLiteral("01"));
        Variant code{QStringLiteral("S01")};
        QString text;
        bool error = false;
        dm.SupplierCodeEntered(code, text, error);
        ASSERT_FALSE(error) << text.toStdString();
    }
    static void TypeItem(TPurOrderDM& dm, const char* code, const char* qty)
    {
        dm.cdsItem.SetRecNo(dm.LineCount() + 1);
        Variant value{QString::fromLatin1(code)};
        QString text;
        bool error = false;
        dm.PartCodeEntered(value, text, error);
        ASSERT_FALSE(error) << text.toStdString();
        Variant q{QString::fromLatin1(qty)};
        dm.QtyChanged(q, text, error);
        ASSERT_FALSE(error) << text.toStdString();
    }
    static void SetHeader(TPurOrderDM& dm, std::initializer_list<std::pair<const char*, Variant>> values)
    {
        ClientDataSet& e = dm.cdsEntry;
        PartLineRules::EnsureEdit(e);
        for (const auto& [field, value] : values)
            e.FieldByName(QLatin1String(field)).SetValue(value);
        e.Post();
    }
    static void SetLine(TPurOrderDM& dm, int row, std::initializer_list<std::pair<const char*, Variant>> values)
    {
        dm.cdsItem.SetRecNo(row);
        PartLineRules::EnsureEdit(dm.cdsItem);
        for (const auto& [field, value] : values)
            dm.cdsItem.FieldByName(QLatin1String(field)).SetValue(value);
        dm.cdsItem.Post();
    }
    // What a save needs besides supplier, plant and lines.
    static void FillHeader(TPurOrderDM& dm)
    {
        SetHeader(dm, {{"DocType", Variant(QStringLiteral("01"))},
                       {"POCode", Variant(QStringLiteral("P1"))},
                       {"BuyerID", Variant(1)},
                       {"PayTermText", Variant(QStringLiteral("30天"))},
                       {"TrnspCode", Variant(QStringLiteral("T1"))},
                       {"DueDate", Variant(QStringLiteral("2026-03-30"))},
                       {"TaxDate", Variant(QStringLiteral("2026-03-01"))},
                       {"DlvDate", Variant(QStringLiteral("2026-03-05"))}});
        for (int row = 1; row <= dm.LineCount(); ++row)
            SetLine(dm, row, {{"ItReqDate", Variant(QStringLiteral("2026-03-05"))}});
    }
    // Requisition 80 of plant 01: line 1 (M001, 25 open, PurPrice 0, Price
    // 12) for supplier 5, line 2 (M002, 4 open, PurPrice 10) for supplier
    // 6, line 3 done (OpenQty 0).
    void SeedRequisition()
    {
        Execute(QStringLiteral("UPDATE T0101011 SET PurPackUM = 'BOX', PurPackUMQty = 12 WHERE PurPartID = 1"));
        Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('BOX', '箱', 'Q')"));
        Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMName, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                               "VALUES (1, 1, 'PC', '个', 'Q', 1, 1, 'PC', 'Q', 1), (2, 1, 'BOX', '箱', 'Q', 1, 12, 'PC', 'Q', 12)"));
        Execute(QStringLiteral("INSERT INTO T0330800 (DocEntry, DocNum, DocDate, DocStatus, FTCode) VALUES "
                               "(80, 'PR80', '2026-02-01', 'AC', '01')"));
        Execute(QStringLiteral(
            "INSERT INTO T0330820 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, "
            "PurPrice, Price, DemDate, PurDate, SupplierID, SuppCode, FTCode, ItStatus) VALUES "
            "(80, 1, 1, 1, 'M001', '钢板', 'PC', '个', 25, 25, 0, 12, '2026-03-08', '2026-02-01', 5, 'S01', '01', 'N'), "
            "(80, 2, 2, 2, 'M002', '钢管', 'PC', '个', 4, 4, 10, 11, '2026-03-15', '2026-02-02', 6, 'S02', '01', 'N'), "
            "(80, 3, 3, 3, 'M003', '角钢', 'PC', '个', 2, 0, 0, 3, '2026-03-15', '2026-02-02', 5, 'S01', '01', 'C')"));
    }
    // Sales orders of customer 9: SOA (70: 2 BOX of M001, 5 of M002, 1 of
    // M003) and SOB (71: 3 of M002); SOC (72) of customer 10; SOD (73) of
    // customer 9 wholly processed. Pre-invoice INV60 (line: 6 of M003 at
    // 5, rate 2) and the plain invoice INV61. Customer 9's address 20.
    void SeedSales()
    {
        Execute(QStringLiteral("UPDATE T0101011 SET PurPackUM = 'BOX', PurPackUMQty = 12 WHERE PurPartID = 1"));
        Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('BOX', '箱', 'Q')"));
        Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMName, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                               "VALUES (1, 1, 'PC', '个', 'Q', 1, 1, 'PC', 'Q', 1), (2, 1, 'BOX', '箱', 'Q', 1, 12, 'PC', 'Q', 12)"));
        Execute(QStringLiteral(
            "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, DocCustName, "
            "UpdOpening, DlvStatus, DocCur) VALUES "
            "(70, 8101, 'SOA', '2026-03-01', 'AC', '正文', 9, 'C01', '华东贸易', 'N', 'N', 'RMB'), "
            "(71, 8101, 'SOB', '2026-03-02', 'AC', '正文', 9, 'C01', '华东贸易', 'N', 'N', 'RMB'), "
            "(72, 8101, 'SOC', '2026-03-03', 'AC', '正文', 10, 'C02', '华南贸易', 'N', 'N', 'RMB'), "
            "(73, 8101, 'SOD', '2026-03-04', 'AC', '正文', 9, 'C01', '华东贸易', 'C', 'C', 'RMB')"));
        Execute(QStringLiteral(
            "INSERT INTO T0810120 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, FixPrice, "
            "Price, DiscPrcnt, ItTotal, ItTotalFC, ItStatus, FTCode, ItReqDate) VALUES "
            "(70, 1, 1, 1, 'M001', '钢板', 'BOX', '箱', 2, 2, 100, 100, 0, 200, 200, 'N', '01', '2026-03-09'), "
            "(70, 2, 2, 2, 'M002', '钢管', 'PC', '个', 5, 5, 6, 6, 0, 30, 30, 'N', '01', '2026-03-09'), "
            "(70, 3, 3, 3, 'M003', '角钢', 'PC', '个', 1, 1, 3, 3, 0, 3, 3, 'N', '01', '2026-03-09'), "
            "(71, 1, 1, 2, 'M002', '钢管', 'PC', '个', 3, 3, 6, 6, 0, 18, 18, 'N', '01', '2026-03-10'), "
            "(72, 1, 1, 1, 'M001', '钢板', 'PC', '个', 4, 4, 9, 9, 0, 36, 36, 'N', '01', '2026-03-10'), "
            "(73, 1, 1, 1, 'M001', '钢板', 'PC', '个', 4, 0, 9, 9, 0, 36, 36, 'C', '01', '2026-03-10')"));
        Execute(QStringLiteral(
            "INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocDate, DueDate, DocStatus, StatusDesc, CustomerID, CustCode, "
            "DocCustName, UpdOpening, PreInvoice, DocCur) VALUES "
            "(60, 8103, 'INV60', '2026-03-01', '2026-04-01', 'AC', '正文', 9, 'C01', '华东贸易', 'N', 1, 'RMB'), "
            "(61, 8103, 'INV61', '2026-03-02', '2026-04-02', 'AC', '正文', 9, 'C01', '华东贸易', 'N', 0, 'RMB')"));
        Execute(QStringLiteral(
            "INSERT INTO T0810320 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, FixPrice, "
            "Price, DiscPrcnt, ItTotal, ItTotalFC, ItCur, ExchRate, ItStatus, FTCode, ItReqDate) VALUES "
            "(60, 1, 1, 3, 'M003', '角钢', 'PC', '个', 6, 6, 5, 5, 0, 30, 30, 'RMB', 2, 'N', '01', '2026-03-12'), "
            "(61, 1, 1, 3, 'M003', '角钢', 'PC', '个', 6, 6, 5, 5, 0, 30, 30, 'RMB', 1, 'N', '01', '2026-03-12')"));
        Execute(QStringLiteral("INSERT INTO T0100095 (AddressID, CustomerID, Relation, AddrDesc, DefShipTo, DefPayTo) VALUES "
                               "(20, 9, '仓库', '上海市浦东路9号', 1, 0)"));
    }
    // The sales pickers: `kind` checked, the listed documents' numbers, the
    // documents `chosen` (all when empty) chosen, the refusals of the
    // first choice; every line taken, the rate option as `currentRate`.
    struct SalesPick {
        int kind = 0;
        QStringList chosen;
        bool currentRate = false;
        QStringList listed;
        QStringList refusals;
        QString dateField;
    };
    static void SelectDocuments(TSelRefDocForm& picker, const QStringList& numbers)
    {
        ClientDataSet& rows = *picker.cdsData;
        picker.tvData->ClearSelection();
        const int num = rows.FieldByName(QStringLiteral("DocNum")).Index();
        for (int r = 0; r < rows.RecordCount(); ++r)
            if (numbers.isEmpty() || numbers.contains(rows.ValueAt(r, num).ToString()))
                picker.tvData->selectionModel()->select(picker.tvData->Model()->index(r, 0),
                                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    static tallytest::ModalSteps SalesSteps(SalesPick& pick)
    {
        return tallytest::ModalSteps{
            {QStringLiteral("SelRefdocForm"),
             [&pick](QDialog& d) {
                 auto& picker = static_cast<TSelRefDocForm&>(d);
                 if (picker.CheckedIndex() != pick.kind) {
                     picker.radios[pick.kind]->setChecked(true);
                     picker.Load();
                 }
                 pick.dateField = picker.tvData->Columns(6)->FieldName();
                 ClientDataSet& rows = *picker.cdsData;
                 for (rows.First(); !rows.Eof(); rows.Next())
                     pick.listed << rows.FieldByName(QStringLiteral("DocNum")).AsString();
                 SelectDocuments(picker, QStringList());
                 try {
                     picker.Choose();
                 } catch (const platform::Error& e) {
                     pick.refusals << e.Message();
                 }
                 if (picker.isVisible()) {
                     SelectDocuments(picker, pick.chosen);
                     picker.Choose();
                 }
             }},
            {QStringLiteral("SelRefitForm"), [&pick](QDialog& d) {
                 auto& picker = static_cast<TSelRefItForm&>(d);
                 (pick.currentRate ? picker.rbCurrentRate : picker.rbImportRate)->setChecked(true);
                 picker.Choose();
             }}};
    }
    // The picker's rows (the supplier's, or all with "显示全部待购存货"),
    // every listed row taken.
    bool CopyRequisitions(TPurOrderCForm& form, bool showAll, QStringList& listed)
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelReqitForm"), [&](QDialog& d) {
                                         auto& picker = static_cast<TSelReqitForm&>(d);
                                         if (showAll) {
                                             picker.cbShowAll->setChecked(true);
                                             picker.LoadLines();
                                             picker.tvData->SelectAllRows();
                                         }
                                         for (picker.cdsData->First(); !picker.cdsData->Eof(); picker.cdsData->Next())
                                             listed << picker.cdsData->FieldByName(QStringLiteral("PartCode")).AsString();
                                         picker.Choose();
                                     }}};
        const int before = form.DM().LineCount();
        billtest::Warnings w;
        form.CopyRequisitionLines();
        EXPECT_EQ(w.texts.join(u'|'), QString());
        return steps.Finished() && form.DM().LineCount() > before;
    }
};

// The frame's purchase side: the editors by their purchase names and
// captions, the required fields in their order (the delivery date last),
// a typed order saved as a draft and approved: its lines start "N" with
// OpenQty = Qty.
TEST_P(PurOrder, TypedOrderSavedAndApproved)
{
    auto form = NewForm();
    TPurOrderDM& dm = form->DM();
    for (const char* name : {"edSuppCode", "edSuppName", "edSDocBalance", "edBuyer", "edPOCode", "edFTCode", "edDlvDate",
                             "edSalDocNum", "btnDemand", "btnSuppDoc", "btnPODoc", "btnSuppImport", "btnChange"})
        EXPECT_NE(form->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(form->edSuppCode, form->edPartnerCode);
    ASSERT_NE(form->tvItem->ColumnByFieldName(QStringLiteral("VendorNum")), nullptr);
    EXPECT_EQ(form->tvItem->ColumnByFieldName(QStringLiteral("WHCode"))->Caption(), QStringLiteral("预收仓库"));
    EXPECT_EQ(Header(dm, "DlvExValue"), QStringLiteral("0"));
    EXPECT_EQ(Header(dm, "DlvStatus"), QStringLiteral("0"));

    const auto firstWarning = [&form] {
        billtest::Warnings w;
        EXPECT_FALSE(form->CanSave());
        return w.texts.value(0);
    };
    EXPECT_EQ(firstWarning(), QStringLiteral("warning:需要选择供应商。"));
    Supplier(dm);
    TypeItem(dm, "M001", "2");
    TypeItem(dm, "M002", "3");
    FillHeader(dm);
    SetHeader(dm, {{"DlvDate", Variant()}});
    EXPECT_EQ(firstWarning(), QStringLiteral("warning:需要输入交货日期。"));
    SetHeader(dm, {{"DlvDate", Variant(QStringLiteral("2026-03-05"))}});
    EXPECT_TRUE(form->CanSave());

    const QString saved = Save(*form);
    const int entry = dm.CurrentEntry();
    ASSERT_GT(entry, 0) << saved.toStdString();
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0330100 WHERE DocEntry = %1").arg(entry)).ToString(),
              QStringLiteral("CG"));
    const QString approved = Approve(*form);
    EXPECT_EQ(dm.DocState(), 3) << approved.toStdString();
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0330100 WHERE DocEntry = %1").arg(entry)).ToString(),
              QStringLiteral("AC"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0330120 WHERE DocEntry = %1 AND ItStatus = 'N' AND "
                                    "OpenQty = Qty")
                         .arg(entry))
                  .ToInt(),
              2);
    EXPECT_TRUE(form->btnChange->isEnabled());
}

// DlvExValue: lines 3 and 10 days after the delivery date give 10; with
// no line after it the value stays; an empty requested date is refused
// while the order has a delivery date; a zero total comes first.
TEST_P(PurOrder, DeliveryExtensionOfTheRequestedDates)
{
    auto form = NewForm();
    TPurOrderDM& dm = form->DM();
    Supplier(dm);
    TypeItem(dm, "M001", "1");
    TypeItem(dm, "M002", "1");
    SetHeader(dm, {{"DlvDate", Variant(QStringLiteral("2026-03-05"))}});
    const struct {
        const char* first;
        const char* second;
        const char* exValue;
    } cases[] = {{"2026-03-08", "2026-03-15", "10"}, {"2026-03-05", "2026-03-05", "10"}, {"2026-03-06", "2026-03-05", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        SetLine(dm, 1, {{"ItReqDate", Variant(QString::fromLatin1(c.first))}});
        SetLine(dm, 2, {{"ItReqDate", Variant(QString::fromLatin1(c.second))}});
        EXPECT_TRUE(dm.ValidateDocument()) << dm.ValidationText.toStdString();
        EXPECT_EQ(Header(dm, "DlvExValue"), QString::fromLatin1(c.exValue));
    }
    SetLine(dm, 2, {{"ItReqDate", Variant()}});
    EXPECT_FALSE(dm.ValidateDocument());
    EXPECT_EQ(dm.ValidationText, QStringLiteral("第2行钢管存货的预交日期输入无效。"));
    SetLine(dm, 1, {{"ItTotalFC", Variant(0)}});
    EXPECT_FALSE(dm.ValidateDocument());
    EXPECT_EQ(dm.ValidationText, QStringLiteral("无效行总计"));
    // A typed requested date only raises the value.
    dm.ItReqDateChanged(Variant(QStringLiteral("2026-03-07")));
    EXPECT_EQ(Header(dm, "DlvExValue"), QStringLiteral("2"));
    dm.ItReqDateChanged(Variant(QStringLiteral("2026-03-06")));
    EXPECT_EQ(Header(dm, "DlvExValue"), QStringLiteral("2"));
}

// The requisition copy: the refusals before the picker, the supplier's
// open lines (all with "显示全部待购存货"), the confirmed price before the
// estimate, 25 at 12 a pack in 3 packs, the source reference; the approval
// lowers the requisition lines to 0 and closes them.
TEST_P(PurOrder, RequisitionLinesCopiedAndLowered)
{
    SeedRequisition();
    auto form = NewForm();
    TPurOrderDM& dm = form->DM();
    {
        billtest::Warnings w;
        form->CopyRequisitionLines();
        EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:请选择供应商！")});
    }
    Supplier(dm);
    SetHeader(dm, {{"DocType", Variant(QStringLiteral("03"))}});
    {
        billtest::Warnings w;
        form->CopyRequisitionLines();
        EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:采购直运订单必须依据销售订单下达采购单！")});
    }
    SetHeader(dm, {{"DocType", Variant(QStringLiteral("01"))}});
    QStringList listed;
    ASSERT_TRUE(CopyRequisitions(*form, false, listed));
    EXPECT_EQ(listed, QStringList{QStringLiteral("M001")});
    listed.clear();
    ASSERT_TRUE(CopyRequisitions(*form, true, listed));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("M001"), QStringLiteral("M002")}));
    // The first copy took line 1; the second all open lines again.
    ASSERT_EQ(dm.LineCount(), 3);
    EXPECT_EQ(Lines(dm, "Price"), (QStringList{"12", "12", "10"}));
    EXPECT_EQ(Lines(dm, "FixPrice"), (QStringList{"12", "12", "10"}));
    EXPECT_EQ(Lines(dm, "Qty"), (QStringList{"25", "25", "4"}));
    EXPECT_EQ(Lines(dm, "DemQty"), (QStringList{"25", "25", "4"}));
    EXPECT_EQ(Lines(dm, "PackQty"), (QStringList{"3", "3", "4"}));
    EXPECT_EQ(Lines(dm, "BaseType"), (QStringList{"3308", "3308", "3308"}));
    EXPECT_EQ(Lines(dm, "BaseIt"), (QStringList{"1", "1", "2"}));
    EXPECT_EQ(Lines(dm, "ItTotalFC"), (QStringList{"300", "300", "40"}));
    EXPECT_TRUE(dm.cdsEntry.FieldByName(QStringLiteral("ForDemand")).AsBoolean());

    // Ordering the first line twice is over its open quantity: the
    // approval is refused naming the line, and nothing is lowered.
    FillHeader(dm);
    const QString saved = Save(*form);
    ASSERT_GT(dm.CurrentEntry(), 0) << saved.toStdString();
    const QString refused = Approve(*form);
    EXPECT_NE(dm.DocState(), 3);
    EXPECT_TRUE(refused.contains(QStringLiteral("超过基础凭证“PR80”第1行的未清数量 25个"))) << refused.toStdString();
    EXPECT_EQ(Stored(QStringLiteral("SELECT OpenQty FROM T0330820 WHERE DocEntry = 80 AND DocIt = 1")).ToString(),
              QStringLiteral("25"));
    dm.cdsItem.SetRecNo(2);
    {
        billtest::Warnings w;
        w.Answer({1});
        dm.DeleteLine();
    }
    const QString approved = Approve(*form);
    ASSERT_EQ(dm.DocState(), 3) << approved.toStdString();
    for (int it : {1, 2}) {
        SCOPED_TRACE(it);
        EXPECT_EQ(Stored(QStringLiteral("SELECT OpenQty FROM T0330820 WHERE DocEntry = 80 AND DocIt = %1").arg(it)).ToDouble(),
                  0.0);
        EXPECT_EQ(Stored(QStringLiteral("SELECT ItStatus FROM T0330820 WHERE DocEntry = 80 AND DocIt = %1").arg(it)).ToString(),
                  QStringLiteral("C"));
    }
}

// The order change: only an approved order at full access; the lines it
// had are locked (no other item, picked or typed); "撤销行" cancels a line
// after the question and opens it again without one; the change approved
// stores the cancelled line with nothing left open and the order approved.
TEST_P(PurOrder, OrderChangeCancelsALine)
{
    auto form = NewForm();
    TPurOrderDM& dm = form->DM();
    Supplier(dm);
    TypeItem(dm, "M001", "2");
    TypeItem(dm, "M002", "3");
    FillHeader(dm);
    EXPECT_FALSE(form->btnChange->isEnabled());
    const QString approved = Approve(*form);
    ASSERT_EQ(dm.DocState(), 3) << approved.toStdString();
    const int entry = dm.CurrentEntry();
    ASSERT_TRUE(form->btnChange->isEnabled());
    // The change writes the supplier's balance (its open items) into the
    // header's SDocBalance.
    Execute(QStringLiteral("INSERT INTO T0228200 (TrnsID, ObjType, DocStatus, Direction, SupplierID, DocBalance) "
                           "VALUES (901, 3303, 'AC', 1, 5, 123.45)"));
    form->EnterChangeMode();
    ASSERT_TRUE(dm.Amendment);
    EXPECT_EQ(dm.DocState(), 1);
    EXPECT_EQ(platform::Decimal::FromString(billtest::FieldText(dm.cdsEntry, "SDocBalance")), platform::Decimal::FromString(u"123.45"));
    EXPECT_FALSE(form->btnDemand->isEnabled());

    struct Guarded : TPurOrderCForm {
        using TPurOrderCForm::LineCodeEntered;
        using TPurOrderCForm::PickLineItems;
    };
    Guarded& lines = static_cast<Guarded&>(*form);
    dm.cdsItem.SetRecNo(1);
    try {
        lines.PickLineItems();
        ADD_FAILURE() << "picked an item on a locked line";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("订单变更不可以改变此存货编码。"));
    }
    Variant code{QStringLiteral("M003")};
    QString text;
    bool error = false;
    lines.LineCodeEntered(code, text, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(text, QStringLiteral("订单变更不可以改变存货编码。"));

    {
        billtest::Warnings w;
        w.Answer({1});
        dm.CancelLine();
        EXPECT_EQ(w.texts, QStringList{QStringLiteral("question:确认撤销第1行钢板存货？")});
    }
    EXPECT_EQ(Lines(dm, "ItStatus").value(0), QStringLiteral("A"));
    {
        billtest::Warnings w;
        dm.cdsItem.SetRecNo(1);
        dm.CancelLine();
        EXPECT_EQ(w.texts, QStringList());
    }
    EXPECT_EQ(Lines(dm, "ItStatus").value(0), QStringLiteral("N"));
    {
        billtest::Warnings w;
        w.Answer({1});
        dm.cdsItem.SetRecNo(1);
        dm.CancelLine();
    }
    const QString changed = Approve(*form);
    EXPECT_FALSE(dm.Amendment) << changed.toStdString();
    EXPECT_EQ(Stored(QStringLiteral("SELECT ItStatus FROM T0330120 WHERE DocEntry = %1 AND DocIt = 1").arg(entry)).ToString(),
              QStringLiteral("A"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT OpenQty FROM T0330120 WHERE DocEntry = %1 AND DocIt = 1").arg(entry)).ToDouble(), 0.0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT OpenQty FROM T0330120 WHERE DocEntry = %1 AND DocIt = 2").arg(entry)).ToDouble(), 3.0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0330100 WHERE DocEntry = %1").arg(entry)).ToString(),
              QStringLiteral("AC"));
}

// Print: a changed order answered No prints nothing; Yes with the delivery
// date missing shows the order's warning and prints nothing; Yes with the
// header complete saves it and hands header, lines, the empty expense rows,
// the current summary and the start to the printing module. The form's
// picture is kept in $TALLY_RENDER_DIR.
TEST_P(PurOrder, PrintSavesFirstThenHandsThePackets)
{
    auto form = NewForm();
    TPurOrderDM& dm = form->DM();
    Supplier(dm);
    TypeItem(dm, "M001", "2");
    FillHeader(dm);
    formtest::ShowAndRender(*form, QStringLiteral("pur_order_form.png"));
    QStringList printed;
    formtest::CapturePrinting(*env, printed);
    billtest::Warnings w;
    w.Answer({7});
    form->ChildFormIntf()->Print();
    EXPECT_TRUE(printed.isEmpty());
    SetHeader(dm, {{"DlvDate", Variant()}});
    w.Answer({6, 1});
    form->ChildFormIntf()->Print();
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_TRUE(w.texts.contains(QStringLiteral("warning:需要输入交货日期。"))) << w.texts.join(u'|').toStdString();
    SetHeader(dm, {{"DlvDate", Variant(QStringLiteral("2026-03-05"))}});
    w.Answer({6, 1});
    form->ChildFormIntf()->Print();
    EXPECT_GT(dm.CurrentEntry(), 0) << w.texts.join(u'|').toStdString();
    EXPECT_EQ(printed, (QStringList{QStringLiteral("open PRTD O 3301"), QStringLiteral("77 D Entry 1"),
                                    QStringLiteral("77 D Item 1"), QStringLiteral("77 D Expns 1"),
                                    QStringLiteral("77 D Sum 1"), QStringLiteral("77 R  0")}));
}

// The maximum purchase price: checked only while approving, with CTRPRICE
// and the purchase option OrderTag both on, for lines under price control
// (8 a piece against a limit of 5).
TEST_P(PurOrder, MaximumPriceOnlyWhileApprovingWithOrderTag)
{
    const QString refusal = QStringLiteral("价格限制：第1行钢板存货的采购价格大于最高限制采购价。");
    Execute(QStringLiteral("UPDATE T0010010 SET CTRPRICE = 1 WHERE UserName = '%1'").arg(tallytest::PluginFixture::User));
    Relogin();
    for (const bool orderTag : {true, false}) {
        SCOPED_TRACE(orderTag);
        Execute(QStringLiteral("UPDATE T0001001 SET PriceFor = '2', OrderTag = %1").arg(orderTag ? 1 : 0));
        env->shell->ReopenListDataSet(QStringLiteral("CDS_InitPurValue"));
        auto form = NewForm();
        TPurOrderDM& dm = form->DM();
        Supplier(dm);
        TypeItem(dm, "M001", "2");
        SetLine(dm, 1, {{"PurPricePol", Variant(true)}, {"PurPricLimit", Variant(5)}});
        FillHeader(dm);
        EXPECT_TRUE(dm.ValidateDocument()) << dm.ValidationText.toStdString();
        const QString texts = Approve(*form);
        EXPECT_EQ(texts.contains(refusal), orderTag) << texts.toStdString();
        EXPECT_EQ(dm.DocState() == 3, !orderTag);
    }
}

// Restore and close leave an order as it is; a direct-shipment order is
// not cancelled ("不可以取消直运采购订单。").
TEST_P(PurOrder, CancelRestoreAndClose)
{
    auto form = NewForm();
    TPurOrderDM& dm = form->DM();
    Supplier(dm);
    TypeItem(dm, "M001", "1");
    FillHeader(dm);
    SetHeader(dm, {{"DocType", Variant(QStringLiteral("03"))}});
    const QString approved = Approve(*form);
    ASSERT_EQ(dm.DocState(), 3) << approved.toStdString();
    const int entry = dm.CurrentEntry();
    const auto status = [&] {
        return Stored(QStringLiteral("SELECT DocStatus FROM T0330100 WHERE DocEntry = %1").arg(entry)).ToString();
    };
    dm.CloseDocument();
    dm.RestoreDocument();
    EXPECT_EQ(status(), QStringLiteral("AC"));
    {
        billtest::Warnings w;
        dm.CancelDocument();
        EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:不可以取消直运采购订单。")});
    }
    EXPECT_EQ(status(), QStringLiteral("AC"));
}

// Direct shipment: documents of two customers are refused together; the
// lines of SOA (three) and SOB (one) replace the typed line after the
// question, in the order line's unit (2 BOX → 24 PC), with the sales
// references; the header names the numbers A;A;A;B, the customer and the
// kind and ships to the customer's address. Items can no longer be typed;
// a unit change converts the demand quantity; the approval records what
// was ordered in the sales lines, in their own unit.
TEST_P(PurOrder, DirectShipmentTakesOneCustomersSalesLines)
{
    SeedSales();
    auto form = NewForm();
    TPurOrderDM& dm = form->DM();
    Supplier(dm);
    TypeItem(dm, "M003", "1");
    SetHeader(dm, {{"DocType", Variant(QStringLiteral("03"))}});
    SalesPick pick;
    pick.chosen = QStringList{QStringLiteral("SOA"), QStringLiteral("SOB")};
    {
        tallytest::ModalSteps steps = SalesSteps(pick);
        billtest::Warnings w;
        w.Answer({1});
        form->PickDirectShipmentSales();
        EXPECT_TRUE(steps.Finished());
        EXPECT_EQ(w.texts, QStringList{QStringLiteral("question:选择直运销售订单将会删除现有全部订单行，是否继续？")});
    }
    EXPECT_EQ(pick.listed, (QStringList{"SOA", "SOB", "SOC"}));
    EXPECT_EQ(pick.refusals, QStringList{QStringLiteral("一张采购直运订单只能处理同一客户的多张销售单。")});
    ASSERT_EQ(dm.LineCount(), 4);
    EXPECT_EQ(Lines(dm, "PartCode"), (QStringList{"M001", "M002", "M003", "M002"}));
    EXPECT_EQ(Lines(dm, "UMCode"), (QStringList{"PC", "PC", "PC", "PC"}));
    EXPECT_EQ(Lines(dm, "Qty"), (QStringList{"24", "5", "1", "3"}));
    EXPECT_EQ(Lines(dm, "DemQty"), (QStringList{"24", "5", "1", "3"}));
    EXPECT_EQ(Lines(dm, "OpenQty"), (QStringList{"24", "5", "1", "3"}));
    EXPECT_EQ(Lines(dm, "PackQty"), (QStringList{"2", "5", "1", "3"}));
    EXPECT_EQ(Lines(dm, "BaseType"), (QStringList{"8101", "8101", "8101", "8101"}));
    EXPECT_EQ(Lines(dm, "BaseEntry"), (QStringList{"70", "70", "70", "71"}));
    dm.cdsItem.SetRecNo(4);
    EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("ItReqDate")).AsDateTime(),
              platform::DateTime::FromDate(QDate(2026, 3, 10)));
    EXPECT_EQ(Lines(dm, "ToCustomer"), (QStringList{"1", "1", "1", "1"}));
    EXPECT_EQ(Header(dm, "SalDocNum"), QStringLiteral("SOA;SOA;SOA;SOB"));
    EXPECT_EQ(Header(dm, "Remark"), QStringLiteral("基于销售单 SOA;SOA;SOA;SOB"));
    EXPECT_EQ(Header(dm, "CustomerID"), QStringLiteral("9"));
    EXPECT_EQ(Header(dm, "SalDocType"), QStringLiteral("8101"));
    EXPECT_TRUE(dm.cdsEntry.FieldByName(QStringLiteral("ToCustomer")).AsBoolean());
    EXPECT_FALSE(dm.cdsEntry.FieldByName(QStringLiteral("ForDemand")).AsBoolean());
    EXPECT_EQ(Header(dm, "ShipToID"), QStringLiteral("20"));
    EXPECT_EQ(Header(dm, "ShipTo"), QStringLiteral("上海市浦东路9号"));
    EXPECT_EQ(billtest::FieldText(dm.cdsCustAddress, "Relation"), QStringLiteral("客户地址：仓库"));

    struct Guarded : TPurOrderCForm {
        using TPurOrderCForm::LineCodeEntered;
    };
    Variant code{QStringLiteral("M002")};
    QString text;
    bool error = false;
    dm.cdsItem.SetRecNo(5);
    static_cast<Guarded&>(*form).LineCodeEntered(code, text, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(text, QStringLiteral("直运采购订单，必须依据销售订单进行采购。"));

    dm.cdsItem.SetRecNo(1);
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelPartUnitForm"), [](QDialog& d) {
                                         auto& picker = static_cast<TSelPartUnitForm&>(d);
                                         ASSERT_TRUE(picker.cdsData->Locate(QStringLiteral("UMCode"), Variant(QStringLiteral("BOX"))));
                                         picker.Choose();
                                     }}};
        dm.ChangeLineUnit();
        EXPECT_TRUE(steps.Finished());
    }
    if (dm.cdsItem.State() != platform::dsBrowse)
        dm.cdsItem.Post();
    EXPECT_EQ(Lines(dm, "UMCode").value(0), QStringLiteral("BOX"));
    EXPECT_EQ(Lines(dm, "DemQty").value(0), QStringLiteral("2"));

    FillHeader(dm);
    SetHeader(dm, {{"DocType", Variant(QStringLiteral("03"))}});
    const QString approved = Approve(*form);
    ASSERT_EQ(dm.DocState(), 3) << approved.toStdString();
    EXPECT_EQ(Stored(QStringLiteral("SELECT PurQty FROM T0810120 WHERE DocEntry = 70 AND DocIt = 1")).ToDouble(), 2.0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT OpenPurQty FROM T0810120 WHERE DocEntry = 71 AND DocIt = 1")).ToDouble(), 3.0);
}

// Plain purchase for sales ("选择订单"): refused without a plant; the
// pre-invoices only, their due date shown; the invoice line appended to the
// typed one at the sales price (not the item's last purchase price) and at
// the rate the option names; no customer or numbers in the header, the
// remark names the invoice, the ship-to is the plant's pay-to address.
TEST_P(PurOrder, PlainPurchaseForSalesAppendsAtTheChosenRate)
{
    SeedSales();
    const struct {
        bool currentRate;
        const char* rate;
        const char* total; // in the order's currency at the line's rate
    } cases[] = {{false, "2", "60"}, {true, "1", "30"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currentRate);
        auto form = NewForm();
        TPurOrderDM& dm = form->DM();
        Supplier(dm);
        TypeItem(dm, "M002", "1");
        SalesPick pick;
        pick.kind = 1;
        pick.currentRate = c.currentRate;
        tallytest::ModalSteps steps = SalesSteps(pick);
        form->CopySalesLines();
        EXPECT_TRUE(steps.Finished());
        EXPECT_EQ(pick.listed, QStringList{QStringLiteral("INV60")});
        EXPECT_EQ(pick.dateField, QStringLiteral("DueDate"));
        ASSERT_EQ(dm.LineCount(), 2);
        EXPECT_EQ(Lines(dm, "PartCode"), (QStringList{"M002", "M003"}));
        EXPECT_EQ(Lines(dm, "Qty").value(1), QStringLiteral("6"));
        EXPECT_EQ(Lines(dm, "Price").value(1), QStringLiteral("5"));
        EXPECT_EQ(Lines(dm, "ItTotalFC").value(1), QString::fromLatin1(c.total));
        EXPECT_EQ(Lines(dm, "ExchRate").value(1), QString::fromLatin1(c.rate));
        EXPECT_EQ(Lines(dm, "BaseType").value(1), QStringLiteral("8103"));
        EXPECT_EQ(Lines(dm, "ToCustomer").value(1), QStringLiteral("0"));
        EXPECT_EQ(Header(dm, "SalDocNum"), QString());
        EXPECT_EQ(Header(dm, "CustomerID"), QString());
        EXPECT_EQ(Header(dm, "Remark"), QStringLiteral("基于销售单 INV60"));
        EXPECT_EQ(Header(dm, "SalDocType"), QStringLiteral("8103"));
        EXPECT_EQ(Header(dm, "ShipToID"), Header(dm, "PayToID"));
        EXPECT_EQ(Header(dm, "ShipTo"), QStringLiteral("天津市河西路1号"));
    }
    auto form = NewForm();
    SetHeader(form->DM(), {{"SuppCode", Variant(QStringLiteral("S01"))}, {"FTCode", Variant()}});
    billtest::Warnings w;
    form->CopySalesLines();
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:请首先选择场所！")});
}

// A changed quantity below what was received: the line refuses it typed;
// written anyway, the change save is refused by the server naming the line
// and the received quantity, the order stays in change mode with its edit
// and the stored order is unchanged.
TEST_P(PurOrder, ChangeBelowTheReceivedQuantityRefused)
{
    auto form = NewForm();
    TPurOrderDM& dm = form->DM();
    Supplier(dm);
    TypeItem(dm, "M001", "5");
    FillHeader(dm);
    const QString approved = Approve(*form);
    ASSERT_EQ(dm.DocState(), 3) << approved.toStdString();
    const int entry = dm.CurrentEntry();
    Execute(QStringLiteral("UPDATE T0330120 SET ReceiveQty = 3, OpenQty = 2, ItStatus = 'Y' WHERE DocEntry = %1").arg(entry));
    dm.OpenDocument(entry);
    form->EnterChangeMode();
    ASSERT_TRUE(dm.Amendment);
    dm.cdsItem.SetRecNo(1);
    Variant q{QStringLiteral("2")};
    QString text;
    bool error = false;
    dm.QtyChanged(q, text, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(text, QStringLiteral("改变数量不能小于等于零,并且不能小于已清数量。"));
    SetLine(dm, 1, {{"Qty", Variant(2)}, {"OpenQty", Variant(0)}});
    const QString refused = Approve(*form);
    EXPECT_TRUE(refused.contains(QStringLiteral("的数量 2 小于已收货或开票的数量 3，不能变更。"))) << refused.toStdString();
    EXPECT_TRUE(dm.Amendment);
    EXPECT_EQ(Lines(dm, "Qty").value(0), QStringLiteral("2"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT Qty FROM T0330120 WHERE DocEntry = %1").arg(entry)).ToDouble(), 5.0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0330100 WHERE DocEntry = %1").arg(entry)).ToString(),
              QStringLiteral("AC"));
}

INSTANTIATE_TEST_SUITE_P(Backends, PurOrder, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
