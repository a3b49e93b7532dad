// The purchase credit note's finder.

#include "modules/buycredits/PurLoanNotePickers.h"

#include "documents/purchase/PurFinders.h"

TPurLoanNoteFindFrom::TPurLoanNoteFindFrom(QWidget* parent) : TKeyFindForm(PurFinders::LoanNote(), parent) {}
