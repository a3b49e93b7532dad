// The held-receipt deposit (2206, FBDT) on both backends: a new document's
// defaults with and without a temporary receipts account; the pending
// receipts of the holding account and currency (drafts, cancelled,
// deposited, other-currency and other-account receipts never listed); the
// ticks' totals rounded one by one, the rate over the ticked lines only,
// select all; the approval keeping only the ticked lines, numbered from 1,
// and marking their receipts in the same save; a receipt deposited
// meanwhile unticked on open and its save refused by number; two drafts of
// one receipt approved one after the other (the second refused by the
// server); a voided deposit freeing its receipts.

#include "modules/deposits/FinTransitionDM.h"
#include "modules/deposits/FinTransitionMForm.h"
#include "modules/deposits/tests/DepositFixture.h"
#include "documents/tests/EntryFormSteps.h"
#include "platform/ui/CheckBox.h"

#include <QPushButton>

namespace {

using namespace deposittest;

class HeldFunds : public Deposits {
protected:
    TFinTransitionMForm& New()
    {
        auto& form = Open<TFinTransitionMForm>("FBDT");
        form.DM().FieldGuard = true;
        form.DM().LineEventGuard = true;
        return form;
    }
    // Bank account 100201 (USD) and holding account 2241: the two pending
    // dollar receipts SK01 and SR01.
    void Ready(TFinTransitionDM& dm)
    {
        Warnings w;
        EXPECT_EQ(Enter([&](Variant& v, QString& t, bool& e) { dm.HoldingCodeEntered(v, t, e); }, "2241"), QString());
        EXPECT_EQ(Enter([&](Variant& v, QString& t, bool& e) { dm.BankCodeEntered(v, t, e); }, "100201"), QString());
    }
    static void Tick(TFinTransitionDM& dm, int row, bool on)
    {
        dm.cdsItem.SetRecNo(row);
        EntryData::EnsureEdit(dm.cdsItem);
        dm.cdsItem.FieldByName(QStringLiteral("SelectTag")).SetAsBoolean(on);
        dm.cdsItem.Post();
    }
    static QStringList Lines(TFinTransitionDM& dm, std::initializer_list<const char*> fields)
    {
        QStringList rows;
        for (dm.cdsItem.First(); !dm.cdsItem.Eof(); dm.cdsItem.Next())
            rows << Head(dm.cdsItem, fields);
        return rows;
    }
    bool Approve(TFinTransitionDM& dm)
    {
        Warnings w;
        w.Answer({1});
        dm.AuditBill();
        return dm.StateCode() == 3;
    }
    QString Mark(int entry, const char* table = "T0230200")
    {
        return QString::number(Stored(QStringLiteral("SELECT DepositTag FROM %1 WHERE DocEntry = %2").arg(QLatin1String(table)).arg(entry)).ToInt()) +
               u'/' + Stored(QStringLiteral("SELECT DepositEntry FROM %1 WHERE DocEntry = %2").arg(QLatin1String(table)).arg(entry)).ToString();
    }
};

TEST_P(HeldFunds, NewDocumentTakesTheTemporaryReceiptsAccount)
{
    {
        TFinTransitionDM& dm = New().DM();
        EXPECT_EQ(Head(dm.cdsEntry, {"TempAcct", "AcctCode", "DocCur", "DocRate", "JrnlMemo", "CreateJournal"}),
                  QStringLiteral("TempAcct=0 AcctCode= DocCur=RMB DocRate=1 JrnlMemo=银行存款 CreateJournal=1"));
        EXPECT_EQ(dm.Title(), QStringLiteral("暂存资金存款"));
    }
    // A dollar account: the currency follows it, the rate stays the local one.
    UseTempAccount(21, "2242", "美元暂收");
    TFinTransitionMForm& form = New();
    EXPECT_EQ(Head(form.DM().cdsEntry, {"TempAcct", "DocAcctID", "AcctCode", "AcctCurr", "DocCur", "DocRate", "DeciDigit"}),
              QStringLiteral("TempAcct=1 DocAcctID=21 AcctCode=2242 AcctCurr=USD DocCur=USD DocRate=1 DeciDigit=2"));
    // The bank account must share the holding account's currency, but unlike
    // a bank deposit's two accounts neither excludes the other by id.
    EXPECT_EQ(form.DM().BankPickerCondition(),
              QStringLiteral("IsNode = 1 AND IsBank = 1 AND (CurrCode = 'ALLCUR' OR CurrCode = 'USD')"));
    EXPECT_EQ(form.DM().HoldingPickerCondition(), QStringLiteral("IsNode = 1"));
    form.UpdateState();
    EXPECT_TRUE(form.ckTempAcct->isEnabled());
}

TEST_P(HeldFunds, PendingReceiptsAndTheirTotals)
{
    TFinTransitionMForm& form = New();
    TFinTransitionDM& dm = form.DM();
    Ready(dm);
    EXPECT_EQ(Head(dm.cdsEntry, {"BankAcctCurr", "DocCur", "DocRate", "JrnlMemo"}),
              QStringLiteral("BankAcctCurr=USD DocCur=USD DocRate=6.5 JrnlMemo=银行存款 - 100201"));
    EXPECT_EQ(Lines(dm, {"ItNum", "RefNum", "TrnsObjType", "TrnsEntry", "DocTotalFC", "ItTotal", "ItCur", "SelectTag"}),
              (QStringList{QStringLiteral("ItNum=1 RefNum=SK01 TrnsObjType=2302 TrnsEntry=101 DocTotalFC=100 ItTotal=640 ItCur=USD SelectTag=0"),
                           QStringLiteral("ItNum=2 RefNum=SR01 TrnsObjType=2304 TrnsEntry=201 DocTotalFC=50.25 ItTotal=326.63 ItCur=USD SelectTag=0")}));
    // Each tick rounds the running local sum: 650 + 326.625.
    const struct {
        const char* step;
        const char* totals;
    } steps[] = {
        {"tick 1", "DocTotalFC=100 DocTotal=650"},
        {"tick 2", "DocTotalFC=150.25 DocTotal=976.63"},
        {"untick 1", "DocTotalFC=50.25 DocTotal=326.63"},
        {"rate 7", "DocTotalFC=50.25 DocTotal=351.75"},
        {"rate empty", "DocTotalFC=50.25 DocTotal=50.25"},
        {"select all", "DocTotalFC=150.25 DocTotal=150.25"},
    };
    for (const auto& s : steps) {
        const QString step = QLatin1String(s.step);
        if (step.startsWith(QLatin1String("tick")) || step.startsWith(QLatin1String("untick")))
            Tick(dm, step.right(1).toInt(), step.startsWith(QLatin1String("tick")));
        else if (step == QLatin1String("rate 7"))
            EXPECT_EQ(Enter([&](Variant& v, QString& t, bool& e) { dm.SetDocRate(v, t, e); }, "7"), QString());
        else if (step == QLatin1String("rate empty"))
            EXPECT_EQ(Enter([&](Variant& v, QString& t, bool& e) { dm.SetDocRate(v, t, e); }, nullptr), QString());
        else
            dm.SelectAll();
        EXPECT_EQ(Head(dm.cdsEntry, {"DocTotalFC", "DocTotal"}), QString::fromUtf8(s.totals)) << s.step;
    }
    form.UpdateState();
    formtest::ShowAndRender(form, QStringLiteral("deposits-fbdt-ticked.png"));
    EXPECT_EQ(Enter([&](Variant& v, QString& t, bool& e) { dm.SetDocRate(v, t, e); }, "0"), QStringLiteral("汇率必须大于零！"));
    // A typed bank code that matches no allowed account; a quote is text.
    EXPECT_EQ(Enter([&](Variant& v, QString& t, bool& e) { dm.BankCodeEntered(v, t, e); }, "1002' OR '1'='1"),
              QStringLiteral("输入会计科目不存在"));
    // A currency without receipts empties the lines and says so.
    Warnings w;
    ASSERT_FALSE(dm.SetDocCurrency(QStringLiteral("XXX")));   // no rate above 0: refused
    EXPECT_EQ(Head(dm.cdsEntry, {"DocCur"}), QStringLiteral("DocCur=USD"));
    EXPECT_EQ(Enter([&](Variant& v, QString& t, bool& e) { dm.BankCodeEntered(v, t, e); }, "100202"), QString());
    ASSERT_TRUE(dm.SetDocCurrency(QStringLiteral("RMB")));
    EXPECT_EQ(Lines(dm, {"RefNum"}), QStringList{QStringLiteral("RefNum=SK04")});
    EXPECT_TRUE(form.DM().CurrencyFree());
    EXPECT_EQ(dm.PendingCondition(QStringLiteral("U'S"), 20),
              QStringLiteral("WHERE DocStatus <> 'CG' AND DocStatus <> 'CA' AND DepositTag = 0 AND DocCur = 'U''S' "
                             "AND DocAcctID = 20 ORDER BY DocDate, BaseType DESC, BaseEntry"));
}

TEST_P(HeldFunds, ApprovalKeepsTheTickedLinesAndMarksTheirReceipts)
{
    TFinTransitionMForm& form = New();
    TFinTransitionDM& dm = form.DM();
    Ready(dm);
    Tick(dm, 2, true);
    {
        Warnings w;
        EXPECT_TRUE(dm.CanSave());
        ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
    }
    const int entry = dm.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    // A draft keeps every line with its tick and marks nothing.
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0220620 WHERE DocEntry = %1").arg(entry)).ToInt(), 2);
    EXPECT_EQ(Mark(201, "T0230400"), QStringLiteral("0/"));
    ASSERT_TRUE(Approve(dm)) << dm.MessageText().toStdString();
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0220620 WHERE DocEntry = %1").arg(entry)).ToInt(), 1);
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocIt FROM T0220620 WHERE DocEntry = %1").arg(entry)).ToInt(), 1);
    EXPECT_EQ(Stored(QStringLiteral("SELECT TrnsEntry FROM T0220620 WHERE DocEntry = %1").arg(entry)).ToInt(), 201);
    EXPECT_EQ(Mark(201, "T0230400"), QStringLiteral("1/%1").arg(entry));
    EXPECT_EQ(Mark(101), QStringLiteral("0/"));
    EXPECT_EQ(posted, QStringList{billtest::FieldText(dm.cdsEntry, "DocNum") + QStringLiteral(" 1 0")});
    form.UpdateState();
    EXPECT_TRUE(form.btnJrnlMemo->isVisible() || !form.isVisible());
    // The deposited receipt is no longer pending.
    TFinTransitionDM& next = New().DM();
    Ready(next);
    EXPECT_EQ(Lines(next, {"RefNum"}), QStringList{QStringLiteral("RefNum=SK01")});
}

TEST_P(HeldFunds, AReceiptDepositedElsewhereIsRefusedByNumber)
{
    TFinTransitionDM& first = New().DM();
    Ready(first);
    Tick(first, 1, true);
    Tick(first, 2, true);
    {
        Warnings w;
        ASSERT_TRUE(first.SaveBill()) << first.MessageText().toStdString();
    }
    const int firstEntry = first.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    // A second draft takes SR01 too and is approved first.
    TFinTransitionDM& second = New().DM();
    Ready(second);
    Tick(second, 2, true);
    ASSERT_TRUE(Approve(second)) << second.MessageText().toStdString();
    const int secondEntry = second.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    // The first draft, reopened, drops the tick and its amounts (each step
    // rounds the running sum: 976.63 - 326.625).
    first.OpenBill(firstEntry);
    first.FieldGuard = true;
    EXPECT_EQ(Lines(first, {"RefNum", "SelectTag", "DepositTag"}),
              (QStringList{QStringLiteral("RefNum=SK01 SelectTag=1 DepositTag=0"),
                           QStringLiteral("RefNum=SR01 SelectTag=0 DepositTag=1")}));
    EXPECT_EQ(Head(first.cdsEntry, {"DocTotalFC", "DocTotal"}), QStringLiteral("DocTotalFC=100 DocTotal=650.01"));
    {
        Warnings w;
        EXPECT_FALSE(first.CanSave());
        EXPECT_EQ(w.texts, QStringList{QStringLiteral("warning:保存失败，编号为 'SR01' 的凭证已经完成银行存款处理。")});
    }
    // The server decides at approval: a draft loaded before the other
    // approval still ticks the receipt, and its approval is refused whole.
    Execute(QStringLiteral("UPDATE T0220620 SET SelectTag = 1 WHERE DocEntry = %1").arg(firstEntry));
    TFinTransitionDM& stale = New().DM();
    stale.OpenBill(firstEntry);
    stale.FieldGuard = true;
    Execute(QStringLiteral("UPDATE T0230400 SET DepositTag = 0 WHERE DocEntry = 201"));
    stale.OpenBill(firstEntry);   // loaded while the mark looked free
    stale.FieldGuard = true;
    Execute(QStringLiteral("UPDATE T0230400 SET DepositTag = 1 WHERE DocEntry = 201"));
    EXPECT_FALSE(Approve(stale));
    EXPECT_EQ(stale.MessageText().contains(QStringLiteral("编号为 'SR01' 的凭证已经完成银行存款处理")), true)
        << stale.MessageText().toStdString();
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0220600 WHERE DocEntry = %1").arg(firstEntry)).ToString(),
              QStringLiteral("CG"));
    EXPECT_EQ(Mark(101), QStringLiteral("0/"));   // nothing of the refused approval stays
    EXPECT_EQ(Mark(201, "T0230400"), QStringLiteral("1/%1").arg(secondEntry));
}

TEST_P(HeldFunds, AVoidedDepositFreesItsReceipts)
{
    Execute("UPDATE T0100000 SET StopAutoPost = 1");
    Relogin();
    TFinTransitionDM& dm = New().DM();
    Ready(dm);
    dm.SelectAll();
    ASSERT_TRUE(Approve(dm)) << dm.MessageText().toStdString();
    EXPECT_TRUE(posted.isEmpty());
    const int entry = dm.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    EXPECT_EQ(Mark(101), QStringLiteral("1/%1").arg(entry));
    // Its own marks do not stop a later save of the approved deposit.
    EXPECT_EQ(Lines(dm, {"DepositTag"}), (QStringList{QStringLiteral("DepositTag=0"), QStringLiteral("DepositTag=0")}));
    {
        Warnings w;
        w.Answer({1, 1});
        dm.CancelBill();
    }
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0220600 WHERE DocEntry = %1").arg(entry)).ToString(),
              QStringLiteral("CA"));
    EXPECT_EQ(Mark(101), QStringLiteral("0/"));
    EXPECT_EQ(Mark(201, "T0230400"), QStringLiteral("0/"));
}

INSTANTIATE_TEST_SUITE_P(Backends, HeldFunds, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
