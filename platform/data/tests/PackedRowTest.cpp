// A row with some columns replaced holds what a row built from all the new
// values holds, byte for byte: texts and bytes before, between and after
// the replaced ones keep their places, empty texts stay non-null, nulls
// stay null, and replaced columns may turn null or empty either way.

#include "platform/data/RowStore.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform;
using platform::detail::PackedRow;
using platform::detail::RowLayout;

namespace {

QList<FieldDesc> Fields()
{
    QList<FieldDesc> f;
    const auto add = [&](const char* name, FieldType type) {
        FieldDesc d;
        d.name = QLatin1String(name);
        d.type = type;
        f.append(d);
    };
    add("ID", FieldType::Integer);
    add("Code", FieldType::WideString);
    add("Amount", FieldType::Float);
    add("Name", FieldType::WideString);
    add("Blob", FieldType::VarBytes);
    add("Memo", FieldType::WideString);
    add("Flag", FieldType::Boolean);
    add("Tail", FieldType::WideString);
    return f;
}

std::vector<Variant> Values(const RowLayout& layout, const PackedRow& row)
{
    std::vector<Variant> v;
    for (int c = 0; c < layout.Count(); ++c)
        v.push_back(row.Get(layout, c));
    return v;
}

} // namespace

TEST(PackedRow, ReplacedColumnsReadAsARowBuiltWhole)
{
    const RowLayout layout(Fields());
    const std::vector<Variant> start{Variant(7),       Variant(QStringLiteral("A")), Variant(1.5),
                                     Variant::Null(),  Variant(QByteArray("xyz")),  Variant(QString()),
                                     Variant(true),    Variant(QStringLiteral("尾部文字"))};
    const PackedRow row = PackedRow::Build(layout, start.data());
    struct Change {
        std::vector<int> cols;
        std::vector<Variant> values;
    };
    const std::vector<Change> changes{
        {{1}, {Variant(QStringLiteral("长一些的代码"))}},                        // a text grows
        {{7}, {Variant::Null()}},                                               // the last text turns null
        {{3}, {Variant(QStringLiteral("B"))}},                                  // a null text gets a value
        {{5}, {Variant::Null()}},                                               // an empty text turns null
        {{1, 3}, {Variant(QString()), Variant(QStringLiteral("odd"))}},         // empty and odd lengths
        {{4, 2}, {Variant(QByteArray("q")), Variant::Null()}},                  // bytes with a fixed column
        {{0, 1, 3, 4, 5, 7}, {Variant(9), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(),
                              Variant::Null()}},                                // every variable column null
        {{6, 7, 7}, {Variant(false), Variant(QStringLiteral("x")), Variant(QStringLiteral("last"))}},   // last wins
    };
    for (size_t k = 0; k < changes.size(); ++k) {
        const Change& c = changes[k];
        std::vector<Variant> whole = start;
        for (size_t i = 0; i < c.cols.size(); ++i)
            whole[size_t(c.cols[i])] = c.values[i];
        const PackedRow expected = PackedRow::Build(layout, whole.data());
        const PackedRow got = row.WithValues(layout, c.cols.data(), c.values.data(), int(c.cols.size()));
        const std::vector<Variant> read = Values(layout, got);
        for (int col = 0; col < layout.Count(); ++col) {
            EXPECT_EQ(got.IsNull(col), expected.IsNull(col)) << "change " << k << " column " << col;
            EXPECT_TRUE(read[size_t(col)] == whole[size_t(col)] || (whole[size_t(col)].IsEmpty() && got.IsNull(col)))
                << "change " << k << " column " << col;
            EXPECT_TRUE(got.SameColumn(layout, col, expected)) << "change " << k << " column " << col;
        }
        // The unchanged row is left as it was.
        EXPECT_TRUE(Values(layout, row) == Values(layout, PackedRow::Build(layout, start.data())));
    }
}

// A value rounded to a scale is what its 15-digit text rounded gives, also
// for values of 9e12 units and more (a running balance of millions at scale
// 6), exact decimals or not, of both signs.
TEST(PackedRow, RoundToScaleGivesWhatTheDecimalTextGives)
{
    const struct {
        double value;
        int decimals;
    } cases[] = {
        {12345678.25, 6},       {9000000.123456, 6},   {123456789.000001, 6}, {987654321.123457, 6},
        {12345678.2500004, 6},  {0.1 + 0.2, 15},       {99999999.9999995, 6}, {1234567890123.45, 2},
        {123456.7890123456, 8}, {4503599627370495.5, 0}, {9e12 / 1e6 + 0.0000005, 6},
    };
    for (const auto& c : cases) {
        for (const double v : {c.value, -c.value}) {
            bool negative = false;
            const double text = detail::RoundDecimalText(v, c.decimals, &negative).toDouble();
            EXPECT_EQ(detail::RoundToScale(v, c.decimals), negative ? -text : text) << v << " at " << c.decimals;
        }
    }
}
