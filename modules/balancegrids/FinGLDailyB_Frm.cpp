/*
 * Describes the table to the base by object type 2073 and its caption, and takes the title from
 * that description before the base prepares the module.
 */
#include "modules/balancegrids/FinGLDailyB_Frm.h"

TFinGLDailyBForm::TFinGLDailyBForm(QWidget* parent) : TBalanceTableForm(parent)
{
    setObjectName(QStringLiteral("FinGLDailyBForm"));
    TableSpec spec;
    spec.objType = 2073;
    spec.caption = QStringLiteral("科目日报表");
    SetSpec(spec);
}

TFinGLDailyBForm::~TFinGLDailyBForm() = default;

void TFinGLDailyBForm::PrepareModule(bool& canShow)
{
    SetTitle(Spec().caption);
    SetSubTitle(QStringLiteral("查阅"));
    TBalanceTableForm::PrepareModule(canShow);
}
