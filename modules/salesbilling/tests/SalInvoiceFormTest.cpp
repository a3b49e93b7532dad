// The sales invoice's pickers, take-over and entry form on a logged-in
// shell of the in-process server, on both backends: the open conditions of
// each source kind (orders with what purchase still brings in, stock
// issues not issued for a pre-invoice), take-overs appending to the lines
// entered before, production-reported quantities, the consignment expense,
// the required fields in their order, the state boxes and the pre-invoice
// box, and a whole invoice opened by its module code SPIC: taken over,
// saved, approved (the order written back, the balance fixed by the
// server), and left as it is by cancel and close.

#include "client/DocPosting.h"
#include "documents/tests/PostingStandIn.h"
#include "documents/sales/SelWoitForm.h"
#include "documents/tests/TestSales.h"
#include "modules/salesbilling/SalInvoiceCForm.h"
#include "modules/salesbilling/SalInvoiceDM.h"
#include "modules/salesbilling/SalInvoicePickers.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "platform/core/Errors.h"
#include "platform/ui/Editors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <gtest/gtest.h>

namespace {
using salestest::ChooseCustomer;

using platform::ClientDataSet;
using platform::Variant;

// Source kinds in the order of the picker's radio buttons.
enum Kind { Delivery = 0, Order = 1, LoanNote = 2, Blanket = 3, StockIssue = 4 };

class SalInvoiceForm : public salestest::PostingSalesFixture {
protected:
    void SetUp() override
    {
        PostingSalesFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Full rights on the invoice (the fixture gives the other sales
        // types theirs).
        auto& set = env->server.Set(QStringLiteral("demo"));
        set.Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ? AND ObjType = 8103"),
                    {Variant(tallytest::PluginFixture::UserGroup)});
        set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, 8103, '销售', 1)"),
                    {Variant(tallytest::PluginFixture::UserGroup)});
        // Customer 9's orders 80 and 81.
        Execute(QStringLiteral(
            "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, DocCustName, "
            "UpdOpening, DlvStatus, DocCur) VALUES "
            "(80, 8101, 'SO80', '2026-03-01', 'AC', '正文', 9, 'C01', '华东贸易', 'N', 'N', 'RMB'), "
            "(81, 8101, 'SO81', '2026-03-02', 'AC', '正文', 9, 'C01', '华东贸易', 'N', 'Y', 'RMB')"));
        // Order line 80/1 of 8 has 6 reported from production, of which 1
        // was delivered (5 still to bill as produced); 81/1 is
        // wholly delivered but 3 are still to come from purchase; the
        // lines of 80 have no purchase quantity at all (NULL).
        Execute(QStringLiteral(
            "INSERT INTO T0810120 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, OpenPurQty, "
            "FixPrice, Price, DiscPrcnt, ItTotal, ItTotalFC, TaxID, TaxPrcnt, ItStatus, FTCode, WHCode, MakeEnter, Factor1) VALUES "
            "(80, 1, 1, 2, 'A002', '螺母', 'PC', '个', 8, 8, NULL, 5, 5, 0, 40, 40, 1, 13, 'N', '01', 'W1', 6, 2), "
            "(80, 2, 2, 3, 'A003', '垫圈', 'PC', '个', 6, 6, NULL, 2, 2, 0, 12, 12, 1, 13, 'N', '01', 'W1', 0, 3), "
            "(81, 1, 1, 2, 'A002', '螺母', 'PC', '个', 4, 0, 3, 5, 5, 0, 20, 20, 1, 13, 'Y', '01', 'W1', NULL, NULL)"));
        // Stock issue 90 to customer 9: line 2 was issued for a pre-invoice.
        Execute(QStringLiteral(
            "INSERT INTO T0352200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, SourceName, "
            "UpdOpening) VALUES (90, 3522, 'WO90', '2026-03-04', 'AC', '正文', 9, 'C01', '华东贸易', 'N')"));
        Execute(QStringLiteral(
            "INSERT INTO T0352220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, Price, "
            "ItStatus, BaseType, FTCode, WHCode, PreInvoice) VALUES "
            "(90, 1, 1, 3, 'A003', '垫圈', 'PC', '个', 5, 5, 2, 'N', 3513, '01', 'W1', 0), "
            "(90, 2, 2, 2, 'A002', '螺母', 'PC', '个', 3, 3, 5, 'N', 3513, '01', 'W1', 1)"));
        Execute(QStringLiteral("UPDATE T0810120 SET DeliveryQty = 1 WHERE DocEntry = 80 AND DocIt = 1"));
        Execute(QStringLiteral("UPDATE T0101010 SET StockMag = 1 WHERE PartID IN (2, 3)"));
    }
    static std::unique_ptr<TSalInvoiceCForm> NewForm() { return NewEntryForm<TSalInvoiceCForm>(); }
    // A take-over in the mode: the kind's documents (all of them), then
    // every line; the line picker's rows (number-line: quantity) into
    // offered.
    bool TakeOver(TSalInvoiceDM& dm, int kind, int mode, QStringList* offered = nullptr)
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelRefdocForm"),
                                     [kind](QDialog& d) {
                                         auto& picker = static_cast<TSelRefDocForm&>(d);
                                         picker.SetCheckedIndex(kind);
                                         picker.Load();
                                         picker.tvData->SelectAllRows();
                                         picker.Choose();
                                     }},
                                    {QStringLiteral("SelRefitForm"), [offered](QDialog& d) {
                                         auto& picker = static_cast<TSelRefItForm&>(d);
                                         if (offered)
                                             for (picker.cdsData->First(); !picker.cdsData->Eof(); picker.cdsData->Next())
                                                 *offered << QStringLiteral("%1-%2: %3")
                                                                 .arg(picker.cdsData->FieldByName(QStringLiteral("DocNum")).AsString(),
                                                                      picker.cdsData->FieldByName(QStringLiteral("ItNum")).AsString(),
                                                                      billtest::FieldText(*picker.cdsData, "OpenQty"));
                                         picker.Choose();
                                     }}};
        return dm.CopyFromSources(mode);
    }
    static QString Line(TSalInvoiceDM& dm, int row, const char* field)
    {
        dm.cdsItem.SetRecNo(row);
        return billtest::FieldText(dm.cdsItem, field);
    }

};

// Orders: a line is open while purchase still brings some in (81/1 with
// OpenQty 0 and OpenPurQty 3 shows 3); the line reported from production
// bills its 5 of 8, factors cleared; the order line's ToPurchase and no
// base price. A second take-over appends to the lines before.
TEST_P(SalInvoiceForm, OrderLinesWithPurchaseAndProduction)
{
    auto form = NewForm();
    TSalInvoiceDM& dm = form->DM();
    ChooseCustomer(dm);
    QStringList offered;
    ASSERT_TRUE(TakeOver(dm, Order, 0, &offered));
    EXPECT_EQ(offered, (QStringList{"SO80-1: 8", "SO80-2: 6", "SO81-1: 3"}));
    ASSERT_EQ(dm.LineCount(), 3);
    EXPECT_EQ(Line(dm, 1, "Qty"), QStringLiteral("5"));
    EXPECT_EQ(Line(dm, 1, "Factor1"), QString());
    EXPECT_EQ(Line(dm, 1, "BaseType"), QStringLiteral("8101"));
    EXPECT_EQ(Line(dm, 1, "BaseItPrice"), QString());
    EXPECT_EQ(Line(dm, 2, "Qty"), QStringLiteral("6"));
    EXPECT_EQ(Line(dm, 2, "Factor1"), QStringLiteral("3"));
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("Remark")).AsString(), QStringLiteral("基于 销售订单 SO80, SO81, "));
    ASSERT_TRUE(TakeOver(dm, StockIssue, 0, &offered));
    EXPECT_EQ(offered.mid(3), (QStringList{"WO90-1: 5"}));
    ASSERT_EQ(dm.LineCount(), 4);
    EXPECT_EQ(Line(dm, 4, "BaseType"), QStringLiteral("3522"));
    EXPECT_EQ(Line(dm, 1, "BaseType"), QStringLiteral("8101"));
}

// The line picker names the chosen source kind's lines in mode 0 and in
// the per-line pick, the copy's own label in mode 1; the box
// "仅显示未清下线物料" is offered for orders only. Checked, the order list
// keeps only what production reported and was not delivered yet (80/1: 6
// less 1; 80/2 reported none, 81/1 none stored); unchecked again, every
// open line is back.
TEST_P(SalInvoiceForm, LinePickerCaptionsAndTheProducedLinesBox)
{
    // Order 82, wholly invoiced: a template for the copy.
    Execute(QStringLiteral(
        "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, DocCustName, "
        "UpdOpening, DlvStatus, DocCur) VALUES (82, 8101, 'SO82', '2026-03-03', 'AC', '正文', 9, 'C01', '华东贸易', 'C', 'C', 'RMB')"));
    auto form = NewForm();
    TSalInvoiceDM& dm = form->DM();
    ChooseCustomer(dm);
    struct Case {
        int kind;
        int mode;
        const char* title;
        bool madeBox;
    };
    for (const Case c : {Case{Order, 0, "待结算处理订单行", true}, Case{StockIssue, 0, "待结算处理销售出仓行", false},
                         Case{Order, 1, "选择需要结算处理行", true}}) {
        SCOPED_TRACE(c.title);
        QString title;
        bool madeBox = false;
        tallytest::ModalSteps steps{{QStringLiteral("SelRefdocForm"),
                                     [&](QDialog& d) {
                                         auto& picker = static_cast<TSelRefDocForm&>(d);
                                         picker.SetCheckedIndex(c.kind);
                                         picker.Load();
                                         picker.tvData->SelectAllRows();
                                         picker.Choose();
                                     }},
                                    {QStringLiteral("SelRefitForm"), [&](QDialog& d) {
                                         auto& picker = static_cast<TSelRefItForm&>(d);
                                         title = picker.lbTitle->text();
                                         madeBox = !picker.ckMakeEnter->isHidden();
                                         picker.reject();
                                     }}};
        EXPECT_FALSE(dm.CopyFromSources(c.mode));
        EXPECT_EQ(title, QString::fromUtf8(c.title));
        EXPECT_EQ(madeBox, c.madeBox);
    }

    // The box on the order list, and the per-line pick of an order line.
    const auto offered = [](TSelRefItForm& picker) {
        QStringList rows;
        for (picker.cdsData->First(); !picker.cdsData->Eof(); picker.cdsData->Next())
            rows << QStringLiteral("%1-%2: %3")
                        .arg(picker.cdsData->FieldByName(QStringLiteral("DocNum")).AsString(),
                             picker.cdsData->FieldByName(QStringLiteral("ItNum")).AsString(),
                             billtest::FieldText(*picker.cdsData, "MakeEnter"));
        return rows;
    };
    QStringList all, made, again;
    tallytest::ModalSteps steps{{QStringLiteral("SelRefdocForm"),
                                 [](QDialog& d) {
                                     auto& picker = static_cast<TSelRefDocForm&>(d);
                                     picker.SetCheckedIndex(Order);
                                     picker.Load();
                                     picker.tvData->SelectAllRows();
                                     picker.Choose();
                                 }},
                                {QStringLiteral("SelRefitForm"), [&](QDialog& d) {
                                     auto& picker = static_cast<TSelRefItForm&>(d);
                                     EXPECT_FALSE(picker.ckMakeEnter->isChecked());
                                     all = offered(picker);
                                     picker.ckMakeEnter->click();
                                     made = offered(picker);
                                     picker.grab().save(QDir::current().filePath(QStringLiteral("SalInvoiceLinePicker.png")));
                                     picker.ckMakeEnter->click();
                                     again = offered(picker);
                                     picker.ckMakeEnter->click();
                                     picker.Choose();
                                 }}};
    ASSERT_TRUE(dm.CopyFromSources(0));
    EXPECT_EQ(all, (QStringList{"SO80-1: 5", "SO80-2: 0", "SO81-1: "}));
    EXPECT_EQ(made, (QStringList{"SO80-1: 5"}));
    EXPECT_EQ(again, all);
    ASSERT_EQ(dm.LineCount(), 1);
    EXPECT_EQ(Line(dm, 1, "Qty"), QStringLiteral("5"));

    QString lineTitle;
    bool lineBox = false;
    tallytest::ModalSteps pick{{QStringLiteral("SelRefitForm"), [&](QDialog& d) {
                                    auto& picker = static_cast<TSelRefItForm&>(d);
                                    lineTitle = picker.lbTitle->text();
                                    lineBox = !picker.ckMakeEnter->isHidden();
                                    picker.reject();
                                }}};
    dm.cdsItem.SetRecNo(1);
    EXPECT_FALSE(dm.PickLineSource());
    EXPECT_EQ(lineTitle, QStringLiteral("待结算处理订单行"));
    EXPECT_TRUE(lineBox);
}

// "复制产品入库单" on an invoice with lines taken over before: the copy
// replaces them (the invoice's source take-over appends, this one does
// not). Unchecked, both receipt lines come without references at the
// receipt's quantity; with "仅显示未清销售订单" only the line made for
// order line 80/1, referring to it and waiting for its open 8, at the
// order's price.
TEST_P(SalInvoiceForm, FinishedGoodsReceiptsReplaceTheLines)
{
    Execute(QStringLiteral("INSERT INTO T0351700 (DocEntry, ObjType, DocNum, DocDate, DocStatus) VALUES "
                           "(70, 3517, 'PI70', '2026-03-06', 'AC')"));
    Execute(QStringLiteral(
        "INSERT INTO T0351720 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, Price, ItTotal, "
        "OrdEntry, OrdIt, OrdRef, OrdDate, PackUMRate, FTCode, WHCode) VALUES "
        "(70, 1, 1, 2, 'A002', '螺母', 'PC', '个', 7, 1.5, 10.5, 80, 1, 'SO80-1', '2026-03-01', 1, '01', 'W1'), "
        "(70, 2, 2, 3, 'A003', '垫圈', 'PC', '个', 4, 1, 4, NULL, NULL, NULL, NULL, 2, '01', 'W1')"));
    auto form = NewForm();
    TSalInvoiceDM& dm = form->DM();
    ChooseCustomer(dm);
    ASSERT_TRUE(TakeOver(dm, Order, 0));
    ASSERT_EQ(dm.LineCount(), 3);
    const auto copy = [&dm](bool onlyOrders) {
        tallytest::ModalSteps steps{{QStringLiteral("SelWoitForm"), [onlyOrders](QDialog& d) {
                                         auto& picker = static_cast<TSelWoitForm&>(d);
                                         if (picker.ckSalOrder->isChecked() != onlyOrders)
                                             picker.ckSalOrder->click();
                                         picker.Choose();
                                     }}};
        return dm.CopyFinishedGoodsReceipts();
    };
    ASSERT_TRUE(copy(false));
    ASSERT_EQ(dm.LineCount(), 2);
    EXPECT_EQ(Line(dm, 1, "Qty"), QStringLiteral("7"));
    EXPECT_EQ(Line(dm, 1, "BaseType"), QString());
    EXPECT_EQ(Line(dm, 1, "OrdEntry"), QString());
    EXPECT_EQ(Line(dm, 2, "PartCode"), QStringLiteral("A003"));
    EXPECT_EQ(Line(dm, 2, "PackQty"), QStringLiteral("2"));

    ASSERT_TRUE(copy(true));
    ASSERT_EQ(dm.LineCount(), 1);
    for (const auto& [field, value] : {std::pair{"BaseType", "8101"}, std::pair{"BaseEntry", "80"}, std::pair{"BaseIt", "1"},
                                       std::pair{"OrdRef", "SO80-1"}, std::pair{"WaitQty", "8"}, std::pair{"Qty", "7"},
                                       std::pair{"Price", "5"}})
        EXPECT_EQ(Line(dm, 1, field), QLatin1String(value)) << field;
}

// The receipt account "现收帐户": a typed code or part of a name takes the
// first leaf cash or bank account in code order (PayAcctID, code, full
// name); a parent, an account that is neither cash nor bank, or no match
// is refused with the account kept; empty clears it. The button's picker
// lists only leaf cash and bank accounts, leaf-only display on, and its OK
// takes the account. The received amount is writable only with one.
TEST_P(SalInvoiceForm, ReceiptAccount)
{
    Execute(QStringLiteral(
        "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, FullName, InFull, IsNode, "
        "Frozen, DC, CurrCode, IsCash, IsBank) VALUES "
        "(9001, '9901', '备用现金', 1, 1, '9901', '', '备用现金', 1, 0, 0, 'D', 'RMB', 1, 0), "
        "(9002, '990101', '人民币', 1, 2, '990101', '9901', '备用现金-人民币', 1, 1, 0, 'D', 'RMB', 1, 0), "
        "(9003, '9902', '工行存款', 1, 1, '9902', '', '工行存款', 1, 1, 0, 'D', 'RMB', 0, 1), "
        "(9004, '9903', '现金折扣', 1, 1, '9903', '', '现金折扣', 1, 1, 0, 'D', 'RMB', 0, 0)"));
    auto form = NewForm();
    TSalInvoiceDM& dm = form->DM();
    ChooseCustomer(dm);
    form->UpdateState();
    const auto account = [&dm] {
        return QStringLiteral("%1 %2 %3").arg(billtest::FieldText(dm.cdsEntry, "PayAcctID"), billtest::FieldText(dm.cdsEntry, "AcctCode"),
                                            billtest::FieldText(dm.cdsEntry, "AcctName"));
    };
    EXPECT_FALSE(form->edAcctCode->EffectiveReadOnly());
    EXPECT_TRUE(form->edDocGatheringFC->EffectiveReadOnly());

    // Typed into the editor as a user does.
    form->edAcctCode->SetEditText(QStringLiteral("990101"));
    ASSERT_TRUE(form->edAcctCode->PostEditValue());
    EXPECT_EQ(account(), QStringLiteral("9002 990101 备用现金-人民币"));
    EXPECT_FALSE(form->edDocGatheringFC->EffectiveReadOnly());

    for (const char* typed : {"9901", "9903", "不存在", "x' OR '1'='1"}) {
        SCOPED_TRACE(typed);
        QString refusal;
        try {
            dm.cdsEntry.FieldByName(QStringLiteral("AcctName")).SetText(QString::fromUtf8(typed));
        } catch (const platform::Error& e) {
            refusal = e.Message();
        }
        EXPECT_EQ(refusal, QStringLiteral("输入会计科目不存在"));
        EXPECT_EQ(account(), QStringLiteral("9002 990101 备用现金-人民币"));
    }
    dm.cdsEntry.FieldByName(QStringLiteral("AcctName")).SetText(QStringLiteral("存款"));
    EXPECT_EQ(account(), QStringLiteral("9003 9902 工行存款"));
    dm.cdsEntry.FieldByName(QStringLiteral("AcctName")).SetText(QString());
    EXPECT_EQ(account(), QStringLiteral("  "));
    EXPECT_TRUE(form->edDocGatheringFC->EffectiveReadOnly());

    QStringList listed;
    bool leafOnly = false;
    tallytest::ModalSteps steps{{QStringLiteral("SelAccountingForm"), [&](QDialog& d) {
                                     auto& picker = static_cast<TSelAccountingForm&>(d);
                                     leafOnly = picker.ckOnlyLeaf->isChecked();
                                     picker.grab().save(QDir::current().filePath(QStringLiteral("SalInvoiceAccountPicker.png")));
                                     for (picker.cdsData->First(); !picker.cdsData->Eof(); picker.cdsData->Next())
                                         listed << picker.cdsData->FieldByName(QStringLiteral("AcctCode")).AsString();
                                     ASSERT_TRUE(picker.cdsData->Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("9902"))));
                                     picker.Choose();
                                     if (picker.isVisible())
                                         picker.reject();
                                 }}};
    emit form->edAcctCode->ButtonClick(0);
    EXPECT_TRUE(steps.Finished());
    EXPECT_TRUE(leafOnly);
    EXPECT_TRUE(listed.contains(QStringLiteral("990101")));
    EXPECT_TRUE(listed.contains(QStringLiteral("9902")));
    EXPECT_FALSE(listed.contains(QStringLiteral("9901")));
    EXPECT_FALSE(listed.contains(QStringLiteral("9903")));
    EXPECT_EQ(account(), QStringLiteral("9003 9902 工行存款"));
    EXPECT_FALSE(form->edDocGatheringFC->EffectiveReadOnly());
}

// The consignment expense: a rate of 10 % of 1,000 (local 2,000 at rate 2)
// is 100 / 200 and leaves a balance of 900 / 1,800; an amount of 50 is 5 %;
// without a total the rate stays empty; an empty rate clears all three.
TEST_P(SalInvoiceForm, ConsignmentExpense)
{
    auto form = NewForm();
    TSalInvoiceDM& dm = form->DM();
    ClientDataSet& e = dm.cdsEntry;
    const auto set = [&](const char* name, const char* value) {
        e.Edit();
        e.FieldByName(QLatin1String(name)).SetAsString(QLatin1String(value));
    };
    set("DocTotalFC", "1000");
    set("DocTotal", "2000");
    set("DocRate", "2");
    set("DeciDigit", "2");
    dm.CounteractRateChanged(Variant(QStringLiteral("10")));
    EXPECT_EQ(billtest::FieldText(e, "DocCounteractFC"), QStringLiteral("100"));
    EXPECT_EQ(billtest::FieldText(e, "DocCounteract"), QStringLiteral("200"));
    EXPECT_EQ(billtest::FieldText(e, "DocBalanceFC"), QStringLiteral("900"));
    EXPECT_EQ(billtest::FieldText(e, "DocBalance"), QStringLiteral("1800"));
    dm.CounteractAmountChanged(Variant(QStringLiteral("50")));
    EXPECT_EQ(billtest::FieldText(e, "CounteractRate"), QStringLiteral("5"));
    EXPECT_EQ(billtest::FieldText(e, "DocCounteract"), QStringLiteral("100"));
    set("DocTotalFC", "0");
    dm.CounteractAmountChanged(Variant(QStringLiteral("50")));
    EXPECT_EQ(billtest::FieldText(e, "CounteractRate"), QString());
    dm.CounteractRateChanged(Variant());
    for (const char* cleared : {"CounteractRate", "DocCounteract", "DocCounteractFC"})
        EXPECT_EQ(billtest::FieldText(e, cleared), QString()) << cleared;
}

// The consignment expense's editors on the finance page, not shown: the
// account typed takes any leaf account (not only cash or bank) into
// CounteractAcctID / CAcctCode / CAcctName, a parent or unknown text is
// refused with the account kept, empty clears it; the button's picker
// lists every account and its OK takes one; amount and rate typed go
// through the expense operations.
TEST_P(SalInvoiceForm, ConsignmentExpenseEditors)
{
    Execute(QStringLiteral(
        "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, FullName, InFull, IsNode, "
        "Frozen, DC, CurrCode, IsCash, IsBank) VALUES "
        "(9001, '9901', '备用现金', 1, 1, '9901', '', '备用现金', 1, 0, 0, 'D', 'RMB', 1, 0), "
        "(9002, '990101', '人民币', 1, 2, '990101', '9901', '备用现金-人民币', 1, 1, 0, 'D', 'RMB', 1, 0), "
        "(9004, '9903', '代销费用', 5, 1, '9903', '', '代销费用', 1, 1, 0, 'D', 'RMB', 0, 0)"));
    auto form = NewForm();
    TSalInvoiceDM& dm = form->DM();
    ChooseCustomer(dm);
    form->UpdateState();
    ClientDataSet& e = dm.cdsEntry;
    for (QWidget* editor : std::initializer_list<QWidget*>{form->edCAcctName, form->edDocCounteractFC, form->edCounteractRate}) {
        ASSERT_TRUE(editor);
        EXPECT_TRUE(form->tsFinance->isAncestorOf(editor)) << editor->objectName().toStdString();
        EXPECT_FALSE(editor->isVisibleTo(form.get())) << editor->objectName().toStdString();
    }
    form->show();
    form->pcPage->setCurrentWidget(form->tsFinance);
    QApplication::processEvents();
    EXPECT_TRUE(form->grab().save(QDir::current().filePath(QStringLiteral("SalInvoiceFinancePage.png"))));
    const auto account = [&e] {
        return QStringLiteral("%1 %2 %3").arg(billtest::FieldText(e, "CounteractAcctID"), billtest::FieldText(e, "CAcctCode"),
                                            billtest::FieldText(e, "CAcctName"));
    };
    e.FieldByName(QStringLiteral("CAcctName")).SetText(QStringLiteral("9903"));
    EXPECT_EQ(account(), QStringLiteral("9004 9903 代销费用"));
    EXPECT_TRUE(billtest::FieldText(e, "PayAcctID").isEmpty());
    for (const char* typed : {"9901", "不存在", "x' OR '1'='1"}) {
        SCOPED_TRACE(typed);
        QString refusal;
        try {
            e.FieldByName(QStringLiteral("CAcctName")).SetText(QString::fromUtf8(typed));
        } catch (const platform::Error& error) {
            refusal = error.Message();
        }
        EXPECT_EQ(refusal, QStringLiteral("输入会计科目不存在"));
        EXPECT_EQ(account(), QStringLiteral("9004 9903 代销费用"));
    }
    e.FieldByName(QStringLiteral("CAcctName")).SetText(QString());
    EXPECT_EQ(account(), QStringLiteral("  "));

    QStringList listed;
    tallytest::ModalSteps steps{{QStringLiteral("SelAccountingForm"), [&](QDialog& d) {
                                     auto& picker = static_cast<TSelAccountingForm&>(d);
                                     for (picker.cdsData->First(); !picker.cdsData->Eof(); picker.cdsData->Next())
                                         listed << picker.cdsData->FieldByName(QStringLiteral("AcctCode")).AsString();
                                     ASSERT_TRUE(picker.cdsData->Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("990101"))));
                                     picker.Choose();
                                     if (picker.isVisible())
                                         picker.reject();
                                 }}};
    emit form->edCAcctName->ButtonClick(0);
    EXPECT_TRUE(steps.Finished());
    for (const char* code : {"9901", "990101", "9903"})
        EXPECT_TRUE(listed.contains(QLatin1String(code))) << code;
    EXPECT_EQ(account(), QStringLiteral("9002 990101 备用现金-人民币"));

    for (const auto& [name, value] : {std::pair{"DocTotalFC", "1000"}, std::pair{"DocTotal", "2000"}, std::pair{"DocRate", "2"},
                                      std::pair{"DeciDigit", "2"}})
        e.FieldByName(QLatin1String(name)).SetAsString(QLatin1String(value));
    e.FieldByName(QStringLiteral("DocCounteractFC")).SetText(QStringLiteral("50"));
    EXPECT_EQ(billtest::FieldText(e, "CounteractRate"), QStringLiteral("5"));
    EXPECT_EQ(billtest::FieldText(e, "DocCounteract"), QStringLiteral("100"));
    e.FieldByName(QStringLiteral("CounteractRate")).SetText(QStringLiteral("10"));
    EXPECT_EQ(billtest::FieldText(e, "DocCounteractFC"), QStringLiteral("100"));
    EXPECT_EQ(billtest::FieldText(e, "DocBalanceFC"), QStringLiteral("900"));
}

// The invoice's 25 required-field rows in their order: from a header that
// passes every row (a payment method, nothing received, no expense), each
// case changes what its row reads and is stopped by that row's warning on
// its page with its editor focused; the sales organisation is checked
// while the option OGTag shows it. Rows 20-24 need the fields of the rows
// before them to pass (an account with a received amount, an expense with
// its account). A received amount equal to the total passes every row.
TEST_P(SalInvoiceForm, RequiredFieldsInTheirOrder)
{
    SetSalOption("OGTag", Variant(true));
    auto form = NewForm();
    form->show();
    TSalInvoiceDM& dm = form->DM();
    ChooseCustomer(dm);
    ClientDataSet& e = dm.cdsEntry;
    const std::pair<const char*, Variant> passing[] = {
        {"DocCustName", Variant(QStringLiteral("华东贸易"))}, {"DocType", Variant(QStringLiteral("A"))},
        {"OGCode", Variant(QStringLiteral("G1"))},            {"SOCode", Variant(QStringLiteral("S1"))},
        {"DocNum", Variant(QStringLiteral("IV1"))},           {"DocDate", Variant(QStringLiteral("2026-03-05"))},
        {"DocCur", Variant(QStringLiteral("RMB"))},           {"PLCode", Variant(1)},
        {"DiscCode", Variant(1)},                             {"SpID", Variant(1)},
        {"DueDate", Variant(QStringLiteral("2026-04-05"))},   {"TaxDate", Variant(QStringLiteral("2026-03-05"))},
        {"PayTermText", Variant(QStringLiteral("30天"))},     {"ShipToID", Variant(2)},
        {"ShipTo", Variant(QStringLiteral("上海"))},          {"TrnspCode", Variant(QStringLiteral("T1"))},
        {"PayToID", Variant(1)},                              {"PayTo", Variant(QStringLiteral("上海"))},
        {"PayMethod", Variant(QStringLiteral("M1"))},         {"PayAcctID", Variant()},
        {"DocGatheringFC", Variant()},                        {"DocCounteractFC", Variant()},
        {"CounteractAcctID", Variant()},                      {"DocTotalFC", Variant(1000)},
    };
    const Variant none;
    const struct {
        std::vector<std::pair<const char*, Variant>> change;
        const char* message;
        QWidget* page;
        QWidget* focus;
    } rows[] = {
        {{{"DocCustName", none}}, "warning:需要输入客户。", nullptr, form->edCustCode},
        {{{"DocType", none}}, "warning:需要选择凭证类型。", nullptr, form->edDocType},
        {{{"OGCode", none}}, "warning:需要选择销售事业部。", nullptr, form->edOGCode},
        {{{"SOCode", none}}, "warning:需要选择销售部门。", nullptr, form->edSOCode},
        {{{"DocNum", none}}, "warning:需要输入凭证编号。", nullptr, form->edDocNum},
        {{{"DocDate", none}}, "warning:需要输入凭证日期。", nullptr, form->edDocDate},
        {{{"DocCur", none}}, "warning:需要选择货币。", nullptr, form->edDocCur},
        {{{"PLCode", none}}, "warning:需要选择价目表。", form->tsGeneral, form->edPLCode},
        {{{"DiscCode", none}}, "warning:需要选择折扣表。", form->tsGeneral, form->edDiscCode},
        {{{"SpID", none}}, "warning:需要选择销售员。", nullptr, form->edSp},
        {{{"DueDate", none}}, "warning:需要输入起息日。", form->tsFinance, form->edDueDate},
        {{{"TaxDate", none}}, "warning:需要输入计税日期。", form->tsFinance, form->edTaxDate},
        {{{"PayTermText", none}}, "warning:需要选择付款条款。", nullptr, form->edPayTermText},
        {{{"ShipToID", none}}, "warning:需要选择发运至地址。", form->tsLogistics, form->edShipToCode},
        {{{"ShipTo", none}}, "warning:需要输入发运至地址。", form->tsLogistics, form->edShipTo},
        {{{"TrnspCode", none}}, "warning:需要选择运输方式。", form->tsLogistics, form->edTrnspCode},
        {{{"PayToID", none}}, "warning:需要选择开票至地址。", form->tsFinance, form->edPayToCode},
        {{{"PayTo", none}}, "warning:需要输入开票至地址。", form->tsFinance, form->edPayTo},
        {{{"PayMethod", none}}, "warning:需要选择付款方式。", form->tsFinance, form->edPayMethod},
        {{{"DocGatheringFC", Variant(10)}}, "warning:需要输入现收帐户。", form->tsFinance, form->edAcctCode},
        {{{"PayAcctID", Variant(7)}, {"DocGatheringFC", Variant(0)}}, "warning:需要输入已缴付金额。", nullptr,
         form->edDocGatheringFC},
        {{{"PayAcctID", Variant(7)}, {"DocGatheringFC", Variant(1001)}}, "warning:输入已缴付金额不可以大于应收总计。", nullptr,
         form->edDocGatheringFC},
        {{{"DocCounteractFC", Variant(5)}}, "warning:需要输入代销支出科目。", form->tsFinance, form->edCAcctName},
        {{{"PayAcctID", Variant(7)}, {"DocGatheringFC", Variant(900)}, {"DocCounteractFC", Variant(200)},
          {"CounteractAcctID", Variant(9)}},
         "warning:凭证结欠余额必须大于零。", nullptr, form->edDocGatheringFC},
        {{{"PayAcctID", Variant(7)}, {"DocGatheringFC", Variant(1000)}}, "information:凭证没有输入存货行。", form->tsGeneral,
         nullptr},
    };
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(++number);
        if (e.State() == platform::dsBrowse)
            e.Edit();
        for (const auto& [field, value] : passing)
            e.FieldByName(QLatin1String(field)).SetValue(value);
        for (const auto& [field, value] : row.change)
            e.FieldByName(QLatin1String(field)).SetValue(value);
        form->pcPage->setCurrentWidget(form->tsSum);
        form->setFocus();
        billtest::Warnings w;
        EXPECT_FALSE(form->CanSave());
        EXPECT_EQ(w.texts.join(u'|'), QString::fromUtf8(row.message));
        EXPECT_EQ(form->pcPage->currentWidget(), row.page ? row.page : form->tsSum);
        if (row.focus && row.focus->isVisibleTo(form.get())) {
            EXPECT_TRUE(form->focusWidget() == row.focus || row.focus->isAncestorOf(form->focusWidget()))
                << (form->focusWidget() ? form->focusWidget()->objectName().toStdString() : std::string("none"));
        }
    }
    SetSalOption("OGTag", Variant(false));
}

// The state boxes follow UpdOpening, DocGathering and WHOpening; the
// pre-invoice box shows only with the sales option and, checked, hides the
// stock boxes.
TEST_P(SalInvoiceForm, StateBoxes)
{
    {
        auto form = NewForm();
        EXPECT_FALSE(form->ckPreInvoice->isVisibleTo(form.get()));
    }
    SetSalOption("PreInvoice", Variant(true));
    auto form = NewForm();
    TSalInvoiceDM& dm = form->DM();
    EXPECT_TRUE(form->ckPreInvoice->isVisibleTo(form.get()));
    const struct {
        const char* state;
        bool checked;
        const char* delivered;
        const char* issued;
    } states[] = {{"Y", true, "已部分出货", "已部分出仓"}, {"C", true, "完成出货", "完成出仓"}, {"0", false, "完成出货", "完成出仓"}};
    for (const auto& s : states) {
        dm.cdsEntry.Edit();
        dm.cdsEntry.FieldByName(QStringLiteral("UpdOpening")).SetAsString(QLatin1String(s.state));
        dm.cdsEntry.FieldByName(QStringLiteral("WHOpening")).SetAsString(QLatin1String(s.state));
        form->UpdateState();
        EXPECT_EQ(form->ckDlvState->isChecked(), s.checked) << s.state;
        EXPECT_EQ(form->ckDlvState->text(), QString::fromUtf8(s.delivered)) << s.state;
        EXPECT_EQ(form->ckWHOpening->text(), QString::fromUtf8(s.issued)) << s.state;
    }
    dm.cdsEntry.FieldByName(QStringLiteral("DocGathering")).SetAsString(QStringLiteral("10"));
    dm.cdsEntry.FieldByName(QStringLiteral("DocBalance")).SetAsString(QStringLiteral("5"));
    form->UpdateState();
    EXPECT_TRUE(form->ckUpdInvntry->isChecked());
    EXPECT_EQ(form->ckUpdInvntry->text(), QStringLiteral("已部分收款结算"));
    dm.cdsEntry.FieldByName(QStringLiteral("PreInvoice")).SetAsBoolean(true);
    form->UpdateState();
    EXPECT_FALSE(form->ckImmStocks->isVisibleTo(form.get()));
    EXPECT_FALSE(form->ckWHOpening->isVisibleTo(form.get()));
}

// A whole invoice from the shell: SPIC opens the plug-in's form on a new
// invoice; order 80's lines are taken, the invoice saved and approved: the
// order lines are lowered and their invoiced quantity raised, the balance
// is the total; cancel and close leave it as it is.
TEST_P(SalInvoiceForm, FullCycleOpenedBySPIC)
{
    env->modules << tallytest::ModuleRow{QStringLiteral("SPIC"), QStringLiteral("salesbilling.dll"),
                                         QStringLiteral("TSalInvoiceCForm")};
    const int handle = env->Open(QStringLiteral("SPIC"), 0, QStringLiteral("C"), QString(), Variant());
    ASSERT_GT(handle, 0);
    auto* form = static_cast<TSalInvoiceCForm*>(env->Form(handle));
    ASSERT_TRUE(form);
    ASSERT_EQ(form->metaObject()->className(), QByteArray("TSalInvoiceCForm"));
    TSalInvoiceDM& dm = form->DM();
    ChooseCustomer(dm);
    ASSERT_TRUE(TakeOver(dm, Order, 0));
    dm.cdsItem.SetRecNo(3);
    dm.DeleteLine();
    ASSERT_EQ(dm.LineCount(), 2);
    FillRequiredHeader(dm);
    dm.cdsEntry.FieldByName(QStringLiteral("PayMethod")).SetAsString(QStringLiteral("M1"));
    {
        billtest::Warnings w;
        form->Save();
        ASSERT_GT(dm.CurrentEntry(), 0) << w.texts.join(u'|').toStdString() << dm.ValidationText.toStdString();
    }
    const int entry = dm.CurrentEntry();
    {
        billtest::Warnings w;
        w.Answer({1});
        form->Audit();
        ASSERT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0810300 WHERE DocEntry = %1").arg(entry)).ToString(),
                  QStringLiteral("AC"))
            << w.texts.join(u'|').toStdString();
    }
    form->grab().save(QDir::current().filePath(QStringLiteral("SalInvoiceCForm.png")));
    EXPECT_EQ(Stored(QStringLiteral("SELECT OpenQty FROM T0810120 WHERE DocEntry = 80 AND DocIt = 1")).ToDouble(), 3);
    EXPECT_EQ(Stored(QStringLiteral("SELECT InvoiceQty FROM T0810120 WHERE DocEntry = 80 AND DocIt = 1")).ToDouble(), 5);
    EXPECT_EQ(Stored(QStringLiteral("SELECT OpenQty FROM T0810120 WHERE DocEntry = 80 AND DocIt = 2")).ToDouble(), 0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT CASE WHEN DocBalance = DocTotal AND DocTotal > 0 THEN 1 ELSE 0 END FROM T0810300 "
                                    "WHERE DocEntry = %1")
                         .arg(entry))
                  .ToInt(),
              1);
    dm.CancelDocument();
    dm.CloseDocument();
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0810300 WHERE DocEntry = %1").arg(entry)).ToString(),
              QStringLiteral("AC"));
    EXPECT_EQ(env->Library(QStringLiteral("SPIC")).Plugin().CloseForm(handle), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, SalInvoiceForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
