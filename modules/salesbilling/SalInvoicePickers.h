#pragma once
// The sales invoice's list dialogs ("从清单选择", buttons "选择" and
// "取消"):
//
// TSelRefdocForm and TSelRefitForm are the source pickers' engine
// (documents/entry/SourcePickers) on the invoice's record
// SalesInvoiceSources(): five source kinds — sales deliveries (checked at
// start), sales orders, credit notes ("退票账单"), consignment deliveries
// and customer stock issues ("销售出仓", those issued for a pre-invoice
// left out) — the customer's approved documents whose follow-up is not
// complete, oldest first; in copy mode every non-draft document whose
// follow-up is complete. Order lines count what purchase still brings in
// for the customer as open (OpenQty + OpenPurQty) and show the stock on
// hand and what production reported ("未清下线").
//
// TSalInvoiceFindForm finds an invoice: the sales finder family's member
// SalFinders::Invoice() (QX_SALDocInvoice).

#include "documents/dialogs/KeyFindForm.h"
#include "documents/entry/SourcePickers.h"

// The invoice's picker record.
const SourcePickerKind& SalesInvoiceSources();

class TSelRefdocForm : public TSelRefDocForm {
    Q_OBJECT
public:
    explicit TSelRefdocForm(QWidget* parent = nullptr) : TSelRefDocForm(SalesInvoiceSources(), parent) {}
};

class TSelRefitForm : public TSelRefItForm {
    Q_OBJECT
public:
    explicit TSelRefitForm(QWidget* parent = nullptr) : TSelRefItForm(SalesInvoiceSources(), parent) {}
};

class TSalInvoiceFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TSalInvoiceFindForm(QWidget* parent = nullptr);
};
