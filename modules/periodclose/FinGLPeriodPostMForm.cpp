#include "modules/periodclose/FinGLPeriodPostMForm.h"

TFinGLPeriodPostMForm::TFinGLPeriodPostMForm(QWidget* parent) : TQXCustomChildForm(parent)
{
    SetObjType(2055);
}

TFinGLPeriodPostMForm::~TFinGLPeriodPostMForm() = default;

void TFinGLPeriodPostMForm::PrepareModule(bool& canShow)
{
    TQXCustomChildForm::PrepareModule(canShow);
    SetTitle(QStringLiteral("期末结账"));
    SetSubTitle(QStringLiteral("处理"));
}

void TFinGLPeriodPostMForm::ShowModule(bool& canShow) { TQXCustomChildForm::ShowModule(canShow); }
void TFinGLPeriodPostMForm::ckDugClick() {}
void TFinGLPeriodPostMForm::ckReDugClick() {}
void TFinGLPeriodPostMForm::btnRunClick() {}
void TFinGLPeriodPostMForm::ClosePeriod() {}
void TFinGLPeriodPostMForm::ReopenPeriod() {}
