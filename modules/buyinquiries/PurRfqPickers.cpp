// The request for quotation's finder.

#include "modules/buyinquiries/PurRfqPickers.h"

#include "documents/purchase/PurFinders.h"

TPurRfqFindForm::TPurRfqFindForm(QWidget* parent) : TKeyFindForm(PurFinders::Quotation(), parent) {}
