/*
 * Lists, edits and saves sales organisations, with a small code table for their types. The list
 * creates the record dialog and names the focused row by its OGCode, which is also the dialog's
 * key field. In the dialog, one dataset carries the organisation together with its address, and
 * cdsType feeds the type drop-down. A new row holds -1 as its address id until the save is under
 * way: SaveRecord starts an attempt, BeforeSend fills in the real id, and a failure puts -1 back
 * so that the next attempt takes another.
 */
#include "modules/salesmasters/DefSOrganizationForm.h"

#include "controls/widgets/QXBmpBtn.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>

using platform::ClientDataSet;
using platform::Variant;

namespace {

constexpr int OrganisationType = 1801;

const TCodeTableSpec OGTypes{
    "DefOGTypeForm", " 定义销售事业部类型", "QX_BMListProperty", "PropID", "SortNo, PropValue", "PropType = 'OGType'",
    "SortNo",
    {{"PropID", "PropID", true}, {"PropValue", "编码"}, {"Remark", "类型名称"}, {"SortNo", "序号"}, {"FreeTxt", "备注"}},
    "PropValue", 2, false, true, {{"PropType", Variant(QStringLiteral("OGType"))}, {"FixTag", Variant(false)}},
    "PropValue", false, true, true, true, 520, 300, true};

// The name matches anywhere, the code only from its start: "10" finds code 1002 but not 2010,
// unless the name contains "10".
QString FindOrganisation(const QString& t)
{
    return QStringLiteral("OGName Like '%") + t + QStringLiteral("%' OR OGCode Like '") + t + QStringLiteral("%'");
}

const TOrgListSpec OrganisationList{
    "DefSOrganizationForm", "销售事业部清单", "销售事业部", "查找事业部(&B) - ", OrganisationType, "QX_DefSalOG", "OGCode",
    "OGCode", &FindOrganisation,
    {{"OGCode", "代码", 80, true}, {"OGName", "组织名称", 160, true}, {"AddPhone", "联系电话", 110, true},
     {"Fax", "传真", 100, true}, {"EMail", "电子邮箱", 140, true}, {"OGRemark", "备注", 160, true}},
    {{"sbSP", "销售员维护", "定义销售业务员", "SDSP", 1820}, {"sbSO", "销售部门维护", "定义销售部门", "SDSO", 1804}},
    "", "SalOG"};

} // namespace

TDefOGTypeForm::TDefOGTypeForm(QWidget* parent) : TCodeTableForm(OGTypes, parent) {}

TDefSOrganizationMForm::TDefSOrganizationMForm(QWidget* parent)
    : TOrgRecordForm("DefSOrganizationMForm", "销售事业部", OrganisationType, "保存后连续添加销售事业部", parent)
{
    cdsData->SetProviderName(QStringLiteral("QX_DefSalOG"));
    cdsType = CreateClientDataSet(QStringLiteral("cdsType"));
    cdsType->SetProviderName(QStringLiteral("QX_BMListProperty"));
    // The same OGType rows that the type editor maintains, so an accepted edit shows in the
    // drop-down once this set is reopened.
    cdsType->SetCommandText(QStringLiteral("WHERE (PropType = 'OGType') ORDER BY PropType, SortNo"));
    cdsType->SetRemoteServer(QXDllExport::ShellConnection);
    edOGCode = Add<platform::ui::MaskEdit>(0, 0, "事业部代码", "edOGCode", "OGCode", 0);
    edOGCode->SetMaxLength(20);
    sbCode = SmallButton("sbCode", "+", "产生新销售事业部代码");
    PlaceBeside(edOGCode, sbCode);
    edOGName = Add<platform::ui::MaskEdit>(1, 0, "事业部名称", "edOGName", "OGName", 1, 2);
    edOGName->SetMaxLength(50);
    edOGType = Add<platform::ui::LookupComboBox>(2, 0, "事业部类型", "edOGType", "OGType", 1);
    edOGType->SetListDataSet(cdsType);
    edOGType->SetKeyFieldNames(QStringLiteral("PropValue"));
    edOGType->SetListFieldNames(QStringLiteral("Remark"));
    edOGType->SetShowListHeader(false);
    cbWHType = SmallButton("cbWHType", "...", "定义事业部类型");
    m_grid->addWidget(cbWHType, 2, 4);
    edAddPhone = Add<platform::ui::MaskEdit>(3, 0, "办公电话", "edAddPhone", "AddPhone", 1);
    auto* phones = new QWidget(edAddPhone->parentWidget());
    auto* row = new QHBoxLayout(phones);
    row->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        btnAdd[i] = new TQXBitBtn(phones);
        btnAdd[i]->setObjectName(QStringLiteral("btnAdd%1").arg(i + 1));
        btnAdd[i]->SetCaption(QString::number(i + 1));
        btnAdd[i]->setAutoDefault(false);
        btnAdd[i]->setFixedWidth(24);
        row->addWidget(btnAdd[i]);
        // i is captured by value, so each button keeps its own number; the + 1 is there because
        // SelectPhone counts from 1.
        connect(btnAdd[i], &QPushButton::clicked, this, [this, i] { SelectPhone(i + 1); });
    }
    row->addStretch(1);
    m_grid->addWidget(phones, 3, 2, 1, 2);
    Add<platform::ui::MaskEdit>(4, 0, "传真", "edFax", "Fax", 1);
    Add<platform::ui::MaskEdit>(5, 0, "备注", "edRemark", "OGRemark", 1, 2);
    m_grid->setRowStretch(6, 1);
    connect(sbCode, &QPushButton::clicked, this, [this] { ListFormBars::Run(this, [this] { NewCode(); }); });
    connect(cbWHType, &QPushButton::clicked, this, [this] { ListFormBars::Run(this, [this] { EditTypes(); }); });
    connect(edOGCode, &platform::ui::CustomEdit::EditValueChanged, this, [this] { ShowCodeButton(); });
    // Defaults of a new row. -1 in both address fields stands for an address id not yet taken;
    // BeforeSend replaces it. The phone editor goes back to the first number.
    cdsData->AfterInsert = [this](ClientDataSet& ds) {
        ds.FieldByName(QStringLiteral("OGAddressID")).SetAsInteger(-1);
        ds.FieldByName(QStringLiteral("AddressID")).SetAsInteger(-1);
        ds.FieldByName(QStringLiteral("Status")).SetAsBoolean(true);
        ds.FieldByName(QStringLiteral("CtryCode")).SetAsString(QStringLiteral("CN"));
        // The default type is that of the row cdsType stands on. With the set closed or empty the
        // type gets no default here, and Validate still lists it among the required editors.
        if (cdsType->Active() && !cdsType->IsEmpty())
            ds.FieldByName(QStringLiteral("OGType")).SetValue(cdsType->FieldByName(QStringLiteral("PropValue")).Value());
        SelectPhone(1);
    };
    // The id is taken from this hook and not when the row is inserted, so a new record that is
    // cancelled uses none.
    cdsData->BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { BeforeSend(); };
    resize(520, 300);
}

// The type list is opened here, ahead of any new record, because the insert defaults read their
// type from it.
void TDefSOrganizationMForm::InitDialog()
{
    KeyFields = QStringLiteral("OGCode");
    SetDataSets({cdsData});
    SetFormKind(1);
    cdsType->Open();
}

// One editor serves three fields by being bound anew. which must be 1 to 3, as it indexes the
// arrays unchecked: 2 binds AddPhone2 and makes btnAdd[1] bold, the other two buttons plain.
void TDefSOrganizationMForm::SelectPhone(int which)
{
    static const char* const fields[] = {"AddPhone", "AddPhone2", "AddPhone3"};
    edAddPhone->SetDataBinding(cdsData, QLatin1String(fields[which - 1]));
    for (int i = 0; i < 3; ++i) {
        QFont f = btnAdd[i]->font();
        f.setBold(i == which - 1);
        btnAdd[i]->setFont(f);
    }
}

// The "+" button shows only for a new record whose code is still empty and whose code editor can
// be written. The result depends on the row and the edit mode, so it is worked out again after a
// load, a new record, a show and every change of the code.
void TDefSOrganizationMForm::ShowCodeButton()
{
    sbCode->setVisible(cdsData->Active() && EditMode() == emInsert &&
                       Text(*cdsData, QStringLiteral("OGCode")).isEmpty() && !edOGCode->EffectiveReadOnly());
}

void TDefSOrganizationMForm::NewRecord()
{
    TOrgRecordForm::NewRecord();
    ShowCodeButton();
}

// The read-only marks are lifted after the base load, when the record's fields are there. The
// phone editor returns to the first number, or it would still show the one chosen for the previous
// record.
void TDefSOrganizationMForm::LoadRecord(const Variant& key)
{
    TOrgRecordForm::LoadRecord(key);
    for (int i = 0; i < cdsData->FieldCount(); ++i)
        cdsData->Fields(i).SetReadOnly(false);
    SelectPhone(1);
    ShowCodeButton();
}

// The number is fetched before the row is put into edit, so an exception from the call leaves the
// row untouched.
void TDefSOrganizationMForm::NewCode()
{
    if (edOGCode->EffectiveReadOnly())
        return;
    // A preview: the save that uses the code counts it on the server.
    const QString code = QXDllExport::GetNextDocNum(OrganisationType, 1, false, QXDllExport::GetSysDate());
    EditRow();
    cdsData->FieldByName(QStringLiteral("OGCode")).SetAsString(code);
    sbCode->setVisible(false);
}

// The editor is created at the first use and kept as a child of this dialog. The drop-down is
// reread only after OK; closing the set first makes Open fetch the rows again.
void TDefSOrganizationMForm::EditTypes()
{
    if (edOGType->EffectiveReadOnly())
        return;
    if (!m_types)
        m_types = TQXCustomForm::Create<TDefOGTypeForm>(this);
    const int result = RunTypes ? RunTypes(*m_types) : m_types->exec();
    if (result != QDialog::Accepted)
        return;
    cdsType->Close();
    cdsType->Open();
}

// Looks for another organisation with the same code, for new rows only: a stored row would find
// itself. The code is trimmed as BeforeSend will store it, so " A1 " is checked as "A1", and
// quotes are doubled so that one inside the code stays part of the literal.
bool TDefSOrganizationMForm::CanSave()
{
    if (cdsData->GetUpdateStatus() != platform::usInserted)
        return true;
    ClientDataSet check;
    check.SetProviderName(QStringLiteral("QX_DefSalOG"));
    check.SetRemoteServer(QXDllExport::ShellConnection);
    check.SetCommandText(QStringLiteral("WHERE OGCode = '") +
                         platform::sql::DoubledQuotes(Text(*cdsData, QStringLiteral("OGCode")).trimmed()) + u'\'');
    check.Open();
    if (!check.IsEmpty())
        return Refuse(edOGCode, QStringLiteral("保存失败，销售事业部代码重复！"), true);
    return true;
}

bool TDefSOrganizationMForm::Validate()
{
    return Complete({edOGCode, edOGName, edOGType});
}

// Completes a new row just before it is sent. m_sent allows this once per save attempt, so a
// second call of the hook takes no second id; SaveRecord clears it. Both address fields must get
// the same id.
void TDefSOrganizationMForm::BeforeSend()
{
    if (m_sent || cdsData->GetUpdateStatus() != platform::usInserted)
        return;
    m_sent = true;
    EditRow();
    // The address row is the organisation's from its first save on.
    const int address = QXDllExport::GetNewEntityID(QStringLiteral("1095"), true);
    cdsData->FieldByName(QStringLiteral("AddressID")).SetAsInteger(address);
    cdsData->FieldByName(QStringLiteral("OGAddressID")).SetAsInteger(address);
    cdsData->FieldByName(QStringLiteral("OGCode")).SetAsString(Text(*cdsData, QStringLiteral("OGCode")).trimmed());
    // Posted here so that the id and the trimmed code are in the row when the updates go out.
    cdsData->Post();
}

// fresh is worked out before the base save, since a row that has been saved no longer counts as
// inserted. It covers a row still being typed (dsInsert) as well as one posted but not yet sent
// (usInserted).
bool TDefSOrganizationMForm::SaveRecord()
{
    const bool fresh = cdsData->Active() && (cdsData->State() == platform::dsInsert ||
                                             cdsData->GetUpdateStatus() == platform::usInserted);
    // Cleared for every attempt; left set by a failed one, it would make BeforeSend skip the retry
    // and send -1 as the address id.
    m_sent = false;
    try {
        return TOrgRecordForm::SaveRecord();
    } catch (...) {
        // The address id went back with the transaction.
        if (fresh && cdsData->Active() && !cdsData->IsEmpty()) {
            EditRow();
            cdsData->FieldByName(QStringLiteral("AddressID")).SetAsInteger(-1);
            cdsData->FieldByName(QStringLiteral("OGAddressID")).SetAsInteger(-1);
            cdsData->Post();
        }
        // The exception goes on to the caller; only the row has been put back here.
        throw;
    }
}

// The next record starts at its code, with the "+" button judged for the new row.
void TDefSOrganizationMForm::AfterContinue()
{
    edOGCode->setFocus();
    ShowCodeButton();
}

// Spontaneous show events come from the window system, as when a minimised window is restored;
// they must not move the focus away from where the user was. Otherwise the cursor starts in the
// name if a code is present or its editor is hidden, else in the code.
void TDefSOrganizationMForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        if (!Text(*cdsData, QStringLiteral("OGCode")).isEmpty() || edOGCode->isHidden())
            edOGName->setFocus();
        else
            edOGCode->setFocus();
        ShowCodeButton();
        QXDllExport::EndWait(true);
    }
    TOrgRecordForm::showEvent(event);
}

TDefSOrganizationForm::TDefSOrganizationForm() : TOrgListForm(OrganisationList) {}

TOrgRecordForm* TDefSOrganizationForm::MakeDialog()
{
    return TQXCustomForm::Create<TDefSOrganizationMForm>(this);
}

// The code as text, matching the dialog's KeyFields.
Variant TDefSOrganizationForm::RowKey() const
{
    return Variant(cdsData->FieldByName(QStringLiteral("OGCode")).AsString());
}

// There is no numeric id here, so the entry is 0 and the text key identifies the row: code A1
// gives "OGCode:A1".
void TDefSOrganizationForm::AttachmentKey(int& entry, QString& key) const
{
    entry = 0;
    key = QStringLiteral("OGCode:") + cdsData->FieldByName(QStringLiteral("OGCode")).AsString();
}
