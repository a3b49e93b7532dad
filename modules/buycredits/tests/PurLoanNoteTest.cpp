// The purchase credit note (3307) on a logged-in shell of the in-process
// server, both backends: the defaults of a new credit note; the take-over
// as one table of sources (InvoiceRetrunTag, quantities, accounts), stock
// issue lines issued for a refund never offered; the form's refund checks
// and editability, its approval (refund 30 of 100: balance 70, the open
// item, the invoice line's returnable quantity lowered) and its boxes.

#include "documents/tests/EntryFormSteps.h"
#include "documents/tests/PostingStandIn.h"
#include "documents/tests/PurchaseTakeOver.h"
#include "documents/tests/TestPurchase.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelPartUnitForm.h"
#include "modules/buycredits/PurLoanNoteCForm.h"
#include "modules/buycredits/PurLoanNoteDM.h"
#include "modules/buycredits/PurLoanNotePickers.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "testing/ModalSteps.h"

#include <QCheckBox>
#include <gtest/gtest.h>
#include <memory>

namespace {

using platform::ClientDataSet;
using platform::Variant;

// Passed to TakeOver as the index of the source kind in the document picker. Invoice must stay 2,
// because SourceRules compares the picker's CheckedIndex with InvoiceKind (2) to set
// InvoiceRetrunTag.
enum Kind { Return = 0, PreInvoice = 1, Invoice = 2, StockIssue = 3 };

// Every test starts from the same three source documents of supplier 5 at site 01: return 60,
// invoice 50 and stock issue 70. The expected strings below quote their numbers, so a changed row
// here needs its expectations changed too.
class PurLoanNote : public purtest::TakeOverFixture {
protected:
    void SetUp() override
    {
        // When the member cannot be set up there is nothing to insert into, so the rows are
        // skipped.
        if (!SetUpMember(3307, QStringLiteral("贷项账单")))
            return;
        // A return of supplier 5 with an open line posted to 41/42.
        Execute(QStringLiteral(
            "INSERT INTO T0330400 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SupplierID, SuppCode, DocSuppName, "
            "FTCode, UpdOpening, DocCur) VALUES (60, 3304, 'PT60', '2026-03-05', 'AC', '正文', 5, 'S01', '华北钢材', '01', 'N', 'RMB')"));
        // Qty 4 and OpenQty 3 differ so that a result of 3 proves the open quantity was taken and
        // not the ordered one.
        Execute(QStringLiteral(
            "INSERT INTO T0330420 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, Price, "
            "FTCode, WHCode, PackUMRate, CreditAcctID, DebitAcctID, ItCur, ExchRate) VALUES "
            "(60, 1, 1, 2, 'M002', '钢管', 'PC', '个', 4, 3, 5, '01', 'W1', 1, 41, 42, 'RMB', 1)"));
        // An invoice still returnable (ReturnOpening "Y"): line 1 has 4 of
        // 7 returnable, posted to 31/32.
        Execute(QStringLiteral(
            "INSERT INTO T0330300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SupplierID, SuppCode, DocSuppName, "
            "FTCode, UpdOpening, ReturnOpening, DocCur) VALUES "
            "(50, 3303, 'PI50', '2026-03-04', 'AC', '正文', 5, 'S01', '华北钢材', '01', 'C', 'Y', 'RMB')"));
        // Three different quantities keep the sources apart: 7 invoiced, 0 open, 4 returnable.
        // Only OReturnQty can produce the 4 that the take-over tests expect.
        Execute(QStringLiteral(
            "INSERT INTO T0330320 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, OReturnQty, "
            "Price, ItTotalFC, FTCode, WHCode, PackUMRate, CreditAcctID, DebitAcctID, ItCur, ExchRate) VALUES "
            "(50, 1, 1, 3, 'M003', '角钢', 'PC', '个', 7, 0, 4, 2, 14, '01', 'W1', 1, 31, 32, 'RMB', 1)"));
        // A stock issue to supplier 5: line 1 open, line 2 issued for a
        // credit note to be refunded.
        Execute(QStringLiteral(
            "INSERT INTO T0352300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SupplierID, SuppCode, SourceName, "
            "FTCode, UpdOpening) VALUES (70, 3523, 'WO70', '2026-03-06', 'AC', '正文', 5, 'S01', '华北钢材', '01', 'N')"));
        Execute(QStringLiteral(
            "INSERT INTO T0352320 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, FTCode, "
            "WHCode, PackUMRate, PreInvoice) VALUES (70, 1, 1, 3, 'M003', '角钢', 'PC', '个', 9, 9, '01', 'W1', 1, 0), "
            "(70, 2, 2, 1, 'M001', '钢板', 'PC', '个', 2, 2, '01', 'W1', 1, 1)"));
        // The cash account that the form test enters by its code 1001 as the refund account.
        Execute(QStringLiteral(
            "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, IsNode, IsCash, IsBank) VALUES "
            "(101, '1001', '现金', '库存现金', 1, 1, 0)"));
    }
};

TEST_P(PurLoanNote, NewCreditNoteDefaults)
{
    TPurLoanNoteDM dm;
    // Read before NewDocument, so these two are the constructor's values; only an approving save
    // changes them.
    EXPECT_EQ(dm.StockMark, QStringLiteral("-"));
    EXPECT_FALSE(dm.ImmediateStock);
    dm.NewDocument();
    const ClientDataSet& e = dm.cdsEntry;
    QStringList got;
    for (const char* f : {"ExportTax", "Cashbill", "PreInvoice", "WHOpening", "UpdOpening", "OutOpening", "OpenDlvBalance",
                          "AcctPayment"})
        got << billtest::FieldText(e, f);
    // The flags, the text states and the amounts all read as "0" here, so the joined text proves
    // that each field is filled but not which type it holds.
    EXPECT_EQ(got.join(u'|'), QStringLiteral("0|0|0|0|0|0|0|0"));
    // Compared with each other and not with a fixed date: FixDate is copied from DueDate after the
    // purchase defaults have run.
    EXPECT_EQ(billtest::FieldText(e, "FixDate"), billtest::FieldText(e, "DueDate"));
}

// Pick mode per source: a return line by its open quantity, unmarked; an
// invoice line by its returnable quantity with InvoiceRetrunTag and no
// WaitQty; both with the source's accounts; a stock issue only its line
// not issued for a refund.
TEST_P(PurLoanNote, SourceLinesTakenPerKind)
{
    const struct {
        const char* name;
        int kind;
        // PartCode Qty OpenQty WaitQty BaseType BaseEntry InvoiceRetrunTag BaseCreditAcctID BaseDebitAcctID
        const char* lines;
        // The reference that the take-over writes into the header's Remark, including the trailing
        // comma and blank.
        const char* remark;
    } cases[] = {
        {"return", Return, "M002|3|3|3|3304|60|0|41|42", "基于 采购退货 PT60, "},
        {"invoice", Invoice, "M003|4|4||3303|50|1|31|32", "基于 采购账单 PI50, "},
        {"stock issue", StockIssue, "M003|9|9|9|3523|70|0||", "基于 采购出仓 WO70, "},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // A new module for each case keeps the lines and the Remark of the previous source out of
        // the comparison.
        TPurLoanNoteDM dm;
        dm.NewDocument();
        // The supplier comes first, since the picker offers that supplier's documents only.
        purtest::ChooseSupplier(dm);
        ASSERT_TRUE(purtest::TakeOver(dm, k.kind, false));
        // An empty place between two bars is a field without a value. For the invoice this reads 4
        // as Qty and OpenQty, nothing in WaitQty, then source 3303/50, the mark 1 set by
        // finishLine, and the accounts 31 and 32.
        EXPECT_EQ(Lines(dm, {"PartCode", "Qty", "OpenQty", "WaitQty", "BaseType", "BaseEntry", "InvoiceRetrunTag",
                             "BaseCreditAcctID", "BaseDebitAcctID"})
                      .toStdString(),
                  k.lines);
        EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "Remark"), QString::fromUtf8(k.remark));
    }
}

// A unit change converts the line's non-zero WaitQty from the old unit to
// the new one (3 pieces are 0.75 boxes of 4); a WaitQty of 0 stays 0, and
// a cancelled unit picker changes nothing.
TEST_P(PurLoanNote, AUnitChangeConvertsANonZeroWaitQty)
{
    Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('BOX', '箱', 'Q')"));
    // Part 2 is the part of the return line. Its box has Mole 1 and Denom 4 against the piece, so
    // 3 pieces become 3 × 1 / 4 = 0.75 boxes.
    Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMName, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                           "VALUES (1, 2, 'PC', '个', 'Q', 1, 1, 'PC', 'Q', 1), (2, 2, 'BOX', '箱', 'Q', 1, 4, 'PC', 'Q', 4)"));
    const auto change = [](TPurLoanNoteDM& dm, bool choose) {
        // The answer has to be prepared before ChangeLineUnit is called, because the picker is
        // modal and the call does not come back until the dialog is closed.
        tallytest::ModalSteps steps{{QStringLiteral("SelPartUnitForm"), [choose](QDialog& d) {
                                         auto& picker = static_cast<TSelPartUnitForm&>(d);
                                         if (!choose) {
                                             d.reject();
                                             return;
                                         }
                                         // Choose takes the picker's current row, so the row of
                                         // the box must be found first.
                                         ASSERT_TRUE(picker.cdsData->Locate(QStringLiteral("UMCode"), Variant(QStringLiteral("BOX"))));
                                         picker.Choose();
                                     }}};
        dm.ChangeLineUnit();
        // Proves that the picker really opened. Without this the cancelled case would also pass if
        // no dialog had appeared at all.
        EXPECT_TRUE(steps.Finished());
        // A chosen unit can leave the line in edit state, which is posted before the values are
        // compared; a line already in browse state has nothing to post.
        if (dm.cdsItem.State() != platform::dsBrowse)
            dm.cdsItem.Post();
    };
    const struct {
        const char* name;
        const char* waitQty;
        bool choose;
        const char* after; // UMCode|WaitQty
    } cases[] = {
        {"converted", "3", true, "BOX|0.75"},
        {"zero stays", "0", true, "BOX|0"},
        {"cancelled", "3", false, "PC|3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPurLoanNoteDM dm;
        dm.NewDocument();
        purtest::ChooseSupplier(dm);
        // The return is used because its line arrives with a WaitQty (3); an invoice line would
        // arrive without one.
        ASSERT_TRUE(purtest::TakeOver(dm, Return, false));
        dm.cdsItem.SetRecNo(1);
        PartLineRules::EnsureEdit(dm.cdsItem);
        // Overwrites the WaitQty of the take-over, so that one source line serves the zero case as
        // well.
        dm.cdsItem.FieldByName(QStringLiteral("WaitQty")).SetAsString(QLatin1String(c.waitQty));
        dm.cdsItem.Post();
        change(dm, c.choose);
        EXPECT_EQ(Lines(dm, {"UMCode", "WaitQty"}).toStdString(), c.after);
    }
}

// The form: the refunded amount is writable only with a refund account; a
// negative amount is refused; the refund checks run after the header's
// fields; approved with 30 of 100 refunded the note keeps 70 open as the
// supplier's open item and the invoice line's returnable quantity is
// lowered; "退票重开" hides the stock boxes; the boxes follow the states.
TEST_P(PurLoanNote, FormChecksTheRefundApprovesAndShowsItsStates)
{
    // Must happen before the take-over, which copies the price: 4 returnable pieces at 25 make the
    // total of 100 on which all refund amounts below are based.
    Execute(QStringLiteral("UPDATE T0330320 SET Price = 25 WHERE DocEntry = 50"));
    // The purchase option has to be on before the form is created, since the re-issue box is
    // offered only with it.
    ClientDataSet& options = *QXDllExport::InitPurValueData;
    options.Edit();
    options.FieldByName(QStringLiteral("PreInvoice")).SetAsBoolean(true);
    options.Post();
    auto form = purtest::NewForm<TPurLoanNoteCForm>();
    TPurLoanNoteDM& dm = form->DM();
    purtest::ChooseSupplier(dm);
    ASSERT_TRUE(purtest::TakeOver(dm, Invoice, false));
    formtest::ShowAndRender(*form, QStringLiteral("pur_loannote_form.png"));
    // Fills the header fields that CanSave asks for before it looks at the refund. With one of
    // them empty, its warning would come first and hide the refund warnings tested below.
    for (const auto& [f, v] : {std::pair{"POCode", Variant(QStringLiteral("P1"))}, std::pair{"BuyerID", Variant(1)},
                               std::pair{"DueDate", Variant(QStringLiteral("2026-03-30"))},
                               std::pair{"TaxDate", Variant(QStringLiteral("2026-03-01"))},
                               std::pair{"PayTermText", Variant(QStringLiteral("30天"))},
                               std::pair{"TrnspCode", Variant(QStringLiteral("T1"))},
                               std::pair{"DocType", Variant(QStringLiteral("01"))}, std::pair{"ShipToID", Variant(2)},
                               std::pair{"ShipTo", Variant(QStringLiteral("天津市南京路2号"))}, std::pair{"PayToID", Variant(1)},
                               std::pair{"PayTo", Variant(QStringLiteral("天津市河西路1号"))}})
        SetHeader(dm, f, v);
    // 4 × 25. Stops the test here if the total is off, as the limit of 100.01 and the balance of
    // 70 would then mean nothing.
    ASSERT_EQ(billtest::FieldText(dm.cdsEntry, "DocTotalFC"), QStringLiteral("100"));
    // The re-issue box hides the stock boxes.
    ASSERT_TRUE(form->ckPreInvoice->isVisibleTo(form.get()));
    form->ckPreInvoice->setChecked(true);
    // isHidden asks for the box's own state, so the answer does not depend on whether the page or
    // window around it is showing.
    EXPECT_TRUE(form->ckImmStocks->isHidden());
    EXPECT_TRUE(form->ckWHOpening->isHidden());
    form->ckPreInvoice->setChecked(false);
    EXPECT_FALSE(form->ckImmStocks->isHidden());
    EXPECT_FALSE(form->ckWHOpening->isHidden());
    // The amount's read-only state is brought up to date by UpdateState, so it is called before
    // each look at the editor.
    form->UpdateState();
    EXPECT_TRUE(form->edDocPaymentFC->EffectiveReadOnly());
    QString error;
    PartLineRules::EnsureEdit(dm.cdsEntry);
    ASSERT_TRUE(dm.PayAccountEntered(QStringLiteral("1001"), error)) << error.toStdString();
    dm.cdsEntry.Post();
    form->UpdateState();
    EXPECT_FALSE(form->edDocPaymentFC->EffectiveReadOnly());
    PartLineRules::EnsureEdit(dm.cdsEntry);
    // SetText takes the value the way typed text arrives, and the negative amount is already
    // refused there, before any save check runs.
    EXPECT_THROW(dm.cdsEntry.FieldByName(QStringLiteral("DocPaymentFC")).SetText(QStringLiteral("-5")), platform::Error);
    dm.cdsEntry.Post();

    // Tries to save and gives the first warning shown; an empty text means that no check objected.
    const auto firstWarning = [&form] { return purtest::FirstSaveWarning(*form); };
    // One case for each refund check, then a valid refund. 100.01 is the smallest step above the
    // total of 100. The valid case must stay last, because the approval below continues with its
    // 30.
    const struct {
        const char* account;
        const char* paid;
        const char* warning;
    } refunds[] = {
        {"", "10", "warning:需要输入现收帐户。"},
        {"1001", "0", "warning:需要输入已缴付金额。"},
        {"1001", "100.01", "warning:输入已缴付金额不可以大于应付总计。"},
        {"1001", "30", ""},
    };
    for (const auto& r : refunds) {
        SCOPED_TRACE(r.warning);
        PartLineRules::EnsureEdit(dm.cdsEntry);
        // An empty code takes the account away again, which the first case needs because 1001 was
        // entered further up.
        ASSERT_TRUE(dm.PayAccountEntered(QLatin1String(r.account), error)) << error.toStdString();
        dm.cdsEntry.FieldByName(QStringLiteral("DocPaymentFC")).SetText(QLatin1String(r.paid));
        dm.cdsEntry.Post();
        EXPECT_EQ(firstWarning(), QString::fromUtf8(r.warning));
    }
    // The last refund case passed the checks and stored the note, so it now has the number that
    // the queries below are filled with.
    ASSERT_GT(dm.CurrentEntry(), 0);
    const int entry = dm.CurrentEntry();
    billtest::Warnings w;
    // Approves through the form and answers its questions with yes. The warnings are collected so
    // that a failed approval can print them with the status check.
    purtest::AuditAnsweringYes(*form, w);
    // Reads the tables and not the form's dataset, so the values checked are those the server
    // kept.
    const auto stored = [this, entry](const char* sql) { return BillEntry::Stored(QString::fromUtf8(sql).arg(entry)); };
    ASSERT_EQ(stored("SELECT DocStatus FROM T0330700 WHERE DocEntry = %1").ToString(), QStringLiteral("AC"))
        << w.texts.join(u'|').toStdString();
    // Set by cdsEntryBeforeApplyUpdates, which leaves the mark at "-" for a save that does not
    // approve.
    EXPECT_EQ(dm.StockMark, QStringLiteral("D"));
    EXPECT_EQ(stored("SELECT DocPayment FROM T0330700 WHERE DocEntry = %1").ToDouble(), 30.0);
    EXPECT_EQ(stored("SELECT AcctPayment FROM T0330700 WHERE DocEntry = %1").ToDouble(), 30.0);
    EXPECT_EQ(stored("SELECT DocBalance FROM T0330700 WHERE DocEntry = %1").ToDouble(), 70.0);
    EXPECT_EQ(stored("SELECT DocInvoice FROM T0330700 WHERE DocEntry = %1").ToDouble(), 0.0);
    // Compared with the stored net total and not with a number, since the approving save copies
    // the one into the other.
    EXPECT_EQ(stored("SELECT OpenDlvBalance FROM T0330700 WHERE DocEntry = %1").ToDouble(),
              stored("SELECT NetTotalFC FROM T0330700 WHERE DocEntry = %1").ToDouble());
    // The open item carries what is left after the refund: 100 - 30 = 70.
    EXPECT_EQ(stored("SELECT DocBalance FROM T0228200 WHERE ObjType = 3307 AND BaseEntry = %1 AND Direction = -1").ToDouble(),
              70.0);
    // The note credited all 4 returnable pieces, so 4 - 4 = 0 remain on the invoice line.
    EXPECT_EQ(BillEntry::Stored(QStringLiteral("SELECT OReturnQty FROM T0330320 WHERE DocEntry = 50")).ToDouble(), 0.0);
    // An approved note is no longer in full edit mode, so no more lines can be taken over.
    EXPECT_FALSE(form->btnWaitDoc->isEnabled());


    // Balances are measured against a total of 100. At 100 nothing is refunded and the box is
    // unchecked, yet its caption is the "finished" one, because the partial caption belongs only
    // to a balance between the two ends such as 40. At 0 the refund is complete.
    const struct {
        const char* state;
        const char* balance;
        bool returned;
        const char* returnText;
        bool refunded;
        const char* refundText;
    } states[] = {
        {"N", "100", false, "完成退货", false, "完成退款结算"},
        {"Y", "40", true, "已部分退货", true, "部分退款结算"},
        {"C", "0", true, "完成退货", true, "完成退款结算"},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.state);
        // The states are only posted to the client dataset and no save follows, so the stored note
        // is not touched.
        PartLineRules::EnsureEdit(dm.cdsEntry);
        dm.cdsEntry.FieldByName(QStringLiteral("UpdOpening")).SetAsString(QLatin1String(s.state));
        dm.cdsEntry.FieldByName(QStringLiteral("DocTotal")).SetAsString(QStringLiteral("100"));
        dm.cdsEntry.FieldByName(QStringLiteral("DocBalance")).SetAsString(QLatin1String(s.balance));
        dm.cdsEntry.Post();
        form->UpdateState();
        EXPECT_EQ(form->ckDlvState->isChecked(), s.returned);
        EXPECT_EQ(form->ckDlvState->text(), QString::fromUtf8(s.returnText));
        EXPECT_EQ(form->ckUpdInvntry->isChecked(), s.refunded);
        EXPECT_EQ(form->ckUpdInvntry->text(), QString::fromUtf8(s.refundText));
    }
}

// Runs each test above once for every backend the test library lists.
INSTANTIATE_TEST_SUITE_P(Backends, PurLoanNote, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             // Puts the backend's name into the test name, so a failure shows
                             // which database it belongs to.
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
