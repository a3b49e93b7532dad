#pragma once
// The entry forms of the stock issues to a customer (TInvCustOutMForm,
// "销售出仓单", WHOC, 3522) and to a supplier (TInvSuppOutMForm, "采购出仓",
// WHOS, 3523) on the partner stock bill form TInvPartnerMForm.

#include "documents/stock/InvPartnerMForm.h"
#include "modules/stockissue/PartnerOutKinds.h"

class TInvCustOutMForm : public TInvPartnerMForm {
    Q_OBJECT
public:
    explicit TInvCustOutMForm(QWidget* parent = nullptr) : TInvPartnerMForm(PartnerOutKinds::Customer(), parent) {}
};

class TInvSuppOutMForm : public TInvPartnerMForm {
    Q_OBJECT
public:
    explicit TInvSuppOutMForm(QWidget* parent = nullptr) : TInvPartnerMForm(PartnerOutKinds::Supplier(), parent) {}
};
