#include "modules/glqueryframes/GLFrameStyles.h"

#include <algorithm>

namespace glframes {

void InitStyles(QWidget&, platform::ui::EditStyle&, platform::ui::EditStyle&, const QColor&) {}

QColor AccountColour(int, bool, const QColor& normal) { return normal; }

int AccountPopupHeight(int rows, int rowHeight, int optionPanelHeight)
{
    return std::clamp(rows, 1, AccountPopupMaxRows) * rowHeight + optionPanelHeight + 2;
}

} // namespace glframes
