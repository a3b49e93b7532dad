#pragma once
// Reads the values of many rows and columns of a dataset's current view,
// for the passes that go over every cell (encoding rows, the books' client
// passes, reading a column for a split or an order). ClientDataSet::ValueAt
// checks the dataset, builds the view and resolves the field on every call;
// a reader does that once and then reads each value from its row's block.
//
// Value and Text give what ValueAt and TextViewAt give (the row of a
// pending edit, calculated and lookup fields are read through them). Rows
// are 0-based in view order. A reader holds while the dataset's rows, view,
// fields and state stay as they are: make a new one after any change.

#include "platform/core/Variant.h"

#include <QStringView>
#include <vector>

namespace platform {

class ClientDataSet;

namespace detail {
class RowLayout;
struct Record;
} // namespace detail

class RowReader {
public:
    // Fails as ValueAt does on a closed dataset.
    explicit RowReader(ClientDataSet& ds);

    int RowCount() const { return int(m_view->size()); }
    int FieldCount() const { return int(m_columns.size()); }

    // ds.ValueAt(row, fieldIndex); RangeError for a row outside the view.
    Variant Value(int row, int fieldIndex) const;
    // True for a stored text column (String, FixedChar, WideString, Memo,
    // WideMemo, Guid), the columns Text reads.
    bool IsText(int fieldIndex) const { return m_text[size_t(fieldIndex)]; }
    // ds.TextViewAt(row, fieldIndex): the text in the row without a copy,
    // a null view for null; any other column fails.
    QStringView Text(int row, int fieldIndex) const;

private:
    const detail::Record* RecordAt(int row) const;

    ClientDataSet& m_ds;
    const detail::RowLayout& m_layout;
    const std::vector<detail::Record*>* m_view;
    const detail::Record* m_edited;   // the record of a pending edit: read through ds
    std::vector<int> m_columns;       // stored column of each field; -1: read through ds
    std::vector<bool> m_text;
};

} // namespace platform
