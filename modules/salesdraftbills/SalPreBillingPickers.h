#pragma once
// The pre-billing document's list dialogs ("从清单选择"):
//
// TSelRefdocForm and TSelRefitForm are the source pickers' engine
// (documents/entry/SourcePickers) on the record PreBillingSources(): one
// source kind, the customer's approved sales orders whose follow-up is not
// complete (QX_SALDocOrder, title " 销售订单", oldest first, several
// chosen, the remark "基于 销售订单 " and the chosen numbers), searched by
// customer name, number, status text or remark containing the text and by
// sales organisation or office beginning with it; their lines not yet or
// partly executed (QX_SALDocOrderList, label "销售订单存货", every row
// selected) with the open quantity, price and open amount in their row's
// format. The rate choice is shown; the copy takes the order's own rate.
//
// TSalPreBillingFindForm finds a pre-billing document: the sales finder
// family's member SalFinders::PreBilling() (QX_SALDocPreBilling).

#include "documents/dialogs/KeyFindForm.h"
#include "documents/entry/SourcePickers.h"

// The pre-billing document's picker record.
const SourcePickerKind& PreBillingSources();

class TSelRefdocForm : public TSelRefDocForm {
    Q_OBJECT
public:
    explicit TSelRefdocForm(QWidget* parent = nullptr) : TSelRefDocForm(PreBillingSources(), parent) {}
};

class TSelRefitForm : public TSelRefItForm {
    Q_OBJECT
public:
    explicit TSelRefitForm(QWidget* parent = nullptr) : TSelRefItForm(PreBillingSources(), parent) {}
};

class TSalPreBillingFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TSalPreBillingFindForm(QWidget* parent = nullptr);
};
