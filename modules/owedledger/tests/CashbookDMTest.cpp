// The money documents that settle no bill on their one module: the
// expenditure (2204) and the income (2304), each on a bill entry form of
// the tests over the in-process server (set "demo", both backends): the
// new header, the partner kinds and their advice, the partner's account
// and currency, the employee search, currency and rate changes, the save
// check, the margin rule at the audit and the balanced posting hand-off.

#include "modules/owedledger/tests/CashbookFixture.h"

namespace {

using namespace cashbooktest;

const Kind* Kinds[] = {&Kind::Payout(), &Kind::Income()};

TEST_P(Cashbook, NewDocumentAndPartnerKinds)
{
    for (const Kind* kind : Kinds) {
        SCOPED_TRACE(kind->objType);
        const bool payout = kind == &Kind::Payout();
        TCashbookTestDM& dm = New(*kind);
        EXPECT_EQ(Head(dm, {"SourceType", "DocCur", "DocRate", "DocAcctID", "JrnlMemo", "PayMarginFC"}),
                  QStringLiteral("SourceType=E DocCur=RMB DocRate=1 DocAcctID= JrnlMemo= PayMarginFC=0"));
        EXPECT_FALSE(dm.cdsEntry.FieldByName(QStringLiteral("TempAcct")).AsBoolean());

        // The employee search orders by EmpCode: "E0" finds E01 first.
        EXPECT_EQ(Enter(dm, &TFinCashbookDM::EmpCodeEntered, Variant(QStringLiteral("E0"))), QString());
        EXPECT_EQ(Head(dm, {"EmpID", "EmpCode", "SourceName", "JrnlMemo"}),
                  QStringLiteral("EmpID=1 EmpCode=E01 SourceName=张三 JrnlMemo=") + (payout ? QStringLiteral("支出 - 张三") : QStringLiteral("收入 - 张三")));
        EXPECT_EQ(Enter(dm, &TFinCashbookDM::EmpCodeEntered, Variant(QStringLiteral("X9"))), QStringLiteral("输入职员代码错误。"));
        EXPECT_EQ(Enter(dm, &TFinCashbookDM::EmpCodeEntered, Variant()), QStringLiteral("必须选择职员。"));

        // A supplier: the payee kind's advice, then the most recent of two
        // matches with its own dollar account, the contact and the rate.
        {
            Warnings w;
            SetKind(dm, "S");
            ASSERT_EQ(w.texts.size(), 1);
            EXPECT_TRUE(w.texts[0].contains(payout ? QStringLiteral("\"采购付款\"") : QStringLiteral("\"收取供应商退款\"")))
                << w.texts[0].toStdString();
        }
        EXPECT_EQ(Head(dm, {"EmpID", "SourceName", "JrnlMemo"}), QStringLiteral("EmpID= SourceName= JrnlMemo="));
        EXPECT_EQ(Enter(dm, &TFinCashbookDM::SuppCodeEntered, Variant(QStringLiteral("S001"))), QString());
        EXPECT_EQ(Head(dm, {"SupplierID", "SuppCode", "PayMethod", "DocAcctID", "AcctCurr", "DocCur", "LinkManID", "LinkPhone"}),
                  QStringLiteral("SupplierID=2 SuppCode=S0011 PayMethod=支票 DocAcctID=5 AcctCurr=USD DocCur=USD LinkManID=1 "
                                 "LinkPhone=010-6000-12"));
        EXPECT_EQ(Enter(dm, &TFinCashbookDM::SuppCodeEntered, Variant(QStringLiteral("ZZ"))), QStringLiteral("输入供应商代码错误。"));

        // A customer whose account takes any currency: its own currency.
        {
            Warnings w;
            SetKind(dm, "C");
            ASSERT_EQ(w.texts.size(), 1);
            EXPECT_TRUE(w.texts[0].contains(payout ? QStringLiteral("\"支付客户退款\"") : QStringLiteral("\"客户付款\"")));
        }
        EXPECT_EQ(Enter(dm, &TFinCashbookDM::CustCodeEntered, Variant(QStringLiteral("C'0"))), QString());
        EXPECT_EQ(Head(dm, {"CustomerID", "DocAcctID", "AcctCurr", "DocCur", "SupplierID", "LinkManID"}),
                  QStringLiteral("CustomerID=1 DocAcctID=6 AcctCurr=ALLCUR DocCur=JPY SupplierID= LinkManID="));
        // An employee gets no advice.
        Warnings w;
        SetKind(dm, "E");
        EXPECT_TRUE(w.texts.isEmpty());
    }
}

// The posting-account settings' accounts (CDS_GLAcct over T0100040): a new
// expenditure takes the bank-transfer account and follows its currency; a
// new income takes the temporary revenue account with "TempAcct" set, and
// switching it off falls back to the bank-transfer account.
TEST_P(Cashbook, DefaultAccountsFromThePostingSettings)
{
    Execute("INSERT INTO T0100040 (RowID, PurBankTransfer, PurBankTransferCode, PurBankTransferName, TempRevenue, "
            "TempRevenueCode, TempRevenueName) VALUES (1, 5, '100201', '美元户', 1, '1002', '银行存款')");
    env->shell->ReopenListDataSet(QStringLiteral("CDS_GLAcct"));
    TCashbookTestDM& payout = New(Kind::Payout());
    EXPECT_EQ(Head(payout, {"DocAcctID", "AcctCode", "AcctName", "AcctCurr", "DocCur", "TempAcct"}),
              QStringLiteral("DocAcctID=5 AcctCode=100201 AcctName=美元户 AcctCurr=USD DocCur=USD TempAcct=0"));
    TCashbookTestDM& income = New(Kind::Income());
    EXPECT_EQ(Head(income, {"DocAcctID", "AcctCode", "AcctName", "AcctCurr", "DocCur", "TempAcct"}),
              QStringLiteral("DocAcctID=1 AcctCode=1002 AcctName=银行存款 AcctCurr=RMB DocCur=RMB TempAcct=1"));
    income.TempAcctChanged(false);
    EXPECT_EQ(Head(income, {"DocAcctID", "AcctCurr", "DocCur", "TempAcct"}),
              QStringLiteral("DocAcctID=5 AcctCurr=USD DocCur=USD TempAcct=0"));
}

// Lines in the document currency; a currency change keeps the local
// amounts, a rate change the document amounts. A currency without a rate
// is refused and nothing changes; a typed rate of 0 is refused.
TEST_P(Cashbook, CurrencyAndRateChanges)
{
    TCashbookTestDM& dm = New(Kind::Payout());
    Ready(dm);
    AddLine(dm, "660201", "65");
    AddLine(dm, "660202", "13");
    dm.DocTotalEntered(Variant(78));
    dm.OpenCurrency(QStringLiteral("USD"));
    ASSERT_TRUE(dm.DocCurChanged(QStringLiteral("USD")));
    EXPECT_EQ(Head(dm, {"DocCur", "DocRate", "DocTotalFC", "DocTotal", "NetTotalFC", "NetTotal", "PayMarginFC"}),
              QStringLiteral("DocCur=USD DocRate=6.5 DocTotalFC=12 DocTotal=78 NetTotalFC=12 NetTotal=78 PayMarginFC=0"));
    EXPECT_EQ(Line(dm, 1, {"ItCur", "ExchRate", "ItTotalFC", "ItTotal"}),
              QStringLiteral("ItCur=USD ExchRate=6.5 ItTotalFC=10 ItTotal=65"));
    ASSERT_TRUE(dm.DocRateChanged(Variant(QStringLiteral("7"))));
    EXPECT_EQ(Line(dm, 2, {"ExchRate", "ItTotalFC", "ItTotal"}), QStringLiteral("ExchRate=7 ItTotalFC=2 ItTotal=14"));
    EXPECT_EQ(Head(dm, {"DocTotalFC", "DocTotal", "NetTotal"}), QStringLiteral("DocTotalFC=12 DocTotal=84 NetTotal=84"));

    EXPECT_FALSE(dm.DocRateChanged(Variant(0)));
    EXPECT_EQ(dm.MessageText(), QStringLiteral("汇率不可以为零。"));
    dm.OpenCurrency(QStringLiteral("XXX"));
    EXPECT_FALSE(dm.DocCurChanged(QStringLiteral("XXX")));
    EXPECT_EQ(Head(dm, {"DocCur", "DocRate"}), QStringLiteral("DocCur=USD DocRate=7"));

    // The yen has no decimals; local amounts are to the fen.
    TCashbookTestDM& yen = New(Kind::Income());
    Ready(yen);
    yen.OpenCurrency(QStringLiteral("JPY"));
    ASSERT_TRUE(yen.DocCurChanged(QStringLiteral("JPY")));
    AddLine(yen, "6602", "1234");
    EXPECT_EQ(Line(yen, 1, {"ItAcctID", "ItAcctCode", "ItDesc", "ItTotalFC", "ItTotal"}),
              QStringLiteral("ItAcctID=12 ItAcctCode=660201 ItDesc=办公费 ItTotalFC=1234 ItTotal=79.22"));
}

// Lines without amount are refused; the account code is a leaf's prefix;
// 100 of lines with 120 given saves as a draft but is refused at the audit;
// 120 of lines against 100 is the form's refusal (a positive margin).
TEST_P(Cashbook, SaveChecksAndTheMarginAtTheAudit)
{
    for (const Kind* kind : Kinds) {
        SCOPED_TRACE(kind->objType);
        TCashbookTestDM& dm = New(*kind);
        Ready(dm);
        dm.cdsItem.SetRecNo(1);
        EXPECT_EQ(Enter(dm, &TFinCashbookDM::LineAcctCodeEntered, Variant(QStringLiteral("9"))),
                  QStringLiteral("未找到指定科目编号记录！"));
        EXPECT_EQ(Enter(dm, &TFinCashbookDM::LineAcctCodeEntered, Variant()), QStringLiteral("科目编号不能为空！"));
        AddLine(dm, "6602", "0");
        // An emptied amount leaves both amounts empty.
        EXPECT_EQ(Line(dm, 1, {"ItAcctID", "ItTotalFC", "ItTotal"}), QStringLiteral("ItAcctID=12 ItTotalFC= ItTotal="));
        EXPECT_FALSE(dm.Validate());
        EXPECT_EQ(dm.MessageText(), kind->lineError);
        dm.cdsItem.SetRecNo(1);
        ASSERT_EQ(Enter(dm, &TFinCashbookDM::ItTotalEntered, Variant(QStringLiteral("100"))), QString());
        dm.DocTotalEntered(Variant(120));
        // The double-click's fill leaves an amount already given.
        dm.FillDocTotalFromNet();
        EXPECT_EQ(Head(dm, {"NetTotal", "DocTotal", "PayMarginFC"}), QStringLiteral("NetTotal=100 DocTotal=120 PayMarginFC=-20"));
        ASSERT_TRUE(dm.SaveBill()) << dm.CheckErrorText().toStdString();
        {
            Warnings w;
            w.Answer({1});
            dm.AuditBill();
        }
        EXPECT_NE(dm.StateCode(), 3);
        EXPECT_EQ(dm.MessageText(), kind->marginText);
        const QString table = kind == &Kind::Payout() ? QStringLiteral("T0220400") : QStringLiteral("T0230400");
        EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM %1").arg(table)).ToString(), QStringLiteral("CG"));
        EXPECT_TRUE(posted.isEmpty());
    }
}

// Two lines of 1.01 at 6.5 are 6.57 each: the audit books DocTotal 13.14
// (the lines' local sum, not 2.02 × 6.5 = 13.13) and hands the document to
// the posting once.
TEST_P(Cashbook, AuditTakesTheLinesLocalSumAndPosts)
{
    for (const Kind* kind : Kinds) {
        SCOPED_TRACE(kind->objType);
        posted.clear();
        TCashbookTestDM& dm = New(*kind);
        Ready(dm);
        dm.OpenCurrency(QStringLiteral("USD"));
        ASSERT_TRUE(dm.DocCurChanged(QStringLiteral("USD")));
        AddLine(dm, "660201", "1.01");
        AddLine(dm, "660202", "1.01");
        dm.FillDocTotalFromNet();
        dm.RecalcHeaderTotals();
        EXPECT_EQ(Head(dm, {"NetTotalFC", "NetTotal", "DocTotalFC", "DocTotal", "PayMarginFC", "PayMargin"}),
                  QStringLiteral("NetTotalFC=2.02 NetTotal=13.14 DocTotalFC=2.02 DocTotal=13.13 PayMarginFC=0 PayMargin=0.01"));
        ASSERT_TRUE(dm.SaveBill()) << dm.CheckErrorText().toStdString();
        {
            Warnings w;
            w.Answer({1});
            dm.AuditBill();
        }
        ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
        const int entry = dm.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
        const QString table = kind == &Kind::Payout() ? QStringLiteral("T0220400") : QStringLiteral("T0230400");
        EXPECT_DOUBLE_EQ(Stored(QStringLiteral("SELECT DocTotal FROM %1 WHERE DocEntry = %2").arg(table).arg(entry)).ToDouble(),
                         13.14);
        const QString lines = kind == &Kind::Payout() ? QStringLiteral("T0220420") : QStringLiteral("T0230420");
        EXPECT_DOUBLE_EQ(Stored(QStringLiteral("SELECT SUM(ItTotal) FROM %1 WHERE DocEntry = %2").arg(lines).arg(entry)).ToDouble(),
                         13.14);
        EXPECT_EQ(posted, QStringList{billtest::FieldText(dm.cdsEntry, "DocNum") + QStringLiteral(" 2 0")});
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, Cashbook, ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

} // namespace
