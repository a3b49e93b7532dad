#pragma once
// TFinGLDailyBForm: the account daily report
// ("科目日报表", object type 2073), a balance table on TBalanceTableForm.

#include "modules/balancegrids/BalanceTableForm.h"

class TFinGLDailyBForm : public TBalanceTableForm {
    Q_OBJECT
public:
    explicit TFinGLDailyBForm(QWidget* parent = nullptr);
    ~TFinGLDailyBForm() override;

    void PrepareModule(bool& canShow) override;
};
