/*
 * Finds opening receivables by running the shared key finder on their definition.
 */
#include "modules/salesopening/InitReceivableFindForm.h"

#include "documents/sales/SalFinders.h"

TInitReceivableFindForm::TInitReceivableFindForm(QWidget* parent) : TKeyFindForm(SalFinders::InitReceivable(), parent)
{
}
