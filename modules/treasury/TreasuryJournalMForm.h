#pragma once
// TTreasuryJournalMForm ("编辑"): the modal dialog that enters a new bank
// journal line or edits one (QX_FINDocBankJournal), in ordinary or opening
// mode: the cashier's line entry (modules/cashbank/LineEntryMForm.h) on
// its bank journal side.

#include "modules/cashbank/LineEntryMForm.h"

class TTreasuryJournalMForm : public TLineEntryMForm {
    Q_OBJECT
public:
    explicit TTreasuryJournalMForm(QWidget* parent = nullptr) : TTreasuryJournalMForm(EntrySide::Journal, parent) {}

protected:
    TTreasuryJournalMForm(EntrySide side, QWidget* parent) : TLineEntryMForm(side, parent) {}
};
