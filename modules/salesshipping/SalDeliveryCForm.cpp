// TSalDeliveryCForm: the delivery's kind of the shipping documents' form.

#include "modules/salesshipping/SalDeliveryCForm.h"

#include "modules/salesshipping/SalDeliveryDM.h"

namespace {

// Built on the first call and kept until the program ends, so the reference handed to the base
// form stays valid.
const SalShipFormKind& DeliveryForm()
{
    static const SalShipFormKind kind{"SalDeliveryCForm", QStringLiteral("销售发货"), true, true, false,
                                      QStringLiteral("部分开票"), QStringLiteral("审核后直接出仓"), true};
    return kind;
}

} // namespace

TSalDeliveryCForm::TSalDeliveryCForm(QWidget* parent) : TSalShipForm(DeliveryForm(), parent)
{
    CreateDataModule<TSalDeliveryDM>();
    BuildFrame();
}

// The unchecked downcast holds because the constructor creates a TSalDeliveryDM; with any other
// module there it would be undefined behaviour.
TSalDeliveryDM& TSalDeliveryCForm::DM() const
{
    return static_cast<TSalDeliveryDM&>(TSalShipForm::DM());
}
