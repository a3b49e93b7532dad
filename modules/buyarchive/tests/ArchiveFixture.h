#pragma once
// The payables records' tests: a logged-in shell on an in-process server
// with a temporary account set (SQLite or PostgreSQL), this program's copy
// of the plug-in, full rights on 3331, 3332 and 3340 and documents of known
// amounts and ages (cut-off 2026-06-30, balance range June 2026):
//
//   suppliers 1 C01, 2 C01A, 3 c01b, 4 C01-2, 5 张三, 6 Z0, 7 N1, 8 P9
//   (codes where one is a prefix of another, case, "-" and Chinese)
//   C01   invoices of ages 0, 1, 30, 31, 90, 91 with balances 1, 2, 4, 8,
//         16, 32 (buckets 1-30: 6, 31-60: 8, 61-90: 16, over 90: 32); an
//         opening payable of 100 dated after the range; a payment line of 5
//         in the range; an open receipt of 7 in the range
//   C01A  10, age 10       c01b  5, age 100      张三 3, age 20 (USD, FC 0.5)
//   C01-2 7, age 45, and a draft of 100, age 5
//   Z0    an invoice of 9 (age 5) and a credit note of 9 (age 40): nets to 0
//   N1    a credit note of 4, age 70: a negative balance
//   P9    an invoice of 6 paid in full in the range (balance 0)

#include "modules/querykit/tests/QueryListFixture.h"

namespace archivetest {

using querykittest::Values;

inline constexpr int ArchiveTypes[] = {3331, 3332, 3340};

class Fixture : public querykittest::ListFixture {
protected:
    Fixture() : ListFixture({std::begin(ArchiveTypes), std::end(ArchiveTypes)}) {}

    void Seed() override
    {
        Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (1, 'C01', '华东钢铁'), "
                               "(2, 'C01A', '华东五金'), (3, 'c01b', '小写供应商'), (4, 'C01-2', '分号供应商'), "
                               "(5, '张三', '张三商行'), (6, 'Z0', '零余额'), (7, 'N1', '负余额'), (8, 'P9', '已付清')"));
        Execute(QStringLiteral("INSERT INTO T0100035 (CurrCode, CurrName, FormatStr) VALUES ('USD', '美元', ',0.00;-,0.00')"));
        const QString invoice = QStringLiteral(
            "INSERT INTO %1 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, SuppCode, DocCur, DocRate, "
            "DocTotal, DocTotalFC, AcctPayment, AcctPaymentFC, DocBalance, DocBalanceFC, LinkMan, LinkPhone) VALUES %2");
        Execute(invoice.arg(QStringLiteral("T0330300"), QStringLiteral(
            "(1, 3303, 'PI01', '2026-06-30', 'AC', 1, 'C01', 'RMB', 1, 1, 1, 0, 0, 1, 1, '王工', '111'), "
            "(2, 3303, 'PI02', '2026-06-29', 'AC', 1, 'C01', 'RMB', 1, 2, 2, 0, 0, 2, 2, '王工', NULL), "
            "(3, 3303, 'PI03', '2026-05-31', 'AC', 1, 'C01', 'RMB', 1, 4, 4, 0, 0, 4, 4, NULL, NULL), "
            "(4, 3303, 'PI04', '2026-05-30', 'CL', 1, 'C01', 'RMB', 1, 8, 8, 0, 0, 8, 8, NULL, NULL), "
            "(5, 3303, 'PI05', '2026-04-01', 'AC', 1, 'C01', 'RMB', 1, 16, 16, 0, 0, 16, 16, NULL, NULL), "
            "(6, 3303, 'PI06', '2026-03-31', 'AC', 1, 'C01', 'RMB', 1, 32, 32, 0, 0, 32, 32, NULL, NULL), "
            "(7, 3303, 'PI07', '2026-06-20', 'AC', 2, 'C01A', 'RMB', 1, 10, 10, 0, 0, 10, 10, NULL, NULL), "
            "(8, 3303, 'PI08', '2026-03-22', 'AC', 3, 'c01b', 'RMB', 1, 5, 5, 0, 0, 5, 5, NULL, NULL), "
            "(9, 3303, 'PI09', '2026-05-16', 'AC', 4, 'C01-2', 'RMB', 1, 7, 7, 0, 0, 7, 7, NULL, NULL), "
            "(10, 3303, 'PI10', '2026-06-25', 'CG', 4, 'C01-2', 'RMB', 1, 100, 100, 0, 0, 100, 100, NULL, NULL), "
            "(11, 3303, 'PI11', '2026-06-10', 'AC', 5, '张三', 'USD', 6, 3, 0.5, 0, 0, 3, 0.5, NULL, NULL), "
            "(12, 3303, 'PI12', '2026-06-25', 'AC', 6, 'Z0', 'RMB', 1, 9, 9, 0, 0, 9, 9, NULL, NULL), "
            "(13, 3303, 'PI13', '2026-06-15', 'AC', 8, 'P9', 'RMB', 1, 6, 6, 6, 6, 0, 0, NULL, NULL)")));
        Execute(invoice.arg(QStringLiteral("T0330700"), QStringLiteral(
            "(21, 3307, 'CN21', '2026-05-21', 'AC', 6, 'Z0', 'RMB', 1, 9, 9, 0, 0, 9, 9, NULL, NULL), "
            "(22, 3307, 'CN22', '2026-04-21', 'AC', 7, 'N1', 'RMB', 1, 4, 4, 0, 0, 4, 4, NULL, NULL)")));
        Execute(QStringLiteral("INSERT INTO T0331300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, SuppCode, "
                               "DocCur, DocTotal, DocTotalFC, DocBalance, DocBalanceFC) VALUES "
                               "(31, 3313, 'OP31', '2026-08-01', 'AC', 1, 'C01', 'RMB', 100, 100, 100, 100)"));
        Execute(QStringLiteral("INSERT INTO T0220200 (DocEntry, ObjType, DocNum, DocDate, DocStatus) VALUES "
                               "(41, 2202, 'PA41', '2026-06-12', 'AC')"));
        Execute(QStringLiteral("INSERT INTO T0220220 (DocEntry, DocIt, SupplierID, ItTotal, ItTotalFC, ItBalance, ItBalanceFC) "
                               "VALUES (41, 1, 1, 5, 5, 0, 0)"));
        Execute(QStringLiteral("INSERT INTO T0330200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, SuppCode, "
                               "DocCur, DocRate, DocTotal, DocTotalFC, OpenDlvBalance, DocBalance, DocBalanceFC) VALUES "
                               "(51, 3302, 'RC51', '2026-06-18', 'AC', 1, 'C01', 'RMB', 1, 7, 7, 7, 0, 0)"));
    }
};

} // namespace archivetest
