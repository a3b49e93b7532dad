#include "modules/balancegrids/FinGLDailyB_Frm.h"

TFinGLDailyBForm::TFinGLDailyBForm(QWidget* parent) : TBalanceTableForm(parent)
{
    setObjectName(QStringLiteral("FinGLDailyBForm"));
    TableTraits traits;
    traits.objType = 2073;
    traits.caption = QStringLiteral("科目日报表");
    SetTraits(traits);
}

TFinGLDailyBForm::~TFinGLDailyBForm() = default;

void TFinGLDailyBForm::PrepareModule(bool& canShow)
{
    SetTitle(Traits().caption);
    SetSubTitle(QStringLiteral("查阅"));
    TBalanceTableForm::PrepareModule(canShow);
}
