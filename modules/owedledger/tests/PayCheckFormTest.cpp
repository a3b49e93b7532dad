// The payable write-off form opened by its module code (2209) from the
// payables plug-in on a logged-in shell, offscreen, both backends: its
// toolbar, the seven cases in the supplier's order, the header check in
// its order and the gate in front of the pickers, and a write-off of an
// invoice against a prepayment picked through "选择待应付款", approved and
// posted, the picture left.

#include "modules/owedledger/FinPaymentMForm.h"
#include "modules/owedledger/tests/PaymentFixture.h"

#include "controls/widgets/QXCtrls.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>

using namespace paymenttest;
using billtest::Warnings;

namespace {

class PayCheckForm : public Payables {
protected:
    void SetUp() override
    {
        Payables::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Payment 24's prepayment of 100 for S001.
        Execute("INSERT INTO T0228200 (TrnsID, ObjType, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, DocDate, DocCur, "
                "DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, SupplierID, DocAcctID) VALUES "
                "(24, 2202, 2202, 24, 1, 'FK024', 'AC', '2026-02-03', 'RMB', 1, 100, 100, 100, 100, -1, 1, 3)");
        env->GrantRight(2209);
        Relogin();
        UseTwoDecimals();
        env->shell->ReopenListDataSet(QStringLiteral("CDS_InitPurValue"));
        env->shell->ReopenListDataSet(QStringLiteral("CDS_GLAcct"));
        env->modules << tallytest::ModuleRow{QStringLiteral("2209"), QStringLiteral("owedledger.dll"),
                                             QStringLiteral("TFinPayCheckMForm")};
    }
    void TearDown() override
    {
        for (const auto& [code, handle] : opened) {
            Warnings w;
            w.Answer({7, 7});
            env->Library(code).Plugin().CloseForm(handle);
        }
        opened.clear();
        Payables::TearDown();
    }
    TFinPayCheckMForm& OpenForm()
    {
        const QString module = QStringLiteral("2209");
        const int handle = env->Open(module, 0, QStringLiteral("C"), QString(), Variant());
        EXPECT_GT(handle, 0);
        opened.emplace_back(module, handle);
        auto* form = static_cast<TFinPayCheckMForm*>(env->Form(handle));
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

// The toolbar, the cases (the supplier's first), the header check
// (currency, number, date, memo) and the pick gate.
TEST_P(PayCheckForm, ControlsCasesChecksAndGate)
{
    Warnings w;
    TFinPayCheckMForm& form = OpenForm();
    EXPECT_EQ(QByteArray(form.metaObject()->className()), QByteArray("TFinPayCheckMForm"));
    EXPECT_EQ(form.GetTitle(), QStringLiteral("应付冲销"));
    EXPECT_EQ(form.sbListForDept->Caption(), QStringLiteral("供应商冲销"));
    EXPECT_EQ(form.btnWaitDoc->Caption(), QStringLiteral("选择待应付款"));
    EXPECT_EQ(form.btnForRec->Caption(), QStringLiteral("选择待应收款"));
    EXPECT_TRUE(form.ckReTag->isVisible());
    EXPECT_FALSE(form.edAcctCode->isVisible());
    QStringList cases;
    for (form.cdsItCase->First(); !form.cdsItCase->Eof(); form.cdsItCase->Next())
        cases << form.cdsItCase->FieldByName(QStringLiteral("Value")).AsString() + u' ' +
                     form.cdsItCase->FieldByName(QStringLiteral("Desc")).AsString();
    EXPECT_EQ(cases.join(u','), QStringLiteral("11 应付款,12 预付款,13 应收款,14 预收款,21 其他费用,22 手续费,23 利息"));

    ClientDataSet& e = form.DM().cdsEntry;
    if (e.State() == platform::dsBrowse)
        e.Edit();
    for (const char* field : {"DocCur", "DocNum", "DocDate", "JrnlMemo"})
        e.FieldByName(QLatin1String(field)).SetValue(Variant::Null());
    const auto firstFailure = [&] {
        w.texts.clear();
        EXPECT_FALSE(form.CheckHeader());
        return w.texts.value(0).remove(QStringLiteral("warning:"));
    };
    EXPECT_EQ(firstFailure(), QStringLiteral("没有选择币种！"));
    e.FieldByName(QStringLiteral("DocCur")).SetAsString(QStringLiteral("RMB"));
    EXPECT_EQ(firstFailure(), QStringLiteral("没有输入凭证编号！"));
    Click(form.btnWaitDoc);
    EXPECT_EQ(form.DM().LineCount(), 0);
    e.FieldByName(QStringLiteral("DocNum")).SetAsString(QStringLiteral("FC1"));
    EXPECT_EQ(firstFailure(), QStringLiteral("没有输入凭证日期！"));
    e.FieldByName(QStringLiteral("DocDate")).SetValue(Variant(platform::DateTime::FromDate(QDate(2026, 3, 1))));
    EXPECT_EQ(firstFailure(), QStringLiteral("必须输入记账摘要。"));
    e.FieldByName(QStringLiteral("JrnlMemo")).SetAsString(QStringLiteral("冲销"));
    EXPECT_TRUE(form.CheckHeader());
}

// "应付冲销" from the module code: the supplier typed, its invoice PI001
// (credit 100) and payment 24's prepayment (debit 100) picked, saved,
// approved and posted: both reach 0 and the supplier's balance falls by
// what the two moved (+100 − 100).
TEST_P(PayCheckForm, InvoiceAgainstAPrepaymentWrittenOffAndApproved)
{
    Warnings w;
    TFinPayCheckMForm& form = OpenForm();
    Type(form.edPartner, QStringLiteral("S001"));
    TFinPayCheckDM& dm = form.PayCheckDM();
    EXPECT_EQ(Head(dm, {"SupplierID", "JrnlMemo"}), QStringLiteral("SupplierID=1 JrnlMemo=冲销华北货款"));
    const QString before = SupplierBalance(1);
    tallytest::ModalSteps steps{{QStringLiteral("SelForPaymentItForm"), [&](QDialog&) {
                                     TSelForSettleItForm& picker = *dm.ItemPicker(true);
                                     ClientDataSet& rows = *picker.cdsData;
                                     picker.tvData->ClearSelection();
                                     const int ref = rows.FieldByName(QStringLiteral("RefNum")).Index();
                                     for (int r = 0; r < rows.RecordCount(); ++r) {
                                         const QString num = rows.ValueAt(r, ref).ToString();
                                         if (num == QLatin1String("PI001") || num == QLatin1String("FK024"))
                                             picker.tvData->selectionModel()->select(
                                                 picker.tvData->Model()->index(r, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
                                     }
                                     picker.accept();
                                 }}};
    Click(form.btnWaitDoc);
    EXPECT_TRUE(steps.Finished());
    ASSERT_EQ(dm.LineCount(), 2);
    EXPECT_EQ(Head(dm, {"PayMargin"}), QStringLiteral("PayMargin=0"));
    form.Save();
    const int entry = dm.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    ASSERT_GT(entry, 0) << w.texts.join(u'|').toStdString();
    w.Answer({1});
    form.Audit();
    ASSERT_EQ(dm.StateCode(), 3) << w.texts.join(u'|').toStdString();
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocBalanceFC FROM T0228200 WHERE TrnsID = 1")).ToDouble(), 0.0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocBalanceFC FROM T0228200 WHERE TrnsID = 24")).ToDouble(), 0.0);
    EXPECT_EQ(SupplierBalance(1), before);
    EXPECT_EQ(posted.size(), 1);
    form.grab().save(QDir::current().filePath(QStringLiteral("FinPayCheckMForm.png")));
}

INSTANTIATE_TEST_SUITE_P(Backends, PayCheckForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
