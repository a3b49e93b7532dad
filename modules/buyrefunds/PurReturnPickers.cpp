// The purchase return's finder.

#include "modules/buyrefunds/PurReturnPickers.h"

#include "documents/purchase/PurFinders.h"

// Binds the shared key finder to the purchase return's record.
TPurReturnFindFrom::TPurReturnFindFrom(QWidget* parent) : TKeyFindForm(PurFinders::Return(), parent) {}
