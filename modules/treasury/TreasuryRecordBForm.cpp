#include "modules/treasury/TreasuryRecordBForm.h"

TTreasuryRecordBForm::TTreasuryRecordBForm() : TTreasuryJournalBForm(ListSide::Statement) {}
