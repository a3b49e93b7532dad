/*
 * Checks that data packets survive encoding and decoding in a binary and an XML form, and that
 * malformed ones are refused with a FormatError. Many tests build a packet in memory, send it
 * through an encoder and the matching decoder, and compare the result with the original, printing
 * Difference on a mismatch. Others pin exact bytes or XML text, or compare string addresses to
 * prove that decoded packets share storage. Rules that hold for both forms loop over one codec
 * table. Several tests depend on packet size, row count or what the thread has met before, so
 * their numbers decide which paths run.
 */
#include "PacketTestUtil.h"

#include "platform/core/Errors.h"
#include "platform/data/PacketCommon_p.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

using namespace platform;
using namespace packettest;

namespace {

// Pairs an encoder with its decoder so that a test can loop over both forms. The name is streamed
// into failure messages, because the loops would otherwise not show which form failed.
struct Codec {
    const char* name;
    QByteArray (*encode)(const DataPacket&);
    DataPacket (*decode)(const QByteArray&);
};

const Codec Codecs[] = {
    {"binary", EncodeBinaryPacket, DecodeBinaryPacket},
    {"xml", EncodeXmlPacket, DecodeXmlPacket},
};

// Makes a packet with one column and one row per value. An empty list leaves the field without
// rows, so a refusal then has to come from the field list alone. Nothing is validated here on
// purpose of the callers: a bad row state such as 16 or a value that does not suit the field
// reaches the code under test unchanged.
DataPacket OneField(FieldDesc field, QList<Variant> values, std::uint8_t state = rsUnmodified)
{
    DataPacket p;
    p.fields = {field};
    for (const Variant& v : values) {
        PacketRow row;
        row.state = state;
        row.SetValues({v});
        p.rows.push_back(row);
    }
    return p;
}

} // namespace

TEST(PacketRoundTrip, EveryTypeStateAndLevelInBothEncodings)
{
    // The same packet goes through both encodings, so it can hold only values that XML hands back
    // as they were. The text "42" in an Integer field, for instance, returns from XML as the
    // number 42, although binary keeps it as text.
    const DataPacket packet = FullPacket();
    for (const Codec& c : Codecs) {
        const QByteArray bytes = c.encode(packet);
        const DataPacket back = c.decode(bytes);
        EXPECT_TRUE(back == packet) << c.name << ": " << Difference(packet, back);
        // DecodePacket recognises the encoding by content.
        EXPECT_TRUE(DecodePacket(bytes) == packet) << c.name;
        // Encoding what was decoded gives the same bytes.
        EXPECT_EQ(c.encode(back), bytes) << c.name;
    }
}

TEST(PacketRoundTrip, BinaryKeepsEveryVariantTypeInAnyField)
{
    // The NaN is built from a bit pattern so that its payload bits are known and not merely those
    // of a default NaN. Because a NaN is unequal to itself under plain double comparison, the
    // packet comparison below can succeed only if it treats doubles in another way.
    const double nan = [] {
        const std::uint64_t bits = 0x7ff8dead0000beefull;
        double d;
        // Copying the bytes is the defined way to reinterpret an integer as a double; reading it
        // through a cast pointer would break the aliasing rules.
        std::memcpy(&d, &bits, 8);
        return d;
    }();
    // Each value becomes a row of its own. The list goes for the edges: unassigned against null,
    // the integer limits, negative zero, the smallest denormal, a moment before the epoch, empty
    // text and bytes, and an array nested in an array.
    const QList<Variant> values = {
        Variant(),
        Variant::Null(),
        true,
        std::numeric_limits<int>::min(),
        std::numeric_limits<long long>::max(),
        std::numeric_limits<long long>::min(),
        nan,
        -0.0,
        std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::infinity(),
        Currency::FromUnits(std::numeric_limits<std::int64_t>::min()),
        Variant(DateTime::FromMSecs(-1)),
        QString(),
        QString::fromUtf8("\xEF\xBB\xBF" "starts with a byte order mark"),
        QString::fromUtf8("astral \xF0\x9F\x98\x80 and \x01 control"),
        QByteArray(),
        QByteArray(100000, '\xAB'),
        VariantArray{1, VariantArray{"x", Variant::Null()}, Variant()},
    };
    // A text field holding every kind of value: binary packets keep the variant types.
    const DataPacket packet = OneField(Field("V", FieldType::String, 10), values);
    // The field is declared with size 10, yet the 100000-byte array must return whole: the binary
    // form neither cuts nor refuses a value by the declared size.
    const DataPacket back = DecodeBinaryPacket(EncodeBinaryPacket(packet));
    EXPECT_TRUE(back == packet) << Difference(packet, back);
}

// The bytes a packet encodes to are part of the format: files and peers
// written earlier read them. Texts around the one-byte length limit, long
// and non-ASCII texts, surrogates and every value tag.
TEST(PacketRoundTrip, BinaryBytesAreStable)
{
    DataPacket p;
    // The two fields differ in as many properties as possible: one is required with an origin and
    // an attribute, the other is read-only with a non-ASCII name and its own provFlags. A property
    // that is dropped or written in another order therefore changes the expected bytes.
    FieldDesc code = Field(QStringLiteral("Code"), FieldType::WideString, 20);
    code.provFlags = 0;
    code.required = true;
    code.origin = QStringLiteral("OITM.ItemCode");
    code.attributes.Set(QStringLiteral("WIDTH"), Variant(12));
    FieldDesc value = Field(QStringLiteral("值"), FieldType::Float);
    value.readOnly = true;
    value.provFlags = 3;
    p.fields = {code, value};
    p.attributes.Set(QStringLiteral("TABLE_NAME"), Variant(QStringLiteral("OITM")));
    PacketParam param;
    param.name = QStringLiteral("P1");
    param.type = FieldType::Integer;
    // A negative size shows that sizes are signed in the format; an encoder that took them as
    // unsigned would write other bytes here.
    param.size = -4;
    param.value = Variant(-70000);
    p.params = {param};
    // The lengths sit on both sides of 127 bytes. UTF-8 needs at most three bytes per UTF-16 unit,
    // so 42 units can never exceed 126 bytes, while 43 may reach 129. The 43 x-like letters still
    // take 43 bytes, but the 43 Chinese characters really take 129. The runs of 127 and 128
    // letters then test the limit itself.
    const QString texts[] = {QString(), QStringLiteral("A000123"), QStringLiteral("物料名称 12"),
                             QString(42, QLatin1Char('x')), QString(43, QLatin1Char('y')), QString(43, QChar(0x4E2D)),
                             QString(127, QLatin1Char('z')), QString(128, QLatin1Char('w')),
                             QString::fromUtf16(u"\U0001F600 pair \xD800 lone \xDC00 end \xD83D"),
                             QStringLiteral("Grüße ©")};
    // Row states alternate between unmodified and inserted, so that the state byte is seen to
    // change from row to row. The flip in the loop relies on rsUnmodified being zero.
    std::uint8_t state = rsUnmodified;
    for (const QString& t : texts) {
        p.rows.push_back(PacketRow{state, {Variant(t), Variant(1.5)}, {}});
        state = state ? rsUnmodified : rsInserted;
    }
    // One entry for each kind of value, with both signs and the limits where they matter. The byte
    // array is given its length explicitly because it starts with a zero byte, which would
    // otherwise end the literal.
    const Variant others[] = {Variant(), Variant::Null(), Variant(true), Variant(false), Variant(0), Variant(-1),
                              Variant(2147483647), Variant(static_cast<long long>(-5)),
                              Variant(std::numeric_limits<long long>::min()), Variant(0.1), Variant(-0.0),
                              Variant(Currency::FromUnits(-123456789)), Variant(DateTime::FromMSecs(-86400000)),
                              Variant(QByteArray("\x00\x01\xff", 3)),
                              Variant(VariantArray{Variant(1), Variant(QStringLiteral("x")), Variant(VariantArray{})})};
    // The same value goes into the text column and the Float column, so the bytes also prove that
    // a value is written by its own type and not by the type of its field.
    for (const Variant& v : others)
        p.rows.push_back(PacketRow{rsModified, {v, v}, {}});
    // These bytes belong to the packet built above, down to the order of its rows and fields. If
    // only the encoder was changed and this comparison fails, the format has changed, and
    // replacing the constant would hide that packets already stored may no longer read the same.
    const QByteArray expected = QByteArray::fromHex(
        "8954445001010a5441424c455f4e414d4509044f49544d0204436f646503280001000d4f49544d2e4974656d436f64650105"
        "5749445448041803e580bc0c0000020300000102503107010704dfc5081900090006000000000000f83f0409074130303031"
        "323306000000000000f83f00090fe789a9e69699e5908de7a7b020313206000000000000f83f04092a787878787878787878"
        "78787878787878787878787878787878787878787878787878787878787878787806000000000000f83f00092b7979797979"
        "797979797979797979797979797979797979797979797979797979797979797979797979797906000000000000f83f040981"
        "01e4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4"
        "b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ad"
        "e4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ade4b8ad06000000000000f83f00097f7a7a7a7a7a7a7a7a"
        "7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a"
        "7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a"
        "7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a06000000000000f83f04098001777777777777777777777777777777777777"
        "7777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777"
        "7777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777"
        "7777777777777777777706000000000000f83f00091ef09f9880207061697220efbfbd206c6f6e6520efbfbd20656e6420ef"
        "bfbd06000000000000f83f04090a4772c3bcc39f6520c2a906000000000000f83f0800000801010803030802020804000400"
        "08040104010804feffffff0f04feffffff0f08050905090805ffffffffffffffffff0105ffffffffffffffffff0108069a99"
        "99999999b93f069a9999999999b93f080600000000000000800600000000000000800807a9b4de7507a9b4de750808ffefb2"
        "5208ffefb252080a030001ff0a030001ff080b0304020901780b000b0304020901780b00");
    // Only the encoder is run, with no decoding, because the lone surrogates have no UTF-8 form
    // and could not return as written. Comparing hex text makes a mismatch readable in the test
    // output.
    EXPECT_EQ(EncodeBinaryPacket(p).toHex().toStdString(), expected.toHex().toStdString());
}

// Large packets take other paths: the buffer is sized from the first rows,
// long texts are measured before they are written and counted before they
// are decoded, and the text cache is left out for columns that do not repeat.
TEST(PacketRoundTrip, BinaryLargePacketWithTextsOfEveryLength)
{
    DataPacket p;
    p.fields = {Field(QStringLiteral("Id"), FieldType::Integer), Field(QStringLiteral("Unit"), FieldType::WideString, 8),
                Field(QStringLiteral("Memo"), FieldType::WideMemo), Field(QStringLiteral("Code"), FieldType::WideString, 20)};
    // Three texts repeated over 3000 rows give the decoder something to share, while the Code
    // column below never repeats. Both kinds of column are thus present in one packet.
    const QString units[] = {QStringLiteral("个"), QStringLiteral("箱"), QStringLiteral("kg")};
    for (int i = 0; i < 3000; ++i) {
        // Memos grow past 256 UTF-8 bytes and past 4096 units, mixing
        // ASCII, CJK and surrogate pairs.
        QString memo;
        // Three steps of k add "a", a Chinese character and a surrogate pair, which is 4 UTF-16
        // units but 1 + 3 + 4 = 8 UTF-8 bytes. The longest memo of this kind has 699 steps, so 932
        // units and 1864 bytes.
        for (int k = 0; k < i % 700; ++k)
            memo += k % 3 == 0 ? QStringLiteral("a") : k % 3 == 1 ? QStringLiteral("账") : QStringLiteral("\U0001F4B0");
        // Every 500th row gets a run of one character instead, 5000 to 7500 units long,
        // alternating between ASCII (rows 0, 1000, 2000) and Chinese (rows 500, 1500, 2500). Row 0
        // is among them, so the first rows hold a memo far longer than their neighbours.
        if (i % 500 == 0)
            memo = QString(5000 + i, QChar(i / 500 % 2 ? 0x6570 : 'q'));
        p.rows.push_back(PacketRow{rsUnmodified,
                                   {Variant(i), Variant(units[i % 3]), Variant(memo),
                                    Variant(QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')))},
                                   {}});
    }
    // Equality alone would not notice lost sharing, so the addresses are compared as well. Rows
    // 2999 and 2 both leave remainder 2 when divided by 3, hence both hold "kg", and their strings
    // must point to the same characters.
    const DataPacket back = DecodeBinaryPacket(EncodeBinaryPacket(p));
    EXPECT_TRUE(back == p) << Difference(back, p);
    // Repeating texts still share their strings.
    EXPECT_EQ(back.rows[2999].Value(1).StringRef().constData(), back.rows[2].Value(1).StringRef().constData());
}

// A small packet reads its texts through a small text cache: more distinct
// texts than it has slots, each repeated, some of one length, come back as
// written.
TEST(PacketRoundTrip, SmallPacketWithMoreRepeatedTextsThanCacheSlots)
{
    DataPacket p;
    p.fields = {Field(QStringLiteral("Code"), FieldType::WideString, 8), Field(QStringLiteral("Unit"), FieldType::WideString, 8)};
    // Row i and row i + 80 carry the same code, so 80 distinct codes occur twice each, all two
    // characters long. With the two units that makes 82 distinct texts. Codes of equal length can
    // be told apart only by their content, so a cache that matched on length would return the
    // wrong one.
    for (int i = 0; i < 160; ++i)
        p.rows.push_back(PacketRow{rsUnmodified,
                                   {Variant(QStringLiteral("%1").arg(i % 80, 2, 10, QLatin1Char('0'))),
                                    Variant(i % 2 ? QStringLiteral("箱") : QStringLiteral("个"))},
                                   {}});
    const QByteArray bytes = EncodeBinaryPacket(p);
    // Guards the premise of the test: a packet that grew to 2048 bytes or more might no longer
    // count as small, and the test would pass without exercising the small cache.
    ASSERT_LT(bytes.size(), 2048);
    const DataPacket back = DecodeBinaryPacket(bytes);
    EXPECT_TRUE(back == p) << Difference(back, p);
}

// Packets of many flat rows are read in parts on several threads; the rows
// come back in order with every value type, whatever part they fell in.
TEST(PacketRoundTrip, BinaryPacketReadInPartsKeepsEveryRow)
{
    DataPacket p;
    p.fields = {Field(QStringLiteral("Id"), FieldType::Integer), Field(QStringLiteral("Name"), FieldType::WideString, 40),
                Field(QStringLiteral("Any"), FieldType::Memo), Field(QStringLiteral("Day"), FieldType::DateTime)};
    const DateTime day = DateTime::FromDate(QDate(2026, 1, 1));
    for (int i = 0; i < 12000; ++i) {
        // Eight kinds of value rotate with i % 8, so any long run of rows contains them all.
        // Lengths vary too: the byte array has i % 50 bytes and is empty in row 150, for example.
        // Parts therefore cannot rely on rows of equal size.
        const Variant any[] = {Variant(), Variant::Null(), Variant(i % 2 == 0), Variant(qint64(i) << 40),
                               Variant(i / 7.0), Variant(Currency::FromUnits(-i)), Variant(QByteArray(i % 50, 'b')),
                               Variant(VariantArray{i, QStringLiteral("项%1").arg(i), VariantArray{}})};
        p.rows.push_back(PacketRow{std::uint8_t(i % 3 == 0 ? rsInserted : rsUnmodified),
                                   {Variant(i), Variant(QStringLiteral("物料名称 %1").arg(i)), any[i % 8],
                                    Variant(day.AddDays(i % 365))},
                                   {}});
    }
    const QByteArray bytes = EncodeBinaryPacket(p);
    // Keeps the packet large enough for the reading in parts. If the rows were made shorter or
    // fewer, this line fails instead of letting the test quietly cover only the ordinary path.
    ASSERT_GT(bytes.size(), 256 * 1024);
    const DataPacket back = DecodeBinaryPacket(bytes);
    EXPECT_TRUE(back == p) << Difference(back, p);
}

// In XML a value is plain text, so the field type decides what it is read as. The variant type
// that was written is not kept, unlike in the binary form.
TEST(PacketRoundTrip, XmlReadsValuesAsTheFieldTypeKeepsThem)
{
    // Each case gives the field type, the value put in and the value expected back. Currency units
    // are ten-thousandths, so 0.1 in a Currency field returns as 1000 units and 0.25 in a BCD
    // field as 2500.
    struct Case {
        FieldType type;
        Variant written;
        Variant read;
    } cases[] = {
        {FieldType::Integer, Currency::FromInteger(7), 7},
        {FieldType::Integer, "42", 42},
        {FieldType::LargeInt, 5, 5LL},
        {FieldType::Float, 3, 3.0},
        {FieldType::Currency, Currency::FromUnits(123456), Currency::FromUnits(123456)},
        {FieldType::Currency, 0.1, Currency::FromUnits(1000)},
        {FieldType::BCD, 0.25, Currency::FromUnits(2500)},
        {FieldType::String, 12, "12"},
        {FieldType::Boolean, 1, true},
        {FieldType::Date, "2013-01-05", Variant(Date(2013, 1, 5))},
        // A date with a time of day and a time past the first day keep all of it.
        {FieldType::Date, Variant(Date(2013, 1, 5, 10, 30)), Variant(Date(2013, 1, 5, 10, 30))},
        {FieldType::Time, Variant(Date(1900, 1, 1, 8)), Variant(Date(1900, 1, 1, 8))},
        {FieldType::Blob, "abc", QByteArray("abc")},
        {FieldType::Memo, "备注", "备注"},
    };
    for (const Case& c : cases) {
        const DataPacket packet = OneField(Field("V", c.type, 10), {c.written});
        const DataPacket back = DecodeXmlPacket(EncodeXmlPacket(packet));
        const DataPacket expected = OneField(Field("V", c.type, 10), {c.read});
        EXPECT_TRUE(back == expected) << FieldTypeName(c.type).toStdString() << ": " << Difference(expected, back);
    }
}

TEST(PacketRoundTrip, XmlRefusesValuesItCannotWrite)
{
    // The causes differ: text that is no number, 2 to the power 40 in a 32-bit Integer field, a
    // date beyond what can be written, an Unknown field type and a control character in a name.
    // The Unknown case has no rows, so the field by itself must be enough for the refusal.
    const DataPacket packets[] = {
        OneField(Field("Qty", FieldType::Integer), {"many"}),
        OneField(Field("Qty", FieldType::Integer), {(long long)(1) << 40}),
        OneField(Field("Day", FieldType::Date), {Variant(DateTime::FromMSecs(std::numeric_limits<std::int64_t>::max()))}),
        OneField(Field("Odd", FieldType::Unknown), {}),
        // Names have no encoding of their own: XML cannot hold a control character in one.
        OneField(Field("Bell\x07", FieldType::Integer), {1}),
    };
    for (const DataPacket& p : packets) {
        try {
            EncodeXmlPacket(p);
            ADD_FAILURE() << "no error for " << p.fields[0].name.toStdString();
        } catch (const FormatError& e) {
            // The message has to name the field, so that whoever sees the error can find the
            // column at fault. ADD_FAILURE above does not stop the test, so the remaining packets
            // are still tried.
            EXPECT_TRUE(e.Message().contains(p.fields[0].name)) << e.Message().toStdString();
        }
    }
}

TEST(PacketRoundTrip, XmlLayout)
{
    DataPacket p;
    FieldDesc key = Field("ID", FieldType::Integer);
    key.required = true;
    // Only this column changes provFlags, and only its FIELD element is expected to carry
    // PROVFLAGS; the three flags together are written as 7.
    key.provFlags = pfInUpdate | pfInWhere | pfInKey;
    key.origin = "T.ID";
    FieldDesc calc = Field("Total", FieldType::Float);
    calc.attributes.Set("SERVER_CALC", true);
    // For the BCD field the first number is the decimals and the second the width: 2 and 18 appear
    // as DECIMALS="2" and WIDTH="18".
    p.fields = {key, Field("Name", FieldType::WideString, 20), Field("Amount", FieldType::BCD, 2, 18),
                Field("Price", FieldType::Currency), calc, Field("Notes", FieldType::Memo)};
    PacketRow row;
    row.state = rsInserted;
    // Covers how values are written: the name needs three characters escaped, 15000 units become
    // 1.5, the null Total is left out of the row altogether, and the memo text "x" is written in
    // base64 as eA==.
    row.SetValues({1, "甲&<\"", Currency::FromUnits(15000), 2.5, Variant::Null(), "x"});
    p.rows.push_back(row);
    p.attributes.Set("TABLE_NAME", "T");
    const QString xml = QString::fromUtf8(EncodeXmlPacket(p));
    const QString expected[] = {
        R"(<?xml version="1.0" standalone="yes"?><DATAPACKET Version="2.0"><METADATA><FIELDS>)",
        R"(<FIELD attrname="ID" fieldtype="i4" required="true" PROVFLAGS="7" ORIGIN="T.ID"/>)",
        R"(<FIELD attrname="Name" fieldtype="string.uni" WIDTH="20"/>)",
        R"(<FIELD attrname="Amount" fieldtype="fixed" WIDTH="18" DECIMALS="2"/>)",
        R"(<FIELD attrname="Price" fieldtype="r8" SUBTYPE="Money"/>)",
        R"(<FIELD attrname="Total" fieldtype="r8"><ATTR Name="SERVER_CALC" Type="boolean" Value="TRUE"/></FIELD>)",
        R"(<FIELD attrname="Notes" fieldtype="bin.hex" SUBTYPE="Text"/>)",
        R"(</FIELDS><PARAMS TABLE_NAME="T"/></METADATA><ROWDATA>)",
        R"(<ROW RowState="4" ID="1" Name="甲&amp;&lt;&quot;" Amount="1.5" Price="2.5" Notes="eA=="/>)",
        R"(</ROWDATA></DATAPACKET>)",
    };
    QString all;
    // Finding each piece separately gives a message that points to the element that is wrong. The
    // final comparison with all pieces joined then proves their order and that nothing stands
    // between them.
    for (const QString& part : expected) {
        EXPECT_TRUE(xml.contains(part)) << part.toStdString() << "\nin\n" << xml.toStdString();
        all += part;
    }
    EXPECT_EQ(xml, all);
}

TEST(PacketRoundTrip, XmlNullAndUnassignedByRowState)
{
    // Missing values are null, in modified rows unassigned; the other case is listed.
    DataPacket p;
    p.fields = {Field("A", FieldType::Integer), Field("B", FieldType::String, 5), Field("C", FieldType::Float)};
    PacketRow original;
    original.state = rsOriginal;
    // B is null and simply missing from the row, since missing means null in this state. C is
    // unassigned, the other case, so it must be listed in RowUnassigned.
    original.SetValues({1, Variant::Null(), Variant()});
    PacketRow modified;
    modified.state = rsModified;
    // Here the roles are swapped: the unassigned A is simply missing, and the null B must be
    // listed in RowNull. Mixing up the two defaults would turn null into unassigned on reading.
    modified.SetValues({Variant(), Variant::Null(), 2.0});
    p.rows = {original, modified};
    const QByteArray xml = EncodeXmlPacket(p);
    EXPECT_TRUE(xml.contains(R"(<ROW RowState="1" A="1" RowUnassigned="C"/>)")) << xml.constData();
    EXPECT_TRUE(xml.contains(R"(<ROW RowState="8" C="2" RowNull="B"/>)")) << xml.constData();
    EXPECT_TRUE(DecodeXmlPacket(xml) == p);
}

TEST(PacketRoundTrip, XmlNamesAndTextsThatXmlCannotCarryDirectly)
{
    DataPacket p;
    // Some names are not legal in XML because of a space, a leading digit or parentheses, and
    // others collide: RowState is also the attribute holding the row's state, and xmlns is
    // reserved. All must come back with their exact spelling.
    p.fields = {Field("Cust Code", FieldType::String, 10), Field("RowState", FieldType::Integer),
                Field("1st", FieldType::Integer),          Field("xmlns", FieldType::Integer),
                Field("_1", FieldType::Integer),           Field("科目代码", FieldType::String, 10),
                Field("Sum(x)", FieldType::Float)};
    FieldDesc nested = Field("Detail Rows", FieldType::DataSet);
    nested.detailFields = std::make_shared<QList<FieldDesc>>(QList<FieldDesc>{Field("a b", FieldType::String, 5)});
    p.fields.append(nested);
    p.fields[0].attributes.Set("Display Label", "客户");
    // WIDTH is also the name under which the size of a text field is written, so this attribute
    // has to be kept apart from it or one would overwrite the other.
    p.fields[0].attributes.Set("WIDTH", "clashes with the field's own WIDTH");
    PacketRow row;
    // XML parsers turn a raw tab or carriage return in an attribute value into a space, and XML
    // 1.0 does not allow U+0000 or U+FFFF even as character references. The last value is
    // unassigned because the nested field's data travels in row.details, one packet per nested
    // field.
    row.SetValues({QString("tab\tcr\rnul") + QChar(0) + QChar(0xFFFF), 1, 2, 3, 4, "现金", 0.5, Variant()});
    DataPacket detail;
    detail.fields = *nested.detailFields;
    PacketRow line;
    line.SetValues({QString("\x1b[0m")});
    detail.rows.push_back(line);
    row.details.push_back(detail);
    p.rows.push_back(row);
    const QByteArray xml = EncodeXmlPacket(p);
    const DataPacket back = DecodeXmlPacket(xml);
    EXPECT_TRUE(back == p) << Difference(p, back) << "\n" << xml.constData();
    EXPECT_TRUE(xml.contains(R"(科目代码="现金")")) << xml.constData();
}

TEST(PacketRoundTrip, FieldNamesOf32CharactersAreRefused)
{
    const QString message =
        "Field name cannot be longer then 31 characters.  Try setting ObjectView to True on the dataset";
    // 31 characters is the longest name accepted, so this one must round-trip, and one more N must
    // be refused.
    const QString longest(31, u'N');
    for (const Codec& c : Codecs) {
        DataPacket ok = OneField(Field(longest, FieldType::Integer), {1});
        EXPECT_TRUE(c.decode(c.encode(ok)) == ok) << c.name;
        DataPacket tooLong = OneField(Field(longest + "N", FieldType::Integer), {1});
        try {
            c.encode(tooLong);
            ADD_FAILURE() << c.name << " wrote a 32-character field name";
        } catch (const FormatError& e) {
            EXPECT_EQ(e.Message(), message) << c.name;
        }
        // A nested field name counts too.
        FieldDesc nested = Field("D", FieldType::DataSet);
        // The long name sits one level down in a packet without rows, so the check has to descend
        // into detailFields and cannot wait for a detail packet to appear.
        nested.detailFields =
            std::make_shared<QList<FieldDesc>>(QList<FieldDesc>{Field(longest + "N", FieldType::Integer)});
        DataPacket deep;
        deep.fields = {nested};
        EXPECT_THROW(c.encode(deep), FormatError) << c.name;
    }
}

TEST(PacketRoundTrip, ShapeChecks)
{
    struct Case {
        const char* what;
        DataPacket packet;
        const char* message;
    };
    DataPacket dup = OneField(Field("Code", FieldType::String, 5), {});
    dup.fields.append(Field("CODE", FieldType::Integer));
    DataPacket unnamed = OneField(Field("", FieldType::Integer), {});
    DataPacket narrow = OneField(Field("A", FieldType::Integer), {1});
    // Adds a second value to a row of a one-field packet. The expected message calls it row 1
    // although its index is 0, so rows are counted from one in errors.
    narrow.rows[0].Append(2);
    DataPacket badState = OneField(Field("A", FieldType::Integer), {1}, 16);
    FieldDesc nested = Field("D", FieldType::DataSet);
    nested.detailFields = std::make_shared<QList<FieldDesc>>(QList<FieldDesc>{Field("X", FieldType::Integer)});
    // The row has its one value but no entry in details, which breaks the rule of one detail
    // packet per nested field.
    DataPacket noDetail = OneField(nested, {Variant()});
    Case cases[] = {
        {"duplicate names ignoring case", dup, "\"CODE\" more than once"},
        {"empty name", unnamed, "without a name"},
        {"row wider than the fields", narrow, "Row 1 of the data packet has 2 values for 1 fields"},
        {"unknown row state", badState, "unknown row state 16"},
        {"missing detail packet", noDetail, "0 detail packets for 1 nested fields"},
    };
    for (const Case& c : cases) {
        try {
            ValidatePacketShape(c.packet);
            ADD_FAILURE() << c.what;
        } catch (const FormatError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.message))) << c.what << ": " << e.Message().toStdString();
        }
        // Both encoders must refuse the same packets, so that a malformed packet is stopped before
        // it is written and not only when someone calls ValidatePacketShape.
        for (const Codec& codec : Codecs)
            EXPECT_THROW(codec.encode(c.packet), FormatError) << c.what << " " << codec.name;
    }
}

TEST(PacketRoundTrip, AttributeLookupIgnoresCaseAndKeepsSpelling)
{
    AttributeList a;
    a.Set("Table_Name", "A");
    // Setting a name that differs only in case replaces the value and adds no second entry; the
    // spelling from the first call stays.
    a.Set("TABLE_NAME", "B");
    ASSERT_EQ(a.Items().size(), 1);
    EXPECT_EQ(a.Items()[0].first, "Table_Name");
    EXPECT_EQ(a.Value("table_name").ToString(), "B");
    EXPECT_TRUE(a.Value("missing").IsUnassigned());
    a.Remove("table_NAME");
    EXPECT_TRUE(a.IsEmpty());

    DataPacket p;
    p.fields = {Field("Code", FieldType::String, 5), Field("Name", FieldType::String, 5)};
    EXPECT_EQ(p.FieldIndex("NAME"), 1);
    EXPECT_EQ(p.FieldIndex("Other"), -1);
}

TEST(PacketRoundTrip, DecodePacketRefusesWhatIsNeither)
{
    // An empty input, plain comma-separated text and a three-byte fragment must each end in a
    // FormatError, not in an empty packet.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("name,code\n1,2"), QByteArray("\x89TD", 3)})
        EXPECT_THROW(DecodePacket(bytes), FormatError) << bytes.toHex().toStdString();
    // A byte order mark before XML is fine.
    const QByteArray xml = "\xEF\xBB\xBF" + EncodeXmlPacket(OneField(Field("A", FieldType::Integer), {1}));
    EXPECT_EQ(DecodePacket(xml).rows.size(), 1u);
}

// Field lists met before are checked, written and read once a thread: a
// list that differs in one byte of its binary form reads as itself, a copy
// changed after its check is checked again, and lists past the number kept
// read right when they come back.
TEST(PacketRoundTrip, FieldListsMetBeforeReadAndCheckAsThemselves)
{
    DataPacket first = OneField(Field("Code", FieldType::String, 5), {Variant(QStringLiteral("A1"))});
    first.fields.append(Field("Qty", FieldType::Integer));
    first.rows[0].Append(Variant(3));
    first.fields[1].origin = QStringLiteral("T1.Qty");
    DataPacket second = first;
    // Differs from the first list only in the last letter of the origin, with the same length, so
    // a lookup by length or by field names would mistake one list for the other.
    second.fields[1].origin = QStringLiteral("T1.Qtz");
    // In the second pass both lists have been met before, and because they alternate, a wrong
    // match would return the neighbour's origin.
    for (int pass = 0; pass < 2; ++pass) {
        for (const DataPacket* p : {&first, &second}) {
            const DataPacket back = DecodeBinaryPacket(EncodeBinaryPacket(*p));
            EXPECT_EQ(back.fields, p->fields);
            EXPECT_EQ(back.rows[0].Values(), p->rows[0].Values());
        }
    }
    // A copy of a checked list, changed: checked again.
    const DataPacket read = DecodeBinaryPacket(EncodeBinaryPacket(first));
    DataPacket changed = read;
    // "CODE" now clashes with the first field "Code", ignoring case. The copy must not inherit the
    // result of the earlier check, and the list it was copied from must stay valid, as the next
    // two lines verify.
    changed.fields[1].name = QStringLiteral("CODE");
    EXPECT_THROW(ValidatePacketShape(changed), FormatError);
    EXPECT_NO_THROW(ValidatePacketShape(read));
    // More lists than are kept, then the first ones again.
    QList<QByteArray> bytes;
    // All packets are encoded before the first is decoded. Twice as many lists as are kept means
    // that the early ones have been displaced when their turn comes. The value i in each row shows
    // that rows and field lists still belong together.
    for (int i = 0; i < 2 * packet::KnownFieldLists; ++i)
        bytes.append(EncodeBinaryPacket(OneField(Field(QStringLiteral("F%1").arg(i), FieldType::Integer), {Variant(i)})));
    for (int i = 0; i < bytes.size(); ++i) {
        const DataPacket back = DecodeBinaryPacket(bytes[i]);
        ASSERT_EQ(back.fields.size(), 1);
        EXPECT_EQ(back.fields[0].name, QStringLiteral("F%1").arg(i));
        EXPECT_EQ(back.rows[0].Value(0).ToInt(), i);
    }
}

// Two field lists of the same columns that differ in one column's type (a
// computed column typed by its values) read with the same name, origin and
// attribute strings, so a dataset reopened from either compares them by
// address; a name that differs only in case keeps its own spelling,
// attributes of other values stay apart, and more names than are kept
// still read as written.
TEST(PacketRoundTrip, FieldListsOfTheSameColumnsShareTheirTexts)
{
    // Each list built from texts of its own (the encoder knows the lists
    // it wrote: a copy would share the texts before any read).
    const auto list = [](const char* key, FieldType total, const char* label) {
        DataPacket p;
        // fromLatin1 allocates a new string on each call, whereas one QStringLiteral would hand
        // out the same static data every time. The address comparisons below would then succeed
        // without any sharing by the decoder.
        p.fields = {Field(QString::fromLatin1(key), FieldType::Integer), Field(QString::fromLatin1("ItTotal"), total)};
        p.fields[0].origin = QString::fromLatin1("T1.") + QString::fromLatin1(key);
        p.fields[0].attributes.Set(QStringLiteral("FIELDPROPS"), Variant(QString::fromUtf8(label)));
        return p;
    };
    const DataPacket empty = list("DocEntry", FieldType::Float, "DisplayLabel=单据号");
    const DataPacket stored = list("DocEntry", FieldType::Integer, "DisplayLabel=单据号");
    const DataPacket otherCase = list("DOCENTRY", FieldType::Float, "DisplayLabel=凭证号");

    // Written on another thread: the lists this thread knows are only the
    // ones it reads.
    QList<QByteArray> bytes;
    // The thread is joined before bytes is read, so the captured list is never used from two
    // threads at once.
    std::thread([&] {
        for (const DataPacket* p : {&empty, &stored, &otherCase})
            bytes.append(EncodeBinaryPacket(*p));
    }).join();
    // The order matters: the first read brings in the texts, the second should reuse them, and the
    // third has a different spelling and label that must not be replaced by those already known.
    const DataPacket a = DecodeBinaryPacket(bytes[0]);
    const DataPacket b = DecodeBinaryPacket(bytes[1]);
    const DataPacket c = DecodeBinaryPacket(bytes[2]);
    EXPECT_EQ(a.fields, empty.fields);
    EXPECT_EQ(b.fields, stored.fields);
    EXPECT_EQ(c.fields, otherCase.fields);
    // Both names must share storage although the lists differ in the type of ItTotal, Float
    // against Integer. Sharing therefore works per column text and not only when whole lists are
    // equal.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(a.fields[i].name.constData(), b.fields[i].name.constData()) << i;
    EXPECT_EQ(a.fields[0].origin.constData(), b.fields[0].origin.constData());
    EXPECT_EQ(a.fields[0].attributes.Items().constData(), b.fields[0].attributes.Items().constData());
    EXPECT_EQ(c.fields[0].name, QStringLiteral("DOCENTRY"));
    EXPECT_EQ(c.fields[0].attributes.Value(QStringLiteral("FIELDPROPS")).ToString(),
              QStringLiteral("DisplayLabel=凭证号"));
    EXPECT_EQ(a.fields[0].attributes.Value(QStringLiteral("FIELDPROPS")).ToString(),
              QStringLiteral("DisplayLabel=单据号"));

    // Sixty lists of 100 fields bring 6000 different names, each with its own attribute value from
    // 0 to 5999. A text confused with another one shows up as a wrong name or number.
    for (int n = 0; n < 60; ++n) {
        DataPacket p;
        for (int f = 0; f < 100; ++f) {
            p.fields.append(Field(QStringLiteral("L%1F%2").arg(n).arg(f), FieldType::Integer));
            p.fields.back().attributes.Set(QStringLiteral("N"), Variant(n * 100 + f));
        }
        const DataPacket back = DecodeBinaryPacket(EncodeBinaryPacket(p));
        ASSERT_EQ(back.fields, p.fields) << n;
    }
    EXPECT_EQ(DecodeBinaryPacket(EncodeBinaryPacket(otherCase)).fields, otherCase.fields);
}

// A field is found by its name ignoring case, the first of equal names;
// a name one letter longer or shorter, or another letter, is no field.
TEST(PacketFields, FieldIndexIgnoresCaseOnly)
{
    DataPacket p;
    // The names overlap on purpose: "Doc" begins "DocStatus", and "docstatusx" extends it by one
    // letter. A search that compared only a prefix would return the wrong index.
    for (const char16_t* name : {u"DocStatus", u"Doc", u"Größe", u"docstatusx", u"ÄNDERUNG"}) {
        FieldDesc f;
        f.name = QString::fromUtf16(name);
        f.type = FieldType::String;
        f.size = 10;
        p.fields.append(f);
    }
    // Case is ignored character by character: "grÖße" finds field 2, but "GRÖSSE" does not,
    // because ß is not expanded to SS. An empty name matches nothing and gives -1.
    const struct {
        const char16_t* name;
        int index;
    } cases[] = {{u"DocStatus", 0}, {u"DOCSTATUS", 0}, {u"docstatus", 0}, {u"doc", 1}, {u"DocStatu", -1},
                 {u"DocStatusX", 3}, {u"GRÖSSE", -1}, {u"grÖße", 2}, {u"änderung", 4}, {u"", -1},
                 {u"Dod", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(p.FieldIndex(QString::fromUtf16(c.name)), c.index) << QString::fromUtf16(c.name).toStdString();
}
