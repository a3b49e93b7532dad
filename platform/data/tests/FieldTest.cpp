// Field conversions, checks, texts and formats.
#include "DataSetTestUtil.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace platform;
using namespace testutil;

namespace {

// One field per type under test, the short names being column names that the case tables refer to.
// Sizes and precisions are small so that the limits are easy to reach: five characters in S, three
// bytes in VB, two decimals in BCD, three in FMT. The tests depend on these numbers, and one of
// them also on the order of the fields, so a change here means checking their expected values.
struct TypedSet {
    ClientDataSet ds;
    TypedSet()
    {
        FieldDefs& d = ds.GetFieldDefs();
        d.Add("S", FieldType::String, 5);
        d.Add("FC", FieldType::FixedChar, 4);
        d.Add("SI", FieldType::SmallInt);
        d.Add("W", FieldType::Word);
        d.Add("I", FieldType::Integer);
        d.Add("L", FieldType::LargeInt);
        d.Add("B", FieldType::Boolean);
        d.Add("F", FieldType::Float);
        d.Add("C", FieldType::Currency);
        FieldDef& bcd = d.Add("BCD", FieldType::BCD, 2);
        bcd.Precision = 6;
        d.Add("FMT", FieldType::FMTBcd, 3);
        d.Add("D", FieldType::Date);
        d.Add("T", FieldType::Time);
        d.Add("DT", FieldType::DateTime);
        d.Add("M", FieldType::WideMemo);
        d.Add("BL", FieldType::Blob);
        d.Add("VB", FieldType::VarBytes, 3);
        d.Add("G", FieldType::Guid, 38);
        ds.CreateDataSet();
        // Leaves a new row open, so a test can assign to fields straight away and decide itself
        // when to post. Every field of that row is still null.
        ds.Append();
    }
};

} // namespace

// Assigns each input to its field and reads it back, checking the type of the stored Variant as
// well as its value. All cases write to the same open row, so a later case for a field replaces
// the earlier one.
TEST(FieldConversion, AssignsConvertedValues)
{
    TypedSet t;
    // Several inputs sit where a careless conversion would show. 9007199254740993 is 2^53 + 1,
    // which a double cannot hold, so the text must reach the LargeInt field without passing
    // through one. A Currency unit is a ten-thousandth, so 2.67495 is 26749.5 units and becomes
    // 26750. The double nearest to 1.005 lies slightly below it, yet BCD with two decimals must
    // give 1.01, and -1.005 must give -1.01: these halves go away from zero, unlike the integer
    // fields.
    struct Case {
        const char* field;
        Variant in;
        Variant expected;
        VariantType type;
    } cases[] = {
        {"S", 12, "12", VariantType::String},
        {"S", true, "True", VariantType::String},
        {"FC", "abcd", "abcd", VariantType::String},   // before "ab": the row keeps the last value
        {"FC", "ab", "ab  ", VariantType::String},
        {"SI", "  -42 ", -42, VariantType::Integer},
        {"I", 2.5, 2, VariantType::Integer},   // halves to even
        {"I", 3.5, 4, VariantType::Integer},
        {"I", "12", 12, VariantType::Integer},
        {"L", "9007199254740993", 9007199254740993LL, VariantType::Int64},
        {"B", "true", true, VariantType::Boolean},
        {"B", 0, false, VariantType::Boolean},
        {"F", "1.25", 1.25, VariantType::Double},
        {"C", Currency::FromString(u"3.5").value(), Currency::FromString(u"3.5").value(), VariantType::Currency},
        // Currency fields hold the exact decimal a double or a text stands for.
        {"C", 0.1, Currency::FromUnits(1000), VariantType::Currency},
        {"C", 1234567.89, Currency::FromUnits(12345678900), VariantType::Currency},
        {"C", "-19.99", Currency::FromUnits(-199900), VariantType::Currency},
        {"C", 2.67495, Currency::FromUnits(26750), VariantType::Currency},
        {"BCD", "1.005", Currency::FromString(u"1.01").value(), VariantType::Currency},
        {"BCD", -1.005, Currency::FromString(u"-1.01").value(), VariantType::Currency},
        {"FMT", 2.0005, 2.001, VariantType::Double},
        {"FMT", -2.0005, -2.001, VariantType::Double},
        {"FMT", 2.675, 2.675, VariantType::Double},
        {"FMT", 0.1 + 0.2, 0.3, VariantType::Double},
        {"FMT", -123456789.125, -123456789.125, VariantType::Double},
        {"D", "2013-05-06 13:14:15", DateTime::FromDate(QDate(2013, 5, 6)), VariantType::DateTime},
        {"T", "2013-05-06 13:14:15", DateTime::FromMSecs((13 * 3600 + 14 * 60 + 15) * 1000LL), VariantType::DateTime},
        {"DT", "2013/5/6 1:02", DateTime::FromParts(QDate(2013, 5, 6), QTime(1, 2)), VariantType::DateTime},
        {"M", QString(5000, u'x'), QString(5000, u'x'), VariantType::String},
        {"BL", QByteArray("\x00\x01", 2), QByteArray("\x00\x01", 2), VariantType::Bytes},
        {"S", Variant(), Variant::Null(), VariantType::Null},
        // Values of the type the field stores, within its size and range.
        {"S", "abcde", "abcde", VariantType::String},
        {"G", QString(38, u'a'), QString(38, u'a'), VariantType::String},
        {"I", -2147483647 - 1, -2147483647 - 1, VariantType::Integer},
        {"L", qint64(1) << 62, qint64(1) << 62, VariantType::Int64},
        {"B", true, true, VariantType::Boolean},
        {"F", 1e300, 1e300, VariantType::Double},
        {"C", Currency::FromUnits(-7), Currency::FromUnits(-7), VariantType::Currency},
        {"DT", DateTime::FromParts(QDate(2026, 3, 5), QTime(23, 59, 59)),
         DateTime::FromParts(QDate(2026, 3, 5), QTime(23, 59, 59)), VariantType::DateTime},
        {"D", DateTime::FromParts(QDate(2026, 3, 5), QTime(23, 59, 59)), DateTime::FromDate(QDate(2026, 3, 5)),
         VariantType::DateTime},
        {"SI", -32768, -32768, VariantType::Integer},
        {"W", 65535, 65535, VariantType::Integer},
        {"BCD", Currency::FromUnits(12345), Currency::FromString(u"1.23").value(), VariantType::Currency},
        {"S", Variant::Null(), Variant::Null(), VariantType::Null},
    };
    for (const Case& c : cases) {
        Field& f = t.ds.FieldByName(QString::fromLatin1(c.field));
        f.SetValue(c.in);
        // Reads the value from the field instead of trusting the input, since padding, rounding
        // and cutting happen on the way in: "ab" comes back as "ab  " from a FixedChar of four,
        // and a Date field drops the time of day.
        const Variant v = f.Value();
        EXPECT_EQ(v.Type(), c.type) << c.field << " <- " << c.in.ToString().toStdString();
        EXPECT_TRUE(v == c.expected) << c.field << ": " << v.ToString().toStdString() << " != "
                                     << c.expected.ToString().toStdString();
    }
    t.ds.FieldByName("I").SetAsInteger(1);   // required fields aside, the row posts
    t.ds.Post();
    EXPECT_EQ(t.ds.FieldByName("FC").AsString(), "ab  ");
}

// The counterpart of the test above: each value must be refused with the right error code, a
// message naming the field, and no trace left in the row.
TEST(FieldConversion, RefusesWhatDoesNotFit)
{
    TypedSet t;
    // Two codes are told apart. Conversion stands for a value of the wrong form or too long for
    // the field, such as six characters in S, four bytes in VB, infinity or NaN. Range stands for
    // a number that is well formed but outside the limits, such as 40000 for SmallInt, which ends
    // at 32767, or 65536 and -1 for Word, which runs from 0 to 65535.
    struct Case {
        const char* field;
        Variant in;
        ErrorCode code;
    } cases[] = {
        {"S", "abcdef", ErrorCode::Conversion},
        {"I", "abc", ErrorCode::Conversion},
        {"I", 3000000000LL, ErrorCode::Range},
        {"SI", 40000, ErrorCode::Range},
        {"W", -1, ErrorCode::Range},
        {"B", "perhaps", ErrorCode::Conversion},
        {"D", "not a date", ErrorCode::Conversion},
        {"F", "1,5", ErrorCode::Conversion},
        {"BCD", 123456.0, ErrorCode::Range},   // 6 digits with 2 decimals leave 4 whole digits
        {"VB", QByteArray("abcd"), ErrorCode::Conversion},
        {"G", QString(39, u'{'), ErrorCode::Conversion},
        {"FC", "abcde", ErrorCode::Conversion},
        {"F", std::numeric_limits<double>::infinity(), ErrorCode::Conversion},
        {"FMT", std::numeric_limits<double>::quiet_NaN(), ErrorCode::Conversion},
        {"C", -std::numeric_limits<double>::infinity(), ErrorCode::Conversion},
        {"W", 65536, ErrorCode::Range},
    };
    for (const Case& c : cases) {
        Field& f = t.ds.FieldByName(QString::fromLatin1(c.field));
        // Starting from null is what gives the last check its meaning: if the field held a value
        // from an earlier case, IsNull could not show that the refused one was kept out.
        f.SetValue(Variant::Null());
        try {
            f.SetValue(c.in);
            // Reached only when SetValue did not throw. ADD_FAILURE records the failure and lets
            // the loop go on, so one wrong case does not hide the others.
            ADD_FAILURE() << c.field << " accepted " << c.in.ToString().toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.Code(), c.code) << c.field << ": " << e.Message().toStdString();
            // The field name must appear in single quotes, for example 'SI', so that the message
            // alone tells which column refused the value.
            EXPECT_TRUE(e.Message().contains(QStringLiteral("'%1'").arg(QString::fromLatin1(c.field))))
                << e.Message().toStdString();
        }
        EXPECT_TRUE(f.IsNull()) << c.field << ": nothing stored";
    }
}

// Covers reading nulls through the typed accessors, reading a value as another type, and the two
// ways to empty a field.
TEST(FieldConversion, TypedAccessorsReadNullAsZero)
{
    auto ds = MakeItems();
    // Row 4 is the one that FillItems gives a null Name and a null Day; its Qty is 4.0 and its
    // Amount 40.
    ds->Last();
    Field& name = ds->FieldByName("Name");
    Field& day = ds->FieldByName("Day");
    EXPECT_TRUE(name.IsNull());
    EXPECT_EQ(name.AsString(), "");
    EXPECT_EQ(day.AsDateTime(), DateTime());
    ds->Edit();
    // A numeric text in a String field can be read as an integer, the conversion being made on
    // reading.
    ds->FieldByName("Code").SetAsString("77");
    EXPECT_EQ(ds->FieldByName("Code").AsInteger(), 77);
    EXPECT_EQ(ds->FieldByName("Amount").AsCurrency(), Currency::FromInteger(40));
    // 4.0 reads as "4": the text of a float carries no needless decimals.
    EXPECT_EQ(ds->FieldByName("Qty").AsString(), "4");
    ds->FieldByName("Qty").Clear();
    EXPECT_TRUE(ds->FieldByName("Qty").IsNull());
    ds->FieldByName("Qty").SetText("");
    EXPECT_TRUE(ds->FieldByName("Qty").IsNull()) << "empty text clears a number";
    ds->FieldByName("Code").SetText("");
    EXPECT_FALSE(ds->FieldByName("Code").IsNull()) << "but is an empty text for a text field";
    ds->Post();
}

// Sets formats and text handlers on the first row and compares the resulting texts. Formatting
// leaves the stored value alone, so one posted row serves all the cases.
TEST(FieldText, FormatsAndTextEvents)
{
    auto ds = MakeItems();
    Field& qty = ds->FieldByName("Qty");
    Field& amount = ds->FieldByName("Amount");
    Field& day = ds->FieldByName("Day");
    ds->Edit();
    // 1234567.125 is exact in binary, so with two decimals it is a true half. The expected
    // 1,234,567.13 shows that formatting rounds halves away from zero; rounding to even would give
    // .12.
    qty.SetAsFloat(1234567.125);
    amount.SetValue("-1234.5");
    ds->Post();
    // Each case points at a field of the dataset, so the dataset must outlive the table. An empty
    // format means the field's default text. In a format with two sections the second one serves
    // negative numbers, which is why the parentheses take the place of the minus sign.
    struct Case {
        Field* field;
        const char* format;
        const char* display;
    } cases[] = {
        {&qty, "", "1234567.125"},
        {&qty, "#,##0.00", "1,234,567.13"},
        {&qty, "0.####", "1234567.125"},
        {&qty, "0", "1234567"},
        {&qty, "'数量 '#,##0.0", "数量 1,234,567.1"},
        {&amount, "#,##0.00", "-1,234.50"},
        {&amount, "#,##0.00;(#,##0.00)", "(1,234.50)"},
        {&day, "yyyy-mm-dd", "2013-01-05"},
        {&day, "yyyy年m月d日", "2013年1月5日"},
        {&day, "", "2013-01-05"},
    };
    for (const Case& c : cases) {
        // The format stays on the field until the next case replaces it. The texts go through
        // fromUtf8 because some of them hold Chinese characters.
        c.field->SetDisplayFormat(QString::fromUtf8(c.format));
        EXPECT_EQ(c.field->DisplayText(), QString::fromUtf8(c.display)) << c.format;
    }
    // The double nearest to 2.675 is slightly below it, so rounding the binary value would give
    // 2.67. The result has to follow the decimal that the number stands for.
    EXPECT_EQ(FieldFormat::FormatFloat("0.00", 2.675), "2.68");
    // A negative number that rounds to zero loses its sign, so no "-0.00" appears.
    EXPECT_EQ(FieldFormat::FormatFloat("0.00", -0.001), "0.00");
    // The third section is used for zero, and text in quotes is copied as it stands.
    EXPECT_EQ(FieldFormat::FormatFloat("#,##0.00;-#,##0.00;'-'", 0), "-");
    EXPECT_EQ(FieldFormat::FormatDateTime("hh:nn:ss", DateTime::FromParts(QDate(2013, 1, 1), QTime(9, 5, 7))),
              "09:05:07");
    // After an hour, mm means minutes, whereas in "yyyy-mm-dd" it means the month. The value is
    // chosen to tell them apart: minute 5 gives 9:05, the month of January would give 9:01.
    EXPECT_EQ(FieldFormat::FormatDateTime("h:mm", DateTime::FromParts(QDate(2013, 1, 1), QTime(9, 5, 7))), "9:05");

    // The edit format acts on Text() alone. The display format set by the last Amount case is
    // still in place, and the parentheses must not show up here.
    amount.SetEditFormat("0.00");
    EXPECT_EQ(amount.Text(), "-1234.50");
    // One handler serves both texts: display is true when DisplayText() asks and false when Text()
    // does, so the user sees the Chinese word while the editing text stays "True".
    ds->FieldByName("Flag").OnGetText = [](Field& f, QString& text, bool display) {
        text = display ? (f.AsBoolean() ? QStringLiteral("是") : QStringLiteral("否")) : f.AsString();
    };
    EXPECT_EQ(ds->FieldByName("Flag").DisplayText(), "是");
    EXPECT_EQ(ds->FieldByName("Flag").Text(), "True");
    // With this handler set, SetText leaves storing to it. Any text other than 是 counts as false.
    // The row starts with Flag true, so reading false afterwards proves that the handler ran.
    ds->FieldByName("Flag").OnSetText = [](Field& f, const QString& text) { f.SetAsBoolean(text == "是"); };
    ds->Edit();
    ds->FieldByName("Flag").SetText("否");
    EXPECT_FALSE(ds->FieldByName("Flag").AsBoolean());
    ds->Cancel();
}

// Covers the checks made when a field is defined, the default properties of a field built from its
// definition, and what a failed look-up does.
TEST(FieldDefinitions, NamesAreCheckedAndPropertiesDefault)
{
    ClientDataSet ds;
    FieldDefs& defs = ds.GetFieldDefs();
    defs.Add("Code", FieldType::String, 10);
    // Names that differ only in case are duplicates, even when the types differ.
    EXPECT_THROW(defs.Add("CODE", FieldType::Integer), DataError);
    try {
        // 32 characters are one too many; the 31 added further down are the longest name accepted.
        // The refused definition must not stop the later ones from being added.
        defs.Add(QString(32, u'N'), FieldType::Integer);
        FAIL();
    } catch (const DataError& e) {
        // The message is compared as a whole, so a change to its wording has to be made here as
        // well.
        EXPECT_EQ(e.Message(),
                  "Field name cannot be longer then 31 characters.  Try setting ObjectView to True on the dataset");
    }
    defs.Add(QString(31, u'N'), FieldType::Integer);
    defs.Add("Amount", FieldType::BCD, 2);
    ds.CreateDataSet();
    Field& code = ds.FieldByName("code");
    // The look-up ignored case, but the field keeps the spelling it was defined with.
    EXPECT_EQ(code.FieldName(), "Code");
    EXPECT_EQ(code.DisplayLabel(), "Code");
    // The default width of a text column is its size, here 10.
    EXPECT_EQ(code.DisplayWidth(), 10);
    EXPECT_EQ(code.GetAlignment(), Alignment::Left);
    EXPECT_EQ(ds.FieldByName("Amount").GetAlignment(), Alignment::Right);
    EXPECT_EQ(code.ProviderFlags(), pfInUpdate | pfInWhere);
    EXPECT_TRUE(code.Visible());
    code.SetDisplayLabel("编码");
    EXPECT_EQ(code.DisplayName(), "编码");
    // FindField answers an unknown name with nullptr, while FieldByName throws. Callers of the
    // first must test the result before using it.
    EXPECT_EQ(ds.FindField("nothing"), nullptr);
    try {
        ds.FieldByName("nothing");
        FAIL();
    } catch (const DataError& e) {
        EXPECT_EQ(e.Message(), "Field 'nothing' not found");
    }
}

// Look-ups by name ignore case and follow the fields through every change
// of the layout: added persistent fields, a packet's fields, cleared ones.
TEST(FieldDefinitions, LookUpByNameFollowsTheLayout)
{
    ClientDataSet ds;
    FieldDefs& defs = ds.GetFieldDefs();
    // These take the positions 0 to 39, which the loop below checks against the names. ItDebit and
    // 金额 follow at 40 and 41.
    for (int i = 0; i < 40; ++i)
        defs.Add(QStringLiteral("Field%1").arg(i), FieldType::Integer);
    defs.Add("ItDebit", FieldType::Float);
    defs.Add("金额", FieldType::Float);
    ds.CreateDataSet();
    // The misses are close ones: a letter short, a letter too many, the number after the last
    // field, and an empty name. A look-up that matched by prefix would fail here.
    const struct {
        const char* name;
        const char* found;   // nullptr: no such field
    } cases[] = {
        {"itdebit", "ItDebit"}, {"ITDEBIT", "ItDebit"}, {"ItDebi", nullptr}, {"ItDebitt", nullptr},
        {"金额", "金额"},       {"FIELD7", "Field7"},   {"field39", "Field39"}, {"Field40", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        // A missing field is turned into an empty string on both sides, so a single comparison
        // covers hits and misses.
        const Field* f = ds.FindField(QString::fromUtf8(c.name));
        EXPECT_EQ(f ? f->FieldName() : QString(), c.found ? QString::fromUtf8(c.found) : QString()) << c.name;
    }
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(ds.FieldByName(QStringLiteral("field%1").arg(i)).Index(), i);

    // Another packet's fields replace these; a persistent field stays last.
    ClientDataSet other;
    other.GetFieldDefs().Add("Code", FieldType::String, 10);
    other.GetFieldDefs().Add("itdebit", FieldType::Float);
    other.CreateDataSet();
    ClientDataSet target;
    // AddField creates a field before any data exists. It can be found at once, while itdebit is
    // unknown until the packet brings it.
    target.AddField("Code", FieldType::String, 10);
    EXPECT_EQ(target.FindField("ITDEBIT"), nullptr);
    // The packet's Code joins the existing field, which stays at position 0, and itdebit is added
    // after it at position 1.
    target.SetData(other.Data());
    ASSERT_NE(target.FindField("ITDEBIT"), nullptr);
    EXPECT_EQ(target.FindField("ItDebit")->Index(), 1);
    EXPECT_EQ(target.FindField("code")->Index(), 0);
    // Closing drops the field that came with the packet and keeps the one made by AddField. Only
    // ClearFields removes that one too, and the look-up must notice both changes.
    target.Close();
    EXPECT_EQ(target.FindField("ItDebit"), nullptr);
    EXPECT_NE(target.FindField("CODE"), nullptr);
    target.ClearFields();
    EXPECT_EQ(target.FindField("Code"), nullptr);
    target.AddField("Qty", FieldType::Float);
    EXPECT_NE(target.FindField("qty"), nullptr);
}

// AsDecimal and IsNull read a stored row without the Variant; they must
// give what Decimal::FromVariant(Value()) and Value().IsEmpty() give for
// every column type, null or not, from the stored row, the edit buffer,
// an empty dataset and a calculated field (a refusal refused alike).
TEST(FieldConversion, AsDecimalAndIsNullReadAsTheValueDoes)
{
    TypedSet t;
    ClientDataSet& ds = t.ds;
    // Limits are used where a raw read could go wrong. 65535 would turn into -1 if the two bytes
    // of a Word were taken as signed, and 2^53 + 1 would lose its last digit in a double. The
    // columns without an entry here, such as T, M and G, stay null throughout, so they cover the
    // null side.
    const std::vector<std::pair<const char*, Variant>> values = {
        {"S", "12.5"},
        {"FC", "x"},
        {"SI", -32768},
        {"W", 65535},
        {"I", std::numeric_limits<std::int32_t>::min()},
        {"L", static_cast<long long>(9007199254740993LL)},
        {"B", true},
        {"F", 0.1},
        {"C", Currency::FromUnits(-123456789)},
        {"BCD", Currency::FromUnits(12300)},
        {"FMT", 2.5},
        {"D", DateTime::FromDate(QDate(2024, 2, 29))},
        {"VB", QByteArray("ab")},
    };
    // Compares the direct reads with the path through the Variant for every column. It is called
    // again after each change of state, and the text passed in tells in a failure which state it
    // was.
    const auto same = [&](const char* where) {
        for (int i = 0; i < ds.FieldCount(); ++i) {
            const Field& f = ds.Fields(i);
            SCOPED_TRACE(std::string(where) + " " + f.FieldName().toStdString());
            EXPECT_EQ(f.IsNull(), f.Value().IsEmpty());
            // A conversion that throws leaves its optional empty. Comparing the two optionals
            // therefore accepts either the same number from both paths or a refusal from both, and
            // nothing in between.
            std::optional<Decimal> expected, got;
            try {
                expected = Decimal::FromVariant(f.Value());
            } catch (const Error&) {
            }
            try {
                got = f.AsDecimal();
            } catch (const Error&) {
            }
            EXPECT_EQ(got, expected);
        }
    };
    same("inserting, all null");
    for (const auto& [name, value] : values)
        ds.FieldByName(name).SetValue(value);
    same("inserting");
    ds.Post();
    same("stored");
    // Keeps the posted values by field position, to be compared once the row is being edited.
    std::vector<Variant> stored;
    for (int i = 0; i < ds.FieldCount(); ++i)
        stored.push_back(ds.Fields(i).Value());
    ds.Edit();
    ds.FieldByName("C").SetValue(Currency::FromUnits(5));
    ds.FieldByName("I").Clear();
    same("editing");
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const Field& f = ds.Fields(i);
        SCOPED_TRACE(f.FieldName().toStdString());
        if (f.FieldName() == "C")
            EXPECT_EQ(f.AsDecimal(), Decimal::FromCurrency(Currency::FromUnits(5)));
        else if (f.FieldName() == "I")
            EXPECT_TRUE(f.IsNull());
        else
            EXPECT_EQ(f.Value(), stored[size_t(i)]) << "an edit reads the row it started from";
    }
    ds.Post();
    EXPECT_EQ(ds.FieldByName("C").AsDecimal(), Decimal::FromCurrency(Currency::FromUnits(5)));
    EXPECT_TRUE(ds.FieldByName("I").IsNull());
    // Position 5 is the field L, counted from zero in the order TypedSet defines them. A column
    // inserted before it would shift this number.
    EXPECT_EQ(ds.FieldByName("L").Value(), stored[5]);
    ds.Edit();
    same("editing again");
    ds.Cancel();
    // Posts a row without assigning anything, which makes every column null in a stored row and
    // not just in an edit buffer.
    ds.Append();
    ds.Post();
    same("stored, all null");
    // With no row left the fields still exist, and both paths must give the same answer without a
    // row to read from.
    ds.EmptyDataSet();
    same("no record");
}

// A calculated field gets its value from the OnCalcFields handler and not from a column of the
// packet, so AsDecimal must find it there.
TEST(FieldConversion, AsDecimalOfACalculatedField)
{
    ClientDataSet ds;
    ds.GetFieldDefs().Add("C", FieldType::Currency);
    ds.AddCalculatedField("Twice", FieldType::Currency);
    // Doubling the units keeps the sum exact: 15 units, or 0.0015, become 30. The handler works on
    // the dataset it is given, so it captures nothing.
    ds.OnCalcFields = [](ClientDataSet& d) {
        d.FieldByName("Twice").SetAsCurrency(Currency::FromUnits(d.FieldByName("C").AsCurrency().Units() * 2));
    };
    ds.CreateDataSet();
    // Supplies a value for C only; Twice is filled by the handler.
    ds.AppendRecord({Currency::FromUnits(15)});
    EXPECT_EQ(ds.FieldByName("Twice").AsDecimal(), Decimal::FromCurrency(Currency::FromUnits(30)));
    EXPECT_FALSE(ds.FieldByName("Twice").IsNull());
}
