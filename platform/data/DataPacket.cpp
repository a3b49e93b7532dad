#include "platform/data/DataPacket.h"
#include "platform/data/EmptyDetails.h"

#include "platform/data/PacketCommon_p.h"

#include <QSet>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

// ---------------------------------------------------------------- attributes

const Variant& AttributeList::Value(const QString& name) const
{
    static const Variant unassigned;
    for (const auto& item : m_items) {
        if (item.first.compare(name, Qt::CaseInsensitive) == 0)
            return item.second;
    }
    return unassigned;
}

bool AttributeList::Contains(const QString& name) const
{
    for (const auto& item : m_items) {
        if (item.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void AttributeList::Set(const QString& name, const Variant& value)
{
    for (auto& item : m_items) {
        if (item.first.compare(name, Qt::CaseInsensitive) == 0) {
            item.second = value;
            return;
        }
    }
    m_items.append({name, value});
}

void AttributeList::Remove(const QString& name)
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].first.compare(name, Qt::CaseInsensitive) == 0) {
            m_items.removeAt(i);
            return;
        }
    }
}

// Equal when both hold the same names (ignoring case) with the same values,
// in any order: the XML encoding keeps text attributes apart from typed ones.
bool operator==(const AttributeList& a, const AttributeList& b)
{
    if (a.m_items.size() != b.m_items.size())
        return false;
    for (const auto& item : a.m_items) {
        const auto match = std::find_if(b.m_items.begin(), b.m_items.end(), [&](const auto& other) {
            return other.first.compare(item.first, Qt::CaseInsensitive) == 0;
        });
        if (match == b.m_items.end() || match->first != item.first || !packet::SameValue(item.second, match->second))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- equality

bool operator==(const FieldDesc& a, const FieldDesc& b)
{
    return a.name == b.name && a.type == b.type && a.size == b.size && a.precision == b.precision &&
           a.required == b.required && a.readOnly == b.readOnly && a.provFlags == b.provFlags &&
           a.origin == b.origin && a.attributes == b.attributes &&
           packet::DetailFields(a) == packet::DetailFields(b);
}

bool operator==(const PacketRow& a, const PacketRow& b)
{
    if (a.state != b.state || a.Size() != b.Size() || a.details != b.details)
        return false;
    for (qsizetype i = 0; i < a.Size(); ++i) {
        if (!packet::SameValue(a.Value(i), b.Value(i)))
            return false;
    }
    return true;
}

bool operator==(const PacketParam& a, const PacketParam& b)
{
    return a.name == b.name && a.type == b.type && a.direction == b.direction && a.size == b.size &&
           packet::SameValue(a.value, b.value);
}

bool operator==(const DataPacket& a, const DataPacket& b)
{
    return a.fields == b.fields && a.rows == b.rows && a.params == b.params && a.attributes == b.attributes;
}

int DataPacket::FieldIndex(const QString& name) const
{
    // Names equal ignoring case have the same length (Qt folds case one
    // UTF-16 unit at a time and a shorter name compares unequal): names of
    // another length are passed over without the folding compare.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString& field = fields[i].name;
        if (field.size() == name.size() && field.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// ---------------------------------------------------------------- shape

namespace packet {

bool SameValue(const Variant& a, const Variant& b)
{
    if (a.Type() != b.Type())
        return false;
    switch (a.Type()) {
    case VariantType::Unassigned:
    case VariantType::Null:
        return true;
    case VariantType::Boolean:
        return a.ToBool() == b.ToBool();
    case VariantType::Integer:
    case VariantType::Int64:
        return a.ToInt64() == b.ToInt64();
    case VariantType::Double: {
        const double x = a.ToDouble();
        const double y = b.ToDouble();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case VariantType::Currency:
        return a.ToCurrency() == b.ToCurrency();
    case VariantType::DateTime:
        return a.ToDateTime() == b.ToDateTime();
    case VariantType::String:
        return a.StringRef() == b.StringRef();
    case VariantType::Bytes:
        return a.ToBytes() == b.ToBytes();
    case VariantType::Array: {
        const VariantArray x = a.ToArray();
        const VariantArray y = b.ToArray();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!SameValue(x[i], y[i]))
                return false;
        }
        return true;
    }
    }
    return false;
}

int DataSetFieldCount(const QList<FieldDesc>& fields)
{
    int n = 0;
    for (const FieldDesc& f : fields)
        n += f.type == FieldType::DataSet;
    return n;
}

const QList<FieldDesc>& DetailFields(const FieldDesc& field)
{
    static const QList<FieldDesc> none;
    return field.detailFields ? *field.detailFields : none;
}

void ThrowFieldNameTooLong()
{
    throw FormatError(QStringLiteral("Field name cannot be longer then %1 characters.  Try setting "
                                     "ObjectView to True on the dataset")
                          .arg(MaxFieldNameLength - 1));
}

namespace {

// The name as the duplicate check compares it: case-folded. A name of
// ASCII letters only (every name of the schema) folds to its lower case,
// worked out here without Unicode's tables; any other takes them.
QString FoldedName(const QString& name)
{
    QString folded = name;
    char16_t* c = reinterpret_cast<char16_t*>(folded.data());
    for (qsizetype i = 0, n = folded.size(); i < n; ++i) {
        if (c[i] >= 0x80)
            return name.toCaseFolded();
        if (c[i] >= u'A' && c[i] <= u'Z')
            c[i] = char16_t(c[i] + (u'a' - u'A'));
    }
    return folded;
}

} // namespace

namespace {

std::vector<std::unique_ptr<KnownFieldList>>& KnownLists()
{
    thread_local std::vector<std::unique_ptr<KnownFieldList>> lists;
    return lists;
}

// The entry at i moved to the front (the oldest entries sit at the back).
KnownFieldList* Front(std::vector<std::unique_ptr<KnownFieldList>>& lists, std::size_t i)
{
    if (i > 0)
        std::rotate(lists.begin(), lists.begin() + std::ptrdiff_t(i), lists.begin() + std::ptrdiff_t(i) + 1);
    return lists.front().get();
}

} // namespace

KnownFieldList* FindFieldList(const QList<FieldDesc>& fields)
{
    if (fields.isEmpty())
        return nullptr;
    auto& lists = KnownLists();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const QList<FieldDesc>& known = lists[i]->fields;
        if (known.constData() == fields.constData() && known.size() == fields.size())
            return Front(lists, i);
    }
    return nullptr;
}

KnownFieldList& RememberFieldList(const QList<FieldDesc>& fields)
{
    if (KnownFieldList* known = FindFieldList(fields))
        return *known;
    auto& lists = KnownLists();
    if (lists.size() >= std::size_t(KnownFieldLists))
        lists.pop_back();
    auto entry = std::make_unique<KnownFieldList>();
    entry->fields = fields;
    lists.insert(lists.begin(), std::move(entry));
    return *lists.front();
}

KnownFieldList* FindFieldListBinary(const unsigned char* bytes, std::size_t available)
{
    auto& lists = KnownLists();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const QByteArray& binary = lists[i]->binary;
        if (!binary.isEmpty() && std::size_t(binary.size()) <= available &&
            std::memcmp(binary.constData(), bytes, std::size_t(binary.size())) == 0)
            return Front(lists, i);
    }
    return nullptr;
}

void ValidateFieldList(const QList<FieldDesc>& fields, int depth)
{
    if (depth == 0) {
        if (const KnownFieldList* known = FindFieldList(fields); known && known->valid)
            return;
    }
    if (depth > MaxDepth)
        throw FormatError(QStringLiteral("Data packet nested deeper than %1 levels").arg(MaxDepth));
    QSet<QString> seen;
    seen.reserve(fields.size());
    for (const FieldDesc& f : fields) {
        if (f.name.isEmpty())
            throw FormatError(QStringLiteral("Data packet has a field without a name"));
        if (f.name.size() >= MaxFieldNameLength)
            ThrowFieldNameTooLong();
        const QString key = FoldedName(f.name);
        if (seen.contains(key))
            throw FormatError(QStringLiteral("Data packet has the field name \"%1\" more than once").arg(f.name));
        seen.insert(key);
        if (f.type > FieldType::DataSet)
            throw FormatError(QStringLiteral("The field \"%1\" has the unknown type %2").arg(f.name).arg(int(f.type)));
        if (f.type == FieldType::DataSet)
            ValidateFieldList(DetailFields(f), depth + 1);
    }
    if (depth == 0 && !fields.isEmpty())
        RememberFieldList(fields).valid = true;
}

void ValidateParams(const QList<PacketParam>& params)
{
    for (const PacketParam& p : params) {
        if (p.type > FieldType::DataSet || p.direction > ParamDirection::Result)
            throw FormatError(QStringLiteral("The parameter \"%1\" has an unknown type or direction").arg(p.name));
    }
}

void ValidateRows(const QList<FieldDesc>& fields, const std::vector<PacketRow>& rows, int depth)
{
    const int details = DataSetFieldCount(fields);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const PacketRow& row = rows[r];
        if (row.Size() != fields.size())
            throw FormatError(QStringLiteral("Row %1 of the data packet has %2 values for %3 fields")
                                  .arg(r + 1)
                                  .arg(row.Size())
                                  .arg(fields.size()));
        if (row.state & ~KnownRowStateBits)
            throw FormatError(QStringLiteral("Row %1 of the data packet has the unknown row state %2")
                                  .arg(r + 1)
                                  .arg(row.state));
        if (row.details.size() != std::size_t(details))
            throw FormatError(QStringLiteral("Row %1 of the data packet has %2 detail packets for %3 "
                                             "nested fields")
                                  .arg(r + 1)
                                  .arg(row.details.size())
                                  .arg(details));
        std::size_t d = 0;
        for (const FieldDesc& f : fields) {
            if (f.type != FieldType::DataSet)
                continue;
            const DataPacket& detail = row.details[d++];
            const QList<FieldDesc>& expected = DetailFields(f);
            if (detail.fields != expected)
                throw FormatError(QStringLiteral("Row %1: the detail packet of \"%2\" does not have the "
                                                 "fields of its nested field")
                                      .arg(r + 1)
                                      .arg(f.name));
            ValidateParams(detail.params);
            ValidateRows(expected, detail.rows, depth + 1);
        }
    }
}

} // namespace packet

std::vector<DataPacket> EmptyDetails(const QList<FieldDesc>& fields)
{
    std::vector<DataPacket> out;
    for (const FieldDesc& d : fields) {
        if (d.type != FieldType::DataSet)
            continue;
        DataPacket p;
        if (d.detailFields)
            p.fields = *d.detailFields;
        out.push_back(std::move(p));
    }
    return out;
}

void ValidatePacketShape(const DataPacket& packet)
{
    packet::ValidateFieldList(packet.fields);
    packet::ValidateParams(packet.params);
    packet::ValidateRows(packet.fields, packet.rows);
}

DataPacket DecodePacket(const QByteArray& bytes)
{
    if (LooksLikeBinaryPacket(bytes))
        return DecodeBinaryPacket(bytes);
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    if (i < bytes.size() && bytes[i] == '<')
        return DecodeXmlPacket(bytes);
    if (bytes.isEmpty())
        throw FormatError(QStringLiteral("The data packet is empty"));
    throw FormatError(QStringLiteral("The data is neither a binary nor an XML data packet"));
}

} // namespace platform
