/*
 * Sets the shared partner record dialog up with the customer's record specification.
 */
#include "modules/salesmasters/DefCustomerSMForm.h"

TDefCustomerSMForm::TDefCustomerSMForm(QWidget* parent) : TPartnerRecordForm(CustomerRecord(), parent) {}
