// The stock value share analysis over 100 000 stock rows (50 000 items at
// 2 sites): the form's load of its definition's list with the shares of
// every row and the footer, against the same load on the stock lists'
// definition-driven base without them, in the same run.
// Goal: ShareLoad within 1.2x PlainLoad (the shares add at most 20 %).
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_stockshare).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/ServerBench.h"
#include "modules/stockplus/AbcBForm.h"
#include "platform/data/ClientDataSet.h"

namespace {

using tallybench::OnPostgres;

// Each item gets one stock row at each of the two sites, so the lists must hold 2 * Items = 100
// 000 rows; main checks this before timing.
constexpr int Items = 50000;

std::vector<QByteArray> Fill()
{
    // The row source of the stock rows, crossing item number n with site number k. On PostgreSQL
    // it carries the %1 for the item count; on SQLite the names refer to the CTEs in `with`, which
    // carries the %1 instead, so the count lands in just one of the two.
    const QString series = OnPostgres() ? QStringLiteral("generate_series(1, %1) AS g(n), generate_series(1, 2) AS s(k)")
                                        : QStringLiteral("g, s");
    const QString items = OnPostgres() ? QStringLiteral("generate_series(1, %1) AS g(n)") : QStringLiteral("g");
    const QString with = OnPostgres() ? QString()
                                      : QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g "
                                                       "WHERE n < %1), s(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM s "
                                                       "WHERE k < 2) ");
    std::vector<QByteArray> out;
    out.push_back("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂'), ('F2', '分厂')");
    out.push_back((with.arg(Items) + QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, PlanCost) "
                                                    "SELECT n, 'P' || n, '存货' || n, 'PCS', 3 FROM %1")
                                         .arg(items.arg(Items)))
                      .toUtf8());
    // FTAvgValue is kept equal to FTAvgPrice times FTCurr, and FTCurr is never zero, so every row
    // adds to the total. Item 89 holds 90 pieces worth 225 with 89 usable, item 90 holds 1 piece
    // worth 2.5 with none usable; both sites get the same figures.
    out.push_back((with.arg(Items) +
                   QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable, FTAvgPrice, FTAvgValue) "
                                  "SELECT n, 'F' || k, 'PCS', n % 90 + 1, n % 90, 2.5, 2.5 * (n % 90 + 1) FROM %1")
                       .arg(series.arg(Items)))
                      .toUtf8());
    return out;
}

struct Env : tallybench::ServerBench {
    std::unique_ptr<TAbcBForm> shares;
    std::unique_ptr<TStockDefBrowseForm> plain;
    int rows = 0;

    // Takes both form types through the same steps with the same list definition, so that the
    // timed loads differ by the shares alone. A setting changed for one form must change for the
    // other, or the ratio loses its meaning.
    template <class Form>
    void Open(Form& form)
    {
        bool canShow = true;
        form.PrepareModule(canShow);
        form.TopCount = 0;
        form.SetModuleParams(QStringLiteral("R"), QStringLiteral("DataProvider"),
                             platform::Variant(QStringLiteral("W004;QX_InvAbcList")));
    }

    Env()
    {
        // Holds the bytes that `statements` points into, so it must stay alive and unchanged until
        // FillBackend returns. The same list is passed twice because Fill has already chosen the
        // SQL for the running backend.
        const std::vector<QByteArray> fill = Fill();
        std::vector<const char*> statements;
        for (const QByteArray& s : fill)
            statements.push_back(s.constData());
        FillBackend(statements, statements);
        // Both forms are built with this object type, so one grant serves the two.
        fixture.GrantRight(TAbcBForm::FormObjType, 1);
        shares = std::make_unique<TAbcBForm>();
        Open(*shares);
        // The same list and columns without the shares.
        plain = std::make_unique<TStockDefBrowseForm>(QStringLiteral("PlainList"), QStringLiteral("库存"),
                                                      TAbcBForm::FormObjType, QStringLiteral("1"),
                                                      std::span<const stockplus::ListColumn>(), QStringLiteral("FTCode"));
        Open(*plain);
        rows = shares->cdsData->RecordCount();
    }
};

// Lets the captureless benchmark lambdas reach the Env on main's stack. It is set before they are
// registered and must stay valid until RunWithRatios returns.
Env* shared = nullptr;

} // namespace

int main(int argc, char** argv)
{
    // Declared before env so that the application exists while the forms are built and outlives
    // them on the way out.
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    // A short or uneven fill would make the ratio compare different work, so the run aborts unless
    // both lists hold the full 100 000 rows.
    if (env.rows != 2 * Items || env.plain->cdsData->RecordCount() != env.rows)
        qFatal("the lists hold %d and %d rows", env.rows, env.plain->cdsData->RecordCount());
    benchmark::RegisterBenchmark("ShareLoad", [](benchmark::State& s) {
        tallybench::TimeLookup(s, shared->rows, [] {
            shared->shares->LoadData(true);
            return shared->shares->cdsData->RecordCount();
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PlainLoad", [](benchmark::State& s) {
        tallybench::TimeLookup(s, shared->rows, [] {
            shared->plain->LoadData(true);
            return shared->plain->cdsData->RecordCount();
        });
    })->Unit(benchmark::kMillisecond);
    const int rc = tallybench::RunWithRatios(argc, argv, {{"ShareLoad", "PlainLoad"}});
    shared = nullptr;
    return rc;
}
