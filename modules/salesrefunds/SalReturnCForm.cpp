// TSalReturnCForm (modules/salesrefunds/SalReturnCForm.h).

#include "modules/salesrefunds/SalReturnCForm.h"

#include "modules/salesrefunds/SalReturnDM.h"

TSalReturnCForm::TSalReturnCForm(QWidget* parent) : TSalEntryForm(parent)
{
    CreateDataModule([](TDocEntryForm* owner) -> TDocEntryDM* { return new TSalReturnDM(owner); });
}

TSalReturnDM& TSalReturnCForm::DM() const
{
    return static_cast<TSalReturnDM&>(*DataModule());
}

bool TSalReturnCForm::CanSave()
{
    return true;
}
