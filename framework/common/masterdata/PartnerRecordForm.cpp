/*
 * Runs the customer and supplier record dialog: one form, steered by a side record that names
 * fields, providers, required fields and save rules. Typed input passes through dataset and field
 * handlers that look up districts and accounts, refuse bad values and copy the main contact and
 * default address into the partner row. The flags Loading, Saving and m_adjusting switch those
 * handlers off while code moves the data itself, so they must be reset on failure paths too. Save
 * checks the input, replaces temporary ids, sends partner, contacts, addresses and attachments in
 * one server transaction, and on failure restores snapshots. After a successful save the list row
 * is updated, and the dialog closes or loads a new partner.
 */
#include "framework/common/masterdata/PartnerRecordForm.h"

#include "framework/common/masterdata/AccessoriesPage.h"
#include "framework/common/masterdata/DefDistrictForm.h"
#include "framework/common/pickers/SelAccountingForm.h"

#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/ErrorText.h"
#include "platform/core/Errors.h"
#include "platform/data/Abort.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

// Tab positions in pcData. The required-field lists use them to bring the right page forward; -1
// there means that no page switch is needed.
constexpr int OverviewPage = 0;
constexpr int TradePage = 1;
constexpr int ContactsPage = 2;
constexpr int AddressesPage = 3;

// The title of an address slot that is not filled in yet. It is compared as stored data too, so
// changing the text changes which addresses count as untitled.
const QString Placeholder = QStringLiteral("定义新的");

QString Text(const ClientDataSet& ds, const char* field)
{
    return ds.FieldByName(QLatin1String(field)).AsString();
}

// The state counts only on an open dataset; insert and edit both mean that a row is waiting to be
// posted.
bool Editing(const ClientDataSet& ds)
{
    return ds.Active() && (ds.State() == platform::dsEdit || ds.State() == platform::dsInsert);
}

void PostIfEditing(ClientDataSet& ds)
{
    if (Editing(ds))
        ds.Post();
}

// Blank titles and the placeholder count alike: such an address cannot be the default and does not
// satisfy Save's demand for an address.
bool Untitled(const QString& title)
{
    return title.trimmed().isEmpty() || title == Placeholder;
}

} // namespace

// The required fields are tested in the order listed, so it also decides which missing field gets
// the focus first. Both closing flags are off: Save takes the ids and sends the files before it
// opens the transaction, and writes no AccesCount.
const TPartnerRecordSide& TPartnerRecordForm::CustomerRecord()
{
    static const TPartnerRecordSide side{CustomerSide(),
                                         "QX_BMListCustomer",
                                         "客户",
                                         "RevenueAcct",
                                         {{"CustCode", -1},
                                          {"CustSName", -1},
                                          {"CustName", -1},
                                          {"DocCur", -1},
                                          {"EnterpriseKind", OverviewPage},
                                          {"DealInCase", OverviewPage},
                                          {"Industry", OverviewPage},
                                          {"CustGroupID", OverviewPage},
                                          {"DCCode", OverviewPage},
                                          {"SACode", OverviewPage},
                                          {"SOCode", OverviewPage},
                                          {"SpID", OverviewPage},
                                          {"PLCode", TradePage},
                                          {"DiscCode", TradePage},
                                          {"PayTerm", TradePage},
                                          {"PayMethod", TradePage},
                                          {"TrnspCode", TradePage},
                                          {"BizTerm", TradePage}},
                                         "输入客户代码已经存在！",
                                         false,
                                         false};
    return side;
}

// Here both closing flags are on: Save opens the transaction before it takes any id and stores the
// attachment count in AccesCount. PayMethod and PayTerm sit on the overview page, where the
// customer side has them on the trade page.
const TPartnerRecordSide& TPartnerRecordForm::SupplierRecord()
{
    static const TPartnerRecordSide side{SupplierSide(),
                                         "QX_BMListSupplier",
                                         "供应商",
                                         "PayAcct",
                                         {{"SuppCode", -1},
                                          {"SuppSName", -1},
                                          {"SuppName", -1},
                                          {"DocCur", -1},
                                          {"EnterpriseKind", OverviewPage},
                                          {"DealInCase", OverviewPage},
                                          {"Industry", OverviewPage},
                                          {"SuppGroupID", OverviewPage},
                                          {"POCode", OverviewPage},
                                          {"BuyerID", OverviewPage},
                                          {"PayMethod", OverviewPage},
                                          {"PayTerm", OverviewPage},
                                          {"TrnspCode", TradePage},
                                          {"BizTerm", TradePage},
                                          {"DealAcctCode", TradePage}},
                                         "输入代码已经存在！",
                                         true,
                                         true};
    return side;
}

// Replaces the old first+last name inside the display name and keeps what surrounds it. With old
// "Li"+"Ming", shown "Mr LiMing (HQ)" and new last name "Ping", the match is at 3, so "Mr " +
// "LiPing" + " (HQ)" results. With no old name, or a display name that no longer contains it, the
// result is just the part that changed.
QString TPartnerRecordForm::ShowNameAfter(const QString& oldFirst, const QString& oldLast, const QString& showName,
                                          const QString& first, const QString& last, bool family)
{
    const QString old = oldFirst + oldLast;
    const int at = old.isEmpty() ? -1 : showName.indexOf(old);
    if (at < 0)
        return family ? first : last;
    return showName.left(at) + first + last + showName.mid(at + old.size());
}

// Turns the inherited information form into an editor: shows its hidden buttons, makes the contact
// grid writable and connects the actions. The handlers are hooked here, before a partner is
// loaded, because several of them attach to fields in AfterOpen.
TPartnerRecordForm::TPartnerRecordForm(const TPartnerRecordSide& side, QWidget* parent)
    : TPartnerInfoForm(side.info, parent), m_record(side)
{
    using namespace platform::ui;
    // Always read only: the account names and the balances.
    for (const char* name : {"edCustBalance", "edSuppBalance", "edDlvBalance", "edAdvance", "edLoanBalance",
                             "edReturnBalance", "edInvoDlvBalance"})
        if (QWidget* w = findChild<QWidget*>(QLatin1String(name)))
            QXFrame::SetTag(w, -1);
    for (TQXSpeedButton* b : {sbGetCode, sbDistrict, sbDealAcct, sbOtherAcct})
        b->show();
    btnDefaultValue->show();
    btnOk->show();
    ckSaveToNew->show();
    btnClose->SetCaption(QStringLiteral("关闭"));

    // The contacts: written in the grid, "+" and "-" above it.
    tvLinkMan->SetEditing(true);
    tvLinkMan->SetRowSelect(false);
    for (int i = 0; i < tvLinkMan->ColumnCount(); ++i)
        tvLinkMan->Columns(i)->SetReadOnly(false);
    tvLinkMan->ColumnByFieldName(QStringLiteral("JobTitle"))->SetEditorKind(EditorKind::LookupCombo);
    {
        // Key and list field are both PropValue, so the chosen text itself is stored in JobTitle,
        // not an id.
        EditorProperties props;
        props.listDataSet = cdsJobTitle;
        props.keyFieldNames = QStringLiteral("PropValue");
        props.listFieldNames = QStringLiteral("PropValue");
        props.showListHeader = false;
        props.dropDownRows = 12;
        tvLinkMan->ColumnByFieldName(QStringLiteral("JobTitle"))->SetProperties(props);
    }
    if (QWidget* page = findChild<QWidget*>(QStringLiteral("tsLinkMan"))) {
        auto* row = new QHBoxLayout;
        for (const auto& [name, caption] : {std::pair{"btnLinkManAdd", "+"}, std::pair{"btnLinkManDelete", "-"}}) {
            auto* b = new TQXSpeedButton(page);
            b->setObjectName(QLatin1String(name));
            b->SetCaption(QLatin1String(caption));
            b->setFixedSize(24, 22);
            row->addWidget(b);
            // Worked out per button and captured by value, because one lambda body serves both
            // buttons and the loop variables are gone when it runs.
            const bool add = *caption == '+';
            connect(b, &TQXSpeedButton::OnClick, this, [this, add] {
                try {
                    // Tested at click time, since the same dialog object is shown again in other
                    // edit modes.
                    if (ReadOnly())
                        return;
                    if (add)
                        AppendContact();
                    else if (cdsLinkMan->Active() && !cdsLinkMan->IsEmpty())
                        cdsLinkMan->Delete();
                } catch (...) {
                    platform::ui::ReportCurrentException(this);
                }
            });
        }
        row->addStretch(1);
        // Index 0 puts the buttons above the grid. The cast relies on the page having a vertical
        // box layout.
        static_cast<QVBoxLayout*>(page->layout())->insertLayout(0, row);
    }

    // The steps throw to refuse input. Qt does not support exceptions leaving a slot, so they are
    // caught and reported here; connect new actions through this wrapper as well.
    const auto guarded = [this](std::function<void()> step) {
        return [this, step] {
            try {
                step();
            } catch (...) {
                platform::ui::ReportCurrentException(this);
            }
        };
    };
    connect(btnOk, &QPushButton::clicked, this, guarded([this] { Save(); }));
    connect(sbGetCode, &TQXSpeedButton::OnClick, this, guarded([this] { ProposeCode(); }));
    connect(sbDistrict, &TQXSpeedButton::OnClick, this, guarded([this] { PickDistrict(); }));
    connect(sbDealAcct, &TQXSpeedButton::OnClick, this, guarded([this] { PickAccount(true); }));
    connect(sbOtherAcct, &TQXSpeedButton::OnClick, this, guarded([this] { PickAccount(false); }));
    connect(btnDefaultValue, &QPushButton::clicked, this, guarded([this] { SetDefaultAddress(); }));
    // clicked comes from the user alone, not from setChecked, so LoadPartner can set the box
    // without writing the status back.
    connect(cbStatus, &QCheckBox::clicked, this, guarded([this] { SetDisabled(cbStatus->isChecked()); }));
    if (auto* code = findChild<CustomEdit*>(QStringLiteral("ed") + QLatin1String(side.info.code)))
        code->installEventFilter(this);
    HookRows();
    setObjectName(side.info.customer ? QStringLiteral("DefCustomerSMForm") : QStringLiteral("DefSupplierSMForm"));
    resize(720, 460);
    SetEditMode(emInsert);
}

TPartnerRecordForm::~TPartnerRecordForm()
{
    // These hooks capture this form. They are dropped before the base class is destroyed, so that
    // a late insert or post cannot call into members that are already gone.
    for (ClientDataSet* ds : {cdsLinkMan, cdsAddress}) {
        ds->AfterInsert = nullptr;
        ds->BeforePost = nullptr;
    }
    delete m_districts;
    delete m_accounts;
}

// When the focus leaves the code editor, the propose button comes back if the code is blank and
// the form is editable. The event is passed on to the base, so the editor still handles it.
bool TPartnerRecordForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched->objectName() == QStringLiteral("ed") + QLatin1String(Side().code))
        sbGetCode->setVisible(!ReadOnly() && Text(*cdsData, Side().code).trimmed().isEmpty());
    return TPartnerInfoForm::eventFilter(watched, event);
}

bool TPartnerRecordForm::ReadOnly() const
{
    return EditMode() == emBrowse || EditMode() == emNone;
}

// RunPicker, when set, answers in place of the modal loop, so the picker steps can run without a
// user.
int TPartnerRecordForm::Run(QDialog& dialog)
{
    return RunPicker ? RunPicker(dialog) : dialog.exec();
}

// Starts an edit only from the browse state. A row being inserted or edited is left as it is, so
// callers may use this freely before writing a partner field.
void TPartnerRecordForm::EditPartner()
{
    if (cdsData->State() == platform::dsBrowse)
        cdsData->Edit();
}

// Installs the rules that run while the user types. Handlers on fields are set in AfterOpen, when
// the fields of the opened dataset can be found.
void TPartnerRecordForm::HookRows()
{
    cdsLinkMan->AfterInsert = [this](ClientDataSet&) { ContactInserted(); };
    cdsLinkMan->BeforePost = [this](ClientDataSet&) { ContactBeforePost(); };
    // Keeps the names of the current contact as they were before the next change; NameChanged
    // needs them to find the old name inside the display name.
    const auto remember = [this](ClientDataSet& ds) {
        if (ds.Active() && !ds.IsEmpty()) {
            m_oldFirst = Text(ds, "FirstName");
            m_oldLast = Text(ds, "LastName");
        }
    };
    cdsLinkMan->AfterScroll = remember;
    cdsLinkMan->AfterPost = remember;
    cdsLinkMan->AfterOpen = [this](ClientDataSet& ds) {
        for (const bool family : {true, false}) {
            Field& f = ds.FieldByName(family ? QStringLiteral("FirstName") : QStringLiteral("LastName"));
            f.OnValidate = [this](Field& field) {
                // A blank first or last name is refused with a beep and Abort, without a message
                // text. During loading and saving, rows may hold blank names.
                if (!Loading && !Saving && field.AsString().trimmed().isEmpty()) {
                    QApplication::beep();
                    platform::Abort();
                }
            };
            f.OnChange = [this, family](Field&) {
                if (!Loading && !Saving)
                    NameChanged(family);
            };
        }
    };
    cdsAddress->BeforePost = [this](ClientDataSet&) { AddressBeforePost(); };
    // A typed city or region or account code: looked up, refused when unknown.
    const auto typed = [this](Field& f, std::function<void(const QString&)> take) {
        // TakeDistrict and TakeAccount write the very field that is being validated. Without the
        // m_adjusting test, that write would start the lookup again from inside itself.
        f.OnValidate = [this, take](Field& field) {
            if (Loading || Saving || m_adjusting)
                return;
            take(field.AsString());
        };
    };
    cdsAddress->AfterOpen = [this, typed](ClientDataSet& ds) {
        typed(ds.FieldByName(QStringLiteral("DistrictDesc")), [this](const QString& t) { TypeDistrict(t); });
    };
    // The base form may already have its own AfterOpen. It is kept and run first, since assigning
    // the new handler replaces it.
    const auto base = cdsData->AfterOpen;
    cdsData->AfterOpen = [this, base, typed](ClientDataSet& ds) {
        if (base)
            base(ds);
        // The main contact chosen in its editor: its display name too.
        ds.FieldByName(QStringLiteral("LinkManID")).OnChange = [this](Field& f) {
            if (Loading || Saving || f.IsNull() || !cdsLinkMan->Active())
                return;
            // An id that no contact row holds gives an empty result, and the display name then
            // stays as it was.
            const Variant shown = cdsLinkMan->Lookup(QStringLiteral("LinkManID"), f.Value(), QStringLiteral("ShowName"));
            if (!shown.IsEmpty())
                cdsData->FieldByName(QStringLiteral("LinkMan")).SetValue(shown);
        };
        typed(ds.FieldByName(QStringLiteral("DealAcctCode")), [this](const QString& t) { TypeAccount(true, t); });
        typed(ds.FieldByName(QLatin1String(m_record.otherAcct) + QStringLiteral("Code")),
              [this](const QString& t) { TypeAccount(false, t); });
        for (const bool shortName : {false, true}) {
            const QString name = QLatin1String(shortName ? m_record.info.shortName : m_record.info.fullName);
            // Throwing inside OnValidate refuses the name as soon as it is entered, so a duplicate
            // is reported at the field and not at the save.
            ds.FieldByName(name).OnValidate = [this, shortName](Field& f) {
                if (Loading || Saving)
                    return;
                const QString refused = NameRefusal(shortName, f.AsString());
                if (!refused.isEmpty())
                    throw platform::Error(refused);
            };
        }
    };
}

void TPartnerRecordForm::AppendContact()
{
    // The address is posted first because its rules may refuse it; then no contact is added.
    // ContactInserted also reads phone and fax from that address row.
    PostIfEditing(*cdsAddress);
    cdsLinkMan->Append();
}

// Fills a new contact with a temporary id, the partner's key and the phone and fax of the current
// address, where those are not blank.
void TPartnerRecordForm::ContactInserted()
{
    ClientDataSet& c = *cdsLinkMan;
    const int rows = c.RecordCount();
    // Negative ids cannot clash with ids taken from the server. With two contacts stored, the new
    // one gets -(2 + 1) = -3; Save exchanges it for a real id.
    c.FieldByName(QStringLiteral("LinkManID")).SetAsInteger(-(rows + 1));
    c.FieldByName(QLatin1String(Side().key)).SetValue(cdsData->FieldByName(QLatin1String(Side().key)).Value());
    if (cdsAddress->Active() && !cdsAddress->IsEmpty()) {
        const QString phone = Text(*cdsAddress, "AddPhone");
        const QString fax = Text(*cdsAddress, "Fax");
        if (!phone.isEmpty())
            c.FieldByName(QStringLiteral("BsPhone")).SetAsString(phone);
        if (!fax.isEmpty())
            c.FieldByName(QStringLiteral("Fax")).SetAsString(fax);
    }
    c.FieldByName(QStringLiteral("IsTemp")).SetAsBoolean(false);
    // Forget the previously focused contact, so that the first name typed here starts a new
    // display name.
    m_oldFirst.clear();
    m_oldLast.clear();
    // Posting at once puts the row into the dataset and runs ContactBeforePost, which makes the
    // first contact the main one. Editing resumes so the user can go on typing.
    c.Post();
    c.Edit();
}

// Makes the posted contact the main contact if the partner has none (null or 0), and refreshes the
// partner's copy of the name if it is the main contact already. Other contacts leave the partner
// row untouched.
void TPartnerRecordForm::ContactBeforePost()
{
    if (Loading || Saving)
        return;
    ClientDataSet& c = *cdsLinkMan;
    const Variant id = c.FieldByName(QStringLiteral("LinkManID")).Value();
    const Field& main = cdsData->FieldByName(QStringLiteral("LinkManID"));
    if (main.IsNull() || main.AsInteger() == 0 || main.Value() == id) {
        m_adjusting = true;
        EditPartner();
        cdsData->FieldByName(QStringLiteral("LinkManID")).SetValue(id);
        // Written after LinkManID on purpose: that field's change handler looks the name up among
        // the contact rows, where this row's new ShowName is not posted yet.
        cdsData->FieldByName(QStringLiteral("LinkMan")).SetValue(c.FieldByName(QStringLiteral("ShowName")).Value());
        m_adjusting = false;
    }
}

void TPartnerRecordForm::NameChanged(bool family)
{
    ClientDataSet& c = *cdsLinkMan;
    const QString first = Text(c, "FirstName");
    const QString last = Text(c, "LastName");
    // Must run before the remembered names are overwritten below, as it searches the display name
    // for the old ones. For the next keystroke the new names are then the old ones.
    const QString shown = ShowNameAfter(m_oldFirst, m_oldLast, Text(c, "ShowName"), first, last, family);
    m_oldFirst = first;
    m_oldLast = last;
    c.FieldByName(QStringLiteral("ShowName")).SetAsString(shown);
}

// Tells whether a row other than exceptRecNo is flagged as default. It reads by row index and
// leaves the cursor alone, which matters because it is called in the middle of a post. Rows count
// from 0 and record numbers from 1, hence row + 1; -1 excludes no row.
bool TPartnerRecordForm::HasDefault(int exceptRecNo) const
{
    ClientDataSet& a = *cdsAddress;
    for (int row = 0; row < a.RecordCount(); ++row) {
        if (row + 1 == exceptRecNo)
            continue;
        const Field* ship = a.FindField(QStringLiteral("DefShipTo"));
        if (ship && a.ValueAt(row, ship->Index()).ToBool())
            return true;
    }
    return false;
}

// Runs the rules for an address the user posts: it needs a title, its label shows that title, and
// the default address is mirrored in the partner. Loading and Saving skip all of this.
void TPartnerRecordForm::AddressBeforePost()
{
    if (Loading || Saving)
        return;
    ClientDataSet& a = *cdsAddress;
    const QString title = Text(a, "Relation");
    // An address text without a title is refused and the focus goes to the title. A row with
    // neither passes; Save drops it if it is new.
    if (!Text(a, "AddrDesc").trimmed().isEmpty() && Untitled(title)) {
        pcData->setCurrentIndex(AddressesPage);
        if (QWidget* e = findChild<QWidget*>(QStringLiteral("edAddrRelation")))
            e->setFocus();
        throw platform::Error(QStringLiteral("必须为地址指定标题。"));
    }
    lbGroup[CurrentAddressLabel]->setText(QStringLiteral("  ") + title);
    // The row being inserted is not in RecordCount yet, so it is added. When the last address gets
    // a title, the next label is offered: with two rows and label 1 current, 1 + 1 == 2, so label
    // 2 gets the placeholder. There are eight labels, 0 to 7, hence the limit.
    const int count = a.RecordCount() + (a.State() == platform::dsInsert ? 1 : 0);
    if (CurrentAddressLabel + 1 == count && title != Placeholder && count < 8 && lbGroup[count]->text().isEmpty())
        lbGroup[count]->setText(QStringLiteral("  ") + Placeholder);
    // A titled address becomes the default while the partner has none.
    if (!Untitled(title) && !HasDefault(a.State() == platform::dsInsert ? -1 : a.RecNo())) {
        a.FieldByName(QStringLiteral("DefPayTo")).SetAsBoolean(true);
        a.FieldByName(QStringLiteral("DefShipTo")).SetAsBoolean(true);
    }
    // Tested after the default may have been set just above, so a first titled address reaches the
    // partner row in the same post.
    if (a.FieldByName(QStringLiteral("DefShipTo")).AsBoolean())
        CopyAddress();
}

// Copies the current address row into the partner's own address fields, so the cursor must stand
// on the default address. Phone "1234567" with extension "89" becomes "1234567-89"; without an
// extension no dash is added.
void TPartnerRecordForm::CopyAddress()
{
    ClientDataSet& a = *cdsAddress;
    m_adjusting = true;
    EditPartner();
    const QString ext = Text(a, "AddExt");
    cdsData->FieldByName(QStringLiteral("AddressID")).SetValue(a.FieldByName(QStringLiteral("AddressID")).Value());
    cdsData->FieldByName(QStringLiteral("Address")).SetValue(a.FieldByName(QStringLiteral("AddrDesc")).Value());
    cdsData->FieldByName(QStringLiteral("Telephone"))
        .SetAsString(ext.isEmpty() ? Text(a, "AddPhone") : Text(a, "AddPhone") + u'-' + ext);
    cdsData->FieldByName(QStringLiteral("Fax")).SetValue(a.FieldByName(QStringLiteral("Fax")).Value());
    m_adjusting = false;
}

// Posts before the base form switches. If the rules throw, the old label stays current and the
// user remains on the refused address.
void TPartnerRecordForm::AddressLabelClick(int n)
{
    if (n < 0 || n > 7 || n == CurrentAddressLabel)
        return;
    PostIfEditing(*cdsAddress);   // the address rules may refuse it
    TPartnerInfoForm::AddressLabelClick(n);
    if (QWidget* e = findChild<QWidget*>(QStringLiteral("edAddrRelation")))
        e->setFocus();
}

// Sets both default flags on record recNo (counted from 1) and clears them elsewhere. Rows that
// are already right are not edited and so add no change to send: moving the default from row 1 to
// row 3 posts those two and skips row 2. The cursor ends on recNo, where CopyAddress needs it.
void TPartnerRecordForm::MakeDefault(int recNo)
{
    ClientDataSet& a = *cdsAddress;
    for (a.First(); !a.Eof(); a.Next()) {
        const bool mine = a.RecNo() == recNo;
        if (a.FieldByName(QStringLiteral("DefShipTo")).AsBoolean() != mine ||
            a.FieldByName(QStringLiteral("DefPayTo")).AsBoolean() != mine) {
            // Callers must have Loading or Saving set. Otherwise, clearing row 1 before row 3 is
            // flagged would leave no default for a moment, and AddressBeforePost would flag row 1
            // again.
            a.Edit();
            a.FieldByName(QStringLiteral("DefPayTo")).SetAsBoolean(mine);
            a.FieldByName(QStringLiteral("DefShipTo")).SetAsBoolean(mine);
            a.Post();
        }
    }
    a.SetRecNo(recNo);
}

void TPartnerRecordForm::SetDefaultAddress()
{
    if (ReadOnly() || !cdsAddress->Active() || cdsAddress->IsEmpty())
        return;
    ClientDataSet& a = *cdsAddress;
    // Posted with the rules still on, so an untitled address can be refused before it becomes the
    // default. The record number is read afterwards, when the row has its place.
    PostIfEditing(a);
    const int at = a.RecNo();
    Loading = true;   // the flags move without the post rules
    try {
        MakeDefault(at);
    } catch (...) {
        // Left at true, this would silence the typing and posting rules for as long as the dialog
        // stays loaded.
        Loading = false;
        throw;
    }
    Loading = false;
    CopyAddress();
}

// Fills the current address from a district row, whether picked or typed. Postcode and the
// district fields are overwritten, but an address text the user has entered is kept, and the title
// is replaced by the district's name only while it is still the placeholder.
void TPartnerRecordForm::TakeDistrict(ClientDataSet& row)
{
    ClientDataSet& a = *cdsAddress;
    if (a.State() == platform::dsBrowse)
        a.Edit();
    // The previous value is restored at the end, so a caller that has already set the flag keeps
    // it.
    const bool was = m_adjusting;
    m_adjusting = true;
    a.FieldByName(QStringLiteral("DistrictID")).SetValue(row.FieldByName(QStringLiteral("ID")).Value());
    a.FieldByName(QStringLiteral("DistrictDesc")).SetValue(row.FieldByName(QStringLiteral("FullName")).Value());
    a.FieldByName(QStringLiteral("DistrictCode")).SetValue(row.FieldByName(QStringLiteral("LevelCode")).Value());
    a.FieldByName(QStringLiteral("Postcode")).SetValue(row.FieldByName(QStringLiteral("InfoA")).Value());
    if (Text(a, "AddrDesc").isEmpty())
        a.FieldByName(QStringLiteral("AddrDesc")).SetValue(a.FieldByName(QStringLiteral("DistrictDesc")).Value());
    if (Text(a, "Relation") == Placeholder)
        a.FieldByName(QStringLiteral("Relation")).SetValue(row.FieldByName(QStringLiteral("Name")).Value());
    m_adjusting = was;
}

void TPartnerRecordForm::PickDistrict()
{
    if (ReadOnly() || !cdsAddress->Active())
        return;
    // Made on first use and kept; the destructor deletes it. Each run starts at the level code of
    // the current address.
    if (!m_districts)
        m_districts = TQXCustomForm::Create<TDefDistrictForm>();
    m_districts->InitialLevelCode = Text(*cdsAddress, "DistrictCode");
    if (Run(*m_districts) == QDialog::Accepted && m_districts->cdsData->Active() && !m_districts->cdsData->IsEmpty())
        TakeDistrict(*m_districts->cdsData);
}

// Called from the validation of DistrictDesc. Blank text clears the four district fields; other
// text must be the beginning of a FullName, and the match with the lowest LevelCode is taken.
// TakeDistrict then replaces the typed beginning with the full name. Without a match the throw
// refuses the input.
void TPartnerRecordForm::TypeDistrict(const QString& text)
{
    ClientDataSet& a = *cdsAddress;
    if (a.State() == platform::dsBrowse)
        a.Edit();
    if (text.trimmed().isEmpty()) {
        // Clearing DistrictDesc would otherwise validate the field and come back into this method.
        m_adjusting = true;
        for (const char* f : {"DistrictID", "DistrictDesc", "DistrictCode", "Postcode"})
            a.FieldByName(QLatin1String(f)).Clear();
        m_adjusting = false;
        return;
    }
    ClientDataSet found;
    found.SetRemoteServer(QXDllExport::ShellConnection);
    found.SetProviderName(QStringLiteral("QX_DMLevel"));
    found.SetCommandText(QStringLiteral("TOP 1 WHERE GroupID = 10 AND TypeID <> 13 AND FullName like '") +
                         platform::sql::DoubledQuotes(text) + QStringLiteral("%' ORDER BY LevelCode"));
    found.Open();
    if (found.IsEmpty())
        throw platform::Error(QStringLiteral("输入城市与区域无效。"));
    TakeDistrict(found);
}

void TPartnerRecordForm::TakeAccount(bool deal, const Variant& id, const Variant& code, const Variant& name)
{
    // The side's name is a prefix for three fields: "RevenueAcct" for customers gives
    // RevenueAcctID, RevenueAcctCode and RevenueAcctName, while suppliers use "PayAcct".
    const QString prefix = deal ? QStringLiteral("DealAcct") : QLatin1String(m_record.otherAcct);
    EditPartner();
    const bool was = m_adjusting;
    m_adjusting = true;
    cdsData->FieldByName(prefix + QStringLiteral("ID")).SetValue(id);
    cdsData->FieldByName(prefix + QStringLiteral("Code")).SetValue(code);
    cdsData->FieldByName(prefix + QStringLiteral("Name")).SetValue(name);
    m_adjusting = was;
}

void TPartnerRecordForm::PickAccount(bool deal)
{
    if (ReadOnly())
        return;
    // One picker serves both account buttons. It is made on first use and deleted in the
    // destructor.
    if (!m_accounts)
        m_accounts = TQXCustomForm::Create<TSelAccountingForm>();
    m_accounts->LeafOnly = true;
    if (deal)
        m_accounts->FixedWhereText.clear();
    if (Run(*m_accounts) != QDialog::Accepted || !m_accounts->cdsData->Active() || m_accounts->cdsData->IsEmpty())
        return;
    ClientDataSet& row = *m_accounts->cdsData;
    TakeAccount(deal, row.FieldByName(QStringLiteral("AcctID")).Value(), row.FieldByName(QStringLiteral("AcctCode")).Value(),
                row.FieldByName(QStringLiteral("AcctName")).Value());
}

// A blank code clears id, code and name together, so no old id stays behind an empty code. A known
// code is replaced by its stored spelling, and an unknown one is refused by the throw.
void TPartnerRecordForm::TypeAccount(bool deal, const QString& text)
{
    if (text.trimmed().isEmpty()) {
        TakeAccount(deal, Variant::Null(), Variant::Null(), Variant::Null());
        return;
    }
    ClientDataSet& found = LookupAccount(text.trimmed());
    if (found.IsEmpty())
        throw platform::Error(QStringLiteral("输入会计科目不存在"));
    TakeAccount(deal, found.FieldByName(QStringLiteral("AcctID")).Value(), found.FieldByName(QStringLiteral("AcctCode")).Value(),
                found.FieldByName(QStringLiteral("AcctName")).Value());
}

void TPartnerRecordForm::SetDisabled(bool disabled)
{
    if (ReadOnly())
        return;
    // Posts to the local dataset at once; the status travels to the server with the next Save.
    EditPartner();
    cdsData->FieldByName(QLatin1String(Side().statusField)).SetAsString(disabled ? QStringLiteral("CL") : QStringLiteral("AC"));
    cdsData->Post();
}

void TPartnerRecordForm::PostDetails()
{
    PostIfEditing(*cdsLinkMan);
    PostIfEditing(*cdsAddress);
}

// Asks the server for another partner with the same short or full name and returns the message to
// show, or an empty text when there is none. A blank name passes here, because RequiredFilled
// deals with it at the save.
QString TPartnerRecordForm::NameRefusal(bool shortName, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    ClientDataSet other;
    other.SetRemoteServer(QXDllExport::ShellConnection);
    other.SetProviderName(QLatin1String(m_record.listProvider));
    // Field name and literal go in together in the last arg call, so a sequence such as %1 inside
    // the typed name is not taken for a placeholder.
    other.SetCommandText(QStringLiteral("TOP 1 WHERE %1 <> %2 AND %3 = %4")
                             .arg(QLatin1String(Side().key))
                             .arg(OwnKey())
                             .arg(QLatin1String(shortName ? Side().shortName : Side().fullName),
                                  platform::sql::QuotedLiteral(t)));
    other.Open();
    if (other.IsEmpty())
        return {};
    return QStringLiteral("已经存在%1为“%2”的%3！")
        .arg(shortName ? QStringLiteral("字号") : QStringLiteral("名称"), t, QString::fromUtf8(Side().caption));
}

bool TPartnerRecordForm::IsCodeUnique()
{
    ClientDataSet other;
    other.SetRemoteServer(QXDllExport::ShellConnection);
    other.SetProviderName(QLatin1String(Side().provider));
    other.SetCommandText(QStringLiteral("WHERE %1 = %2 AND %3 <> %4")
                             .arg(QLatin1String(Side().code),
                                  platform::sql::QuotedLiteral(Text(*cdsData, Side().code)), QLatin1String(Side().key))
                             .arg(OwnKey()));
    other.Open();
    return other.IsEmpty();
}

int TPartnerRecordForm::OwnKey() const
{
    // A new partner's id is only a preview until the save takes one: another
    // user's partner saved meanwhile may hold it, and must not be excluded.
    const bool fresh = cdsData->State() == platform::dsInsert || cdsData->GetUpdateStatus() == platform::usInserted;
    // With 0 the two duplicate queries test key <> 0, so no stored partner with a nonzero id
    // escapes the comparison.
    return fresh ? 0 : cdsData->FieldByName(QLatin1String(Side().key)).AsInteger();
}

// Puts a proposed number into the code field. The third argument is false here; Save repeats the
// call with true only if a new partner still carries the proposed number.
void TPartnerRecordForm::ProposeCode()
{
    if (ReadOnly())
        return;
    EditPartner();
    cdsData->FieldByName(QLatin1String(Side().code))
        .SetAsString(QXDllExport::GetNextDocNum(Side().objType, 1, false, QXDllExport::GetSysDate()));
    sbGetCode->hide();
}

// Loads through the base form, then sets the buttons, the contact grid and the status box to the
// edit mode. The attachments page is held in FUpdating meanwhile, and a failed load must release
// it as well.
void TPartnerRecordForm::LoadPartner()
{
    const bool readOnly = ReadOnly();
    accessories->SetRightLevel(AccessLevel);
    accessories->FUpdating = true;
    Saving = false;
    try {
        TPartnerInfoForm::LoadPartner();
    } catch (...) {
        accessories->FUpdating = false;
        throw;
    }
    accessories->FUpdating = false;
    accessories->UpdateButtons();
    if (m_record.info.customer || cdsData->Active())
        cbStatus->setChecked(Text(*cdsData, Side().statusField) == u"CL");
    sbGetCode->setVisible(!readOnly && Text(*cdsData, Side().code).trimmed().isEmpty());
    // A new partner may ask for a proposal even if the loaded row already has a code.
    if (cdsData->GetUpdateStatus() == platform::usInserted && !readOnly)
        sbGetCode->setVisible(true);
    for (TQXSpeedButton* b : {sbDistrict, sbDealAcct, sbOtherAcct})
        b->setEnabled(!readOnly);
    btnDefaultValue->setEnabled(!readOnly);
    for (const char* name : {"btnLinkManAdd", "btnLinkManDelete"})
        if (QWidget* b = findChild<QWidget*>(QLatin1String(name)))
            b->setEnabled(!readOnly);
    tvLinkMan->SetEditing(!readOnly);
    // The remembered names are set here too, so that the first edit after loading finds the old
    // name in the display name.
    if (!cdsLinkMan->IsEmpty()) {
        m_oldFirst = Text(*cdsLinkMan, "FirstName");
        m_oldLast = Text(*cdsLinkMan, "LastName");
    }
    if (QWidget* code = findChild<QWidget*>(QStringLiteral("ed") + QLatin1String(Side().code)))
        code->setFocus();
}

// QDialog sends both accept and reject through here, so whichever way the dialog is cancelled,
// half-typed rows are dropped, details before the partner.
void TPartnerRecordForm::done(int result)
{
    if (result != QDialog::Accepted) {
        // Nothing pending stays behind for the next showing.
        for (ClientDataSet* ds : {cdsLinkMan, cdsAddress, cdsData})
            if (Editing(*ds))
                ds->Cancel();
    }
    TPartnerInfoForm::done(result);
}

bool TPartnerRecordForm::Titled() const
{
    ClientDataSet& a = *cdsAddress;
    const Field* title = a.FindField(QStringLiteral("Relation"));
    for (int row = 0; title && row < a.RecordCount(); ++row)
        if (!Untitled(a.ValueAt(row, title->Index()).ToString()))
            return true;
    return false;
}

// Stops at the first field that is missing or blank, shows its page, focuses its editor and beeps.
// A customer without PayTerm, for example, lands on the trade page in edPayTerm. A value of 0
// reads as "0" and counts as filled.
bool TPartnerRecordForm::RequiredFilled()
{
    for (const auto& [field, page] : m_record.required) {
        const Field* f = cdsData->FindField(QLatin1String(field));
        if (f && !f->AsString().trimmed().isEmpty())
            continue;
        if (page >= 0)
            pcData->setCurrentIndex(page);
        if (QWidget* e = findChild<QWidget*>(QStringLiteral("ed") + QLatin1String(field)))
            e->setFocus();
        QApplication::beep();
        return false;
    }
    return true;
}

void TPartnerRecordForm::EnsureDefaultAddress()
{
    // Exactly one titled default: the flagged one, else the first titled.
    ClientDataSet& a = *cdsAddress;
    // 0 means that none has been found, as record numbers start at 1. If row 1 is untitled but
    // flagged and rows 2 and 3 are titled without a flag, the first pass finds nothing and the
    // second takes row 2. Save calls Titled beforehand, so a titled row exists.
    int chosen = 0;
    for (a.First(); !a.Eof(); a.Next())
        if (!Untitled(Text(a, "Relation")) && a.FieldByName(QStringLiteral("DefShipTo")).AsBoolean()) {
            chosen = a.RecNo();
            break;
        }
    if (chosen == 0)
        for (a.First(); !a.Eof(); a.Next())
            if (!Untitled(Text(a, "Relation"))) {
                chosen = a.RecNo();
                break;
            }
    MakeDefault(chosen);
    CopyAddress();
}

// Returns true after a complete save. It returns false in a read-only form (which closes), for a
// missing required field and after a failed server save; a missing contact or address and a taken
// code are thrown for the button's wrapper to report.
bool TPartnerRecordForm::Save()
{
    if (ReadOnly()) {
        reject();
        return false;
    }
    const QString key = QLatin1String(Side().key);
    const QString noun = QString::fromUtf8(m_record.noun);
    if (!RequiredFilled())
        return false;
    // Taken before the steps below move the cursors, so a failed save can put the user back on the
    // same rows.
    const int addressAt = cdsAddress->RecNo();
    const int contactAt = cdsLinkMan->RecNo();
    // The partner is posted before its details, whose own post rules may put it into edit again; a
    // second post follows further down.
    PostIfEditing(*cdsData);
    PostDetails();
    if (cdsLinkMan->IsEmpty()) {
        pcData->setCurrentIndex(ContactsPage);
        throw platform::Error(QStringLiteral("请输入%1联系人!").arg(noun));
    }
    if (!Titled()) {
        pcData->setCurrentIndex(AddressesPage);
        throw platform::Error(QStringLiteral("请输入%1地址!").arg(noun));
    }
    // The main contact may be unset or may point to a contact deleted meanwhile. The lookup
    // catches the second case, and the first contact takes over.
    if (Text(*cdsData, "LinkManID").isEmpty() || cdsData->FieldByName(QStringLiteral("LinkManID")).AsInteger() == 0 ||
        cdsLinkMan->Lookup(QStringLiteral("LinkManID"), cdsData->FieldByName(QStringLiteral("LinkManID")).Value(),
                           QStringLiteral("LinkManID"))
            .IsEmpty()) {
        cdsLinkMan->First();
        EditPartner();
        cdsData->FieldByName(QStringLiteral("LinkManID")).SetValue(cdsLinkMan->FieldByName(QStringLiteral("LinkManID")).Value());
        cdsData->FieldByName(QStringLiteral("LinkMan")).SetValue(cdsLinkMan->FieldByName(QStringLiteral("ShowName")).Value());
    }
    // From here on, the rows are changed by the save itself. The post and typing rules would
    // refuse or alter those changes, so each way out below resets the flag.
    Saving = true;
    EnsureDefaultAddress();
    PostIfEditing(*cdsData);
    if (!IsCodeUnique()) {
        Saving = false;
        if (QWidget* e = findChild<QWidget*>(QStringLiteral("ed") + QLatin1String(Side().code)))
            e->setFocus();
        throw platform::Error(QString::fromUtf8(m_record.codeTaken));
    }

    // Read once before the rows are rewritten; the failure message depends on it too.
    const bool isNew = cdsData->GetUpdateStatus() == platform::usInserted;
    // The snapshots still hold the temporary ids and insert states, so a retry after a failure
    // treats the same rows as new.
    const platform::DataSetSnapshot partner = cdsData->TakeSnapshot();
    const platform::DataSetSnapshot contacts = cdsLinkMan->TakeSnapshot();
    const platform::DataSetSnapshot addresses = cdsAddress->TakeSnapshot();
    QXDllExport::BeginWait();
    try {
        const QString objType = QString::number(Side().objType);
        // Lives inside the try block, so an exception destroys it before the handler runs, with
        // Commit not reached.
        std::optional<QXDllExport::ServerTransaction> transaction;
        if (m_record.idsInTransaction)
            transaction.emplace();
        if (isNew) {
            cdsData->Edit();
            // Replaces the preview id. The details are given this key further down, so it has to
            // be final before them.
            cdsData->FieldByName(key).SetAsInteger(QXDllExport::GetNewEntityID(objType, true));
            const platform::DateTime today = QXDllExport::GetSysDate();
            if (Text(*cdsData, Side().code) == QXDllExport::GetNextDocNum(Side().objType, 1, false, today))
                QXDllExport::GetNextDocNum(Side().objType, 1, true, today);
            cdsData->Post();
        }
        if (m_record.countsAttachments) {
            cdsData->Edit();
            cdsData->FieldByName(QStringLiteral("AccesCount")).SetAsInteger(cdsAccessories->RecordCount());
            cdsData->Post();
        }
        const Variant id = cdsData->FieldByName(key).Value();
        // Addresses: untitled new rows go, new rows take their ids.
        ClientDataSet& a = *cdsAddress;
        a.First();
        // Delete makes the following row current, so the loop continues without Next; calling it
        // would skip a row. Only new untitled rows are removed, stored ones stay.
        while (!a.Eof()) {
            const bool fresh = a.GetUpdateStatus() == platform::usInserted;
            if (fresh && Untitled(Text(a, "Relation"))) {
                a.Delete();
                continue;
            }
            a.Edit();
            a.FieldByName(key).SetValue(id);
            if (fresh) {
                const int newID = QXDllExport::GetNewEntityID(QStringLiteral("1095"), true);
                a.FieldByName(QStringLiteral("AddressID")).SetAsInteger(newID);
                // The partner refers to its default address by id and must follow when that
                // address gets its real one.
                if (a.FieldByName(QStringLiteral("DefShipTo")).AsBoolean()) {
                    cdsData->Edit();
                    cdsData->FieldByName(QStringLiteral("AddressID")).SetAsInteger(newID);
                    cdsData->Post();
                }
            }
            a.Post();
            a.Next();
        }
        // Contacts: new rows take their ids; the main contact follows.
        ClientDataSet& c = *cdsLinkMan;
        for (c.First(); !c.Eof(); c.Next()) {
            c.Edit();
            c.FieldByName(key).SetValue(id);
            if (c.GetUpdateStatus() == platform::usInserted) {
                const int newID = QXDllExport::GetNewEntityID(QStringLiteral("1096"), true);
                // Compared before the contact's own id changes below, or the match would be lost.
                // If the main contact is -1 and 501 is taken, the partner is set to 501 first and
                // the contact after it.
                if (c.FieldByName(QStringLiteral("LinkManID")).Value() == cdsData->FieldByName(QStringLiteral("LinkManID")).Value()) {
                    cdsData->Edit();
                    cdsData->FieldByName(QStringLiteral("LinkManID")).SetAsInteger(newID);
                    cdsData->Post();
                }
                c.FieldByName(QStringLiteral("LinkManID")).SetAsInteger(newID);
            }
            c.Post();
        }
        // New and replaced files go up (before the transaction unless the
        // ids are taken inside it).
        accessories->FUpdating = true;
        accessories->StampForSave(id.ToInt());
        if (!transaction)
            transaction.emplace();
        // The partner row goes first, followed by the rows that carry its key.
        QXDllExport::ApplyUpdatesChecked(*cdsData, false);
        QXDllExport::ApplyUpdatesChecked(*cdsLinkMan, false);
        QXDllExport::ApplyUpdatesChecked(*cdsAddress, false);
        QXDllExport::ApplyUpdatesChecked(*cdsAccessories, false);
        transaction->Commit();
        // Done only after the commit: merging forgets the pending changes, and after a failure
        // they are still needed for another try.
        for (ClientDataSet* ds : {cdsData, cdsLinkMan, cdsAddress})
            ds->MergeChangeLog();
        accessories->Saved();
        accessories->FUpdating = false;
    } catch (const std::exception& e) {
        // Loading is switched on while the snapshots go back, so the restored rows do not run the
        // typing and posting rules. The dialog stays open with the user's input.
        const QString message = platform::MessageOf(e);
        // The rows as they were before the save: the user corrects and
        // saves again, which sends everything once.
        Loading = true;
        cdsData->RestoreSnapshot(partner);
        cdsLinkMan->RestoreSnapshot(contacts);
        cdsAddress->RestoreSnapshot(addresses);
        accessories->Restore();
        accessories->FUpdating = false;
        // The row may not exist among the restored ones, and an empty list has no position to
        // return to, so the record number is checked against the range first.
        if (addressAt > 0 && addressAt <= cdsAddress->RecordCount())
            cdsAddress->SetRecNo(addressAt);
        if (contactAt > 0 && contactAt <= cdsLinkMan->RecordCount())
            cdsLinkMan->SetRecNo(contactAt);
        Loading = false;
        Saving = false;
        QXDllExport::EndWait(true);
        QXUtils::ShowWarningInfo(QXDllExport::SysValues.DesignModule ? message
                                 : isNew ? QStringLiteral("数据记录重复。")
                                         : QStringLiteral("数据已被使用，或其他用户已修改数据。"));
        return false;
    }
    // Must come before the branch below, which resets PartnerToShow and loads another partner over
    // the saved one.
    CopyToList();
    if (ckSaveToNew->isChecked()) {
        pcData->setCurrentIndex(OverviewPage);
        // -1 asks for a new partner. The dialog stays open for it, and Saving is cleared before
        // the load so that the rules apply to the new rows.
        PartnerToShow = -1;
        Saving = false;
        LoadPartner();
        sbGetCode->show();
        QXDllExport::EndWait();
        return true;
    }
    Saving = false;
    QXDllExport::EndWait();
    accept();
    return true;
}

// Brings the list in line with the saved partner without reading it again. Without an open list
// there is nothing to do.
void TPartnerRecordForm::CopyToList()
{
    ClientDataSet* list = ListDataSet;
    if (!list || !list->Active())
        return;
    const QString key = QLatin1String(Side().key);
    const Variant id = cdsData->FieldByName(key).Value();
    // A new partner is appended, and so is an edited one whose row is not in the list; otherwise
    // the located row is edited.
    if (PartnerToShow == -1 || !list->Locate(key, id))
        list->Append();
    else
        list->Edit();
    for (int i = 0; i < list->FieldCount(); ++i) {
        Field& f = list->Fields(i);
        // Fields are matched by name: columns the dialog does not have keep their value, and
        // read-only ones are skipped.
        if (const Field* own = cdsData->FindField(f.FieldName()); own && !f.ReadOnly())
            f.SetValue(own->Value());
    }
    list->Post();
    // The server has this data already, so the list must not keep the row as a change still to be
    // sent.
    list->MergeChangeLog();
}
