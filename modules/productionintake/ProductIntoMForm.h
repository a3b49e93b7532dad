#pragma once
// TProductIntoMForm: the entry form of the finished-goods receipt (caption
// "产品入库单", module WHPI) on the production bill form, with the boxes
// "按标准成本入库" and "按零成本入库", the toolbar commands "订单入库" and
// "计划入库" (enabled on a draft in the full edit mode), and the line
// columns of the line's customer, its sales order, the quantities still to
// receive and the source reference (typed or picked).

#include "documents/stock/ProdBillForm.h"
#include "modules/productionintake/ProductIntoDM.h"

class TProductIntoMForm : public TProdBillMForm {
    Q_OBJECT
public:
    explicit TProductIntoMForm(QWidget* parent = nullptr);
    TProductIntoDM& DM() const { return static_cast<TProductIntoDM&>(TProdBillMForm::DM()); }

    void UpdateState() override;

    TQXSpeedButton* sbOrderInto = nullptr;
    TQXSpeedButton* sbPlanInto = nullptr;

protected:
    bool ReadOnlyColumn(const QString& field) const override;
    bool ButtonColumn(const QString& field) const override;
    void LineButtonClicked(const QString& field) override;
};
