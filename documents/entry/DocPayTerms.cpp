// The header's payment term, payment details and address dialogs of the
// trade document data module.

#include "client/QXListDataDM.h"
#include "controls/QXUtils.h"
#include "controls/forms/QXFrame.h"
#include "documents/dialogs/AddressForm.h"
#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/DocEntryDM.h"
#include "documents/entry/EntryData.h"
#include "documents/dialogs/PayInfoDialog.h"
#include "documents/dialogs/ShowPayTermForm.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PayInfoForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QLabel>
#include <QPointer>
#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

// The dialogs of the header's buttons, made on first use and kept; children
// of the entry form (so they centre on it), freed with the module unless
// the form freed them first.
struct TDocEntryDM::HeaderDialogs {
    // A QPointer turns null when the entry form deletes its child dialog. The callers test for
    // that and create the dialog again instead of using a dangling pointer.
    QPointer<TShowPayTermForm> payTerm;
    QPointer<TAddressForm> address;
    QPointer<TShowPayInfoForm> payInfo;

    ~HeaderDialogs()
    {
        // Deleting a null pointer does nothing, so dialogs that were never opened or are already
        // gone need no test.
        delete payTerm.data();
        delete address.data();
        delete payInfo.data();
    }
};

// The deleter is defined where HeaderDialogs is a complete type. Deleting it where it is only
// declared would not run the destructor that frees the dialogs.
void TDocEntryDM::HeaderDialogsDeleter::operator()(HeaderDialogs* dialogs) const
{
    delete dialogs;
}

TDocEntryDM::HeaderDialogs& TDocEntryDM::GetHeaderDialogs()
{
    if (!m_headerDialogs)
        m_headerDialogs.reset(new HeaderDialogs);
    return *m_headerDialogs;
}

namespace {

QWidget* DialogParent(TDocEntryHost* host)
{
    return host ? host->HostWidget() : nullptr;
}

// A missing field and a null one both give an invalid QDate, which SetDate writes back as null and
// DateText shows as empty text.
QDate DateOf(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsDateTime().Date() : QDate();
}

void SetDate(ClientDataSet& ds, const char* name, QDate date)
{
    Field& f = ds.FieldByName(QLatin1String(name));
    if (date.isValid())
        f.SetAsDateTime(platform::DateTime::FromDate(date));
    else
        f.SetValue(Variant::Null());
}

QString DateText(QDate date)
{
    return date.isValid() ? QXUtils::FormatDateYMD(platform::DateTime::FromDate(date)) : QString();
}

// Blank text gives an invalid date, so a label left empty by DateText comes back as null in the
// header.
QDate ParsedDate(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    return QXUtils::ParseDateText(text).Date();
}

bool InEditState(const ClientDataSet& ds)
{
    return ds.State() == platform::dsEdit || ds.State() == platform::dsInsert;
}

} // namespace

// ------------------------------------------------------------------ payment terms

QString TDocEntryDM::BuildPayTermText(int payTermCase, int discDays, int dueDays, const Decimal& discPrcnt,
                                      const Decimal& feePrcnt)
{
    (void)feePrcnt;
    return ShowPayTermForm::TermText(payTermCase, discDays, dueDays, discPrcnt, false);
}

// Takes over a term from the shared CDS_PayTerm list. An unknown term, a closed list or a document
// that can't be edited leaves the header untouched. The changes stay in the open edit; posting is
// left to the caller.
void TDocEntryDM::ApplyPayTerm(int payTerm)
{
    if (!CanEdit() || !EntryData::HasRow(cdsEntry) || !QXDllExport::ListData)
        return;
    ClientDataSet& terms = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_PayTerm"));
    // Locate also moves the list to the term's row, and the reads of percentages, days and case
    // below depend on that position.
    if (!terms.Active() || !terms.Locate(QStringLiteral("PayTerm"), Variant(payTerm)))
        return;
    ClientDataSet& h = cdsEntry;
    PartLineRules::EnsureEdit(h);
    const Decimal disc = PartLineRules::Value(terms, "DiscPrcnt");
    const Decimal fee = PartLineRules::Value(terms, "FeePrcnt");
    DocArithmetic::Set(h, "TermDiscPrcnt", disc);
    DocArithmetic::Set(h, "TermFeePrcnt", fee);
    const int termCase = terms.FieldByName(QStringLiteral("PayTermCase")).AsInteger();
    const int discDays = terms.FieldByName(QStringLiteral("DiscDays")).AsInteger();
    const int dueDays = terms.FieldByName(QStringLiteral("DueDays")).AsInteger();
    const QDate docDate = DateOf(h, "DocDate");
    // Both dates are counted from the document date: TaxDate with the discount days, DueDate with
    // the due days. A later change of DocDate doesn't come through here.
    SetDate(h, "TaxDate", ShowPayTermForm::TermDate(termCase, docDate, discDays));
    SetDate(h, "DueDate", ShowPayTermForm::TermDate(termCase, docDate, dueDays));
    if (Field* text = h.FindField(QStringLiteral("PayTermText")))
        text->SetAsString(BuildPayTermText(termCase, discDays, dueDays, disc, fee));
}

// The dialog can be opened for viewing whenever the header has a row. Its values reach the header
// only if it is accepted and HeaderWritable holds at that moment.
void TDocEntryDM::ShowPayTermDialog()
{
    if (!EntryData::HasRow(cdsEntry))
        return;
    HeaderDialogs& dialogs = GetHeaderDialogs();
    if (!dialogs.payTerm)
        dialogs.payTerm = TQXCustomForm::Create<TShowPayTermForm>(DialogParent(m_host));
    TShowPayTermForm& form = *dialogs.payTerm;
    ClientDataSet& h = cdsEntry;
    // The form is reused, so the values it shows are loaded again from the header on each call;
    // otherwise those of the last opening would remain.
    form.FUpdating = true;
    form.FDocDate = DateOf(h, "DocDate");
    form.FPayTerm = h.FieldByName(QStringLiteral("PayTerm")).AsInteger();
    form.edTermDiscPrcnt->SetEditValue(h.FieldByName(QStringLiteral("TermDiscPrcnt")).Value());
    form.edTermFeePrcnt->SetEditValue(h.FieldByName(QStringLiteral("TermFeePrcnt")).Value());
    form.lbTaxDate->setText(DateText(DateOf(h, "TaxDate")));
    form.lbDueDate->setText(DateText(DateOf(h, "DueDate")));
    form.FDocTotal = PartLineRules::Value(h, "DocTotalFC");
    form.FFormatStr = DocArithmetic::Text(h, "FormatStr");
    form.edPayTermPropertiesEditValueChanged();
    form.SetEditMode(HostEditMode());
    if (form.exec() != QDialog::Accepted || !HeaderWritable())
        return;
    // m_ready is false while the fields are written one by one, and the rollback restores it on
    // return or on an exception.
    const QScopedValueRollback<bool> ready(m_ready, false);
    if (!InEditState(h))
        h.Edit();
    h.FieldByName(QStringLiteral("PayTerm")).SetValue(form.edPayTerm->EditValue());
    DocArithmetic::Set(h, "TermDiscPrcnt", form.DiscPrcnt());
    DocArithmetic::Set(h, "TermFeePrcnt", form.FeePrcnt());
    // The two dates are read back from the label texts, so the labels must keep a format that
    // ParsedDate can read.
    SetDate(h, "TaxDate", ParsedDate(form.lbTaxDate->text()));
    SetDate(h, "DueDate", ParsedDate(form.lbDueDate->text()));
    if (Field* text = h.FindField(QStringLiteral("PayTermText")))
        text->SetAsString(BuildPayTermText(form.TermCase(), form.DiscDays(), form.DueDays(), form.DiscPrcnt(),
                                           form.FeePrcnt()));
}

// ------------------------------------------------------------------ edit mode

int TDocEntryDM::HostEditMode() const
{
    if (m_host) {
        if (auto* form = dynamic_cast<TQXCustomForm*>(m_host->HostWidget()))
            return form->EditMode();
    }
    return FormEditMode();
}

// A draft's form is in mode 3; an approved document's header writes only
// where the mode leaves editors writable.
bool TDocEntryDM::HeaderWritable() const
{
    // Mode 3 is writable whatever the state. Mode 2 needs m_stateCode 1, which BeginAmendment
    // sets: with state 3 the header is read-only, during an amendment it is open, and
    // EndStoredAmendment closes it again.
    const int mode = HostEditMode();
    return mode == 3 || (mode == 2 && m_stateCode == 1);
}

// ------------------------------------------------------------------ payment details

void TDocEntryDM::ShowPayInfo()
{
    // The trade documents keep the method, the date and the cheque number
    // (PayNum) in the header.
    static const PayInfoDialog::FieldMap map{
        {{QStringLiteral("PayMethod"), QStringLiteral("PayMethod")}, {QStringLiteral("ChequeNo"), QStringLiteral("PayNum")}},
        {{QStringLiteral("PayMethod"), QStringLiteral("PayMethod")},
         {QStringLiteral("PayDate"), QStringLiteral("PayDate")},
         {QStringLiteral("PayNum"), QStringLiteral("ChequeNo")}}};
    // The map pairs the header's PayNum with the dialog data's ChequeNo, and its second list names
    // that pair in the opposite order. The writable test is passed as a function, so it is
    // evaluated when the dialog asks and not fixed beforehand.
    PayInfoDialog::Show(cdsEntry, cdsPayInfo, GetHeaderDialogs().payInfo, DialogParent(m_host), HostEditMode(),
                  [this] { return HeaderWritable(); }, map);
}

// ------------------------------------------------------------------ addresses

void TDocEntryDM::ShowShipToAddress()
{
    ShowAddress("ShipToID");
}

void TDocEntryDM::ShowPayToAddress()
{
    ShowAddress("PayToID");
}

// Serves both address buttons; idField decides which address is shown. A closed header, a missing
// field or an id of zero or less returns without a message.
void TDocEntryDM::ShowAddress(const char* idField)
{
    const Field* id = cdsEntry.Active() ? cdsEntry.FindField(QLatin1String(idField)) : nullptr;
    if (!id || !EntryData::HasRow(cdsEntry) || id->AsInteger() <= 0)
        return;
    QXDllExport::BeginWait();
    HeaderDialogs& dialogs = GetHeaderDialogs();
    try {
        if (!dialogs.address)
            dialogs.address = TQXCustomForm::Create<TAddressForm>(DialogParent(m_host));
    } catch (...) {
        // If the form can't be created, the wait started above must end before the exception
        // travels on, or it would outlast the failed call.
        QXDllExport::EndWait(true);
        throw;
    }
    // One form serves ship-to and pay-to, so the id has to be set before each showing.
    dialogs.address->AddressID = id->AsInteger();
    dialogs.address->exec();
}
