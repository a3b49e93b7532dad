// Rewriting a 5 KB batch (the production material usage report, grouped by
// item) against running it on a SQLite account set holding a month of
// production issues: 400 documents, 4,000 lines, 200 items. The run
// includes its own rewriting; "rewrite_share" is the rewriting's part of
// the run, measured in the same process, and should stay under 2%.

#include "platform/sql/tests/DialectFixture.h"

#include "platform/sql/RoutineRegistry.h"
#include "platform/sql/SqlBatch.h"
#include "platform/sql/SqlRewriter.h"
#include "platform/sql/SqlRewriterInternal.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

using namespace platform;
using namespace platform::sql;

namespace {

// Measures how much of a report batch's running time goes into rewriting its SQL. The fixture
// builds one SQLite database and the batch text, and the benchmarks share it through TheFixture.
// RewriteOnce parses the text and walks its statements through RenderStatement without executing
// them, while SqlBatch rewrites and runs the same text. BM_RewriteShare alternates the two and
// reports the ratio of their summed times. In the constructor the tables must exist before the
// rows, and the init text must run before the batch text can be composed.
struct Fixture {
    // Declared first and so destroyed last: the connection closes its database file before the
    // folder is removed.
    QTemporaryDir folder;
    std::shared_ptr<fixture::MemoryTypes> types = fixture::FixtureTypes();
    // A copy of the standard registry, so that the function added in the constructor does not
    // change the shared one.
    std::shared_ptr<RoutineRegistry> registry = std::make_shared<RoutineRegistry>(*RoutineRegistry::Standard());
    std::unique_ptr<Connection> conn;
    QString batchText;

    Fixture()
    {
        registry->RegisterScalar(fixture::ConvertUMFunction());
        ConnectionDescriptor d;
        d.database = folder.filePath(QStringLiteral("bench.db"));
        conn = Connection::Open(d, registry);
        SqlRewriter rw(Backend::SQLite, types.get());
        SqlBatch batch(*conn, rw);
        for (const QString& script : types->CreateScripts())
            batch.Execute(script);
        batch.Execute(fixture::FixtureRows());
        conn->BeginTrans();
        Statement item = conn->Prepare(QStringLiteral("INSERT INTO T0101010 VALUES (?, ?, ?, ?, 'PCS', 'BOX', 0)"));
        // Creates items 100 to 299, the range from which the lines below pick their PartID.
        for (int i = 0; i < 200; ++i) {
            item.BindAll({100 + i, QStringLiteral("P%1").arg(100 + i), QStringLiteral("存货 %1").arg(i), 1 + i % 2});
            item.Execute();
        }
        Statement doc = conn->Prepare(QStringLiteral("INSERT INTO T0352600 VALUES (?, ?, ?, 3526, ?)"));
        Statement line = conn->Prepare(QStringLiteral(
            "INSERT INTO T0352620 (DocEntry, PartID, FTCode, WHCode, PackQty, PackUM, Qty, UMCode, ItTotal, Factor0, DefProp0) "
            "VALUES (?, ?, 'F1', 'W1', ?, 'BOX', ?, ?, ?, ?, ?)"));
        for (int d0 = 0; d0 < 400; ++d0) {
            // Dates cycle through January 2013. Every fifth document gets CG and the others AC, so
            // 80 of the 400 differ in status.
            doc.BindAll({100 + d0, DateTime::FromDate(QDate(2013, 1, 1 + d0 % 31)), d0 % 5 == 0 ? QStringLiteral("CG") : QStringLiteral("AC"),
                         1 + d0 % 2});
            doc.Execute();
            for (int l = 0; l < 10; ++l) {
                const int n = d0 * 10 + l;
                line.BindAll({100 + d0, 100 + n % 200, 1 + n % 3, 10 + n % 7, n % 4 == 0 ? QStringLiteral("BOX") : QStringLiteral("PCS"),
                              12.5 * (1 + n % 9), 0.5 * (n % 5), n % 3 == 0 ? QStringLiteral("red") : QString()});
                line.Execute();
            }
        }
        conn->CommitTrans();
        // Must run through the same rewriter as the next line uses, which asks that rewriter for
        // the temporary table's columns to compose the batch text.
        batch.Execute(fixture::UsageInitText());
        batchText = fixture::UsageBatchText(rw.Temporary(u"#TInvYLTJB")->columns);
    }
};

// Built at the first call. The benchmarks call it before their loops, so the setup is not timed.
Fixture& TheFixture()
{
    static Fixture f;
    return f;
}

// What the batch interpreter rewrites, statement by statement, without
// running anything.
int RenderStatement(SqlRewriter& rw, const ast::Batch& b, const ast::Stmt& st, VariableTypes& vars)
{
    // Returns how many statements of the batch were used up, which is how far RewriteOnce moves
    // on.
    switch (st.kind) {
    case ast::StmtKind::Declare:
        for (const ast::DeclareItem& d : st.declares) {
            const detail::XType t = detail::TypeOfSpec(d.type->base, d.type->arg1, d.type->arg2, d.type->max, false);
            // Records each variable's type under its lower-case name, for the rendering of the
            // statements that follow.
            vars.insert(TokenText(b.text, b.tokens[d.variable]).toString().toLower(), detail::ToColumn(t, {}, {}));
        }
        return 1;
    case ast::StmtKind::If:
        // An IF that the rewriter recognises as a drop-if-exists is rendered as a whole; its
        // branches are not visited.
        if (auto drop = rw.RenderDropIfExists(b, st)) {
            rw.Apply(*drop);
            return 1;
        }
        benchmark::DoNotOptimize(rw.RenderCondition(b, *st.condition, vars));
        // Nothing is executed, so the condition has no outcome and both branches are rendered,
        // whereas a run would take one of them.
        RenderStatement(rw, b, *st.thenStmt, vars);
        if (st.elseStmt)
            RenderStatement(rw, b, *st.elseStmt, vars);
        return 1;
    case ast::StmtKind::Exec:
        return 1;
    default: {
        const RenderedStatement r = rw.Render(b, st, vars);
        // The result is applied to the rewriter before the next statement is rendered, so later
        // statements meet the state this one leaves.
        rw.Apply(r);
        // Keeps the compiler from dropping work whose result is not otherwise used.
        benchmark::DoNotOptimize(r);
        return r.consumed;
    }
    }
}

void RewriteOnce(const Fixture& f)
{
    // A new rewriter per pass, so nothing carries over from the previous one and each pass does
    // the same work, parsing included.
    SqlRewriter rw(Backend::SQLite, f.types.get());
    const auto parsed = rw.Parse(f.batchText);
    VariableTypes vars;
    // The loop has no increment of its own: it ends because each call returns at least 1. A
    // rendered statement may consume several at once.
    for (size_t i = 0; i < parsed->statements.size();)
        i += size_t(RenderStatement(rw, *parsed, *parsed->statements[i], vars));
}

void BM_RewriteBatch(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        RewriteOnce(f);
    // Counts UTF-8 bytes, not characters; a character outside ASCII counts as two or more.
    state.counters["bytes"] = double(f.batchText.toUtf8().size());
}
BENCHMARK(BM_RewriteBatch)->Unit(benchmark::kMicrosecond);

void BM_RunBatch(benchmark::State& state)
{
    Fixture& f = TheFixture();
    // The rewriter and the batch are created once and reused, so the loop times just Execute.
    SqlRewriter rw(Backend::SQLite, f.types.get());
    SqlBatch batch(*f.conn, rw);
    for (auto _ : state)
        batch.Execute(f.batchText);
}
BENCHMARK(BM_RunBatch)->Unit(benchmark::kMillisecond);

// Both in one measurement, alternating, so that the share compares like
// with like.
void BM_RewriteShare(benchmark::State& state)
{
    Fixture& f = TheFixture();
    SqlRewriter rw(Backend::SQLite, f.types.get());
    SqlBatch batch(*f.conn, rw);
    using Clock = std::chrono::steady_clock;
    // Sums over the whole run; dividing the totals evens out the noise of single iterations.
    Clock::duration rewrite{}, run{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        RewriteOnce(f);
        const auto t1 = Clock::now();
        batch.Execute(f.batchText);
        const auto t2 = Clock::now();
        rewrite += t1 - t0;
        run += t2 - t1;
    }
    // For example, 0.3 ms of rewriting against a run of 20 ms gives 0.015, or 1.5%.
    state.counters["rewrite_share"] = std::chrono::duration<double>(rewrite).count() / std::chrono::duration<double>(run).count();
}
BENCHMARK(BM_RewriteShare)->Unit(benchmark::kMillisecond);

} // namespace


BENCHMARK_MAIN();
