#pragma once
// The sales order's list dialogs:
//
// TSelRefdocForm and TSelRefitForm are the source pickers' engine
// (documents/entry/SourcePickers) on the order's record SalesOrderSources():
// one source kind, approved quotations (QX_SALQuotationNavigation, oldest
// first, title " 报价 / 客户询价单"), searched by customer name, number,
// status text or remark containing the text and by sales organisation or
// office beginning with it; their lines (QX_SALDocQuotationList, title
// "报价 / 客户询价存货", every row selected) with the import or current
// exchange rate, prices and open amounts in their row's format.
//
// TSalOrderFindForm finds an order: the sales finder family's member
// SalFinders::Order() (QX_SALDocOrder).

#include "documents/dialogs/KeyFindForm.h"
#include "documents/entry/SourcePickers.h"

// The order's picker record.
const SourcePickerKind& SalesOrderSources();

class TSelRefdocForm : public TSelRefDocForm {
    Q_OBJECT
public:
    explicit TSelRefdocForm(QWidget* parent = nullptr) : TSelRefDocForm(SalesOrderSources(), parent) {}
};

class TSelRefitForm : public TSelRefItForm {
    Q_OBJECT
public:
    explicit TSelRefitForm(QWidget* parent = nullptr) : TSelRefItForm(SalesOrderSources(), parent) {}
};

class TSalOrderFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TSalOrderFindForm(QWidget* parent = nullptr);
};
