// The purchase receipt's finder.

#include "modules/buyintake/PurReceiptPickers.h"

#include "documents/purchase/PurFinders.h"

// Passes the receipt's finder record to the generic key finder.
TPurReceiptFindFrom::TPurReceiptFindFrom(QWidget* parent) : TKeyFindForm(PurFinders::Receipt(), parent) {}
