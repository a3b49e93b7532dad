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

void EditStyle::Clear()
{
    m_font.reset();
    m_color.reset();
    m_textColor.reset();
    m_borderColor.reset();
    m_borderStyle.reset();
    m_buttonStyle.reset();
    m_buttonTransparency.reset();
    m_hotTrack.reset();
    m_nativeStyle.reset();
    Touch();
}

bool EditStyle::IsEmpty() const
{
    return !m_font && !m_color && !m_textColor && !m_borderColor && !m_borderStyle && !m_buttonStyle &&
           !m_buttonTransparency && !m_hotTrack && !m_nativeStyle;
}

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

void EditStyle::Resolve(const EditStyle& own, const EditStyle* fallback)
{
    const auto pick = [&](auto member) {
        const auto& mine = own.*member;
        return mine.has_value() || !fallback ? mine : fallback->*member;
    };
    m_font = pick(&EditStyle::m_font);
    m_color = pick(&EditStyle::m_color);
    m_textColor = pick(&EditStyle::m_textColor);
    m_borderColor = pick(&EditStyle::m_borderColor);
    m_borderStyle = pick(&EditStyle::m_borderStyle);
    m_buttonStyle = pick(&EditStyle::m_buttonStyle);
    m_buttonTransparency = pick(&EditStyle::m_buttonTransparency);
    m_hotTrack = pick(&EditStyle::m_hotTrack);
    m_nativeStyle = pick(&EditStyle::m_nativeStyle);
    Touch();
}

int EditStyle::BorderWidth() const
{
    switch (BorderStyle()) {
    case EditBorderStyle::None:
        return 0;
    case EditBorderStyle::Thick:
    case EditBorderStyle::ThreeD:
        return 2;
    case EditBorderStyle::Single:
    case EditBorderStyle::Flat:
        break;
    }
    return 1;
}

} // namespace platform::ui
