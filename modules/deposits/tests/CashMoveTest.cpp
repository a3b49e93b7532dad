// The bank deposit (2207, FBDC) and withdrawal (2208, FBDM) on both
// backends, each twin through one table of cases: a bound bank account
// sets and locks the document currency and narrows the counter account's
// picker (and the other way round); the rate and amount rules (an empty
// rate counts as 1, the local amount at the local decimals, a currency
// without a rate refused); the required fields in the twin's order; the
// approval posting in the same save, and a posting failure storing
// nothing; the withdrawal's payment row; the finder's search and the
// bank-account list condition.

#include "client/docvouchers/DocPostingDM.h"
#include "modules/deposits/DepositFinders.h"
#include "modules/deposits/FinCashMoveMForm.h"
#include "modules/deposits/tests/DepositFixture.h"
#include "documents/tests/EntryFormSteps.h"
#include "platform/core/Decimal.h"
#include "platform/ui/Editors.h"

#include <QPushButton>

namespace {

using namespace deposittest;

struct Twin {
    const char* code;
    int objType;
    const char* table;
    const char* counterMissing;
    const char* dateMissing;
    const char* amountMissing;
};

const Twin kTwins[] = {
    {"FBDC", 2207, "T0220700", "没有选择支出帐户！", "没有输入存款日期！", "必须输入存款金额！"},
    {"FBDM", 2208, "T0220800", "没有选择收款帐户！", "没有输入取款日期！", "必须输入取款金额！"},
};

class CashMove : public Deposits {
protected:
    TFinCashMoveMForm& New(const Twin& twin) { return Open<TFinCashMoveMForm>(twin.code); }
    static QString Bank(TFinCashMoveDM& dm, const char* code)
    {
        return Enter([&](Variant& v, QString& t, bool& e) { dm.BankCodeEntered(v, t, e); }, code);
    }
    static QString Counter(TFinCashMoveDM& dm, const char* code)
    {
        return Enter([&](Variant& v, QString& t, bool& e) { dm.CounterCodeEntered(v, t, e); }, code);
    }
};

TEST_P(CashMove, AccountsBindTheCurrencyAndEachOther)
{
    for (const Twin& twin : kTwins) {
        SCOPED_TRACE(twin.code);
        TFinCashMoveMForm& form = New(twin);
        TFinCashMoveDM& dm = form.DM();
        EXPECT_EQ(Head(dm.cdsEntry, {"DocCur", "DocRate", "CreateJournal", "JrnlMemo"}),
                  QStringLiteral("DocCur=RMB DocRate=1 CreateJournal=1 JrnlMemo=") + dm.Side().memo);
        // Both accounts take every currency: the currency is free.
        ASSERT_EQ(Bank(dm, "100202"), QString());
        ASSERT_EQ(Counter(dm, "1001"), QString());
        EXPECT_TRUE(dm.CurrencyFree());
        EXPECT_EQ(dm.BankPickerCondition(), QStringLiteral("IsNode = 1 AND IsBank = 1"));
        EXPECT_EQ(dm.CounterPickerCondition(), QStringLiteral("IsNode = 1"));
        // A dollar bank account: the document takes dollars, the local
        // amount stays and the currency amount follows.
        dm.SetDocTotalFC(Variant(QStringLiteral("650")));
        ASSERT_EQ(Bank(dm, "100201"), QString());
        EXPECT_EQ(Head(dm.cdsEntry, {"BankAcctID", "BankAcctCurr", "DocCur", "DocRate", "DocTotalFC", "DocTotal", "JrnlMemo"}),
                  QStringLiteral("BankAcctID=5 BankAcctCurr=USD DocCur=USD DocRate=6.5 DocTotalFC=100 DocTotal=650 JrnlMemo=") +
                      dm.Side().memo + QStringLiteral(" - 100201"));
        EXPECT_FALSE(dm.CurrencyFree());
        form.UpdateState();
        EXPECT_TRUE(form.edDocCur->ReadOnly());
        EXPECT_EQ(dm.CounterPickerCondition(),
                  QStringLiteral("IsNode = 1 AND (CurrCode = 'ALLCUR' OR CurrCode = 'USD') AND AcctID <> 5"));
        // The RMB bank account is no counter account of a dollar one.
        EXPECT_EQ(Counter(dm, "1002"), QStringLiteral("输入会计科目不存在"));
        ASSERT_EQ(Counter(dm, "2242"), QString());
        form.UpdateState();
        formtest::ShowAndRender(form, QStringLiteral("deposits-%1.png").arg(QString::fromLatin1(twin.code).toLower()));
        EXPECT_EQ(dm.BankPickerCondition(),
                  QStringLiteral("IsNode = 1 AND IsBank = 1 AND (CurrCode = 'ALLCUR' OR CurrCode = 'USD') AND AcctID <> 21"));
        // An emptied bank code empties its fields and the summary.
        ASSERT_EQ(Bank(dm, nullptr), QString());
        EXPECT_EQ(Head(dm.cdsEntry, {"BankAcctID", "BankAcctCode", "BankAcctCurr", "JrnlMemo"}),
                  QStringLiteral("BankAcctID= BankAcctCode= BankAcctCurr= JrnlMemo=") + dm.Side().memo);
    }
}

TEST_P(CashMove, RateAndAmountRules)
{
    TFinCashMoveDM& dm = New(kTwins[0]).DM();
    ASSERT_EQ(Bank(dm, "100202"), QString());
    const struct {
        const char* what;   // "cur", "rate", "amount"
        const char* value;
        const char* refusal;
        const char* fields;
    } steps[] = {
        {"amount", "100.555", nullptr, "DocCur=RMB DocRate=1 DocTotalFC=100.555 DocTotal=100.56"},
        {"cur", "USD", nullptr, "DocCur=USD DocRate=6.5 DocTotalFC=15.47 DocTotal=100.56"},
        {"rate", "6.4", nullptr, "DocCur=USD DocRate=6.4 DocTotalFC=15.47 DocTotal=99.01"},
        {"rate", nullptr, nullptr, "DocCur=USD DocRate=1 DocTotalFC=15.47 DocTotal=15.47"},
        {"rate", "-2", "汇率必须大于零！", "DocCur=USD DocRate=1 DocTotalFC=15.47 DocTotal=15.47"},
        // No rate above 0: refused, nothing changes.
        {"cur", "XXX", "", "DocCur=USD DocRate=1 DocTotalFC=15.47 DocTotal=15.47"},
        {"amount", nullptr, nullptr, "DocCur=USD DocRate=1 DocTotalFC=0 DocTotal=0"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        const QString what = QLatin1String(s.what);
        QString refusal;
        if (what == QLatin1String("amount")) {
            dm.SetDocTotalFC(s.value ? Variant(QString::fromUtf8(s.value)) : Variant());
        } else if (what == QLatin1String("rate")) {
            refusal = Enter([&](Variant& v, QString& t, bool& e) { dm.SetDocRate(v, t, e); }, s.value);
        } else if (!dm.SetDocCurrency(QString::fromUtf8(s.value))) {
            refusal = QStringLiteral("");
        }
        if (s.refusal) {
            EXPECT_EQ(refusal, QString::fromUtf8(s.refusal));
        }
        EXPECT_EQ(Head(dm.cdsEntry, {"DocCur", "DocRate", "DocTotalFC", "DocTotal"}), QString::fromUtf8(s.fields));
    }
}

TEST_P(CashMove, RequiredFieldsApprovalAndPosting)
{
    for (const Twin& twin : kTwins) {
        SCOPED_TRACE(twin.code);
        posted.clear();
        TFinCashMoveMForm& form = New(twin);
        TFinCashMoveDM& dm = form.DM();
        const auto set = [&dm](const char* field, const Variant& value) {
            EntryData::EnsureEdit(dm.cdsEntry);
            dm.cdsEntry.FieldByName(QLatin1String(field)).SetValue(value);
        };
        struct Check {
            QString message;
            std::function<void()> fill;
        };
        std::vector<Check> checks = {
            {QStringLiteral("没有选择银行帐户！"), [&] { Bank(dm, "1002"); }},
            {QString::fromUtf8(twin.counterMissing), [&] { Counter(dm, "1001"); }},
        };
        if (twin.objType == 2208)
            checks.push_back({QStringLiteral("没有选择支取方法！"), [&] { set("PayMethod", Variant(QStringLiteral("支票"))); }});
        checks.push_back({QString::fromUtf8(twin.amountMissing), [&] { dm.SetDocTotalFC(Variant(QStringLiteral("-20"))); }});
        for (const Check& c : checks) {
            Warnings w;
            EXPECT_FALSE(form.CheckRequiredFields());
            EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:") + c.message});
            c.fill();
        }
        EXPECT_TRUE(form.CheckRequiredFields());   // a negative amount passes
        // A posting failure leaves the draft on screen and stores nothing.
        postingFailure = QStringLiteral("未查找到记账科目，记账失败！");
        {
            Warnings w;
            w.Answer({1});
            dm.Approve();
        }
        EXPECT_EQ(dm.State(), 1);
        EXPECT_EQ(Count(twin.table), 0);
        postingFailure.clear();
        {
            Warnings w;
            w.Answer({1});
            dm.Approve();
        }
        ASSERT_EQ(dm.State(), 3);
        EXPECT_EQ(posted.size(), 2);
        EXPECT_EQ(Stored(QStringLiteral("SELECT JrnlID FROM %1").arg(QLatin1String(twin.table))).ToInt(), 77);
        EXPECT_EQ(Stored(QStringLiteral("SELECT DocTotal FROM %1").arg(QLatin1String(twin.table))).ToDouble(), -20);
        form.UpdateState();
        EXPECT_FALSE(form.btnJrnlMemo->isHidden());
        // The withdrawal's payment row, with a fresh key.
        if (twin.objType == 2208) {
            const QString payID = Stored(QStringLiteral("SELECT PayID FROM T0220800")).ToString();
            EXPECT_FALSE(payID.isEmpty());
            // Also after the failed approval before.
            EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0000070 WHERE PayID = '%1'").arg(payID)).ToInt(), 1);
        }
    }
}

// The real finance posting rule: a deposit whose counter account left the
// chart is refused whole (no document, no voucher); with the account back
// the approval stores the document and its balanced voucher in one save.
TEST_P(CashMove, ApprovalPostsByTheFinancePostingRule)
{
    TDocPosting::Install();
    env->GrantRight(2101);   // the voucher the posting stores
    Execute("UPDATE T0102010 SET LevelCode = AcctCode, AcctType = 1, Levels = 1");
    Relogin();
    UseTwoDecimals();
    const auto fill = [this](TFinCashMoveDM& dm) {
        ASSERT_EQ(Bank(dm, "1002"), QString());
        ASSERT_EQ(Counter(dm, "1001"), QString());
        dm.SetDocTotalFC(Variant(QStringLiteral("120.50")));
    };
    QString said;
    const auto approve = [&said](TFinCashMoveDM& dm) {
        Warnings w;
        w.Answer({1});
        dm.Approve();
        said = w.texts.join(u'|');
        return said;
    };
    {
        TFinCashMoveDM& dm = New(kTwins[0]).DM();
        fill(dm);
        Execute("DELETE FROM T0102010 WHERE AcctID = 6");
        const QString keyBefore = Head(dm.cdsEntry, {"DocEntry"});
        EXPECT_TRUE(approve(dm).contains(QStringLiteral("未查找到 - '现金' 记账科目，记账失败！"))) << said.toStdString();
        EXPECT_EQ(dm.State(), 1);
        EXPECT_EQ(Count("T0220700"), 0);
        EXPECT_EQ(Count("T0210100"), 0);
        // The header is as it was before the save: the key taken inside the
        // failed save is not kept (the next save takes one in its own
        // transaction).
        EXPECT_EQ(Head(dm.cdsEntry, {"DocEntry"}), keyBefore);
    }
    Execute("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, HelpCode, DC, CurrCode, IsNode, IsBank, IsCashFlow, "
            "QtyEnter, LevelCode, AcctType, Levels) VALUES (6, '1001', '现金', '现金', 'XJ', 'D', 'ALLCUR', 1, 0, 1, 0, '1001', 1, 1)");
    Relogin();
    UseTwoDecimals();
    TFinCashMoveDM& dm = New(kTwins[0]).DM();
    fill(dm);
    approve(dm);
    ASSERT_EQ(dm.State(), 3) << said.toStdString();
    const int jrnl = Stored(QStringLiteral("SELECT JrnlID FROM T0220700")).ToInt();
    EXPECT_GT(jrnl, 0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE DocEntry = %1").arg(jrnl)).ToInt(), 1);
    QStringList lines;
    for (const auto& row : env->server.Set(QStringLiteral("demo")).Rows(
             QStringLiteral("SELECT ItAcctID, ItDebit, ItCredit FROM T0210120 WHERE DocEntry = %1 ORDER BY ItAcctID").arg(jrnl)))
        lines << QStringLiteral("%1 %2 %3").arg(row[0].ToInt()).arg(platform::Decimal::FromVariant(row[1]).ToString(),
                                                                   platform::Decimal::FromVariant(row[2]).ToString());
    EXPECT_EQ(lines, (QStringList{QStringLiteral("1 120.5 0"), QStringLiteral("6 0 120.5")}));
}

TEST_P(CashMove, FinderSearchAndTheBankAccountList)
{
    const KeyFinderKind& kind = DepositFinders::CashDeposit();
    EXPECT_EQ(kind.where, QStringLiteral("DocStatus <> 'CL' AND DocStatus <> 'CA'"));
    EXPECT_EQ(TKeyFindForm::SearchCondition(kind, QStringLiteral("o'k")),
              QStringLiteral("BankAcctName LIKE '%o''k%' OR BankAcctCode LIKE 'o''k%' OR AcctName LIKE '%o''k%' OR "
                             "AcctCode LIKE 'o''k%' OR DocNum LIKE '%o''k%' OR StatusDesc LIKE '%o''k%' OR Remark LIKE '%o''k%'"));
    EXPECT_EQ(DepositFinders::CashWithdrawal().columns[5].caption, QStringLiteral("支取金额"));
    // "银行帐户" without a bank account asks for one.
    TFinCashMoveMForm& form = New(kTwins[0]);
    {
        Warnings w;
        form.ListForBank();
        EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:需要选择银行帐户！")});
    }
    ASSERT_EQ(Bank(form.DM(), "1002"), QString());
    form.DM().SetFindFilter(QStringLiteral("BankAcctCode = ") + EntryData::Quoted(QStringLiteral("10'02")));
    ASSERT_NE(form.DM().Finder(), nullptr);
    EXPECT_EQ(static_cast<TKeyFindForm*>(form.DM().Finder())->WhereText, QStringLiteral("BankAcctCode = '10''02'"));
    formtest::ShowAndRender(*form.DM().Finder(), QStringLiteral("deposits-fbdc-finder.png"));
}

INSTANTIATE_TEST_SUITE_P(Backends, CashMove, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
