#include "modules/periodclose/FinGLVoucherCheckMForm.h"
#include "platform/data/ClientDataSet.h"

TFinGLVoucherCheckMForm::TFinGLVoucherCheckMForm(QWidget* parent) : TQXCustomChildForm(parent)
{
    SetObjType(2050);
}

TFinGLVoucherCheckMForm::~TFinGLVoucherCheckMForm() = default;

void TFinGLVoucherCheckMForm::PrepareModule(bool& canShow)
{
    TQXCustomChildForm::PrepareModule(canShow);
    SetTitle(QStringLiteral("凭证检查"));
    SetSubTitle(QStringLiteral("处理"));
}

void TFinGLVoucherCheckMForm::ShowModule(bool& canShow) { TQXCustomChildForm::ShowModule(canShow); }
void TFinGLVoucherCheckMForm::edPZZPropertiesEditValueChanged() {}
void TFinGLVoucherCheckMForm::btnRunClick() {}
QString TFinGLVoucherCheckMForm::CheckWhere(const Conditions&) { return {}; }
QString TFinGLVoucherCheckMForm::CheckBatch(const QString&) { return {}; }
