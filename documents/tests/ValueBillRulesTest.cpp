// The value bills' line rules: the cost allocation's amounts (a typed
// amount kept, FactCost = DocCost + ItTotal, also on a line without
// quantity), the checks of both bills in their order, the form
// conversion's rate sum in exact decimals and its line kinds and
// directions.

#include "documents/stock/ValueBillRules.h"

#include <gtest/gtest.h>

using platform::Decimal;
using namespace ValueBillRules;

namespace {

Decimal D(const char* text) { return *Decimal::FromString(QString::fromLatin1(text)); }

// Typed amounts and prices on lines of stock 3 at book price 10 (DocCost
// 30) and on a line without quantity (DocCost 30 typed).
TEST(ValueBillRules, CostAllocationAmounts)
{
    const struct {
        const char* qty;
        const char* docPrice;
        const char* docCost;
        bool amountTyped;
        const char* typed;
        const char* price, *itTotal, *factCost;
    } cases[] = {
        // 100 over 3 units: Price 33.33, the amount kept, FactCost 30 + 100.
        {"3", "10", "", true, "100", "33.33", "100", "130"},
        // An amount on Qty 0: kept, Price unchanged (0), FactCost = DocCost + the amount.
        {"0", "0", "30", true, "50", "0", "50", "80"},
        // A price per unit: the amount follows, the book cost from DocPrice x Qty.
        {"3", "10", "", false, "2.5", "2.5", "7.5", "37.5"},
        // A typed book cost stays while DocPrice is 0.
        {"3", "0", "31", false, "1", "1", "3", "34"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.qty) + " " + k.typed);
        CostLine line;
        line.qty = D(k.qty);
        line.docPrice = D(k.docPrice);
        if (*k.docCost)
            line.docCost = D(k.docCost);
        if (k.amountTyped) {
            CostAmountEntered(line, D(k.typed), Digits{});
        } else {
            line.price = D(k.typed);
            CalcCostLine(line, Digits{});
        }
        EXPECT_EQ(line.price, D(k.price));
        EXPECT_EQ(line.itTotal, D(k.itTotal));
        EXPECT_EQ(line.factCost, D(k.factCost));
    }
}

// The checks stop at the first failure, in their order.
TEST(ValueBillRules, CostAllocationChecksInOrder)
{
    const CostCheckLine good{QStringLiteral("螺钉"), QStringLiteral("W1"), D("5"), 7};
    const struct {
        CostCheckLine line;
        const char* message;
    } cases[] = {
        {{QString(), QString(), Decimal(), 0}, "需要输入存货描述。"},
        {{QStringLiteral("螺钉"), QString(), Decimal(), 0}, "需要输入存货的调价仓库。"},
        {{QStringLiteral("螺钉"), QStringLiteral("W1"), Decimal(), 0}, "需要输入存货的调价金额。"},
        {{QStringLiteral("螺钉"), QStringLiteral("W1"), D("5"), 0}, "需要输入存货的调价科目。"},
        {good, ""},
    };
    for (const auto& k : cases)
        EXPECT_EQ(CheckCostLines({good, k.line}, QStringLiteral("存货")), QString::fromUtf8(k.message));
    EXPECT_EQ(CheckCostLines({}, QStringLiteral("存货")), QStringLiteral("没有输入凭证行数据！"));
}

// The rate sum at six decimals, exactly.
TEST(ValueBillRules, FormConversionRates)
{
    const struct {
        std::vector<const char*> rates;
        bool passes;
    } cases[] = {
        {{"50", "50"}, true},
        {{"33.333333", "33.333333", "33.333333"}, false},
        {{"12.345678", "87.654322"}, true},
        {{"100"}, true},
        {{"99.999999"}, false},
    };
    for (const auto& k : cases) {
        std::vector<Decimal> rates;
        for (const char* r : k.rates)
            rates.push_back(D(r));
        EXPECT_EQ(RatesMakeHundred(rates), k.passes) << k.rates.front();
    }
}

TEST(ValueBillRules, FormConversionChecksKindsAndDirections)
{
    const auto line = [](const char* kind, const char* rate) {
        return ConversionLine{QStringLiteral("件"), QString::fromLatin1(kind), D("1"), QStringLiteral("个"),
                              QStringLiteral("W1"), D(rate)};
    };
    const QString word = QStringLiteral("存货");
    EXPECT_EQ(CheckConversionLines({line("D", "100"), line("D", "100")}, word), QStringLiteral("需要输入产品行。"));
    EXPECT_EQ(CheckConversionLines({}, word), QStringLiteral("需要输入产品行。"));
    EXPECT_EQ(CheckConversionLines({line("C", "100")}, word), QStringLiteral("需要输入产品所使用的原材料行。"));
    EXPECT_EQ(CheckConversionLines({line("C", "50"), line("C", "40"), line("D", "100")}, word),
              QStringLiteral("输入产品总成本分摊率必须等于100。"));
    EXPECT_EQ(CheckConversionLines({line("C", "50"), line("C", "50"), line("D", "100")}, word), QString());
    ConversionLine noQty = line("C", "100");
    noQty.qty = Decimal();
    EXPECT_EQ(CheckConversionLines({noQty}, word), QStringLiteral("需要输入存货数量。"));
    ConversionLine noKind = line("", "100");
    EXPECT_EQ(CheckConversionLines({noKind}, word), QStringLiteral("需要输入存货类型。"));

    EXPECT_EQ(NewLineKind(1), QStringLiteral("C"));
    EXPECT_EQ(NewLineKind(2), QStringLiteral("D"));
    EXPECT_EQ(LineBearing(QStringLiteral("01"), QStringLiteral("C")), QStringLiteral("A"));
    EXPECT_EQ(LineBearing(QStringLiteral("01"), QStringLiteral("D")), QStringLiteral("D"));
    EXPECT_EQ(LineBearing(QStringLiteral("02"), QStringLiteral("C")), QStringLiteral("D"));
    EXPECT_EQ(LineBearing(QStringLiteral("02"), QStringLiteral("D")), QStringLiteral("A"));
}

} // namespace
