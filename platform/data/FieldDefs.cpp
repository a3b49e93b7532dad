/*
 * Builds and searches the lists of field and index definitions from which a local table is
 * created. Add appends a definition after checking its name against those already listed, and the
 * lookups walk the list in order with the same case-blind comparison, so a name refused as a
 * duplicate is one that a lookup would have found. SplitFieldNames turns a list of names such as
 * "A;B" into the single names.
 */
#include "platform/data/FieldDefs.h"

#include "platform/core/Errors.h"
#include "platform/data/DataPacket.h"

namespace platform {

// The returned reference points into the list, so finish with it before the next Add, which may
// move the elements.
FieldDef& FieldDefs::Add(const QString& name, FieldType type, int size, bool required)
{
    if (name.trimmed().isEmpty())
        throw DataError(QStringLiteral("Field name missing"));
    if (name.size() >= MaxFieldNameLength)
        throw DataError(QStringLiteral("Field name cannot be longer then %1 characters.  Try setting ObjectView to True on the dataset")
                            .arg(MaxFieldNameLength - 1));
    // IndexOf ignores case, so "ID" is refused once "Id" is defined.
    if (IndexOf(name) >= 0)
        throw DataError(QStringLiteral("Duplicate field name '%1'").arg(name));
    FieldDef def;
    def.Name = name;
    def.DataType = type;
    def.Size = size;
    def.Required = required;
    m_items.append(def);
    return m_items.last();
}

int FieldDefs::IndexOf(const QString& name) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

FieldDef* FieldDefs::Find(const QString& name)
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &m_items[i];
}

IndexDef& IndexDefs::Add(const QString& name, const QString& fields, unsigned options)
{
    for (const IndexDef& d : m_items) {
        if (d.Name.compare(name, Qt::CaseInsensitive) == 0)
            throw DataError(QStringLiteral("Duplicate index name '%1'").arg(name));
    }
    IndexDef def;
    def.Name = name;
    def.Fields = fields;
    def.Options = options;
    m_items.append(def);
    return m_items.last();
}

const IndexDef* IndexDefs::Find(const QString& name) const
{
    for (const IndexDef& d : m_items) {
        if (d.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    }
    return nullptr;
}

QStringList SplitFieldNames(const QString& names)
{
    // One name (the usual key of a Locate): no split, the text shared.
    if (!names.contains(u';')) {
        QString t = names.trimmed();
        return t.isEmpty() ? QStringList() : QStringList{std::move(t)};
    }
    QStringList out;
    for (const QString& part : names.split(u';')) {
        const QString t = part.trimmed();
        if (!t.isEmpty())
            out.append(t);
    }
    return out;
}

} // namespace platform
