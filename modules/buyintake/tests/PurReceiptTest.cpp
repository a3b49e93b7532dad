// The purchase receipt (3302) on a logged-in shell of the in-process server,
// both backends: the defaults of a new receipt; the document picker's
// documents per mode (direct-shipment orders only in copy mode); the take-over
// of source lines as one table of sources and modes (references, WaitQty,
// the source's accounts, the full quantity in whole packs); a confirmed line
// picker without a selected row keeps the lines; a unit change leaves a
// WaitQty or CheckingQty of 0 at 0; cancel, restore and close do nothing.

#include "documents/tests/EntryFormSteps.h"
#include "documents/tests/PostingStandIn.h"
#include "documents/tests/PurchaseTakeOver.h"
#include "documents/tests/TestPurchase.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/buyintake/PurReceiptCForm.h"
#include "modules/buyintake/PurReceiptDM.h"
#include "modules/buyintake/PurReceiptPickers.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <QCheckBox>
#include <gtest/gtest.h>
#include <memory>

namespace {

using platform::ClientDataSet;
using platform::Variant;

enum Kind { Order = 0, PreInvoice = 1, Return = 2, StockReceipt = 3 };

class PurReceipt : public purtest::TakeOverFixture {
protected:
    void SetUp() override
    {
        if (!SetUpMember(3302, QStringLiteral("收货采购订单")))
            return;
        // Supplier 5's orders of site 01: 40 open, 41 open for direct
        // shipment, 42 complete; 43 is supplier 6's.
        Execute(QStringLiteral(
            "INSERT INTO T0330100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SupplierID, SuppCode, DocSuppName, "
            "FTCode, UpdOpening, ToCustomer, DocCur) VALUES "
            "(40, 3301, 'PO40', '2026-03-01', 'AC', '正文', 5, 'S01', '华北钢材', '01', 'N', 0, 'RMB'), "
            "(41, 3301, 'PO41', '2026-03-02', 'AC', '正文', 5, 'S01', '华北钢材', '01', 'N', 1, 'RMB'), "
            "(42, 3301, 'PO42', '2026-03-03', 'AC', '正文', 5, 'S01', '华北钢材', '01', 'C', 0, 'RMB'), "
            "(43, 3301, 'PO43', '2026-03-03', 'AC', '正文', 6, 'S02', '华北五金', '01', 'N', 0, 'RMB')"));
        Execute(QStringLiteral(
            "INSERT INTO T0330120 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, Price, FixPrice, "
            "ItTotalFC, ItStatus, FTCode, WHCode, PackUMRate, ItCur, ExchRate) VALUES "
            "(40, 1, 1, 1, 'M001', '钢板', 'PC', '个', 10, 6, 8, 8, 80, 'Y', '01', 'W1', 4, 'RMB', 1), "
            "(40, 2, 2, 2, 'M002', '钢管', 'PC', '个', 5, 0, 5, 5, 25, 'C', '01', 'W1', 1, 'RMB', 1), "
            "(42, 1, 1, 1, 'M001', '钢板', 'PC', '个', 10, 0, 8, 8, 80, 'C', '01', 'W1', 4, 'RMB', 1)"));
        // A pre-paid invoice with its line's posting accounts.
        Execute(QStringLiteral(
            "INSERT INTO T0330300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SupplierID, SuppCode, DocSuppName, "
            "FTCode, UpdOpening, PreInvoice, DocCur) VALUES "
            "(50, 3303, 'PI50', '2026-03-04', 'AC', '正文', 5, 'S01', '华北钢材', '01', 'N', 1, 'RMB')"));
        Execute(QStringLiteral(
            "INSERT INTO T0330320 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, Price, "
            "ItTotalFC, FTCode, WHCode, CreditAcctID, DebitAcctID, ItCur, ExchRate, PackUMRate) VALUES "
            "(50, 1, 1, 3, 'M003', '角钢', 'PC', '个', 7, 7, 2, 14, '01', 'W1', 21, 22, 'RMB', 1, 1)"));
        // A return whose line was posted to accounts 31/32, and a stock
        // receipt (no prices, no accounts).
        Execute(QStringLiteral(
            "INSERT INTO T0330400 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SupplierID, SuppCode, DocSuppName, "
            "FTCode, UpdOpening, DocCur) VALUES (60, 3304, 'PR60', '2026-03-05', 'AC', '正文', 5, 'S01', '华北钢材', '01', 'N', 'RMB')"));
        Execute(QStringLiteral(
            "INSERT INTO T0330420 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, Price, "
            "FTCode, WHCode, DebitAcctID, CreditAcctID, ItCur, ExchRate, PackUMRate) VALUES "
            "(60, 1, 1, 2, 'M002', '钢管', 'PC', '个', 4, 3, 5, '01', 'W1', 31, 32, 'RMB', 1, 1)"));
        Execute(QStringLiteral(
            "INSERT INTO T0351200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SupplierID, SuppCode, FTCode, "
            "UpdOpening) VALUES (70, 3512, 'WI70', '2026-03-06', 'AC', '正文', 5, 'S01', '01', 'N')"));
        Execute(QStringLiteral(
            "INSERT INTO T0351220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, FTCode, "
            "WHCode) VALUES (70, 1, 1, 3, 'M003', '角钢', 'PC', '个', 9, 9, '01', 'W1')"));
        // M001 counts packs of 4 in whole numbers.
        Execute(QStringLiteral("UPDATE T0101010 SET PackQtyToInt = 1 WHERE PartID = 1"));
    }
    static std::unique_ptr<TPurReceiptCForm> NewForm() { return purtest::NewForm<TPurReceiptCForm>(); }
    static void Supplier(TPurReceiptDM& dm) { purtest::ChooseSupplier(dm); }
    // A take-over from the kind's documents (all of them) with every line,
    // or none selected.
    static bool TakeOver(TPurReceiptDM& dm, int kind, bool copyMode, bool selectLines = true)
    {
        return purtest::TakeOver(dm, kind, copyMode, selectLines);
    }
};

TEST_P(PurReceipt, NewReceiptDefaults)
{
    for (const bool imm : {false, true}) {
        ClientDataSet& options = *QXDllExport::InitPurValueData;
        options.Edit();
        options.FieldByName(QStringLiteral("ImmStocks")).SetAsBoolean(imm);
        options.Post();
        TPurReceiptDM dm;
        dm.NewDocument();
        const ClientDataSet& e = dm.cdsEntry;
        EXPECT_EQ(QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(e.FieldByName(QStringLiteral("WHOpening")).AsString(),
                           e.FieldByName(QStringLiteral("OutOpening")).AsString(),
                           e.FieldByName(QStringLiteral("UpdOpening")).AsString(),
                           e.FieldByName(QStringLiteral("OpenDlvBalance")).AsString(),
                           e.FieldByName(QStringLiteral("ImmStocks")).AsBoolean() ? QStringLiteral("imm") : QStringLiteral("-")),
                  imm ? QStringLiteral("0 0 0 0 imm") : QStringLiteral("0 0 0 0 -"));
    }
}

// Pick mode: the supplier's approved orders of the site whose receipt is not
// complete, not those shipped directly to a customer; copy mode: the
// complete ones, direct shipment or not.
TEST_P(PurReceipt, DocumentPickerOffersOrdersPerMode)
{
    Execute(QStringLiteral("UPDATE T0330100 SET UpdOpening = 'C' WHERE DocEntry = 41"));
    std::unique_ptr<TSelRefdocForm> picker(TQXCustomForm::Create<TSelRefdocForm>());
    picker->SetFixedWhere(QStringLiteral("SupplierID = 5 AND FTCode = '01'"));
    EXPECT_EQ(Offered(*picker, Order, false), QStringLiteral("PO40"));
    EXPECT_EQ(Offered(*picker, Order, true), QStringLiteral("PO41,PO42"));
    Execute(QStringLiteral("UPDATE T0330100 SET UpdOpening = 'N' WHERE DocEntry = 41"));
    EXPECT_EQ(Offered(*picker, Order, false), QStringLiteral("PO40"));
}

// The take-over per source and mode: pick mode from an order keeps the
// order reference and the open quantity as WaitQty and takes no accounts;
// from a pre-paid invoice or a return it takes the source's accounts, from
// a stock receipt (its lines keep no accounts and no price) none; copy mode
// takes the full quantity, no reference and no WaitQty. M001 counts whole
// packs: 6 / 4 is 2 packs, 10 / 4 is 3; a line without pack rate counts its
// quantity.
TEST_P(PurReceipt, SourceLinesTakenPerKindAndMode)
{
    const struct {
        const char* name;
        int kind;
        bool copyMode;
        int lines;
        // Qty OpenQty WaitQty BaseType BaseEntry PackQty BaseCreditAcctID BaseDebitAcctID ItTotalFC
        const char* line1;
        const char* remark;
    } cases[] = {
        {"order, pick", Order, false, 1, "6|6|6|3301|40|2|||48", "基于 采购订单 PO40, "},
        {"pre-invoice, pick", PreInvoice, false, 1, "7|7|7|3303|50|7|21|22|14", "基于 预付账单 PI50, "},
        {"order, copy", Order, true, 1, "10|10||||3|||80", ""},
        {"return, pick", Return, false, 1, "3|3|3|3304|60|3|32|31|15", "基于 采购退货 PR60, "},
        {"stock receipt, pick", StockReceipt, false, 1, "9|9|9|3512|70|9|||", "基于 采购入仓 WI70, "},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TPurReceiptDM dm;
        dm.NewDocument();
        Supplier(dm);
        ASSERT_TRUE(TakeOver(dm, k.kind, k.copyMode));
        ASSERT_EQ(dm.LineCount(), k.lines);
        QStringList got;
        for (const char* f : {"Qty", "OpenQty", "WaitQty", "BaseType", "BaseEntry", "PackQty", "BaseCreditAcctID",
                              "BaseDebitAcctID", "ItTotalFC"})
            got << Line(dm, 1, f);
        EXPECT_EQ(got.join(u'|').toStdString(), k.line1);
        EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "Remark"), QString::fromUtf8(k.remark));
    }
}

// The lines taken stay when the line picker is confirmed with nothing
// selected; a new take-over replaces them.
TEST_P(PurReceipt, NoSelectedLineKeepsTheLinesAndATakeOverReplacesThem)
{
    TPurReceiptDM dm;
    dm.NewDocument();
    Supplier(dm);
    ASSERT_TRUE(TakeOver(dm, Order, false));
    ASSERT_EQ(dm.LineCount(), 1);
    EXPECT_TRUE(TakeOver(dm, PreInvoice, false, false));
    EXPECT_EQ(dm.LineCount(), 1);
    EXPECT_EQ(Line(dm, 1, "PartCode"), QStringLiteral("M001"));
    ASSERT_TRUE(TakeOver(dm, PreInvoice, false));
    EXPECT_EQ(dm.LineCount(), 1);
    EXPECT_EQ(Line(dm, 1, "PartCode"), QStringLiteral("M003"));
}

// The line picker shows the due date of order lines, not of stock-receipt
// lines (they carry none).
TEST_P(PurReceipt, StockReceiptLinesShowNoDueDate)
{
    for (const auto& [kind, shown] : {std::pair{Order, true}, std::pair{StockReceipt, false}}) {
        SCOPED_TRACE(kind);
        TPurReceiptDM dm;
        dm.NewDocument();
        Supplier(dm);
        bool visible = !shown;
        tallytest::ModalSteps steps{{QStringLiteral("SelRefdocForm"),
                                     [kind](QDialog& d) {
                                         auto& picker = static_cast<TSelRefDocForm&>(d);
                                         picker.SetCheckedIndex(kind);
                                         picker.Load();
                                         picker.tvData->SelectAllRows();
                                         picker.Choose();
                                     }},
                                    {QStringLiteral("SelRefitForm"), [&visible](QDialog& d) {
                                         auto& picker = static_cast<TSelRefItForm&>(d);
                                         visible = picker.tvData->FindColumn(QStringLiteral("tvDataItReqDate"))->Visible();
                                         picker.reject();
                                     }}};
        dm.PickSourceLines(false);
        EXPECT_EQ(visible, shown);
    }
}

// Cancel, restore and close leave a receipt as it is.
TEST_P(PurReceipt, CancelRestoreAndCloseDoNothing)
{
    TPurReceiptDM dm;
    dm.NewDocument();
    Supplier(dm);
    ASSERT_TRUE(TakeOver(dm, Order, false));
    const QString status = billtest::FieldText(dm.cdsEntry, "DocStatus");
    dm.CancelDocument();
    dm.RestoreDocument();
    dm.CloseDocument();
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "DocStatus"), status);
    EXPECT_EQ(dm.LineCount(), 1);
}

// The form: a receipt taken from order 40 checks its header in order (the
// value and tax dates after the buyer), saves, and its approval moves the
// order line (OpenQty 6 → 0, ReceiveQty 6, state C) and leaves the receipt
// approved with its value open for invoicing; then its take-over commands
// are off, and the follow-up boxes show each state. The form's picture is
// kept in $TALLY_RENDER_DIR.
TEST_P(PurReceipt, FormReceivesAnOrderChecksItsHeaderAndApproves)
{
    auto form = NewForm();
    TPurReceiptDM& dm = form->DM();
    Supplier(dm);
    ASSERT_TRUE(TakeOver(dm, Order, false));
    formtest::ShowAndRender(*form, QStringLiteral("pur_receipt_form.png"));
    const auto setHeader = [&dm](const char* field, const Variant& value) { SetHeader(dm, field, value); };
    const auto firstWarning = [&form] { return purtest::FirstSaveWarning(*form); };
    const struct {
        const char* field;
        Variant value;
        const char* warning;
    } header[] = {
        {"POCode", Variant(QStringLiteral("P1")), "warning:需要选择采购部门。"},
        {"BuyerID", Variant(1), "warning:需要选择采购员。"},
        {"DueDate", Variant(QStringLiteral("2026-03-30")), "warning:需要输入起息日。"},
        {"TaxDate", Variant(QStringLiteral("2026-03-01")), "warning:需要输入计税日期。"},
        {"PayTermText", Variant(QStringLiteral("30天")), "warning:需要选择付款条款。"},
        {"TrnspCode", Variant(QStringLiteral("T1")), "warning:需要选择交货方式。"},
    };
    setHeader("DocType", Variant(QStringLiteral("01")));
    for (const auto& h : header)
        setHeader(h.field, Variant());
    for (const auto& h : header) {
        EXPECT_EQ(firstWarning(), QString::fromUtf8(h.warning)) << h.field;
        setHeader(h.field, h.value);
    }
    const QString saved = firstWarning();
    ASSERT_GT(dm.CurrentEntry(), 0) << saved.toStdString();
    const int entry = dm.CurrentEntry();
    billtest::Warnings w;
    purtest::AuditAnsweringYes(*form, w);
    EXPECT_EQ(BillEntry::Stored(QStringLiteral("SELECT DocStatus FROM T0330200 WHERE DocEntry = %1").arg(entry)).ToString(),
              QStringLiteral("AC"))
        << w.texts.join(u'|').toStdString();
    EXPECT_EQ(posted, QStringList{QStringLiteral("%1 1 0").arg(entry)});
    EXPECT_EQ(BillEntry::Stored(QStringLiteral("SELECT OpenDlvBalance FROM T0330200 WHERE DocEntry = %1").arg(entry)).ToDouble(),
              48.0);
    EXPECT_EQ(BillEntry::Stored(QStringLiteral("SELECT OpenQty FROM T0330120 WHERE DocEntry = 40 AND DocIt = 1")).ToDouble(), 0.0);
    EXPECT_EQ(BillEntry::Stored(QStringLiteral("SELECT ReceiveQty FROM T0330120 WHERE DocEntry = 40 AND DocIt = 1")).ToDouble(),
              6.0);
    EXPECT_EQ(BillEntry::Stored(QStringLiteral("SELECT ItStatus FROM T0330120 WHERE DocEntry = 40 AND DocIt = 1")).ToString(),
              QStringLiteral("C"));
    // An approved receipt takes no more source lines.
    EXPECT_FALSE(form->btnPending->isEnabled());
    EXPECT_FALSE(form->btnCopy->isEnabled());
    // The follow-up boxes: invoicing (UpdOpening) and putting into stock
    // (WHOpening), checked and captioned per state.
    purtest::ExpectProgressBoxes(*form, form->ckInvoStatus, "开票", "入仓");
}

// Read-only access (stored right 2): the take-over and line commands are
// off whatever the document.
TEST_P(PurReceipt, ReadOnlyRightsDisableTheCommands)
{
    Execute(QStringLiteral("UPDATE T0010021 SET RightValue = 2 WHERE ObjType = 3302"));
    Relogin();
    purtest::ExpectEntryCommandsOff<TPurReceiptCForm>();
}

INSTANTIATE_TEST_SUITE_P(Backends, PurReceipt, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
