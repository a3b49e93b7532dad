/*
 * Presents a dataset's rows and a grid view's columns to Qt as one table, and writes cell changes
 * back through the dataset's fields. Dataset events arrive in DataSetEvent, which turns them into
 * Qt row signals followed by the model's own. m_rows, m_insertRow and m_editRow hold what the
 * views were last told, which can lag behind the dataset. During an insert the model has one row
 * more than the dataset, so row numbers pass through DataSetRow and ModelRow. WriteCell moves the
 * cursor, opens the edit and then sets the field, in that order.
 */
#include "platform/ui/DataSetModel.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QBrush>
#include <QScopeGuard>
#include <algorithm>

namespace platform::ui {

namespace {

// Insert counts too: in either state a record is pending, so BeginEdit must not call Edit and
// MoveTo has to settle the record before the cursor leaves.
bool EditState(DataSetState s)
{
    return s == dsEdit || s == dsInsert;
}

Qt::Alignment ToQt(platform::Alignment a)
{
    switch (a) {
    case platform::Alignment::Right:
        return Qt::AlignRight;
    case platform::Alignment::Center:
        return Qt::AlignHCenter;
    case platform::Alignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

DataSetModel::DataSetModel(GridView* view) : QAbstractTableModel(view), m_view(view) {}

// The Destroyed event clears m_dataSet, so a dataset that went away first is not touched here.
DataSetModel::~DataSetModel()
{
    if (m_dataSet)
        m_dataSet->RemoveListener(this);
}

// The new dataset may already be open in the middle of an edit or insert, so its state is read
// here instead of waiting for an event.
void DataSetModel::SetDataSet(ClientDataSet* dataSet)
{
    if (m_dataSet == dataSet)
        return;
    if (m_dataSet)
        m_dataSet->RemoveListener(this);
    beginResetModel();
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->AddListener(this);
    const bool active = m_dataSet && m_dataSet->Active();
    m_rows = active ? m_dataSet->RecordCount() : 0;
    m_insertRow = active && m_dataSet->State() == dsInsert ? std::clamp(m_dataSet->InsertPosition(), 0, m_rows) : -1;
    m_editRow = active && m_dataSet->State() == dsEdit ? m_dataSet->RecNo() - 1 : -1;
    endResetModel();
    emit EditStateChanged();
    emit ValuesChanged();
    emit CurrentRowChanged(CurrentRow());
}

// The model works from its own list of the view's columns. It holds QPointers, so a column deleted
// before this runs reads as null and its cells come out empty.
void DataSetModel::ColumnsChanged()
{
    beginResetModel();
    m_columns.clear();
    for (int i = 0; i < m_view->ColumnCount(); ++i)
        m_columns.append(m_view->Columns(i));
    endResetModel();
}

// The extra row wins while inserting. Otherwise RecNo is checked against m_rows, so a dataset
// already ahead of the announced rows gives -1, not a row the views do not know.
int DataSetModel::CurrentRow() const
{
    if (!m_dataSet || !m_dataSet->Active())
        return -1;
    if (m_insertRow >= 0)
        return m_insertRow;
    const int recNo = m_dataSet->RecNo();
    if (recNo < 1 || recNo > m_rows)
        return -1;
    return ModelRow(recNo - 1);
}

// With the insert row at 2, model rows 0 and 1 are dataset rows 0 and 1, row 2 gives -1, and row 3
// gives 2.
int DataSetModel::DataSetRow(int modelRow) const
{
    if (m_insertRow >= 0) {
        if (modelRow == m_insertRow)
            return -1;
        if (modelRow > m_insertRow)
            return modelRow - 1;
    }
    return modelRow;
}

// The reverse of DataSetRow: with the insert row at 2, dataset row 2 becomes model row 3.
int DataSetModel::ModelRow(int dataSetRow) const
{
    if (m_insertRow >= 0 && dataSetRow >= m_insertRow)
        return dataSetRow + 1;
    return dataSetRow;
}

GridColumn* DataSetModel::ColumnAt(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].data() : nullptr;
}

Field* DataSetModel::FieldOf(int column) const
{
    GridColumn* c = ColumnAt(column);
    return c ? c->GetField() : nullptr;
}

// The record being inserted has no dataset row yet, so it is read from the field; other rows are
// read by position. An error becomes an empty value, because views ask for cells while painting
// and an exception must not pass through Qt.
Variant DataSetModel::CellValue(int row, int column) const
{
    Field* f = FieldOf(column);
    if (!f || row < 0 || row >= rowCount())
        return Variant();
    try {
        const int dsRow = DataSetRow(row);
        if (dsRow < 0)
            return f->Value();
        if (dsRow >= m_dataSet->RecordCount())
            return Variant();
        return m_dataSet->ValueAt(dsRow, f->Index());
    } catch (const std::exception&) {
        return Variant();
    }
}

QString DataSetModel::CellText(int row, int column) const
{
    GridColumn* c = ColumnAt(column);
    Field* f = c ? c->GetField() : nullptr;
    if (!f || row < 0 || row >= rowCount())
        return QString();
    // These columns convert the value to text themselves; the others take the field's display
    // text.
    if (!c->DisplayFormat().isEmpty() || c->EditorKind() == EditorKind::LookupCombo ||
        c->EditorKind() == EditorKind::CheckBox)
        return c->DisplayTextOf(CellValue(row, column));
    try {
        const int dsRow = DataSetRow(row);
        if (dsRow < 0)
            return f->DisplayText();
        if (dsRow >= m_dataSet->RecordCount())
            return QString();
        return m_dataSet->DisplayTextAt(dsRow, f->Index());
    } catch (const std::exception&) {
        return QString();
    }
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_rows + (m_insertRow >= 0 ? 1 : 0);
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    GridColumn* c = ColumnAt(index.column());
    if (!c)
        return QVariant();
    GridStyle* content = m_view->Style(GridView::Content);
    GridStyle* own = c->Style();
    // The callback is asked for the three style roles alone. Its style replaces the column's as a
    // whole: a colour missing from it comes from the content style, not from the column.
    if ((role == Qt::FontRole || role == Qt::BackgroundRole || role == Qt::ForegroundRole) && m_view->OnGetContentStyle)
        if (GridStyle* cell = m_view->OnGetContentStyle(index.row(), c))
            own = cell;
    switch (role) {
    case Qt::DisplayRole:
        if (c->EditorKind() == EditorKind::CheckBox)
            return QVariant();
        return CellText(index.row(), index.column());
    case Qt::EditRole:
        return CellValue(index.row(), index.column()).ToQVariant();
    case Qt::CheckStateRole: {
        if (c->EditorKind() != EditorKind::CheckBox)
            return QVariant();
        // An empty value draws unchecked; only a stored value that is
        // neither of the two shows the partial tick.
        const Variant v = CellValue(index.row(), index.column());
        if (v.IsEmpty())
            return Qt::Unchecked;
        if (v == c->Properties().valueChecked)
            return Qt::Checked;
        if (v == c->Properties().valueUnchecked)
            return Qt::Unchecked;
        return Qt::PartiallyChecked;
    }
    case Qt::TextAlignmentRole: {
        Qt::Alignment h = Qt::AlignLeft;
        if (c->HasAlignment())
            h = c->Alignment();
        else if (Field* f = c->GetField())
            h = ToQt(f->GetAlignment());
        return QVariant::fromValue(Qt::Alignment(h | Qt::AlignVCenter));
    }
    case Qt::FontRole:
        if (own && own->HasFont())
            return own->Font();
        if (content && content->HasFont())
            return content->Font();
        return QVariant();
    case Qt::BackgroundRole:
        if (own && own->HasColor())
            return QBrush(own->Color());
        if (content && content->HasColor())
            return QBrush(content->Color());
        return QVariant();
    case Qt::ForegroundRole:
        if (own && own->HasTextColor())
            return QBrush(own->TextColor());
        if (content && content->HasTextColor())
            return QBrush(content->TextColor());
        return QVariant();
    default:
        return QVariant();
    }
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    GridColumn* c = ColumnAt(index.column());
    Field* f = c ? c->GetField() : nullptr;
    // The view, the column, the field and the dataset must all allow editing. setData tests this
    // flag before writing; WriteCell called directly does not.
    if (m_view->Editing() && c && f && !c->ReadOnly() && !f->ReadOnly() && f->Kind() == fkData &&
        !m_dataSet->ReadOnly())
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    GridColumn* c = ColumnAt(section);
    if (!c)
        return QVariant();
    if (role == Qt::DisplayRole)
        return c->Caption();
    return QVariant();
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    GridColumn* c = ColumnAt(index.column());
    try {
        if (role == Qt::CheckStateRole) {
            const bool checked = value.toInt() == Qt::Checked;
            WriteCell(index.row(), index.column(),
                      checked ? c->Properties().valueChecked : c->Properties().valueUnchecked, false);
            return true;
        }
        if (role != Qt::EditRole)
            return false;
        // A string goes through the field's SetText, another type through SetValue. No dataChanged
        // is sent here; the row repaints when the dataset reports FieldChanged.
        WriteCell(index.row(), index.column(), Variant::FromQVariant(value),
                  value.typeId() == QMetaType::QString);
        return true;
    } catch (...) {
        ReportCurrentException(m_view);
        return false;
    }
}

void DataSetModel::BeginEdit()
{
    if (m_dataSet && m_dataSet->Active() && !EditState(m_dataSet->State()))
        m_dataSet->Edit();
}

void DataSetModel::WriteCell(int row, int column, const Variant& value, bool asText)
{
    Field* f = FieldOf(column);
    if (!f)
        return;
    // The move comes before the edit, since MoveTo settles a pending edit when it changes rows. On
    // the current row it does nothing, so several cells can be written within one edit.
    MoveTo(row);
    BeginEdit();
    if (asText)
        f->SetText(value.ToString());
    else
        f->SetValue(value);
}

// A move to the current row returns early, which keeps a pending edit or insert open. An error
// from posting leaves before SetRecNo is reached.
void DataSetModel::MoveTo(int modelRow)
{
    if (!m_dataSet || !m_dataSet->Active() || modelRow < 0 || modelRow == CurrentRow())
        return;
    int target = DataSetRow(modelRow);
    const DataSetState state = m_dataSet->State();
    if (EditState(state)) {
        // Posting may add, move or drop a row: find the target again.
        const int before = m_dataSet->RecordCount();
        const int oldPos = state == dsEdit ? m_dataSet->RecNo() - 1 : -1;
        m_dataSet->CheckBrowseMode();
        const int after = m_dataSet->RecordCount();
        const int newPos = m_dataSet->RecNo() - 1;
        // An insert was posted. Say the new record sat at model row 2 and the target was model row
        // 4, so dataset row 3: if it lands at dataset row 2, the target slides to 4.
        if (after == before + 1) {
            if (newPos >= 0 && newPos <= target)
                ++target;
        } else if (after == before - 1 && oldPos >= 0) {
            // The edited row left the view, for instance by no longer passing a filter, and the
            // rows below it moved up by one.
            if (oldPos < target)
                --target;
        } else if (after == before && oldPos >= 0 && newPos >= 0 && newPos != oldPos) {
            // The edited row changed place. Going from 1 to 4 it lifts rows 2 to 4 by one, so
            // target 3 becomes 2; going from 4 to 1 it pushes rows 1 to 3 down, so target 3
            // becomes 4.
            if (oldPos < target && newPos >= target)
                --target;
            else if (oldPos > target && newPos <= target)
                ++target;
        }
    }
    const int count = m_dataSet->RecordCount();
    if (count == 0 || target < 0)
        return;
    m_dataSet->SetRecNo(std::min(target, count - 1) + 1);
}

void DataSetModel::RowsChangedBetween(int first, int last)
{
    const int rows = rowCount();
    first = std::clamp(first, 0, rows - 1);
    last = std::clamp(last, 0, rows - 1);
    if (rows == 0 || columnCount() == 0)
        return;
    if (first > last)
        std::swap(first, last);
    emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

void DataSetModel::Reset()
{
    // The columns are the view's; only the rows follow the dataset, so the
    // header keeps its sections and the view its scroll position.
    emit RowsAboutToBeReread();
    const bool active = m_dataSet && m_dataSet->Active();
    const int rows = active ? m_dataSet->RecordCount() : 0;
    // The insert row goes first, so that model rows and dataset rows carry the same numbers and
    // the counts can be compared.
    if (m_insertRow >= 0) {
        beginRemoveRows(QModelIndex(), m_insertRow, m_insertRow);
        m_insertRow = -1;
        endRemoveRows();
    }
    // Only the count is settled here, at the bottom: going from 10 rows to 7 removes model rows 7
    // to 9, whichever records left. The dataChanged sent further down makes views read the
    // contents again.
    if (rows < m_rows) {
        beginRemoveRows(QModelIndex(), rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    } else if (rows > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
    if (active && m_dataSet->State() == dsInsert) {
        const int at = std::clamp(m_dataSet->InsertPosition(), 0, m_rows);
        beginInsertRows(QModelIndex(), at, at);
        m_insertRow = at;
        endInsertRows();
    }
    m_editRow = active && m_dataSet->State() == dsEdit ? m_dataSet->RecNo() - 1 : -1;
    if (rowCount() > 0)
        RowsChangedBetween(0, rowCount() - 1);
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
    emit EditStateChanged();
    emit ValuesChanged();
    emit RowsReread();
    emit CurrentRowChanged(CurrentRow());
}

void DataSetModel::DataSetEvent(ClientDataSet& dataSet, DataEvent event, int info)
{
    (void)dataSet;
    // A depth and not a flag, because handling one event can raise another. The guard lowers it on
    // each return and when an exception passes.
    ++m_following;
    const auto done = qScopeGuard([this] { --m_following; });
    switch (event) {
    case DataEvent::Destroyed:
        // Cleared before Reset runs, which then finds no dataset and drops all rows.
        m_dataSet = nullptr;
        m_view->FieldsChanged();
        Reset();
        return;
    case DataEvent::ActiveChanged:
    case DataEvent::LayoutChanged:
        m_view->FieldsChanged();
        Reset();
        return;
    case DataEvent::DataSetChanged:
        Reset();
        return;
    case DataEvent::Scrolled:
        emit CurrentRowChanged(CurrentRow());
        return;
    case DataEvent::StateChanged: {
        const auto state = DataSetState(info);
        if (m_insertRow >= 0 && state != dsInsert) {
            beginRemoveRows(QModelIndex(), m_insertRow, m_insertRow);
            m_insertRow = -1;
            endRemoveRows();
            emit ValuesChanged();
            // A cancelled insert leaves the rows as the dataset has them; a
            // posted one is told when its row comes in.
            if (state == dsBrowse && m_dataSet->RecordCount() == m_rows)
                emit CurrentRowChanged(CurrentRow());
        }
        if (state == dsInsert && m_insertRow < 0) {
            const int at = std::clamp(m_dataSet->InsertPosition(), 0, m_rows);
            beginInsertRows(QModelIndex(), at, at);
            m_insertRow = at;
            endInsertRows();
        }
        // Kept because a changed value may move the row in a sorted view, while RecordChanged
        // tells only one position.
        m_editRow = state == dsEdit ? m_dataSet->RecNo() - 1 : -1;
        emit EditStateChanged();
        if (state == dsInsert)
            emit CurrentRowChanged(m_insertRow);
        return;
    }
    case DataEvent::FieldChanged: {
        const int row = CurrentRow();
        if (row >= 0)
            RowsChangedBetween(row, row);
        emit ValuesChanged();
        return;
    }
    case DataEvent::RecordChanged: {
        const int row = info - 1;
        // A moved row shifts those in between, so the whole span repaints: edited at dataset row 2
        // and reported as record 7, rows 2 to 6 are announced. With no edit row recorded, only the
        // reported row is.
        const int from = m_editRow >= 0 ? m_editRow : row;
        m_editRow = -1;
        if (row >= 0 && row < m_rows)
            RowsChangedBetween(ModelRow(std::min(from, row)), ModelRow(std::max(from, row)));
        emit ValuesChanged();
        emit CurrentRowChanged(CurrentRow());
        return;
    }
    case DataEvent::RowInserted: {
        const int at = std::clamp(info - 1, 0, m_rows);
        beginInsertRows(QModelIndex(), ModelRow(at), ModelRow(at));
        ++m_rows;
        endInsertRows();
        emit ValuesChanged();
        emit CurrentRowChanged(CurrentRow());
        return;
    }
    case DataEvent::RowDeleted: {
        const int at = info - 1;
        // A position outside the announced rows removes nothing, yet the signals still go out.
        if (at >= 0 && at < m_rows) {
            beginRemoveRows(QModelIndex(), ModelRow(at), ModelRow(at));
            --m_rows;
            endRemoveRows();
        }
        emit ValuesChanged();
        emit CurrentRowChanged(CurrentRow());
        return;
    }
    case DataEvent::UpdateRecord:
        m_view->CommitOpenEditor();
        return;
    }
}

} // namespace platform::ui
