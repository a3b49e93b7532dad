// XML data packets in the DATAPACKET Version="2.0" layout:
//
//   <?xml version="1.0" standalone="yes"?>
//   <DATAPACKET Version="2.0">
//     <METADATA>
//       <FIELDS>
//         <FIELD attrname="Code" fieldtype="string" WIDTH="20" required="true" PROVFLAGS="7"/>
//         <FIELD attrname="Lines" fieldtype="nested"><FIELDS>...</FIELDS></FIELD>
//       </FIELDS>
//       <PARAMS TABLE_NAME="Voucher"><ATTR .../><PARAM .../></PARAMS>
//     </METADATA>
//     <ROWDATA>
//       <ROW RowState="4" Code="A01"><Lines><ROW .../></Lines></ROW>
//     </ROWDATA>
//   </DATAPACKET>
//
// Fields: fieldtype and SUBTYPE give the type (see TypeNames); WIDTH is the
// size, or the precision of fixed/fixedFMT whose DECIMALS is the scale;
// PRECISION carries a precision of other types; PROVFLAGS is written when the
// flags differ from pfInUpdate | pfInWhere and ORIGIN when there is one.
// A field whose name cannot serve as an XML name in rows gets a tagname.
//
// Attributes of fields and packets: a text value goes into an XML attribute
// of FIELD or PARAMS; any other value, and a name that cannot be one, into an
// <ATTR Name= Type= Value=/> child. Parameters are <PARAM Name= DataType=
// Direction= Size= Type= Value=/> children of PARAMS. Typed values name their
// variant type (TypedValueNames); arrays hold <ITEM Type= Value=/> children.
//
// Rows: a missing value is null, except in a row whose state has rsModified,
// where it is unassigned (the fields the row did not change). The opposite
// cases are listed by tag in RowNull and RowUnassigned. A text that XML cannot
// hold (control characters) is written as base64 of its UTF-8 and listed in
// RowBase64; typed values say so with Encoding="base64". Memos and binary
// values are base64. Nested detail packets are child elements of ROW named by
// the nested field's tag, with an optional PARAMS and their ROWs.
//
// Values come back as the variant type the field type keeps (CanonicalType).
#include "platform/core/Errors.h"
#include "platform/data/DataPacket.h"
#include "platform/data/PacketBuffer_p.h"
#include "platform/data/PacketCommon_p.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>
#include <QXmlStreamReader>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// ---------------------------------------------------------------- types

struct TypeName {
    // Each row pairs a field type with the two XML attributes that identify it. WriteFields
    // searches by type and ReadFields by the fieldtype and subtype pair, so one table serves both
    // directions and a pair must stay unique.
    FieldType type;
    const char* fieldtype;
    const char* subtype;   // nullptr when none
};

// ReadFields takes the first row whose pair matches. A row with a null subtype matches only when
// SUBTYPE is absent or empty, so "i4" alone gives Integer, "i4" with "Autoinc" gives AutoInc, and
// "i4" with some other SUBTYPE is refused as an unknown type. A type added here also needs a case
// in CanonicalType, or its values would be neither written nor readable.
constexpr TypeName TypeNames[] = {
    {FieldType::String, "string", nullptr},
    {FieldType::FixedChar, "string", "FixedChar"},
    {FieldType::Guid, "string", "Guid"},
    {FieldType::WideString, "string.uni", nullptr},
    {FieldType::Memo, "bin.hex", "Text"},
    {FieldType::WideMemo, "bin.hex", "WideText"},
    {FieldType::Blob, "bin.hex", "Binary"},
    {FieldType::SmallInt, "i2", nullptr},
    {FieldType::Integer, "i4", nullptr},
    {FieldType::AutoInc, "i4", "Autoinc"},
    {FieldType::Word, "ui2", nullptr},
    {FieldType::LargeInt, "i8", nullptr},
    {FieldType::Boolean, "boolean", nullptr},
    {FieldType::Float, "r8", nullptr},
    {FieldType::Currency, "r8", "Money"},
    {FieldType::BCD, "fixed", nullptr},
    {FieldType::FMTBcd, "fixedFMT", nullptr},
    {FieldType::Date, "date", nullptr},
    {FieldType::Time, "time", nullptr},
    {FieldType::DateTime, "dateTime", nullptr},
    {FieldType::Bytes, "bytes", nullptr},
    {FieldType::VarBytes, "varbytes", nullptr},
    {FieldType::DataSet, "nested", nullptr},
};

// Returns null for a type without a row in the table, such as Unknown. WriteFields turns that into
// an error, while FailValue prints "?" instead, so callers have to expect null.
const TypeName* FindTypeName(FieldType type)
{
    for (const TypeName& t : TypeNames) {
        if (t.type == type)
            return &t;
    }
    return nullptr;
}

// For these two types WIDTH carries the precision and DECIMALS the size. WriteFields and
// ReadFields both ask this function, which keeps the swap the same in both directions.
bool IsBcd(FieldType t)
{
    return t == FieldType::BCD || t == FieldType::FMTBcd;
}

// For these types WriteFields writes WIDTH even when the size is 0. For other types outside the
// BCD pair a size of 0 is left out, which reads back as 0 because ReadFields starts its width at
// 0.
bool HasTextWidth(FieldType t)
{
    return t == FieldType::String || t == FieldType::FixedChar || t == FieldType::WideString ||
           t == FieldType::Guid || t == FieldType::Bytes || t == FieldType::VarBytes;
}

// The variant type a field of this type holds once read from XML.
enum class Canonical { Text, Memo, Integer, Int64, Boolean, Double, Currency, Date, Bytes, None };

// WriteValue and ReadFieldValue both switch on this result, so a change here alters how values are
// written and how they are read at once. Several field types share a result: BCD values travel as
// currency, for example, but FMTBcd values as doubles. None marks types that have no value of
// their own in a row.
Canonical CanonicalType(FieldType t)
{
    switch (t) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::WideString:
    case FieldType::Guid:
        return Canonical::Text;
    case FieldType::Memo:
    case FieldType::WideMemo:
        return Canonical::Memo;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc:
        return Canonical::Integer;
    case FieldType::LargeInt:
        return Canonical::Int64;
    case FieldType::Boolean:
        return Canonical::Boolean;
    case FieldType::Float:
    case FieldType::FMTBcd:
        return Canonical::Double;
    case FieldType::Currency:
    case FieldType::BCD:
        return Canonical::Currency;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return Canonical::Date;
    case FieldType::Blob:
    case FieldType::Bytes:
    case FieldType::VarBytes:
        return Canonical::Bytes;
    case FieldType::DataSet:
    case FieldType::Unknown:
        return Canonical::None;
    }
    return Canonical::None;
}

// Gives the Type= name of a variant for values that carry their own type: ATTR, PARAM and ITEM
// elements. Row values do not use it, because there the field's type decides.
struct TypedValueName {
    VariantType type;
    const char* name;
};

// These names overlap with the fieldtype names but do not always mean the same: "fixed" here is a
// Currency variant, while as a fieldtype it is BCD. ReadTypedValue searches the same table in the
// other direction, so the names must stay unique.
constexpr TypedValueName TypedValueNames[] = {
    {VariantType::Unassigned, "unassigned"}, {VariantType::Null, "null"},
    {VariantType::Boolean, "boolean"},       {VariantType::Integer, "i4"},
    {VariantType::Int64, "i8"},              {VariantType::Double, "r8"},
    {VariantType::Currency, "fixed"},        {VariantType::DateTime, "dateTime"},
    {VariantType::String, "string"},         {VariantType::Bytes, "bin.hex"},
    {VariantType::Array, "array"},
};

const char* TypedValueName(VariantType t)
{
    for (const auto& n : TypedValueNames) {
        if (n.type == t)
            return n.name;
    }
    return "null";
}

// The writer leaves PROVFLAGS out when the flags equal this value, and the reader starts each
// field with it. Changing it would change the meaning of packets that were written without the
// attribute.
constexpr std::uint8_t DefaultProvFlags = pfInUpdate | pfInWhere;

// Indexed by the numeric value of ParamDirection when writing, and the index is cast back to
// ParamDirection when reading. The order must therefore follow that enum exactly.
const char* const DirectionNames[] = {"Unknown", "Input", "Output", "InputOutput", "Result"};

// XML attributes of FIELD that describe the field itself.
const char* const FieldXmlAttributes[] = {"attrname", "tagname", "fieldtype", "SUBTYPE",  "WIDTH",   "DECIMALS",
                                          "PRECISION", "required", "readonly", "PROVFLAGS", "ORIGIN"};
// XML attributes of ROW that are not field values.
const char* const RowXmlAttributes[] = {"RowState", "RowNull", "RowUnassigned", "RowBase64"};

// N is deduced from the array, so a name added to one of the tables is covered without changing a
// count. The caller picks the case rule: the writer compares without regard to case, while row
// reading compares exactly.
template <std::size_t N>
bool IsOneOf(QStringView name, const char* const (&names)[N], Qt::CaseSensitivity cs)
{
    for (const char* n : names) {
        if (name.compare(QLatin1StringView(n), cs) == 0)
            return true;
    }
    return false;
}

// Names written as XML names: a conservative subset of what XML allows
// (ASCII letters, digits, "_", "-", "." and CJK ideographs), never starting
// with "xml", so that any reader takes them.
bool IsSafeXmlName(QStringView name)
{
    // XML reserves names that begin with "xml" in any mix of case. An empty name is refused here
    // too, since the loop below would accept it.
    if (name.isEmpty() || name.startsWith(u"xml", Qt::CaseInsensitive))
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' ||
                            (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
                            (c >= 0xF900 && c <= 0xFAFF);
        if (letter)
            continue;
        // Digits, "-" and "." may not start an XML name, hence the test on i. "A-1" passes, while
        // "2nd" fails at its first character. A colon is not accepted anywhere, so a field name
        // cannot look like a namespace prefix.
        if (i > 0 && ((c >= u'0' && c <= u'9') || c == u'-' || c == u'.'))
            continue;
        return false;
    }
    return true;
}

// Characters an XML 1.0 document can carry.
bool IsXmlText(QStringView s)
{
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    // Works on UTF-16 units. What ends in false is a control character other than tab, line feed
    // and carriage return, half of a surrogate pair standing alone, and U+FFFE or U+FFFF.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c >= 0x20 && c < 0xD800)
            continue;
        if (c == 0x9 || c == 0xA || c == 0xD || (c >= 0xE000 && c <= 0xFFFD))
            continue;
        // A valid pair is one character outside the basic plane and takes two units. The extra
        // step skips the low half, which would be refused if the loop looked at it by itself.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

// Dates of the years 1 to 9999, the range of the system's dates.
bool DateInRange(DateTime d)
{
    return d.IsInRange();
}

// ---------------------------------------------------------------- value text

QString DoubleText(double d)
{
    // These spellings are tested for by ParseDouble before it parses digits, so the two functions
    // have to agree on them.
    if (std::isnan(d))
        return QStringLiteral("NAN");
    if (std::isinf(d))
        return d < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Without a precision argument std::to_chars gives the shortest text that reads back as
    // exactly the same double, whatever the locale: 0.1 becomes "0.1" and 1e20 becomes "1e+20".
    // The longest such text has 24 characters, so 32 bytes are enough.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, d);
    return QString::fromLatin1(buf, res.ptr - buf);
}

// "yyyyMMdd", "hh:mm:ss[.zzz]" or "yyyyMMddThh:mm:ss[.zzz]"; dateOnly and
// timeOnly ask for the short forms when the value allows them.
QString DateText(DateTime d, bool dateOnly, bool timeOnly)
{
    const std::int64_t ms = d.MSecs();
    // A time without a day is stored as milliseconds within day zero. Only such a value may drop
    // its date: 34,200,000 ms becomes "09:30:00", and ParseDate adds it to day 0 again. A time
    // value lying on another day keeps its date part, because leaving it out would lose that day.
    const bool inFirstDay = ms >= 0 && ms < DateTime::MSecsPerDay;
    QString text;
    if (!(timeOnly && inFirstDay)) {
        const QDate date = d.Date();
        const int y = date.year();
        text = QStringLiteral("%1%2%3%4")
                   .arg(y < 0 ? QStringLiteral("-") : QString())
                   .arg(std::abs(y), 4, 10, QLatin1Char('0'))
                   .arg(date.month(), 2, 10, QLatin1Char('0'))
                   .arg(date.day(), 2, 10, QLatin1Char('0'));
        // A day is shortened only when no time of day would be lost. With a time present the text
        // goes on with "T" and the time, even if the caller asked for a date only.
        if (dateOnly && !d.HasTime())
            return text;
        text += u'T';
    }
    const QTime t = d.Time();
    text += QStringLiteral("%1:%2:%3")
                .arg(t.hour(), 2, 10, QLatin1Char('0'))
                .arg(t.minute(), 2, 10, QLatin1Char('0'))
                .arg(t.second(), 2, 10, QLatin1Char('0'));
    // Milliseconds are padded to three digits, as ParseTime accepts either no fraction or exactly
    // three digits: 5 ms is written as ".005".
    if (t.msec())
        text += QStringLiteral(".%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
    return text;
}

// Latin-1 copy of a short token for the number parsers; false when it is
// too long or not ASCII.
bool ToAscii(QStringView s, char (&buf)[64], std::size_t& n)
{
    // The buffer holds 64 characters and a token of 64 or more is refused, so the longest accepted
    // one has 63. The copy has no terminating zero; callers must use n.
    if (s.size() >= qsizetype(sizeof buf))
        return false;
    n = std::size_t(s.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = s[qsizetype(i)].unicode();
        if (c >= 0x80)
            return false;
        buf[i] = char(c);
    }
    return true;
}

// Strict by design of std::from_chars: no leading blanks, no "+", no locale. The end pointer is
// compared so that "12x" fails instead of giving 12, and a number too large for Int fails as well,
// so "2147483648" is not accepted for a 32-bit integer. An empty text is refused.
template <class Int>
bool ParseInt(QStringView s, Int& out)
{
    char buf[64];
    std::size_t n;
    if (!ToAscii(s, buf, n) || n == 0)
        return false;
    const auto res = std::from_chars(buf, buf + n, out, 10);
    return res.ec == std::errc() && res.ptr == buf + n;
}

bool ParseDouble(QStringView s, double& out)
{
    if (s == u"NAN") {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (s == u"INF" || s == u"-INF") {
        out = s[0] == u'-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    char buf[64];
    std::size_t n;
    if (!ToAscii(s, buf, n) || n == 0)
        return false;
    // std::from_chars also understands words such as "inf" and "nan" in any case. Letting only
    // number characters through leaves the three spellings handled above as the only way to write
    // a value that is not finite.
    for (std::size_t i = 0; i < n; ++i) {
        const char c = buf[i];
        if (!((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E' || c == '+'))
            return false;
    }
    // The whole token must be used up. A leading "+" passes the filter above but is refused here,
    // and so is a number beyond the range of a double, such as "1e999".
    const auto res = std::from_chars(buf, buf + n, out, std::chars_format::general);
    return res.ec == std::errc() && res.ptr == buf + n;
}

// Reads exactly the given number of digits from pos, with no sign or blanks, and fails when the
// text is too short. The callers ask for five digits at most, so the sum cannot overflow an int.
bool ParseFixedDigits(QStringView s, qsizetype pos, int digits, int& out)
{
    if (pos + digits > s.size())
        return false;
    out = 0;
    for (int i = 0; i < digits; ++i) {
        const char16_t c = s[pos + i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        out = out * 10 + (c - u'0');
    }
    return true;
}

// Accepts the lengths 8 and 12 only, "hh:mm:ss" and "hh:mm:ss.zzz". For "09:30:00.250" the result
// is ((9 * 60 + 30) * 60 + 0) * 1000 + 250 = 34,200,250 ms. Hour 24 and second 60 are refused, so
// the result stays below one day.
bool ParseTime(QStringView s, std::int64_t& ms)
{
    int h, m, sec, msec = 0;
    if (s.size() < 8 || !ParseFixedDigits(s, 0, 2, h) || s[2] != u':' || !ParseFixedDigits(s, 3, 2, m) ||
        s[5] != u':' || !ParseFixedDigits(s, 6, 2, sec))
        return false;
    if (s.size() != 8 && (s.size() != 12 || s[8] != u'.' || !ParseFixedDigits(s, 9, 3, msec)))
        return false;
    if (h > 23 || m > 59 || sec > 59)
        return false;
    ms = ((h * 60 + m) * 60 + sec) * 1000 + msec;
    return true;
}

bool ParseDay(QStringView s, std::int64_t& ms)
{
    // A leading minus sign is recognised only so that the digits behind it can be split; the range
    // check below then refuses the value.
    const bool negative = s.startsWith(u'-');
    const QStringView digits = negative ? s.mid(1) : s;
    int year, month, day;
    // Month and day are the last four digits and the year is whatever stands before them, four or
    // five digits. A five-digit year passes the check of years below only when it starts with a
    // zero.
    if (digits.size() < 8 || digits.size() > 9 || !ParseFixedDigits(digits, 0, int(digits.size() - 4), year) ||
        !ParseFixedDigits(digits, digits.size() - 4, 2, month) || !ParseFixedDigits(digits, digits.size() - 2, 2, day))
        return false;
    if (negative || year < 1 || year > 9999)
        return false;
    const QDate date(year, month, day);
    // QDate knows the length of the months, so a day such as the 30th of February fails here,
    // although its digits are well formed.
    if (!date.isValid())
        return false;
    ms = DateTime::FromDate(date).MSecs();
    return true;
}

// Reads the forms DateText writes: a day, a time of day, or both joined by "T".
bool ParseDate(QStringView s, DateTime& out)
{
    std::int64_t day = 0, time = 0;
    // The presence of "T" or ":" decides the form, so no field type is needed. For a day alone,
    // time stays 0, which is midnight; for a time alone, day stays 0, which is the day DateText
    // leaves out.
    const qsizetype t = s.indexOf(u'T');
    if (t >= 0) {
        if (!ParseDay(s.left(t), day) || !ParseTime(s.mid(t + 1), time))
            return false;
    } else if (s.contains(u':')) {
        if (!ParseTime(s, time))
            return false;
    } else if (!ParseDay(s, day)) {
        return false;
    }
    out = DateTime::FromMSecs(day + time);
    return DateInRange(out);
}

// ---------------------------------------------------------------- writing

unsigned char* EscapeXml(char c, unsigned char* out)
{
    const char* rep;
    switch (c) {
    case '&': rep = "&amp;"; break;
    case '<': rep = "&lt;"; break;
    case '>': rep = "&gt;"; break;
    case '"': rep = "&quot;"; break;
    // Tab, line feed and carriage return are written as character references because an XML parser
    // turns the literal characters into blanks inside an attribute value. Without this a text with
    // several lines would come back as one line.
    case '\t': rep = "&#9;"; break;
    case '\n': rep = "&#10;"; break;
    case '\r': rep = "&#13;"; break;
    default: return nullptr;
    }
    const std::size_t n = std::strlen(rep);
    std::memcpy(out, rep, n);
    return out + n;
}

// A field's tag (the XML name of its values in rows) and, for nested fields,
// the tags of the detail level.
struct Level {
    const QList<FieldDesc>* fields = nullptr;
    QList<QString> tags;
    std::vector<Level> details;   // one per DataSet field, in field order
};

// Gives each field a name usable in rows. Names that can serve as they are get reserved first, so
// that a made-up tag never takes the name of a later field. Comparison ignores case. The result
// depends only on the list, which WriteFields relies on when it builds the tags of a nested level
// a second time.
Level MakeLevel(const QList<FieldDesc>& fields)
{
    Level level;
    level.fields = &fields;
    QSet<QString> used;
    // The special attributes of ROW stand beside the field values, so a field with such a name, in
    // any case, must get a made-up tag.
    for (const char* reserved : RowXmlAttributes)
        used.insert(QString::fromLatin1(reserved).toCaseFolded());
    QList<bool> needsTag;
    for (const FieldDesc& f : fields) {
        const bool plain = IsSafeXmlName(f.name) && !IsOneOf(f.name, RowXmlAttributes, Qt::CaseInsensitive);
        needsTag.append(!plain);
        if (plain)
            used.insert(f.name.toCaseFolded());
    }
    for (qsizetype i = 0; i < fields.size(); ++i) {
        QString tag = fields[i].name;
        if (needsTag[i]) {
            // The number is the field's position starting at 1. The third field named "Unit price"
            // gets "_3"; if another field is really called "_3", the loop makes it "_3_".
            tag = QStringLiteral("_%1").arg(i + 1);
            while (used.contains(tag.toCaseFolded()))
                tag += u'_';
            used.insert(tag.toCaseFolded());
        }
        level.tags.append(tag);
        if (fields[i].type == FieldType::DataSet)
            level.details.push_back(MakeLevel(packet::DetailFields(fields[i])));
    }
    return level;
}

// Builds the document by appending to the inherited buffer from left to right. Nothing written can
// be taken back, so a start tag has to have all its attributes before its first child. This is why
// several methods below go through their items twice, once for attributes and once for children.
// No blanks are added between elements.
class XmlWriter : public packet::ByteBuffer {
public:
    using ByteBuffer::ByteBuffer;

    // The third argument is how many bytes to allow for: the longest replacement in EscapeXml,
    // &quot;, has 6 bytes, and a UTF-16 unit needs at most 3 bytes in UTF-8. A longer replacement
    // in EscapeXml would need a larger factor here.
    void Escaped(QStringView s) { PutUtf8(s, std::size_t(s.size()) * 6, EscapeXml); }
    // Writes without escaping, so the text must already be a valid XML name, such as a tag from
    // MakeLevel or a name that IsPlainAttribute accepted.
    void Name(QStringView s) { PutUtf8(s, std::size_t(s.size()) * 3); }

    // ' name="value"'
    void Attribute(const char* name, QStringView value)
    {
        Put(' ');
        Put(name, std::strlen(name));
        Literal("=\"");
        Escaped(value);
        Put('"');
    }
    // The value goes out byte for byte, without escaping or conversion. It has to be ASCII without
    // markup characters, as the names in the tables above are.
    void Attribute(const char* name, QLatin1StringView value)
    {
        Put(' ');
        Put(name, std::strlen(name));
        Literal("=\"");
        Put(value.data(), std::size_t(value.size()));
        Put('"');
    }
    void Attribute(const char* name, std::int64_t value)
    {
        char buf[24];
        const auto res = std::to_chars(buf, buf + sizeof buf, value);
        Put(' ');
        Put(name, std::strlen(name));
        Literal("=\"");
        Put(buf, std::size_t(res.ptr - buf));
        Put('"');
    }
    // A name or other text without an encoding of its own: refused when XML
    // cannot carry it, rather than written as a broken document.
    void CheckedAttribute(const char* name, const QString& value, const char* what)
    {
        if (!IsXmlText(value))
            throw FormatError(QStringLiteral("The %1 \"%2\" has characters an XML data packet cannot hold")
                                  .arg(QLatin1StringView(what), value.toHtmlEscaped()));
        Attribute(name, value);
    }
    void NamedAttribute(QStringView name, QStringView value)
    {
        Put(' ');
        Name(name);
        Literal("=\"");
        Escaped(value);
        Put('"');
    }

    void WritePacket(const DataPacket& packet);

private:
    void WriteFields(const QList<FieldDesc>& fields, const Level& level);
    void WriteParams(const AttributeList& attributes, const QList<PacketParam>& params);
    // Shared by ATTR, PARAM and ITEM. The caller has written the start of the tag and its own
    // attributes. The element is closed here, except for an array with items: then only its
    // children are written and the caller must add the end tag.
    void WriteTypedValue(const Variant& value);   // Type= Value= [Encoding=] then '/>' or children
    void WriteRows(const Level& level, const std::vector<PacketRow>& rows, int depth);
    void WriteValue(const FieldDesc& f, const Variant& v, const QString& tag, std::size_t row, QString* base64Tags);
    [[noreturn]] void FailValue(const FieldDesc& f, const Variant& v, std::size_t row, const TypeName* t);

    // Number of arrays currently open in WriteTypedValue. It is raised around the items and
    // lowered afterwards, so it returns to 0 between values.
    int m_itemDepth = 0;
};

// Decides between an XML attribute and an ATTR child. WriteFields and WriteParams ask it once in
// each of their two passes, so an attribute lands in exactly one place.
bool IsPlainAttribute(const QString& name, const Variant& value, bool onField)
{
    if (value.Type() != VariantType::String || !IsSafeXmlName(name) || !IsXmlText(value.StringRef()))
        return false;
    // ReadFields matches the names of its own attributes without regard to case. An extra
    // attribute called "width" would be taken for the field's WIDTH, so on a field it must go into
    // an ATTR child.
    return !(onField && IsOneOf(name, FieldXmlAttributes, Qt::CaseInsensitive));
}

void XmlWriter::WriteTypedValue(const Variant& value)
{
    Put(' ');
    Literal("Type=\"");
    const char* type = TypedValueName(value.Type());
    Put(type, std::strlen(type));
    Put('"');
    switch (value.Type()) {
    case VariantType::Unassigned:
    case VariantType::Null:
        break;
    case VariantType::Boolean:
        Attribute("Value", value.ToBool() ? u"TRUE" : u"FALSE");
        break;
    case VariantType::Integer:
    case VariantType::Int64:
        Attribute("Value", value.ToInt64());
        break;
    case VariantType::Double:
        Attribute("Value", DoubleText(value.ToDouble()));
        break;
    case VariantType::Currency:
        Attribute("Value", value.ToCurrency().ToString());
        break;
    case VariantType::DateTime: {
        const DateTime d = value.ToDateTime();
        if (!DateInRange(d))
            throw FormatError(QStringLiteral("The date value %1 ms cannot be written to an XML data packet").arg(d.MSecs()));
        // A moment at midnight is shortened to the day alone. Nothing is lost, since ParseDate
        // reads a bare day as midnight and the type name is still "dateTime".
        Attribute("Value", DateText(d, true, false));
        break;
    }
    case VariantType::String:
        if (IsXmlText(value.StringRef())) {
            Attribute("Value", value.StringRef());
        } else {
            Attribute("Value", QString::fromLatin1(value.StringRef().toUtf8().toBase64()));
            // Encoding is written for strings only. Bytes are base64 in any case, and
            // ReadTypedValue refuses the attribute on them.
            Attribute("Encoding", u"base64");
        }
        break;
    case VariantType::Bytes:
        Attribute("Value", QString::fromLatin1(value.ToBytes().toBase64()));
        break;
    case VariantType::Array: {
        // The same limit as in ReadTypedValue, counted from 0 at the outermost array, so an array
        // that can be written is not refused for its depth when read back. It applies to an empty
        // array as well.
        if (m_itemDepth >= packet::MaxDepth)
            throw FormatError(QStringLiteral("Arrays nested deeper than %1 levels cannot be written").arg(packet::MaxDepth));
        const VariantArray items = value.ToArray();
        // An empty array leaves the switch here and is closed as "/>" below, like a simple value.
        // The callers test for a non-empty array before they write an end tag, and that test must
        // match this one.
        if (items.isEmpty())
            break;
        Put('>');
        ++m_itemDepth;
        for (const Variant& item : items) {
            Literal("<ITEM");
            WriteTypedValue(item);
            if (item.Type() == VariantType::Array && !item.ToArray().isEmpty())
                Literal("</ITEM>");
        }
        --m_itemDepth;
        return;   // the caller closes the element
    }
    }
    Literal("/>");
}

// Writes one list of fields and calls itself for nested fields. level must have been made from the
// same list, since level.tags is indexed by the field's position.
void XmlWriter::WriteFields(const QList<FieldDesc>& fields, const Level& level)
{
    Literal("<FIELDS>");
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const FieldDesc& f = fields[i];
        const TypeName* t = FindTypeName(f.type);
        if (!t)
            throw FormatError(QStringLiteral("The field \"%1\" has no data type an XML data packet can hold").arg(f.name));
        Literal("<FIELD");
        CheckedAttribute("attrname", f.name, "field name");
        // A reader takes the field name as the tag when tagname is absent, so it is written only
        // where the two differ.
        if (level.tags[i] != f.name)
            Attribute("tagname", level.tags[i]);
        Attribute("fieldtype", QLatin1StringView(t->fieldtype));
        if (t->subtype)
            Attribute("SUBTYPE", QLatin1StringView(t->subtype));
        if (IsBcd(f.type)) {
            // A BCD field with precision 18 and size 4 becomes WIDTH="18" DECIMALS="4". For the
            // other types below, WIDTH is the size and the precision has an attribute of its own.
            Attribute("WIDTH", f.precision);
            Attribute("DECIMALS", f.size);
        } else {
            if (f.size != 0 || HasTextWidth(f.type))
                Attribute("WIDTH", f.size);
            if (f.precision != 0)
                Attribute("PRECISION", f.precision);
        }
        if (f.required)
            Attribute("required", u"true");
        if (f.readOnly)
            Attribute("readonly", u"true");
        if (f.provFlags != DefaultProvFlags)
            Attribute("PROVFLAGS", f.provFlags);
        if (!f.origin.isEmpty())
            CheckedAttribute("ORIGIN", f.origin, "origin");
        // First pass over the extra attributes: the plain ones complete the start tag, and the
        // flag remembers whether some are left that need a child element.
        bool children = false;
        for (const auto& [name, value] : f.attributes.Items()) {
            if (IsPlainAttribute(name, value, true))
                NamedAttribute(name, value.StringRef());
            else
                children = true;
        }
        const QList<FieldDesc>& detail = packet::DetailFields(f);
        if (!children && detail.isEmpty()) {
            Literal("/>");
            continue;
        }
        Put('>');
        if (!detail.isEmpty()) {
            // The tags of a nested level come from its own field list.
            const Level own = MakeLevel(detail);
            WriteFields(detail, own);
        }
        for (const auto& [name, value] : f.attributes.Items()) {
            if (IsPlainAttribute(name, value, true))
                continue;
            Literal("<ATTR");
            CheckedAttribute("Name", name, "attribute name");
            WriteTypedValue(value);
            if (value.Type() == VariantType::Array && !value.ToArray().isEmpty())
                Literal("</ATTR>");
        }
        Literal("</FIELD>");
    }
    Literal("</FIELDS>");
}

// Used for the packet and for detail packets. The PARAMS element is written even when there is
// nothing to put in it; WriteRows avoids that for details by testing beforehand.
void XmlWriter::WriteParams(const AttributeList& attributes, const QList<PacketParam>& params)
{
    Literal("<PARAMS");
    bool children = !params.isEmpty();
    for (const auto& [name, value] : attributes.Items()) {
        if (IsPlainAttribute(name, value, false))
            NamedAttribute(name, value.StringRef());
        else
            children = true;
    }
    if (!children) {
        Literal("/>");
        return;
    }
    Put('>');
    for (const auto& [name, value] : attributes.Items()) {
        if (IsPlainAttribute(name, value, false))
            continue;
        Literal("<ATTR");
        CheckedAttribute("Name", name, "attribute name");
        WriteTypedValue(value);
        if (value.Type() == VariantType::Array && !value.ToArray().isEmpty())
            Literal("</ATTR>");
    }
    for (const PacketParam& p : params) {
        Literal("<PARAM");
        CheckedAttribute("Name", p.name, "parameter name");
        // A parameter without a known type has no DataType attribute. ReadParams then leaves the
        // type at the default of PacketParam.
        if (p.type != FieldType::Unknown)
            Attribute("DataType", FieldTypeName(p.type));
        Attribute("Direction", QLatin1StringView(DirectionNames[int(p.direction)]));
        if (p.size != 0)
            Attribute("Size", p.size);
        WriteTypedValue(p.value);
        if (p.value.Type() == VariantType::Array && !p.value.ToArray().isEmpty())
            Literal("</PARAM>");
    }
    Literal("</PARAMS>");
}

// Shows a string value itself, cut to 40 characters, and other values only by the name of their
// type. row counts from 0 inside the list being written, so a detail row is numbered within its
// own detail packet.
void XmlWriter::FailValue(const FieldDesc& f, const Variant& v, std::size_t row, const TypeName* t)
{
    QString shown = v.TypeName();
    if (v.Type() == VariantType::String)
        shown = QStringLiteral("\"%1\"").arg(v.StringRef().left(40));
    throw FormatError(QStringLiteral("Row %1, field \"%2\": the value %3 cannot be written as %4")
                          .arg(row + 1)
                          .arg(f.name, shown, QLatin1StringView(t ? t->fieldtype : "?")));
}

// Writes one value as an attribute of the open ROW tag, converting it to the type the field keeps.
// The caller has already sorted out null, unassigned and nested fields. A text that must be
// encoded adds its tag to base64Tags, which WriteRows puts into RowBase64 after the last field.
void XmlWriter::WriteValue(const FieldDesc& f, const Variant& v, const QString& tag, std::size_t row,
                           QString* base64Tags)
{
    char buf[32];
    // Shortcut for text known to be plain ASCII without markup characters: digits, base64 and
    // fixed words. It skips the escaping that NamedAttribute does.
    auto ascii = [&](const char* text, std::size_t n) {
        Put(' ');
        Name(tag);
        Literal("=\"");
        Put(text, n);
        Put('"');
    };
    auto base64 = [&](const QByteArray& bytes) {
        const QByteArray encoded = bytes.toBase64();
        ascii(encoded.constData(), std::size_t(encoded.size()));
    };
    try {
        switch (CanonicalType(f.type)) {
        case Canonical::Text: {
            const QString text = v.ToString();
            if (IsXmlText(text)) {
                NamedAttribute(tag, text);
            } else {
                base64(text.toUtf8());
                if (!base64Tags->isEmpty())
                    *base64Tags += u' ';
                *base64Tags += tag;
            }
            break;
        }
        // Memos are always base64, whatever their content, so they are not listed in RowBase64;
        // ReadRow refuses a memo in that list.
        case Canonical::Memo:
            base64(v.ToString().toUtf8());
            break;
        case Canonical::Bytes:
            base64(v.ToBytes());
            break;
        case Canonical::Integer: {
            const auto res = std::to_chars(buf, buf + sizeof buf, v.ToInt());
            ascii(buf, std::size_t(res.ptr - buf));
            break;
        }
        case Canonical::Int64: {
            const auto res = std::to_chars(buf, buf + sizeof buf, v.ToInt64());
            ascii(buf, std::size_t(res.ptr - buf));
            break;
        }
        case Canonical::Boolean:
            if (v.ToBool())
                ascii("TRUE", 4);
            else
                ascii("FALSE", 5);
            break;
        case Canonical::Double: {
            const double d = v.ToDouble();
            if (std::isfinite(d)) {
                const auto res = std::to_chars(buf, buf + sizeof buf, d);
                ascii(buf, std::size_t(res.ptr - buf));
            } else {
                NamedAttribute(tag, DoubleText(d));
            }
            break;
        }
        case Canonical::Currency:
            NamedAttribute(tag, v.ToCurrency().ToString());
            break;
        case Canonical::Date: {
            const DateTime d = v.ToDateTime();
            if (!DateInRange(d))
                FailValue(f, v, row, FindTypeName(f.type));
            // A Date field drops a midnight time and a Time field drops day zero. A DateTime field
            // asks for neither, so midnight is written out in full there.
            NamedAttribute(tag, DateText(d, f.type == FieldType::Date, f.type == FieldType::Time));
            break;
        }
        case Canonical::None:
            break;
        }
    } catch (const ConversionError&) {
        FailValue(f, v, row, FindTypeName(f.type));
    } catch (const RangeError&) {
        FailValue(f, v, row, FindTypeName(f.type));
    }
}

// Writes the rows of one level and calls itself for their details. Each row needs one details
// entry per DataSet field, in field order, because d counts along with these fields.
void XmlWriter::WriteRows(const Level& level, const std::vector<PacketRow>& rows, int depth)
{
    const QList<FieldDesc>& fields = *level.fields;
    QString nullTags, unassignedTags, base64Tags;
    auto add = [](QString& list, const QString& tag) {
        if (!list.isEmpty())
            list += u' ';
        list += tag;
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const PacketRow& row = rows[r];
        // Decides what an absent attribute means in this row. Only the opposite case is listed: in
        // a modified row the nulls, in other rows the unassigned values. ReadRow applies the same
        // rule, so the two must change together.
        const bool missingIsUnassigned = row.state & rsModified;
        nullTags.clear();
        unassignedTags.clear();
        base64Tags.clear();
        Literal("<ROW");
        if (row.state)
            Attribute("RowState", row.state);
        bool hasDetails = false;
        std::size_t d = 0;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const FieldDesc& f = fields[i];
            if (f.type == FieldType::DataSet) {
                const DataPacket& detail = row.details[d++];
                // A detail packet counts as present when it has rows, parameters or attributes. An
                // empty one is left out entirely, and ReadRow makes an empty packet with the
                // proper fields in its place.
                hasDetails |= !detail.rows.empty() || !detail.params.isEmpty() || !detail.attributes.IsEmpty();
                continue;
            }
            const Variant& v = row.Value(i);
            if (v.IsNull()) {
                if (missingIsUnassigned)
                    add(nullTags, level.tags[i]);
            } else if (v.IsUnassigned()) {
                if (!missingIsUnassigned)
                    add(unassignedTags, level.tags[i]);
            } else {
                WriteValue(f, v, level.tags[i], r, &base64Tags);
            }
        }
        // The lists come after the field values because they are complete only then. ReadRow does
        // not depend on this order, as it collects them in a separate pass before it looks at
        // values.
        if (!nullTags.isEmpty())
            Attribute("RowNull", nullTags);
        if (!unassignedTags.isEmpty())
            Attribute("RowUnassigned", unassignedTags);
        if (!base64Tags.isEmpty())
            Attribute("RowBase64", base64Tags);
        if (!hasDetails) {
            Literal("/>");
            continue;
        }
        Put('>');
        // The count starts again for the second pass. It must also advance for empty details,
        // hence the increment before the test that skips them.
        d = 0;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (fields[i].type != FieldType::DataSet)
                continue;
            const Level& sub = level.details[d];
            const DataPacket& detail = row.details[d++];
            if (detail.rows.empty() && detail.params.isEmpty() && detail.attributes.IsEmpty())
                continue;
            Put('<');
            Name(level.tags[i]);
            Put('>');
            if (!detail.params.isEmpty() || !detail.attributes.IsEmpty())
                WriteParams(detail.attributes, detail.params);
            WriteRows(sub, detail.rows, depth + 1);
            Literal("</");
            Name(level.tags[i]);
            Put('>');
        }
        Literal("</ROW>");
    }
}

void XmlWriter::WritePacket(const DataPacket& packet)
{
    // The level points into packet.fields and is shared by the field list and the rows, so both
    // use the same tags.
    const Level level = MakeLevel(packet.fields);
    Literal("<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA>");
    WriteFields(packet.fields, level);
    WriteParams(packet.attributes, packet.params);
    Literal("</METADATA><ROWDATA>");
    WriteRows(level, packet.rows, 0);
    Literal("</ROWDATA></DATAPACKET>");
}

// ---------------------------------------------------------------- reading

// The level being read: its fields, the tag of each and a lookup from tag to field.
struct ReadLevel {
    QList<FieldDesc> fields;
    QList<QString> tags;
    QHash<QString, int> byTag;
    QList<int> detailIndex;   // per field: index among DataSet fields, or -1
    std::vector<ReadLevel> details;
};

// Reads the document in one pass with a pull parser. Each reading method starts with the stream on
// the start tag of its element and returns with it on the matching end tag; the NextChild loops
// depend on this. Errors leave as FormatError with the position in the text.
class XmlReader {
public:
    // Namespace prefixes are not resolved. Attributes are accordingly compared by their qualified
    // name, as written in the document.
    explicit XmlReader(const QByteArray& xml) : m_x(xml) { m_x.setNamespaceProcessing(false); }

    DataPacket Read();

private:
    [[noreturn]] void Fail(const QString& what) const
    {
        throw FormatError(QStringLiteral("Invalid XML data packet: %1 (line %2, column %3)")
                              .arg(what)
                              .arg(m_x.lineNumber())
                              .arg(m_x.columnNumber()));
    }
    [[noreturn]] void FailXml() const { Fail(m_x.errorString()); }

    bool NextChild();          // true at a child's start, false at the parent's end
    void ExpectNoChildren();   // the current element has no child elements
    void ExpectNoAttributes(const QXmlStreamAttributes& attrs);
    QString ElementName() const { return m_x.name().toString(); }
    // A name or other text the encoder writes as it is.
    QString XmlText(QStringView text, const char* what) const
    {
        if (!IsXmlText(text))
            Fail(QStringLiteral("the %1 \"%2\" has characters XML cannot hold")
                     .arg(QLatin1StringView(what), text.toString().toHtmlEscaped()));
        return text.toString();
    }

    ReadLevel ReadFields(int depth);
    ReadLevel MakeReadLevel(QList<FieldDesc> fields, const QList<QString>& tags);
    void ReadParams(AttributeList& attributes, QList<PacketParam>& params);
    Variant ReadTypedValue(const QXmlStreamAttributes& attrs, int depth);
    void ReadRows(const ReadLevel& level, std::vector<PacketRow>& rows, int depth);
    void ReadRow(const ReadLevel& level, PacketRow& row, int depth);
    Variant ReadFieldValue(const FieldDesc& f, QStringView text, bool base64);
    void ReadDetail(const ReadLevel& level, DataPacket& detail, int depth);

    QXmlStreamReader m_x;
    // Counts all rows in document order, detail rows included, starting at 1. It serves error
    // messages only.
    std::size_t m_rowNumber = 0;
};

// Moves on to the next child of the current element, passing over blanks, comments and processing
// instructions. After a true result the caller must read the child up to its end tag before
// calling again; otherwise the child's end would be taken for the parent's.
bool XmlReader::NextChild()
{
    for (;;) {
        switch (m_x.readNext()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::EndElement:
            return false;
        case QXmlStreamReader::Characters:
            if (!m_x.isWhitespace())
                Fail(QStringLiteral("unexpected text \"%1\"").arg(m_x.text().left(40)));
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            break;
        case QXmlStreamReader::DTD:
            Fail(QStringLiteral("a document type declaration is not allowed"));
        case QXmlStreamReader::EntityReference:
            Fail(QStringLiteral("the entity \"%1\" is not allowed").arg(m_x.name()));
        case QXmlStreamReader::Invalid:
            FailXml();
        default:
            Fail(QStringLiteral("unexpected %1").arg(m_x.tokenString()));
        }
    }
}

void XmlReader::ExpectNoChildren()
{
    // Copied before the stream moves on, because afterwards m_x.name() is the unexpected child and
    // no longer this element.
    const QString name = ElementName();
    // Also has the effect of moving the stream to the element's end tag, which is how simple
    // values are finished in ReadTypedValue.
    if (NextChild())
        Fail(QStringLiteral("unexpected element <%1> inside <%2>").arg(m_x.name(), name));
}

void XmlReader::ExpectNoAttributes(const QXmlStreamAttributes& attrs)
{
    if (!attrs.isEmpty())
        Fail(QStringLiteral("unexpected attribute \"%1\" on <%2>").arg(attrs.first().qualifiedName(), m_x.name()));
}

bool ParseFlag(QStringView s, bool& out)
{
    if (s.compare(u"true", Qt::CaseInsensitive) == 0 || s == u"1")
        return out = true, true;
    if (s.compare(u"false", Qt::CaseInsensitive) == 0 || s == u"0")
        return out = false, true;
    return false;
}

// Reads one FIELDS element and calls itself for nested ones. tagNames grows together with fields,
// and nested gets one entry per DataSet field in the same order, which is what MakeReadLevel
// assumes when it numbers them.
ReadLevel XmlReader::ReadFields(int depth)
{
    if (depth > packet::MaxDepth)
        Fail(QStringLiteral("fields nested deeper than %1 levels").arg(packet::MaxDepth));
    ExpectNoAttributes(m_x.attributes());
    QList<FieldDesc> fields;
    QList<QString> tagNames;
    std::vector<ReadLevel> nested;
    while (NextChild()) {
        if (m_x.name() != u"FIELD")
            Fail(QStringLiteral("unexpected element <%1> in <FIELDS>").arg(m_x.name()));
        FieldDesc f;
        f.provFlags = DefaultProvFlags;
        QString fieldtype, subtype, tagname;
        bool hasName = false, hasType = false, hasTag = false;
        int width = 0, decimals = 0, precision = 0;
        auto number = [&](const QXmlStreamAttribute& a, int& out) {
            if (!ParseInt(a.value(), out))
                Fail(QStringLiteral("the %1 \"%2\" of a field is not a number").arg(a.qualifiedName(), a.value()));
        };
        for (const QXmlStreamAttribute& a : m_x.attributes()) {
            const QStringView n = a.qualifiedName();
            if (n.compare(u"attrname", Qt::CaseInsensitive) == 0) {
                f.name = XmlText(a.value(), "field name");
                hasName = true;
            } else if (n.compare(u"tagname", Qt::CaseInsensitive) == 0) {
                tagname = a.value().toString();
                hasTag = true;
            } else if (n.compare(u"fieldtype", Qt::CaseInsensitive) == 0) {
                fieldtype = a.value().toString();
                hasType = true;
            } else if (n.compare(u"SUBTYPE", Qt::CaseInsensitive) == 0) {
                subtype = a.value().toString();
            } else if (n.compare(u"WIDTH", Qt::CaseInsensitive) == 0) {
                number(a, width);
            } else if (n.compare(u"DECIMALS", Qt::CaseInsensitive) == 0) {
                number(a, decimals);
            } else if (n.compare(u"PRECISION", Qt::CaseInsensitive) == 0) {
                number(a, precision);
            } else if (n.compare(u"required", Qt::CaseInsensitive) == 0) {
                if (!ParseFlag(a.value(), f.required))
                    Fail(QStringLiteral("required=\"%1\" is not true or false").arg(a.value()));
            } else if (n.compare(u"readonly", Qt::CaseInsensitive) == 0) {
                if (!ParseFlag(a.value(), f.readOnly))
                    Fail(QStringLiteral("readonly=\"%1\" is not true or false").arg(a.value()));
            } else if (n.compare(u"PROVFLAGS", Qt::CaseInsensitive) == 0) {
                int flags;
                number(a, flags);
                if (flags < 0 || flags > 255)
                    Fail(QStringLiteral("PROVFLAGS=\"%1\" is out of range").arg(a.value()));
                f.provFlags = std::uint8_t(flags);
            } else if (n.compare(u"ORIGIN", Qt::CaseInsensitive) == 0) {
                f.origin = XmlText(a.value(), "origin");
            } else {
                // Whatever is not one of the field's own attributes is kept as a text attribute of
                // the field. This is the counterpart of the plain attributes in WriteFields.
                f.attributes.Set(XmlText(n, "attribute name"), a.value().toString());
            }
        }
        if (!hasName)
            Fail(QStringLiteral("a field has no attrname"));
        if (!hasType)
            Fail(QStringLiteral("the field \"%1\" has no fieldtype").arg(f.name));
        const TypeName* type = nullptr;
        for (const TypeName& t : TypeNames) {
            if (fieldtype == QLatin1StringView(t.fieldtype) &&
                (t.subtype ? subtype == QLatin1StringView(t.subtype) : subtype.isEmpty())) {
                type = &t;
                break;
            }
        }
        // The table has no bin.hex row without a subtype. Such a field is read as a Blob, which
        // makes no assumption about text in the bytes.
        if (!type && fieldtype == u"bin.hex" && subtype.isEmpty())
            type = FindTypeName(FieldType::Blob);
        if (!type)
            Fail(QStringLiteral("the field \"%1\" has the unknown type \"%2\"%3")
                     .arg(f.name, fieldtype, subtype.isEmpty() ? QString() : QStringLiteral(" (SUBTYPE \"%1\")").arg(subtype)));
        f.type = type->type;
        if (IsBcd(f.type)) {
            f.precision = width;
            f.size = decimals;
        } else {
            f.size = width;
            f.precision = precision;
        }
        // A nested field starts with an empty field list in place of a null pointer, and keeps it
        // when there is no FIELDS child.
        if (f.type == FieldType::DataSet)
            f.detailFields = std::make_shared<const QList<FieldDesc>>();
        ReadLevel sub;
        bool hasSub = false;
        while (NextChild()) {
            if (m_x.name() == u"FIELDS") {
                if (hasSub)
                    Fail(QStringLiteral("the field \"%1\" has more than one <FIELDS>").arg(f.name));
                sub = ReadFields(depth + 1);
                f.detailFields = std::make_shared<const QList<FieldDesc>>(sub.fields);
                hasSub = true;
            } else if (m_x.name() == u"ATTR") {
                const QXmlStreamAttributes attrs = m_x.attributes();
                if (!attrs.hasAttribute(QStringLiteral("Name")))
                    Fail(QStringLiteral("an <ATTR> of the field \"%1\" has no Name").arg(f.name));
                const QString name = XmlText(attrs.value(QStringLiteral("Name")), "attribute name");
                // ATTR children are read after the XML attributes, so this also catches a name
                // given once in each form.
                if (f.attributes.Contains(name))
                    Fail(QStringLiteral("the field \"%1\" has the attribute \"%2\" twice").arg(f.name, name));
                f.attributes.Set(name, ReadTypedValue(attrs, 0));
            } else {
                Fail(QStringLiteral("unexpected element <%1> in <FIELD>").arg(m_x.name()));
            }
        }
        // A nested field without FIELDS still needs a level. Without it the entries of nested
        // would shift, and later fields would get the wrong details.
        if (f.type == FieldType::DataSet && !hasSub)
            sub = MakeReadLevel({}, {});
        if (f.type == FieldType::DataSet)
            nested.push_back(std::move(sub));
        // An empty tagname counts as given and is not replaced by the field name; MakeReadLevel
        // then refuses it.
        tagNames.append(hasTag ? tagname : f.name);
        fields.append(std::move(f));
    }
    packet::ValidateFieldList(fields, depth);
    ReadLevel level = MakeReadLevel(std::move(fields), tagNames);
    level.details = std::move(nested);
    return level;
}

// Builds the lookup from tag to field and leaves details for the caller to fill. tagNames must
// have one entry per field. Tags are compared exactly, so "a" and "A" may both be used in one
// packet.
ReadLevel XmlReader::MakeReadLevel(QList<FieldDesc> fields, const QList<QString>& tagNames)
{
    ReadLevel level;
    level.fields = std::move(fields);
    int datasets = 0;
    for (qsizetype i = 0; i < level.fields.size(); ++i) {
        const QString& tag = tagNames[i];
        // A field with such a tag could not be told apart from the row's own attributes, and an
        // empty tag cannot occur in a row at all.
        if (tag.isEmpty() || IsOneOf(tag, RowXmlAttributes, Qt::CaseSensitive))
            Fail(QStringLiteral("the field \"%1\" has the tag \"%2\", which rows cannot use")
                     .arg(level.fields[i].name, tag));
        if (level.byTag.contains(tag))
            Fail(QStringLiteral("two fields have the tag \"%1\"").arg(tag));
        level.byTag.insert(tag, int(i));
        level.tags.append(tag);
        level.detailIndex.append(level.fields[i].type == FieldType::DataSet ? datasets++ : -1);
    }
    return level;
}

// Counterpart of WriteTypedValue, for an element whose attributes the caller has already fetched.
// attrs must stay alive during the call, since type, value and encoding are views into it and are
// still used after the stream has moved on. On return the stream is on the element's end tag, for
// arrays as for simple values.
Variant XmlReader::ReadTypedValue(const QXmlStreamAttributes& attrs, int depth)
{
    const QString element = ElementName();
    const QStringView type = attrs.value(QStringLiteral("Type"));
    const QStringView value = attrs.value(QStringLiteral("Value"));
    const bool hasValue = attrs.hasAttribute(QStringLiteral("Value"));
    const QStringView encoding = attrs.value(QStringLiteral("Encoding"));
    auto bad = [&]() -> Variant {
        Fail(QStringLiteral("the %1 value \"%2\" of <%3> is not valid").arg(type, value.left(40), element));
    };
    VariantType vt = VariantType::Unassigned;
    bool known = false;
    for (const auto& n : TypedValueNames) {
        if (type == QLatin1StringView(n.name)) {
            vt = n.type;
            known = true;
        }
    }
    // A missing Type gives an empty view, which matches no name and is refused here too.
    if (!known)
        Fail(QStringLiteral("<%1> has the unknown value type \"%2\"").arg(element, type));
    if (!encoding.isEmpty() && !(encoding == u"base64" && vt == VariantType::String))
        Fail(QStringLiteral("<%1> has the unknown encoding \"%2\"").arg(element, encoding));
    if (vt != VariantType::Array) {
        ExpectNoChildren();
        if (vt != VariantType::Unassigned && vt != VariantType::Null && !hasValue)
            Fail(QStringLiteral("<%1> of type %2 has no Value").arg(element, type));
    }
    switch (vt) {
    case VariantType::Unassigned: return Variant();
    case VariantType::Null: return Variant::Null();
    case VariantType::Boolean:
        // Exact spelling is required here, whereas a Boolean in a row is accepted in any case.
        if (value == u"TRUE")
            return true;
        if (value == u"FALSE")
            return false;
        return bad();
    case VariantType::Integer: {
        std::int32_t i;
        return ParseInt(value, i) ? Variant(int(i)) : bad();
    }
    case VariantType::Int64: {
        long long i;
        return ParseInt(value, i) ? Variant(i) : bad();
    }
    case VariantType::Double: {
        double d;
        return ParseDouble(value, d) ? Variant(d) : bad();
    }
    case VariantType::Currency: {
        const auto c = Currency::FromString(value);
        // Empty text and blanks at either end are refused whatever FromString makes of them.
        return c && !value.isEmpty() && value.trimmed().size() == value.size() ? Variant(*c) : bad();
    }
    case VariantType::DateTime: {
        DateTime d;
        return ParseDate(value, d) ? Variant(d) : bad();
    }
    case VariantType::String: {
        if (encoding.isEmpty())
            return value.toString();
        // The abort option makes a character outside the base64 alphabet an error. By default Qt
        // skips such characters, which would turn damaged text into wrong data without notice.
        const auto decoded = QByteArray::fromBase64Encoding(value.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return bad();
        QString text;
        if (!packet::DecodeUtf8(reinterpret_cast<const unsigned char*>((*decoded).constData()),
                                std::size_t((*decoded).size()), text))
            Fail(QStringLiteral("the text of <%1> is not valid UTF-8").arg(element));
        return text;
    }
    case VariantType::Bytes: {
        const auto decoded = QByteArray::fromBase64Encoding(value.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return decoded ? Variant(*decoded) : bad();
    }
    case VariantType::Array: {
        if (hasValue)
            Fail(QStringLiteral("an array <%1> has a Value").arg(element));
        if (depth >= packet::MaxDepth)
            Fail(QStringLiteral("arrays nested deeper than %1 levels").arg(packet::MaxDepth));
        VariantArray items;
        while (NextChild()) {
            if (m_x.name() != u"ITEM")
                Fail(QStringLiteral("unexpected element <%1> in an array").arg(m_x.name()));
            // The depth rises by one per array level. The item is read up to its end tag, so
            // NextChild goes on with the following ITEM or ends the loop.
            items.append(ReadTypedValue(m_x.attributes(), depth + 1));
        }
        return items;
    }
    }
    return bad();
}

// Reads the PARAMS of the packet or of a detail packet. Its XML attributes become text attributes;
// ATTR children hold the typed ones, and a name occurring in both is refused.
void XmlReader::ReadParams(AttributeList& attributes, QList<PacketParam>& params)
{
    for (const QXmlStreamAttribute& a : m_x.attributes())
        attributes.Set(XmlText(a.qualifiedName(), "attribute name"), a.value().toString());
    while (NextChild()) {
        const QXmlStreamAttributes attrs = m_x.attributes();
        if (m_x.name() == u"ATTR") {
            if (!attrs.hasAttribute(QStringLiteral("Name")))
                Fail(QStringLiteral("an <ATTR> has no Name"));
            const QString name = XmlText(attrs.value(QStringLiteral("Name")), "attribute name");
            if (attributes.Contains(name))
                Fail(QStringLiteral("the packet has the attribute \"%1\" twice").arg(name));
            attributes.Set(name, ReadTypedValue(attrs, 0));
        } else if (m_x.name() == u"PARAM") {
            PacketParam p;
            if (!attrs.hasAttribute(QStringLiteral("Name")))
                Fail(QStringLiteral("a <PARAM> has no Name"));
            p.name = XmlText(attrs.value(QStringLiteral("Name")), "parameter name");
            if (attrs.hasAttribute(QStringLiteral("DataType"))) {
                const QStringView dt = attrs.value(QStringLiteral("DataType"));
                bool found = false;
                // Tries the enum values from 0 up to DataSet until the name fits. A field type
                // numbered above DataSet would not be found by this loop.
                for (int t = 0; t <= int(FieldType::DataSet) && !found; ++t) {
                    if (FieldTypeName(FieldType(t)) == dt) {
                        p.type = FieldType(t);
                        found = true;
                    }
                }
                if (!found)
                    Fail(QStringLiteral("the parameter \"%1\" has the unknown DataType \"%2\"").arg(p.name, dt));
            }
            const QStringView dir = attrs.value(QStringLiteral("Direction"));
            bool found = false;
            for (int d = 0; d < int(std::size(DirectionNames)) && !found; ++d) {
                if (dir == QLatin1StringView(DirectionNames[d])) {
                    p.direction = ParamDirection(d);
                    found = true;
                }
            }
            // Direction is required: when it is missing, the empty text matches no name. The
            // writer puts it on each parameter, "Unknown" included.
            if (!found)
                Fail(QStringLiteral("the parameter \"%1\" has the unknown Direction \"%2\"").arg(p.name, dir));
            if (attrs.hasAttribute(QStringLiteral("Size")) && !ParseInt(attrs.value(QStringLiteral("Size")), p.size))
                Fail(QStringLiteral("the Size of the parameter \"%1\" is not a number").arg(p.name));
            p.value = ReadTypedValue(attrs, 0);
            params.append(std::move(p));
        } else {
            Fail(QStringLiteral("unexpected element <%1> in <PARAMS>").arg(m_x.name()));
        }
    }
}

// Turns the text of one attribute into the variant type of the field. base64 matters for text
// fields only; memos and binary values are decoded regardless. Errors use m_rowNumber, which is
// still this row's number because ReadRow reads the values before the details.
Variant XmlReader::ReadFieldValue(const FieldDesc& f, QStringView text, bool base64)
{
    auto bad = [&]() -> Variant {
        Fail(QStringLiteral("row %1: the value \"%2\" of the field \"%3\" is not valid")
                 .arg(m_rowNumber)
                 .arg(text.left(40))
                 .arg(f.name));
    };
    auto fromBase64 = [&](bool utf8) -> Variant {
        const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return bad();
        if (!utf8)
            return *decoded;
        QString s;
        if (!packet::DecodeUtf8(reinterpret_cast<const unsigned char*>((*decoded).constData()),
                                std::size_t((*decoded).size()), s))
            Fail(QStringLiteral("row %1: the text of the field \"%2\" is not valid UTF-8").arg(m_rowNumber).arg(f.name));
        return s;
    };
    switch (CanonicalType(f.type)) {
    case Canonical::Text:
        return base64 ? fromBase64(true) : Variant(text.toString());
    case Canonical::Memo:
        return fromBase64(true);
    case Canonical::Bytes:
        return fromBase64(false);
    case Canonical::Integer: {
        std::int32_t i;
        return ParseInt(text, i) ? Variant(int(i)) : bad();
    }
    case Canonical::Int64: {
        long long i;
        return ParseInt(text, i) ? Variant(i) : bad();
    }
    case Canonical::Boolean:
        if (text.compare(u"TRUE", Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(u"FALSE", Qt::CaseInsensitive) == 0)
            return false;
        return bad();
    case Canonical::Double: {
        double d;
        return ParseDouble(text, d) ? Variant(d) : bad();
    }
    case Canonical::Currency: {
        if (text.trimmed().size() != text.size())
            return bad();
        // The exact decimal form is tried first, so ordinary amounts do not pass through a double
        // and its rounding. Only text FromString does not accept goes on to the second attempt.
        if (const auto c = Currency::FromString(text))
            return Variant(*c);
        // A money value written as a double ("1e+20", "1.5E-5").
        double d;
        if (!ParseDouble(text, d) || !std::isfinite(d))
            return bad();
        try {
            return Variant(Currency::FromDouble(d));
        } catch (const RangeError&) {
            return bad();
        }
    }
    case Canonical::Date: {
        DateTime d;
        // All three date types accept all three forms. A Time field may hold a full date with
        // time, as DateText writes it when the time is not on day zero.
        return ParseDate(text, d) ? Variant(d) : bad();
    }
    case Canonical::None:
        break;
    }
    Fail(QStringLiteral("row %1: the nested field \"%2\" cannot have a value").arg(m_rowNumber).arg(f.name));
}

// An element named after the nested field's tag, without attributes of its own. PARAMS is accepted
// only as the first child, which is where WriteRows puts it; detail.fields has been set by
// ReadRow.
void XmlReader::ReadDetail(const ReadLevel& level, DataPacket& detail, int depth)
{
    ExpectNoAttributes(m_x.attributes());
    bool first = true;
    while (NextChild()) {
        if (m_x.name() == u"PARAMS" && first) {
            ReadParams(detail.attributes, detail.params);
        } else if (m_x.name() == u"ROW") {
            ReadRow(level, detail.rows.emplace_back(), depth);
        } else {
            Fail(QStringLiteral("unexpected element <%1> in a detail packet").arg(m_x.name()));
        }
        first = false;
    }
}

// Works in a fixed order: the special attributes, default values for the fields, the null and
// unassigned lists, the field values, then the details. The defaults depend on RowState and the
// decoding on RowBase64, so both must be known before the first value is read.
void XmlReader::ReadRow(const ReadLevel& level, PacketRow& row, int depth)
{
    // Kept in a local variable because reading details raises m_rowNumber. Messages after that
    // still have to name this row.
    const std::size_t rowNumber = ++m_rowNumber;
    const qsizetype width = level.fields.size();
    const QXmlStreamAttributes attrs = m_x.attributes();
    QStringView nullTags, unassignedTags, base64Tags;
    for (const QXmlStreamAttribute& a : attrs) {
        const QStringView n = a.qualifiedName();
        // Quick way past ordinary values. The shortest special name, RowNull, has 7 characters, so
        // none is lost by the length test.
        if (n.size() < 6 || n[0] != u'R' || n[1] != u'o' || n[2] != u'w')
            continue;
        if (n == u"RowState") {
            int state;
            // The range check keeps the cast to eight bits from changing the value, and the mask
            // refuses bits this program does not know.
            if (!ParseInt(a.value(), state) || state < 0 || state > 255 ||
                (state & ~int(packet::KnownRowStateBits)))
                Fail(QStringLiteral("row %1 has the invalid RowState \"%2\"").arg(rowNumber).arg(a.value()));
            row.state = std::uint8_t(state);
        } else if (n == u"RowNull") {
            nullTags = a.value();
        } else if (n == u"RowUnassigned") {
            unassignedTags = a.value();
        } else if (n == u"RowBase64") {
            base64Tags = a.value();
        }
    }
    const Variant missing = (row.state & rsModified) ? Variant() : Variant::Null();
    row.Reserve(width);
    // Gives the row a value at each position first, so that Set can replace single ones
    // afterwards. Nested fields hold an unassigned value here; their data is in row.details.
    for (qsizetype i = 0; i < width; ++i)
        row.Append(level.fields[i].type == FieldType::DataSet ? Variant() : missing);

    // Each field's value at most once: from an attribute or from a list.
    QVarLengthArray<bool, 64> given(width, false);
    QVarLengthArray<bool, 64> inBase64(width, false);
    auto forTags = [&](QStringView list, const char* listName, auto&& apply) {
        for (QStringView tag : list.split(u' ', Qt::SkipEmptyParts)) {
            const int i = level.byTag.value(tag.toString(), -1);
            if (i < 0 || level.fields[i].type == FieldType::DataSet)
                Fail(QStringLiteral("row %1: %2 names \"%3\", which is not a field of the packet")
                         .arg(rowNumber)
                         .arg(QLatin1StringView(listName), tag));
            apply(i);
        }
    };
    forTags(nullTags, "RowNull", [&](int i) {
        if (given[i])
            Fail(QStringLiteral("row %1 gives the field \"%2\" twice").arg(rowNumber).arg(level.fields[i].name));
        given[i] = true;
        row.Set(i, Variant::Null());
    });
    forTags(unassignedTags, "RowUnassigned", [&](int i) {
        if (given[i])
            Fail(QStringLiteral("row %1 gives the field \"%2\" twice").arg(rowNumber).arg(level.fields[i].name));
        given[i] = true;
        row.Set(i, Variant());
    });
    forTags(base64Tags, "RowBase64", [&](int i) {
        // Only text fields have two ways of being written, so only they may be listed. This list
        // does not set given, as the value itself is still to come from an attribute.
        if (CanonicalType(level.fields[i].type) != Canonical::Text)
            Fail(QStringLiteral("row %1: RowBase64 names the field \"%2\", which is not a text")
                     .arg(rowNumber)
                     .arg(level.fields[i].name));
        inBase64[i] = true;
    });

    // Values usually come in field order, so the field after the last match is tried before the
    // hash lookup. With fields A, B and C and the attributes A and C, the guess for C is B; the
    // lookup finds position 2 and the next guess becomes 3, which the width test rejects.
    int guess = 0;
    for (const QXmlStreamAttribute& a : attrs) {
        const QStringView n = a.qualifiedName();
        int i = -1;
        if (guess < width && level.tags[guess] == n) {
            i = guess;
        } else if (n.size() >= 6 && n.startsWith(u"Row") && IsOneOf(n, RowXmlAttributes, Qt::CaseSensitive)) {
            continue;
        } else {
            i = level.byTag.value(n.toString(), -1);
            if (i < 0)
                Fail(QStringLiteral("row %1 has a value for \"%2\", which is not a field of the packet")
                         .arg(rowNumber)
                         .arg(n));
        }
        guess = i + 1;
        if (given[i])
            Fail(QStringLiteral("row %1 gives the field \"%2\" twice").arg(rowNumber).arg(level.fields[i].name));
        given[i] = true;
        // A nested field is also found by its tag here, and ReadFieldValue then reports that it
        // cannot have a value.
        row.Set(i, ReadFieldValue(level.fields[i], a.value(), inBase64[i]));
    }
    for (qsizetype i = 0; i < width; ++i) {
        // A listed field must have received a text. One that is absent fails on given, and one
        // that is also in RowNull fails on the type.
        if (inBase64[i] && (!given[i] || row.Value(i).Type() != VariantType::String))
            Fail(QStringLiteral("row %1: RowBase64 names the field \"%2\" without a value")
                     .arg(rowNumber)
                     .arg(level.fields[i].name));
    }

    // Made for all nested fields before the child elements are read. A row without such an element
    // therefore still has a detail packet with its fields and no rows, as the shape of the packet
    // requires.
    row.details.resize(level.details.size());
    for (std::size_t d = 0; d < level.details.size(); ++d)
        row.details[d].fields = level.details[d].fields;
    QVarLengthArray<bool, 8> seen(qsizetype(level.details.size()), false);
    while (NextChild()) {
        // The element name is a tag of this level. detailIndex is -1 for a field that is not
        // nested, so an element named after an ordinary field is refused.
        const int i = level.byTag.value(m_x.name().toString(), -1);
        if (i < 0 || level.detailIndex[i] < 0)
            Fail(QStringLiteral("row %1 has the element <%2>, which is not a nested field").arg(rowNumber).arg(m_x.name()));
        const int d = level.detailIndex[i];
        if (seen[d])
            Fail(QStringLiteral("row %1 has the details of \"%2\" twice").arg(rowNumber).arg(level.fields[i].name));
        seen[d] = true;
        if (depth + 1 > packet::MaxDepth)
            Fail(QStringLiteral("detail packets nested deeper than %1 levels").arg(packet::MaxDepth));
        ReadDetail(level.details[std::size_t(d)], row.details[std::size_t(d)], depth + 1);
    }
}

// Reads the ROWDATA element of the packet itself. Unlike a detail packet it may not contain
// PARAMS, which belongs in METADATA there.
void XmlReader::ReadRows(const ReadLevel& level, std::vector<PacketRow>& rows, int depth)
{
    ExpectNoAttributes(m_x.attributes());
    while (NextChild()) {
        if (m_x.name() != u"ROW")
            Fail(QStringLiteral("unexpected element <%1> in <ROWDATA>").arg(m_x.name()));
        ReadRow(level, rows.emplace_back(), depth);
    }
}

// Checks the frame of the document and its order: METADATA with exactly one FIELDS and at most one
// PARAMS, then an optional ROWDATA. The fields have to come first, since the level built from them
// is needed to understand the rows.
DataPacket XmlReader::Read()
{
    // Skips the XML declaration, comments and blanks up to the root element. NextChild cannot be
    // used here, as it would refuse the start of the document.
    for (;;) {
        const auto token = m_x.readNext();
        if (token == QXmlStreamReader::StartElement)
            break;
        if (token == QXmlStreamReader::DTD)
            Fail(QStringLiteral("a document type declaration is not allowed"));
        if (token == QXmlStreamReader::Invalid)
            FailXml();
        if (token == QXmlStreamReader::Characters && !m_x.isWhitespace())
            Fail(QStringLiteral("text before the root element"));
    }
    if (m_x.name() != u"DATAPACKET")
        Fail(QStringLiteral("the root element is <%1>, not <DATAPACKET>").arg(m_x.name()));
    const QStringView version = m_x.attributes().value(QStringLiteral("Version"));
    if (version != u"2.0")
        Fail(QStringLiteral("version \"%1\" is not supported (this program reads version 2.0)").arg(version));

    DataPacket packet;
    ReadLevel level;
    bool hasMetadata = false, hasRows = false;
    while (NextChild()) {
        if (m_x.name() == u"METADATA" && !hasMetadata && !hasRows) {
            hasMetadata = true;
            ExpectNoAttributes(m_x.attributes());
            bool hasFields = false, hasParams = false;
            while (NextChild()) {
                if (m_x.name() == u"FIELDS" && !hasFields) {
                    level = ReadFields(0);
                    hasFields = true;
                } else if (m_x.name() == u"PARAMS" && !hasParams) {
                    ReadParams(packet.attributes, packet.params);
                    hasParams = true;
                } else {
                    Fail(QStringLiteral("unexpected element <%1> in <METADATA>").arg(m_x.name()));
                }
            }
            if (!hasFields)
                Fail(QStringLiteral("<METADATA> has no <FIELDS>"));
        } else if (m_x.name() == u"ROWDATA" && hasMetadata && !hasRows) {
            hasRows = true;
            ReadRows(level, packet.rows, 0);
        } else {
            Fail(QStringLiteral("unexpected element <%1> in <DATAPACKET>").arg(m_x.name()));
        }
    }
    if (!hasMetadata)
        Fail(QStringLiteral("the packet has no <METADATA>"));
    // Reads on to the real end so that text cut off or added after the packet is noticed. Comments
    // and processing instructions may follow the root element; other elements and text may not.
    while (!m_x.atEnd()) {
        const auto token = m_x.readNext();
        if (token == QXmlStreamReader::Invalid)
            FailXml();
        if (token == QXmlStreamReader::StartElement ||
            (token == QXmlStreamReader::Characters && !m_x.isWhitespace()))
            Fail(QStringLiteral("content after </DATAPACKET>"));
    }
    // Moved out last, because ReadRows still needs level.fields.
    packet.fields = std::move(level.fields);
    return packet;
}

} // namespace

QByteArray EncodeXmlPacket(const DataPacket& packet)
{
    // Must come before writing: the writer indexes values and details by field position without
    // testing the sizes.
    ValidatePacketShape(packet);
    // A rough size for the buffer: 16 bytes per field and 16 per row, with 4096 for the header and
    // field list. 1000 rows of 10 fields give 1000 * 176 + 4096 = 180,096. Detail rows are not
    // counted.
    XmlWriter w(packet.rows.size() * std::size_t(packet.fields.size() * 16 + 16) + 4096);
    w.WritePacket(packet);
    return w.Finish();
}

DataPacket DecodeXmlPacket(const QByteArray& xml)
{
    // Reported separately, because the parser's message about a premature end would say less to
    // the user.
    if (xml.isEmpty())
        throw FormatError(QStringLiteral("Invalid XML data packet: the data is empty"));
    return XmlReader(xml).Read();
}

} // namespace platform
