// TInitBalanceDM: the opening partner balances on the one-table base.

#include "documents/finance/InitBalanceDM.h"

#include "controls/QXUtils.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/dialogs/DocArithmetic.h"
#include "documents/dialogs/ShowPayTermForm.h"
#include "documents/entry/BaseEntryForm.h"
#include "documents/entry/EntryData.h"
#include "documents/finance/InitBalanceImportForm.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelPartnerForm.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QLineEdit>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using EntryData::HasRow;
using EntryData::Quoted;

namespace {

Decimal Amount(const ClientDataSet& ds, const char* name)
{
    return PartLineRules::Value(ds, name);
}

QDate DateOf(const ClientDataSet& ds, const char* name)
{
    // A null date comes back as an invalid QDate, which SetDate turns into a cleared field again,
    // so an absent date passes through the pair unchanged.
    const Field& f = ds.FieldByName(QLatin1String(name));
    return f.IsNull() ? QDate() : f.Value().ToDateTime().Date();
}

void SetDate(ClientDataSet& ds, const char* name, QDate date)
{
    Field& f = ds.FieldByName(QLatin1String(name));
    if (date.isValid())
        f.SetAsDateTime(platform::DateTime::FromDate(date));
    else
        f.Clear();
}

int LocalDigits()
{
    return QXDllExport::SysValues.CurDigit;
}

} // namespace

// The side record makes one class serve both customers and suppliers: it supplies the object type,
// providers, field names, messages and hook setting, so code here should take names from m_side
// instead of fixing them.
TInitBalanceDM::TInitBalanceDM(QObject* owner, const InitBalanceSide& side) : TBaseEntryDM(owner, side.objType), m_side(side)
{
    cdsEntry.SetProviderName(QLatin1String(side.provider));
    cdsNavigation.SetProviderName(QLatin1String(side.provider));
    cdsLinkMan.SetRemoteServer(QXDllExport::AppServer);
    cdsLinkMan.SetProviderName(QLatin1String(side.contactsProvider));
    UseServerHooks = side.hooksOnEverySave;
    // Hooked to the apply itself, so the paid part is worked out from the amounts as they stand
    // when the save is sent.
    cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { HeaderBeforeApply(); };
}

TInitBalanceDM::~TInitBalanceDM()
{
    // The dialogs are created on first use, so a pointer may still be null here; delete on null
    // does nothing.
    delete m_importForm;
    delete m_payTermForm.data();
    delete m_partnerPicker.data();
}

QString TInitBalanceDM::AccountCondition(const char* checkItem)
{
    // The check item may stand anywhere in ACItemFormat, hence the wildcard on both sides.
    return QStringLiteral("ACItemFormat Like '%") + QLatin1String(checkItem) + QStringLiteral("%'");
}

QString TInitBalanceDM::AccountCondition() const
{
    return AccountCondition(m_side.checkItem);
}

Decimal TInitBalanceDM::Local(const Decimal& currency) const
{
    // Document currency to local: 100.00 at rate 7.1234 gives 712.34 with two local digits.
    // Rounded to the local currency's digits, not the document's.
    return (currency * DocArithmetic::RateOf(cdsEntry, "DocRate")).Round(LocalDigits());
}

Decimal TInitBalanceDM::Currency(const Decimal& local) const
{
    // The reverse of Local, rounded to the document currency's DeciDigit: 712.34 at rate 7.1234
    // gives 100.00. While DeciDigit is null the local digits stand in, so DeciDigit and DocRate
    // must be set before this is called.
    const int digits = cdsEntry.FieldByName(QStringLiteral("DeciDigit")).IsNull()
                           ? LocalDigits()
                           : cdsEntry.FieldByName(QStringLiteral("DeciDigit")).AsInteger();
    return Decimal::Divide(local, DocArithmetic::RateOf(cdsEntry, "DocRate"), digits);
}

// ------------------------------------------------------------------ new document, load

void TInitBalanceDM::EntryAfterInsert()
{
    // The base goes first because DocDate is read further down and not set in this method.
    TBaseEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    e.FieldByName(QStringLiteral("RoundBit")).SetAsBoolean(false);
    const QString local = QXDllExport::SysValues.SysCur;
    e.FieldByName(QStringLiteral("DocCur")).SetAsString(local);
    // Local digits and format are the starting values; the currency's own row, if OpenCurrency
    // finds one, may replace them below.
    e.FieldByName(QStringLiteral("DeciDigit")).SetAsInteger(LocalDigits());
    e.FieldByName(QStringLiteral("FormatStr")).SetAsString(QXDllExport::SysValues.CurFormat);
    DocArithmetic::Set(e, "DocRate", Decimal::FromInteger(1));
    if (!local.isEmpty()) {
        OpenCurrency(local);
        if (HasRow(cdsPublic)) {
            EntryData::CopyIf(e, cdsPublic, "RndMthd");
            EntryData::CopyIf(e, cdsPublic, "DeciDigit");
            EntryData::CopyIf(e, cdsPublic, "FormatStr");
        }
    }
    const QDate docDate = DateOf(e, "DocDate");
    SetDate(e, "TaxDate", docDate);
    // Thirty days is the default until a payment term sets the date: a document of 1 March falls
    // due on 31 March. Without a document date the due date stays empty.
    SetDate(e, "DueDate", docDate.isValid() ? docDate.addDays(30) : QDate());
    e.FieldByName(QStringLiteral("JrnlMemo")).SetAsString(QString::fromUtf16(m_side.memo));
    e.FieldByName(Name(m_side.tempPartner)).SetAsBoolean(false);
    OrganisationDefaults();
}

void TInitBalanceDM::DocumentLoaded()
{
    LoadPartnerContacts();
}

void TInitBalanceDM::LoadPartnerContacts()
{
    // Closed first, so that without a partner the list stays closed and does not go on showing the
    // previous partner's contacts; ContactChanged then does nothing, as it tests Active.
    cdsLinkMan.Close();
    const int partner = HasRow(cdsEntry) ? EntryData::IntOf(cdsEntry, m_side.partnerID) : 0;
    if (partner != 0) {
        cdsLinkMan.SetCommandText(QStringLiteral("WHERE %1 = %2").arg(Name(m_side.partnerID)).arg(partner));
        cdsLinkMan.Open();
    }
}

void TInitBalanceDM::HeaderBeforeApply()
{
    // The approving save fixes the paid part.
    ClientDataSet& e = cdsEntry;
    // Only a header with status AC, while m_stateCode is not 3, gets its paid fields set; other
    // saves leave them untouched.
    if (m_stateCode == 3 || !HasRow(e) || e.FieldByName(QStringLiteral("DocStatus")).AsString() != QLatin1String("AC"))
        return;
    EntryData::EnsureEdit(e);
    const QByteArray paid(m_side.paid);
    // Paid is what is no longer open: total 1000 with balance 400 gives 600. The same is done for
    // the document currency in the field with the FC suffix.
    DocArithmetic::Set(e, paid.constData(), Amount(e, "DocTotal") - Amount(e, "DocBalance"));
    DocArithmetic::Set(e, (paid + "FC").constData(), Amount(e, "DocTotalFC") - Amount(e, "DocBalanceFC"));
    // Posted here so that the paid fields are part of the row before the apply goes on.
    e.Post();
}

// ------------------------------------------------------------------ partner

void TInitBalanceDM::ApplyPartner()
{
    // Works on the partner row the caller has just read into cdsPublic; with no row the document
    // keeps its partner.
    if (!HasRow(cdsPublic))
        return;
    ClientDataSet& e = cdsEntry;
    const ClientDataSet& c = cdsPublic;
    EntryData::EnsureEdit(e);
    for (const char* name : {m_side.partnerID, m_side.partnerCode, "PayTerm", "PayMethod", "TrnspCode", "Project", "CouTaxNo"})
        EntryData::CopyIf(e, c, name);
    for (const char* name : m_side.partnerCopies)
        EntryData::CopyIf(e, c, name);
    EntryData::CopyIf(e, m_side.partnerName, c, m_side.listName);
    e.FieldByName(Name(m_side.tempPartner)).SetAsBoolean(false);
    EntryData::CopyIf(e, "DocAcctID", c, "DealAcctID");
    EntryData::CopyIf(e, "AcctCode", c, "DealAcctCode");
    EntryData::CopyIf(e, "AcctName", c, "DealAcctName");
    // The discount column is optional in the partner list; a list without it counts as zero.
    const Decimal disc = c.FindField(QStringLiteral("DiscPrcnt")) ? Amount(c, "DiscPrcnt") : Decimal();
    // Both 0 and 100 are taken as no discount and leave the field empty, while 95, say, is stored.
    if (disc.IsZero() || disc == Decimal::FromInteger(100))
        e.FieldByName(QStringLiteral("DiscPrcnt")).Clear();
    else
        DocArithmetic::Set(e, "DiscPrcnt", disc);
    ApplyPartnerMore(c);
    // Contact and currency are taken out while cdsPublic still holds the partner, because
    // OpenCurrency below fills the same data set with the currency's row. DocCur has precedence
    // and CurrCode serves when it is empty.
    const Variant defaultContact = EntryData::ValueOf(c, "LinkManID");
    const QString currency = EntryData::TextOf(c, "DocCur").isEmpty() ? EntryData::TextOf(c, "CurrCode")
                                                                       : EntryData::TextOf(c, "DocCur");
    // Must follow the copying of the partner code, which the memo ends with; the contact load
    // after it likewise reads the new partner ID from the entry.
    SetJournalMemo();
    LoadPartnerContacts();
    // The partner's default contact is preferred, then the first one in the list; with neither,
    // the field is cleared so the former partner's contact does not remain.
    if (!defaultContact.IsEmpty() && defaultContact.ToInt() > 0) {
        e.FieldByName(QStringLiteral("LinkManID")).SetValue(defaultContact);
    } else if (HasRow(cdsLinkMan)) {
        cdsLinkMan.First();
        e.FieldByName(QStringLiteral("LinkManID")).SetValue(cdsLinkMan.FieldByName(QStringLiteral("LinkManID")).Value());
    } else {
        e.FieldByName(QStringLiteral("LinkManID")).Clear();
    }
    // Needs the contact list loaded above, since it looks up the name and phone there.
    ContactChanged(EntryData::IntOf(e, "LinkManID"));
    // An unchanged currency is skipped, which keeps a rate already typed on the document.
    // Otherwise OpenCurrency must come first, as CurrencyChanged copies digits and format from
    // cdsPublic.
    if (!currency.isEmpty() && currency != e.FieldByName(QStringLiteral("DocCur")).AsString()) {
        OpenCurrency(currency);
        CurrencyChanged(currency);
    }
}

void TInitBalanceDM::ChoosePartner(int partnerID)
{
    if (!CanEdit())
        return;
    if (m_side.supplier)
        OpenSupplier(partnerID);
    else
        OpenCustomer(partnerID);
    // An ID that yields no row leaves the document as it was.
    if (HasRow(cdsPublic))
        ApplyPartner();
}

void TInitBalanceDM::PartnerCodeEntered(Variant& value, QString& errorText, bool& error)
{
    if (!CanEdit())
        return;
    const QString text = value.IsEmpty() ? QString() : value.ToString().trimmed();
    ClientDataSet& e = cdsEntry;
    // Leaving the field with the code unchanged must not apply the partner again, as that would
    // overwrite terms, contact and account edited since.
    if (text == e.FieldByName(Name(m_side.partnerCode)).AsString())
        return;
    if (text.isEmpty()) {
        for (const char* name : {m_side.partnerID, m_side.partnerCode, m_side.partnerName, "LinkManID", "JrnlMemo"})
            e.FieldByName(QLatin1String(name)).Clear();
        // With the partner ID cleared this only closes the contact list.
        LoadPartnerContacts();
        return;
    }
    if (m_side.supplier)
        FindSuppliers(text);
    else
        FindCustomers(text);
    // No match refuses the input and leaves the entry's partner in place.
    if (cdsPublic.IsEmpty()) {
        errorText = QString::fromUtf16(m_side.codeError);
        error = true;
        return;
    }
    // A single match is applied without asking, and the typed text is replaced by the code of the
    // found row.
    if (cdsPublic.RecordCount() == 1) {
        value = cdsPublic.FieldByName(Name(m_side.partnerCode)).Value();
        ApplyPartner();
        return;
    }
    // Several matches are left to the user. The value is then read back from the entry, so it
    // shows the picked partner's code, or the earlier code if the picker was cancelled.
    PickPartner(QString(), text);
    value = e.FieldByName(Name(m_side.partnerCode)).Value();
}

void TInitBalanceDM::PickPartner(const QString& fixedCondition, const QString& text)
{
    // The picker is kept and used again, so what is set on it lasts until the next call changes
    // it; the open-state box is reset each time.
    if (!m_partnerPicker)
        m_partnerPicker = NewPartnerPicker(m_form);
    TSelPartnerForm& picker = *m_partnerPicker;
    if (!fixedCondition.isEmpty())
        picker.FixedWhereText = fixedCondition;
    if (picker.ckOpen)
        picker.ckOpen->setChecked(false);
    if (!text.isEmpty()) {
        if (picker.edValue)
            picker.edValue->setText(text);
        // Codes match from their start, names anywhere: 10 finds code 1001 and a name with 10 in
        // the middle, but not code 2010. The brackets keep the OR together when the condition is
        // joined with others.
        picker.WhereText = u'(' + Name(m_side.partnerCode) + QStringLiteral(" Like ") + Quoted(text + u'%') + QStringLiteral(" OR ") +
                           Name(m_side.listName) + QStringLiteral(" Like ") +
                           Quoted(u'%' + text + u'%') + u')';
    }
    // The picker only returns a key; ChoosePartner reads the full row and applies it, the same way
    // as a choice made by ID.
    if (picker.exec() == QDialog::Accepted && !picker.KeyValue.IsEmpty())
        ChoosePartner(picker.KeyValue.ToInt());
}

void TInitBalanceDM::ContactChanged(int linkManID)
{
    // An ID of -1 changes nothing, and neither does a closed list, so the name and phone stored on
    // the document survive in both cases.
    if (linkManID == -1 || !CanEdit() || !cdsLinkMan.Active())
        return;
    ClientDataSet& e = cdsEntry;
    // An ID that is not in the list, such as 0 from an empty LinkManID, clears name and phone.
    // Otherwise phone 1234 with extension 56 becomes 1234-56.
    if (cdsLinkMan.Locate(QStringLiteral("LinkManID"), Variant(linkManID))) {
        e.FieldByName(QStringLiteral("LinkMan")).SetValue(cdsLinkMan.FieldByName(QStringLiteral("ShowName")).Value());
        QString phone = EntryData::TextOf(cdsLinkMan, "BsPhone");
        const QString ext = EntryData::TextOf(cdsLinkMan, "BsExt");
        if (!ext.isEmpty())
            phone += u'-' + ext;
        e.FieldByName(QStringLiteral("LinkPhone")).SetAsString(phone);
    } else {
        e.FieldByName(QStringLiteral("LinkMan")).Clear();
        e.FieldByName(QStringLiteral("LinkPhone")).Clear();
    }
}

void TInitBalanceDM::SetJournalMemo()
{
    // Rebuilds the whole memo from the side's text and the partner code, replacing a memo typed
    // before.
    EntryData::EnsureEdit(cdsEntry);
    cdsEntry.FieldByName(QStringLiteral("JrnlMemo"))
        .SetAsString(QString::fromUtf16(m_side.memo) + QStringLiteral(" - ") +
                     cdsEntry.FieldByName(Name(m_side.partnerCode)).AsString());
}

// ------------------------------------------------------------------ currency and amounts

void TInitBalanceDM::CurrencyChanged(const QString& currCode)
{
    if (!CanEdit())
        return;
    ClientDataSet& e = cdsEntry;
    const Decimal rate = Decimal::FromDouble(QXDllExport::GetCurrencyFixRate(currCode));
    e.FieldByName(QStringLiteral("DocCur")).SetAsString(currCode);
    // A currency without a usable fixed rate (none: 0, unknown: below 0)
    // counts 1, as an empty typed rate does.
    DocArithmetic::Set(e, "DocRate", rate > Decimal() ? rate : Decimal::FromInteger(1));
    // Expects the row of the new currency in cdsPublic. Its digits have to be in the entry before
    // the amounts below are converted, since Currency rounds to them.
    if (HasRow(cdsPublic)) {
        EntryData::CopyIf(e, cdsPublic, "RndMthd");
        EntryData::CopyIf(e, cdsPublic, "DeciDigit");
        EntryData::CopyIf(e, cdsPublic, "FormatStr");
    }
    // The local amounts are kept and the currency amounts derived from them: a local total of 710
    // becomes 100 at rate 7.1.
    DocArithmetic::Set(e, "DocTotalFC", Currency(Amount(e, "DocTotal")));
    DocArithmetic::Set(e, "DocBalanceFC", Currency(Amount(e, "DocBalance")));
}

void TInitBalanceDM::RateChanged(const Variant& rate)
{
    if (!CanEdit())
        return;
    ClientDataSet& e = cdsEntry;
    // A blank rate counts as 1. The local amounts stay fixed, so a local total of 1000 shows as
    // 250 at rate 4 and as 200 at rate 5.
    const Decimal typed = DocArithmetic::Blank(rate) ? Decimal::FromInteger(1) : DocArithmetic::Typed(rate);
    DocArithmetic::Set(e, "DocRate", typed);
    // Both currency amounts follow, so total - balance stays one received
    // part in both currencies.
    DocArithmetic::Set(e, "DocTotalFC", Currency(Amount(e, "DocTotal")));
    DocArithmetic::Set(e, "DocBalanceFC", Currency(Amount(e, "DocBalance")));
}

void TInitBalanceDM::TotalChanged(Variant& value, QString& errorText, bool& error)
{
    if (!CanEdit())
        return;
    ClientDataSet& e = cdsEntry;
    const Decimal total = DocArithmetic::Typed(value);
    const Decimal oldTotal = Amount(e, "DocTotalFC");
    const Decimal balance = Amount(e, "DocBalanceFC");
    // A balance equal to the old total means nothing is paid yet, so the balance moves with the
    // total. This has to be found out before DocTotalFC is overwritten.
    const bool balanceFollows = balance == oldTotal;
    // With total 500 and balance 200, typing 100 is refused because more would be open than the
    // total, and typing 800 keeps the balance at 200. With 500 and 500, typing 300 sets both to
    // 300.
    if (balance > total && !balanceFollows) {
        errorText = QString::fromUtf16(m_side.totalError);
        error = true;
        return;
    }
    DocArithmetic::Set(e, "DocTotalFC", total);
    DocArithmetic::Set(e, "DocTotal", Local(total));
    if (balanceFollows) {
        DocArithmetic::Set(e, "DocBalanceFC", total);
        // Copies the local total just computed, so the two local amounts agree exactly.
        DocArithmetic::Set(e, "DocBalance", Amount(e, "DocTotal"));
    }
}

void TInitBalanceDM::BalanceChanged(const Variant& value)
{
    if (!CanEdit())
        return;
    ClientDataSet& e = cdsEntry;
    const Decimal balance = DocArithmetic::Typed(value);
    DocArithmetic::Set(e, "DocBalanceFC", balance);
    DocArithmetic::Set(e, "DocBalance", Local(balance));
    DocArithmetic::Set(e, "DocTotalFC", balance);
    DocArithmetic::Set(e, "DocTotal", Amount(e, "DocBalance"));
}

// ------------------------------------------------------------------ payment term

QString TInitBalanceDM::BuildPayTermText(int kind, int discDays, int dueDays, const Decimal& discPrcnt)
{
    return ShowPayTermForm::TermText(kind, discDays, dueDays, discPrcnt, false);
}

void TInitBalanceDM::ApplyPayTerm(int payTerm)
{
    if (!CanEdit())
        return;
    ClientDataSet* terms = EntryData::ShellList(QStringLiteral("CDS_PayTerm"));
    // If the shell's list is missing or closed, or lacks the term, dates, percentages and text all
    // stay as they are.
    if (!terms || !terms->Active() || !terms->Locate(QStringLiteral("PayTerm"), Variant(payTerm)))
        return;
    ClientDataSet& e = cdsEntry;
    const Decimal disc = Amount(*terms, "DiscPrcnt");
    DocArithmetic::Set(e, "TermDiscPrcnt", disc);
    DocArithmetic::Set(e, "TermFeePrcnt", Amount(*terms, "FeePrcnt"));
    const int kind = terms->FieldByName(QStringLiteral("PayTermCase")).AsInteger();
    const int discDays = terms->FieldByName(QStringLiteral("DiscDays")).AsInteger();
    const int dueDays = terms->FieldByName(QStringLiteral("DueDays")).AsInteger();
    const QDate docDate = DateOf(e, "DocDate");
    // Both dates are worked out from DocDate and the term's kind: TaxDate with the discount days,
    // DueDate with the due days.
    SetDate(e, "TaxDate", ShowPayTermForm::TermDate(kind, docDate, discDays));
    SetDate(e, "DueDate", ShowPayTermForm::TermDate(kind, docDate, dueDays));
    e.FieldByName(QStringLiteral("PayTermText")).SetAsString(BuildPayTermText(kind, discDays, dueDays, disc));
}

void TInitBalanceDM::ShowPayTermDialog()
{
    if (!HasRow(cdsEntry))
        return;
    // The dialog is created once and kept, so every value it shows is filled in again from the
    // entry on each call.
    if (!m_payTermForm)
        m_payTermForm = TQXCustomForm::Create<TShowPayTermForm>(m_form);
    TShowPayTermForm& form = *m_payTermForm;
    ClientDataSet& e = cdsEntry;
    form.FUpdating = true;
    form.FDocDate = DateOf(e, "DocDate");
    form.FPayTerm = e.FieldByName(QStringLiteral("PayTerm")).AsInteger();
    form.edTermDiscPrcnt->SetEditValue(e.FieldByName(QStringLiteral("TermDiscPrcnt")).Value());
    form.edTermFeePrcnt->SetEditValue(e.FieldByName(QStringLiteral("TermFeePrcnt")).Value());
    form.lbTaxDate->setText(QXUtils::FormatDateYMD(e.FieldByName(QStringLiteral("TaxDate")).Value().ToDateTime()));
    form.lbDueDate->setText(QXUtils::FormatDateYMD(e.FieldByName(QStringLiteral("DueDate")).Value().ToDateTime()));
    form.FDocTotal = Amount(e, "DocTotalFC");
    form.FFormatStr = EntryData::TextOf(e, "FormatStr");
    form.edPayTermPropertiesEditValueChanged();
    // Without an entry form the mode counts as 3, the only mode in which the result is written
    // back.
    const int mode = m_form ? m_form->EditMode() : 3;
    form.SetEditMode(mode);
    // In other modes the dialog only displays the term. CanEdit is asked again after it closes,
    // before a field is touched.
    if (form.exec() != QDialog::Accepted || mode != 3 || !CanEdit())
        return;
    e.FieldByName(QStringLiteral("PayTerm")).SetValue(form.edPayTerm->EditValue());
    DocArithmetic::Set(e, "TermDiscPrcnt", form.DiscPrcnt());
    DocArithmetic::Set(e, "TermFeePrcnt", form.FeePrcnt());
    const QDate docDate = form.FDocDate;
    SetDate(e, "TaxDate", ShowPayTermForm::TermDate(form.TermCase(), docDate, form.DiscDays()));
    SetDate(e, "DueDate", ShowPayTermForm::TermDate(form.TermCase(), docDate, form.DueDays()));
    // The text is rebuilt from the same kind, days and discount that gave the dates, so the
    // wording and the dates agree.
    e.FieldByName(QStringLiteral("PayTermText"))
        .SetAsString(BuildPayTermText(form.TermCase(), form.DiscDays(), form.DueDays(), form.DiscPrcnt()));
}

// ------------------------------------------------------------------ account

void TInitBalanceDM::AccountEntered(Variant& value, QString& errorText, bool& error)
{
    if (!CanEdit())
        return;
    ClientDataSet& e = cdsEntry;
    const QString code = value.IsEmpty() ? QString() : value.ToString().trimmed();
    if (code.isEmpty()) {
        // ID, code and name are cleared together, so that no part of the former account remains.
        for (const char* name : {"DocAcctID", "AcctCode", "AcctName"})
            e.FieldByName(QLatin1String(name)).Clear();
        return;
    }
    // The lookup is limited to accounts carrying the side's check item, so an account that exists
    // without it is refused with the same message.
    LookupAccount(code, AccountCondition());
    if (!HasRow(cdsPublic)) {
        errorText = QStringLiteral("输入会计科目不存在");
        error = true;
        return;
    }
    e.FieldByName(QStringLiteral("DocAcctID")).SetValue(cdsPublic.FieldByName(QStringLiteral("AcctID")).Value());
    e.FieldByName(QStringLiteral("AcctCode")).SetValue(cdsPublic.FieldByName(QStringLiteral("AcctCode")).Value());
    e.FieldByName(QStringLiteral("AcctName")).SetValue(cdsPublic.FieldByName(QStringLiteral("AcctName")).Value());
    // The editor gets the code as the chart holds it, not as typed.
    value = e.FieldByName(QStringLiteral("AcctCode")).Value();
}

// ------------------------------------------------------------------ import

void TInitBalanceDM::ImportBalances()
{
    if (!m_importForm)
        m_importForm = NewImportForm(m_form);
    if (m_importForm->exec() != QDialog::Accepted)
        return;
    try {
        const int first = WriteImported(*m_importForm->cdsData);
        QXUtils::ShowInformation(QString::fromUtf16(m_side.imported));
        // WriteImported returns the first new document's ID, or 0 when there were no rows; only a
        // real ID is opened.
        if (first > 0)
            OpenDocument(first);
    } catch (const std::exception& failure) {
        // Failures from the import, including a row's refusal, arrive here as exceptions and are
        // shown as a warning.
        QXUtils::ShowWarningInfo(EntryData::MessageOf(failure));
    }
}

int TInitBalanceDM::WriteImported(ClientDataSet& rows)
{
    if (!rows.Active() || rows.IsEmpty())
        return 0;
    const QXDllExport::WaitScope wait;
    // What the shown document gives; the rest is a new document's.
    const bool shown = HasRow(cdsEntry);
    // A value on the shown document wins; if it is empty or no document is shown, the fallback is
    // used. For NumCa and DocType the fallback is the first row of their lists.
    const auto shownOr = [&](const char* name, const Variant& fallback) {
        const Variant v = shown ? EntryData::ValueOf(cdsEntry, name) : Variant();
        return v.IsEmpty() ? fallback : v;
    };
    Variant numCa;
    if (HasRow(cdsNumCa)) {
        cdsNumCa.First();
        numCa = cdsNumCa.FieldByName(QStringLiteral("NumCa")).Value();
    }
    numCa = shownOr("NumCa", numCa);
    Variant docType;
    if (HasRow(cdsDocType)) {
        cdsDocType.First();
        docType = cdsDocType.FieldByName(QStringLiteral("DocType")).Value();
    }
    docType = shownOr("DocType", docType);
    const std::function<Variant(const char*)> shownValue = [&](const char* name) { return shownOr(name, Variant()); };
    const Variant userID = EntryData::SessionVar(QStringLiteral("UserID"));
    const QString userName = QXDllExport::GetUserName();
    const int userDocID = QXDllExport::GetUserDocID();

    ClientDataSet out;
    out.SetRemoteServer(QXDllExport::AppServer);
    out.SetProviderName(cdsEntry.ProviderName());
    // The condition is never true, so opening brings the provider's fields without rows, and the
    // new documents are appended to an empty set.
    out.SetCommandText(QStringLiteral("WHERE 1=-1"));
    out.Open();
    struct CurrencyFacts {
        Decimal rate;
        Variant digits, format, method;
    };
    // Each currency is looked up once, however many rows use it.
    QHash<QString, CurrencyFacts> currencies;
    const auto currencyOf = [&](const QString& code, int row) -> const CurrencyFacts& {
        auto it = currencies.find(code);
        if (it != currencies.end())
            return *it;
        CurrencyFacts facts;
        facts.rate = Decimal::FromDouble(QXDllExport::GetCurrencyFixRate(code));
        // Stricter than CurrencyChanged, which falls back to 1: an import stops at the first row
        // whose currency has no rate above zero, and the message names that row.
        if (!(facts.rate > Decimal()))
            throw platform::Error(TInitBalanceImportForm::RowText(row, QStringLiteral("货币“%1”的汇率无效。").arg(code)));
        OpenCurrency(code);
        if (HasRow(cdsPublic)) {
            facts.digits = EntryData::ValueOf(cdsPublic, "DeciDigit");
            facts.format = EntryData::ValueOf(cdsPublic, "FormatStr");
            facts.method = EntryData::ValueOf(cdsPublic, "RndMthd");
        }
        return *currencies.insert(code, facts);
    };
    const int count = rows.RecordCount();
    const int localDigits = LocalDigits();
    int first = 0;
    QXDllExport::ServerTransaction transaction;
    // Reserves one ID per row in a single call. Rows take them in order: with first 501 and three
    // rows, the documents are 501, 502 and 503.
    first = QXDllExport::GetNewEntityIDs(QString::number(m_objType), count);
    // The numbers: one take per run of rows of one date, so every row
    // gets the number it would get taken alone, in the rows' order.
    const int category = numCa.IsEmpty() ? 0 : numCa.ToInt();
    // Stays empty without a numbering category; the documents then get an empty DocNum, and the
    // write loop must not index this list.
    QStringList numbers;
    if (category > 0) {
        numbers.reserve(count);
        QList<Variant> dates;
        dates.reserve(count);
        // Dates are gathered in the same row order as the write loop below, which is what lets
        // numbers[row - 1] belong to that row.
        for (rows.First(); !rows.Eof(); rows.Next())
            dates << rows.FieldByName(QStringLiteral("DocDate")).Value();
        // Only neighbouring equal dates share a call: dates A, A, B, A make runs of 2, 1 and 1, so
        // three calls. Sorting them to save calls would change which row gets which number.
        for (int at = 0; at < count;) {
            int end = at + 1;
            while (end < count && dates[end] == dates[at])
                ++end;
            const platform::DateTime day = dates[at].IsEmpty() ? platform::DateTime() : dates[at].ToDateTime();
            numbers << QXDllExport::GetNextDocNums(m_objType, category, day, end - at);
            at = end;
        }
    }
    int row = 0;
    rows.DisableControls();
    // Enables the controls again on every way out, including an exception thrown for a row.
    struct Enable {
        ClientDataSet& ds;
        ~Enable() { ds.EnableControls(); }
    } enable{rows};
    for (rows.First(); !rows.Eof(); rows.Next()) {
        ++row;
        const QString cur = rows.FieldByName(QStringLiteral("DocCur")).AsString();
        // The reference points into the hash, where a later insert may move entries, so it is
        // fetched anew for each row and not held over.
        const CurrencyFacts& currency = currencyOf(cur, row);
        const Variant date = rows.FieldByName(QStringLiteral("DocDate")).Value();
        const QDate day = date.IsEmpty() ? QDate() : date.ToDateTime().Date();
        out.Append();
        out.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(first + row - 1);
        out.FieldByName(QStringLiteral("ObjType")).SetAsInteger(m_objType);
        out.FieldByName(QStringLiteral("DocDate")).SetValue(date);
        out.FieldByName(QStringLiteral("NumCa")).SetValue(numCa);
        out.FieldByName(QStringLiteral("HandWrtten")).SetAsBoolean(false);
        out.FieldByName(QStringLiteral("Printed")).SetAsBoolean(false);
        out.FieldByName(QStringLiteral("DocNum")).SetAsString(category > 0 ? numbers[row - 1] : QString());
        out.FieldByName(QStringLiteral("DocType")).SetValue(docType);
        out.FieldByName(QStringLiteral("UserDocID")).SetAsInteger(userDocID);
        // Imported documents start as drafts, whatever the state of the shown document.
        out.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("CG"));
        out.FieldByName(QStringLiteral("StatusDesc")).SetAsString(QStringLiteral("草稿"));
        out.FieldByName(QStringLiteral("Maker")).SetAsString(userName);
        out.FieldByName(QStringLiteral("MakerID")).SetValue(userID);
        out.FieldByName(QStringLiteral("MakeDate")).SetAsDateTime(QXDllExport::GetSysDateTime());
        for (const char* name : {m_side.partnerID, m_side.partnerCode, m_side.partnerName, "PayTerm", "PayTermText",
                                 "PayMethod", "TrnspCode", "Project", "CouTaxNo", "LinkManID", "LinkMan", "DocAcctID",
                                 "AcctCode", "AcctName", "PONum", "Remark"})
            EntryData::CopyIf(out, rows, name);
        out.FieldByName(Name(m_side.tempPartner)).SetAsBoolean(false);
        out.FieldByName(QStringLiteral("RoundBit")).SetAsBoolean(false);
        // Runs after the common fields, so a side may set its own values over them, but before
        // memo, dates, currency and amounts, which are assigned below and would replace what it
        // sets there.
        ImportedFields(out, rows, shownValue);
        out.FieldByName(QStringLiteral("JrnlMemo"))
            .SetAsString(QString::fromUtf16(m_side.memo) + QStringLiteral(" - ") +
                         rows.FieldByName(Name(m_side.partnerCode)).AsString());
        SetDate(out, "TaxDate", day);
        SetDate(out, "DueDate", day.isValid() ? day.addDays(30) : QDate());
        out.FieldByName(QStringLiteral("DocCur")).SetAsString(cur);
        out.FieldByName(QStringLiteral("DeciDigit")).SetValue(currency.digits);
        out.FieldByName(QStringLiteral("FormatStr")).SetValue(currency.format);
        out.FieldByName(QStringLiteral("RndMthd")).SetValue(currency.method);
        // The local total: the row's own, else the currency total at the
        // currency's fixed rate; the whole amount is open.
        const Decimal totalFC = Amount(rows, "DocTotalFC");
        // A local total of zero counts as not given.
        const Decimal given = Amount(rows, "DocTotal");
        const Decimal total = given.IsZero() ? (totalFC * currency.rate).Round(localDigits) : given;
        // A given local total decides the rate, so the three figures fit together: 700 for 100 in
        // currency gives rate 7, even if the fixed rate is 7.1. Eight decimals keep the rounding
        // small. Without a given total, 100 at 7.1 gives 710.
        const Decimal rate = given.IsZero() ? currency.rate : Decimal::Divide(total, totalFC, 8);
        DocArithmetic::Set(out, "DocRate", rate);
        DocArithmetic::Set(out, "DocTotalFC", totalFC);
        DocArithmetic::Set(out, "DocTotal", total);
        DocArithmetic::Set(out, "DocBalanceFC", totalFC);
        DocArithmetic::Set(out, "DocBalance", total);
        // Zero paid follows from the balance being set to the full total, in both currencies.
        DocArithmetic::Set(out, QByteArray(m_side.paid).append("FC").constData(), Decimal());
        DocArithmetic::Set(out, m_side.paid, Decimal());
        out.Post();
    }
    // Each row is saved as the form saves a draft: with the side's
    // document hooks around the apply, in the same transaction.
    const auto hooks = [&](const char* hook) {
        if (!m_side.hooksOnEverySave)
            return;
        for (int at = 0; at < count; ++at) {
            // A non-empty result is a refusal. IDs were given in row order, so offset at is row at
            // + 1 in the message, and the throw leaves the transaction uncommitted.
            const QString refusal = QXDllExport::RunDocumentHook(QLatin1String(hook), m_objType, first + at, 0);
            if (!refusal.isEmpty())
                throw platform::Error(TInitBalanceImportForm::RowText(at + 1, refusal));
        }
    };
    // The order matters: the first hooks run before the rows are sent, the second ones after the
    // apply. The commit comes last, so a failure in any of these steps means it is not reached and
    // no import is confirmed in part.
    hooks("DocBeforeUpdates");
    QXDllExport::ApplyUpdatesChecked(out);
    hooks("DocAfterUpdates");
    transaction.Commit();
    return first;
}
