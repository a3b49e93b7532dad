// Client datasets: loading, sorting and filtering 100,000 rows of 30 fields,
// key search at 1,000 and 1,000,000 rows, and memory per row. Each measure
// has a baseline run in the same process (the same work on plain vectors or
// the packet decoder alone); compare ratios, not times.
#include "platform/data/ClientDataSet.h"

#include <QStringList>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <map>
#include <memory>
#include <vector>

using namespace platform;

namespace {

constexpr int WideRows = 100000;

// 10 integers, 5 floats, 5 decimals, 3 dates, 2 booleans, 5 texts of 10-14 characters.
QList<FieldDesc> WideFields()
{
    QList<FieldDesc> fields;
    auto add = [&](const QString& name, FieldType type, int size = 0) {
        FieldDesc d;
        d.name = name;
        d.type = type;
        d.size = size;
        d.provFlags = pfInUpdate | pfInWhere;
        fields.append(d);
    };
    for (int i = 0; i < 10; ++i)
        add(QStringLiteral("I%1").arg(i), FieldType::Integer);
    for (int i = 0; i < 5; ++i)
        add(QStringLiteral("F%1").arg(i), FieldType::Float);
    for (int i = 0; i < 5; ++i)
        add(QStringLiteral("C%1").arg(i), FieldType::BCD, 4);
    for (int i = 0; i < 3; ++i)
        add(QStringLiteral("D%1").arg(i), FieldType::DateTime);
    for (int i = 0; i < 2; ++i)
        add(QStringLiteral("B%1").arg(i), FieldType::Boolean);
    for (int i = 0; i < 5; ++i)
        add(QStringLiteral("S%1").arg(i), FieldType::WideString, 20);
    return fields;
}

// The in-memory size of the values themselves: 4 bytes an integer, 8 a
// float, decimal or date, 1 a boolean, 2 a text character.
std::size_t RawRowBytes(const PacketRow& row)
{
    std::size_t n = 0;
    for (const Variant& v : row.Each()) {
        switch (v.Type()) {
        case VariantType::Integer: n += 4; break;
        case VariantType::Boolean: n += 1; break;
        case VariantType::String: n += std::size_t(v.StringRef().size()) * 2; break;
        default: n += 8; break;
        }
    }
    return n;
}

const DataPacket& WidePacket()
{
    static const DataPacket packet = [] {
        DataPacket p;
        p.fields = WideFields();
        p.rows.reserve(WideRows);
        for (int r = 0; r < WideRows; ++r) {
            PacketRow row;
            row.Reserve(30);
            const int k = (r * 7919) % WideRows;   // scrambled so sorting has work to do
            for (int i = 0; i < 10; ++i)
                row.Append(k + i);
            for (int i = 0; i < 5; ++i)
                row.Append((k % 1000) * 0.25 + i);
            for (int i = 0; i < 5; ++i)
                row.Append(Currency::FromUnits(std::int64_t(k) * 12345 + i));
            for (int i = 0; i < 3; ++i)
                row.Append(DateTime::FromDate(QDate(2013, 1, 1).addDays(k % 365 + i)));
            row.Append(k % 2 == 0);
            row.Append(k % 3 == 0);
            for (int i = 0; i < 5; ++i)
                row.Append(QStringLiteral("C%1-%2").arg(k % 5000, 5, 10, QChar(u'0')).arg(i * 1000 + k % 97));
            p.rows.push_back(std::move(row));
        }
        return p;
    }();
    return packet;
}

void BM_Load_Baseline_BinaryDecode(benchmark::State& state)
{
    const QByteArray bytes = EncodeBinaryPacket(WidePacket());
    for (auto _ : state) {
        DataPacket p = DecodeBinaryPacket(bytes);
        benchmark::DoNotOptimize(p.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * WideRows);
}

void BM_Load_DataSet(benchmark::State& state)
{
    const DataPacket& packet = WidePacket();
    for (auto _ : state) {
        ClientDataSet ds;
        ds.SetData(packet);
        benchmark::DoNotOptimize(ds.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * WideRows);
}

void BM_Load_DataSetFromBinary(benchmark::State& state)
{
    const QByteArray bytes = EncodeBinaryPacket(WidePacket());
    for (auto _ : state) {
        ClientDataSet ds;
        ds.SetData(bytes);
        benchmark::DoNotOptimize(ds.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * WideRows);
}

// Ten amount columns of 100000 rows (fen amounts, some with binary noise
// as REAL sums bring them) as Float and as FMTBcd(19,6): the difference is
// what rounding a decimal column to its scale on load costs.
QByteArray AmountPacket(FieldType type)
{
    DataPacket p;
    for (int i = 0; i < 10; ++i) {
        FieldDesc d;
        d.name = QStringLiteral("A%1").arg(i);
        d.type = type;
        d.size = type == FieldType::FMTBcd ? 6 : 0;
        d.precision = type == FieldType::FMTBcd ? 19 : 0;
        p.fields.append(d);
    }
    p.rows.reserve(WideRows);
    for (int r = 0; r < WideRows; ++r) {
        PacketRow row;
        const int k = (r * 7919) % WideRows;
        for (int i = 0; i < 10; ++i)
            row.Append(i == 9 ? 0.1 * (k % 7) + 0.2 : (k % 100000) * 0.01 + i * 1000);
        p.rows.push_back(std::move(row));
    }
    return EncodeBinaryPacket(p);
}

void BM_Load_AmountColumns(benchmark::State& state, FieldType type)
{
    const QByteArray bytes = AmountPacket(type);
    for (auto _ : state) {
        ClientDataSet ds;
        ds.SetData(bytes);
        benchmark::DoNotOptimize(ds.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * WideRows);
}

void BM_Memory_PerRow(benchmark::State& state)
{
    const DataPacket& packet = WidePacket();
    std::size_t raw = 0;
    for (const PacketRow& row : packet.rows)
        raw += RawRowBytes(row);
    double perRow = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        {
            ClientDataSet ds;
            ds.SetData(packet);
            perRow = double(mallinfo2().uordblks - before) / WideRows;
            benchmark::DoNotOptimize(ds.RecordCount());
        }
    }
    state.counters["bytes_per_row"] = perRow;
    state.counters["raw_bytes_per_row"] = double(raw) / WideRows;
    state.counters["ratio"] = perRow / (double(raw) / WideRows);
}

// Appending rows one by one through the cursor, against filling a vector
// of the same values.
// The wide packet's rows as value lists, made once: the benches below time
// the appending, not a packet row's copy into a list. Each list has texts of
// its own, made with it, as a list built value by value has.
const std::vector<VariantArray>& WideLists()
{
    static const std::vector<VariantArray> lists = [] {
        std::vector<VariantArray> out;
        out.reserve(WideRows);
        for (const PacketRow& r : WidePacket().rows) {
            VariantArray values;
            values.reserve(r.Size());
            for (const Variant& v : r.Each())
                values.append(v.Type() == VariantType::String ? Variant(QString(v.StringRef().constData(), v.StringRef().size()))
                                                              : v);
            out.push_back(std::move(values));
        }
        return out;
    }();
    return lists;
}

void BM_Append_Baseline_Vector(benchmark::State& state)
{
    const std::vector<VariantArray>& lists = WideLists();
    for (auto _ : state) {
        std::vector<VariantArray> rows;
        for (const VariantArray& r : lists)
            rows.push_back(r);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * WideRows);
}

void BM_Append_DataSet(benchmark::State& state)
{
    const DataPacket& packet = WidePacket();
    const std::vector<VariantArray>& lists = WideLists();
    for (auto _ : state) {
        ClientDataSet ds;
        DataPacket shape;
        shape.fields = packet.fields;
        ds.SetData(shape);
        for (const VariantArray& r : lists)
            ds.AppendRecord(r);
        benchmark::DoNotOptimize(ds.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * WideRows);
}

// Sorting by a text and a decimal field: the dataset's index against
// std::stable_sort over plain (QString, qint64) pairs.
void BM_Sort_Baseline_Vector(benchmark::State& state)
{
    const DataPacket& packet = WidePacket();
    std::vector<std::pair<QString, std::int64_t>> rows;
    rows.reserve(packet.rows.size());
    for (const PacketRow& r : packet.rows)
        rows.emplace_back(r.Value(25).ToString(), r.Value(15).ToCurrency().Units());
    for (auto _ : state) {
        auto copy = rows;
        std::stable_sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * WideRows);
}

void BM_Sort_DataSet(benchmark::State& state)
{
    ClientDataSet ds;
    ds.SetData(WidePacket());
    for (auto _ : state) {
        ds.SetIndexFieldNames("S0;C0");
        benchmark::DoNotOptimize(ds.RecordCount());
        state.PauseTiming();
        ds.SetIndexFieldNames("");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * WideRows);
}

// Filtering on a boolean and a float: the filter expression against a plain loop.
void BM_Filter_Baseline_Loop(benchmark::State& state)
{
    const DataPacket& packet = WidePacket();
    struct Row {
        bool b;
        double f;
    };
    std::vector<Row> rows;
    for (const PacketRow& r : packet.rows)
        rows.push_back({r.Value(23).ToBool(), r.Value(10).ToDouble()});
    for (auto _ : state) {
        std::vector<const Row*> kept;
        for (const Row& r : rows) {
            if (r.b && r.f > 100)
                kept.push_back(&r);
        }
        benchmark::DoNotOptimize(kept.data());
    }
    state.SetItemsProcessed(state.iterations() * WideRows);
}

void BM_Filter_DataSet(benchmark::State& state)
{
    ClientDataSet ds;
    ds.SetData(WidePacket());
    ds.SetFilter("B0 = True and F0 > 100");
    int kept = 0;
    for (auto _ : state) {
        ds.SetFiltered(true);
        kept = ds.RecordCount();
        state.PauseTiming();
        ds.SetFiltered(false);
        state.ResumeTiming();
    }
    state.counters["rows_kept"] = kept;
    state.SetItemsProcessed(state.iterations() * WideRows);
}

// Key search: the same dataset shape at 1,000 and 1,000,000 rows.
ClientDataSet& NarrowDataSet(int rows)
{
    static std::map<int, std::unique_ptr<ClientDataSet>> cache;
    auto& slot = cache[rows];
    if (!slot) {
        DataPacket p;
        FieldDesc id;
        id.name = "ID";
        id.type = FieldType::Integer;
        FieldDesc code;
        code.name = "Code";
        code.type = FieldType::String;
        code.size = 12;
        FieldDesc amount;
        amount.name = "Amount";
        amount.type = FieldType::BCD;
        amount.size = 2;
        p.fields = {id, code, amount};
        p.rows.reserve(size_t(rows));
        for (int r = 0; r < rows; ++r) {
            const int k = int((std::int64_t(r) * 7919) % rows);
            PacketRow row;
            row.SetValues({k, QStringLiteral("K%1").arg(k, 8, 10, QChar(u'0')), Currency::FromInteger(k)});
            p.rows.push_back(std::move(row));
        }
        slot = std::make_unique<ClientDataSet>();
        slot->SetData(p);
        slot->SetIndexFieldNames("Code");
    }
    return *slot;
}

void BM_Locate_Indexed(benchmark::State& state)
{
    const int rows = int(state.range(0));
    ClientDataSet& ds = NarrowDataSet(rows);
    int k = 0;
    for (auto _ : state) {
        k = (k + 7) % rows;
        const bool found = ds.Locate("Code", QStringLiteral("K%1").arg(k, 8, 10, QChar(u'0')), 0);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FindKey(benchmark::State& state)
{
    const int rows = int(state.range(0));
    ClientDataSet& ds = NarrowDataSet(rows);
    int k = 0;
    for (auto _ : state) {
        k = (k + 7) % rows;
        const bool found = ds.FindKey({QStringLiteral("K%1").arg(k, 8, 10, QChar(u'0'))});
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations());
}

// The delta of a posting's wide tables: 1 000 stored rows of 160 fields
// (24 of them given, the rest null) with 4 fields of each changed, and 2 000
// new rows of 116 fields (40 given, the others left empty). Each iteration
// builds the delta and frees it, as a save does with the packet it sent.
QList<FieldDesc> PostingFields(int count)
{
    QList<FieldDesc> fields;
    for (int i = 0; i < count; ++i) {
        FieldDesc d;
        const int kind = i % 5;
        d.name = QStringLiteral("F%1").arg(i);
        d.type = kind == 0   ? FieldType::Integer
                 : kind == 1 ? FieldType::WideString
                 : kind == 2 ? FieldType::FMTBcd
                 : kind == 3 ? FieldType::Float
                             : FieldType::DateTime;
        d.size = kind == 1 ? 30 : kind == 2 ? 6 : 0;
        d.precision = kind == 2 ? 19 : 0;
        d.provFlags = pfInUpdate | pfInWhere;
        fields.append(d);
    }
    return fields;
}

Variant PostingValue(int field, int row)
{
    if (field % 5 == 0)
        return Variant(row * 7 + field);
    if (field % 5 == 1)
        return Variant(QStringLiteral("P%1-%2").arg(row).arg(field));
    if (field % 5 == 2)
        return Variant(Currency::FromUnits(std::int64_t(row) * 600 + field));
    if (field % 5 == 3)
        return Variant(row * 0.5 + field);
    return Variant(DateTime::FromDate(QDate(2026, 3, 5)));
}

// Runs body in the timed loop on a heap that keeps the delta's memory
// between iterations, as a server's long-lived, mixed heap does (a
// posting's packets do not change its page faults): the heap's top is not
// given back to the system while these benchmarks run (they run last),
// else each iteration would time the kernel's page faults.
template <typename Body>
void OnWarmHeap(benchmark::State& state, Body body)
{
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    for (auto _ : state) {
        auto made = body();
        benchmark::DoNotOptimize(made);
    }
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
}

VariantArray PostingValues(int fields, int given, int row)
{
    VariantArray values;
    values.reserve(fields);
    for (int i = 0; i < fields; ++i)
        values.append(i < given ? PostingValue(i, row) : Variant::Null());
    return values;
}

// A dataset of `fields` posting-like fields given `rows` new rows.
void AppendPostingRows(ClientDataSet& ds, int rows, int fields, int given)
{
    DataPacket shape;
    shape.fields = PostingFields(fields);
    ds.SetData(shape);
    for (int r = 0; r < rows; ++r)
        ds.AppendRecord(PostingValues(fields, given, r));
}

void BM_Delta_Modified(benchmark::State& state)
{
    constexpr int Rows = 1000, Fields = 160, Given = 24;
    ClientDataSet ds;
    AppendPostingRows(ds, Rows, Fields, Given);
    ds.MergeChangeLog();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ds.Edit();
        ds.Fields(2).SetValue(Currency::FromUnits(599));
        ds.Fields(7).SetValue(Currency::FromUnits(6000));
        ds.Fields(30).SetValue(14);
        ds.Fields(35).SetValue(15);
        ds.Post();
    }
    OnWarmHeap(state, [&ds] { return ds.Delta(); });
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_Delta_Inserted(benchmark::State& state)
{
    constexpr int Rows = 2000, Fields = 116, Given = 40;
    ClientDataSet ds;
    AppendPostingRows(ds, Rows, Fields, Given);
    OnWarmHeap(state, [&ds] { return ds.Delta(); });
    state.SetItemsProcessed(state.iterations() * Rows);
}


// A pass that sets 5 fields (2 of them texts) of each of 2 000 new rows of
// 116 fields, as a posting's save does to its voucher lines
// (SetFieldsInRows); the rows are put back before each iteration.
void BM_SetFieldsInRows(benchmark::State& state)
{
    constexpr int Rows = 2000, Fields = 116, Given = 40;
    ClientDataSet ds;
    AppendPostingRows(ds, Rows, Fields, Given);
    const DataSetSnapshot before = ds.TakeSnapshot();
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    for (auto _ : state) {
        state.PauseTiming();
        ds.RestoreSnapshot(before);   // makes the fields again
        QList<Field*> fields;
        for (const char* name : {"F40", "F41", "F46", "F42", "F47"})
            fields.append(&ds.FieldByName(QLatin1String(name)));
        state.ResumeTiming();
        ds.SetFieldsInRows(fields, [](int row, QList<Variant>& values) {
            values[0] = row;
            values[1] = QStringLiteral("对方摘要 %1").arg(row);
            values[2] = QStringLiteral("说明");
            values[3] = Currency::FromUnits(std::int64_t(row) * 100);
            values[4] = Currency::FromUnits(0);
            return true;
        });
    }
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    state.SetItemsProcessed(state.iterations() * Rows);
}

} // namespace

BENCHMARK(BM_Load_Baseline_BinaryDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_DataSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_DataSetFromBinary)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load_AmountColumns, Float, FieldType::Float)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load_AmountColumns, Decimal, FieldType::FMTBcd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory_PerRow)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Append_Baseline_Vector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Append_DataSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort_Baseline_Vector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort_DataSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter_Baseline_Loop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter_DataSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Locate_Indexed)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_FindKey)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_Delta_Modified)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Delta_Inserted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetFieldsInRows)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
