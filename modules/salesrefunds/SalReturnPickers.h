#pragma once
// The sales return's three list dialogs ("从清单选择", buttons "选择" and
// "取消"):
//
// TSelRefdocForm and TSelRefitForm are the source pickers' engine
// (documents/SourcePickers) on the return's record SalesReturnSources():
// five source kinds — deliveries (checked at start), invoices, credit notes,
// consignment deliveries, customer stock receipts — the customer's
// approved documents not yet wholly credited, oldest first (invoices:
// wholly credited, out-progress "0" or "C", returns not complete, newest
// first); in copy mode every non-draft document wholly credited, newest
// first. The customer code of a search must match exactly. The line picker
// offers the import or current exchange rate, shows prices and amounts in
// their row's format (none for stock receipts: their free text instead).
//
// TSalReturnFindForm finds a return: the sales finder family's member
// SalFinders::Return() (QX_SALDocReturn).

#include "documents/dialogs/KeyFindForm.h"
#include "documents/entry/SourcePickers.h"

// The return's picker record.
const SourcePickerKind& SalesReturnSources();

class TSelRefdocForm : public TSelRefDocForm {
    Q_OBJECT
public:
    explicit TSelRefdocForm(QWidget* parent = nullptr) : TSelRefDocForm(SalesReturnSources(), parent) {}
};

class TSelRefitForm : public TSelRefItForm {
    Q_OBJECT
public:
    explicit TSelRefitForm(QWidget* parent = nullptr) : TSelRefItForm(SalesReturnSources(), parent) {}
};

class TSalReturnFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TSalReturnFindForm(QWidget* parent = nullptr);
};
