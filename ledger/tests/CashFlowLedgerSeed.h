#pragma once
// The cash-flow ledger of the cash-flow tests (the engine's and the
// forms'), on the test ledger of LedgerBookFixture.h (seeded, nothing
// posted): cash 1001 and the banks 100201, 100202 marked as cash-flow,
// cash and bank accounts; categories of class 0 below the system's 14
// ("0.01.") and 15 ("0.02."): 20 operating (title and net), 21 inflows and
// 22 outflows (subtotals), 30 investing on one line, 40 financing as its
// subtotal alone, 50 in the supplementary part (title). Items: 101, 102
// inflows of 21; 201 outflow of 22; 301 inflow of 30; 401 outflow of 40;
// 501 of 50. Vouchers of 2026-02 (the GL start) and 2026-03, one split
// line each on the cash line: 2001 (02-03) 1001/11220101 300 item 101,
// supplementary 501; 2002 (02-10) 2202/100201 120 item 201; 2003 (02-12)
// 1001/11220102 300 item 102, supplementary 101; 2004 (02-13) cancelled
// 1001/2202 9 999 item 101; 2005 (02-20) 1001/1601 50 item 301; 2007
// (02-15) 100202 USD 10 = 70 / 11220101 item 101; 3001 (03-05) 2202/100201
// 80 item 401. Openings: item 101 RMB 25; cash at the beginning (-2) RMB 10.

#include "ledger/tests/LedgerBookFixture.h"

#include <QStringList>

namespace ledgertest {

inline void AddSplit(LedgerBook& book, int doc, int line, int acct, const char* cur, int collate, int item, int supplementary,
                     const char* total, const char* totalFC)
{
    book.Db().Execute(QStringLiteral("INSERT INTO T0210111 (DocEntry, DocIt, AcctID, CurrCode, RowID, CollateDocIt, DacvID, "
                                     "ExcursusDacvID, ItTotal, ItTotalFC) VALUES (%1, %2, %3, '%4', 1, %5, %6, %7, %8, %9)")
                          .arg(doc)
                          .arg(line)
                          .arg(acct)
                          .arg(QLatin1String(cur))
                          .arg(collate)
                          .arg(item)
                          .arg(supplementary)
                          .arg(QLatin1String(total), QLatin1String(totalFC)));
}

// A two-line local voucher with one split line on its cash line.
inline void AddCashVoucher(LedgerBook& book, int doc, int period, const QDate& date, const char* status, int debit, int credit,
                           const char* amount, int item, int supplementary, int cashLine = 1)
{
    book.AddVoucher({doc, period, kWordJi, QString(), status,
                     {{debit, "RMB", amount, "", amount, "", ""}, {credit, "RMB", "", amount, "", amount, ""}},
                     date});
    AddSplit(book, doc, cashLine, cashLine == 1 ? debit : credit, "RMB", cashLine == 1 ? 2 : 1, item, supplementary, amount,
             amount);
}

inline void SeedCashFlow(LedgerBook& book)
{
    tallytest::AccountSetDb& db = book.Db();
    db.Execute(QStringLiteral("UPDATE T0102010 SET IsCashFlow = 1, IsCash = 1 WHERE AcctID = 1001"));
    db.Execute(QStringLiteral("UPDATE T0102010 SET IsCashFlow = 1, IsBank = 1 WHERE AcctID IN (100201, 100202)"));
    const struct {
        int level;
        const char* code;
        const char* name;
        int levels;
        const char* flag;
    } categories[] = {{20, "0.03.", "经营活动产生的现金流量", 1, "DacvCalTag"},
                      {21, "0.03.01.", "经营活动现金流入", 2, "DacvSumTag"},
                      {22, "0.03.02.", "经营活动现金流出", 2, "DacvSumTag"},
                      {30, "0.04.", "投资活动产生的现金流量", 1, "DacvGroupTag"},
                      {40, "0.05.", "筹资活动产生的现金流量", 1, "DacvSumGroupTag"},
                      {50, "0.02.01.", "将净利润调节为经营活动现金流量", 2, "DacvTitleTag"}};
    for (const auto& c : categories) {
        QStringList flags;
        for (const char* f : {"DacvCalTag", "DacvSumTag", "DacvTitleTag", "DacvGroupTag", "DacvSumGroupTag"})
            flags << (QLatin1String(f) == QLatin1String(c.flag) ? QStringLiteral("1") : QStringLiteral("0"));
        db.Execute(QStringLiteral("INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvClassName, DacvLevels, "
                                  "DacvLevelCode, DacvCalTag, DacvSumTag, DacvTitleTag, DacvGroupTag, DacvSumGroupTag) "
                                  "VALUES (%1, 0, '%1', ?, %2, '%3', %4)")
                       .arg(c.level)
                       .arg(c.levels)
                       .arg(QLatin1String(c.code), flags.join(QStringLiteral(", "))),
                   {Variant(QString::fromUtf8(c.name))});
    }
    const struct {
        int id, level;
        const char* dc;
    } items[] = {{101, 21, "D"}, {102, 21, "D"}, {201, 22, "C"}, {301, 30, "D"}, {401, 40, "C"}, {501, 50, "D"}};
    for (const auto& i : items)
        db.Execute(QStringLiteral("INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName, DacvLevel, DacvDC) "
                                  "VALUES (%1, 0, '%1', '项目%1', %2, '%3')")
                       .arg(i.id)
                       .arg(i.level)
                       .arg(QLatin1String(i.dc)));
    AddCashVoucher(book, 2001, 2, QDate(2026, 2, 3), "CG", 1001, 11220101, "300", 101, 501);
    AddCashVoucher(book, 2002, 2, QDate(2026, 2, 10), "CG", 2202, 100201, "120", 201, 0, 2);
    AddCashVoucher(book, 2003, 2, QDate(2026, 2, 12), "CG", 1001, 11220102, "300", 102, 101);
    AddCashVoucher(book, 2004, 2, QDate(2026, 2, 13), "CA", 1001, 2202, "9999", 101, 0);
    AddCashVoucher(book, 2005, 2, QDate(2026, 2, 20), "CG", 1001, 1601, "50", 301, 0);
    AddCashVoucher(book, 3001, 3, QDate(2026, 3, 5), "CG", 2202, 100201, "80", 401, 0, 2);
    book.AddVoucher({2007, 2, kWordJi, QString(), "CG",
                     {{100202, "USD", "70", "", "10", "", ""}, {11220101, "RMB", "", "70", "", "70", ""}},
                     QDate(2026, 2, 15)});
    AddSplit(book, 2007, 1, 100202, "USD", 2, 101, 0, "70", "10");
    db.Execute(QStringLiteral("INSERT INTO T0211006 (DacvID, DacvLevel, CurrCode, InitValue, InitValueFC) VALUES "
                              "(101, 21, 'RMB', 25, 25), (-2, 0, 'RMB', 10, 10)"));
}

} // namespace ledgertest
