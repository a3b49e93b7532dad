/*
 * Maps a value to one of three check states and a click back to a value. The value comes from the
 * field behind m_link when bound, from m_value otherwise; Reload picks the source and ShowValue
 * draws it. Clicks arrive through nextCheckState, which writes the opposite value and raises
 * EditValueChanged. A style controller feeds font and colours through ApplyStyle.
 */
#include "platform/ui/CheckBox.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/EditStyle.h"
#include "platform/ui/ErrorReport.h"

namespace platform::ui {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent)
{
    Init();
}

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    Init();
}

CheckBox::~CheckBox() = default;

void CheckBox::Init()
{
    m_link.OnDataChange = [this] { Reload(); };
    m_link.OnStateChange = [this] { Reload(); };
    // m_value starts as Null, so a new box shows grayed until it gets a value or a binding.
    ShowValue(m_value);
}

void CheckBox::SetDataBinding(ClientDataSet* dataSet, const QString& fieldName)
{
    m_link.SetBinding(dataSet, fieldName);
}

void CheckBox::SetValueChecked(const Variant& value)
{
    m_checked = value;
    Reload();
}

void CheckBox::SetValueUnchecked(const Variant& value)
{
    m_unchecked = value;
    Reload();
}

Variant CheckBox::EditValue() const
{
    // Other values come back as Null: with 1 for checked and 0 for unchecked, a field holding 5
    // gives Null, not 5.
    const Variant v = IsDataBound() ? (GetField() ? GetField()->Value() : Variant::Null()) : m_value;
    if (!v.IsEmpty() && v == m_checked)
        return m_checked;
    if (!v.IsEmpty() && v == m_unchecked)
        return m_unchecked;
    return Variant::Null();
}

void CheckBox::SetEditValue(const Variant& value)
{
    if (IsDataBound()) {
        if (Field* f = GetField()) {
            m_link.Edit();
            f->SetValue(value);
        }
        // A bound box never falls back to m_value: without a field the new value is dropped.
        return;
    }
    m_value = value;
    ShowValue(value);
}

void CheckBox::SetReadOnly(bool on)
{
    m_readOnly = on;
}

bool CheckBox::EffectiveReadOnly() const
{
    return m_readOnly || (IsDataBound() && !m_link.CanModify());
}

void CheckBox::Reload()
{
    if (IsDataBound()) {
        Field* f = GetField();
        ShowValue(f ? f->Value() : Variant::Null());
    } else {
        ShowValue(m_value);
    }
}

void CheckBox::ShowValue(const Variant& value)
{
    m_loading = true;
    if (!value.IsEmpty() && value == m_checked) {
        // Showing the grayed state turns tristate on in Qt, so it is switched off again here.
        setTristate(false);
        setCheckState(Qt::Checked);
    } else if (!value.IsEmpty() && value == m_unchecked) {
        setTristate(false);
        setCheckState(Qt::Unchecked);
    } else {
        setCheckState(Qt::PartiallyChecked);
    }
    m_loading = false;
}

void CheckBox::nextCheckState()
{
    if (EffectiveReadOnly())
        return;
    // A grayed box goes to checked first, as an unchecked one does; only a checked box goes to
    // unchecked.
    const Variant next = checkState() == Qt::Checked ? m_unchecked : m_checked;
    if (IsDataBound()) {
        Field* f = GetField();
        if (!f)
            return;
        try {
            m_link.Edit();
            f->SetValue(next);
        } catch (...) {
            ReportCurrentException(this);
            // The write failed, so the box returns to what the field holds and EditValueChanged is
            // not raised.
            Reload();
            return;
        }
    } else {
        m_value = next;
        ShowValue(next);
    }
    emit EditValueChanged();
}

void CheckBox::SetStyleController(EditStyle* style)
{
    if (m_style == style)
        return;
    if (m_style)
        disconnect(m_style, nullptr, this, nullptr);
    m_style = style;
    if (m_style)
        connect(m_style, &EditStyle::Changed, this, &CheckBox::ApplyStyle);
    ApplyStyle();
}

void CheckBox::ApplyStyle()
{
    if (m_style && m_style->HasFont()) {
        setFont(m_style->Font());
        m_styleFont = true;
    } else if (m_styleFont) {
        // Resets the font only if a style had set it, so a font given by the owner survives.
        setFont(QFont());
        m_styleFont = false;
    }
    QPalette pal = palette();
    const bool fill = m_style && m_style->HasColor();
    if (fill)
        pal.setColor(QPalette::Window, m_style->Color());
    if (m_style && m_style->HasTextColor())
        pal.setColor(QPalette::WindowText, m_style->TextColor());
    setPalette(pal);
    setAutoFillBackground(fill);
    update();
}

} // namespace platform::ui
