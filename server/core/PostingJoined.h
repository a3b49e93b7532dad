// PostVoucher on PostgreSQL: changed rows of one shape written by one joined
// UPDATE, each compared column's values bound as one array, the arrays read
// back as rows by unnest in a derived table (qx_v, its columns qx_p1 …).
//
// A row of the run is compared and set as its own one-row UPDATE compares
// and sets it: each array's elements have the type the one-row statement
// binds the value as (PgStatement::Bind: integer, bigint, double precision,
// numeric, timestamp or bytea), so the server picks the same operator and
// the same assignment cast; a flag or a null (bound without a type) takes
// its column's declared type, as the server gives an untyped parameter the
// type of its column; a text (for a text column only) is read as the
// unbounded wide text type, as the resolver's joined statements read it,
// so no length of the column's type cuts or refuses it before it is
// compared (the comparison is the column's, under its collation). A WHERE
// of the run compares every column of a unique key of integer columns that
// holds at every moment by value, sets no key column of a unique index,
// and no two rows of the run give the same key: each row of the join then
// meets one stored row at most and no two rows the same one, and no row's
// write moves another row's key, so the count of rows updated equals the
// run's rows exactly when every row's own UPDATE would update its one row.

#pragma once

#include "platform/core/Variant.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace PostingJoined {

// Rows of one joined UPDATE at most.
constexpr std::size_t MaxRows = 4096;

// The type PostgreSQL binds a value alone as: 'i' integer, 'l' bigint, 'd'
// double precision, 'c' numeric, 't' timestamp, 'b' bytea; none: 's' a
// text, 'f' a flag, '0' a null (any array takes it).
char BoundType(const platform::Variant& v);

// Whether a column's declared type (the catalogue's) can be written in a
// cast: words, each perhaps with a modifier of digits ("numeric(19,6)",
// "character varying(20)", "timestamp(3) without time zone", a domain's
// name); nothing quoted, no array.
bool CastableType(const QString& declared);

// The joined UPDATE's text: set[i] = qx_p(i + 1); each WHERE condition the
// column compared with the next parameter (after the SET's), or IS NULL
// (second false); types: each parameter's BoundType as the run found it,
// declared: each parameter's column's declared type (for 'f' and '0').
QString UpdateText(const QString& table, const QStringList& set, const std::vector<std::pair<QString, bool>>& where,
                   const QByteArray& types, const QStringList& declared);

// Changed rows of one shape (the one-row statement's key) gathered for one
// joined UPDATE: each parameter's values in a column of their own.
class Run {
public:
    // A row's parameters, in the statement's order, where they lie.
    using Row = std::span<const platform::Variant* const>;

    // A new run of rows of this shape, whose parameters at keys hold a
    // unique key; texts: '1' for each parameter of a text column (the
    // only ones a text value joins).
    void Start(const QByteArray& key, std::vector<int> keys, QByteArray texts);
    // Whether the row's parameters join the run (begun by Start, perhaps
    // without rows yet): its shape, each parameter's value of a type that
    // can be joined and of the type the run's have (a null joins any), a
    // key no row of the run gives, and room left.
    bool Joins(const QByteArray& key, Row params) const;
    // The row (Joins answered true) added; its values copied into their
    // columns, which have room for rows rows (Start: none).
    void Add(Row params);
    void Reserve(std::size_t rows);
    std::size_t Rows() const { return m_rows; }
    const QByteArray& Key() const { return m_key; }
    const QByteArray& Types() const { return m_types; }
    // The only row's parameters (Rows() == 1).
    QList<platform::Variant> OnlyRow() const;
    // The joined UPDATE's parameters: one array a parameter.
    QList<platform::Variant> Arrays() const;
    void Clear();

private:
    QByteArray KeyOf(Row params) const;

    QByteArray m_key;
    std::vector<int> m_keyAt;
    QByteArray m_types;
    QByteArray m_texts;
    std::vector<platform::VariantArray> m_columns;
    QSet<QByteArray> m_keys;
    std::size_t m_rows = 0;
};

} // namespace PostingJoined
