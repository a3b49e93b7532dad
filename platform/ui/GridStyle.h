#pragma once
// A look for one part of a grid (content, header, footer ...). Each value
// applies only when assigned, so a style that only sets the font leaves the
// colours to the view's defaults.

#include <QColor>
#include <QFont>
#include <QObject>
#include <optional>

namespace platform::ui {

class GridStyle : public QObject {
    Q_OBJECT
public:
    explicit GridStyle(QObject* parent = nullptr);

    bool HasFont() const { return m_font.has_value(); }
    QFont Font() const { return m_font.value_or(QFont()); }
    void SetFont(const QFont& font);
    void ResetFont();

    bool HasColor() const { return m_color.has_value(); }
    QColor Color() const { return m_color.value_or(QColor()); }   // background
    void SetColor(const QColor& color);
    void ResetColor();

    bool HasTextColor() const { return m_textColor.has_value(); }
    QColor TextColor() const { return m_textColor.value_or(QColor()); }
    void SetTextColor(const QColor& color);
    void ResetTextColor();

    // Copies every value, assigned or not.
    void Assign(const GridStyle& other);

signals:
    void Changed();

private:
    std::optional<QFont> m_font;
    std::optional<QColor> m_color;
    std::optional<QColor> m_textColor;
};

} // namespace platform::ui
