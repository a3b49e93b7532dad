/*
 * Supplies the small helpers that entry modules share for reading session values, reading and
 * writing dataset fields, building SQL conditions and opening lookups. The field helpers tolerate
 * a missing column and fall back to a neutral value, so one caller can serve document types with
 * different columns. The condition builders return text fragments that callers join, and
 * PartnerNumberEntered shows them at work with OpenLookup. Nothing is kept between calls here; the
 * shared state is the shell's, reached through QXDllExport.
 */
#include "documents/entry/EntryData.h"

#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/remote/DocumentSave.h"


using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace EntryData {

// Without a shell, the result is an empty Variant, which SessionFlag in turn reads as false.
Variant SessionVar(const QString& name)
{
    Variant value;
    if (QXDllExport::ShellIntf)
        QXDllExport::ShellIntf->GetVar(name, value);
    return value;
}

bool SessionFlag(const QString& name)
{
    const Variant value = SessionVar(name);
    return !value.IsEmpty() && value.ToBool();
}

bool HasRow(const ClientDataSet& dataSet)
{
    // Active is tested first, so a closed dataset is never asked whether it is empty.
    return dataSet.Active() && !dataSet.IsEmpty();
}

// The comparison is case-sensitive and takes the whole name.
bool IsOneOf(const QString& field, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (field == QLatin1String(name))
            return true;
    return false;
}

void SetIf(ClientDataSet& dataSet, const char* name, const Variant& value)
{
    if (Field* f = dataSet.FindField(QLatin1String(name)))
        f->SetValue(value);
}

void CopyIf(ClientDataSet& target, const char* to, const ClientDataSet& source, const char* from)
{
    Field* t = target.FindField(QLatin1String(to));
    const Field* f = source.FindField(QLatin1String(from));
    // Nothing is written unless both columns exist; a null in the source is carried over like any
    // other value.
    if (t && f)
        t->SetValue(f->Value());
}

void CopyIf(ClientDataSet& target, const ClientDataSet& source, const char* name)
{
    CopyIf(target, name, source, name);
}

// With code "C01" and name "North", both flags give "C01 - North", forCode alone "C01" and forName
// alone "North". Whenever the result would be blank, the name stands in, even if neither flag is
// set.
QString PartnerMemoText(const QString& code, const QString& name, bool forCode, bool forName)
{
    QString text = forCode ? code : QString();
    if (forName)
        text = text.isEmpty() ? name : text + QStringLiteral(" - ") + name;
    return text.isEmpty() ? name : text;
}

QString ItemWord()
{
    const ClientDataSet* init = QXDllExport::SysInitInfoData;
    const Field* word = init && HasRow(*init) ? init->FindField(QStringLiteral("CaptionPartName")) : nullptr;
    const QString text = word ? word->AsString().trimmed() : QString();
    return text.isEmpty() ? QStringLiteral("存货") : text;
}

// Tries the plant given, then the one in SysValues, then the shell's plant list, and returns an
// empty string when none has one.
QString DefaultPlant(const QString& plant)
{
    if (!plant.isEmpty())
        return plant;
    if (!QXDllExport::SysValues.FTCode.isEmpty())
        return QXDllExport::SysValues.FTCode;
    if (QXDllExport::ListData) {
        ClientDataSet& plants = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_Plant"));
        // Takes the row the list's cursor is on; it is not moved to the first.
        if (HasRow(plants))
            return plants.FieldByName(QStringLiteral("FTCode")).AsString();
    }
    return QString();
}

QString LineStatusText(const QString& code)
{
    // A code outside these four is shown as it is, so an unknown status stays visible.
    return code == QLatin1String("0")   ? QStringLiteral("草稿")
           : code == QLatin1String("N") ? QStringLiteral("未执行")
           : code == QLatin1String("Y") ? QStringLiteral("已执行")
           : code == QLatin1String("C") ? QStringLiteral("已完成")
                                        : code;
}

// For field DocEntry and key 42 the text becomes "WHERE DocEntry = @DocEntry" with an Integer
// parameter of 42. The field name goes into the text as it stands, so it must be a column name and
// not user input.
void SetKeyCommand(ClientDataSet& dataSet, const QString& field, int key)
{
    dataSet.SetCommandText(QStringLiteral("WHERE %1 = @%1").arg(field));
    platform::Params& params = dataSet.GetParams();
    platform::Param* param = params.FindParam(field);
    // A parameter left with another type is replaced, not reused; the pointer must then be taken
    // anew, since Remove has dropped the old one.
    if (!param || param->DataType() != platform::FieldType::Integer) {
        params.Remove(field);
        param = &params.CreateParam(platform::FieldType::Integer, field, platform::ParamDirection::Input);
    }
    param->SetValue(Variant(key));
}

// The leading space lets the result follow a column name directly: for "AB" the pattern is AB%,
// and in Contains it is %AB%.
QString Begins(const QString& text)
{
    return QStringLiteral(" LIKE ") + Quoted(text + u'%');
}

QString Contains(const QString& text)
{
    return QStringLiteral(" LIKE ") + Quoted(u'%' + text + u'%');
}

QString AndExtra(const QString& extra)
{
    // The brackets keep an OR inside the extra condition: "A = 1 OR B = 2" becomes " AND (A = 1 OR
    // B = 2)", so it cannot widen what stands before it.
    return extra.trimmed().isEmpty() ? QString() : QStringLiteral(" AND (") + extra + u')';
}

void OpenLookup(ClientDataSet& dataSet, const QString& provider, const QString& command)
{
    dataSet.Close();
    dataSet.SetProviderName(provider);
    dataSet.SetCommandText(command);
    dataSet.Open();
}

// Calls step once on each row with the controls off. Next moves on from wherever the cursor
// stands, so step should leave it on the row it was given.
void ForEachRow(ClientDataSet& rows, const std::function<void()>& step)
{
    struct Restore {
        ClientDataSet& rows;
        int at;
        // Being a destructor, this also runs when step throws, so the controls are not left
        // disabled. The old position is set only if it still exists: from row 5 with 4 rows left,
        // the cursor stays where it is.
        ~Restore()
        {
            if (at > 0 && at <= rows.RecordCount())
                rows.SetRecNo(at);
            rows.EnableControls();
        }
    } restore{rows, rows.RecNo()};
    rows.DisableControls();
    for (rows.First(); !rows.Eof(); rows.Next())
        step();
}

// Turns a typed beginning of a part number into one full number. Blank input only clears;
// otherwise one match is filled in, none sets the error and its text, and several go to the user's
// pick.
void PartnerNumberEntered(ClientDataSet& lookup, const PartnerNumberLookup& how, int partnerID, int partID,
                          platform::Variant& value, QString& errorText, bool& error)
{
    const QString text = value.IsEmpty() ? QString() : value.ToString();
    if (text.isEmpty()) {
        how.clear();
        return;
    }
    const QString condition =
        QStringLiteral("%1 = %2 AND PartID = %3 AND PartNum").arg(how.partnerField).arg(partnerID).arg(partID) +
        Begins(text);
    // Two rows are enough to tell one match from several. A number that is complete but also
    // begins another, such as "A1" beside "A12", counts as several.
    OpenLookup(lookup, how.provider, QStringLiteral("TOP 2 WHERE ") + condition + QStringLiteral(" ORDER BY PartCode, PartNum"));
    const int found = lookup.RecordCount();
    if (found == 1) {
        // The typed beginning is replaced by the whole number: "A1" becomes "A12" if that is the
        // only match.
        value = lookup.FieldByName(QStringLiteral("PartNum")).Value();
        how.fill(lookup);
    } else if (found == 0) {
        errorText = how.invalidText;
        // The pick gets the bare condition without the TOP 2 limit, so it can offer every match.
        error = true;
    } else if (ClientDataSet* picked = how.pick(condition); picked && HasRow(*picked)) {
        how.fill(*picked);
        value = picked->FieldByName(QStringLiteral("PartNum")).Value();
    } else {
        // Leaving the pick without a row blanks the entry but is not reported as an error.
        value = platform::Variant(QString());
        how.clear();
    }
}

// The code must start with the text, while the name may hold it anywhere. The outer brackets let
// callers add further conditions with AND.
QString CustomerSearchWhere(const QString& text)
{
    return QStringLiteral("(CustCode") + Begins(text) + QStringLiteral(" OR CustName") + Contains(text) + u')';
}

QString SupplierSearchWhere(const QString& text)
{
    return QStringLiteral("(SuppCode") + Begins(text) + QStringLiteral(" OR SuppName") + Contains(text) + u')';
}

QString ItemMatch(const QString& text, bool withDesc)
{
    // The code matches by its beginning, but EANCode, SearchKey and SWWData must equal the text in
    // full.
    const QString exact = Quoted(text);
    QString where = QStringLiteral("(PartCode") + Begins(text);
    if (withDesc)
        where += QStringLiteral(" OR PartDesc") + Contains(text);
    return where + QStringLiteral(" OR EANCode = ") + exact + QStringLiteral(" OR SearchKey = ") + exact +
           QStringLiteral(" OR SWWData = ") + exact + u')';
}

QString TextOf(const ClientDataSet& dataSet, const char* name)
{
    const Field* f = dataSet.FindField(QLatin1String(name));
    return f ? f->AsString() : QString();
}

double NumberOf(const ClientDataSet& dataSet, const char* name)
{
    const Field* f = dataSet.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// Goes from the field's Variant straight to Decimal instead of through AsFloat as NumberOf does,
// for sums where binary rounding would show.
platform::Decimal ExactOf(const ClientDataSet& dataSet, const char* name)
{
    const Field* f = dataSet.FindField(QLatin1String(name));
    return f && !f->IsNull() ? platform::Decimal::FromVariant(f->Value()) : platform::Decimal();
}

void EnsureEdit(ClientDataSet& dataSet)
{
    // A row being inserted is already open for changes, so it is left in that state.
    if (dataSet.State() != platform::dsEdit && dataSet.State() != platform::dsInsert)
        dataSet.Edit();
}

void PostIf(ClientDataSet& dataSet)
{
    // Unlike PostChanges, this also posts an edit in which nothing was changed.
    if (dataSet.State() != platform::dsBrowse)
        dataSet.Post();
}

Variant ValueOf(const ClientDataSet& dataSet, const char* name)
{
    const Field* f = dataSet.FindField(QLatin1String(name));
    // A missing column gives Null here, whereas RowValue below gives an empty Variant.
    return f ? f->Value() : Variant::Null();
}

int IntOf(const ClientDataSet& dataSet, const char* name)
{
    const Field* f = dataSet.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Keeps the provider already set; OpenLookup is the one that changes it too.
void Reopen(ClientDataSet& dataSet, const QString& command)
{
    dataSet.Close();
    dataSet.SetCommandText(command);
    dataSet.Open();
}

Variant RowValue(const ClientDataSet* list, const QString& name)
{
    const Field* f = list && HasRow(*list) ? list->FindField(name) : nullptr;
    return f ? f->Value() : Variant();
}

// Turns both a missing shell list and a platform::Error for the name into a null pointer, so
// callers must test the result; RowValue accepts null.
ClientDataSet* ShellList(const QString& name)
{
    if (!QXDllExport::ListData)
        return nullptr;
    try {
        return &QXDllExport::ListData->DataSetByName(name);
    } catch (const platform::Error&) {
        return nullptr;
    }
}

void OpenKeptOrRead(ClientDataSet& dataSet)
{
    // The cast succeeds only while TEntryDM::ReadEmpty has put its kept reads in place of the
    // server. At other times, or when OpenKept declines, the dataset opens in the usual way.
    auto* kept = dynamic_cast<platform::remote::DocumentSave::KeptEmptyReads*>(dataSet.RemoteServer());
    if (!kept || !kept->OpenKept(dataSet))
        dataSet.Open();
}

void PostChanges(ClientDataSet& dataSet)
{
    // Only an edit can be dropped as unchanged; an inserted row is posted even if untouched, and
    // in any other state nothing happens.
    if (dataSet.State() == platform::dsEdit && !dataSet.Modified())
        dataSet.Cancel();
    else if (dataSet.State() == platform::dsEdit || dataSet.State() == platform::dsInsert)
        dataSet.Post();
}

} // namespace EntryData
