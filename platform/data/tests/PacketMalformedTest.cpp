/*
 * Feeds broken packets to the binary and XML decoders and demands a FormatError whose message
 * names the fault. Small binary packets are put together with Bin, usually starting from
 * OneIntField, and XML ones are wrapped in a common document frame; both go through
 * ExpectFormatError. Two further tests damage packets the encoders wrote: one cuts them at each
 * length, the other overwrites single bytes in a large one and checks the reported position. The
 * hand-made bytes and offsets follow the packet layout, so a change of format has to be made here
 * as well.
 */
#include "PacketTestUtil.h"

#include "platform/core/Errors.h"

using namespace platform;
using namespace packettest;

namespace {

// Hand-made binary packets, byte by byte.
struct Bin {
    // The bytes written so far. Methods append to it and return the same object, so calls chain in
    // packet order. Nothing is validated, which is what lets a test write a wrong count, type or
    // text.
    QByteArray b;

    Bin& u8(int v)
    {
        // Keeps the low eight bits, so 0x80 is written as that byte although char may be signed.
        b.append(char(v));
        return *this;
    }
    // Writes an unsigned number in groups of seven bits, lowest first, with the high bit set on
    // each byte that has a successor. 1000 becomes E8 07, and zero still takes one byte.
    Bin& var(std::uint64_t v)
    {
        while (v >= 0x80) {
            b.append(char((v & 0x7F) | 0x80));
            v >>= 7;
        }
        b.append(char(v));
        return *this;
    }
    // Maps signed to unsigned so that small negatives stay short: 0, -1, 1 become 0, 1, 2. The
    // shift is done unsigned, so the lowest 64-bit value does not overflow; it becomes the largest
    // unsigned one and takes ten bytes.
    Bin& zig(std::int64_t v) { return var((std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63)); }
    Bin& text(const QByteArray& utf8)
    {
        // The length counts bytes, not characters, and the bytes go in unchecked, so invalid UTF-8
        // can be planted with a correct length.
        var(std::uint64_t(utf8.size()));
        b.append(utf8);
        return *this;
    }
    // Adds bytes without a length, so a case can announce 1000 bytes with var and then supply
    // three.
    Bin& raw(const QByteArray& bytes)
    {
        b.append(bytes);
        return *this;
    }
    // Signature, version and no packet attributes.
    Bin& header(int version = 1)
    {
        b.append("\x89TDP", 4);
        return u8(version).var(0);
    }
    // A field without flags, origin or attributes.
    Bin& field(const QByteArray& name, int type, int flags = 0)
    {
        // The type is a plain number, so a code outside the enum such as 99 can be written. The
        // closing zero is the attribute count; for a nested dataset field the caller appends the
        // count of inner fields right after it.
        return text(name).u8(type).zig(0).zig(0).u8(flags).u8(3).text("").var(0);
    }
};

// The type byte in a packet is the enum's numeric value, so renumbering FieldType changes what
// these packets mean.
constexpr int tInteger = int(FieldType::Integer);
constexpr int tDataSet = int(FieldType::DataSet);

// Signature, one integer field "A", no params, then the rows part.
Bin OneIntField()
{
    // Returned by value, so the bytes are copied out before the temporary ends. Callers go on with
    // the row count, then for each row a state byte and a tagged value.
    return Bin().header().var(1).field("A", tInteger).var(0);
}

// The decoder is passed as a function pointer so that both formats share one check. The expected
// text is a fragment, which lets a case leave out positions and surrounding words.
void ExpectFormatError(const QByteArray& bytes, DataPacket (*decode)(const QByteArray&), const char* what,
                       const QString& expected)
{
    try {
        decode(bytes);
        // Records a failure without leaving the test, so the remaining cases of the table still
        // run.
        ADD_FAILURE() << what << ": decoded without error";
    } catch (const FormatError& e) {
        EXPECT_TRUE(e.Message().contains(expected))
            << what << ": \"" << e.Message().toStdString() << "\" does not say \"" << expected.toStdString() << "\"";
    } catch (const std::exception& e) {
        // A different exception is reported with the name of its case instead of ending the whole
        // table. The FormatError handler has to stay ahead of this general one.
        ADD_FAILURE() << what << ": " << e.what() << " is not a FormatError";
    }
}

// Shared by the binary and XML cases with a name of 32 characters, one past the limit. It is
// matched literally, so wording and double space must equal the decoder's message.
const QString TooLong =
    "Field name cannot be longer then 31 characters.  Try setting ObjectView to True on the dataset";

} // namespace

TEST(PacketMalformed, EveryTruncationOfAValidPacketFails)
{
    const DataPacket packet = FullPacket();
    struct Codec {
        const char* name;
        QByteArray (*encode)(const DataPacket&);
        DataPacket (*decode)(const QByteArray&);
    };
    for (const auto& [name, encode, decode] : {Codec{"binary", EncodeBinaryPacket, DecodeBinaryPacket},
                                               Codec{"xml", EncodeXmlPacket, DecodeXmlPacket}}) {
        const QByteArray bytes = encode(packet);
        // Starts with the empty input and stops one byte short of the whole packet. The last byte
        // must therefore be essential: if the XML writer ended with a newline, the longest cut
        // would still be a complete document and fail here.
        for (qsizetype n = 0; n < bytes.size(); ++n) {
            try {
                decode(bytes.left(n));
                ADD_FAILURE() << name << ": a packet cut at byte " << n << " of " << bytes.size() << " decoded";
                // One accepted cut is enough to show the fault; going on could flood the output
                // with a failure per byte. An exception of another type is not caught and fails
                // the test.
                break;
            } catch (const FormatError&) {
            }
        }
    }
}

TEST(PacketMalformed, BinaryCases)
{
    // Each round adds a dataset field that announces one inner field, which the next round
    // supplies. Eighteen levels exceed the limit of 16, and the packet just stops there, so the
    // depth must be refused before the missing rest is noticed.
    Bin nestedFields = Bin().header().var(1);
    for (int i = 0; i < 18; ++i)
        nestedFields.field("D", tDataSet, 0x04).var(1);
    // One row in state 0 whose value is an array, tag 11, of one element that is again such an
    // array, eighteen deep.
    Bin nestedArray = OneIntField().var(1).u8(0);
    for (int i = 0; i < 18; ++i)
        nestedArray.u8(11).var(1);
    // Counts and lengths are checked against the bytes that remain: a row count of 2^40 takes a
    // few bytes to write and must be refused as such. Ten FF bytes and a 01 carry more than 64
    // bits. ED A0 80 would be U+D800 and F4 90 80 80 U+110000, neither a valid character. Names
    // that differ in case alone count as duplicates, and the message quotes the second.
    struct Case {
        const char* what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"no signature", QByteArray("TDP\x01", 4), "does not start with the packet signature"},
        {"newer version", Bin().header(2).b, "version 2 is not supported"},
        {"row count beyond the data", OneIntField().var(std::uint64_t(1) << 40).b, "row count 1099511627776 does not fit"},
        {"field count beyond the data", Bin().header().var(1000).b, "field count 1000 does not fit"},
        {"text length beyond the data", Bin().header().var(1).var(std::uint64_t(1) << 62).b, "runs past the end"},
        {"binary value beyond the data", OneIntField().var(1).u8(0).u8(10).var(1000).raw("abc").b, "runs past the end"},
        {"varint longer than 64 bits", OneIntField().var(1).u8(0).u8(5).raw(QByteArray(10, '\xff')).u8(1).b,
         "too large for 64 bits"},
        {"integer out of range", OneIntField().var(1).u8(0).u8(4).zig(std::int64_t(1) << 33).b, "out of range"},
        // Dates hold the years 1 to 9999; the extreme values never wrap around into a year.
        {"date before the year 1", OneIntField().var(1).u8(0).u8(8).zig(DateTime::MinMSecs - 1).b,
         "outside the years 1 to 9999"},
        {"date after the year 9999", OneIntField().var(1).u8(0).u8(8).zig(DateTime::MaxMSecs + 1).b,
         "outside the years 1 to 9999"},
        {"date of the lowest 64-bit value", OneIntField().var(1).u8(0).u8(8).zig(std::numeric_limits<std::int64_t>::min()).b,
         "outside the years 1 to 9999"},
        {"overlong UTF-8", Bin().header().var(1).field("\xC0\xAF", tInteger).b, "not valid UTF-8"},
        {"UTF-8 surrogate", Bin().header().var(1).field("\xED\xA0\x80", tInteger).b, "not valid UTF-8"},
        {"UTF-8 cut short", Bin().header().var(1).field("\xE4\xB8", tInteger).b, "not valid UTF-8"},
        {"UTF-8 past U+10FFFF", Bin().header().var(1).field("\xF4\x90\x80\x80", tInteger).b, "not valid UTF-8"},
        // Texts past 256 bytes are counted before they are decoded.
        {"long text cut short", OneIntField().var(1).u8(0).u8(9).text(QByteArray(300, 'a') + "\xE4\xB8").b,
         "not valid UTF-8"},
        {"long text with an overlong form", OneIntField().var(1).u8(0).u8(9).text("\xE4\xB8\xAD" + QByteArray(300, 'a') + "\xE0\x80\x80x").b,
         "not valid UTF-8"},
        {"long text with a stray continuation byte", OneIntField().var(1).u8(0).u8(9).text(QByteArray(150, 'a') + "\x80" + QByteArray(150, 'b')).b,
         "not valid UTF-8"},
        {"unknown field type", Bin().header().var(1).field("A", 99).b, "unknown field type 99"},
        {"unknown field flags", Bin().header().var(1).field("A", tInteger, 0x80).b, "unknown field flags"},
        {"unknown value tag", OneIntField().var(1).u8(0).u8(77).b, "unknown value tag 77"},
        {"unknown row state", OneIntField().var(1).u8(16).u8(0).b, "unknown row state 16"},
        {"duplicate field names", Bin().header().var(2).field("Code", tInteger).field("CODE", tInteger).var(0).var(0).b,
         "\"CODE\" more than once"},
        {"field name of 32 characters", Bin().header().var(1).field(QByteArray(32, 'n'), tInteger).var(0).var(0).b,
         TooLong},
        {"duplicate attribute", Bin().raw(QByteArray("\x89TDP\x01", 5)).var(2).text("X").u8(1).text("x").u8(1).b,
         "\"x\" appears twice"},
        {"bytes after the packet", OneIntField().var(0).u8(0).b, "1 bytes follow the end of the packet"},
        {"fields nested too deep", nestedFields.b, "nested fields deeper than 16 levels"},
        {"arrays nested too deep", nestedArray.b, "arrays nested deeper than 16 levels"},
        {"unknown parameter direction",
         Bin().header().var(0).var(1).text("P").u8(0).u8(9).zig(0).u8(0).b, "unknown parameter direction 9"},
    };
    for (const Case& c : cases)
        ExpectFormatError(c.bytes, DecodeBinaryPacket, c.what, c.message);
}

// A packet large enough to be read in parts reports its first fault, with
// its place, as a packet read in one pass does; a fault in a later part does
// not hide it.
TEST(PacketMalformed, LargePacketReportsItsFirstFault)
{
    DataPacket p;
    p.fields = {Field(QStringLiteral("Id"), FieldType::Integer), Field(QStringLiteral("Name"), FieldType::WideString, 40)};
    // Two ASCII names mark the rows to damage. Both are ten bytes long, so their length takes one
    // byte, and the number 7000 takes two; the offsets used below depend on this.
    for (int i = 0; i < 12000; ++i) {
        const QString name = i == 7000 ? QStringLiteral("FIRSTFAULT") : i == 9000 ? QStringLiteral("LATERFAULT")
                                                                                  : QStringLiteral("物料名称 %1").arg(i);
        p.rows.push_back(PacketRow{rsUnmodified, {Variant(i), Variant(name)}, {}});
    }
    const QByteArray good = EncodeBinaryPacket(p);
    // The packet has to be big for this test to mean anything; a smaller one might be read in one
    // pass and prove nothing about reading in parts.
    ASSERT_GT(good.size(), 256 * 1024);
    const qsizetype first = good.indexOf("FIRSTFAULT");
    const qsizetype later = good.indexOf("LATERFAULT");

    // Bytes are overwritten in place, never inserted, so lengths and positions stay as they were.
    // FF cannot occur in UTF-8. Both rows are damaged, and the message must give the position of
    // the earlier one.
    QByteArray badText = good;
    badText[first] = '\xFF';
    badText[later] = '\xFF';
    ExpectFormatError(badText, DecodeBinaryPacket, "bad text in a middle row",
                      QStringLiteral("the text value is not valid UTF-8 (at byte %1)").arg(first));

    // The state byte of row 7000 sits before its integer tag and value.
    QByteArray badState = good;
    // Counting back from the text: length at -1, text tag at -2, the two bytes of 7000 at -4 and
    // -3, integer tag at -5, row state at -6. The message says -5 because the position is taken
    // after the state byte has been read.
    badState[first - 6] = '\x80';
    badState[later] = '\xFF';
    ExpectFormatError(badState, DecodeBinaryPacket, "bad row state in a middle row",
                      QStringLiteral("unknown row state 128 (at byte %1)").arg(first - 5));

    QByteArray badTag = good;
    // The tag of the text value. As with the state, the reported position is one past the bad
    // byte, hence -1.
    badTag[first - 2] = '\x7F';
    ExpectFormatError(badTag, DecodeBinaryPacket, "unknown tag in a middle row",
                      QStringLiteral("unknown value tag 127 (at byte %1)").arg(first - 1));

    // The cut falls right before the text of row 9000, whose length still promises ten bytes. Row
    // 7000 is intact here, so the error has to come from the later row.
    ExpectFormatError(good.left(later), DecodeBinaryPacket, "cut in a later row", QStringLiteral("past the end"));
}

TEST(PacketMalformed, XmlCases)
{
    // Wraps field definitions and rows in a valid frame, so the fault in a case comes from the
    // piece passed in. Cases about the frame itself spell out the whole document instead.
    auto doc = [](const QString& fields, const QString& rows) {
        return (R"(<?xml version="1.0" standalone="yes"?><DATAPACKET Version="2.0"><METADATA><FIELDS>)" + fields +
                "</FIELDS><PARAMS/></METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>")
            .toUtf8();
    };
    const QString a = R"(<FIELD attrname="A" fieldtype="i4"/>)";
    const QString s = R"(<FIELD attrname="S" fieldtype="string" WIDTH="5"/>)";
    QString deep;
    for (int i = 0; i < 18; ++i)
        deep += R"(<FIELD attrname="D" fieldtype="nested"><FIELDS>)";
    // The elements are closed again, because otherwise the document would be refused as ill-formed
    // XML before its depth mattered.
    for (int i = 0; i < 18; ++i)
        deep += "</FIELDS></FIELD>";
    // Values must fit the type as well as parse: 4294967296 is 2^32, too large for i4, and
    // 20130231 has eight digits but names no day. A field without a tagname uses its attrname as
    // the tag, so B with the tag A collides with the field A. Rows are counted from 1 in the
    // messages.
    struct Case {
        const char* what;
        QByteArray xml;
        QString message;
    } cases[] = {
        {"not XML", "<DATAPACKET Version=\"2.0\"><METADATA>", "Invalid XML data packet"},
        {"wrong root", "<PACKET/>", "the root element is <PACKET>"},
        {"wrong version", R"(<DATAPACKET Version="1.0"/>)", "version \"1.0\" is not supported"},
        {"document type declaration", R"(<!DOCTYPE D [<!ENTITY e "x">]><DATAPACKET Version="2.0"/>)",
         "document type declaration is not allowed"},
        {"no metadata", R"(<DATAPACKET Version="2.0"><ROWDATA/></DATAPACKET>)", "unexpected element <ROWDATA>"},
        {"unknown field type", doc(R"(<FIELD attrname="A" fieldtype="i16"/>)", ""), "unknown type \"i16\""},
        {"unknown subtype", doc(R"(<FIELD attrname="A" fieldtype="r8" SUBTYPE="Euro"/>)", ""), "(SUBTYPE \"Euro\")"},
        {"field without a name", doc(R"(<FIELD fieldtype="i4"/>)", ""), "a field has no attrname"},
        {"bad width", doc(R"(<FIELD attrname="A" fieldtype="string" WIDTH="wide"/>)", ""), "WIDTH \"wide\""},
        {"duplicate field names", doc(a + R"(<FIELD attrname="a" fieldtype="i4"/>)", ""), "\"a\" more than once"},
        {"field name of 32 characters", doc(R"(<FIELD attrname=")" + QString(32, u'n') + R"(" fieldtype="i4"/>)", ""),
         TooLong},
        {"two fields with one tag", doc(a + R"(<FIELD attrname="B" tagname="A" fieldtype="i4"/>)", ""),
         "two fields have the tag \"A\""},
        {"fields nested too deep", doc(deep, ""), "fields nested deeper than 16 levels"},
        {"value for no field", doc(a, R"(<ROW A="1" B="2"/>)"), "row 1 has a value for \"B\""},
        {"not a number", doc(a, R"(<ROW A="12a"/>)"), "the value \"12a\" of the field \"A\""},
        {"number out of range", doc(a, R"(<ROW A="4294967296"/>)"), "the value \"4294967296\""},
        {"no such date", doc(R"(<FIELD attrname="D" fieldtype="date"/>)", R"(<ROW D="20130231"/>)"),
         "the value \"20130231\""},
        {"date of the year 0", doc(R"(<FIELD attrname="D" fieldtype="date"/>)", R"(<ROW D="00001231"/>)"),
         "the value \"00001231\""},
        {"date of a negative year", doc(R"(<FIELD attrname="D" fieldtype="date"/>)", R"(<ROW D="-00050101"/>)"),
         "the value \"-00050101\""},
        {"date of a five-digit year", doc(R"(<FIELD attrname="D" fieldtype="dateTime"/>)", R"(<ROW D="100000101T00:00:00"/>)"),
         "the value \"100000101T00:00:00\""},
        {"bad base64", doc(R"(<FIELD attrname="B" fieldtype="bin.hex" SUBTYPE="Binary"/>)", R"(<ROW B="@@@"/>)"),
         "the value \"@@@\""},
        {"text not UTF-8", doc(s, R"(<ROW S="/w==" RowBase64="S"/>)"), "not valid UTF-8"},
        {"unknown row state", doc(a, R"(<ROW RowState="16"/>)"), "invalid RowState \"16\""},
        {"row state not a number", doc(a, R"(<ROW RowState="new"/>)"), "invalid RowState \"new\""},
        {"null list names no field", doc(a, R"(<ROW RowNull="B"/>)"), "RowNull names \"B\""},
        {"value given twice", doc(a, R"(<ROW A="1" RowNull="A"/>)"), "gives the field \"A\" twice"},
        {"base64 list on a number", doc(a, R"(<ROW A="1" RowBase64="A"/>)"), "which is not a text"},
        {"details of a plain field", doc(a, R"(<ROW><A/></ROW>)"), "<A>, which is not a nested field"},
        {"unexpected element", doc(a, "<FOO/>"), "unexpected element <FOO> in <ROWDATA>"},
        {"text in rows", doc(a, "hello"), "unexpected text \"hello\""},
        {"unknown value type", R"(<DATAPACKET Version="2.0"><METADATA><FIELDS/><PARAMS><ATTR Name="X" Type="money" Value="1"/></PARAMS></METADATA></DATAPACKET>)",
         "unknown value type \"money\""},
        {"typed value without value", R"(<DATAPACKET Version="2.0"><METADATA><FIELDS/><PARAMS><ATTR Name="X" Type="i4"/></PARAMS></METADATA></DATAPACKET>)",
         "of type i4 has no Value"},
        {"content after the packet", doc(a, "") + "<MORE/>", "Invalid XML data packet"},
    };
    for (const Case& c : cases)
        ExpectFormatError(c.xml, DecodeXmlPacket, c.what, c.message);
}
