/*
 * Fills a test database with ledger rows, then works out the expected balances from those same
 * rows with direct SQL. SeedLedger must run first, since the figures come from the tables and not
 * from constants. DirectPopupRows and DirectClosing both read the current GL period from T0100000
 * and branch on it: earlier periods come from stored balance rows, the current and later ones from
 * stored rows plus voucher lines. Both go through Stored and Lines, which share one itemWhere
 * filter and round every sum in Num.
 */
#pragma once
// A small general ledger for the balance tests: periods 1 to 12 of 2026 and
// 13, 14 of 2027 (a new fiscal year), current GL period 3, stored balance
// rows of account 501 in RMB for periods 2, 3 (and a stale carry in 4), the
// check-item rows of suppliers 7 and 8, and vouchers in every state:
// posted and unposted, cancelled (104), the voucher being edited (108),
// lines in another currency and of another account. DirectPopupRows and
// DirectClosing compute what the balance figures must be by plain queries
// on the tables, rule by rule.

#include "platform/core/Decimal.h"
#include "testing/TestServer.h"

#include <QList>
#include <QString>

namespace tallytest {

// The account is written out as 501 in the seed text as well, so a change here needs the same
// change there.
constexpr int kLedgerAcct = 501;
// Lines leaves this voucher out of every sum. Its debit of 500 would otherwise raise the debits of
// period 3 from 110 to 610.
constexpr int kEditedDoc = 108;

// One row of figures. DirectPopupRows sets type to the row index 0 to 5, DirectClosing leaves it
// 0, and neither fills desc or dc, so only type and v carry computed data.
struct BalanceFigures {
    int type = 0;
    QString desc;
    QString dc;
    platform::Decimal v[3];   // Value, ValueFC, Qty
};

// Nothing is cleared first, so the worked figures hold only if the database has no other RMB lines
// or balance rows for account 501. The row with DefID 1 must exist already, because the period is
// set by an UPDATE.
inline void SeedLedger(AccountSetDb& db)
{
    // In T0211007 the FC amounts differ from the plain ones (100 against 101 for the opening of
    // period 3), so reading the wrong column changes the result. The doubled quote in 'P''1'
    // stores a project code with an apostrophe in it.
    const char* statements[] = {
        "UPDATE T0100000 SET GLNowPeriodID = 3 WHERE DefID = 1",
        "INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked) "
        "VALUES (13, 2027, 1, '2027-01', '2027年第1期', '2027-01-01', '2027-01-31', 'Y', 'N')",
        "INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, Active, Locked) "
        "VALUES (14, 2027, 2, '2027-02', '2027年第2期', '2027-02-01', '2027-02-28', 'Y', 'N')",
        "INSERT INTO T0210100 (DocEntry, NumCa, DocNum, PeriodID, DocStatus, DueTag) VALUES "
        "(101, 1, '1', 2, 'AC', 1), (102, 1, '2', 3, 'AC', 1), (103, 1, '3', 3, 'CG', 0), (104, 1, '4', 3, 'CA', 0), "
        "(105, 1, '5', 4, 'CG', 0), (106, 1, '6', 5, 'AC', 0), (107, 1, '7', 13, 'CG', 0), (108, 1, '8', 3, 'CG', 0), "
        "(109, 1, '9', 14, 'CG', 0), (110, 1, '10', 4, 'AC', 1)",
        "INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ItDebit, ItCredit, ItDebitFC, ItCreditFC, Qty, "
        "SupplierID, Project) VALUES "
        "(101, 1, 501, 'RMB', 70, NULL, 70, NULL, 2, 7, NULL), (101, 2, 501, 'RMB', NULL, 20, NULL, 20, 1, NULL, NULL), "
        "(102, 1, 501, 'RMB', 30, NULL, 30, NULL, 2, 7, NULL), (102, 2, 501, 'RMB', NULL, 5, NULL, 5, 1, NULL, NULL), "
        "(103, 1, 501, 'RMB', 80, NULL, 80, NULL, 4, 7, 'P''1'), (103, 2, 501, 'RMB', NULL, 12.5, NULL, 12.5, 1, 8, NULL), "
        "(103, 3, 501, 'USD', 10, NULL, 1.5, NULL, NULL, 7, NULL), (103, 4, 502, 'RMB', NULL, 67.5, NULL, 67.5, NULL, 7, NULL), "
        "(104, 1, 501, 'RMB', 1000, NULL, 1000, NULL, 9, 7, NULL), "
        "(105, 1, 501, 'RMB', 15, NULL, 15, NULL, 1, 7, NULL), (105, 2, 501, 'RMB', NULL, 40, NULL, 40, 2, 7, 'P''1'), "
        "(106, 1, 501, 'RMB', 33.333333, NULL, 33.333333, NULL, 3.5, 8, NULL), "
        "(107, 1, 501, 'RMB', NULL, 21, NULL, 21, NULL, 7, 'P''1'), (107, 2, 501, 'RMB', 4.25, NULL, 4.25, NULL, 1, 7, 'P''1'), "
        "(108, 1, 501, 'RMB', 500, NULL, 500, NULL, 5, 7, NULL), "
        "(109, 1, 501, 'RMB', 2, NULL, 2, NULL, NULL, 7, NULL), "
        "(110, 1, 501, 'RMB', 9, NULL, 9, NULL, 1, 7, NULL)",
        "INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, InitBalanceQty, InitBalance, InitBalanceFC, "
        "DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, YearCreditQty, "
        "YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC) VALUES "
        "(2, 501, 0, 'RMB', 1, 50, 51, 2, 70, 71, 1, 20, 21, 4, 170, 171, 2, 40, 41, 2, 100, 101), "
        "(3, 501, 0, 'RMB', 2, 100, 101, 2, 30, 31, 1, 5, 6, 6, 200, 202, 3, 45, 47, 3, 125, 126), "
        "(4, 501, 0, 'RMB', 9, 999, 999, NULL, NULL, NULL, NULL, NULL, NULL, 9, 999, 999, 9, 999, 999, 9, 999, 999)",
        "INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, SupplierID, Project, InitBalanceQty, InitBalance, "
        "InitBalanceFC, DebitQty, Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit, YearDebitFC, "
        "YearCreditQty, YearCredit, YearCreditFC, BalanceQty, Balance, BalanceFC) VALUES "
        "(2, 501, 0, 'RMB', 7, NULL, 1, 20, 20, 2, 70, 70, NULL, NULL, NULL, 3, 90, 90, NULL, 10, 10, 3, 90, 90), "
        "(2, 501, 0, 'RMB', 8, NULL, NULL, 30, 30, NULL, NULL, NULL, 1, 20, 20, NULL, 80, 80, 1, 30, 30, -1, 10, 10), "
        "(3, 501, 0, 'RMB', 7, NULL, 3, 90, 90, 2, 30, 30, NULL, NULL, NULL, 5, 120, 120, NULL, 10, 10, 5, 120, 120), "
        "(3, 501, 0, 'RMB', 7, 'P''1', NULL, 5, 5, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 5, 5, NULL, NULL, NULL, NULL, 5, 5), "
        "(3, 501, 0, 'RMB', 8, NULL, -1, 10, 10, NULL, NULL, NULL, 1, 5, 5, NULL, 80, 80, 2, 35, 35, -2, 5, 5)",
    };
    // The period names contain Chinese text, so the literals are decoded as UTF-8.
    for (const char* sql : statements)
        db.Execute(QString::fromUtf8(sql));
}

namespace ledgerdirect {

// SUM over no matching rows gives NULL rather than 0, and that is what FromVariant then receives.
// Rounding to 6 places matches the finest amount in the seed, 33.333333.
inline platform::Decimal Num(AccountSetDb& db, const QString& sql)
{
    return platform::Decimal::FromVariant(db.Value(sql)).Round(6);
}

// One sum over the lines of account 501 in RMB of vouchers in periods from
// to to, not cancelled, not the edited voucher, optionally unposted only.
inline platform::Decimal Lines(AccountSetDb& db, const QString& expr, int from, int to, bool unpostedOnly,
                               const QString& itemWhere)
{
    // itemWhere is appended as it stands, so it must be empty or begin with " AND ". It goes in
    // with the last arg call, so a percent sign in it is not taken for a placeholder.
    return Num(db, QStringLiteral("SELECT SUM(%1) FROM T0210120 L, T0210100 H WHERE H.DocEntry = L.DocEntry "
                                  "AND L.ItAcctID = %2 AND L.ItCur = 'RMB' AND L.DocEntry <> %3 AND H.PeriodID >= %4 "
                                  "AND H.PeriodID <= %5 AND H.DocStatus <> 'CA'%6%7")
                       .arg(expr)
                       .arg(kLedgerAcct)
                       .arg(kEditedDoc)
                       .arg(from)
                       .arg(to)
                       .arg(unpostedOnly ? QStringLiteral(" AND H.DueTag = 0") : QString(), itemWhere));
}

// An empty itemWhere reads the account totals, any other reads the check-item rows. The table has
// no alias here, so the filter must use bare column names. SUM matters because a filter can match
// several rows: supplier 7 opens period 3 with 90 + 5 = 95.
inline platform::Decimal Stored(AccountSetDb& db, const QString& column, int period, const QString& itemWhere)
{
    return Num(db, QStringLiteral("SELECT SUM(%1) FROM %2 WHERE PeriodID = %3 AND AcctID = %4 AND CurrCode = 'RMB'%5")
                       .arg(column, itemWhere.isEmpty() ? QStringLiteral("T0211007") : QStringLiteral("T0211008"))
                       .arg(period)
                       .arg(kLedgerAcct)
                       .arg(itemWhere));
}

// The index k picks amount, FC amount or quantity, in the order of BalanceFigures::v. Lines have a
// single Qty column for both sides, so the CASE yields NULL for lines without a debit and SUM
// skips them.
inline QString DebitOf(int k)
{
    return k == 0 ? QStringLiteral("L.ItDebit") : k == 1 ? QStringLiteral("L.ItDebitFC")
                                                         : QStringLiteral("CASE WHEN L.ItDebit <> 0 THEN L.Qty END");
}
inline QString CreditOf(int k)
{
    return k == 0 ? QStringLiteral("L.ItCredit") : k == 1 ? QStringLiteral("L.ItCreditFC")
                                                          : QStringLiteral("CASE WHEN L.ItCredit <> 0 THEN L.Qty END");
}
// Completes the stored column names, so "InitBalance" becomes InitBalanceFC or InitBalanceQty. The
// index must mean the same here as in DebitOf and CreditOf.
inline QString Suffix(int k)
{
    return k == 0 ? QString() : k == 1 ? QStringLiteral("FC") : QStringLiteral("Qty");
}

} // namespace ledgerdirect

// The six figures of the balance popup for period p.
inline QList<BalanceFigures> DirectPopupRows(AccountSetDb& db, int p, const QString& itemWhere)
{
    using namespace ledgerdirect;
    const int np = db.Value(QStringLiteral("SELECT GLNowPeriodID FROM T0100000 WHERE DefID = 1")).ToInt();
    // First period of the fiscal year that p falls in: for 14 this is 13.
    const int yp = db.Value(QStringLiteral("SELECT MAX(PeriodID) FROM T0102000 WHERE PeriodID <= %1 AND [No] = 1")
                                .arg(p))
                       .ToInt();
    QList<BalanceFigures> rows(6);
    for (int i = 0; i < 6; ++i)
        rows[i].type = i;
    // A period before the current one is taken from its stored rows alone, without voucher lines.
    // With no stored row the result is an empty list, not six zero rows.
    if (p < np) {
        if (db.Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PeriodID = %2 AND AcctID = %3 AND CurrCode = 'RMB'%4")
                         .arg(itemWhere.isEmpty() ? QStringLiteral("T0211007") : QStringLiteral("T0211008"))
                         .arg(p)
                         .arg(kLedgerAcct)
                         .arg(itemWhere))
                .ToInt() == 0)
            return {};
        // The order fixes the meaning of the row index, and the branches below fill rows 0 to 5 in
        // the same order.
        const char* columns[] = {"InitBalance", "Debit", "Credit", "YearDebit", "YearCredit", "Balance"};
        for (int i = 0; i < 6; ++i)
            for (int k = 0; k < 3; ++k)
                rows[i].v[k] = Stored(db, QLatin1String(columns[i]) + Suffix(k), p, itemWhere);
        return rows;
    }
    for (int k = 0; k < 3; ++k) {
        const QString s = Suffix(k);
        const auto stored = [&](const char* column) { return Stored(db, QLatin1String(column) + s, np, itemWhere); };
        // Stored figures of the current period already hold the posted vouchers, so only unposted
        // lines are added. For period 3 without a filter, voucher 103 adds 80 and 12.5: debit 30 +
        // 80 = 110, credit 5 + 12.5 = 17.5, balance 125 + 80 - 12.5 = 192.5.
        if (p == np) {
            const auto d = Lines(db, DebitOf(k), np, np, true, itemWhere);
            const auto c = Lines(db, CreditOf(k), np, np, true, itemWhere);
            rows[0].v[k] = stored("InitBalance");
            rows[1].v[k] = stored("Debit") + d;
            rows[2].v[k] = stored("Credit") + c;
            rows[3].v[k] = stored("YearDebit") + d;
            rows[4].v[k] = stored("YearCredit") + c;
            rows[5].v[k] = stored("Balance") + d - c;
            continue;
        }
        // Later periods roll forward from the opening of the current period, so posted and
        // unposted lines both count; starting from Balance would count the posted ones twice. For
        // period 4 this gives 100 + 110 - 17.5 = 192.5. The stored row of period 4 itself, with
        // its 999, is not read.
        const auto open = stored("InitBalance") + Lines(db, DebitOf(k), np, p - 1, false, itemWhere) -
                          Lines(db, CreditOf(k), np, p - 1, false, itemWhere);
        const auto d = Lines(db, DebitOf(k), p, p, false, itemWhere);
        const auto c = Lines(db, CreditOf(k), p, p, false, itemWhere);
        rows[0].v[k] = open;
        rows[1].v[k] = d;
        rows[2].v[k] = c;
        // When p lies in a later fiscal year, the year totals start afresh at yp and use no stored
        // figure. For period 14 the year debit is 4.25 + 2 = 6.25.
        if (yp > np) {
            rows[3].v[k] = Lines(db, DebitOf(k), yp, p, false, itemWhere);
            rows[4].v[k] = Lines(db, CreditOf(k), yp, p, false, itemWhere);
        } else {
            // YearDebit less Debit is the year total before the current period, whose lines are
            // then counted in full. For period 4: 134 + 200 - 30 = 304.
            rows[3].v[k] = Lines(db, DebitOf(k), np, p, false, itemWhere) + stored("YearDebit") - stored("Debit");
            rows[4].v[k] = Lines(db, CreditOf(k), np, p, false, itemWhere) + stored("YearCredit") - stored("Credit");
        }
        rows[5].v[k] = open + d - c;
    }
    return rows;
}

// The closing balance the deficit check reads for period p.
inline BalanceFigures DirectClosing(AccountSetDb& db, int p, const QString& itemWhere)
{
    using namespace ledgerdirect;
    const int np = db.Value(QStringLiteral("SELECT GLNowPeriodID FROM T0100000 WHERE DefID = 1")).ToInt();
    BalanceFigures row;
    for (int k = 0; k < 3; ++k) {
        const QString s = Suffix(k);
        // Unlike DirectPopupRows, this does not check whether a stored row exists, so a row of
        // figures is returned either way.
        if (p < np) {
            row.v[k] = Stored(db, QStringLiteral("Balance") + s, p, itemWhere);
            continue;
        }
        // Quantity is summed in one signed pass: a NULL or zero debit falls to ELSE and counts as
        // negative. For period 3 that is 2 + 2 - 1 + 4 - 1 = 6, the same as the popup's closing
        // quantity of 3 + 4 - 1.
        const QString qty = QStringLiteral("CASE WHEN L.ItDebit <> 0 THEN L.Qty ELSE -L.Qty END");
        const QString amount = k == 0 ? QStringLiteral("L.ItDebit") : QStringLiteral("L.ItDebitFC");
        const QString credit = k == 0 ? QStringLiteral("L.ItCredit") : QStringLiteral("L.ItCreditFC");
        // The range runs from the current period through p itself, so for p equal to the current
        // period its own lines are included, posted or not.
        row.v[k] = Stored(db, QStringLiteral("InitBalance") + s, np, itemWhere) +
                   (k == 2 ? Lines(db, qty, np, p, false, itemWhere)
                           : Lines(db, amount, np, p, false, itemWhere) - Lines(db, credit, np, p, false, itemWhere));
    }
    return row;
}

} // namespace tallytest
