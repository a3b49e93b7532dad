#pragma once
// TTreasuryInitBForm (module "FBJI", object type 2140, "银行账户初始化"):
// the bank accounts, the cashier's account list
// (modules/cashbank/AccountInitBForm.h) on its bank side.

#include "modules/cashbank/AccountInitBForm.h"
#include "modules/treasury/TreasuryInitMForm.h"

class TTreasuryInitBForm : public TAccountInitBForm {
    Q_OBJECT
public:
    TTreasuryInitBForm() : TAccountInitBForm(ListSide::Bank) {}

protected:
    TAccountInitMForm* NewDialog(bool) override { return new TTreasuryInitMForm(this); }
};
