// The level tree operations on 20 000 item classes in five levels with
// 100 000 items: a 5 000-class subtree moved to the top, two 2 000-class
// siblings swapped, a 1 000-class subtree deleted with its siblings
// renumbered, the group loaded in code order, and the class use check over
// a subtree. Each runs through the in-process server (one server
// transaction, rolled back afterwards so every iteration starts alike)
// against the same reads and batches run straight on a connection of the
// account set in the same run (reads as the server wraps and rewrites them).
// Goal: every operation within 1.5x its direct statements.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_leveltree).

#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "framework/common/masterdata/DefMCaseForm.h"
#include "framework/common/levels/LevelTree.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/sql/SqlBatch.h"
#include "platform/sql/SqlRewriter.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

using tallybench::OnPostgres;
using platform::Variant;

// Owns the server fixture, the filled tables and the direct connection to the same database.
// Member order matters: plugin is built from fixture.shell, and destruction in reverse order
// closes direct while the fixture still exists.
struct Env {
    tallytest::PluginFixture fixture{tallytest::ConnectionKind::Local,
                                     OnPostgres() ? tallytest::Backend::PostgreSQL : tallytest::Backend::SQLite};
    frameworktest::InProcessPlugin plugin{*fixture.shell};
    std::unique_ptr<platform::sql::Connection> direct;
    std::unique_ptr<platform::sql::SqlRewriter> rewriter;
    QByteArray pgInfo;
    QString file;
    QString classSql = tallybench::ProviderSql(
        QStringLiteral(TALLY_SOURCE_DIR "/framework/common/sql/providers/QX_BMListMaterielClass.sql"));
    QString itemSql =
        tallybench::ProviderSql(QStringLiteral(TALLY_SOURCE_DIR "/framework/common/sql/providers/QX_BMListMateriel.sql"));
    int nodes = 0;
    int nextID = 1;
    QStringList rows;
    QList<int> itemClasses;

    // A class and its subtree: widths per level below it.
    void Node(const QString& parent, int number, int levels, const QString& prefix, const QList<int>& widths,
              bool items)
    {
        const QString code = LevelCodeRule::ChildCode(parent, number, 2);
        const int id = nextID++;
        const QString name = QStringLiteral("类%1").arg(id);
        const QString full = LevelCodeRule::LevelGroups().FullNameOf(prefix, name);
        // Only levels 1 and 2 extend the path handed down to children. A class on level 3 or below
        // gets the level 2 path plus its own name, so a level 5 full name leaves out its ancestors
        // on levels 3 and 4.
        const bool inFull = levels < 3;
        const bool leaf = widths.isEmpty();
        // Each arg call fills the lowest markers still open, so the chain has to follow the column
        // order of the INSERT in the constructor. A root class has an empty parent and stores NULL
        // as its parent code.
        rows << QStringLiteral("(%1, 10, 'M%1', '%2', '%3', %4, '%5', %6, %7, %8)")
                    .arg(id)
                    .arg(name, full)
                    .arg(inFull ? 1 : 0)
                    .arg(code, parent.isEmpty() ? QStringLiteral("NULL") : u'\'' + parent + u'\'')
                    .arg(levels)
                    .arg(leaf ? 1 : 0);
        ++nodes;
        if (leaf && items)
            itemClasses << id;
        // Every level consumes the first width and passes on the rest. The leaf test must come
        // first in the condition, because first() may not be called on an empty list. Widths {8,
        // 15, 16} give 1 + 8 + 120 + 1920 = 2049 classes.
        for (int i = 1; !leaf && i <= widths.first(); ++i)
            Node(code, i, levels + 1, inFull ? full : prefix, widths.mid(1), items);
    }

    Env()
    {
        auto& db = fixture.server.Set(QStringLiteral("demo"));
        fixture.GrantRight(1110);   // the item classes' batches write T0101001
        // 01. > 01.01. holds 5 011 classes; 02. and 03. 2 049 each; 04. 10 811, whose leaves the items use.
        const int top = nextID++;
        rows << QStringLiteral("(%1, 10, 'M%1', '顶', '顶', 1, '01.', NULL, 1, 0)").arg(top);
        ++nodes;
        Node(QStringLiteral("01."), 1, 2, QStringLiteral("顶"), {10, 20, 24}, false);
        Node(QString(), 2, 1, QString(), {8, 15, 16}, false);
        Node(QString(), 3, 1, QString(), {8, 15, 16}, false);
        // Only this tree collects its leaves, 10 * 30 * 35 = 10500 classes. No item therefore
        // hangs below 01., which the class use check relies on.
        Node(QString(), 4, 1, QString(), {10, 30, 35}, true);
        // Inserts 500 rows per statement. mid() clips at the end, so of the 19921 classes the last
        // statement takes the remaining 421.
        for (qsizetype at = 0; at < rows.size(); at += 500)
            db.Execute(QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, FullName, InFull, LevelCode, "
                                      "PLevelCode, Levels, IsLeaf) VALUES ") +
                       rows.mid(at, 500).join(u','));
        QStringList items;
        for (int i = 1; i <= 100000; ++i) {
            // The modulo deals the items out in turn, 9 or 10 to each of the 10500 leaf classes.
            items << QStringLiteral("(%1, 'P%2', %3)").arg(i).arg(i, 6, 10, QLatin1Char('0')).arg(itemClasses[i % itemClasses.size()]);
            // The item count is a multiple of 1000, so the last batch is written too. With another
            // count the rest would stay in the list and never be inserted.
            if (items.size() == 1000) {
                db.Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, MCID) VALUES ") + items.join(u','));
                items.clear();
            }
        }
        platform::sql::ConnectionDescriptor d;
        // Only one of pgInfo and file is set, depending on the backend; the raw reads are handed
        // both.
        if (OnPostgres()) {
            pgInfo = tallybench::PgConnInfo(db.Row().DBName);
            d = platform::sql::ConnectionDescriptor::Parse(tallytest::PgText());
            d.database = db.Row().DBName;
        } else {
            file = QDir(fixture.server.settings.DataPath).filePath(QStringLiteral("demo.db"));
            d = platform::sql::ConnectionDescriptor::Parse(QStringLiteral("sqlite:") + file);
        }
        direct = platform::sql::Connection::Open(d);
        // Runs after the fill, so that the planner's statistics describe the loaded tables.
        direct->Execute(QStringLiteral("ANALYZE"));
        // The rewriter is given a pointer into direct, so it must not outlive the connection;
        // being declared after it, it is destroyed first.
        rewriter = std::make_unique<platform::sql::SqlRewriter>(direct->BackendKind(), &direct->Types());
    }
};

// Points at the Env on main's stack and is set before the benchmarks run.
Env* shared = nullptr;

LevelTreeScheme Classes()
{
    return LevelTreeScheme::MaterialClasses(10);
}

// Reads one class through the server's provider, as a client would. The level code is unique
// within group 10, so the filter finds a single row.
LevelNode Node(const QString& code)
{
    platform::ClientDataSet ds;
    ds.SetRemoteServer(QXDllExport::AppServer);
    ds.SetProviderName(QStringLiteral("QX_BMListMaterielClass"));
    ds.SetCommandText(QStringLiteral("WHERE GroupID = 10 AND LevelCode = ") + LevelTreeSql::Quoted(code));
    ds.Open();
    return LevelNode::FromRow(ds, Classes());
}

enum class Op { MoveTop, Swap, Delete };

using Trace = QList<std::pair<QString, QString>>;

// One operation in a server transaction that is rolled back; the trace of
// its reads and batches.
Trace RunOnServer(Op op)
{
    Trace trace;
    LevelTreeOps ops(*QXDllExport::AppServer, Classes());
    ops.trace = [&](const QString& kind, const QString& text) { trace.append({kind, text}); };
    // Both nodes are read once, on the first call, ahead of the transaction and outside the trace.
    // They stay valid for later calls because the rollback restores the rows they were read from.
    static const LevelNode moved = Node(QStringLiteral("01.01."));
    static const LevelNode deleted = Node(QStringLiteral("04.01."));
    QXDllExport::AppServer->Call(QStringLiteral("BeginTrans"));
    switch (op) {
    case Op::MoveTop:
        ops.MoveSubtree(moved, QString(), QString(), 1);
        break;
    case Op::Swap:
        ops.SwapSiblingSubtrees(QStringLiteral("02."), QStringLiteral("03."));
        break;
    case Op::Delete:
        ops.DeleteSubtree(deleted);
        break;
    }
    QXDllExport::AppServer->Call(QStringLiteral("RollbackTrans"));
    return trace;
}

void ServerOp(benchmark::State& state, Op op)
{
    for (auto _ : state) {
        try {
            RunOnServer(op);
        } catch (const platform::Error& e) {
            state.SkipWithError(e.Message().toStdString().c_str());
            break;
        }
    }
}

// The traced reads (wrapped around the provider's SQL and rewritten as the
// server does) and batches, straight on the connection, rolled back.
void DirectOp(benchmark::State& state, Op op)
{
    // One untimed server run records the statements. They were made for the tree as it stood
    // before the operation, which is why every replay below is rolled back as well.
    const Trace trace = RunOnServer(op);
    platform::sql::Connection& c = *shared->direct;
    for (auto _ : state) {
        c.BeginTrans();
        platform::sql::SqlBatch batch(c, *shared->rewriter);
        for (const auto& [kind, text] : trace) {
            if (kind == QStringLiteral("read")) {
                // Each read is wrapped around the class provider's SQL, so the replay is right
                // only as long as the operations read through that provider.
                platform::sql::Statement s = c.Query(QString::fromUtf8(tallybench::RawStatement(text, shared->classSql)));
                // Fetches every column of every row, so that the direct side also pays for reading
                // the results.
                while (s.Next())
                    for (int i = 0; i < s.ColumnCount(); ++i)
                        benchmark::DoNotOptimize(s.Value(i));
            } else {
                batch.Execute(text);
            }
        }
        c.RollbackTrans();
    }
}

// Shared by the server and the direct benchmark, so both load the same rows in the same order.
const QString LoadText = QStringLiteral("WHERE (GroupID = 10)  ORDER BY LevelCode");

void ServerLoad(benchmark::State& state)
{
    for (auto _ : state) {
        platform::ClientDataSet ds;
        ds.SetRemoteServer(QXDllExport::AppServer);
        ds.SetProviderName(QStringLiteral("QX_BMListMaterielClass"));
        ds.SetCommandText(LoadText);
        ds.Open();
        // All classes, the hand-written root included, are in group 10, so the load must return
        // exactly the number counted while filling.
        if (ds.RecordCount() != shared->nodes)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * shared->nodes);
}

void DirectLoad(benchmark::State& state)
{
    tallybench::RawRead(state, tallybench::RawStatement(LoadText, shared->classSql),
                        shared->pgInfo, shared->file, shared->nodes);
}

// Matches nothing, since the items belong to classes under 04. only. The search therefore cannot
// stop at a first hit, and both sides measure the full negative answer: false from the form, 0
// rows from the raw read.
const QString InUseText = QStringLiteral("TOP 1 WHERE MCLevelCode Like '01.%'");

void ServerInUse(benchmark::State& state)
{
    for (auto _ : state)
        if (TDefMCaseForm::IsClassInUse(10, QStringLiteral("01."), true))
            state.SkipWithError("the class is in use");
}

void DirectInUse(benchmark::State& state)
{
    tallybench::RawRead(state, tallybench::RawStatement(InUseText, shared->itemSql), shared->pgInfo, shared->file, 0);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir configDir, dataHome;
    qputenv("TALLY_CONFIG_DIR", configDir.path().toUtf8());
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    // The environment has to be set before QApplication is constructed, as Qt chooses its platform
    // plug-in there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Env env;
    shared = &env;
    const std::pair<const char*, Op> ops[] = {{"MoveTop5k", Op::MoveTop}, {"Swap2k", Op::Swap}, {"DeleteRenumber", Op::Delete}};
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& [name, op] : ops) {
        // The ratio pairs refer to benchmarks by name, so the same strings serve for registering
        // and pairing, with the server side first. The lambdas copy op because they run after the
        // loop has ended.
        const std::string server = std::string("Server") + name, direct = std::string("Direct") + name;
        benchmark::RegisterBenchmark(server.c_str(), [op](benchmark::State& s) { ServerOp(s, op); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(direct.c_str(), [op](benchmark::State& s) { DirectOp(s, op); })
            ->Unit(benchmark::kMillisecond);
        pairs.emplace_back(server, direct);
    }
    benchmark::RegisterBenchmark("ServerLoadGroup", ServerLoad)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DirectLoadGroup", DirectLoad)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ServerClassInUse", ServerInUse)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DirectClassInUse", DirectInUse)->Unit(benchmark::kMillisecond);
    pairs.emplace_back("ServerLoadGroup", "DirectLoadGroup");
    pairs.emplace_back("ServerClassInUse", "DirectClassInUse");
    return tallybench::RunWithRatios(argc, argv, pairs);
}
