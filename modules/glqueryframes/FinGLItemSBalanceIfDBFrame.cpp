// The linked auxiliary-item books' condition strip: the twin of the item
// books' strip on the one engine glqueryframes::ItemConditionFrame
// (GLItemConditionFrame.cpp, GLItemConditionItems.cpp).

#include "modules/glqueryframes/FinGLItemSBalanceIfDBFrame.h"

void TFinGLItemSBalanceIfDBFrame::ckShowQtyClick()
{
    if (OnShowQtyClick)
        OnShowQtyClick();
}
