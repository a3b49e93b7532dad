// The batch and serial records of a stock bill (documents/
// BatchSerialRecords.h), written by the save that sets WriteBatchSerial
// inside the save's server transaction, in the direction GetBearing gives.

#include "documents/entry/BatchSerialRecords.h"
#include "documents/entry/BillEntryDM.h"

#include "platform/data/Field.h"

TBatchSerialRecords& TBillEntryDM::BatchSerial()
{
    // Created on first use and then kept. EndOperation tests the pointer itself, so a bill that
    // never reached this call has nothing to forget.
    if (!m_batchSerial)
        m_batchSerial = std::make_shared<TBatchSerialRecords>();
    return *m_batchSerial;
}

void TBillEntryDM::WriteBatchSerialRecords()
{
    if (!cdsItem.Active() || cdsItem.IsEmpty())
        return;
    // WriteBatchDoc and WriteSerialDoc read the line from the current row, so the loop has to move
    // the cursor; the row noted here is put back before the records are sent.
    const int current = cdsItem.RecNo();
    for (cdsItem.First(); !cdsItem.Eof(); cdsItem.Next()) {
        const platform::Field* batch = cdsItem.FindField(QStringLiteral("IsBatch"));
        const platform::Field* serial = cdsItem.FindField(QStringLiteral("IsSerialNumber"));
        // A line with both flags gets both records; a missing flag column counts as not set.
        if (batch && batch->AsBoolean())
            WriteBatchDoc();
        if (serial && serial->AsBoolean())
            WriteSerialDoc();
    }
    if (current > 0 && current <= cdsItem.RecordCount())
        cdsItem.SetRecNo(current);
    // Sent once after the loop, also when no line carried a flag.
    ApplyBatchSerialRecords();
}

void TBillEntryDM::WriteBatchDoc()
{
    QString bearing;
    GetBearing(bearing);
    BatchSerial().WriteBatch({cdsEntry, cdsItem, m_objType, cdsEntry.FieldByName(KeyField).AsInteger(), bearing});
}

void TBillEntryDM::WriteSerialDoc()
{
    QString bearing;
    GetBearing(bearing);
    BatchSerial().WriteSerial({cdsEntry, cdsItem, m_objType, cdsEntry.FieldByName(KeyField).AsInteger(), bearing});
}

void TBillEntryDM::ApplyBatchSerialRecords()
{
    QString bearing;
    GetBearing(bearing);
    BatchSerial().Send(bearing);
}
