#pragma once
// Internal to the grid views.

namespace platform::ui::detail {

// What changed about a column.
enum ColumnChange : int {
    ccBinding,
    ccCaption,
    ccWidth,
    ccVisible,
    ccIndex,
    ccFixed,
    ccBand,
    ccLooks,
    ccSummary,
    ccEditor,
};

} // namespace platform::ui::detail
