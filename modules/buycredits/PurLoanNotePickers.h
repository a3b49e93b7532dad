#pragma once
// The purchase credit note's list dialogs, records of the source pickers'
// engine (documents/entry/SourcePickers):
//
// TSelRefdocForm and TSelRefitForm: the supplier's documents of the credit
// note's site still to be credited (pick mode: approved, not yet wholly
// credited; invoices by what is still returnable) and their lines, or
// finished documents to copy, on the purchase record PurSources::Credit()
// (documents/purchase): returns, pre-paid invoices, invoices and stock
// issues to suppliers; the line picker's columns are the invoice's.
//
// TPurLoanNoteFindFrom finds a credit note: the purchase finder family's
// member PurFinders::LoanNote() (QX_PURDocLoanNote).

#include "documents/dialogs/KeyFindForm.h"
#include "documents/purchase/PurSources.h"

class TSelRefdocForm : public TSelRefDocForm {
    Q_OBJECT
public:
    explicit TSelRefdocForm(QWidget* parent = nullptr) : TSelRefDocForm(PurSources::Credit(), parent) {}
};

class TSelRefitForm : public TSelRefItForm {
    Q_OBJECT
public:
    explicit TSelRefitForm(QWidget* parent = nullptr) : TSelRefItForm(PurSources::Credit(), parent) {}
};

class TPurLoanNoteFindFrom : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TPurLoanNoteFindFrom(QWidget* parent = nullptr);
};
