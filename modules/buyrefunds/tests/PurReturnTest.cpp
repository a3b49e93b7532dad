// The purchase return (3304) on a logged-in shell of the in-process server,
// both backends: the defaults of a new return; the invoices the document
// picker offers; the take-over of source lines as one table of sources and
// modes (references, quantities, accounts, whole packs, the remark); the
// lines typed by hand replaced, kept when nothing is selected; the form's
// header check, its approval (OpenDlvBalance once, the receipt line's open
// quantity lowered) and its state boxes.

#include "documents/tests/EntryFormSteps.h"
#include "documents/tests/PostingStandIn.h"
#include "documents/tests/PurchaseTakeOver.h"
#include "documents/tests/TestPurchase.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/buyrefunds/PurReturnCForm.h"
#include "modules/buyrefunds/PurReturnDM.h"
#include "modules/buyrefunds/PurReturnPickers.h"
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

enum Kind { Receipt = 0, LoanNote = 1, Invoice = 2, StockIssue = 3 };

class PurReturn : public purtest::TakeOverFixture {
protected:
    void SetUp() override
    {
        if (!SetUpMember(3304, QStringLiteral("采购退货")))
            return;
        // Two approved receipts of supplier 5 with one open line each,
        // posted to accounts 21/22 and 23/24.
        Execute(QStringLiteral(
            "INSERT INTO T0330200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SupplierID, SuppCode, DocSuppName, "
            "FTCode, UpdOpening, DocCur) VALUES "
            "(40, 3302, 'PR40', '2026-03-01', 'AC', '正文', 5, 'S01', '华北钢材', '01', 'N', 'RMB'), "
            "(41, 3302, 'PR41', '2026-03-02', 'AC', '正文', 5, 'S01', '华北钢材', '01', 'Y', 'RMB')"));
        Execute(QStringLiteral(
            "INSERT INTO T0330220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, Price, "
            "FixPrice, ItTotalFC, FTCode, WHCode, PackUMRate, CreditAcctID, DebitAcctID, ItCur, ExchRate) VALUES "
            "(40, 1, 1, 1, 'M001', '钢板', 'PC', '个', 10, 6, 8, 8, 80, '01', 'W1', 4, 21, 22, 'RMB', 1), "
            "(41, 1, 1, 2, 'M002', '钢管', 'PC', '个', 5, 5, 5, 5, 25, '01', 'W1', 1, 23, 24, 'RMB', 1)"));
        // Invoices: 50 received and stocked completely and returnable, 51
        // not received completely, 52 returned completely.
        Execute(QStringLiteral(
            "INSERT INTO T0330300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SupplierID, SuppCode, DocSuppName, "
            "FTCode, UpdOpening, IntoOpening, ReturnOpening, DocCur) VALUES "
            "(50, 3303, 'PI50', '2026-03-04', 'AC', '正文', 5, 'S01', '华北钢材', '01', 'C', 'C', 'Y', 'RMB'), "
            "(51, 3303, 'PI51', '2026-03-05', 'AC', '正文', 5, 'S01', '华北钢材', '01', 'Y', '0', 'N', 'RMB'), "
            "(52, 3303, 'PI52', '2026-03-06', 'AC', '正文', 5, 'S01', '华北钢材', '01', 'C', '0', 'C', 'RMB')"));
        Execute(QStringLiteral(
            "INSERT INTO T0330320 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, OReturnQty, "
            "Price, ItTotalFC, FTCode, WHCode, PackUMRate, CreditAcctID, DebitAcctID, ItCur, ExchRate) VALUES "
            "(50, 1, 1, 3, 'M003', '角钢', 'PC', '个', 7, 0, 4, 2, 14, '01', 'W1', 1, 31, 32, 'RMB', 1), "
            "(50, 2, 2, 2, 'M002', '钢管', 'PC', '个', 3, 0, 0, 5, 15, '01', 'W1', 1, 31, 32, 'RMB', 1)"));
        // A stock issue to supplier 5 (no prices).
        Execute(QStringLiteral(
            "INSERT INTO T0352300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SupplierID, SuppCode, SourceName, "
            "FTCode, UpdOpening) VALUES (70, 3523, 'WO70', '2026-03-06', 'AC', '正文', 5, 'S01', '华北钢材', '01', 'N')"));
        Execute(QStringLiteral(
            "INSERT INTO T0352320 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, FTCode, "
            "WHCode, FreeTxt) VALUES (70, 1, 1, 3, 'M003', '角钢', 'PC', '个', 9, 9, '01', 'W1', '样品')"));
        // M001 counts packs of 4 in whole numbers.
        Execute(QStringLiteral("UPDATE T0101010 SET PackQtyToInt = 1 WHERE PartID = 1"));
    }
};

TEST_P(PurReturn, NewReturnDefaults)
{
    for (const bool imm : {false, true}) {
        ClientDataSet& options = *QXDllExport::InitPurValueData;
        options.Edit();
        options.FieldByName(QStringLiteral("ImmStocks")).SetAsBoolean(imm);
        options.Post();
        TPurReturnDM dm;
        dm.NewDocument();
        const ClientDataSet& e = dm.cdsEntry;
        EXPECT_EQ(QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(e.FieldByName(QStringLiteral("UpdOpening")).AsString(),
                           e.FieldByName(QStringLiteral("WHOpening")).AsString(),
                           e.FieldByName(QStringLiteral("IntoOpening")).AsString(),
                           e.FieldByName(QStringLiteral("OpenDlvBalance")).AsString(),
                           e.FieldByName(QStringLiteral("ImmStocks")).AsBoolean() ? QStringLiteral("imm") : QStringLiteral("-")),
                  imm ? QStringLiteral("0 0 0 0 imm") : QStringLiteral("0 0 0 0 -"));
    }
}

// Invoices in pick mode: only those received (UpdOpening "C") and stocked
// ("0"/"C") completely and still returnable ("N"/"Y"), newest first.
TEST_P(PurReturn, DocumentPickerOffersReturnableInvoicesOnly)
{
    std::unique_ptr<TSelRefdocForm> picker(TQXCustomForm::Create<TSelRefdocForm>());
    picker->SetFixedWhere(QStringLiteral("SupplierID = 5 AND FTCode = '01'"));
    EXPECT_EQ(Offered(*picker, Invoice, false), QStringLiteral("PI50"));
    Execute(QStringLiteral("UPDATE T0330300 SET UpdOpening = 'C', IntoOpening = 'C' WHERE DocEntry = 51"));
    EXPECT_EQ(Offered(*picker, Invoice, false), QStringLiteral("PI51,PI50"));
    EXPECT_EQ(Offered(*picker, Receipt, false), QStringLiteral("PR40,PR41"));
}

// The take-over per source and mode. Receipts in pick mode: the open
// quantity, the reference, WaitQty and the source's accounts; two receipts
// give two lines and a remark naming both. An invoice: only the returnable
// line, its OReturnQty, no WaitQty and no accounts. A stock issue: its
// open quantity, no price. Copy mode: the full quantity in whole packs
// (10 / 4 → 3), no reference, the remark as it was.
TEST_P(PurReturn, SourceLinesTakenPerKindAndMode)
{
    Execute(QStringLiteral("UPDATE T0330200 SET UpdOpening = 'C' WHERE DocEntry = 40"));
    Execute(QStringLiteral("UPDATE T0330200 SET UpdOpening = 'N' WHERE DocEntry = 41"));
    const struct {
        const char* name;
        int kind;
        bool copyMode;
        int lines;
        // Qty OpenQty WaitQty BaseType BaseEntry PackQty BaseCreditAcctID BaseDebitAcctID ItTotalFC
        const char* line1;
        const char* remark;
    } cases[] = {
        {"receipts, pick", Receipt, false, 1, "5|5|5|3302|41|5|23|24|25", "基于 采购收货 PR41, "},
        {"invoice, pick", Invoice, false, 1, "4|4||3303|50|4|||8", "基于 采购账单 PI50, "},
        {"stock issue, pick", StockIssue, false, 1, "9|9|9|3523|70|9|||", "基于 采购出仓 WO70, "},
        {"receipt, copy", Receipt, true, 1, "10|10||||3|||80", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TPurReturnDM dm;
        dm.NewDocument();
        purtest::ChooseSupplier(dm);
        ASSERT_TRUE(purtest::TakeOver(dm, k.kind, k.copyMode));
        ASSERT_EQ(dm.LineCount(), k.lines);
        QStringList got;
        for (const char* f : {"Qty", "OpenQty", "WaitQty", "BaseType", "BaseEntry", "PackQty", "BaseCreditAcctID",
                              "BaseDebitAcctID", "ItTotalFC"})
            got << Line(dm, 1, f);
        EXPECT_EQ(got.join(u'|').toStdString(), k.line1);
        EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "Remark"), QString::fromUtf8(k.remark));
    }
    // Both receipts open again: two lines, each with its open quantity and
    // reference, the remark naming both numbers.
    Execute(QStringLiteral("UPDATE T0330200 SET UpdOpening = 'N'"));
    TPurReturnDM dm;
    dm.NewDocument();
    purtest::ChooseSupplier(dm);
    ASSERT_TRUE(purtest::TakeOver(dm, Receipt, false));
    ASSERT_EQ(dm.LineCount(), 2);
    EXPECT_EQ(Line(dm, 1, "Qty") + u'/' + Line(dm, 1, "BaseEntry") + u' ' + Line(dm, 2, "Qty") + u'/' + Line(dm, 2, "BaseEntry"),
              QStringLiteral("6/40 5/41"));
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "Remark"), QStringLiteral("基于 采购收货 PR40, PR41, "));
}

// The line picker of a supplier stock issue shows the free text and no
// price or amount; a receipt's shows its price and amount, no free text.
TEST_P(PurReturn, StockIssueLinesShowTheFreeTextNotPrices)
{
    for (const auto& [kind, priced] : {std::pair{Receipt, true}, std::pair{StockIssue, false}}) {
        SCOPED_TRACE(kind);
        TPurReturnDM dm;
        dm.NewDocument();
        purtest::ChooseSupplier(dm);
        QString shown;
        ASSERT_TRUE(purtest::TakeOver(dm, kind, false, true, [&shown](TSelRefItForm& picker) {
            QStringList visible;
            for (const char* field : {"Price", "OpenSumFC", "FreeTxt"}) {
                platform::ui::GridColumn* c = picker.tvData->ColumnByFieldName(QLatin1String(field));
                visible << (c && c->Visible() ? QLatin1String(field) : QStringLiteral("-"));
            }
            shown = visible.join(u'|');
        }));
        EXPECT_EQ(shown, priced ? QStringLiteral("Price|OpenSumFC|-") : QStringLiteral("-|-|FreeTxt"));
    }
}

// A line typed by hand is replaced by the taken lines; a confirmed line
// picker with nothing selected keeps the lines.
TEST_P(PurReturn, TakenLinesReplaceTypedOnesNothingSelectedKeepsThem)
{
    TPurReturnDM dm;
    dm.NewDocument();
    purtest::ChooseSupplier(dm);
    dm.ItemChosen(3);
    ASSERT_EQ(dm.LineCount(), 1);
    ASSERT_EQ(Line(dm, 1, "PartCode"), QStringLiteral("M003"));
    EXPECT_TRUE(purtest::TakeOver(dm, Receipt, false, false));
    EXPECT_EQ(dm.LineCount(), 1);
    EXPECT_EQ(Line(dm, 1, "PartCode"), QStringLiteral("M003"));
    ASSERT_TRUE(purtest::TakeOver(dm, Receipt, false));
    EXPECT_EQ(dm.LineCount(), 2);
    EXPECT_EQ(Line(dm, 1, "PartCode"), QStringLiteral("M001"));
    dm.CancelDocument();
    dm.RestoreDocument();
    dm.CloseDocument();
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "DocStatus"), QStringLiteral("CG"));
}

// The form: a return taken from receipt 40 checks its header, saves and
// approves: OpenDlvBalance := NetTotal once (a later save leaves it), the
// receipt line's open quantity lowered, the out-records written only by
// the approving save; then its take-over commands are off and the boxes
// show each state. The form's picture is kept in $TALLY_RENDER_DIR.
TEST_P(PurReturn, FormReturnsAReceiptLineAndApproves)
{
    Execute(QStringLiteral("UPDATE T0330220 SET OpenQty = 0 WHERE DocEntry = 41"));
    auto form = purtest::NewForm<TPurReturnCForm>();
    TPurReturnDM& dm = form->DM();
    purtest::ChooseSupplier(dm);
    ASSERT_TRUE(purtest::TakeOver(dm, Receipt, false));
    formtest::ShowAndRender(*form, QStringLiteral("pur_return_form.png"));
    const auto setHeader = [&dm](const char* field, const Variant& value) { SetHeader(dm, field, value); };
    const auto firstWarning = [&form] { return purtest::FirstSaveWarning(*form); };
    setHeader("DocType", Variant(QStringLiteral("01")));
    for (const char* f : {"POCode", "BuyerID", "DueDate", "TaxDate"})
        setHeader(f, Variant());
    EXPECT_EQ(firstWarning(), QStringLiteral("warning:需要选择采购部门。"));
    setHeader("POCode", Variant(QStringLiteral("P1")));
    EXPECT_EQ(firstWarning(), QStringLiteral("warning:需要选择采购员。"));
    setHeader("BuyerID", Variant(1));
    EXPECT_EQ(firstWarning(), QStringLiteral("warning:需要输入起息日。"));
    setHeader("DueDate", Variant(QStringLiteral("2026-03-30")));
    EXPECT_EQ(firstWarning(), QStringLiteral("warning:需要输入计税日期。"));
    setHeader("TaxDate", Variant(QStringLiteral("2026-03-01")));
    setHeader("PayTermText", Variant(QStringLiteral("30天")));
    setHeader("TrnspCode", Variant(QStringLiteral("T1")));
    // The supplier's addresses (none stored for it here).
    setHeader("ShipToID", Variant(2));
    setHeader("ShipTo", Variant(QStringLiteral("天津市南京路2号")));
    setHeader("PayToID", Variant(1));
    setHeader("PayTo", Variant(QStringLiteral("天津市河西路1号")));
    const QString saved = firstWarning();
    ASSERT_GT(dm.CurrentEntry(), 0) << saved.toStdString();
    const int entry = dm.CurrentEntry();
    EXPECT_EQ(dm.StockMark, QStringLiteral("-"));
    EXPECT_FALSE(dm.ImmediateStock);
    billtest::Warnings w;
    purtest::AuditAnsweringYes(*form, w);
    const auto stored = [this, entry](const char* sql) {
        return BillEntry::Stored(QString::fromUtf8(sql).arg(entry));
    };
    ASSERT_EQ(stored("SELECT DocStatus FROM T0330400 WHERE DocEntry = %1").ToString(), QStringLiteral("AC"))
        << w.texts.join(u'|').toStdString();
    EXPECT_EQ(dm.StockMark, QStringLiteral("D"));
    EXPECT_EQ(posted, QStringList{QStringLiteral("%1 1 0").arg(entry)});
    const double net = stored("SELECT NetTotal FROM T0330400 WHERE DocEntry = %1").ToDouble();
    EXPECT_EQ(net, 48.0);
    EXPECT_EQ(stored("SELECT OpenDlvBalance FROM T0330400 WHERE DocEntry = %1").ToDouble(), net);
    EXPECT_EQ(BillEntry::Stored(QStringLiteral("SELECT OpenQty FROM T0330220 WHERE DocEntry = 40 AND DocIt = 1")).ToDouble(), 0.0);
    EXPECT_EQ(BillEntry::Stored(QStringLiteral("SELECT UpdOpening FROM T0330200 WHERE DocEntry = 40")).ToString(),
              QStringLiteral("C"));
    // A later save of the approved return leaves its value and writes no
    // records.
    setHeader("JrnlMemo", Variant(QStringLiteral("退货")));
    EXPECT_EQ(firstWarning(), QString());
    EXPECT_EQ(stored("SELECT OpenDlvBalance FROM T0330400 WHERE DocEntry = %1").ToDouble(), net);
    EXPECT_EQ(dm.StockMark, QStringLiteral("-"));
    EXPECT_FALSE(form->btnWaitDlv->isEnabled());
    EXPECT_FALSE(form->btnCopy->isEnabled());
    purtest::ExpectProgressBoxes(*form, form->ckOpening, "贷项处理", "出仓");
}

INSTANTIATE_TEST_SUITE_P(Backends, PurReturn, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
