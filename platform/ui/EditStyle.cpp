/*
 * Stores the settings of a style and announces each change. Every setter writes its value and
 * calls Touch, which emits Changed without comparing old and new, so setting an equal value still
 * notifies. The setters can only give a font or colour a value; returning one to unassigned takes
 * Assign from a style that lacks it.
 */
#include "platform/ui/EditStyle.h"

namespace platform::ui {

EditStyle::EditStyle(QObject* parent) : QObject(parent) {}

void EditStyle::Touch()
{
    emit Changed();
}

void EditStyle::SetFont(const QFont& font)
{
    m_font = font;
    Touch();
}

void EditStyle::SetColor(const QColor& color)
{
    m_color = color;
    Touch();
}

void EditStyle::SetTextColor(const QColor& color)
{
    m_textColor = color;
    Touch();
}

void EditStyle::SetBorderColor(const QColor& color)
{
    m_borderColor = color;
    Touch();
}

void EditStyle::SetBorderStyle(EditBorderStyle style)
{
    m_borderStyle = style;
    Touch();
}

void EditStyle::SetButtonStyle(EditButtonStyle style)
{
    m_buttonStyle = style;
    Touch();
}

void EditStyle::SetButtonTransparency(platform::ui::ButtonTransparency transparency)
{
    m_buttonTransparency = transparency;
    Touch();
}

void EditStyle::SetHotTrack(bool on)
{
    m_hotTrack = on;
    Touch();
}

void EditStyle::SetNativeStyle(bool on)
{
    m_nativeStyle = on;
    Touch();
}

// Writes the members directly instead of calling the setters, so listeners get one Changed, after
// all the values are in place.
void EditStyle::Assign(const EditStyle& other)
{
    m_font = other.m_font;
    m_color = other.m_color;
    m_textColor = other.m_textColor;
    m_borderColor = other.m_borderColor;
    m_borderStyle = other.m_borderStyle;
    m_buttonStyle = other.m_buttonStyle;
    m_buttonTransparency = other.m_buttonTransparency;
    m_hotTrack = other.m_hotTrack;
    m_nativeStyle = other.m_nativeStyle;
    Touch();
}

int EditStyle::BorderWidth() const
{
    switch (m_borderStyle) {
    case EditBorderStyle::None:
        return 0;
    case EditBorderStyle::Thick:
    case EditBorderStyle::ThreeD:
        return 2;
    // Single and Flat leave the switch for the one-pixel result below.
    case EditBorderStyle::Single:
    case EditBorderStyle::Flat:
        break;
    }
    return 1;
}

} // namespace platform::ui
