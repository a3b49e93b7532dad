// The sales credit note's pickers, take-over and entry form on a logged-in
// shell of the in-process server, on both backends: each of the four source
// kinds lists its own documents in its own order and offers its own lines
// (returns, pre-invoices and stock issues by OpenQty, those issued for a
// pre-invoice left out and without prices; invoices by their returned
// quantity not yet credited); a take-over replaces every line and sets the
// remark in mode 0 only; mode 1 copies without references; the refund's
// required-field rows; and a whole note opened by SPLC: an invoice's
// returned lines credited with a refund of the whole total, saved and
// approved (the invoice written back, the balance 0, the inventory record
// written, the note posted), left as it is by cancel and close; a
// re-issued invoice's note writes no inventory record.

#include "client/DocPosting.h"
#include "documents/tests/PostingStandIn.h"
#include "documents/tests/TestSales.h"
#include "modules/salescredits/SalLoanNoteCForm.h"
#include "modules/salescredits/SalLoanNoteDM.h"
#include "modules/salescredits/SalLoanNotePickers.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {
using salestest::ChooseCustomer;

using platform::ClientDataSet;
using platform::Variant;

// Source kinds in the order of the picker's radio buttons.
enum Kind { Return = 0, PreInvoice = 1, Invoice = 2, StockIssue = 3 };

class SalLoanNoteForm : public salestest::PostingSalesFixture {
protected:
    void SetUp() override
    {
        PostingSalesFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto& set = env->server.Set(QStringLiteral("demo"));
        set.Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ? AND ObjType IN (8103, 8107, 3522)"),
                    {Variant(tallytest::PluginFixture::UserGroup)});
        for (const int type : {8103, 8107, 3522})
            set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, ?, '销售', 1)"),
                        {Variant(tallytest::PluginFixture::UserGroup), Variant(type)});
        // Customer 9's returns: 60 waits for its credit, 61 is credited.
        Execute(QStringLiteral(
            "INSERT INTO T0810400 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, DocCustName, "
            "UpdOpening, DocCur) VALUES "
            "(60, 8104, 'SR60', '2026-03-01', 'AC', '正文', 9, 'C01', '华东贸易', 'N', 'RMB'), "
            "(61, 8104, 'SR61', '2026-03-02', 'AC', '正文', 9, 'C01', '华东贸易', 'C', 'RMB')"));
        Execute(QStringLiteral(
            "INSERT INTO T0810420 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, FixPrice, "
            "Price, DiscPrcnt, ItTotal, ItTotalFC, TaxID, TaxPrcnt, ItStatus, FTCode, WHCode, PostPrice) VALUES "
            "(60, 1, 1, 2, 'A002', '螺母', 'PC', '个', 4, 4, 5, 5, 0, 20, 20, 1, 13, 'N', '01', 'W1', 3), "
            "(61, 1, 1, 3, 'A003', '垫圈', 'PC', '个', 6, 0, 2, 2, 0, 12, 12, 1, 13, 'C', '01', 'W1', 1)"));
        // Invoices: 70 pre-invoiced, still open; 71 and 72 with goods
        // returned but not credited (72 the newer), 73 with nothing
        // returned.
        Execute(QStringLiteral(
            "INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, DocCustName, "
            "UpdOpening, ReturnOpening, PreInvoice, DocCur) VALUES "
            "(70, 8103, 'SI70', '2026-03-03', 'AC', '正文', 9, 'C01', '华东贸易', 'N', '0', 1, 'RMB'), "
            "(71, 8103, 'SI71', '2026-03-04', 'AC', '正文', 9, 'C01', '华东贸易', 'C', 'Y', 0, 'RMB'), "
            "(72, 8103, 'SI72', '2026-03-05', 'AC', '正文', 9, 'C01', '华东贸易', 'C', 'N', 0, 'RMB'), "
            "(73, 8103, 'SI73', '2026-03-06', 'AC', '正文', 9, 'C01', '华东贸易', 'C', '0', 0, 'RMB')"));
        Execute(QStringLiteral(
            "INSERT INTO T0810320 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, OReturnQty, "
            "FixPrice, Price, DiscPrcnt, ItTotal, ItTotalFC, TaxID, TaxPrcnt, ItStatus, FTCode, WHCode, PostPrice, CreditAcctID) VALUES "
            "(70, 1, 1, 2, 'A002', '螺母', 'PC', '个', 3, 3, 0, 5, 5, 0, 15, 15, 1, 13, 'N', '01', 'W1', 3, NULL), "
            "(71, 1, 1, 2, 'A002', '螺母', 'PC', '个', 10, 0, 10, 5, 5, 0, 50, 50, 1, 13, 'C', '01', 'W1', 3, 41), "
            "(71, 2, 2, 3, 'A003', '垫圈', 'PC', '个', 5, 0, 0, 2, 2, 0, 10, 10, 1, 13, 'C', '01', 'W1', 1, 41), "
            "(72, 1, 1, 3, 'A003', '垫圈', 'PC', '个', 5, 0, 2, 2.5, 2.5, 0, 12.5, 12.5, 1, 13, 'C', '01', 'W1', 1, 41)"));
        // Stock issue 95 to customer 9: line 2 was issued for a pre-invoice.
        Execute(QStringLiteral(
            "INSERT INTO T0352200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, SourceName, "
            "UpdOpening) VALUES (95, 3522, 'WO95', '2026-03-04', 'AC', '正文', 9, 'C01', '华东贸易', 'N')"));
        Execute(QStringLiteral(
            "INSERT INTO T0352220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, Price, "
            "ItStatus, BaseType, FTCode, WHCode, PreInvoice) VALUES "
            "(95, 1, 1, 3, 'A003', '垫圈', 'PC', '个', 5, 5, 2, 'N', 3513, '01', 'W1', 0), "
            "(95, 2, 2, 2, 'A002', '螺母', 'PC', '个', 3, 3, 5, 'N', 3513, '01', 'W1', 1)"));
        Execute(QStringLiteral("UPDATE T0101010 SET StockMag = 1 WHERE PartID IN (2, 3)"));
    }
    static std::unique_ptr<TSalLoanNoteCForm> NewForm() { return NewEntryForm<TSalLoanNoteCForm>(); }
    // What one take-over saw: the documents listed, the picker's title,
    // the line rows ("number-line: quantity amount") and whether the price
    // column showed.
    struct Seen {
        QStringList documents;
        QString lineTitle;
        QStringList lines;
        bool prices = false;
    };
    // A take-over in the mode: the kind's documents (all of them), then
    // every line.
    bool TakeOver(TSalLoanNoteDM& dm, int kind, int mode, Seen* seenRows = nullptr)
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelRefdocForm"),
                                     [kind, seenRows](QDialog& d) {
                                         auto& picker = static_cast<TSelRefDocForm&>(d);
                                         picker.SetCheckedIndex(kind);
                                         picker.Load();
                                         if (seenRows)
                                             for (picker.cdsData->First(); !picker.cdsData->Eof(); picker.cdsData->Next())
                                                 seenRows->documents << picker.cdsData->FieldByName(QStringLiteral("DocNum")).AsString();
                                         picker.tvData->SelectAllRows();
                                         picker.Choose();
                                     }},
                                    {QStringLiteral("SelRefitForm"), [seenRows](QDialog& d) {
                                         auto& picker = static_cast<TSelRefItForm&>(d);
                                         if (seenRows) {
                                             seenRows->lineTitle = picker.lbTitle->text();
                                             const QString amount = picker.AmountField();
                                             for (picker.cdsData->First(); !picker.cdsData->Eof(); picker.cdsData->Next())
                                                 seenRows->lines << QStringLiteral("%1-%2: %3 %4")
                                                                        .arg(picker.cdsData->FieldByName(QStringLiteral("DocNum")).AsString(),
                                                                             picker.cdsData->FieldByName(QStringLiteral("ItNum")).AsString(),
                                                                             billtest::FieldText(*picker.cdsData, picker.QtyField().toLatin1().constData()),
                                                                             billtest::FieldText(*picker.cdsData, amount.toLatin1().constData()));
                                             const platform::ui::GridColumn* price = picker.tvData->ColumnByFieldName(QStringLiteral("Price"));
                                             seenRows->prices = price && price->Visible();
                                         }
                                         picker.Choose();
                                     }}};
        return dm.CopyFromSources(mode);
    }
    static QString Line(TSalLoanNoteDM& dm, int row, const char* field)
    {
        dm.cdsItem.SetRecNo(row);
        return billtest::FieldText(dm.cdsItem, field);
    }
    static QString Remark(TSalLoanNoteDM& dm) { return dm.cdsEntry.FieldByName(QStringLiteral("Remark")).AsString(); }

};

// Mode 0, each kind with its own documents, order and lines: returns and
// pre-invoices oldest first by their open quantity, invoices newest first
// by what was returned and not credited (73 with nothing returned is not
// listed, nor 71's line 2), stock issues without the line issued for a
// pre-invoice and without prices. Each take-over replaces the lines taken
// before; an invoice's line credits its returned quantity at its price
// (InvoiceRetrunTag, no WaitQty, the posting price as the base), another
// kind's line waits for its open quantity.
TEST_P(SalLoanNoteForm, EachSourceKindOffersItsOwnDocumentsAndLines)
{
    auto form = NewForm();
    TSalLoanNoteDM& dm = form->DM();
    ChooseCustomer(dm);
    const struct {
        Kind kind;
        QStringList documents;
        QStringList lines;
        bool prices;
        const char* remark;
    } cases[] = {
        {Return, {"SR60"}, {"SR60-1: 4 20"}, true, "基于 销售退货 SR60, "},
        {PreInvoice, {"SI70"}, {"SI70-1: 3 15"}, true, "基于 预开账单 SI70, "},
        {StockIssue, {"WO95"}, {"WO95-1: 5 10"}, false, "基于 销售入仓 WO95, "},
        {Invoice, {"SI72", "SI71"}, {"SI71-1: 10 50", "SI72-1: 2 5"}, true, "基于 销售账单 SI72, SI71, "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remark);
        Seen rows;
        ASSERT_TRUE(TakeOver(dm, c.kind, 0, &rows));
        EXPECT_EQ(rows.documents, c.documents);
        EXPECT_EQ(rows.lineTitle, QStringLiteral("待贷项处理源凭证行"));
        EXPECT_EQ(rows.lines, c.lines);
        EXPECT_EQ(rows.prices, c.prices);
        EXPECT_EQ(dm.LineCount(), int(c.lines.size()));
        EXPECT_EQ(Remark(dm), QString::fromUtf8(c.remark));
        EXPECT_EQ(Line(dm, 1, "InvoiceRetrunTag"), c.kind == Invoice ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // The invoice lines as taken: the returned 10 at 5 and 2 at 2.5.
    for (const auto& [field, value] : {std::pair{"Qty", "10"}, std::pair{"OpenQty", "10"}, std::pair{"WaitQty", ""},
                                       std::pair{"ItTotalFC", "50"}, std::pair{"BaseType", "8103"}, std::pair{"BaseEntry", "71"},
                                       std::pair{"BaseItPrice", "3"}, std::pair{"BaseCreditAcctID", "41"}})
        EXPECT_EQ(Line(dm, 1, field), QLatin1String(value)) << field;
    EXPECT_EQ(Line(dm, 2, "ItTotalFC"), QStringLiteral("5"));
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "NetTotalFC"), QStringLiteral("55"));

    // A return line waits for its open quantity.
    ASSERT_TRUE(TakeOver(dm, Return, 0));
    EXPECT_EQ(Line(dm, 1, "WaitQty"), QStringLiteral("4"));
    EXPECT_EQ(Line(dm, 1, "BaseItPrice"), QStringLiteral("3"));
}

// Mode 1 lists the credited documents (UpdOpening "C", not drafts), newest
// first, and copies their full quantity without any reference; the
// remark stays. Cancelling the document picker changes nothing.
TEST_P(SalLoanNoteForm, CopyModeTakesCompletedDocumentsWithoutReferences)
{
    auto form = NewForm();
    TSalLoanNoteDM& dm = form->DM();
    ChooseCustomer(dm);
    ASSERT_TRUE(TakeOver(dm, Return, 0));
    Seen rows;
    ASSERT_TRUE(TakeOver(dm, Invoice, 1, &rows));
    EXPECT_EQ(rows.documents, (QStringList{"SI73", "SI72", "SI71"}));
    EXPECT_EQ(rows.lineTitle, QStringLiteral("需要拷贝的贷项处理行"));
    ASSERT_EQ(dm.LineCount(), 3);
    for (const char* field : {"BaseType", "BaseEntry", "BaseIt", "BaseRef", "WaitQty", "OrdEntry"})
        EXPECT_EQ(Line(dm, 1, field), QString()) << field;
    EXPECT_EQ(Line(dm, 1, "Qty"), QStringLiteral("10"));
    EXPECT_EQ(Line(dm, 2, "Qty"), QStringLiteral("5"));
    EXPECT_EQ(Remark(dm), QStringLiteral("基于 销售退货 SR60, "));

    tallytest::ModalSteps cancel{{QStringLiteral("SelRefdocForm"), [](QDialog& d) { d.reject(); }}};
    EXPECT_FALSE(dm.CopyFromSources(0));
    EXPECT_EQ(dm.LineCount(), 3);
}

// The refund's rows of the required fields (19 to 22) after the frame's,
// then a line: a payment method is needed only without a refund account;
// a refund needs an account, an account a refund above 0 and not above
// the total. A refund equal to the total passes to the line check. The
// refund is writable only with an account on a writable header.
TEST_P(SalLoanNoteForm, RefundRequiredFields)
{
    auto form = NewForm();
    form->show();
    TSalLoanNoteDM& dm = form->DM();
    ChooseCustomer(dm);
    FillRequiredHeader(dm);
    ClientDataSet& e = dm.cdsEntry;
    for (const auto& [field, value] : {std::pair{"DocNum", Variant(QStringLiteral("SC1"))},
                                       std::pair{"DueDate", Variant(QStringLiteral("2026-04-05"))},
                                       std::pair{"TaxDate", Variant(QStringLiteral("2026-03-05"))}})
        e.FieldByName(QLatin1String(field)).SetValue(value);
    const Variant none;
    const struct {
        Variant method, account, refund;
        const char* message;
        QWidget* page;
    } rows[] = {
        {none, none, none, "warning:需要选择付款方式。", form->tsFinance},
        {Variant(QStringLiteral("M1")), none, Variant(10), "warning:需要输入现付帐户。", form->tsFinance},
        {none, Variant(7), Variant(0), "warning:需要输入已缴付金额。", nullptr},
        {none, Variant(7), Variant(1001), "warning:输入已缴付金额不可以大于应付总计。", nullptr},
        {none, Variant(7), Variant(1000), "information:凭证没有输入存货行。", form->tsGeneral},
    };
    int number = 18;
    for (const auto& row : rows) {
        SCOPED_TRACE(++number);
        if (e.State() == platform::dsBrowse)
            e.Edit();
        e.FieldByName(QStringLiteral("PayMethod")).SetValue(row.method);
        e.FieldByName(QStringLiteral("PayAcctID")).SetValue(row.account);
        e.FieldByName(QStringLiteral("DocGatheringFC")).SetValue(row.refund);
        e.FieldByName(QStringLiteral("DocTotalFC")).SetValue(Variant(1000));
        form->pcPage->setCurrentWidget(form->tsSum);
        billtest::Warnings w;
        EXPECT_FALSE(form->CanSave());
        EXPECT_EQ(w.texts.join(u'|'), QString::fromUtf8(row.message));
        EXPECT_EQ(form->pcPage->currentWidget(), row.page ? row.page : form->tsSum);
    }
    form->UpdateState();
    EXPECT_TRUE(form->edDocGatheringFC->EffectiveReadOnly()) << "no account shown";
    e.FieldByName(QStringLiteral("AcctName")).SetAsString(QStringLiteral("工行存款"));
    form->UpdateState();
    EXPECT_FALSE(form->edDocGatheringFC->EffectiveReadOnly());
}

// The credited goods come back in: the approving save writes batch and
// serial receipt records ("A") only when they move into stock (ImmStocks,
// not a re-issued invoice); otherwise, and on any other save, the records
// alone ("+").
TEST_P(SalLoanNoteForm, BatchRecordsOfTheApprovingSaveAreReceipts)
{
    auto form = NewForm();
    TSalLoanNoteDM& dm = form->DM();
    ClientDataSet& e = dm.cdsEntry;
    const struct {
        const char* status;
        bool immStocks, reissued, moves;
    } cases[] = {{"AC", true, false, true}, {"AC", false, false, false}, {"AC", true, true, false}, {"CG", true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.status) + (c.immStocks ? " ImmStocks" : "") + (c.reissued ? " PreInvoice" : ""));
        if (e.State() == platform::dsBrowse)
            e.Edit();
        e.FieldByName(QStringLiteral("DocStatus")).SetAsString(QLatin1String(c.status));
        e.FieldByName(QStringLiteral("ImmStocks")).SetAsBoolean(c.immStocks);
        e.FieldByName(QStringLiteral("PreInvoice")).SetAsBoolean(c.reissued);
        dm.cdsEntryBeforeApplyUpdates();
        EXPECT_EQ(dm.ImmediateStock, c.moves);
        EXPECT_EQ(dm.StockMark, c.moves ? QStringLiteral("A") : QStringLiteral("+"));
    }
}

// A whole note from the shell: SPLC opens the plug-in's form on a new
// note; invoice 71's returned line is credited with a refund of the whole
// total, saved and approved: the invoice line has nothing left to credit
// (ReturnOpening "C"), the balance is 0, the refund booked, the finance box
// reads "完成退款结算", the inventory record written and the note posted.
// Cancel and close leave it as it is. A second note that withdraws a
// re-issued invoice (退票重开) writes no inventory record.
TEST_P(SalLoanNoteForm, WholeNoteOpenedBySPLC)
{
    Execute(QStringLiteral(
        "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, FullName, InFull, IsNode, "
        "Frozen, DC, CurrCode, IsCash, IsBank) VALUES (9003, '9902', '工行存款', 1, 1, '9902', '', '工行存款', 1, 1, 0, 'D', 'RMB', 0, 1)"));
    env->modules << tallytest::ModuleRow{QStringLiteral("SPLC"), QStringLiteral("salescredits.dll"),
                                         QStringLiteral("TSalLoanNoteCForm")};
    const int handle = env->Open(QStringLiteral("SPLC"), 0, QStringLiteral("C"), QString(), Variant());
    ASSERT_GT(handle, 0);
    auto* form = static_cast<TSalLoanNoteCForm*>(env->Form(handle));
    ASSERT_TRUE(form);
    ASSERT_EQ(form->metaObject()->className(), QByteArray("TSalLoanNoteCForm"));
    TSalLoanNoteDM& dm = form->DM();
    const auto approve = [&](bool reissued) {
        ChooseCustomer(dm);
        EXPECT_TRUE(TakeOver(dm, Invoice, 0));
        dm.cdsItem.SetRecNo(2);
        dm.DeleteLine();
        EXPECT_EQ(dm.LineCount(), 1);
        FillRequiredHeader(dm);
        ClientDataSet& e = dm.cdsEntry;
        e.FieldByName(QStringLiteral("PreInvoice")).SetAsBoolean(reissued);
        e.FieldByName(QStringLiteral("AcctName")).SetText(QStringLiteral("9902"));
        form->UpdateState();
        e.FieldByName(QStringLiteral("DocGatheringFC")).SetText(billtest::FieldText(e, "DocTotalFC"));
        {
            billtest::Warnings w;
            form->Save();
            EXPECT_GT(dm.CurrentEntry(), 0) << w.texts.join(u'|').toStdString() << dm.ValidationText.toStdString();
        }
        const int entry = dm.CurrentEntry();
        billtest::Warnings w;
        w.Answer({1});
        form->Audit();
        EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0810700 WHERE DocEntry = %1").arg(entry)).ToString(),
                  QStringLiteral("AC"))
            << w.texts.join(u'|').toStdString();
        return entry;
    };
    const int entry = approve(false);
    form->show();
    form->pcPage->setCurrentWidget(form->tsFinance);
    QApplication::processEvents();
    form->grab().save(QDir::current().filePath(QStringLiteral("SalLoanNoteCForm.png")));
    EXPECT_EQ(Stored(QStringLiteral("SELECT OReturnQty FROM T0810320 WHERE DocEntry = 71 AND DocIt = 1")).ToDouble(), 0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT ReturnOpening FROM T0810300 WHERE DocEntry = 71")).ToString(), QStringLiteral("C"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocBalanceFC FROM T0810700 WHERE DocEntry = %1").arg(entry)).ToDouble(), 0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT CASE WHEN AcctGatheringFC = DocTotalFC AND DocTotalFC > 0 THEN 1 ELSE 0 END "
                                    "FROM T0810700 WHERE DocEntry = %1")
                         .arg(entry))
                  .ToInt(),
              1);
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0101058 WHERE ObjType = 8107 AND DocEntry = %1").arg(entry)).ToInt(), 1);
    EXPECT_EQ(seen, QStringList{QStringLiteral("AC 1 0")});
    EXPECT_TRUE(form->ckUpdInvntry->isChecked());
    EXPECT_EQ(form->ckUpdInvntry->text(), QStringLiteral("完成退款结算"));
    dm.CancelDocument();
    dm.CloseDocument();
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0810700 WHERE DocEntry = %1").arg(entry)).ToString(),
              QStringLiteral("AC"));

    // Invoice 72's returned line, credited by a note that withdraws it.
    Execute(QStringLiteral("UPDATE T0810320 SET OReturnQty = 3 WHERE DocEntry = 71 AND DocIt = 1"));
    dm.NewDocument();
    const int reissued = approve(true);
    EXPECT_NE(reissued, entry);
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0101058 WHERE ObjType = 8107 AND DocEntry = %1").arg(reissued)).ToInt(),
              0);
    EXPECT_EQ(env->Library(QStringLiteral("SPLC")).Plugin().CloseForm(handle), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, SalLoanNoteForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
