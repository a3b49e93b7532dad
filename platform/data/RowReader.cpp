/*
 * Works out once which fields can be read straight from a row's block and leaves the others,
 * marked -1, to the dataset's per-cell calls.
 */
#include "platform/data/RowReader.h"

#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"

namespace platform {

using detail::Record;
using detail::Slot;

// The comma expression runs CheckActive before Layout, so a closed dataset fails before its layout
// is used.
RowReader::RowReader(ClientDataSet& ds)
    : m_ds(ds), m_layout((ds.CheckActive(), ds.Layout())), m_view(&ds.m_view),
      m_edited(ds.m_editValues.empty() ? nullptr : ds.m_editRecord)
{
    ds.EnsureView();
    const int n = ds.FieldCount();
    m_columns.resize(size_t(n), -1);
    m_text.resize(size_t(n), 0);
    // While a key is set, ValueAt reads the key's values: every value
    // goes through it then.
    const bool direct = ds.State() != dsSetKey;
    for (int i = 0; i < n; ++i) {
        const int column = ClientDataSet::StoredColumn(ds.Fields(i));
        if (column < 0)
            continue;
        // Set even while a key is set, so IsText still answers by column type.
        m_text[size_t(i)] = m_layout.Column(column).slot == Slot::Text;
        if (direct)
            m_columns[size_t(i)] = column;
    }
}

RowReader::Row RowReader::At(int row) const
{
    // As unsigned, row -1 becomes 4294967295, so one test rejects negative rows too.
    if (unsigned(row) >= m_view->size())
        throw RangeError(QStringLiteral("Row %1 out of range").arg(row));
    return Row(*this, row, (*m_view)[size_t(row)]);
}

Variant RowReader::Indirect(int row, int fieldIndex) const
{
    return m_ds.ValueAt(row, fieldIndex);
}

QStringView RowReader::IndirectText(int row, int fieldIndex) const
{
    return m_ds.TextViewAt(row, fieldIndex);
}

} // namespace platform
