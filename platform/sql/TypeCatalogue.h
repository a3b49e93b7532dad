#pragma once
// The schema the rewriter and packets rely on: per table its spelling and
// its columns with exact types and sizes. Built from the live schema of a
// connection and completed from CREATE TABLE texts run through it (which on
// PostgreSQL keep the spelling that folding to lower case loses). Lookups
// ignore case. Safe to share between the connections of one database.

#include "platform/sql/Connection.h"
#include "platform/sql/TypeLookup.h"

#include <QHash>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>

namespace platform::sql {

struct TableDef {
    QString name;   // spelling of the schema ("#TSalCollect" for a temporary table)
    bool temporary = false;
    QList<ColumnType> columns;   // in table order
};

class TypeCatalogue : public TypeLookup {
public:
    TypeCatalogue() = default;

    // Reads every table of the connection's database (not its temporary
    // tables), replacing what was known; spellings already known are kept
    // where the live schema only has the folded form.
    void Load(Connection& connection);
    // Reads or drops one table from the live schema.
    void Refresh(Connection& connection, const QString& table);

    void AddTable(TableDef table);
    void RemoveTable(QStringView name);
    void Clear();
    // True once Load has run.
    bool Loaded() const;
    // Records spellings for a table whose live schema folded them: names of
    // the table and of its columns as a statement wrote them.
    void SetSpelling(QStringView table, const QString& spelling, const QStringList& columnSpellings);

    std::optional<TableDef> Table(QStringView name) const;
    // The table as last known, also after it was removed: its spellings
    // serve a table of that name created again.
    std::optional<TableDef> LastKnown(QStringView name) const;
    QStringList TableNames() const;

    // TypeLookup.
    std::optional<ColumnType> Column(QStringView table, QStringView column) const override;
    std::optional<QString> TableName(QStringView table) const override;
    std::optional<QList<ColumnType>> Columns(QStringView table) const override;
    bool AppendVersion(QList<quint64>& version) const override;
    // Changes with every change of the catalogue (unique among catalogues).
    quint64 Version() const { return m_version.load(); }

    // What a backend keeps beside the catalogue for the connections that
    // share it (PostgreSQL: the permanent tables by object id, with their
    // columns by number). It holds for one state of the schema: every
    // change of the catalogue drops it, and so does DropShared (a committed
    // transaction that changed permanent tables); SharedData then makes a
    // new one with make. Holders of a dropped one may go on using it: it
    // is theirs alone then.
    class Shared {
    public:
        virtual ~Shared() = default;
    };
    std::shared_ptr<Shared> SharedData(const std::function<std::shared_ptr<Shared>()>& make);
    void DropShared();

private:
    static QString Key(QStringView name);
    // A change: a new version, and the shared data dropped (the lock held).
    void Changed();

    mutable std::shared_mutex m_mutex;
    QHash<QString, TableDef> m_tables;   // by Key(name)
    QHash<QString, TableDef> m_removed;  // by Key(name)
    bool m_loaded = false;
    std::atomic<quint64> m_version = NextLookupVersion();   // new at every change
    std::shared_ptr<Shared> m_shared;
};

// Reads a declared column type ("VARCHAR(20)", "NUMERIC(19,6)", "int4",
// "tally_vc20", "character varying(20)") into a field type, size, precision
// and scale.
ColumnType ParseDeclaredType(QStringView declared);

} // namespace platform::sql
