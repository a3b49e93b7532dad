#pragma once
// The receivables plug-in's entry forms: the sales receipt
// (TFinGatheringMForm, "销售收款", 2302, module FRAC) and the sales refund
// (TFinRecrefMForm, "销售退款", 2303, module FRTC), both the settlement
// entry form of documents/finance with their kind.

#include "documents/finance/FinSettleMForm.h"

class TFinGatheringMForm : public TFinSettleMForm {
    Q_OBJECT
public:
    explicit TFinGatheringMForm(QWidget* parent = nullptr) : TFinSettleMForm(FormKind::Receipt(), parent) {}
};

class TFinRecrefMForm : public TFinSettleMForm {
    Q_OBJECT
public:
    explicit TFinRecrefMForm(QWidget* parent = nullptr) : TFinSettleMForm(FormKind::Refund(), parent) {}
};
