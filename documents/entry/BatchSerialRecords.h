#pragma once
// The batch and serial records of a document's lines, shared by the stock
// bills (TBillEntryDM) and the trade documents (TDocEntryDM): one batch
// (serial) document record per line of a batch (serial) item, stock-in
// records and serial numbers for a receipt (bearing "A"), allocations of
// stock-in records, oldest first, and issued serial numbers for an issue
// ("D"), document records only for "+". Runs inside the caller's server
// transaction; every failure is raised and rolls the save back.

#include "platform/data/ClientDataSet.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TBatchSerialRecords {
public:
    // What the records of one save describe: the header and the line
    // datasets (the line at its current row), the object type, the header's
    // key and the stock direction.
    struct Scope {
        const platform::ClientDataSet& header;
        const platform::ClientDataSet& line;
        int objType;
        int docEntry;
        QString bearing;
    };

    TBatchSerialRecords();
    ~TBatchSerialRecords();
    TBatchSerialRecords(const TBatchSerialRecords&) = delete;
    TBatchSerialRecords& operator=(const TBatchSerialRecords&) = delete;

    // The document's existing records, each keeping only its matched part
    // (Qty - OpenQty); loaded once until Forget.
    void LoadBatches(int objType, int docEntry, const QString& bearing);
    void LoadSerials(int objType, int docEntry, const QString& bearing);
    bool BatchesLoaded() const { return m_batchLoaded; }
    bool SerialsLoaded() const { return m_serialLoaded; }
    // The next write loads the records again.
    void Forget();

    // The batch (serial) document record of the scope's current line, with
    // its stock-in record or allocations (batches). A serial list naming a
    // number twice is refused.
    void WriteBatch(const Scope& scope);
    void WriteSerial(const Scope& scope);
    // Sends every record (ApplyUpdatesChecked); the serial numbers of a
    // receipt and an issue are made or marked here. A receipt naming a
    // number the item holds in stock already is refused. Forgets the
    // records afterwards, also on failure.
    void Send(const QString& bearing);

    // A serial number list: split at ";", blanks trimmed, empty pieces
    // skipped. The first number given twice goes into duplicate (empty when
    // none).
    static QStringList SerialNumbers(const QString& text, QString* duplicate = nullptr);

    // ---- the entry modules' use of the records (documents/entry/EntryBatchSerial.cpp)
    enum class RecordKind { Batch, Serial };
    // How a family of entry modules handles its records.
    struct RecordFamily {
        // A failed write forgets the loaded records at once (else the send
        // forgets them).
        bool forgetOnFailedWrite;
        // The line dataset's current row is put back after the line loop.
        bool keepLineRow;
    };
    // The records of a module, made on first use and kept in its slot.
    static TBatchSerialRecords& Of(std::shared_ptr<TBatchSerialRecords>& slot);
    // WriteBatch or WriteSerial of the scope's current line.
    void WriteLine(RecordKind kind, const Scope& scope, const RecordFamily& family);
    // write(Batch) at every line of a batch item (IsBatch), write(Serial) at
    // every line of a serial item (IsSerialNumber).
    static void ForEachRecordLine(platform::ClientDataSet& lines, const RecordFamily& family,
                                  const std::function<void(RecordKind)>& write);

private:
    struct Sets;
    Sets& Data();
    std::unique_ptr<Sets> m_sets;
    bool m_batchLoaded = false;
    bool m_serialLoaded = false;
};
