/*
 * Carries out the steps that document entry modules share, as free functions working on the
 * datasets, dialogs and callbacks passed in. For a save, TakeFinalNumbers sets the header's key
 * and number, KeyDependents spreads the key and SendDeltas applies the changes, so they have to
 * run in that order. The line functions share a caller-owned lineCount: rows up to it are real
 * lines, rows after it blank entry rows. Functions checking typed text answer through value,
 * errorText and error, and SummarizeLines groups the finished lines by a layout file. Session
 * values and lists come from the QXDllExport globals, several of which are tested for null before
 * use.
 */
#include "documents/entry/DocumentCore.h"

#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/common/doctools/DocSetupForm.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelAccountingCheckItemForm.h"
#include "framework/common/pickers/SelPartUnitForm.h"
#include "framework/common/doctools/ShowItNameForm.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/core/InstallLayout.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <memory>

using platform::ClientDataSet;
using platform::DateTime;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace DocumentCore {

// The three targets are changed only by a non-blank value found for objType. With no list, a
// closed list, an unknown type or a blank field they keep what the caller put in, so the caller's
// presets act as defaults. Locate moves the cursor of the shared list.
void ReadQuantityRules(int objType, QString& packCalCase, QString& qtyCalCase, QString& umRateCase)
{
    if (!QXDllExport::ListData)
        return;
    ClientDataSet& types = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_ObjType"));
    if (!types.Active() || !types.Locate(QStringLiteral("ObjType"), Variant(objType)))
        return;
    const auto take = [&types](const char* name, QString& target) {
        const Field* f = types.FindField(QLatin1String(name));
        const QString value = f ? f->AsString().trimmed() : QString();
        if (!value.isEmpty())
            target = value;
    };
    take("PackCalCase", packCalCase);
    take("QtyCalCase", qtyCalCase);
    take("UMRateCase", umRateCase);
}

// Compares by name, not by address: if the list already has a dataset named like the header or the
// lines, that one stays and the own one is not added. The result holds borrowed pointers, with
// additions at the end, header before lines.
QList<ClientDataSet*> WithHeaderAndLines(const QList<ClientDataSet*>& dataSets, ClientDataSet& header, ClientDataSet& lines)
{
    QList<ClientDataSet*> registered = dataSets;
    for (ClientDataSet* own : {&header, &lines}) {
        const bool named = std::any_of(registered.begin(), registered.end(),
                                       [own](const ClientDataSet* ds) { return ds->Name() == own->Name(); });
        if (!named)
            registered.append(own);
    }
    return registered;
}

// Switches flag off while a line is posted or cancelled and puts the former value back afterwards.
// The handlers hold references, so flag and saved must live as long as the datasets can fire them.
// There is a single saved slot, so one guarded step has to end before the next begins.
void GuardLineEvents(ClientDataSet& lines, ClientDataSet& sumFormat, bool& flag, bool& saved)
{
    const auto keep = [&flag, &saved](ClientDataSet&) {
        saved = flag;
        flag = false;
    };
    const auto restore = [&flag, &saved](ClientDataSet&) { flag = saved; };
    lines.BeforePost = keep;
    lines.BeforeCancel = keep;
    lines.AfterPost = restore;
    lines.AfterCancel = restore;
    sumFormat.AfterCancel = restore;
}

// Positions count from 1, and an unknown or empty code gives 0 because indexOf returns -1. For
// example AC stands at index 2 and gives 3. Callers may depend on the numbers, so new codes belong
// at the end.
int StateOf(const QString& docStatus)
{
    static const QStringList states{QStringLiteral("CG"), QStringLiteral("CH"), QStringLiteral("AC"),
                                    QStringLiteral("CA"), QStringLiteral("CL")};
    return int(states.indexOf(docStatus)) + 1;
}

// Without a shell the variant stays empty, which SessionFlag reads as false.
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

// The order of the test matters: the emptiness of a dataset is asked only once it is known to be
// open.
bool HasRow(const ClientDataSet& dataSet)
{
    return dataSet.Active() && !dataSet.IsEmpty();
}

// A missing field is passed over silently, so one routine can serve datasets with different
// columns. It does not start an edit; the caller must have done so.
void SetIf(ClientDataSet& dataSet, const char* name, const Variant& value)
{
    if (Field* f = dataSet.FindField(QLatin1String(name)))
        f->SetValue(value);
}

// Needs the field on both sides and otherwise leaves the target alone. An empty source value is
// copied too, so it can overwrite a filled target.
void CopyIf(ClientDataSet& target, const char* to, const ClientDataSet& source, const char* from)
{
    Field* t = target.FindField(QLatin1String(to));
    const Field* f = source.FindField(QLatin1String(from));
    if (t && f)
        t->SetValue(f->Value());
}

void CopyIf(ClientDataSet& target, const ClientDataSet& source, const char* name)
{
    CopyIf(target, name, source, name);
}

// Falls back to the built-in word when the settings dataset is null, closed or empty, or when its
// caption is blank.
QString ItemWord()
{
    const ClientDataSet* init = QXDllExport::SysInitInfoData;
    const Field* word = init && HasRow(*init) ? init->FindField(QStringLiteral("CaptionPartName")) : nullptr;
    const QString text = word ? word->AsString().trimmed() : QString();
    return text.isEmpty() ? QStringLiteral("存货") : text;
}

// The first source with an answer wins: the plant given, then the session's plant, then the row on
// which the plant list's cursor stands. An empty string comes back when none of them has one.
QString DefaultPlant(const QString& plant)
{
    if (!plant.isEmpty())
        return plant;
    if (!QXDllExport::SysValues.FTCode.isEmpty())
        return QXDllExport::SysValues.FTCode;
    if (QXDllExport::ListData) {
        ClientDataSet& plants = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_Plant"));
        if (HasRow(plants))
            return plants.FieldByName(QStringLiteral("FTCode")).AsString();
    }
    return QString();
}

// Both days count as part of the batch, hence days - 1. With BatchDays 30 and sign 1, a typed 1
// March puts 30 March into the other field; with sign -1, a typed 30 March gives 1 March. An empty
// value clears both dates, whichever was typed. The line must already be in edit or insert state.
void SetBatchDates(ClientDataSet& lines, const Variant& value, const QString& typed, const QString& other, int sign)
{
    if (value.IsEmpty() || value.ToString().trimmed().isEmpty()) {
        lines.FieldByName(QStringLiteral("BatchBegin")).Clear();
        lines.FieldByName(QStringLiteral("BatchEnd")).Clear();
        return;
    }
    const platform::DateTime date = value.ToDateTime();
    const int days = lines.FieldByName(QStringLiteral("BatchDays")).AsInteger();
    lines.FieldByName(typed).SetAsDateTime(date);
    lines.FieldByName(other).SetAsDateTime(date.AddDays(sign * (days - 1)));
}

// A code outside the four is shown as it is.
QString LineStatusText(const QString& code)
{
    return code == QLatin1String("0")   ? QStringLiteral("草稿")
           : code == QLatin1String("N") ? QStringLiteral("未执行")
           : code == QLatin1String("Y") ? QStringLiteral("已执行")
           : code == QLatin1String("C") ? QStringLiteral("已完成")
                                        : code;
}

// Doubles quotes inside the text so that it stays one SQL literal: 5' pipe becomes '5'' pipe'. The
// copy is needed because replace changes the string it is called on.
QString Quoted(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// The leading blank lets the result follow a column name directly, and the % goes in before
// quoting so that it ends up inside the literal: AB gives LIKE 'AB%'.
QString Begins(const QString& text)
{
    return QStringLiteral(" LIKE ") + Quoted(text + u'%');
}

QString Contains(const QString& text)
{
    return QStringLiteral(" LIKE ") + Quoted(u'%' + text + u'%');
}

// The brackets keep an OR inside the extra condition from widening the conditions before it. Blank
// text gives nothing, so the result can be appended in either case.
QString AndExtra(const QString& extra)
{
    return extra.trimmed().isEmpty() ? QString() : QStringLiteral(" AND (") + extra + u')';
}

// Closing comes first so that the new provider and command apply to a fresh open. Rows of an
// earlier lookup in the same dataset are gone afterwards, so take what is needed from them before
// calling.
void OpenLookup(ClientDataSet& dataSet, const QString& provider, const QString& command)
{
    dataSet.Close();
    dataSet.SetProviderName(provider);
    dataSet.SetCommandText(command);
    dataSet.Open();
}

// Runs step once per row with the cursor on that row; a step that moves the cursor itself changes
// the walk.
void ForEachRow(ClientDataSet& rows, const std::function<void()>& step)
{
    // The destructor does the clean-up, so the cursor and the controls also come back when step
    // throws. The position is a row number, not a key: if step deleted rows and the number now
    // lies past the end, the cursor stays where it is.
    struct Restore {
        ClientDataSet& rows;
        int at;
        ~Restore()
        {
            // The row is set before the controls are enabled, so bound grids do not follow the
            // jump.
            if (at > 0 && at <= rows.RecordCount())
                rows.SetRecNo(at);
            rows.EnableControls();
        }
    } restore{rows, rows.RecNo()};
    // Runs after restore has been built, which therefore holds the row number from before the
    // walk.
    rows.DisableControls();
    for (rows.First(); !rows.Eof(); rows.Next())
        step();
}

// Empty text clears the partner number, one match is taken over, no match is an error, and several
// go to the picker. The typed text only has to be the beginning of a stored number, and on a match
// value is replaced by the full one.
void PartnerNumberEntered(ClientDataSet& lookup, const PartnerNumberLookup& how, int partnerID, int partID,
                          platform::Variant& value, QString& errorText, bool& error)
{
    const QString text = value.IsEmpty() ? QString() : value.ToString();
    if (text.isEmpty()) {
        how.clear();
        return;
    }
    // The typed text is appended after the arg calls, so a percent sign with digits in it is not
    // taken for a place marker.
    const QString condition =
        QStringLiteral("%1 = %2 AND PartID = %3 AND PartNum").arg(how.partnerField).arg(partnerID).arg(partID) +
        Begins(text);
    // Two rows are enough to tell none, one and several apart without fetching every match.
    OpenLookup(lookup, how.provider, QStringLiteral("TOP 2 WHERE ") + condition + QStringLiteral(" ORDER BY PartCode, PartNum"));
    const int found = lookup.RecordCount();
    if (found == 1) {
        value = lookup.FieldByName(QStringLiteral("PartNum")).Value();
        how.fill(lookup);
    } else if (found == 0) {
        errorText = how.invalidText;
        // The picker gets the same condition as the query, so it can offer the same matches. A
        // null or empty result counts as no choice and leads to the last branch, which blanks the
        // value without raising an error.
        error = true;
    } else if (ClientDataSet* picked = how.pick(condition); picked && HasRow(*picked)) {
        how.fill(*picked);
        value = picked->FieldByName(QStringLiteral("PartNum")).Value();
    } else {
        value = platform::Variant(QString());
        how.clear();
    }
}

// Codes match from their beginning, names anywhere. The outer brackets hold the OR together when
// the caller adds further conditions with AND.
QString CustomerSearchWhere(const QString& text)
{
    return QStringLiteral("(CustCode") + Begins(text) + QStringLiteral(" OR CustName") + Contains(text) + u')';
}

QString SupplierSearchWhere(const QString& text)
{
    return QStringLiteral("(SuppCode") + Begins(text) + QStringLiteral(" OR SuppName") + Contains(text) + u')';
}

// Without a header row nothing happens; a header without a positive JrnlID gets a message instead.
// An empty module code also ends the call silently.
void OpenHeaderJournal(const ClientDataSet& header, int ownerHandle)
{
    if (!HasRow(header))
        return;
    const Field* jrnl = header.FindField(QStringLiteral("JrnlID"));
    if (!jrnl || jrnl->AsInteger() <= 0) {
        QXUtils::ShowInformation(QStringLiteral("没有与此凭证相关联的日记账条目！"));
        return;
    }
    const QString code = QXDllExport::ObjTypeToModuleCode(2101);
    if (!code.isEmpty())
        QXDllExport::OpenModule(code, ownerHandle, QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(jrnl->AsInteger()));
}

// Cancelling an edit that changed nothing keeps an empty update out of the changes to be sent. An
// inserted row is posted even if untouched, and a dataset in any other state is left alone.
void PostChanges(ClientDataSet& dataSet)
{
    if (dataSet.State() == platform::dsEdit && !dataSet.Modified())
        dataSet.Cancel();
    else if (dataSet.State() == platform::dsEdit || dataSet.State() == platform::dsInsert)
        dataSet.Post();
}

// Returns the new DocEntry for an inserted header and 0 in all other cases, so a caller can tell
// whether a key was taken. Rows neither inserted nor modified are left untouched. A hand-written
// number is never replaced, although a new hand-written document still gets its key here.
int TakeFinalNumbers(ClientDataSet& e, int objType, platform::UpdateStatus status)
{
    if (status != platform::usInserted && status != platform::usModified)
        return 0;
    const bool handWritten = e.FieldByName(QStringLiteral("HandWrtten")).AsBoolean();
    int taken = 0;
    e.Edit();
    if (status == platform::usInserted) {
        taken = QXDllExport::GetNewEntityID(QString::number(objType), true);
        e.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(taken);
        if (!handWritten) {
            const Variant date = e.FieldByName(QStringLiteral("DocDate")).Value();
            e.FieldByName(QStringLiteral("DocNum"))
                .SetAsString(QXDllExport::GetNextDocNum(objType, e.FieldByName(QStringLiteral("NumCa")).AsInteger(), true,
                                                        date.IsEmpty() ? DateTime() : date.ToDateTime()));
        }
    } else if (!handWritten) {
        // The old values are those from before the edit. Category and date together decide whether
        // the stored number still fits.
        Field& numCa = e.FieldByName(QStringLiteral("NumCa"));
        Field& docDate = e.FieldByName(QStringLiteral("DocDate"));
        Field& docNum = e.FieldByName(QStringLiteral("DocNum"));
        const Variant oldNumCa = numCa.OldValue();
        const Variant oldDate = docDate.OldValue();
        const Variant oldNum = docNum.OldValue();
        // With category and date as they were stored, the old number is put back. A document moved
        // to another category and then back again before saving therefore keeps its number instead
        // of taking a new one.
        if (!oldNumCa.IsEmpty() && numCa.Value() == oldNumCa && docDate.Value() == oldDate) {
            docNum.SetValue(oldNum);
        } else {
            // A saved document without a category sends 0 as its old one.
            docNum.SetAsString(QXDllExport::GetChangedDocNum(
                objType, numCa.AsInteger(), oldNumCa.IsEmpty() ? 0 : oldNumCa.ToInt(),
                docDate.IsNull() ? DateTime() : docDate.Value().ToDateTime(),
                oldDate.IsEmpty() ? DateTime() : oldDate.ToDateTime(), oldNum.IsEmpty() ? QString() : oldNum.ToString(),
                true));
        }
    }
    e.Post();
    return taken;
}

// Reads the key from the header, so TakeFinalNumbers has to run first; before that the dependents
// would get the provisional key. Closed datasets and those without a DocEntry field are passed
// over.
void KeyDependents(const QList<ClientDataSet*>& registered, ClientDataSet& header)
{
    const Variant key = header.FieldByName(QStringLiteral("DocEntry")).Value();
    for (ClientDataSet* ds : registered) {
        if (ds == &header || !ds->Active() || !ds->FindField(QStringLiteral("DocEntry")))
            continue;
        // The key is no user edit: no line events follow it.
        ds->SetFieldInAllRows(ds->FieldByName(QStringLiteral("DocEntry")), key);
    }
}

// The order follows the dependence of the rows on the header. A deletion sends payInfo, then the
// dependents, then the header; a new document sends the header first and payInfo last; a changed
// one goes in the order of the list. In that last case the header is sent only if it is in the
// list, which WithHeaderAndLines provides for.
void SendDeltas(const QList<ClientDataSet*>& registered, ClientDataSet& header, ClientDataSet& payInfo, bool deleting)
{
    // An open edit has to be posted first, otherwise ChangeCount would not yet include it.
    const auto apply = [](ClientDataSet& ds) {
        if (ds.Active()) {
            PostChanges(ds);
            if (ds.ChangeCount() > 0)
                QXDllExport::ApplyUpdatesChecked(ds, false);
        }
    };
    // Read before the first apply, because applying can change the update status on which the
    // order depends.
    const bool headerInserted = HasRow(header) && header.GetUpdateStatus() == platform::usInserted;
    if (deleting) {
        // Deletes the payment row here, so that it goes out as a deletion before the header does.
        if (HasRow(payInfo))
            payInfo.Delete();
        apply(payInfo);
        for (ClientDataSet* ds : registered) {
            if (ds != &header)
                apply(*ds);
        }
        apply(header);
    } else if (headerInserted) {
        apply(header);
        for (ClientDataSet* ds : registered) {
            if (ds != &header)
                apply(*ds);
        }
        if (HasRow(payInfo))
            apply(payInfo);
    } else {
        for (ClientDataSet* ds : registered)
            apply(*ds);
        if (HasRow(payInfo))
            apply(payInfo);
    }
}

// Writes the header and its lines into the archive datasets once per document. If a record for
// this ObjType and DocEntry already exists, nothing is added, so a repeated call does not double
// it. Both archive datasets are closed at the end.
void WriteStockRecord(const StockRecord& r)
{
    const int calID = QXDllExport::GetNewEntityID(QStringLiteral("3496"), true);
    ClientDataSet& head = r.archive;
    ClientDataSet& lines = r.archives;
    const ClientDataSet& e = r.header;
    ClientDataSet& items = r.lines;
    const int docEntry = e.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    head.Close();
    head.SetCommandText(QStringLiteral("WHERE ObjType = %1 AND DocEntry = %2").arg(r.objType).arg(docEntry));
    head.Open();
    if (head.IsEmpty()) {
        lines.Close();
        // A condition that is never true opens the dataset with its columns but without rows,
        // ready for appending.
        lines.SetCommandText(QStringLiteral("WHERE -1=1"));
        lines.Open();
        head.Append();
        // Copies every field the two datasets have in common by name. The record's own values,
        // such as ObjType and CalID, are set afterwards so that the copy cannot overwrite them.
        for (int i = 0; i < head.FieldCount(); ++i) {
            Field& target = head.Fields(i);
            if (const Field* source = e.FindField(target.FieldName()))
                target.SetValue(source->Value());
        }
        // The first name in the list that exists in the header decides, even if its value is
        // empty; later names are then not looked at.
        for (const QString& name : r.employeeFields) {
            if (const Field* source = e.FindField(name)) {
                head.FieldByName(QStringLiteral("EmpID")).SetValue(source->Value());
                break;
            }
        }
        head.FieldByName(QStringLiteral("ObjType")).SetAsInteger(r.objType);
        head.FieldByName(QStringLiteral("AutoPost")).SetAsBoolean(false);
        head.FieldByName(QStringLiteral("PostTag")).SetAsBoolean(false);
        head.FieldByName(QStringLiteral("CalID")).SetAsInteger(calID);
        head.Post();

        // The walk moves the cursor of the caller's lines, so the row is remembered here and set
        // again after the loop.
        const int current = items.Active() ? items.RecNo() : 0;
        for (items.First(); items.Active() && !items.Eof(); items.Next()) {
            // Each line gives copiesPerLine records, told apart by DocItID: with 2 copies, a
            // document of 5 lines gives 10 records with DocItID 0 and 1 for each line.
            for (int copy = 0; copy < r.copiesPerLine; ++copy) {
                lines.Append();
                for (int i = 0; i < lines.FieldCount(); ++i) {
                    Field& target = lines.Fields(i);
                    // The line's InOutID is not carried over; with several copies per line they
                    // would all bear the same value.
                    if (target.FieldName().compare(QLatin1String("InOutID"), Qt::CaseInsensitive) == 0)
                        continue;
                    if (const Field* source = items.FindField(target.FieldName()))
                        target.SetValue(source->Value());
                }
                lines.FieldByName(QStringLiteral("ObjType")).SetAsInteger(r.objType);
                lines.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(docEntry);
                lines.FieldByName(QStringLiteral("DocItID")).SetAsInteger(copy);
                // Position p of the mask belongs to DefProp p, and properties not marked 1 are
                // emptied. With 0100000000 only DefProp1 keeps its value. A mask that is too short
                // clears the positions it lacks, since mid past the end gives an empty string.
                // Lines without the mask field keep all properties.
                if (const Field* mask = items.FindField(QStringLiteral("PartDefCheck"))) {
                    const QString marks = mask->AsString();
                    for (int p = 0; p < 10; ++p) {
                        if (marks.mid(p, 1) != u"1")
                            lines.FieldByName(QStringLiteral("DefProp%1").arg(p)).Clear();
                    }
                }
                // These start at 0 instead of staying empty or keeping a value copied from the
                // line.
                for (const char* name : {"CLPackQty", "CLQty", "CLTotal", "CTPackQty", "CTQty", "CTTotal"})
                    lines.FieldByName(QLatin1String(name)).SetAsInteger(0);
                lines.FieldByName(QStringLiteral("CLTag")).SetAsBoolean(false);
                lines.FieldByName(QStringLiteral("CalID")).SetAsInteger(calID);
                // Runs last before the post, so the caller's adjustment can override anything set
                // above. Its second argument is the number of the copy, counted from 0.
                if (r.adjustLine)
                    r.adjustLine(lines, copy);
                lines.Post();
            }
        }
        if (current > 0)
            items.SetRecNo(current);
    }
    // The head goes before its lines. Lines were opened here only for a new record, hence the test
    // before they are applied.
    QXDllExport::ApplyUpdatesChecked(head, true);
    if (lines.Active())
        QXDllExport::ApplyUpdatesChecked(lines, true);
    head.Close();
    lines.Close();
}

// A conflict is recognised by the English wording of the failure, so a change of that wording
// would let the raw text through. For a new header the message speaks of the referenced document,
// because nobody else can have changed a header that is not stored yet.
QString SaveFailureText(const QString& failure, bool keepOwn, bool newHeader)
{
    // Only a conflict of the apply (a row changed or gone) is told as
    // another user's change; every other failure keeps its own text.
    const bool conflict = failure.contains(QStringLiteral("changed by another user"));
    if (keepOwn || !conflict)
        return failure;
    return newHeader ? QStringLiteral("其他用户已修改参照凭证。") : QStringLiteral("其他用户已修改凭证。");
}

// platform::Error carries its text as a QString; any other exception's what() is read as UTF-8.
QString MessageOf(const std::exception& failure)
{
    const auto* error = dynamic_cast<const platform::Error*>(&failure);
    return error ? error->Message() : QString::fromUtf8(failure.what());
}

// Builds the condition and order for stepping through documents. Condition DocNum > 5, restriction
// MakerID = 1 and an empty order give WHERE DocNum > 5 AND MakerID = 1 ORDER BY DocDate, DocNum.
// The keywords WHERE and ORDER BY may be present in the input or not, in upper or lower case.
QString NavigationCommand(const QString& whereText, const QString& restriction, const QString& orderText)
{
    QString where = whereText.trimmed();
    if (!where.isEmpty() && !where.toUpper().startsWith(QLatin1String("WHERE ")))
        where = QStringLiteral("WHERE ") + where;
    // Guarantees a WHERE clause, so the restriction below can always be joined with AND.
    if (where.isEmpty())
        where = QStringLiteral("WHERE DocStatus <> 'CL' AND DocStatus <> 'CA'");
    if (!restriction.isEmpty())
        where += QStringLiteral(" AND ") + restriction;
    QString order = orderText.trimmed();
    if (order.isEmpty())
        order = QStringLiteral(" ORDER BY DocDate, DocNum");
    else if (order.toUpper().startsWith(QLatin1String("ORDER BY")))
        order = u' ' + order;
    else
        order = QStringLiteral(" ORDER BY ") + order;
    return where + order;
}

// Removes the blank rows after the real lines, the counterpart of PadLines. A pending row is
// settled first, because counting and deleting need a dataset that is not in the middle of an
// edit.
void TrimLines(ClientDataSet& items, int lineCount)
{
    if (!items.Active())
        return;
    if (items.State() == platform::dsInsert || items.State() == platform::dsEdit) {
        // An untouched entry row is dropped, an edited one kept as a line.
        if (items.State() == platform::dsInsert && !items.Modified())
            items.Cancel();
        else
            items.Post();
    }
    const int current = items.RecNo();
    while (items.RecordCount() > lineCount) {
        items.Last();
        items.Delete();
    }
    // Brings the cursor back within the remaining lines: with 10 rows cut to 6, row 8 becomes row
    // 6 and row 3 stays.
    if (!items.IsEmpty() && lineCount > 0)
        items.SetRecNo(std::max(1, std::min(lineCount, current)));
}

// Leaves minRows rows, or lineCount if that is greater, plus one blank row if extraBlank is set
// and the lines fill the minimum. With minRows 10, 3 lines give 10 rows and 12 lines give 12, or
// 13 with extraBlank.
void PadLines(ClientDataSet& items, int& lineCount, int minRows, bool extraBlank, bool entryRowReturn,
              const QString& emptyCommand)
{
    // A closed dataset is opened with emptyCommand and lineCount goes back to 0, so the caller's
    // counter changes here.
    if (!items.Active()) {
        items.SetCommandText(emptyCommand);
        items.Open();
        lineCount = 0;
    }
    if (items.State() == platform::dsInsert || items.State() == platform::dsEdit)
        items.Post();
    const int current = items.RecNo();
    const auto appendBlank = [&items] {
        items.Append();
        items.Post();
    };
    while (items.RecordCount() < minRows)
        appendBlank();
    // Both limits have to be exceeded before a row goes, so neither a real line nor a row of the
    // minimum is deleted.
    while (items.RecordCount() > minRows && items.RecordCount() > lineCount) {
        items.Last();
        items.Delete();
    }
    if (extraBlank && lineCount >= minRows && items.RecordCount() == lineCount)
        appendBlank();
    // A cursor on a real line returns to it. One on the first blank row returns only if
    // entryRowReturn is set, and from any other position it goes to the first row.
    if (current >= 1 && current <= lineCount)
        items.SetRecNo(current);
    else if (entryRowReturn && current == lineCount + 1 && current <= items.RecordCount())
        items.SetRecNo(current);
    else if (!items.IsEmpty())
        items.First();
}

// More than a question: open edits are posted or cancelled on the way, and the search stops at the
// first dataset with changes, so later ones may still have an edit open. The items are settled
// too, but their changes do not count.
bool OthersPending(const QList<ClientDataSet*>& registered, const ClientDataSet& items)
{
    for (ClientDataSet* ds : registered) {
        PostChanges(*ds);
        if (ds != &items && ds->Active() && ds->ChangeCount() > 0)
            return true;
    }
    return false;
}

// True for a document in status CG dated before the first day open for posting. With
// GLNowPostingFrom at 1 March, 28 February gives true and 1 March false; times of day are ignored.
// StopAutoPost, or an empty date on either side, turns the test off.
bool BeforeOpenPeriod(const ClientDataSet& e)
{
    if (!QXDllExport::SysInitInfoData || !HasRow(e))
        return false;
    if (e.FieldByName(QStringLiteral("DocStatus")).AsString() != QLatin1String("CG"))
        return false;
    const ClientDataSet& init = *QXDllExport::SysInitInfoData;
    const Field* stop = init.FindField(QStringLiteral("StopAutoPost"));
    const Field* from = init.FindField(QStringLiteral("GLNowPostingFrom"));
    const Field& docDate = e.FieldByName(QStringLiteral("DocDate"));
    return !(stop && stop->AsBoolean()) && from && !from->IsNull() && !docDate.IsNull() &&
           docDate.Value().ToDateTime().Date() < from->Value().ToDateTime().Date();
}

// Applies only while the session flag ModifyLimit is on. A dataset without a MakerID field never
// counts as another user's.
bool OtherMaker(const ClientDataSet& e)
{
    const Field* maker = e.FindField(QStringLiteral("MakerID"));
    return SessionFlag(QStringLiteral("ModifyLimit")) && maker && maker->AsString() != QXDllExport::GetUserID();
}

// Works on the current line. A missing row or field, an entry that is not positive or a type
// without a module ends the call without a message.
void OpenLinkedDocument(const ClientDataSet& lines, const QString& typeField, const QString& entryField, int ownerHandle)
{
    if (!HasRow(lines) || !lines.FindField(entryField))
        return;
    const int entry = lines.FieldByName(entryField).AsInteger();
    const Field* type = lines.FindField(typeField);
    if (entry <= 0 || !type)
        return;
    const QString module = QXDllExport::ObjTypeToModuleCode(type->AsInteger());
    if (!module.isEmpty())
        QXDllExport::OpenModule(module, ownerHandle, QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(entry));
}

// The result becomes a folder name in LayoutListPath, so only 1 to 16 letters, digits or
// underscores pass: zh_CN is kept, while zh-CN or text with a dot or slash gives an empty string.
QString PlainLanguage(const QString& language)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,16}$"));
    return plain.match(language).hasMatch() ? language : QString();
}

// For language en and type 5 the path is env/format/en/5.itd below the folder. An empty result
// means that there is no usable path, which the callers test for.
QString LayoutListPath(const QString& folder, const QString& language, int objType)
{
    const QString lang = PlainLanguage(language);
    if (lang.isEmpty() || folder.isEmpty())
        return QString();
    return QDir(folder).filePath(QStringLiteral("env/format/%1/%2.itd").arg(lang).arg(objType));
}

// Returns the path in the installation folder even when the list was read from the shared folder,
// so a later SaveLayoutList writes to the installation folder and leaves the shared file as it is.
// The result can be empty.
QString LoadLayoutList(ClientDataSet& list, int objType)
{
    const QString language = QXDllExport::SysValues.Language;
    const QString file = LayoutListPath(QXFrame::GetInstallPath(), language, objType);
    QString path = file;
    if (!path.isEmpty() && !QFileInfo(path).isFile())
        path = LayoutListPath(platform::InstallLayout::ShareFolder(), language, objType);
    list.Close();
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        list.LoadFromFile(path);
        return file;
    }
    // Without a file in either folder the list is opened by command, so that entries can still be
    // appended.
    list.SetCommandText(QString());
    list.Open();
    return file;
}

// The folder is created first because it may not exist yet when the list came from the shared
// folder. Merging the change log writes the rows as settled data, without pending changes in the
// file.
void SaveLayoutList(ClientDataSet& list, const QString& file)
{
    if (file.isEmpty() || !list.Active())
        return;
    QDir().mkpath(QFileInfo(file).absolutePath());
    list.MergeChangeLog();
    list.SaveToFile(file);
}

// Returns the number of the new layout, or 0 if the name dialog was cancelled. The file parameter
// is filled only if the list had to be loaded here; with an open list the caller must pass the
// path already known.
int AddNamedLayout(QWidget* owner, ClientDataSet& list, int objType, QString& file)
{
    std::unique_ptr<TShowItNameForm> ask(TQXCustomForm::Create<TShowItNameForm>(owner));
    if (ask->exec() != QDialog::Accepted)
        return 0;
    if (!list.Active())
        file = LoadLayoutList(list, objType);
    // Numbers follow the count of entries, so a list of 3 gives the new one number 4.
    const int number = list.RecordCount() + 1;
    list.Append();
    list.FieldByName(QStringLiteral("ItShow")).SetAsInteger(number);
    list.FieldByName(QStringLiteral("ItShowDesc")).SetValue(ask->ResultValue);
    list.FieldByName(QStringLiteral("DefItem")).SetAsBoolean(false);
    list.Post();
    list.MergeChangeLog();
    SaveLayoutList(list, file);
    return number;
}

// The dialog only borrows the datasets and the view, and is destroyed on return. True means that
// the user accepted.
bool RunColumnSetup(QWidget* owner, platform::ui::GridView* view, const QString& layoutFile, ClientDataSet& header,
                    ClientDataSet& lines, int objType)
{
    std::unique_ptr<TDocSetupForm> setup(TQXCustomForm::Create<TDocSetupForm>(owner));
    setup->LayoutFileName = layoutFile;
    setup->SetDataSet(&header);
    setup->LineDataSet = &lines;
    setup->ObjTypeCode = QString::number(objType);
    setup->LoadColumns(view);
    return setup->ShowModal() == QDialog::Accepted;
}

// Keeps the key and the visible number ItNum equal. The line must be in edit or insert state and
// is not posted here.
void NumberLine(ClientDataSet& lines, const QString& keyField, int row)
{
    lines.FieldByName(keyField).SetAsInteger(row);
    if (Field* num = lines.FindField(QStringLiteral("ItNum")))
        num->SetAsInteger(row);
}

// Goes from the bottom up so that no key is held by two lines at once: for rows 3 to 5, 5 becomes
// 6, then 4 becomes 5, then 3 becomes 4. With stopAtGap it ends at the first row whose key is not
// its row number. The cursor stays on the last row visited.
void ShiftLinesDown(ClientDataSet& lines, const QString& keyField, int from, int to, bool stopAtGap)
{
    for (int row = from; row >= to; --row) {
        lines.SetRecNo(row);
        if (stopAtGap && lines.FieldByName(keyField).AsInteger() != row)
            break;
        lines.Edit();
        NumberLine(lines, keyField, row + 1);
        lines.Post();
    }
}

void InsertBlankLine(ClientDataSet& lines, const QString& keyField, int& lineCount, int row)
{
    ShiftLinesDown(lines, keyField, lineCount, row, true);
    lines.SetRecNo(row);
    lines.Insert();
    NumberLine(lines, keyField, row);
    if (Field* status = lines.FindField(QStringLiteral("ItStatus")))
        status->SetAsString(QStringLiteral("0"));
    lines.Post();
    ++lineCount;
    lines.SetRecNo(row);
}

// Closes the gap after a deletion. Keys 1, 2, 4, 5 renumbered from row 3 become 1, 2, 3, 4; going
// upwards, each row takes a number already free. It runs to the last row, blank ones included.
void RenumberFrom(ClientDataSet& lines, const QString& keyField, int row)
{
    for (int at = row; at <= lines.RecordCount(); ++at) {
        lines.SetRecNo(at);
        lines.Edit();
        NumberLine(lines, keyField, at);
        lines.Post();
    }
}

// ------------------------------------------------------------------ line units and properties

bool PickUnit(TSelPartUnitForm& picker, int partID, QString& unit, QString& unitName)
{
    // The picker is limited to the units of this part. If it is cancelled or returns no key, unit
    // and unitName keep their former values.
    picker.SetPart(partID);
    picker.FixedWhereText = QStringLiteral("PartID = %1").arg(partID);
    if (picker.exec() != QDialog::Accepted || picker.KeyValue.IsEmpty())
        return false;
    unit = picker.KeyValue.ToString();
    unitName = picker.UMName;
    return true;
}

// The conversion runs in double, so a result may carry tiny binary remainders; the callers that
// store it as a rate round it.
Decimal ConvertedQty(int partID, const QString& from, const QString& to, const Decimal& qty)
{
    return Decimal::FromDouble(QXDllExport::ConvertUnitQty(partID, from, to, qty.ToDouble()));
}

// Changes the packing unit and converts the packed quantity, leaving Qty as it is. Two boxes of 12
// with Qty 24, changed to single pieces, become PackQty 24 and rate 1. A line without a PackQty
// field gets only the new unit, not a new rate.
void ApplyPackUnit(ClientDataSet& line, const QString& packUnit, const QString& packUnitName, int rateDigits)
{
    PartLineRules::EnsureEdit(line);
    const int partID = line.FieldByName(QStringLiteral("PartID")).AsInteger();
    // The old unit has to be read before PackUM is overwritten, since the conversion below starts
    // from it.
    const QString old = line.FieldByName(QStringLiteral("PackUM")).AsString();
    line.FieldByName(QStringLiteral("PackUM")).SetAsString(packUnit);
    line.FieldByName(QStringLiteral("PackUMName")).SetAsString(packUnitName);
    if (Field* packQty = line.FindField(QStringLiteral("PackQty"))) {
        const Decimal pq = ConvertedQty(partID, old, packUnit, PartLineRules::Exact(packQty));
        PartLineRules::Store(*packQty, pq);
        const Decimal qty = PartLineRules::Value(line, "Qty");
        // The rate comes from the line's own quantities if both are filled, so that it agrees with
        // them; otherwise it is what one pack unit holds in the line's unit.
        if (!qty.IsZero() && !pq.IsZero())
            PartLineRules::StoreIfPresent(line, "PackUMRate", Decimal::Divide(qty, pq, rateDigits));
        else
            PartLineRules::StoreIfPresent(line, "PackUMRate",
                                      ConvertedQty(partID, packUnit, line.FieldByName(QStringLiteral("UMCode")).AsString(),
                                                   Decimal::FromInteger(1))
                                          .Round(rateDigits));
        // No packed quantity is shown as empty instead of 0. This comes after the rate, which is
        // worked out from the value.
        if (pq.IsZero())
            packQty->Clear();
    }
    // The post makes the change take effect in the dataset at once; the edit leaves the line open
    // for the caller's next change.
    line.Post();
    line.Edit();
}

// Adjusts the packing after the line's unit has changed. The rate is rounded first and PackQty
// then follows from the rounded rate: newQty 10 and pack 3 with 2 digits give rate 3.33, and 10 /
// 3.33 is about 3.003. Rate times PackQty thus stays close to the quantity.
void FollowUnitWithPack(ClientDataSet& line, const QString& unit, const Decimal& newQty, int rateDigits, int packDigits)
{
    const Decimal pack = PartLineRules::Value(line, "PackQty");
    if (!pack.IsZero() && !newQty.IsZero()) {
        const Decimal rate = Decimal::Divide(newQty, pack, rateDigits);
        PartLineRules::StoreIfPresent(line, "PackUMRate", rate);
        PartLineRules::StoreIfPresent(line, "PackQty", PartLineRules::SafeQuotient(newQty, rate, packDigits));
        return;
    }
    // Without both quantities there is nothing to divide, so the rate is the general conversion of
    // one pack unit into the new unit.
    const Field* packUnit = line.FindField(QStringLiteral("PackUM"));
    PartLineRules::StoreIfPresent(line, "PackUMRate",
                              ConvertedQty(line.FieldByName(QStringLiteral("PartID")).AsInteger(),
                                           packUnit ? packUnit->AsString() : QString(), unit, Decimal::FromInteger(1))
                                  .Round(rateDigits));
}

// Accepts a unit's code or its name. On true the lookup stands on the unit found, from which the
// caller can read it; on false errorText and error are set. If several units match, the order text
// decides which one is taken.
bool FindTypedUnit(ClientDataSet& lookup, int partID, const Variant& value, const QString& order, QString& errorText,
                   bool& error)
{
    const QString typed = value.IsEmpty() ? QString() : value.ToString().trimmed();
    if (typed.isEmpty()) {
        errorText = QStringLiteral("必须输入计量单位！");
        error = true;
        return false;
    }
    // The typed text is filled in last, so place markers inside it are not replaced.
    OpenLookup(lookup, QStringLiteral("QX_BMListUnitALT"),
               QStringLiteral("TOP 1 WHERE PartID = %1 AND (UMCode = %2 OR UMName = %2)").arg(partID).arg(Quoted(typed)) +
                   order);
    if (!HasRow(lookup)) {
        errorText = QStringLiteral("未查找到输入的计量单位！");
        error = true;
        return false;
    }
    return true;
}

// The slot is the last digit of the field name: DefProp3 gives 3. An empty name or one that does
// not end in a digit gives 0.
int PropertySlot(const QString& fieldName)
{
    return fieldName.isEmpty() ? 0 : fieldName.right(1).toInt();
}

// A result above 0 means that the property takes its values from an accounting check item, 0 that
// it uses the part's own property values. PickPropValue and PropValueEntered both branch on this,
// so that picking and typing use the same source.
int PropertyCheckItem(int n)
{
    const ClientDataSet* custom = QXDllExport::PartCustomData;
    if (!custom || !custom->Active() || custom->IsEmpty())
        return 0;
    const Field* f = custom->FindField(QStringLiteral("CheckID%1").arg(n));
    return f ? f->AsInteger() : 0;
}

// Without a check item the choice is left to the line rules, which need a view here; without one
// nothing happens. With a check item the chosen DacvName is stored and the line stays in edit
// state.
void PickPropValue(ClientDataSet& line, ClientDataSet& lookup, QWidget* parent, const platform::ui::GridView* view,
                   const QString& fieldName)
{
    const int n = PropertySlot(fieldName);
    const int checkItem = PropertyCheckItem(n);
    if (checkItem <= 0) {
        if (!view)
            return;
        TPartLineRules rules(&line, &lookup, QStringLiteral("ItDesc"));
        rules.PickPropValue(parent, view, n);
        return;
    }
    std::unique_ptr<TSelAccountingCheckItemForm> picker(TQXCustomForm::Create<TSelAccountingCheckItemForm>(parent));
    picker->SetCheckClass(checkItem);
    if (picker->exec() != QDialog::Accepted || !HasRow(*picker->cdsData))
        return;
    PartLineRules::EnsureEdit(line);
    line.FieldByName(fieldName).SetValue(picker->cdsData->FieldByName(QStringLiteral("DacvName")).Value());
}

// Empty text clears the property. A match by code or by name stores the listed value, and text
// without a match is either refused or kept with a warning.
void PropValueEntered(ClientDataSet& line, ClientDataSet& lookup, const QString& fieldName, Variant& value,
                      QString& errorText, bool& error, const platform::ui::GridView* view, const QString& valueOrder,
                      const std::function<void(const QString&)>& warn)
{
    const QString typed = value.IsEmpty() ? QString() : value.ToString();
    if (typed.isEmpty()) {
        PartLineRules::EnsureEdit(line);
        line.FieldByName(fieldName).Clear();
        return;
    }
    const int n = PropertySlot(fieldName);
    const int checkItem = PropertyCheckItem(n);
    const QString literal = Quoted(typed);
    QString resultField;
    if (checkItem <= 0) {
        OpenLookup(lookup, QStringLiteral("QX_DMMaterielPropValue"),
                   QStringLiteral("TOP 1 WHERE PropType = 0 AND (PropCode = %1 OR PropValue = %1) AND PropID = %2 "
                                  "AND (PartID = 0 OR PartID = %3)")
                           .arg(literal)
                           .arg(n)
                           .arg(line.FieldByName(QStringLiteral("PartID")).AsInteger()) +
                       valueOrder);
        resultField = QStringLiteral("PropValue");
    } else {
        // The check item's own list is searched here, so the result is read from DacvName instead
        // of PropValue.
        OpenLookup(lookup, QStringLiteral("QX_FINBaseACheckItem"),
                   QStringLiteral("TOP 1 WHERE ACheckID = %1 AND (DacvCode = %2 OR DacvName = %2) "
                                  "ORDER BY ACheckID, SortCode, DacvCode")
                       .arg(checkItem)
                       .arg(literal));
        resultField = QStringLiteral("DacvName");
    }
    if (HasRow(lookup)) {
        // A typed code stores its value.
        value = lookup.FieldByName(resultField).Value();
        PartLineRules::EnsureEdit(line);
        line.FieldByName(fieldName).SetValue(value);
        return;
    }
    // Position n of the mask tells whether only listed values are allowed. With 0100000000 an
    // unknown text is refused for slot 1 but kept, after the warning, for slot 2. Properties tied
    // to a check item always refuse it.
    const Field* mask = line.FindField(QStringLiteral("PartDefCheck"));
    const bool listedOnly = mask && mask->AsString().mid(n, 1) == QLatin1String("1");
    if (checkItem > 0 || listedOnly) {
        // The message uses the column's caption if the view shows the field, otherwise the field
        // name.
        const platform::ui::GridColumn* column = view ? view->ColumnByFieldName(fieldName) : nullptr;
        errorText = QStringLiteral("输入") + (column ? column->Caption() : fieldName) + QStringLiteral("“") + typed +
                    QStringLiteral("”无效。");
        error = true;
        return;
    }
    warn(QStringLiteral("未查找到输入的存货属性值。"));
    PartLineRules::EnsureEdit(line);
    line.FieldByName(fieldName).SetValue(Variant(typed));
}

} // namespace DocumentCore

// ------------------------------------------------------------------ line summary

namespace {

// Decides how a field is compared and which summaries can apply to it.
enum class Kind { Number, Text, Date, Other };

Kind KindOf(const Field& f)
{
    using platform::FieldType;
    const FieldType type = f.DataType();
    if (platform::IsNumericType(type))
        return Kind::Number;
    if (platform::IsTextType(type))
        return Kind::Text;
    if (type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime)
        return Kind::Date;
    return Kind::Other;
}

// -1, 0 or 1 as a is below, equal to or above b, by the field's kind
// (numbers exactly, texts character by character); 0 for other kinds.
int CompareValues(const Field& a, const Field& b)
{
    // Only the kind of a is looked at, so both fields must be of the same kind. In the summary
    // they are a column and its namesake.
    switch (KindOf(a)) {
    case Kind::Number: {
        const auto c = PartLineRules::Exact(&a) <=> PartLineRules::Exact(&b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case Kind::Text: {
        const int c = QString::compare(a.AsString(), b.AsString(), Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case Kind::Date: {
        // An empty date counts as 0 milliseconds, so two empty dates are equal.
        const qint64 x = a.IsNull() ? 0 : a.AsDateTime().MSecs();
        const qint64 y = b.IsNull() ? 0 : b.AsDateTime().MSecs();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: return 0;
    }
}

} // namespace

namespace DocumentCore {

// Fills sum with one row per distinct set of key values. The layout file marks key columns with
// SumTag and names the calculation of others in SumCase. Without the file sum stays empty and the
// view is untouched. The cursor of lines moves, so a caller that needs its row must remember it.
void SummarizeLines(ClientDataSet& lines, ClientDataSet& sum, ClientDataSet& format, const QString& path, int lineCount,
                    const QString& keyField, platform::ui::GridView* view)
{
    if (!lines.Active())
        return;
    // A closed sum dataset takes its columns from the lines and is then emptied; an open one keeps
    // its columns. Merging the log stops the removed rows from counting as pending changes.
    if (!sum.Active())
        sum.SetData(lines.Data());
    sum.EmptyDataSet();
    sum.MergeChangeLog();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    format.Close();
    format.LoadFromFile(path);
    // sum is the column in the summary row and line the one in the source row; nullTo may be null.
    struct Key {
        Field* sum;
        const Field* line;
        const Field* nullTo;
    };
    struct Aggregate {
        Field* sum;
        const Field* line;
        QString sumCase;
    };
    QList<Key> keys;
    QList<Aggregate> aggregates;
    QStringList keyNames, aggregateNames;
    static const QStringList cases{QStringLiteral("SUM"), QStringLiteral("AVG"), QStringLiteral("COUNT"),
                                   QStringLiteral("MAX"), QStringLiteral("MIN")};
    // Columns missing on either side are ignored. One column can be both key and calculated, and a
    // SumCase outside the list means no calculation.
    for (format.First(); !format.Eof(); format.Next()) {
        const QString column = format.FieldByName(QStringLiteral("ColumnName")).AsString();
        Field* s = sum.FindField(column);
        const Field* l = lines.FindField(column);
        if (!s || !l)
            continue;
        const QString upper = column.toUpper();
        if (format.FieldByName(QStringLiteral("SumTag")).AsBoolean()) {
            const Field* nullField = format.FindField(QStringLiteral("SumNullTo"));
            const QString nullTo = nullField ? nullField->AsString().trimmed() : QString();
            keys.append({s, l, nullTo.isEmpty() ? nullptr : lines.FindField(nullTo)});
            keyNames << upper;
        }
        const QString sumCase = format.FieldByName(QStringLiteral("SumCase")).AsString().trimmed().toUpper();
        if (cases.contains(sumCase)) {
            aggregateNames << upper;
            // These two stay in aggregateNames, which keeps them from being hidden, but they are
            // not calculated because each summary row gets its own running number.
            if (upper != QLatin1String("ITNUM") && upper != QLatin1String("DOCIT"))
                aggregates.append({s, l, sumCase});
        }
    }
    // Keys and ItNum are shown, calculated columns keep their present visibility, and the rest are
    // hidden because their values mean nothing for a group.
    if (view) {
        for (int i = 0; i < view->ColumnCount(); ++i) {
            platform::ui::GridColumn* c = view->Columns(i);
            const QString field = c->FieldName().toUpper();
            if (field == QLatin1String("ITNUM") || keyNames.contains(field))
                c->SetVisible(true);
            else if (!aggregateNames.contains(field))
                c->SetVisible(false);
        }
    }

    // An empty key stands for the field SumNullTo names.
    const auto keyValue = [](const Key& k) -> const Field& {
        return (k.line->AsString().isEmpty() && k.nullTo) ? *k.nullTo : *k.line;
    };
    // Fields of kind Other never separate groups. Two empty values are equal, and an empty text
    // equals a null one; otherwise null matches only null.
    const auto same = [](const Field& a, const Field& b) {
        if (KindOf(a) == Kind::Other)
            return true;
        if (a.IsNull() || b.IsNull())
            return a.IsNull() == b.IsNull() || (KindOf(a) == Kind::Text && a.AsString() == b.AsString());
        return CompareValues(a, b) == 0;
    };
    // Running sums and counts of the AVG columns, by summary row and column.
    QHash<QString, std::pair<Decimal, int>> averages;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        // The real lines end at the first one without ItNum or after lineCount; the blank entry
        // rows behind them must not form a group.
        const Field* itNum = lines.FindField(QStringLiteral("ItNum"));
        if ((itNum && itNum->AsString().trimmed().isEmpty()) || lines.RecNo() > lineCount)
            break;
        bool found = false;
        // Searches the rows built so far. With no key columns every row matches, so all lines fall
        // into a single total row.
        for (sum.First(); !sum.Eof(); sum.Next()) {
            bool match = true;
            for (const Key& k : std::as_const(keys))
                match = match && same(*k.sum, keyValue(k));
            if (match) {
                found = true;
                break;
            }
        }
        const bool first = !found;
        if (found) {
            sum.Edit();
        } else {
            const int count = sum.RecordCount();
            sum.Append();
            // Stores the replacement value if the key was empty, so that later lines, compared by
            // the same keyValue, find this row again.
            for (const Key& k : std::as_const(keys))
                k.sum->SetValue(keyValue(k).Value());
            if (Field* f = sum.FindField(keyField); f && lines.FindField(keyField))
                f->SetValue(lines.FieldByName(keyField).Value());
            for (const char* name : {"DocIt", "ItNum"}) {
                if (Field* f = sum.FindField(QLatin1String(name)))
                    f->SetAsInteger(count + 1);
            }
        }
        // A new row is not posted yet, so its number is the count plus 1, the position at which it
        // will be found later. Rows are only added at the end, so this number stays a valid key
        // into averages.
        const int sumRow = found ? sum.RecNo() : sum.RecordCount() + 1;
        for (const Aggregate& a : std::as_const(aggregates)) {
            const Kind kind = KindOf(*a.line);
            if (a.sumCase == QLatin1String("SUM")) {
                // Numbers are added exactly, while texts are joined without a separator: A and B
                // give AB.
                if (kind == Kind::Number)
                    PartLineRules::Store(*a.sum, PartLineRules::Exact(a.sum) + PartLineRules::Exact(a.line));
                else if (kind == Kind::Text)
                    a.sum->SetAsString((first ? QString() : a.sum->AsString()) + a.line->AsString());
            } else if (a.sumCase == QLatin1String("COUNT")) {
                // Counts in text columns only, with the count kept as text: three lines give 3.
                // Lines whose value is empty are counted too.
                if (kind == Kind::Text)
                    a.sum->SetAsString(QString::number((first ? 0 : a.sum->AsString().toLongLong()) + 1));
            } else if (a.sumCase == QLatin1String("MAX") || a.sumCase == QLatin1String("MIN")) {
                // Empty values take no part, so the result stays empty until the group's first
                // real value.
                if (kind == Kind::Other || a.line->IsNull())
                    continue;
                const int c = CompareValues(*a.line, *a.sum);
                if (first || a.sum->IsNull() || (a.sumCase == QLatin1String("MAX") ? c > 0 : c < 0))
                    a.sum->SetValue(a.line->Value());
            } else if (a.sumCase == QLatin1String("AVG") && kind == Kind::Number) {
                // The mean of the group's non-empty values at 2 decimals; a
                // group without any value stays empty.
                auto& [total, count] = averages[QStringLiteral("%1/%2").arg(sumRow).arg(a.sum->FieldName())];
                // Total and count are kept apart from the stored mean, so rounding does not build
                // up: 1, 2 and 2 give 1, then 1.5, then 5 / 3 = 1.67. The column is rewritten with
                // every line and is right after the last one.
                if (!a.line->IsNull()) {
                    total += PartLineRules::Exact(a.line);
                    ++count;
                }
                if (count > 0)
                    PartLineRules::Store(*a.sum, Decimal::Divide(total, Decimal::FromInteger(count), 2));
                else
                    a.sum->Clear();
            }
        }
        sum.Post();
    }
    if (sum.State() == platform::dsEdit || sum.State() == platform::dsInsert)
        sum.Post();
    sum.First();
}

} // namespace DocumentCore
