// A packet row keeps Null and Unassigned values as marks and only the other
// values as Variants. These tests hold a row against a plain list of the
// same values through every way a row is built and changed, across the
// 64-field blocks of its marks, and through the binary encoding.

#include "platform/data/DataPacket.h"

#include <gtest/gtest.h>

#include <random>

using namespace platform;

namespace {

// What a row must read as: Value, IsUnassigned, IsNull, IsEmpty, Each,
// ForEachAssigned and AssignedBits all agree with the list.
void ExpectReadsAs(const PacketRow& row, const QList<Variant>& model, const std::string& where)
{
    SCOPED_TRACE(where);
    ASSERT_EQ(row.Size(), model.size());
    int assigned = 0;
    for (int i = 0; i < model.size(); ++i) {
        ASSERT_TRUE(packet::SameValue(row.Value(i), model[i])) << "field " << i;
        EXPECT_EQ(row.IsUnassigned(i), model[i].IsUnassigned()) << "field " << i;
        EXPECT_EQ(row.IsNull(i), model[i].IsNull()) << "field " << i;
        EXPECT_EQ(row.IsEmpty(i), model[i].IsEmpty()) << "field " << i;
        EXPECT_EQ(bool(row.AssignedBits(i / 64) >> (i % 64) & 1), !model[i].IsUnassigned()) << "field " << i;
        assigned += model[i].IsUnassigned() ? 0 : 1;
    }
    EXPECT_TRUE(row.Value(int(model.size())).IsUnassigned());
    EXPECT_TRUE(row.Value(-1).IsUnassigned());
    EXPECT_EQ(row.AssignedBits(int(model.size() + 63) / 64), 0u);
    EXPECT_EQ(row.AssignedCount(), assigned);
    int i = 0;
    for (const Variant& v : row.Each())
        EXPECT_TRUE(packet::SameValue(v, model[i++])) << "Each, field " << i - 1;
    EXPECT_EQ(i, model.size());
    int last = -1;
    row.ForEachAssigned([&](int at, const Variant& v) {
        EXPECT_GT(at, last);
        last = at;
        EXPECT_FALSE(model[at].IsUnassigned()) << "ForEachAssigned, field " << at;
        EXPECT_TRUE(packet::SameValue(v, model[at])) << "ForEachAssigned, field " << at;
        --assigned;
    });
    EXPECT_EQ(assigned, 0);
    const QList<Variant> copy = row.Values();
    ASSERT_EQ(copy.size(), model.size());
    for (int k = 0; k < model.size(); ++k)
        ASSERT_TRUE(packet::SameValue(copy[k], model[k])) << "Values, field " << k;
}

Variant Pick(std::mt19937& rng)
{
    switch (rng() % 6) {
    case 0:
    case 1: return Variant();
    case 2: return Variant::Null();
    case 3: return Variant(int(rng() % 1000));
    case 4: return Variant(QStringLiteral("t%1").arg(rng() % 100));
    default: return Variant(Currency::FromUnits(qint64(rng() % 100000)));
    }
}

} // namespace

// Rows of 1 to 200 fields (one to four blocks of marks, their edges
// included) built value by value, then changed at random places: set to a
// value, to Null, to Unassigned, cut and grown; after every step the row
// reads as the list given the same steps, and a row given the same values
// at once is equal to it.
TEST(PacketRow, ReadsAsTheListOfItsValuesThroughEveryChange)
{
    std::mt19937 rng(74);
    for (const int width : {1, 63, 64, 65, 127, 128, 129, 200}) {
        PacketRow row;
        QList<Variant> model;
        for (int i = 0; i < width; ++i) {
            const Variant v = Pick(rng);
            row.Append(v);
            model.append(v);
        }
        ExpectReadsAs(row, model, "built, width " + std::to_string(width));
        for (int step = 0; step < 300; ++step) {
            const int what = int(rng() % 10);
            if (what < 8 && !model.isEmpty()) {
                const int at = int(rng() % model.size());
                const Variant v = Pick(rng);
                row.Set(at, v);
                model[at] = v;
            } else if (what == 8) {
                const int n = int(rng() % (width + 70));
                row.Resize(n);
                model.resize(n);
            } else {
                const Variant v = Pick(rng);
                row.Append(v);
                model.append(v);
            }
            ExpectReadsAs(row, model, "width " + std::to_string(width) + ", step " + std::to_string(step));
            PacketRow whole(row.state, model);
            ASSERT_TRUE(whole == row) << "step " << step;
        }
        row.Clear();
        ExpectReadsAs(row, {}, "cleared");
    }
}

// Equality is by value and type, as packets compare: the same values built
// differently are equal; a Null against an Unassigned, a value against
// another of another type or a row one field wider are not.
TEST(PacketRow, EqualByValuesHoweverBuilt)
{
    QList<Variant> values;
    for (int i = 0; i < 130; ++i)
        values.append(i == 3 ? Variant::Null() : i == 70 ? Variant(5) : i == 129 ? Variant(QStringLiteral("末")) : Variant());
    const PacketRow whole(rsModified, values);
    PacketRow bySet(rsModified);
    bySet.Resize(130);
    bySet.Set(129, QStringLiteral("末"));
    bySet.Set(3, Variant::Null());
    bySet.Set(70, 5);
    bySet.Set(10, 9);
    bySet.Set(10, Variant());
    EXPECT_TRUE(whole == bySet);

    const struct {
        const char* name;
        int at;
        Variant value;
    } differ[] = {
        {"Null for Unassigned", 4, Variant::Null()},
        {"Unassigned for Null", 3, Variant()},
        {"Int64 for Integer", 70, Variant(5LL)},
        {"another text", 129, QStringLiteral("始")},
    };
    for (const auto& d : differ) {
        PacketRow other = whole;
        other.Set(d.at, d.value);
        EXPECT_FALSE(whole == other) << d.name;
    }
    PacketRow wider = whole;
    wider.Append(Variant());
    EXPECT_FALSE(whole == wider);
}

// A row owns its values: a copy, an assignment or a refill of one row
// leaves every other as it was, a moved row is empty, and a row filled
// again over values it held reads as the new ones only.
TEST(PacketRow, CopiesMovesAndRefillsKeepTheirOwnValues)
{
    QList<Variant> values;
    for (int i = 0; i < 70; ++i)
        values.append(i % 3 == 0 ? Variant(QStringLiteral("v%1").arg(i)) : i % 3 == 1 ? Variant::Null() : Variant());
    PacketRow row(rsInserted, values);

    PacketRow copy = row;
    copy.Set(0, 1);
    copy.Set(69, QStringLiteral("x"));
    ExpectReadsAs(row, values, "original after its copy changed");
    QList<Variant> changed = values;
    changed[0] = 1;
    changed[69] = QStringLiteral("x");
    ExpectReadsAs(copy, changed, "copy");

    PacketRow assigned(rsModified, {Variant(5)});
    assigned = row;
    ExpectReadsAs(assigned, values, "assigned");
    const PacketRow& same = assigned;
    assigned = same;
    ExpectReadsAs(assigned, values, "assigned to itself");

    PacketRow moved = std::move(copy);
    ExpectReadsAs(moved, changed, "moved");
    EXPECT_TRUE(copy.IsEmpty());
    assigned = std::move(moved);
    ExpectReadsAs(assigned, changed, "move-assigned");

    row.BeginFill(130, 1);
    row.FillNull(3);
    row.FillKept(128, 7);
    row.FillKeptMade(129, [] { return Variant(QStringLiteral("末")); });   // past the room given
    row.EndFill();
    QList<Variant> refilled(130);
    refilled[3] = Variant::Null();
    refilled[128] = 7;
    refilled[129] = QStringLiteral("末");
    ExpectReadsAs(row, refilled, "refilled");
}

// A wide row of few values (a change) and a wide row of many nulls (a
// stored row of a wide table) keep their marks through the binary encoding.
TEST(PacketRow, SparseRowsThroughTheBinaryEncoding)
{
    DataPacket p;
    QList<Variant> original, change;
    for (int i = 0; i < 150; ++i) {
        FieldDesc f;
        f.name = QStringLiteral("F%1").arg(i);
        f.type = i % 2 ? FieldType::Integer : FieldType::String;
        p.fields.append(f);
        original.append(i == 0 ? Variant(QStringLiteral("a")) : i == 65 ? Variant(7) : i == 149 ? Variant(8) : Variant::Null());
        change.append(i == 64 ? Variant(QStringLiteral("b")) : i == 65 ? Variant::Null() : i == 128 ? Variant(QStringLiteral("c")) : Variant());
    }
    p.rows.emplace_back(rsOriginal, original);
    p.rows.emplace_back(rsModified, change);
    const DataPacket back = DecodeBinaryPacket(EncodeBinaryPacket(p));
    ASSERT_EQ(back.rows.size(), 2u);
    ExpectReadsAs(back.rows[0], original, "original");
    ExpectReadsAs(back.rows[1], change, "change");
    EXPECT_EQ(back.rows[1].AssignedCount(), 3);
}
