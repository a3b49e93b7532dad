/*
 * Holds the settings of one grid column and turns values into the text of its cells and summary.
 * Setters report what kind of thing changed through Changed(), which leaves the reaction to the
 * view. The field is looked up on demand and cached, and the caption, summary text and cell text
 * draw on it. A lookup column also listens to its list dataset, since its texts come from there.
 */
#include "platform/ui/GridColumn.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"
#include "platform/ui/GridView_p.h"

namespace platform::ui {

using namespace detail;

GridColumn::GridColumn(GridView* view, const QString& fieldName)
    : QObject(view), m_view(view), m_fieldName(fieldName)
{
    // m_properties holds its own plain pointer to the list, so it is cleared here as well as in
    // the link. Scrolling or a state change of the list does not alter which text belongs to a
    // key, so neither causes a refresh.
    m_listLink.OnEvent = [this](DataEvent event) {
        if (event == DataEvent::Destroyed)
            m_properties.listDataSet = nullptr;
        if (event != DataEvent::Scrolled && event != DataEvent::StateChanged)
            Changed(ccLooks);
    };
}

GridColumn::~GridColumn() = default;

void GridColumn::Changed(int what)
{
    if (m_view)
        m_view->ColumnChanged(this, what);
}

void GridColumn::SetFieldName(const QString& name)
{
    if (m_fieldName == name)
        return;
    m_fieldName = name;
    // GetField compares only the dataset and its field generation, so a new name has to invalidate
    // the cache itself, and before the view is told and may ask for the field.
    m_resolved = false;
    Changed(ccBinding);
}

Field* GridColumn::GetField() const
{
    ClientDataSet* ds = m_view ? m_view->DataSet() : nullptr;
    // The dataset may rebuild its fields while its controls are disabled
    // (a reload): the cached pointer counts only for the fields it was read from.
    if (m_resolved && (ds != m_resolvedFrom || (ds && ds->FieldsGeneration() != m_resolvedGeneration)))
        m_resolved = false;
    // m_resolved, not m_field, tells whether the cache is filled: a failed lookup is remembered
    // too, and is not repeated on each call.
    if (!m_resolved) {
        m_field = (ds && ds->Active() && !m_fieldName.isEmpty()) ? ds->FindField(m_fieldName) : nullptr;
        m_resolvedFrom = ds;
        m_resolvedGeneration = ds ? ds->FieldsGeneration() : 0;
        m_resolved = true;
    }
    return m_field;
}

QString GridColumn::Caption() const
{
    if (!m_caption.isEmpty())
        return m_caption;
    if (Field* f = GetField())
        return f->DisplayLabel();
    return m_fieldName;
}

void GridColumn::SetCaption(const QString& caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    Changed(ccCaption);
}

void GridColumn::SetWidth(int width)
{
    // Limited before the comparison, so setting -5 on a column of width 0 changes nothing and
    // sends no notice.
    width = std::max(width, 0);
    if (m_width == width)
        return;
    m_width = width;
    Changed(ccWidth);
}

void GridColumn::SetVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    Changed(ccVisible);
}

int GridColumn::Index() const
{
    return m_view ? int(m_view->m_columns.indexOf(const_cast<GridColumn*>(this))) : -1;
}

void GridColumn::SetIndex(int index)
{
    if (!m_view)
        return;
    auto& list = m_view->m_columns;
    const int from = int(list.indexOf(this));
    // The index is the final position: with columns A, B, C, D, SetIndex(9) on A is limited to 3
    // and gives B, C, D, A.
    index = std::clamp(index, 0, int(list.size()) - 1);
    if (from < 0 || from == index)
        return;
    list.move(from, index);
    Changed(ccIndex);
}

void GridColumn::SetReadOnly(bool on)
{
    if (m_readOnly == on)
        return;
    m_readOnly = on;
    Changed(ccLooks);
}

Qt::Alignment GridColumn::Alignment() const
{
    return m_alignment;
}

void GridColumn::SetAlignment(Qt::Alignment alignment)
{
    // Vertical flags are dropped, so AlignRight with AlignVCenter is stored as AlignRight.
    // m_hasAlignment marks the alignment as chosen here; ResetAlignment clears just that mark and
    // leaves the old value behind.
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    m_hasAlignment = true;
    Changed(ccLooks);
}

void GridColumn::ResetAlignment()
{
    m_hasAlignment = false;
    Changed(ccLooks);
}

void GridColumn::SetDisplayFormat(const QString& format)
{
    if (m_displayFormat == format)
        return;
    m_displayFormat = format;
    Changed(ccLooks);
    // The summary falls back to this format when it has none of its own, so it needs a notice
    // besides the one for the cells.
    Changed(ccSummary);
}

bool GridColumn::Fixed() const
{
    // In a banded view the band alone decides, and a column without a band is not fixed. The
    // column's own flag is kept but has no effect there.
    if (qobject_cast<BandedGridView*>(m_view))
        return m_band && m_band->Fixed();
    return m_fixed;
}

void GridColumn::SetFixed(bool on)
{
    if (m_fixed == on)
        return;
    m_fixed = on;
    Changed(ccFixed);
}

void GridColumn::SetBand(GridBand* band)
{
    if (m_band == band)
        return;
    m_band = band;
    Changed(ccBand);
}

void GridColumn::SetStyle(GridStyle* style)
{
    if (m_style == style)
        return;
    // Without this, changes to the replaced style would go on refreshing the column.
    if (m_style)
        disconnect(m_style, nullptr, this, nullptr);
    m_style = style;
    if (m_style)
        connect(m_style, &GridStyle::Changed, this, [this] { Changed(ccLooks); });
    Changed(ccLooks);
}

void GridColumn::SetSummary(SummaryKind kind)
{
    if (m_summary == kind)
        return;
    m_summary = kind;
    Changed(ccSummary);
}

void GridColumn::SetSummaryFormat(const QString& format)
{
    if (m_summaryFormat == format)
        return;
    m_summaryFormat = format;
    Changed(ccSummary);
}

Variant GridColumn::SummaryValue() const
{
    return m_view ? m_view->SummaryOf(this) : Variant::Null();
}

QString GridColumn::SummaryText() const
{
    const Variant v = SummaryValue();
    if (m_summary == SummaryKind::None || v.IsEmpty())
        return QString();
    Field* f = GetField();
    QString format = m_summaryFormat;
    // The summary's own format wins, then the column's, then the field's. A count skips the
    // field's format, which describes values and not numbers of rows: 12 rows should not read as
    // an amount such as 12.00.
    if (format.isEmpty())
        format = m_displayFormat;
    if (format.isEmpty() && f && m_summary != SummaryKind::Count)
        format = f->DisplayFormat();
    if (m_summary == SummaryKind::Count)
        return format.isEmpty() ? QString::number(v.ToInt64()) : FieldFormat::FormatFloat(format, v.ToDouble());
    // The type of the summary value picks the formatting, not the type of the field. A text value
    // is returned as it is, whatever the format.
    switch (v.Type()) {
    case VariantType::DateTime:
        if (!format.isEmpty())
            return FieldFormat::FormatDateTime(format, v.ToDateTime());
        return f ? f->FormatValue(v, true) : v.ToDateTime().ToString();
    case VariantType::String:
        return v.ToString();
    default:
        break;
    }
    if (!format.isEmpty())
        return FieldFormat::FormatFloat(format, v.ToDouble());
    // Currency and ordinal values use their own text conversion and so avoid a detour through
    // double.
    if (v.Type() == VariantType::Currency)
        return v.ToCurrency().ToString();
    if (v.IsOrdinal())
        return v.ToString();
    return FloatToText(v.ToDouble());
}

void GridColumn::SetEditorKind(platform::ui::EditorKind kind)
{
    if (m_editorKind == kind)
        return;
    m_editorKind = kind;
    Changed(ccEditor);
}

void GridColumn::SetProperties(const EditorProperties& properties)
{
    m_properties = properties;
    // The link has to watch the same dataset that m_properties points to, because its Destroyed
    // event is what clears that pointer.
    m_listLink.SetDataSet(properties.listDataSet);
    Changed(ccEditor);
}

QString GridColumn::DisplayTextOf(const Variant& value) const
{
    // A check box column has no text even when its value is set.
    if (value.IsEmpty() || m_editorKind == platform::ui::EditorKind::CheckBox)
        return QString();
    Field* f = GetField();
    if (m_editorKind == platform::ui::EditorKind::LookupCombo) {
        ClientDataSet* list = m_properties.listDataSet;
        if (!list || !list->Active())
            return QString();
        QString result = m_properties.resultFieldName;
        // With list fields "NAME;CITY" and no result field, the text comes from NAME.
        if (result.isEmpty())
            result = m_properties.listFieldNames.section(u';', 0, 0).trimmed();
        // A lookup or formatting that throws a standard exception leaves the cell blank and does
        // not reach the caller.
        try {
            Field* rf = list->FindField(result);
            if (!rf)
                return QString();
            const Variant found = list->Lookup(m_properties.keyFieldNames, value, result);
            return found.IsEmpty() ? QString() : rf->FormatValue(found, true);
        } catch (const std::exception&) {
            return QString();
        }
    }
    // The column's format takes precedence over the field's, which applies only at the end, when
    // this one is empty.
    if (!m_displayFormat.isEmpty()) {
        if (value.Type() == VariantType::DateTime)
            return FieldFormat::FormatDateTime(m_displayFormat, value.ToDateTime());
        if (value.IsNumeric())
            return FieldFormat::FormatFloat(m_displayFormat, value.ToDouble());
        // The value is not numeric itself but belongs to a numeric field, for example a number
        // held as text. It is converted and formatted if possible; if the conversion throws, its
        // plain text is shown.
        if (f && IsNumericType(f->DataType())) {
            try {
                return FieldFormat::FormatFloat(m_displayFormat, value.ToDouble());
            } catch (const std::exception&) {
                return value.ToString();
            }
        }
        return value.ToString();
    }
    return f ? f->FormatValue(value, true) : value.ToString();
}

} // namespace platform::ui
