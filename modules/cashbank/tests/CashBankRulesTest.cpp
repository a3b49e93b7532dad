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

// The balance rule over directions, item kinds, a foreign rate and the
// rounding of the local values; IsBalance only on exact equality.
TEST(CashBankRules, BalanceRuleTable)
{
    struct Case {
        const char* name;
        const char* acctDC;
        const char* balanceDC;
        const char* rate;
        int digits;
        const char* balanceFC;
        const char* bankBalanceFC;
        ItemSums statement;
        ItemSums journal;
        const char* adjustFC;
        const char* adjustLocal;
        const char* adjustBankFC;
        const char* adjustBankLocal;
        bool balanced;
    };
    const Case cases[] = {
        {"no items, equal", "D", "C", "1", 2, "1000", "1000", {}, {}, "1000", "1000", "1000", "1000", true},
        {"statement items in the statement's credit direction", "D", "C", "1", 2, "1000", "1200",
         {D("50"), D("250")}, {}, "1200", "1200", "1200", "1200", true},
        {"statement items in a debit direction", "D", "D", "1", 2, "1000", "1200", {D("50"), D("250")}, {},
         "800", "800", "1200", "1200", false},
        {"journal items in the journal's debit direction", "D", "C", "1", 2, "1000", "900", {},
         {D("300"), D("200")}, "1000", "1000", "1000", "1000", true},
        {"journal items in a credit direction", "C", "D", "1", 2, "1000", "900", {}, {D("300"), D("200")},
         "1000", "1000", "800", "800", false},
        {"both kinds, foreign at 6.83, rounded to the decimals", "D", "C", "6.83", 2, "100.005", "100",
         {D("0.01"), D("0")}, {D("0.004"), D("0")}, "99.995", "682.97", "100.004", "683.03", false},
        {"six decimals compared exactly", "D", "C", "1", 2, "1.000001", "1", {}, {}, "1.000001", "1", "1", "1",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccountOpening a;
        a.acctDC = QLatin1String(c.acctDC);
        a.balanceDC = QLatin1String(c.balanceDC);
        a.exchRate = D(c.rate);
        a.deciDigit = c.digits;
        a.balanceFC = D(c.balanceFC);
        a.bankBalanceFC = D(c.bankBalanceFC);
        const auto r = CashBankRules::BalanceRule(a, c.statement, c.journal);
        EXPECT_EQ(r.adjustBalanceFC, D(c.adjustFC)) << r.adjustBalanceFC.ToString().toStdString();
        EXPECT_EQ(r.adjustBalance, D(c.adjustLocal)) << r.adjustBalance.ToString().toStdString();
        EXPECT_EQ(r.adjustBankBalanceFC, D(c.adjustBankFC)) << r.adjustBankBalanceFC.ToString().toStdString();
        EXPECT_EQ(r.adjustBankBalance, D(c.adjustBankLocal)) << r.adjustBankBalance.ToString().toStdString();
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
