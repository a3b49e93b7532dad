// Filter expressions over 100,000 rows: rows per second of parsed filters
// against the same tests written by hand in C++ over the same values.
#include "BenchRatio.h"
#include "platform/data/FilterExpression.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace platform;

namespace {

// Parses a filter text once, then tests it on each row of one shared table that is built on first
// use. Resolve turns a field name into a column number and type at parse time, and TableRow hands
// out the cell at that number. The handwritten loop reads through the same TableRow, so the two
// sides differ in how the condition is evaluated, not in how cells are fetched.
constexpr int Rows = 100000;

// The order is that of the cells pushed in Table and of the entries in Resolve. A new column goes
// into all three at the same position, before ColumnCount, which bounds the name search.
enum Col { cLevels, cIsNode, cCustCode, cBillDate, cAmount, cParentID, cName, ColumnCount };

const std::vector<QList<Variant>>& Table()
{
    static const std::vector<QList<Variant>> rows = [] {
        std::vector<QList<Variant>> t;
        t.reserve(Rows);
        const QString names[] = {QStringLiteral("现金"), QStringLiteral("银行存款"), QStringLiteral("Office")};
        for (int r = 0; r < Rows; ++r) {
            // Row 27 gets level 3, node N, code B000027, the date 2012-01-28, 33318 currency
            // units, parent 2 and the first name.
            t.push_back({r % 6,
                         r % 7 == 0 ? QStringLiteral("Y") : QStringLiteral("N"),
                         QStringLiteral("%1%2").arg(QChar(u'A' + r % 26)).arg(r, 6, 10, QLatin1Char('0')),
                         Variant(DateTime::FromDate(QDate(2012, 1, 1)).AddDays(r % 730)),
                         Currency::FromUnits(std::int64_t(r) * 1234),
                         r % 10 == 0 ? Variant::Null() : Variant(r / 10),
                         names[r % 3]});
        }
        return t;
    }();
    return rows;
}

std::optional<FilterField> Resolve(QStringView name)
{
    static const std::pair<const char16_t*, FieldType> cols[] = {
        {u"Levels", FieldType::Integer},  {u"Char_IsNode", FieldType::String}, {u"CustCode", FieldType::String},
        {u"BillDate", FieldType::Date},   {u"Amount", FieldType::BCD},         {u"ParentID", FieldType::Integer},
        {u"Name", FieldType::String},
    };
    for (int i = 0; i < ColumnCount; ++i) {
        if (name.compare(QStringView(cols[i].first), Qt::CaseInsensitive) == 0)
            return FilterField{i, cols[i].second};
    }
    return std::nullopt;
}

// Borrows the row it points at: the pointer must be set before Value is called, and one object is
// moved from row to row.
class TableRow : public FilterRow {
public:
    const QList<Variant>* row = nullptr;
    Variant Value(int index) const override { return row->at(index); }
};

void RunFilter(benchmark::State& state, const char16_t* text, unsigned options = 0)
{
    const auto& rows = Table();
    const FilterExpression e = FilterExpression::Parse(QStringView(text), Resolve, options);
    TableRow view;
    std::size_t matched = 0;
    for (auto _ : state) {
        // Starting again at zero makes the counter the matches of one pass, however many
        // iterations run.
        matched = 0;
        for (const auto& r : rows) {
            view.row = &r;
            matched += e.Matches(view);
        }
        benchmark::DoNotOptimize(matched);
    }
    state.counters["matched"] = double(matched);
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_Filter_Compare(benchmark::State& state)
{
    RunFilter(state, u"(Levels >= 1 AND Levels <= 3) OR (Char_IsNode = 'Y')");
}

// The same test as BM_Filter_Compare, by hand, over the same row interface.
void BM_Handwritten_Compare(benchmark::State& state)
{
    const auto& rows = Table();
    const Variant one = 1, three = 3, yes = QStringLiteral("Y");
    TableRow view;
    std::size_t matched = 0;
    for (auto _ : state) {
        matched = 0;
        for (const auto& r : rows) {
            view.row = &r;
            const Variant levels = view.Value(cLevels);
            const Variant node = view.Value(cIsNode);
            // An empty cell fails its side of the test. The condition holds for 57144 rows: 50001
            // with a level of 1 to 3, and 7143 more through the node mark alone.
            matched += (!levels.IsEmpty() && Variant::Compare(levels, one) >= 0 && Variant::Compare(levels, three) <= 0) ||
                       (!node.IsEmpty() && node.StringRef() == yes.StringRef());
        }
        benchmark::DoNotOptimize(matched);
    }
    state.counters["matched"] = double(matched);
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_Filter_Like(benchmark::State& state)
{
    // Codes start with a capital letter, so 'b%' needs the case option to accept a code such as
    // B000027.
    RunFilter(state, u"CustCode LIKE 'A%1' OR CustCode LIKE 'b%'", foCaseInsensitive);
}

void BM_Filter_DatesAndMoney(benchmark::State& state)
{
    // The dates cover just 2012 and 2013, so the Year test keeps the same rows as the date bound
    // and adds the cost of a function call.
    RunFilter(state, u"BillDate >= '2013-01-01' AND Year(BillDate) = 2013 AND Amount > 1000");
}

void BM_Filter_NullsAndFunctions(benchmark::State& state)
{
    RunFilter(state, u"ParentID <> NULL AND Upper(Name) <> 'OFFICE' AND Substring(CustCode, 2, 2) = '00'");
}

void BM_Filter_Parse(benchmark::State& state)
{
    for (auto _ : state) {
        FilterExpression e = FilterExpression::Parse(
            u"(Levels >= 1 AND Levels <= 3) OR (Char_IsNode = 'Y') AND CustCode LIKE 'A%' AND BillDate > '2013-01-01'",
            Resolve);
        benchmark::DoNotOptimize(e.IsEmpty());
    }
}

} // namespace

BENCHMARK(BM_Filter_Compare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Handwritten_Compare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter_Like)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter_DatesAndMoney)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter_NullsAndFunctions)->Unit(benchmark::kMillisecond);
// Stays at the library's default unit, nanoseconds, because an iteration parses one short text and
// reads no rows.
BENCHMARK(BM_Filter_Parse);

int main(int argc, char** argv)
{
    return tallybench::RunWithRatios(argc, argv, {{"BM_Filter_Compare", "BM_Handwritten_Compare"}});
}
