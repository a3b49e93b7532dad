#pragma once
// The purchase receipt's list dialogs, records of the source pickers' engine
// (documents/entry/SourcePickers):
//
// TSelRefdocForm and TSelRefitForm: the supplier's documents of the
// receipt's site still to be received (pick mode: approved, follow-up not
// complete; copy mode: past draft, follow-up complete) and their lines, on
// the record ReceiptSources(): four kinds, purchase orders (checked at
// start; in pick mode only those not shipped directly to a customer),
// pre-paid invoices, purchase returns and stock receipts from suppliers
// (no amounts: the free text instead). The search matches the supplier's
// name and the status text (contained), the supplier code and the number
// (equal). The line picker offers " 导入汇率" / " 使用当前汇率".
//
// TPurReceiptFindFrom finds a receipt: the purchase finder family's member
// PurFinders::Receipt() (QX_PURDocReceipt).

#include "documents/dialogs/KeyFindForm.h"
#include "documents/entry/SourcePickers.h"

const SourcePickerKind& ReceiptSources();

class TSelRefdocForm : public TSelRefDocForm {
    Q_OBJECT
public:
    explicit TSelRefdocForm(QWidget* parent = nullptr) : TSelRefDocForm(ReceiptSources(), parent) {}
};

class TSelRefitForm : public TSelRefItForm {
    Q_OBJECT
public:
    explicit TSelRefitForm(QWidget* parent = nullptr) : TSelRefItForm(ReceiptSources(), parent) {}
};

class TPurReceiptFindFrom : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TPurReceiptFindFrom(QWidget* parent = nullptr);
};
