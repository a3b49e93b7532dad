// The purchase rules that need no dataset: the journal memo of a supplier
// per type and option, the header discount, the default price of a line by
// PriceFor with its fallbacks, the maximum-price types and the price the
// limit compares.

#include "documents/purchase/PurRules.h"

#include <gtest/gtest.h>

namespace {

using PurRules::Decimal;

// The parse result is dereferenced unchecked, so the text passed must be a valid decimal literal.
Decimal D(const char* text)
{
    return *Decimal::FromString(QString::fromLatin1(text));
}

// Turns an absent value into "-", so one text comparison covers both outcomes: a missing price
// can't be mistaken for a price of 0, which would read "0".
QString Opt(const std::optional<Decimal>& value)
{
    return value ? value->ToString() : QStringLiteral("-");
}

TEST(PurRules, JournalMemoByOptionsAndType)
{
    struct Case {
        int objType;
        bool cashBill, forCode, forName;
        const char16_t* expected; // null: JrnlMemo unchanged
    };
    // With neither option set the memo still carries the name, just as with forName alone. The
    // cashBill flag changes the wording, as the two 3303 rows show: "采购 + 付款" with it, "采购"
    // without.
    const Case cases[] = {
        {3301, false, true, false, u"采购订单 - S01"},
        {3301, false, false, false, u"采购订单 - 华北钢材"},
        {3301, false, true, true, u"采购订单 - S01 - 华北钢材"},
        {3301, false, false, true, u"采购订单 - 华北钢材"},
        {3303, true, true, false, u"采购 + 付款 - S01"},
        {3303, false, true, false, u"采购 - S01"},
        {3307, true, true, false, u"贷项采购 + 退款 - S01"},
        {3305, false, true, false, u"询价 / 供应商报价 - S01"},
        {3312, false, true, false, u"以往未清收货 - S01"},
        {3306, false, true, false, nullptr},
    };
    for (const Case& c : cases) {
        // The supplier part is built first from the two options; JournalMemo then puts the type's
        // prefix before it.
        const QString text = PurRules::MemoText(QStringLiteral("S01"), QStringLiteral("华北钢材"), c.forCode, c.forName);
        const std::optional<QString> memo = PurRules::JournalMemo(c.objType, c.cashBill, text);
        SCOPED_TRACE(c.objType);
        // A null expectation demands no memo at all, not an empty one. In the other branch
        // value_or turns a missing memo into an empty string, which fails as a plain mismatch
        // because every expected text there is non-empty.
        if (!c.expected)
            EXPECT_FALSE(memo.has_value());
        else
            EXPECT_EQ(memo.value_or(QString()), QString::fromUtf16(c.expected));
    }
    EXPECT_TRUE(PurRules::DueDateFromCredit(3303));
    EXPECT_TRUE(PurRules::DueDateFromCredit(3307));
    EXPECT_FALSE(PurRules::DueDateFromCredit(3301));
}

TEST(PurRules, DiscountOfZeroOrHundredIsNone)
{
    // Both ends count as no discount and give an absent value, not 0 or 100; a value between them
    // comes back unchanged.
    EXPECT_EQ(Opt(PurRules::HeaderDiscount(D("0"))), QStringLiteral("-"));
    EXPECT_EQ(Opt(PurRules::HeaderDiscount(D("100"))), QStringLiteral("-"));
    EXPECT_EQ(Opt(PurRules::HeaderDiscount(D("95.5"))), QStringLiteral("95.5"));
}

TEST(PurRules, DefaultPriceByPriceForWithFallbacks)
{
    struct Case {
        const char* priceFor;
        PurRules::PriceSources sources;
        const char* rate;
        const char* fix;
        const char* fee;
    };
    // The members are filled by position and all the prices differ, so the result alone tells
    // which source supplied it: 12 can only be the last purchase price.
    const PurRules::PriceSources all{true, D("10"), D("2"), D("11"), D("9"), D("12")};
    const PurRules::PriceSources noSource{false, {}, {}, D("11"), D("9"), D("12")};
    const PurRules::PriceSources lastOnly{false, {}, {}, {}, {}, D("12")};
    // The source row exists here but its price and fee are 0. Both count as missing: the price
    // falls back to 12 and the fee stays absent.
    const PurRules::PriceSources zeroSource{true, D("0"), D("0"), {}, {}, D("12")};
    const Case cases[] = {
        {"1", all, "1", "-", "-"},
        {"2", all, "1", "12", "-"},
        {"3", all, "1", "11", "-"},
        {"4", all, "1", "9", "-"},
        {"5", all, "1", "10", "2"},
        // No source row: the last purchase price.
        {"5", noSource, "1", "12", "-"},
        {"5", zeroSource, "1", "12", "-"},
        {"3", lastOnly, "1", "12", "-"},
        {"4", lastOnly, "1", "12", "-"},
        {"1", lastOnly, "1", "-", "-"},
        // Divided by the line's rate, rounded to the price decimals (3).
        {"5", all, "3", "3.333", "0.667"},
        // A rate of 0 counts as 1.
        {"2", all, "0", "12", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.priceFor) + " " + c.fix);
        const PurRules::DefaultPrices p = PurRules::DefaultPrice(QLatin1String(c.priceFor), c.sources, D(c.rate), 3);
        EXPECT_EQ(Opt(p.fixPrice), QLatin1String(c.fix));
        EXPECT_EQ(Opt(p.feePrice), QLatin1String(c.fee));
    }
}

TEST(PurRules, PriceLimitTypesAndComparedPrice)
{
    EXPECT_STREQ(PurRules::PriceLimitOption(3301), "OrderTag");
    EXPECT_STREQ(PurRules::PriceLimitOption(3302), "ReceiptTag");
    EXPECT_STREQ(PurRules::PriceLimitOption(3303), "InvoiceTag");
    // A type without a limit option yields a null pointer, so this compares the pointer, while the
    // lines above compare the characters.
    EXPECT_EQ(PurRules::PriceLimitOption(3304), nullptr);
    // 10 USD at 7.1 on a document at 7.1: 10; on a local document: 71.
    EXPECT_EQ(PurRules::PriceForLimit(D("10"), D("7.1"), D("7.1"), 2), D("10"));
    EXPECT_EQ(PurRules::PriceForLimit(D("10"), D("7.1"), D("1"), 2), D("71"));
    // 1 × 1 / 3 = 0.333…, rounded to the 2 decimals passed, gives 0.33.
    EXPECT_EQ(PurRules::PriceForLimit(D("1"), D("1"), D("3"), 2), D("0.33"));
    for (int type : {3302, 3303, 3304, 3307, 3312})
        EXPECT_TRUE(PurRules::NeedsWarehouse(type)) << type;
    EXPECT_FALSE(PurRules::NeedsWarehouse(3301));
    // This rule is separate from NeedsWarehouse: 3301 fails that one but passes here, and 3303
    // does the reverse.
    for (int type : {3301, 3302, 3304, 3312})
        EXPECT_TRUE(PurRules::WarehouseOfPlant(type)) << type;
    EXPECT_FALSE(PurRules::WarehouseOfPlant(3303));
}

} // namespace
