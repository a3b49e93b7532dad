// Deleting the first of 100 siblings in a chart of 5 000 accounts with
// 1 000 000 voucher lines on the other accounts, on SQLite, as the chart
// list does it: the in-use probes of the subtree (finance::AccountSubtreeInUse),
// then finance::DeleteAccountSubtree (the probes again inside the
// transaction, the renumbering of the 99 remaining siblings, the one delta,
// the commit). Against the raw form of the same work in the same run: the
// EXISTS probes once, the DELETE and the 99 UPDATEs. The split of the
// delete (probes, renumbering and apply) is reported as separate rows.
// Goal: the delete within 2x the raw statements. The chart is put back
// between iterations outside the timing.
//
// Also the check-item in-use probe over DefRef1-DefRef8 of the 1 M lines
// (finance::CheckItemUsageProbes through the providers) against its raw
// query. Goal: within 2x.

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "documents/finance/AccountSave.h"
#include "documents/finance/FinanceQueries.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/sql/Collation.h"
#include "testing/PluginFixture.h"

#include <QDir>
#include <sqlite3.h>

namespace {

constexpr int Parents = 49;     // first-level accounts of class 1, each with
constexpr int Children = 100;   // this many children
constexpr int Leaves = 51;      // first-level accounts of class 2
constexpr int Lines = 1000000;  // voucher lines, ten a voucher
constexpr int Deleted = 2;      // the first child of the first parent

int CompareUtf8(void*, int aSize, const void* a, int bSize, const void* b)
{
    return platform::sql::CompareText(QString::fromUtf8(static_cast<const char*>(a), aSize),
                                      QString::fromUtf8(static_cast<const char*>(b), bSize));
}

QString Pos(int n, int width)
{
    return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

void Exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("%s failed: %s", sql, sqlite3_errmsg(db));
}

bool Exists(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        qFatal("%s failed: %s", sql, sqlite3_errmsg(db));
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}

struct Env {
    tallytest::PluginFixture fixture{tallytest::ConnectionKind::Local, tallytest::Backend::SQLite};
    frameworktest::InProcessPlugin plugin{*fixture.shell};
    sqlite3* db = nullptr;

    Env()
    {
        fixture.GrantRight(2001);
        const QString file = QDir(fixture.server.settings.DataPath).filePath(QStringLiteral("demo.db"));
        if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            qFatal("cannot open %s", qPrintable(file));
        sqlite3_create_collation(db, platform::sql::SqliteCollationName, SQLITE_UTF8, nullptr, &CompareUtf8);
        sqlite3_busy_timeout(db, 10000);
        Exec(db, "BEGIN");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, "
                           "FullName, InFull, IsNode, DC, CurrCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 'D', 'RMB')",
                           -1, &st, nullptr);
        int id = 0;
        const auto add = [&](const QString& code, int type, int levels, const QString& level, const QString& parent,
                             bool leaf) {
            const QByteArray texts[] = {code.toUtf8(), level.toUtf8(), parent.toUtf8()};
            sqlite3_bind_int(st, 1, ++id);
            sqlite3_bind_text(st, 2, texts[0].constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, texts[0].constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 4, type);
            sqlite3_bind_int(st, 5, levels);
            sqlite3_bind_text(st, 6, texts[1].constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 7, texts[2].constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 8, texts[0].constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 9, leaf ? 1 : 0);
            if (sqlite3_step(st) != SQLITE_DONE)
                qFatal("filling the chart failed: %s", sqlite3_errmsg(db));
            sqlite3_reset(st);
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
        sqlite3_finalize(st);
        // Vouchers and their lines on every leaf but the deleted one; item
        // 7 in the seventh slot of every 1 000th line.
        sqlite3_prepare_v2(db, "INSERT INTO T0210100 (DocEntry, PeriodID, DocStatus) VALUES (?, 1, 'CG')", -1, &st, nullptr);
        for (int v = 1; v <= Lines / 10; ++v) {
            sqlite3_bind_int(st, 1, v);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db, "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ItDebit, DefRef7) VALUES (?, ?, ?, "
                               "'RMB', 1, ?)",
                           -1, &st, nullptr);
        for (int i = 0; i < Lines; ++i) {
            int acct = 3 + i % (id - 2);   // 3 .. id: every account but 1 and the deleted one
            sqlite3_bind_int(st, 1, 1 + i / 10);
            sqlite3_bind_int(st, 2, 1 + i % 10);
            sqlite3_bind_int(st, 3, acct);
            if (i % 1000 == 999)
                sqlite3_bind_int(st, 4, 7);
            else
                sqlite3_bind_null(st, 4);
            if (sqlite3_step(st) != SQLITE_DONE)
                qFatal("filling the lines failed: %s", sqlite3_errmsg(db));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        Exec(db, "CREATE TABLE BenchChart AS SELECT * FROM T0102010");
        Exec(db, "COMMIT");
        Exec(db, "ANALYZE");
    }
    ~Env() { sqlite3_close(db); }

    void Restore()
    {
        Exec(db, "BEGIN");
        Exec(db, "DELETE FROM T0102010");
        Exec(db, "INSERT INTO T0102010 SELECT * FROM BenchChart");
        Exec(db, "COMMIT");
    }
};

Env* shared = nullptr;

std::unique_ptr<platform::ClientDataSet> Chart()
{
    auto ds = std::make_unique<platform::ClientDataSet>();
    ds->SetRemoteServer(QXDllExport::AppServer);
    ds->SetProviderName(QStringLiteral("QX_DMAccounting"));
    ds->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY AcctType,LevelCode"));
    ds->Open();
    ds->SetIndexFieldNames(QStringLiteral("AcctType;LevelCode"));
    return ds;
}

const QString DeletedLevel = QStringLiteral("1.01.001.");

// What the list does: the probes, then the delete in its transaction.
void AccountDelete(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        shared->Restore();
        auto chart = Chart();
        state.ResumeTiming();

        if (!finance::AccountSubtreeInUse(DeletedLevel, QStringLiteral("x")).isEmpty()) {
            state.SkipWithError("the account is in use");
            break;
        }
        finance::DeleteAccountSubtree(*chart, Deleted);

        state.PauseTiming();
        if (chart->RecordCount() != 4999 || chart->ChangeCount() != 0) {
            state.SkipWithError("the delete did not go through");
            break;
        }
        state.ResumeTiming();
    }
}

// The split: the probes alone (asked once).
void AccountDeleteProbes(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(finance::AccountSubtreeInUse(DeletedLevel, QStringLiteral("x")));
}

// The split: the renumbering in memory over the loaded chart.
void AccountDeleteRenumber(benchmark::State& state)
{
    shared->Restore();
    auto chart = Chart();
    for (auto _ : state) {
        QList<finance::ChartAccount> rows;
        state.PauseTiming();
        chart->SetFiltered(false);
        state.ResumeTiming();
        for (chart->First(); !chart->Eof(); chart->Next()) {
            finance::ChartAccount a;
            a.acctID = chart->FieldByName(QStringLiteral("AcctID")).AsInteger();
            a.levelCode = chart->FieldByName(QStringLiteral("LevelCode")).AsString();
            a.pLevelCode = chart->FieldByName(QStringLiteral("PLevelCode")).AsString();
            a.acctType = chart->FieldByName(QStringLiteral("AcctType")).AsInteger();
            a.isNode = chart->FieldByName(QStringLiteral("IsNode")).AsBoolean();
            rows.append(a);
        }
        benchmark::DoNotOptimize(finance::RemoveSubtree(rows, Deleted));
    }
}

void RawDelete(benchmark::State& state)
{
    sqlite3* db = shared->db;
    const char* probes[] = {
        "SELECT 1 FROM T0210120 l JOIN T0102010 a ON a.AcctID = l.ItAcctID WHERE a.LevelCode LIKE '1.01.001.%' LIMIT 1",
        "SELECT 1 FROM T0211001 t JOIN T0102010 a ON a.AcctID = t.AcctID WHERE a.LevelCode LIKE '1.01.001.%' LIMIT 1",
        "SELECT 1 FROM T0210220 l JOIN T0102010 a ON a.AcctID = l.ItAcctID WHERE a.LevelCode LIKE '1.01.001.%' LIMIT 1",
        "SELECT 1 FROM T0211007 b JOIN T0102010 a ON a.AcctID = b.AcctID WHERE a.LevelCode LIKE '1.01.001.%' LIMIT 1",
        "SELECT 1 FROM T0100040 s JOIN T0102010 a ON a.AcctID IN (s.SalAdvance, s.SalCashDiscount, s.PurAdvance, "
        "s.PurCashDiscount, s.RoundingAccount, s.REDiffGain, s.REDiffLoss, s.ReconciliationDifference, s.MBaseCost, "
        "s.MBaseOCost, s.PurPostingDifference, s.SalPostingDifference) WHERE a.LevelCode LIKE '1.01.001.%' LIMIT 1",
        "SELECT 1 FROM T0000051 d JOIN T0102010 a ON a.AcctID = d.DocTypeAcctID WHERE a.LevelCode LIKE '1.01.001.%' LIMIT 1",
        "SELECT 1 FROM T0211018 o JOIN T0102010 a ON a.AcctID = o.AcctID WHERE a.LevelCode LIKE '1.01.001.%' LIMIT 1",
        "SELECT 1 FROM T0102010 a WHERE a.LevelCode LIKE '1.01.001.%' AND (EXISTS (SELECT 1 FROM T0220200 h WHERE "
        "h.DocAcctID = a.AcctID) OR EXISTS (SELECT 1 FROM T0220220 l WHERE l.ItAcctID = a.AcctID) OR EXISTS (SELECT 1 "
        "FROM T0220300 h WHERE h.DocAcctID = a.AcctID) OR EXISTS (SELECT 1 FROM T0220320 l WHERE l.ItAcctID = "
        "a.AcctID)) LIMIT 1",
        "SELECT 1 FROM T0102010 a WHERE a.LevelCode LIKE '1.01.001.%' AND (EXISTS (SELECT 1 FROM T0108010 c WHERE "
        "c.DealAcctID = a.AcctID) OR EXISTS (SELECT 1 FROM T0103010 s WHERE s.DealAcctID = a.AcctID OR s.PayAcctID = "
        "a.AcctID)) LIMIT 1"};
    for (auto _ : state) {
        state.PauseTiming();
        shared->Restore();
        state.ResumeTiming();
        for (const char* probe : probes)
            if (Exists(db, probe))
                qFatal("raw probe found a use");
        Exec(db, "BEGIN");
        Exec(db, "DELETE FROM T0102010 WHERE AcctID = 2");
        sqlite3_stmt* update = nullptr;
        sqlite3_prepare_v2(db, "UPDATE T0102010 SET LevelCode = ? WHERE AcctID = ?", -1, &update, nullptr);
        for (int c = 2; c <= Children; ++c) {
            const QByteArray level = (QStringLiteral("1.01.") + Pos(c - 1, 2) + u'.').toUtf8();
            sqlite3_bind_text(update, 1, level.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(update, 2, 1 + c);
            if (sqlite3_step(update) != SQLITE_DONE)
                qFatal("update failed: %s", sqlite3_errmsg(db));
            sqlite3_reset(update);
        }
        sqlite3_finalize(update);
        Exec(db, "COMMIT");
    }
}

// The item in-use probe of a used item (found at the 999th line) and of an
// unused one (every slot of every line read).
void ItemProbe(benchmark::State& state)
{
    const int id = int(state.range(0));
    for (auto _ : state) {
        bool used = false;
        for (const finance::UsageProbe& probe : finance::CheckItemUsageProbes(12, id)) {
            platform::ClientDataSet ds;
            ds.SetRemoteServer(QXDllExport::AppServer);
            ds.SetProviderName(probe.provider);
            ds.SetCommandText(probe.commandText);
            ds.Open();
            if ((used = !ds.IsEmpty()))
                break;
        }
        benchmark::DoNotOptimize(used);
    }
}

void RawItemProbe(benchmark::State& state)
{
    const QByteArray id = QByteArray::number(state.range(0));
    QByteArray refs;
    for (int k = 1; k <= 8; ++k)
        refs += (k > 1 ? " OR " : "") + QByteArray("l.DefRef") + QByteArray::number(k) + " = " + id;
    const QByteArray lines = "SELECT 1 FROM T0210120 l JOIN T0210100 h ON h.DocEntry = l.DocEntry WHERE " + refs + " LIMIT 1";
    const QByteArray others = "SELECT 1 FROM T0211018 l WHERE " + refs + " UNION ALL SELECT 1 FROM T0220220 l WHERE " +
                              refs + " UNION ALL SELECT 1 FROM T0220320 l WHERE " + refs + " LIMIT 1";
    for (auto _ : state) {
        bool used = Exists(shared->db, lines.constData()) || Exists(shared->db, others.constData());
        benchmark::DoNotOptimize(used);
    }
}

BENCHMARK(AccountDelete)->Unit(benchmark::kMillisecond);
BENCHMARK(AccountDeleteProbes)->Unit(benchmark::kMillisecond);
BENCHMARK(AccountDeleteRenumber)->Unit(benchmark::kMillisecond);
BENCHMARK(RawDelete)->Unit(benchmark::kMillisecond);
BENCHMARK(ItemProbe)->Arg(7)->Arg(99)->Unit(benchmark::kMillisecond);
BENCHMARK(RawItemProbe)->Arg(7)->Arg(99)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    const int rc = tallybench::RunWithRatios(
        argc, argv, {{"AccountDelete", "RawDelete"}, {"ItemProbe/7", "RawItemProbe/7"}, {"ItemProbe/99", "RawItemProbe/99"}});
    shared = nullptr;
    return rc;
}
