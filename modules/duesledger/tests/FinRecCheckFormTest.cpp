// The receivable write-off form opened by its module code (2309) from the
// receivables plug-in on a logged-in shell, offscreen, both backends: its
// toolbar, the seven cases in order, the header check in its order, the
// gate in front of the pickers, and a write-off of an invoice against a
// receipt's unapplied money entered through the buttons, approved and
// posted, the picture left.

#include "modules/duesledger/FinSettleForms.h"
#include "modules/duesledger/tests/ReceiptFixture.h"
#include "documents/tests/WriteOffSteps.h"

#include "controls/widgets/QXCtrls.h"
#include "documents/dialogs/KeyFindForm.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>

using namespace receipttest;
using billtest::Warnings;
using namespace writeofftest;

namespace {

class RecCheckForm : public writeofftest::WriteOffForm<Receipt, TFinRecCheckMForm> {
protected:
    void SetUp() override
    {
        WriteOffForm::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Receipt 13 of C001 with 300 unapplied on its line 1.
        Execute("INSERT INTO T0230200 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocCur, DocRate, SettleTag) "
                "VALUES (13, 'SK013', '2026-02-13', 1, 'AC', 'RMB', 1, 1)");
        Execute("INSERT INTO T0230220 (DocEntry, DocIt, ItNum, ItCase, ItCur, ExchRate, ItTotal, ItTotalFC, ItBalance, "
                "ItBalanceFC, CustomerID, ItAcctID, DeciDigit) VALUES (13, 1, 1, 12, 'RMB', 1, 300, 300, 300, 300, 1, 3, 2)");
        Prepare({2309, 2209}, "CDS_InitSalValue", {QStringLiteral("2309"), QStringLiteral("duesledger.dll"), QStringLiteral("TFinRecCheckMForm")});
    }
};

} // namespace

// The toolbar, the cases in order, the header check (currency, number,
// date, memo) and the pick gate (a missing number: no picker, the focus
// on the number).
TEST_P(RecCheckForm, ControlsCasesChecksAndGate)
{
    ExpectControlsCasesChecksAndGate({"TFinRecCheckMForm", "应收冲销", "客户冲销",
                                      "11 应收款,12 预收款,13 应付款,14 预付款,21 其他费用,22 手续费,23 利息",
                                      &TFinSettleMForm::btnForRec, "YC1"});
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
    ASSERT_NO_FATAL_FAILURE(PickThroughTheButton(form, dm, false, {QStringLiteral("SI003"), QStringLiteral("SK013")}));
    EXPECT_EQ(Head(dm, {"NetTotal", "PayMargin"}), QStringLiteral("NetTotal= PayMargin=0"));
    ASSERT_NO_FATAL_FAILURE(SaveAndApprove(form, dm, w));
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
