// The sales credit figures and the repricing of a sales document through
// the local connection, against the same work sent bare, in the same run,
// over 100 000 sales documents of 1 000 customers (invoices, deliveries
// with a line each, consignment deliveries, credit notes, returns):
// - the QX_BMListCustomer row of one customer with its six credit columns
//   against the raw SQL of the same sums on the account-set file; goal
//   <= 1.5x;
// - repricing 500 lines from a price list with breaks and a discount list
//   with item breaks (RepriceAllLines: per line the four list requests,
//   the line's recalculation and the header totals) against the same 2 000
//   provider requests sent bare; goal <= 1.5x.
// Runs offscreen on SQLite. RawWrappedCredit (the sums as the server wraps
// the provider: a derived table of every customer filtered by id) shows the
// filter reaches the sums; PlainCustomerRow (the customer file row without
// any sum, QX_DMCustomer) shows the fixed cost of opening one row.
// Measured on the 15-core build machine at load 6-17: credit row 0.9-1.3
// ms against 0.31-0.39 ms raw (2.9-3.5x), while a plain customer row cost
// 0.85-1.56 ms to open and the wrapped raw form 1.0x the bare one: the gap
// was the fixed cost of a one-row open, not the sums. That open now keeps
// client-composed statements prepared (a pool of their own), the count of
// statements per text, the provider's result fields per list of result
// columns and SQLite's result columns with the pooled statement. Before
// and after, three runs each, alternated, load 18-25: credit row 0.86-1.05
// ms -> 0.30-0.32 ms against 0.29-0.32 ms raw (2.8-3.3x -> 1.0-1.07x, goal
// met), plain row 0.77-1.01 ms -> 0.16 ms; repricing 1.1-1.5x, of which
// the line's RecalcLine is about half the in-process share.

#include "bench/BenchApp.h"
#include "bench/DocumentBench.h"
#include "documents/sales/SalPriceRules.h"
#include "documents/tests/TestSalPricing.h"

namespace {

using tallybench::RawDb;
using tallybench::ReadAll;

constexpr int Documents = 100000;
constexpr int Customers = 1000;
constexpr int Lines = 500;

// The credit sums of QX_BMListCustomer for customer 1, in SQLite's words.
const char* const RawCreditSql =
    "SELECT IFNULL(C.CreditValue, 0), "
    "(SELECT IFNULL(SUM(H.DocBalance), 0) FROM T0810300 H WHERE H.CustomerID = C.CustomerID AND H.DocStatus IN ('AC', 'CL')) + "
    "(SELECT IFNULL(SUM(H.DocBalance), 0) FROM T0811300 H WHERE H.CustomerID = C.CustomerID AND H.DocStatus IN ('AC', 'CL')), "
    "(SELECT IFNULL(SUM(CASE WHEN L.Qty <> 0 THEN L.ItTotal * L.OpenQty / L.Qty ELSE 0 END), 0) FROM T0810200 H "
    " JOIN T0810220 L ON L.DocEntry = H.DocEntry WHERE H.CustomerID = C.CustomerID AND H.DocStatus = 'AC') + "
    "(SELECT IFNULL(SUM(CASE WHEN L.Qty <> 0 THEN L.ItTotal * L.OpenQty / L.Qty ELSE 0 END), 0) FROM T0810600 H "
    " JOIN T0810620 L ON L.DocEntry = H.DocEntry WHERE H.CustomerID = C.CustomerID AND H.DocStatus = 'AC'), "
    "(SELECT IFNULL(SUM(L.ItBalance), 0) FROM T0230200 H JOIN T0230220 L ON L.DocEntry = H.DocEntry "
    " WHERE H.CustomerID = C.CustomerID AND H.DocStatus = 'AC'), "
    "(SELECT IFNULL(SUM(H.DocBalance), 0) FROM T0810700 H WHERE H.CustomerID = C.CustomerID AND H.DocStatus IN ('AC', 'CL')), "
    "(SELECT IFNULL(SUM(H.OpenDlvBalance), 0) FROM T0810400 H WHERE H.CustomerID = C.CustomerID AND H.DocStatus IN ('AC', 'CL')) "
    "FROM T0108010 C WHERE C.CustomerID = 1";

void Exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql, sqlite3_errmsg(db));
}

struct Env : tallybench::DocumentBenchEnv {
    std::unique_ptr<salpricingtest::TPricingDM> dm;

    Env()
    {
        auto& set = fixture.server.Set(QStringLiteral("demo"));
        set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, 8104, '退货', 1)"),
                    {platform::Variant(tallytest::PluginFixture::UserGroup)});
        Start();
        Fill();
        dm = std::make_unique<salpricingtest::TPricingDM>(8104);
        BuildDocument();
    }

    // 1 000 customers; documents 1 to 100 000 of customer id % 1 000 + 1:
    // two fifths invoices, two fifths deliveries, the rest consignments,
    // credit notes and returns, nine in ten approved. Item 7 at 100 in
    // price list 3 (breaks at 10 and 50) and discount list 2 (item breaks
    // at 10 and 50).
    void Fill()
    {
        RawDb raw(file, true);
        sqlite3* db = raw.db;
        Exec(db, "BEGIN");
        sqlite3_stmt* customer = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CreditValue) VALUES (?, ?, '客户', 100000)",
                           -1, &customer, nullptr);
        for (int c = 1; c <= Customers; ++c) {
            const QByteArray code = QStringLiteral("C%1").arg(c, 5, 10, QLatin1Char('0')).toUtf8();
            sqlite3_bind_int(customer, 1, c);
            sqlite3_bind_text(customer, 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_step(customer);
            sqlite3_reset(customer);
        }
        sqlite3_finalize(customer);
        const auto prepare = [db](const char* sql) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
                qFatal("%s: %s", sql, sqlite3_errmsg(db));
            return st;
        };
        sqlite3_stmt* invoice = prepare("INSERT INTO T0810300 (DocEntry, CustomerID, DocStatus, DocTotal, DocBalance) VALUES (?, ?, ?, 250, 200)");
        sqlite3_stmt* delivery = prepare("INSERT INTO T0810200 (DocEntry, CustomerID, DocStatus, DocTotal) VALUES (?, ?, ?, 250)");
        sqlite3_stmt* deliveryLine = prepare("INSERT INTO T0810220 (DocEntry, DocIt, Qty, OpenQty, ItTotal) VALUES (?, 1, 5, 2, 250)");
        sqlite3_stmt* consignment = prepare("INSERT INTO T0810600 (DocEntry, CustomerID, DocStatus, DocTotal) VALUES (?, ?, ?, 250)");
        sqlite3_stmt* consignmentLine = prepare("INSERT INTO T0810620 (DocEntry, DocIt, Qty, OpenQty, ItTotal) VALUES (?, 1, 5, 5, 250)");
        sqlite3_stmt* note = prepare("INSERT INTO T0810700 (DocEntry, CustomerID, DocStatus, DocTotal, DocBalance) VALUES (?, ?, ?, 50, 50)");
        sqlite3_stmt* ret = prepare("INSERT INTO T0810400 (DocEntry, ObjType, CustomerID, DocStatus, DocTotal, OpenDlvBalance) VALUES (?, 8104, ?, ?, 80, 80)");
        const auto run = [](sqlite3_stmt* st, int entry, int cust, const char* status) {
            sqlite3_bind_int(st, 1, entry);
            if (cust > 0) {
                sqlite3_bind_int(st, 2, cust);
                sqlite3_bind_text(st, 3, status, -1, SQLITE_STATIC);
            }
            if (sqlite3_step(st) != SQLITE_DONE)
                qFatal("fill: %s", sqlite3_errmsg(sqlite3_db_handle(st)));
            sqlite3_reset(st);
        };
        for (int i = 1; i <= Documents; ++i) {
            const int cust = (i / 10) % Customers + 1;
            const char* status = i % 10 == 0 ? "CG" : "AC";
            switch (i % 10 < 4 ? 0 : i % 10 < 8 ? 1 : i % 10) {
            case 0: run(invoice, i, cust, status); break;
            case 1:
                run(delivery, i, cust, status);
                run(deliveryLine, i, 0, nullptr);
                break;
            case 8:
                run(consignment, i, cust, status);
                run(consignmentLine, i, 0, nullptr);
                break;
            default:
                if (i % 20 < 10)
                    run(note, i, cust, status);
                else
                    run(ret, i, cust, status);
                break;
            }
        }
        for (sqlite3_stmt* st : {invoice, delivery, deliveryLine, consignment, consignmentLine, note, ret})
            sqlite3_finalize(st);
        Exec(db, "INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('PCS', '个', 'Q', 0)");
        Exec(db, "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, PartFTCode, PartWHCode) "
                 "VALUES (7, 'A007', '螺钉', 'PCS', '01', 'W1')");
        Exec(db, "INSERT INTO T0101012 (SalPartID, SalUM, SalBasePrice) VALUES (7, 'PCS', 100)");
        Exec(db, "INSERT INTO T0108130 (PLCode, PLName, PLDisc, RndMthd, DocStatus) VALUES (3, '0003', 1, 'N', 'AC')");
        Exec(db, "INSERT INTO T0108131 (PLCode, PartID, DiscRat, SubDisc, MaxQty) VALUES (3, 7, 1, 'Y', 10)");
        Exec(db, "INSERT INTO T0108132 (PLCode, PartID, MinQty, DiscRat) VALUES (3, 7, 10, 5), (3, 7, 50, 8)");
        Exec(db, "INSERT INTO T0108140 (DiscCode, PLCode, DiscObj, DocStatus, DiscRat, Comb) VALUES (2, 3, 'A', 'AC', 3, 'T')");
        Exec(db, "INSERT INTO T0108141 (DiscCode, PartID, DiscRat, SubDisc, MaxQty) VALUES (2, 7, 2, 'Y', 10)");
        Exec(db, "INSERT INTO T0108142 (DiscCode, PartID, MinQty, DiscRat) VALUES (2, 7, 10, 1), (2, 7, 50, 2)");
        Exec(db, "COMMIT");
    }

    // A draft of customer 1 on lists 3 and 2 with 500 lines of item 7 at
    // quantities 10 to 69, priced once.
    void BuildDocument()
    {
        dm->NewDocument();
        dm->SetHeader({{"CustomerID", platform::Variant(1)}, {"PLCode", platform::Variant(3)}, {"DiscCode", platform::Variant(2)}});
        dm->OpenAllLists();
        platform::ClientDataSet& lines = dm->cdsItem;
        for (int i = 0; i < Lines; ++i) {
            if (lines.State() != platform::dsBrowse)
                lines.Post();
            if (lines.RecordCount() <= dm->LineCount()) {
                lines.Append();
                lines.Post();
            }
            lines.SetRecNo(dm->LineCount() + 1);
            dm->AddItemLine(7);
            lines.SetRecNo(i + 1);
            dm->SetLine({{"Qty", platform::Variant(10 + i % 60)}});
        }
        if (dm->LineCount() != Lines)
            qFatal("document: %d lines", dm->LineCount());
    }
};

Env* shared = nullptr;

void RawCreditSums(benchmark::State& state)
{
    RawDb raw(shared->file, false);
    for (auto _ : state) {
        if (ReadAll(raw.db, RawCreditSql) != 1)
            state.SkipWithError("no customer row");
    }
}

// The raw sums as the server's wrapping puts them: the provider's SELECT
// over every customer as a derived table, filtered by id.
void RawWrappedCredit(benchmark::State& state)
{
    RawDb raw(shared->file, false);
    QByteArray sql = QByteArray(RawCreditSql).replace("FROM T0108010 C WHERE C.CustomerID = 1", "FROM T0108010 C");
    sql = "SELECT * FROM (" + sql.replace("SELECT IFNULL(C.CreditValue, 0),", "SELECT C.CustomerID AS CID, IFNULL(C.CreditValue, 0),") + ") TR WHERE CID = 1";
    for (auto _ : state) {
        if (ReadAll(raw.db, sql.constData()) != 1)
            state.SkipWithError("no customer row");
    }
}
// Customer 1's row of the provider, opened anew each time; the credit
// columns read when asked.
void OpenCustomerRow(benchmark::State& state, const QString& provider, bool credit)
{
    platform::ClientDataSet row;
    row.SetRemoteServer(QXDllExport::AppServer);
    row.SetProviderName(provider);
    for (auto _ : state) {
        row.Close();
        row.SetCommandText(QStringLiteral("WHERE CustomerID= 1"));
        row.Open();
        if (row.RecordCount() != 1) {
            state.SkipWithError("no customer row");
            break;
        }
        double sum = 0;
        if (credit) {
            for (const char* name : {"CreditValue", "CustBalance", "DlvBalance", "Advance", "LoanBalance", "ReturnBalance"})
                sum += row.FieldByName(QLatin1String(name)).AsFloat();
        }
        benchmark::DoNotOptimize(sum);
    }
}

void CustomerCreditRow(benchmark::State& state)
{
    OpenCustomerRow(state, QStringLiteral("QX_BMListCustomer"), true);
}

// The customer file row of customer 1 without any sum.
void PlainCustomerRow(benchmark::State& state)
{
    OpenCustomerRow(state, QStringLiteral("QX_DMCustomer"), false);
}
void Reprice500Lines(benchmark::State& state)
{
    salpricingtest::TPricingDM& dm = *shared->dm;
    for (auto _ : state) {
        // Each run from a document whose changes are merged, as after a
        // load or a save.
        state.PauseTiming();
        dm.MergeChangeLogs();
        state.ResumeTiming();
        dm.SetPricingChanged(true);
        dm.RepriceAllLines(false);
        tallybench::ProcessEventsUntimed(state);
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

// The four list requests of each line, opened as bare datasets.
void BarePriceRequests500(benchmark::State& state)
{
    platform::ClientDataSet sets[4];
    const char* providers[4] = {"QX_DefPriceListIt", "QX_DefPriceListSubIt", "QX_DefPriceDiscIt", "QX_DefPriceDiscSubIt"};
    for (int k = 0; k < 4; ++k) {
        sets[k].SetRemoteServer(QXDllExport::AppServer);
        sets[k].SetProviderName(QLatin1String(providers[k]));
    }
    for (auto _ : state) {
        for (int i = 0; i < Lines; ++i) {
            const platform::Decimal qty = platform::Decimal::FromInteger(10 + i % 60);
            const QString texts[4] = {SalPriceRules::ListItemWhere("PLCode", 3, 7), SalPriceRules::BreakWhere("PLCode", 3, 7, qty),
                                      SalPriceRules::ListItemWhere("DiscCode", 2, 7), SalPriceRules::BreakWhere("DiscCode", 2, 7, qty)};
            for (int k = 0; k < 4; ++k) {
                sets[k].Close();
                sets[k].SetCommandText(texts[k]);
                sets[k].Open();
                benchmark::DoNotOptimize(sets[k].FieldByName(QStringLiteral("DiscRat")).AsFloat());
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}

BENCHMARK(CustomerCreditRow)->Unit(benchmark::kMillisecond);
BENCHMARK(RawCreditSums)->Unit(benchmark::kMillisecond);
BENCHMARK(RawWrappedCredit)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainCustomerRow)->Unit(benchmark::kMillisecond);
BENCHMARK(Reprice500Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BarePriceRequests500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    const int rc = tallybench::RunWithRatios(argc, argv,
                                             {{"CustomerCreditRow", "RawCreditSums"},
                                              {"PlainCustomerRow", "RawCreditSums"},
                                              {"RawWrappedCredit", "RawCreditSums"},
                                              {"Reprice500Lines", "BarePriceRequests500"}});
    env.dm.reset();
    shared = nullptr;
    return rc;
}
