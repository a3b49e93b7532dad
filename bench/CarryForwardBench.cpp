// The cost carry-forward (TInvAutoPostMForm) over 1 000 000 movement lines
// in 100 000 headers of the due period (2026-12), nine document kinds, ten
// lines a header on five debit and five credit accounts:
//
// - ByKind: the run summed by document kind (9 vouchers of 10 lines),
//   against RawByKind: the provider's SELECT of the same lines read whole,
//   the raw INSERT of the resulting voucher headers and lines (grouped in
//   SQL) and the marking UPDATE, on a connection of its own. Goal 2x.
// - ByDocument: the run summed by document (100 000 vouchers), against
//   RawByDocument: the same baseline for those vouchers plus one
//   in-process GetEntityID and GetDocNum per voucher. Goal 1.5x.
// - Merge: the keyed merge of 200 000 voucher lines on 20 000 keys
//   (VoucherLineMerge, as the form calls it), against MergeGroupBy: an
//   in-memory SQLite GROUP BY on the merge key. Goal 1.5x.
//
// Every run is rolled back (the server transaction, or the raw one), so
// each iteration starts from the same uncarried period. Runs offscreen on
// the plug-in test fixture's server; on SQLite by default, on PostgreSQL
// under scripts/pg-cluster (scripts/pg-cluster build/default/bench/bench_carryforward).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawConnection.h"
#include "bench/ServerBench.h"
#include "client/docvouchers/VoucherLineMerge.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/stockplus/InvAutoPostMForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QRadioButton>

#include <sqlite3.h>

#include <cstdlib>

namespace {

using tallybench::OnPostgres;

// TALLY_BENCH_CF_HEADERS makes a smaller fill (ten lines a header) for a
// quick run; the goals are measured at the full 100 000.
const int Headers = [] {
    // An unset variable, text that atoi reads as 0, zero and negative numbers all fall back to 100
    // 000. A value of 500 gives 500 headers and 5 000 lines.
    const char* v = std::getenv("TALLY_BENCH_CF_HEADERS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 100000;
}();
// Also the number of accounts and parts Fill creates. Lines use account ids up to k % 5 + 6, so up
// to 10, and the line id is n * 10 + k, which stays unique only while k runs from 1 to 10. The
// three belong together when this number changes.
constexpr int LinesPerHeader = 10;
// Header n gets the kind at n % 9, so header 1 is a 3517 and header 9 an 8103. A fill of fewer
// than nine headers leaves kinds out, while main expects one voucher for each of the nine.
constexpr int Kinds[9] = {8103, 3517, 3526, 3511, 3521, 3506, 3503, 3504, 3505};

// Builds the statements in the order they must run. What differs between the two databases is held
// in the text fragments at the top (row sources, WITH prefix, date), so each INSERT below is
// written once for both.
std::vector<QByteArray> Fill()
{
    // The row source for headers, with the number in column n. SQLite has no such call in the text
    // here, so g names the recursive query that the WITH prefix declares; w does the same for
    // lines, with the number in column k.
    const QString docs = OnPostgres() ? QStringLiteral("generate_series(1, %1) AS g(n)").arg(Headers)
                                      : QStringLiteral("g");
    const QString lines = OnPostgres() ? QStringLiteral("generate_series(1, %1) AS w(k)").arg(LinesPerHeader)
                                       : QStringLiteral("w");
    // Both counters are declared even where a statement uses one of them, so one prefix fits each
    // statement passed to add.
    const QString with = OnPostgres() ? QString()
                                      : QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g "
                                                       "WHERE n < %1), w(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM w "
                                                       "WHERE k < %2) ")
                                            .arg(Headers)
                                            .arg(LinesPerHeader);
    // Days run from 1 to 28: header 27 falls on the 28th, header 28 on the 1st. Staying clear of
    // the 31st matters on SQLite, where dates compare as text: '2026-12-31 00:00:00' sorts after
    // the bound '2026-12-31' used by the raw statements and would drop out.
    const QString date = OnPostgres() ? QStringLiteral("make_date(2026, 12, n % 28 + 1)")
                                      : QStringLiteral("printf('2026-12-%02d 00:00:00', n % 28 + 1)");
    QStringList kinds;
    for (int i = 0; i < 9; ++i)
        kinds << QStringLiteral("WHEN %1 THEN %2").arg(i).arg(Kinds[i]);
    // Header and lines both take their ObjType from this expression over the same n, which is what
    // lets them join on ObjType and DocEntry.
    const QString kind = QStringLiteral("CASE n % 9 ") + kinds.join(u' ') + QStringLiteral(" END");
    std::vector<QByteArray> out;
    const auto add = [&](const QString& s) { out.push_back((with + s).toUtf8()); };
    // Emptied first, so that the period inserted next, id 1, is the only one; Run passes the same
    // id and dates.
    out.push_back("DELETE FROM T0102000");
    out.push_back("INSERT INTO T0102000 (PeriodID, Year, No, PostingFrom, PostingTo, Active, Locked, GLPost, InvPost) "
                  "VALUES (1, 2026, 12, '2026-12-01 00:00:00', '2026-12-31 00:00:00', 'Y', 'N', 0, 0)");
    out.push_back("UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 1, InvStartPeriodID = 1, InvNowPeriodID = 1");
    // The production issues' debit is the default production-cost account.
    out.push_back("INSERT INTO T0102021 (DefID, MBaseCost) VALUES (1, 1)");
    // F1, W1 and PCS are the codes that the headers and lines below carry.
    out.push_back("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂')");
    out.push_back("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (1, 'F1', 'W1', '原料库')");
    out.push_back("INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('PCS', '个', 'Q', 0)");
    add(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, DC, CurrCode, IsNode, QtyEnter, "
                       "LevelCode, AcctType, Levels) SELECT k, 'A' || (100 + k), '科目' || k, '科目' || k, 'D', "
                       "'ALLCUR', 1, 0, 'A' || (100 + k), 1, 1 FROM %1")
            .arg(lines));
    add(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode) SELECT k, 'P' || (100 + k), '存货' || k, "
                       "'PCS' FROM %1")
            .arg(lines));
    // All three texts go into one arg call, which substitutes them in a single pass. Chained calls
    // would scan the inserted text again, and the SQLite date holds a %02d that reads as a place
    // marker.
    add(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry, DocNum, DocDate, FTCode, WHCode, PostTag) "
                       "SELECT %2, n, 'D' || n, %3, 'F1', 'W1', 0 FROM %1")
            .arg(docs, kind, date));
    // Each account takes two lines of a header: k = 1 and k = 6 both debit account 2 and credit
    // account 7, with 1.25 + 6.25 = 7.50. A document's ten lines therefore sum to five debit and
    // five credit lines, and its total is 57.50.
    add(QStringLiteral("INSERT INTO T0101059 (InOutID, ObjType, DocEntry, DocIt, PartID, PartCode, ItDesc, FTCode, WHCode, "
                       "UMCode, InQty, InPrice, InTotal, DebitAcctID, CreditAcctID) SELECT n * 10 + k, %3, n, k, k, "
                       "'P' || (100 + k), '存货', 'F1', 'W1', 'PCS', 1, k, k + 0.25, k % 5 + 1, k % 5 + 6 FROM %1, %2")
            .arg(docs, lines, kind));
    return out;
}

// Holds both sides of the comparison: the form, which works through the server, and a raw
// connection to the same data. One instance serves all the carry-forward runs, so each run has to
// leave the rows as it found them.
struct Env : tallybench::ServerBench {
    std::unique_ptr<TInvAutoPostMForm> form;
    std::unique_ptr<tallybench::RawConnection> raw;
    // The baseline's read, put together once here so that building the text is not part of a timed
    // run.
    QString select;

    Env()
    {
        FillBackend(Fill());
        // Rights for the form's own object type and for 2101, the ObjType under which RawRun
        // writes its voucher headers.
        fixture.GrantRight(TInvAutoPostMForm::FormObjType, 1);
        fixture.GrantRight(2101, 1);
        form = std::make_unique<TInvAutoPostMForm>();
        bool canShow = true;
        form->PrepareModule(canShow);
        form->ShowModule(canShow);
        for (QCheckBox* box : form->ck)
            box->setChecked(true);
        raw = std::make_unique<tallybench::RawConnection>(*this);
        // Taken from the module's own SQL file, so the baseline follows a change to the provider.
        // The path is fixed at compile time, so the source tree has to be at that place when the
        // benchmark runs.
        const QString provider = tallybench::ExpandedProvider(
            QStringLiteral(TALLY_SOURCE_DIR "/modules/stockplus/sql/providers/QX_INVDetailInOut.sql"),
            QStringLiteral(TALLY_SOURCE_DIR));
        // The provider's text becomes a derived table, so the filter and order work on its output
        // columns whatever its inner form. The dates repeat those of Run, RawRun and Fill and have
        // to change together with them.
        select = QStringLiteral("SELECT * FROM (") + provider +
                 QStringLiteral(") AS TS WHERE DocDate >= '2026-12-01' AND DocDate <= '2026-12-31' AND PostTag = 0 "
                                "ORDER BY ObjType, DocDate, DocEntry, DocIt");
    }

    // The run, rolled back afterwards; the vouchers it saved.
    int Run(bool byDocument)
    {
        (byDocument ? form->rb2 : form->rb1)->setChecked(true);
        // Set by hand to match the one period row from Fill.
        TInvAutoPostMForm::Period due;
        due.id = 1;
        due.from = QDate(2026, 12, 1);
        due.to = QDate(2026, 12, 31);
        // Zeroed so that the number read after the run counts this run alone.
        form->SavedCount = 0;
        // The begin and the rollback fall inside the timed part, as they do in RawRun, so both
        // sides pay for undoing their writes.
        QXDllExport::ServerBeginTrans();
        form->RunVouchers(due);   // nested: its commit leaves the outer one open
        const int saved = form->SavedCount;
        QXDllExport::ServerRollbackTrans();
        return saved;
    }

    // The baseline of a mode: the lines read, the vouchers written grouped
    // in SQL, the headers marked; rolled back.
    int RawRun(bool byDocument)
    {
        // The mode rests on this one key. DocEntry alone identifies a document here because Fill
        // numbers the headers 1, 2, 3 and so on across all kinds. Voucher ids are 2000000 plus the
        // key: document 17 becomes 2000017, kind 3517 becomes 2003517.
        const QString group = byDocument ? QStringLiteral("H.DocEntry") : QStringLiteral("H.ObjType");
        // Ends in an open GROUP BY, to which each statement adds the key and, for voucher lines,
        // the account.
        const QString from = QStringLiteral(" FROM T0101059 L JOIN T0101058 H ON H.ObjType = L.ObjType AND H.DocEntry = "
                                            "L.DocEntry WHERE H.PostTag = 0 AND H.DocDate >= '2026-12-01' AND H.DocDate "
                                            "<= '2026-12-31' GROUP BY ");
        raw->connection->BeginTrans();
        const int rows = raw->Read(select);
        // The order matters: the INSERTs select headers with PostTag = 0, so the UPDATE that sets
        // it to 1 comes last. The account id doubles as DocIt, which stays unique within a voucher
        // because debits use accounts 1 to 5 and credits 6 to 10. The UPDATE computes JrnlID by
        // the same formula as the voucher's DocEntry, so the marks point at the right voucher.
        for (const QString& s : {
                 QStringLiteral("INSERT INTO T0210100 (DocEntry, ObjType, PeriodID, DocDate, NumCa, DocNum, DocIndex, "
                                "DocDebit, DocCredit, DocStatus, StatusDesc, AutoTag) SELECT 2000000 + %1, 2101, 1, "
                                "MIN(H.DocDate), 1, CAST(%1 AS varchar(20)), %1, SUM(L.InTotal), SUM(L.InTotal), 'CG', "
                                "'系统产生', 'Y'")
                         .arg(group) +
                     from + group,
                 QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItDebit, ItTotalFC, ItGroupIndex) "
                                "SELECT 2000000 + %1, L.DebitAcctID, L.DebitAcctID, L.DebitAcctID, SUM(L.InTotal), "
                                "SUM(L.InTotal), 0")
                         .arg(group) +
                     from + group + QStringLiteral(", L.DebitAcctID"),
                 QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItCredit, ItTotalFC, ItGroupIndex) "
                                "SELECT 2000000 + %1, L.CreditAcctID, L.CreditAcctID, L.CreditAcctID, SUM(L.InTotal), "
                                "SUM(L.InTotal), 0")
                         .arg(group) +
                     from + group + QStringLiteral(", L.CreditAcctID"),
                 QStringLiteral("UPDATE T0101058 SET PostTag = 1, PostID = 1, JrnlID = 2000000 + %1 WHERE PostTag = 0 AND "
                                "DocDate >= '2026-12-01' AND DocDate <= '2026-12-31'")
                     .arg(byDocument ? QStringLiteral("DocEntry") : QStringLiteral("ObjType")),
             })
            raw->connection->Execute(raw->rewriter->Rewrite(s));
        raw->connection->RollbackTrans();
        // The server takes ids and numbers on its own connection, which
        // waits for no raw write (SQLite has one writer).
        if (byDocument) {
            const platform::DateTime day = platform::DateTime::FromDate(QDate(2026, 12, 5));
            // One id and one number for each voucher of this mode, which has as many vouchers as
            // headers.
            for (int i = 0; i < Headers; ++i) {
                benchmark::DoNotOptimize(QXDllExport::GetNewEntityID(QStringLiteral("2101"), true));
                benchmark::DoNotOptimize(QXDllExport::GetNextDocNum(2101, 1, true, day));
            }
        }
        // The number of lines read, not of vouchers as in Run; main checks it against headers
        // times lines per header.
        return rows;
    }
};

// Points at the Env in main. The registered lambdas capture nothing and reach it through this
// pointer, so it has to be set before the benchmarks run. The merge benchmarks do not use it.
Env* shared = nullptr;

// ---- the merge: 200 000 lines, 20 000 keys (account, department, item),
// both sides, quantities in one unit.
constexpr int MergeLines = 200000;
// Ten lines fall on each key. A key splits into 50 accounts, 20 departments and 20 items, and 50 *
// 20 * 20 = 20 000, so no two keys share a combination.
constexpr int MergeKeys = 20000;

// Fills a dataset in memory, with no provider behind it. BM_MergeGroupBy inserts the same keys and
// amounts into SQLite, so a change to the formulas here has to be made there too.
void FillMergeLines(platform::ClientDataSet& lines)
{
    using platform::FieldType;
    for (const char* name : {"DocIt", "ItNum", "ItGroupIndex", "ItAcctID", "DeptID", "PartID"})
        lines.AddField(QLatin1String(name), FieldType::Integer);
    for (const char* name : {"ItCur", "ItExplanation", "UMCode", "ItDesc"})
        lines.AddField(QLatin1String(name), FieldType::WideString, 60);
    for (const char* name : {"ItDebit", "ItCredit", "ItTotalFC", "Qty", "Price"})
        lines.AddField(QLatin1String(name), FieldType::FMTBcd);
    // Comes after the AddField calls, since the dataset is created from the fields defined so far.
    lines.CreateDataSet();
    // Looked up once, not for each of the 200 000 rows. The positions follow the name list below,
    // and the loop addresses fields by them: 10 is ItDebit, 11 is ItCredit.
    platform::Field* f[15];
    int i = 0;
    for (const char* name : {"DocIt", "ItNum", "ItGroupIndex", "ItAcctID", "DeptID", "PartID", "ItCur", "ItExplanation",
                             "UMCode", "ItDesc", "ItDebit", "ItCredit", "ItTotalFC", "Qty", "Price"})
        f[i++] = &lines.FieldByName(QLatin1String(name));
    for (int n = 0; n < MergeLines; ++n) {
        const int key = n % MergeKeys;
        // The side depends on the key alone, so all lines of a key are on one side and merge into
        // one.
        const bool debit = key % 2 == 0;
        lines.Append();
        f[0]->SetValue(platform::Variant(-(n + 1)));
        // Debits count from 10 and stay below 200 010, credits start at a billion, so ordering by
        // ItNum puts all debits before all credits.
        f[1]->SetValue(platform::Variant(debit ? 10 + n : 1'000'000'000 + n));
        f[2]->SetValue(platform::Variant(0));
        // Key 1234, for example, gives account 1234 % 50 + 1 = 35, department 24 % 20 + 1 = 5 and
        // item 1 + 1 = 2.
        f[3]->SetValue(platform::Variant(key % 50 + 1));
        f[4]->SetValue(platform::Variant(key / 50 % 20 + 1));
        f[5]->SetValue(platform::Variant(key / 1000 + 1));
        f[6]->SetValue(platform::Variant(QStringLiteral("RMB")));
        f[7]->SetValue(platform::Variant(QStringLiteral("其他出库单成本结转")));
        f[8]->SetValue(platform::Variant(QStringLiteral("PCS")));
        f[9]->SetValue(platform::Variant(QStringLiteral("科目/部门/存货")));
        // Only the line's own side is set. The amounts end in .5, which a double holds exactly, so
        // the fill brings in no rounding.
        f[debit ? 10 : 11]->SetValue(platform::Variant(double(n % 97) + 0.5));
        f[12]->SetValue(platform::Variant(double(n % 97) + 0.5));
        f[13]->SetValue(platform::Variant(1));
        lines.Post();
    }
}

void BM_Merge(benchmark::State& state)
{
    platform::ClientDataSet lines;
    FillMergeLines(lines);
    // The merge works on the dataset in place, so each iteration needs the 200 000 lines back; the
    // restore is kept out of the measured time.
    const platform::DataSetSnapshot filled = lines.TakeSnapshot();
    VoucherLineMerge::Options options;
    // Two price digits, whatever text the merge asks about.
    options.priceDigits = [](const QString&) { return 2; };
    options.unsignedPrice = false;
    for (auto _ : state) {
        state.PauseTiming();
        lines.RestoreSnapshot(filled);
        state.ResumeTiming();
        VoucherLineMerge::Merge(lines, options);
    }
    // Looks at the result of the last iteration: one line must be left for each key.
    if (lines.RecordCount() != MergeKeys)
        state.SkipWithError("the merge kept another number of lines");
    state.SetItemsProcessed(state.iterations() * MergeLines);
}

void BM_MergeGroupBy(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    // No index or primary key, so SQLite has to do the grouping itself. The SELECT changes
    // nothing, so one fill serves all iterations.
    sqlite3_exec(db,
                 "CREATE TABLE L (ItGroupIndex INTEGER, ItNum INTEGER, ItAcctID INTEGER, DeptID INTEGER, PartID INTEGER, "
                 "ItCur TEXT, ItExplanation TEXT, UMCode TEXT, ItDebit NUMERIC, ItCredit NUMERIC, ItTotalFC NUMERIC, "
                 "Qty NUMERIC)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO L VALUES (0, ?, ?, ?, ?, 'RMB', '其他出库单成本结转', 'PCS', ?, ?, ?, 1)", -1,
                       &insert, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int n = 0; n < MergeLines; ++n) {
        const int key = n % MergeKeys;
        const bool debit = key % 2 == 0;
        sqlite3_bind_int(insert, 1, debit ? 10 + n : 1'000'000'000 + n);
        sqlite3_bind_int(insert, 2, key % 50 + 1);
        sqlite3_bind_int(insert, 3, key / 50 % 20 + 1);
        sqlite3_bind_int(insert, 4, key / 1000 + 1);
        // Both sides are bound on every row because sqlite3_reset keeps earlier bindings: without
        // the null, a credit row would carry the debit of the row before it. The null also counts
        // in the result, as ItDebit IS NULL is part of the grouping key.
        if (debit) {
            sqlite3_bind_double(insert, 5, double(n % 97) + 0.5);
            sqlite3_bind_null(insert, 6);
        } else {
            sqlite3_bind_null(insert, 5);
            sqlite3_bind_double(insert, 6, double(n % 97) + 0.5);
        }
        sqlite3_bind_double(insert, 7, double(n % 97) + 0.5);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    sqlite3_stmt* group = nullptr;
    // ORDER BY 1, 8 means ItGroupIndex and then MIN(ItNum), so the groups come out with debits
    // first. Adding or moving a result column shifts these positions.
    sqlite3_prepare_v2(db,
                       "SELECT ItGroupIndex, ItAcctID, ItCur, ItExplanation, DeptID, PartID, ItDebit IS NULL, MIN(ItNum), "
                       "SUM(ItDebit), SUM(ItCredit), SUM(ItTotalFC), SUM(Qty) FROM L GROUP BY ItGroupIndex, ItAcctID, "
                       "ItCur, ItExplanation, DeptID, PartID, ItDebit IS NULL ORDER BY 1, 8",
                       -1, &group, nullptr);
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        while (sqlite3_step(group) == SQLITE_ROW)
            ++rows;
        // Rewinds the prepared statement so that the next iteration runs it again without another
        // prepare.
        sqlite3_reset(group);
    }
    sqlite3_finalize(group);
    sqlite3_close(db);
    if (rows != MergeKeys)
        state.SkipWithError("the GROUP BY gave another number of rows");
    state.SetItemsProcessed(state.iterations() * MergeLines);
}

} // namespace

int main(int argc, char** argv)
{
    // Declared before Env because Qt needs its application object before the first widget, and Env
    // creates a form. Being destroyed in reverse order, the form also goes before the application.
    const tallybench::OffscreenApp app(argc, argv);
    benchmark::RegisterBenchmark("Merge", BM_Merge)->Iterations(5)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MergeGroupBy", BM_MergeGroupBy)->Iterations(5)->Unit(benchmark::kMillisecond);
    Env env;
    shared = &env;
    // One untimed run of each mode checks the setup first, and a wrong voucher count ends the
    // program before anything is measured.
    for (const bool byDocument : {false, true}) {
        const int vouchers = env.Run(byDocument);
        const int expected = byDocument ? Headers : 9;
        if (vouchers != expected)
            qFatal("the run saved %d vouchers, not %d", vouchers, expected);
    }
    // Coming after two runs of the form, this also shows that their rollback left every header
    // unmarked: marked headers would be missing from the lines read.
    if (env.RawRun(false) != Headers * LinesPerHeader)
        qFatal("the period holds another number of lines");
    benchmark::RegisterBenchmark("ByKind", [](benchmark::State& s) {
        for (auto _ : s)
            benchmark::DoNotOptimize(shared->Run(false));
    })->Iterations(2)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawByKind", [](benchmark::State& s) {
        for (auto _ : s)
            benchmark::DoNotOptimize(shared->RawRun(false));
    })->Iterations(2)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ByDocument", [](benchmark::State& s) {
        for (auto _ : s)
            benchmark::DoNotOptimize(shared->Run(true));
    })->Iterations(2)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawByDocument", [](benchmark::State& s) {
        for (auto _ : s)
            benchmark::DoNotOptimize(shared->RawRun(true));
    })->Iterations(2)->Unit(benchmark::kMillisecond);
    // Google Benchmark adds a fixed iteration count to the name, so each pair has to spell it as
    // registered: changing Iterations(2) above means changing "/iterations:2" here.
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"ByKind/iterations:2", "RawByKind/iterations:2"},
                                              {"ByDocument/iterations:2", "RawByDocument/iterations:2"},
                                              {"Merge/iterations:5", "MergeGroupBy/iterations:5"}});
    // The benchmarks are done, and env is destroyed when main returns, so the pointer is cleared
    // first.
    shared = nullptr;
    return rc;
}
