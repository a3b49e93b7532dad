/*
 * Hands object type 2071 and its caption to the base form at construction, and takes the title
 * from that description before the base prepares the module.
 */
#include "modules/balancegrids/FinGLBalanceB_Frm.h"

TFinGLBalanceBForm::TFinGLBalanceBForm(QWidget* parent) : TBalanceTableForm(parent)
{
    setObjectName(QStringLiteral("FinGLBalanceBForm"));
    TableSpec spec;
    spec.objType = 2071;
    spec.caption = QStringLiteral("科目余额表");
    SetSpec(spec);
}

TFinGLBalanceBForm::~TFinGLBalanceBForm() = default;

void TFinGLBalanceBForm::PrepareModule(bool& canShow)
{
    SetTitle(Spec().caption);
    SetSubTitle(QStringLiteral("查阅"));
    TBalanceTableForm::PrepareModule(canShow);
}
