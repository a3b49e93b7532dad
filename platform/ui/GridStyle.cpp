/*
 * Holds a font, a background and a text colour as optional values and emits Changed after each
 * assignment, reset or copy, even for an equal value, so that a GridView holding the style applies
 * its looks again.
 */
#include "platform/ui/GridStyle.h"

namespace platform::ui {

GridStyle::GridStyle(QObject* parent) : QObject(parent) {}

void GridStyle::SetFont(const QFont& font)
{
    m_font = font;
    emit Changed();
}

void GridStyle::ResetFont()
{
    m_font.reset();
    emit Changed();
}

void GridStyle::SetColor(const QColor& color)
{
    m_color = color;
    emit Changed();
}

void GridStyle::ResetColor()
{
    m_color.reset();
    emit Changed();
}

void GridStyle::SetTextColor(const QColor& color)
{
    m_textColor = color;
    emit Changed();
}

void GridStyle::ResetTextColor()
{
    m_textColor.reset();
    emit Changed();
}

void GridStyle::Assign(const GridStyle& other)
{
    m_font = other.m_font;
    m_color = other.m_color;
    m_textColor = other.m_textColor;
    emit Changed();
}

} // namespace platform::ui
