#pragma once
// Grid views over a client dataset: a table view whose columns are bound to
// fields, following the dataset through its listener interface (the current
// row is the dataset's cursor), with in-place editors that write through the
// fields, footer summaries, frozen columns, an indicator column, grid lines
// of a chosen kind and width, cell hints for cut-off texts and nested
// update locks. BandedGridView adds bands: captions over groups of columns.
//
// Editing follows the dataset: typing in a cell puts it in edit state, the
// value goes into the field when the editor closes (Enter, Tab, leaving the
// cell), and the record is posted when another row is chosen. Escape drops
// the editor's text (and leaves edit state when nothing else was changed);
// Escape without an editor cancels the record. The focus rectangle shows
// only while the view has the focus.

#include "platform/ui/GridColumn.h"
#include "platform/ui/UiTypes.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <memory>

class QKeyEvent;
class QPainter;

namespace platform {
class ClientDataSet;
} // namespace platform

namespace platform::ui {

class DataSetModel;
class GridBand;
class GridStyle;

class GridView : public QTableView {
    Q_OBJECT
public:
    // Parts of the view a GridStyle can dress.
    enum StyleSlot {
        Background,   // the area without rows
        Content,      // cells
        Header,       // column headers
        BandHeader,   // band captions (banded views)
        Footer,
        Selection,    // selected cells while the view has the focus
        Inactive,     // selected cells while it has not
        StyleSlotCount
    };

    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;

    // ---- data
    ClientDataSet* DataSet() const;
    void SetDataSet(ClientDataSet* dataSet);
    DataSetModel* Model() const { return m_model; }
    // Model row of the dataset's current record (the row being inserted
    // while inserting); -1 when there is none.
    int FocusedRow() const;

    // ---- columns
    int ColumnCount() const { return int(m_columns.size()); }
    GridColumn* Columns(int index) const;
    // A new column at the end, bound to fieldName.
    GridColumn* CreateColumn(const QString& fieldName = QString());
    // One column per field of the open dataset (visible fields visible),
    // named after the view and the field.
    void CreateAllColumns();
    void RemoveColumn(GridColumn* column);
    void ClearColumns();
    GridColumn* FindColumn(const QString& name) const;          // by object name
    GridColumn* ColumnByFieldName(const QString& fieldName) const;   // ignores case
    GridColumn* FocusedColumn() const;
    void SetFocusedColumn(GridColumn* column);
    // The columns as the view lays them out: frozen first; banded views
    // band by band, without the columns of hidden bands. Hidden columns
    // are in the list.
    QList<GridColumn*> ColumnsInDisplayOrder() const { return DisplayOrder(); }

    // ---- metrics and looks
    int HeaderHeight() const { return m_headerHeight; }
    void SetHeaderHeight(int height);
    bool ShowHeader() const { return m_showHeader; }
    void SetShowHeader(bool on);
    int DataRowHeight() const { return m_rowHeight; }
    void SetDataRowHeight(int height);
    bool ShowIndicator() const { return m_showIndicator; }
    void SetShowIndicator(bool on);
    int IndicatorWidth() const { return m_indicatorWidth; }
    void SetIndicatorWidth(int width);
    platform::ui::GridLines GridLines() const { return m_gridLines; }
    void SetGridLines(platform::ui::GridLines lines);
    int GridLineWidth() const { return m_gridLineWidth; }
    void SetGridLineWidth(int width);
    QColor GridLineColor() const;
    void SetGridLineColor(const QColor& color);
    // A tool tip with the whole text over a cell whose text is cut off.
    bool CellHints() const { return m_cellHints; }
    void SetCellHints(bool on);
    // "..." at the end of texts that do not fit, in cells and in headers.
    bool CellEndEllipsis() const { return m_cellEllipsis; }
    void SetCellEndEllipsis(bool on);
    bool HeaderEndEllipsis() const { return m_headerEllipsis; }
    void SetHeaderEndEllipsis(bool on);
    // Headers and indicator drawn by the platform style, else flat.
    bool NativeStyle() const { return m_nativeStyle; }
    void SetNativeStyle(bool on);
    // Shown in the middle of a view without rows.
    const QString& NoDataText() const { return m_noDataText; }
    void SetNoDataText(const QString& text);
    bool ShowFooter() const { return m_showFooter; }
    void SetShowFooter(bool on);
    int FooterHeight() const { return m_footerHeight; }
    void SetFooterHeight(int height);
    // In-place editing allowed (columns may still refuse it).
    bool Editing() const { return m_editing; }
    void SetEditing(bool on);
    // Enter commits the open editor and moves to the next cell, from the
    // last cell of a row on to the first cell of the next row (never past
    // the last row), as Tab does; without an editor Enter moves likewise.
    bool GoToNextCellOnEnter() const { return m_enterMovesOn; }
    void SetGoToNextCellOnEnter(bool on) { m_enterMovesOn = on; }
    // The current cell's editor opens whenever the cell becomes current
    // and whenever the view takes the focus (cells that cannot be edited
    // excepted).
    bool AlwaysShowEditor() const { return m_alwaysEditor; }
    void SetAlwaysShowEditor(bool on);
    // Whole rows are selected and focused, not single cells.
    // Fields that name a row (";"-separated); a list keeps its current row
    // by them across reloads. Empty: none.
    const QString& KeyFieldNames() const { return m_keyFieldNames; }
    void SetKeyFieldNames(const QString& names) { m_keyFieldNames = names; }

    bool RowSelect() const { return m_rowSelect; }
    void SetRowSelect(bool on);
    // Columns dragged by their headers to another place (off by default).
    // A dropped column takes its place among the columns beside it and
    // keeps its band and its frozen state: dropped where neither neighbour
    // shares both, it goes back. The new order is the columns' order
    // (GridColumn::Index, ColumnsInDisplayOrder) and ColumnMoved tells it.
    bool ColumnMoving() const { return m_columnMoving; }
    void SetColumnMoving(bool on);

    // ---- multiple selection of rows. Off (the default) the focused row
    // alone is selected. On: a click selects the row clicked, Ctrl+click
    // adds or removes a row, Shift+click and Shift+arrows select a range,
    // Ctrl+A selects every row. The focused row stays the dataset's current
    // record; a cursor move by code keeps a selection of several rows (so
    // a caller may walk them) and otherwise selects the row moved to. The
    // selection follows its records when the rows are read again (a filter,
    // a sort, the end of a DisableControls batch); records no longer in
    // the view drop out (none left: the focused row is selected).
    bool MultiSelect() const { return m_multiSelect; }
    void SetMultiSelect(bool on);
    // Dataset view rows (0-based) of the selected rows, in view order; a
    // row being inserted is never among them.
    QList<int> SelectedRows() const;
    int SelectedRowCount() const { return int(SelectedRows().size()); }
    bool IsRowSelected(int dataSetRow) const;
    // One field's values over the selected rows, in view order, read
    // without moving the cursor.
    QList<Variant> SelectedValues(const QString& fieldName) const;
    // Every row (multiple selection only) / no row.
    void SelectAllRows();
    void ClearSelection();
    GridStyle* Style(StyleSlot slot) const;
    void SetStyle(StyleSlot slot, GridStyle* style);
    // A content style for one cell as it is drawn (model row, column), in
    // place of the column's own; null keeps the column's and the view's.
    std::function<GridStyle*(int row, const GridColumn* column)> OnGetContentStyle;
    // A footer cell's own text (and text colour, when set) in place of the
    // column's summary; returns false to keep the summary. The cell is
    // drawn whether or not the column has a summary.
    std::function<bool(const GridColumn* column, QString& text, QColor& color)> OnGetFooterText;

    // ---- updates: structure and looks changed inside a Begin/EndUpdate
    // pair take effect once, at the outermost EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdateLocked() const { return m_updateCount > 0; }

    // The area of the footer (empty when it is hidden), in view coordinates.
    QRect FooterRect() const;
    // The x range a column takes in the viewport, frozen columns included;
    // an empty range when it is hidden.
    QRect ColumnRect(const GridColumn* column) const;
    // The whole text of the cell at a viewport point when cell hints are on
    // and the cell cuts it off; empty otherwise.
    QString CellHintAt(const QPoint& viewportPos) const;

    // Whether anything listens to ColumnSizeChanged (a form gives the view
    // its own handler only when none was connected).
    bool HasColumnSizeChangedHandler() const;

signals:
    // A column's width changed (by the user or by code).
    void ColumnSizeChanged(platform::ui::GridColumn* column);
    void FocusedColumnChanged(platform::ui::GridColumn* column);
    // Rows were added to or removed from the selection.
    void SelectionChanged();
    // The user dragged a column to another place (ColumnMoving).
    void ColumnMoved(platform::ui::GridColumn* column);

protected:
    // Banded views order columns band by band.
    virtual QList<GridColumn*> DisplayOrder() const;
    virtual void ColumnResized(GridColumn* column);
    virtual int BandAreaHeight() const { return 0; }
    void StructureChanged();
    void ApplyLooks();

    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    friend class GridColumn;
    friend class GridBand;
    friend class DataSetModel;
    friend class GridHeader;
    friend class GridFooter;
    friend class FrozenView;
    friend class BandedGridView;
    friend class GridDelegate;
    class Private;

    void ColumnChanged(GridColumn* column, int what);
    void OnSectionMoved(int logical);
    void SyncColumns();
    void SyncCurrentFromDataSet();
    void PaintGridLines(QTableView* view, QPainter& painter) const;
    bool HandleKey(QKeyEvent* event);
    void GoToNextCell();
    void FieldsChanged();
    void CommitOpenEditor();
    Variant SummaryOf(const GridColumn* column) const;
    int FixedWidth() const;
    void UpdateOverlays();
    void OnSectionResized(int logical, int oldSize, int newSize);
    QItemSelectionModel::SelectionFlags CursorSelectionFlags() const;
    void RememberSelection();
    void RestoreSelection();

    DataSetModel* m_model = nullptr;
    QList<GridColumn*> m_columns;
    std::unique_ptr<Private> d;

    int m_headerHeight = 23;
    bool m_showHeader = true;
    int m_rowHeight = 20;
    bool m_showIndicator = false;
    int m_indicatorWidth = 12;
    platform::ui::GridLines m_gridLines = platform::ui::GridLines::Both;
    int m_gridLineWidth = 1;
    bool m_cellHints = false;
    bool m_cellEllipsis = false;
    bool m_headerEllipsis = false;
    bool m_nativeStyle = true;
    QString m_noDataText;
    bool m_showFooter = false;
    int m_footerHeight = 24;
    bool m_editing = true;
    bool m_enterMovesOn = false;
    bool m_alwaysEditor = false;
    QString m_keyFieldNames;
    bool m_rowSelect = false;
    bool m_multiSelect = false;
    bool m_columnMoving = false;
    int m_updateCount = 0;
};

// A group of columns of a banded view under one caption.
class GridBand : public QObject {
    Q_OBJECT
public:
    ~GridBand() override;

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    bool Visible() const { return m_visible; }
    void SetVisible(bool on);
    // Frozen at the left with its columns.
    bool Fixed() const { return m_fixed; }
    void SetFixed(bool on);
    int Index() const;
    void SetIndex(int index);
    // The band's columns in display order, and their visible width.
    QList<GridColumn*> Columns() const;
    int Width() const;

private:
    friend class BandedGridView;
    explicit GridBand(class BandedGridView* view);

    class BandedGridView* m_view;
    QString m_caption;
    bool m_visible = true;
    bool m_fixed = false;
};

class BandedGridView : public GridView {
    Q_OBJECT
public:
    explicit BandedGridView(QWidget* parent = nullptr);
    ~BandedGridView() override;

    int BandCount() const { return int(m_bands.size()); }
    GridBand* Bands(int index) const;
    GridBand* CreateBand(const QString& caption = QString());
    void RemoveBand(GridBand* band);   // its columns go to no band (hidden)

    bool ShowBandHeaders() const { return m_showBandHeaders; }
    void SetShowBandHeaders(bool on);
    int BandHeaderHeight() const { return m_bandHeaderHeight; }
    void SetBandHeaderHeight(int height);
    bool BandHeaderEndEllipsis() const { return m_bandEllipsis; }
    void SetBandHeaderEndEllipsis(bool on);
    // Where a band's caption is drawn, in viewport x and header y
    // coordinates: over its visible columns; empty when it shows none.
    QRect BandRect(const GridBand* band) const;
    bool HasBandSizeChangedHandler() const;

signals:
    // The width of a band changed: one of its columns was resized, shown or hidden.
    void BandSizeChanged(platform::ui::GridBand* band);

protected:
    QList<GridColumn*> DisplayOrder() const override;
    void ColumnResized(GridColumn* column) override;
    int BandAreaHeight() const override;

private:
    friend class GridBand;
    QList<GridBand*> m_bands;
    bool m_showBandHeaders = true;
    int m_bandHeaderHeight = 23;
    bool m_bandEllipsis = false;
};

} // namespace platform::ui
