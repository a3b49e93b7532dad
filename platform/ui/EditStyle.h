#pragma once
// The look of editors: font, colours and border, and how their buttons are
// drawn. Several editors share one style; changing it restyles them all. A
// form keeps two, a read-only look and a writable look, and hands editors
// the one that matches their state.

#include "platform/ui/UiTypes.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <optional>

namespace platform::ui {

class EditStyle : public QObject {
    Q_OBJECT
public:
    explicit EditStyle(QObject* parent = nullptr);

    // Unassigned values leave the editor's own (the application font, the
    // palette's base and text colours).
    bool HasFont() const { return m_font.has_value(); }
    QFont Font() const { return m_font.value_or(QFont()); }
    void SetFont(const QFont& font);
    bool HasColor() const { return m_color.has_value(); }
    QColor Color() const { return m_color.value_or(QColor()); }
    void SetColor(const QColor& color);
    bool HasTextColor() const { return m_textColor.has_value(); }
    QColor TextColor() const { return m_textColor.value_or(QColor()); }
    void SetTextColor(const QColor& color);

    // Border colour for Single and Thick borders; the palette's dark colour
    // when unassigned.
    bool HasBorderColor() const { return m_borderColor.has_value(); }
    QColor BorderColor() const { return m_borderColor.value_or(QColor()); }
    void SetBorderColor(const QColor& color);
    EditBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(EditBorderStyle style);

    EditButtonStyle ButtonStyle() const { return m_buttonStyle; }
    void SetButtonStyle(EditButtonStyle style);
    platform::ui::ButtonTransparency ButtonTransparency() const { return m_buttonTransparency; }
    void SetButtonTransparency(platform::ui::ButtonTransparency transparency);

    // The border takes the highlight colour while the editor is hovered or focused.
    bool HotTrack() const { return m_hotTrack; }
    void SetHotTrack(bool on);
    // Frame and buttons drawn by the platform style; border and button
    // styles are then ignored.
    bool NativeStyle() const { return m_nativeStyle; }
    void SetNativeStyle(bool on);

    // Copies every value.
    void Assign(const EditStyle& other);

    // The border's thickness in pixels for the current border style.
    int BorderWidth() const;

signals:
    void Changed();

private:
    void Touch();

    std::optional<QFont> m_font;
    std::optional<QColor> m_color, m_textColor, m_borderColor;
    EditBorderStyle m_borderStyle = EditBorderStyle::Single;
    EditButtonStyle m_buttonStyle = EditButtonStyle::Default;
    platform::ui::ButtonTransparency m_buttonTransparency = platform::ui::ButtonTransparency::None;
    bool m_hotTrack = true;
    bool m_nativeStyle = false;
};

} // namespace platform::ui
