// The rules of the batch dialogs (modules/lotledger/BatchRules.h).
//
// Saving a selection: the candidates are read-only rows of the stock-in
// records; what the dialog took from or gave back to a batch is its OpenQty
// as read less its OpenQty now, summed over the candidate rows of the batch
// (a batch the issue drew from already is listed once with its allocation
// and once unallocated). The stock-in record is reread in the save's
// transaction and written back only when its OpenQty is still the one read
// and stays at 0 or above; the write carries the old value in its
// condition, so of two sessions drawing the last quantity of one batch the
// later one fails and stores nothing.

#include "modules/lotledger/BatchRules.h"

#include "controls/forms/QXFrameSettings.h"
#include "documents/entry/EntryData.h"
#include "documents/stock/RecordRows.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QMap>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

namespace lotledger {

namespace {

using RecordRows::EditRow;
using RecordRows::Exact;
using RecordRows::F;
using RecordRows::PostRow;
using RecordRows::SetOpen;

void Store(ClientDataSet& ds, const char* name, const Decimal& value)
{
    PartLineRules::Store(F(ds, name), value);
}

void StoreOrNull(ClientDataSet& ds, const char* name, const Decimal& value)
{
    PartLineRules::StoreOrNull(F(ds, name), value);
}

// The used part of the current received batch (what issues drew).
Decimal Used(const ClientDataSet& rows)
{
    return Exact(rows, "Qty") - Exact(rows, "OpenQty");
}

// Moves allocations to the issue's allocation of the candidate's batch, or
// appends it; answers the allocation's OutQty after delta and deletes it
// when that is 0.
void UpdateAllocation(const ClientDataSet& issue, const ClientDataSet& candidate, ClientDataSet& allocations,
                      const Decimal& delta)
{
    if (delta.IsZero())
        return;
    // The batch's record ID is the key between the sets. Locate also moves the allocations cursor,
    // so after a hit the lines below work on that batch's allocation.
    const Variant recID = F(candidate, "BatchRecID").Value();
    if (!allocations.Locate(QStringLiteral("BatchRecID"), recID)) {
        allocations.Append();
        F(allocations, "BatchRecID").SetValue(recID);
        F(allocations, "BatchDocID").SetValue(F(candidate, "BatchDocID").Value());
        F(allocations, "BatchOutDoc").SetValue(F(issue, "BatchDocID").Value());
        Store(allocations, "OutQty", Decimal());
    } else {
        allocations.Edit();
    }
    // OutQty carries the stored allocation together with the dialog's selection, so only the
    // difference is added. With 4 stored, selecting 3 gives 7, and emptying the selection again
    // gives 4.
    const Decimal out = Exact(allocations, "OutQty") + delta;
    // Only an existing allocation can reach 0, because an appended one starts at 0 and delta is
    // not 0 here. The edit is cancelled and the row located again by its key before it is deleted.
    if (out.IsZero()) {
        allocations.Cancel();
        if (allocations.Locate(QStringLiteral("BatchRecID"), recID))
            allocations.Delete();
        return;
    }
    Store(allocations, "OutQty", out);
    allocations.Post();
}

// The stock-in records the candidates changed, written back inside the
// open transaction (see the head of this file).
void WriteBatchStock(ClientDataSet& candidates)
{
    QMap<int, Decimal> taken;   // BatchRecID → what this dialog took
    QMap<int, Decimal> read;    // BatchRecID → OpenQty as read
    const int keep = candidates.RecNo();
    for (candidates.First(); !candidates.Eof(); candidates.Next()) {
        // A candidate that was not changed has taken nothing, so its batch is neither reread nor
        // written on its account.
        if (candidates.GetUpdateStatus() != platform::usModified)
            continue;
        const platform::Field& open = F(candidates, "OpenQty");
        const Decimal before = Decimal::FromVariant(open.OldValue());
        const int id = F(candidates, "BatchRecID").AsInteger();
        // The signed differences of a batch's rows add up. If a batch read at 10 is listed twice
        // and the rows now show 7 and 9, 3 + 1 = 4 were taken; a row that gave quantity back
        // counts negative.
        taken[id] += before - PartLineRules::Exact(&open);
        // A later row of the same batch replaces the figure, so the rows of one batch must have
        // been read with the same OpenQty for the comparison below to hold.
        read.insert(id, before);
    }
    if (keep > 0)
        candidates.SetRecNo(keep);
    QStringList ids;
    for (auto it = taken.cbegin(); it != taken.cend(); ++it) {
        // Changes that cancel out within a batch, such as +3 on one row and −3 on the other, leave
        // its stock as it was, and the batch is left out of the write.
        if (!it.value().IsZero())
            ids << QString::number(it.key());
    }
    if (ids.isEmpty())
        return;
    ClientDataSet stock(QStringLiteral("cdsBatchStock"));
    stock.SetRemoteServer(QXDllExport::AppServer);
    stock.SetProviderName(QStringLiteral("QX_INVBatchIn"));
    stock.SetCommandText(QStringLiteral("WHERE BatchRecID IN (%1)").arg(ids.join(QLatin1Char(','))));
    stock.Open();
    for (stock.First(); !stock.Eof(); stock.Next()) {
        const int id = F(stock, "BatchRecID").AsInteger();
        const Decimal now = Exact(stock, "OpenQty");
        // For a batch read at 10 with 4 taken, 6 are left. A negative taken raises the stock
        // instead: −3 on a batch at 10 leaves 13.
        const Decimal left = now - taken.value(id);
        if (now != read.value(id) || left.Sign() < 0)
            throw platform::Error(QStringLiteral("其他用户已修改凭证。"));
        stock.Edit();
        Store(stock, "OpenQty", left);
        stock.Post();
    }
    // The loop sees only the rows the server returned. A batch record that no longer exists would
    // be passed over silently there, so the count has to match the number of IDs asked for.
    if (stock.RecordCount() != ids.size())
        throw platform::Error(QStringLiteral("其他用户已修改凭证。"));
    QXDllExport::ApplyUpdatesChecked(stock);
}

} // namespace

QString ItemTerm()
{
    return QXFrame::PartNameCaption.isEmpty() ? QStringLiteral("存货") : QXFrame::PartNameCaption;
}

QString QuantityRefusal()
{
    return QStringLiteral("输入数量不能小于等于零。");
}

QString RefuseNewRow(const ClientDataSet& record)
{
    if (Exact(record, "OpenQty").IsZero())
        return ItemTerm() + QStringLiteral("批次总计输入完成！");
    return QString();
}

// Keeps the balance that the record's Qty is its OpenQty plus the Qty of its rows. With 40 of 100
// still open, the new row gets 40 and the record's open quantity goes to 0; typing 25 into that
// row later puts 15 back.
void StartRow(ClientDataSet& record, ClientDataSet& rows, int validDays)
{
    const int before = rows.RecordCount();
    F(rows, "BatchRecID").SetAsInteger(-before - 1);
    for (const char* name : {"BatchDocID", "PartCode", "UMCode", "FTCode", "WHCode", "Price"})
        F(rows, name).SetValue(F(record, name).Value());
    // Read before the record is set to 0 at the end, since this figure becomes the new row's
    // quantity.
    const Decimal open = Exact(record, "OpenQty");
    Store(rows, "Qty", open);
    Store(rows, "OpenQty", open);
    F(rows, "RecState").SetAsString(QStringLiteral("A"));
    if (before == 0) {
        F(rows, "BatchNo").SetValue(F(record, "BatchNo").Value());
        F(rows, "MakeDate").SetValue(F(record, "BatchBegin").Value());
        F(rows, "LapseDate").SetValue(F(record, "BatchEnd").Value());
        F(rows, "BatchDays").SetValue(F(record, "BatchDays").Value());
    } else {
        F(rows, "BatchDays").SetAsInteger(validDays);
    }
    PostRow(rows);
    SetOpen(record, Decimal());
}

// Only settles the quantities; the row itself is not deleted here, so the caller does that after
// an empty answer. It must be asked while the row is still current, because Qty is read from it.
QString ReleaseRow(ClientDataSet& record, const ClientDataSet& rows)
{
    if (!Used(rows).IsZero())
        return QStringLiteral("不可以删除已经被使用的批次") + ItemTerm() + QStringLiteral("！");
    SetOpen(record, Exact(record, "OpenQty") + Exact(rows, "Qty"));
    return QString();
}

bool AcceptBatchNo(const ClientDataSet& rows, const QString& number, QString* error)
{
    error->clear();
    if (number.trimmed().isEmpty())
        return false;
    // Retyping the number the row already has is accepted even for a used batch.
    if (!Used(rows).IsZero() && number != F(rows, "BatchNo").AsString()) {
        *error = QStringLiteral("不可以修改已经被使用的") + ItemTerm() + QStringLiteral("批次！");
        return false;
    }
    return true;
}

// Example: a row of 40 with 30 open has 10 used, and the record has 5 open. Typing 25 leaves 15
// open in the row and 20 in the record. 9 is refused as below the used 10, and 46 because the
// record would end at −1. On a refusal, change is left untouched.
bool ReceivedQtyChange(const Variant& value, const Decimal& oldQty, const Decimal& oldOpen, const Decimal& recordOpen,
                       QtyChange* change)
{
    if (value.IsNull() || value.IsEmpty())
        return false;
    const Decimal v = Decimal::FromVariant(value);
    const Decimal used = oldQty - oldOpen;
    const Decimal open = recordOpen + oldQty - v;
    if (v.IsZero() || v < used || open.Sign() < 0)
        return false;
    *change = {v - used, open};
    return true;
}

bool SetReceivedQty(ClientDataSet& record, ClientDataSet& rows, const Variant& value)
{
    QtyChange change;
    // The old figures come from the row itself, so Qty must not yet hold the typed value when this
    // is called.
    if (!ReceivedQtyChange(value, Exact(rows, "Qty"), Exact(rows, "OpenQty"), Exact(record, "OpenQty"), &change))
        return false;
    EditRow(rows);
    Store(rows, "Qty", Decimal::FromVariant(value));
    Store(rows, "OpenQty", change.rowOpen);
    PostRow(rows);
    SetOpen(record, change.recordOpen);
    return true;
}

void SetBatchDate(ClientDataSet& rows, DateField field, const QDate& value, int validDays)
{
    // The typed field and its counterpart are picked once, and the sign of the shelf life with
    // them, so both directions share the code below. With 30 days, a production date of 1 January
    // gives an expiry of 31 January, and that expiry gives 1 January back.
    platform::Field& own = F(rows, field == DateField::Make ? "MakeDate" : "LapseDate");
    platform::Field& other = F(rows, field == DateField::Make ? "LapseDate" : "MakeDate");
    // Make + days = Lapse.
    const int toOther = field == DateField::Make ? validDays : -validDays;
    EditRow(rows);
    if (value.isValid()) {
        own.SetAsDateTime(platform::DateTime::FromDate(value));
        // A date that is already there is kept, even when it does not match the shelf life.
        if (other.IsNull())
            other.SetAsDateTime(platform::DateTime::FromDate(value.addDays(toOther)));
    } else if (!other.IsNull()) {
        // The offset is reversed because the step now goes from the other date to the typed field.
        // Clearing the expiry with production on 1 January and 30 days puts 31 January back.
        own.SetAsDateTime(platform::DateTime::FromDate(other.AsDateTime().Date().addDays(-toOther)));
    } else {
        own.Clear();
    }
}

// Posts a pending edit first so that the typed values are checked too. The scan moves the cursor,
// and the first failing row ends it.
Refusal CheckRows(const ClientDataSet& record, ClientDataSet& rows)
{
    PostRow(rows);
    const Decimal total = Exact(record, "Qty");
    Decimal sum;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        if (F(rows, "BatchNo").AsString().trimmed().isEmpty())
            return {rows.RecNo(), QStringLiteral("BatchNo"),
                    QStringLiteral("需要输入") + ItemTerm() + QStringLiteral("批次。")};
        if (F(rows, "LapseDate").IsNull())
            return {rows.RecNo(), QStringLiteral("LapseDate"), QStringLiteral("需要输入批次的失效日期。")};
        sum += Exact(rows, "Qty");
        // The row named is the one that passes the total: with 100 in the record and rows of 60,
        // 30 and 20, it is the third. A smaller sum is accepted, and the rest stays open on the
        // record.
        if (sum > total)
            return {rows.RecNo(), QStringLiteral("Qty"),
                    QStringLiteral("输入批次数量不能大于") + ItemTerm() + QStringLiteral("总计。")};
    }
    return {};
}

void SaveBatches(ClientDataSet& record, ClientDataSet& rows)
{
    PostRow(rows);
    // The record needs its ID before the rows are visited, since they take it as their link.
    if (F(record, "BatchDocID").AsInteger() <= 0) {
        EditRow(record);
        F(record, "BatchDocID").SetAsInteger(QXDllExport::GetNewEntityID(QStringLiteral("BatchDoc"), true));
        PostRow(record);
    }
    const Variant docID = F(record, "BatchDocID").Value();
    Decimal sum;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // IDs of 0 or below mark rows not yet numbered, which includes the negative ones given by
        // StartRow. A row started before the record had its ID copied that value too, so both keys
        // are checked separately.
        const bool needsID = F(rows, "BatchRecID").AsInteger() <= 0;
        const bool needsDoc = F(rows, "BatchDocID").AsInteger() <= 0;
        if (needsID || needsDoc) {
            rows.Edit();
            if (needsID)
                F(rows, "BatchRecID").SetAsInteger(QXDllExport::GetNewEntityID(QStringLiteral("BatchRec"), true));
            if (needsDoc)
                F(rows, "BatchDocID").SetValue(docID);
            rows.Post();
        }
        sum += Exact(rows, "Qty");
    }
    // Recomputed from the rows rather than carried along, so the stored open quantity matches what
    // is sent with it.
    SetOpen(record, Exact(record, "Qty") - sum);
    RecordRows::SendTogether({&record, &rows});
}

QString CandidateCommand(const ClientDataSet& issue)
{
    const QString docID = QString::number(F(issue, "BatchDocID").AsInteger());
    // The order by expiry date decides what AutoSplit draws first: the batches that lapse soonest.
    // All four values are filled in by one arg call, so a percent sign inside a code is not taken
    // for a placeholder.
    return QStringLiteral("WHERE (BatchOutDoc = %1) OR (FTCode = %2 AND WHCode = %3 AND PartID = %4 AND OpenQty > 0 "
                          "AND Bearing= 'A' AND DocState <> 'CG' AND BatchOutDoc IS NULL) ORDER BY LapseDate, BatchNo")
        .arg(docID, EntryData::Quoted(F(issue, "FTCode").AsString()),
             EntryData::Quoted(F(issue, "WHCode").AsString()), QString::number(F(issue, "PartID").AsInteger()));
}

// s is passed in because SelectQty may already hold v when this runs. Going from 3 to 5 with 8
// open in the batch leaves 6 there, lowers the issue's open quantity by 2 and raises the
// allocation by 2.
void ApplySelection(ClientDataSet& issue, ClientDataSet& candidates, ClientDataSet& allocations, const Decimal& s,
                    const Decimal& v)
{
    EditRow(candidates);
    // A stored 0 equals v = 0 as a number but is not empty, so that case is written as well.
    if (Exact(candidates, "SelectQty") != v || (v.IsZero() && !F(candidates, "SelectQty").IsNull()))
        StoreOrNull(candidates, "SelectQty", v);
    Store(candidates, "OpenQty", Exact(candidates, "OpenQty") + s - v);
    EditRow(issue);
    Store(issue, "OpenQty", Exact(issue, "OpenQty") + s - v);
    PostRow(issue);
    UpdateAllocation(issue, candidates, allocations, v - s);
}

namespace {

// The candidate's selection becomes v (0 empties it), posted.
void Select(ClientDataSet& issue, ClientDataSet& candidates, ClientDataSet& allocations, const Decimal& v)
{
    ApplySelection(issue, candidates, allocations, Exact(candidates, "SelectQty"), v);
    PostRow(candidates);
}

} // namespace

bool SelectAllowed(const Decimal& v, const Decimal& s, const Decimal& issueOpen, const Decimal& batchOpen)
{
    // The old selection is added to both limits because it has already been deducted from them.
    // With 2 open on the issue, 1 in the batch and 5 selected, up to 6 may be chosen.
    return v.Sign() >= 0 && v <= issueOpen + s && v <= batchOpen + s;
}

bool SetSelectedQty(ClientDataSet& issue, ClientDataSet& candidates, ClientDataSet& allocations, const Variant& value)
{
    const Decimal v = Decimal::FromVariant(value);
    const Decimal s = Exact(candidates, "SelectQty");
    if (!SelectAllowed(v, s, Exact(issue, "OpenQty"), Exact(candidates, "OpenQty")))
        return false;
    Select(issue, candidates, allocations, v);
    return true;
}

// Example: 7 open on the issue, the first batch has 4, the second has 5 open and 3 selected by
// hand. The first gives 4 and leaves 3; at the second, q becomes 3 + 3 = 6 of 8 available, so 6
// are chosen and q ends at 0. If the batches run out, the rest stays open.
void AutoSplit(ClientDataSet& issue, ClientDataSet& candidates, ClientDataSet& allocations)
{
    PostRow(candidates);
    Decimal q = Exact(issue, "OpenQty");
    if (q.IsZero())
        return;
    for (candidates.First(); !candidates.Eof() && !q.IsZero(); candidates.Next()) {
        const Decimal s = Exact(candidates, "SelectQty");
        q += s;
        const Decimal available = Exact(candidates, "OpenQty") + s;
        const Decimal chosen = available > q ? q : available;
        // Select keeps the issue's OpenQty in step: it ends at q − chosen.
        Select(issue, candidates, allocations, chosen);
        q -= chosen;
    }
    SetOpen(issue, q);
}

void ResetSelection(ClientDataSet& issue, ClientDataSet& candidates, ClientDataSet& allocations)
{
    PostRow(candidates);
    // There is no Next in this loop: after a delete the following row is current, and stepping on
    // would skip it.
    for (allocations.First(); !allocations.Eof();)
        allocations.Delete();
    for (candidates.First(); !candidates.Eof(); candidates.Next()) {
        candidates.Edit();
        // Stored and selected quantities were both deducted from the batch. With 6 open, 3 stored
        // and 1 selected, the row goes back to 10, and on saving WriteBatchStock sees the
        // difference to the value read.
        Store(candidates, "OpenQty",
              Exact(candidates, "OpenQty") + Exact(candidates, "OutQty") + Exact(candidates, "SelectQty"));
        F(candidates, "OutQty").Clear();
        F(candidates, "SelectQty").Clear();
        candidates.Post();
    }
    SetOpen(issue, Exact(issue, "Qty"));
}

void SaveSelection(ClientDataSet& issue, ClientDataSet& candidates, ClientDataSet& allocations)
{
    PostRow(candidates);
    PostRow(allocations);
    PostRow(issue);
    // Stock is written back only for an issue record; with another direction just the record and
    // its allocations are sent.
    const bool issuing = F(issue, "Bearing").AsString() == QLatin1String("D");
    // The issue first, then the batches' open stock, then the allocations.
    RecordRows::SendTogether({&allocations}, [&] {
        QXDllExport::ApplyUpdatesChecked(issue, false);
        if (issuing)
            WriteBatchStock(candidates);
    });
    // Reached only when the send did not raise, so after a failure these change logs still hold
    // the edits. WriteBatchStock also depends on the candidates' log for the old values, so it
    // must not be merged earlier.
    issue.MergeChangeLog();
    candidates.MergeChangeLog();
}

} // namespace lotledger
