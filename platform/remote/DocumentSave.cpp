/*
 * Turns a document save request and its answer into positional Variant arrays and back, and lets
 * datasets use reads that came with an answer. Encoder and decoder must agree on each position;
 * groups grow only at their ends, and the decoder leaves defaults where optional later values are
 * absent. A thread-local chain of HandedDeltas scopes lets a delta pass as a pointer instead of
 * encoded bytes when both ends run on one thread. The server wrappers build on PassOn:
 * AnsweredReads gives out each answered read once, KeptEmptyReads repeats answers that had no
 * records, and what they cannot match goes to the wrapped server.
 */
#include "platform/remote/DocumentSave.h"

#include "platform/core/Errors.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Params.h"

namespace platform::remote::DocumentSave {

namespace {

// Checks for a minimum, not an exact size, so longer groups from later layouts pass. Callers may
// then index up to atLeast - 1 unchecked; with atLeast 0 only the array type is checked.
VariantArray Items(const Variant& value, int atLeast, const char* what)
{
    if (value.Type() != VariantType::Array)
        throw FormatError(QStringLiteral("SaveDocument: %1 is no array").arg(QLatin1String(what)));
    VariantArray items = value.ToArray();
    if (items.size() < atLeast)
        throw FormatError(QStringLiteral("SaveDocument: %1 has %2 values, %3 expected")
                              .arg(QLatin1String(what))
                              .arg(items.size())
                              .arg(atLeast));
    return items;
}

// An empty value gives a null string without a conversion being tried.
QString Text(const Variant& value)
{
    return value.IsEmpty() ? QString() : value.ToString();
}

// An empty value means no date and gives a default-constructed DateTime.
DateTime Date(const Variant& value)
{
    return value.IsEmpty() ? DateTime() : value.ToDateTime();
}

// The innermost scope on this thread; the outer ones follow through m_outer. Being thread-local, a
// token can be redeemed only on the thread that made it.
thread_local HandedDeltas* t_handing = nullptr;

VariantArray LinkTables(const QStringList& tables)
{
    VariantArray items;
    for (const QString& table : tables)
        items.append(Variant(table));
    return items;
}

} // namespace

// The two ends of an in-process hand-over: Argument puts a token in place of the data and notes
// the pair in the scope, and Handed finds the pair again and gives out the data.
struct Handing {
    // The argument of a delta: its bytes, its data encoded, or a token of
    // the handing of this request.
    static Variant Argument(const Request& r, const Request::Delta& d)
    {
        // Bytes that are already encoded take precedence over data. With neither, the empty packet
        // is sent.
        if (!d.packet.isEmpty() || !d.data)
            return Variant(d.packet);
        for (HandedDeltas* h = t_handing; h; h = h->m_outer) {
            // Compares addresses, so only the very request object the scope was opened for gets
            // tokens. Encoding a copy of it produces real packet bytes.
            if (h->m_request != &r)
                continue;
            static const char text[] = "handed delta";
            // Every token has the same 12 characters; what identifies it is the address of its
            // buffer. This constructor copies the text into a new buffer, and the copy kept in
            // m_tokens shares that buffer, so the address cannot be reused while the scope lives.
            QByteArray token(text, int(sizeof text) - 1);   // bytes of this delta's own
            h->m_tokens.append({token, d.data});
            return Variant(token);
        }
        return Variant(EncodeBinaryPacket(*d.data));
    }
    static std::shared_ptr<DataPacket> Handed(const QByteArray& bytes)
    {
        // Empty arrays have no buffer of their own that could identify them.
        if (bytes.isEmpty())
            return nullptr;
        for (HandedDeltas* h = t_handing; h; h = h->m_outer) {
            for (auto& [token, data] : h->m_tokens) {
                // Compares the pointers, not the contents, so a packet that happens to hold the
                // same text is not taken for a token. This needs the bytes to arrive still sharing
                // their buffer. The exchange leaves null behind, so a token yields its data once.
                if (token.constData() == bytes.constData() && data)
                    return std::exchange(data, nullptr);
            }
        }
        return nullptr;
    }
};

// Keeps only the request's address, so the request must outlive the scope. The scope has to stay
// open from encoding until the same thread has decoded the arguments.
HandedDeltas::HandedDeltas(const Request& request) : m_outer(t_handing), m_request(&request)
{
    t_handing = this;
}

HandedDeltas::~HandedDeltas()
{
    // Restores the scope that was current before, so scopes must end in the reverse order of their
    // creation and on the thread that opened them.
    t_handing = m_outer;
}

// Moves the data out although delta is const, since the pointer leads to a shared packet. Call it
// once per delta: afterwards every holder of that packet sees the moved-from object.
DataPacket DeltaPacket(const Request::Delta& delta)
{
    if (delta.data)
        return std::move(*delta.data);
    return DecodeBinaryPacket(delta.packet);
}

VariantArray EncodeRequest(const Request& r)
{
    VariantArray deltas;
    // Five values per delta, in the order DecodeRequest indexes them. The second is either packet
    // bytes or a token, both of them byte strings.
    for (const Request::Delta& d : r.deltas)
        deltas.append(Variant(VariantArray{Variant(d.provider), Handing::Argument(r, d), Variant(d.header),
                                           Variant(d.keyed), Variant(d.keyField)}));
    VariantArray reads;
    for (const Request::Read& read : r.reads)
        reads.append(Variant(VariantArray{Variant(read.provider), Variant(read.commandText), Variant(read.keyParam),
                                          read.params, Variant(read.count), Variant(read.options),
                                          Variant(read.mustFindRow)}));
    // The hooks group has 8 values, numbering 9 and sequence 8. A new value must go at the end of
    // its group, because the decoder finds values by position and recognises optional ones by the
    // group's length.
    return {
        Variant(r.objType),
        Variant(VariantArray{Variant(r.beforeHook), Variant(r.afterHook), Variant(r.ctrQty), Variant(r.docEntry),
                             Variant(LinkTables(r.linkTables)), Variant(r.linkObjType), Variant(r.linkDocEntry),
                             Variant(r.endsTransaction)}),
        Variant(VariantArray{Variant(r.takeId), Variant(int(r.numbering)), Variant(r.numCa), Variant(r.docDate),
                             Variant(r.oldNumCa), Variant(r.oldDocDate), Variant(r.oldDocNum), Variant(r.keyField),
                             Variant(r.numberField)}),
        Variant(VariantArray{Variant(r.sequenceField), Variant(r.sequenceTable), Variant(r.sequenceCondition),
                             Variant(r.periodCheck), Variant(r.dateField), Variant(r.periodField),
                             Variant(r.sequenceByPeriod), Variant(r.fallbackDate)}),
        Variant(std::move(deltas)),
        Variant(std::move(reads)),
        Variant(1),   // the request's layout; later layouts add values at the ends
    };
}

Request DecodeRequest(const VariantArray& args)
{
    // The number of arguments is fixed, unlike the lengths of the groups inside them.
    if (args.size() != ArgumentCount)
        throw FormatError(QStringLiteral("SaveDocument: %1 arguments, %2 expected").arg(args.size()).arg(ArgumentCount));
    Request r;
    r.objType = args[0].ToInt();
    // With 4 values the links and endsTransaction keep their defaults, with 7 the links are read,
    // and with 8 endsTransaction as well. The three link values are taken only together.
    const VariantArray hooks = Items(args[1], 4, "hooks");
    r.beforeHook = hooks[0].ToBool();
    r.afterHook = hooks[1].ToBool();
    r.ctrQty = hooks[2].ToInt();
    r.docEntry = hooks[3].ToInt();
    // The voucher links follow in requests that have them.
    if (hooks.size() >= 7) {
        for (const Variant& table : Items(hooks[4], 0, "link tables"))
            r.linkTables.append(Text(table));
        r.linkObjType = hooks[5].ToInt();
        r.linkDocEntry = hooks[6].ToInt64();
    }
    if (hooks.size() >= 8)
        r.endsTransaction = hooks[7].ToBool();
    const VariantArray numbering = Items(args[2], 9, "numbering");
    r.takeId = numbering[0].ToBool();
    const int kind = numbering[1].ToInt();
    // Checked before the cast, so that no unnamed value gets into the enum. This relies on
    // NextFree being the highest numbering kind.
    if (kind < 0 || kind > int(Numbering::NextFree))
        throw FormatError(QStringLiteral("SaveDocument: numbering kind %1").arg(kind));
    r.numbering = Numbering(kind);
    r.numCa = numbering[2].ToInt();
    r.docDate = Date(numbering[3]);
    r.oldNumCa = numbering[4].ToInt();
    r.oldDocDate = Date(numbering[5]);
    r.oldDocNum = Text(numbering[6]);
    r.keyField = Text(numbering[7]);
    r.numberField = Text(numbering[8]);
    // The first 3 values are required. The period values are read as a set from 7 on, and the
    // fallback date needs an eighth.
    const VariantArray sequence = Items(args[3], 3, "sequence");
    r.sequenceField = Text(sequence[0]);
    r.sequenceTable = Text(sequence[1]);
    r.sequenceCondition = Text(sequence[2]);
    // The period check and scope follow in requests that use them.
    if (sequence.size() >= 7) {
        r.periodCheck = sequence[3].ToBool();
        r.dateField = Text(sequence[4]);
        r.periodField = Text(sequence[5]);
        r.sequenceByPeriod = sequence[6].ToBool();
    }
    if (sequence.size() >= 8)
        r.fallbackDate = Date(sequence[7]);
    for (const Variant& item : Items(args[4], 0, "deltas")) {
        const VariantArray d = Items(item, 4, "delta");
        if (d[1].Type() != VariantType::Bytes)
            throw FormatError(QStringLiteral("SaveDocument: a delta's packet is no byte string"));
        QByteArray bytes = d[1].ToBytes();
        std::shared_ptr<DataPacket> handed = Handing::Handed(bytes);
        // The bytes were only a token. Clearing them leaves the delta with its data alone, so the
        // token text is not mistaken for a packet.
        if (handed)
            bytes.clear();
        // The key field is an optional fifth value; a delta of 4 values gets an empty one.
        r.deltas.append({Text(d[0]), std::move(bytes), d[2].ToBool(), d[3].ToBool(), d.size() > 4 ? Text(d[4]) : QString(),
                         std::move(handed)});
    }
    for (const Variant& item : Items(args[5], 0, "reads")) {
        const VariantArray d = Items(item, 7, "read");
        r.reads.append({Text(d[0]), Text(d[1]), Text(d[2]), d[3], d[4].ToInt(), d[5].ToInt(), d[6].ToBool()});
    }
    return r;
}

// Reads are written in the order of a.reads. That order matters, because AnsweredReads pairs them
// with the request's reads by index.
Variant EncodeAnswer(const Answer& a)
{
    VariantArray reads;
    for (const Answer::Read& read : a.reads)
        reads.append(Variant(VariantArray{Variant(read.packet), Variant(read.recsOut)}));
    return Variant(VariantArray{Variant(int(a.outcome)), Variant(a.message), Variant(a.docEntry), Variant(a.docNum),
                                Variant(std::move(reads)), Variant(a.committed)});
}

Answer DecodeAnswer(const Variant& result)
{
    const VariantArray items = Items(result, 5, "answer");
    Answer a;
    const int outcome = items[0].ToInt();
    // Refuses numbers outside the enum before the cast, with RowLost taken as the highest outcome.
    if (outcome < 0 || outcome > int(Outcome::RowLost))
        throw FormatError(QStringLiteral("SaveDocument: outcome %1").arg(outcome));
    a.outcome = Outcome(outcome);
    a.message = Text(items[1]);
    a.docEntry = items[2].ToInt();
    a.docNum = Text(items[3]);
    for (const Variant& item : Items(items[4], 0, "answered reads")) {
        const VariantArray d = Items(item, 2, "answered read");
        a.reads.append({d[0].IsEmpty() ? QByteArray() : d[0].ToBytes(), d[1].ToInt()});
    }
    // An answer with only 5 values does not say whether it committed and is taken as not
    // committed.
    a.committed = items.size() > 5 && items[5].ToBool();
    return a;
}

// ------------------------------------------------------------------ AnsweredReads

AnsweredReads::AnsweredReads(AppServer& server, const Request& request, const Answer& answer)
    : PassOn(server), m_docEntry(answer.docEntry)
{
    // Pairs by position and stops at the shorter list. With 3 reads asked and 2 answered there are
    // 2 entries, and the third read goes to the server.
    for (int i = 0; i < request.reads.size() && i < answer.reads.size(); ++i)
        m_entries.append({request.reads[i], answer.reads[i], false});
}

// Returns the first unused entry that fits, so two equal reads in a request are given out in
// order. Provider names match regardless of case, the command text only exactly.
AnsweredReads::Entry* AnsweredReads::Find(const QString& providerName, int count, int options,
                                          const QString& commandText, const Variant& params)
{
    for (Entry& e : m_entries) {
        if (e.used || e.read.count != count || e.read.options != options || e.read.commandText != commandText ||
            e.read.provider.compare(providerName, Qt::CaseInsensitive) != 0)
            continue;
        if (e.read.keyParam.isEmpty()) {
            // Two empty values also count as equal, whatever the comparison operator makes of
            // them.
            if (params == e.read.params || (params.IsEmpty() && e.read.params.IsEmpty()))
                return &e;
            continue;
        }
        // The key parameter alone, holding the document's id.
        try {
            // The value is compared with the document id from the answer, not with the params of
            // the request: if the answer says 57, a read for 57 matches and one for 58 does not.
            // Params that cannot be unpacked or converted throw an Error, which here only means
            // that this entry does not fit.
            const Params given = Params::Unpack(params);
            if (given.Count() != 1)
                continue;
            const Param& key = given[0];
            if (key.Name().compare(e.read.keyParam, Qt::CaseInsensitive) == 0 && !key.Value().IsEmpty() &&
                key.Value().ToInt() == m_docEntry)
                return &e;
        } catch (const Error&) {
        }
    }
    return nullptr;
}

bool AnsweredReads::AS_GetRecordsBinary(const QString& providerName, int count, int& recsOut, int options,
                                        const QString& commandText, Variant& params, Variant& ownerData,
                                        QByteArray& packet)
{
    if (Entry* e = Find(providerName, count, options, commandText, params)) {
        // Each entry serves one read. Repeating the same read later reaches the server and so sees
        // the current rows. On a hit params and ownerData stay as the caller passed them.
        e->used = true;
        packet = e->answer.packet;
        recsOut = e->answer.recsOut;
        return true;
    }
    return PassOn::AS_GetRecordsBinary(providerName, count, recsOut, options, commandText, params, ownerData, packet);
}

DataPacket AnsweredReads::AS_GetRecords(const QString& providerName, int count, int& recsOut, int options,
                                        const QString& commandText, Variant& params, Variant& ownerData)
{
    if (Entry* e = Find(providerName, count, options, commandText, params)) {
        // Shares the used flag with the binary form, so an answer already given out as bytes is
        // not given out again decoded.
        e->used = true;
        recsOut = e->answer.recsOut;
        return DecodeBinaryPacket(e->answer.packet);
    }
    return m_server.AS_GetRecords(providerName, count, recsOut, options, commandText, params, ownerData);
}

// Counts the entries not matched so far; a hit through either read method lowers it by one.
int AnsweredReads::Unused() const
{
    int n = 0;
    for (const Entry& e : m_entries)
        n += e.used ? 0 : 1;
    return n;
}

// ------------------------------------------------------------------ KeptEmptyReads

const KeptEmptyReads::Entry* KeptEmptyReads::Find(const QString& providerName, int count, int options,
                                                  const QString& commandText, const Variant& params) const
{
    // Entries have no used flag here, so one kept answer can serve any number of equal reads.
    for (const Entry& e : m_kept) {
        if (e.count == count && e.options == options && e.commandText == commandText &&
            e.provider.compare(providerName, Qt::CaseInsensitive) == 0 &&
            platform::packet::SameValue(e.params, params))
            return &e;
    }
    return nullptr;
}

bool KeptEmptyReads::OpenKept(ClientDataSet& dataSet)
{
    // Only a closed dataset is filled. False means the dataset was left as it was, and the caller
    // has to open it in the usual way.
    if (dataSet.Active())
        return false;
    // The key must equal that of the read that was kept: the packet size as count, metadata plus
    // reset as options, and the packed parameters. A difference in one of them is a miss.
    const Entry* kept = Find(dataSet.ProviderName(), dataSet.PacketRecords(), grMetaData | grReset,
                             dataSet.CommandText(), dataSet.GetParams().Pack());
    if (!kept)
        return false;
    if (!kept->opened) {
        // A dataset of its own (no fields of a caller's, no handlers), so
        // that the snapshot holds the fields as the packet gives them.
        ClientDataSet shape;
        shape.SetData(kept->packet);
        // Made at the first hit and shared by later ones, which saves decoding the packet again.
        // The cast is needed because Find gives a const entry; the snapshot plays no part in
        // matching.
        const_cast<Entry*>(kept)->opened = std::make_shared<const DataSetSnapshot>(shape.TakeSnapshot());
    }
    dataSet.RestoreSnapshot(*kept->opened);
    return true;
}

bool KeptEmptyReads::AS_GetRecordsBinary(const QString& providerName, int count, int& recsOut, int options,
                                         const QString& commandText, Variant& params, Variant& ownerData,
                                         QByteArray& packet)
{
    // A hit does not ask the server, so rows added since the entry was kept are not seen.
    if (const Entry* kept = Find(providerName, count, options, commandText, params)) {
        packet = kept->packet;
        recsOut = 0;
        return true;
    }
    // The call may overwrite params, as they are in/out. The entry must be filed under the values
    // that were asked with, or the same read would not find it again.
    const Variant asked = params;
    PassOn::AS_GetRecordsBinary(providerName, count, recsOut, options, commandText, params, ownerData, packet);
    // Only answers without records are kept. ownerData is neither compared nor stored.
    if (recsOut == 0)
        m_kept.append({providerName, count, options, commandText, asked, packet, nullptr});
    return true;
}

DataPacket KeptEmptyReads::AS_GetRecords(const QString& providerName, int count, int& recsOut, int options,
                                         const QString& commandText, Variant& params, Variant& ownerData)
{
    QByteArray bytes;
    // Goes through the byte form so that both kinds of read share the kept entries. Each call
    // decodes anew, so the caller gets a packet of its own.
    AS_GetRecordsBinary(providerName, count, recsOut, options, commandText, params, ownerData, bytes);
    return DecodeBinaryPacket(bytes);
}

// ------------------------------------------------------------------ PassOn

bool PassOn::AS_GetRecordsBinary(const QString& providerName, int count, int& recsOut, int options,
                                 const QString& commandText, Variant& params, Variant& ownerData, QByteArray& packet)
{
    // False means the server has no byte form for this read, and the read is then made a second
    // way and encoded. The method itself returns true on both paths, which is why KeptEmptyReads
    // does not check the result.
    if (m_server.AS_GetRecordsBinary(providerName, count, recsOut, options, commandText, params, ownerData, packet))
        return true;
    // The server answered no bytes: the packet form, encoded.
    packet = EncodeBinaryPacket(
        m_server.AS_GetRecords(providerName, count, recsOut, options, commandText, params, ownerData));
    return true;
}

// This and the methods below hand everything on unchanged, in/out arguments included, so a derived
// wrapper overrides only the calls it answers itself.
DataPacket PassOn::AS_GetRecords(const QString& providerName, int count, int& recsOut, int options,
                                 const QString& commandText, Variant& params, Variant& ownerData)
{
    return m_server.AS_GetRecords(providerName, count, recsOut, options, commandText, params, ownerData);
}

DataPacket PassOn::AS_ApplyUpdates(const QString& providerName, const DataPacket& delta, int maxErrors,
                                   int& errorCount, Variant& ownerData)
{
    return m_server.AS_ApplyUpdates(providerName, delta, maxErrors, errorCount, ownerData);
}

Variant PassOn::AS_DataRequest(const QString& providerName, const Variant& data)
{
    return m_server.AS_DataRequest(providerName, data);
}

Variant PassOn::AS_GetProviderNames()
{
    return m_server.AS_GetProviderNames();
}

Variant PassOn::AS_GetParams(const QString& providerName, Variant& ownerData)
{
    return m_server.AS_GetParams(providerName, ownerData);
}

DataPacket PassOn::AS_RowRequest(const QString& providerName, const DataPacket& row, int requestType,
                                 Variant& ownerData)
{
    return m_server.AS_RowRequest(providerName, row, requestType, ownerData);
}

void PassOn::AS_Execute(const QString& providerName, const QString& commandText, Variant& params, Variant& ownerData)
{
    m_server.AS_Execute(providerName, commandText, params, ownerData);
}

} // namespace platform::remote::DocumentSave
