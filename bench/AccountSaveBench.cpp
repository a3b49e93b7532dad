// Saving a new account first under a parent of 100 children in a chart of
// 5 000 accounts (finance::SaveAccount: the unique-code check, the id, the
// level codes of the chart and the one delta that re-pads and moves the 100
// siblings), against the raw UPDATEs of those 100 rows and the INSERT of the
// new one on SQLite, in the same run. The chart is put back between
// iterations outside the timing.
// Goal: the save stays within 2x the raw statements.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/ChartLevels.h"
#include "documents/finance/AccountSave.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/sql/Collation.h"
#include "platform/sql/CollationInternal.h"
#include "testing/PluginFixture.h"

#include <QDir>
#include <sqlite3.h>

namespace {

// The fill gives out AcctIDs in order, so with these counts parent p gets (p - 1) * 101 + 1 and
// its children the 100 ids after it. RawUpdates relies on the first parent being 1 and its
// children 2 to 101.
constexpr int Parents = 49;    // first-level accounts of class 1, each with
constexpr int Children = 100;  // this many children
constexpr int Leaves = 51;     // first-level accounts of class 2
// 49 + 49 * 100 + 51 = 5 000 accounts.

// The text columns' collation, as the server's connections register it
// (printable ASCII by the rank table, other texts through ICU).
int CompareUtf8(void* collator, int aSize, const void* a, int bSize, const void* b)
{
    // The sizes are byte counts and the texts need not end in a zero, so both are passed on with
    // each pointer.
    return static_cast<platform::sql::detail::TextCollator*>(collator)->CompareUtf8(
        static_cast<const char*>(a), aSize, static_cast<const char*>(b), bSize);
}

// Pads with zeros on the left: Pos(7, 3) is "007". A number wider than the width is not cut, so
// the codes sort as numbers only while they fit it.
QString Pos(int n, int width)
{
    return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

// A failure ends the process, so a statement that did nothing can't be timed as a fast one.
void Exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("%s failed: %s", sql, sqlite3_errmsg(db));
}

// The member order matters: plugin is built from fixture's shell, so fixture comes first. The
// destructor body closes db before the members go, while the collator it points to still exists.
struct Env {
    tallytest::PluginFixture fixture{tallytest::ConnectionKind::Local, tallytest::Backend::SQLite};
    frameworktest::InProcessPlugin plugin{*fixture.shell};
    sqlite3* db = nullptr;
    platform::sql::detail::TextCollator collator;

    Env()
    {
        fixture.GrantRight(2001);   // the chart
        const QString file = QDir(fixture.server.settings.DataPath).filePath(QStringLiteral("demo.db"));
        // A second connection to the account set's own file, so the raw statements work on the
        // rows the server sees. Without the create flag a wrong path fails here instead of
        // yielding an empty database.
        if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            qFatal("cannot open %s", qPrintable(file));
        // SQLite keeps collations per connection, so this one must be registered before the first
        // statement that compares or indexes the text columns.
        sqlite3_create_collation_v2(db, platform::sql::SqliteCollationName, SQLITE_UTF8, &collator, &CompareUtf8, nullptr);
        // Waits up to ten seconds for a lock held by another connection instead of failing at once
        // as busy.
        sqlite3_busy_timeout(db, 10000);
        Exec(db, "BEGIN");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, "
                           "FullName, InFull, IsNode, DC, CurrCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 'D', 'RMB')",
                           -1, &st, nullptr);
        int id = 0;
        const auto add = [&](const QString& code, const QString& name, int type, int levels, const QString& level,
                             const QString& parent, const QString& fullName, bool leaf) {
            // SQLITE_TRANSIENT makes SQLite copy each text while binding, as these arrays end with
            // the call but the bindings outlast it.
            const QByteArray texts[] = {code.toUtf8(), name.toUtf8(), level.toUtf8(), parent.toUtf8(), fullName.toUtf8()};
            sqlite3_bind_int(st, 1, ++id);
            sqlite3_bind_text(st, 2, texts[0].constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, texts[1].constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 4, type);
            sqlite3_bind_int(st, 5, levels);
            sqlite3_bind_text(st, 6, texts[2].constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 7, texts[3].constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 8, texts[4].constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 9, leaf ? 1 : 0);
            if (sqlite3_step(st) != SQLITE_DONE)
                qFatal("filling the chart failed: %s", sqlite3_errmsg(db));
            // Readies the statement for the next row. Old bindings survive a reset, which does no
            // harm because each call binds all nine parameters again.
            sqlite3_reset(st);
        };
        for (int p = 1; p <= Parents; ++p) {
            const QString code = QStringLiteral("1%1").arg(p, 3, 10, QLatin1Char('0'));
            // For p = 1 and c = 7 the parent has code 1001 and level 1.01., the child code 1001007
            // and level 1.01.007.
            const QString level = QStringLiteral("1.") + Pos(p, 2) + u'.';
            const QString name = QStringLiteral("科目") + code;
            add(code, name, 1, 1, level, QStringLiteral("1."), name, false);
            for (int c = 1; c <= Children; ++c) {
                const QString childCode = code + Pos(c, 3);
                add(childCode, QStringLiteral("明细") + childCode, 1, 2, level + Pos(c, 3) + u'.', level,
                    name + QStringLiteral(" - 明细") + childCode, true);
            }
        }
        for (int l = 1; l <= Leaves; ++l) {
            const QString code = QStringLiteral("2%1").arg(l, 3, 10, QLatin1Char('0'));
            add(code, QStringLiteral("负债") + code, 2, 1, QStringLiteral("2.") + Pos(l, 2) + u'.', QStringLiteral("2."),
                QStringLiteral("负债") + code, true);
        }
        sqlite3_finalize(st);
        Exec(db, "CREATE TABLE BenchChart AS SELECT * FROM T0102010");
        Exec(db, "COMMIT");
        // Run after the fill, so the planner's statistics describe the full chart and not an empty
        // table.
        Exec(db, "ANALYZE");
    }
    ~Env() { sqlite3_close(db); }

    // Replaces the whole table, which undoes moved level codes and added accounts alike. The copy
    // goes by column position, so BenchChart must keep the column order of T0102010. Call it
    // outside a transaction, since BEGIN fails inside one.
    void Restore()
    {
        Exec(db, "BEGIN");
        Exec(db, "DELETE FROM T0102010");
        Exec(db, "INSERT INTO T0102010 SELECT * FROM BenchChart");
        Exec(db, "COMMIT");
    }
};

Env* shared = nullptr;

std::unique_ptr<platform::ClientDataSet> Opened(const QString& commandText)
{
    auto ds = std::make_unique<platform::ClientDataSet>();
    ds->SetRemoteServer(QXDllExport::AppServer);
    ds->SetProviderName(QStringLiteral("QX_DMAccounting"));
    ds->SetCommandText(commandText);
    ds->Open();
    return ds;
}

void AccountSave(benchmark::State& state)
{
    // The data sets of an iteration are freed in the next one's untimed
    // part: the save, not the release of a 5 000-row chart, is measured.
    std::unique_ptr<platform::ClientDataSet> chart;
    std::unique_ptr<platform::ClientDataSet> account;
    for (auto _ : state) {
        state.PauseTiming();
        chart.reset();
        account.reset();
        shared->Restore();
        chart = Opened(QStringLiteral("WHERE 1=1 ORDER BY AcctType, LevelCode, AcctID"));
        // The filled ids start at 1, so this matches no row and opens an empty set that only
        // supplies the columns for Append.
        account = Opened(QStringLiteral("WHERE AcctID = -1"));
        account->Append();
        // The code 1001000 is free, as the parent's children run from 1001001 to 1001100, so the
        // unique-code check finds no duplicate.
        const std::pair<const char*, platform::Variant> values[] = {
            {"AcctID", platform::Variant(-1)}, {"AcctCode", platform::Variant(QStringLiteral("1001000"))},
            {"AcctName", platform::Variant(QStringLiteral("新明细"))}, {"AcctType", platform::Variant(1)},
            {"Levels", platform::Variant(2)}, {"DC", platform::Variant(QStringLiteral("D"))},
            {"CurrCode", platform::Variant(QStringLiteral("RMB"))}, {"InFull", platform::Variant(true)},
            {"IsNode", platform::Variant(true)}, {"ACItemID", platform::Variant(0)}};
        for (const auto& [field, value] : values)
            account->FieldByName(QLatin1String(field)).SetValue(value);
        for (const char* flag : {"Frozen", "IsCash", "IsBank", "IsEquivalent", "IsCashFlow", "Journal", "AdjustRate",
                                 "QtyEnter", "ComeAndGoCheck", "IsCostRules", "IsControl", "ACurrAcct", "Budget", "Fixed",
                                 "DeleteTag"})
            account->FieldByName(QLatin1String(flag)).SetAsBoolean(false);
        account->Post();
        finance::AccountSaveContext context;
        // The first parent, AcctID 1. Its children move up by one, from 1.01.001. to 1.01.002. and
        // so on up to 1.01.101.
        context.pLevelCode = QStringLiteral("1.01.");
        context.afterEntry = -1;   // first: every sibling moves and is re-padded
        state.ResumeTiming();

        finance::SaveAccount(*account, *chart, context);

        state.PauseTiming();
        // Untimed proof that the work was done: no change is left pending in the chart, and the
        // new account holds the first place.
        if (chart->ChangeCount() != 0 || account->FieldByName(QStringLiteral("LevelCode")).AsString() != u"1.01.001.") {
            state.SkipWithError("the save did not renumber");
            break;
        }
        // The timer must run again here, because the next iteration starts by pausing it.
        state.ResumeTiming();
    }
}

void RawUpdates(benchmark::State& state)
{
    sqlite3* db = shared->db;
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, later iterations would update rows already moved and insert account 9999
        // again.
        shared->Restore();
        state.ResumeTiming();
        Exec(db, "BEGIN");
        QList<std::pair<int, QByteArray>> levels;
        // c = 1 moves AcctID 2 to 1.01.002. and c = 100 moves AcctID 101 to 1.01.101., which frees
        // 1.01.001. for the INSERT below.
        for (int c = 1; c <= Children; ++c)
            levels.append({1 + c, (QStringLiteral("1.01.") + Pos(c + 1, 3) + u'.').toUtf8()});
        tallybench::SqliteSetLevels(db, levels);
        Exec(db, "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, FullName, "
                 "InFull, IsNode, DC, CurrCode) VALUES (9999, '1001000', '新明细', 1, 2, '1.01.001.', '1.01.', "
                 "'科目1001 - 新明细', 1, 1, 'D', 'RMB')");
        Exec(db, "COMMIT");
    }
}

// Placing a new first-level account first under the class root: its scope
// is the whole class, so every one of the 4 949 accounts of class 1 is
// renumbered in memory (no server).
void PlaceFirstLevel(benchmark::State& state)
{
    // The same tree as Env fills, with the same ids, but with the codes serving as names.
    QList<finance::ChartAccount> chart;
    int id = 0;
    const auto add = [&](const QString& code, int type, int levels, const QString& level, const QString& parent, bool leaf) {
        finance::ChartAccount a;
        a.acctID = ++id;
        a.acctCode = code;
        a.acctName = a.fullName = code;
        a.acctType = type;
        a.levels = levels;
        a.levelCode = level;
        a.pLevelCode = parent;
        a.isNode = leaf;
        chart.append(a);
    };
    for (int p = 1; p <= Parents; ++p) {
        const QString code = QStringLiteral("1%1").arg(p, 3, 10, QLatin1Char('0'));
        const QString level = QStringLiteral("1.") + Pos(p, 2) + u'.';
        add(code, 1, 1, level, QStringLiteral("1."), false);
        for (int c = 1; c <= Children; ++c)
            add(code + Pos(c, 3), 1, 2, level + Pos(c, 3) + u'.', level, true);
    }
    for (int l = 1; l <= Leaves; ++l)
        add(QStringLiteral("2%1").arg(l, 3, 10, QLatin1Char('0')), 2, 1, QStringLiteral("2.") + Pos(l, 2) + u'.',
            QStringLiteral("2."), true);
    finance::AccountPlacement placement;
    placement.account.acctID = ++id;
    placement.account.acctCode = placement.account.acctName = placement.account.fullName = QStringLiteral("1000");
    placement.account.pLevelCode = QStringLiteral("1.");
    placement.isNew = true;
    placement.afterEntry = -1;
    for (auto _ : state) {
        // QList shares its data until it is modified, so the copy of the 5 000 entries falls into
        // the timed part, and chart stays as built for the next iteration.
        QList<finance::ChartAccount> rows = chart;
        // The new account takes 1.01., so the old first parent moves to 1.02. and its child
        // 1.01.007. to 1.02.007.
        if (finance::ApplyLevelCodes(rows, placement) != u"1.01.") {
            state.SkipWithError("the placement did not renumber");
            break;
        }
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK(AccountSave)->Unit(benchmark::kMillisecond);
BENCHMARK(PlaceFirstLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(RawUpdates)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    // Fills the database before a benchmark starts, so no timing includes it.
    Env env;
    shared = &env;
    // The names must match the registered benchmarks. PlaceFirstLevel has no raw counterpart and
    // is in no ratio.
    const int rc = tallybench::RunWithRatios(argc, argv, {{"AccountSave", "RawUpdates"}});
    shared = nullptr;
    return rc;
}
