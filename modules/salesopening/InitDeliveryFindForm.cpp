/*
 * Finds opening open deliveries by running the shared key finder on their definition.
 */
#include "modules/salesopening/InitDeliveryFindForm.h"

#include "documents/sales/SalFinders.h"

TInitDeliveryFindForm::TInitDeliveryFindForm(QWidget* parent) : TKeyFindForm(SalFinders::InitDelivery(), parent) {}
