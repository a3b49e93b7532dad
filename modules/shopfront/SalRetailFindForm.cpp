/*
 * Binds the shared key finder to the retail entry of SalFinders.
 */
#include "modules/shopfront/SalRetailFindForm.h"

#include "documents/sales/SalFinders.h"

TSalRetailFindForm::TSalRetailFindForm(QWidget* parent) : TKeyFindForm(SalFinders::Retail(), parent) {}
