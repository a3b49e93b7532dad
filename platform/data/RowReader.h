#pragma once
// Reads the values of many rows and columns of a dataset's current view,
// for the passes that go over every cell (encoding rows, the books' client
// passes, reading a column for a split or an order). ClientDataSet::ValueAt
// checks the dataset, builds the view and resolves the field on every call;
// a reader does that once, a row (At) once per row, and then reads each
// value from the row's block.
//
// Value and Text give what ValueAt and TextViewAt give (the row of a
// pending edit, calculated and lookup fields are read through them). Rows
// are 0-based in view order. A reader holds while the dataset's rows, view,
// fields and state stay as they are: make a new one after any change.

#include "platform/core/Variant.h"
#include "platform/data/RowStore.h"

#include <QStringView>
#include <cstdint>
#include <vector>

namespace platform {

class ClientDataSet;

class RowReader {
public:
    // Fails as ValueAt does on a closed dataset.
    explicit RowReader(ClientDataSet& ds);

    int RowCount() const { return int(m_view->size()); }
    int FieldCount() const { return int(m_columns.size()); }
    // True for a stored text column (String, FixedChar, WideString, Memo,
    // WideMemo, Guid), the columns Text reads.
    bool IsText(int fieldIndex) const { return m_text[size_t(fieldIndex)] != 0; }

    // One row of the view.
    class Row {
    public:
        // ds.ValueAt(row, fieldIndex).
        Variant Value(int fieldIndex) const
        {
            const int column = Direct(fieldIndex);
            return column >= 0 ? m_record->cur.Get(m_reader.m_layout, column) : m_reader.Indirect(m_row, fieldIndex);
        }
        // ds.TextViewAt(row, fieldIndex): the text in the row without a
        // copy, a null view for null; any other column fails.
        QStringView Text(int fieldIndex) const
        {
            const int column = Direct(fieldIndex);
            if (column < 0 || !m_reader.m_text[size_t(fieldIndex)])
                return m_reader.IndirectText(m_row, fieldIndex);
            return m_record->cur ? m_record->cur.Text(m_reader.m_layout, column) : QStringView();
        }

    private:
        friend class RowReader;
        Row(const RowReader& reader, int row, const detail::Record* record)
            : m_reader(reader), m_record(record), m_row(row), m_edited(record == reader.m_edited)
        {
        }
        // The stored column read from the block; -1: read through the dataset.
        int Direct(int fieldIndex) const
        {
            if (m_edited || unsigned(fieldIndex) >= m_reader.m_columns.size())
                return -1;
            return m_reader.m_columns[size_t(fieldIndex)];
        }
        const RowReader& m_reader;
        const detail::Record* m_record;
        int m_row;
        bool m_edited;
    };
    // RangeError for a row outside the view.
    Row At(int row) const;

    Variant Value(int row, int fieldIndex) const { return At(row).Value(fieldIndex); }
    QStringView Text(int row, int fieldIndex) const { return At(row).Text(fieldIndex); }

private:
    Variant Indirect(int row, int fieldIndex) const;
    QStringView IndirectText(int row, int fieldIndex) const;

    ClientDataSet& m_ds;
    const detail::RowLayout& m_layout;
    const std::vector<detail::Record*>* m_view;
    const detail::Record* m_edited;     // the record of a pending edit: read through ds
    std::vector<int> m_columns;         // stored column of each field; -1: read through ds
    std::vector<std::uint8_t> m_text;   // 1 for a stored text column
};

} // namespace platform
