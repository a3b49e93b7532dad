#pragma once
// TTillInitBForm (module "FCJI", object type 2150, "现金账户初始化", title
// "现金账户", sub-title "初始化"): the cash accounts of the set, the
// cashier's account list (modules/cashbank/AccountInitBForm.h) on its cash
// side: "添加", "修改", "禁用"/"启用" and "流水账初始化" (TTillInitMForm,
// TTillWBInitMForm).

#include "modules/cashbank/AccountInitBForm.h"
#include "modules/till/TillInitMForm.h"

class TTillInitBForm : public TAccountInitBForm {
    Q_OBJECT
public:
    TTillInitBForm() : TAccountInitBForm(ListSide::Cash) {}

protected:
    TAccountInitMForm* NewDialog(bool wasteBook) override
    {
        if (wasteBook)
            return new TTillWBInitMForm(this);
        return new TTillInitMForm(this);
    }
};
