// The print job's collection without a server: groups from datasets whose
// fields have other types than the first group's take the first group's
// types (converted, rounded, padded or refused as the field does), values
// of the same type are kept as they are, and the print fields are numbered.

#include "modules/bookbase/BookPrintJob.h"

#include "framework/tests/FrameworkTestUtil.h"
#include "platform/core/Currency.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <gtest/gtest.h>

using platform::ClientDataSet;
using platform::Currency;
using platform::FieldType;
using platform::Variant;
using platform::VariantType;

namespace {

const char* const kColumns[] = {"N", "S", "L", "F", "T", "C", "B", "M"};

// The ledger's fields as one load types them, with the print fields.
void TypedLedger(ClientDataSet& ds)
{
    auto& defs = ds.GetFieldDefs();
    defs.Add(QStringLiteral("N"), FieldType::Integer);
    defs.Add(QStringLiteral("S"), FieldType::SmallInt);
    defs.Add(QStringLiteral("L"), FieldType::LargeInt);
    defs.Add(QStringLiteral("F"), FieldType::Float);
    defs.Add(QStringLiteral("T"), FieldType::String, 4);
    defs.Add(QStringLiteral("C"), FieldType::FixedChar, 3);
    auto& bcd = defs.Add(QStringLiteral("B"), FieldType::BCD, 2);
    bcd.Precision = 10;
    defs.Add(QStringLiteral("M"), FieldType::Memo);
    defs.Add(QStringLiteral("PrintAcctName"), FieldType::String, 40);
    defs.Add(QStringLiteral("PrintAcctCode"), FieldType::String, 20);
    defs.Add(QStringLiteral("PrintGroup"), FieldType::Integer);
    defs.Add(QStringLiteral("DocEntry"), FieldType::Integer);
    ds.CreateDataSet();
}

// The same columns as another load types them: every one a text.
void TextLedger(ClientDataSet& ds)
{
    auto& defs = ds.GetFieldDefs();
    for (const char* name : kColumns)
        defs.Add(QString::fromLatin1(name), FieldType::String, 40);
    ds.CreateDataSet();
}

Variant Cell(ClientDataSet& ds, const char* field)
{
    return ds.FieldByName(QString::fromLatin1(field)).Value();
}

} // namespace

TEST(PrintGroups, LaterGroupsTakeTheFirstGroupsTypes)
{
    ClientDataSet typed, text, print;
    TypedLedger(typed);
    typed.AppendRecord({7, 300, 9000000000LL, 2.5, QStringLiteral("abcd"), QStringLiteral("xyz"),
                        Currency::FromUnits(12300), QStringLiteral("a long memo text"), Variant::Null(),
                        Variant::Null(), Variant::Null(), Variant::Null()});
    typed.AppendRecord({Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(),
                        Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(),
                        Variant::Null(), Variant::Null()});
    TextLedger(text);
    text.AppendRecord({QStringLiteral("12"), QStringLiteral("-5"), QStringLiteral("42"), QStringLiteral("0.125"),
                       QStringLiteral("ab"), QStringLiteral("x"), QStringLiteral("1.235"), QStringLiteral("m")});

    bookbase::PrintGroups groups(print);
    groups.Clear();
    EXPECT_EQ(groups.AddAll(typed, QStringLiteral("1001"), QStringLiteral("库存现金")), 1);
    EXPECT_EQ(groups.AddAll(text, QStringLiteral("1002"), QStringLiteral("银行存款")), 2);
    EXPECT_EQ(groups.Add(typed, {}, QStringLiteral("1003"), QStringLiteral("无行")), 3);
    EXPECT_EQ(groups.Add(typed, {0}, QStringLiteral("1004"), QStringLiteral("再次")), 4);
    groups.Finish();
    ASSERT_TRUE(print.Active());
    ASSERT_EQ(print.RecordCount(), 4);

    struct Row {
        int group;
        const char* code;
        QList<Variant> values;   // in kColumns order
        QList<VariantType> types;
    };
    const QList<VariantType> typedTypes{VariantType::Integer, VariantType::Integer, VariantType::Int64,
                                        VariantType::Double,  VariantType::String,  VariantType::String,
                                        VariantType::Currency, VariantType::String};
    const QList<VariantType> nulls(8, VariantType::Null);
    const QList<Row> expected{
        {1, "1001",
         {7, 300, 9000000000LL, 2.5, QStringLiteral("abcd"), QStringLiteral("xyz"), Currency::FromUnits(12300),
          QStringLiteral("a long memo text")},
         typedTypes},
        {1, "1001", QList<Variant>(8, Variant::Null()), nulls},
        // Converted: numbers from texts, the text padded to its fixed size,
        // the decimal rounded to its two places.
        {2, "1002",
         {12, -5, 42LL, 0.125, QStringLiteral("ab"), QStringLiteral("x  "), Currency::FromUnits(12400),
          QStringLiteral("m")},
         typedTypes},
        {4, "1004",
         {7, 300, 9000000000LL, 2.5, QStringLiteral("abcd"), QStringLiteral("xyz"), Currency::FromUnits(12300),
          QStringLiteral("a long memo text")},
         typedTypes},
    };
    print.First();
    for (const Row& row : expected) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(Cell(print, "PrintGroup"), Variant(row.group));
        EXPECT_EQ(Cell(print, "DocEntry"), Variant(row.group));
        EXPECT_EQ(Cell(print, "PrintAcctCode"), Variant(QString::fromLatin1(row.code)));
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(kColumns[i]);
            const Variant v = Cell(print, kColumns[i]);
            EXPECT_EQ(v.Type(), row.types[i]);
            EXPECT_EQ(v, row.values[i]);
        }
        print.Next();
    }
    EXPECT_EQ(groups.Count(), 4);
}

// A value the first group's field refuses stops the collection with the
// field's message; the rows collected before it are still printed.
TEST(PrintGroups, AValueTheFirstTypeRefusesStopsWithEarlierRowsKept)
{
    struct Case {
        const char* what;
        const char* column;
        QString value;
    };
    const QList<Case> cases{
        {"text longer than the size", "T", QStringLiteral("abcde")},
        {"fixed text longer than the size", "C", QStringLiteral("wxyz")},
        {"small integer out of range", "S", QStringLiteral("40000")},
        {"not a number", "F", QStringLiteral("abc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClientDataSet typed, text, print;
        TypedLedger(typed);
        typed.AppendRecord({1, 1, 1LL, 1.0, QStringLiteral("a"), QStringLiteral("b"), Currency::FromUnits(10000),
                            QStringLiteral("c"), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null()});
        TextLedger(text);
        text.AppendRecord({QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2"),
                           QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("2"), QStringLiteral("f")});
        text.AppendRecord({QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("3"),
                           QStringLiteral("g"), QStringLiteral("h"), QStringLiteral("3"), QStringLiteral("i")});
        text.Last();
        text.Edit();
        text.FieldByName(QString::fromLatin1(c.column)).SetValue(c.value);
        text.Post();

        bookbase::PrintGroups groups(print);
        groups.Clear();
        groups.AddAll(typed, QStringLiteral("1001"), QStringLiteral("甲"));
        const QString error = frameworktest::ErrorOf([&] { groups.AddAll(text, QStringLiteral("1002"), QStringLiteral("乙")); });
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.column))) << error.toStdString();
        groups.Finish();
        ASSERT_EQ(print.RecordCount(), 2);
        print.Last();
        EXPECT_EQ(Cell(print, "PrintGroup"), Variant(2));
        EXPECT_EQ(Cell(print, "N"), Variant(2));
    }
}

// Ledgers of the print data's own columns whose values the print fields
// would still change (a packet stores them as it gets them): padded,
// rounded or refused as the fields do, not kept as the rows hold them;
// an empty value in a field the metadata marks required is printed, and
// the handed-over metadata still marks it.
TEST(PrintGroups, OwnColumnsWithValuesTheFieldsChangeAreConverted)
{
    using platform::DataPacket;
    using platform::FieldDesc;
    QList<FieldDesc> fields;
    auto field = [&fields](const char* name, FieldType type, int size = 0, int precision = 0, bool required = false) {
        FieldDesc d;
        d.name = QString::fromLatin1(name);
        d.type = type;
        d.size = size;
        d.precision = precision;
        d.required = required;
        fields.append(d);
    };
    field("T", FieldType::String, 4);
    field("C", FieldType::FixedChar, 3);
    field("B", FieldType::BCD, 2, 10);
    field("R", FieldType::Integer, 0, 0, true);
    field("PrintAcctName", FieldType::String, 40);
    field("PrintAcctCode", FieldType::String, 20);
    field("PrintGroup", FieldType::Integer);
    field("DocEntry", FieldType::Integer);
    auto ledger = [&fields](ClientDataSet& ds, const QList<Variant>& head) {
        DataPacket p;
        p.fields = fields;
        QList<Variant> values = head;
        values << Variant::Null() << Variant::Null() << Variant::Null() << Variant(99);
        p.rows.emplace_back().SetValues(values);
        ds.SetData(p);
    };
    ClientDataSet kept, padded, tooLong, print;
    ledger(kept, {QStringLiteral("ab"), QStringLiteral("xyz"), Currency::FromUnits(12300), Variant::Null()});
    ledger(padded, {QStringLiteral("cd"), QStringLiteral("x"), Currency::FromUnits(12345), 5});
    ledger(tooLong, {QStringLiteral("abcde"), QStringLiteral("xyz"), Currency::FromUnits(100), 6});

    bookbase::PrintGroups groups(print);
    groups.Clear();
    groups.AddAll(kept, QStringLiteral("1001"), QStringLiteral("甲"));
    groups.AddAll(padded, QStringLiteral("1002"), QStringLiteral("乙"));
    const QString error = frameworktest::ErrorOf([&] { groups.AddAll(tooLong, QStringLiteral("1003"), QStringLiteral("丙")); });
    EXPECT_TRUE(error.contains(QStringLiteral("'T'"))) << error.toStdString();
    groups.Finish();
    ASSERT_EQ(print.RecordCount(), 2);
    EXPECT_TRUE(print.FieldByName(QStringLiteral("R")).Required());
    print.First();
    EXPECT_EQ(Cell(print, "C"), Variant(QStringLiteral("xyz")));
    EXPECT_TRUE(Cell(print, "R").IsNull());
    EXPECT_EQ(Cell(print, "DocEntry"), Variant(1));
    EXPECT_EQ(Cell(print, "PrintAcctName"), Variant(QStringLiteral("甲")));
    print.Next();
    EXPECT_EQ(Cell(print, "C"), Variant(QStringLiteral("x  ")));
    EXPECT_EQ(Cell(print, "B"), Variant(Currency::FromUnits(12300)));
    EXPECT_EQ(Cell(print, "PrintGroup"), Variant(2));
    EXPECT_EQ(Cell(print, "DocEntry"), Variant(2));
}

// A forecast made beside the rows (as the detailed ledger's passes make
// them) gives the print what Add finds itself: it answers only while it
// stands for the group, the texts and the print data's fields; else the
// rows are checked, converted and numbered as without one.
TEST(PrintGroups, AForecastGivesWhatAddFinds)
{
    using platform::DataPacket;
    using platform::FieldDesc;
    auto fields = [](int bPrecision) {
        QList<FieldDesc> list;
        auto field = [&list](const char* name, FieldType type, int size = 0, int precision = 0) {
            FieldDesc d;
            d.name = QString::fromLatin1(name);
            d.type = type;
            d.size = size;
            d.precision = precision;
            list.append(d);
        };
        field("B", FieldType::BCD, 4, bPrecision);
        field("PrintAcctName", FieldType::String, 40);
        field("PrintAcctCode", FieldType::String, 20);
        field("PrintGroup", FieldType::Integer);
        field("DocEntry", FieldType::Integer);
        return list;
    };
    // Two rows as a pass leaves them: numbered as group written, named name.
    auto ledger = [&fields](ClientDataSet& ds, int precision, int written, const QString& name) {
        DataPacket p;
        p.fields = fields(precision);
        for (const qint64 units : {123450LL, 10000LL})
            p.rows.emplace_back().SetValues({Currency::FromUnits(units), name, QStringLiteral("1001"), written, written});
        ds.SetData(p);
    };
    struct Case {
        const char* what;
        int written, foreseen;   // the rows' group and the forecast's (the print's is 2)
        const char* rowsName;    // the name the rows hold
        int firstPrecision;      // 18: the print data's fields are the ledger's
    };
    const Case cases[] = {
        {"numbered as its group", 2, 2, "甲", 18},
        {"numbered as a later group (a wrong guess)", 3, 3, "甲", 18},
        {"a forecast of another group", 2, 3, "甲", 18},
        {"rows of another name", 2, 2, "乙", 18},
        // Columns alike but for B's precision: its one whole digit refuses 12.345.
        {"print data of another precision", 2, 2, "甲", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClientDataSet first, rows, print;
        ledger(first, c.firstPrecision, 0, QStringLiteral("零"));
        ledger(rows, 18, c.written, QString::fromUtf8(c.rowsName));
        const bookbase::PrintGroups::Forecast forecast =
            bookbase::PrintGroups::Foresee(rows, c.foreseen, QStringLiteral("1001"), QStringLiteral("甲"));
        EXPECT_TRUE(forecast.kept);
        EXPECT_EQ(forecast.numbered, c.written == c.foreseen && QString::fromUtf8(c.rowsName) == QStringLiteral("甲"));
        bookbase::PrintGroups groups(print);
        groups.Clear();
        // The first group makes the print data's fields; it prints no row.
        EXPECT_EQ(groups.Add(first, {}, QStringLiteral("1000"), QStringLiteral("零")), 1);
        const QString error = frameworktest::ErrorOf(
            [&] { EXPECT_EQ(groups.AddAll(rows, QStringLiteral("1001"), QStringLiteral("甲"), forecast), 2); });
        groups.Finish();
        if (c.firstPrecision != 18) {
            EXPECT_TRUE(error.contains(QStringLiteral("'B'"))) << error.toStdString();
            EXPECT_FALSE(print.Active() && print.RecordCount() > 0);
            continue;
        }
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_EQ(print.RecordCount(), 2);
        print.First();
        EXPECT_EQ(Cell(print, "B"), Variant(Currency::FromUnits(123450)));
        for (print.First(); !print.Eof(); print.Next()) {
            EXPECT_EQ(Cell(print, "PrintGroup"), Variant(2));
            EXPECT_EQ(Cell(print, "DocEntry"), Variant(2));
            EXPECT_EQ(Cell(print, "PrintAcctName"), Variant(QStringLiteral("甲")));
        }
    }
}
