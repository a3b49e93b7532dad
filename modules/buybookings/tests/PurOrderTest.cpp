// The purchase order (3301) on a logged-in shell of the in-process server,
// both backends: the form on the purchase frame with its editors, its
// required fields in order, a typed order saved and approved (its lines
// start "N" with OpenQty = Qty); the delivery extension of the lines'
// requested dates; the copy of open requisition lines (the confirmed price
// before the estimate, whole packs, the source reference) and the approval
// lowering the requisition; cancel, restore and close of an order.

#include "documents/tests/EntryFormSteps.h"
#include "documents/tests/TestPurchase.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/buybookings/PurOrderCForm.h"
#include "modules/buybookings/PurOrderDM.h"
#include "modules/buybookings/PurOrderPickers.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <QCheckBox>
#include <QLabel>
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
    form->EnterChangeMode();
    ASSERT_TRUE(dm.Amendment);
    EXPECT_EQ(dm.DocState(), 1);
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

INSTANTIATE_TEST_SUITE_P(Backends, PurOrder, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
