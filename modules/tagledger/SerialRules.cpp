// The rules of the serial dialogs (modules/tagledger/SerialRules.h).
//
// The rows of a receipt, the numbering row and the issue's candidates are
// sent through their guarded providers: of two sessions numbering one item
// from the same counter, or issuing the same unit, the later save fails
// whole and stores nothing.

#include "modules/tagledger/SerialRules.h"

#include "controls/QXUtils.h"
#include "documents/entry/EntryData.h"
#include "documents/stock/RecordRows.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/data/ClientDataSet.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QSet>

using platform::ClientDataSet;
using platform::Decimal;

namespace tagledger {

namespace {

using RecordRows::EditRow;
using RecordRows::Exact;
using RecordRows::F;
using RecordRows::PostRow;
using RecordRows::SetOpen;

// A quantity as whole units (half away from zero).
qint64 Units(const Decimal& qty)
{
    // The cast alone would truncate, so the rounding comes first: 2.6 counts as 3 units, not 2.
    return static_cast<qint64>(qty.Round(0).ToDouble());
}

bool Ticked(const ClientDataSet& ds)
{
    // A null OutTag counts as not ticked, as ISNULL(OutTag,0) = 0 does in the server conditions.
    const platform::Field& tag = F(ds, "OutTag");
    return !tag.IsNull() && tag.AsBoolean();
}

// Refuses, inside the save's transaction, a system number the item has on
// another record and a serial number the item holds in stock on another
// record.
void RefuseTakenNumbers(const ClientDataSet& record, ClientDataSet& rows)
{
    // Both lists hold the quoted form, ready to be joined into the IN lists; the later lookup in
    // inner must therefore quote its value too.
    QStringList inner;
    QStringList serials;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const QString system = F(rows, "InnerNo").AsString().trimmed();
        if (!system.isEmpty())
            inner << EntryData::Quoted(system);
        const QString serial = F(rows, "SeriNo").AsString().trimmed();
        if (!serial.isEmpty())
            serials << EntryData::Quoted(serial);
    }
    // With no numbers at all the last parentheses of the condition would be empty, which is not
    // valid SQL.
    if (inner.isEmpty() && serials.isEmpty())
        return;
    QStringList taken;
    if (!inner.isEmpty())
        taken << QStringLiteral("InnerNo IN (%1)").arg(inner.join(QLatin1Char(',')));
    if (!serials.isEmpty())
        taken << QStringLiteral("(SeriNo IN (%1) AND ISNULL(OutTag,0) = 0)").arg(serials.join(QLatin1Char(',')));
    ClientDataSet check(QStringLiteral("cdsSerialTaken"));
    check.SetRemoteServer(QXDllExport::AppServer);
    check.SetProviderName(QStringLiteral("QX_INVSerialIn"));
    // The inner parentheses keep the OR within this item and the other records. A system number
    // clashes even when its unit has been issued, a serial number only while OutTag is unset. The
    // number lists are filled in last, so a percent sign in them is not read as a place marker.
    check.SetCommandText(QStringLiteral("WHERE PartID = %1 AND SeriDocID <> %2 AND (%3)")
                             .arg(F(record, "PartID").AsInteger())
                             .arg(F(record, "SeriDocID").AsInteger())
                             .arg(taken.join(QStringLiteral(" OR "))));
    check.Open();
    if (check.IsEmpty())
        return;
    const QString code = F(record, "PartCode").AsString();
    // The row found may match by either number, so its system number is looked up among the sent
    // ones first; otherwise the message names its serial number.
    const QString system = F(check, "InnerNo").AsString().trimmed();
    if (inner.contains(EntryData::Quoted(system)))
        throw platform::Error(QStringLiteral("存货“%1”的系统编号“%2”已被使用。").arg(code, system));
    throw platform::Error(
        QStringLiteral("存货“%1”的序列号“%2”已在库存中。").arg(code, F(check, "SeriNo").AsString().trimmed()));
}

} // namespace

QString SystemNumber(const QString& prefix, qint64 n, int digits)
{
    return prefix + QXUtils::IntToPaddedStr(n, digits, u'0', true);
}

void StartRow(const ClientDataSet& record, ClientDataSet& rows)
{
    // Counted before the append: the first row gets −1, a third −3. SaveSerials takes an id of 0
    // or less as still to be assigned.
    const int before = rows.RecordCount();
    rows.Append();
    F(rows, "SeriRecID").SetAsInteger(-before - 1);
    // On a record not yet saved the copied SeriDocID is itself no real id; SaveSerials replaces it
    // once the record has one.
    for (const char* name : {"SeriDocID", "PartID", "PartCode", "FTCode", "WHCode", "Price"})
        F(rows, name).SetValue(F(record, name).Value());
    F(rows, "RecState").SetAsString(QStringLiteral("A"));
    F(rows, "OutTag").SetAsBoolean(false);
}

void EnsureNumbering(ClientDataSet& numbering, int partID)
{
    if (!numbering.IsEmpty())
        return;
    numbering.Append();
    F(numbering, "PartID").SetAsInteger(partID);
    F(numbering, "SeriStr").SetAsString(QStringLiteral("A"));
    // SeriNo holds the next number to give out, not the last one used.
    F(numbering, "SeriNo").SetAsInteger(1);
    F(numbering, "SeriLength").SetAsInteger(8);
    numbering.Post();
}

void UpdateSystemNumbers(ClientDataSet& record, ClientDataSet& rows, ClientDataSet& numbering)
{
    // Edits in progress are posted before the prefix, the counter and the row count are read and
    // before the cursor moves.
    PostRow(numbering);
    PostRow(rows);
    const qint64 count = Units(Exact(record, "Qty"));
    const QString prefix = F(numbering, "SeriStr").AsString();
    const int digits = F(numbering, "SeriLength").AsInteger();
    qint64 next = F(numbering, "SeriNo").AsLargeInt();
    rows.First();
    // With Qty 3 and SeriNo 1234 the rows take 1234, 1235 and 1236, and next ends at 1237, the
    // first unused number. A quantity of 0 leaves the loop out and the counter as it was.
    for (qint64 i = 1; i <= count; ++i, ++next) {
        // Each pass posts its row, so at most one row is short here. Both branches leave the row
        // open for writing, one in insert and the other in edit mode.
        if (rows.RecordCount() < i) {
            StartRow(record, rows);
        } else {
            rows.SetRecNo(static_cast<int>(i));
            rows.Edit();
        }
        F(rows, "InnerNo").SetAsString(SystemNumber(prefix, next, digits));
        rows.Post();
    }
    // The counter advances only in the local dataset; it reaches the server together with the rows
    // in SaveSerials.
    EditRow(numbering);
    F(numbering, "SeriNo").SetAsLargeInt(next);
    numbering.Post();
    SetOpen(record, Decimal());
}

QString CheckSerials(const ClientDataSet& record, ClientDataSet& rows)
{
    PostRow(rows);
    // Fewer rows than the quantity pass; SaveSerials then keeps the difference as OpenQty.
    if (rows.RecordCount() > Units(Exact(record, "Qty")))
        return QStringLiteral("序列号的行数不能大于数量 %1。").arg(Units(Exact(record, "Qty")));
    QSet<QString> serials;
    QSet<QString> inner;
    // Numbers are compared trimmed and with case, so "S1 " repeats "S1" but "s1" does not. The
    // message names the later row of a pair, counted from 1. Only this receipt's rows are compared
    // here; other records are checked by RefuseTakenNumbers during the save.
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const QString serial = F(rows, "SeriNo").AsString().trimmed();
        if (!serial.isEmpty()) {
            if (serials.contains(serial))
                return QStringLiteral("第%1行的序列号“%2”重复。").arg(rows.RecNo()).arg(serial);
            serials.insert(serial);
        }
        const QString system = F(rows, "InnerNo").AsString().trimmed();
        if (!system.isEmpty()) {
            if (inner.contains(system))
                return QStringLiteral("第%1行的系统编号“%2”重复。").arg(rows.RecNo()).arg(system);
            inner.insert(system);
        }
    }
    return QString();
}

void SaveSerials(ClientDataSet& record, ClientDataSet& rows, ClientDataSet& numbering)
{
    PostRow(rows);
    PostRow(numbering);
    // The record needs its id before the loop below, which links the rows to it.
    if (F(record, "SeriDocID").AsInteger() <= 0) {
        EditRow(record);
        F(record, "SeriDocID").SetAsInteger(QXDllExport::GetNewEntityID(QStringLiteral("SerialDoc"), true));
        PostRow(record);
    }
    const platform::Variant docID = F(record, "SeriDocID").Value();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // The two are tested apart because a row may lack only one of them; a row with both is
        // left unedited.
        const bool needsID = F(rows, "SeriRecID").AsInteger() <= 0;
        const bool needsDoc = F(rows, "SeriDocID").AsInteger() <= 0;
        if (!needsID && !needsDoc)
            continue;
        rows.Edit();
        if (needsID)
            F(rows, "SeriRecID").SetAsInteger(QXDllExport::GetNewEntityID(QStringLiteral("SerialRec"), true));
        if (needsDoc)
            F(rows, "SeriDocID").SetValue(docID);
        rows.Post();
    }
    // Taken from the actual rows, replacing the 0 set by UpdateSystemNumbers: Qty 3 with 2 rows
    // leaves 1 open.
    SetOpen(record, Exact(record, "Qty") - Decimal::FromInteger(rows.RecordCount()));
    // A throw from the check fails the whole save, so the advanced counter is not stored without
    // its rows.
    RecordRows::SendTogether({&record, &rows, &numbering}, [&] { RefuseTakenNumbers(record, rows); });
}

QString CandidateCommand(const ClientDataSet& issue, bool withOpen)
{
    const QString docID = QString::number(F(issue, "SeriDocID").AsInteger());
    if (!withOpen)
        return QStringLiteral("WHERE OutSeriDocID = %1 ORDER BY InnerNo").arg(docID);
    // Numbers this issue already took have OutTag set and fail the first group; the second group
    // brings them back so that they can be unticked. The one call fills all markers in a single
    // pass, so a percent sign in a code is harmless.
    return QStringLiteral("WHERE (FTCode = %1 AND WHCode = %2 AND PartID = %3 AND ISNULL(OutTag,0) = 0 "
                          "AND Bearing= 'A' AND DocState <> 'CG') OR (OutSeriDocID = %4) ORDER BY InnerNo")
        .arg(EntryData::Quoted(F(issue, "FTCode").AsString()), EntryData::Quoted(F(issue, "WHCode").AsString()),
             QString::number(F(issue, "PartID").AsInteger()), docID);
}

void Tick(ClientDataSet& issue, ClientDataSet& candidates, bool on)
{
    // Without this return, ticking a ticked row again would lower OpenQty a second time for the
    // same unit.
    if (Ticked(candidates) == on)
        return;
    EditRow(candidates);
    F(candidates, "OutTag").SetAsBoolean(on);
    if (on)
        F(candidates, "OutSeriDocID").SetValue(F(issue, "SeriDocID").Value());
    else
        F(candidates, "OutSeriDocID").Clear();
    PostRow(candidates);
    SetOpen(issue, Exact(issue, "OpenQty") + Decimal::FromInteger(on ? -1 : 1));
}

void AutoSelect(ClientDataSet& issue, ClientDataSet& candidates)
{
    PostRow(candidates);
    qint64 n = Units(Exact(issue, "OpenQty"));
    for (candidates.First(); !candidates.Eof() && n > 0; candidates.Next()) {
        // A row ticked earlier has already lowered OpenQty, so it must not use up n again.
        if (Ticked(candidates))
            continue;
        candidates.Edit();
        F(candidates, "OutTag").SetAsBoolean(true);
        F(candidates, "OutSeriDocID").SetValue(F(issue, "SeriDocID").Value());
        candidates.Post();
        --n;
    }
    // When the candidates run out first, the rest stays open: 2 open units and one free candidate
    // leave 1.
    SetOpen(issue, Decimal::FromInteger(n));
}

void ResetSelection(ClientDataSet& issue, ClientDataSet& candidates)
{
    PostRow(candidates);
    for (candidates.First(); !candidates.Eof(); candidates.Next()) {
        // A row with either the tick or the link has both cleared, so the two fields agree
        // afterwards.
        if (!Ticked(candidates) && F(candidates, "OutSeriDocID").IsNull())
            continue;
        candidates.Edit();
        F(candidates, "OutTag").SetAsBoolean(false);
        F(candidates, "OutSeriDocID").Clear();
        candidates.Post();
    }
    // The full Qty can be set without counting back, since no candidate is ticked any more.
    SetOpen(issue, Exact(issue, "Qty"));
}

void SaveSelection(ClientDataSet& issue, ClientDataSet& candidates)
{
    PostRow(candidates);
    PostRow(issue);
    RecordRows::SendTogether({&issue, &candidates});
}

} // namespace tagledger
