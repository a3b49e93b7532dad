// Data packets of 100,000 rows by 30 fields against baselines run in the
// same process: QJsonDocument parsing and writing the same rows as JSON
// arrays (binary packets), and a bare QXmlStreamReader/QXmlStreamWriter
// pass over the same document (XML packets). Ratios matter, not times.
#include "BenchRatio.h"
#include "platform/data/DataPacket.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <benchmark/benchmark.h>

using namespace platform;

namespace {

// Builds one data packet on first use, then times writing, loading and round-tripping it, each
// beside a plain Qt baseline that works on the same rows. Packet() is the shared input, and each
// load benchmark encodes its bytes before its timed loop so that only decoding is measured.
// Releasing a decoded result is kept out of the timing, and SetRows then turns iterations into a
// row count. The pairs to compare are named in main by the registered function names.
constexpr int Rows = 100000;

// 30 fields: 8 integers, 7 texts, 6 floats, 3 money amounts, 3 dates, 2
// booleans and a 64-bit integer; about one value in twenty is null.
const DataPacket& Packet()
{
    // Built once, on the first call. Every benchmark reaches it before its timed loop, so the cost
    // of building never enters a measurement, and being const it stays the same input for all of
    // them.
    static const DataPacket packet = [] {
        DataPacket p;
        // Columns are matched by position only: the order of the add calls must stay the order in
        // which each row appends its values below.
        auto add = [&](const QString& name, FieldType type, int size = 0, int precision = 0) {
            FieldDesc f;
            f.name = name;
            f.type = type;
            f.size = size;
            f.precision = precision;
            p.fields.append(f);
        };
        for (int i = 0; i < 8; ++i)
            add(QStringLiteral("Int%1").arg(i), FieldType::Integer);
        for (int i = 0; i < 7; ++i)
            add(QStringLiteral("Text%1").arg(i), FieldType::WideString, 40);
        for (int i = 0; i < 6; ++i)
            add(QStringLiteral("Float%1").arg(i), FieldType::Float);
        for (int i = 0; i < 3; ++i)
            add(QStringLiteral("Money%1").arg(i), FieldType::BCD, 4, 19);
        for (int i = 0; i < 3; ++i)
            add(QStringLiteral("Date%1").arg(i), FieldType::DateTime);
        add(QStringLiteral("Flag0"), FieldType::Boolean);
        add(QStringLiteral("Flag1"), FieldType::Boolean);
        add(QStringLiteral("Big"), FieldType::LargeInt);
        const QString names[] = {QStringLiteral("现金"), QStringLiteral("银行存款"), QStringLiteral("应收账款"),
                                 QStringLiteral("Office supplies"), QStringLiteral("库存商品 A-100")};
        p.rows.reserve(Rows);
        for (int r = 0; r < Rows; ++r) {
            PacketRow row;
            // 30 is the sum 8 + 7 + 6 + 3 + 3 + 2 + 1 of the columns added above; the null
            // placement further down relies on the same number.
            row.Reserve(30);
            for (int i = 0; i < 8; ++i)
                row.Append(r * 8 + i);
            // Odd columns get mostly distinct digit strings, even ones cycle through five names.
            // Row 5 gives "1006" in column 1 and names[2] in column 2.
            for (int i = 0; i < 7; ++i)
                row.Append(i % 2 ? QStringLiteral("%1%2").arg(QStringLiteral("100")).arg(r + i)
                                        : names[(r + i) % 5]);
            // Dividing by 3.0 keeps the thirds, so most values have long fractions; an integer 3
            // would reduce i / 3 to 0 or 1.
            for (int i = 0; i < 6; ++i)
                row.Append(r * 0.37 + i / 3.0);
            // The largest product here, 99,999 * 12,345 = 1,234,487,655, would still fit 32 bits;
            // the 64-bit cast keeps the amounts right if Rows grows beyond about 173,000.
            for (int i = 0; i < 3; ++i)
                row.Append(Currency::FromUnits(std::int64_t(r) * 12345 + i));
            // Days repeat after 3,000 rows, and the three columns lie one hour apart. The LL
            // suffix makes the whole millisecond product 64-bit, which it needs.
            for (int i = 0; i < 3; ++i)
                row.Append(Variant(DateTime::FromMSecs((41275LL + r % 3000) * DateTime::MSecsPerDay + i * 3600000)));
            row.Append(r % 2 == 0);
            row.Append(r % 3 == 0);
            // From row 1 on the value no longer fits 32 bits (row 1 gives 4,294,967,296), so this
            // column exercises real 64-bit values.
            row.Append((long long)(r) << 32);
            // Every fourth row has one value replaced by null, the column moving on by one each
            // time: row 0 column 0, row 4 column 1, row 120 column 0 again. That makes 25,000
            // nulls among 3,000,000 values. It must follow the appends, since it overwrites an
            // existing position.
            if (r % 4 == 0)
                row.Set((r / 4) % 30, Variant::Null());
            p.rows.push_back(std::move(row));
        }
        return p;
    }();
    return packet;
}

QJsonValue ToJson(const Variant& v)
{
    // JSON has no type for dates or money, so dates go out as text and amounts as doubles. Both
    // empty states collapse into JSON null.
    switch (v.Type()) {
    case VariantType::Null:
    case VariantType::Unassigned: return QJsonValue(QJsonValue::Null);
    case VariantType::Boolean: return v.ToBool();
    case VariantType::Integer: return v.ToInt();
    case VariantType::Int64: return qint64(v.ToInt64());
    case VariantType::Double: return v.ToDouble();
    case VariantType::Currency: return v.ToDouble();
    case VariantType::DateTime: return v.ToString();
    default: return v.ToString();
    }
}

QByteArray WriteJson(const DataPacket& p)
{
    // The whole tree of arrays is built before any text is written, so the JSON write time
    // includes converting each Variant. Only rows are written, not the field descriptions.
    QJsonArray rows;
    for (const PacketRow& row : p.rows) {
        QJsonArray values;
        for (const Variant& v : row.Each())
            values.append(ToJson(v));
        rows.append(values);
    }
    return QJsonDocument(rows).toJson(QJsonDocument::Compact);
}

void SetRows(benchmark::State& state)
{
    // The library expects the total over the run, so 10 iterations count as 1,000,000 rows. Call
    // this after the loop, because iterations() is still 0 before it starts.
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_Binary_Write(benchmark::State& state)
{
    const DataPacket& p = Packet();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray b = EncodeBinaryPacket(p);
        // Keeps the size of the last encoding, to be reported beside the time; the input never
        // changes between iterations.
        bytes = std::size_t(b.size());
        benchmark::DoNotOptimize(b.constData());
    }
    state.counters["bytes"] = double(bytes);
    SetRows(state);
}

void BM_Binary_Load(benchmark::State& state)
{
    const QByteArray b = EncodeBinaryPacket(Packet());
    for (auto _ : state) {
        DataPacket p = DecodeBinaryPacket(b);
        benchmark::DoNotOptimize(p.rows.data());
        state.PauseTiming();   // freeing is not loading, here and in the baselines
        // Assigning an empty packet frees the rows while the clock is stopped. Left to the end of
        // the scope, that would happen after ResumeTiming and be counted.
        p = DataPacket();
        state.ResumeTiming();
    }
    SetRows(state);
}

void BM_Json_Write(benchmark::State& state)
{
    const DataPacket& p = Packet();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray b = WriteJson(p);
        bytes = std::size_t(b.size());
        benchmark::DoNotOptimize(b.constData());
    }
    state.counters["bytes"] = double(bytes);
    SetRows(state);
}

void BM_Json_Parse(benchmark::State& state)
{
    const QByteArray b = WriteJson(Packet());
    for (auto _ : state) {
        QJsonDocument doc = QJsonDocument::fromJson(b);
        benchmark::DoNotOptimize(doc.array().size());
        state.PauseTiming();
        doc = QJsonDocument();
        state.ResumeTiming();
    }
    SetRows(state);
}

void BM_Xml_Write(benchmark::State& state)
{
    const DataPacket& p = Packet();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray b = EncodeXmlPacket(p);
        bytes = std::size_t(b.size());
        benchmark::DoNotOptimize(b.constData());
    }
    state.counters["bytes"] = double(bytes);
    SetRows(state);
}

void BM_Xml_Load(benchmark::State& state)
{
    const QByteArray b = EncodeXmlPacket(Packet());
    for (auto _ : state) {
        DataPacket p = DecodeXmlPacket(b);
        benchmark::DoNotOptimize(p.rows.data());
        state.PauseTiming();
        p = DataPacket();
        state.ResumeTiming();
    }
    SetRows(state);
}

// Load and write back, the whole trip of a packet through a dataset.
void BM_Binary_RoundTrip(benchmark::State& state)
{
    const QByteArray b = EncodeBinaryPacket(Packet());
    for (auto _ : state) {
        DataPacket p = DecodeBinaryPacket(b);
        // Encodes the freshly decoded packet, not the shared one. The bytes in again are released
        // after ResumeTiming, so that small cost is timed here and in the JSON round trip alike.
        const QByteArray again = EncodeBinaryPacket(p);
        benchmark::DoNotOptimize(again.constData());
        state.PauseTiming();
        p = DataPacket();
        state.ResumeTiming();
    }
    SetRows(state);
}

void BM_Json_RoundTrip(benchmark::State& state)
{
    const QByteArray b = WriteJson(Packet());
    for (auto _ : state) {
        QJsonDocument doc = QJsonDocument::fromJson(b);
        // Writes straight from the parsed document; no Variant is involved, unlike in WriteJson.
        const QByteArray again = doc.toJson(QJsonDocument::Compact);
        benchmark::DoNotOptimize(again.constData());
        state.PauseTiming();
        doc = QJsonDocument();
        state.ResumeTiming();
    }
    SetRows(state);
}

// The same document as EncodeXmlPacket writes, through QXmlStreamWriter,
// with every attribute's text prepared beforehand.
void BM_XmlBare_Write(benchmark::State& state)
{
    QXmlStreamReader reader(EncodeXmlPacket(Packet()));
    struct Element {
        QString name;
        QList<std::pair<QString, QString>> attributes;
        int depthChange;   // +1 start, -1 end
    };
    std::vector<Element> elements;
    // Records only start and end elements, so any other token is left out of the replay. An empty
    // element still yields both, which keeps the list balanced.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // The reader's names and values are views that the next readNext may invalidate, hence
            // the toString copies.
            Element e{reader.name().toString(), {}, 1};
            for (const QXmlStreamAttribute& a : reader.attributes())
                e.attributes.append({a.qualifiedName().toString(), a.value().toString()});
            elements.push_back(std::move(e));
        } else if (reader.isEndElement()) {
            elements.push_back({QString(), {}, -1});
        }
    }
    for (auto _ : state) {
        QByteArray out;
        QXmlStreamWriter w(&out);
        w.writeStartDocument(QStringLiteral("1.0"), true);
        for (const Element& e : elements) {
            // End records carry no name because the writer tracks its open elements itself.
            if (e.depthChange < 0) {
                w.writeEndElement();
                continue;
            }
            w.writeStartElement(e.name);
            for (const auto& [name, value] : e.attributes)
                w.writeAttribute(name, value);
        }
        w.writeEndDocument();
        benchmark::DoNotOptimize(out.constData());
    }
    SetRows(state);
}

// Every token and attribute of the same document, touched and dropped.
void BM_XmlBare_Read(benchmark::State& state)
{
    const QByteArray b = EncodeXmlPacket(Packet());
    for (auto _ : state) {
        QXmlStreamReader r(b);
        qsizetype chars = 0;
        while (!r.atEnd()) {
            if (r.readNext() == QXmlStreamReader::StartElement) {
                // Summing the value lengths makes the loop depend on every attribute without
                // copying its text or converting it to a typed value.
                for (const QXmlStreamAttribute& a : r.attributes())
                    chars += a.value().size();
            }
        }
        benchmark::DoNotOptimize(chars);
    }
    SetRows(state);
}

} // namespace

BENCHMARK(BM_Binary_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Json_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Binary_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Json_Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Binary_RoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Json_RoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Xml_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlBare_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Xml_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlBare_Read)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // In each pair the packet code comes first and its baseline second. These are plain strings
    // that must equal the names registered above, so renaming a benchmark means changing both
    // places; the compiler will not notice a mismatch.
    return tallybench::RunWithRatios(argc, argv,
                                     {{"BM_Binary_Write", "BM_Json_Write"},
                                      {"BM_Binary_Load", "BM_Json_Parse"},
                                      {"BM_Binary_RoundTrip", "BM_Json_RoundTrip"},
                                      {"BM_Xml_Write", "BM_XmlBare_Write"},
                                      {"BM_Xml_Load", "BM_XmlBare_Read"}});
}
