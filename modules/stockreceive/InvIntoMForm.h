#pragma once
// TInvIntoMForm: the entry form of the other stock receipt (caption
// "其他入库单", module WHII) on the other stock bill form TInvOtherMForm,
// with the box "零成本入库".

#include "documents/stock/InvOtherMForm.h"
#include "modules/stockreceive/InvIntoDM.h"

class TInvIntoMForm : public TInvOtherMForm {
    Q_OBJECT
public:
    explicit TInvIntoMForm(QWidget* parent = nullptr) : TInvOtherMForm(OtherIntoKinds::Receipt(), parent) {}
    TInvIntoDM& DM() const { return static_cast<TInvIntoDM&>(TInvOtherMForm::DM()); }
};
