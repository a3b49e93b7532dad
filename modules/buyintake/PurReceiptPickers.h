#pragma once
// The purchase receipt's list dialogs, records of the source pickers' engine
// (documents/entry/SourcePickers):
//
// TSelRefdocForm and TSelRefitForm: the supplier's documents of the
// receipt's site still to be received (pick mode: approved, follow-up not
// complete; copy mode: past draft, follow-up complete) and their lines, on
// the purchase record PurSources::Receipt() (documents/purchase): orders,
// pre-paid invoices, returns and stock receipts from suppliers.
//
// TPurReceiptFindFrom finds a receipt: the purchase finder family's member
// PurFinders::Receipt() (QX_PURDocReceipt).

#include "documents/dialogs/KeyFindForm.h"
#include "documents/purchase/PurSources.h"

class TSelRefdocForm : public TSelRefDocForm {
    Q_OBJECT
public:
    explicit TSelRefdocForm(QWidget* parent = nullptr) : TSelRefDocForm(PurSources::Receipt(), parent) {}
};

class TSelRefitForm : public TSelRefItForm {
    Q_OBJECT
public:
    explicit TSelRefitForm(QWidget* parent = nullptr) : TSelRefItForm(PurSources::Receipt(), parent) {}
};

class TPurReceiptFindFrom : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TPurReceiptFindFrom(QWidget* parent = nullptr);
};
