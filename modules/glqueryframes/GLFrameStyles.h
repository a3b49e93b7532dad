#pragma once
// The looks every GL query frame gives itself when it starts, and the
// account popup's size and colours, in one place for all frames.
//
// InitStyles: the writable edit style gets the window colour, the
// read-only style the button-face colour, both the label colour; every
// label of the frame takes the interface font name (QXFrame::CFontName); a
// size of 8 becomes the interface size (CFontSize); tag 1 colours it
// hot-light, tag 2 highlight; an unaligned label taller than 10 pixels with
// visible text moves up by the interface label offset (CTLabelPosSize); a
// label with visible text whose font is larger than 10 points grows by the
// excess and moves up by the same amount. Labels with the no-looks tag are
// left alone.

#include <QColor>

class QWidget;
class TQXSpeedButton;

namespace platform::ui {
class EditStyle;
}

namespace glqueryframes {

// The frames' refresh button ("刷新", hint "刷新数据"), named btnRefresh.
TQXSpeedButton* MakeRefreshButton(QWidget* parent);

// The frame fills its parent (the book's filter panel): it becomes the
// only item of the parent's layout, which is made when the parent has none.
void FillParent(QWidget& frame);

// The frame's writable and read-only edit styles (escWrite, escRead),
// children of the frame; InitStyles gives them their looks.
void MakeEditStyles(QWidget& frame, platform::ui::EditStyle*& write, platform::ui::EditStyle*& read);

void InitStyles(QWidget& frame, platform::ui::EditStyle& write, platform::ui::EditStyle& read, const QColor& labelColour);

// The colour of an account in the popup grid and the account edits: a
// leaf the normal colour, any other account navy lightened by
// (levels − 1) × 20 up to level 5 and by 80 below it.
QColor AccountColour(int levels, bool leaf, const QColor& normal);

// Height of the account popup: rows × rowHeight, at least one row and at
// most 18, plus the option panel and 2 pixels.
int AccountPopupHeight(int rows, int rowHeight, int optionPanelHeight);

inline constexpr int AccountPopupMaxRows = 18;

} // namespace glqueryframes
