/*
 * Fills a bench database with a supplier current account: suppliers, voucher lines on account
 * 1001, and openings. Fill takes the size from the environment, puts the first statements of the
 * ledger seed ahead of its own, and hands a PostgreSQL and an SQLite list to the bench. The order
 * matters, since the statements here update the chart and voucher headers that the seed brings.
 * The two lists describe the same rows, so a change to one belongs in the other too.
 */
#include "bench/ComeGoFill.h"

#include "bench/LedgerBenchSeed.h"

#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace comegofill {

namespace {

// The ledger seed's periods of 2027, its chart and its voucher headers.
constexpr int SeedStatements = 4;

// Works on a copy, so the templates stay reusable. Series over lines start at 0 and therefore end
// at lines - 1; @OTHERS is the modulus that spreads lines over the suppliers other than 1. For
// 1000 lines and 100 suppliers the values are 999, 100 and 99.
QByteArray Expand(const char* text, const Size& s)
{
    return QByteArray(text)
        .replace("@LAST_LINE", QByteArray::number(s.lines - 1))
        .replace("@SUPPLIERS", QByteArray::number(s.suppliers))
        .replace("@OTHERS", QByteArray::number(s.suppliers - 1));
}

const char* const PgLines[] = {
    "UPDATE T0102010 SET ComeAndGoCheck = 1, ACItemFormat = 'S:Y' WHERE AcctID = 1001",
    "UPDATE T0210100 SET TaxDate = DocDate, DocSNum = '记-' || DocNum",
    "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) SELECT s, 'S' || lpad(s::text, 6, '0'), '供应商' || s "
    "FROM generate_series(1, @SUPPLIERS) AS s",
    "INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, AcctDC, ItCur, ExchRate, ItDebit, ItCredit, ItDebitFC, "
    "ItCreditFC, SupplierID, ItExplanation) "
    "SELECT 1 + i / 10, 1 + i % 10, 1 + i % 10, 1001, 'C', 'RMB', 1, "
    "CASE WHEN i % 2 = 0 THEN (i / 2) % 1000 + 0.37 END, CASE WHEN i % 2 = 1 THEN (i / 2) % 1000 + 0.37 END, "
    "CASE WHEN i % 2 = 0 THEN (i / 2) % 1000 + 0.37 END, CASE WHEN i % 2 = 1 THEN (i / 2) % 1000 + 0.37 END, "
    "CASE WHEN i % 20 < 2 THEN 1 ELSE 2 + (i / 2) % @OTHERS END, '摘要' || (i % 100) "
    "FROM generate_series(0, @LAST_LINE) AS i",
    "INSERT INTO T0211018 (PeriodID, AcctID, DataType, CurrCode, SupplierID, InitDC, InitBalance, InitBalanceFC) "
    "SELECT 1, 1001, 0, 'RMB', s, 'C', s % 1000 + 0.5, s % 1000 + 0.5 FROM generate_series(1, @SUPPLIERS) AS s",
    "INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, SupplierID, InitBalance, InitBalanceFC, Balance, BalanceFC) "
    "SELECT 1, 1001, 0, 'RMB', s, -(s % 1000 + 0.5), -(s % 1000 + 0.5), -(s % 1000 + 0.5), -(s % 1000 + 0.5) "
    "FROM generate_series(1, @SUPPLIERS) AS s",
    "UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 1 WHERE DefID = 1",
};

// Recursive queries stand in for generate_series and printf for lpad. The WHERE tests the previous
// value, so the series includes its upper bound.
const char* const SqliteLines[] = {
    "UPDATE T0102010 SET ComeAndGoCheck = 1, ACItemFormat = 'S:Y' WHERE AcctID = 1001",
    "UPDATE T0210100 SET TaxDate = DocDate, DocSNum = '记-' || DocNum",
    "WITH RECURSIVE g(s) AS (SELECT 1 UNION ALL SELECT s + 1 FROM g WHERE s < @SUPPLIERS) "
    "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) SELECT s, printf('S%06d', s), '供应商' || s FROM g",
    "WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < @LAST_LINE) "
    "INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, AcctDC, ItCur, ExchRate, ItDebit, ItCredit, ItDebitFC, "
    "ItCreditFC, SupplierID, ItExplanation) "
    "SELECT 1 + i / 10, 1 + i % 10, 1 + i % 10, 1001, 'C', 'RMB', 1, "
    "CASE WHEN i % 2 = 0 THEN (i / 2) % 1000 + 0.37 END, CASE WHEN i % 2 = 1 THEN (i / 2) % 1000 + 0.37 END, "
    "CASE WHEN i % 2 = 0 THEN (i / 2) % 1000 + 0.37 END, CASE WHEN i % 2 = 1 THEN (i / 2) % 1000 + 0.37 END, "
    "CASE WHEN i % 20 < 2 THEN 1 ELSE 2 + (i / 2) % @OTHERS END, '摘要' || (i % 100) FROM g",
    "WITH RECURSIVE g(s) AS (SELECT 1 UNION ALL SELECT s + 1 FROM g WHERE s < @SUPPLIERS) "
    "INSERT INTO T0211018 (PeriodID, AcctID, DataType, CurrCode, SupplierID, InitDC, InitBalance, InitBalanceFC) "
    "SELECT 1, 1001, 0, 'RMB', s, 'C', s % 1000 + 0.5, s % 1000 + 0.5 FROM g",
    "WITH RECURSIVE g(s) AS (SELECT 1 UNION ALL SELECT s + 1 FROM g WHERE s < @SUPPLIERS) "
    "INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, SupplierID, InitBalance, InitBalanceFC, Balance, BalanceFC) "
    "SELECT 1, 1001, 0, 'RMB', s, -(s % 1000 + 0.5), -(s % 1000 + 0.5), -(s % 1000 + 0.5), -(s % 1000 + 0.5) FROM g",
    "UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 1 WHERE DefID = 1",
};

} // namespace

// An unset or non-numeric variable reads as 0, falls outside the range and leaves the defaults.
// Rounding down to a multiple of 20 keeps supplier 1's share exact: 1234 becomes 1220 lines, 122
// suppliers and 122 lines for supplier 1.
Size SizeFromEnv()
{
    Size s;
    const int lines = qEnvironmentVariableIntValue("TALLY_BENCH_COMEGO_LINES");
    if (lines >= 1000 && lines <= 1000000) {
        s.lines = lines / 20 * 20;
        s.suppliers = s.lines / 10;
        s.bigSupplierLines = s.lines / 10;
    }
    return s;
}

Size Fill(tallybench::ServerBench& bench)
{
    const Size size = SizeFromEnv();
    QElapsedTimer t;
    t.start();
    std::vector<QByteArray> pg, lite;
    // Only the leading seed statements are taken; the lines and balances come from the lists
    // above.
    for (int i = 0; i < SeedStatements; ++i) {
        pg.push_back(ledgerbench::PgFill[i]);
        lite.push_back(ledgerbench::SqliteFill[i]);
    }
    for (const char* text : PgLines)
        pg.push_back(Expand(text, size));
    for (const char* text : SqliteLines)
        lite.push_back(Expand(text, size));
    // These pointers borrow the buffers of pg and lite, so they are collected only once both
    // vectors are complete, and the vectors must stay unchanged until FillBackend returns.
    std::vector<const char*> pgTexts, liteTexts;
    for (const QByteArray& s : pg)
        pgTexts.push_back(s.constData());
    for (const QByteArray& s : lite)
        liteTexts.push_back(s.constData());
    bench.FillBackend(pgTexts, liteTexts);
    std::fprintf(stderr, "fill: %d lines, %d suppliers, %.1f s\n", size.lines, size.suppliers, double(t.elapsed()) / 1000);
    return size;
}

} // namespace comegofill
