#pragma once
// The parts every workbook import shares (the document row import, the
// item, item class, customer and supplier imports): the header map that
// matches a sheet's columns to the fields of the import rows, the yes/no
// words of flag cells, and the bulk look-ups that read the stored rows a
// sheet names in a few requests instead of one per row.
//
// Header map: one entry per field of the import rows, its caption the
// caption of the grid column bound to it (or the field name). A sheet
// column names the first entry whose caption (and, unless captionsOnly,
// whose field name) equals the header, both trimmed and in any letter
// case; a later column with the same header takes the entry over. A
// column that took no entry names the field whose name equals its header
// exactly; a header matching nothing is ignored.

#include "platform/core/Variant.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {
class ClientDataSet;
class Field;
} // namespace platform

namespace SheetImport {

class HeaderMap {
public:
    void Clear() { m_entries.clear(); }
    void Add(const QString& field, const QString& caption) { m_entries.append({field, caption}); }
    qsizetype Size() const { return m_entries.size(); }
    QString Caption(const QString& field) const;

    // The field each sheet column names, "" for none.
    QStringList Match(const QStringList& headers, bool captionsOnly = false) const;

private:
    struct Entry {
        QString field;
        QString caption;
    };
    QList<Entry> m_entries;
};

// Upper-cased "TRUE", "Y", "是" give true; "FALSE", "N", "否", "假" give
// false; any other text gives nothing (the cell is stored as it stands).
std::optional<bool> YesNo(const QString& text);

// Stores a cell into a field: a text field takes the cell's text
// (platform::Workbook::CellText), a flag field the yes/no word, any other
// field the cell as it stands. An empty cell stores nothing. False when
// the field cannot hold the cell (the field keeps its value).
bool StoreCell(platform::Field& field, const platform::Variant& cell, bool flag = false);

// "'a', 'b', ..." of values[from, from + count), each quoted for SQL.
QString QuotedList(const QStringList& values, qsizetype from, qsizetype count);

// Reads through ds (opened on provider) the rows whose keyField is one of
// keys, in requests of at most Chunk keys, each "WHERE keyField IN (...)"
// followed by " AND " + extra when extra is given; take sees each row
// with ds on it. ds is left closed.
constexpr qsizetype Chunk = 500;
void ReadByKeys(platform::ClientDataSet& ds, const QString& provider, const QString& keyField, const QStringList& keys,
                const QString& extra, const std::function<void(platform::ClientDataSet&)>& take);
// The same with whole-number keys.
void ReadByIds(platform::ClientDataSet& ds, const QString& provider, const QString& keyField, const QList<int>& ids,
               const QString& extra, const std::function<void(platform::ClientDataSet&)>& take);

// A look-up list read in full once: the first row whose field equals a
// text exactly, by field.
class LookupList {
public:
    // Reads ds (already set up) from its first row; ds stays open.
    void Read(platform::ClientDataSet& ds, const QStringList& fields);
    // The row (its values by field) whose field equals text, or nullptr.
    const QHash<QString, platform::Variant>* Find(const QString& field, const QString& text) const;
    // The first of fields to find text.
    const QHash<QString, platform::Variant>* FindAny(const QStringList& fields, const QString& text) const;
    const QList<QHash<QString, platform::Variant>>& Rows() const { return m_rows; }

private:
    QList<QHash<QString, platform::Variant>> m_rows;
    QHash<QString, QHash<QString, int>> m_index;   // field -> text -> first row
};

} // namespace SheetImport
