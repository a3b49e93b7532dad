#include "documents/entry/EntrySave.h"

#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QDateTime>
#include <QScopedValueRollback>

#include <algorithm>

namespace EntrySave {

using platform::ClientDataSet;
using platform::DateTime;
using platform::Field;
using platform::Variant;

namespace {

using EntryData::HasRow;
using EntryData::PostChanges;

// Inside the save's transaction: a new header takes its final id (entity
// class = the type) and, unless HandWrtten, its number; a changed header,
// unless HandWrtten, keeps its old number while NumCa and DocDate equal
// their old values (a number typed over the field goes back), else takes
// GetExDocNum. The header is posted afterwards. Answers the id taken for a
// new header, else 0.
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
        Field& numCa = e.FieldByName(QStringLiteral("NumCa"));
        Field& docDate = e.FieldByName(QStringLiteral("DocDate"));
        Field& docNum = e.FieldByName(QStringLiteral("DocNum"));
        const Variant oldNumCa = numCa.OldValue();
        const Variant oldDate = docDate.OldValue();
        const Variant oldNum = docNum.OldValue();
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

// Every row of the registered datasets other than the header takes the
// header's DocEntry (a new document's final key), in one pass per dataset
// without the datasets' row events (ClientDataSet::SetFieldInAllRows).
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

// The datasets of a save that deletes nothing, in the order their deltas
// go: for a new header the header first, then the others and the pay
// info; else the registered datasets in order, then the pay info (only
// while it has a row).
void InSaveOrder(const QList<ClientDataSet*>& registered, ClientDataSet& header, ClientDataSet& payInfo,
                 const std::function<void(ClientDataSet&)>& each)
{
    const bool headerInserted = HasRow(header) && header.GetUpdateStatus() == platform::usInserted;
    if (headerInserted)
        each(header);
    for (ClientDataSet* ds : registered) {
        if (!headerInserted || ds != &header)
            each(*ds);
    }
    if (HasRow(payInfo))
        each(payInfo);
}

// Sends the deltas of a save in their order: for a delete the pay-info
// row (deleted first), the other registered datasets, then the header; for
// a new header the header first, then the others and the pay info; else
// the registered datasets in order, then the pay info. A pay-info dataset
// is sent only while it is open with a row (and for a delete).
void SendDeltas(const QList<ClientDataSet*>& registered, ClientDataSet& header, ClientDataSet& payInfo, bool deleting)
{
    const auto apply = [](ClientDataSet& ds) {
        if (ds.Active()) {
            PostChanges(ds);
            if (ds.ChangeCount() > 0)
                QXDllExport::ApplyUpdatesChecked(ds, false);
        }
    };
    if (deleting) {
        if (HasRow(payInfo))
            payInfo.Delete();
        apply(payInfo);
        for (ClientDataSet* ds : registered) {
            if (ds != &header)
                apply(*ds);
        }
        apply(header);
    } else {
        InSaveOrder(registered, header, payInfo, apply);
    }
}

// The inventory record of an approved document, written once: the record
// header (QX_StockArchive) takes every header field of the same name, the
// employee from the first of employeeFields the header has, AutoPost and
// PostTag false and the costing id; each line row gives copies record lines
// (QX_StockArchives) with the line's fields of the same name, the type and
// key, DocItID = the copy's number, the property values the line's
// PartDefCheck mask does not keep cleared, the costing columns 0 and the
// costing id; adjustLine may change a record line before it is posted.
// An existing record of (ObjType, DocEntry) is left alone.
struct StockRecord {
    platform::ClientDataSet& header;
    platform::ClientDataSet& lines;
    platform::ClientDataSet& archive;
    platform::ClientDataSet& archives;
    int objType = 0;
    QStringList employeeFields;
    int copiesPerLine = 1;
    std::function<void(platform::ClientDataSet& recordLine, int copy)> adjustLine;
};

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
        lines.SetCommandText(QStringLiteral("WHERE -1=1"));
        lines.Open();
        head.Append();
        for (int i = 0; i < head.FieldCount(); ++i) {
            Field& target = head.Fields(i);
            if (const Field* source = e.FindField(target.FieldName()))
                target.SetValue(source->Value());
        }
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

        const int current = items.Active() ? items.RecNo() : 0;
        for (items.First(); items.Active() && !items.Eof(); items.Next()) {
            for (int copy = 0; copy < r.copiesPerLine; ++copy) {
                lines.Append();
                for (int i = 0; i < lines.FieldCount(); ++i) {
                    Field& target = lines.Fields(i);
                    if (target.FieldName().compare(QLatin1String("InOutID"), Qt::CaseInsensitive) == 0)
                        continue;
                    if (const Field* source = items.FindField(target.FieldName()))
                        target.SetValue(source->Value());
                }
                lines.FieldByName(QStringLiteral("ObjType")).SetAsInteger(r.objType);
                lines.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(docEntry);
                lines.FieldByName(QStringLiteral("DocItID")).SetAsInteger(copy);
                if (const Field* mask = items.FindField(QStringLiteral("PartDefCheck"))) {
                    const QString marks = mask->AsString();
                    for (int p = 0; p < 10; ++p) {
                        if (marks.mid(p, 1) != u"1")
                            lines.FieldByName(QStringLiteral("DefProp%1").arg(p)).Clear();
                    }
                }
                for (const char* name : {"CLPackQty", "CLQty", "CLTotal", "CTPackQty", "CTQty", "CTTotal"})
                    lines.FieldByName(QLatin1String(name)).SetAsInteger(0);
                lines.FieldByName(QStringLiteral("CLTag")).SetAsBoolean(false);
                lines.FieldByName(QStringLiteral("CalID")).SetAsInteger(calID);
                if (r.adjustLine)
                    r.adjustLine(lines, copy);
                lines.Post();
            }
        }
        if (current > 0)
            items.SetRecNo(current);
    }
    QXDllExport::ApplyUpdatesChecked(head, true);
    if (lines.Active())
        QXDllExport::ApplyUpdatesChecked(lines, true);
    head.Close();
    lines.Close();
}

// The text a failed save reports: an apply conflict (a row changed or gone)
// becomes "其他用户已修改参照凭证。" for a new header, "其他用户已修改凭证。"
// otherwise; with keepOwn, or for any other failure, the failure's text.
QString SaveFailureText(const QString& failure, bool keepOwn, bool newHeader)
{
    // Only a conflict of the apply (a row changed or gone) is told as
    // another user's change; every other failure keeps its own text.
    const bool conflict = failure.contains(QStringLiteral("changed by another user"));
    if (keepOwn || !conflict)
        return failure;
    return newHeader ? QStringLiteral("其他用户已修改参照凭证。") : QStringLiteral("其他用户已修改凭证。");
}

bool BillLeavesStockRecord(int objType, const ClientDataSet& header, const ClientDataSet& lines)
{
    (void)header;
    return lines.FindField(QStringLiteral("PartID")) && IsStockBillType(objType);
}

// A transfer (3503) moves each line out of one warehouse and into another:
// two record lines, the second at the target site.
int BillCopiesPerLine(int objType)
{
    return objType == 3503 ? 2 : 1;
}

void BillAdjustRecordLine(int objType, const ClientDataSet& line, ClientDataSet& recordLine, int copy)
{
    (void)objType;
    if (copy != 1)
        return;
    recordLine.FieldByName(QStringLiteral("FTCode")).SetValue(line.FieldByName(QStringLiteral("ToFTCode")).Value());
    recordLine.FieldByName(QStringLiteral("WHCode")).SetValue(line.FieldByName(QStringLiteral("ToWHCode")).Value());
}

bool TradeLeavesStockRecord(int objType, const ClientDataSet& header, const ClientDataSet& lines)
{
    (void)lines;
    const Field* preInvoice = header.FindField(QStringLiteral("PreInvoice"));
    return HasRow(header) && IsStockMovingType(objType, preInvoice && preInvoice->AsBoolean());
}

int OneCopyPerLine(int objType)
{
    (void)objType;
    return 1;
}

EntryTraits MakeBill()
{
    EntryTraits t;
    t.afterStepsNeedHeader = true;
    t.leavesStockRecord = &BillLeavesStockRecord;
    t.employeeFields = {QStringLiteral("SpID"), QStringLiteral("BuyerID"), QStringLiteral("LinkManID"),
                        QStringLiteral("CustosID")};
    t.copiesPerLine = &BillCopiesPerLine;
    t.adjustRecordLine = &BillAdjustRecordLine;
    t.fullPayRow = true;
    t.savedIcon = "O";
    return t;
}

EntryTraits MakeTrade()
{
    EntryTraits t;
    t.controlOffWhenUntagged = true;
    t.emptiedHeaderDeletes = true;
    t.stateAlwaysFromHeader = true;
    t.leavesStockRecord = &TradeLeavesStockRecord;
    t.employeeFields = {QStringLiteral("SpID"), QStringLiteral("BuyerID")};
    t.copiesPerLine = &OneCopyPerLine;
    t.snapshotPayInfo = true;
    t.restoreOnHookFailure = true;
    t.restoreStateOnFailure = true;
    t.deptFromCodes = true;
    t.modifierIdAsText = true;
    t.savedIcon = "I";
    return t;
}

bool NoStockRecord(int, const ClientDataSet&, const ClientDataSet&)
{
    return false;
}

EntryTraits MakeOneTable()
{
    EntryTraits t;
    t.leavesStockRecord = &NoStockRecord;
    t.copiesPerLine = &OneCopyPerLine;
    t.fullPayRow = true;
    // A failed save (a posting refused after the apply) puts the payment
    // row back too, so the next save sends it again.
    t.snapshotPayInfo = true;
    t.savedIcon = "I";
    return t;
}

void RunHook(EntryState& state, const char* name, int control)
{
    const QString refusal = QXDllExport::RunDocumentHook(QLatin1String(name), state.objType, state.entry, control);
    if (!refusal.isEmpty()) {
        state.hookFailed = true;
        throw platform::Error(refusal);
    }
}

// The header's department from the sales or purchase code it names.
void DeptFromCodes(ClientDataSet& header)
{
    const auto deptFrom = [&header](const char* codeField, const char* list, const char* deptField) {
        const Field* code = header.FindField(QLatin1String(codeField));
        Field* dept = header.FindField(QStringLiteral("DeptID"));
        if (!code || !dept || code->IsNull() || !QXDllExport::ListData)
            return;
        ClientDataSet& codes = QXDllExport::ListData->DataSetByName(QLatin1String(list));
        if (codes.Active() && codes.Locate(QLatin1String(codeField), code->Value()))
            dept->SetValue(codes.FieldByName(QLatin1String(deptField)).Value());
    };
    deptFrom("SOCode", "CDS_SalSO", "SODeptID");
    deptFrom("POCode", "CDS_POCode", "PODeptID");
}

void StampModifier(const EntryTraits& traits, ClientDataSet& header)
{
    if (!header.FindField(QStringLiteral("ModifierID")))
        return;
    header.FieldByName(QStringLiteral("Modifier")).SetAsString(QXDllExport::GetUserName());
    if (traits.modifierIdAsText)
        header.FieldByName(QStringLiteral("ModifierID")).SetAsString(QXDllExport::GetUserID());
    else
        header.FieldByName(QStringLiteral("ModifierID")).SetValue(EntryData::SessionVar(QStringLiteral("UserID")));
    if (Field* date = header.FindField(QStringLiteral("ModifiyDate")))
        date->SetAsDateTime(DateTime::FromDateTime(QDateTime::currentDateTime()));
}

// The payment record follows the header's payment fields.
void CopyPayRow(const EntryTraits& traits, ClientDataSet& header, ClientDataSet& pay)
{
    if (!HasRow(pay))
        return;
    if (!traits.fullPayRow) {
        if (!header.FindField(QStringLiteral("PayID")))
            return;
        header.FieldByName(QStringLiteral("PayID")).SetValue(pay.FieldByName(QStringLiteral("PayID")).Value());
        if (const Field* method = header.FindField(QStringLiteral("PayMethod"))) {
            pay.Edit();
            pay.FieldByName(QStringLiteral("PayMethod")).SetValue(method->Value());
            PostChanges(pay);
        }
        return;
    }
    header.FieldByName(QStringLiteral("PayID")).SetValue(pay.FieldByName(QStringLiteral("PayID")).Value());
    pay.Edit();
    if (const Field* method = header.FindField(QStringLiteral("PayMethod")))
        pay.FieldByName(QStringLiteral("PayMethod")).SetValue(method->Value());
    if (const Field* biz = header.FindField(QStringLiteral("BizNum")))
        pay.FieldByName(QStringLiteral("ChequeNo")).SetValue(biz->Value());
    if (const Field* remark = header.FindField(QStringLiteral("PayRemark")))
        pay.FieldByName(QStringLiteral("PayRemark")).SetValue(remark->Value());
    if (pay.FieldByName(QStringLiteral("PayDate")).IsNull())
        pay.FieldByName(QStringLiteral("PayDate")).SetValue(header.FieldByName(QStringLiteral("DocDate")).Value());
    pay.Post();
}

} // namespace

int StateOf(const QString& docStatus)
{
    static const QStringList states{QStringLiteral("CG"), QStringLiteral("CH"), QStringLiteral("AC"),
                                    QStringLiteral("CA"), QStringLiteral("CL")};
    return int(states.indexOf(docStatus)) + 1;
}

const EntryTraits& EntryTraits::Bill()
{
    static const EntryTraits traits = MakeBill();
    return traits;
}

const EntryTraits& EntryTraits::Trade()
{
    static const EntryTraits traits = MakeTrade();
    return traits;
}

const EntryTraits& EntryTraits::OneTable()
{
    static const EntryTraits traits = MakeOneTable();
    return traits;
}

bool IsStockMovingType(int objType, bool preInvoice)
{
    switch (objType) {
    case 3302: case 3304: case 8102: case 8104: case 8106: case 8109:
        return true;
    case 3303: case 3307: case 8103: case 8107:
        return !preInvoice;
    default:
        return false;
    }
}

bool IsStockBillType(int objType)
{
    return objType >= 3501 && objType <= 3529 && objType != 3512 && objType != 3513 && objType != 3522 &&
           objType != 3523;
}

std::optional<bool> TypeTag(int objType)
{
    const char* field = nullptr;
    ClientDataSet* options = nullptr;
    switch (objType) {
    case 3301: field = "OrderTag"; options = QXDllExport::InitPurValueData; break;
    case 3302:
    case 3304: field = "ReceiptTag"; options = QXDllExport::InitPurValueData; break;
    case 3303:
    case 3307: field = "InvoiceTag"; options = QXDllExport::InitPurValueData; break;
    case 8101: field = "OrderTag"; options = QXDllExport::InitSalValueData; break;
    case 8102:
    case 8104:
    case 8106: field = "DeliveryTag"; options = QXDllExport::InitSalValueData; break;
    case 8103:
    case 8107:
    case 8109: field = "InvoiceTag"; options = QXDllExport::InitSalValueData; break;
    case 8105: field = "QuotationTag"; options = QXDllExport::InitSalValueData; break;
    default: return std::nullopt;
    }
    const Field* f = options && options->Active() ? options->FindField(QLatin1String(field)) : nullptr;
    return f && f->AsBoolean();
}

QString NumDesc(ClientDataSet& numCa, const ClientDataSet& header)
{
    if (HasRow(header) && numCa.Active() &&
        numCa.Locate(QStringLiteral("NumCa"), header.FieldByName(QStringLiteral("NumCa")).Value()))
        return numCa.FieldByName(QStringLiteral("NumDesc")).AsString();
    return QString();
}

void MergeChangeLogs(const QList<ClientDataSet*>& registered)
{
    for (ClientDataSet* ds : registered) {
        if (ds->Active())
            ds->MergeChangeLog();
    }
}

namespace {

// The control count handed to the hooks.
int ControlCount(const EntryTraits& traits, int objType)
{
    const Variant ctr = EntryData::SessionVar(QStringLiteral("CTRQTY"));
    int control = ctr.IsEmpty() ? 0 : ctr.ToInt();
    if (control != 0 && traits.controlOffWhenUntagged) {
        const std::optional<bool> tag = TypeTag(objType);
        if (tag && !*tag)
            control = 0;
    }
    return control;
}

// The state of the header's status after the deltas went.
void SettleState(const EntryTraits& traits, EntryState& state, bool deleting)
{
    const bool hasRow = HasRow(state.header);
    const int known = hasRow ? StateOf(state.header.FieldByName(QStringLiteral("DocStatus")).AsString()) : 0;
    if (traits.stateAlwaysFromHeader || !hasRow)
        state.state = known;
    else if (!deleting && known)
        state.state = known;
}

} // namespace

void Apply(const EntryTraits& traits, EntryState& state)
{
    const int control = ControlCount(traits, state.objType);
    // The datasets' own handlers run around the whole apply (the checked
    // apply sends the deltas without them).
    Variant ownerData;
    for (ClientDataSet* ds : state.registered) {
        if (ds->BeforeApplyUpdates)
            ds->BeforeApplyUpdates(*ds, ownerData);
    }
    // The module's flags as the handlers left them (a handler may switch
    // the hooks on).
    const EntryFlags flags = state.flags();
    if (flags.hooks)
        RunHook(state, "DocBeforeUpdates", control);
    ClientDataSet& header = state.header;
    const bool deleting = flags.deleting || (traits.emptiedHeaderDeletes && header.Active() && header.IsEmpty() &&
                                             header.ChangeCount() > 0);
    SendDeltas(state.registered, header, state.payInfo, deleting);
    SettleState(traits, state, deleting);
    const bool hasRow = HasRow(header);
    if (deleting || (!hasRow && traits.afterStepsNeedHeader))
        return;
    // The stock record and the after-hook of an approving save.
    if (flags.hooks && flags.approving && traits.leavesStockRecord(state.objType, header, state.lines)) {
        const int objType = state.objType;
        const auto adjust = traits.adjustRecordLine;
        ClientDataSet& lines = state.lines;
        WriteStockRecord(
            {header, lines, state.stockArchive, state.stockArchives, objType, traits.employeeFields,
             traits.copiesPerLine(objType),
             adjust ? std::function<void(ClientDataSet&, int)>([adjust, objType, &lines](ClientDataSet& line, int copy) {
                 adjust(objType, lines, line, copy);
             })
                    : std::function<void(ClientDataSet&, int)>()});
    }
    if (flags.hooks && (flags.approving || flags.afterHookOnEverySave))
        RunHook(state, "DocAfterUpdates", control);
    for (ClientDataSet* ds : state.registered) {
        if (ds->AfterApplyUpdates)
            ds->AfterApplyUpdates(*ds, ownerData);
    }
}

void OneCallReads::AddKeyRead(ClientDataSet& dataSet, const QString& field, bool mustFindRow)
{
    platform::remote::DocumentSave::Request::Read read;
    read.provider = dataSet.ProviderName();
    read.commandText = QStringLiteral("WHERE %1 = @%1").arg(field);
    read.keyParam = field;
    read.count = dataSet.PacketRecords();
    read.mustFindRow = mustFindRow;
    request.reads.append(read);
    readers.append(&dataSet);
}

void OneCallReads::AddRead(ClientDataSet& dataSet)
{
    AddRead(dataSet, dataSet.CommandText());
}

void OneCallReads::AddRead(ClientDataSet& dataSet, const QString& commandText)
{
    platform::remote::DocumentSave::Request::Read read;
    read.provider = dataSet.ProviderName();
    read.commandText = commandText;
    read.params = dataSet.GetParams().Pack();
    read.count = dataSet.PacketRecords();
    request.reads.append(read);
    readers.append(&dataSet);
}

namespace {

namespace DocumentSave = platform::remote::DocumentSave;

// Only new rows in a dataset (every row takes the new header's key).
bool OnlyNewRows(const ClientDataSet& ds)
{
    return !ds.Active() || ds.OnlyInsertedRows();
}

// What the one call cannot do, beyond the module's own conditions.
bool OneCallFits(const EntryTraits& traits, EntryState& state, const EntrySteps& steps)
{
    if (!steps.oneCall || !steps.reload || !QXDllExport::AppServer || !HasRow(state.header) || !steps.oneCall())
        return false;
    const EntryFlags flags = state.flags();
    if (flags.deleting || (flags.autoPost && steps.autoPost))
        return false;
    if (flags.hooks && flags.approving && traits.leavesStockRecord(state.objType, state.header, state.lines))
        return false;
    const bool inserted = state.header.GetUpdateStatus() == platform::usInserted;
    // A new header keeps the id it carries only without numbering; the
    // separate calls then key the hooks apart from the reload.
    if (inserted && !flags.autoNumber)
        return false;
    for (ClientDataSet* ds : state.registered) {
        if (ds->AfterApplyUpdates || (ds->Active() && ds->PacketRecords() != -1))
            return false;
        if (inserted && ds != &state.header && ds->FindField(QStringLiteral("DocEntry")) && !OnlyNewRows(*ds))
            return false;
    }
    return true;
}

// The header's id and number as the request asks for them (TakeFinalNumbers
// in one call): what the client decides alone it writes into the header.
void RequestNumbers(ClientDataSet& e, platform::UpdateStatus status, DocumentSave::Request& request)
{
    if (status != platform::usInserted && status != platform::usModified)
        return;
    const bool handWritten = e.FieldByName(QStringLiteral("HandWrtten")).AsBoolean();
    Field& numCa = e.FieldByName(QStringLiteral("NumCa"));
    Field& docDate = e.FieldByName(QStringLiteral("DocDate"));
    Field& docNum = e.FieldByName(QStringLiteral("DocNum"));
    e.Edit();
    if (status == platform::usInserted) {
        request.takeId = true;
        if (!handWritten) {
            const Variant date = docDate.Value();
            request.docDate = date.IsEmpty() ? DateTime() : date.ToDateTime();
            request.numCa = numCa.AsInteger();
            if (request.numCa > 0)
                request.numbering = DocumentSave::Numbering::Next;
            else
                docNum.SetAsString(QString());   // no category: no number
        }
    } else if (status == platform::usModified && !handWritten) {
        const Variant oldNumCa = numCa.OldValue();
        const Variant oldDate = docDate.OldValue();
        const Variant oldNum = docNum.OldValue();
        if (!oldNumCa.IsEmpty() && numCa.Value() == oldNumCa && docDate.Value() == oldDate) {
            docNum.SetValue(oldNum);
        } else {
            request.numbering = DocumentSave::Numbering::Changed;
            request.numCa = numCa.AsInteger();
            request.docDate = docDate.IsNull() ? DateTime() : docDate.Value().ToDateTime();
            request.oldNumCa = oldNumCa.IsEmpty() ? 0 : oldNumCa.ToInt();
            request.oldDocDate = oldDate.IsEmpty() ? DateTime() : oldDate.ToDateTime();
            request.oldDocNum = oldNum.IsEmpty() ? QString() : oldNum.ToString();
        }
    }
    e.Post();
}

// The deltas in the order SendDeltas sends those of a save (no delete).
void RequestDeltas(const QList<ClientDataSet*>& registered, ClientDataSet& header, ClientDataSet& payInfo,
                   bool takeId, DocumentSave::Request& request)
{
    const auto add = [&](ClientDataSet& ds) {
        if (!ds.Active())
            return;
        PostChanges(ds);
        if (ds.ChangeCount() == 0)
            return;
        DocumentSave::Request::Delta delta;
        delta.provider = ds.ProviderName();
        delta.data = std::make_shared<platform::DataPacket>(ds.Delta());   // encoded by the call
        delta.header = &ds == &header;
        // Every registered dataset but the header takes a new header's key.
        delta.keyed = takeId && !delta.header && registered.contains(&ds) && ds.FindField(QStringLiteral("DocEntry"));
        request.deltas.append(std::move(delta));
    };
    InSaveOrder(registered, header, payInfo, add);
}

// The datasets of the reads take the answer's rows while they reload.
class AnsweredReload {
public:
    AnsweredReload(const OneCallReads& reads, const DocumentSave::Answer& answer)
        : m_answered(*QXDllExport::AppServer, reads.request, answer)
    {
        for (ClientDataSet* ds : reads.readers) {
            if (std::any_of(m_saved.begin(), m_saved.end(), [ds](const auto& s) { return s.first == ds; }))
                continue;
            m_saved.append({ds, ds->RemoteServer()});
            ds->SetRemoteServer(&m_answered);
        }
    }
    ~AnsweredReload()
    {
        for (const auto& [ds, server] : m_saved)
            ds->SetRemoteServer(server);
    }
    AnsweredReload(const AnsweredReload&) = delete;
    AnsweredReload& operator=(const AnsweredReload&) = delete;

private:
    DocumentSave::AnsweredReads m_answered;
    QList<std::pair<ClientDataSet*, platform::AppServer*>> m_saved;
};

// The registered datasets' before-apply handlers.
void RunBeforeApplyHandlers(const QList<ClientDataSet*>& registered)
{
    Variant ownerData;
    for (ClientDataSet* ds : registered) {
        if (ds->BeforeApplyUpdates)
            ds->BeforeApplyUpdates(*ds, ownerData);
    }
}

// Steps 3 to 7 of a save in one server call (handlersRan: the before-apply
// handlers ran ahead of the decision).
void SaveInOneCall(const EntryTraits& traits, EntryState& state, const EntrySteps& steps, bool handlersRan,
                   bool& merged)
{
    ClientDataSet& e = state.header;
    const platform::UpdateStatus status = e.GetUpdateStatus();
    const bool inserted = status == platform::usInserted;
    DocumentSave::Request request;
    request.objType = state.objType;
    request.docEntry = state.entry;
    if (state.flags().autoNumber)
        RequestNumbers(e, status, request);
    e.Edit();
    if (traits.deptFromCodes)
        DeptFromCodes(e);
    if (!inserted)
        StampModifier(traits, e);
    CopyPayRow(traits, e, state.payInfo);
    PostChanges(e);
    if (inserted) {
        const Variant date = e.FieldByName(QStringLiteral("DocDate")).Value();
        if (QXDllExport::ShellIntf && !date.IsEmpty())
            QXDllExport::ShellIntf->SetDocDate(date.ToDateTime());
    }
    request.ctrQty = ControlCount(traits, state.objType);
    const QScopedValueRollback<bool> oneCall(state.oneCall, true);
    if (!handlersRan)
        RunBeforeApplyHandlers(state.registered);
    const EntryFlags flags = state.flags();
    request.beforeHook = flags.hooks;
    request.afterHook = flags.hooks && (flags.approving || flags.afterHookOnEverySave);
    RequestDeltas(state.registered, e, state.payInfo, request.takeId, request);
    OneCallReads reads{request, {}};
    if (steps.completeRequest)
        steps.completeRequest(reads);
    QXDllExport::StartedSave call;
    call.Start(request);
    // While the server saves: the sent deltas are freed, the module's own
    // work that needs no answer is done.
    for (DocumentSave::Request::Delta& delta : request.deltas)
        delta.data.reset();
    if (steps.whileSaving) {
        try {
            steps.whileSaving();
        } catch (const std::exception&) {
            // Its failure is its own: the save's answer is still taken, and
            // what it would have started is done later the usual way.
        }
    }
    const DocumentSave::Answer answer = call.Finish();
    if (answer.outcome == DocumentSave::Outcome::HookRefused) {
        state.hookFailed = true;
        throw platform::Error(answer.message);
    }
    if (answer.outcome == DocumentSave::Outcome::RowLost) {
        state.rightsLost = true;
        throw platform::Error(QStringLiteral("用户权限限制导致凭证保存失败！"));
    }
    SettleState(traits, state, false);
    MergeChangeLogs(state.registered);
    merged = true;
    state.entry = answer.docEntry;
    const AnsweredReload reload(reads, answer);
    steps.reload(state.entry);
}

} // namespace

bool Run(const EntryTraits& traits, EntryState& state, const EntrySteps& steps, QString& failureText)
{
    failureText.clear();
    ClientDataSet& e = state.header;
    bool inserted = false;
    bool merged = false;
    const int stateBefore = state.state;
    const int linesBefore = state.lineCount;
    // What the datasets held before the save: a failure after their change
    // logs were merged (the reload, the posting) puts them back, so the
    // user's changes stay on the form for another try.
    QList<std::pair<ClientDataSet*, platform::DataSetSnapshot>> snapshots;
    // After the commit: the module's step and the shell message.
    const auto saved = [&] {
        if (steps.afterCommit)
            steps.afterCommit();
        QXDllExport::ShellMessage(QStringLiteral("成功保存%1 [%2 - %3]。")
                                      .arg(state.title, NumDesc(state.numCa, e),
                                           HasRow(e) ? e.FieldByName(QStringLiteral("DocNum")).AsString() : QString()),
                                  QLatin1String(traits.savedIcon));
    };
    try {
        if (steps.postEdits)
            steps.postEdits();
        for (ClientDataSet* ds : state.registered) {
            if (ds->Active())
                snapshots.append({ds, ds->TakeSnapshot()});
        }
        if (traits.snapshotPayInfo && state.payInfo.Active())
            snapshots.append({&state.payInfo, state.payInfo.TakeSnapshot()});
        const bool hasRow = HasRow(e);
        const platform::UpdateStatus status = hasRow ? e.GetUpdateStatus() : platform::usUnmodified;
        inserted = status == platform::usInserted;
        const bool handlersAhead = steps.handlersAhead && steps.oneCall && hasRow;
        if (handlersAhead)
            RunBeforeApplyHandlers(state.registered);
        if (OneCallFits(traits, state, steps)) {
            // Committed by the call: what follows runs after the commit.
            SaveInOneCall(traits, state, steps, handlersAhead, merged);
            saved();
            return true;
        }
        QXDllExport::ServerTransaction transaction;
        if (hasRow) {
            // The final id and number, inside the transaction.
            if (state.flags().autoNumber) {
                if (const int taken = TakeFinalNumbers(e, state.objType, status))
                    state.entry = taken;
            }
            e.Edit();
            if (traits.deptFromCodes)
                DeptFromCodes(e);
            if (!inserted)
                StampModifier(traits, e);
            CopyPayRow(traits, e, state.payInfo);
            PostChanges(e);
            if (inserted) {
                // The lines and every other registered dataset take the final key.
                KeyDependents(state.registered, e);
                const Variant date = e.FieldByName(QStringLiteral("DocDate")).Value();
                if (QXDllExport::ShellIntf && !date.IsEmpty())
                    QXDllExport::ShellIntf->SetDocDate(date.ToDateTime());
            }
        }
        if (steps.apply)
            steps.apply();
        else
            Apply(traits, state);
        if (steps.batchSerial)
            steps.batchSerial();
        MergeChangeLogs(state.registered);
        merged = true;
        if (HasRow(e)) {
            state.entry = e.FieldByName(QStringLiteral("DocEntry")).AsInteger();
            if (steps.reload)
                steps.reload(state.entry);
            if (!HasRow(e)) {
                state.rightsLost = true;
                throw platform::Error(QStringLiteral("用户权限限制导致凭证保存失败！"));
            }
        }
        if (HasRow(e) && state.flags().autoPost && steps.autoPost) {
            const Field* stop = QXDllExport::SysInitInfoData
                                    ? QXDllExport::SysInitInfoData->FindField(QStringLiteral("StopAutoPost"))
                                    : nullptr;
            if (!(stop && stop->AsBoolean())) {
                try {
                    steps.autoPost();
                } catch (...) {
                    state.hookFailed = true;
                    throw;
                }
            }
        }
        transaction.Commit();
        saved();
        return true;
    } catch (const std::exception& failure) {
        if (merged || (traits.restoreOnHookFailure && state.hookFailed)) {
            for (auto& [ds, snapshot] : snapshots) {
                try {
                    ds->RestoreSnapshot(snapshot);
                } catch (const std::exception&) {
                    // The save's own failure is the one to report.
                }
            }
            state.lineCount = linesBefore;
        }
        if (traits.restoreStateOnFailure) {
            state.state = stateBefore;
            if (inserted)
                state.entry = HasRow(e) ? e.FieldByName(QStringLiteral("DocEntry")).AsInteger() : 0;
        }
        const bool keepOwn =
            EntryData::SessionFlag(QStringLiteral("DesignModule")) || state.hookFailed || state.rightsLost;
        failureText = SaveFailureText(EntryData::MessageOf(failure), keepOwn, inserted);
        return false;
    }
}

} // namespace EntrySave
