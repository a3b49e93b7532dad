#pragma once
// The purchase order's list dialogs, records of the source pickers' engine
// (documents/entry/SourcePickers):
//
// TSelReqitForm (documents/purchase/PurRequisitionPicker.h): the open
// requisition lines of the order's plant.
//
// TSelRefdocForm and TSelRefitForm: the sales documents still to be
// purchased for and their open lines, on the record SalesForPurchaseSources():
// two kinds, sales orders (QX_SALDocOrder, checked at start) and sales
// invoices ("销售账单", pre-invoices only: "PreInvoice = 1", their due date
// in the date column); the search matches the customer's name (contained),
// code, salesperson and number (equal) and the status (contained); the line
// picker offers " 导入汇率" / " 使用当前汇率". A direct-shipment order
// takes the documents of one customer only (TSelRefDocForm::OnePartnerField).
//
// TPurOrderFindFrom finds an order: the purchase finder family's member
// PurFinders::Order() (QX_PURDocOrder).

#include "documents/dialogs/KeyFindForm.h"
#include "documents/entry/SourcePickers.h"
#include "documents/purchase/PurRequisitionPicker.h"

// The sales pickers' record.
const SourcePickerKind& SalesForPurchaseSources();

class TSelRefdocForm : public TSelRefDocForm {
    Q_OBJECT
public:
    explicit TSelRefdocForm(QWidget* parent = nullptr);
};

class TSelRefitForm : public TSelRefItForm {
    Q_OBJECT
public:
    explicit TSelRefitForm(QWidget* parent = nullptr) : TSelRefItForm(SalesForPurchaseSources(), parent) {}
};

class TPurOrderFindFrom : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TPurOrderFindFrom(QWidget* parent = nullptr);
};
