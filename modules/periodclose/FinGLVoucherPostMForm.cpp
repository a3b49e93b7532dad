#include "modules/periodclose/FinGLVoucherPostMForm.h"

TFinGLVoucherPostMForm::TFinGLVoucherPostMForm(QWidget* parent) : TQXCustomChildForm(parent)
{
    SetObjType(2051);
}

TFinGLVoucherPostMForm::~TFinGLVoucherPostMForm() = default;

void TFinGLVoucherPostMForm::PrepareModule(bool& canShow)
{
    TQXCustomChildForm::PrepareModule(canShow);
    SetTitle(QStringLiteral("凭证登帐"));
    SetSubTitle(QStringLiteral("处理"));
}

void TFinGLVoucherPostMForm::ShowModule(bool& canShow) { TQXCustomChildForm::ShowModule(canShow); }
void TFinGLVoucherPostMForm::ckAllClick() {}
void TFinGLVoucherPostMForm::ckForDateClick() {}
void TFinGLVoucherPostMForm::btnRunClick() {}
