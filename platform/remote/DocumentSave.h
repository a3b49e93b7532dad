#pragma once
// The save of one document in one server call (SaveDocument, see
// docs/PROTOCOL.md section 7): the request a client builds from the
// document's deltas and what the server needs to finish them (the new id,
// the number, the sequence number, the two hooks, the reads of the stored
// rows), the answer the server gives, and AnsweredReads, the AppServer a
// client's datasets read the answered rows through when they reload.
//
// The server runs, inside its transaction (nested in an open client
// transaction as BeginTrans nests): the id and the number taken, put into
// the header's delta and the id into every keyed delta's inserted rows; the
// sequence number (the largest value of the column under the condition +
// 1) into the header's row when it holds none; the before-hook; the deltas
// in their order; the after-hook; the reads; the commit. Any failure rolls
// the whole save back and changes nothing.

#include "platform/core/Variant.h"
#include "platform/data/AppServer.h"
#include "platform/data/ClientDataSet.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform::remote::DocumentSave {

inline constexpr const char* MethodName = "SaveDocument";
inline constexpr int ArgumentCount = 7;

enum class Numbering : int {
    None = 0,      // the header keeps the number it carries
    Next = 1,      // the next number of (objType, numCa, docDate), as GetDocNum takes it
    Changed = 2,   // the number of a changed header, as GetExDocNum takes it
    // As Next, passing over a number that a row of sequenceTable already
    // holds in the header's period (periodField) and word (numCa, column
    // NumCa): a voucher numbered by hand.
    NextFree = 3,
};

struct Request {
    int objType = 0;
    // The hooks: the before-hook, the after-hook, the control count.
    bool beforeHook = false;
    bool afterHook = false;
    int ctrQty = 0;
    // The document's id when it takes none (the hooks' key and the reads').
    int docEntry = 0;
    // Voucher links after the applies: in each of linkTables (plain table
    // names) the rows of ObjType linkObjType and DocEntry linkDocEntry take
    // the saved document's id in JrnlID. The session's rights are checked
    // as for the batch of those UPDATEs declaring the tables under
    // linkObjType ("-- rights:", "-- writes:"); the values go as parameters.
    QStringList linkTables;
    int linkObjType = 0;
    qint64 linkDocEntry = 0;
    // The caller's transaction ends with this call: the caller opened one
    // level (BeginTrans) for the call and writes nothing after it. Where
    // that level is the transaction's only one, PostVoucher commits it with
    // its last writes (on PostgreSQL in their round trip) and answers
    // committed; inside a transaction of a caller further out it nests as
    // without the field, and the caller's CommitTrans ends its level.
    // SaveDocument nests as always.
    bool endsTransaction = false;
    // A new header takes an id of the entity class objType.
    bool takeId = false;
    Numbering numbering = Numbering::None;
    int numCa = 0;
    DateTime docDate;
    int oldNumCa = 0;
    DateTime oldDocDate;
    QString oldDocNum;
    // The header's fields the id and the number go into.
    QString keyField = QStringLiteral("DocEntry");
    QString numberField = QStringLiteral("DocNum");
    // The sequence number: empty field for none.
    QString sequenceField;
    QString sequenceTable;
    QString sequenceCondition;
    // The period check of a GL voucher, before the sequence number: every
    // inserted or modified header row takes into periodField the accounting
    // period (T0102000) whose posting days hold its dateField; a date in no
    // period, or in one that is not active, is locked or is closed, refuses
    // the save with the voucher's text for it (Outcome::HookRefused).
    bool periodCheck = false;
    QString dateField = QStringLiteral("DocDate");
    QString periodField = QStringLiteral("PeriodID");
    // The sequence's scope is the header's period (periodField = the row's
    // period, after the check); sequenceCondition is not used then.
    bool sequenceByPeriod = false;
    // A posting's voucher (PostVoucher): when no period that is not closed
    // holds the header's date, the voucher takes this date and its period
    // (empty: none, the save is refused).
    DateTime fallbackDate;

    struct Delta {
        Delta() = default;
        Delta(QString provider_, QByteArray packet_, bool header_, bool keyed_, QString keyField_,
              std::shared_ptr<DataPacket> data_ = nullptr)
            : provider(std::move(provider_)), packet(std::move(packet_)), header(header_), keyed(keyed_),
              keyField(std::move(keyField_)), data(std::move(data_))
        {
        }
        QString provider;
        QByteArray packet;    // binary packet encoding
        bool header = false;  // the header's delta (at most one)
        bool keyed = false;   // its inserted rows take the new id in keyField
        // The field a keyed delta's rows take the id in; empty: the
        // request's keyField.
        QString keyField;
        // The delta itself, for a client that leaves its encoding to
        // EncodeRequest (packet empty): encoded there, or handed over as
        // it is while a HandedDeltas of this request lives. On the server,
        // a delta DecodeRequest found handed (DeltaPacket takes it).
        std::shared_ptr<DataPacket> data;
    };
    QList<Delta> deltas;

    // The reads of the stored rows after the apply; with keyParam, its
    // parameter (an integer) is the document's id. The first read with
    // mustFindRow that finds no row fails the save (the user may no longer
    // see the document).
    struct Read {
        QString provider;
        QString commandText;
        QString keyParam;
        Variant params;       // Params::Pack form, used when keyParam is empty
        int count = -1;
        int options = grMetaData | grReset;
        bool mustFindRow = false;
    };
    QList<Read> reads;
};

enum class Outcome : int {
    Saved = 0,
    HookRefused = 1,   // a hook or the period check refused: message is its text
    RowLost = 2,       // the read with mustFindRow found no row
};

struct Answer {
    Outcome outcome = Outcome::Saved;
    QString message;
    int docEntry = 0;
    QString docNum;
    struct Read {
        QByteArray packet;
        int recsOut = 0;
    };
    QList<Read> reads;   // one per request read, in their order
    // The save committed the caller's transaction (Request::endsTransaction):
    // the caller's level is closed, no CommitTrans follows.
    bool committed = false;
};

// A delta with data and no packet is encoded, unless a HandedDeltas of
// this request lives on this thread: then its argument is a token only
// that handing shares.
VariantArray EncodeRequest(const Request& request);
// Throws FormatError for arguments of another shape. A delta whose token
// a HandedDeltas of this thread holds comes back with that delta's data.
Request DecodeRequest(const VariantArray& args);
// A delta's packet: the data handed over (taken: the client gave it up),
// else its bytes decoded.
DataPacket DeltaPacket(const Request::Delta& delta);

// For a call whose server runs in this process on the calling thread
// (ServerConnection::InProcess): while it lives, EncodeRequest of this
// request hands its deltas' data over instead of encoding them, and
// DecodeRequest on this thread gives them back. A token's bytes belong to
// this handing alone, so a value from a peer never matches one.
class HandedDeltas {
public:
    explicit HandedDeltas(const Request& request);
    ~HandedDeltas();
    HandedDeltas(const HandedDeltas&) = delete;
    HandedDeltas& operator=(const HandedDeltas&) = delete;

private:
    HandedDeltas* m_outer = nullptr;
    friend struct Handing;
    const Request* m_request = nullptr;
    QList<std::pair<QByteArray, std::shared_ptr<DataPacket>>> m_tokens;
};
Variant EncodeAnswer(const Answer& answer);
Answer DecodeAnswer(const Variant& result);

// An AppServer that passes every call on to another; the two below
// answer some reads themselves.
class PassOn : public AppServer {
public:
    explicit PassOn(AppServer& server) : m_server(server) {}

    DataPacket AS_ApplyUpdates(const QString& providerName, const DataPacket& delta, int maxErrors,
                               int& errorCount, Variant& ownerData) override;
    DataPacket AS_GetRecords(const QString& providerName, int count, int& recsOut, int options,
                             const QString& commandText, Variant& params, Variant& ownerData) override;
    // The server's bytes, or its packet encoded: always true.
    bool AS_GetRecordsBinary(const QString& providerName, int count, int& recsOut, int options,
                             const QString& commandText, Variant& params, Variant& ownerData,
                             QByteArray& packet) override;
    Variant AS_DataRequest(const QString& providerName, const Variant& data) override;
    Variant AS_GetProviderNames() override;
    Variant AS_GetParams(const QString& providerName, Variant& ownerData) override;
    DataPacket AS_RowRequest(const QString& providerName, const DataPacket& row, int requestType,
                             Variant& ownerData) override;
    void AS_Execute(const QString& providerName, const QString& commandText, Variant& params,
                    Variant& ownerData) override;

protected:
    AppServer& m_server;
};

// The answer's reads served to the datasets that reload after the save:
// a read whose provider, command text, count, options and parameters equal
// an answered one (the key parameter holding the document's id) takes its
// packet, once; every other call goes to the server.
class AnsweredReads : public PassOn {
public:
    AnsweredReads(AppServer& server, const Request& request, const Answer& answer);

    DataPacket AS_GetRecords(const QString& providerName, int count, int& recsOut, int options,
                             const QString& commandText, Variant& params, Variant& ownerData) override;
    bool AS_GetRecordsBinary(const QString& providerName, int count, int& recsOut, int options,
                             const QString& commandText, Variant& params, Variant& ownerData,
                             QByteArray& packet) override;

    // The answered reads no dataset took.
    int Unused() const;

private:
    struct Entry {
        Request::Read read;
        Answer::Read answer;
        bool used = false;
    };
    Entry* Find(const QString& providerName, int count, int options, const QString& commandText,
                const Variant& params);

    int m_docEntry = 0;
    QList<Entry> m_entries;
};

// The reads of a new document's empty datasets (a key no document has)
// served from the packet the first such read gave, kept per provider,
// command text, count, options and parameters: the fields without rows.
// A read that gave rows is not kept; every other call goes to the server.
class KeptEmptyReads : public PassOn {
public:
    using PassOn::PassOn;

    DataPacket AS_GetRecords(const QString& providerName, int count, int& recsOut, int options,
                             const QString& commandText, Variant& params, Variant& ownerData) override;
    bool AS_GetRecordsBinary(const QString& providerName, int count, int& recsOut, int options,
                             const QString& commandText, Variant& params, Variant& ownerData,
                             QByteArray& packet) override;

    int Kept() const { return int(m_kept.size()); }

    // Opens the closed dataset as its Open through this server would give
    // it (the same fields, packet attributes and parameters, no rows) when
    // the empty read of its provider, command text, rows per request and
    // parameters is kept, without decoding the kept bytes again: the
    // dataset is opened from a snapshot of them, made once. The events are
    // those of an open from a packet (no Before/AfterGetRecords). False,
    // the dataset left as it is, when no such read is kept or the dataset
    // is open.
    bool OpenKept(ClientDataSet& dataSet);

private:
    struct Entry {
        QString provider;
        int count = 0;
        int options = 0;
        QString commandText;
        Variant params;
        QByteArray packet;
        std::shared_ptr<const DataSetSnapshot> opened;   // the packet as a dataset opened from it has it
    };
    // The kept read of these arguments: the same provider (any case),
    // count, options and text, and parameters of the same types and values.
    const Entry* Find(const QString& providerName, int count, int options, const QString& commandText,
                      const Variant& params) const;

    QList<Entry> m_kept;
};

} // namespace platform::remote::DocumentSave
