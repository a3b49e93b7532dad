/*
 * Builds the partner record dialog from SupplierRecord(); its behaviour is inherited.
 */
#include "modules/buymasters/DefSupplierMForm.h"

TDefSupplierMForm::TDefSupplierMForm(QWidget* parent) : TPartnerRecordForm(SupplierRecord(), parent) {}
