// The item's conversion rows without a form: reduction, carry-over to a
// changed base unit (inside and outside the rows, checked against ratios
// computed apart), the post checks and the range refusals.

#include "modules/itemcatalog/ItemUnitRules.h"

#include <gtest/gtest.h>

#include <QHash>

using namespace ItemUnitRules;

namespace {

UnitRow Row(const char* code, const char* unitCase, std::int64_t mole, std::int64_t denom, const char* base,
            const char* baCase = "Q")
{
    UnitRow r;
    r.umCode = QLatin1String(code);
    r.umName = QLatin1String(code);
    r.umCase = QLatin1String(unitCase);
    r.mole = mole;
    r.denom = denom;
    r.baseUM = QLatin1String(base);
    r.baCase = QLatin1String(baCase);
    return r;
}

// Standard rows of the length dimension L against the metre.
StandardRatio Length()
{
    return [](const QString& unit) -> std::optional<std::pair<std::int64_t, std::int64_t>> {
        static const QHash<QString, std::pair<std::int64_t, std::int64_t>> rows{
            {QStringLiteral("M"), {1, 1}}, {QStringLiteral("CM"), {100, 1}}, {QStringLiteral("KM"), {1, 1000}}};
        const auto it = rows.find(unit);
        if (it == rows.end())
            return std::nullopt;
        return *it;
    };
}

// The ratio of `unit` against `base` as a fraction of base units per unit.
double Per(const QList<UnitRow>& rows, const QString& unit)
{
    for (const UnitRow& r : rows)
        if (r.umCode == unit)
            return double(r.denom) / double(r.mole);
    return -1;
}

} // namespace

TEST(ItemUnitRules, ReducesOnlyByDivisorsAndTens)
{
    struct Case {
        std::int64_t p, q, wantP, wantQ;
    };
    for (const Case c : {Case{120, 1000, 12, 100}, Case{12, 4, 3, 1}, Case{4, 12, 1, 3}, Case{6, 4, 6, 4},
                         Case{1000, 10, 100, 1}, Case{30, 20, 3, 2}}) {
        const auto [p, q] = Reduced(c.p, c.q);
        EXPECT_EQ(p, c.wantP) << c.p << ":" << c.q;
        EXPECT_EQ(q, c.wantQ) << c.p << ":" << c.q;
    }
    EXPECT_EQ(Reduced(30, 20, false), std::make_pair(std::int64_t(30), std::int64_t(20)));
}

TEST(ItemUnitRules, RowChecksInTheirOrder)
{
    EXPECT_EQ(RowError(0, QString(), 0), QStringLiteral("输入的换算率分子无效!"));
    EXPECT_EQ(RowError(1, QStringLiteral("  "), 0), QStringLiteral("请输入换算单位!"));
    EXPECT_EQ(RowError(1, QStringLiteral("BX"), 0), QStringLiteral("输入的换算率分母无效!"));
    EXPECT_EQ(RowError(-3, QStringLiteral("BX"), 1), QStringLiteral("输入的换算率分子无效!"));
    EXPECT_TRUE(RowError(1, QStringLiteral("BX"), 12).isEmpty());
}

TEST(ItemUnitRules, FirstBaseUnitMakesItsOwnRowAndARenameKeepsTheOnlyRow)
{
    QList<UnitRow> rows;
    ASSERT_TRUE(Rebase(rows, {QStringLiteral("PC"), QStringLiteral("个"), QStringLiteral("Q")}, {}).isEmpty());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].altID, -10000);
    EXPECT_EQ(rows[0].fixTag, QStringLiteral("Y"));
    EXPECT_EQ(rows[0].mole, 1);
    EXPECT_EQ(rows[0].denom, 1);
    EXPECT_EQ(rows[0].baseUM, QStringLiteral("PC"));
    ASSERT_TRUE(Rebase(rows, {QStringLiteral("BX"), QStringLiteral("箱"), QStringLiteral("Q")}, {}).isEmpty());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].umCode, QStringLiteral("BX"));
    EXPECT_EQ(rows[0].baseUM, QStringLiteral("BX"));
    EXPECT_TRUE(ReadsAgainst(rows, QStringLiteral("BX")));
    // An empty base unit leaves the rows alone.
    EXPECT_TRUE(Rebase(rows, {}, {}).isEmpty());
    EXPECT_EQ(rows.size(), 1);
}

TEST(ItemUnitRules, PieceBoxCartonCarriedOverToTheBox)
{
    QList<UnitRow> rows{Row("PC", "Q", 1, 1, "PC"), Row("BX", "Q", 1, 12, "PC"), Row("CT", "Q", 1, 240, "PC")};
    ASSERT_TRUE(Rebase(rows, {QStringLiteral("BX"), QStringLiteral("箱"), QStringLiteral("Q")}, {}).isEmpty());
    const std::pair<std::int64_t, std::int64_t> want[] = {{12, 1}, {1, 1}, {1, 20}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::make_pair(rows[i].mole, rows[i].denom), want[i]) << rows[i].umCode.toStdString();
        EXPECT_EQ(rows[i].baseUM, QStringLiteral("BX"));
    }
    EXPECT_TRUE(ReadsAgainst(rows, QStringLiteral("BX")));
    // A second call changes nothing.
    const QList<UnitRow> kept = rows;
    ASSERT_TRUE(Rebase(rows, {QStringLiteral("BX"), QStringLiteral("箱"), QStringLiteral("Q")}, {}).isEmpty());
    EXPECT_EQ(rows[2].denom, kept[2].denom);
}

TEST(ItemUnitRules, BaseChangedToAUnitOutsideTheRows)
{
    // Base: box (Q). 1 m = 2 boxes, 3 pieces = 1 box. The new base: cm,
    // which no row holds; the m row becomes the cm row.
    QList<UnitRow> rows{Row("BX", "Q", 1, 1, "BX"), Row("M", "L", 1, 2, "BX"), Row("PC", "Q", 3, 1, "BX")};
    const BaseUnit cm{QStringLiteral("CM"), QStringLiteral("厘米"), QStringLiteral("L")};
    // One step: the row is rewritten against the old base (50 cm = 1 box).
    QList<UnitRow> step = rows;
    ASSERT_TRUE(Rebase(step, cm, Length()).isEmpty());
    EXPECT_EQ(step[1].umCode, QStringLiteral("CM"));
    EXPECT_EQ(std::make_pair(step[1].mole, step[1].denom), std::make_pair(std::int64_t(50), std::int64_t(1)));
    EXPECT_EQ(step[1].baseUM, QStringLiteral("BX"));
    // Fully: every row against the cm, as computed apart: 1 box = 50 cm,
    // 1 piece = 50/3 cm.
    ASSERT_TRUE(RebaseFully(rows, cm, Length()).isEmpty());
    EXPECT_TRUE(ReadsAgainst(rows, QStringLiteral("CM")));
    EXPECT_DOUBLE_EQ(Per(rows, QStringLiteral("BX")), 50.0);
    EXPECT_DOUBLE_EQ(Per(rows, QStringLiteral("CM")), 1.0);
    EXPECT_DOUBLE_EQ(Per(rows, QStringLiteral("PC")), 50.0 / 3.0);
    for (const UnitRow& r : rows)
        EXPECT_TRUE(Fits(r.mole, r.denom));

    // To the km: 1 m = 2 boxes, so 1 km = 2000 boxes; 1 box = 1/2000 km.
    QList<UnitRow> km{Row("BX", "Q", 1, 1, "BX"), Row("M", "L", 1, 2, "BX")};
    ASSERT_TRUE(RebaseFully(km, {QStringLiteral("KM"), QStringLiteral("千米"), QStringLiteral("L")}, Length()).isEmpty());
    EXPECT_DOUBLE_EQ(Per(km, QStringLiteral("BX")), 1.0 / 2000.0);
    EXPECT_DOUBLE_EQ(Per(km, QStringLiteral("KM")), 1.0);
}

TEST(ItemUnitRules, RefusalsLeaveTheRowsAsTheyWere)
{
    const BaseUnit box{QStringLiteral("BX"), QStringLiteral("箱"), QStringLiteral("Q")};
    // 2 boxes = 2^31 - 1 pieces: the carton (3 = 1 piece) would need more.
    QList<UnitRow> big{Row("PC", "Q", 1, 1, "PC"), Row("BX", "Q", 2, 2147483647, "PC"), Row("CT", "Q", 3, 1, "PC")};
    const QList<UnitRow> before = big;
    EXPECT_EQ(Rebase(big, box, {}), OutOfRangeText);
    for (int i = 0; i < big.size(); ++i)
        EXPECT_EQ(std::make_pair(big[i].mole, big[i].denom), std::make_pair(before[i].mole, before[i].denom));
    EXPECT_EQ(big[0].baseUM, QStringLiteral("PC"));

    // Outside the rows: a standard ratio whose product leaves the columns.
    const StandardRatio huge = [](const QString& unit) -> std::optional<std::pair<std::int64_t, std::int64_t>> {
        if (unit == u"CM")
            return std::make_pair(std::int64_t(2147483647), std::int64_t(1));
        return std::make_pair(std::int64_t(1), std::int64_t(2147483646));
    };
    QList<UnitRow> rows{Row("BX", "Q", 1, 1, "BX"), Row("M", "L", 3, 2, "BX")};
    const QList<UnitRow> kept = rows;
    EXPECT_EQ(RebaseFully(rows, {QStringLiteral("CM"), QStringLiteral("厘米"), QStringLiteral("L")}, huge),
              OutOfRangeText);
    EXPECT_EQ(rows[1].umCode, kept[1].umCode);
    EXPECT_EQ(rows[1].mole, kept[1].mole);
    // No standard row for the unit: said, nothing changes.
    EXPECT_FALSE(Rebase(rows, {QStringLiteral("MM"), QStringLiteral("毫米"), QStringLiteral("L")}, Length()).isEmpty());
    EXPECT_EQ(rows[1].umCode, QStringLiteral("M"));
}
