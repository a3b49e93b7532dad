#pragma once
// TInitIntoCForm: the entry form of the opening stock (caption
// "存货期初入库", module WHIE) on the other stock bill form TInvOtherMForm
// in its opening kind: plant, warehouse, keeper, numbering, remark and the
// posting memo ("初始库存量 - " + the warehouse on a draft), the lines
// with their quantities, prices and amounts. "期初变更" (btnChange, enabled
// at access level 1 on an approved or closed document) opens the document
// for change (TInitIntoDM::BeginOpeningChange); while it is open the
// shell's approve command (sbEnter) saves it and its save command (sbSave)
// is off.

#include "documents/stock/InvOtherMForm.h"
#include "modules/stockopening/InitIntoDM.h"

class TInitIntoCForm : public TInvOtherMForm {
    Q_OBJECT
public:
    explicit TInitIntoCForm(QWidget* parent = nullptr);
    TInitIntoDM& DM() const { return static_cast<TInitIntoDM&>(TInvOtherMForm::DM()); }

    void PrepareModule(bool& canShow) override;
    void UpdateState() override;
    void UpdateShellActions() override;

    TQXSpeedButton* btnChange = nullptr;
};
