#pragma once
// TFinTrialBalanceBForm: the trial balance
// ("余额试算平衡表", object type 2072), a balance table on TBalanceTableForm.

#include "modules/balancegrids/BalanceTableForm.h"

class TFinTrialBalanceBForm : public TBalanceTableForm {
    Q_OBJECT
public:
    explicit TFinTrialBalanceBForm(QWidget* parent = nullptr);
    ~TFinTrialBalanceBForm() override;

    void PrepareModule(bool& canShow) override;
};
