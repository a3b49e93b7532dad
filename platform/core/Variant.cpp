/*
 * Converts a stored value to the type a caller asks for, orders values of mixed types, exchanges
 * them with QVariant and reads and writes number text. The inline readers in the header return a
 * matching type directly and come here for the rest, where std::visit picks one lambda per stored
 * alternative and impossible cases end in FailConversion. Compare builds on the same conversions
 * and text parsers. Type() is the index into the storage, so the order of VariantType must match
 * the order of the alternatives, and Compare also relies on that order for sorting.
 */
#include "platform/core/Variant.h"

#include "platform/core/Errors.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {

// Joins several lambdas into one callable. The using declaration puts their call operators into
// one overload set, so a stored bool picks the bool lambda as an exact match, not the integer one.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Lets Overloaded{...} deduce its parameters, since lambda types cannot be written out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Wider than Variant::IsNumeric: booleans and dates count too, because Compare orders them by
// value among the numbers.
bool IsNumberLike(VariantType t)
{
    switch (t) {
    case VariantType::Boolean:
    case VariantType::Integer:
    case VariantType::Int64:
    case VariantType::Double:
    case VariantType::Currency:
    case VariantType::DateTime:
        return true;
    default:
        return false;
    }
}

// Also reduces the results of Qt's compare functions, which promise just a sign, to -1, 0 or 1.
int Sign(double d)
{
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// Needs no operator but <, and unlike a subtraction it cannot overflow on large 64-bit values.
template <class T>
int ThreeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

// Goes through the private tag constructor; a default-constructed Variant would be Unassigned
// instead.
Variant Variant::Null() noexcept
{
    return Variant(NullTag{});
}

// The names end up in conversion error messages. Without a default label a compiler can warn when
// a new enumerator has no name here.
QString Variant::TypeName(VariantType type)
{
    switch (type) {
    case VariantType::Unassigned: return QStringLiteral("Unassigned");
    case VariantType::Null: return QStringLiteral("Null");
    case VariantType::Boolean: return QStringLiteral("Boolean");
    case VariantType::Integer: return QStringLiteral("Integer");
    case VariantType::Int64: return QStringLiteral("Int64");
    case VariantType::Double: return QStringLiteral("Double");
    case VariantType::Currency: return QStringLiteral("Currency");
    case VariantType::DateTime: return QStringLiteral("Date");
    case VariantType::String: return QStringLiteral("String");
    case VariantType::Bytes: return QStringLiteral("Bytes");
    case VariantType::Array: return QStringLiteral("Array");
    }
    return QStringLiteral("Unknown");
}

bool Variant::IsNumeric() const noexcept
{
    const auto t = Type();
    return t == VariantType::Integer || t == VariantType::Int64 || t == VariantType::Double ||
           t == VariantType::Currency;
}

bool Variant::IsOrdinal() const noexcept
{
    const auto t = Type();
    return t == VariantType::Integer || t == VariantType::Int64;
}

// Must throw on every path: it is declared noreturn, and callers end their value-returning lambdas
// with it. Text values are quoted in the message, cut to 60 characters.
void Variant::FailConversion(VariantType target) const
{
    QString shown;
    if (Type() == VariantType::String)
        shown = QStringLiteral(" \"%1\"").arg(StringRef().left(60));
    // Passing the three strings in one arg call fills the places in a single pass, so a "%3"
    // inside the quoted text is not taken for a place marker.
    throw ConversionError(QStringLiteral("Could not convert variant of type (%1)%2 into type (%3)")
                              .arg(TypeName(), shown, TypeName(target)));
}

// Numbers are true when not zero. Text may be the words true or false in either case, or a number:
// "0.0" gives false and "2" gives true. Other text, blank text included, throws, as do dates,
// bytes and arrays.
bool Variant::ConvertToBool() const
{
    return std::visit(
        Overloaded{
            [](std::monostate) { return false; },
            [](NullTag) { return false; },
            [](bool v) { return v; },
            [](std::int32_t v) { return v != 0; },
            [](std::int64_t v) { return v != 0; },
            [](double v) { return v != 0.0; },
            [](Currency v) { return v.Units() != 0; },
            [this](DateTime) -> bool { FailConversion(VariantType::Boolean); },
            [this](const QString& s) -> bool {
                const QStringView t = QStringView(s).trimmed();
                if (t.compare(u"true", Qt::CaseInsensitive) == 0)
                    return true;
                if (t.compare(u"false", Qt::CaseInsensitive) == 0)
                    return false;
                double d;
                if (TextToDouble(t, &d))
                    return d != 0.0;
                FailConversion(VariantType::Boolean);
            },
            [this](const QByteArray&) -> bool { FailConversion(VariantType::Boolean); },
            [this](const std::shared_ptr<const VariantArray>&) -> bool { FailConversion(VariantType::Boolean); },
        },
        m_value);
}

// Doubles and date values share one rounding step and range check; currency is rounded in integers
// so that no digits are lost on the way.
std::int64_t Variant::ConvertToInt64() const
{
    auto fromDouble = [this](double d) -> std::int64_t {
        // Rounds to the nearest integer, halves to even.
        const double r = std::nearbyint(d);
        // The upper bound, as a double, is 2^63 - 1024, the largest double below 2^63. A value of
        // 2^63 is therefore refused before the cast, which could not hold it.
        if (!std::isfinite(r) || r < -9.223372036854775e18 || r > 9.223372036854775e18)
            FailConversion(VariantType::Int64);
        return std::int64_t(r);
    };
    return std::visit(
        Overloaded{
            [](std::monostate) -> std::int64_t { return 0; },
            [](NullTag) -> std::int64_t { return 0; },
            [](bool v) -> std::int64_t { return v ? 1 : 0; },
            [](std::int32_t v) -> std::int64_t { return v; },
            [](std::int64_t v) -> std::int64_t { return v; },
            [&](double v) { return fromDouble(v); },
            [&](Currency v) {
                // Halves to even, like the double case.
                const std::int64_t q = v.Units() / Currency::Scale;
                // Division truncates toward zero, so the remainder carries the sign of the amount
                // and each sign needs its own test. 2.5 has q = 2, even, and stays 2; 3.5 has q =
                // 3 and becomes 4; -3.5 has q = -3 and becomes -4.
                const std::int64_t r = v.Units() % Currency::Scale;
                const std::int64_t half = Currency::Scale / 2;
                if (r > half || (r == half && (q & 1)))
                    return q + 1;
                if (r < -half || (r == -half && (q & 1)))
                    return q - 1;
                return q;
            },
            [&](DateTime v) { return fromDouble(v.ToOADate()); },
            [&](const QString& s) {
                std::int64_t i;
                // Tried before the double reading to keep long integers exact: "9007199254740993"
                // would lose its last digit as a double. Text such as "2.5" or "1e3" falls through
                // to the double reading and is rounded.
                if (TextToInt64(s, &i))
                    return i;
                double d;
                if (TextToDouble(s, &d))
                    return fromDouble(d);
                FailConversion(VariantType::Int64);
            },
            [this](const QByteArray&) -> std::int64_t { FailConversion(VariantType::Int64); },
            [this](const std::shared_ptr<const VariantArray>&) -> std::int64_t { FailConversion(VariantType::Int64); },
        },
        m_value);
}

// Converts through ToInt64, so rounding and text rules are the same, and then narrows.
std::int32_t Variant::ConvertToInt() const
{
    if (Type() == VariantType::Integer)
        return std::get<std::int32_t>(m_value);
    std::int64_t v;
    // The failure is raised again so that the message names Integer as the target, not Int64.
    try {
        v = ToInt64();
    } catch (const ConversionError&) {
        FailConversion(VariantType::Integer);
    }
    // Checked while still 64 bits wide: 2147483648 throws instead of wrapping to a negative
    // number.
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        FailConversion(VariantType::Integer);
    return std::int32_t(v);
}

// 64-bit integers beyond 2^53 may be rounded to the nearest double.
double Variant::ConvertToDouble() const
{
    return std::visit(
        Overloaded{
            [](std::monostate) { return 0.0; },
            [](NullTag) { return 0.0; },
            [](bool v) { return v ? 1.0 : 0.0; },
            [](std::int32_t v) { return double(v); },
            [](std::int64_t v) { return double(v); },
            [](double v) { return v; },
            [](Currency v) { return v.ToDouble(); },
            [](DateTime v) { return v.ToOADate(); },
            [this](const QString& s) {
                double d;
                if (TextToDouble(s, &d))
                    return d;
                // Text that is not a number may still be a date and then yields that date's
                // ToOADate value. ConvertToInt64 and ConvertToBool have no such step.
                if (auto dt = DateTime::Parse(s))
                    return dt->ToOADate();
                FailConversion(VariantType::Double);
            },
            [this](const QByteArray&) -> double { FailConversion(VariantType::Double); },
            [this](const std::shared_ptr<const VariantArray>&) -> double { FailConversion(VariantType::Double); },
        },
        m_value);
}

Currency Variant::ConvertToCurrency() const
{
    return std::visit(
        Overloaded{
            [](std::monostate) { return Currency(); },
            [](NullTag) { return Currency(); },
            [](bool v) { return Currency::FromInteger(v ? 1 : 0); },
            [](std::int32_t v) { return Currency::FromInteger(v); },
            [this](std::int64_t v) {
                // The amount is stored as units of 1/Scale, so the limits are divided by Scale
                // first; multiplying v to test it could itself overflow.
                if (v > std::numeric_limits<std::int64_t>::max() / Currency::Scale ||
                    v < std::numeric_limits<std::int64_t>::min() / Currency::Scale)
                    FailConversion(VariantType::Currency);
                return Currency::FromInteger(v);
            },
            [this](double v) {
                // The RangeError becomes a ConversionError, the exception the header promises for
                // an impossible conversion.
                try {
                    return Currency::FromDouble(v);
                } catch (const RangeError&) {
                    FailConversion(VariantType::Currency);
                }
            },
            [](Currency v) { return v; },
            [](DateTime v) { return Currency::FromDouble(v.ToOADate()); },
            [this](const QString& s) {
                // Read directly as currency first, so the digits do not pass through a double; the
                // double reading is a fallback for text FromString does not accept.
                if (auto c = Currency::FromString(s))
                    return *c;
                double d;
                if (TextToDouble(s, &d)) {
                    // An out-of-range number is swallowed here on purpose of control flow:
                    // execution falls to FailConversion below, whose message quotes the text.
                    try {
                        return Currency::FromDouble(d);
                    } catch (const RangeError&) {
                    }
                }
                FailConversion(VariantType::Currency);
            },
            [this](const QByteArray&) -> Currency { FailConversion(VariantType::Currency); },
            [this](const std::shared_ptr<const VariantArray>&) -> Currency { FailConversion(VariantType::Currency); },
        },
        m_value);
}

// Numbers are taken as OLE Automation day values. Booleans are refused, although the other numeric
// conversions read them as 0 or 1, and text goes to DateTime::Parse without being tried as a
// number here.
DateTime Variant::ConvertToDateTime() const
{
    return std::visit(
        Overloaded{
            [](std::monostate) { return DateTime(); },
            [](NullTag) { return DateTime(); },
            [this](bool) -> DateTime { FailConversion(VariantType::DateTime); },
            [](std::int32_t v) { return DateTime::FromOADate(v); },
            [](std::int64_t v) { return DateTime::FromOADate(double(v)); },
            [this](double v) {
                // Turns an out-of-range day value into a ConversionError that names both types.
                try {
                    return DateTime::FromOADate(v);
                } catch (const RangeError&) {
                    FailConversion(VariantType::DateTime);
                }
            },
            [](Currency v) { return DateTime::FromOADate(v.ToDouble()); },
            [](DateTime v) { return v; },
            [this](const QString& s) {
                if (auto dt = DateTime::Parse(s))
                    return *dt;
                FailConversion(VariantType::DateTime);
            },
            [this](const QByteArray&) -> DateTime { FailConversion(VariantType::DateTime); },
            [this](const std::shared_ptr<const VariantArray>&) -> DateTime { FailConversion(VariantType::DateTime); },
        },
        m_value);
}

// Unassigned and Null both give a null QString, so the text no longer tells them apart. "True" and
// "False" can be read back by ConvertToBool. Doubles are cut to 15 digits and may not read back as
// exactly the same value.
QString Variant::ToString() const
{
    return std::visit(
        Overloaded{
            [](std::monostate) { return QString(); },
            [](NullTag) { return QString(); },
            [](bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); },
            [](std::int32_t v) { return QString::number(v); },
            [](std::int64_t v) { return QString::number(v); },
            [](double v) { return FloatToText(v); },
            [](Currency v) { return v.ToString(); },
            [](DateTime v) { return v.ToString(); },
            [](const QString& s) { return s; },
            [this](const QByteArray&) -> QString { FailConversion(VariantType::String); },
            [this](const std::shared_ptr<const VariantArray>&) -> QString { FailConversion(VariantType::String); },
        },
        m_value);
}

// Text is encoded as UTF-8. Numbers, dates and arrays have no byte form and throw.
QByteArray Variant::ToBytes() const
{
    switch (Type()) {
    case VariantType::Unassigned:
    case VariantType::Null:
        return {};
    case VariantType::Bytes:
        return std::get<QByteArray>(m_value);
    case VariantType::String:
        return StringRef().toUtf8();
    default:
        FailConversion(VariantType::Bytes);
    }
}

VariantArray Variant::ToArray() const
{
    switch (Type()) {
    case VariantType::Unassigned:
    case VariantType::Null:
        return {};
    case VariantType::Array:
        // The result shares its data with the stored list until one is changed; a caller's change
        // detaches its copy and leaves this value as it was.
        return *std::get<std::shared_ptr<const VariantArray>>(m_value);
    default:
        FailConversion(VariantType::Array);
    }
}

// Unassigned becomes an invalid QVariant and Null one that holds nullptr, and FromQVariant maps
// both back. Currency goes out as a double, so it returns as Double, not Currency.
QVariant Variant::ToQVariant() const
{
    switch (Type()) {
    case VariantType::Unassigned: return QVariant();
    case VariantType::Null: return QVariant::fromValue(nullptr);
    case VariantType::Boolean: return std::get<bool>(m_value);
    case VariantType::Integer: return std::get<std::int32_t>(m_value);
    case VariantType::Int64: return qint64(std::get<std::int64_t>(m_value));
    case VariantType::Double: return std::get<double>(m_value);
    case VariantType::Currency: return std::get<Currency>(m_value).ToDouble();
    case VariantType::DateTime: return std::get<DateTime>(m_value).ToQDateTime();
    case VariantType::String: return StringRef();
    case VariantType::Bytes: return std::get<QByteArray>(m_value);
    case VariantType::Array: {
        QVariantList list;
        // Nested arrays are converted by recursion.
        for (const Variant& v : *std::get<std::shared_ptr<const VariantArray>>(m_value))
            list.append(v.ToQVariant());
        return list;
    }
    }
    return {};
}

// Dispatches on the exact Qt type id. Small integer types become Integer, wider ones Int64, lists
// are converted element by element, and types without a case are taken as text when Qt can convert
// them.
Variant Variant::FromQVariant(const QVariant& value)
{
    if (!value.isValid())
        return Variant();
    // A null value of another type, such as a null QString, is not Null here and goes on to its
    // own case.
    if (value.isNull() && value.metaType().id() == QMetaType::Nullptr)
        return Null();
    switch (value.metaType().id()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return value.toInt();
    // Unsigned int is widened because 4000000000 does not fit the 32-bit Integer.
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::ULong: return qint64(value.toLongLong());
    case QMetaType::ULongLong: {
        const qulonglong u = value.toULongLong();
        // Values above 2^63 - 1 fit no integer alternative. They become a Double, which keeps the
        // magnitude at the cost of the last digits.
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            return double(u);
        return qint64(u);
    }
    case QMetaType::Float:
    case QMetaType::Double: return value.toDouble();
    case QMetaType::QDate: return DateTime::FromDate(value.toDate());
    case QMetaType::QDateTime: return DateTime::FromDateTime(value.toDateTime());
    // The time is carried as milliseconds since midnight: 06:00 gives 21600000.
    case QMetaType::QTime: return DateTime::FromMSecs(value.toTime().msecsSinceStartOfDay());
    case QMetaType::QString: return value.toString();
    case QMetaType::QByteArray: return value.toByteArray();
    case QMetaType::QVariantList:
    // toList also turns a string list into a list of QVariants, so both kinds share the loop.
    case QMetaType::QStringList: {
        VariantArray list;
        for (const QVariant& v : value.toList())
            list.append(FromQVariant(v));
        return list;
    }
    default:
        if (value.canConvert<QString>())
            return value.toString();
        throw ConversionError(
            QStringLiteral("Could not convert a value of type (%1)").arg(QString::fromLatin1(value.typeName())));
    }
}

// Settles the empty states first, then number against number, text against text and text against
// number, and last the remaining kinds. The order of these steps matters, since later ones rely on
// the earlier cases being gone.
int Variant::Compare(const Variant& a, const Variant& b, Qt::CaseSensitivity cs)
{
    const VariantType ta = a.Type();
    const VariantType tb = b.Type();
    // The enumerator order does the work: two Nulls give 0, and Null (1) against an Integer (3)
    // gives -1 whatever the number is.
    if (ta <= VariantType::Null || tb <= VariantType::Null)
        return ThreeWay(int(ta), int(tb));

    const bool na = IsNumberLike(ta);
    const bool nb = IsNumberLike(tb);
    if (na && nb) {
        // Exact paths first so that large 64-bit values and currency stay exact.
        auto asInt = [](const Variant& v, std::int64_t& out) {
            // Returns false without touching out for a type that is not an integer or boolean, so
            // ia and ib may be read just when both calls succeed.
            switch (v.Type()) {
            case VariantType::Boolean: out = std::get<bool>(v.m_value); return true;
            case VariantType::Integer: out = std::get<std::int32_t>(v.m_value); return true;
            case VariantType::Int64: out = std::get<std::int64_t>(v.m_value); return true;
            default: return false;
            }
        };
        std::int64_t ia, ib;
        // Compared as doubles, 9007199254740993 and 9007199254740992 would be equal. Booleans
        // count as 0 and 1, so true equals 1.
        if (asInt(a, ia) && asInt(b, ib))
            return ThreeWay(ia, ib);
        if (ta == VariantType::Currency && tb == VariantType::Currency)
            return ThreeWay(std::get<Currency>(a.m_value), std::get<Currency>(b.m_value));
        if (ta == VariantType::DateTime && tb == VariantType::DateTime)
            return ThreeWay(std::get<DateTime>(a.m_value).MSecs(), std::get<DateTime>(b.m_value).MSecs());
        // Mixed kinds, such as Currency against Integer, meet as doubles.
        return Sign(a.ToDouble() - b.ToDouble());
    }
    if (ta == VariantType::String && tb == VariantType::String)
        return Sign(QString::compare(a.StringRef(), b.StringRef(), cs));
    if ((na && tb == VariantType::String) || (ta == VariantType::String && nb)) {
        // A text against a number compares by the text's value when it has one.
        const Variant& text = na ? b : a;
        const Variant& number = na ? a : b;
        double d;
        int r;
        // A numeric reading wins over a date reading. Text that parses as a date counts as one
        // just against a DateTime; against another number it is treated as plain text.
        if (TextToDouble(text.StringRef(), &d)) {
            r = Sign(number.ToDouble() - d);
        } else if (auto dt = DateTime::Parse(text.StringRef());
                   dt && number.Type() == VariantType::DateTime) {
            // Milliseconds are compared instead of day values to avoid rounding in the fractions.
            r = ThreeWay(number.ToDateTime().MSecs(), dt->MSecs());
        } else {
            // Numbers sort before texts that are not numbers.
            r = -1;
        }
        // Turns r around when the text was the first operand. For "10" against 9, r is the sign of
        // 9 - 10, so -1, and the result is 1.
        return na ? r : -r;
    }
    // Different kinds: order by kind; same non-scalar kind: by content.
    if (ta != tb) {
        // Number-like types share rank 0 and the others keep their enumerator value, which puts
        // numbers before text (8), bytes (9) and arrays (10).
        auto rank = [](VariantType t) { return IsNumberLike(t) ? 0 : int(t); };
        return ThreeWay(rank(ta), rank(tb));
    }
    if (ta == VariantType::Bytes)
        return Sign(std::get<QByteArray>(a.m_value).compare(std::get<QByteArray>(b.m_value)));
    // Both are arrays by now: the other equal-type cases have returned above.
    const auto& la = *std::get<std::shared_ptr<const VariantArray>>(a.m_value);
    const auto& lb = *std::get<std::shared_ptr<const VariantArray>>(b.m_value);
    // The first differing element decides, so [2] sorts after [1, 9]. If one list is the start of
    // the other, the shorter comes first: [1, 2] before [1, 2, 3].
    for (qsizetype i = 0; i < la.size() && i < lb.size(); ++i) {
        if (int r = Compare(la[i], lb[i], cs))
            return r;
    }
    return ThreeWay(la.size(), lb.size());
}

// Infinities and NaN are written as words, which TextToDouble refuses, so they do not read back as
// numbers.
QString FloatToText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 shows as "0.3". The 'g' form turns to
    // an exponent for very large or small values, which is reshaped below.
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(u'e');
    if (e < 0)
        return text;
    // "1e+20" -> "1E20", "1.5e-07" -> "1.5E-7"
    QString mantissa = text.left(e);
    // A view into text, which must therefore stay unchanged until the result is built.
    QStringView exp = QStringView(text).mid(e + 1);
    bool negative = false;
    if (!exp.isEmpty() && (exp[0] == u'+' || exp[0] == u'-')) {
        negative = exp[0] == u'-';
        exp = exp.mid(1);
    }
    // Drops leading zeros but keeps the last digit, so "07" becomes "7".
    while (exp.size() > 1 && exp[0] == u'0')
        exp = exp.mid(1);
    return mantissa + u'E' + (negative ? QStringLiteral("-") : QString()) + exp.toString();
}

// Returns false for blank or malformed text and then leaves *out untouched. out may be null when
// the caller just wants the check.
bool TextToDouble(QStringView text, double* out)
{
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    // No hexadecimal, no "inf" or "nan": only plain decimal numbers.
    for (QChar c : text) {
        if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return false;
    }
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (ok && out)
        *out = d;
    return ok;
}

// Follows the same contract for out as TextToDouble. A decimal point or exponent makes it fail,
// which is why ConvertToInt64 tries TextToDouble next.
bool TextToInt64(QStringView text, std::int64_t* out)
{
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    bool ok = false;
    // With base 10 fixed, a leading zero does not mean octal: "010" is ten.
    const qlonglong v = text.toLongLong(&ok, 10);
    if (ok && out)
        *out = v;
    return ok;
}

} // namespace platform
