// The partner of a trade document (documents/entry/DocEntryDM.h): the
// customer of a sales document and the supplier of a purchase one go
// through one flow of pick, choice by id, typed code, clearing, contacts,
// addresses and open balance. What differs is the side's PartnerSide (its
// fields, providers, texts and the few rules of clearing) and its own
// ApplyPartner.

#include "documents/entry/DocEntryDM.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/masterdata/LinkmanInfoForm.h"
#include "framework/common/masterdata/PartnerInfoForm.h"
#include "framework/common/pickers/SelPartnerForm.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QScopedValueRollback>

using namespace DocArithmetic;
using EntryData::HasRow;
using EntryData::IntOf;
using EntryData::Reopen;
using EntryData::SetIf;
using EntryData::ValueOf;


// Puts a partner into the header cdsEntry from a picked row, an id or a typed code, then loads the
// contacts, addresses and balance that hang on its id. A choice runs in a fixed order: a lookup
// fills cdsPublic, ApplyPartner is called only when a row is there, and LoadPartnerAddresses then
// reads the id from the header. Choosing and typing are refused once m_lineCount is above zero.
// The picker, master and contact forms are created on first use and reused, so their inputs are
// set again before they are shown.
QString TDocEntryDM::ItemWord() const
{
    return EntryData::ItemWord();
}

QString TDocEntryDM::PartnerRefusal() const
{
    return QStringLiteral("修改") + QString::fromUtf16(m_partner->word) + QStringLiteral("需要首先清除") + ItemWord() +
           QStringLiteral("行。");
}

// The picker survives between calls, and an empty mode or extraCondition leaves what an earlier
// call set. A caller that depends on a certain mode or condition has to pass it each time.
void TDocEntryDM::PickPartner(const QString& mode, const QString& extraCondition, const QString& searchText)
{
    if (!m_partner)
        return;
    if (!m_partnerPicker)
        m_partnerPicker = m_partner->makePicker(Host() ? Host()->HostWidget() : nullptr);
    TSelPartnerForm& picker = *m_partnerPicker;
    if (!mode.isEmpty())
        picker.SetMode(mode);
    if (!extraCondition.isEmpty())
        picker.ExtraWhereText = extraCondition;
    if (picker.ckOpen)
        picker.ckOpen->setChecked(false);
    if (!searchText.isEmpty()) {
        picker.edValue->setText(searchText);
        picker.WhereText = m_partner->searchWhere(searchText);
    }
    // Nothing is written here: the id goes through SelectPartner, which makes its own edit and
    // line checks. The picker can therefore open on a document that can't be edited, and accepting
    // there changes nothing.
    if (picker.exec() == QDialog::Accepted && !picker.KeyValue.IsEmpty())
        SelectPartner(picker.KeyValue.ToInt());
}

void TDocEntryDM::SelectPartner(int partnerID)
{
    if (!m_partner || !CanEdit())
        return;
    if (m_lineCount > 0) {
        QXUtils::ShowInformation(PartnerRefusal());
        return;
    }
    (this->*m_partner->open)(partnerID);
    // A lookup without a row leaves the header's partner as it was, and the address reload below
    // then runs for that partner.
    if (HasRow(cdsPublic))
        ApplyPartner();
    LoadPartnerAddresses();
}

// value works both ways: it arrives as the typed text and leaves as the code the header ends up
// with. A refusal sets errorText and error and leaves the header alone.
void TDocEntryDM::PartnerCodeEntered(Variant& value, QString& errorText, bool& error)
{
    if (!m_partner || !CanEdit())
        return;
    // A partner changes only while no line is entered.
    if (m_lineCount > 0) {
        errorText = PartnerRefusal();
        error = true;
        return;
    }
    const char* codeField = m_partner->codeField;
    // The comparison uses the untrimmed text, so "A1 " differs from a stored "A1" and still goes
    // through the search.
    const QString text = value.IsEmpty() ? QString() : value.ToString();
    // The same code changes nothing.
    if (text == Text(cdsEntry, codeField))
        return;
    // An empty code clears the partner.
    if (text.trimmed().isEmpty()) {
        ClearPartner();
        return;
    }
    // One match (with FirstPartnerMatch the first of several) is taken,
    // none refused, several picked.
    (this->*m_partner->find)(text, PartnerCodeCondition);
    // A lookup that left cdsPublic closed counts as zero rows and ends in the code error below.
    const int rows = cdsPublic.Active() ? cdsPublic.RecordCount() : 0;
    // With three matches, FirstPartnerMatch takes row one without asking; without it the same
    // three rows lead to the picker. The editor then gets the code of the row, not the text as
    // typed.
    if (rows == 1 || (rows > 1 && FirstPartnerMatch)) {
        cdsPublic.First();
        value = Variant(Text(cdsPublic, codeField));
        ApplyPartner();
        LoadPartnerAddresses();
    } else if (rows == 0) {
        errorText = QStringLiteral("输入") + QString::fromUtf16(m_partner->word) + QStringLiteral("代码错误。");
        error = true;
    } else {
        // PickPartner applies the choice itself through SelectPartner. Reading the code back from
        // the header covers both endings: the new partner's code after a choice, the former one
        // after a cancel.
        PickPartner(QString(), QString(), text);
        value = Variant(Text(cdsEntry, codeField));
    }
}

// This method doesn't look at m_lineCount or CanEdit; PartnerCodeEntered checks both before it
// calls here. Another caller has to do the same.
void TDocEntryDM::ClearPartner()
{
    if (!m_partner)
        return;
    ClientDataSet& e = cdsEntry;
    EnsureEdit(e);
    for (const char* name : {m_partner->idField, m_partner->codeField, m_partner->headerNameField, "JrnlMemo"})
        SetNull(e, name);
    SetIf(e, m_partner->tempField, Variant(false));
    if (m_partner->flagOnClear)
        SetIf(e, m_partner->flagOnClear, Variant(true));
    // The cleared id must be in the header before the contacts are reopened, because
    // OpenPartnerContacts takes the partner from there and then opens and posts an edit of its
    // own.
    e.Post();
    // The contact (and by the side the addresses) of the former partner go
    // with it.
    OpenPartnerContacts();
    if (m_partner->clearReloadsAddresses)
        LoadPartnerAddresses();
}

void TDocEntryDM::OpenPartnerContacts()
{
    if (!m_partner)
        return;
    // Closing first matters when there is no partner: nothing reopens the list then, and the
    // former partner's contacts would stay selectable.
    cdsLinkMan.Close();
    const char* idField = m_partner->idField;
    const int partner = IntOf(cdsEntry, idField);
    if (partner != 0)
        Reopen(cdsLinkMan, QStringLiteral("WHERE %1 = %2").arg(QLatin1String(idField)).arg(partner));
    // Without a partner the list stays closed, and the side's rule decides whether the contact
    // fields are emptied or kept. With a partner but no contacts they are emptied on either side.
    const bool clearWithout = m_partner->contactsClearedWithoutPartner && partner == 0;
    if (!CanEdit() || (!cdsLinkMan.Active() && !clearWithout))
        return;
    ClientDataSet& e = cdsEntry;
    EnsureEdit(e);
    if (!cdsLinkMan.Active() || cdsLinkMan.IsEmpty()) {
        for (const char* name : {"LinkManID", "LinkMan", "LinkPhone"})
            SetNull(e, name);
    } else {
        // Only the id of the first contact is written here; TakePartnerContactAndCurrency follows
        // up with ApplyContact for the id that finally stands in the header.
        cdsLinkMan.First();
        SetIf(e, "LinkManID", ValueOf(cdsLinkMan, "LinkManID"));
    }
    e.Post();
}

void TDocEntryDM::ApplyContact(int linkManID)
{
    ApplyContactRow(cdsLinkMan, linkManID);
}

void TDocEntryDM::LoadPartnerAddresses()
{
    if (!m_partner || !TakesPartnerAddresses())
        return;
    const char* idField = m_partner->idField;
    const int partner = IntOf(cdsEntry, idField);
    // The condition -1=1 is never true, so without a partner the list is open but empty rather
    // than still showing former addresses.
    Reopen(cdsAddress, partner != 0 ? QStringLiteral("WHERE %1 = %2").arg(QLatin1String(idField)).arg(partner)
                                    : QStringLiteral("WHERE -1=1"));
    // A document that can't be edited gets its address list for display, but its stored addresses
    // must not be replaced by today's defaults.
    if (!CanEdit())
        return;
    ClientDataSet& e = cdsEntry;
    EnsureEdit(e);
    // The first address marked as default of its kind, or none.
    for (const char* name : {"ShipToID", "ShipTo", "PayToID", "PayTo"})
        SetNull(e, name);
    if (partner != 0) {
        TakeDefaultAddress(e, cdsAddress, "DefShipTo", "ShipToID", "ShipTo");
        TakeDefaultAddress(e, cdsAddress, "DefPayTo", "PayToID", "PayTo");
    }
    e.Post();
}

// Writes into the header without opening or posting an edit, which is the caller's job. If rows
// two and three both carry the flag, row two wins. Each call scans from the first row, so the
// ship-to and pay-to searches don't affect each other.
bool TDocEntryDM::TakeDefaultAddress(ClientDataSet& header, ClientDataSet& addresses, const char* flag,
                                     const char* idField, const char* textField)
{
    if (!addresses.Active())
        return false;
    for (addresses.First(); !addresses.Eof(); addresses.Next()) {
        if (Flag(addresses, flag)) {
            SetIf(header, idField, ValueOf(addresses, "AddressID"));
            SetIf(header, textField, ValueOf(addresses, "AddrDesc"));
            return true;
        }
    }
    return false;
}

// The header must already be in edit state, since the value is stored without EnsureEdit or Post;
// LoadPartnerBalance supplies both around the call.
void TDocEntryDM::SetPartnerBalance()
{
    if (!m_partner || !cdsEntry.FindField(QLatin1String(m_partner->balanceField)))
        return;
    SetIf(cdsEntry, m_partner->balanceField,
          QXDllExport::AppServer->Call(QLatin1String(m_partner->balanceCall),
                                       {Variant(IntOf(cdsEntry, m_partner->idField)), Variant(1)}));
}

void TDocEntryDM::LoadPartnerBalance()
{
    ClientDataSet& e = cdsEntry;
    if (!m_partner || !HasRow(e) || !e.FindField(QLatin1String(m_partner->balanceField)) ||
        Text(e, "DocStatus") != QLatin1String("CG"))
        return;
    // m_loading is true for the whole edit and post, and the rollback restores its former value
    // even if the server call throws.
    const QScopedValueRollback<bool> loading(m_loading, true);
    EnsureEdit(e);
    SetPartnerBalance();
    e.Post();
}

void TDocEntryDM::TakePartnerContactAndCurrency(const ClientDataSet& row)
{
    ClientDataSet& e = cdsEntry;
    // Both values are copied out before anything else runs, so the calls below may move or reopen
    // data sets without changing them.
    const Variant contact = ValueOf(row, "LinkManID");
    const QString currency = Text(row, "DocCur").trimmed();
    // The partner's contact, else the first of the list.
    OpenPartnerContacts();
    // OpenPartnerContacts has just chosen the first contact, so the partner's own contact has to
    // be written after it; in the reverse order it would be overwritten.
    EnsureEdit(e);
    if (!contact.IsEmpty())
        SetIf(e, "LinkManID", contact);
    e.Post();
    if (HasRow(cdsLinkMan))
        ApplyContact(IntOf(e, "LinkManID"));
    // The partner's currency with its rate, digits and format, as the
    // header's currency editor takes it.
    if (!currency.isEmpty() && currency != Text(e, "DocCur"))
        DocCurChanged(currency);
    // The currency change may or may not leave the header in an open edit, so the post depends on
    // the state.
    if (e.State() != platform::dsBrowse)
        e.Post();
}

void TDocEntryDM::ShowPartnerMaster()
{
    if (!m_partner || !m_partner->makeMaster)
        return;
    const int partner = IntOf(cdsEntry, m_partner->idField);
    if (partner <= 0) {
        QXUtils::ShowInformation(QStringLiteral("没有选择") + QString::fromUtf16(m_partner->word) + QStringLiteral("。"));
        return;
    }
    const QXDllExport::WaitScope wait;
    if (!m_partnerMaster) {
        m_partnerMaster = m_partner->makeMaster(Host() ? Host()->HostWidget() : nullptr);
        if (m_partner->masterCaption)
            m_partnerMaster->setWindowTitle(QString::fromUtf16(m_partner->masterCaption));
    }
    // The form is kept between calls and would otherwise open on the page last used.
    if (m_partnerMaster->pcData)
        m_partnerMaster->pcData->setCurrentIndex(0);
    m_partnerMaster->PartnerToShow = partner;
    m_partnerMaster->exec();
}

void TDocEntryDM::ShowPartnerContact()
{
    if (!m_partner || !m_partner->contactKind)
        return;
    const int contact = IntOf(cdsEntry, "LinkManID");
    if (contact <= 0) {
        QXUtils::ShowInformation(QStringLiteral("没有选择联系人。"));
        return;
    }
    const QXDllExport::WaitScope wait;
    if (!m_contactInfo) {
        m_contactInfo = TQXCustomForm::Create<TLinkmanInfoForm>(Host() ? Host()->HostWidget() : nullptr);
        m_contactInfo->setWindowTitle(QStringLiteral("显示联系人信息"));
    }
    m_contactInfo->ContactKind = QLatin1String(m_partner->contactKind);
    m_contactInfo->ContactID = contact;
    m_contactInfo->exec();
}
