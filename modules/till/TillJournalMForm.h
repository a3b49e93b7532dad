#pragma once
// TTillJournalMForm ("编辑"): the modal dialog that enters a new cash
// journal line or edits one (QX_FINDocCashJournal), or, once the running
// ledger has called SetWasteBookMode, a running-ledger line
// (QX_FINDocCashWasteBook, the openings of QX_TillWBAccount as accounts):
// the cashier's line entry (modules/cashbank/LineEntryMForm.h) on its cash
// side. The cash books' lists open it; it is not registered.

#include "modules/cashbank/LineEntryMForm.h"

class TTillJournalMForm : public TLineEntryMForm {
    Q_OBJECT
public:
    explicit TTillJournalMForm(QWidget* parent = nullptr) : TLineEntryMForm(EntrySide::Cash, parent)
    {
        setObjectName(QStringLiteral("TillJournalMForm"));
    }
};
