#pragma once
// Definitions of the fields and indexes of a local table, used by
// ClientDataSet::CreateDataSet.

#include "platform/data/FieldType.h"

#include <QList>
#include <QString>

namespace platform {

struct FieldDef {
    QString Name;
    FieldType DataType = FieldType::String;
    int Size = 0;        // characters of a text, bytes of Bytes/VarBytes, scale of BCD/FMTBcd
    int Precision = 0;   // digits of BCD/FMTBcd
    bool Required = false;
    bool ReadOnly = false;
};

class FieldDefs {
public:
    // Adds a definition; a name already defined (ignoring case) or a name of
    // MaxFieldNameLength characters or more fails with DataError.
    FieldDef& Add(const QString& name, FieldType type, int size = 0, bool required = false);
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.isEmpty(); }
    FieldDef& operator[](int i) { return m_items[i]; }
    const FieldDef& operator[](int i) const { return m_items[i]; }
    int IndexOf(const QString& name) const;   // -1 when missing; ignores case
    FieldDef* Find(const QString& name);
    const QList<FieldDef>& Items() const { return m_items; }

private:
    QList<FieldDef> m_items;
};

enum IndexOption : unsigned {
    ixPrimary = 0x01,
    ixUnique = 0x02,
    ixDescending = 0x04,        // every field descending
    ixCaseInsensitive = 0x08,   // every text field ignores case
};

struct IndexDef {
    QString Name;
    QString Fields;          // "A;B"
    QString DescFields;      // fields of Fields sorted descending
    QString CaseInsFields;   // fields of Fields compared ignoring case
    unsigned Options = 0;    // IndexOption bits
};

class IndexDefs {
public:
    IndexDef& Add(const QString& name, const QString& fields, unsigned options = 0);
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    IndexDef& operator[](int i) { return m_items[i]; }
    const IndexDef& operator[](int i) const { return m_items[i]; }
    const IndexDef* Find(const QString& name) const;   // ignores case
    const QList<IndexDef>& Items() const { return m_items; }

private:
    QList<IndexDef> m_items;
};

// Splits "A;B; C" into its trimmed names, skipping empty ones.
QStringList SplitFieldNames(const QString& names);

} // namespace platform
