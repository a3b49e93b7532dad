// The receivable write-off form opened by its module code (2309) from the
// receivables plug-in on a logged-in shell, offscreen, both backends: its
// toolbar, the seven cases in order, the header check in its order, the
// gate in front of the pickers, and a write-off of an invoice against a
// receipt's unapplied money entered through the buttons, approved and
// posted, the picture left.

#include "modules/duesledger/FinSettleForms.h"
#include "modules/duesledger/tests/ReceiptFixture.h"

#include "controls/widgets/QXCtrls.h"
#include "documents/dialogs/KeyFindForm.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>

using namespace receipttest;
using billtest::Warnings;

namespace {

class RecCheckForm : public Receipt {
protected:
    void SetUp() override
    {
        Receipt::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Receipt 13 of C001 with 300 unapplied on its line 1.
        Execute("INSERT INTO T0230200 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocCur, DocRate, SettleTag) "
                "VALUES (13, 'SK013', '2026-02-13', 1, 'AC', 'RMB', 1, 1)");
        Execute("INSERT INTO T0230220 (DocEntry, DocIt, ItNum, ItCase, ItCur, ExchRate, ItTotal, ItTotalFC, ItBalance, "
                "ItBalanceFC, CustomerID, ItAcctID, DeciDigit) VALUES (13, 1, 1, 12, 'RMB', 1, 300, 300, 300, 300, 1, 3, 2)");
        env->GrantRight(2309);
        env->GrantRight(2209);
        Relogin();
        UseTwoDecimals();
        env->shell->ReopenListDataSet(QStringLiteral("CDS_InitSalValue"));
        env->shell->ReopenListDataSet(QStringLiteral("CDS_GLAcct"));
        env->modules << tallytest::ModuleRow{QStringLiteral("2309"), QStringLiteral("duesledger.dll"),
                                             QStringLiteral("TFinRecCheckMForm")};
    }
    void TearDown() override
    {
        for (const auto& [code, handle] : opened) {
            Warnings w;
            w.Answer({7, 7});
            env->Library(code).Plugin().CloseForm(handle);
        }
        opened.clear();
        Receipt::TearDown();
    }
    TFinRecCheckMForm& OpenForm()
    {
        const QString module = QStringLiteral("2309");
        const int handle = env->Open(module, 0, QStringLiteral("C"), QString(), Variant());
        EXPECT_GT(handle, 0);
        opened.emplace_back(module, handle);
        auto* form = static_cast<TFinRecCheckMForm*>(env->Form(handle));
        form->resize(1000, 640);
        form->show();
        form->activateWindow();
        QApplication::processEvents();
        form->DM().FieldGuard = true;
        form->DM().LineEventGuard = true;
        return *form;
    }
    static void Type(platform::ui::CustomEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->SetEditText(text);
        edit->PostEditValue();
    }
    static void Click(TQXSpeedButton* button)
    {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(3, 3), QPointF(button->mapToGlobal(QPoint(3, 3))), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(button, &event);
        }
    }
    std::vector<std::pair<QString, int>> opened;
};

} // namespace

// The toolbar, the cases in order, the header check (currency, number,
// date, memo) and the pick gate (a missing number: no picker, the focus
// on the number).
TEST_P(RecCheckForm, ControlsCasesChecksAndGate)
{
    Warnings w;
    TFinRecCheckMForm& form = OpenForm();
    EXPECT_EQ(QByteArray(form.metaObject()->className()), QByteArray("TFinRecCheckMForm"));
    EXPECT_EQ(form.GetTitle(), QStringLiteral("应收冲销"));
    EXPECT_EQ(form.sbListForDept->Caption(), QStringLiteral("客户冲销"));
    EXPECT_EQ(form.btnForRec->Caption(), QStringLiteral("选择待应收款"));
    EXPECT_EQ(form.btnWaitDoc->Caption(), QStringLiteral("选择待应付款"));
    EXPECT_TRUE(form.ckReTag->isVisible());
    EXPECT_FALSE(form.edAcctCode->isVisible());
    QStringList cases;
    for (form.cdsItCase->First(); !form.cdsItCase->Eof(); form.cdsItCase->Next())
        cases << form.cdsItCase->FieldByName(QStringLiteral("Value")).AsString() + u' ' +
                     form.cdsItCase->FieldByName(QStringLiteral("Desc")).AsString();
    EXPECT_EQ(cases.join(u','), QStringLiteral("11 应收款,12 预收款,13 应付款,14 预付款,21 其他费用,22 手续费,23 利息"));

    ClientDataSet& e = form.DM().cdsEntry;
    const auto clear = [&](const char* field) {
        if (e.State() == platform::dsBrowse)
            e.Edit();
        e.FieldByName(QLatin1String(field)).SetValue(Variant::Null());
    };
    // Every field empty: the first failing one is reported, then the next.
    for (const char* field : {"DocCur", "DocNum", "DocDate", "JrnlMemo"})
        clear(field);
    const auto firstFailure = [&] {
        w.texts.clear();
        EXPECT_FALSE(form.CheckHeader());
        return w.texts.value(0).remove(QStringLiteral("warning:"));
    };
    EXPECT_EQ(firstFailure(), QStringLiteral("没有选择币种！"));
    e.FieldByName(QStringLiteral("DocCur")).SetAsString(QStringLiteral("RMB"));
    EXPECT_EQ(firstFailure(), QStringLiteral("没有输入凭证编号！"));
    // The gate: no number, no picker.
    Click(form.btnForRec);
    EXPECT_EQ(form.DM().LineCount(), 0);
    e.FieldByName(QStringLiteral("DocNum")).SetAsString(QStringLiteral("YC1"));
    EXPECT_EQ(firstFailure(), QStringLiteral("没有输入凭证日期！"));
    e.FieldByName(QStringLiteral("DocDate")).SetValue(Variant(platform::DateTime::FromDate(QDate(2026, 3, 1))));
    EXPECT_EQ(firstFailure(), QStringLiteral("必须输入记账摘要。"));
    e.FieldByName(QStringLiteral("JrnlMemo")).SetAsString(QStringLiteral("冲销"));
    EXPECT_TRUE(form.CheckHeader());
}

// The currency box follows the header account's currency ("ALLCUR"
// writable; none, as without a bank account, read-only); "客户冲销" lists
// the write-offs of a customer whose code holds a quote, in every state.
TEST_P(RecCheckForm, CurrencyRuleAndTheCustomersWriteOffs)
{
    Execute("INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustSName, CustStatus) "
            "VALUES (9, 'Q''01', '引号''公司', '引号', 'AC')");
    Execute("INSERT INTO T0230900 (DocEntry, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, DocCustName, "
            "DocCur, DocTotalFC, JrnlMemo) VALUES "
            "(201, 'YC01', '2026-03-01', 'AC', '正文', 9, 'Q''01', '引号''公司', 'RMB', 10, '冲销引号货款'), "
            "(202, 'YC02', '2026-03-02', 'CA', '作废', 9, 'Q''01', '引号''公司', 'RMB', 20, '冲销引号货款'), "
            "(203, 'YC03', '2026-03-02', 'AC', '正文', 1, 'C001', '华东商贸有限公司', 'RMB', 30, '冲销华东货款')");
    Warnings w;
    TFinRecCheckMForm& form = OpenForm();
    TFinRecCheckDM& dm = form.RecCheckDM();
    form.UpdateState();
    EXPECT_TRUE(form.edDocCur->ReadOnly());
    dm.cdsEntry.Edit();
    dm.cdsEntry.FieldByName(QStringLiteral("AcctCurr")).SetAsString(QStringLiteral("ALLCUR"));
    form.UpdateCurrencyEditable();
    EXPECT_FALSE(form.edDocCur->ReadOnly());

    form.ListForPartner();
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:需要选择客户！")});
    Type(form.edPartner, QStringLiteral("Q'01"));
    ASSERT_EQ(F(dm.cdsEntry, "CustomerID"), QStringLiteral("9"));
    QStringList listed;
    tallytest::ModalSteps steps{{QStringLiteral("FinRecCheckFindForm"), [&](QDialog& d) {
                                     auto& finder = static_cast<TKeyFindForm&>(d);
                                     ClientDataSet& data = *finder.cdsData;
                                     for (data.First(); !data.Eof(); data.Next())
                                         listed << data.FieldByName(QStringLiteral("DocNum")).AsString();
                                     finder.reject();
                                 }}};
    w.Answer({7, 7});
    form.ListForPartner();
    EXPECT_TRUE(steps.Finished());
    EXPECT_EQ(listed.join(u' '), QStringLiteral("YC02 YC01"));
}

// "应收冲销" from the module code: the customer typed, its invoice SI003
// and receipt 13's unapplied 300 picked through "选择待应收款", saved,
// approved and posted: both reach 0.
TEST_P(RecCheckForm, InvoiceAgainstAReceiptWrittenOffAndApproved)
{
    Warnings w;
    TFinRecCheckMForm& form = OpenForm();
    Type(form.edPartner, QStringLiteral("C001"));
    TFinRecCheckDM& dm = form.RecCheckDM();
    EXPECT_EQ(Head(dm, {"CustomerID", "JrnlMemo"}), QStringLiteral("CustomerID=1 JrnlMemo=冲销华东货款"));
    tallytest::ModalSteps steps{{QStringLiteral("SelForGatheringItForm"), [&](QDialog&) {
                                     TSelForSettleItForm& picker = *dm.ItemPicker(false);
                                     ClientDataSet& rows = *picker.cdsData;
                                     picker.tvData->ClearSelection();
                                     const int ref = rows.FieldByName(QStringLiteral("RefNum")).Index();
                                     for (int r = 0; r < rows.RecordCount(); ++r) {
                                         const QString num = rows.ValueAt(r, ref).ToString();
                                         if (num == QLatin1String("SI003") || num == QLatin1String("SK013"))
                                             picker.tvData->selectionModel()->select(
                                                 picker.tvData->Model()->index(r, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
                                     }
                                     picker.accept();
                                 }}};
    Click(form.btnForRec);
    EXPECT_TRUE(steps.Finished());
    ASSERT_EQ(dm.LineCount(), 2);
    EXPECT_EQ(Head(dm, {"NetTotal", "PayMargin"}), QStringLiteral("NetTotal= PayMargin=0"));
    form.Save();
    const int entry = dm.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    ASSERT_GT(entry, 0) << w.texts.join(u'|').toStdString();
    w.Answer({1});
    form.Audit();
    ASSERT_EQ(dm.StateCode(), 3) << w.texts.join(u'|').toStdString();
    EXPECT_EQ(Balance("T0810300", 3), QStringLiteral("0/0"));
    EXPECT_EQ(platform::Decimal::FromVariant(Stored(QStringLiteral("SELECT ItBalanceFC FROM T0230220 WHERE DocEntry = 13")))
                  .ToString(),
              QStringLiteral("0"));
    EXPECT_EQ(posted.size(), 1);
    form.grab().save(QDir::current().filePath(QStringLiteral("FinRecCheckMForm.png")));
}

INSTANTIATE_TEST_SUITE_P(Backends, RecCheckForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
