#include "modules/balancegrids/FinGLCollectB_Frm.h"

TFinGLCollectBForm::TFinGLCollectBForm(QWidget* parent) : TBalanceTableForm(parent)
{
    setObjectName(QStringLiteral("FinGLCollectBForm"));
    TableSpec spec;
    spec.objType = 2075;
    spec.caption = QStringLiteral("科目汇总表");
    SetSpec(spec);
}

TFinGLCollectBForm::~TFinGLCollectBForm() = default;

void TFinGLCollectBForm::PrepareModule(bool& canShow)
{
    SetTitle(Spec().caption);
    SetSubTitle(QStringLiteral("查阅"));
    TBalanceTableForm::PrepareModule(canShow);
}
