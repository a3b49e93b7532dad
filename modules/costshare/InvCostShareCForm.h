#pragma once
// TInvCostShareCForm: the entry form of the inventory cost allocation
// (caption "库存费用分摊", module WHRC, object type 3506) on the value bills'
// form TInvPlantBillForm: its lines' warehouse ("仓库" button), book price
// and cost, allocation per unit and amount, new cost and the allocation
// account ("分摊科目", a leaf account by button or typed code or name).

#include "documents/stock/InvPlantBillForm.h"
#include "modules/costshare/InvCostShareDM.h"

class TSelAccountingForm;

class TInvCostShareCForm : public TInvPlantBillForm {
    Q_OBJECT
public:
    explicit TInvCostShareCForm(QWidget* parent = nullptr);
    static const PlantBillKind& CostShareKind();

    TInvCostShareDM& DM() const { return static_cast<TInvCostShareDM&>(PlantDM()); }

    // The "分摊科目" button: the leaf accounts; OK takes the account.
    void PickAccount();

protected:
    std::vector<std::pair<const char*, CellHandler>> LineCells() override;
    void LineButtonClicked(const QString& field) override;

private:
    TSelAccountingForm* m_accountPicker = nullptr;
};
