#pragma once
// The look of editors: font, colours and border, and how their buttons are
// drawn. A style controller is shared by several editors, and changing it
// restyles them all; a form keeps two, a read-only look and a writable
// look, and hands editors the one that matches their state. Each editor
// also has a style of its own (CustomEdit::Style): the values assigned
// there win over the controller's, which win over the defaults.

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

    // Unassigned: the editor's own font, the palette's base and text colours.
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

    // Unassigned: Single, Default, None, hot tracking on, not native.
    bool HasBorderStyle() const { return m_borderStyle.has_value(); }
    EditBorderStyle BorderStyle() const { return m_borderStyle.value_or(EditBorderStyle::Single); }
    void SetBorderStyle(EditBorderStyle style);
    bool HasButtonStyle() const { return m_buttonStyle.has_value(); }
    EditButtonStyle ButtonStyle() const { return m_buttonStyle.value_or(EditButtonStyle::Default); }
    void SetButtonStyle(EditButtonStyle style);
    bool HasButtonTransparency() const { return m_buttonTransparency.has_value(); }
    platform::ui::ButtonTransparency ButtonTransparency() const
    {
        return m_buttonTransparency.value_or(platform::ui::ButtonTransparency::None);
    }
    void SetButtonTransparency(platform::ui::ButtonTransparency transparency);
    // The border takes the highlight colour while the editor is hovered or focused.
    bool HasHotTrack() const { return m_hotTrack.has_value(); }
    bool HotTrack() const { return m_hotTrack.value_or(true); }
    void SetHotTrack(bool on);
    // Frame and buttons drawn by the platform style; border and button
    // styles are then ignored.
    bool HasNativeStyle() const { return m_nativeStyle.has_value(); }
    bool NativeStyle() const { return m_nativeStyle.value_or(false); }
    void SetNativeStyle(bool on);

    // Forgets every value.
    void Clear();
    // No value assigned.
    bool IsEmpty() const;
    // Copies every value, assigned or not.
    void Assign(const EditStyle& other);
    // The values assigned here, else those of fallback (may be nullptr).
    void Resolve(const EditStyle& own, const EditStyle* fallback);

    // The border's thickness in pixels for the current border style.
    int BorderWidth() const;

signals:
    void Changed();

private:
    void Touch();

    std::optional<QFont> m_font;
    std::optional<QColor> m_color, m_textColor, m_borderColor;
    std::optional<EditBorderStyle> m_borderStyle;
    std::optional<EditButtonStyle> m_buttonStyle;
    std::optional<platform::ui::ButtonTransparency> m_buttonTransparency;
    std::optional<bool> m_hotTrack;
    std::optional<bool> m_nativeStyle;
};

} // namespace platform::ui
