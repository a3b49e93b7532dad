/*
 * Matches a sheet's headers to field names, puts its cells into fields and reads stored rows in
 * bulk. An importer fills a HeaderMap, gets one field name per column from Match, and passes the
 * cells to StoreCell, which asks YesNo about flags. ReadByKeys and ReadByIds differ only in how
 * they write the key list; both leave the requests to ReadChunks. LookupList instead copies a
 * whole data set into memory, so its searches need no request.
 */
#include "framework/common/doctools/SheetImport.h"

#include "framework/common/pickers/SelListForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/workbook/Workbook.h"

using platform::Variant;

namespace SheetImport {

QString HeaderMap::Caption(const QString& field) const
{
    for (const Entry& e : m_entries)
        if (e.field == field)
            return e.caption;
    return {};
}

// Entries first take columns, then each column looks up its entry, so the result is as long as
// headers. Two columns headed 数量, against an entry with that caption, set its index to 0 and then
// 1; the result is an empty name followed by the field.
QStringList HeaderMap::Match(const QStringList& headers, bool captionsOnly) const
{
    // Index per entry, -1 until a column takes it.
    QList<int> index(m_entries.size(), -1);
    for (qsizetype c = 0; c < headers.size(); ++c) {
        const QString header = headers[c].trimmed().toUpper();
        for (qsizetype e = 0; e < m_entries.size(); ++e) {
            const Entry& entry = m_entries[e];
            if (entry.caption.trimmed().toUpper() == header ||
                (!captionsOnly && entry.field.trimmed().toUpper() == header)) {
                index[e] = int(c);
                // Stopping at the first matching entry means a column is held by one entry at
                // most, which the indexOf below counts on.
                break;
            }
        }
    }
    QStringList fields;
    for (qsizetype c = 0; c < headers.size(); ++c) {
        QString field;
        const qsizetype e = index.indexOf(int(c));
        if (e >= 0) {
            field = m_entries[e].field;
        } else {
            for (const Entry& entry : m_entries)
                if (entry.field == headers[c]) {
                    field = entry.field;
                    break;
                }
        }
        fields << field;
    }
    return fields;
}

std::optional<bool> YesNo(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    if (t == u"TRUE" || t == u"Y" || t == u"是")
        return true;
    if (t == u"FALSE" || t == u"N" || t == u"否" || t == u"假")
        return false;
    return std::nullopt;
}

bool StoreCell(platform::Field& field, const Variant& cell, bool flag)
{
    if (cell.IsEmpty())
        return true;
    try {
        // A flag tries the words first, then the numbers 0 and 1. A number such as 2, or any other
        // text, returns false with the field untouched.
        if (flag) {
            if (const std::optional<bool> b = YesNo(platform::Workbook::CellText(cell))) {
                field.SetAsBoolean(*b);
                return true;
            }
            if (cell.Type() == platform::VariantType::Double && (cell.ToDouble() == 0 || cell.ToDouble() == 1)) {
                field.SetAsBoolean(cell.ToDouble() != 0);
                return true;
            }
            return false;
        }
        if (platform::IsTextType(field.DataType()))
            field.SetValue(Variant(platform::Workbook::CellText(cell)));
        else
            field.SetValue(cell);
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

QString QuotedList(const QStringList& values, qsizetype from, qsizetype count)
{
    QStringList parts;
    for (qsizetype i = from; i < from + count && i < values.size(); ++i)
        parts << TSelListForm::Quoted(values[i]);
    return parts.join(QStringLiteral(", "));
}

namespace {

// With 1200 keys, at is 0, 500 and 1000, so three requests go out, the last with 200 keys. No keys
// means no request, which also avoids an empty IN list. A key that stands in two chunks has its
// rows passed to take twice. take must not move ds, because the loop steps on from the current
// row.
void ReadChunks(platform::ClientDataSet& ds, const QString& provider, const QString& keyField, qsizetype count,
                const std::function<QString(qsizetype from)>& list, const QString& extra,
                const std::function<void(platform::ClientDataSet&)>& take)
{
    for (qsizetype at = 0; at < count; at += Chunk) {
        ds.Close();
        ds.SetProviderName(provider);
        QString command = QStringLiteral("WHERE ") + keyField + QStringLiteral(" IN (") + list(at) + u')';
        if (!extra.isEmpty())
            command += QStringLiteral(" AND ") + extra;
        ds.SetCommandText(command);
        ds.Open();
        for (ds.First(); !ds.Eof(); ds.Next())
            take(ds);
    }
    ds.Close();
}

} // namespace

void ReadByKeys(platform::ClientDataSet& ds, const QString& provider, const QString& keyField, const QStringList& keys,
                const QString& extra, const std::function<void(platform::ClientDataSet&)>& take)
{
    ReadChunks(ds, provider, keyField, keys.size(), [&](qsizetype at) { return QuotedList(keys, at, Chunk); }, extra,
               take);
}

void ReadByIds(platform::ClientDataSet& ds, const QString& provider, const QString& keyField, const QList<int>& ids,
               const QString& extra, const std::function<void(platform::ClientDataSet&)>& take)
{
    ReadChunks(
        ds, provider, keyField, ids.size(),
        [&](qsizetype at) {
            QStringList part;
            for (qsizetype i = at; i < at + Chunk && i < ids.size(); ++i)
                part << QString::number(ids[i]);
            return part.join(QStringLiteral(", "));
        },
        extra, take);
}

void LookupList::Read(platform::ClientDataSet& ds, const QStringList& fields)
{
    m_rows.clear();
    m_index.clear();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QHash<QString, Variant> row;
        for (const QString& f : fields)
            if (const platform::Field* field = ds.FindField(f))
                row.insert(f, field->Value());
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            const QString text = platform::Workbook::CellText(it.value());
            QHash<QString, int>& byText = m_index[it.key()];
            // Only the first row with a given text is indexed. Its number is the present size of
            // m_rows because the row is appended further down.
            if (!byText.contains(text))
                byText.insert(text, int(m_rows.size()));
        }
        m_rows.append(std::move(row));
    }
    ds.First();
}

// The match is exact, letter case included. An empty text finds nothing, even if rows hold empty
// values. The pointer leads into m_rows, so it must not be kept past the next Read.
const QHash<QString, Variant>* LookupList::Find(const QString& field, const QString& text) const
{
    const auto f = m_index.constFind(field);
    if (f == m_index.cend() || text.isEmpty())
        return nullptr;
    const auto r = f->constFind(text);
    return r == f->cend() ? nullptr : &m_rows[*r];
}

// The order of fields decides, not that of the rows: a hit in the first field wins over an earlier
// row that matches by the second.
const QHash<QString, Variant>* LookupList::FindAny(const QStringList& fields, const QString& text) const
{
    for (const QString& f : fields)
        if (const auto* row = Find(f, text))
            return row;
    return nullptr;
}

} // namespace SheetImport
