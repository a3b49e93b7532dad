#pragma once
// TFinGLCollectBForm: the account summary
// ("科目汇总表", object type 2075), a balance table on TBalanceTableForm.

#include "modules/balancegrids/BalanceTableForm.h"

class TFinGLCollectBForm : public TBalanceTableForm {
    Q_OBJECT
public:
    explicit TFinGLCollectBForm(QWidget* parent = nullptr);
    ~TFinGLCollectBForm() override;

    void PrepareModule(bool& canShow) override;
};
