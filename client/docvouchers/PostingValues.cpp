#include "client/docvouchers/PostingValues.h"

#include "platform/core/Errors.h"

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>

using platform::Decimal;
using platform::Variant;

namespace PostingValues {

namespace {

[[noreturn]] void NotANumber(const platform::Field& field)
{
    throw platform::DataError(QStringLiteral("字段 %1 的值不是有效的数字，记账失败！").arg(field.FieldName()));
}

} // namespace

Decimal Exact(const platform::Field* field)
{
    if (!field)
        return Decimal();
    // Decimal::FromVariant of the value, read from the row without a
    // Variant (AsDecimal). A double that is no finite number (a Float
    // field, or a decimal column a packet filled) makes AsDecimal throw
    // RangeError: it is told apart there, so the refusal names the field.
    try {
        return field->AsDecimal();
    } catch (const platform::RangeError&) {
        const Variant value = field->Value();
        if (value.Type() == platform::VariantType::Double && !std::isfinite(value.ToDouble()))
            NotANumber(*field);
        throw;
    }
}

Decimal Exact(const platform::Field* field, const Variant& value)
{
    if (!field)
        return Decimal();
    if (value.Type() == platform::VariantType::Double && !std::isfinite(value.ToDouble()))
        NotANumber(*field);
    return Decimal::FromVariant(value);
}

Decimal Exact(const platform::ClientDataSet& row, const QString& name)
{
    return Exact(row.FindField(name));
}

Decimal Amount(const platform::ClientDataSet& row, const QString& name)
{
    return Exact(&row.FieldByName(name));
}

int IntOf(const platform::ClientDataSet& row, const QString& name)
{
    const platform::Field& f = row.FieldByName(name);
    return f.IsNull() ? 0 : f.AsInteger();
}

QString TextOf(const platform::ClientDataSet& row, const QString& name)
{
    return row.FieldByName(name).AsString();
}

namespace {

bool SameText(const QString& text, const char* name)
{
    const QChar* at = text.constData();
    const qsizetype size = text.size();
    qsizetype i = 0;
    for (; i < size; ++i) {
        if (name[i] == '\0' || at[i].unicode() != static_cast<unsigned char>(name[i]))
            return false;
    }
    return name[i] == '\0';
}

// The text of a name, made once for the process and never freed (the
// names are the fixed field names of the rules, a few hundred).
QString Interned(const char* name)
{
    static std::mutex lock;
    static auto* pool = new QHash<QByteArray, QString>();
    const QByteArray key(name);
    const std::lock_guard<std::mutex> held(lock);
    if (const auto found = pool->constFind(key); found != pool->constEnd())
        return *found;
    const QString decoded = QString::fromLatin1(key);
    auto* kept = new QChar[std::size_t(decoded.size()) + 1];
    std::copy(decoded.constBegin(), decoded.constEnd(), kept);
    kept[decoded.size()] = QChar();
    return *pool->insert(key, QString::fromRawData(kept, decoded.size()));
}

} // namespace

QString S(const char* name)
{
    struct Entry {
        const char* name = nullptr;
        QString text;
    };
    // Direct-mapped by the name's address (literals lie a few bytes apart:
    // the address is mixed so neighbours take different slots).
    constexpr int SlotBits = 10;
    thread_local std::array<Entry, std::size_t(1) << SlotBits> recent;
    const auto address = std::uint64_t(reinterpret_cast<std::uintptr_t>(name));
    Entry& entry = recent[std::size_t((address * 0x9E3779B97F4A7C15ull) >> (64 - SlotBits))];
    if (entry.name != name || !SameText(entry.text, name)) {
        entry.name = name;
        entry.text = Interned(name);
    }
    return entry.text;
}

bool Flag(const Variant& value)
{
    if (value.IsEmpty())
        return false;
    if (value.Type() == platform::VariantType::String) {
        const QString text = value.ToString().trimmed().toUpper();
        return text == u"Y" || text == u"1" || text == u"TRUE" || text == u"T";
    }
    return value.ToBool();
}

bool Has(const platform::ClientDataSet& row, const QString& name)
{
    return row.FindField(name) != nullptr;
}

Variant ValueOf(const platform::ClientDataSet& row, const QString& name)
{
    const platform::Field* field = row.FindField(name);
    return field ? field->Value() : Variant();
}

void EnsureEdit(platform::ClientDataSet& row)
{
    if (row.State() != platform::dsEdit && row.State() != platform::dsInsert)
        row.Edit();
}

} // namespace PostingValues
