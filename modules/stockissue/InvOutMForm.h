#pragma once
// TInvOutMForm: the entry form of the other stock issue (caption
// "内部出库单", module WHOI) on the other stock bill form TInvOtherMForm,
// with the boxes "零成本出库" and "按核算成本出库".

#include "documents/stock/InvOtherMForm.h"
#include "modules/stockissue/InvOutDM.h"

class TInvOutMForm : public TInvOtherMForm {
    Q_OBJECT
public:
    explicit TInvOutMForm(QWidget* parent = nullptr) : TInvOtherMForm(OtherOutKinds::Issue(), parent) {}
    TInvOutDM& DM() const { return static_cast<TInvOutDM&>(TInvOtherMForm::DM()); }
};
