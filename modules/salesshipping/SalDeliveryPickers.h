#pragma once
// The sales delivery's list dialogs ("从清单选择", buttons "选择" and
// "取消"):
//
// TSelRefdocForm and TSelRefitForm are the source pickers' engine
// (documents/entry/SourcePickers) on the delivery's record
// SalesDeliverySources(): four source kinds — sales orders (checked at
// start; only those not wholly delivered, DlvStatus not "C"), pre-invoices
// ("预开账单"), sales returns and customer stock issues ("销售出仓") — the
// customer's approved documents whose follow-up is not complete, oldest
// first; in copy mode every non-draft document whose follow-up is
// complete. Their lines with the import or current exchange rate; prices
// and amounts in their row's format (none for stock issues: their free
// text instead); an order line also shows the stock on hand and what
// production reported ("未清下线").
//
// TSalDeliveryFindForm finds a delivery: the sales finder family's member
// SalFinders::Delivery() (QX_SALDocDelivery).

#include "documents/dialogs/KeyFindForm.h"
#include "documents/entry/SourcePickers.h"

// The delivery's picker record.
const SourcePickerKind& SalesDeliverySources();

class TSelRefdocForm : public TSelRefDocForm {
    Q_OBJECT
public:
    explicit TSelRefdocForm(QWidget* parent = nullptr) : TSelRefDocForm(SalesDeliverySources(), parent) {}
};

class TSelRefitForm : public TSelRefItForm {
    Q_OBJECT
public:
    explicit TSelRefitForm(QWidget* parent = nullptr) : TSelRefItForm(SalesDeliverySources(), parent) {}
};

class TSalDeliveryFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TSalDeliveryFindForm(QWidget* parent = nullptr);
};
