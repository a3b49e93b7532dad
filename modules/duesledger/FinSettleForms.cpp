// The receipt and refund entry forms of the receivables plug-in: their
// kinds live in documents/finance (TFinSettleMForm::FormKind).

#include "modules/duesledger/FinSettleForms.h"
