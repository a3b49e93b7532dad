#pragma once
// The purchase order's list dialogs, records of the source pickers' engine
// (documents/entry/SourcePickers):
//
// TSelReqitForm: the open requisition lines (QX_PURDocRequisitionList, key
// RowID, "待订购存货", oldest purchase date first) of the order's plant; the
// supplier's lines only ("SupplierID = <id>") unless "显示全部待购存货" is
// checked (the box keeps its state between uses); every row selected when
// the supplier's lines are shown.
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

// The requisition picker's record.
const SourcePickerKind& RequisitionSources();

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

class TSelReqitForm : public TSelRefItForm {
    Q_OBJECT
public:
    explicit TSelReqitForm(QWidget* parent = nullptr);

    // The supplier whose lines are shown while "显示全部待购存货" is off.
    int SupplierID = 0;
    // The list under the fixed condition and the supplier's (unless all
    // are shown), every row selected when the supplier's are shown.
    void LoadLines();
    QCheckBox* cbShowAll = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

class TPurOrderFindFrom : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TPurOrderFindFrom(QWidget* parent = nullptr);
};
