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
#include <QTypeInfo>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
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

namespace variant_storage {
// A value that can be moved by copying its bytes and dropping the source
// without its destructor: nothing in it points into itself or is known by
// its address. Trivially copyable values, Qt's implicitly shared values
// (one pointer to a heap block and a size) and std::shared_ptr (a pointer
// to the object and one to its control block, which points back to neither).
template <class T>
inline constexpr bool MovesByBytes = std::is_trivially_copyable_v<T> || QTypeInfo<T>::isRelocatable;
template <class T>
inline constexpr bool MovesByBytes<std::shared_ptr<T>> = true;
template <class Storage>
struct EveryAlternativeMovesByBytes;
template <class... T>
struct EveryAlternativeMovesByBytes<std::variant<T...>> : std::bool_constant<(MovesByBytes<T> && ...)> {};
} // namespace variant_storage

class Variant {
public:
    Variant() noexcept = default;
    static Variant Null() noexcept;
    Variant(const Variant&) = default;
    Variant& operator=(const Variant&) = default;
    // A move takes the value's bytes as they are (every alternative moves
    // by its bytes, see Storage) and leaves the source Unassigned: a copy
    // of 32 bytes, not a dispatch on the held type.
    Variant(Variant&& other) noexcept { TakeBytes(other); }
    Variant& operator=(Variant&& other) noexcept
    {
        // The source's bytes are taken before this value is destroyed, so
        // a source that this value owns (or this value itself) stays valid.
        alignas(Storage) unsigned char taken[sizeof(Storage)];
        std::memcpy(taken, static_cast<const void*>(&other.m_value), sizeof(Storage));
        ::new (static_cast<void*>(&other.m_value)) Storage();
        m_value.~Storage();
        std::memcpy(static_cast<void*>(&m_value), taken, sizeof(Storage));
        return *this;
    }
    ~Variant() = default;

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

    // A value of the asked type is read in place; the others convert.
    bool ToBool() const { return Type() == VariantType::Boolean ? *std::get_if<bool>(&m_value) : ConvertToBool(); }
    std::int32_t ToInt() const
    {
        return Type() == VariantType::Integer ? *std::get_if<std::int32_t>(&m_value) : ConvertToInt();
    }
    std::int64_t ToInt64() const
    {
        return Type() == VariantType::Int64 ? *std::get_if<std::int64_t>(&m_value) : ConvertToInt64();
    }
    double ToDouble() const { return Type() == VariantType::Double ? *std::get_if<double>(&m_value) : ConvertToDouble(); }
    Currency ToCurrency() const
    {
        return Type() == VariantType::Currency ? *std::get_if<Currency>(&m_value) : ConvertToCurrency();
    }
    DateTime ToDateTime() const
    {
        return Type() == VariantType::DateTime ? *std::get_if<DateTime>(&m_value) : ConvertToDateTime();
    }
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
    // Variant moves by its bytes and is declared relocatable below (lists
    // of values grow and insert by moving bytes); that holds while every
    // alternative does, and std::variant keeps an alternative's bytes and
    // its index in itself.
    static_assert(variant_storage::EveryAlternativeMovesByBytes<Storage>::value,
                  "every alternative of a Variant must move by copying its bytes");
    explicit Variant(NullTag) noexcept : m_value(NullTag{}) {}
    // m_value is Unassigned here (nothing to destroy): it takes other's
    // bytes, and other becomes Unassigned without its old value destroyed.
    void TakeBytes(Variant& other) noexcept
    {
        std::memcpy(static_cast<void*>(&m_value), static_cast<const void*>(&other.m_value), sizeof(Storage));
        ::new (static_cast<void*>(&other.m_value)) Storage();
    }
    [[noreturn]] void FailConversion(VariantType target) const;
    bool ConvertToBool() const;
    std::int32_t ConvertToInt() const;
    std::int64_t ConvertToInt64() const;
    double ConvertToDouble() const;
    Currency ConvertToCurrency() const;
    DateTime ConvertToDateTime() const;

    Storage m_value;
};

// Text of a double as the display shows it: 15 significant digits, the
// shortest form, an exponent written as "E" ("1E20", "1.5E-7").
QString FloatToText(double value);
// Reads a number in the C locale form with surrounding blanks allowed.
bool TextToDouble(QStringView text, double* out);
bool TextToInt64(QStringView text, std::int64_t* out);

} // namespace platform

Q_DECLARE_TYPEINFO(platform::Variant, Q_RELOCATABLE_TYPE);
