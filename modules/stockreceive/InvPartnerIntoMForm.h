#pragma once
// The entry forms of the stock receipts from a supplier (TInvSuppIntoMForm,
// "采购入仓", WHIS, 3512) and from a customer (TInvCustIntoMForm,
// "销售入仓单", WHIC, 3513) on the partner stock bill form TInvPartnerMForm.

#include "documents/stock/InvPartnerMForm.h"
#include "modules/stockreceive/PartnerIntoKinds.h"

class TInvSuppIntoMForm : public TInvPartnerMForm {
    Q_OBJECT
public:
    explicit TInvSuppIntoMForm(QWidget* parent = nullptr) : TInvPartnerMForm(PartnerIntoKinds::Supplier(), parent) {}
};

class TInvCustIntoMForm : public TInvPartnerMForm {
    Q_OBJECT
public:
    explicit TInvCustIntoMForm(QWidget* parent = nullptr) : TInvPartnerMForm(PartnerIntoKinds::Customer(), parent) {}
};
