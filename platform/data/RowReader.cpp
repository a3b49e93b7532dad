#include "platform/data/RowReader.h"

#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"

namespace platform {

using detail::Record;
using detail::Slot;

RowReader::RowReader(ClientDataSet& ds)
    : m_ds(ds), m_layout((ds.CheckActive(), ds.Layout())), m_view(&ds.m_view),
      m_edited(ds.m_editValues.empty() ? nullptr : ds.m_editRecord)
{
    ds.EnsureView();
    const int n = ds.FieldCount();
    m_columns.resize(size_t(n), -1);
    m_text.resize(size_t(n), false);
    // While a key is set, ValueAt reads the key's values: every value
    // goes through it then.
    const bool direct = ds.State() != dsSetKey;
    for (int i = 0; i < n; ++i) {
        const int column = ClientDataSet::StoredColumn(ds.Fields(i));
        if (column < 0)
            continue;
        m_text[size_t(i)] = m_layout.Column(column).slot == Slot::Text;
        if (direct)
            m_columns[size_t(i)] = column;
    }
}

const Record* RowReader::RecordAt(int row) const
{
    if (unsigned(row) >= m_view->size())
        throw RangeError(QStringLiteral("Row %1 out of range").arg(row));
    return (*m_view)[size_t(row)];
}

Variant RowReader::Value(int row, int fieldIndex) const
{
    const Record* r = RecordAt(row);
    const int column = m_columns.at(size_t(fieldIndex));
    if (column < 0 || r == m_edited)
        return m_ds.ValueAt(row, fieldIndex);
    return r->cur.Get(m_layout, column);
}

QStringView RowReader::Text(int row, int fieldIndex) const
{
    const Record* r = RecordAt(row);
    const int column = m_columns.at(size_t(fieldIndex));
    if (column < 0 || r == m_edited || !m_text[size_t(fieldIndex)])
        return m_ds.TextViewAt(row, fieldIndex);
    return r->cur ? r->cur.Text(m_layout, column) : QStringView();
}

} // namespace platform
