// The statement evaluation in memory, a table of small templates: account
// formulas per value type and source, constants per source, subtotals
// waiting for later items, a cycle named, both kinds on one item, headings.

#include "ledger/StatementEval.h"

#include <gtest/gtest.h>

using namespace StatementEval;

namespace {

Decimal D(const char* t) { return *Decimal::FromString(QString::fromLatin1(t)); }

// Account 2202 (credit) with a debit balance of 20 at the end and 500 on
// the credit side at the start; 6001 with movements.
AccountSet Values()
{
    AccountValues credit;
    credit.initBalance = D("500");
    credit.initCredit = D("500");
    credit.balance = D("-20");
    credit.balanceDebit = D("20");
    credit.happen = D("-520");
    credit.debit = D("520");
    credit.yearBalance = D("-7");
    AccountValues p;
    p.balance = D("3");
    return {{2202, credit}, {6001, p}};
}

Item Leaf(int id, int group = 1, bool dummy = true)
{
    Item i;
    i.itemID = id;
    i.group = group;
    i.dummyTitle = dummy;
    i.name = QStringLiteral("项目%1").arg(id);
    return i;
}

} // namespace

TEST(StatementEval, AccountFormulasReadTheirTypeFromTheColumnsSets)
{
    ValueSets sets;
    sets.value = Values();
    AccountSet prior;
    prior[2202].balance = D("11");
    sets.valuePrior = prior;
    AccountSet opening;
    opening[2202].initBalance = D("400");
    sets.yInit = opening;
    sets.sy = MovementSet{{6001, {D("10"), D("25"), QStringLiteral("C")}}};
    sets.lSY = MovementSet{{6001, {D("40"), D("10"), QStringLiteral("D")}}};
    struct Case {
        const char* type;
        const char* source;
        const char* sign;
        int acct;
        const char* expected;
    };
    const Case cases[] = {
        {"Y", "C", "+", 2202, "-20"},   {"JY", "C", "+", 2202, "20"},  {"DY", "C", "+", 2202, "0"},
        {"C", "C", "+", 2202, "500"},   {"DC", "C", "+", 2202, "500"}, {"F", "C", "+", 2202, "-520"},
        {"JF", "C", "-", 2202, "-520"}, {"FL", "C", "+", 2202, "-7"},  {"NC", "C", "+", 2202, "400"},
        {"ZZ", "C", "+", 2202, "-20"},  // an unknown code reads as Y
        {"Y", "P", "+", 2202, "11"},    {"Y", "D", "+", 2202, "0"},     // "D" set not built
        {"SY", "C", "+", 6001, "15"},   // credit side: credit − debit
        {"SL", "C", "+", 6001, "30"},   {"SL", "D", "+", 6001, "30"},  // SL of "D" as of "C"
        {"SY", "P", "+", 6001, "0"},    {"Y", "C", "+", 9999, "0"},    // no row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.source);
        const Result r = Evaluate({Leaf(1)}, {{QLatin1String(c.source), QStringLiteral("L")}},
                                  {{1, 1, 1, c.acct, QLatin1String(c.type), QLatin1String(c.sign)}}, {}, sets);
        EXPECT_EQ(r.values[1][0], D(c.expected));
        EXPECT_TRUE(r.computed[1]);
    }
    // SY then Y in one column: each term its own set.
    const Result both = Evaluate({Leaf(1)}, {{QStringLiteral("C"), QStringLiteral("L")}},
                                 {{1, 1, 1, 6001, QStringLiteral("SY"), QStringLiteral("+")},
                                  {1, 1, 2, 6001, QStringLiteral("Y"), QStringLiteral("+")}},
                                 {}, sets);
    EXPECT_EQ(both.values[1][0], D("18"));
}

TEST(StatementEval, ConstantsBySource)
{
    // Fixed, year, then periods 1 to 3 (given out of order).
    ValueSets sets;
    sets.constants = QList<ConstRow>{{1, 1, 2026, 3, D("3")}, {1, 1, 0, 0, D("100")}, {1, 1, 2026, 1, D("1")},
                                     {1, 1, 2026, 0, D("50")}, {1, 1, 2026, 2, D("2")}};
    sets.constantsPrior = QList<ConstRow>{{1, 1, 2025, 1, D("9")}};
    Item i = Leaf(1, 1, false);
    i.isConst = true;
    struct Case {
        const char* valueSource;
        const char* constSource;
        const char* expected;
    };
    const Case cases[] = {{"C", "F", "100"}, {"C", "L", "3"}, {"C", "S", "156"}, {"C", "A", "31.2"}, {"P", "L", "9"},
                          {"Q", "S", "9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.valueSource) + c.constSource);
        const Result r = Evaluate({i}, {{QLatin1String(c.valueSource), QLatin1String(c.constSource)}}, {}, {}, sets);
        EXPECT_EQ(r.values[1][0], D(c.expected));
    }
    // An average to 6 places, half away from zero.
    EXPECT_EQ(ConstantValue({D("1"), D("1"), D("0.000001")}, QStringLiteral("A")), D("0.666667"));
    EXPECT_EQ(ConstantValue({D("-1"), D("-1"), D("-0.000001")}, QStringLiteral("A")), D("-0.666667"));
    // Const and DummyTitle on one item: both parts.
    sets.value = Values();
    i.dummyTitle = true;
    const Result r = Evaluate({i}, {{QStringLiteral("C"), QStringLiteral("L")}},
                              {{1, 1, 1, 2202, QStringLiteral("Y"), QStringLiteral("+")}}, {}, sets);
    EXPECT_EQ(r.values[1][0], D("-17"));
}

TEST(StatementEval, SubtotalsWaitForLaterItemsAndCyclesKeepTheFirstPass)
{
    ValueSets sets;
    sets.value = Values();
    // 1 = 2 + 3 (3 is a subtotal placed below it), 3 = -4, 4 a leaf;
    // 5 and 6 add each other; 7 waits for 5; 8 a heading, 9 computed
    // without data.
    Item s1 = Leaf(1, 1, false), s3 = Leaf(3, 1, false), s5 = Leaf(5, 2, false), s6 = Leaf(6, 2, false),
         s7 = Leaf(7, 2, false);
    for (Item* s : {&s1, &s3, &s5, &s6, &s7})
        s->subtotal = s->subtotalCal = true;
    Item heading = Leaf(8, 1, false);
    Item empty = Leaf(9, 1, true);
    const QList<Item> items{s1, Leaf(2), s3, Leaf(4), s5, s6, s7, heading, empty};
    const QList<Column> cols{{QStringLiteral("C"), QStringLiteral("L")}, {QStringLiteral("C"), QStringLiteral("L")},
                             {QStringLiteral("C"), QStringLiteral("L")}};
    QList<AcctTerm> acct;
    for (int k = 1; k <= 3; ++k) {
        acct.append({2, k, 1, 2202, QStringLiteral("Y"), QStringLiteral("+")});   // -20
        acct.append({4, k, 1, 6001, QStringLiteral("Y"), QStringLiteral("+")});   // 3
        acct.append({5, k, 1, 6001, QStringLiteral("Y"), QStringLiteral("+")});   // first pass of 5: 3
    }
    s5.dummyTitle = true;
    QList<Item> withFive = items;
    withFive[4].dummyTitle = true;
    QList<SumTerm> sums;
    for (int k = 1; k <= 3; ++k) {
        sums.append({1, k, 1, 2, QStringLiteral("+"), false});
        sums.append({1, k, 2, 3, QStringLiteral("+"), true});
        sums.append({3, k, 1, 4, QStringLiteral("-"), false});
        sums.append({5, k, 1, 6, QStringLiteral("+"), true});
        sums.append({6, k, 1, 5, QStringLiteral("+"), true});
        sums.append({7, k, 1, 5, QStringLiteral("+"), true});
    }
    const Result r = Evaluate(withFive, cols, acct, sums, sets);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(r.values[3][k], D("-3"));
        EXPECT_EQ(r.values[1][k], D("-23"));   // -20 + (-3), complete
        EXPECT_EQ(r.values[5][k], D("3"));     // the cycle keeps its first pass
        EXPECT_EQ(r.values[6][k], D("0"));
        EXPECT_EQ(r.values[7][k], D("0"));
        EXPECT_EQ(r.values[9][k], D("0"));
    }
    EXPECT_EQ(r.unresolved, (QList<int>{5, 6, 7}));
    EXPECT_FALSE(r.computed[8]);   // a heading computes nothing
    EXPECT_TRUE(r.computed[9]);
}
