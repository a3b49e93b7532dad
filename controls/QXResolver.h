#pragma once

#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>

#include "controls/QXProvider.h"
#include "platform/core/Variant.h"
#include "platform/data/FieldType.h"

namespace platform::sql {
class Connection;
struct ColumnInfo;
}

// The value as a column of the given type and size stores it, as the
// resolver converts every value it writes or compares (a null or unassigned
// value as it is); a value the column cannot hold throws DataError naming
// field.
platform::Variant TypedColumnValue(const QString& field, const platform::Variant& v,
                                   const platform::sql::ColumnInfo& column);

// ColumnCheck (controls/QXProvider.h): what TypedColumnValue does with a
// column's values, decided once from the column.
ColumnCheck ColumnCheckOf(const platform::sql::ColumnInfo& column);
platform::Variant CheckedColumnValue(const ColumnCheck& check, const QString& field,
                                     const platform::sql::ColumnInfo& column, const platform::Variant& v);
// Whether CheckedColumnValue gives v itself (a null too), so that a writer
// may bind v where it lies instead of a converted copy.
inline bool TakenAsIs(const ColumnCheck& check, const platform::Variant& v)
{
    using Kind = ColumnCheck::Kind;
    using platform::VariantType;
    const VariantType type = v.Type();
    if (type == VariantType::Null)
        return true;
    switch (check.kind) {
    case Kind::Text: return type == VariantType::String && (check.size <= 0 || v.StringRef().size() <= check.size);
    case Kind::FixedText:
        if (type == VariantType::String) {
            const QString& text = v.StringRef();
            qsizetype length = text.size();
            while (length > 0 && text[length - 1] == u' ')   // blank padded: trailing blanks take no room
                --length;
            return check.size <= 0 || length <= check.size;
        }
        return false;
    case Kind::Int32: return type == VariantType::Integer;   // an int is in range
    case Kind::Boolean: return type == VariantType::Boolean;
    case Kind::Number:
        if (type == VariantType::Integer || type == VariantType::Int64 || type == VariantType::Double ||
            type == VariantType::Currency) {
            const double d = v.ToDouble();
            return std::isfinite(d) && std::fabs(d) < check.bound;
        }
        return false;
    case Kind::Date: return type == VariantType::DateTime && v.ToDateTime().IsInRange();
    case Kind::Other: return false;
    }
    return false;
}

// Bytes a value of a field of this type and size takes in a record buffer
// (a field of 8 192 bytes or more is never compared in a WHERE).
int RecordDataSize(platform::FieldType type, int size);

// Whether the resolver writes a field of a provider's result: in the update,
// not hidden, of a stored type (not unknown, autoincrement or nested), not
// read-only and not computed on the server.
bool WrittenField(platform::FieldType type, std::uint8_t flags, bool readOnly, bool computed);

// A joined UPDATE's or DELETE's WHERE ("\nwhere\n", then its conditions
// joined by " and\n", each " column = qx_v.qx_pN" or " column is null",
// types[N - 1] the type qx_pN is cast to) with cheaper forms of the same
// conditions, each true for exactly the rows the one-row condition is true
// for (QXResolver.cpp says which); any other WHERE is returned unchanged.
// The resolver's joined statements and PostVoucher's use it.
QString CheaperJoinedWhere(const QString& where, const QStringList& types);

// When a WHERE of mode compares a field of a stored column (tables: the
// provider names update tables, and then every comparable field is
// compared): never, in every WHERE, or only when the row gives the field a
// new value.
enum class WhereUse { Never, Always, WhenChanged };
WhereUse FieldWhereUse(platform::FieldType type, std::uint8_t flags, TUpdateMode mode, bool tables);

// The applies of one caller that undoes its whole transaction when any row
// fails (a document's header and lines in the one-call save). While one
// lives on a thread, the PostgreSQL applies on its connection inside the
// transaction run under one savepoint the group sets before the first of
// them, without a savepoint per statement or per apply. The first row that
// fails takes the group back to it: Failed() turns true and that apply
// answers one error, and the caller calls Undo() and runs its applies
// again, now each as alone (a savepoint per statement, every row with its
// own text, the error hooks as ever). Elsewhere (SQLite, another
// connection, outside a transaction) the applies run as they would without
// it.
class ApplyGroup {
public:
    explicit ApplyGroup(platform::sql::Connection& connection);
    ~ApplyGroup();
    ApplyGroup(const ApplyGroup&) = delete;
    ApplyGroup& operator=(const ApplyGroup&) = delete;

    bool Failed() const { return m_failed; }
    // Back to the savepoint, which goes; the applies from here run alone.
    void Undo();
    // Lets the savepoint go (with the next statement sent) once the applies
    // are done; the applies after it (a hook's) run as without the group.
    void Release();

    // The group of this thread that holds the applies on connection, or null.
    static ApplyGroup* Holding(const platform::sql::Connection& connection);
    // Sets the savepoint before the group's first apply.
    void Begin();
    void Fail() { m_failed = true; }

private:
    platform::sql::Connection& m_connection;
    ApplyGroup* m_outer;
    bool m_begun = false;
    bool m_failed = false;
    bool m_released = false;
};
