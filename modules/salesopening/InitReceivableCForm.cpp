// TInitReceivableCForm: the customer member of the opening balances' form.

#include "modules/salesopening/InitReceivableCForm.h"

#include "documents/entry/EntryData.h"
#include "modules/salesopening/InitReceivableDM.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QLabel>

using platform::ClientDataSet;
using platform::Field;
using EntryData::HasRow;

namespace {

// Designated initialisers have to keep the order in which InitBalanceFormSide declares its
// members.
const InitBalanceFormSide CustomerForm{
    .objectName = "InitReceivableCForm",
    .title = u"以往未清应收",
    .listName = "sbListForCustomer",
    .listCaption = u"客户应收",
    .partnerEditor = "edCustCode",
    .partnerButton = "btCustDoc",
    .partnerCaption = u"客户",
    .nameCaption = u"客户名称",
    .balanceHint = u"预收款需输入负数结欠金额 ",
    .accountCaption = u"应收帐户",
    .referenceCaption = u"客户参考单号",
    .listMissing = u"需要选择客户！",
    .partnerMissing = u"没有选择客户！",
    .accountMissing = u"没有指定应收帐户！",
};

bool OGShown()
{
    // A missing list, an empty list or one without the OGTag field all count as "not shown"; the
    // field is looked up with FindField first, so its absence is no error here.
    ClientDataSet* init = EntryData::ShellList(QStringLiteral("CDS_InitSalValue"));
    return init && HasRow(*init) && init->FindField(QStringLiteral("OGTag")) &&
           init->FieldByName(QStringLiteral("OGTag")).AsBoolean();
}

} // namespace

TInitReceivableCForm::TInitReceivableCForm(QWidget* parent) : TInitBalanceForm(CustomerForm, parent)
{
    // BuildOrganisation() binds editors to the module's cdsSO and cdsSp, so the module is created
    // before the frame.
    CreateDataModule<TInitReceivableDM>();
    BuildFrame();
}

TInitReceivableDM& TInitReceivableCForm::DM() const
{
    return static_cast<TInitReceivableDM&>(BalanceModule());
}

void TInitReceivableCForm::BuildOrganisation()
{
    TInitReceivableDM& dm = DM();
    edOGCode = Lookup("edOGCode", "OGCode");
    BindList(edOGCode, ListOf("SalOG"), "OGCode", "OGName");
    lbOGCaption = Place(QStringLiteral("销售事业部"), edOGCode);
    edSOCode = Lookup("edSOCode", "SOCode");
    // The office and salesperson lists are the module's own data sets. SalesOfficeChanged()
    // reopens cdsSp for the chosen office, so the salesperson editor offers that office's people
    // only. The header field is SpID, the list's key SPID.
    BindList(edSOCode, &dm.cdsSO, "SOCode", "SOName");
    Place(QStringLiteral("销售部门"), edSOCode);
    edSp = Lookup("edSp", "SpID");
    BindList(edSp, &dm.cdsSp, "SPID", "SPName");
    Place(QStringLiteral("销售员"), edSp);
    const bool og = OGShown();
    lbOGCaption->setVisible(og);
    edOGCode->setVisible(og);
}

void TInitReceivableCForm::BindOrganisation(ClientDataSet& e)
{
    TInitReceivableDM& dm = DM();
    // A change of office also reloads the salespersons and picks one, while a change of
    // organisation touches OGCode alone. The handlers hold a reference to the module, which
    // therefore has to outlive them.
    OnChanged(e, "SOCode", [&dm](const Field& f) { dm.SalesOfficeChanged(f.AsString()); });
    OnChanged(e, "OGCode", [&dm](const Field& f) { dm.SalesOrgChanged(f.AsString()); });
}

std::vector<TInitBalanceForm::RequiredField> TInitReceivableCForm::OrganisationFields()
{
    // Each entry begins with the condition under which its field counts as missing. The
    // organisation is demanded only while its editor is visible, so a user is not stopped by a
    // field that OGShown() has hidden; isVisible() is also false while a parent widget is hidden.
    return {
        {edOGCode->isVisible() && Blank("OGCode"), edOGCode, "没有选择销售事业部！"},
        {Blank("SOCode"), edSOCode, "没有选择销售部门！"},
        {Blank("SpID"), edSp, "没有选择销售员！"},
    };
}
