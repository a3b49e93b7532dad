#pragma once
// TInitDeliveryCForm: the entry form of the opening open delivery
// ("以往未清发货", module SPID, object type 8112, FaceControl lkINT12), the
// shipping documents' form in its opening kind (documents/sales/
// SalShipForm.h, SalShipFormKind::opening) on TInitDeliveryDM: the toolbar
// "客户发货", "部门发货" and the line commands (no take-over), the invoicing
// box "部分开票" / "完成开票" from UpdOpening, the open delivery amount
// "未清发货余额" (read only), and the frame's required fields ending in a
// line. The customer balance, the rounding, the tax inclusion and the
// payment-method button of the frame are not shown.

#include "documents/sales/SalShipForm.h"

class TInitDeliveryDM;

class TInitDeliveryCForm : public TSalShipForm {
    Q_OBJECT
public:
    explicit TInitDeliveryCForm(QWidget* parent = nullptr);

    TInitDeliveryDM& DM() const;

protected:
    void BuildMemberControls() override;
};
