#pragma once
// A column of a grid view bound to a field of the view's dataset by name,
// with its caption, width, looks, footer summary and in-place editor.
// Columns belong to their view; create them with GridView::CreateColumn.

#include "platform/core/Variant.h"
#include "platform/ui/FieldDataLink.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/UiTypes.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace platform {
class ClientDataSet;
class Field;
} // namespace platform

namespace platform::ui {

class GridBand;
class GridStyle;
class GridView;

struct EditButtonDesc {
    EditButtonKind kind = EditButtonKind::Ellipsis;
    QString caption;   // Text buttons
    QIcon glyph;       // Glyph buttons
};

// Settings of a column's in-place editor; each editor kind reads its own.
struct EditorProperties {
    // Currency
    int decimalPlaces = 2;
    bool thousandSeparator = true;
    // Mask
    QString editMask;
    MaskKind maskKind = MaskKind::Standard;
    // CheckBox
    Variant valueChecked = Variant(true);
    Variant valueUnchecked = Variant(false);
    // Date
    bool showDateButton = true;
    bool showTime = false;
    bool saveTime = true;   // keep the stored time of day when the time is not shown
    // LookupCombo: the column's field holds a key of listDataSet.
    ClientDataSet* listDataSet = nullptr;
    QString keyFieldNames;     // the list's key field
    QString listFieldNames;    // "A;B": the columns of the drop-down list
    QString resultFieldName;   // shown in the cell; the first list field when empty
    ListStyle listStyle = ListStyle::EditFixedList;
    bool showListHeader = true;
    GridLines listGridLines = GridLines::Both;
    int dropDownRows = 8;
    // Button (and the extra buttons of other text editors)
    QList<EditButtonDesc> buttons = {EditButtonDesc{}};
};

class GridColumn : public QObject {
    Q_OBJECT
public:
    ~GridColumn() override;

    GridView* View() const { return m_view; }
    QString Name() const { return objectName(); }

    // Binding.
    const QString& FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& name);
    // The bound field of the view's open dataset; nullptr when there is none.
    Field* GetField() const;

    // The caption shown in the header; the field's display label when empty.
    QString Caption() const;
    void SetCaption(const QString& caption);
    int Width() const { return m_width; }
    void SetWidth(int width);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    // Position among the view's columns (banded views: the order within the
    // band follows it).
    int Index() const;
    void SetIndex(int index);

    // In-place editing refused for this column.
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on);
    // Horizontal alignment of the cells; the field's alignment until set.
    bool HasAlignment() const { return m_hasAlignment; }
    Qt::Alignment Alignment() const;
    void SetAlignment(Qt::Alignment alignment);
    void ResetAlignment();
    // A number or date format ("#,##0.00", "yyyy-mm-dd") that replaces the
    // field's display format in the cells.
    const QString& DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString& format);

    // Plain views: frozen at the left while the other columns scroll.
    // Banded views take this from the column's band.
    bool Fixed() const;
    void SetFixed(bool on);
    // Banded views: the band the column belongs to.
    GridBand* Band() const { return m_band; }
    void SetBand(GridBand* band);

    // Content style of this column's cells; the view's content style when none.
    GridStyle* Style() const { return m_style; }
    void SetStyle(GridStyle* style);

    // Footer.
    SummaryKind Summary() const { return m_summary; }
    void SetSummary(SummaryKind kind);
    // Number format of the summary; the column's (or the field's) display
    // format when empty. Count is always a whole number.
    const QString& SummaryFormat() const { return m_summaryFormat; }
    void SetSummaryFormat(const QString& format);
    // Over every row of the view: Null when there is nothing to summarise
    // (Count then gives 0). Sum and Average of currency fields stay exact.
    Variant SummaryValue() const;
    QString SummaryText() const;

    // In-place editor.
    platform::ui::EditorKind EditorKind() const { return m_editorKind; }
    void SetEditorKind(platform::ui::EditorKind kind);
    const EditorProperties& Properties() const { return m_properties; }
    void SetProperties(const EditorProperties& properties);

    // The text a cell shows for a value of this column (display format,
    // lookup result, the field's OnGetText).
    QString DisplayTextOf(const Variant& value) const;

signals:
    // A button of a Button editor was pressed; the dataset's cursor is on
    // the edited row.
    void ButtonClick(int buttonIndex);

private:
    friend class GridView;
    friend class GridBand;
    GridColumn(GridView* view, const QString& fieldName);
    void Changed(int what);

    mutable Field* m_field = nullptr;   // resolved on first use; reset when the fields change
    mutable const ClientDataSet* m_resolvedFrom = nullptr;
    mutable std::uint64_t m_resolvedGeneration = 0;
    mutable bool m_resolved = false;
    DataSetLink m_listLink;             // the lookup list: repaint on changes, forget when destroyed

    GridView* m_view;
    QString m_fieldName;
    QString m_caption;
    int m_width = 64;
    bool m_visible = true;
    bool m_readOnly = false;
    bool m_hasAlignment = false;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    QString m_displayFormat;
    bool m_fixed = false;
    QPointer<GridBand> m_band;
    QPointer<GridStyle> m_style;
    SummaryKind m_summary = SummaryKind::None;
    QString m_summaryFormat;
    platform::ui::EditorKind m_editorKind = platform::ui::EditorKind::Text;
    EditorProperties m_properties;
};

} // namespace platform::ui
