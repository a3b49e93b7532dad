// TSalPreBillingCForm: the pre-billing document's toolbar, line columns,
// required fields and state on the sales entry frame.

#include "modules/salesdraftbills/SalPreBillingCForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "modules/salesdraftbills/SalPreBillingDM.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QTabWidget>

using platform::ClientDataSet;

// Adapts the shared sales entry frame to pre-billing documents, with its own toolbar, line
// columns, required fields and edit states. The constructor creates the data module before it
// builds the frame. Toolbar actions check the header first, then hand the import or search to the
// data module through Run. UpdateState lays the document's own enabling rules over those of the
// frame.
TSalPreBillingCForm::TSalPreBillingCForm(QWidget* parent) : TSalEntryForm(parent)
{
    setObjectName(QStringLiteral("SalPreBillingCForm"));
    SetTitle(QStringLiteral("预留账单"));
    resize(1000, 640);
    CreateDataModule<TSalPreBillingDM>();
    BuildFrame();
}

TSalPreBillingCForm::~TSalPreBillingCForm() = default;

TSalPreBillingDM& TSalPreBillingCForm::DM() const
{
    // The unchecked cast holds because the constructor creates a TSalPreBillingDM. The pointer is
    // dereferenced without a test, so callers check HasModule() first.
    return static_cast<TSalPreBillingDM&>(*DataModule());
}

void TSalPreBillingCForm::AddToolButtons()
{
    btnImport = AddToolButton("btnImport", QStringLiteral("选择待开票"), 84);
    connect(btnImport, &TQXSpeedButton::OnClick, this, [this] { ImportOrders(); });
    AddToolButton("sbListForCustomer", QStringLiteral("客户账单"));
    sbListForDoc = AddToolButton("sbListForDoc", QStringLiteral("事业部账单"), 84);
    connect(sbListForDoc, &TQXSpeedButton::OnClick, this, [this] { ListForOrganisation(); });
    AddToolButton("sbListForSO", QStringLiteral("销售部门账单"), 96);
}

void TSalPreBillingCForm::ImportOrders()
{
    // The module test comes first and short-circuits, so without a module the customer check is
    // not run at all.
    if (!HasModule() || !CustomerChosen(QStringLiteral("请选择客户！")))
        return;
    Run([this] { DM().CopyFromOrders(); });
}

void TSalPreBillingCForm::ListForOrganisation()
{
    if (!HasModule())
        return;
    const QString og = HeaderText("OGCode");
    if (og.isEmpty()) {
        edOGCode->setFocus();
        QXUtils::ShowInformation(QStringLiteral("需要选择销售事业部！"));
        return;
    }
    // The lambda captures og by value and so keeps the code tested above. Quoted makes it a text
    // literal within the condition.
    Run([this, og] { DM().FindWithCondition(QStringLiteral("OGCode = ") + EntryData::Quoted(og)); });
}

std::vector<TSalEntryForm::LineColumn> TSalPreBillingCForm::LineColumns() const
{
    std::vector<LineColumn> columns = CommonLineColumns({
        {"DeliveryQty", u"发货数量", 70, false, true},
        {"ReturnQty", u"贷项数量", 70, false, true},
    });
    // The goods are billed from the order's plant and warehouse; the base
    // document's type (the frame's column, shown by the object-type list)
    // is the order's.
    CaptionPlaces(columns, u"出货场所", u"出货仓库");
    // The QLatin1String wrappers compare the characters; a bare == on char pointers would compare
    // addresses.
    for (LineColumn& c : columns)
        if (QLatin1String(c.field) == QLatin1String("BaseType"))
            c.caption = u"基础凭证";
    return columns;
}

std::vector<TSalEntryForm::RequiredField> TSalPreBillingCForm::RequiredFields()
{
    // The common rows with the value and tax dates after the salesperson,
    // without the payment term (edited on the footer, it may stay empty),
    // the payment method last.
    std::vector<RequiredField> fields;
    for (const RequiredField& f : RequiredFieldsWithDates(u"需要输入计税日期。"))
        if (QLatin1String(f.field) != QLatin1String("PayTermText"))
            fields.push_back(f);
    fields.push_back({"PayMethod", edPayMethod, tsFinance, u"需要选择付款方式。"});
    return fields;
}

void TSalPreBillingCForm::SideRows(SidePlace place, QWidget* panel, QHBoxLayout* strip)
{
    // The frame's version runs first, so the flag set below overrides whatever it decided for the
    // middle header place.
    TSalEntryForm::SideRows(place, panel, strip);
    // The sales organisation is always shown (OGTag is not consulted).
    if (place == SidePlace::HeaderMid)
        m_ogShown = true;
}

void TSalPreBillingCForm::BuildMemberControls()
{
    // No summary page.
    pcPage->setTabVisible(pcPage->indexOf(tsSum), false);
}

void TSalPreBillingCForm::BindMemberLines(ClientDataSet& lines)
{
    // Clearing OnSetText on VendeeNum and DefProp0 to DefProp9 lets typed text go through the
    // field's default conversion instead of a handler. Fields absent from the dataset are skipped.
    QStringList typed{QStringLiteral("VendeeNum")};
    for (int i = 0; i < 10; ++i)
        typed << QStringLiteral("DefProp%1").arg(i);
    for (const QString& name : typed)
        if (platform::Field* f = lines.FindField(name))
            f->OnSetText = {};
    // Without OnGetText the line status shows its stored value, not a text made by a handler.
    if (platform::Field* status = lines.FindField(QStringLiteral("ItStatus")))
        status->OnGetText = {};
}

void TSalPreBillingCForm::PrepareModule(bool& canShow)
{
    // The object type is set before the frame's preparation, so that step already finds it in
    // place.
    SetObjType(TSalPreBillingDM::ObjType);
    TSalEntryForm::PrepareModule(canShow);
}

void TSalPreBillingCForm::UpdateState()
{
    TSalEntryForm::UpdateState();
    if (!HasModule())
        return;
    const bool full = FullEditMode();
    // Full edit mode alone is not enough: at access level 3, for example, the import button stays
    // disabled.
    if (btnImport)
        btnImport->setEnabled(full && (AccessLevel() == 1 || AccessLevel() == 2));
    const ClientDataSet& e = DM().cdsEntry;
    // With no current row, or no RoundBit field, this is null and the rounding box below becomes
    // read-only. It is editable only in full edit mode with RoundBit true.
    const platform::Field* roundBit = EntryData::HasRow(e) ? e.FindField(QStringLiteral("RoundBit")) : nullptr;
    if (edRounding)
        edRounding->SetReadOnly(!(full && roundBit && roundBit->AsBoolean()));
}
