#pragma once
// TInvCollectDetailsBForm (W006, 3577, "存货收发明细表"): the stock receipt and
// issue lines of a date range (TInvLineListForm), in costing order (CalID,
// date, line). ck1 "仅显示入库金额为零的记录" keeps the lines with a receipt
// quantity and no receipt amount, ck2 "仅显示出库金额为零的记录" those with an
// issue quantity and no issue amount; both: either. Read only.

#include "modules/stockplus/InvLineListForm.h"

class TInvCollectDetailsBForm : public TInvLineListForm {
    Q_OBJECT
public:
    TInvCollectDetailsBForm();

    static constexpr int FormObjType = 3577;

    // The zero-amount condition of the two boxes.
    static QString ZeroCondition(bool in, bool out);

    void PrepareModule(bool& canShow) override;
    void LoadData(bool reload) override;

    QCheckBox* ck1 = nullptr;
    QCheckBox* ck2 = nullptr;

protected:
    QString LineCondition() const override;
    QString NoDataText() const override;
};
