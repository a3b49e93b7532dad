// The batch and serial records of a trade document's lines (documents/
// BatchSerialRecords.h): the save calls WriteLineBatchRecord and
// WriteLineSerialRecord for the lines of batch and serial items when
// ImmediateStock is set, then PostBatchSerialRecords, all inside its server
// transaction; StockMark is the direction ("A" receipt, "D" issue, "+" the
// document records only). The records are loaded once per save, so a save
// that failed leaves nothing stale for the next one.

#include "documents/entry/BatchSerialRecords.h"
#include "documents/entry/DocEntryDM.h"

#include "platform/data/Field.h"

TBatchSerialRecords& TDocEntryDM::Records()
{
    if (!m_records)
        m_records = std::make_shared<TBatchSerialRecords>();
    return *m_records;
}

void TDocEntryDM::LoadBatchRecords()
{
    Records().LoadBatches(m_objType, cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger(), StockMark);
}

void TDocEntryDM::LoadSerialRecords()
{
    Records().LoadSerials(m_objType, cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger(), StockMark);
}

namespace {

// A failed write leaves the records to be loaded again by the next save.
template <typename Write>
void Guarded(TBatchSerialRecords& records, Write write)
{
    try {
        write();
    } catch (...) {
        records.Forget();
        throw;
    }
}

} // namespace

void TDocEntryDM::WriteLineBatchRecord()
{
    TBatchSerialRecords& records = Records();
    Guarded(records, [&] {
        records.WriteBatch({cdsEntry, cdsItem, m_objType, cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger(),
                            StockMark});
    });
}

void TDocEntryDM::WriteLineSerialRecord()
{
    TBatchSerialRecords& records = Records();
    Guarded(records, [&] {
        records.WriteSerial({cdsEntry, cdsItem, m_objType, cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger(),
                             StockMark});
    });
}

void TDocEntryDM::PostBatchSerialRecords()
{
    if (m_records)
        m_records->Send(StockMark);
}
