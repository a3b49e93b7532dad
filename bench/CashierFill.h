#pragma once
// The cashier benches' fills: journal lines of one table and the cashier
// closings of every account, on SQLite or PostgreSQL.

#include <QByteArray>
#include <QString>

namespace tallybench {

// The lines of one table: n = 0 … count − 1 on account first + n % accounts,
// day (n / accounts) · 365 / (count / accounts) of 2027, period 12 + month,
// two in three debits; bankColumns: the table has the reconciliation columns
// (bank lines unreconciled, no opening items).
inline QByteArray CashierLineFill(const char* table, int count, int first, int accounts, bool bankColumns, bool pg)
{
    const int perAccount = count / accounts;
    const QString day = QStringLiteral("((n / %1) * 365 / %2)").arg(accounts).arg(perAccount);
    const QString date = pg ? QStringLiteral("(DATE '2027-01-01' + %1)").arg(day)
                            : QStringLiteral("date('2027-01-01', '+' || %1 || ' days')").arg(day);
    const QString stored = pg ? QStringLiteral("CAST(%1 AS timestamp)").arg(date) : date + QStringLiteral(" || ' 00:00:00'");
    const QString month = pg ? QStringLiteral("CAST(EXTRACT(MONTH FROM %1) AS int)").arg(date)
                             : QStringLiteral("CAST(strftime('%m', %1) AS int)").arg(date);
    const QString amount = QStringLiteral("(10 + n % 97 + 0.25)");
    const QString head = pg ? QStringLiteral("SELECT n") : QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM g WHERE n < %1) SELECT n").arg(count - 1);
    return QStringLiteral("INSERT INTO %1 (JournalID, ItAcctID, ItCur, ExchRate, DocDate, DateIndex, DocPeriodID, ItDC, "
                          "ItDebitFC, ItCreditFC, ItTotalFC, ItDebit, ItCredit, ItExplanation, %9HandWrtten) "
                          "%2 + 1, %3 + n % %4, 'RMB', 1, %5, n / %4 % 60 + 1, 12 + %6, "
                          "CASE WHEN n % 3 <> 0 THEN 'D' ELSE 'C' END, CASE WHEN n % 3 <> 0 THEN %7 END, "
                          "CASE WHEN n % 3 = 0 THEN %7 END, %7, CASE WHEN n % 3 <> 0 THEN %7 END, "
                          "CASE WHEN n % 3 = 0 THEN %7 END, '收付', %10 1 FROM %8")
        .arg(QLatin1String(table), head)
        .arg(first)
        .arg(accounts)
        .arg(stored, month, amount,
             pg ? QStringLiteral("generate_series(0, %1) AS g(n)").arg(count - 1) : QStringLiteral("g"))
        .arg(bankColumns ? QStringLiteral("CollateTag, InitTag, ") : QString(), bankColumns ? QStringLiteral("'N', 0,") : QString())
        .toUtf8();
}

// The closings of December 2026 to June 2027 (periods 12–18) of every
// account on one closing table: balance 1000 + 10 · period.
inline QByteArray CashierClosingFill(const char* table, bool pg)
{
    const QString periods = pg ? QStringLiteral("generate_series(12, 18) AS p(p)")
                               : QStringLiteral("(WITH RECURSIVE q(p) AS (SELECT 12 UNION ALL SELECT p + 1 FROM q WHERE p < 18) "
                                                "SELECT p FROM q) p");
    return QStringLiteral("INSERT INTO %1 (CBalanceID, PeriodID, AcctID, CurrCode, Balance, BalanceFC, CashierPost) "
                          "SELECT T.CAccountID * 100 + p.p, p.p, T.AcctID, T.CurrCode, 1000 + 10 * p.p, 1000 + 10 * p.p, 1 "
                          "FROM T0211001 T CROSS JOIN %2")
        .arg(QLatin1String(table), periods)
        .toUtf8();
}

} // namespace tallybench
