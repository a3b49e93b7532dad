// The batch and serial records of an entry module's lines, one engine for
// the stock bills (TBillEntryDM) and the trade documents (TDocEntryDM) over
// TBatchSerialRecords (documents/entry/BatchSerialRecords.h). Both sides
// write, inside the save's server transaction, one record per line of a
// batch (IsBatch) or serial (IsSerialNumber) item, then send them all.
//
// The families differ in what the engine takes as parameters:
// - the direction: a bill asks GetBearing at every write, a trade document
//   reads StockMark ("A" receipt, "D" issue, "+" the records only);
// - the header key: the bill's KeyField, the document's DocEntry;
// - a failed write: the trade document forgets the loaded records at once
//   (RecordFamily::forgetOnFailedWrite), the bill keeps them until the send
//   forgets them;
// - the line loop: a bill without lines writes nothing and sends nothing,
//   and its current line is put back afterwards (RecordFamily::keepLineRow);
//   the trade save runs the loop itself (ForEachRecordLine) and sends only
//   records it made.

#include "documents/entry/BatchSerialRecords.h"
#include "documents/entry/BillEntryDM.h"
#include "documents/entry/DocEntryDM.h"

#include "platform/data/Field.h"

namespace {

constexpr TBatchSerialRecords::RecordFamily BillRecords{/*forgetOnFailedWrite=*/false, /*keepLineRow=*/true};
constexpr TBatchSerialRecords::RecordFamily TradeRecords{/*forgetOnFailedWrite=*/true, /*keepLineRow=*/false};

} // namespace

// ------------------------------------------------------------------ the engine

TBatchSerialRecords& TBatchSerialRecords::Of(std::shared_ptr<TBatchSerialRecords>& slot)
{
    if (!slot)
        slot = std::make_shared<TBatchSerialRecords>();
    return *slot;
}

void TBatchSerialRecords::WriteLine(RecordKind kind, const Scope& scope, const RecordFamily& family)
{
    try {
        if (kind == RecordKind::Batch)
            WriteBatch(scope);
        else
            WriteSerial(scope);
    } catch (...) {
        if (family.forgetOnFailedWrite)
            Forget();
        throw;
    }
}

void TBatchSerialRecords::ForEachRecordLine(platform::ClientDataSet& lines, const RecordFamily& family,
                                            const std::function<void(RecordKind)>& write)
{
    const int current = lines.RecNo();
    for (lines.First(); !lines.Eof(); lines.Next()) {
        const platform::Field* batch = lines.FindField(QStringLiteral("IsBatch"));
        const platform::Field* serial = lines.FindField(QStringLiteral("IsSerialNumber"));
        if (batch && batch->AsBoolean())
            write(RecordKind::Batch);
        if (serial && serial->AsBoolean())
            write(RecordKind::Serial);
    }
    if (family.keepLineRow && current > 0 && current <= lines.RecordCount())
        lines.SetRecNo(current);
}

// ------------------------------------------------------------------ the bill side

TBatchSerialRecords& TBillEntryDM::BatchSerial()
{
    return TBatchSerialRecords::Of(m_batchSerial);
}

void TBillEntryDM::WriteBatchSerialRecords()
{
    if (!cdsItem.Active() || cdsItem.IsEmpty())
        return;
    TBatchSerialRecords::ForEachRecordLine(cdsItem, BillRecords, [this](TBatchSerialRecords::RecordKind kind) {
        if (kind == TBatchSerialRecords::RecordKind::Batch)
            WriteBatchDoc();
        else
            WriteSerialDoc();
    });
    ApplyBatchSerialRecords();
}

void TBillEntryDM::WriteBatchDoc()
{
    QString bearing;
    GetBearing(bearing);
    BatchSerial().WriteLine(TBatchSerialRecords::RecordKind::Batch,
                            {cdsEntry, cdsItem, m_objType, cdsEntry.FieldByName(KeyField).AsInteger(), bearing},
                            BillRecords);
}

void TBillEntryDM::WriteSerialDoc()
{
    QString bearing;
    GetBearing(bearing);
    BatchSerial().WriteLine(TBatchSerialRecords::RecordKind::Serial,
                            {cdsEntry, cdsItem, m_objType, cdsEntry.FieldByName(KeyField).AsInteger(), bearing},
                            BillRecords);
}

void TBillEntryDM::ApplyBatchSerialRecords()
{
    QString bearing;
    GetBearing(bearing);
    BatchSerial().Send(bearing);
}

// ------------------------------------------------------------------ the trade document side

TBatchSerialRecords& TDocEntryDM::Records()
{
    return TBatchSerialRecords::Of(m_records);
}

void TDocEntryDM::WriteLineBatchRecord()
{
    Records().WriteLine(TBatchSerialRecords::RecordKind::Batch,
                        {cdsEntry, cdsItem, m_objType, cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger(),
                         StockMark},
                        TradeRecords);
}

void TDocEntryDM::WriteLineSerialRecord()
{
    Records().WriteLine(TBatchSerialRecords::RecordKind::Serial,
                        {cdsEntry, cdsItem, m_objType, cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger(),
                         StockMark},
                        TradeRecords);
}

void TDocEntryDM::PostBatchSerialRecords()
{
    if (m_records)
        m_records->Send(StockMark);
}
