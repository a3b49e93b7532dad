// The sales analysis batches (modules/analysiskit, through SpecFor as the
// forms ask) over 1 000 000 sales order lines in 100 000 orders of 2023 and
// 2024, 1 000 customers in districts under ten provinces, 1 000 items sold
// in boxes of 12 pieces or in pieces (one line in ten in boxes): batch and
// read of the list, each against the raw grouped SQL of the same sums with
// the same unit conversion, same run; goals 1.5x.
// - Summary: customer, item and month with titles and subtotals;
// - MonthPivot: customer and item, the amount of 2024 month by month;
// - YearComparison: customer and item, 2024 against 2023 (amount, quantity
//   and pack quantity rows).
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_salesanalysis).
// ANALYSIS_STEPS=1 prints the time of each statement of the summary batch.
//
// The raw side of the summary is the report's grouped sums as separate
// statements (the two title groupings, the three level groupings and the
// total), each a pass over the lines with the conversion joins.
// Measured on the build machine under load: SQLite Summary 0.36x (8.9 s
// against 24.4 s), MonthPivot 0.47x (1.6 s / 3.5 s), YearComparison 0.54x
// (3.6 s / 6.7 s); PostgreSQL 0.56x (8.5 s / 15.2 s), 0.90x (1.9 s / 2.2 s),
// 0.83x (3.0 s / 3.7 s). The batch's one grouped pass over the provider
// takes 5.2 s (SQLite) and 2.8 s (PostgreSQL). Before: a source row per
// line, converted by UPDATEs calling dbo.ConvertUM per line and column, and
// the province looked up per line: SQLite 1.99x / 4.94x / 4.16x (the copy
// 29 s, the conversion 56 s).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/FollowUpRaw.h"
#include "bench/GroupedRaw.h"
#include "bench/ServerBench.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/analysiskit/PeriodCondition.h"
#include "modules/analysiskit/ReportTemplates.h"
#include "platform/data/ClientDataSet.h"

#include <QElapsedTimer>

namespace {

using namespace analysiskit;
using tallybench::OnPostgres;

constexpr int Customers = 1000;
constexpr int Items = 1000;
constexpr int Headers = 100000;

QString DayOfTwoYears()
{
    return OnPostgres() ? QStringLiteral("date '2023-01-01' + (n % 730)")
                        : QStringLiteral("date('2023-01-01', '+' || (n % 730) || ' days')");
}

std::vector<QByteArray> Fill()
{
    using tallybench::UpTo;
    const QStringList statements{
        QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('PCS', '个', 'Q', 0), ('BOX', '盒', 'Q', 0)"),
        QStringLiteral("INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, LevelCode, PLevelCode, Levels) "
                       "SELECT 'P' || n, 10, 12, 'P' || n, '省' || n, 'P' || n || '.', NULL, 1 FROM %1")
            .arg(UpTo(10)),
        QStringLiteral("INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, LevelCode, PLevelCode, Levels) "
                       "SELECT 'C' || n, 10, 11, 'C' || n, '市' || n, 'P' || (n % 10 + 1) || '.C' || n || '.', "
                       "'P' || (n % 10 + 1) || '.', 2 FROM %1")
            .arg(UpTo(100)),
        QStringLiteral("INSERT INTO T0100095 (AddressID, DistrictID) SELECT n, 'C' || (n % 100 + 1) FROM %1").arg(UpTo(Customers)),
        QStringLiteral("INSERT INTO T0108010 (CustomerID, CustCode, CustName, AddressID) SELECT n, 'K' || n, '客户' || n, n FROM %1")
            .arg(UpTo(Customers)),
        QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode) SELECT n, 'P' || n, '商品' || n, 'PCS' FROM %1")
            .arg(UpTo(Items)),
        QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                       "SELECT n, n, 'PCS', 'Q', 1, 1, 'PCS', 'Q', 1 FROM %1")
            .arg(UpTo(Items)),
        QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                       "SELECT %2 + n, n, 'BOX', 'Q', 1, 12, 'PCS', 'Q', 12 FROM %1")
            .arg(UpTo(Items))
            .arg(Items),
        // Odd items are sold in boxes, even ones in pieces.
        QStringLiteral("INSERT INTO T0101012 (SalPartID, SalUM, SalPackUM) "
                       "SELECT n, CASE WHEN n % 2 = 1 THEN 'BOX' ELSE 'PCS' END, 'BOX' FROM %1")
            .arg(UpTo(Items)),
        QStringLiteral("INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, DocCur, "
                       "NetTotal, NetTotalFC) SELECT n, 8101, 'SO' || n, %2, 'AC', n % %3 + 1, 'K' || (n % %3 + 1), 'RMB', "
                       "1050, 1050 FROM %1")
            .arg(UpTo(Headers), DayOfTwoYears())
            .arg(Customers),
        QStringLiteral("INSERT INTO T0810120 (DocEntry, DocIt, PartID, PartCode, UMCode, Qty, PackUM, PackQty, ItTotal, "
                       "ItTotalFC, OpenQty, OpenSum, TaxSum, TaxTotal) "
                       "SELECT n, k, (n * 10 + k) % %2 + 1, 'P' || ((n * 10 + k) % %2 + 1), "
                       "CASE WHEN k = 1 THEN 'BOX' ELSE 'PCS' END, k, 'BOX', 1, k * 10.5, k * 10.5, k, k * 10.5, "
                       "k * 1.37, k * 11.87 FROM %1")
            .arg(tallybench::UpToTimesTen(Headers))
            .arg(Items),
    };
    std::vector<QByteArray> out;
    for (const QString& s : statements)
        out.push_back(s.toUtf8());
    return out;
}

const char* const Approved = "(DocStatus = 'AC' OR DocStatus = 'CL')";

// A report over the order lines of the approved documents under a period
// condition.
ReportRequest OrderLines(Report report, QStringList levels, const QString& period)
{
    ReportRequest r;
    r.report = report;
    r.levels = std::move(levels);
    r.source = *SourceFor(Trade::Sales, QStringLiteral("O"), true);
    r.condition = period + QStringLiteral(" AND ") + QLatin1String(Approved);
    return r;
}

ReportRequest SummaryRequest()
{
    ReportRequest r = OrderLines(Report::Summary, {QStringLiteral("CustCode"), QStringLiteral("PartCode"), QStringLiteral("DocMonth")},
                                 QStringLiteral("DocDate >= '20230101' AND DocDate <= '20241231'"));
    r.titles = true;
    r.subtotals = true;
    return r;
}

ReportRequest MonthRequest()
{
    ReportRequest r = OrderLines(Report::Month, {QStringLiteral("CustCode"), QStringLiteral("PartCode")},
                                 MonthCondition(QStringLiteral("ItTotal"), QStringLiteral("2024"), 1, 12).condition);
    r.monthValue = QStringLiteral("ItTotal");
    return r;
}

ReportRequest ComparisonRequest()
{
    ReportRequest r = OrderLines(
        Report::Comparison, {QStringLiteral("CustCode"), QStringLiteral("PartCode")},
        ComparisonCondition(QStringLiteral("DocTotal"), QStringLiteral("2023"), QStringLiteral("2024"), 1, 12).condition);
    r.year = 2024;
    r.comparisonYear = 2023;
    return r;
}

// The line's quantity in the item's sales unit: by the factors of the two units.
const char* const Converted = "(%1 * COALESCE(F.Gene, 1) / COALESCE(S.Gene, F.Gene, 1))";

QString RawFrom(const QString& where)
{
    return QStringLiteral("FROM T0810120 L JOIN T0810100 H ON H.DocEntry = L.DocEntry "
                          "LEFT JOIN T0101012 U ON U.SalPartID = L.PartID "
                          "LEFT JOIN T0100046 F ON F.PartID = L.PartID AND F.UMCode = L.UMCode "
                          "LEFT JOIN T0100046 S ON S.PartID = L.PartID AND S.UMCode = U.SalUM "
                          "WHERE H.DocStatus IN ('AC', 'CL') AND %1")
        .arg(where);
}

QByteArray Raw(const QString& sql)
{
    platform::sql::SqlRewriter rewriter(OnPostgres() ? platform::sql::Backend::PostgreSQL : platform::sql::Backend::SQLite);
    return rewriter.Rewrite(sql).toUtf8();
}

// The summary's sums: per level (customer; customer and item; customer,
// item and month) and in total, the summed columns of the template, the
// quantities converted; the title rows' keys.
std::vector<QByteArray> RawSummary()
{
    const ReportTemplate t = TemplateFor(SummaryRequest());
    QStringList sums;
    for (const QString& c : t.sumColumns) {
        const bool qty = t.qtyColumns.contains(c) || c == u"PackQty";
        sums << QStringLiteral("SUM(%1) AS %2").arg(qty ? QString::fromLatin1(Converted).arg(QStringLiteral("L.") + c)
                                                        : QStringLiteral("L.") + c,
                                                    c);
    }
    const QString from = RawFrom(QStringLiteral("H.DocDate >= '2023-01-01' AND H.DocDate <= '2024-12-31'"));
    const QString month = QStringLiteral("MONTH(H.DocDate)");
    std::vector<QByteArray> out;
    for (const QString& keys : {QStringLiteral("H.CustomerID"), QStringLiteral("H.CustomerID, L.PartID")})
        out.push_back(Raw(QStringLiteral("SELECT %1 %2 GROUP BY %1").arg(keys, from)));
    for (const QString& keys : {QStringLiteral("H.CustomerID"), QStringLiteral("H.CustomerID, L.PartID"),
                                QStringLiteral("H.CustomerID, L.PartID, ") + month})
        out.push_back(Raw(QStringLiteral("SELECT %1, %2 %3 GROUP BY %1").arg(keys, sums.join(QStringLiteral(", ")), from)));
    out.push_back(Raw(QStringLiteral("SELECT %1 %2").arg(sums.join(QStringLiteral(", ")), from)));
    return out;
}

std::vector<QByteArray> RawMonth()
{
    QStringList sums;
    for (int m = 1; m <= 12; ++m)
        sums << QStringLiteral("SUM(CASE MONTH(H.DocDate) WHEN %1 THEN L.ItTotal ELSE 0 END) AS M%1").arg(m);
    sums << QStringLiteral("SUM(L.ItTotal) AS TotalSUM");
    const QString from = RawFrom(QStringLiteral("YEAR(H.DocDate) = 2024"));
    return {Raw(QStringLiteral("SELECT H.CustomerID, L.PartID, %1 %2 GROUP BY H.CustomerID, L.PartID")
                    .arg(sums.join(QStringLiteral(", ")), from)),
            Raw(QStringLiteral("SELECT %1 %2").arg(sums.join(QStringLiteral(", ")), from))};
}

std::vector<QByteArray> RawComparison()
{
    QStringList sums;
    for (const QString& value : {QStringLiteral("L.ItTotal"), QString::fromLatin1(Converted).arg(QStringLiteral("L.Qty")),
                                 QString::fromLatin1(Converted).arg(QStringLiteral("L.PackQty"))})
        for (int year : {2024, 2023})
            sums << QStringLiteral("SUM(CASE YEAR(H.DocDate) WHEN %1 THEN %2 ELSE 0 END)").arg(year).arg(value);
    const QString from = RawFrom(QStringLiteral("YEAR(H.DocDate) IN (2023, 2024)"));
    return {Raw(QStringLiteral("SELECT H.CustomerID, L.PartID, %1 %2 GROUP BY H.CustomerID, L.PartID")
                    .arg(sums.join(QStringLiteral(", ")), from)),
            Raw(QStringLiteral("SELECT %1 %2").arg(sums.join(QStringLiteral(", ")), from))};
}

struct Env : tallybench::ServerBench {
    std::vector<QByteArray> rawSummary = RawSummary();
    std::vector<QByteArray> rawMonth = RawMonth();
    std::vector<QByteArray> rawComparison = RawComparison();
    int summaryRows = 0;
    int monthRows = 0;
    int comparisonRows = 0;

    Env()
    {
        FillBackend(Fill());
        for (int objType : {8150, 8151, 8152, 8172})
            fixture.GrantRight(objType, 1);
    }
};

Env* shared = nullptr;

int Run(const ReportRequest& r)
{
    QString error;
    const std::optional<SummarySpec> spec = SpecFor(r, &error);
    if (!spec)
        qFatal("no spec: %s", qPrintable(error));
    QXDllExport::ExecuteBatch(SummaryBatch(*spec));
    platform::ClientDataSet ds;
    ds.SetRemoteServer(QXDllExport::ShellConnection);
    ds.SetProviderName(TemplateFor(r).listProvider);
    ds.SetCommandText(r.report == Report::Comparison ? QStringLiteral("WHERE (1 = 1) ORDER BY ItemCode, FieldNo, DataType")
                                                     : QStringLiteral("WHERE (1 = 1) ORDER BY ItemCode, DataType"));
    ds.Open();
    return ds.RecordCount();
}

void Steps(const ReportRequest& r)
{
    const QStringList statements = SummaryBatch(*SpecFor(r)).split(u'\n', Qt::SkipEmptyParts);
    // The rights line and the declarations go with each statement.
    QStringList head{statements.first()};
    for (const QString& statement : statements.mid(1)) {
        if (statement.startsWith(QLatin1String("DECLARE"))) {
            head << statement;
            continue;
        }
        QElapsedTimer timer;
        timer.start();
        QXDllExport::ExecuteBatch(head.join(u'\n') + u'\n' + statement);
        std::printf("%6lld ms  %s\n", static_cast<long long>(timer.elapsed()), qPrintable(statement.left(140)));
    }
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    env.summaryRows = Run(SummaryRequest());
    env.monthRows = Run(MonthRequest());
    env.comparisonRows = Run(ComparisonRequest());
    if (env.summaryRows < 10000 || env.monthRows < 10000 || env.comparisonRows < 30000)
        qFatal("the reports list %d, %d and %d rows", env.summaryRows, env.monthRows, env.comparisonRows);
    if (qEnvironmentVariableIsSet("ANALYSIS_STEPS"))
        Steps(SummaryRequest());
    const auto reg = [](const char* name, int* rows, ReportRequest (*request)()) {
        benchmark::RegisterBenchmark(name, [rows, request](benchmark::State& s) {
            tallybench::TimeLookup(s, *rows, [request] { return Run(request()); });
        })->Unit(benchmark::kMillisecond);
    };
    const auto raw = [](const char* name, std::vector<QByteArray>* statements) {
        benchmark::RegisterBenchmark(name, [statements](benchmark::State& s) {
            tallybench::RawReadAll(s, *statements, shared->pgInfo, shared->file);
        })->Unit(benchmark::kMillisecond);
    };
    reg("Summary", &env.summaryRows, SummaryRequest);
    raw("RawSummary", &env.rawSummary);
    reg("MonthPivot", &env.monthRows, MonthRequest);
    raw("RawMonthPivot", &env.rawMonth);
    reg("YearComparison", &env.comparisonRows, ComparisonRequest);
    raw("RawYearComparison", &env.rawComparison);
    const int rc = tallybench::RunWithRatios(
        argc, argv,
        {{"Summary", "RawSummary"}, {"MonthPivot", "RawMonthPivot"}, {"YearComparison", "RawYearComparison"}});
    shared = nullptr;
    return rc;
}
