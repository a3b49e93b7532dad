// TInitPayableCForm: the supplier member of the opening balances' form.

#include "modules/buyopening/InitPayableCForm.h"

#include "modules/buyopening/InitPayableDM.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

using platform::ClientDataSet;
using platform::Field;

namespace {

// Lives at namespace scope, so it outlasts the forms whose constructor hands it to the base.
const InitBalanceFormSide SupplierForm{
    .objectName = "InitPayableCForm",
    .title = u"以往未清应付",
    .listName = "sbListForSupplier",
    .listCaption = u"供应商应付",
    .partnerEditor = "edSuppCode",
    .partnerButton = "btSuppDoc",
    .partnerCaption = u"供应商",
    .nameCaption = u"供应商名称",
    .balanceHint = u"预付款需输入负数结欠金额 ",
    .accountCaption = u"应付帐户",
    .referenceCaption = u"供应商参考单号",
    .listMissing = u"需要选择供应商！",
    .partnerMissing = u"没有选择供应商！",
    .accountMissing = u"没有指定应付帐户！",
};

} // namespace

TInitPayableCForm::TInitPayableCForm(QWidget* parent) : TInitBalanceForm(SupplierForm, parent)
{
    // The module has to exist before editors are bound, since BuildOrganisation takes the address
    // of DM().cdsBuyer. Building from this body, after the base constructor, also lets virtual
    // calls reach this class's overrides.
    CreateDataModule<TInitPayableDM>();
    BuildFrame();
}

TInitPayableDM& TInitPayableCForm::DM() const
{
    // Unchecked cast; it holds because the constructor creates a TInitPayableDM and nothing else.
    return static_cast<TInitPayableDM&>(BalanceModule());
}

void TInitPayableCForm::BuildOrganisation()
{
    edPOCode = Lookup("edPOCode", "POCode");
    BindList(edPOCode, ListOf("POCode"), "POCode", "POName");
    Place(QStringLiteral("采购部门"), edPOCode);
    edBuyer = Lookup("edBuyer", "BuyerID");
    // Bound to the module's own dataset, because the buyers are reopened for each department.
    BindList(edBuyer, &DM().cdsBuyer, "BuyerID", "BuyerName");
    Place(QStringLiteral("采购员"), edBuyer);
    edFTCode = Lookup("edFTCode", "FTCode");
    BindList(edFTCode, ListOf("Plant"), "FTCode", "FTName");
    Place(QStringLiteral("收料场所"), edFTCode);
}

void TInitPayableCForm::BindOrganisation(ClientDataSet& e)
{
    TInitPayableDM& dm = DM();
    // dm is itself a reference, so the lambda holds the module and not this local; the module must
    // outlive the handlers.
    OnChanged(e, "POCode", [&dm](const Field& f) { dm.PurchaseDeptChanged(f.AsString()); });
    OnChanged(e, "FTCode", [&dm](const Field& f) { dm.PlantChanged(f.AsString()); });
}

std::vector<TInitBalanceForm::RequiredField> TInitPayableCForm::OrganisationFields()
{
    // The editor pointers are null until BuildOrganisation has run.
    return {
        {Blank("POCode"), edPOCode, "没有选择采购部门！"},
        {Blank("BuyerID"), edBuyer, "没有选择采购员！"},
        {Blank("FTCode"), edFTCode, "没有选择收料场所！"},
    };
}
