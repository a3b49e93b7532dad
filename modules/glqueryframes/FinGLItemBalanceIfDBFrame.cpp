// The auxiliary-item books' condition strip: the twin of the linked strip
// on the one engine glqueryframes::ItemConditionFrame (GLItemConditionFrame.cpp,
// GLItemConditionItems.cpp); the class itself only names its fields.

#include "modules/glqueryframes/FinGLItemBalanceIfDBFrame.h"
