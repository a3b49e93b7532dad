/*
 * Exercises the save call for a document from both ends: a request and its answer go into variant
 * arrays and back, arrays of the wrong shape are refused, and two server wrappers answer reads
 * without a round trip. One filled-in request is the common starting point; tests compare its
 * decoded copy, spoil single slots of its encoded form or ask for its reads again. A counting
 * server stands behind the wrappers, so a test tells a read served locally from a forwarded one by
 * whether the counter moved. The order of calls matters: an answered read or a handed delta is
 * used up by its first taker, and a kept read must reach the server once before it can be served.
 */
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/data/Params.h"
#include "platform/remote/DocumentSave.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::remote;

namespace {

// Builds the request that the tests share. It leaves keyField, numberField, dateField and
// periodField alone, so the round trip also shows that their defaults ("DocEntry", "DocNum",
// "DocDate", "PeriodID") survive encoding. The other tests count slots and reads in it, so adding
// a delta or a read here changes what they see.
DocumentSave::Request SampleRequest()
{
    DocumentSave::Request r;
    r.objType = 2101;
    r.beforeHook = true;
    r.afterHook = true;
    r.ctrQty = 1;
    r.docEntry = 0;
    r.takeId = true;
    r.numbering = DocumentSave::Numbering::Changed;
    r.numCa = 3;
    r.docDate = DateTime::FromDate(QDate(2026, 3, 5));
    // The old number's values differ from the new ones (2 against 3, February against March), so
    // an encoder or decoder that mixed up the two sets would be caught.
    r.oldNumCa = 2;
    r.oldDocDate = DateTime::FromDate(QDate(2026, 2, 1));
    r.oldDocNum = QStringLiteral("0007");
    r.sequenceField = QStringLiteral("DocIndex");
    r.sequenceTable = QStringLiteral("T0210100");
    r.sequenceCondition = QStringLiteral("PeriodID = 3");
    r.periodCheck = true;
    r.sequenceByPeriod = true;
    r.fallbackDate = DateTime::FromDate(QDate(2026, 4, 8));
    // The two deltas carry opposite header and keyed flags, and only the second names a key field.
    // Swapped flags or swapped deltas therefore cannot pass the round trip.
    r.deltas.append({QStringLiteral("QX_Header"), QByteArray("\x01\x02", 2), true, false, QString()});
    r.deltas.append({QStringLiteral("QX_Lines"), QByteArray("\x03", 1), false, true, QStringLiteral("KeepAccounts")});
    DocumentSave::Request::Read keyed;
    keyed.provider = QStringLiteral("QX_Header");
    keyed.commandText = QStringLiteral("WHERE DocEntry = @DocEntry");
    keyed.keyParam = QStringLiteral("DocEntry");
    keyed.mustFindRow = true;
    r.reads.append(keyed);
    // This read has no key parameter, and neither read sets count or options; the round trip
    // expects -1 and grMetaData | grReset for them.
    DocumentSave::Request::Read plain;
    plain.provider = QStringLiteral("QX_Words");
    plain.commandText = QStringLiteral("WHERE ObjType = 2101");
    r.reads.append(plain);
    return r;
}

// What the server returns for every read it is asked.
class CountingServer : public AppServer {
public:
    // Grows by one for each record read that gets through to this server. Tests compare it before
    // and after a call.
    int reads = 0;
    DataPacket AS_ApplyUpdates(const QString&, const DataPacket&, int, int&, Variant&) override { return {}; }
    // Answers with one integer field, no rows and recsOut 0, which makes it an empty read with a
    // usable structure. The tests call AS_GetRecordsBinary on the wrappers, and a forwarded call
    // has to end up here for the counter to move.
    DataPacket AS_GetRecords(const QString&, int, int& recsOut, int, const QString&, Variant&, Variant&) override
    {
        ++reads;
        recsOut = 0;
        DataPacket p;
        FieldDesc field;
        field.name = QStringLiteral("Served");
        field.type = FieldType::Integer;
        p.fields.append(field);
        return p;
    }
    // These calls return empty values and leave the counter alone, so it stands for record reads
    // only.
    Variant AS_DataRequest(const QString&, const Variant&) override { return {}; }
    Variant AS_GetProviderNames() override { return {}; }
    Variant AS_GetParams(const QString&, Variant&) override { return {}; }
    DataPacket AS_RowRequest(const QString&, const DataPacket&, int, Variant&) override { return {}; }
    void AS_Execute(const QString&, const QString&, Variant&, Variant&) override {}
};

// Packs a single integer input parameter into the variant form that the read calls take. The
// parameter's type matters as well as its value: the same key packed as text counts as a different
// read.
Variant KeyParams(const QString& name, int key)
{
    Params p;
    p.CreateParam(FieldType::Integer, name, ParamDirection::Input).SetValue(Variant(key));
    return p.Pack();
}

} // namespace

TEST(DocumentSave, RequestAndAnswerRoundTrip)
{
    const DocumentSave::Request r = SampleRequest();
    const DocumentSave::Request back = DocumentSave::DecodeRequest(DocumentSave::EncodeRequest(r));
    EXPECT_EQ(back.objType, 2101);
    EXPECT_TRUE(back.beforeHook && back.afterHook && back.takeId);
    EXPECT_EQ(back.ctrQty, 1);
    EXPECT_EQ(back.numbering, DocumentSave::Numbering::Changed);
    EXPECT_EQ(back.numCa, 3);
    EXPECT_EQ(back.docDate, r.docDate);
    EXPECT_EQ(back.oldNumCa, 2);
    EXPECT_EQ(back.oldDocDate, r.oldDocDate);
    EXPECT_EQ(back.oldDocNum, QStringLiteral("0007"));
    EXPECT_EQ(back.keyField, QStringLiteral("DocEntry"));
    EXPECT_EQ(back.numberField, QStringLiteral("DocNum"));
    EXPECT_EQ(back.sequenceCondition, QStringLiteral("PeriodID = 3"));
    // ASSERT leaves the test on a mismatch, so the indexing below cannot run past a short list.
    ASSERT_EQ(back.deltas.size(), 2);
    EXPECT_EQ(back.deltas[1].packet, QByteArray("\x03", 1));
    EXPECT_TRUE(back.deltas[0].header && !back.deltas[0].keyed && back.deltas[1].keyed);
    EXPECT_EQ(back.deltas[0].keyField, QString());
    EXPECT_EQ(back.deltas[1].keyField, QStringLiteral("KeepAccounts"));
    EXPECT_TRUE(back.periodCheck && back.sequenceByPeriod);
    EXPECT_EQ(back.dateField, QStringLiteral("DocDate"));
    EXPECT_EQ(back.periodField, QStringLiteral("PeriodID"));
    EXPECT_EQ(back.fallbackDate, r.fallbackDate);
    // A request of the shorter layout (no period values, deltas of four)
    // still reads: no period check, the numbering's key field.
    VariantArray shorter = DocumentSave::EncodeRequest(r);
    // Slot 3 holds the sequence settings. Cutting it to three items drops the period values behind
    // them, which must then decode as false, false and an empty DateTime.
    VariantArray sequence = shorter[3].ToArray();
    sequence.resize(3);
    shorter.replace(3, Variant(sequence));
    VariantArray deltas = shorter[4].ToArray();
    // ToArray fills local copies, so each shortened delta is written back into the list, and the
    // list into the request. With four of its five items left, a delta keeps its keyed flag but
    // loses its key field.
    for (Variant& d : deltas) {
        VariantArray items = d.ToArray();
        items.resize(4);
        d = Variant(items);
    }
    shorter.replace(4, Variant(deltas));
    const DocumentSave::Request old = DocumentSave::DecodeRequest(shorter);
    EXPECT_FALSE(old.periodCheck || old.sequenceByPeriod);
    EXPECT_EQ(old.fallbackDate, DateTime());
    EXPECT_EQ(old.deltas[1].keyField, QString());
    EXPECT_TRUE(old.deltas[1].keyed);
    ASSERT_EQ(back.reads.size(), 2);
    EXPECT_TRUE(back.reads[0].mustFindRow);
    EXPECT_EQ(back.reads[0].count, -1);
    EXPECT_EQ(back.reads[0].options, grMetaData | grReset);

    // A refused outcome still carries an id, a number and a read here: encoding an answer does not
    // drop the other values because of the outcome. The message checks that text outside Latin-1
    // survives.
    DocumentSave::Answer a;
    a.outcome = DocumentSave::Outcome::HookRefused;
    a.message = QStringLiteral("不能保存");
    a.docEntry = 41;
    a.docNum = QStringLiteral("0008");
    a.reads.append({QByteArray("\x05", 1), 1});
    const DocumentSave::Answer aBack = DocumentSave::DecodeAnswer(DocumentSave::EncodeAnswer(a));
    EXPECT_EQ(aBack.outcome, DocumentSave::Outcome::HookRefused);
    EXPECT_EQ(aBack.message, a.message);
    EXPECT_EQ(aBack.docEntry, 41);
    EXPECT_EQ(aBack.docNum, a.docNum);
    ASSERT_EQ(aBack.reads.size(), 1);
    EXPECT_EQ(aBack.reads[0].recsOut, 1);
}

// Arguments of another shape are refused before anything runs.
TEST(DocumentSave, MalformedRequestsAreRefused)
{
    const VariantArray good = DocumentSave::EncodeRequest(SampleRequest());
    // Each entry damages one thing in an otherwise valid request, so the refusal can be put down
    // to that damage alone.
    struct Case {
        const char* what;
        std::function<void(VariantArray&)> spoil;
    };
    const Case cases[] = {
        {"too few arguments", [](VariantArray& a) { a.removeLast(); }},
        {"hooks no array", [](VariantArray& a) { a.replace(1, Variant(QStringLiteral("hooks"))); }},
        {"numbering kind out of range",
         [](VariantArray& a) {
             // Item 1 of slot 2 is the numbering kind. The array is taken out, changed and put
             // back, which leaves its other items as they were encoded.
             VariantArray n = a[2].ToArray();
             n.replace(1, Variant(7.0));
             a.replace(2, Variant(n));
         }},
        {"delta packet no bytes",
         [](VariantArray& a) {
             VariantArray d = a[4].ToArray();
             VariantArray first = d[0].ToArray();
             // Text in the place of the packet bytes must be refused, not converted into bytes.
             first.replace(1, Variant(QStringLiteral("text")));
             d.replace(0, Variant(first));
             a.replace(4, Variant(d));
         }},
        {"read too short",
         [](VariantArray& a) { a.replace(5, Variant(VariantArray{Variant(VariantArray{Variant(QStringLiteral("QX_A"))})})); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one case's damage out of the next.
        VariantArray args = good;
        c.spoil(args);
        EXPECT_THROW(DocumentSave::DecodeRequest(args), FormatError) << c.what;
    }
    // The answer's decoder reports bad input with the same exception type as the request's
    // decoder.
    EXPECT_THROW(DocumentSave::DecodeAnswer(Variant(VariantArray{Variant(9), Variant(), Variant(0), Variant(), Variant(VariantArray{})})),
                 FormatError);
}

// The reload takes an answered read once, only with the same provider,
// text, count, options and the key holding the document's id; anything
// else reaches the server.
TEST(DocumentSave, AnsweredReadsServeTheirOwnReadsOnce)
{
    // Answered reads belong to the request's reads by position: "header" answers the QX_Header
    // read and "words" the QX_Words read.
    const DocumentSave::Request r = SampleRequest();
    DocumentSave::Answer a;
    // The request still has docEntry 0, while the answer brings 41. The key of the reload is
    // compared with the answer's id, the one a new document gets only by being saved.
    a.docEntry = 41;
    a.reads.append({QByteArray("header"), 1});
    a.reads.append({QByteArray("words"), 3});
    CountingServer server;
    DocumentSave::AnsweredReads reads(server, r, a);
    const QString keyText = QStringLiteral("WHERE DocEntry = @DocEntry");
    const int opts = grMetaData | grReset;
    int recsOut = 0;
    Variant owner;
    QByteArray bytes;

    // Key 40 is not the saved document's id 41. A miss must not use up the answered read either,
    // since it is still served further down.
    Variant other = KeyParams(QStringLiteral("DocEntry"), 40);
    ASSERT_TRUE(reads.AS_GetRecordsBinary(QStringLiteral("QX_Header"), -1, recsOut, opts, keyText, other, owner, bytes));
    EXPECT_EQ(server.reads, 1) << "another key goes to the server";
    Variant key = KeyParams(QStringLiteral("DocEntry"), 41);
    // Only the count is wrong here: the same lower-case provider name is accepted in the next
    // read, where the count is -1 again.
    ASSERT_TRUE(reads.AS_GetRecordsBinary(QStringLiteral("qx_header"), 100, recsOut, opts, keyText, key, owner, bytes));
    EXPECT_EQ(server.reads, 2) << "another count goes to the server";
    // All parts match, so the counter stays at 2, and bytes and recsOut come from the answer; the
    // counting server would have reported 0 records.
    ASSERT_TRUE(reads.AS_GetRecordsBinary(QStringLiteral("qx_header"), -1, recsOut, opts, keyText, key, owner, bytes));
    EXPECT_EQ(server.reads, 2);
    EXPECT_EQ(bytes, QByteArray("header"));
    EXPECT_EQ(recsOut, 1);
    ASSERT_TRUE(reads.AS_GetRecordsBinary(QStringLiteral("QX_Header"), -1, recsOut, opts, keyText, key, owner, bytes));
    EXPECT_EQ(server.reads, 3) << "an answered read serves once";

    // The second read names no key parameter, so it is asked for with an empty variant as its
    // parameters.
    Variant none;
    ASSERT_TRUE(reads.AS_GetRecordsBinary(QStringLiteral("QX_Words"), -1, recsOut, opts, QStringLiteral("WHERE ObjType = 2102"),
                                          none, owner, bytes));
    EXPECT_EQ(server.reads, 4) << "another text goes to the server";
    // The header read has been taken and the words read has only been missed, so one of the two is
    // left.
    EXPECT_EQ(reads.Unused(), 1);
    ASSERT_TRUE(reads.AS_GetRecordsBinary(QStringLiteral("QX_Words"), -1, recsOut, opts, QStringLiteral("WHERE ObjType = 2101"),
                                          none, owner, bytes));
    EXPECT_EQ(bytes, QByteArray("words"));
    EXPECT_EQ(recsOut, 3);
    EXPECT_EQ(reads.Unused(), 0);
}

// A delta the client leaves to the call: encoded for a peer; handed over
// as it is only while a handing of that very request lives on this thread,
// once, and only for its own token (a copy of the token's bytes, as a
// peer could send, is plain bytes).
TEST(DocumentSave, DeltasAreHandedOverOnlyInTheirOwnCall)
{
    // A real packet with one field and one inserted row is needed here, because it has to encode,
    // decode and compare equal; the sample's short byte strings are only carried along.
    DataPacket delta;
    FieldDesc id;
    id.name = QStringLiteral("DocEntry");
    id.type = FieldType::Integer;
    delta.fields = {id};
    delta.rows.push_back(PacketRow{rsInserted, {Variant(7)}, {}});
    // Each call makes its own packet object with equal contents. The bytes are cleared so that the
    // data pointer is the delta's only source.
    const auto request = [&] {
        DocumentSave::Request r = SampleRequest();
        r.deltas[0].packet.clear();
        r.deltas[0].data = std::make_shared<DataPacket>(delta);
        return r;
    };

    // Encoded: the bytes decode to the delta; nothing is handed.
    const DocumentSave::Request plain = request();
    // No handing is alive at this point, so the encoder has to write the packet out as bytes.
    const DocumentSave::Request viaBytes = DocumentSave::DecodeRequest(DocumentSave::EncodeRequest(plain));
    EXPECT_EQ(viaBytes.deltas[0].data, nullptr);
    // DeltaPacket gives the packet whichever way the delta came: it decodes the bytes here and
    // uses the handed object further down.
    EXPECT_EQ(DocumentSave::DeltaPacket(viaBytes.deltas[0]), delta);
    EXPECT_EQ(viaBytes.deltas[1].packet, QByteArray("\x03", 1)) << "a delta given as bytes stays bytes";

    // A handing of another request encodes this one.
    {
        // This request's delta equals the one in plain, yet plain is still encoded as bytes: what
        // counts is which request is being handed, not what its delta contains.
        const DocumentSave::Request other = request();
        const DocumentSave::HandedDeltas handed(other);
        EXPECT_EQ(DocumentSave::DecodeRequest(DocumentSave::EncodeRequest(plain)).deltas[0].data, nullptr);
    }

    const DocumentSave::Request own = request();
    // Kept to compare addresses later. The request owns the packet and outlives every use of this
    // pointer.
    const DataPacket* given = own.deltas[0].data.get();
    VariantArray args;
    {
        // The handing lasts as long as this object, so both encoding and decoding have to happen
        // inside the block. args is declared outside to be decoded once more after the handing has
        // ended.
        const DocumentSave::HandedDeltas handed(own);
        args = DocumentSave::EncodeRequest(own);
        VariantArray forged = args;
        VariantArray deltas = forged[4].ToArray();
        VariantArray first = deltas[0].ToArray();
        // While the handing lives, item 1 of the delta holds a token in the place of the packet's
        // bytes.
        const QByteArray token = first[1].ToBytes();
        // Copying a QByteArray would share its buffer; building one from pointer and size
        // allocates a new buffer with equal bytes. That is the difference the decoder has to
        // notice.
        first.replace(1, Variant(QByteArray(token.constData(), token.size())));
        deltas.replace(0, Variant(first));
        forged.replace(4, Variant(deltas));
        // The look-alike is decoded before the real token, and it must not use up the handing,
        // which still succeeds below. Its bytes are no packet, so asking for one throws.
        const DocumentSave::Request lookAlike = DocumentSave::DecodeRequest(forged);
        EXPECT_EQ(lookAlike.deltas[0].data, nullptr);
        EXPECT_THROW(DocumentSave::DeltaPacket(lookAlike.deltas[0]), FormatError);

        const VariantArray copied = args;   // as the session's request holds them
        const DocumentSave::Request handedOver = DocumentSave::DecodeRequest(copied);
        // Compares addresses, not contents: the decoded request holds the very packet that was
        // given, with no encoding in between.
        ASSERT_EQ(handedOver.deltas[0].data.get(), given);
        EXPECT_TRUE(handedOver.deltas[0].packet.isEmpty());
        EXPECT_EQ(DocumentSave::DeltaPacket(handedOver.deltas[0]), delta);
        EXPECT_EQ(DocumentSave::DecodeRequest(copied).deltas[0].data, nullptr) << "handed once";
    }
    EXPECT_EQ(DocumentSave::DecodeRequest(args).deltas[0].data, nullptr) << "the handing ended";
}

// A read that gave no rows is served again only for the same provider (any
// case), count, options, text and parameters of the same types and values;
// a read that gave rows is not kept.
TEST(DocumentSave, KeptEmptyReadsServeOnlyTheSameRead)
{
    // Reports one record for a key above zero and none otherwise. The packet itself has no rows in
    // either case, so recsOut alone marks a read as one that gave rows.
    class RowsForPositiveKeys : public CountingServer {
    public:
        DataPacket AS_GetRecords(const QString& provider, int count, int& recsOut, int options, const QString& text,
                                 Variant& params, Variant& owner) override
        {
            // The base call counts the read and sets recsOut to 0, so the count derived from the
            // key has to be written after it.
            DataPacket p = CountingServer::AS_GetRecords(provider, count, recsOut, options, text, params, owner);
            const Params given = Params::Unpack(params);
            recsOut = given.Count() == 1 && given[0].Value().ToInt() > 0 ? 1 : 0;
            return p;
        }
    } server;
    DocumentSave::KeptEmptyReads kept(server);
    const QString text = QStringLiteral("WHERE DocEntry = @DocEntry");
    const int opts = grMetaData | grReset;
    // Takes the parameters by value, so that each call works on its own copy, and returns whether
    // any bytes arrived.
    const auto read = [&](const char* provider, int count, int options, const QString& commandText, Variant params) {
        int recsOut = -1;
        Variant owner;
        QByteArray bytes;
        kept.AS_GetRecordsBinary(QString::fromLatin1(provider), count, recsOut, options, commandText, params, owner, bytes);
        return !bytes.isEmpty();
    };
    // Looks like the integer key -1 but is typed as a string, to show that the type takes part in
    // the match.
    Params asText;
    asText.CreateParam(FieldType::String, QStringLiteral("DocEntry"), ParamDirection::Input).SetValue(Variant(QStringLiteral("-1")));
    // The read that fills the store: key -1 gives no rows, so it is kept, and the cases below are
    // compared with it.
    ASSERT_TRUE(read("QX_Lines", -1, opts, text, KeyParams(QStringLiteral("DocEntry"), -1)));
    ASSERT_EQ(server.reads, 1);
    EXPECT_EQ(kept.Kept(), 1);
    struct Case {
        const char* what;
        const char* provider;
        int count;
        int options;
        QString text;
        Variant params;
        bool served;
    };
    // After the two matching reads, each case changes one part of the first read. The misses give
    // no rows either, but no two of them are alike, so none can be served from an earlier case.
    const Case cases[] = {
        {"the same read", "QX_Lines", -1, opts, text, KeyParams(QStringLiteral("DocEntry"), -1), true},
        {"the provider in another case", "qx_lines", -1, opts, text, KeyParams(QStringLiteral("DocEntry"), -1), true},
        {"another key", "QX_Lines", -1, opts, text, KeyParams(QStringLiteral("DocEntry"), -2), false},
        {"the key as a text", "QX_Lines", -1, opts, text, asText.Pack(), false},
        {"another count", "QX_Lines", 100, opts, text, KeyParams(QStringLiteral("DocEntry"), -1), false},
        {"other options", "QX_Lines", -1, grMetaData, text, KeyParams(QStringLiteral("DocEntry"), -1), false},
        {"another text", "QX_Lines", -1, opts, QStringLiteral("WHERE 1 = 0"), KeyParams(QStringLiteral("DocEntry"), -1), false},
        {"another provider", "QX_Head", -1, opts, text, KeyParams(QStringLiteral("DocEntry"), -1), false},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, because every miss raises the counter.
        const int before = server.reads;
        read(c.provider, c.count, c.options, c.text, c.params);
        EXPECT_EQ(server.reads == before, c.served) << c.what;
    }
    // Rows: asked every time.
    const int before = server.reads;
    // Key 5 makes the server report a record, so both identical reads go through and the counter
    // rises by two.
    read("QX_Lines", -1, opts, text, KeyParams(QStringLiteral("DocEntry"), 5));
    read("QX_Lines", -1, opts, text, KeyParams(QStringLiteral("DocEntry"), 5));
    EXPECT_EQ(server.reads, before + 2);
}

// A dataset opened from a kept empty read (OpenKept) is what its Open through
// the kept reads gives, without the server: the packet's fields (a field a
// caller changed is set back), its attributes, no rows; the events are an
// open's without Before/AfterGetRecords. A read not kept, or an open
// dataset, is left to Open.
TEST(DocumentSave, OpenKeptGivesWhatTheKeptReadGives)
{
    // Adds one attribute to the field and one to the packet, so the test can see that a kept open
    // restores both levels.
    class AttributedServer : public CountingServer {
    public:
        DataPacket AS_GetRecords(const QString& provider, int count, int& recsOut, int options, const QString& text,
                                 Variant& params, Variant& owner) override
        {
            DataPacket p = CountingServer::AS_GetRecords(provider, count, recsOut, options, text, params, owner);
            p.fields[0].attributes.Set(QStringLiteral("FIELDPROPS"), QStringLiteral("DisplayLabel=已送"));
            p.attributes.Set(QStringLiteral("TABLE_NAME"), QStringLiteral("T_LINES"));
            return p;
        }
    } server;
    DocumentSave::KeptEmptyReads kept(server);
    // Declared after the wrapper and the server, so it is destroyed before them and never points
    // to a server that is gone.
    ClientDataSet ds;
    ds.SetProviderName(QStringLiteral("QX_Lines"));
    ds.SetRemoteServer(&kept);
    ds.SetCommandText(QStringLiteral("WHERE DocEntry = @DocEntry"));
    ds.GetParams().CreateParam(FieldType::Integer, QStringLiteral("DocEntry"), ParamDirection::Input).SetValue(-1);
    EXPECT_FALSE(kept.OpenKept(ds)) << "nothing kept yet";
    EXPECT_FALSE(ds.Active());
    // The first open has to go through the wrapper: the server answers without rows, and that
    // fills the store for OpenKept.
    ds.Open();
    ASSERT_EQ(server.reads, 1);
    EXPECT_FALSE(kept.OpenKept(ds)) << "open";
    // The pointer is held across closing and reopening, since a kept open must reuse the field
    // object and not make a new one.
    Field* served = &ds.FieldByName(QStringLiteral("Served"));
    served->SetDisplayLabel(QStringLiteral("改过"));
    // The changed label and the added row are leftovers that the next kept open must not show.
    ds.AppendRecord({7});
    ds.Close();

    QStringList events;
    // The handlers are set after the ordinary open, so only kept opens are recorded.
    // AfterGetRecords is watched to show that it stays silent.
    ds.BeforeOpen = [&events](ClientDataSet&) { events << QStringLiteral("BeforeOpen"); };
    ds.AfterOpen = [&events](ClientDataSet&) { events << QStringLiteral("AfterOpen"); };
    ds.AfterGetRecords = [&events](ClientDataSet&, Variant&) { events << QStringLiteral("AfterGetRecords"); };
    // Two rounds show that serving does not use up a kept read, and that the row appended in the
    // first round is gone in the second.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        events.clear();
        ASSERT_TRUE(kept.OpenKept(ds));
        EXPECT_EQ(server.reads, 1);
        EXPECT_EQ(events, QStringList({QStringLiteral("BeforeOpen"), QStringLiteral("AfterOpen")}));
        EXPECT_EQ(ds.RecordCount(), 0);
        EXPECT_EQ(ds.ChangeCount(), 0);
        EXPECT_EQ(&ds.FieldByName(QStringLiteral("Served")), served);
        EXPECT_EQ(served->DisplayLabel(), QStringLiteral("已送"));
        EXPECT_EQ(ds.PacketAttributes().Value(QStringLiteral("TABLE_NAME")).ToString(), QStringLiteral("T_LINES"));
        ds.AppendRecord({round});
        ds.Close();
    }
    // With key 5 in place of -1 the dataset asks for a read that was not kept, so OpenKept
    // declines and leaves it closed.
    ds.GetParams().ParamByName(QStringLiteral("DocEntry")).SetValue(5);
    EXPECT_FALSE(kept.OpenKept(ds)) << "another key";
    EXPECT_FALSE(ds.Active());
}
