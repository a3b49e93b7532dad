#pragma once
// The purchase invoice's list dialogs, records of the source pickers' engine
// (documents/entry/SourcePickers):
//
// TSelRefdocForm and TSelRefitForm: the supplier's documents of the
// invoice's site still to be invoiced (pick mode: approved, follow-up not
// complete; copy mode: past draft, follow-up complete) and their lines, on
// the purchase record PurSources::Invoice() (documents/purchase): receipts,
// orders, credit notes and stock receipts from suppliers. The line
// picker's record is the one the credit note's line picker takes.
//
// TPurInvoiceFindFrom finds an invoice: the purchase finder family's member
// PurFinders::Invoice() (QX_PURDocInvoice).

#include "documents/dialogs/KeyFindForm.h"
#include "documents/purchase/PurSources.h"

class TSelRefdocForm : public TSelRefDocForm {
    Q_OBJECT
public:
    explicit TSelRefdocForm(QWidget* parent = nullptr) : TSelRefDocForm(PurSources::Invoice(), parent) {}
};

class TSelRefitForm : public TSelRefItForm {
    Q_OBJECT
public:
    explicit TSelRefitForm(QWidget* parent = nullptr) : TSelRefItForm(PurSources::Invoice(), parent) {}
};

class TPurInvoiceFindFrom : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TPurInvoiceFindFrom(QWidget* parent = nullptr);
};
