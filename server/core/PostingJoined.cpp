/*
 * Gathers changed rows into one array per parameter and builds the single UPDATE that writes them
 * all. A Run is begun with Start; for each row Joins is asked first and Add called only if it
 * agrees, since Add checks nothing itself. UpdateText turns the types the run has found into
 * casts, and Arrays gives the values in the same parameter order: those of the SET, then those of
 * the conditions compared by value.
 */
#include "server/core/PostingJoined.h"

#include "controls/QXResolver.h"
#include "platform/sql/Collation.h"

#include <QRegularExpression>

#include <algorithm>

namespace PostingJoined {

using platform::Variant;
using platform::VariantType;

char BoundType(const Variant& v)
{
    switch (v.Type()) {
    case VariantType::Unassigned:
    case VariantType::Null: return '0';
    case VariantType::Boolean: return 'f';
    case VariantType::String: return 's';
    case VariantType::Integer: return 'i';
    case VariantType::Int64: return 'l';
    case VariantType::Double: return 'd';
    case VariantType::Currency: return 'c';
    case VariantType::DateTime: return 't';
    case VariantType::Bytes: return 'b';
    case VariantType::Array: break;
    }
    return 'x';   // bound otherwise: never joined
}

// The name is written into the statement's text, not bound, so its form is checked first.
// "numeric(19,6)" passes; "integer[]", a quoted name and "numeric(19, 6)", with its space after
// the comma, do not.
bool CastableType(const QString& declared)
{
    // Words, each perhaps with a modifier of digits ("timestamp(3) without
    // time zone", as the catalogue spells a timestamp(3) column).
    static const QRegularExpression plain(QStringLiteral(
        "^[A-Za-z_][A-Za-z0-9_]*(\\([0-9]+(,[0-9]+)?\\))?( [A-Za-z_][A-Za-z0-9_]*(\\([0-9]+(,[0-9]+)?\\))?)*$"));
    return plain.match(declared).hasMatch();
}

namespace {

QString TypeName(char type, const QString& declared)
{
    switch (type) {
    case 'i': return QStringLiteral("integer");
    case 'l': return QStringLiteral("bigint");
    case 'd': return QStringLiteral("double precision");
    case 'c': return QStringLiteral("numeric");
    case 't': return QStringLiteral("timestamp");
    case 'b': return QStringLiteral("bytea");
    case 's': return platform::sql::TextTypeSql(platform::sql::Backend::PostgreSQL, platform::FieldType::WideString, 0);
    default: return declared;
    }
}

} // namespace

// types and declared need an entry for each SET column and then for each condition compared by
// value. For set {a}, where {(id, true), (b, false)} and types "ci", the derived table has qx_p1
// as numeric and qx_p2 as integer, a is set from qx_p1, id is compared with qx_p2, and b is tested
// with "is null".
QString UpdateText(const QString& table, const QStringList& set, const std::vector<std::pair<QString, bool>>& where,
                   const QByteArray& types, const QStringList& declared)
{
    QStringList names;   // each parameter's cast type
    names.reserve(types.size());
    for (qsizetype k = 0; k < types.size(); ++k)
        names << TypeName(types[k], declared[k]);
    const auto p = [](qsizetype k) { return QStringLiteral("qx_v.qx_p") + QString::number(k + 1); };
    QString text = QStringLiteral("update ") + table + QStringLiteral(" set ");
    for (qsizetype i = 0; i < set.size(); ++i)
        text += (i ? QStringLiteral(", ") : QString()) + set[i] + QStringLiteral(" = ") + p(i);
    // unnest in the select list: the arrays stepped through together (as
    // the resolver's joined statements read them).
    text += QStringLiteral("\nfrom (select ");
    for (qsizetype k = 0; k < names.size(); ++k)
        text += (k ? QStringLiteral(", ") : QString()) + QStringLiteral("unnest(CAST(? AS ") + names[k] +
                QStringLiteral("[])) as qx_p") + QString::number(k + 1);
    text += QStringLiteral(") as qx_v");
    QStringList conditions;
    // Numbering goes on after the SET's parameters. A null condition takes no parameter, so k
    // moves only for those compared by value.
    qsizetype k = set.size();
    for (const auto& [column, byValue] : where)
        conditions << (byValue ? u' ' + column + QStringLiteral(" = ") + p(k++) : u' ' + column + QStringLiteral(" is null"));
    return text + CheaperJoinedWhere(QStringLiteral("\nwhere\n") + conditions.join(QStringLiteral(" and\n")), names);
}

void Run::Start(const QByteArray& key, std::vector<int> keys, QByteArray texts)
{
    Clear();
    m_key = key;
    m_keyAt = std::move(keys);
    // Each parameter starts as '0', no type known yet; the first value in the run that is not null
    // decides it.
    m_types = QByteArray(texts.size(), '0');
    m_texts = std::move(texts);
    m_columns.resize(std::size_t(m_texts.size()));
}

QByteArray Run::KeyOf(Row params) const
{
    QByteArray bytes;
    bytes.reserve(qsizetype(m_keyAt.size() * sizeof(qint64)));
    for (const int at : m_keyAt) {
        // Each key column takes eight bytes whatever its value, so the keys (1, 23) and (12, 3)
        // cannot run together into the same bytes. Widening to 64 bits also makes an Integer 5 and
        // an Int64 5 the same key.
        const qint64 v = params[std::size_t(at)]->ToInt64();
        bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    return bytes;
}

bool Run::Joins(const QByteArray& key, Row params) const
{
    // An empty m_key means that no run has been started. The size is compared here because the
    // loop below indexes params by the run's parameter count.
    if (m_key.isEmpty() || m_rows >= MaxRows || key != m_key || qsizetype(params.size()) != m_types.size())
        return false;
    for (qsizetype k = 0; k < m_types.size(); ++k) {
        const char type = BoundType(*params[std::size_t(k)]);
        // An array has one element type, so a bigint is refused where the run already holds
        // integers, though its value might fit. A null passes on either side: as the new value, or
        // as all that the run holds so far.
        if (type == 'x' || (type == 's' && m_texts[k] != '1') ||
            (type != '0' && m_types[k] != '0' && m_types[k] != type))
            return false;
    }
    return !m_keys.contains(KeyOf(params));
}

void Run::Add(Row params)
{
    m_keys.insert(KeyOf(params));
    for (std::size_t k = 0; k < params.size(); ++k) {
        // A null leaves the type as it was: integer, null, integer stays 'i'. A parameter that is
        // null in every row stays '0' and is cast to its column's declared type.
        if (const char type = BoundType(*params[k]); type != '0')
            m_types[qsizetype(k)] = type;
        m_columns[k].append(*params[k]);
    }
    ++m_rows;
}

void Run::Reserve(std::size_t rows)
{
    // Joins lets no run grow past MaxRows, so more room would be wasted. Call this after Start,
    // which creates the columns.
    rows = std::min(rows, MaxRows);
    for (platform::VariantArray& column : m_columns)
        column.reserve(qsizetype(rows));
    m_keys.reserve(qsizetype(rows));
}

QList<Variant> Run::OnlyRow() const
{
    QList<Variant> row;
    row.reserve(qsizetype(m_columns.size()));
    // front() needs a row in each column, so this must not be called on a run that has been
    // started but has no rows.
    for (const platform::VariantArray& column : m_columns)
        row.append(column.front());
    return row;
}

QList<Variant> Run::Arrays() const
{
    QList<Variant> arrays;
    arrays.reserve(qsizetype(m_columns.size()));
    for (const platform::VariantArray& column : m_columns)
        arrays.append(Variant(column));
    return arrays;
}

void Run::Clear()
{
    m_key.clear();
    m_keyAt.clear();
    m_types.clear();
    m_texts.clear();
    m_columns.clear();
    m_keys.clear();
    m_rows = 0;
}

} // namespace PostingJoined
