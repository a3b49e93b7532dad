#include "platform/remote/Protocol.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::remote;

namespace {

QByteArray Body(const QByteArray& frame)
{
    EXPECT_GE(frame.size(), FrameHeaderSize);
    EXPECT_EQ(qFromBigEndian<quint32>(frame.constData()), quint32(frame.size() - FrameHeaderSize));
    return frame.mid(FrameHeaderSize);
}

// Same type and same value (operator== compares numbers across types).
void ExpectSame(const Variant& a, const Variant& b)
{
    ASSERT_EQ(a.Type(), b.Type()) << a.TypeName().toStdString() << " vs " << b.TypeName().toStdString();
    if (a.Type() == VariantType::Array) {
        const VariantArray x = a.ToArray(), y = b.ToArray();
        ASSERT_EQ(x.size(), y.size());
        for (qsizetype i = 0; i < x.size(); ++i)
            ExpectSame(x[i], y[i]);
    } else if (a.Type() == VariantType::Double) {
        EXPECT_EQ(a.ToDouble(), b.ToDouble());   // bit-exact doubles, no text detour
    } else {
        EXPECT_TRUE(a == b) << a.ToString().toStdString() << " vs " << b.ToString().toStdString();
    }
}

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
    reply.result = Variant(VariantArray(request.args));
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
    for (FailureChannel channel : {FailureChannel::LastError, FailureChannel::Automation, FailureChannel::None}) {
        ReplyMessage reply;
        reply.id = 7;
        reply.result = Variant(-1);
        reply.failure = ReplyFailure{channel, QStringLiteral("用户名称或密码错误")};
        const Message back = DecodeMessage(Body(EncodeReply(reply)));
        ASSERT_TRUE(back.reply.failure);
        EXPECT_EQ(back.reply.failure->channel, channel);
        EXPECT_EQ(back.reply.failure->message, reply.failure->message);
        EXPECT_EQ(back.reply.result.ToInt(), -1);
    }
    const Message hello = DecodeMessage(Body(EncodeHello({QLatin1String(ServerClassId), ProtocolVersion})));
    ASSERT_EQ(hello.kind, MessageKind::Hello);
    EXPECT_TRUE(CheckHello(hello.hello).isEmpty());
    EXPECT_TRUE(CheckHello({QStringLiteral("{d8b18f12-9feb-4f9e-84b8-98a667ced822}"), ProtocolVersion}).isEmpty());
    EXPECT_TRUE(CheckHello({QStringLiteral("{00000000-0000-0000-0000-000000000000}"), 1}).contains("class"));
    EXPECT_TRUE(CheckHello({QLatin1String(ServerClassId), 2}).contains("version"));
}

TEST(Protocol, MalformedBodiesAreRejected)
{
    auto map = [](std::initializer_list<std::pair<const char*, QCborValue>> items) {
        QCborMap m;
        for (const auto& [k, v] : items)
            m.insert(QLatin1String(k), v);
        return QCborValue(m).toCbor();
    };
    QCborValue deep = QCborArray{};
    for (int i = 0; i < MaxNestingDepth + 2; ++i)
        deep = QCborArray{deep};
    const QByteArray good = map({{"type", "request"}, {"id", 1}, {"method", "M"}, {"args", QCborArray{1, 2}}});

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
    };
    EXPECT_NO_THROW(DecodeMessage(good));
    for (const auto& [name, body] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(DecodeMessage(body), ProtocolError);
    }
}

TEST(Protocol, FrameReaderSplitsJoinsAndCaps)
{
    const QByteArray a = EncodeHello({QLatin1String(ServerClassId), 1});
    RequestMessage r;
    r.method = QStringLiteral("GetDBInfo");
    const QByteArray b = EncodeRequest(r);
    const QByteArray stream = a + b;

    FrameReader reader;
    int frames = 0;
    for (char c : stream) {   // byte by byte
        reader.Append(QByteArray(1, c));
        while (auto body = reader.Next()) {
            EXPECT_EQ(*body, Body(frames == 0 ? a : b));
            ++frames;
        }
    }
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(reader.Pending(), 0);

    FrameReader capped(16);
    QByteArray header(FrameHeaderSize, Qt::Uninitialized);
    qToBigEndian<quint32>(17, header.data());
    capped.Append(header);   // refused on the header alone, before any body arrives
    EXPECT_THROW(capped.Next(), ProtocolError);
    qToBigEndian<quint32>(0xffffffffu, header.data());
    FrameReader defaults;
    defaults.Append(header);
    EXPECT_THROW(defaults.Next(), ProtocolError);
}

TEST(Protocol, RequestBytesMatchTheDocumentedExample)
{
    const QByteArray expected = QByteArray::fromHex(
        "00000037"
        "a5"
        "6474797065" "6772657175657374"
        "626964" "03"
        "666d6574686f64" "704765744c6173744572726f72496e666f"
        "6461726773" "80"
        "65696e4f7574" "80");
    EXPECT_EQ(EncodeRequest(RequestMessage{3, QStringLiteral("GetLastErrorInfo"), {}, {}}).toHex(),
              expected.toHex());
}
