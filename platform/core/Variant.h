#pragma once
// The value type that datasets, parameters and packets carry.
//
// Unassigned (no value given) and Null (the value is known to be missing)
// are different states. Numbers convert into each other and from text;
// Null and Unassigned convert to the zero of the asked type (so arithmetic
// over nullable columns reads them as 0); an impossible conversion throws
// ConversionError naming the value and both types.

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <variant>

namespace platform {

enum class VariantType : std::uint8_t {
    Unassigned,
    Null,
    Boolean,
    Integer,   // 32-bit
    Int64,
    Double,
    Currency,
    DateTime,
    String,
    Bytes,
    Array,
};

class Variant;
using VariantArray = QList<Variant>;

class Variant {
public:
    Variant() noexcept = default;
    static Variant Null() noexcept;

    Variant(bool v) noexcept : m_value(v) {}
    Variant(int v) noexcept : m_value(std::int32_t(v)) {}
    Variant(unsigned v) noexcept : m_value(std::int64_t(v)) {}
    Variant(long v) noexcept : m_value(std::int64_t(v)) {}
    Variant(long long v) noexcept : m_value(std::int64_t(v)) {}
    Variant(double v) noexcept : m_value(v) {}
    Variant(Currency v) noexcept : m_value(v) {}
    Variant(DateTime v) noexcept : m_value(v) {}
    Variant(const QString& v) : m_value(v) {}
    Variant(QString&& v) noexcept : m_value(std::move(v)) {}
    Variant(const char* utf8) : m_value(QString::fromUtf8(utf8)) {}
    Variant(QLatin1StringView v) : m_value(QString(v)) {}
    Variant(const QByteArray& v) : m_value(v) {}
    Variant(QByteArray&& v) noexcept : m_value(std::move(v)) {}
    Variant(VariantArray v) : m_value(std::make_shared<const VariantArray>(std::move(v))) {}
    Variant(std::nullptr_t) = delete;

    VariantType Type() const noexcept { return VariantType(m_value.index()); }
    static QString TypeName(VariantType type);
    QString TypeName() const { return TypeName(Type()); }

    bool IsUnassigned() const noexcept { return Type() == VariantType::Unassigned; }
    bool IsNull() const noexcept { return Type() == VariantType::Null; }
    // Null or Unassigned: no value to read.
    bool IsEmpty() const noexcept { return m_value.index() <= 1; }
    bool IsNumeric() const noexcept;   // Integer, Int64, Double, Currency
    bool IsOrdinal() const noexcept;   // Integer, Int64

    bool ToBool() const;
    std::int32_t ToInt() const;
    std::int64_t ToInt64() const;
    double ToDouble() const;
    Currency ToCurrency() const;
    DateTime ToDateTime() const;
    QString ToString() const;
    QByteArray ToBytes() const;
    VariantArray ToArray() const;

    // Direct access without conversion; the type must match.
    const QString& StringRef() const { return std::get<QString>(m_value); }

    QVariant ToQVariant() const;
    static Variant FromQVariant(const QVariant& value);

    // Equality: numbers (booleans, currency and dates included) by value
    // across types, texts exactly, a text against a number by the text's
    // numeric value. Null equals only Null, Unassigned only Unassigned.
    friend bool operator==(const Variant& a, const Variant& b) { return Compare(a, b) == 0; }

    // A total order for sorting and indexes: Unassigned, then Null, then
    // numbers and dates by value, then texts, bytes and arrays.
    static int Compare(const Variant& a, const Variant& b,
                       Qt::CaseSensitivity cs = Qt::CaseSensitive);

private:
    struct NullTag {};
    using Storage = std::variant<std::monostate, NullTag, bool, std::int32_t, std::int64_t, double,
                                 Currency, DateTime, QString, QByteArray,
                                 std::shared_ptr<const VariantArray>>;
    explicit Variant(NullTag) noexcept : m_value(NullTag{}) {}
    [[noreturn]] void FailConversion(VariantType target) const;

    Storage m_value;
};

// Text of a double as the display shows it: 15 significant digits, the
// shortest form, an exponent written as "E" ("1E20", "1.5E-7").
QString FloatToText(double value);
// Reads a number in the C locale form with surrounding blanks allowed.
bool TextToDouble(QStringView text, double* out);
bool TextToInt64(QStringView text, std::int64_t* out);

} // namespace platform
