// The purchase invoice's finder.

#include "modules/buybilling/PurInvoicePickers.h"

#include "documents/purchase/PurFinders.h"

// Finds purchase invoices by giving TKeyFindForm the family's invoice record.
TPurInvoiceFindFrom::TPurInvoiceFindFrom(QWidget* parent) : TKeyFindForm(PurFinders::Invoice(), parent) {}
