#pragma once
// What the SQL rewriter needs to know of the schema: the type of a column,
// and the spelling of names as the schema declares them. The type catalogue
// implements it from the schema scripts and the live database.

#include "platform/data/FieldType.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace platform::sql {

enum class Backend { SQLite, PostgreSQL };

struct ColumnType {
    QString table;    // spelling of the schema
    QString column;   // spelling of the schema
    FieldType type = FieldType::Unknown;
    int size = 0;       // characters of a text column
    int precision = 0;  // digits of a decimal column
    int scale = 0;      // decimals of a decimal column
};

class TypeLookup {
public:
    virtual ~TypeLookup() = default;
    // The column of a table (names in any case; temporary tables by their
    // "#name"); nullopt when either is unknown.
    virtual std::optional<ColumnType> Column(QStringView table, QStringView column) const = 0;
    // A column of this name in any of the given tables, for unqualified
    // names; nullopt when none or more than one table has it.
    virtual std::optional<ColumnType> FindColumn(const QStringList& tables, QStringView column) const
    {
        std::optional<ColumnType> found;
        for (const QString& table : tables) {
            if (auto c = Column(table, column)) {
                if (found)
                    return std::nullopt;
                found = c;
            }
        }
        return found;
    }
    // The schema's spelling of a table name; nullopt when unknown.
    virtual std::optional<QString> TableName(QStringView table) const = 0;
    // The columns of a table in table order, for "*" in SELECT ... INTO;
    // nullopt when the table is unknown or the lookup cannot list them.
    virtual std::optional<QList<ColumnType>> Columns(QStringView table) const { return std::nullopt; }
    // Appends numbers that, taken together, change whenever an answer of
    // this lookup may change, so that what was derived from its answers can
    // be kept while they are equal; false when it cannot tell.
    virtual bool AppendVersion(QList<quint64>&) const { return false; }
};

// A number never handed out before in this process: the version of a lookup
// after a change.
quint64 NextLookupVersion();

} // namespace platform::sql
