#pragma once
// The sales credit note's list dialogs ("从清单选择", buttons "选择" and
// "取消"):
//
// TSelRefdocForm and TSelRefitForm are the source pickers' engine
// (documents/entry/SourcePickers) on the credit note's record
// SalesCreditSources(): four source kinds — sales returns ("销售退货",
// checked at start), pre-invoices ("预开账单"), invoices with returned
// quantity not yet credited ("销售账单": ReturnOpening "N" or "Y", newest
// first; their lines by OReturnQty > 0) and customer stock issues ("销售入仓",
// those issued for a pre-invoice left out, no prices). The other kinds
// list the customer's approved documents whose follow-up is not complete,
// oldest first; copy mode every non-draft document whose follow-up is
// complete, newest first.
//
// TSalLoanNoteFindForm finds a credit note: the sales finder family's
// member SalFinders::LoanNote() (QX_SALDocLoanNote).

#include "documents/dialogs/KeyFindForm.h"
#include "documents/entry/SourcePickers.h"

// The credit note's picker record; the place of its invoice kind.
const SourcePickerKind& SalesCreditSources();
inline constexpr int SalesCreditInvoiceKind = 2;

class TSelRefdocForm : public TSelRefDocForm {
    Q_OBJECT
public:
    explicit TSelRefdocForm(QWidget* parent = nullptr) : TSelRefDocForm(SalesCreditSources(), parent) {}
};

class TSelRefitForm : public TSelRefItForm {
    Q_OBJECT
public:
    explicit TSelRefitForm(QWidget* parent = nullptr) : TSelRefItForm(SalesCreditSources(), parent) {}
};

class TSalLoanNoteFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TSalLoanNoteFindForm(QWidget* parent = nullptr);
};
