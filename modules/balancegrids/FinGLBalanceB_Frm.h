#pragma once
// TFinGLBalanceBForm: the account balance table
// ("科目余额表", object type 2071), a balance table on TBalanceTableForm.

#include "modules/balancegrids/BalanceTableForm.h"

class TFinGLBalanceBForm : public TBalanceTableForm {
    Q_OBJECT
public:
    explicit TFinGLBalanceBForm(QWidget* parent = nullptr);
    ~TFinGLBalanceBForm() override;

    void PrepareModule(bool& canShow) override;
};
