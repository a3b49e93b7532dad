/*
 * Holds an ordered list of named, typed parameters and converts it to and from two transfer forms:
 * a nested Variant array (Pack and Unpack) and a list of PacketParam records. Params owns each
 * Param through a unique_ptr, and lookups by name go through FindParam, which ignores case and
 * returns the first match. A parameter whose type is still Unknown takes its type from the first
 * value set that has a mapped type. Malformed packed data raises FormatError, while a missing name
 * or a wrong value count raises DataError.
 */
#include "platform/data/Params.h"

#include "platform/core/Errors.h"
#include "platform/data/FieldDefs.h"

namespace platform {

namespace {

// Value types without a case, such as Array, give Unknown, so a parameter set to one stays open to
// inference by a later SetValue.
FieldType TypeOfValue(const Variant& v)
{
    switch (v.Type()) {
    case VariantType::Boolean: return FieldType::Boolean;
    case VariantType::Integer: return FieldType::Integer;
    case VariantType::Int64: return FieldType::LargeInt;
    case VariantType::Double: return FieldType::Float;
    case VariantType::Currency: return FieldType::BCD;
    case VariantType::DateTime: return FieldType::DateTime;
    case VariantType::String: return FieldType::WideString;
    case VariantType::Bytes: return FieldType::Blob;
    default: return FieldType::Unknown;
    }
}

} // namespace

void Param::SetValue(const Variant& value)
{
    m_value = value;
    // A known type is never replaced: a Float parameter given an Integer value stays Float and
    // stores the value unconverted.
    if (m_type == FieldType::Unknown)
        m_type = TypeOfValue(value);
}

PacketParam Param::ToPacketParam() const
{
    PacketParam p;
    p.name = m_name;
    p.type = m_type;
    p.direction = m_direction;
    p.size = m_size;
    p.value = m_value;
    return p;
}

Param Param::FromPacketParam(const PacketParam& p)
{
    Param r(p.name, p.type, p.direction);
    r.m_size = p.size;
    // Written directly rather than through SetValue, so an Unknown type arrives as Unknown instead
    // of being inferred from the value.
    r.m_value = p.value;
    return r;
}

bool operator==(const Param& a, const Param& b)
{
    // Names compare case-sensitively here, unlike in lookups. The value types must match too, so
    // Integer 1 and Double 1.0 differ.
    return a.m_name == b.m_name && a.m_type == b.m_type && a.m_direction == b.m_direction &&
           a.m_size == b.m_size && a.m_value.Type() == b.m_value.Type() && a.m_value == b.m_value;
}

Params::Params(const Params& other)
{
    *this = other;
}

Params& Params::operator=(const Params& other)
{
    // Without this check, self-assignment would clear the very items it is about to copy.
    if (this == &other)
        return *this;
    m_items.clear();
    m_items.reserve(other.m_items.size());
    // Each Param is cloned, so the two lists share nothing afterwards.
    for (const auto& p : other.m_items)
        m_items.push_back(std::make_unique<Param>(*p));
    return *this;
}

Param& Params::CreateParam(FieldType type, const QString& name, ParamDirection direction)
{
    // Names are not checked for duplicates; a second parameter of the same name is stored but
    // lookups keep finding the first. The returned reference survives later additions because each
    // Param has its own heap allocation.
    m_items.push_back(std::make_unique<Param>(name, type, direction));
    return *m_items.back();
}

void Params::Remove(const QString& name)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if ((*it)->Name().compare(name, Qt::CaseInsensitive) == 0) {
            m_items.erase(it);
            return;
        }
    }
}

Param* Params::FindParam(const QString& name)
{
    for (auto& p : m_items) {
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    }
    return nullptr;
}

const Param* Params::FindParam(const QString& name) const
{
    // The cast is sound because the non-const overload only searches and changes nothing.
    return const_cast<Params*>(this)->FindParam(name);
}

Param& Params::ParamByName(const QString& name)
{
    if (Param* p = FindParam(name))
        return *p;
    throw DataError(QStringLiteral("Parameter '%1' not found").arg(name));
}

const Param& Params::ParamByName(const QString& name) const
{
    return const_cast<Params*>(this)->ParamByName(name);
}

Variant Params::ParamValues(const QString& names) const
{
    const QStringList list = SplitFieldNames(names);
    // One name yields the bare value, several yield an array in the order of the names.
    if (list.size() == 1)
        return ParamByName(list[0]).Value();
    VariantArray values;
    for (const QString& n : list)
        values.append(ParamByName(n).Value());
    return values;
}

void Params::SetParamValues(const QString& names, const Variant& values)
{
    const QStringList list = SplitFieldNames(names);
    // A single name takes the value whole, even when it is itself an array.
    if (list.size() == 1) {
        ParamByName(list[0]).SetValue(values);
        return;
    }
    const VariantArray array = values.ToArray();
    // Checked before the loop, so a count mismatch leaves every parameter unchanged.
    if (array.size() != list.size())
        throw DataError(QStringLiteral("%1 values given for %2 parameters").arg(array.size()).arg(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i)
        ParamByName(list[i]).SetValue(array[i]);
}

void Params::AssignValues(const Params& other)
{
    for (const auto& p : other.m_items) {
        if (Param* mine = FindParam(p->Name())) {
            // Only the value is taken over; direction, size and an already known type stay as they
            // are here.
            mine->SetValue(p->Value());
        } else {
            m_items.push_back(std::make_unique<Param>(*p));
        }
    }
}

Variant Params::Pack() const
{
    if (m_items.empty())
        return Variant::Null();
    VariantArray list;
    list.reserve(qsizetype(m_items.size()));
    for (const auto& p : m_items) {
        // Unpack reads these by position: name, value, type, direction, size. The enums travel as
        // their integer values, so renumbering them changes the format.
        list.append(Variant(VariantArray{p->Name(), p->Value(), int(p->DataType()), int(p->ParamType()), p->Size()}));
    }
    return list;
}

Params Params::Unpack(const Variant& packed)
{
    Params out;
    if (packed.IsEmpty())
        return out;
    if (packed.Type() != VariantType::Array)
        throw FormatError(QStringLiteral("Parameter list is not an array"));
    const VariantArray list = packed.ToArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Variant& item = list[i];
        if (item.Type() != VariantType::Array)
            throw FormatError(QStringLiteral("Parameter %1 is not an array").arg(i + 1));
        const VariantArray a = item.ToArray();
        // Name and value are mandatory; the three later elements are optional, and a missing or
        // non-ordinal one keeps its default.
        if (a.size() < 2 || a[0].Type() != VariantType::String)
            throw FormatError(QStringLiteral("Parameter %1 has no name").arg(i + 1));
        FieldType type = FieldType::Unknown;
        ParamDirection dir = ParamDirection::Input;
        int size = 0;
        if (a.size() > 2 && a[2].IsOrdinal()) {
            const std::int64_t t = a[2].ToInt64();
            // DataSet is the upper limit, so a type numbered above it would be refused here.
            if (t < 0 || t > std::int64_t(FieldType::DataSet))
                throw FormatError(QStringLiteral("Parameter '%1' has an unknown type %2").arg(a[0].StringRef()).arg(t));
            type = FieldType(t);
        }
        if (a.size() > 3 && a[3].IsOrdinal()) {
            const std::int64_t d = a[3].ToInt64();
            if (d < 0 || d > std::int64_t(ParamDirection::Result))
                throw FormatError(QStringLiteral("Parameter '%1' has an unknown direction %2").arg(a[0].StringRef()).arg(d));
            dir = ParamDirection(d);
        }
        if (a.size() > 4 && a[4].IsOrdinal())
            size = a[4].ToInt();
        Param& p = out.CreateParam(type, a[0].StringRef(), dir);
        p.SetSize(size);
        // Runs after the type is set, so inference applies only when that is Unknown: an item
        // holding just "Id" and Integer 5 becomes an Integer input parameter of size 0.
        p.SetValue(a[1]);
    }
    return out;
}

QList<PacketParam> Params::ToPacketParams() const
{
    QList<PacketParam> list;
    for (const auto& p : m_items)
        list.append(p->ToPacketParam());
    return list;
}

Params Params::FromPacketParams(const QList<PacketParam>& list)
{
    Params out;
    for (const PacketParam& p : list)
        out.m_items.push_back(std::make_unique<Param>(Param::FromPacketParam(p)));
    return out;
}

// Order counts: the same parameters in a different sequence are unequal.
bool operator==(const Params& a, const Params& b)
{
    if (a.m_items.size() != b.m_items.size())
        return false;
    for (size_t i = 0; i < a.m_items.size(); ++i) {
        if (!(*a.m_items[i] == *b.m_items[i]))
            return false;
    }
    return true;
}

} // namespace platform
