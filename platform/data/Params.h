#pragma once
// Parameters of provider requests and remote calls: a named, typed value
// with a direction. Params pack into a Variant array for the application-
// server interface and into the parameter list of a data packet.

#include "platform/core/Variant.h"
#include "platform/data/DataPacket.h"
#include "platform/data/FieldType.h"

#include <QString>
#include <memory>
#include <vector>

namespace platform {

class Param {
public:
    Param() = default;
    Param(const QString& name, FieldType type, ParamDirection direction)
        : m_name(name), m_type(type), m_direction(direction) {}

    const QString& Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    FieldType DataType() const { return m_type; }
    void SetDataType(FieldType type) { m_type = type; }
    ParamDirection ParamType() const { return m_direction; }
    void SetParamType(ParamDirection direction) { m_direction = direction; }
    int Size() const { return m_size; }
    void SetSize(int size) { m_size = size; }

    const Variant& Value() const { return m_value; }
    // Sets the value; a parameter without a type takes the value's type.
    void SetValue(const Variant& value);
    bool IsNull() const { return m_value.IsEmpty(); }
    void Clear() { m_value = Variant::Null(); }

    QString AsString() const { return m_value.ToString(); }
    void SetAsString(const QString& v) { SetTyped(v, FieldType::String); }
    std::int32_t AsInteger() const { return m_value.ToInt(); }
    void SetAsInteger(std::int32_t v) { SetTyped(Variant(int(v)), FieldType::Integer); }
    double AsFloat() const { return m_value.ToDouble(); }
    void SetAsFloat(double v) { SetTyped(v, FieldType::Float); }
    Currency AsCurrency() const { return m_value.ToCurrency(); }
    void SetAsCurrency(Currency v) { SetTyped(v, FieldType::BCD); }
    bool AsBoolean() const { return m_value.ToBool(); }
    void SetAsBoolean(bool v) { SetTyped(v, FieldType::Boolean); }
    DateTime AsDateTime() const { return m_value.ToDateTime(); }
    void SetAsDateTime(DateTime v) { SetTyped(v, FieldType::DateTime); }

    PacketParam ToPacketParam() const;
    static Param FromPacketParam(const PacketParam& p);

    friend bool operator==(const Param& a, const Param& b);

private:
    void SetTyped(const Variant& v, FieldType type)
    {
        m_value = v;
        m_type = type;
    }

    QString m_name;
    FieldType m_type = FieldType::Unknown;
    ParamDirection m_direction = ParamDirection::Input;
    int m_size = 0;
    Variant m_value;
};

class Params {
public:
    Params() = default;
    Params(const Params& other);
    Params& operator=(const Params& other);
    Params(Params&&) noexcept = default;
    Params& operator=(Params&&) noexcept = default;

    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    Param& operator[](int i) { return *m_items[i]; }
    const Param& operator[](int i) const { return *m_items[i]; }
    Param& Items(int i) { return *m_items[i]; }

    // Adds a parameter; references stay valid until it is removed.
    Param& CreateParam(FieldType type, const QString& name, ParamDirection direction);
    void Remove(const QString& name);
    void Clear() { m_items.clear(); }

    Param* FindParam(const QString& name);   // ignores case; nullptr when missing
    const Param* FindParam(const QString& name) const;
    Param& ParamByName(const QString& name);   // throws DataError "Parameter 'X' not found"
    const Param& ParamByName(const QString& name) const;

    // "A;B": one value, or a VariantArray of values in the order named.
    Variant ParamValues(const QString& names) const;
    void SetParamValues(const QString& names, const Variant& values);

    // Takes the values of the parameters of the same name in other (and adds
    // the ones this list lacks).
    void AssignValues(const Params& other);

    // Variant form for remote calls: an array of [name, value, type,
    // direction, size] arrays; Null for an empty list.
    Variant Pack() const;
    // Reads Pack's form; throws FormatError on anything else.
    static Params Unpack(const Variant& packed);

    QList<PacketParam> ToPacketParams() const;
    static Params FromPacketParams(const QList<PacketParam>& list);

    friend bool operator==(const Params& a, const Params& b);

private:
    std::vector<std::unique_ptr<Param>> m_items;
};

} // namespace platform
