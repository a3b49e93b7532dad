// The payable write-off module (the write-off engine with the payables'
// kind) through a test form on the in-process server, both backends: its
// defaults, the sides and signs of every source type picked from both
// pick lists with the settlement typed back, manual lines by case with the
// balancing amount, the debit and credit cells, the save checks with the
// exact balance, the line partners, and the ledger: approval moves the
// suppliers' items and the customers' bills, cancel gives back, restore
// takes again, a second write-off of a settled invoice is refused.

#include "modules/owedledger/tests/PaymentFixture.h"
#include "documents/tests/WriteOffSteps.h"

#include "modules/owedledger/FinPayCheckDM.h"
#include "platform/ui/GridColumn.h"

#include <memory>

using namespace paymenttest;
using billtest::Warnings;
using namespace writeofftest;

namespace {

class PayCheck : public writeofftest::WriteOff<Payables, TFinPayCheckDM> {
protected:
    void SetUp() override
    {
        WriteOff::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Beside the payables' items of S001: its payment 24's prepayment
        // (120) and refund 25's money (30); customer C001 with invoice 11
        // (100), credit note 12 (60), opening receivable 15 (80), receipt 13
        // with 300 unapplied on its line 1 and refund 14 with 40.
        Prepare({
            "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, DC, CurrCode, IsNode, ACItemFormat) VALUES "
            "(6, '1122', '应收账款', '应收账款', 'D', 'ALLCUR', 1, '[C:Y]'), "
            "(7, '2203', '预收账款', '预收账款', 'C', 'ALLCUR', 1, '[C:Y]')",
            "UPDATE T0100040 SET SalAdvance = 7, SalAdvanceCode = '2203', SalAdvanceName = '预收账款'",
            "UPDATE T0001002 SET DealAcctID = 6",
            "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustSName, CustStatus, DealAcctID) VALUES "
            "(1, 'C001', '华东商贸有限公司', '华东', 'AC', 6), (2, 'C002', '华南''商行', NULL, 'AC', 6)",
            "INSERT INTO T0810300 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocCur, DocRate, DocTotal, "
            "DocTotalFC, DocBalance, DocBalanceFC, DocAcctID, DeciDigit) VALUES "
            "(11, 'SI011', '2026-02-11', 1, 'AC', 'RMB', 1, 100, 100, 100, 100, 6, 2)",
            "INSERT INTO T0810700 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocCur, DocRate, DocTotal, "
            "DocTotalFC, DocBalance, DocBalanceFC, DocAcctID, DeciDigit) VALUES "
            "(12, 'CN012', '2026-02-12', 1, 'AC', 'RMB', 1, 60, 60, 60, 60, 6, 2)",
            "INSERT INTO T0811300 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocCur, DocRate, DocTotal, "
            "DocTotalFC, DocBalance, DocBalanceFC, DocAcctID, DeciDigit) VALUES "
            "(15, 'OR015', '2026-01-01', 1, 'AC', 'RMB', 1, 80, 80, 80, 80, 6, 2)",
            "INSERT INTO T0230200 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocCur, DocRate, SettleTag) "
            "VALUES (13, 'SK013', '2026-02-13', 1, 'AC', 'RMB', 1, 1)",
            "INSERT INTO T0230220 (DocEntry, DocIt, ItNum, ItCase, ItCur, ExchRate, ItTotal, ItTotalFC, ItBalance, "
            "ItBalanceFC, CustomerID, ItAcctID, DeciDigit) VALUES (13, 1, 1, 12, 'RMB', 1, 300, 300, 300, 300, 1, 7, 2)",
            "INSERT INTO T0230300 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocCur, DocRate, SettleTag) "
            "VALUES (14, 'TK014', '2026-02-14', 1, 'AC', 'RMB', 1, 1)",
            "INSERT INTO T0230320 (DocEntry, DocIt, ItNum, ItCase, ItCur, ExchRate, ItTotal, ItTotalFC, ItBalance, "
            "ItBalanceFC, CustomerID, ItAcctID, DeciDigit) VALUES (14, 1, 1, 12, 'RMB', 1, 40, 40, 40, 40, 1, 7, 2)",
            "INSERT INTO T0228200 (TrnsID, ObjType, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, DocDate, DocCur, "
            "DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, SupplierID, DocAcctID) VALUES "
            "(24, 2202, 2202, 24, 1, 'FK024', 'AC', '2026-02-03', 'RMB', 1, 120, 120, 120, 120, -1, 1, 3), "
            "(25, 2203, 2203, 25, 1, 'TF025', 'AC', '2026-02-04', 'RMB', 1, 30, 30, 30, 30, 1, 1, 3)",
        });
    }

    // A manual line of the case text with the fee account.
    static void ManualLine(TFinWriteOffDM& dm, const char* caseText)
    {
        ToEntryRow(dm);
        dm.ItCaseEntered(QString::fromUtf8(caseText));
        dm.cdsItem.SetRecNo(dm.LineCount());
        if (dm.cdsItem.FieldByName(QStringLiteral("ItAcctID")).IsNull()) {
            dm.cdsItem.Edit();
            dm.cdsItem.FieldByName(QStringLiteral("ItAcctID")).SetValue(Variant(4));
            dm.cdsItem.Post();
        }
    }
    // Purchase invoice 1, opening payable 3, sales invoice 11, receipt 13's
    // line: open balance FC each; then the supplier's balance.
    QString Sources()
    {
        return Open("SELECT DocBalanceFC FROM T0228200 WHERE TrnsID = 1") + u' ' +
               Open("SELECT DocBalanceFC FROM T0228200 WHERE TrnsID = 3") + u' ' +
               Open("SELECT DocBalanceFC FROM T0810300 WHERE DocEntry = 11") + u' ' +
               Open("SELECT ItBalanceFC FROM T0230220 WHERE DocEntry = 13") + QStringLiteral(" S") + SupplierBalance(1);
    }
};

} // namespace

// A new write-off: its memo, no red voucher, the local currency and, with
// no bank transfer account in the posting accounts, no header account; the
// supplier brings the memo and its balance.
TEST_P(PayCheck, NewDocumentDefaults)
{
    TFinPayCheckDM& dm = NewWriteOff();
    EXPECT_EQ(Head(dm, {"ObjType", "DocStatus", "JrnlMemo", "ReTag", "DocAcctID", "PayMargin"}),
              QStringLiteral("ObjType=2209 DocStatus=CG JrnlMemo=应付冲销 ReTag=0 DocAcctID= PayMargin=0"));
    TypeSupplier(dm, "S001");
    EXPECT_EQ(Head(dm, {"SupplierID", "JrnlMemo"}), QStringLiteral("SupplierID=1 JrnlMemo=冲销华北货款"));
    EXPECT_FALSE(F(dm.cdsEntry, "SDocBalance").isEmpty());
}

// Every source type picked: the supplier's items take cases 11/12, the
// customers' 13/14; payables credit with a positive ItTotal (a payment
// debits), receivables debit with a negative one (a receipt credits);
// ItDocTotalFC is the stored open balance. A part typed into the
// settlement keeps the side, the whole brings the line back.
TEST_P(PayCheck, PickedLinesOfEverySourceType)
{
    Warnings w;
    TFinPayCheckDM& dm = NewWriteOff();
    TypeSupplier(dm, "S001");
    PickItems(dm, true, {QStringLiteral("PI001"), QStringLiteral("OP003"), QStringLiteral("PC004"), QStringLiteral("FK024"), QStringLiteral("TF025")});
    EXPECT_EQ(dm.ItemPicker(true)->lbTitle->text(), QStringLiteral(" 待冲销采购结算行"));
    const QStringList receivables = PickItems(dm, false);
    EXPECT_EQ(receivables.size(), 5) << receivables.join(u',').toStdString();
    ASSERT_EQ(dm.LineCount(), 10);
    const std::vector<SourceLine> expected = {
        {3303, 1, "ItCase=11 ItDebit= ItCredit=100 ItTotal=100 ItDocTotalFC=100 ItAcctID=2"},
        {3313, 3, "ItCase=11 ItDebit= ItCredit=80 ItTotal=80 ItDocTotalFC=80 ItAcctID=2"},
        {3307, 4, "ItCase=11 ItDebit= ItCredit=-60 ItTotal=-60 ItDocTotalFC=60 ItAcctID=2"},
        {2202, 24, "ItCase=12 ItDebit=120 ItCredit= ItTotal=-120 ItDocTotalFC=120 ItAcctID=3"},
        {2203, 25, "ItCase=12 ItDebit= ItCredit=30 ItTotal=30 ItDocTotalFC=30 ItAcctID=3"},
        {8103, 11, "ItCase=13 ItDebit=100 ItCredit= ItTotal=-100 ItDocTotalFC=100 ItAcctID=6"},
        {8107, 12, "ItCase=13 ItDebit=-60 ItCredit= ItTotal=60 ItDocTotalFC=60 ItAcctID=6"},
        {8113, 15, "ItCase=13 ItDebit=80 ItCredit= ItTotal=-80 ItDocTotalFC=80 ItAcctID=6"},
        {2302, 13, "ItCase=14 ItDebit= ItCredit=300 ItTotal=300 ItDocTotalFC=300 ItAcctID=7"},
        {2303, 14, "ItCase=14 ItDebit=40 ItCredit= ItTotal=-40 ItDocTotalFC=40 ItAcctID=7"},
    };
    for (const auto& [type, entry, fields] : expected)
        EXPECT_EQ(Line(dm, RowOf(dm, type, entry), {"ItCase", "ItDebit", "ItCredit", "ItTotal", "ItDocTotalFC", "ItAcctID"}),
                  QString::fromUtf8(fields))
            << type;
    ExpectSettlementTypedBack(dm, expected);
    // Credit lines count positive: 100 + 80 − 60 − 120 + 30 − 100 + 60 − 80
    // + 300 − 40.
    EXPECT_EQ(Head(dm, {"NetTotal", "PayMargin"}), QStringLiteral("NetTotal=170 PayMargin=170"));
}

// With invoice 1 credited (PayMargin 100) a new "应收款" line debits the
// 100 on the sales settings' receivable account and "应付款" credits −100
// on the supplier's payable account, both balancing the document; a side
// cell refuses the other side, a settlement cell needs a source and a
// side; a typed local credit keeps its figure and ItTotal positive.
TEST_P(PayCheck, ManualLinesBalanceTheDocument)
{
    TFinPayCheckDM& dm = NewWriteOff();
    TypeSupplier(dm, "S001");
    PickItems(dm, true, {QStringLiteral("PI001")});
    ASSERT_EQ(F(dm.cdsEntry, "PayMargin"), QStringLiteral("100"));
    ToEntryRow(dm);
    dm.ItCaseEntered(QStringLiteral("应收款"));
    EXPECT_EQ(Line(dm, 2, {"ItCase", "ItDebit", "ItCredit", "ItTotal", "ItAcctID"}),
              QStringLiteral("ItCase=13 ItDebit=100 ItCredit= ItTotal=-100 ItAcctID=6"));
    EXPECT_EQ(Head(dm, {"PayMargin"}), QStringLiteral("PayMargin=0"));
    dm.cdsItem.SetRecNo(2);
    dm.ItCaseEntered(QStringLiteral("应付款"));
    EXPECT_EQ(Line(dm, 2, {"ItCase", "ItDebit", "ItCredit", "ItTotal", "ItAcctID", "SupplierID", "ItExplanation"}),
              QStringLiteral("ItCase=11 ItDebit= ItCredit=-100 ItTotal=-100 ItAcctID=2 SupplierID=1 ItExplanation=冲销华北应付款"));
    ExpectCellRefusals(dm, &TFinWriteOffDM::ItDebitEntered, &TFinWriteOffDM::ItCreditEntered,
                       "ItDebit= ItCredit=12.5 ItCreditFC=12.5 ItTotal=12.5");
    EXPECT_EQ(Run(dm, 1, &TFinWriteOffDM::ItCreditEntered, Variant(0)), QString());
    EXPECT_EQ(Run(dm, 1, &TFinWriteOffDM::ItDebitEntered, Variant(7)), QString());
    EXPECT_EQ(Line(dm, 1, {"ItDebit", "ItCredit", "ItTotal"}), QStringLiteral("ItDebit=7 ItCredit= ItTotal=-7"));
}

// The balancing line of the other side's cases: "应收款" (13) and "预收款"
// (14) take the debit, the negated credit margin, so a credit of 100
// (PI001) gets a debit of 100 and a debit of 120 (FK024) a debit of −120;
// the document balances in every case.
TEST_P(PayCheck, BalancingLineOfTheCustomerCasesBalancesTheDocument)
{
    ExpectBalancingLines("S001", true, {
                                           {"PI001", "应收款", "ItCase=13 ItDebit=100 ItCredit= ItTotal=-100"},
                                           {"PI001", "预收款", "ItCase=14 ItDebit=100 ItCredit= ItTotal=-100"},
                                           {"FK024", "应收款", "ItCase=13 ItDebit=-120 ItCredit= ItTotal=120"},
                                           {"FK024", "预收款", "ItCase=14 ItDebit=-120 ItCredit= ItTotal=120"},
                                       });
}

// The save checks in order with the payable texts; sides typed as 0.1 and
// 0.2 balance a 0.3, a fen of difference does not; a side typed in a
// foreign currency is stored at its digits.
TEST_P(PayCheck, SaveChecksAndTheExactBalance)
{
    TFinPayCheckDM& dm = NewWriteOff();
    ExpectPartnerChecksInOrder(dm, "应付款", supplierOfLine, customerOfLine);
    const auto check = [&]() { return dm.Validate() ? QStringLiteral("ok") : dm.MessageText(); };
    const auto set = [&](int row, std::initializer_list<std::pair<const char*, Variant>> fields) { SetLine(dm, row, fields); };
    set(1, {{"ItCase", Variant(21)}});
    ASSERT_EQ(Run(dm, 1, &TFinWriteOffDM::ItCreditEntered, Variant(0.3)), QString());
    for (double debit : {0.1, 0.2}) {
        ManualLine(dm, "手续费");
        ASSERT_EQ(Run(dm, dm.LineCount(), &TFinWriteOffDM::ItCreditEntered, Variant(0)), QString());
        ASSERT_EQ(Run(dm, dm.LineCount(), &TFinWriteOffDM::ItDebitEntered, Variant(debit)), QString());
    }
    EXPECT_EQ(check(), QStringLiteral("ok"));
    ASSERT_EQ(Run(dm, 3, &TFinWriteOffDM::ItDebitEntered, Variant(0.19)), QString());
    EXPECT_EQ(check(), QStringLiteral("选择应付冲销凭证的借贷金额必须相等。"));
    // 100 local typed at 6.5: 15.38 in dollars, the local figure kept.
    dm.cdsEntry.Edit();
    dm.cdsEntry.FieldByName(QStringLiteral("DocCur")).SetAsString(QStringLiteral("USD"));
    set(3, {{"ItCur", Variant(QStringLiteral("USD"))}, {"ExchRate", Variant(6.5)}, {"DeciDigit", Variant(2)}});
    ASSERT_EQ(Run(dm, 3, &TFinWriteOffDM::ItDebitEntered, Variant(100)), QString());
    EXPECT_EQ(Line(dm, 3, {"ItDebit", "ItDebitFC"}), QStringLiteral("ItDebit=100 ItDebitFC=15.38"));
    ASSERT_EQ(Run(dm, 3, &TFinWriteOffDM::ItDebitFCEntered, Variant(15.385)), QString());
    EXPECT_EQ(Line(dm, 3, {"ItDebit", "ItDebitFC"}), QStringLiteral("ItDebit=100.04 ItDebitFC=15.39"));
}

// A picked line keeps its supplier and customer; a customer typed with a
// quote on a receivable line is found literally and brings its receivable
// account; a typed supplier on a payable line its payable account.
TEST_P(PayCheck, LinePartners)
{
    Warnings w;
    TFinPayCheckDM& dm = NewWriteOff();
    TypeSupplier(dm, "S001");
    PickItems(dm, true, {QStringLiteral("PI001")});
    ExpectLinePartners(dm, "C001", "S002", "预收款", &TFinWriteOffDM::LineCustCodeEntered, "华南'",
                       {"ItCase", "CustomerID", "CustCode", "ItAcctID", "ItExplanation"},
                       "ItCase=14 CustomerID=2 CustCode=C002 ItAcctID=7 ItExplanation=冲销华南'商行预收款", "输入客户代码错误。");
    ToEntryRow(dm);
    dm.ItCaseEntered(QStringLiteral("应付款"));
    EXPECT_EQ(Run(dm, 3, &TFinWriteOffDM::LineSuppCodeEntered, Variant(QStringLiteral("S002"))), QString());
    EXPECT_EQ(Line(dm, 3, {"SupplierID", "SuppCode", "ItAcctID", "ItExplanation"}),
              QStringLiteral("SupplierID=2 SuppCode=S002 ItAcctID=2 ItExplanation=冲销南方应付款"));
}

// Purchase invoice 1 (credit 100) and the opening payable 3 (credit 80)
// against sales invoice 11 (debit 100) and the receipt's 300 less a fee
// debit: the audit brings all four to 0 and the supplier's balance down by
// 180; cancel gives back, restore takes again; a second write-off of the
// invoice picked before the first was approved is refused whole.
TEST_P(PayCheck, ApprovalMovesBothSidesCancelRestoresAndASecondIsRefused)
{
    Warnings w;
    // S001: 100 + 320 + 80 − 60 + 700 − 120 + 30.
    const QString open = QStringLiteral("100 80 100 300 S1050"), settled = QStringLiteral("0 0 0 0 S870");
    ASSERT_EQ(Sources(), open);
    TFinPayCheckDM& dm = NewWriteOff();
    TypeSupplier(dm, "S001");
    PickItems(dm, true, {QStringLiteral("PI001"), QStringLiteral("OP003")});
    PickItems(dm, false, {QStringLiteral("SI011"), QStringLiteral("SK013")});
    // 100 + 80 − 100 + 300 = 380 more credit than debit: a fee line debits it.
    ManualLine(dm, "其他费用");
    ASSERT_EQ(dm.LineCount(), 5);
    EXPECT_EQ(Line(dm, 5, {"ItDebit", "ItCredit"}), QStringLiteral("ItDebit= ItCredit=-380"));
    ASSERT_EQ(Run(dm, 5, &TFinWriteOffDM::ItCreditEntered, Variant(0)), QString());
    ASSERT_EQ(Run(dm, 5, &TFinWriteOffDM::ItDebitEntered, Variant(380)), QString());
    dm.AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    EXPECT_EQ(Sources(), settled);
    EXPECT_EQ(posted.size(), 1);
    dm.CancelBill();
    ASSERT_EQ(dm.StateCode(), 4) << dm.MessageText().toStdString();
    EXPECT_EQ(Sources(), open);
    dm.RestoreBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    EXPECT_EQ(Sources(), settled);

    // Two write-offs of invoice 7 (S002, 70) picked at once: one passes.
    TFinPayCheckDM& first = NewWriteOff();
    TFinPayCheckDM& second = NewWriteOff();
    for (TFinPayCheckDM* d : {&first, &second}) {
        TypeSupplier(*d, "S002");
        PickItems(*d, true, {QStringLiteral("PI007")});
        ManualLine(*d, "其他费用");
        ASSERT_EQ(Run(*d, 2, &TFinWriteOffDM::ItCreditEntered, Variant(0)), QString());
        ASSERT_EQ(Run(*d, 2, &TFinWriteOffDM::ItDebitEntered, Variant(70)), QString());
    }
    ExpectTheSecondIsRefused(first, second, "T0220900", "SELECT DocBalanceFC FROM T0228200 WHERE TrnsID = 7");
}

INSTANTIATE_TEST_SUITE_P(Backends, PayCheck, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
