/*
 * Gives the GL query frames their shared looks through free functions that keep no state of their
 * own. The two edit styles must exist before InitStyles, which colours them from the frame's
 * palette as it is at that moment and then dresses the labels present by then. The account colour
 * and popup height are plain calculations on their arguments.
 */
#include "modules/glqueryframes/GLFrameStyles.h"

#include "controls/forms/QXFrame.h"
#include "controls/forms/QXLabelLooks.h"
#include "controls/widgets/QXCommon.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/ui/EditStyle.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QPalette>
#include <QWidget>
#include <algorithm>

namespace glqueryframes {

TQXSpeedButton* MakeRefreshButton(QWidget* parent)
{
    auto* button = new TQXSpeedButton(parent);
    button->setObjectName(QStringLiteral("btnRefresh"));
    button->SetCaption(QStringLiteral("刷新"));
    button->setToolTip(QStringLiteral("刷新数据"));
    button->SetFlat(true);
    button->setFixedSize(44, 24);
    return button;
}

void MakeEditStyles(QWidget& frame, platform::ui::EditStyle*& write, platform::ui::EditStyle*& read)
{
    write = new platform::ui::EditStyle(&frame);
    write->setObjectName(QStringLiteral("escWrite"));
    read = new platform::ui::EditStyle(&frame);
    read->setObjectName(QStringLiteral("escRead"));
}

void FillParent(QWidget& frame)
{
    QWidget* parent = frame.parentWidget();
    if (!parent)
        return;
    QLayout* layout = parent->layout();
    if (!layout) {
        layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    // A repeated call finds the frame already placed and adds nothing.
    if (layout->indexOf(&frame) < 0)
        layout->addWidget(&frame);
}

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
    // Level 3 gives 40 and level 5 gives 80, which deeper levels keep; level 1 or below gives 0,
    // plain navy.
    const int amount = levels > 5 ? 80 : std::max(levels - 1, 0) * 20;
    return QXCommon::ToQColor(amount == 0 ? clNavy : QXCommon::LighterColor(clNavy, quint8(amount)));
}

int AccountPopupHeight(int rows, int rowHeight, int optionPanelHeight)
{
    // Thirty rows of 18 pixels with a 26-pixel panel give 18 × 18 + 26 + 2 = 352; an empty list
    // still gets one row, 46.
    return std::clamp(rows, 1, AccountPopupMaxRows) * rowHeight + optionPanelHeight + 2;
}

} // namespace glqueryframes
