// The auxiliary-item books' balance condition over the check-item balances
// of 1 000 000 posted lines (T0211008: twelve periods, twenty accounts; in
// each period two thirds of the rows by customer, half with a value of
// check item 3 in DefRef2, a quarter with one of check item 4 in DefRef1):
//  - Fragment<case>: SELECT SUM(Balance) FROM T0211008 WHERE PeriodID = 6
//    AND the text of GLItemFragments::GetBalanceWhere, rewritten for the
//    backend;
//  - Joins<case>: the same selection written by hand as joins to the master
//    tables.
// Cases: the customers of one district subtree ("SYS:CQ", 100 districts
// under 10 regions, 5 000 customers), every value of check item 3 ("DEF:3",
// the eight value columns) and one value of it.
// Goal: every Fragment within 1.5x its Joins, same run. Before timing, both
// statements of each case must give the same sum.
//
// Runs offscreen on the plug-in test fixture's server; on SQLite by
// default, on PostgreSQL under scripts/pg-cluster
// (scripts/pg-cluster build/default/bench/bench_glitemfragments).

#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "bench/RawSql.h"
#include "bench/ServerBench.h"
#include "ledger/GLItemFragments.h"
#include "ledger/tests/GLItemConditions.h"
#include "platform/core/Decimal.h"

namespace {

using tallybench::OnPostgres;

const char* const PgFill[] = {
    "INSERT INTO T0110100 (ID, GroupID, Code, Name, FullName, LevelCode, Levels, IsLeaf) "
    "SELECT 'R' || k, 10, lpad(k::text, 2, '0'), 'R' || k, 'R' || k, lpad(k::text, 2, '0') || '.', 1, 0 "
    "FROM generate_series(1, 10) AS k",
    "INSERT INTO T0110100 (ID, GroupID, Code, Name, FullName, LevelCode, PLevelCode, Levels) "
    "SELECT 'D' || j, 10, lpad(j::text, 4, '0'), 'D' || j, 'D' || j, "
    "lpad((1 + j / 10)::text, 2, '0') || '.' || lpad((1 + j % 10)::text, 2, '0') || '.', "
    "lpad((1 + j / 10)::text, 2, '0') || '.', 2 FROM generate_series(0, 99) AS j",
    "INSERT INTO T0100095 (AddressID, CustomerID, DistrictID) SELECT a, a, 'D' || (a % 100) FROM generate_series(1, 5000) AS a",
    "INSERT INTO T0108010 (CustomerID, CustCode, CustName, AddressID) SELECT c, 'C' || c, 'C' || c, c "
    "FROM generate_series(1, 5000) AS c",
    "INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName) SELECT v, CASE WHEN v <= 200 THEN 3 ELSE 4 END, "
    "'V' || v, 'V' || v FROM generate_series(1, 300) AS v",
    "INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, CustomerID, SupplierID, DefRef1, DefRef2, Balance, BalanceFC) "
    "SELECT 1 + i % 12, 1 + (i / 12) % 20, 0, 'RMB', CASE WHEN (i / 12) % 3 <> 0 THEN 1 + (i / 12) % 5000 END, "
    "CASE WHEN (i / 12) % 3 = 0 THEN 1 + i % 700 END, CASE WHEN (i / 12) % 4 = 1 THEN 201 + i % 100 END, "
    "CASE WHEN (i / 12) % 2 = 0 THEN 1 + (i / 24) % 200 END, i % 1000 + 0.25, i % 1000 + 0.25 FROM generate_series(0, 999999) AS i",
};

const char* const SqliteFill[] = {
    "WITH RECURSIVE g(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM g WHERE k < 10) "
    "INSERT INTO T0110100 (ID, GroupID, Code, Name, FullName, LevelCode, Levels, IsLeaf) "
    "SELECT 'R' || k, 10, printf('%02d', k), 'R' || k, 'R' || k, printf('%02d.', k), 1, 0 FROM g",
    "WITH RECURSIVE g(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM g WHERE j < 99) "
    "INSERT INTO T0110100 (ID, GroupID, Code, Name, FullName, LevelCode, PLevelCode, Levels) "
    "SELECT 'D' || j, 10, printf('%04d', j), 'D' || j, 'D' || j, printf('%02d.%02d.', 1 + j / 10, 1 + j % 10), "
    "printf('%02d.', 1 + j / 10), 2 FROM g",
    "WITH RECURSIVE g(a) AS (SELECT 1 UNION ALL SELECT a + 1 FROM g WHERE a < 5000) "
    "INSERT INTO T0100095 (AddressID, CustomerID, DistrictID) SELECT a, a, 'D' || (a % 100) FROM g",
    "WITH RECURSIVE g(c) AS (SELECT 1 UNION ALL SELECT c + 1 FROM g WHERE c < 5000) "
    "INSERT INTO T0108010 (CustomerID, CustCode, CustName, AddressID) SELECT c, 'C' || c, 'C' || c, c FROM g",
    "WITH RECURSIVE g(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM g WHERE v < 300) "
    "INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName) SELECT v, CASE WHEN v <= 200 THEN 3 ELSE 4 END, "
    "'V' || v, 'V' || v FROM g",
    "WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < 999999) "
    "INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, CustomerID, SupplierID, DefRef1, DefRef2, Balance, BalanceFC) "
    "SELECT 1 + i % 12, 1 + (i / 12) % 20, 0, 'RMB', CASE WHEN (i / 12) % 3 <> 0 THEN 1 + (i / 12) % 5000 END, "
    "CASE WHEN (i / 12) % 3 = 0 THEN 1 + i % 700 END, CASE WHEN (i / 12) % 4 = 1 THEN 201 + i % 100 END, "
    "CASE WHEN (i / 12) % 2 = 0 THEN 1 + (i / 24) % 200 END, i % 1000 + 0.25, i % 1000 + 0.25 FROM g",
};

struct Env : tallybench::ServerBench {
    Env() { FillBackend(PgFill, SqliteFill); }
};

Env* shared = nullptr;

QString Rewritten(const QString& text)
{
    platform::sql::SqlRewriter rewriter(OnPostgres() ? platform::sql::Backend::PostgreSQL : platform::sql::Backend::SQLite);
    return rewriter.Rewrite(text);
}

struct Case {
    const char* name;
    const char* itemType;
    std::initializer_list<std::pair<const char*, QString>> fields;
    const char* joins;   // the hand-written selection
};

const Case kCases[] = {
    {"DistrictSubtree", "SYS:CQ", {{"ItemLevelCode", QStringLiteral("03.")}},
     "SELECT SUM(B.Balance) FROM T0211008 B INNER JOIN T0108010 C ON C.CustomerID = B.CustomerID INNER JOIN T0100095 A ON "
     "A.AddressID = C.AddressID INNER JOIN T0110100 D ON D.ID = A.DistrictID WHERE B.PeriodID = 6 AND D.LevelCode LIKE "
     "'03.%'"},
    {"CheckItemAll", "DEF:3", {},
     "SELECT SUM(B.Balance) FROM T0211008 B INNER JOIN T0102055 V ON V.DacvID IN (B.DefRef1, B.DefRef2, B.DefRef3, "
     "B.DefRef4, B.DefRef5, B.DefRef6, B.DefRef7, B.DefRef8) AND V.ACheckID = 3 WHERE B.PeriodID = 6"},
    {"CheckItemValue", "DEF:3", {{"ItemID", QStringLiteral("17")}},
     "SELECT SUM(B.Balance) FROM T0211008 B INNER JOIN T0102055 V ON V.DacvID IN (B.DefRef1, B.DefRef2, B.DefRef3, "
     "B.DefRef4, B.DefRef5, B.DefRef6, B.DefRef7, B.DefRef8) AND V.ACheckID = 3 AND V.DacvID = 17 WHERE B.PeriodID = 6"},
};

QString FragmentStatement(const Case& c)
{
    glitemtest::Conditions w;
    w.Types(QString::fromLatin1(c.itemType), QStringLiteral("A")).Set(c.fields);
    return QStringLiteral("SELECT SUM(Balance) FROM T0211008 WHERE PeriodID = 6 AND ") +
           GLItemFragments(w.Record()).GetBalanceWhere();
}

} // namespace

int main(int argc, char** argv)
{
    const tallybench::OffscreenApp app(argc, argv);
    Env env;
    shared = &env;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const Case& c : kCases) {
        const QString fragment = FragmentStatement(c);
        const QString joins = QString::fromLatin1(c.joins);
        // Both selections give the same sum, and not nothing.
        auto& set = env.fixture.server.Set(QStringLiteral("demo"));
        const platform::Decimal a = platform::Decimal::FromVariant(set.Value(fragment));
        const platform::Decimal b = platform::Decimal::FromVariant(set.Value(joins));
        if (a != b || a.IsZero())
            qFatal("%s: the fragment gives %s, the joins %s", c.name, qPrintable(a.ToString()), qPrintable(b.ToString()));
        const QByteArray fragmentSql = Rewritten(fragment).toUtf8(), joinsSql = Rewritten(joins).toUtf8();
        const std::string subject = std::string("Fragment") + c.name, baseline = std::string("Joins") + c.name;
        benchmark::RegisterBenchmark(subject.c_str(), [fragmentSql](benchmark::State& s) {
            tallybench::RawRead(s, fragmentSql, shared->pgInfo, shared->file, 1);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(baseline.c_str(), [joinsSql](benchmark::State& s) {
            tallybench::RawRead(s, joinsSql, shared->pgInfo, shared->file, 1);
        })->Unit(benchmark::kMillisecond);
        pairs.emplace_back(subject, baseline);
    }
    const int rc = tallybench::RunWithRatios(argc, argv, pairs);
    shared = nullptr;
    return rc;
}
