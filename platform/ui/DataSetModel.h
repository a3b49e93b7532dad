#pragma once
// The table model of a grid view: rows are the rows of a client dataset's
// current view (read with ValueAt/DisplayTextAt, so painting never moves the
// cursor), columns are the view's columns. It follows the dataset through
// the listener interface; while the dataset inserts, the new record shows
// as an extra row where it was inserted.

#include "platform/core/Variant.h"
#include "platform/data/DataSetListener.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

namespace platform {
class ClientDataSet;
class Field;
} // namespace platform

namespace platform::ui {

class GridColumn;
class GridView;

class DataSetModel : public QAbstractTableModel, private DataSetListener {
    Q_OBJECT
public:
    explicit DataSetModel(GridView* view);
    ~DataSetModel() override;

    ClientDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(ClientDataSet* dataSet);

    // Model row of the dataset's current record; -1 when there is none.
    int CurrentRow() const;
    // The row of the record being inserted; -1 when not inserting.
    int InsertRow() const { return m_insertRow; }
    // Dataset view row (0-based) of a model row; -1 for the row being inserted.
    int DataSetRow(int modelRow) const;
    int ModelRow(int dataSetRow) const;

    // Value and text of a cell without moving the cursor.
    Variant CellValue(int row, int column) const;
    QString CellText(int row, int column) const;
    GridColumn* ColumnAt(int column) const;

    // Moves the dataset's cursor to a model row, posting a pending edit
    // first; returns false when the dataset refused (the error propagates
    // as an exception).
    void MoveTo(int modelRow);
    // Takes the view's columns again (added, removed, reordered).
    void ColumnsChanged();
    // True while the rows are being changed to follow the dataset. The item
    // view moves its current index by itself then (off a row being removed,
    // down past a row inserted above); such a move is not the user's choice
    // and must not be written back to the dataset: the model tells the
    // dataset's own current row once its rows agree with the dataset again.
    bool FollowingDataSet() const { return m_following > 0; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Writes a value into a cell's field, putting the dataset in edit state
    // first; throws what the dataset or the field throws.
    void WriteCell(int row, int column, const Variant& value, bool asText);
    // Puts the dataset in edit state on the current row (a cell editor was changed).
    void BeginEdit();

signals:
    // The dataset's cursor moved to another row (or the rows were re-read).
    void CurrentRowChanged(int row);
    // Browse, edit or insert state changed.
    void EditStateChanged();
    // Any change of values: footers recompute.
    void ValuesChanged();
    // The rows are read again from the dataset (opened, closed, filtered,
    // sorted, or a batch of changes ended): rows may have moved.
    void RowsAboutToBeReread();
    void RowsReread();

private:
    void DataSetEvent(ClientDataSet& dataSet, DataEvent event, int info) override;
    void Reset();
    void RowsChangedBetween(int first, int last);
    Field* FieldOf(int column) const;

    GridView* m_view;
    QList<QPointer<GridColumn>> m_columns;   // the view's columns as last taken
    ClientDataSet* m_dataSet = nullptr;
    int m_rows = 0;          // dataset rows as last told
    int m_insertRow = -1;    // model row of the record being inserted
    int m_editRow = -1;      // dataset row being edited when editing began
    int m_following = 0;     // depth of dataset events being followed
};

} // namespace platform::ui
