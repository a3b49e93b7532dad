/*
 * Pins down the wire format of the remote protocol: how hello, request and reply messages become
 * length-prefixed CBOR frames and come back, and which bodies the decoder refuses. In a round trip
 * a message is encoded into a frame, the header is checked and cut off, and the body is decoded
 * and compared. Other bodies are built with Qt's CBOR classes or spelled in hex, so the decoder
 * also meets input that the project's encoder did not write. The frame reader is driven on its
 * own, with single bytes, bare headers and a device as its source.
 */
#include "platform/remote/Protocol.h"

#include <QBuffer>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::remote;

namespace {

// Cuts the header off a frame after checking that it states the length of the body alone, in
// big-endian order, without counting itself.
QByteArray Body(const QByteArray& frame)
{
    // EXPECT is used because gtest's ASSERT macros need a function that returns void.
    EXPECT_GE(frame.size(), FrameHeaderSize);
    EXPECT_EQ(qFromBigEndian<quint32>(frame.constData()), quint32(frame.size() - FrameHeaderSize));
    return frame.mid(FrameHeaderSize);
}

// Same type and same value (operator== compares numbers across types).
void ExpectSame(const Variant& a, const Variant& b)
{
    // The types come first, because the branches below read both values according to the type of
    // the first one. ASSERT leaves only this call, so in a nested array the remaining elements are
    // still compared.
    ASSERT_EQ(a.Type(), b.Type()) << a.TypeName().toStdString() << " vs " << b.TypeName().toStdString();
    if (a.Type() == VariantType::Array) {
        const VariantArray x = a.ToArray(), y = b.ToArray();
        // Equal sizes are required before the loop, which indexes both arrays by the length of the
        // first.
        ASSERT_EQ(x.size(), y.size());
        for (qsizetype i = 0; i < x.size(); ++i)
            ExpectSame(x[i], y[i]);
    } else if (a.Type() == VariantType::Double) {
        EXPECT_EQ(a.ToDouble(), b.ToDouble());   // bit-exact doubles, no text detour
    } else {
        EXPECT_TRUE(a == b) << a.ToString().toStdString() << " vs " << b.ToString().toStdString();
    }
}

// Sample values for the round trips, chosen at edges: an empty variant next to Null, integer
// limits, an integral double, empty text, bytes and arrays, and nested arrays. The smallest int is
// written as -2147483647 - 1 because 2147483648 does not fit an int, so its negation would have a
// wider type. The tests refer to positions in this list, so it must stay longer than the highest
// fixed index, 3.
VariantArray EveryType()
{
    return {Variant(),
            Variant::Null(),
            Variant(true),
            Variant(false),
            Variant(0),
            Variant(-2147483647 - 1),
            Variant(2147483647),
            Variant(static_cast<long long>(5)),   // small Int64 stays Int64
            Variant(std::numeric_limits<long long>::min()),
            Variant(0.1),
            Variant(-0.0),
            Variant(1e300),
            Variant(3.0),   // integral double stays Double
            Variant(Currency::FromUnits(-123456789)),
            Variant(DateTime::FromParts(QDate(2026, 2, 28), QTime(23, 59, 59, 999))),
            Variant(DateTime::FromMSecs(-86400000)),
            Variant(QString()),
            Variant(QStringLiteral("管理员 \u0000 end")),
            Variant(QByteArray("\x00\x01\xff", 3)),
            Variant(QByteArray()),
            Variant(VariantArray{}),
            Variant(VariantArray{Variant(1), Variant::Null(), Variant(),
                                 Variant(VariantArray{Variant("x"), Variant(Currency::FromInteger(2))})})};
}

} // namespace

TEST(Protocol, EveryVariantTypeRoundTripsInRequestAndReply)
{
    RequestMessage request;
    request.id = 42;
    request.method = QStringLiteral("LoginUser");
    request.args = EveryType();
    // inOut lists positions in args. The last one, size - 1, is the highest still allowed; a
    // position equal to the size is refused in the malformed cases.
    request.inOut = {1, 3, int(request.args.size()) - 1};
    const Message decoded = DecodeMessage(Body(EncodeRequest(request)));
    ASSERT_EQ(decoded.kind, MessageKind::Request);
    EXPECT_EQ(decoded.request.id, 42u);
    EXPECT_EQ(decoded.request.method, request.method);
    EXPECT_EQ(decoded.request.inOut, request.inOut);
    ASSERT_EQ(decoded.request.args.size(), request.args.size());
    for (qsizetype i = 0; i < request.args.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSame(decoded.request.args[i], request.args[i]);
    }

    ReplyMessage reply;
    reply.id = 42;
    // The whole list becomes one array value, so every type is also tested one level deeper than
    // as an argument.
    reply.result = Variant(VariantArray(request.args));
    // Null and the empty variant stand side by side because they must come back as two different
    // types.
    reply.out = {Variant::Null(), Variant()};
    const Message back = DecodeMessage(Body(EncodeReply(reply)));
    ASSERT_EQ(back.kind, MessageKind::Reply);
    ExpectSame(back.reply.result, reply.result);
    ASSERT_EQ(back.reply.out.size(), 2);
    ExpectSame(back.reply.out[0], Variant::Null());
    ExpectSame(back.reply.out[1], Variant());
    EXPECT_FALSE(back.reply.failure);
}

TEST(Protocol, FailureChannelsAndHelloRoundTrip)
{
    // Each channel is sent together with a result of -1, which shows that a reply can carry a
    // result and a failure at once.
    for (FailureChannel channel : {FailureChannel::LastError, FailureChannel::Automation, FailureChannel::None}) {
        ReplyMessage reply;
        reply.id = 7;
        reply.result = Variant(-1);
        reply.failure = ReplyFailure{channel, QStringLiteral("用户名称或密码错误")};
        const Message back = DecodeMessage(Body(EncodeReply(reply)));
        // The optional is dereferenced right below, so the test has to stop here if no failure
        // came back.
        ASSERT_TRUE(back.reply.failure);
        EXPECT_EQ(back.reply.failure->channel, channel);
        EXPECT_EQ(back.reply.failure->message, reply.failure->message);
        EXPECT_EQ(back.reply.result.ToInt(), -1);
    }
    const Message hello = DecodeMessage(Body(EncodeHello({QLatin1String(ServerClassId), ProtocolVersion})));
    ASSERT_EQ(hello.kind, MessageKind::Hello);
    // CheckHello returns an empty text for an acceptable hello, and otherwise a message that names
    // what does not fit, the class or the version.
    EXPECT_TRUE(CheckHello(hello.hello).isEmpty());
    // The id is written out here, so a change to the constant that peers rely on would show up.
    EXPECT_TRUE(CheckHello({QStringLiteral("{d8b18f12-9feb-4f9e-84b8-98a667ced822}"), ProtocolVersion}).isEmpty());
    EXPECT_TRUE(CheckHello({QStringLiteral("{00000000-0000-0000-0000-000000000000}"), 1}).contains("class"));
    EXPECT_TRUE(CheckHello({QLatin1String(ServerClassId), 2}).contains("version"));
}

TEST(Protocol, MalformedBodiesAreRejected)
{
    // Makes a bare body without a frame header, which is what DecodeMessage takes.
    auto map = [](std::initializer_list<std::pair<const char*, QCborValue>> items) {
        QCborMap m;
        for (const auto& [k, v] : items)
            m.insert(QLatin1String(k), v);
        return QCborValue(m).toCbor();
    };
    // The wrapping alone goes past the limit, before the outer map and "args" add their two
    // levels.
    QCborValue deep = QCborArray{};
    for (int i = 0; i < MaxNestingDepth + 2; ++i)
        deep = QCborArray{deep};
    // The well-formed counterpart of the cases below. It has to decode, or their failures would
    // prove nothing; two of them are this body cut by three bytes and lengthened by one.
    const QByteArray good = map({{"type", "request"}, {"id", 1}, {"method", "M"}, {"args", QCborArray{1, 2}}});

    // Each body has one defect, named by its label. In the Int64 case the tag holds
    // 18446744073709551615, which no signed 64-bit integer can represent, so it is refused; the
    // same number without the tag is accepted elsewhere as a Double.
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"empty", QByteArray()},
        {"not CBOR", QByteArray("\xff\xff\xff", 3)},
        {"not a map", QCborValue(QCborArray{1}).toCbor()},
        {"truncated map", good.left(good.size() - 3)},
        {"trailing bytes", good + QByteArray(1, '\x01')},
        {"no type", map({{"id", 1}})},
        {"unknown type", map({{"type", "shutdown"}})},
        {"request without method", map({{"type", "request"}, {"id", 1}, {"args", QCborArray{}}})},
        {"args not an array", map({{"type", "request"}, {"id", 1}, {"method", "M"}, {"args", 3}})},
        {"inOut out of range", map({{"type", "request"}, {"id", 1}, {"method", "M"}, {"args", QCborArray{1}}, {"inOut", QCborArray{1}}})},
        {"inOut repeated", map({{"type", "request"}, {"id", 1}, {"method", "M"}, {"args", QCborArray{1, 2}}, {"inOut", QCborArray{0, 0}}})},
        {"negative id", map({{"type", "request"}, {"id", -1}, {"method", "M"}, {"args", QCborArray{}}})},
        {"map as a value", map({{"type", "request"}, {"id", 1}, {"method", "M"}, {"args", QCborArray{QCborMap{}}}})},
        {"unknown tag", map({{"type", "request"}, {"id", 1}, {"method", "M"}, {"args", QCborArray{QCborValue(QCborTag(99999), 1)}}})},
        {"currency tag on text", map({{"type", "request"}, {"id", 1}, {"method", "M"}, {"args", QCborArray{QCborValue(QCborTag(55801), "1")}}})},
        {"too deep", map({{"type", "request"}, {"id", 1}, {"method", "M"}, {"args", QCborArray{deep}}})},
        {"unknown channel", map({{"type", "reply"}, {"id", 1}, {"error", QCborMap{{"channel", "Z"}, {"message", "m"}}}})},
        {"error without a message", map({{"type", "reply"}, {"id", 1}, {"error", QCborMap{{"channel", "X"}}}})},
        {"text not UTF-8", QByteArray::fromHex("a3" "6474797065" "6568656c6c6f" "67636c6173734964" "61ff" "6776657273696f6e" "01")},
        {"other simple value", QByteArray::fromHex("a4" "6474797065" "6772657175657374" "626964" "01" "666d6574686f64" "614d" "6461726773" "81f0")},
        {"Int64 tag past 64 bits", QByteArray::fromHex("a4" "6474797065" "6772657175657374" "626964" "01" "666d6574686f64" "614d" "6461726773" "81d9d9f81bffffffffffffffff")},
        {"map key without a value", QByteArray::fromHex("bf" "6474797065" "6568656c6c6f" "6776657273696f6e" "ff")},
    };
    EXPECT_NO_THROW(DecodeMessage(good));
    for (const auto& [name, body] : cases) {
        SCOPED_TRACE(name);
        // Only ProtocolError will do, so a caller can handle every bad body with one kind of
        // exception.
        EXPECT_THROW(DecodeMessage(body), ProtocolError);
    }
}

// The outer map is level 1 and "args" level 2, so an argument nested k
// arrays deep (a scalar in the innermost) reaches level 2 + k; level 32 is
// the deepest allowed. The streaming and the tree decoder agree.
TEST(Protocol, NestingLimitIsTheDocumentedOne)
{
    // Puts a scalar, tagged or not, inside the given number of arrays and makes the result the
    // only argument.
    auto request = [](int arrays, bool tagInside) {
        QCborValue v = tagInside ? QCborValue(QCborTag(55800), 1) : QCborValue(1);
        for (int i = 0; i < arrays; ++i)
            v = QCborArray{v};
        QCborMap m;
        m.insert(QLatin1String("type"), "request");
        m.insert(QLatin1String("id"), 1);
        m.insert(QLatin1String("method"), "M");
        m.insert(QLatin1String("args"), QCborArray{v});
        return QCborValue(m).toCbor();
    };
    // With the limit at 32 this is 30: the innermost array sits at level 2 + 30 = 32 and passes,
    // while 31 arrays reach level 33 and are refused.
    const int deepest = MaxNestingDepth - 2;   // arrays inside "args"
    EXPECT_NO_THROW(DecodeMessage(request(deepest, false)));
    EXPECT_THROW(DecodeMessage(request(deepest + 1, false)), ProtocolError);
    // A tag is a level of its own.
    EXPECT_NO_THROW(DecodeMessage(request(deepest - 1, true)));
    // 30 arrays with a tag inside come to 2 + 30 + 1 = 33 levels, one too many, although the same
    // arrays around a plain number are accepted.
    EXPECT_THROW(DecodeMessage(request(deepest, true)), ProtocolError);

    // What one side encodes at the limit the other side reads.
    Variant v(1);
    for (int i = 0; i < deepest - 1; ++i)
        v = Variant(VariantArray{v});
    RequestMessage r;
    r.method = QStringLiteral("M");
    r.args = {v};
    EXPECT_NO_THROW(DecodeMessage(Body(EncodeRequest(r))));
}

// Date tags hold the years 1 to 9999 and nothing past them, on both
// decoders; nothing wraps around into a plausible year.
TEST(Protocol, DateTagsStayWithinTheYears1To9999)
{
    // Wraps the milliseconds in the date tag, 55802, without going through DateTime, so values
    // that it could not hold can be sent as well.
    auto request = [](qint64 msecs) {
        QCborMap m;
        m.insert(QLatin1String("type"), "request");
        m.insert(QLatin1String("id"), 1);
        m.insert(QLatin1String("method"), "GetDocNum");
        m.insert(QLatin1String("args"), QCborArray{QCborValue(QCborTag(55802), msecs)});
        return QCborValue(m).toCbor();
    };
    // One millisecond past each end tests the bound itself; the limits of qint64 are the values
    // where arithmetic before the check could overflow.
    const struct {
        qint64 msecs;
        bool accepted;
    } cases[] = {
        {DateTime::MinMSecs, true},
        {DateTime::MaxMSecs, true},
        {DateTime::MinMSecs - 1, false},
        {DateTime::MaxMSecs + 1, false},
        {std::numeric_limits<qint64>::min(), false},
        {std::numeric_limits<qint64>::max(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msecs);
        if (c.accepted) {
            const Message m = DecodeMessage(request(c.msecs));
            EXPECT_EQ(m.request.args[0].ToDateTime().MSecs(), c.msecs);
        } else {
            EXPECT_THROW(DecodeMessage(request(c.msecs)), ProtocolError);
            // VariantFromCbor starts from an already parsed value, so the range has to be enforced
            // on this path as well as in DecodeMessage.
            EXPECT_THROW(VariantFromCbor(QCborValue(QCborTag(55802), c.msecs)), ProtocolError);
        }
    }
    // Ties the two limits to calendar dates: the first day of year 1 and the last millisecond of
    // 9999.
    EXPECT_EQ(DecodeMessage(request(DateTime::MinMSecs)).request.args[0].ToDateTime().Date(), QDate(1, 1, 1));
    EXPECT_EQ(DecodeMessage(request(DateTime::MaxMSecs)).request.args[0].ToDateTime().ToString(),
              QStringLiteral("9999-12-31 23:59:59.999"));
}

TEST(Protocol, FrameReaderSplitsJoinsAndCaps)
{
    const QByteArray a = EncodeHello({QLatin1String(ServerClassId), 1});
    RequestMessage r;
    r.method = QStringLiteral("GetDBInfo");
    const QByteArray b = EncodeRequest(r);
    // Two frames back to back with nothing between them, so the reader can find the border only
    // from the length in the first header.
    const QByteArray stream = a + b;

    FrameReader reader;
    int frames = 0;
    for (char c : stream) {   // byte by byte
        reader.Append(QByteArray(1, c));
        // Called until it returns nothing, because in general one append can complete several
        // frames. Here it must stay empty until the last byte of a frame is in.
        while (auto body = reader.Next()) {
            EXPECT_EQ(*body, Body(frames == 0 ? a : b));
            ++frames;
        }
    }
    EXPECT_EQ(frames, 2);
    // No byte of a finished frame may stay behind, or it would be taken for the start of the next
    // header.
    EXPECT_EQ(reader.Pending(), 0);

    // The limit applies to the length stated in the header: 17 is one more than the 16 allowed.
    FrameReader capped(16);
    QByteArray header(FrameHeaderSize, Qt::Uninitialized);
    qToBigEndian<quint32>(17, header.data());
    capped.Append(header);   // refused on the header alone, before any body arrives
    EXPECT_THROW(capped.Next(), ProtocolError);
    // The largest length four bytes can state. Read as a signed 32-bit number it would be -1 and
    // slip under any limit, so this also checks that the length is treated as unsigned.
    qToBigEndian<quint32>(0xffffffffu, header.data());
    FrameReader defaults;
    defaults.Append(header);
    EXPECT_THROW(defaults.Next(), ProtocolError);
}

TEST(Protocol, RequestBytesMatchTheDocumentedExample)
{
    // The header 00000037 states 55 bytes, the length of all that follows it. a5 opens a map of
    // five pairs, and the empty args and inOut are written as empty arrays (80), not left out.
    const QByteArray expected = QByteArray::fromHex(
        "00000037"
        "a5"
        "6474797065" "6772657175657374"
        "626964" "03"
        "666d6574686f64" "704765744c6173744572726f72496e666f"
        "6461726773" "80"
        "65696e4f7574" "80");
    // Both sides are compared as hex, so a failure prints readable bytes.
    EXPECT_EQ(EncodeRequest(RequestMessage{3, QStringLiteral("GetLastErrorInfo"), {}, {}}).toHex(),
              expected.toHex());
}

// Frames are written by hand; they must be what a generic CBOR encoder
// writes for the same map, so that any peer reads them.
TEST(Protocol, FramesAreTheGenericCborEncodingOfTheirMap)
{
    const VariantArray values = EveryType();
    // The expected arguments are built value by value through VariantToCbor and serialized by Qt,
    // independently of the frame writer.
    QCborArray args;
    for (const Variant& v : values)
        args.append(VariantToCbor(v));

    RequestMessage request{9, QStringLiteral("登录 LoginUser"), values, {0, 2}};
    QCborMap r;
    // The comparison is byte for byte, so the keys are inserted in the order in which the frame
    // writes them.
    r.insert(QLatin1String("type"), QLatin1String("request"));
    r.insert(QLatin1String("id"), 9);
    r.insert(QLatin1String("method"), request.method);
    r.insert(QLatin1String("args"), args);
    r.insert(QLatin1String("inOut"), QCborArray{0, 2});
    EXPECT_EQ(Body(EncodeRequest(request)).toHex(), QCborValue(r).toCbor().toHex());

    ReplyMessage reply;
    // An id of 300 needs two extra bytes after its head byte, while the request's 9 fits into the
    // head itself, so both lengths of integer head are compared.
    reply.id = 300;
    reply.result = Variant(VariantArray(values));
    reply.out = {Variant(std::numeric_limits<long long>::max()), Variant(-1e-300)};
    reply.failure = ReplyFailure{FailureChannel::LastError, QStringLiteral("余额不足")};
    QCborMap m;
    m.insert(QLatin1String("type"), QLatin1String("reply"));
    m.insert(QLatin1String("id"), 300);
    m.insert(QLatin1String("result"), VariantToCbor(reply.result));
    m.insert(QLatin1String("out"), QCborArray{VariantToCbor(reply.out[0]), VariantToCbor(reply.out[1])});
    // The LastError channel travels as the text "E", and the failure is a nested map with the keys
    // channel and message.
    m.insert(QLatin1String("error"), QCborMap{{QLatin1String("channel"), QLatin1String("E")},
                                              {QLatin1String("message"), reply.failure->message}});
    EXPECT_EQ(Body(EncodeReply(reply)).toHex(), QCborValue(m).toCbor().toHex());
}

// What other encoders may write: indefinite lengths, longer heads than
// needed, half and single floats, integers past 64 bits signed, keys that
// are not texts, unknown keys with nested values, a key twice (the first
// counts).
TEST(Protocol, ReadsEveryWellFormedSpellingOfAMessage)
{
    const QByteArray body = QByteArray::fromHex(
        "bf"                                   // map of indefinite length
        "01" "8201a0"                          // an integer key with an array holding a map
        "6474797065" "7f62726563706c79ff"      // "type": "re" "ply" in chunks
        "626964" "1b0000000000000005"          // "id": 5 in a 9-byte head
        "626964" "07"                          // a second "id": ignored
        "66726573756c74"                       // "result":
        "9f" "f93e00" "fa3fc00000" "1bffffffffffffffff" "5f4201024103ff" "ff"
        "63787878" "a1617802"                  // "xxx": {"x": 2}
        "636f7574" "80"                        // "out": []
        "ff");
    const Message m = DecodeMessage(body);
    ASSERT_EQ(m.kind, MessageKind::Reply);
    // The id is given twice, first 5 and then 7, and the first one has to win.
    EXPECT_EQ(m.reply.id, 5u);
    const VariantArray result = m.reply.result.ToArray();
    ASSERT_EQ(result.size(), 4);
    // The half float 3e00 and the single float 3fc00000 both stand for 1.5, and both must widen to
    // the same Double.
    ExpectSame(result[0], Variant(1.5));
    ExpectSame(result[1], Variant(1.5));
    // The number is too large for a signed 64-bit integer, so it arrives as a Double. The nearest
    // double is 18446744073709551616, and the literal here rounds to the same value.
    ExpectSame(result[2], Variant(18446744073709551615.0));
    // The two chunks, 01 02 and 03, are joined into one byte array.
    ExpectSame(result[3], Variant(QByteArray("\x01\x02\x03", 3)));
}

// A packet in a body the decoder may keep arrives without being copied out
// of it; a body still shared elsewhere is left as it is.
TEST(Protocol, APacketKeepsTheBodyItArrivedIn)
{
    // The pattern i * 7, cut to a char, runs through all 256 values before it repeats, so bytes
    // taken from a shifted offset would not compare equal.
    QByteArray packet(300000, Qt::Uninitialized);
    for (qsizetype i = 0; i < packet.size(); ++i)
        packet[i] = char(i * 7);
    ReplyMessage reply;
    reply.id = 1;
    reply.result = Variant(packet);
    reply.out = {Variant(QByteArray("small"))};
    QByteArray body = Body(EncodeReply(reply));
    {
        // This copy shares its buffer with body, so the decoder is not the only owner and must not
        // change or keep the bytes. The block ends before body is moved below, which leaves body
        // unshared again.
        const QByteArray copy = body;
        const Message shared = DecodeMessage(QByteArray(copy));   // body still holds it: copied out
        EXPECT_EQ(shared.reply.result.ToBytes(), packet);
        EXPECT_EQ(copy, Body(EncodeReply(reply)));
    }

    // The address is noted before the move. constData does not detach, so it is the address of the
    // buffer that is handed over.
    const char* const start = body.constData();
    const Message m = DecodeMessage(std::move(body));
    const QByteArray result = m.reply.result.ToBytes();
    EXPECT_EQ(result, packet);
    // The map head, the keys, the id and the packet's own head take 28 bytes here, so a packet
    // still lying in its old buffer starts within the first 64.
    EXPECT_GE(result.constData(), start);
    EXPECT_LT(result.constData(), start + 64);
    // A value behind the large packet still has to be read correctly. value(0) gives an empty
    // variant if the list is empty, where indexing would run out of range.
    EXPECT_EQ(m.reply.out.value(0).ToBytes(), QByteArray("small"));

    // The same packet as the second argument of a request: text in front of it must not disturb
    // it, and the text must arrive intact too.
    RequestMessage request{2, QStringLiteral("AS_ApplyUpdates"), {Variant(QStringLiteral("P")), Variant(packet)}, {}};
    const Message r = DecodeMessage(Body(EncodeRequest(request)));
    ASSERT_EQ(r.request.args.size(), 2);
    EXPECT_EQ(r.request.args[1].ToBytes(), packet);
    EXPECT_EQ(r.request.args[0].ToString(), QStringLiteral("P"));
}

TEST(Protocol, FrameReaderReadsStraightFromADevice)
{
    // With 70000 bytes of payload the length no longer fits into 16 bits, so the upper half of the
    // frame header is used as well.
    RequestMessage request{4, QStringLiteral("GetDBInfo"), {Variant(QByteArray(70000, 'p'))}, {}};
    QByteArray stream = EncodeHello({QLatin1String(ServerClassId), 1}) + EncodeRequest(request);
    // The buffer reads from stream itself and not from a copy, so stream must live and stay
    // unchanged while the device is in use.
    QBuffer device(&stream);
    device.open(QIODevice::ReadOnly);
    FrameReader reader;
    // One call takes everything the device has, both frames together, and returns the number of
    // bytes read; at the end of the device it returns 0.
    EXPECT_EQ(reader.ReadFrom(device), stream.size());
    EXPECT_EQ(reader.ReadFrom(device), 0);
    // The first frame is the hello and is only checked for being there; taking it out brings the
    // request to the front.
    ASSERT_TRUE(reader.Next());
    const auto body = reader.Next();
    ASSERT_TRUE(body);
    EXPECT_EQ(DecodeMessage(*body).request.args.value(0).ToBytes(), QByteArray(70000, 'p'));
    EXPECT_EQ(reader.Pending(), 0);
}
