// TSalBlanketCForm: the consignment delivery's kind of the shipping
// documents' form.

#include "modules/salesconsign/SalBlanketCForm.h"

#include "modules/salesconsign/SalBlanketDM.h"

namespace {

// Supplies a fixed settings record and the consignment data module to the shared shipping form,
// which builds the controls from there.
const SalShipFormKind& BlanketForm()
{
    static const SalShipFormKind kind{"SalBlanketCForm", QStringLiteral("代销发货"), false, false, true,
                                      QStringLiteral("已部分开票"), QStringLiteral("直接出仓"), false, true, false};
    return kind;
}

} // namespace

TSalBlanketCForm::TSalBlanketCForm(QWidget* parent) : TSalShipForm(BlanketForm(), parent)
{
    CreateDataModule<TSalBlanketDM>();
    BuildFrame();
}

TSalBlanketDM& TSalBlanketCForm::DM() const
{
    // The cast is unchecked and holds because the constructor creates a TSalBlanketDM.
    return static_cast<TSalBlanketDM&>(TSalShipForm::DM());
}
