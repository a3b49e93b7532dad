// A row with some columns replaced holds what a row built from all the new
// values holds, byte for byte: texts and bytes before, between and after
// the replaced ones keep their places, empty texts stay non-null, nulls
// stay null, and replaced columns may turn null or empty either way.

#include "platform/data/RowStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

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

// A row of many texts (a voucher line's shape) with a few columns replaced,
// or built from a few values, holds what a row built whole holds: the texts
// kept between the given ones keep their bytes and their ends, whether the
// new row's bytes before them are longer, shorter or the same, and after a
// binary value of an odd size too. With no binary value of an odd size the
// variable part is the same byte for byte (SameVariableBytes).
TEST(PackedRow, ManyTextsReplacedOrGivenSparseReadAsARowBuiltWhole)
{
    // 60 columns (38 variable slots) and 150 (95: the slots given past the
    // 64th, runs of kept ends of every length).
    for (const int columns : {60, 150}) {
    SCOPED_TRACE(columns);
    QList<FieldDesc> fields;
    const auto typeOf = [](int c) {
        return c == 21 || c == 40 ? FieldType::VarBytes : c % 3 == 2 ? FieldType::Integer : FieldType::WideString;
    };
    for (int c = 0; c < columns; ++c) {
        FieldDesc d;
        d.name = QStringLiteral("F%1").arg(c);
        d.type = typeOf(c);
        fields.append(d);
    }
    const RowLayout layout(fields);
    // Texts of one to six characters; every seventh column null, every
    // eleventh an empty text; the binary columns even-sized.
    std::vector<Variant> start;
    for (int c = 0; c < columns; ++c) {
        if (c % 7 == 0)
            start.push_back(Variant::Null());
        else if (typeOf(c) == FieldType::Integer)
            start.push_back(Variant(c));
        else if (typeOf(c) == FieldType::VarBytes)
            start.push_back(Variant(QByteArray("ab")));
        else if (c % 11 == 0)
            start.push_back(Variant(QString()));
        else
            start.push_back(Variant(QStringLiteral("文本").repeated(1 + c % 3).left(1 + c % 6)));
    }
    const PackedRow row = PackedRow::Build(layout, start.data());
    const Variant longer(QStringLiteral("一段长得多的说明文字"));
    const Variant shorter(QStringLiteral("短"));
    struct Change {
        const char* what;
        std::vector<int> cols;
        std::vector<Variant> values;
        bool oddBytes = false;
    };
    const std::vector<Change> changes{
        {"an early text longer", {1}, {longer}},
        {"a middle text shorter", {30}, {shorter}},
        {"the last text null", {58}, {Variant::Null()}},
        {"a null text given one", {28}, {longer}},
        {"an empty text null", {33}, {Variant::Null()}},
        {"texts spread out, longer and shorter", {4, 10, 27, 57}, {longer, shorter, Variant(QString()), longer}},
        {"given out of order, the last value wins", {45, 3, 45, 8}, {longer, shorter, shorter, Variant(7)}},
        {"an odd binary value before kept texts", {21, 24}, {Variant(QByteArray("xyz")), shorter}, true},
        {"both binary values odd", {40, 21}, {Variant(QByteArray("q")), Variant(QByteArray("qqqqq"))}, true},
        {"every text null", {}, {}},
    };
    std::vector<Change> cases = changes;
    if (columns > 140) {
        // Texts on both sides of the 64th variable slot, out of order, one
        // of them given twice; a fixed value among them.
        cases.insert(cases.end() - 1,
                     {{"texts past the 64th slot, out of order", {130, 4, 97, 130, 101, 142},
                       {shorter, longer, Variant::Null(), longer, Variant(3), Variant(QString())}},
                      {"the first and the last text only", {148, 1}, {longer, shorter}}});
    }
    for (int c = 0; c < columns; ++c) {
        if (typeOf(c) != FieldType::Integer) {
            cases.back().cols.push_back(c);
            cases.back().values.push_back(Variant::Null());
        }
    }
    for (const Change& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Variant> whole = start;
        std::vector<Variant> sparseWhole(std::size_t(columns), Variant::Null());
        for (std::size_t i = 0; i < c.cols.size(); ++i) {
            whole[std::size_t(c.cols[i])] = c.values[i];
            sparseWhole[std::size_t(c.cols[i])] = c.values[i];
        }
        const PackedRow expected = PackedRow::Build(layout, whole.data());
        const PackedRow sparseExpected = PackedRow::Build(layout, sparseWhole.data());
        const int n = int(c.cols.size());
        const PackedRow replaced = row.WithValues(layout, c.cols.data(), c.values.data(), n);
        const PackedRow sparse = PackedRow::BuildSparse(layout, c.cols.data(), c.values.data(), n);
        for (const auto& [got, want, values] :
             {std::tuple{&replaced, &expected, &whole}, std::tuple{&sparse, &sparseExpected, &sparseWhole}}) {
            for (int col = 0; col < columns; ++col) {
                SCOPED_TRACE(col);
                EXPECT_EQ(got->IsNull(col), want->IsNull(col));
                EXPECT_TRUE(got->SameColumn(layout, col, *want));
                if (!(*values)[std::size_t(col)].IsEmpty()) {
                    EXPECT_EQ(got->Get(layout, col), (*values)[std::size_t(col)]);
                }
            }
            if (!c.oddBytes) {
                EXPECT_TRUE(got->SameVariableBytes(layout, *want));
            }
        }
        // The columns the replacement changed are those SameColumn finds
        // changed, whichever 64-byte block of fixed values holds them.
        std::vector<int> want;
        for (int col = 0; col < columns; ++col)
            if (!row.SameColumn(layout, col, replaced))
                want.push_back(col);
        std::vector<int> changed;
        row.ChangedColumns(layout, replaced, changed);
        EXPECT_EQ(changed, want);
    }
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

// The columns ChangedColumns names are exactly those SameColumn finds
// different, whichever parts of the two rows (null bits, fixed values,
// variable bytes) differ: a fixed column gone null beside one that kept its
// bytes, a null fixed column whose old bytes differ, texts of the same bytes
// in other places, an empty text against none.
TEST(PackedRow, ChangedColumnsAreThoseSameColumnFindsDifferent)
{
    const RowLayout layout(Fields());
    const std::vector<Variant> start{Variant(7),       Variant(QStringLiteral("A")), Variant(1.5),
                                     Variant::Null(),  Variant(QByteArray("xyz")),  Variant(QString()),
                                     Variant(true),    Variant(QStringLiteral("尾部文字"))};
    const PackedRow base = PackedRow::Build(layout, start.data());
    struct Edit {
        const char* what;
        std::vector<int> cols;
        std::vector<Variant> values;
    };
    const std::vector<Edit> edits{
        {"nothing", {}, {}},
        {"an id", {0}, {Variant(8)}},
        {"an id and a flag", {0, 6}, {Variant(8), Variant(false)}},
        {"an amount to null", {2}, {Variant::Null()}},
        {"an amount to itself", {2}, {Variant(1.5)}},
        {"a null text to a text", {3}, {Variant(QStringLiteral("名"))}},
        {"an empty text to none", {5}, {Variant::Null()}},
        {"texts swapped, same bytes elsewhere", {1, 7}, {Variant(QStringLiteral("尾部文字")), Variant(QStringLiteral("A"))}},
        {"bytes changed", {4}, {Variant(QByteArray("xyZ"))}},
        // Every column left at its place: the bytes that differ name them.
        {"a last text of the same length", {7}, {Variant(QStringLiteral("尾部文学"))}},
        {"texts and bytes of the same lengths", {1, 4, 7}, {Variant(QStringLiteral("B")), Variant(QByteArray("xYz")), Variant(QStringLiteral("首部文字"))}},
        {"every part", {0, 3, 4}, {Variant::Null(), Variant(QString()), Variant::Null()}},
    };
    for (const Edit& a : edits) {
        const PackedRow left = base.WithValues(layout, a.cols.data(), a.values.data(), int(a.cols.size()));
        for (const Edit& b : edits) {
            SCOPED_TRACE(std::string(a.what) + " / " + b.what);
            // A null amount whose old bytes were left differ from the other's
            // null amount: the fixed bytes then differ with no column changed.
            const PackedRow right = base.WithValues(layout, b.cols.data(), b.values.data(), int(b.cols.size()));
            std::vector<int> want;
            for (int c = 0; c < layout.Count(); ++c)
                if (!left.SameColumn(layout, c, right))
                    want.push_back(c);
            std::vector<int> got;
            left.ChangedColumns(layout, right, got);
            EXPECT_EQ(got, want);
        }
    }
    // A wide row (three bytes of null bits, every fixed width): each column
    // set alone, to another value and to null, against the row it came from.
    QList<FieldDesc> wide;
    const FieldType types[] = {FieldType::Integer, FieldType::SmallInt, FieldType::Currency, FieldType::DateTime,
                               FieldType::WideString, FieldType::Boolean, FieldType::Float, FieldType::LargeInt};
    for (int i = 0; i < 20; ++i) {
        FieldDesc d;
        d.name = QStringLiteral("F%1").arg(i);
        d.type = types[i % 8];
        wide.append(d);
    }
    const RowLayout wideLayout(wide);
    const auto valueOf = [&](int col, int seed) -> Variant {
        switch (wide[col].type) {
        case FieldType::Integer: return Variant(seed * 1000 + col);
        case FieldType::SmallInt: return Variant(seed + col);
        case FieldType::Currency: return Variant(Currency::FromDouble(seed * 1.25 + col));
        case FieldType::DateTime: return Variant(DateTime::FromDate(QDate(2026, 1 + seed % 12, 1 + col)));
        case FieldType::WideString: return Variant(QStringLiteral("文%1-%2").arg(seed).arg(col));
        case FieldType::Boolean: return Variant(seed % 2 == 1);
        case FieldType::Float: return Variant(seed * 0.5 + col);
        default: return Variant(static_cast<long long>(seed) << 40 | col);
        }
    };
    std::vector<Variant> wideValues;
    for (int c = 0; c < 20; ++c)
        wideValues.push_back(c % 7 == 3 ? Variant::Null() : valueOf(c, 1));
    const PackedRow wideBase = PackedRow::Build(wideLayout, wideValues.data());
    for (int c = 0; c < 20; ++c) {
        for (const Variant& to : {valueOf(c, 2), Variant::Null(), valueOf(c, 1)}) {
            SCOPED_TRACE(c);
            const PackedRow edited = wideBase.WithValue(wideLayout, c, to);
            const int cols[] = {c, (c + 5) % 20};
            const Variant twice[] = {to, valueOf((c + 5) % 20, 3)};
            for (const PackedRow& right : {edited, wideBase.WithValues(wideLayout, cols, twice, 2)}) {
                std::vector<int> want;
                for (int k = 0; k < 20; ++k)
                    if (!wideBase.SameColumn(wideLayout, k, right))
                        want.push_back(k);
                std::vector<int> got;
                wideBase.ChangedColumns(wideLayout, right, got);
                EXPECT_EQ(got, want);
            }
        }
    }
    // Two rows of nulls whose fixed bytes differ: no column changed.
    std::vector<Variant> some(start);
    some[0] = Variant(99);
    const PackedRow nulled = PackedRow::Build(layout, some.data()).WithValue(layout, 0, Variant::Null());
    const PackedRow nulledToo = base.WithValue(layout, 0, Variant::Null());
    std::vector<int> got;
    nulled.ChangedColumns(layout, nulledToo, got);
    EXPECT_TRUE(got.empty());
}
