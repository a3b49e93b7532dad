#include "modules/glqueryframes/GLFrameStyles.h"

#include "controls/forms/QXFrame.h"
#include "controls/widgets/QXCommon.h"
#include "platform/ui/EditStyle.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>
#include <algorithm>

namespace glframes {

void InitStyles(QWidget& frame, platform::ui::EditStyle& write, platform::ui::EditStyle& read, const QColor& labelColour)
{
    const QPalette palette = frame.palette();
    write.SetColor(palette.color(QPalette::Base));
    read.SetColor(palette.color(QPalette::Button));
    write.SetTextColor(labelColour);
    read.SetTextColor(labelColour);
    for (QLabel* label : frame.findChildren<QLabel*>())
        if (QXFrame::Tag(label) != QXFrame::NoLooksTag)
            QXFrame::ApplyLabelLooks(label);
}

QColor AccountColour(int levels, bool leaf, const QColor& normal)
{
    if (leaf)
        return normal;
    const int amount = levels > 5 ? 80 : std::max(levels - 1, 0) * 20;
    return QXCommon::ToQColor(amount == 0 ? clNavy : QXCommon::LighterColor(clNavy, quint8(amount)));
}

int AccountPopupHeight(int rows, int rowHeight, int optionPanelHeight)
{
    return std::clamp(rows, 1, AccountPopupMaxRows) * rowHeight + optionPanelHeight + 2;
}

} // namespace glframes
