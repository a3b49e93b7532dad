/*
 * Constructs the shared entry dialog fixed to statement lines.
 */
#include "modules/treasury/TreasuryRecordMForm.h"

TTreasuryRecordMForm::TTreasuryRecordMForm(QWidget* parent) : TTreasuryJournalMForm(EntrySide::Statement, parent)
{
    // Replaces any name the base constructor set.
    setObjectName(QStringLiteral("TreasuryRecordMForm"));
}
