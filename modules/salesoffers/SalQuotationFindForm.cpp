/*
 * Adds no search logic; SalFinders::Quotation() tells TKeyFindForm what to find.
 */
#include "modules/salesoffers/SalQuotationFindForm.h"

#include "documents/sales/SalFinders.h"

TSalQuotationFindForm::TSalQuotationFindForm(QWidget* parent) : TKeyFindForm(SalFinders::Quotation(), parent) {}
