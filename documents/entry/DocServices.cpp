// Services of the trade document module for the document forms and the
// modules built on it: renumbering for a new document date (with the tax
// date that follows it), the batch dates and the volume of a line, the
// header's GL voucher, look-ups of purchase items, suppliers and accounts,
// clearing a line's source reference and the amendment mode.
//
// TaxDate is also the discount date of the payment terms, usually after the
// document date: a new DocDate that passes it moves it up to that date, an
// earlier one leaves it.

#include "documents/entry/DocEntryDM.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "documents/dialogs/DocArithmetic.h"
#include "documents/dialogs/PriceHistoryForm.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/EntryLineTools.h"
#include "documents/entry/EntryModule.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/data/Field.h"

#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::DateTime;
using platform::Field;
using platform::Variant;

// Carries out changes to the header and the current line that the forms ask for, and builds the
// lookups they need. A new date runs through RenumberAt and NumberForDate; a dimension runs
// through CalcLineVolume into DistributeExpenses. Lookups leave their result in cdsPublic, from
// where an account is copied into the header. An amendment turns m_stateCode from 3 to 1 and
// freezes the line count in ApprovedLines, which CurrentLineLocked relies on; ApplyDocumentUpdates
// wraps the save in two routines, and EndStoredAmendment sets the state back to 3.
QString TDocEntryDM::NumberForDate(int numCa, const DateTime& date)
{
    ClientDataSet& h = cdsEntry;
    // A header that was never stored simply takes the next number. A stored one already owns a
    // number, so its old series, date and number go into the decision.
    if (h.GetUpdateStatus() == platform::usInserted)
        return QXDllExport::GetNextDocNum(m_objType, numCa, false, date);
    // OldValue is the value before the pending changes. Changing the date twice before a save
    // therefore still compares with the stored document, not with the first attempt.
    const auto old = [&h](const char* name) { return h.FieldByName(QLatin1String(name)).OldValue(); };
    const Variant oldDate = old("DocDate");
    return QXDllExport::GetChangedDocNum(m_objType, numCa, old("NumCa").IsEmpty() ? 0 : old("NumCa").ToInt(), date,
                                         oldDate.IsEmpty() ? DateTime() : oldDate.ToDateTime(), old("DocNum").ToString(),
                                         false);
}

// Writes DocNum and perhaps TaxDate but not DocDate, and expects the header to be in edit state
// already.
void TDocEntryDM::RenumberAt(const DateTime& date)
{
    ClientDataSet& h = cdsEntry;
    h.FieldByName(QStringLiteral("DocNum"))
        .SetAsString(NumberForDate(h.FieldByName(QStringLiteral("NumCa")).AsInteger(), date));
    Field* taxDate = h.FindField(QStringLiteral("TaxDate"));
    // With TaxDate on 10 March, a new date of 15 March moves it to 15 March, while 5 March leaves
    // it at 10 March. A null TaxDate stays null.
    if (taxDate && !taxDate->IsNull() && taxDate->AsDateTime() < date)
        taxDate->SetAsDateTime(date);
}

// Adjusts the number for a date without storing the date itself; SetDocDate does both. A header
// marked HandWrtten keeps its number, and an empty date changes no field.
void TDocEntryDM::RenumberForDate(const Variant& date)
{
    ClientDataSet& h = cdsEntry;
    if (!EntryData::HasRow(h) || !CanEdit() || h.FieldByName(QStringLiteral("HandWrtten")).AsBoolean())
        return;
    DocArithmetic::EnsureEdit(h);
    if (!date.IsEmpty())
        RenumberAt(date.ToDateTime());
}

void TDocEntryDM::SetDocDate(const Variant& date)
{
    ClientDataSet& h = cdsEntry;
    if (!h.Active())
        return;
    DocArithmetic::EnsureEdit(h);
    // The shift of TaxDate sits inside RenumberAt, so a header marked HandWrtten keeps both its
    // number and its TaxDate here.
    if (!h.FieldByName(QStringLiteral("HandWrtten")).AsBoolean() && !date.IsEmpty())
        RenumberAt(date.ToDateTime());
    Field& docDate = h.FieldByName(QStringLiteral("DocDate"));
    // An empty date clears DocDate, while the number given for the former date stays.
    if (date.IsEmpty())
        docDate.Clear();
    else
        docDate.SetAsDateTime(date.ToDateTime());
}

void TDocEntryDM::BatchBeginEntered(Variant& value, QString& errorText, bool& error)
{
    (void)errorText;
    (void)error;
    DocArithmetic::EnsureEdit(cdsItem);
    EntryLineTools::SetBatchDates(cdsItem, value, QStringLiteral("BatchBegin"), QStringLiteral("BatchEnd"), 1);
}

// Mirrors BatchBeginEntered: the two field names change places and the last argument turns from 1
// to -1.
void TDocEntryDM::BatchEndEntered(Variant& value, QString& errorText, bool& error)
{
    (void)errorText;
    (void)error;
    DocArithmetic::EnsureEdit(cdsItem);
    EntryLineTools::SetBatchDates(cdsItem, value, QStringLiteral("BatchEnd"), QStringLiteral("BatchBegin"), -1);
}

void TDocEntryDM::OpenLinkedVoucher()
{
    // Without a host the voucher is opened with handle 0.
    EntryModule::OpenHeaderJournal(cdsEntry, m_host ? m_host->HostHandle() : 0);
}

// ------------------------------------------------------------------ line volume

void TDocEntryDM::CalcLineVolume()
{
    ClientDataSet& line = cdsItem;
    DocArithmetic::EnsureEdit(line);
    // The factors are read through Exact and only the product is rounded, so rounding errors don't
    // multiply: 1.25 × 2 × 0.333 is 0.8325 and is stored as 0.83.
    const auto value = [&line](const char* name) { return PartLineRules::Exact(line.FindField(QLatin1String(name))); };
    PartLineRules::Store(line.FieldByName(QStringLiteral("Volume")),
                     (value("Length1") * value("Width1") * value("Height1")).Round(2));
    // Runs after the new volume is in the line, here and in VolumeEntered, so the distribution
    // never works with the former one.
    DistributeExpenses();
}

// The three dimension handlers meet here. The typed value must be in the line before
// CalcLineVolume, which reads all three dimensions from the fields and not from the editor.
void TDocEntryDM::DimensionEntered(const char* field, const Variant& value)
{
    if (!CanEdit())
        return;
    DocArithmetic::EnsureEdit(cdsItem);
    PartLineRules::Store(cdsItem.FieldByName(QLatin1String(field)), DocArithmetic::Typed(value));
    CalcLineVolume();
}

void TDocEntryDM::LengthEntered(const Variant& value)
{
    DimensionEntered("Length1", value);
}

void TDocEntryDM::WidthEntered(const Variant& value)
{
    DimensionEntered("Width1", value);
}

void TDocEntryDM::HeightEntered(const Variant& value)
{
    DimensionEntered("Height1", value);
}

void TDocEntryDM::VolumeEntered(const Variant& value)
{
    if (!CanEdit())
        return;
    ClientDataSet& line = cdsItem;
    DocArithmetic::EnsureEdit(line);
    const platform::Decimal volume = DocArithmetic::Typed(value);
    // A volume of zero is stored as null rather than as 0.
    if (volume.IsZero())
        line.FieldByName(QStringLiteral("Volume")).Clear();
    else
        PartLineRules::Store(line.FieldByName(QStringLiteral("Volume")), volume);
    // A volume typed by hand need no longer equal length × width × height, so the dimensions are
    // emptied instead of contradicting it.
    for (const char* name : {"Length1", "Width1", "Height1"})
        line.FieldByName(QLatin1String(name)).Clear();
    DistributeExpenses();
}

// ------------------------------------------------------------------ look-ups

void TDocEntryDM::FindBuyItems(const QString& text, const QString& plant, bool firstOnly)
{
    // The condition comes from the general item search and its sale flag is swapped for the
    // purchase flag by text. The swap depends on the exact spelling "IsSale = 1"; if
    // ItemSearchWhere wrote it differently, the search would silently keep filtering on the sale
    // flag.
    QString where = ItemSearchWhere(text, EntryData::DefaultPlant(plant));
    where.replace(QStringLiteral("IsSale = 1"), QStringLiteral("IsBuy = 1"));
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListBuyMateriel"),
                             QLatin1String(firstOnly ? "TOP 1 " : "TOP 2 ") + QStringLiteral("WHERE ") + where +
                                 QStringLiteral(" ORDER BY LastPurDate DESC, PartCode"));
}

void TDocEntryDM::OpenSupplier(int supplierID)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListSupplier"), QStringLiteral("WHERE SupplierID=%1").arg(supplierID));
}

QString TDocEntryDM::SupplierSearchWhere(const QString& text)
{
    return EntryData::SupplierSearchWhere(text);
}

// Two rows are enough for a caller to tell a single match from several, without fetching the whole
// list. The latest LastPurDate comes first, so taking the first row means the supplier bought from
// most recently.
void TDocEntryDM::FindSuppliers(const QString& text, const QString& extraCondition)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListSupplier"),
                             QStringLiteral("TOP 2 WHERE ") + SupplierSearchWhere(text) +
                                 EntryData::AndExtra(extraCondition) + QStringLiteral(" ORDER BY LastPurDate DESC, SuppCode"));
}

// The brackets around code and name keep IsNode and the extra condition valid for both; without
// them a match on the code alone would pass. If several accounts match, the lowest AcctCode is
// returned.
void TDocEntryDM::FindAccount(const QString& text, const QString& extraCondition)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListAccounting"),
                             QStringLiteral("TOP 1 WHERE (AcctCode = ") + EntryData::Quoted(text) +
                                 QStringLiteral(" OR AcctName") + EntryData::Contains(text) +
                                 QStringLiteral(") AND IsNode = 1") + EntryData::AndExtra(extraCondition) +
                                 QStringLiteral(" ORDER BY AcctCode"));
}

const TDocEntryDM::HeaderAccount TDocEntryDM::PaymentAccount{"PayAcctID", "AcctCode", "AcctName",
                                                              "(IsCash = 1 OR IsBank = 1)"};

QString TDocEntryDM::CashAccounts()
{
    // Stands alone as a full condition and so names IsNode itself. PaymentAccount leaves it out
    // because FindAccount adds it.
    return QStringLiteral("(IsNode = 1) AND (IsCash = 1 OR IsBank = 1)");
}

// Changes nothing unless both the header and the account have a row. The name field receives the
// account's FullName, although FindAccount searches in AcctName. The edit is left open for the
// caller.
void TDocEntryDM::TakeHeaderAccount(const HeaderAccount& fields, const ClientDataSet& account)
{
    ClientDataSet& e = cdsEntry;
    if (!EntryData::HasRow(e) || !EntryData::HasRow(account))
        return;
    PartLineRules::EnsureEdit(e);
    EntryData::CopyIf(e, fields.id, account, "AcctID");
    EntryData::CopyIf(e, fields.code, account, "AcctCode");
    EntryData::CopyIf(e, fields.name, account, "FullName");
}

// True means the header was changed, either cleared by blank text or filled from the account
// found. False with errorText set means no account matched; false with errorText untouched means
// the header has no row.
bool TDocEntryDM::HeaderAccountEntered(const HeaderAccount& fields, const QString& text, QString& errorText)
{
    ClientDataSet& e = cdsEntry;
    if (!EntryData::HasRow(e))
        return false;
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        PartLineRules::EnsureEdit(e);
        for (const char* name : {fields.id, fields.code, fields.name})
            if (platform::Field* f = e.FindField(QLatin1String(name)))
                f->Clear();
        return true;
    }
    FindAccount(typed, QLatin1String(fields.condition));
    if (!EntryData::HasRow(cdsPublic)) {
        errorText = QStringLiteral("输入会计科目不存在");
        return false;
    }
    TakeHeaderAccount(fields, cdsPublic);
    return true;
}

// ------------------------------------------------------------------ references and amendments

void TDocEntryDM::ClearBaseReference()
{
    if (!CanEdit() || !cdsItem.Active())
        return;
    // m_ready is false while the reference fields are emptied one after another, so it doesn't
    // read true over a half-cleared reference.
    const QScopedValueRollback<bool> guard(m_ready, false);
    ClientDataSet& line = cdsItem;
    DocArithmetic::EnsureEdit(line);
    if (Field* wait = line.FindField(QStringLiteral("WaitQty")))
        wait->Clear();
    for (const char* name : {"BaseRef", "BaseEntry", "BaseIt"})
        line.FieldByName(QLatin1String(name)).Clear();
    // Only a type of 0 becomes null; a line with type 5, for example, keeps the 5 although its
    // other reference fields are gone.
    Field& baseType = line.FieldByName(QStringLiteral("BaseType"));
    if (baseType.AsInteger() == 0)
        baseType.Clear();
}

void TDocEntryDM::SetAmendment(bool on)
{
    Amendment = on;
    // The count is taken once, at the start. Lines added later lie beyond it and stay free to
    // edit, and ending the amendment sets it to 0.
    ApprovedLines = on ? m_lineCount : 0;
}

// Needs access level 1, state 3 and a loaded header, otherwise it returns false and changes
// nothing. The callback runs while the controls are disabled and before the edit states are
// refreshed.
bool TDocEntryDM::BeginAmendment(const std::function<void()>& partnerBalance)
{
    if (m_accessLevel != 1 || m_stateCode != 3 || !EntryData::HasRow(cdsEntry))
        return false;
    const QXDllExport::WaitScope wait;
    m_stateCode = 1;
    SetControlsDisabled(true);
    // The destructor runs on every way out from here, including an exception from partnerBalance,
    // so controls and padded rows come back in any case. The catch is needed because an exception
    // leaving a destructor would end the program.
    struct Restore {
        TDocEntryDM& dm;
        ~Restore()
        {
            dm.SetControlsDisabled(false);
            try {
                dm.PadItemRows();
            } catch (const std::exception&) {
                // The change itself is what the user sees.
            }
            if (dm.Host())
                dm.Host()->RefreshShellActions();
        }
    } restore{*this};
    // Trimming comes before SetAmendment, which freezes the line count, and the Restore object
    // pads the rows again on leaving.
    TrimItemRows();
    SetAmendment(true);
    if (partnerBalance)
        partnerBalance();
    UpdateFormEditState();
    UpdateLineEditing();
    return true;
}

bool TDocEntryDM::BeginPartnerAmendment(ClientDataSet& lookup, const QString& provider, const char* ownBalance,
                                        bool closeLookup)
{
    // The callback holds references to this method's parameters, which is sound only because
    // BeginAmendment calls it before returning and doesn't keep it. It also uses m_partner without
    // a test, so the module must have a partner side.
    return BeginAmendment([&] {
        ClientDataSet& e = cdsEntry;
        const char* id = m_partner->idField;
        EntryData::OpenLookup(lookup, provider, QStringLiteral("WHERE %1 = %2").arg(QLatin1String(id)).arg(EntryData::IntOf(e, id)));
        if (!EntryData::HasRow(lookup))
            return;
        const QScopedValueRollback<bool> loading(m_loading, true);
        PartLineRules::EnsureEdit(e);
        // Own balance 1000, deliveries 200, returns 50, loans 30 and an advance of 100 give 1000 +
        // 200 - 50 - 30 - 100 = 1020. If the lookup has no row, the header's balance stays as it
        // was.
        const platform::Decimal balance = PartLineRules::Value(lookup, ownBalance) + PartLineRules::Value(lookup, "DlvBalance") -
                                PartLineRules::Value(lookup, "ReturnBalance") -
                                PartLineRules::Value(lookup, "LoanBalance") - PartLineRules::Value(lookup, "Advance");
        PartLineRules::StoreIfPresent(e, m_partner->balanceField, balance);
        e.Post();
        if (closeLookup)
            lookup.Close();
    });
}

bool TDocEntryDM::CurrentLineLocked() const
{
    // RecNo counts from 1. With ApprovedLines at 3, records 1 to 3 are locked and record 4 is a
    // new line. The test goes by position, so approved lines must stay ahead of added ones.
    return Amendment && cdsItem.Active() && cdsItem.RecNo() >= 1 && cdsItem.RecNo() <= ApprovedLines;
}

// Works as a switch on an approved line: status A goes back to N without a question, C is left
// alone, and any other status becomes A after the user confirms.
void TDocEntryDM::CancelAmendedLine()
{
    if (!CurrentLineLocked())
        return;
    ClientDataSet& line = cdsItem;
    const QString state = DocArithmetic::Text(line, "ItStatus");
    if (state == QLatin1String("C"))
        return;
    QString next = QStringLiteral("N");
    if (state != QLatin1String("A")) {
        const QString question = QStringLiteral("确认撤销第") + DocArithmetic::Text(line, "ItNum") + QStringLiteral("行") +
                                 DocArithmetic::Text(line, "ItDesc") + ItemWord() + QStringLiteral("？");
        if (QXUtils::AskQuestion(question) != 1)
            return;
        next = QStringLiteral("A");
    }
    // m_lineEvents is off during the status change and its post, and returns to its former value
    // afterwards.
    const QScopedValueRollback<bool> events(m_lineEvents, false);
    PartLineRules::EnsureEdit(line);
    line.FieldByName(QStringLiteral("ItStatus")).SetAsString(next);
    line.Post();
}

// Pass whether the save succeeded. After a failed one the amendment stays open with its locked
// lines, so the user can correct it and save again.
void TDocEntryDM::EndStoredAmendment(bool stored)
{
    if (!Amendment || !stored)
        return;
    SetAmendment(false);
    m_stateCode = 3;
    UpdateFormEditState();
    UpdateLineEditing();
    if (Host())
        Host()->RefreshShellActions();
}

void TDocEntryDM::ApplyDocumentUpdates()
{
    if (!Amendment || ChangeBeginRoutine.isEmpty()) {
        TEntryDM::ApplyDocumentUpdates();
        return;
    }
    // The save's transaction holds all three: a refusal of either routine
    // rolls the document back to what is stored.
    const QString entry = QString::number(EntryData::IntOf(cdsEntry, "DocEntry"));
    // The begin routine must run before the document is written and the end routine after it; for
    // entry 42 each is called with 42 as its argument. Only ChangeBeginRoutine is tested for being
    // empty, so a module that sets it has to set ChangeEndRoutine as well.
    QXDllExport::ExecuteBatch(QStringLiteral("exec ") + ChangeBeginRoutine + u' ' + entry);
    TEntryDM::ApplyDocumentUpdates();
    QXDllExport::ExecuteBatch(QStringLiteral("exec ") + ChangeEndRoutine + u' ' + entry);
}

// make is called only for the first showing. Later calls reuse that form and ignore the function
// they pass, so a module should always pass the same one.
void TDocEntryDM::ShowPriceHistory(const std::function<TPriceHistoryForm*(QWidget* parent)>& make)
{
    const int partID = EntryData::IntOf(cdsItem, "PartID");
    if (!EntryData::HasRow(cdsItem) || partID <= 0) {
        QXUtils::ShowInformation(QStringLiteral("没有选择行") + ItemWord() + QStringLiteral("。"));
        return;
    }
    if (!m_priceHistory)
        m_priceHistory = make(Host() ? Host()->HostWidget() : nullptr);
    TPriceHistoryForm& form = *m_priceHistory;
    form.PartID = partID;
    const auto text = [this](const char* name) {
        const Variant v = EntryData::ValueOf(cdsItem, name);
        return v.IsEmpty() ? QString() : v.ToString();
    };
    // The presence of the ItDesc field decides, not its content: a line that has the field but no
    // text in it shows an empty description and doesn't fall back to PartDesc.
    form.SetItem(text("PartCode"), cdsItem.FindField(QStringLiteral("ItDesc")) ? text("ItDesc") : text("PartDesc"));
    const char* partnerField = Partner() ? Partner()->idField : nullptr;
    if (partnerField && cdsEntry.FindField(QLatin1String(partnerField)))
        form.PartnerID = EntryData::IntOf(cdsEntry, partnerField);
    form.exec();
}
