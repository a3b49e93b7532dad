/*
 * Converts, describes and formats the values of one dataset column. The values themselves stay
 * with the ClientDataSet: reads and writes are handed on to it, and the typed getters convert what
 * Value returns. Convert turns a value into the form the column stores, with a quick path for
 * values already in that form and ConvertToField for the rest. BuildFrom sets the column up from a
 * FieldDesc, and Touch marks later changes. Text for controls comes from the event handlers when
 * they are set, otherwise from FormatValue, which leaves number and date patterns to the
 * FieldFormat functions.
 */
#include "platform/data/Field.h"

#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/RowStore.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {

// The word for a field type in conversion errors. Types that read alike to a user share one word,
// so SmallInt and LargeInt are both "integer".
QString KindText(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::LargeInt:
    case FieldType::AutoInc: return QStringLiteral("integer");
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::FMTBcd: return QStringLiteral("floating point");
    case FieldType::BCD: return QStringLiteral("BCD");
    case FieldType::Boolean: return QStringLiteral("boolean");
    case FieldType::Date: return QStringLiteral("date");
    case FieldType::Time: return QStringLiteral("time");
    case FieldType::DateTime: return QStringLiteral("date and time");
    default: return FieldTypeName(type);
    }
}

// The value as an error message quotes it: text is cut to 60 characters, and bytes and arrays give
// only their type name, so a large value cannot flood the message.
QString Shown(const Variant& v)
{
    if (v.Type() == VariantType::String)
        return v.StringRef().left(60);
    if (v.Type() == VariantType::Bytes || v.Type() == VariantType::Array)
        return v.TypeName();
    return v.ToString();
}

// Both bounds are allowed values. The value arrives as 64 bits so that one too large for the field
// is still intact here: 70000 for a Word field is reported, not wrapped to 4464.
void CheckIntRange(const Field& f, std::int64_t v, std::int64_t lo, std::int64_t hi)
{
    if (v < lo || v > hi)
        throw RangeError(QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                             .arg(v)
                             .arg(f.DisplayName())
                             .arg(lo)
                             .arg(hi));
}

// The decimal a decimal field's double stands for, without an exponent
// ("0.0000001", "1234567.89"); values beyond 38 digits in the platform's
// float text.
QString DecimalFieldText(double d)
{
    // Infinities, NaN and magnitudes from 1e38 up skip Decimal. A RangeError from it is swallowed
    // on purpose, so the float text below serves as the fallback and showing a value does not fail
    // on its size.
    if (std::isfinite(d) && std::fabs(d) < 1e38) {
        try {
            return Decimal::FromDouble(d).ToString();
        } catch (const RangeError&) {
        }
    }
    return FloatToText(d);
}

// Field::Convert of a value that is not already what the field stores.
[[gnu::noinline]] Variant ConvertToField(const Field& field, const Variant& value)
{
    const FieldType type = field.DataType();
    const int size = field.Size();
    const int precision = field.Precision();
    // Always throws; the Variant return type only lets a case write "return fail()". The three
    // texts go into one arg call, so a "%2" inside the quoted value is not taken for a
    // placeholder.
    auto fail = [&]() -> Variant {
        throw ConversionError(QStringLiteral("'%1' is not a valid %2 value for field '%3'")
                                  .arg(Shown(value), KindText(type), field.DisplayName()));
    };
    try {
        switch (type) {
        case FieldType::String:
        case FieldType::FixedChar:
        case FieldType::WideString:
        case FieldType::Memo:
        case FieldType::WideMemo:
        case FieldType::Guid: {
            // Bytes are read as UTF-8; every other type uses its own text form.
            QString s = value.Type() == VariantType::Bytes ? QString::fromUtf8(value.ToBytes()) : value.ToString();
            // Memos have no length limit, whatever size they carry. For the others a size of 0 or
            // less means unlimited, and the length counts UTF-16 units, not bytes. Text that is
            // too long is refused, not cut.
            const bool limited = type != FieldType::Memo && type != FieldType::WideMemo;
            if (limited && size > 0 && s.size() > size)
                throw ConversionError(QStringLiteral("Field '%1': the text of %2 characters is longer than its size %3")
                                          .arg(field.DisplayName())
                                          .arg(s.size())
                                          .arg(size));
            // Short fixed text is filled with spaces on the right: "ab" with size 5 is stored as
            // "ab" and three spaces. Convert leaves FixedChar out of its quick path because of
            // this step.
            if (type == FieldType::FixedChar && size > 0 && s.size() < size)
                s = s.leftJustified(size, u' ');
            return s;
        }
        case FieldType::SmallInt: {
            // Read as 64 bits first and narrowed only after the range check, as in the Word and
            // Integer cases below.
            const std::int64_t v = value.ToInt64();
            CheckIntRange(field, v, -32768, 32767);
            return int(v);
        }
        case FieldType::Word: {
            const std::int64_t v = value.ToInt64();
            CheckIntRange(field, v, 0, 65535);
            return int(v);
        }
        case FieldType::Integer:
        case FieldType::AutoInc: {
            const std::int64_t v = value.ToInt64();
            CheckIntRange(field, v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
            return int(v);
        }
        case FieldType::LargeInt: return static_cast<long long>(value.ToInt64());
        case FieldType::Boolean: return value.ToBool();
        case FieldType::Float: {
            const double d = value.ToDouble();
            // Infinity and NaN are refused as conversion errors. Convert passes them on to here
            // instead of accepting them itself.
            if (!std::isfinite(d))
                return fail();
            return d;
        }
        case FieldType::Currency:
            // Exact four decimals: a double is read as the decimal it stands
            // for (0.1 is 0.1), halves away from zero.
            if (value.Type() == VariantType::Double && !std::isfinite(value.ToDouble()))
                return fail();
            return value.ToCurrency();
        case FieldType::FMTBcd: {
            const double d = value.ToDouble();
            if (!std::isfinite(d))
                return fail();
            // Size is the number of decimals kept; with 0 or less the double is stored unrounded.
            return size > 0 ? detail::RoundToScale(d, size) : d;
        }
        case FieldType::BCD: {
            Currency c = value.ToCurrency();
            // Currency counts ten-thousandths, so a size of 0 to 3 drops 4 - size digits. A size
            // of 4 or more needs no rounding, and a negative size leaves all four decimals.
            if (size >= 0 && size < 4) {
                std::int64_t unit = 1;
                for (int i = size; i < 4; ++i)
                    unit *= 10;
                const std::int64_t u = c.Units();
                std::int64_t q = u / unit;
                const std::int64_t r = u % unit;
                // Rounds halves away from zero. With size 2 the unit is 100: 1.2350 is 12350
                // units, q is 123 and r is 50, and since 100 >= 100 q becomes 124, giving 1.24.
                // For a negative value r is negative too, so -1.2350 gives -1.24.
                if (r * 2 >= unit)
                    ++q;
                else if (r * 2 <= -unit)
                    --q;
                c = Currency::FromUnits(q * unit);
            }
            // Precision counts all digits, so precision minus size is left for the whole part:
            // precision 5 with size 2 allows up to 999.99. The check follows the rounding, so
            // 999.995, which rounds to 1000.00, is refused. From 15 whole digits on it is skipped,
            // because a 64-bit count of ten-thousandths cannot reach 10 to the 15th.
            if (precision > 0 && precision - std::max(size, 0) < 15) {
                std::int64_t limit = 1;
                for (int i = 0; i < precision - std::max(size, 0); ++i)
                    limit *= 10;
                const std::int64_t whole = c.Units() / Currency::Scale;
                if (whole >= limit || whole <= -limit)
                    throw RangeError(QStringLiteral("%1 is not a valid value for field '%2': more than %3 digits")
                                         .arg(c.ToString(), field.DisplayName())
                                         .arg(precision));
            }
            return c;
        }
        case FieldType::Date:
        case FieldType::Time:
        // Date and Time fields keep only a canonical form of the date and time, which is why
        // Convert takes its quick path for DateTime fields alone.
        case FieldType::DateTime: return detail::CanonicalValue(type, value.ToDateTime());
        case FieldType::Blob:
        case FieldType::Bytes:
        case FieldType::VarBytes: {
            const QByteArray b = value.ToBytes();
            // Only Bytes and VarBytes are held to a size; a Blob may have any length.
            if (type != FieldType::Blob && size > 0 && b.size() > size)
                throw ConversionError(QStringLiteral("Field '%1': %2 bytes are more than its size %3")
                                          .arg(field.DisplayName())
                                          .arg(b.size())
                                          .arg(size));
            return b;
        }
        case FieldType::DataSet:
        case FieldType::Unknown:
            // Nested datasets hold rows, not a value. Only an empty value never gets here, since
            // Convert answers it with null before looking at the field type.
            throw DataError(QStringLiteral("Field '%1' cannot be assigned a value").arg(field.DisplayName()));
        }
    } catch (const RangeError& e) {
        // Currency and date conversions report their own range; name the field.
        if (e.Message().contains(field.DisplayName()))
            throw;
        // The message did not name the field, so it came from a conversion and is replaced by one
        // that does. Messages from CheckIntRange and the BCD digit check name it and pass through
        // unchanged.
        throw RangeError(QStringLiteral("%1 is not a valid value for field '%2'").arg(Shown(value), field.DisplayName()));
    } catch (const ConversionError& e) {
        // The name is looked for in its quotes, as fail() and the size checks write it. Those
        // messages pass through; an error raised by the variant's own conversion is replaced by
        // fail()'s wording.
        if (e.Message().contains(QStringLiteral("'%1'").arg(field.DisplayName())))
            throw;
        return fail();
    }
    return Variant::Null();
}

} // namespace

// The dataset pointer is used without a null check by Touch, Value, SetValue and the other calls
// that are handed on, so it must be valid for as long as they can be called.
Field::Field(ClientDataSet* dataSet, const QString& name, FieldType type, int size, FieldKind kind)
    : m_dataSet(dataSet), m_name(name), m_type(type), m_size(size), m_kind(kind)
{
}

Field::~Field() = default;

// Records that the field no longer is as BuildFrom left it, which makes AsBuiltFrom return false
// until the next BuildFrom. The flag is passed on to the dataset unchanged.
void Field::Touch(bool describes)
{
    m_touched = true;
    m_dataSet->FieldTouched(describes);
}

// True if the field still equals what BuildFrom would make of d, so it can be kept instead of
// rebuilt. Persistent fields, fields of a kind other than fkData and fields with any handler set
// never qualify.
bool Field::AsBuiltFrom(const FieldDesc& d) const
{
    return m_kind == fkData && !m_persistent && !m_touched && !OnChange && !OnValidate && !OnGetText && !OnSetText &&
           SameDescription(d);
}

// Puts the field back to a freshly built state: settings from d, display settings at their
// defaults, handlers removed. Name, type, size and kind are not assigned, so they must already
// match d.
void Field::BuildFrom(const FieldDesc& d)
{
    m_precision = d.precision;
    m_required = d.required;
    m_readOnly = d.readOnly;
    m_visible = true;
    m_alignmentSet = false;
    m_alignment = Alignment::Left;
    m_displayWidth = -1;
    m_tag = 0;
    m_providerFlags = d.provFlags;
    m_displayLabel.clear();
    m_displayFormat.clear();
    m_editFormat.clear();
    m_editMask.clear();
    m_origin = d.origin;
    m_attributes = d.attributes;
    OnChange.m_handler = nullptr;
    OnValidate.m_handler = nullptr;
    OnGetText.m_handler = nullptr;
    OnSetText.m_handler = nullptr;
    // Properties stored with the column come after the defaults above, otherwise the resets would
    // wipe them out.
    const Variant props = d.attributes.Value(QStringLiteral("FIELDPROPS"));
    if (props.Type() == VariantType::String)
        ApplyProperties(props.ToString());
    // Cleared last, so that nothing set while building counts as a change and AsBuiltFrom can
    // match again.
    m_touched = false;
}

namespace {

// Equal texts; one text shared by both (a field built from the column it
// is compared with again: a dataset reopened from its snapshot) is equal
// without its characters being read.
bool SameText(const QString& a, const QString& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// Equal attribute lists; one list shared by both (copied from the column's
// description, or the decoder's list for the same bytes) is equal without
// its names and values compared.
bool SameAttributes(const AttributeList& a, const AttributeList& b)
{
    const auto& x = a.Items();
    const auto& y = b.Items();
    return (x.constData() == y.constData() && x.size() == y.size()) || a == b;
}

} // namespace

// Cheap comparisons come first, and the texts and attributes are reached only when those agree.
// Detail fields are not compared here; HasDesc adds them.
bool Field::SameDescription(const FieldDesc& d) const
{
    return m_type == d.type && m_size == d.size && m_precision == d.precision && m_required == d.required &&
           m_readOnly == d.readOnly && m_providerFlags == d.provFlags && SameText(m_name, d.name) &&
           SameText(m_origin, d.origin) && SameAttributes(m_attributes, d.attributes);
}

bool Field::HasDesc(const FieldDesc& d) const
{
    if (!SameDescription(d))
        return false;
    // The same list, or none on both sides, is equal without a look inside. Otherwise both must
    // exist before their contents are compared, so a list on one side only means different.
    if (m_detailFields == d.detailFields)
        return true;
    return m_detailFields && d.detailFields && *m_detailFields == *d.detailFields;
}

// The reverse of BuildFrom for the column's description. Display settings changed on the field,
// such as its label or formats, are not written back into the attributes, and the detail list is
// shared with the field, not copied.
FieldDesc Field::Desc() const
{
    FieldDesc d;
    d.name = m_name;
    d.type = m_type;
    d.size = m_size;
    d.precision = m_precision;
    d.required = m_required;
    d.readOnly = m_readOnly;
    d.provFlags = m_providerFlags;
    d.origin = m_origin;
    d.attributes = m_attributes;
    d.detailFields = m_detailFields;
    return d;
}

// Splits "name=value" lines into pairs, in their order and with duplicates kept. Lines with no '='
// or with nothing before it are dropped; only the first '=' separates, so a value may contain more
// of them.
QList<std::pair<QString, QString>> ParseFieldProperties(const QString& text)
{
    QList<std::pair<QString, QString>> out;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        QString value;
        for (qsizetype i = eq + 1; i < line.size(); ++i) {
            QChar c = line[i];
            // Undoes escapes after the split into lines, so a line break written as backslash and
            // n stays inside its value. A backslash before any other character gives that
            // character, and one at the very end of the line is kept.
            if (c == u'\\' && i + 1 < line.size()) {
                c = line[++i];
                if (c == u'n')
                    c = u'\n';
                else if (c == u'r')
                    c = u'\r';
            }
            value += c;
        }
        out.append({line.left(eq), value});
    }
    return out;
}

// Applies the known properties and skips unknown names. An alignment or width that cannot be read
// leaves the earlier setting alone, and when a name occurs twice the later usable value wins.
void Field::ApplyProperties(const QString& fieldProps)
{
    for (const auto& [name, value] : ParseFieldProperties(fieldProps)) {
        if (name == u"Alignment") {
            if (value == u"taLeftJustify")
                SetAlignment(Alignment::Left);
            else if (value == u"taRightJustify")
                SetAlignment(Alignment::Right);
            else if (value == u"taCenter")
                SetAlignment(Alignment::Center);
        } else if (name == u"DisplayLabel") {
            m_displayLabel = value;
        } else if (name == u"DisplayWidth") {
            bool ok = false;
            const int width = value.toInt(&ok);
            if (ok && width >= 0)
                m_displayWidth = width;
        } else if (name == u"Visible") {
            // Anything but "False", in any letter case, means visible, an empty value included.
            m_visible = value.compare(u"False", Qt::CaseInsensitive) != 0;
        } else if (name == u"EditMask") {
            m_editMask = value;
        } else if (name == u"DisplayFormat") {
            m_displayFormat = value;
        } else if (name == u"EditFormat") {
            m_editFormat = value;
        }
    }
}

int Field::DisplayWidth() const
{
    // -1 means no width was set; 0 is a real setting and is returned as such.
    if (m_displayWidth >= 0)
        return m_displayWidth;
    switch (m_type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::WideString: return m_size > 0 ? m_size : 20;
    case FieldType::Guid: return 38;
    case FieldType::Boolean: return 5;
    // The widths for dates and times fit the default texts: 10 characters for yyyy-MM-dd and 8 for
    // HH:mm:ss.
    case FieldType::Date: return 10;
    case FieldType::Time: return 8;
    case FieldType::DateTime: return 19;
    case FieldType::SmallInt:
    case FieldType::Word: return 6;
    case FieldType::Memo:
    case FieldType::WideMemo:
    case FieldType::Blob: return 10;
    default: return 10;
    }
}

Alignment Field::GetAlignment() const
{
    // The separate flag is needed because m_alignment is Left after a reset, which would look the
    // same as a chosen Left. Without a choice, numbers go right and the rest left.
    if (m_alignmentSet)
        return m_alignment;
    return IsNumericType(m_type) ? Alignment::Right : Alignment::Left;
}

Variant Field::Convert(const Variant& value) const
{
    // A value that already is what the field stores and needs no check
    // (most writes: a value read from a field of the same type, or made for
    // it) is given back as it is; every other goes through ConvertToField.
    switch (value.Type()) {
    // Empty values become null for every field type, before any check. Whether the field is
    // required plays no part here.
    case VariantType::Unassigned:
    case VariantType::Null:
        return Variant::Null();
    case VariantType::Integer:
        // SmallInt and Word are left out although they also store an int, because their narrower
        // range has to be checked in ConvertToField.
        if (m_type == FieldType::Integer || m_type == FieldType::AutoInc)
            return Variant(int(value.ToInt()));
        break;
    case VariantType::Int64:
        if (m_type == FieldType::LargeInt)
            return Variant(static_cast<long long>(value.ToInt64()));
        break;
    case VariantType::Boolean:
        if (m_type == FieldType::Boolean)
            return Variant(value.ToBool());
        break;
    case VariantType::Double: {
        const double d = value.ToDouble();
        if (!std::isfinite(d))
            break;
        if (m_type == FieldType::Float)
            return Variant(d);
        // Rounds just as ConvertToField does; the two paths must give the same result for the same
        // value.
        if (m_type == FieldType::FMTBcd)
            return Variant(m_size > 0 ? detail::RoundToScale(d, m_size) : d);
        break;
    }
    case VariantType::Currency:
        // A BCD field also stores Currency, but its value still needs rounding to size and the
        // digit check, so it takes the long way.
        if (m_type == FieldType::Currency)
            return Variant(value.ToCurrency());
        break;
    case VariantType::DateTime:
        if (m_type == FieldType::DateTime)
            return Variant(value.ToDateTime());
        break;
    case VariantType::String: {
        const bool memo = m_type == FieldType::Memo || m_type == FieldType::WideMemo;
        // FixedChar is missing because it may need padding. Text longer than the size also falls
        // through, and ConvertToField then reports it.
        const bool sized = m_type == FieldType::String || m_type == FieldType::WideString || m_type == FieldType::Guid;
        if (memo || (sized && (m_size <= 0 || value.StringRef().size() <= m_size)))
            return value;
        break;
    }
    default:
        break;
    }
    return ConvertToField(*this, value);
}

Variant Field::Value() const
{
    return m_dataSet->ReadField(*this);
}

void Field::SetValue(const Variant& value)
{
    m_dataSet->WriteField(*this, value);
}

bool Field::IsNull() const
{
    return m_dataSet->ReadsNull(*this);
}

Decimal Field::AsDecimal() const
{
    return m_dataSet->ReadDecimal(*this);
}

// A fixed text form that ignores the display and edit formats and the OnGetText handler. Null
// gives an empty string, and bytes are read as UTF-8.
QString Field::AsString() const
{
    const Variant v = Value();
    if (v.Type() == VariantType::Bytes)
        return QString::fromUtf8(v.ToBytes());
    if (v.IsEmpty())
        return QString();
    switch (m_type) {
    case FieldType::FMTBcd: return DecimalFieldText(v.ToDouble());
    case FieldType::Time: return v.ToDateTime().Time().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::Date: return v.ToDateTime().Date().toString(QStringLiteral("yyyy-MM-dd"));
    default: return v.ToString();
    }
}

void Field::SetAsString(const QString& text)
{
    // Empty text clears a number, date or other non-text field, where it could not be converted. A
    // text field stores the empty string instead, which stays distinct from null.
    if (text.isEmpty() && !IsTextType(m_type)) {
        Clear();
        return;
    }
    SetValue(text);
}

std::int32_t Field::AsInteger() const
{
    return Value().ToInt();
}

std::int64_t Field::AsLargeInt() const
{
    return Value().ToInt64();
}

double Field::AsFloat() const
{
    return Value().ToDouble();
}

Currency Field::AsCurrency() const
{
    return Value().ToCurrency();
}

bool Field::AsBoolean() const
{
    return Value().ToBool();
}

DateTime Field::AsDateTime() const
{
    return Value().ToDateTime();
}

QByteArray Field::AsBytes() const
{
    return Value().ToBytes();
}

// The text of a value by the field's format, or by a plain default for its type when no format is
// set. Null gives empty text before any format is tried, so a format's zero section does not apply
// to it.
QString Field::FormatValue(const Variant& v, bool displayText) const
{
    if (v.IsEmpty())
        return QString();
    // An empty edit format does not fall back to the display format: a field with the display
    // format "#,##0.00" is still edited as plain digits. The conditional yields a temporary, which
    // the reference keeps alive.
    const QString& format = displayText ? m_displayFormat : (m_editFormat.isEmpty() ? QString() : m_editFormat);
    switch (m_type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::LargeInt:
    case FieldType::AutoInc:
        if (!format.isEmpty())
            return FieldFormat::FormatFloat(format, v.ToDouble());
        return v.ToString();
    case FieldType::Float:
        if (!format.isEmpty())
            return FieldFormat::FormatFloat(format, v.ToDouble());
        return FloatToText(v.ToDouble());
    case FieldType::FMTBcd:
        if (!format.isEmpty())
            return FieldFormat::FormatFloat(format, v.ToDouble());
        return DecimalFieldText(v.ToDouble());
    case FieldType::Currency:
    case FieldType::BCD:
        if (!format.isEmpty())
            return FieldFormat::FormatFloat(format, v.ToDouble());
        return v.ToCurrency().ToString();
    case FieldType::Date:
        return format.isEmpty() ? v.ToDateTime().Date().toString(QStringLiteral("yyyy-MM-dd"))
                                : FieldFormat::FormatDateTime(format, v.ToDateTime());
    case FieldType::Time:
        return format.isEmpty() ? v.ToDateTime().Time().toString(QStringLiteral("HH:mm:ss"))
                                : FieldFormat::FormatDateTime(format, v.ToDateTime());
    case FieldType::DateTime:
        return format.isEmpty() ? v.ToDateTime().ToString() : FieldFormat::FormatDateTime(format, v.ToDateTime());
    case FieldType::Blob:
    case FieldType::Bytes:
    case FieldType::VarBytes:
        return QString::fromUtf8(v.ToBytes());
    default:
        return v.ToString();
    }
}

QString Field::Text() const
{
    // The handler replaces formatting completely and is called for null values too. Text starts
    // out empty, so a handler that leaves it alone shows nothing. The last argument is false for
    // editing text and true in DisplayText.
    if (OnGetText) {
        QString text;
        OnGetText(const_cast<Field&>(*this), text, false);
        return text;
    }
    return FormatValue(Value(), false);
}

QString Field::DisplayText() const
{
    if (OnGetText) {
        QString text;
        OnGetText(const_cast<Field&>(*this), text, true);
        return text;
    }
    return FormatValue(Value(), true);
}

void Field::SetText(const QString& text)
{
    // With a handler set nothing is written here; the handler has to store the value itself.
    if (OnSetText) {
        OnSetText(*this, text);
        return;
    }
    SetAsString(text);
}

Variant Field::OldValue() const
{
    return m_dataSet->FieldOldValue(*this);
}

Variant Field::NewValue() const
{
    return m_dataSet->FieldNewValue(*this);
}

void Field::SetNewValue(const Variant& value)
{
    m_dataSet->SetFieldNewValue(*this, value);
}

Variant Field::CurValue() const
{
    return m_dataSet->FieldCurValue(*this);
}

namespace FieldFormat {

namespace {

// One parsed section of a number format. "$#,##0.00" gives prefix "$", intZeros 1, decZeros 2,
// decTotal 2 and thousands set. decTotal is the most decimals shown, decZeros the fewest.
struct Section {
    QString prefix, suffix;
    int intZeros = 0;
    int decZeros = 0;
    int decTotal = 0;
    bool thousands = false;
    bool hasDigits = false;
};

// Splits at semicolons outside quotes and always returns at least one section. The quotes stay in
// the text because ParseSection still needs them to tell literals from digit places.
QList<QString> SplitSections(const QString& format)
{
    QList<QString> out;
    QString cur;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            cur += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            out.append(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.append(cur);
    return out;
}

Section ParseSection(const QString& text)
{
    Section s;
    bool afterDot = false;
    bool seenDigit = false;
    QString literal;
    int pendingCommas = 0;   // unquoted commas ending the literal before the digits
    QChar quote;
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal += c;
            // Quoted text ends the run of commas, so a quoted comma before the digits stays in the
            // prefix and does not ask for grouping.
            pendingCommas = 0;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (c == u'0' || c == u'#') {
            if (!seenDigit) {
                // A ',' just before the first digit ("￥,0.00", ",#.00") asks
                // for thousands separators too.
                if (pendingCommas > 0) {
                    literal.chop(pendingCommas);
                    s.thousands = true;
                }
                s.prefix = literal;
                literal.clear();
            }
            seenDigit = true;
            if (afterDot) {
                ++s.decTotal;
                // A 0 makes all places up to it mandatory: "0.0#" gives 1 of 2 decimals, while
                // "0.#0" gives 2 of 2.
                if (c == u'0')
                    s.decZeros = s.decTotal;
            } else if (c == u'0') {
                ++s.intZeros;
            }
            continue;
        }
        if (c == u'.' && !afterDot) {
            // A format may start with the dot: ".00" has no integer places, so 0.5 is shown as
            // ".50".
            if (!seenDigit) {
                s.prefix = literal;
                literal.clear();
                seenDigit = true;
            }
            afterDot = true;
            continue;
        }
        if (c == u',' && seenDigit && !afterDot) {
            s.thousands = true;
            continue;
        }
        // Literals after the first digit place collect here and end up in the suffix, even those
        // standing between digit places.
        literal += c;
        pendingCommas = (c == u',' && !seenDigit) ? pendingCommas + 1 : 0;
    }
    if (seenDigit)
        s.suffix = literal;
    else
        s.prefix = literal;
    s.hasDigits = seenDigit;
    return s;
}

} // namespace

QString FormatFloat(const QString& format, double value)
{
    if (format.isEmpty())
        return FloatToText(value);
    if (!std::isfinite(value))
        return FloatToText(value);
    const QList<QString> sections = SplitSections(format);
    int which = 0;
    // The second section is for negative values and the third for zero; a missing or empty one
    // falls back to the first. The choice uses the value before rounding, so 0.001 does not take
    // the zero section.
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty())
        which = 1;
    else if (value == 0 && sections.size() > 2 && !sections[2].isEmpty())
        which = 2;
    const Section s = ParseSection(sections[which]);
    // A section without digit places is pure text: "0.00;;'none'" shows none for 0.
    if (!s.hasDigits)
        return s.prefix;
    bool negative;
    const QString rounded = detail::RoundDecimalText(value, s.decTotal, &negative);
    const qsizetype dot = rounded.indexOf(u'.');
    QString intPart = dot < 0 ? rounded : rounded.left(dot);
    QString decPart = dot < 0 ? QString() : rounded.mid(dot + 1);
    // Optional decimals lose their trailing zeros down to decZeros: with "0.0##" the decimals
    // "500" become "5", but "000" keeps one 0.
    while (decPart.size() > s.decZeros && decPart.endsWith(u'0'))
        decPart.chop(1);
    // Integer digits: strip leading zeros, then pad to the required count.
    while (intPart.size() > 1 && intPart.startsWith(u'0'))
        intPart.remove(0, 1);
    // Without a 0 before the dot a zero integer part is left out, so "#.##" shows 0.5 as ".5" and
    // 0 as nothing.
    if (intPart == u"0" && s.intZeros == 0)
        intPart.clear();
    while (intPart.size() < s.intZeros)
        intPart.prepend(u'0');
    // Grouping comes after the padding, so filled-in zeros are grouped as well: "0,000" turns 7
    // into "0007" and then "0,007".
    if (s.thousands && intPart.size() > 3) {
        QString grouped;
        const qsizetype n = intPart.size();
        for (qsizetype i = 0; i < n; ++i) {
            // A comma goes in where the number of digits still to come is a multiple of three: in
            // "1234567" that is before the 2 and before the 5.
            if (i > 0 && (n - i) % 3 == 0)
                grouped += u',';
            grouped += intPart[i];
        }
        intPart = grouped;
    }
    QString number = intPart;
    if (!decPart.isEmpty())
        number += u'.' + decPart;
    bool allZero = true;
    for (QChar c : number) {
        if (c.isDigit() && c != u'0')
            allZero = false;
    }
    // The negative section marks the sign in its own way, so "0.00;(0.00)" shows -1.5 as "(1.50)"
    // with no minus. A value that rounds to zero loses its minus too: -0.001 with "0.00" is
    // "0.00". The minus stands before the prefix.
    const bool sign = negative && which == 0 && !allZero;
    return (sign ? QStringLiteral("-") : QString()) + s.prefix + number + s.suffix;
}

QString FormatDateTime(const QString& format, const DateTime& value)
{
    const QDate date = value.Date();
    const QTime time = value.Time();
    QString out;
    // Makes an m that follows an hour mean minutes. Separators and quoted text leave the flag
    // alone, so in "yyyy-mm-dd hh:mm" the first mm is the month and the second the minutes.
    bool lastWasHour = false;
    const qsizetype n = format.size();
    auto count = [&](qsizetype i, QChar c) {
        qsizetype k = i;
        while (k < n && format[k].toLower() == c)
            ++k;
        return int(k - i);
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        if (c == u'\'' || c == u'"') {
            const qsizetype end = format.indexOf(c, i + 1);
            // A quote that is never closed takes the rest of the format as literal text.
            const qsizetype stop = end < 0 ? n : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // Must be tested before the single letters, or the m in it would be read as a month or
        // minutes.
        if (format.mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        // The length of the run of one letter, in either case, picks the padding. It is at least
        // 1, since the character matches itself, so the loop always moves on.
        const int k = count(i, lc);
        switch (lc.unicode()) {
        case 'y':
            // Three or more letters give the year in four digits, fewer give its last two: 2005 is
            // "2005" or "05".
            out += k >= 3 ? QString::number(date.year()).rightJustified(4, u'0')
                          : QString::number(date.year() % 100).rightJustified(2, u'0');
            lastWasHour = false;
            break;
        case 'm':
            if (lastWasHour)
                out += k >= 2 ? QString::number(time.minute()).rightJustified(2, u'0') : QString::number(time.minute());
            else
                out += k >= 2 ? QString::number(date.month()).rightJustified(2, u'0') : QString::number(date.month());
            lastWasHour = false;
            break;
        case 'd':
            out += k >= 2 ? QString::number(date.day()).rightJustified(2, u'0') : QString::number(date.day());
            lastWasHour = false;
            break;
        case 'h':
            out += k >= 2 ? QString::number(time.hour()).rightJustified(2, u'0') : QString::number(time.hour());
            lastWasHour = true;
            break;
        // Always minutes, wherever it stands, unlike m.
        case 'n':
            out += k >= 2 ? QString::number(time.minute()).rightJustified(2, u'0') : QString::number(time.minute());
            lastWasHour = false;
            break;
        case 's':
            out += k >= 2 ? QString::number(time.second()).rightJustified(2, u'0') : QString::number(time.second());
            lastWasHour = false;
            break;
        case 'z':
            out += k >= 3 ? QString::number(time.msec()).rightJustified(3, u'0') : QString::number(time.msec());
            lastWasHour = false;
            break;
        default:
            // Separators and unknown letters are copied as written, with no change for the locale.
            out += format.mid(i, k);
            break;
        }
        i += k;
    }
    return out;
}

} // namespace FieldFormat

} // namespace platform
