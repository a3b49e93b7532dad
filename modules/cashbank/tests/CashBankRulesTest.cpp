#include "ledger/rules/CashBankRules.h"

#include <gtest/gtest.h>

using CashBankRules::AccountOpening;
using CashBankRules::ItemSums;
using platform::Decimal;

namespace {

Decimal D(const char* text)
{
    return *Decimal::FromString(QString::fromLatin1(text));
}

} // namespace

// The balance rule over directions, item kinds, foreign rates and the
// rounding of the local values: local money to the local currency's
// decimals (CNY, 2) whatever the account's currency (JPY keeps 0 decimals,
// USD 2), rates that round at the half; the statement's local opening
// from its currency opening at the rate; IsBalance only on exact equality.
TEST(CashBankRules, BalanceRuleTable)
{
    struct Case {
        const char* name;
        const char* acctDC;
        const char* balanceDC;
        bool local;   // kept in the local currency
        const char* rate;
        const char* balanceFC;
        const char* bankBalanceFC;
        ItemSums statement;
        ItemSums journal;
        const char* adjustFC;
        const char* adjustLocal;
        const char* adjustBankFC;
        const char* adjustBankLocal;
        const char* bankBalance;
        bool balanced;
    };
    const Case cases[] = {
        {"no items, equal", "D", "C", true, "1", "1000", "1000", {}, {}, "1000", "1000", "1000", "1000", "1000", true},
        {"statement items in the statement's credit direction", "D", "C", true, "1", "1000", "1200",
         {D("50"), D("250")}, {}, "1200", "1200", "1200", "1200", "1200", true},
        {"statement items in a debit direction", "D", "D", true, "1", "1000", "1200", {D("50"), D("250")}, {},
         "800", "800", "1200", "1200", "1200", false},
        {"journal items in the journal's debit direction", "D", "C", true, "1", "1000", "900", {},
         {D("300"), D("200")}, "1000", "1000", "1000", "1000", "900", true},
        {"journal items in a credit direction", "C", "D", true, "1", "1000", "900", {}, {D("300"), D("200")},
         "1000", "1000", "800", "800", "900", false},
        {"both kinds, foreign at 6.83, rounded to the local decimals", "D", "C", false, "6.83", "100.005", "100",
         {D("0.01"), D("0")}, {D("0.004"), D("0")}, "99.995", "682.97", "100.004", "683.03", "683", false},
        {"six decimals compared exactly", "D", "C", true, "1", "1.000001", "1", {}, {}, "1.000001", "1", "1", "1",
         "1", false},
        // 10.245 × 1 = 10.245 and × 3 = 30.735: cents, not whole yen.
        {"JPY at 10.245", "D", "C", false, "10.245", "1", "3", {}, {}, "1", "10.25", "3", "30.74", "30.74", false},
        {"JPY items at 10.245", "D", "C", false, "10.245", "100", "97", {D("0"), D("3")}, {}, "103", "1055.24", "97",
         "993.77", "993.77", false},
        // 3.415 × 0.5 = 1.7075 and × 1000.5 = 3416.7075.
        {"USD at 3.415", "D", "C", false, "3.415", "0.5", "1000.5", {}, {D("0"), D("0")}, "0.5", "1.71", "1000.5",
         "3416.71", "3416.71", false},
        {"USD items at 3.415, balanced", "D", "C", false, "3.415", "1000", "1000.5", {D("0"), D("1.5")},
         {D("1"), D("0")}, "1001.5", "3420.12", "1001.5", "3420.12", "3416.71", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccountOpening a;
        a.acctDC = QLatin1String(c.acctDC);
        a.balanceDC = QLatin1String(c.balanceDC);
        a.exchRate = D(c.rate);
        a.localDigits = 2;
        a.localCurrency = c.local;
        a.balanceFC = D(c.balanceFC);
        a.bankBalanceFC = D(c.bankBalanceFC);
        const auto r = CashBankRules::BalanceRule(a, c.statement, c.journal);
        EXPECT_EQ(r.adjustBalanceFC, D(c.adjustFC)) << r.adjustBalanceFC.ToString().toStdString();
        EXPECT_EQ(r.adjustBalance, D(c.adjustLocal)) << r.adjustBalance.ToString().toStdString();
        EXPECT_EQ(r.adjustBankBalanceFC, D(c.adjustBankFC)) << r.adjustBankBalanceFC.ToString().toStdString();
        EXPECT_EQ(r.adjustBankBalance, D(c.adjustBankLocal)) << r.adjustBankBalance.ToString().toStdString();
        EXPECT_EQ(r.bankBalance, D(c.bankBalance)) << r.bankBalance.ToString().toStdString();
        EXPECT_EQ(r.isBalance, c.balanced);
    }
}

// A line keeps one side; the local amount is the rate times the amount
// rounded half away from zero to the local decimals; zero leaves it empty.
TEST(CashBankRules, LineAmountsKeepOneSide)
{
    auto credit = CashBankRules::OneSide(QStringLiteral("C"), D("10.005"), D("6.83"), 2);
    EXPECT_FALSE(credit.debit);
    EXPECT_FALSE(credit.empty);
    EXPECT_EQ(credit.totalFC, D("10.005"));
    EXPECT_EQ(credit.local, D("68.33")); // 68.33415
    auto debit = CashBankRules::OneSide(QStringLiteral("D"), D("0.005"), D("1"), 2);
    EXPECT_TRUE(debit.debit);
    EXPECT_EQ(debit.local, D("0.01"));
    auto negative = CashBankRules::OneSide(QStringLiteral("D"), D("-0.005"), D("1"), 2);
    EXPECT_EQ(negative.local, D("-0.01"));
    EXPECT_TRUE(CashBankRules::OneSide(QStringLiteral("D"), D("0"), D("1"), 2).empty);
}
