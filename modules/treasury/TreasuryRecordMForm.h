#pragma once
// TTreasuryRecordMForm ("编辑"): the modal dialog that enters a new bank
// statement line or edits one (QX_FINDocBankRecord), in ordinary or
// opening (enterprise-side opening item) mode. It is the journal line
// dialog on its statement side; every difference is TTreasuryJournalMForm's
// EntrySide::Statement.

#include "modules/treasury/TreasuryJournalMForm.h"

class TTreasuryRecordMForm : public TTreasuryJournalMForm {
    Q_OBJECT
public:
    explicit TTreasuryRecordMForm(QWidget* parent = nullptr);
};
