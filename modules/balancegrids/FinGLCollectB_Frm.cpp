/*
 * Passes object type 2075 and its caption to the base as table traits, and takes the title from
 * them before the base prepares the module.
 */
#include "modules/balancegrids/FinGLCollectB_Frm.h"

TFinGLCollectBForm::TFinGLCollectBForm(QWidget* parent) : TBalanceTableForm(parent)
{
    setObjectName(QStringLiteral("FinGLCollectBForm"));
    TableTraits traits;
    traits.objType = 2075;
    traits.caption = QStringLiteral("科目汇总表");
    SetTraits(traits);
}

TFinGLCollectBForm::~TFinGLCollectBForm() = default;

void TFinGLCollectBForm::PrepareModule(bool& canShow)
{
    SetTitle(Traits().caption);
    SetSubTitle(QStringLiteral("查阅"));
    TBalanceTableForm::PrepareModule(canShow);
}
