// Grid views over 100,000 rows of 30 fields: what a view adds to the
// dataset work it follows. Each measure has a baseline in the same run:
// the same dataset operation without a view, or the dataset reads that the
// view's work needs (the cells of one screen, the values of one column).
#include "bench/BenchRatio.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

using namespace platform;
using namespace platform::ui;

namespace {

// Builds one wide dataset on first use and runs the same operations on it with and without a grid
// view attached. The benchmarks share that dataset, its cursor and its filter, so each operation
// has to leave them as it found them: the filter toggle ends unfiltered and the scroll returns to
// its starting row. ViewOn attaches a shown view for the length of one benchmark and lets it
// settle before timing starts.
constexpr int Rows = 100000;

std::unique_ptr<ClientDataSet> MakeWide()
{
    auto ds = std::make_unique<ClientDataSet>();
    FieldDefs& defs = ds->GetFieldDefs();
    for (int i = 0; i < 10; ++i)
        defs.Add(QStringLiteral("I%1").arg(i), FieldType::Integer);
    for (int i = 0; i < 10; ++i)
        defs.Add(QStringLiteral("F%1").arg(i), FieldType::Float);
    for (int i = 0; i < 10; ++i)
        defs.Add(QStringLiteral("S%1").arg(i), FieldType::WideString, 20);
    ds->CreateDataSet();
    // With the change log on, each of the 100000 appended rows would be recorded as a pending
    // insert. Logging and controls are switched back on once the rows are in.
    ds->SetLogChanges(false);
    ds->DisableControls();
    VariantArray row(30);
    for (int r = 0; r < Rows; ++r) {
        for (int i = 0; i < 10; ++i) {
            // The three blocks of ten follow the order in which the fields were defined. For row 2
            // and i = 3 they hold I3 = 17, F3 = 3.5 and S3 = "text 2 3".
            row[i] = Variant(r * 7 + i);
            row[10 + i] = Variant(r * 0.25 + i);
            row[20 + i] = Variant(QStringLiteral("text %1 %2").arg(r).arg(i));
        }
        ds->AppendRecord(row);
    }
    ds->EnableControls();
    ds->SetLogChanges(true);
    // Appending leaves the cursor at the end; Scroll needs at least 100 rows after it to come back
    // to where it began.
    ds->First();
    return ds;
}

ClientDataSet& Data()
{
    static std::unique_ptr<ClientDataSet> ds = MakeWide();
    return *ds;
}

struct ViewOn {
    explicit ViewOn(ClientDataSet& ds)
    {
        view.SetDataSet(&ds);
        view.CreateAllColumns();
        view.resize(1200, 600);
        view.show();
        // Handles the pending show, layout and paint events here, so that the first timed
        // iteration does not pay for them.
        QApplication::processEvents();
    }
    GridView view;
};

void ToggleFilter(ClientDataSet& ds)
{
    // I0 is seven times the row number, so the filter keeps rows 0 to 9999, a tenth of the data.
    ds.SetFilter(QStringLiteral("I0 < 70000"));
    ds.SetFiltered(true);
    ds.SetFiltered(false);
}

void BM_FilterToggle_WithView(benchmark::State& state)
{
    ClientDataSet& ds = Data();
    ViewOn v(ds);
    for (auto _ : state) {
        ToggleFilter(ds);
        // Repaints that the view has posted run here, inside the timed loop; without this call
        // their cost would be missing from the measure.
        QApplication::processEvents();
    }
}

void BM_FilterToggle_NoView(benchmark::State& state)
{
    ClientDataSet& ds = Data();
    for (auto _ : state)
        ToggleFilter(ds);
}

void BM_PaintScreen(benchmark::State& state)
{
    ClientDataSet& ds = Data();
    ViewOn v(ds);
    // Qt's repaint paints at once, while update would only post an event and leave the painting
    // outside the iteration.
    for (auto _ : state)
        v.view.viewport()->repaint();
}

void BM_ReadScreen(benchmark::State& state)
{
    ClientDataSet& ds = Data();
    ViewOn v(ds);
    // The extra row stands for the one cut off at the bottom edge: a height of 560 with rows of 20
    // gives 29.
    const int rows = v.view.viewport()->height() / v.view.DataRowHeight() + 1;
    int cols = 0;
    for (int c = 0; c < v.view.ColumnCount(); ++c)
        cols += v.view.columnViewportPosition(c) < v.view.viewport()->width() ? 1 : 0;
    for (auto _ : state) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                benchmark::DoNotOptimize(ds.DisplayTextAt(r, c));
    }
}

void BM_FooterSum(benchmark::State& state)
{
    ClientDataSet& ds = Data();
    GridView view;
    view.SetDataSet(&ds);
    GridColumn* c = view.CreateColumn(QStringLiteral("F3"));
    for (auto _ : state) {
        // Going through None makes the next call a real change of kind in each iteration, not just
        // in the first.
        c->SetSummary(SummaryKind::None);
        c->SetSummary(SummaryKind::Sum);
        benchmark::DoNotOptimize(c->SummaryValue());
    }
}

void BM_SumLoop(benchmark::State& state)
{
    ClientDataSet& ds = Data();
    const int f = ds.FieldByName(QStringLiteral("F3")).Index();
    for (auto _ : state) {
        double sum = 0;
        for (int r = 0; r < ds.RecordCount(); ++r)
            sum += ds.ValueAt(r, f).ToDouble();
        benchmark::DoNotOptimize(sum);
    }
}

void Scroll(ClientDataSet& ds)
{
    for (int i = 0; i < 100; ++i)
        ds.Next();
    for (int i = 0; i < 100; ++i)
        ds.Prior();
}

void BM_Scroll100_WithView(benchmark::State& state)
{
    ClientDataSet& ds = Data();
    ViewOn v(ds);
    for (auto _ : state) {
        Scroll(ds);
        // Events run once after all 200 moves, so the measure is of a burst of scrolling and not
        // of a repaint for each step.
        QApplication::processEvents();
    }
}

void BM_Scroll100_NoView(benchmark::State& state)
{
    ClientDataSet& ds = Data();
    for (auto _ : state)
        Scroll(ds);
}

BENCHMARK(BM_FilterToggle_WithView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterToggle_NoView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FooterSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scroll100_WithView)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scroll100_NoView)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plug-in when constructed. A
    // value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return tallybench::RunWithRatios(argc, argv,
                                     {{"BM_FilterToggle_WithView", "BM_FilterToggle_NoView"},
                                      {"BM_PaintScreen", "BM_ReadScreen"},
                                      {"BM_FooterSum", "BM_SumLoop"},
                                      {"BM_Scroll100_WithView", "BM_Scroll100_NoView"}});
}
