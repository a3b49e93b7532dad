#pragma once
// The purchase return's list dialogs, records of the source pickers' engine
// (documents/entry/SourcePickers):
//
// TSelRefdocForm and TSelRefitForm: the supplier's documents of the
// return's site still to be returned against (pick mode: approved, not yet
// wholly credited; invoices by what is still returnable) and their lines,
// or finished documents to copy, on the purchase record
// PurSources::Return() (documents/purchase): receipts, credit notes,
// invoices and stock issues to suppliers.
//
// TPurReturnFindFrom finds a return: the purchase finder family's member
// PurFinders::Return() (QX_PURDocReturn).

#include "documents/dialogs/KeyFindForm.h"
#include "documents/purchase/PurSources.h"

class TSelRefdocForm : public TSelRefDocForm {
    Q_OBJECT
public:
    explicit TSelRefdocForm(QWidget* parent = nullptr) : TSelRefDocForm(PurSources::Return(), parent) {}
};

class TSelRefitForm : public TSelRefItForm {
    Q_OBJECT
public:
    explicit TSelRefitForm(QWidget* parent = nullptr) : TSelRefItForm(PurSources::Return(), parent) {}
};

class TPurReturnFindFrom : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TPurReturnFindFrom(QWidget* parent = nullptr);
};
