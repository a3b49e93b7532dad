/*
 * Gives the balance table form its object type and caption through the traits, sets the titles
 * from them, and leaves the remaining preparation to TBalanceTableForm.
 */
#include "modules/balancegrids/FinTrialBalanceB_Frm.h"

TFinTrialBalanceBForm::TFinTrialBalanceBForm(QWidget* parent) : TBalanceTableForm(parent)
{
    setObjectName(QStringLiteral("FinTrialBalanceBForm"));
    TableTraits traits;
    traits.objType = 2072;
    traits.caption = QStringLiteral("余额试算平衡表");
    SetTraits(traits);
}

TFinTrialBalanceBForm::~TFinTrialBalanceBForm() = default;

void TFinTrialBalanceBForm::PrepareModule(bool& canShow)
{
    SetTitle(Traits().caption);
    SetSubTitle(QStringLiteral("查阅"));
    TBalanceTableForm::PrepareModule(canShow);
}
