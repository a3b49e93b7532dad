#pragma once
// Enumerations shared by the grid views and the editors.

#include <cstdint>

namespace platform::ui {

// Grid lines drawn between cells; the values are the ones the interface
// settings store.
enum class GridLines : std::uint8_t { Both = 0, None = 1, Vertical = 2, Horizontal = 3 };

// Footer summary of a column.
enum class SummaryKind : std::uint8_t { None, Sum, Min, Max, Count, Average };

// The in-place editor a grid column opens.
enum class EditorKind : std::uint8_t {
    Text,
    Button,        // text with buttons; GridColumn::ButtonClick
    Mask,
    Currency,
    Date,
    Time,
    CheckBox,
    LookupCombo,   // a value picked from another dataset
};

// How a mask edit reads its EditMask.
enum class MaskKind : std::uint8_t {
    Standard,   // Qt's input mask syntax ("9999-99-99;_")
    RegExpr,    // the whole text must match the regular expression
};

// What the edit part of a lookup combo accepts.
enum class ListStyle : std::uint8_t {
    EditFixedList,   // typing searches the list; only list values are taken
    FixedList,       // no typing; values are picked from the list
};

enum class EditButtonKind : std::uint8_t { Ellipsis, Down, Text, Glyph };

enum class EditBorderStyle : std::uint8_t {
    None = 0,
    Single = 1,   // one line in the border colour
    Thick = 2,    // two lines in the border colour
    Flat = 3,     // one line in the palette's dark colour
    ThreeD = 4,   // sunken bevel
};

enum class EditButtonStyle : std::uint8_t {
    Default,   // drawn by the platform style
    Flat,      // button face; a frame only while hot or pressed
    Simple,    // button face with one separating line
};

enum class ButtonTransparency : std::uint8_t {
    None,           // the button face is always drawn
    WhenInactive,   // only the glyph while the editor is neither focused nor hovered
    Always,         // only the glyph
};

} // namespace platform::ui
