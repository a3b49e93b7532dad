#include "modules/balancegrids/FinTrialBalanceB_Frm.h"

TFinTrialBalanceBForm::TFinTrialBalanceBForm(QWidget* parent) : TBalanceTableForm(parent)
{
    setObjectName(QStringLiteral("FinTrialBalanceBForm"));
    TableSpec spec;
    spec.objType = 2072;
    spec.caption = QStringLiteral("余额试算平衡表");
    SetSpec(spec);
}

TFinTrialBalanceBForm::~TFinTrialBalanceBForm() = default;

void TFinTrialBalanceBForm::PrepareModule(bool& canShow)
{
    SetTitle(Spec().caption);
    SetSubTitle(QStringLiteral("查阅"));
    TBalanceTableForm::PrepareModule(canShow);
}
