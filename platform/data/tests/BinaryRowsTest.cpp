// Packets written one row at a time (BinaryRowsWriter), and datasets opened
// from packet bytes a server hands over undecoded: the same bytes as the
// whole-packet encoder, and the same rows, attributes and errors as a dataset
// opened from the decoded packet.

#include "platform/core/Errors.h"
#include "platform/data/AppServer.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/PacketCommon_p.h"
#include "platform/data/RowStore.h"
#include "platform/data/tests/PacketTestUtil.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace platform;
using packettest::Date;
using packettest::Difference;
using packettest::Field;

QList<FieldDesc> FlatFields()
{
    return {Field(QStringLiteral("Id"), FieldType::Integer),    Field(QStringLiteral("Code"), FieldType::WideString, 20),
            Field(QStringLiteral("Qty"), FieldType::Float),      Field(QStringLiteral("Amount"), FieldType::BCD, 4, 19),
            Field(QStringLiteral("Day"), FieldType::DateTime),   Field(QStringLiteral("Flag"), FieldType::Boolean),
            Field(QStringLiteral("Big"), FieldType::LargeInt),   Field(QStringLiteral("Data"), FieldType::Blob)};
}

// Rows of every value kind; every third row inserted when changed is set.
DataPacket FlatPacket(int rows, bool changed)
{
    DataPacket p;
    p.fields = FlatFields();
    p.attributes.Set(QStringLiteral("TABLE_NAME"), Variant("T_ITEMS"));
    PacketParam param;
    param.name = QStringLiteral("Day");
    param.type = FieldType::DateTime;
    param.value = Date(2024, 2, 29);
    p.params.append(param);
    const QString names[] = {QStringLiteral("螺丝"), QStringLiteral("bolt"), QString(), QStringLiteral("\U0001F4B0账")};
    for (int i = 0; i < rows; ++i) {
        const Variant code = i % 5 == 4 ? Variant::Null() : Variant(names[i % 4] + QString::number(i));
        p.rows.push_back(PacketRow{std::uint8_t(changed && i % 3 == 0 ? rsInserted : rsUnmodified),
                                   {Variant(i), code, Variant(i / 8.0), Variant(Currency::FromUnits(i * 125)),
                                    Variant(Date(2020, 1, 1).AddDays(i % 900)), Variant(i % 2 == 0),
                                    Variant(qint64(i) << 35), i % 7 ? Variant::Null() : Variant(QByteArray(i % 40, 'z'))},
                                   {}});
    }
    return p;
}

TEST(BinaryRows, WriterGivesTheBytesOfTheWholePacket)
{
    const auto writeRows = [](BinaryRowsWriter& w, const DataPacket& p) {
        for (const PacketRow& row : p.rows) {
            w.BeginRow(row.state);
            for (int c = 0; c < row.Size(); ++c) {
                const Variant& v = row.Value(c);
                // Texts go in as UTF-8 bytes, ASCII or not.
                if (v.Type() == VariantType::String) {
                    const QByteArray utf8 = v.StringRef().toUtf8();
                    w.Utf8Text(utf8.constData(), std::size_t(utf8.size()));
                } else {
                    w.Value(v);
                }
            }
            w.EndRow();
        }
    };
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed rows" : "unmodified rows");
        const DataPacket p = FlatPacket(300, changed);
        BinaryRowsWriter w(p.fields);
        writeRows(w, p);
        EXPECT_EQ(w.RowCount(), p.rows.size());
        EXPECT_EQ(w.Finish(p.attributes, p.params), EncodeBinaryPacket(p));
        // An empty writer gives the packet without rows.
        DataPacket empty = p;
        empty.rows.clear();
        EXPECT_EQ(w.Finish(p.attributes, p.params), EncodeBinaryPacket(empty));
        // Attributes and parameters larger than the room the writer keeps
        // for the head in front of the rows.
        DataPacket large = p;
        large.attributes.Set(QStringLiteral("NOTE"), Variant(QString(3000, u'备')));
        large.params[0].name = QString(700, u'P');
        writeRows(w, large);
        EXPECT_EQ(w.Finish(large.attributes, large.params), EncodeBinaryPacket(large));
    }
}

// A large packet's memory is written into again by the next packet of the
// thread, but only once nothing holds that packet any more; what is written
// there carries none of the earlier packet's bytes.
TEST(BinaryRows, AFinishedPacketsMemoryIsReusedOnlyOnceLetGo)
{
    const auto write = [](const DataPacket& p) {
        BinaryRowsWriter w(p.fields);
        for (const PacketRow& row : p.rows) {
            w.BeginRow(row.state);
            for (const Variant& v : row.Each())
                w.Value(v);
            w.EndRow();
        }
        return w.Finish(p.attributes, p.params);
    };
    const DataPacket first = FlatPacket(6000, false);
    QByteArray held = write(first);
    ASSERT_GT(held.size(), 64 * 1024);
    const QByteArray snapshot(held.constData(), held.size());
    // Held here: the next packet goes to other memory.
    // The same list (as a provider's reads share theirs): its last packet's
    // size is the room the next one starts with.
    DataPacket second = FlatPacket(6000, true);
    second.fields = first.fields;
    QByteArray next = write(second);
    EXPECT_EQ(held, snapshot);
    EXPECT_EQ(next, EncodeBinaryPacket(second));
    held = QByteArray();
    // Let go: a short packet of the same fields is written where the long
    // one was, and is exactly what a fresh encoder gives.
    const auto memory = reinterpret_cast<std::uintptr_t>(next.constData());
    next = QByteArray();
    DataPacket shortOne = FlatPacket(3, false);
    shortOne.fields = first.fields;
    const QByteArray written = write(shortOne);
    EXPECT_EQ(written, EncodeBinaryPacket(shortOne));
    const auto at = reinterpret_cast<std::uintptr_t>(written.constData());
    EXPECT_TRUE(at >= memory - 4096 && at <= memory + 4096) << "the short packet was written elsewhere";
}

// The bytes of one row of one WideMemo field written by fn.
template <class Fn>
QByteArray OneValue(Fn fn)
{
    BinaryRowsWriter w({Field(QStringLiteral("V"), FieldType::WideMemo)});
    w.BeginRow();
    fn(w);
    w.EndRow();
    return w.Finish({}, {});
}

TEST(BinaryRows, TypedValuesAndUtf8TextsGiveTheBytesOfTheirVariants)
{
    for (const Variant& v : {Variant::Null(), Variant(0), Variant(-2147483647 - 1), Variant(2147483647), Variant(-0.0),
                             Variant(1e300), Variant(true), Variant(false)}) {
        SCOPED_TRACE(v.ToString().toStdString());
        const QByteArray expected = OneValue([&](BinaryRowsWriter& w) { w.Value(v); });
        const QByteArray typed = OneValue([&](BinaryRowsWriter& w) {
            switch (v.Type()) {
            case VariantType::Null: w.Null(); break;
            case VariantType::Integer: w.Integer(v.ToInt()); break;
            case VariantType::Double: w.Double(v.ToDouble()); break;
            default: w.Boolean(v.ToBool()); break;
            }
        });
        EXPECT_EQ(typed, expected);
    }
    // UTF-8 bytes give the bytes of their decoded text, well formed or not:
    // copied when they come back unchanged, decoded and encoded otherwise.
    const char* const texts[] = {
        "", "plain ASCII, longer than eight bytes", "螺丝钉 M8×20", "\xF0\x9F\x92\xB0账", "\xC2\x80\xDF\xBF",
        "\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD", "\xF4\x8F\xBF\xBD",   // edges that round-trip
        "\xEF\xBB\xBF" "bom", "\xEF\xBF\xBE", "\xEF\xBF\xBF", "\xEF\xB7\x90", "\xF0\x9F\xBF\xBF",   // BOM, noncharacters
        "\xC0\xAF", "\xE0\x80\xAF", "\xF0\x80\x80\xAF",   // overlong
        "\xED\xA0\x80", "\xED\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF",   // surrogates, too large
        "\x80" "abc", "abc\xE8\x9E", "\xE8\x9E" "abcdefgh", "12345678\xC3", "\xC3\x28",   // cut or stray
    };
    for (const char* t : texts) {
        const QByteArray bytes(t);
        SCOPED_TRACE(bytes.toHex().toStdString());
        EXPECT_EQ(OneValue([&](BinaryRowsWriter& w) { w.Utf8Text(bytes.constData(), std::size_t(bytes.size())); }),
                  OneValue([&](BinaryRowsWriter& w) { w.Value(Variant(QString::fromUtf8(bytes))); }));
    }
}

TEST(BinaryRows, ACanonicalValueIsExactlyWhatCanonicalValueGives)
{
    const FieldType types[] = {FieldType::WideString, FieldType::SmallInt, FieldType::Word,     FieldType::Integer,
                               FieldType::LargeInt,   FieldType::Boolean,  FieldType::Float,    FieldType::BCD,
                               FieldType::Date,       FieldType::Time,     FieldType::DateTime, FieldType::Blob};
    const Variant values[] = {Variant(),           Variant::Null(),     Variant(QStringLiteral("7")), Variant(7),
                              Variant(qint64(7)),  Variant(true),       Variant(7.5),
                              Variant(Currency::FromUnits(75000)),      Variant(DateTime::FromParts(QDate(2024, 2, 29), QTime(8, 30))),
                              Variant(QByteArray("7"))};
    QList<FieldDesc> fields;
    for (FieldType t : types)
        fields.append(Field(QStringLiteral("F%1").arg(fields.size()), t, t == FieldType::WideString ? 20 : 0));
    const detail::RowLayout layout(fields);
    int skipped = 0;
    for (int c = 0; c < layout.Count(); ++c) {
        for (const Variant& v : values) {
            if (!detail::IsCanonical(layout.Column(c), v))
                continue;
            ++skipped;
            const Variant canonical = detail::CanonicalValue(layout.Column(c).type, v);
            EXPECT_EQ(canonical.Type(), v.Type()) << c << " " << v.ToString().toStdString();
            EXPECT_TRUE(canonical.IsNull() || canonical == v) << c << " " << v.ToString().toStdString();
        }
    }
    // A null everywhere and each column's own kind, except that dates and times are cut from date-times.
    EXPECT_EQ(skipped, int(std::size(types)) + int(std::size(types)) - 2);
    EXPECT_FALSE(detail::IsCanonical(layout.Column(8), values[8]));   // a date-time in a date field
    EXPECT_FALSE(detail::IsCanonical(layout.Column(0), Variant()));    // unassigned becomes null
}

TEST(BinaryRows, WriterRefusesWhatTheEncoderRefuses)
{
    BinaryRowsWriter w(FlatFields());
    w.BeginRow();
    w.Value(Variant(1));
    EXPECT_THROW(w.EndRow(), FormatError);
    EXPECT_THROW(w.BeginRow(0x80), FormatError);

    FieldDesc detail = Field(QStringLiteral("Lines"), FieldType::DataSet);
    detail.detailFields = std::make_shared<const QList<FieldDesc>>(FlatFields());
    EXPECT_THROW(BinaryRowsWriter({detail}), FormatError);

    BinaryRowsWriter twice({Field(QStringLiteral("A"), FieldType::Integer), Field(QStringLiteral("a"), FieldType::Integer)});
    EXPECT_THROW(twice.Finish({}, {}), FormatError);
}

// Answers AS_GetRecords with fixed bytes: undecoded through
// AS_GetRecordsBinary when binary is set, else decoded.
class BytesServer : public AppServer {
public:
    QByteArray bytes;
    bool binary = true;

    bool AS_GetRecordsBinary(const QString&, int, int& recsOut, int, const QString&, Variant&, Variant&,
                             QByteArray& packet) override
    {
        if (!binary)
            return false;
        recsOut = 0;
        packet = bytes;
        return true;
    }
    DataPacket AS_GetRecords(const QString&, int, int& recsOut, int, const QString&, Variant&, Variant&) override
    {
        recsOut = 0;
        return bytes.isEmpty() ? DataPacket() : DecodeBinaryPacket(bytes);
    }
    DataPacket AS_ApplyUpdates(const QString&, const DataPacket&, int, int&, Variant&) override { return {}; }
    Variant AS_DataRequest(const QString&, const Variant&) override { return {}; }
    Variant AS_GetProviderNames() override { return {}; }
    Variant AS_GetParams(const QString&, Variant&) override { return {}; }
    DataPacket AS_RowRequest(const QString&, const DataPacket&, int, Variant&) override { return {}; }
    void AS_Execute(const QString&, const QString&, Variant&, Variant&) override {}
};

// The dataset's packet (with its change log) after opening, or the error.
std::string Opened(BytesServer& server, bool binary, DataPacket* out)
{
    server.binary = binary;
    ClientDataSet ds(QStringLiteral("cdsOpened"));
    ds.SetRemoteServer(&server);
    ds.SetProviderName(QStringLiteral("prvItems"));
    try {
        ds.Open();
    } catch (const Error& e) {
        return e.Message().toStdString();
    }
    *out = ds.Data();
    EXPECT_EQ(ds.ChangeCount(), int(std::count_if(out->rows.begin(), out->rows.end(),
                                                   [](const PacketRow& r) { return r.state != rsUnmodified; })));
    return "opened";
}

TEST(BinaryRows, DataSetsOpenedFromBytesEqualThoseOpenedFromPackets)
{
    DataPacket changeLog = FlatPacket(10, true);
    changeLog.attributes.Set(QStringLiteral("CHANGE_LOG"), Variant("3,0"));
    DataPacket badValue = FlatPacket(5, false);
    badValue.rows[3].Set(0, Variant("not a number"));
    const QByteArray large = EncodeBinaryPacket(FlatPacket(12000, false));
    ASSERT_GT(large.size(), 256 * 1024);   // read in parts on several threads
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"small, unmodified", EncodeBinaryPacket(FlatPacket(40, false))},
        {"large, unmodified", large},
        {"large with inserted rows", EncodeBinaryPacket(FlatPacket(12000, true))},
        {"saved change order", EncodeBinaryPacket(changeLog)},
        {"no rows", EncodeBinaryPacket(FlatPacket(0, false))},
        {"a value its field cannot hold", EncodeBinaryPacket(badValue)},
        {"cut short", large.left(large.size() - 3)},
        {"not a packet", QByteArray("<xml/>")},
        {"no packet", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BytesServer server;
        server.bytes = c.bytes;
        DataPacket fromPacket, fromBytes;
        const std::string packetResult = Opened(server, false, &fromPacket);
        EXPECT_EQ(Opened(server, true, &fromBytes), packetResult);
        EXPECT_TRUE(fromBytes == fromPacket) << Difference(fromBytes, fromPacket);
    }
}

// Rows read from bytes share larger blocks; each must stay readable while
// anything holds it, whatever goes first: edited, deleted, restored rows,
// the dataset that read them, or the clone that shares them.
TEST(BinaryRows, RowsReadFromBytesLiveAsLongAsTheyAreHeld)
{
    for (const int rows : {300, 12000}) {   // one pass; in parts on several threads
        SCOPED_TRACE(rows);
        const DataPacket p = FlatPacket(rows, false);
        const auto change = [](ClientDataSet& ds) {
            int i = 0;
            ds.First();
            while (!ds.Eof()) {
                if (i % 11 == 0) {
                    ds.Delete();
                } else {
                    if (i % 7 == 0) {
                        ds.Edit();
                        ds.FieldByName(QStringLiteral("Code")).SetValue(Variant(QStringLiteral("改%1").arg(i)));
                        ds.Post();
                    }
                    ds.Next();
                }
                ++i;
            }
        };
        ClientDataSet fromPacket(QStringLiteral("cdsPacket"));
        fromPacket.SetData(p);
        change(fromPacket);
        auto fromBytes = std::make_unique<ClientDataSet>(QStringLiteral("cdsBytes"));
        fromBytes->SetData(EncodeBinaryPacket(p));
        change(*fromBytes);
        ClientDataSet clone(QStringLiteral("cdsClone"));
        clone.CloneCursor(*fromBytes, true);
        fromBytes.reset();
        EXPECT_TRUE(clone.Data() == fromPacket.Data()) << Difference(clone.Data(), fromPacket.Data());
        clone.CancelUpdates();
        fromPacket.CancelUpdates();
        EXPECT_TRUE(clone.Data() == fromPacket.Data()) << Difference(clone.Data(), fromPacket.Data());
        EXPECT_EQ(clone.RecordCount(), rows);
    }
}

// A column of every type but DataSet, each with values in its own form, in
// other forms it converts from, nulls, unassigned values and edge values:
// row i, column c takes candidate (i + c) of the column.
DataPacket EveryTypePacket(int rows)
{
    const QString longText = QString(u'账').repeated(5000);
    const QString asciiText = QStringLiteral("abcdefghij").repeated(30);
    const QList<Variant> texts = {Variant(QString()), Variant("bolt"), Variant(QStringLiteral("螺丝")),
                                  Variant(QStringLiteral("\U0001F4B0")), Variant(longText), Variant(asciiText),
                                  Variant(42), Variant(1.5), Variant::Null(), Variant()};
    const QList<Variant> ints = {Variant(7), Variant(-32768), Variant(40000), Variant(qint64(5)), Variant("12"),
                                 Variant(2.0), Variant(true), Variant::Null(), Variant()};
    const QList<Variant> floats = {Variant(0.1), Variant(-0.0), Variant(1e300), Variant(3),
                                   Variant(Currency::FromUnits(12345)), Variant::Null(), Variant()};
    const QList<Variant> dates = {Variant(Date(2024, 2, 29, 13, 45, 10, 5)), Variant(Date(1850, 3, 1, 6, 0)),
                                  Variant(Date(1, 1, 1)), Variant(Date(9999, 12, 31, 23, 59, 59, 999)),
                                  Variant::Null(), Variant()};
    const QList<Variant> bytes = {Variant(QByteArray()), Variant(QByteArray("\0\xff", 2)),
                                  Variant(QByteArray(70000, 'x')), Variant("text"), Variant::Null(), Variant()};
    struct Column {
        FieldType type;
        QList<Variant> values;
    };
    const std::vector<Column> columns = {
        {FieldType::String, texts},
        {FieldType::FixedChar, texts},
        {FieldType::WideString, texts},
        {FieldType::Memo, texts},
        {FieldType::WideMemo, texts},
        {FieldType::Guid, texts},
        {FieldType::SmallInt, ints},
        {FieldType::Integer, ints + QList<Variant>{Variant(std::numeric_limits<int>::min()),
                                                   Variant(std::numeric_limits<int>::max())}},
        {FieldType::Word, ints + QList<Variant>{Variant(65535), Variant(-1)}},
        {FieldType::LargeInt, {Variant(std::numeric_limits<qint64>::min()), Variant(std::numeric_limits<qint64>::max()),
                               Variant(5), Variant("123"), Variant::Null(), Variant()}},
        {FieldType::AutoInc, ints},
        {FieldType::Boolean, {Variant(true), Variant(false), Variant(1), Variant(0), Variant::Null(), Variant()}},
        {FieldType::Float, floats},
        {FieldType::Currency, {Variant(0.1), Variant(-0.0), Variant(-1234567.89), Variant(3),
                               Variant(Currency::FromUnits(12345)), Variant("19.99"), Variant::Null(), Variant()}},
        {FieldType::BCD, {Variant(Currency::FromUnits(-987654321)), Variant(1.25), Variant(7),
                          Variant(qint64(1) << 40), Variant::Null(), Variant()}},
        {FieldType::FMTBcd, floats},
        {FieldType::Date, dates},
        {FieldType::Time, dates},
        {FieldType::DateTime, dates},
        {FieldType::Blob, bytes},
        {FieldType::Bytes, bytes},
        {FieldType::VarBytes, bytes},
    };
    DataPacket p;
    for (std::size_t c = 0; c < columns.size(); ++c)
        p.fields.append(Field(QStringLiteral("F%1").arg(c), columns[c].type, 20, 19));
    for (int i = 0; i < rows; ++i) {
        PacketRow row;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const QList<Variant>& values = columns[c].values;
            row.Append(values[qsizetype((std::size_t(i) + c) % std::size_t(values.size()))]);
        }
        p.rows.push_back(std::move(row));
    }
    return p;
}

// The bytes with the first "QQQQ" made into a byte that is not UTF-8.
QByteArray WithBadUtf8(QByteArray bytes)
{
    const qsizetype at = bytes.indexOf("QQQQ");
    EXPECT_GE(at, 0);
    bytes[at + 1] = char(0xFF);
    return bytes;
}

TEST(BinaryRows, EveryColumnTypeDecodedStraightEqualsTheDecodedPacket)
{
    const DataPacket small = EveryTypePacket(60);
    const DataPacket large = EveryTypePacket(6000);
    const QByteArray largeBytes = EncodeBinaryPacket(large);
    ASSERT_GT(largeBytes.size(), 256 * 1024);   // read in parts on several threads
    DataPacket badText = EveryTypePacket(6000);
    badText.rows[4500].Set(0, Variant("xQQQQx"));
    DataPacket badSmall = EveryTypePacket(30);
    badSmall.rows[20].Set(2, Variant("xQQQQx"));
    DataPacket badLate = EveryTypePacket(6000);
    badLate.rows[5999].Set(7, Variant("not a number"));
    struct Case {
        const char* name;
        QByteArray bytes;
        bool opens;
    } cases[] = {
        {"every type, one part", EncodeBinaryPacket(small), true},
        {"every type, in parts", largeBytes, true},
        {"malformed UTF-8, one part", WithBadUtf8(EncodeBinaryPacket(badSmall)), false},
        {"malformed UTF-8 in a later part", WithBadUtf8(EncodeBinaryPacket(badText)), false},
        {"a value its field cannot hold in the last row", EncodeBinaryPacket(badLate), false},
        {"one byte too many", largeBytes + QByteArray(1, '\0'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BytesServer server;
        server.bytes = c.bytes;
        DataPacket fromPacket, fromBytes;
        const std::string packetResult = Opened(server, false, &fromPacket);
        EXPECT_EQ(packetResult == "opened", c.opens) << packetResult;
        EXPECT_EQ(Opened(server, true, &fromBytes), packetResult);
        EXPECT_TRUE(fromBytes == fromPacket) << Difference(fromBytes, fromPacket);
        // SetData of the bytes builds the same rows.
        ClientDataSet ds;
        try {
            ds.SetData(c.bytes);
            EXPECT_EQ(packetResult, "opened");
            EXPECT_TRUE(ds.Data() == fromPacket) << Difference(ds.Data(), fromPacket);
        } catch (const Error& e) {
            EXPECT_EQ(e.Message().toStdString(), packetResult);
        }
    }
}

// Writes its packet row by row during the call, on the calling thread as
// the in-process server does, so that the dataset gets the rows in parts
// while they are written (packet::RowStreamScope).
class WritingServer : public BytesServer {
public:
    DataPacket packet;
    int failAt = -1;           // the read fails before this row
    bool otherFirst = false;   // another packet of many rows is written first

    bool AS_GetRecordsBinary(const QString&, int, int& recsOut, int, const QString&, Variant&, Variant&,
                             QByteArray& out) override
    {
        recsOut = 0;
        if (otherFirst) {
            BinaryRowsWriter other({Field(QStringLiteral("Other"), FieldType::Integer)});
            for (int i = 0; i < 5000; ++i) {
                other.BeginRow();
                other.Integer(i);
                other.EndRow();
            }
            other.Finish({}, {});
        }
        BinaryRowsWriter w(packet.fields);
        for (std::size_t i = 0; i < packet.rows.size(); ++i) {
            if (int(i) == failAt)
                throw SqlError(QStringLiteral("读取第 %1 行时数据库连接已断开").arg(i + 1));
            w.BeginRow(packet.rows[i].state);
            for (const Variant& v : packet.rows[i].Each())
                w.Value(v);
            w.EndRow();
        }
        out = bytes = w.Finish(packet.attributes, packet.params);
        return true;
    }
};

// Rows streamed while they are written give the dataset what the same bytes
// give it read whole: rows, values, change log and errors, whatever part the
// packet ends in, and when the rows are not all plain or the stream went to
// another writer (then the bytes are read whole).
TEST(StreamedRows, DataSetsOpenedWhileTheRowsAreWrittenEqualThoseOpenedFromTheirBytes)
{
    const auto part = int(packet::RowsPerStreamPart);
    DataPacket badValue = FlatPacket(3 * part, false);
    badValue.rows[std::size_t(part) + 7].Set(0, Variant("not a number"));
    struct Case {
        const char* name;
        DataPacket packet;
        bool otherFirst = false;
    } cases[] = {
        {"fewer rows than a part", FlatPacket(100, false)},
        {"one whole part", FlatPacket(part, false)},
        {"a part and one row", FlatPacket(part + 1, false)},
        {"many parts", FlatPacket(12000, false)},
        {"inserted rows", FlatPacket(12000, true)},
        {"a value its field cannot hold in the second part", badValue},
        {"another writer takes the stream", FlatPacket(12000, false), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WritingServer writing;
        writing.packet = c.packet;
        writing.otherFirst = c.otherFirst;
        DataPacket streamed, whole;
        const std::string streamedResult = Opened(writing, true, &streamed);
        BytesServer bytes;
        bytes.bytes = writing.bytes;
        ASSERT_FALSE(bytes.bytes.isEmpty());
        EXPECT_EQ(Opened(bytes, true, &whole), streamedResult);
        EXPECT_TRUE(streamed == whole) << Difference(streamed, whole);
        if (streamedResult == "opened") {
            EXPECT_EQ(streamed.rows.size(), c.packet.rows.size());
        }
    }
}

// A read that fails after some parts were handed on fails the open with its
// own text and leaves nothing behind: the dataset is closed, without rows,
// and opens again.
TEST(StreamedRows, AReadThatFailsMidwayFailsTheOpenAndLeavesTheDataSetUsable)
{
    const auto part = int(packet::RowsPerStreamPart);
    for (const int failAt : {10, part, 2 * part + 5, 12000 - 1}) {
        SCOPED_TRACE(failAt);
        WritingServer server;
        server.packet = FlatPacket(12000, false);
        server.failAt = failAt;
        ClientDataSet ds(QStringLiteral("cdsFailed"));
        ds.SetRemoteServer(&server);
        ds.SetProviderName(QStringLiteral("prvItems"));
        try {
            ds.Open();
            ADD_FAILURE() << "the open did not fail";
        } catch (const SqlError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("读取第 %1 行时数据库连接已断开").arg(failAt + 1));
        }
        EXPECT_FALSE(ds.Active());
        server.failAt = -1;
        ds.Open();
        EXPECT_EQ(ds.RecordCount(), 12000);
        ds.Last();
        EXPECT_EQ(ds.FieldByName(QStringLiteral("Id")).AsInteger(), 11999);
    }
}

// A stream stopped while its writer goes on: the writer writes and finishes
// its packet as without a stream, the sink gets nothing more, and the
// stream answers that its rows are not the packet's.
TEST(StreamedRows, AStreamCancelledWhileTheRowsAreWrittenTakesNoMore)
{
    struct Sink final : packet::StreamedRowSink {
        detail::RowLayout layout;
        std::atomic<std::size_t> rows{0};
        const detail::RowLayout* Begin(const QList<FieldDesc>& fields) override
        {
            layout = detail::RowLayout(fields);
            return &layout;
        }
        void Rows(std::vector<detail::PackedRow>& got) override { rows += got.size(); }
    } sink;
    const DataPacket p = FlatPacket(12000, false);
    auto stream = std::make_shared<packet::StreamedRows>(sink);
    std::optional<BinaryRowsWriter> w;
    {
        const packet::RowStreamScope scope(stream);
        w.emplace(p.fields);
    }
    // Only the first writer takes it.
    EXPECT_EQ(packet::ClaimRowStream(), nullptr);
    const auto write = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            w->BeginRow();
            for (const Variant& v : p.rows[i].Each())
                w->Value(v);
            w->EndRow();
        }
    };
    write(0, 5000);
    stream->Cancel();
    const std::size_t got = sink.rows;
    EXPECT_LE(got, 2 * packet::RowsPerStreamPart);
    write(5000, p.rows.size());
    const QByteArray bytes = w->Finish(p.attributes, p.params);
    EXPECT_EQ(sink.rows, got);
    DataPacket header;
    EXPECT_FALSE(stream->Wait(bytes, header));
    EXPECT_TRUE(DecodeBinaryPacket(bytes) == p);
}

// Reads on several threads at once share the one decode thread, which
// takes their parts in turn: each dataset gets its own rows, a read failing
// midway on one thread fails only its own open, and a dataset opens again
// after it.
TEST(StreamedRows, ReadsOnSeveralThreadsAtOnceEachGetTheirOwnRows)
{
    constexpr int threads = 4;
    constexpr int rounds = 3;
    std::atomic<int> ready{0};
    const auto read = [&](int t) {
        ready.fetch_add(1);
        while (ready.load() < threads)
            std::this_thread::yield();
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(testing::Message() << "thread " << t << " round " << round);
            WritingServer writing;
            writing.packet = FlatPacket(5000 + 1500 * t + 333 * round, false);
            const bool fails = t == threads - 1 && round == 1;
            if (fails)
                writing.failAt = 4500;
            DataPacket streamed, whole;
            const std::string result = Opened(writing, true, &streamed);
            if (fails) {
                EXPECT_EQ(result, "读取第 4501 行时数据库连接已断开");
                continue;
            }
            ASSERT_EQ(result, "opened");
            EXPECT_EQ(streamed.rows.size(), writing.packet.rows.size());
            BytesServer bytes;
            bytes.bytes = writing.bytes;
            ASSERT_EQ(Opened(bytes, true, &whole), "opened");
            EXPECT_TRUE(streamed == whole) << Difference(streamed, whole);
        }
    };
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back(read, t);
    for (std::thread& t : running)
        t.join();
}

// A large dataset closed while its rows are held elsewhere (a clone, a
// snapshot, the edit of a row) or by nothing else (then freed on a helper):
// every row held stays readable, and the dataset opens again.
TEST(BinaryRows, ClosingALargeDataSetKeepsTheRowsOthersHold)
{
    const DataPacket p = FlatPacket(12000, false);
    ClientDataSet expected(QStringLiteral("cdsExpected"));
    expected.SetData(p);
    BytesServer server;
    server.bytes = EncodeBinaryPacket(p);
    ClientDataSet ds(QStringLiteral("cdsClosed"));
    ds.SetRemoteServer(&server);
    ds.SetProviderName(QStringLiteral("prvItems"));
    for (int round = 0; round < 3; ++round) {   // nothing else holds them
        ds.Open();
        ds.Close();
    }
    ds.Open();
    ClientDataSet clone(QStringLiteral("cdsClone"));
    clone.CloneCursor(ds, true);
    const DataSetSnapshot snapshot = ds.TakeSnapshot();
    ds.Close();
    // The closed store goes to the helper though the clone and the snapshot
    // hold its rows; a row it let go too early would be carved again by
    // these opens and read back changed.
    {
        DataPacket reversed = p;
        std::reverse(reversed.rows.begin(), reversed.rows.end());
        BytesServer otherServer;
        otherServer.bytes = EncodeBinaryPacket(reversed);
        ClientDataSet other(QStringLiteral("cdsOther"));
        other.SetRemoteServer(&otherServer);
        other.SetProviderName(QStringLiteral("prvItems"));
        for (int round = 0; round < 3; ++round) {
            other.Open();
            other.Close();
        }
    }
    EXPECT_TRUE(clone.Data() == expected.Data()) << Difference(clone.Data(), expected.Data());
    clone.Close();
    ClientDataSet restored(QStringLiteral("cdsRestored"));
    restored.SetData(FlatPacket(0, false));
    restored.RestoreSnapshot(snapshot);
    EXPECT_TRUE(restored.Data() == expected.Data()) << Difference(restored.Data(), expected.Data());
    // A row in the edit buffer when the dataset closes.
    ds.Open();
    ds.Last();
    ds.Edit();
    ds.FieldByName(QStringLiteral("Code")).SetValue(Variant(QStringLiteral("改")));
    ds.Close();
    ds.Open();
    ds.Last();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Code")).AsString(), expected.Data().rows.back().Value(1).ToString());
}

} // namespace
