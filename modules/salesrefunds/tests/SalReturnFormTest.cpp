// The sales return's pickers, finder and entry form on a logged-in shell of
// the in-process server, on both backends: the source documents each kind
// and mode offers (customer 9's only, read under the return's own right),
// the take-over of returnable lines with their references and remark, the
// copy mode, stock receipts without prices, OK without a selection, the
// customer code matching of the searches, the form's header check, progress
// boxes, line colours and rate editor, and a whole return opened by its
// module code SPTC: taken over, saved, approved, the database checked.

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/salesrefunds/SalReturnCForm.h"
#include "modules/salesrefunds/SalReturnDM.h"
#include "framework/common/pickers/SelPartnerForm.h"
#include "modules/salesrefunds/SalReturnPickers.h"
#include "modules/salesrefunds/tests/ReturnFixture.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

using platform::ClientDataSet;
using platform::Variant;

// A left click at a point of a widget, as the mouse gives it.
void LeftClick(QWidget* widget, const QPoint& at)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

// Source kinds in the order of the picker's radio buttons.
enum Kind { Delivery = 0, Invoice = 1, LoanNote = 2, Consignment = 3, Receipt = 4 };

class SalReturnForm : public salreturntest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Customer 9's invoices: 50 and 51 wholly credited with returns
        // open, 53 with its returns complete; 52 is customer 10's.
        Execute(QStringLiteral(
            "INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, DocCustName, "
            "UpdOpening, OutOpening, ReturnOpening, DocCur) VALUES "
            "(50, 8103, 'INV50', '2026-03-01', 'AC', '正文', 9, 'C01', '华东贸易', 'C', '0', 'N', 'RMB'), "
            "(51, 8103, 'INV51', '2026-03-02', 'AC', '正文', 9, 'C01', '华东贸易', 'C', 'C', 'Y', 'RMB'), "
            "(52, 8103, 'INV52', '2026-03-02', 'AC', '正文', 10, 'C02', '华南商行', 'C', '0', 'N', 'RMB'), "
            "(53, 8103, 'INV53', '2026-03-03', 'AC', '正文', 9, 'C01', '华东贸易', 'C', '0', 'C', 'RMB')"));
        Execute(QStringLiteral(
            "INSERT INTO T0810320 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, OReturnQty, "
            "FixPrice, Price, DiscPrcnt, ItTotal, ItTotalFC, TaxID, TaxPrcnt, PostPrice, CreditAcctID, DebitAcctID, FTCode, "
            "WHCode) VALUES "
            "(50, 1, 1, 2, 'A002', '螺母', 'PC', '个', 10, 10, 10, 5, 5, 0, 50, 50, 1, 13, 4, 11, 12, '01', 'W1'), "
            "(50, 2, 2, 3, 'A003', '垫圈', 'PC', '个', 6, 6, 0, 2, 2, 0, 12, 12, 1, 13, 1.5, 11, 12, '01', 'W1'), "
            "(51, 1, 1, 2, 'A002', '螺母', 'PC', '个', 3, 3, 3, 5, 5, 0, 15, 15, 1, 13, 4, 11, 12, '01', 'W1'), "
            "(52, 1, 1, 2, 'A002', '螺母', 'PC', '个', 7, 7, 7, 5, 5, 0, 35, 35, 1, 13, 4, 11, 12, '01', 'W1')"));
        // Deliveries: 60 approved and open, 61 wholly credited (copy mode
        // only), 62 a draft.
        Execute(QStringLiteral(
            "INSERT INTO T0810200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, DocCustName, "
            "UpdOpening, DocCur) VALUES "
            "(60, 8102, 'D60', '2026-03-04', 'AC', '正文', 9, 'C01', '华东贸易', 'N', 'RMB'), "
            "(61, 8102, 'D61', '2026-03-05', 'AC', '正文', 9, 'C01', '华东贸易', 'C', 'RMB'), "
            "(62, 8102, 'D62', '2026-03-06', 'CG', '草稿', 9, 'C01', '华东贸易', 'N', 'RMB')"));
        Execute(QStringLiteral(
            "INSERT INTO T0810220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, Price, "
            "ItTotal, ItTotalFC, TaxID, TaxPrcnt, ItStatus, FTCode, WHCode) VALUES "
            "(60, 1, 1, 3, 'A003', '垫圈', 'PC', '个', 8, 6, 2, 16, 16, 1, 13, 'N', '01', 'W1'), "
            "(61, 1, 1, 3, 'A003', '垫圈', 'PC', '个', 5, 0, 2, 10, 10, 1, 13, 'C', '01', 'W1')"));
        // A customer stock receipt without prices.
        Execute(QStringLiteral(
            "INSERT INTO T0351300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, SourceName, "
            "UpdOpening) VALUES (70, 3513, 'R70', '2026-03-07', 'AC', '正文', 9, 'C01', '华东贸易', 'N')"));
        Execute(QStringLiteral(
            "INSERT INTO T0351320 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, FreeTxt, "
            "FTCode, WHCode) VALUES (70, 1, 1, 2, 'A002', '螺母', 'PC', '个', 4, 4, '退回样品', '01', 'W1')"));
        Execute(QStringLiteral("UPDATE T0101010 SET StockMag = 1 WHERE PartID IN (2, 3)"));
    }
    Variant Stored(const QString& sql) { return BillEntry::Stored(sql); }

    // The document picker's rows (DocNum) for a kind and mode.
    static QStringList Offered(TSelRefDocForm& picker, int kind, bool copyMode)
    {
        picker.CopyMode = copyMode;
        picker.SetCheckedIndex(kind);
        picker.Load();
        QStringList numbers;
        for (picker.cdsData->First(); !picker.cdsData->Eof(); picker.cdsData->Next())
            numbers << picker.cdsData->FieldByName(QStringLiteral("DocNum")).AsString();
        return numbers;
    }
    // A take-over: the kind's documents (all of them), then every line;
    // listed gets the line picker's rows as DocNum/quantity.
    bool TakeOver(TSalReturnDM& dm, int kind, bool copyMode, QStringList* listed = nullptr,
                  std::function<void(TSelRefItForm&)> inspect = {})
    {
        tallytest::ModalSteps steps{
            {QStringLiteral("SelRefdocForm"),
             [kind](QDialog& d) {
                 auto& picker = static_cast<TSelRefDocForm&>(d);
                 picker.SetCheckedIndex(kind);
                 picker.Load();
                 picker.tvData->SelectAllRows();
                 picker.Choose();
             }},
            {QStringLiteral("SelRefitForm"), [listed, inspect](QDialog& d) {
                 auto& picker = static_cast<TSelRefItForm&>(d);
                 if (listed) {
                     for (picker.cdsData->First(); !picker.cdsData->Eof(); picker.cdsData->Next())
                         *listed << picker.cdsData->FieldByName(QStringLiteral("DocNum")).AsString() + u'/' +
                                        picker.cdsData->FieldByName(picker.QtyField()).AsString();
                 }
                 if (inspect)
                     inspect(picker);
                 picker.Choose();
             }}};
        return dm.CopyFromSource(copyMode);
    }
    static QString Line(TSalReturnDM& dm, int row, const char* field)
    {
        dm.cdsItem.SetRecNo(row);
        return billtest::FieldText(dm.cdsItem, field);
    }
};

// Each kind and mode offers customer 9's documents under its condition and
// order: pick mode approved documents not wholly credited, oldest first
// (invoices: wholly credited, out-progress "0" or "C", returns not
// complete, newest first); copy mode every non-draft document wholly
// credited, newest first. The session has no level on invoices or
// deliveries of its own: the return's read right lists them, and a write
// through the invoice provider stays refused.
TEST_P(SalReturnForm, DocumentPickerOffersEachKindsDocuments)
{
    std::unique_ptr<TSelRefdocForm> made(TQXCustomForm::Create<TSelRefdocForm>());
    TSelRefdocForm& picker = *made;
    picker.SetFixedWhere(QStringLiteral("CustomerID = 9"));
    const struct {
        int kind;
        bool copyMode;
        QStringList expected;
    } cases[] = {
        {Delivery, false, {"D60"}},
        {Delivery, true, {"D61"}},
        {Invoice, false, {"INV51", "INV50"}},
        {Invoice, true, {"INV53", "INV51", "INV50"}},
        {Receipt, false, {"R70"}},
        {Receipt, true, {}},
        {LoanNote, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("kind %1 copy %2").arg(c.kind).arg(c.copyMode).toStdString());
        EXPECT_EQ(Offered(picker, c.kind, c.copyMode), c.expected);
    }
    picker.show();
    Offered(picker, Invoice, false);
    picker.grab().save(QDir::current().filePath(QStringLiteral("SalSelRefdocForm.png")));
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("从清单选择"));
    EXPECT_EQ(picker.btnOk->Caption(), QStringLiteral("选择"));

    ClientDataSet invoices;
    invoices.SetRemoteServer(QXDllExport::AppServer);
    invoices.SetProviderName(QStringLiteral("QX_SALDocInvoice"));
    invoices.SetCommandText(QStringLiteral("WHERE DocEntry = 50"));
    invoices.Open();
    ASSERT_EQ(invoices.RecordCount(), 1);
    invoices.Edit();
    invoices.FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("改"));
    invoices.Post();
    try {
        invoices.ApplyUpdates(0);
        ADD_FAILURE() << "the return's read right wrote an invoice";
    } catch (const platform::Error& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("操作权限限制"))) << e.Message().toStdString();
    }
    EXPECT_EQ(Stored(QStringLiteral("SELECT COALESCE(Remark, '') FROM T0810300 WHERE DocEntry = 50")).ToString(), QString());
}

// The searches: the document picker matches the customer code only when
// it equals the text, the finder when the code begins with it; quotes are
// doubled. The finder hides closed returns until a search.
TEST_P(SalReturnForm, SearchesMatchCustomerCodes)
{
    std::unique_ptr<TSelRefdocForm> made(TQXCustomForm::Create<TSelRefdocForm>());
    TSelRefdocForm& picker = *made;
    picker.SetFixedWhere(QStringLiteral("CustomerID = 9"));
    const struct {
        const char* text;
        QStringList expected;
    } docs[] = {{"C01", {"D60"}}, {"C0", {}}, {"D6", {"D60"}}, {"C0'1", {}}};
    for (const auto& c : docs) {
        picker.edValue->setText(QString::fromUtf8(c.text));
        picker.Search();
        QStringList numbers;
        for (picker.cdsData->First(); !picker.cdsData->Eof(); picker.cdsData->Next())
            numbers << picker.cdsData->FieldByName(QStringLiteral("DocNum")).AsString();
        EXPECT_EQ(numbers, c.expected) << c.text;
    }

    Execute(QStringLiteral(
        "INSERT INTO T0810400 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, DocCustName, "
        "DocTotalFC, FormatStr) VALUES "
        "(80, 8104, 'RT80', '2026-03-01', 'AC', '正文', 9, 'C01', '华东贸易', 12.5, ',0.00'), "
        "(81, 8104, 'RT81', '2026-03-02', 'CL', '关闭', 9, 'C01', '华东贸易', 3, ',0.00'), "
        "(82, 8104, 'RT82', '2026-03-03', 'AC', '正文', 10, 'XC01', '华南商行', 4, ',0.00')"));
    std::unique_ptr<TSalReturnFindForm> madeFinder(TQXCustomForm::Create<TSalReturnFindForm>());
    TSalReturnFindForm& finder = *madeFinder;
    const auto listed = [&finder] {
        QStringList numbers;
        for (finder.cdsData->First(); !finder.cdsData->Eof(); finder.cdsData->Next())
            numbers << finder.cdsData->FieldByName(QStringLiteral("DocNum")).AsString();
        return numbers;
    };
    finder.LoadData(true);
    EXPECT_EQ(listed(), (QStringList{"RT82", "RT80"}));
    finder.edValue->setText(QStringLiteral("C0"));
    finder.Search();
    EXPECT_EQ(listed(), (QStringList{"RT81", "RT80"}));
    finder.cdsData->First();
    finder.cdsData->Last();
    finder.Choose();
    EXPECT_EQ(finder.KeyValue.ToInt(), 80);
    ASSERT_TRUE(finder.cdsData->Locate(QStringLiteral("DocEntry"), Variant(80)));
    EXPECT_EQ(finder.cdsData->FieldByName(QStringLiteral("DocTotalFC")).DisplayText(), QStringLiteral("12.50"));
}

// Two invoices: only lines still returnable are offered, every one
// selected; each return line takes the returnable quantity, the invoice's
// price, the reference, the posting price and accounts; the remark names
// both invoices in the picker's order.
TEST_P(SalReturnForm, TakeOverFromTwoInvoices)
{
    auto form = NewForm();
    TSalReturnDM& dm = form->DM();
    ChooseCustomer(dm);
    QStringList listed;
    int selected = -1;
    QString title;
    ASSERT_TRUE(TakeOver(dm, Invoice, false, &listed, [&](TSelRefItForm& lines) {
        selected = static_cast<int>(lines.SelectedRowIDs().size());
        title = lines.lbTitle->text() + u'|' + lines.lbPartner->text() + u'|' + lines.AmountField();
        lines.grab().save(QDir::current().filePath(QStringLiteral("SalSelRefitForm.png")));
    }));
    EXPECT_EQ(listed, (QStringList{"INV50/10", "INV51/3"}));
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(title, QStringLiteral("待退货处理源凭证行|华东贸易|OReturnSumFC"));
    ASSERT_EQ(dm.LineCount(), 2);
    const struct {
        int row;
        const char* field;
        const char* expected;
    } lines[] = {{1, "Qty", "10"},          {1, "OpenQty", "10"},       {1, "Price", "5"},
                 {1, "BaseType", "8103"},   {1, "BaseEntry", "50"},     {1, "BaseIt", "1"},
                 {1, "BaseItPrice", "4"},   {1, "BaseCreditAcctID", "11"}, {1, "BaseDebitAcctID", "12"},
                 {1, "WaitQty", ""},        {1, "ItTotalFC", "50"},     {2, "Qty", "3"},
                 {2, "BaseEntry", "51"}};
    for (const auto& l : lines)
        EXPECT_EQ(Line(dm, l.row, l.field), QLatin1String(l.expected)) << l.row << ' ' << l.field;
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("Remark")).AsString(), QStringLiteral("基于 销售账单 INV51, INV50, "));
}

// Copy mode takes the delivery's quantity without any reference and keeps
// the remark; a stock receipt's lines show their free text, no price or
// amount; OK without a selected document cancels and changes nothing.
TEST_P(SalReturnForm, CopyModeReceiptsAndCancel)
{
    auto form = NewForm();
    TSalReturnDM& dm = form->DM();
    ChooseCustomer(dm);
    dm.cdsEntry.Edit();
    dm.cdsEntry.FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("原备注"));
    ASSERT_TRUE(TakeOver(dm, Delivery, true));
    ASSERT_EQ(dm.LineCount(), 1);
    EXPECT_EQ(Line(dm, 1, "Qty"), QStringLiteral("5"));
    EXPECT_EQ(Line(dm, 1, "OpenQty"), QStringLiteral("5"));
    for (const char* field : {"BaseEntry", "BaseType", "BaseIt", "BaseRef", "WaitQty", "OrdEntry"})
        EXPECT_EQ(Line(dm, 1, field), QString()) << field;
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("Remark")).AsString(), QStringLiteral("原备注"));

    QString shown;
    ASSERT_TRUE(TakeOver(dm, Receipt, false, nullptr, [&shown](TSelRefItForm& lines) {
        for (auto* column : {lines.colPrice, lines.colAmount, lines.colFreeTxt})
            shown += column->Visible() ? u'1' : u'0';
        lines.cdsData->First();
        shown += u'|' + lines.cdsData->FieldByName(QStringLiteral("FreeTxt")).AsString();
    }));
    EXPECT_EQ(shown, QStringLiteral("001|退回样品"));
    ASSERT_EQ(dm.LineCount(), 1);
    EXPECT_EQ(Line(dm, 1, "Qty"), QStringLiteral("4"));
    EXPECT_EQ(Line(dm, 1, "BaseType"), QStringLiteral("3513"));
    // The take-over replaced the copied line (10) in the totals: only the
    // receipt's line is left in them.
    dm.cdsItem.SetRecNo(1);
    EXPECT_EQ(PartLineRules::Exact(dm.cdsEntry.FindField(QStringLiteral("NetTotalFC"))).ToString(),
              PartLineRules::Exact(dm.cdsItem.FindField(QStringLiteral("ItTotalFC"))).ToString());

    tallytest::ModalSteps steps{{QStringLiteral("SelRefdocForm"), [](QDialog& d) {
                                     auto& picker = static_cast<TSelRefDocForm&>(d);
                                     picker.SetCheckedIndex(Invoice);
                                     picker.Load();
                                     picker.tvData->ClearSelection();
                                     picker.Choose();
                                 }}};
    EXPECT_FALSE(dm.CopyFromSource(false));
    EXPECT_EQ(dm.LineCount(), 1);
    EXPECT_EQ(Line(dm, 1, "Qty"), QStringLiteral("4"));
}

// The header check: with everything filled, each editor left empty in turn
// stops the save with its warning (on its page, the editor focused); all
// filled without a line: the item word's message. The sales organisation
// is checked only while the option OGTag shows it.
TEST_P(SalReturnForm, CanSaveChecksTheHeaderInOrder)
{
    for (const bool og : {false, true}) {
        SetSalOption("OGTag", Variant(og));
        auto form = NewForm();
        form->show();
        TSalReturnDM& dm = form->DM();
        EXPECT_EQ(form->edOGCode->isVisible(), og);
        const struct {
            const char* field;
            Variant value;
            const char* warning;
            QWidget* page;
        } fields[] = {
            {"DocCustName", Variant(QStringLiteral("华东贸易")), "需要输入客户。", nullptr},
            {"DocType", Variant(QStringLiteral("A")), "需要选择凭证类型。", nullptr},
            {"OGCode", Variant(QStringLiteral("G1")), "需要选择销售事业部。", nullptr},
            {"SOCode", Variant(QStringLiteral("S1")), "需要选择销售部门。", nullptr},
            {"DocNum", Variant(QStringLiteral("RT1")), "需要输入凭证编号。", nullptr},
            {"DocDate", Variant(QStringLiteral("2026-03-09")), "需要输入凭证日期。", nullptr},
            {"DocCur", Variant(QStringLiteral("RMB")), "需要选择货币。", nullptr},
            {"PLCode", Variant(1), "需要选择价目表。", form->tsGeneral},
            {"DiscCode", Variant(1), "需要选择折扣表。", form->tsGeneral},
            {"SpID", Variant(1), "需要选择销售员。", nullptr},
            {"DueDate", Variant(QStringLiteral("2026-04-09")), "需要输入起息日。", form->tsFinance},
            {"TaxDate", Variant(QStringLiteral("2026-03-09")), "需要输入计税日期。", form->tsFinance},
            {"PayTermText", Variant(QStringLiteral("30天")), "需要选择付款条款。", nullptr},
            {"ShipToID", Variant(2), "需要选择发运至地址。", form->tsLogistics},
            {"ShipTo", Variant(QStringLiteral("上海")), "需要输入发运至地址。", form->tsLogistics},
            {"TrnspCode", Variant(QStringLiteral("T1")), "需要选择运输方式。", form->tsLogistics},
            {"PayToID", Variant(1), "需要选择开票至地址。", form->tsFinance},
            {"PayTo", Variant(QStringLiteral("上海")), "需要输入开票至地址。", form->tsFinance},
        };
        ClientDataSet& e = dm.cdsEntry;
        const auto fillAll = [&] {
            if (e.State() == platform::dsBrowse)
                e.Edit();
            for (const auto& f : fields)
                e.FieldByName(QLatin1String(f.field)).SetValue(f.value);
        };
        for (const auto& f : fields) {
            if (!og && QLatin1String(f.field) == QLatin1String("OGCode"))
                continue;
            SCOPED_TRACE(f.field);
            fillAll();
            e.FieldByName(QLatin1String(f.field)).Clear();
            form->pcPage->setCurrentWidget(form->tsSum);
            billtest::Warnings w;
            EXPECT_FALSE(form->CanSave());
            EXPECT_EQ(w.texts.join(u'|'), QStringLiteral("warning:") + QString::fromUtf8(f.warning));
            if (f.page) {
                EXPECT_EQ(form->pcPage->currentWidget(), f.page);
            }
        }
        fillAll();
        if (!og)
            e.FieldByName(QStringLiteral("OGCode")).Clear();
        billtest::Warnings w;
        EXPECT_FALSE(form->CanSave());
        EXPECT_EQ(w.texts.join(u'|'), QStringLiteral("information:凭证没有输入存货行。"));
        EXPECT_EQ(form->pcPage->currentWidget(), form->tsGeneral);
    }
    SetSalOption("OGTag", Variant(false));
}

// The customer code's "…" button opens the customer picker and takes the
// chosen customer; a return saved without a line names the missing lines.
TEST_P(SalReturnForm, TheCustomerButtonPicksTheCustomer)
{
    auto form = NewForm();
    form->show();
    QApplication::processEvents();
    TSalReturnDM& dm = form->DM();
    ASSERT_TRUE(form->edCustCode->ButtonVisible(0));
    QWidget* button = form->edCustCode->childAt(form->edCustCode->ButtonRect(0).center());
    ASSERT_NE(button, nullptr);
    QString listed;
    tallytest::ModalSteps steps{{QStringLiteral("SelCustomerForm"), [&](QDialog& d) {
                                     auto& picker = static_cast<TSelPartnerForm&>(d);
                                     ASSERT_TRUE(picker.cdsData->Locate(QStringLiteral("CustCode"), Variant(QStringLiteral("C01"))));
                                     listed = picker.cdsData->FieldByName(QStringLiteral("CustCode")).AsString();
                                     picker.Choose();
                                 }}};
    LeftClick(button, button->rect().center());
    QApplication::processEvents();
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(listed, QStringLiteral("C01"));
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "CustCode"), QStringLiteral("C01"));
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "CustomerID"), QStringLiteral("9"));
    EXPECT_EQ(form->edCustName->DisplayText(), QStringLiteral("华东贸易"));

    EXPECT_FALSE(dm.ValidateDocument());
    EXPECT_EQ(dm.ValidationText, QStringLiteral("必须输入单据行！"));
}

// Progress boxes from UpdOpening and WHOpening, line colours from Qty and
// OpenQty, and the rate editor only for a foreign currency.
TEST_P(SalReturnForm, ProgressColoursAndRate)
{
    auto form = NewForm();
    form->show();
    TSalReturnDM& dm = form->DM();
    const struct {
        const char* state;
        bool checked;
        const char* credit;
        const char* stock;
    } states[] = {{"Y", true, "已部分贷项处理", "已部分入仓"}, {"C", true, "完成贷项处理", "完成入仓"},
                  {"0", false, "完成贷项处理", "完成入仓"},   {"N", false, "完成贷项处理", "完成入仓"}};
    for (const auto& s : states) {
        dm.cdsEntry.Edit();
        dm.cdsEntry.FieldByName(QStringLiteral("UpdOpening")).SetAsString(QLatin1String(s.state));
        dm.cdsEntry.FieldByName(QStringLiteral("WHOpening")).SetAsString(QLatin1String(s.state));
        form->UpdateState();
        EXPECT_EQ(form->ckOpening->isChecked(), s.checked) << s.state;
        EXPECT_EQ(form->ckWHOpening->isChecked(), s.checked) << s.state;
        if (s.checked) {
            EXPECT_EQ(form->ckOpening->text(), QString::fromUtf8(s.credit));
            EXPECT_EQ(form->ckWHOpening->text(), QString::fromUtf8(s.stock));
        }
    }

    const struct {
        Variant qty;
        Variant open;
        int kind;
    } colours[] = {{Variant(10), Variant(10), 0}, {Variant(10), Variant(4), 1}, {Variant(10), Variant(0), 2},
                   {Variant::Null(), Variant::Null(), 0}, {Variant(5), Variant::Null(), 2}};
    for (const auto& c : colours)
        EXPECT_EQ(TSalReturnCForm::LineColourKind(c.qty, c.open), c.kind) << c.qty.ToString().toStdString();

    // Entering the grid without a customer puts the focus on its code.
    form->activateWindow();
    form->tvItem->setFocus();
    QApplication::processEvents();
    QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(focused && (focused == form->edCustCode || form->edCustCode->isAncestorOf(focused)))
        << (focused ? focused->objectName().toStdString() : std::string("none"));

    for (const auto& [currency, shown] : {std::pair{"USD", true}, std::pair{"RMB", false}}) {
        dm.cdsEntry.Edit();
        dm.cdsEntry.FieldByName(QStringLiteral("DocCur")).SetAsString(QLatin1String(currency));
        form->CurrencyChanged();
        EXPECT_EQ(form->edDocRate->isVisible(), shown) << currency;
    }
}

// A whole return from the shell: SPTC opens the plug-in's form on a new
// return; the customer's invoice lines are taken over, 4 of the 10 kept,
// the return saved and approved: the invoice line has 6 left to return, the
// return's open amount is its total, its line refers to the invoice line.
TEST_P(SalReturnForm, FullCycleOpenedBySPTC)
{
    env->modules << tallytest::ModuleRow{QStringLiteral("SPTC"), QStringLiteral("salesrefunds.dll"),
                                         QStringLiteral("TSalReturnCForm")};
    const int handle = env->Open(QStringLiteral("SPTC"), 0, QStringLiteral("C"), QString(), Variant());
    ASSERT_GT(handle, 0);
    QWidget* widget = env->Form(handle);
    ASSERT_TRUE(widget);
    ASSERT_EQ(widget->metaObject()->className(), QByteArray("TSalReturnCForm"));
    // The plug-in's own copy of the form class, the same code as the test's.
    auto* form = static_cast<TSalReturnCForm*>(widget);
    EXPECT_EQ(form->GetTitle(), QStringLiteral("销售退货"));
    TSalReturnDM& dm = form->DM();
    ChooseCustomer(dm);
    ASSERT_TRUE(TakeOver(dm, Invoice, false));
    ASSERT_EQ(dm.LineCount(), 2);
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "NetTotalFC"), QStringLiteral("65"));
    // The second line (invoice 51) goes; the first keeps 4 of its 10.
    dm.cdsItem.SetRecNo(2);
    dm.DeleteLine();
    dm.cdsItem.SetRecNo(1);
    Variant qty{QStringLiteral("4")};
    QString text;
    bool error = false;
    // A deleted line leaves the totals once.
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "NetTotalFC"), QStringLiteral("50"));
    dm.QtyChanged(qty, text, error);
    ASSERT_FALSE(error) << text.toStdString();
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "NetTotalFC"), QStringLiteral("20"));
    FillRequiredHeader(dm);
    {
        billtest::Warnings w;
        form->Save();
        ASSERT_GT(dm.CurrentEntry(), 0) << w.texts.join(u'|').toStdString() << dm.ValidationText.toStdString();
    }
    const int entry = dm.CurrentEntry();
    EXPECT_EQ(Stored(QStringLiteral("SELECT OReturnQty FROM T0810320 WHERE DocEntry = 50 AND DocIt = 1")).ToDouble(), 10);
    form->grab().save(QDir::current().filePath(QStringLiteral("SalReturnCForm.png")));
    {
        billtest::Warnings w;
        w.Answer({1});
        form->Audit();
        ASSERT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0810400 WHERE DocEntry = %1").arg(entry)).ToString(),
                  QStringLiteral("AC"))
            << w.texts.join(u'|').toStdString();
    }
    const struct {
        QString sql;
        const char* expected;
    } checks[] = {
        {QStringLiteral("SELECT OReturnQty FROM T0810320 WHERE DocEntry = 50 AND DocIt = 1"), "6"},
        {QStringLiteral("SELECT OReturnQty FROM T0810320 WHERE DocEntry = 51 AND DocIt = 1"), "3"},
        {QStringLiteral("SELECT ReturnOpening FROM T0810300 WHERE DocEntry = 50"), "Y"},
        {QStringLiteral("SELECT COUNT(*) FROM T0810420 WHERE DocEntry = %1").arg(entry), "1"},
        {QStringLiteral("SELECT Qty FROM T0810420 WHERE DocEntry = %1").arg(entry), "4"},
        {QStringLiteral("SELECT BaseEntry FROM T0810420 WHERE DocEntry = %1").arg(entry), "50"},
        {QStringLiteral("SELECT CASE WHEN OpenDlvBalance = DocTotal AND DocTotal > 0 THEN 'ok' ELSE 'no' END FROM T0810400 "
                        "WHERE DocEntry = %1")
             .arg(entry),
         "ok"},
    };
    for (const auto& c : checks) {
        const Variant v = Stored(c.sql);
        const QString got = v.ToString().toDouble() == 0 && v.ToString() != QLatin1String("0")
                                ? v.ToString()
                                : QString::number(v.ToString().toDouble());
        EXPECT_EQ(got, QLatin1String(c.expected)) << c.sql.toStdString();
    }
    EXPECT_EQ(env->Library(QStringLiteral("SPTC")).Plugin().CloseForm(handle), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, SalReturnForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
