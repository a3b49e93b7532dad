// The sales refund module (the receipt's engine with the refund's kind)
// through a test form on the in-process server, both backends: its
// defaults and words, the credit notes and opening receivables it picks,
// the limits of its amounts, its save texts, and the ledger: an approval
// lowers the credit note's open balance, a second refund above what is
// left is refused by the server with nothing stored, a cancel gives the
// balance back and a restore takes it again.

#include "modules/duesledger/tests/ReceiptFixture.h"

#include "documents/finance/FinRecrefDM.h"
#include "platform/core/Decimal.h"
#include "platform/remote/ServerConnection.h"

using namespace receipttest;
using billtest::Warnings;

namespace {

class Refund : public Receipt {
protected:
    void SetUp() override
    {
        Receipt::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Credit notes of C001: 9 approved with 60 open, 10 a draft, 11
        // approved and fully refunded already.
        Execute("INSERT INTO T0810700 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocCur, DocRate, DocTotal, "
                "DocTotalFC, DocBalance, DocBalanceFC, DocAcctID, DeciDigit) VALUES "
                "(9, 'CN009', '2026-02-15', 1, 'AC', 'RMB', 1, 60, 60, 60, 60, 2, 2), "
                "(10, 'CN010', '2026-02-16', 1, 'CG', 'RMB', 1, 40, 40, 40, 40, 2, 2), "
                "(11, 'CN011', '2026-02-17', 1, 'AC', 'RMB', 1, 30, 30, 0, 0, 2, 2)");
        // A credit-type opening of C001 (80 owed to the customer): the
        // refund's; the debit-type OP004 is the receipt's.
        Execute("INSERT INTO T0811300 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocCur, DocRate, DocTotal, "
                "DocTotalFC, DocBalance, DocBalanceFC, DocAcctID, DeciDigit, Direction) VALUES "
                "(12, 'OP012', '2026-01-02', 1, 'AC', 'RMB', 1, 80, 80, 80, 80, 2, 2, -1)");
        env->GrantRight(2303);
        Relogin();
        UseTwoDecimals();
        env->shell->ReopenListDataSet(QStringLiteral("CDS_InitSalValue"));
        env->shell->ReopenListDataSet(QStringLiteral("CDS_GLAcct"));
    }
    TTestGatheringDM& NewRefund() { return NewReceipt(TFinGatheringDM::SettleDocKind::Refund()); }
};

} // namespace

// A refund speaks of refunds: its memo and explanations, the open items
// it lists (approved credit notes and credit-type opening receivables with
// a balance, both as receivable lines limited to that balance; never the
// receipt's debit-type opening) and its save texts.
TEST_P(Refund, WordsSourcesAndLimits)
{
    Warnings w;
    TTestGatheringDM& dm = NewRefund();
    EXPECT_EQ(Head(dm, {"ObjType", "DocStatus", "JrnlMemo", "DocAcctID"}),
              QStringLiteral("ObjType=2303 DocStatus=CG JrnlMemo=销售退款 DocAcctID=1"));
    TypeCustomer(dm, "C001");
    EXPECT_EQ(F(dm.cdsEntry, "JrnlMemo"), QStringLiteral("退华东货款"));
    EXPECT_EQ(Pick(dm), (QStringList{QStringLiteral("OP012"), QStringLiteral("CN009")}));
    EXPECT_EQ(dm.OpenBillPicker()->lbTitle->text(), QStringLiteral(" 待退款销售账单行"));
    ASSERT_EQ(dm.LineCount(), 2);
    EXPECT_EQ(Line(dm, 2, {"ItCase", "BaseType", "BaseEntry", "ItTotalFC", "BaseBalanceFC", "ItAcctID", "ItExplanation"}),
              QStringLiteral("ItCase=11 BaseType=8107 BaseEntry=9 ItTotalFC=60 BaseBalanceFC=60 ItAcctID=2 "
                             "ItExplanation=退华东商贸有限公司货款"));
    EXPECT_EQ(Enter(dm, 2, &TFinGatheringDM::ItTotalFCEntered, Variant(60.01)),
              QStringLiteral("本次付款金额不能大于基础凭证结欠金额！"));
    EXPECT_EQ(Enter(dm, 1, &TFinGatheringDM::ItTotalFCEntered, Variant(81)), QStringLiteral("本次付款金额不能大于基础凭证结欠金额！"));

    // An advance line is "退…预收款"; the save texts name refund lines.
    ToEntryRow(dm);
    dm.ItCaseEntered(QStringLiteral("预收款"));
    EXPECT_EQ(Line(dm, 3, {"ItCase", "ItExplanation"}), QStringLiteral("ItCase=12 ItExplanation=退华东预收款"));
    dm.cdsItem.SetRecNo(2);
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("ItTotalFC")).SetValue(Variant(61));
    dm.cdsItem.Post();
    EXPECT_FALSE(dm.Validate());
    EXPECT_EQ(dm.MessageText(), QStringLiteral("第2行本次退款金额不能大于基础凭证结欠金额！"));
    EXPECT_EQ(Enter(dm, 2, &TFinGatheringDM::ItTotalFCEntered, Variant(60)), QString());
    dm.cdsItem.SetRecNo(3);
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("CustomerID")).SetValue(Variant::Null());
    dm.cdsItem.Post();
    EXPECT_FALSE(dm.Validate());
    EXPECT_EQ(dm.MessageText(), QStringLiteral("必须指定退款行的客户。"));
}

// Approving a refund of 40 of the credit note's 60 lowers its balance and
// posts; a second refund picked at 60 and approved for 30 is refused by
// the server (the locked balance is 20) and stores nothing; a cancel of
// the first gives the 40 back and a restore takes it again.
TEST_P(Refund, ApprovalLowersTheCreditNoteCancelRestoresRestoreTakesAgain)
{
    Warnings w;
    TTestGatheringDM& first = NewRefund();
    TypeCustomer(first, "C001");
    Pick(first, {QStringLiteral("CN009")});
    TTestGatheringDM& second = NewRefund();
    TypeCustomer(second, "C001");
    Pick(second, {QStringLiteral("CN009")});

    EXPECT_EQ(Enter(first, 1, &TFinGatheringDM::ItTotalFCEntered, Variant(40)), QString());
    first.FillDocTotalFromNet();
    first.AuditBill();
    ASSERT_EQ(first.StateCode(), 3) << first.MessageText().toStdString();
    EXPECT_EQ(Balance("T0810700", 9), QStringLiteral("20/20"));
    const QString docNum = F(first.cdsEntry, "DocNum");
    EXPECT_TRUE(docNum.startsWith(QLatin1String("TK"))) << docNum.toStdString();
    EXPECT_EQ(posted, QStringList{docNum + QStringLiteral(" 1 0")});
    EXPECT_EQ(Stored(QStringLiteral("SELECT JrnlID FROM T0230300 WHERE DocNum = '%1'").arg(docNum)).ToInt(), 77);
    // The customer's balance rises by what was paid back of the credit
    // (the credit-type opening's 80 counts as owed to the customer).
    EXPECT_EQ(platform::Decimal::FromVariant(
                  QXDllExport::AppServer->Call(QStringLiteral("GetCustBalance"), {Variant(1), Variant(1)}))
                  .ToString(),
              QStringLiteral("700"));

    EXPECT_EQ(Enter(second, 1, &TFinGatheringDM::ItTotalFCEntered, Variant(30)), QString());
    second.FillDocTotalFromNet();
    second.AuditBill();
    EXPECT_EQ(second.StateCode(), 1);
    EXPECT_EQ(second.MessageText(), QStringLiteral("第1行本次退款金额不能大于基础凭证结欠金额！"));
    EXPECT_EQ(Count("T0230300"), 1);
    EXPECT_EQ(Balance("T0810700", 9), QStringLiteral("20/20"));

    first.CancelBill();
    EXPECT_EQ(first.StateCode(), 4) << first.MessageText().toStdString();
    EXPECT_EQ(Balance("T0810700", 9), QStringLiteral("60/60"));
    first.RestoreBill();
    EXPECT_EQ(first.StateCode(), 3) << first.MessageText().toStdString();
    EXPECT_EQ(Balance("T0810700", 9), QStringLiteral("20/20"));
}

INSTANTIATE_TEST_SUITE_P(Backends, Refund, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
