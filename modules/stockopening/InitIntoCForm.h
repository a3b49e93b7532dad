#pragma once
// TInitIntoCForm: the entry form of the opening stock (caption
// "存货期初入库", module WHIE) on the other stock bill form TInvOtherMForm
// in its opening kind: plant, warehouse, keeper, numbering, remark and the
// posting memo ("初始库存量 - " + the warehouse on a draft), the lines
// with their quantities, prices and amounts.

#include "documents/stock/InvOtherMForm.h"
#include "modules/stockopening/InitIntoDM.h"

class TInitIntoCForm : public TInvOtherMForm {
    Q_OBJECT
public:
    explicit TInitIntoCForm(QWidget* parent = nullptr) : TInvOtherMForm(StockOpeningKinds::OpeningStock(), parent) {}
    TInitIntoDM& DM() const { return static_cast<TInitIntoDM&>(TInvOtherMForm::DM()); }
};
