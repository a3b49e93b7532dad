// The stock movement lists over 1 000 000 movement lines in 100 000 stock
// documents (10 lines each; 1 000 items in 10 warehouses of site F1, the
// documents spread over ten months, so one month holds 100 000 lines):
//
// - JournalMonth: the movement journal (TInvDetailsBForm) of site F1 for
//   one month, loaded through the server with its outline (item and
//   warehouse titles and subtotals), against RawJournalMonth, the same
//   rows (the provider's SQL, its condition and order) read whole on a
//   connection of its own. Goal: within 1.5x.
// - BatchPrice: the price entry's batch update of that month's 100 000
//   lines (InvEnterPriceBatch) and P0001059 in one server transaction,
//   against RawBatchPrice: the raw UPDATE of those lines' prices and
//   amounts and the raw recomputation of the touched items' warehouse and
//   site values (value = Σ InTotal − Σ OutTotal, price = value ÷ quantity)
//   on a connection of its own. Goal: within 2x.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_stockmovement).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawConnection.h"
#include "bench/ServerBench.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "modules/stockplus/InvDetailsBForm.h"
#include "platform/data/ClientDataSet.h"

namespace {

using tallybench::OnPostgres;

constexpr int Documents = 100000;
// The series of this length also numbers the warehouses, while the document inserts choose a
// warehouse with a literal n % 10 + 1. Changing the constant alone would make the two disagree.
constexpr int LinesPerDocument = 10;
constexpr int Items = 1000;
// The divisor is the ten months over which Fill spreads the documents: 1 000 000 / 10 = 100 000
// lines.
constexpr int MonthLines = Documents * LinesPerDocument / 10;

// Returns the INSERTs in the running server's dialect, master data first, then stock rows, then
// documents and lines. Here n numbers documents, k lines or warehouses, and i items.
std::vector<QByteArray> Fill()
{
    const QString docs = OnPostgres() ? QStringLiteral("generate_series(1, %1) AS g(n)").arg(Documents)
                                      : QStringLiteral("g");
    const QString lines = OnPostgres() ? QStringLiteral("generate_series(1, %1) AS w(k)").arg(LinesPerDocument)
                                       : QStringLiteral("w");
    const QString parts = OnPostgres() ? QStringLiteral("generate_series(1, %1) AS p(i)").arg(Items) : QStringLiteral("p");
    const QString with = OnPostgres() ? QString()
                                      : QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g "
                                                       "WHERE n < %1), w(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM w "
                                                       "WHERE k < %2), p(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM p "
                                                       "WHERE i < %3) ")
                                            .arg(Documents)
                                            .arg(LinesPerDocument)
                                            .arg(Items);
    // Document n: month (n − 1) % 10 + 1 of 2026, day n % 28 + 1.
    const QString date = OnPostgres()
                             ? QStringLiteral("make_date(2026, (n - 1) % 10 + 1, n % 28 + 1)")
                             : QStringLiteral("printf('2026-%02d-%02d 00:00:00', (n - 1) % 10 + 1, n % 28 + 1)");
    std::vector<QByteArray> out;
    const auto add = [&](const QString& s) { out.push_back((with + s).toUtf8()); };
    out.push_back("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂')");
    out.push_back("INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('PCS', '个', 'Q', 0)");
    add(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) SELECT k, 'F1', 'W' || k, '仓库' || k FROM %1")
            .arg(lines));
    // Adding 10000 gives all codes the same length, P10001 to P11000, so sorting them as text also
    // sorts them by number.
    add(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode) SELECT i, 'P' || (10000 + i), '存货' || i, "
                       "'PCS' FROM %1")
            .arg(parts));
    // The site quantity of 1000 equals the ten warehouse rows of 100 inserted next; both serve as
    // divisors for the average prices in RawBatchPrice.
    add(QStringLiteral("INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable) SELECT i, 'F1', 'PCS', 1000, 1000 "
                       "FROM %1")
            .arg(parts));
    add(QStringLiteral("INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr) SELECT i, 'F1', 'W' || k, "
                       "'PCS', 100 FROM %1, %2")
            .arg(parts, lines));
    // The date text goes in together with the series in a single arg call, so the printf codes it
    // holds on SQLite, such as %02d, are not taken for placeholders. Month and warehouse both
    // follow n % 10, so a month's documents share one warehouse: n = 3, 13, 23 fall in March and
    // in W4.
    add(QStringLiteral("INSERT INTO T0101058 (ObjType, DocEntry, DocNum, DocDate, FTCode, WHCode, PostTag, CalID) "
                       "SELECT 3511, n, 'QR' || n, %2, 'F1', 'W' || (n % 10 + 1), 0, n FROM %1")
            .arg(docs, date));
    // Site, warehouse and document number repeat the header's values. The ten lines of a document
    // hit ten different items: n = 3, k = 1 gives 22 % 1000 + 1 = 23, code P10023, with quantity
    // 1. Over March every item gets 100 lines.
    add(QStringLiteral("INSERT INTO T0101059 (ObjType, DocEntry, DocIt, CalID, PartID, PartCode, ItDesc, FTCode, WHCode, "
                       "UMCode, InQty) SELECT 3511, n, k, n, (n * 7 + k) % %3 + 1, 'P' || (10000 + (n * 7 + k) % %3 + 1), "
                       "'存货', 'F1', 'W' || (n % 10 + 1), 'PCS', k FROM %1, %2")
            .arg(docs, lines)
            .arg(Items));
    return out;
}

// Sets up the filled server, the loaded journal form and the raw connection, and offers the work
// of the three other benchmarks as methods. The entry number is shared by both batch methods, so
// no two runs use the same one.
struct Env : tallybench::ServerBench {
    std::unique_ptr<TInvDetailsBForm> form;
    std::unique_ptr<tallybench::RawConnection> raw;
    QString journal;
    int journalRows = 0;
    int entry = 1000;

    Env()
    {
        const std::vector<QByteArray> fill = Fill();
        std::vector<const char*> statements;
        // These pointers refer to the bytes held in fill, which must stay alive and unchanged
        // until FillBackend returns.
        for (const QByteArray& s : fill)
            statements.push_back(s.constData());
        // Fill has already chosen the dialect, so the same list is passed for both arguments.
        FillBackend(statements, statements);
        fixture.GrantRight(TInvDetailsBForm::FormObjType, 1);
        fixture.GrantRight(3495, 1);
        fixture.GrantRight(3577, 1);
        form = std::make_unique<TInvDetailsBForm>();
        bool canShow = true;
        form->PrepareModule(canShow);
        form->TopCount = 0;
        form->SetSite(QStringLiteral("F1"));
        // Both days are meant inclusively; the raw query covers the same days as from 1 March up
        // to but not including 1 April.
        form->DateFrame->SetDates(QDate(2026, 3, 1), QDate(2026, 3, 31));
        form->LoadData(true);
        // Counts the outline rows as well as the movements, so it is larger than MonthLines and
        // serves as the expected count for JournalMonth.
        journalRows = form->cdsData->RecordCount();

        raw = std::make_unique<tallybench::RawConnection>(*this);
        const QString provider = tallybench::ExpandedProvider(
            QStringLiteral(TALLY_SOURCE_DIR "/modules/stockplus/sql/providers/QX_INVDetailsList.sql"),
            QStringLiteral(TALLY_SOURCE_DIR));
        // Condition and order have to stay in step with what the form requests, or the two journal
        // timings stop being comparable.
        journal = QStringLiteral("SELECT * FROM (") + provider +
                  QStringLiteral(") AS TS WHERE FTCode = 'F1' AND HappenDate >= '2026-03-01' AND HappenDate < "
                                 "'2026-04-01' ORDER BY PartCode, FTCode, WHCode, HappenTime, CalID, InOutID");
    }

    // Returns the number of rows read, which main checks once before the same call is timed.
    int RawJournal() { return raw->Read(journal); }

    // The month's lines priced through the server, with the recalculation.
    void BatchPrice()
    {
        // Raised before use, so the first run works with 1001.
        ++entry;
        // The arguments are passed by position and already written as SQL literals: six here, 24
        // empty strings and one closing text make 31. Adding or dropping one shifts all that
        // follow.
        QStringList args{QString::number(entry), QStringLiteral("'2.5'"), QStringLiteral("'2026-03-01'"),
                         QStringLiteral("'2026-03-31'"), QStringLiteral("0"), QStringLiteral("1")};
        for (int i = 0; i < 24; ++i)
            args << QStringLiteral("''");
        args << QStringLiteral("'0000000000'");
        // Both calls share one transaction and the same entry number, and the pricing must come
        // before the recalculation. The result is committed, so later iterations price lines that
        // already have a price.
        QXDllExport::ServerBeginTrans();
        QXDllExport::ExecuteBatch(QStringLiteral("exec InvEnterPriceBatch ") + args.join(QStringLiteral(", ")));
        QXDllExport::ExecuteBatch(QStringLiteral("exec P0001059 ") + QString::number(entry));
        QXDllExport::ServerCommitTrans();
    }

    // Does by hand what the server batch is measured for, in five statements whose order matters:
    // price the lines, then derive the value and the average price per warehouse, then the same
    // per site.
    void RawBatchPrice()
    {
        ++entry;
        const QString n = QString::number(entry);
        // Selects the lines by their header's date, since the period belongs to the document. This
        // text is embedded in the first UPDATE only.
        const QString month = QStringLiteral(
            "SELECT L.InOutID FROM T0101059 L JOIN T0101058 H ON H.ObjType = L.ObjType AND H.DocEntry = L.DocEntry "
            "WHERE H.PostTag = 0 AND H.DocDate >= '2026-03-01' AND H.DocDate < '2026-04-01' AND L.ObjType = 3511");
        // Finds the items through the entry number that the first UPDATE writes to the lines, so
        // it yields nothing useful before that statement has run.
        const QString touched = QStringLiteral("SELECT PartID FROM T0101059 WHERE EnterID = ") + n;
        raw->connection->BeginTrans();
        // Values come before prices because each price divides the value just stored, and the
        // quantity test keeps zero out of the divisor. With only March priced, item 23 has 100
        // lines of 1 at 2.5 in W4: value 250, price 250 / 100 = 2.5 there and 250 / 1000 = 0.25
        // for the site. Rewriting each statement is part of the measured time.
        for (const QString& s :
             {QStringLiteral("UPDATE T0101059 SET InPrice = 2.5, InTotal = ROUND(InQty * 2.5, 2), EnterID = ") + n +
                  QStringLiteral(" WHERE ISNULL(InQty,0) <> 0 AND InOutID IN (") + month + u')',
              QStringLiteral("UPDATE T0101013 SET InvAvgValue = (SELECT SUM(ISNULL(L.InTotal,0) - ISNULL(L.OutTotal,0)) "
                             "FROM T0101059 L WHERE L.PartID = T0101013.InvPartID AND L.FTCode = T0101013.InvFTCode "
                             "AND L.WHCode = T0101013.InvWHCode) WHERE InvPartID IN (") + touched + u')',
              QStringLiteral("UPDATE T0101013 SET InvAvgPrice = ROUND(InvAvgValue / InvCurr, 6) WHERE InvCurr > 0 AND "
                             "InvPartID IN (") + touched + u')',
              QStringLiteral("UPDATE T0101015 SET FTAvgValue = (SELECT SUM(ISNULL(L.InTotal,0) - ISNULL(L.OutTotal,0)) "
                             "FROM T0101059 L WHERE L.PartID = T0101015.FTPartID AND L.FTCode = T0101015.FTFTCode) "
                             "WHERE FTPartID IN (") + touched + u')',
              QStringLiteral("UPDATE T0101015 SET FTAvgPrice = ROUND(FTAvgValue / FTCurr, 6) WHERE FTCurr > 0 AND "
                             "FTPartID IN (") + touched + u')'})
            raw->connection->Execute(raw->rewriter->Rewrite(s));
        raw->connection->CommitTrans();
    }
};

// Set by main before the benchmarks run and cleared before the environment goes away; the lambdas
// have no other access to it.
Env* shared = nullptr;

} // namespace

int main(int argc, char** argv)
{
    // Must exist before Env creates the form and, being declared first, is destroyed after it.
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    // The raw count has no outline rows, so it can be checked exactly against the number of lines
    // Fill puts into March.
    const int movements = env.RawJournal();
    if (movements != MonthLines)
        qFatal("the month holds %d movements", movements);
    qInfo("the month holds %d movements, the journal %d rows", movements, env.journalRows);
    // Every movement, a title and a subtotal per item and per warehouse.
    if (env.journalRows <= movements)
        qFatal("the journal holds %d rows", env.journalRows);
    // The journal pair is registered ahead of the batch pair, which commits changed prices; in the
    // default order the journal is thus timed on the data as filled.
    benchmark::RegisterBenchmark("JournalMonth", [](benchmark::State& s) {
        tallybench::TimeLookup(s, shared->journalRows, [] {
            shared->form->LoadData(true);
            return shared->form->cdsData->RecordCount();
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawJournalMonth", [](benchmark::State& s) {
        for (auto _ : s)
            benchmark::DoNotOptimize(shared->RawJournal());
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BatchPrice", [](benchmark::State& s) {
        for (auto _ : s)
            shared->BatchPrice();
    })->Unit(benchmark::kMillisecond);
    // Runs on the same month and tables as BatchPrice, and also leaves its changes committed.
    benchmark::RegisterBenchmark("RawBatchPrice", [](benchmark::State& s) {
        for (auto _ : s)
            shared->RawBatchPrice();
    })->Unit(benchmark::kMillisecond);
    // Each pair sets a server path against its raw counterpart; the names have to match those
    // registered above.
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"JournalMonth", "RawJournalMonth"}, {"BatchPrice", "RawBatchPrice"}});
    shared = nullptr;
    return rc;
}
