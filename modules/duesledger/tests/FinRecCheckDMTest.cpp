// The receivable write-off module (the write-off engine with the
// receivables' kind) through a test form on the in-process server, both
// backends: its defaults, the lines it picks from both sources with their
// sides and signs, the settlement cells and the recalculation against the
// stored balances of every source type, manual lines by case with the
// balancing amount, the debit and credit cells, the save checks in order,
// the purge of zero lines on audit, the line partners, and the ledger:
// approval, cancel, restore and two write-offs of one invoice.

#include "modules/duesledger/tests/ReceiptFixture.h"
#include "documents/tests/WriteOffSteps.h"

#include "modules/duesledger/FinRecCheckDM.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridColumn.h"

using namespace receipttest;
using billtest::Warnings;
using namespace writeofftest;

namespace {

class RecCheck : public writeofftest::WriteOff<Receipt, TFinRecCheckDM> {
protected:
    void SetUp() override
    {
        WriteOff::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Beside the receipt fixture's bills of C001: credit note 9 (60), a
        // USD invoice 12 of 1,000 at 7, receipt 13 with 300 unapplied on its
        // line 1, refund 14 with 40 on its line 1; supplier S001's items:
        // opening payable 21 (80), invoice 22 (500), credit note 23 (50),
        // payment 24's prepayment (120), refund 25's money (30).
        Prepare({
            "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, DC, CurrCode, IsNode, ACItemFormat) VALUES "
            "(6, '2202', '应付账款', '应付账款', 'C', 'ALLCUR', 1, '[S:Y]'), "
            "(7, '1123', '预付账款', '预付账款', 'D', 'ALLCUR', 1, '[S:Y]')",
            "UPDATE T0100040 SET PurAdvance = 7, PurAdvanceCode = '1123', PurAdvanceName = '预付账款'",
            "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppSName, DealAcctID) "
            "VALUES (1, 'S001', '华北钢材有限公司', '华北', 6), (2, 'S002', '南方''五金', NULL, 6)",
            "INSERT INTO T0810700 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocCur, DocRate, DocTotal, "
            "DocTotalFC, DocBalance, DocBalanceFC, DocAcctID, DeciDigit) VALUES "
            "(9, 'CN009', '2026-02-15', 1, 'AC', 'RMB', 1, 60, 60, 60, 60, 2, 2)",
            "INSERT INTO T0810300 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocCur, DocRate, DocTotal, "
            "DocTotalFC, DocBalance, DocBalanceFC, DocAcctID, DeciDigit) VALUES "
            "(12, 'SI012', '2026-02-12', 1, 'AC', 'USD', 7, 7000, 1000, 7000, 1000, 2, 2)",
            "INSERT INTO T0230200 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocCur, DocRate, SettleTag) "
            "VALUES (13, 'SK013', '2026-02-13', 1, 'AC', 'RMB', 1, 1)",
            "INSERT INTO T0230220 (DocEntry, DocIt, ItNum, ItCase, ItCur, ExchRate, ItTotal, ItTotalFC, ItBalance, "
            "ItBalanceFC, CustomerID, ItAcctID, DeciDigit) VALUES (13, 1, 1, 12, 'RMB', 1, 300, 300, 300, 300, 1, 3, 2)",
            "INSERT INTO T0230300 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocCur, DocRate, SettleTag) "
            "VALUES (14, 'TK014', '2026-02-14', 1, 'AC', 'RMB', 1, 1)",
            "INSERT INTO T0230320 (DocEntry, DocIt, ItNum, ItCase, ItCur, ExchRate, ItTotal, ItTotalFC, ItBalance, "
            "ItBalanceFC, CustomerID, ItAcctID, DeciDigit) VALUES (14, 1, 1, 12, 'RMB', 1, 40, 40, 40, 40, 1, 3, 2)",
            "INSERT INTO T0228200 (TrnsID, ObjType, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, DocDate, DocCur, "
            "DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, SupplierID, DocAcctID) VALUES "
            "(21, 3313, 3313, 21, 0, 'OP021', 'AC', '2026-01-01', 'RMB', 1, 80, 80, 80, 80, 1, 1, 6), "
            "(22, 3303, 3303, 22, 0, 'PI022', 'AC', '2026-02-01', 'RMB', 1, 500, 500, 500, 500, 1, 1, 6), "
            "(23, 3307, 3307, 23, 0, 'PC023', 'AC', '2026-02-02', 'RMB', 1, 50, 50, 50, 50, -1, 1, 6), "
            "(24, 2202, 2202, 24, 1, 'FK024', 'AC', '2026-02-03', 'RMB', 1, 120, 120, 120, 120, -1, 1, 7), "
            "(25, 2203, 2203, 25, 1, 'TF025', 'AC', '2026-02-04', 'RMB', 1, 30, 30, 30, 30, 1, 1, 7)",
        });
    }

    // Invoice 1, receipt 13's line, purchase invoice 22: balance FC each.
    QString Sources()
    {
        return Open("SELECT DocBalanceFC FROM T0810300 WHERE DocEntry = 1") + u' ' +
               Open("SELECT ItBalanceFC FROM T0230220 WHERE DocEntry = 13") + u' ' +
               Open("SELECT DocBalanceFC FROM T0228200 WHERE TrnsID = 22");
    }
};

} // namespace

// A new write-off: memo, no red voucher, the local currency and, without a
// bank account in the posting accounts, no header account.
TEST_P(RecCheck, NewDocumentDefaults)
{
    TFinRecCheckDM& dm = NewWriteOff();
    EXPECT_EQ(Head(dm, {"ObjType", "DocStatus", "JrnlMemo", "ReTag", "NotBill", "DocCur", "DocRate", "DocAcctID", "AcctCurr",
                        "PayMargin"})
                  .toStdString(),
              std::string("ObjType=2309 DocStatus=CG JrnlMemo=应收冲销 ReTag=0 NotBill=0 DocCur=RMB DocRate=1 "
                          "DocAcctID= AcctCurr= PayMargin=0"));
    TypeCustomer(dm, "C001");
    EXPECT_EQ(F(dm.cdsEntry, "JrnlMemo"), QStringLiteral("冲销华东货款"));
}

// Every source type picked into a local write-off: its case, side and
// signs, and a settlement ItDocTotalFC equal to the stored open balance
// (what the server lowers); the USD invoice converted at its rate, then
// settled at a typed rate of 7.2 with its exchange difference.
TEST_P(RecCheck, PickedLinesSettleTheStoredBalanceOfEverySourceType)
{
    Warnings w;
    TFinRecCheckDM& dm = NewWriteOff();
    TypeCustomer(dm, "C001");
    PickItems(dm, false, {QStringLiteral("SI001"), QStringLiteral("OP004"), QStringLiteral("CN009"), QStringLiteral("SI012"), QStringLiteral("SK013"), QStringLiteral("TK014")});
    EXPECT_EQ(dm.ItemPicker(false)->lbTitle->text(), QStringLiteral(" 待冲销销售结算行"));
    EXPECT_EQ(dm.ItemPicker(false)->tvData->ColumnByFieldName(QStringLiteral("DocBalanceFC"))->Caption(),
              QStringLiteral("未销余额"));
    const QStringList payables = PickItems(dm, true);
    EXPECT_EQ(payables.size(), 5);
    ASSERT_EQ(dm.LineCount(), 11) << "six receivables and five payables";
    const std::vector<SourceLine> expected = {
        {8103, 1, "ItCase=11 ItDebit=100 ItCredit= ItTotal=100 ItDocTotalFC=100 BaseBalanceFC=100"},
        {8113, 4, "ItCase=11 ItDebit=80 ItCredit= ItTotal=80 ItDocTotalFC=80 BaseBalanceFC=80"},
        {8107, 9, "ItCase=11 ItDebit=-60 ItCredit= ItTotal=-60 ItDocTotalFC=60 BaseBalanceFC=60"},
        {8103, 12, "ItCase=11 ItDebit=7000 ItCredit= ItTotal=7000 ItDocTotalFC=1000 BaseBalanceFC=1000"},
        {2302, 13, "ItCase=12 ItDebit= ItCredit=300 ItTotal=-300 ItDocTotalFC=300 BaseBalanceFC=300"},
        {2303, 14, "ItCase=12 ItDebit=40 ItCredit= ItTotal=40 ItDocTotalFC=40 BaseBalanceFC=40"},
        {3313, 21, "ItCase=13 ItDebit= ItCredit=80 ItTotal=-80 ItDocTotalFC=80 BaseBalanceFC=80"},
        {3303, 22, "ItCase=13 ItDebit= ItCredit=500 ItTotal=-500 ItDocTotalFC=500 BaseBalanceFC=500"},
        {3307, 23, "ItCase=13 ItDebit= ItCredit=-50 ItTotal=50 ItDocTotalFC=50 BaseBalanceFC=50"},
        {2202, 24, "ItCase=14 ItDebit=120 ItCredit= ItTotal=120 ItDocTotalFC=120 BaseBalanceFC=120"},
        {2203, 25, "ItCase=14 ItDebit= ItCredit=30 ItTotal=-30 ItDocTotalFC=30 BaseBalanceFC=30"},
    };
    for (const auto& [type, entry, fields] : expected)
        EXPECT_EQ(Line(dm, RowOf(dm, type, entry),
                       {"ItCase", "ItDebit", "ItCredit", "ItTotal", "ItDocTotalFC", "BaseBalanceFC"}),
                  QString::fromUtf8(fields))
            << type;
    // Entering a part of each settlement keeps the line's side and gives
    // back what was typed; entering the whole balance restores the line.
    ExpectSettlementTypedBack(dm, expected);
    // The USD invoice at a current rate of 7.2: 7,000 / 7.2 = 972.22 USD
    // settled, BaseGain 7,000 − 7 × 972.2222… = 194.44.
    const int usd = RowOf(dm, 8103, 12);
    EXPECT_EQ(Run(dm, usd, &TFinWriteOffDM::ItDocExchRateEntered, Variant(7.2)), QString());
    EXPECT_EQ(Line(dm, usd, {"ItDebit", "ItDocExchRate", "ItDocTotalFC", "ItDocTotal", "BaseGain"}),
              QStringLiteral("ItDebit=7000 ItDocExchRate=7.2 ItDocTotalFC=972.22 ItDocTotal=7000 BaseGain=194.44"));
    // The header sums the signed lines: 100 + 80 − 60 + 7,000 − 300 + 40
    // − 80 − 500 + 50 + 120 − 30.
    EXPECT_EQ(Head(dm, {"NetTotal", "PayMargin"}), QStringLiteral("NetTotal=6420 PayMargin=6420"));
}

// Manual lines take the balancing amount by case (PayMargin 300: a payable
// credits 300, a receivable debits −300); the side cells refuse both sides;
// the settlement cells need a source balance and a side.
TEST_P(RecCheck, ManualLinesAndCellRefusals)
{
    TFinRecCheckDM& dm = NewWriteOff();
    TypeCustomer(dm, "C001");
    PickItems(dm, false, {QStringLiteral("SI003")});
    ASSERT_EQ(F(dm.cdsEntry, "PayMargin"), QStringLiteral("300"));
    ToEntryRow(dm);
    dm.ItCaseEntered(QStringLiteral("应付款"));
    EXPECT_EQ(Line(dm, 2, {"ItCase", "ItCredit", "ItDebit", "ItTotal", "ItAcctID"}),
              QStringLiteral("ItCase=13 ItCredit=300 ItDebit= ItTotal=-300 ItAcctID="));
    dm.cdsItem.SetRecNo(2);
    dm.ItCaseEntered(QStringLiteral("应收款"));
    EXPECT_EQ(Line(dm, 2, {"ItCase", "ItDebit", "ItCredit", "ItTotal", "ItAcctID", "ItExplanation"}),
              QStringLiteral("ItCase=11 ItDebit=-300 ItCredit= ItTotal=-300 ItAcctID=2 ItExplanation=冲销华东应收款"));
    // A credit typed in local currency: ItTotal negative, the other side
    // empty.
    ExpectCellRefusals(dm, &TFinWriteOffDM::ItCreditEntered, &TFinWriteOffDM::ItDebitEntered,
                       "ItDebit= ItCredit=12.5 ItCreditFC=12.5 ItTotal=-12.5");
}

// The balancing line of the other side's cases: "应付款" (13) and "预付款"
// (14) take the credit, the debit margin, so a debit of 300 (SI003) gets
// a credit of 300 and a credit of 300 (the receipt SK013) a credit of
// −300; the document balances in every case.
TEST_P(RecCheck, BalancingLineOfTheSupplierCasesBalancesTheDocument)
{
    ExpectBalancingLines("C001", false, {
                                            {"SI003", "应付款", "ItCase=13 ItDebit= ItCredit=300 ItTotal=-300"},
                                            {"SI003", "预付款", "ItCase=14 ItDebit= ItCredit=300 ItTotal=-300"},
                                            {"SK013", "应付款", "ItCase=13 ItDebit= ItCredit=-300 ItTotal=300"},
                                            {"SK013", "预付款", "ItCase=14 ItDebit= ItCredit=-300 ItTotal=300"},
                                        });
}

// The save checks in their order, the exact balance of the rounded lines,
// and a posted write-off passing without checks.
TEST_P(RecCheck, SaveChecksInOrder)
{
    TFinRecCheckDM& dm = NewWriteOff();
    // Case 11 without customer fails before the account is looked at.
    ExpectPartnerChecksInOrder(dm, "应收款", customerOfLine, supplierOfLine);
    ClientDataSet& l = dm.cdsItem;
    const auto set = [&](std::initializer_list<std::pair<const char*, Variant>> fields) { SetLine(dm, 1, fields); };
    const auto check = [&]() { return dm.Validate() ? QStringLiteral("ok") : dm.MessageText(); };
    set({{"ItCase", Variant(21)}, {"ItDebit", Variant(800)}});
    ToEntryRow(dm);
    dm.ItCaseEntered(QStringLiteral("其他费用"));
    l.SetRecNo(2);
    l.Edit();
    l.FieldByName(QStringLiteral("ItAcctID")).SetValue(Variant(4));
    l.FieldByName(QStringLiteral("ItDebit")).SetValue(Variant::Null());
    l.FieldByName(QStringLiteral("ItCredit")).SetValue(Variant(799.99));
    l.Post();
    EXPECT_EQ(check(), QStringLiteral("选择应收冲销凭证的借贷金额必须相等。"));
    l.SetRecNo(2);
    l.Edit();
    l.FieldByName(QStringLiteral("ItCredit")).SetValue(Variant(800));
    l.Post();
    EXPECT_EQ(check(), QStringLiteral("ok"));
    // 0.10 + 0.20 against 0.30.
    set({{"ItDebit", Variant(0.3)}});
    l.SetRecNo(2);
    l.Edit();
    l.FieldByName(QStringLiteral("ItCredit")).SetValue(Variant(0.1 + 0.2));
    l.Post();
    EXPECT_EQ(check(), QStringLiteral("ok"));
    l.SetRecNo(1);
    l.Edit();
    l.FieldByName(QStringLiteral("ItCase")).SetValue(Variant::Null());
    l.Post();
    EXPECT_EQ(check(), QStringLiteral("必须指定冲销行的款项类别。"));
    dm.cdsEntry.Edit();
    dm.cdsEntry.FieldByName(QStringLiteral("JrnlID")).SetValue(Variant(5));
    EXPECT_EQ(check(), QStringLiteral("ok"));
}

// A line from a source keeps its partners; a typed supplier with a quote
// is found literally and brings its payable account and balance.
TEST_P(RecCheck, LinePartners)
{
    Warnings w;
    TFinRecCheckDM& dm = NewWriteOff();
    TypeCustomer(dm, "C001");
    PickItems(dm, false, {QStringLiteral("SI003")});
    ExpectLinePartners(dm, "C002", "S001", "应付款", &TFinWriteOffDM::LineSuppCodeEntered, "南方'",
                       {"SupplierID", "SuppCode", "ItAcctID", "ACItemFormat", "ItExplanation"},
                       "SupplierID=2 SuppCode=S002 ItAcctID=6 ACItemFormat=[S:Y] ItExplanation=冲销南方'五金应付款",
                       "输入供应商代码错误。");
    // A check-item column the line's account does not keep is refused.
    dm.cdsItem.SetRecNo(2);
    Variant item(QStringLiteral("X"));
    QString text;
    bool error = false;
    try {
        dm.LineCheckItemEntered(QStringLiteral("DefRef1Name"), item, error, text);
        ADD_FAILURE() << "not refused";
    } catch (const platform::Error& refusal) {
        EXPECT_EQ(refusal.Message(), QStringLiteral("指定科目未按此核算项进行辅助核算。"));
    }
    // A sales department without salespersons empties the salesperson.
    dm.cdsEntry.Edit();
    dm.cdsEntry.FieldByName(QStringLiteral("SpID")).SetAsInteger(3);
    dm.cdsEntry.FieldByName(QStringLiteral("SPCode")).SetAsString(QStringLiteral("E3"));
    dm.SOCodeChanged(QStringLiteral("Z'9"), QStringLiteral("无人部门"));
    EXPECT_EQ(Head(dm, {"SOName", "SpID", "SPCode", "SPName"}), QStringLiteral("SOName=无人部门 SpID= SPCode= SPName="));
}

// Approving a write-off of invoice 1 (100) against receipt 13's money and
// purchase invoice 22 (with a fee line making up the rest) brings all three
// to exactly 0; the zero line is purged and the lines renumbered before
// the send (a draft save keeps it); cancel restores them, restore takes
// them to 0 again; a second write-off of the settled invoice is refused
// with nothing stored.
TEST_P(RecCheck, ApprovalSettlesCancelRestoresAndASecondIsRefused)
{
    Warnings w;
    Execute("UPDATE T0230220 SET ItBalance = 100, ItBalanceFC = 100, ItTotal = 100, ItTotalFC = 100 WHERE DocEntry = 13");
    Execute("UPDATE T0228200 SET DocBalance = 50, DocBalanceFC = 50, DocTotal = 50, DocTotalFC = 50 WHERE TrnsID = 22");
    TFinRecCheckDM& dm = NewWriteOff();
    TypeCustomer(dm, "C001");
    PickItems(dm, false, {QStringLiteral("SI001"), QStringLiteral("SK013")});
    PickItems(dm, true, {QStringLiteral("PI022")});
    // Two manual lines: the first takes the balancing −PayMargin (100 −
    // 100 − 50 = −50: a fee line's credit of −50), then is zeroed and the
    // second takes the credit instead.
    for (const char* lineCase : {"其他费用", "利息"}) {
        ToEntryRow(dm);
        dm.ItCaseEntered(QString::fromUtf8(lineCase));
        dm.cdsItem.SetRecNo(dm.LineCount());
        dm.cdsItem.Edit();
        dm.cdsItem.FieldByName(QStringLiteral("ItAcctID")).SetValue(Variant(4));
        dm.cdsItem.Post();
    }
    ASSERT_EQ(dm.LineCount(), 5);
    EXPECT_EQ(Line(dm, 4, {"ItDebit", "ItCredit", "ItTotal"}), QStringLiteral("ItDebit= ItCredit=-50 ItTotal=50"));
    EXPECT_EQ(Run(dm, 4, &TFinWriteOffDM::ItCreditEntered, Variant(0)), QString());
    EXPECT_EQ(Run(dm, 5, &TFinWriteOffDM::ItCreditEntered, Variant(-50)), QString());
    ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
    EXPECT_EQ(Count("T0230920"), 5);
    EXPECT_EQ(Sources(), QStringLiteral("100 100 50"));
    dm.AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    EXPECT_EQ(Count("T0230920"), 4);
    EXPECT_EQ(Stored(QStringLiteral("SELECT SUM(ItNum * 10 + DocIt) FROM T0230920")).ToInt(), 110);
    EXPECT_EQ(Stored(QStringLiteral("SELECT ItCase FROM T0230920 WHERE DocIt = 4")).ToInt(), 23);
    EXPECT_EQ(Sources(), QStringLiteral("0 0 0"));
    EXPECT_EQ(posted.size(), 1);

    dm.CancelBill();
    EXPECT_EQ(dm.StateCode(), 4) << dm.MessageText().toStdString();
    EXPECT_EQ(Sources(), QStringLiteral("100 100 50"));
    dm.RestoreBill();
    EXPECT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    EXPECT_EQ(Sources(), QStringLiteral("0 0 0"));

    // A second write-off picked before the first was approved.
    Execute("UPDATE T0810300 SET DocBalance = 100, DocBalanceFC = 100 WHERE DocEntry = 3");
    TFinRecCheckDM& first = NewWriteOff();
    TypeCustomer(first, "C001");
    PickItems(first, false, {QStringLiteral("SI003")});
    TFinRecCheckDM& second = NewWriteOff();
    TypeCustomer(second, "C001");
    PickItems(second, false, {QStringLiteral("SI003")});
    for (TFinRecCheckDM* d : {&first, &second}) {
        ToEntryRow(*d);
        d->ItCaseEntered(QStringLiteral("其他费用"));
        d->cdsItem.SetRecNo(2);
        d->cdsItem.Edit();
        d->cdsItem.FieldByName(QStringLiteral("ItAcctID")).SetValue(Variant(4));
        d->cdsItem.Post();
    }
    ExpectTheSecondIsRefused(first, second, "T0230900", "SELECT DocBalanceFC FROM T0810300 WHERE DocEntry = 3");
}

INSTANTIATE_TEST_SUITE_P(Backends, RecCheck, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
