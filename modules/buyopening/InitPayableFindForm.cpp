/*
 * Supplies the purchase finder definition for opening payables to the key find form.
 */
#include "modules/buyopening/InitPayableFindForm.h"

#include "documents/purchase/PurFinders.h"

TInitPayableFindForm::TInitPayableFindForm(QWidget* parent) : TKeyFindForm(PurFinders::InitPayable(), parent) {}
