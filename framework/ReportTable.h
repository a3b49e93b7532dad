#pragma once
// Helpers of the record and analysis reports' session tables: the
// statements that make every column of an empty report table nullable at
// its type, the group sort keys and the date literals of the batches.
//
// Sort keys. A report table is read ordered by its text key ItemCode: each
// group's title, members and subtotal must stay together, and groups must
// follow each other in the order of their codes, under the gateway's text
// collation on both backends (platform/sql/Collation.h: case and width
// ignored, trailing blanks ignored). Appending a row mark straight to a code
// breaks that when one code is a prefix of another: the documents of "C01"
// ("C01" + "A") and the title of "C01A" would get the same key. GroupKey
// therefore puts a separator between the code and the row mark that sorts
// before every character a code can hold (U+0009, which the collation
// weighs below the blank; a code never holds one), so "C01" + separator +
// anything sorts before "C01A", "C01-2" and "C01 X" alike, and the row
// marks order the rows inside the group.

#include <QDate>
#include <cstdint>
#include <QList>
#include <QString>

namespace platform {
class ClientDataSet;
enum class FieldType : std::uint8_t;
}

namespace ReportTable {

// The separator of GroupKey (one tab).
inline constexpr char16_t KeySeparator = u'\t';

// The key of a group's row in memory: prefix + code + separator + mark.
QString GroupKey(const QString& prefix, const QString& code, const QString& mark);
// The same as an SQL expression: prefixSql + codeSql + CHAR(9) + markSql,
// each an SQL expression ('A-', TR.SuppCode, 'Z').
QString GroupKeySql(const QString& prefixSql, const QString& codeSql, const QString& markSql);

// A date as the batches write it: 'YYYYMMDD' between single quotes, read
// the same whatever the user's date format.
QString DateLiteral(const QDate& date);
// The same without the quotes (for templates that quote the placeholder).
QString DateText(const QDate& date);

// One column of a report table and its type.
struct Column {
    QString name;
    platform::FieldType type;
    int size = 0;
};

// "ALTER TABLE <table> ALTER COLUMN <name> <type> NULL" for each column:
// texts nvarchar(size), small integers smallint, integers int, booleans
// bit, floating, currency and decimal numeric(19, 6); columns of other
// types are left as they are. Each statement ends with a line end.
QString AlterToNullable(const QString& table, const QList<Column>& columns);

} // namespace ReportTable
