#pragma once
// TSalEntryForm: the entry form of every sales document, on the trade
// document entry form. It differs only in its print command: a changed
// document is offered for saving (the form's CanSave and the module's
// sales checks first, their message shown as a warning), the line summary
// is built unless its page is the one shown, and the header, lines, fee
// lines and summary go to the printing module PRTD. A failure to open the
// printing module (a shell without it answers error 1001) is shown as a
// warning and prints nothing.

#include "documents/entry/DocEntryForm.h"
#include "documents/sales/SalEntryDM.h"

class TSalEntryForm : public TDocEntryForm {
    Q_OBJECT
public:
    explicit TSalEntryForm(QWidget* parent = nullptr);

    void Print() override;

    // The form's sales module; null before CreateDataModule.
    TSalEntryDM* SalModule() const;
};
