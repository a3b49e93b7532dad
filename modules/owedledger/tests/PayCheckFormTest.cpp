// The payable write-off form opened by its module code (2209) from the
// payables plug-in on a logged-in shell, offscreen, both backends: its
// toolbar, the seven cases in the supplier's order, the header check in
// its order and the gate in front of the pickers, and a write-off of an
// invoice against a prepayment picked through "选择待应付款", approved and
// posted, the picture left.

#include "modules/owedledger/FinPaymentMForm.h"
#include "modules/owedledger/tests/PaymentFixture.h"
#include "documents/tests/WriteOffSteps.h"

#include "controls/widgets/QXCtrls.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>

using namespace paymenttest;
using billtest::Warnings;
using namespace writeofftest;

namespace {

class PayCheckForm : public writeofftest::WriteOffForm<Payables, TFinPayCheckMForm> {
protected:
    void SetUp() override
    {
        WriteOffForm::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Payment 24's prepayment of 100 for S001.
        Execute("INSERT INTO T0228200 (TrnsID, ObjType, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, DocDate, DocCur, "
                "DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, SupplierID, DocAcctID) VALUES "
                "(24, 2202, 2202, 24, 1, 'FK024', 'AC', '2026-02-03', 'RMB', 1, 100, 100, 100, 100, -1, 1, 3)");
        Prepare({2209}, "CDS_InitPurValue", {QStringLiteral("2209"), QStringLiteral("owedledger.dll"), QStringLiteral("TFinPayCheckMForm")});
    }
};

} // namespace

// The toolbar, the cases (the supplier's first), the header check
// (currency, number, date, memo) and the pick gate.
TEST_P(PayCheckForm, ControlsCasesChecksAndGate)
{
    ExpectControlsCasesChecksAndGate({"TFinPayCheckMForm", "应付冲销", "供应商冲销",
                                      "11 应付款,12 预付款,13 应收款,14 预收款,21 其他费用,22 手续费,23 利息",
                                      &TFinSettleMForm::btnWaitDoc, "FC1"});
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
    ASSERT_NO_FATAL_FAILURE(PickThroughTheButton(form, dm, true, {QStringLiteral("PI001"), QStringLiteral("FK024")}));
    EXPECT_EQ(Head(dm, {"PayMargin"}), QStringLiteral("PayMargin=0"));
    ASSERT_NO_FATAL_FAILURE(SaveAndApprove(form, dm, w));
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
