// The purchase invoice (3303) on a logged-in shell of the in-process server,
// both backends: the defaults of a new invoice; the payable values of the
// approving save; the take-over appending to the lines, stock-receipt lines
// offered by PreInvoice alone, ToCustomer kept from an order only; the
// form's payment checks, follow-up and settlement boxes; the manager
// picked among the office's buyers; the supplier payables list.

#include "documents/tests/EntryFormSteps.h"
#include "documents/tests/PostingStandIn.h"
#include "documents/tests/PurchaseTakeOver.h"
#include "documents/tests/TestPurchase.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/buybilling/PayableListForm.h"
#include "modules/buybilling/PurInvoiceCForm.h"
#include "modules/buybilling/PurInvoiceDM.h"
#include "modules/buybilling/PurInvoicePickers.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

using platform::ClientDataSet;
using platform::Variant;

// Tests the purchase invoice's data module, entry form and payables list against a seeded
// database, once per backend. The fixture stores a receipt, an order and a stock receipt of
// supplier 5, and the tests take lines over from them. Rules of the data module are tested on a
// bare TPurInvoiceDM; checks, boxes and editors go through a form and its DM(). Changes made by
// the server are read back from the tables. The enumerators here are passed as plain numbers to
// purtest::TakeOver, so their values have to match the kinds it expects.
enum Kind { Receipt = 0, Order = 1, LoanNote = 2, StockReceipt = 3 };

// Each test gets its own seeding from SetUp, so a test may change the stored sources, as the copy
// test does with receipt 30, without touching the others. The static helpers only spare the tests
// the purtest prefix and the form's type.
class PurInvoice : public purtest::TakeOverFixture {
protected:
    void SetUp() override
    {
        // Nothing is seeded when the member's set-up reports failure.
        if (!SetUpMember(3303, QStringLiteral("采购账单")))
            return;
        // Supplier 5's receipt 30 (open for invoicing) and order 40 with a
        // line shipped directly to a customer, of site 01.
        Execute(QStringLiteral(
            "INSERT INTO T0330200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SupplierID, SuppCode, DocSuppName, "
            "FTCode, UpdOpening, DocCur) VALUES (30, 3302, 'PD30', '2026-03-01', 'AC', '正文', 5, 'S01', '华北钢材', '01', 'N', 'RMB')"));
        // Qty 10 and OpenQty 4 differ on purpose: a take-over bills the open 4 (4 × 8 = 32), a
        // copy the full 10. Account 11 is looked for later as the line's base debit account.
        Execute(QStringLiteral(
            "INSERT INTO T0330220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, Price, FixPrice, "
            "ItTotalFC, FTCode, WHCode, ItCur, ExchRate, DebitAcctID, CreditAcctID) VALUES "
            "(30, 1, 1, 1, 'M001', '钢板', 'PC', '个', 10, 4, 8, 8, 80, '01', 'W1', 'RMB', 1, 11, 12)"));
        // ToCustomer is set on the header here and again on the line below.
        Execute(QStringLiteral(
            "INSERT INTO T0330100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SupplierID, SuppCode, DocSuppName, "
            "FTCode, UpdOpening, ToCustomer, DocCur) VALUES "
            "(40, 3301, 'PO40', '2026-03-02', 'AC', '正文', 5, 'S01', '华北钢材', '01', 'N', 1, 'RMB')"));
        // Nothing of this line has been invoiced yet: Qty and OpenQty are both 5, which gives 5 ×
        // 5 = 25.
        Execute(QStringLiteral(
            "INSERT INTO T0330120 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, Price, FixPrice, "
            "ItTotalFC, ItStatus, FTCode, WHCode, ItCur, ExchRate, ToCustomer) VALUES "
            "(40, 1, 1, 2, 'M002', '钢管', 'PC', '个', 5, 5, 5, 5, 25, 'N', '01', 'W1', 'RMB', 1, 1)"));
        // Stock receipt 70: line 1 open, line 2 taken by nothing but with
        // OpenQty 0, line 3 received for a pre-paid invoice.
        Execute(QStringLiteral(
            "INSERT INTO T0351200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SupplierID, SuppCode, FTCode, "
            "UpdOpening) VALUES (70, 3512, 'WI70', '2026-03-06', 'AC', '正文', 5, 'S01', '01', 'N')"));
        // These lines carry neither price nor accounts, so the invoice lines made from them show a
        // blank amount and a blank base account.
        Execute(QStringLiteral(
            "INSERT INTO T0351220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, FTCode, "
            "WHCode, PreInvoice) VALUES (70, 1, 1, 3, 'M003', '角钢', 'PC', '个', 9, 9, '01', 'W1', 0), "
            "(70, 2, 2, 2, 'M002', '钢管', 'PC', '个', 2, 0, '01', 'W1', 0), "
            "(70, 3, 3, 1, 'M001', '钢板', 'PC', '个', 3, 3, '01', 'W1', 1)"));
    }
    static std::unique_ptr<TPurInvoiceCForm> NewForm() { return purtest::NewForm<TPurInvoiceCForm>(); }
    static void Supplier(TPurInvoiceDM& dm) { purtest::ChooseSupplier(dm); }
    static bool TakeOver(TPurInvoiceDM& dm, int kind, bool copyMode, bool selectLines = true)
    {
        return purtest::TakeOver(dm, kind, copyMode, selectLines);
    }
};

// Runs on the data module alone: the defaults come from EntryAfterInsert and need no form.
TEST_P(PurInvoice, NewInvoiceDefaults)
{
    TPurInvoiceDM dm;
    dm.NewDocument();
    const ClientDataSet& e = dm.cdsEntry;
    QStringList got;
    for (const char* f : {"ExportTax", "Cashbill", "PreInvoice", "ReturnOpening", "WHOpening", "UpdOpening", "IntoOpening",
                          "OpenDlvBalance", "AcctPayment", "DocLoanNote", "DocAdvance", "LoanNoteSum"})
        got << billtest::FieldText(e, f);
    // False, the text "0" and the number 0 all read as "0" here, while a field left null would
    // read as blank and break the row.
    EXPECT_EQ(got.join(u' ').toStdString(), "0 0 0 0 0 0 0 0 0 0 0 0");
    // EntryAfterInsert copies DueDate into FixDate as its last step.
    EXPECT_EQ(billtest::FieldText(e, "FixDate"), billtest::FieldText(e, "DueDate"));
}

// The approving save fixes the payable values; a save that does not
// approve leaves them.
TEST_P(PurInvoice, ApprovingSaveFixesThePayable)
{
    // With a total of 1000, "AC" and 300 paid leave a balance of 700 and book 300; a null payment
    // becomes 0 and leaves 1000. "CG" returns before the payable is fixed: the balance stays
    // blank, AcctPayment keeps its default 0 and both 5s survive.
    const struct {
        const char* status;
        Variant payment;
        const char* expected;   // DocPayment DocBalance AcctPayment DocLoanNote DocAdvance
    } cases[] = {
        {"AC", Variant(300), "300|700|300|0|0"},
        {"AC", Variant(), "0|1000|0|0|0"},
        {"CG", Variant(300), "300||0|5|5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // A new module for each case, so that no payable fixed by one row is carried into the
        // next.
        TPurInvoiceDM dm;
        dm.NewDocument();
        ClientDataSet& e = dm.cdsEntry;
        PartLineRules::EnsureEdit(e);
        // DocLoanNote and DocAdvance start at 5 so that their reset to 0 can be seen. DueDate is
        // set after the insert has made its copy, so FixDate has to be set again by the save.
        for (const auto& [f, v] : {std::pair{"DocTotal", Variant(1000)}, std::pair{"DocTotalFC", Variant(1000)},
                                   std::pair{"DocPayment", c.payment}, std::pair{"DocPaymentFC", c.payment},
                                   std::pair{"DocLoanNote", Variant(5)}, std::pair{"DocAdvance", Variant(5)},
                                   std::pair{"DueDate", Variant(QStringLiteral("2026-04-30"))},
                                   std::pair{"DocStatus", Variant(QLatin1String(c.status))}})
            e.FieldByName(QLatin1String(f)).SetValue(v);
        // Called directly, without sending a save, so the header is read just as this step leaves
        // it, before any server hook could set the values again.
        dm.cdsEntryBeforeApplyUpdates();
        QStringList got;
        for (const char* f : {"DocPayment", "DocBalance", "AcctPayment", "DocLoanNote", "DocAdvance"})
            got << billtest::FieldText(e, f);
        EXPECT_EQ(got.join(u'|').toStdString(), c.expected);
        // Only the approving save sets FixDate, so the "CG" row is left out of this comparison.
        if (QLatin1String(c.status) == QLatin1String("AC")) {
            EXPECT_EQ(billtest::FieldText(e, "FixDate"), billtest::FieldText(e, "DueDate"));
        }
    }
}

// The approving save of an invoice whose goods go into stock (ImmStocks,
// not a pre-invoice) writes batch and serial receipt records ("A"), only
// for the lines it books in: not those taken from a receipt or a stock
// receipt, nor those shipped to a customer.
TEST_P(PurInvoice, BatchRecordsOfTheLinesTheApprovalBooksIn)
{
    // One module serves all cases. Each row sets all three inputs again, which also proves that
    // ImmediateStock goes back to false after a case that had set it.
    TPurInvoiceDM dm;
    dm.NewDocument();
    ClientDataSet& e = dm.cdsEntry;
    const struct {
        const char* status;
        bool immStocks, preInvoice, moves;
    } cases[] = {{"AC", true, false, true}, {"AC", false, false, false}, {"AC", true, true, false}, {"CG", true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.status) + (c.immStocks ? " ImmStocks" : "") + (c.preInvoice ? " PreInvoice" : ""));
        PartLineRules::EnsureEdit(e);
        e.FieldByName(QStringLiteral("DocStatus")).SetAsString(QLatin1String(c.status));
        e.FieldByName(QStringLiteral("ImmStocks")).SetAsBoolean(c.immStocks);
        e.FieldByName(QStringLiteral("PreInvoice")).SetAsBoolean(c.preInvoice);
        // Both members are set before the early return for a save that doesn't approve, so the
        // "CG" row ends with "+" as well, though ImmStocks is on.
        dm.cdsEntryBeforeApplyUpdates();
        EXPECT_EQ(dm.ImmediateStock, c.moves);
        EXPECT_EQ(dm.StockMark, c.moves ? QStringLiteral("A") : QStringLiteral("+"));
    }
    ClientDataSet& line = dm.cdsItem;
    // A null BaseType counts as 0, a line typed by hand, and moves stock. An order line (3301)
    // moves it unless it is shipped to a customer; 3302 and 3512 never do, because those goods are
    // in stock already.
    const struct {
        Variant baseType;
        bool toCustomer, moves;
    } lines[] = {{Variant(), false, true},      {Variant(3301), false, true}, {Variant(3301), true, false},
                 {Variant(3302), false, false}, {Variant(3512), false, false}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.baseType.ToString().toStdString() + (l.toCustomer ? " ToCustomer" : ""));
        PartLineRules::EnsureEdit(line);
        line.FieldByName(QStringLiteral("BaseType")).SetValue(l.baseType);
        line.FieldByName(QStringLiteral("ToCustomer")).SetAsBoolean(l.toCustomer);
        // LineMovesStock reads the current line of cdsItem, so the edit need not be posted first.
        EXPECT_EQ(dm.LineMovesStock(), l.moves);
    }
}

// A take-over appends: the receipt's open line with its accounts as base
// accounts, then the order's line shipped to a customer (ToCustomer kept, no
// accounts); stock-receipt lines by PreInvoice = 0 alone (the line with
// OpenQty 0 too, not the pre-invoice one); an item typed by hand never is
// shipped to a customer.
TEST_P(PurInvoice, TakeOverAppendsPerKind)
{
    TPurInvoiceDM dm;
    dm.NewDocument();
    Supplier(dm);
    // The order of these three calls is the order of the lines expected below, since each
    // take-over appends.
    ASSERT_TRUE(TakeOver(dm, Receipt, false));
    ASSERT_TRUE(TakeOver(dm, Order, false));
    ASSERT_TRUE(TakeOver(dm, StockReceipt, false));
    EXPECT_EQ(Lines(dm, {"PartCode", "Qty", "WaitQty", "BaseType", "BaseEntry", "ToCustomer", "BaseDebitAcctID", "ItTotalFC"})
                  .toStdString(),
              "M001|4|4|3302|30|0|11|32;M002|5|5|3301|40|1||25;M003|9|9|3512|70|0||;M002||0|3512|70|0||");
    // After three take-overs the remark names the last source only.
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "Remark"), QStringLiteral("基于 采购入仓 WI70, "));
    // The part is chosen on the last line, one that came from the stock receipt; ToCustomer has to
    // read 0 afterwards, the value ItemChanged writes.
    dm.cdsItem.Last();
    dm.ItemChosen(2);
    EXPECT_EQ(billtest::FieldText(dm.cdsItem, "ToCustomer"), QStringLiteral("0"));
}

// The copy takes the source's full quantity without references, after the
// lines there are.
TEST_P(PurInvoice, CopyAppendsFullQuantities)
{
    // Copy mode offers documents whose follow-up is complete, so receipt 30 has to be set to 'C'
    // before it can be copied.
    Execute(QStringLiteral("UPDATE T0330200 SET UpdOpening = 'C' WHERE DocEntry = 30"));
    TPurInvoiceDM dm;
    dm.NewDocument();
    Supplier(dm);
    // Puts a line with a reference in first, so that the copy has something to append to.
    ASSERT_TRUE(TakeOver(dm, Order, false));
    ASSERT_TRUE(TakeOver(dm, Receipt, true));
    // The copied line has Qty and OpenQty 10, the receipt's full quantity and not its open 4, and
    // a blank WaitQty and BaseType: it keeps no link to the receipt. The order's line before it is
    // unchanged.
    EXPECT_EQ(Lines(dm, {"PartCode", "Qty", "OpenQty", "WaitQty", "BaseType"}).toStdString(), "M002|5|5|5|3301;M001|10|10||");
    // The copy leaves the remark of the earlier take-over as it was.
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "Remark"), QStringLiteral("基于 采购订单 PO40, "));
}

// The form: the payment checks after the frame's header fields, in order;
// an equal payment passes and the invoice is saved; the follow-up and
// settlement boxes per state. The picture is kept in $TALLY_RENDER_DIR.
TEST_P(PurInvoice, FormChecksThePaymentAndShowsTheFollowUp)
{
    // The account must exist before the form's payment steps: PayAccountEntered refuses a code it
    // can't find, as the "9999" step further down shows.
    Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, IsNode, IsCash, IsBank) VALUES "
                           "(101, '1001', '现金', '库存现金', 1, 1, 0)"));
    auto form = NewForm();
    TPurInvoiceDM& dm = form->DM();
    Supplier(dm);
    ASSERT_TRUE(TakeOver(dm, Receipt, false));
    formtest::ShowAndRender(*form, QStringLiteral("pur_invoice_form.png"));
    // The pages are brought to the front one by one for their pictures; the general page is
    // restored before the checks start.
    form->pcPage->setCurrentWidget(form->tsLogistics);
    formtest::ShowAndRender(*form, QStringLiteral("pur_invoice_logistics.png"));
    form->pcPage->setCurrentWidget(form->tsFinance);
    formtest::ShowAndRender(*form, QStringLiteral("pur_invoice_finance.png"));
    form->pcPage->setCurrentWidget(form->tsGeneral);
    // Fills the header fields the frame requires. With one of them empty, its warning could come
    // first and hide the payment warning under test.
    for (const auto& [f, v] : {std::pair{"POCode", Variant(QStringLiteral("P1"))}, std::pair{"BuyerID", Variant(1)},
                               std::pair{"DueDate", Variant(QStringLiteral("2026-03-30"))},
                               std::pair{"TaxDate", Variant(QStringLiteral("2026-03-01"))},
                               std::pair{"PayTermText", Variant(QStringLiteral("30天"))},
                               std::pair{"TrnspCode", Variant(QStringLiteral("T1"))}, std::pair{"DocType", Variant(QStringLiteral("01"))}})
        SetHeader(dm, f, v);
    // Returns the first warning a save brings up, or an empty string when the save goes through.
    const auto firstWarning = [&form] { return purtest::FirstSaveWarning(*form); };
    const QString total = billtest::FieldText(dm.cdsEntry, "DocTotalFC");
    // 4 open pieces at 8. The amounts in the table below are chosen around this 32, so the test
    // stops here if the total differs.
    ASSERT_EQ(total, QStringLiteral("32"));
    // An amount without an account, an account without an amount, one cent too much, then exactly
    // the total. The accepted row has to be last, because it really saves the invoice.
    const struct {
        const char* account;
        Variant paid;
        const char* warning;
    } payments[] = {
        {"", Variant(10), "warning:需要输入现付帐户。"},
        {"1001", Variant(0), "warning:需要输入已缴付金额。"},
        {"1001", Variant(QStringLiteral("32.01")), "warning:输入已缴付金额不可以大于应付总计。"},
        {"1001", Variant(32), ""},
    };
    // Each turn enters both account and amount, so no row relies on what the row before left in
    // the header.
    for (const auto& p : payments) {
        SCOPED_TRACE(p.warning);
        PartLineRules::EnsureEdit(dm.cdsEntry);
        QString error;
        // An empty code is accepted too: the first row uses it to have no account.
        ASSERT_TRUE(dm.PayAccountEntered(QLatin1String(p.account), error)) << error.toStdString();
        dm.cdsEntry.FieldByName(QStringLiteral("DocPaymentFC")).SetText(p.paid.ToString());
        dm.cdsEntry.Post();
        EXPECT_EQ(firstWarning(), QString::fromUtf8(p.warning));
    }
    // A positive entry number shows that the last row stored the document.
    ASSERT_GT(dm.CurrentEntry(), 0);
    // The header's AcctName receives the account's FullName, not its short AcctName '现金'.
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "AcctName"), QStringLiteral("库存现金"));
    // Approved with 12 of 32 paid: the stored payable, the open item the
    // payments settle, the receipt line invoiced.
    PartLineRules::EnsureEdit(dm.cdsEntry);
    // 12 of 32 leaves 20 open, the figure looked for below in both the invoice and its open item.
    dm.cdsEntry.FieldByName(QStringLiteral("DocPaymentFC")).SetText(QStringLiteral("12"));
    dm.cdsEntry.Post();
    ASSERT_EQ(firstWarning(), QString());
    // Taken before the approval, as the queries below find the stored rows by this number.
    const int entry = dm.CurrentEntry();
    {
        billtest::Warnings w;
        purtest::AuditAnsweringYes(*form, w);
        // Reads from the database, not from the form's dataset, so the values compared are those
        // the server stored.
        const auto stored = [this, entry](const char* sql) {
            return BillEntry::Stored(QString::fromUtf8(sql).arg(entry)).ToString();
        };
        EXPECT_EQ(stored("SELECT DocStatus FROM T0330300 WHERE DocEntry = %1"), QStringLiteral("AC")) << w.texts.join(u'|').toStdString();
        // 32 − 12 = 20; AcctPayment on the next line is the 12 paid.
        EXPECT_EQ(BillEntry::Stored(QStringLiteral("SELECT DocBalance FROM T0330300 WHERE DocEntry = %1").arg(entry)).ToDouble(), 20.0);
        EXPECT_EQ(BillEntry::Stored(QStringLiteral("SELECT AcctPayment FROM T0330300 WHERE DocEntry = %1").arg(entry)).ToDouble(), 12.0);
        EXPECT_EQ(stored("SELECT COUNT(*) FROM T0330300 WHERE DocEntry = %1 AND FixDate = DueDate"), QStringLiteral("1"));
        // The open item is a row of its own, found by the invoice's type and number, and has to
        // show the same 20 as the header.
        EXPECT_EQ(BillEntry::Stored(QStringLiteral("SELECT DocBalance FROM T0228200 WHERE ObjType = 3303 AND BaseEntry = %1 AND "
                                                   "DocStatus = 'AC' AND SupplierID = 5")
                                        .arg(entry))
                      .ToDouble(),
                  20.0);
        // The receipt line had 4 open and the invoice billed 4, so nothing is left to invoice.
        EXPECT_EQ(BillEntry::Stored(QStringLiteral("SELECT OpenQty FROM T0330220 WHERE DocEntry = 30 AND DocIt = 1")).ToDouble(), 0.0);
    }
    // The approved invoice is out of full edit mode, which switches the take-over off.
    EXPECT_FALSE(form->btnPending->isEnabled());
    QString error;
    // An unknown code returns false and puts the reason in error; no message box is involved.
    EXPECT_FALSE(dm.PayAccountEntered(QStringLiteral("9999"), error));
    EXPECT_EQ(error, QStringLiteral("输入会计科目不存在"));

    // The total is 32 in each row. A balance of 32 leaves the settlement box unchecked, 20 checks
    // it as partly settled, 0 as settled in full. The receiving box is checked by "Y" and "C", and
    // only "Y" changes its caption to the partial one.
    const struct {
        const char* state;
        const char* balance;
        bool checked;
        const char* received;
        const char* settled;
    } progress[] = {
        {"0", "32", false, "完成收货", "完成付款结算"},
        {"N", "20", false, "完成收货", "部分付款结算"},
        {"Y", "0", true, "已部分收货", "完成付款结算"},
        {"C", "32", true, "完成收货", "完成付款结算"},
    };
    for (const auto& p : progress) {
        SCOPED_TRACE(p.state);
        PartLineRules::EnsureEdit(dm.cdsEntry);
        dm.cdsEntry.FieldByName(QStringLiteral("UpdOpening")).SetAsString(QLatin1String(p.state));
        dm.cdsEntry.FieldByName(QStringLiteral("DocBalance")).SetValue(Variant(QLatin1String(p.balance)));
        dm.cdsEntry.FieldByName(QStringLiteral("DocTotal")).SetValue(Variant(32));
        dm.cdsEntry.Post();
        // The fields are written straight into the dataset, so the form is told to bring its boxes
        // up to date before they are read.
        form->UpdateState();
        EXPECT_EQ(form->ckDlvState->isChecked(), p.checked);
        EXPECT_EQ(form->ckDlvState->text(), QString::fromUtf8(p.received));
        // Checked exactly when the balance differs from the total of 32.
        EXPECT_EQ(form->ckUpdInvntry->isChecked(), QLatin1String(p.balance) != QLatin1String("32"));
        EXPECT_EQ(form->ckUpdInvntry->text(), QString::fromUtf8(p.settled));
    }
}

// The manager 主管 sits in the middle panel and offers the purchase
// office's buyers only; another office clears it, the buyer stays.
TEST_P(PurInvoice, TheManagerIsPickedAmongTheOfficesBuyers)
{
    // Office P1 gets two buyers and P2 one, so the offered list shows both the right people and
    // the absence of the others.
    Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (61, 'E61', '张一'), (62, 'E62', '张二'), "
                           "(63, 'E63', '张三')"));
    Execute(QStringLiteral("INSERT INTO T0103020 (POCode, POName) VALUES ('P1', '一部'), ('P2', '二部')"));
    Execute(QStringLiteral("INSERT INTO T0103021 (BuyerID, POCode) VALUES (61, 'P1'), (62, 'P1'), (63, 'P2')"));
    auto form = NewForm();
    TPurInvoiceDM& dm = form->DM();
    // The editor exists because ShowsDirector returns true. ASSERT ends the test here, since the
    // pointer is used right below.
    ASSERT_NE(form->edDirector, nullptr);
    {
        // Finds the editor's row in the grid and takes the label from column 0 of that row, so the
        // test holds wherever the row stands in the panel.
        auto* grid = qobject_cast<QGridLayout*>(form->plHeaderMid->layout());
        ASSERT_NE(grid, nullptr);
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(form->edDirector), &row, &column, &rows, &columns);
        auto* caption = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget());
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), QStringLiteral("主管"));
    }
    // Walks the editor's own list, which moves that list's cursor but leaves the header alone.
    const auto offered = [&form] {
        QStringList names;
        platform::ClientDataSet& list = *form->edDirector->ListDataSet();
        for (list.First(); !list.Eof(); list.Next())
            names << list.FieldByName(QStringLiteral("BuyerName")).AsString();
        return names.join(u',');
    };
    // Choosing the office also sets BuyerID to its first buyer, 61, which is compared after the
    // manager is set.
    dm.PurchaseOfficeChanged(QStringLiteral("P1"));
    EXPECT_EQ(offered(), QStringLiteral("张一,张二"));
    SetHeader(dm, "DirectorID", Variant(62));
    EXPECT_EQ(form->edDirector->DisplayText(), QStringLiteral("张二"));
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "BuyerID"), QStringLiteral("61"));   // the buyer stays the first
    // Another office: its buyers only, the manager gone.
    dm.PurchaseOfficeChanged(QStringLiteral("P2"));
    // Buyer 63 alone belongs to P2. Manager 62 does not, so DirectorID has to be null and not keep
    // a person the list no longer offers.
    EXPECT_EQ(offered(), QStringLiteral("张三"));
    EXPECT_TRUE(dm.cdsEntry.FieldByName(QStringLiteral("DirectorID")).IsNull());
}

// A negative total without account or payment is refused by the third
// check (the total below the payment of 0).
TEST_P(PurInvoice, NegativeTotalIsRefused)
{
    auto form = NewForm();
    TPurInvoiceDM& dm = form->DM();
    Supplier(dm);
    ASSERT_TRUE(TakeOver(dm, Receipt, false));
    // DocTotalFC is set last and replaces the 32 that came with the take-over.
    for (const auto& [f, v] : {std::pair{"POCode", Variant(QStringLiteral("P1"))}, std::pair{"BuyerID", Variant(1)},
                               std::pair{"DueDate", Variant(QStringLiteral("2026-03-30"))},
                               std::pair{"TaxDate", Variant(QStringLiteral("2026-03-01"))},
                               std::pair{"PayTermText", Variant(QStringLiteral("30天"))},
                               std::pair{"TrnspCode", Variant(QStringLiteral("T1"))}, std::pair{"DocType", Variant(QStringLiteral("01"))},
                               std::pair{"DocTotalFC", Variant(-5)}})
        SetHeader(dm, f, v);
    billtest::Warnings w;
    w.Answer({1, 1, 1});
    // With neither account nor amount the first two payment checks have nothing to refuse; the
    // third compares 0 paid with −5 and finds it above the total.
    EXPECT_FALSE(form->CanSave());
    // value(0) gives an empty string when there was no warning, so the comparison fails cleanly
    // instead of reading past the list.
    EXPECT_EQ(w.texts.value(0), QStringLiteral("warning:输入已缴付金额不可以大于应付总计。"));
}

// The payables list: only the supplier's approved items of invoices, in
// date order; each show rebuilds the supplier's condition.
TEST_P(PurInvoice, PayablesListShowsTheSuppliersApprovedInvoices)
{
    // Three rows drop out of supplier 5's list for one reason each: PI2 is not 'AC', LN3 is not a
    // 3303 item, PI5 belongs to supplier 6. PI4 is inserted after PI1 but dated a day earlier,
    // which makes the sorting visible.
    Execute(QStringLiteral(
        "INSERT INTO T0228200 (TrnsID, ObjType, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, DocDate, FixDate, DocCur, "
        "DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, SupplierID) VALUES "
        "(1, 3303, 3303, 1, 0, 'PI1', 'AC', '2026-03-02', '2026-04-02', 'RMB', 100, 100, 60, 60, 1, 5), "
        "(2, 3303, 3303, 2, 0, 'PI2', 'CA', '2026-03-01', '2026-04-01', 'RMB', 50, 50, 50, 50, 1, 5), "
        "(3, 3307, 3307, 3, 0, 'LN3', 'AC', '2026-03-01', '2026-04-01', 'RMB', 20, 20, 20, 20, -1, 5), "
        "(4, 3303, 3303, 4, 0, 'PI4', 'AC', '2026-03-01', '2026-04-01', 'RMB', 70, 70, 70, 70, 1, 5), "
        "(5, 3303, 3303, 5, 0, 'PI5', 'AC', '2026-03-01', '2026-04-01', 'RMB', 90, 90, 90, 90, 1, 6)"));
    // ShowFor fills this pointer on the first call and gets the same dialog back on later ones;
    // the test owns it and deletes it at the end.
    TPayableListForm* dialog = nullptr;
    const auto shown = [&dialog](int supplier) {
        QStringList rows;
        // The list is modal, so ShowFor returns only once it is closed. The timer is queued
        // beforehand and fires inside the dialog's event loop, where it reads the rows and closes
        // the list. The pointer is captured by reference because it is still null before the first
        // show.
        QTimer::singleShot(0, [&] {
            for (dialog->cdsData->First(); !dialog->cdsData->Eof(); dialog->cdsData->Next())
                rows << dialog->cdsData->FieldByName(QStringLiteral("RefNum")).AsString() + u':' +
                            dialog->cdsData->FieldByName(QStringLiteral("DocBalanceFC")).AsString();
            dialog->reject();
        });
        // Supplier 5 gets the code S01, 6 gets S02 and 7 gets S03.
        TPayableListForm::ShowFor(dialog, supplier, QStringLiteral("S0%1").arg(supplier - 4), QStringLiteral("x"));
        return rows.join(u',');
    };
    // PI4 of 1 March comes before PI1 of 2 March, and PI1 shows its open 60, not its total of 100.
    EXPECT_EQ(shown(5), QStringLiteral("PI4:70,PI1:60"));
    EXPECT_EQ(shown(6), QStringLiteral("PI5:90"));
    // A supplier without items still opens the list, with no rows and no message.
    EXPECT_EQ(shown(7), QString());
    // The last show was for supplier 7, so the supplier is set back by hand for the picture.
    dialog->SupplierID = 5;
    formtest::ShowAndRender(*dialog, QStringLiteral("pur_payable_list.png"));
    billtest::Warnings w;
    // No timer is queued for this call: without a supplier, ShowFor has to give its message and
    // return by itself, without opening the modal list.
    TPayableListForm::ShowFor(dialog, 0, QString(), QString());
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:没有选择供应商。")});
    delete dialog;
}

// Read-only access (stored right 2): the take-over and line commands are
// off whatever the document.
TEST_P(PurInvoice, ReadOnlyRightsDisableTheCommands)
{
    Execute(QStringLiteral("UPDATE T0010021 SET RightValue = 2 WHERE ObjType = 3303"));
    // SetUp has logged in already under the old right, so a new login is needed for the changed
    // one to count.
    Relogin();
    purtest::ExpectEntryCommandsOff<TPurInvoiceCForm>();
}

// Without this instantiation the TEST_P bodies above would not run; it repeats each of them for
// every backend.
INSTANTIATE_TEST_SUITE_P(Backends, PurInvoice, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             // The text becomes part of the test's name, so it has to be unique
                             // per backend and made of letters, digits and underscores only.
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
