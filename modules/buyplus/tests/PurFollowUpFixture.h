#pragma once
// The purchase follow-up lists' tests: a logged-in shell on an in-process
// server with a temporary account set (SQLite or PostgreSQL), full rights on
// the five lists' types and a seed of one supplier's year:
//
//   suppliers 1 S01 华北钢材, 2 S02 奥'林五金, 3 S03 华南塑料, 4 S10 华北二厂
//   orders (3301)  1 PO1 03-01 AC S01: line 1 open 5, line 2 open 0,
//                    line 3 cancelled ("A") open 3
//                  2 PO2 03-05 CG S02 open 2, 3 PO3 03-06 CA S02 open 1,
//                  4 PO4 03-03 CL S03 open 4, 5 PO5 04-10 AC S01 open 1
//   receipts 3302  21 RC1 03-08 AC S01 open amount 30 (rate 0), line open 3
//                  22 RC2 03-02 AC S03 open 0, 23 RC3 03-04 CH S02 open 20,
//                  24 RC4 03-07 CL S02 open 10, line open 1
//   bills 3303     31 BL1 02-10 S01 100 (open 60), 32 BL2 02-15 S01 100
//                  (open 100), 33 BL3 03-10 S01 50.10 paid at once 20 (open
//                  30.10), 34 BL4 03-01 S01 7 (a draft), 35 BL5 03-11 S03 15
//                  (open 0)
//   credit note    41 CN1 03-12 S01 10 (open 10); return 51 RT1 03-09 S01
//                  open 5; opening payable 61 OP1 01-01 S01 20
//   payments 2202  71 PY1 03-15 S01 300 (buyer B01, bank), 72 PY2 03-16 S01
//                  200 (B02, cash), 73 PY3 02-20 and 74 PY4 02-21 S01 30
//                  each (equal, before), 75 PY5 03-18 S02 25 closed
//   refund 2203    81 RF1 03-20 S01 50
//   write-offs     91 (2309) 03-21 S01 line case 13 credit 5,
//                  92 (2209) 03-22 S01 line case 11 debit 3, case 15 9
//
// The statement of S01 for March (receipts counted, drafts not): the
// opening 60 debit, 220 credit (balance 160); then credits 30, -5, 50.10,
// -10, -5 and debits 20, 300, 200, -50, -3: the last balance -246.90.

#include "modules/querykit/tests/QueryListFixture.h"

namespace purfollowuptest {

using platform::Variant;
using querykittest::Values;

inline constexpr int ListTypes[] = {3397, 3336, 3337, 3338, 3339, 3369};

class Fixture : public querykittest::ListFixture {
protected:
    Fixture() : ListFixture({std::begin(ListTypes), std::end(ListTypes)}) {}

    void Seed() override
    {
        Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (1, 'B01', '周八'), (2, 'B02', '吴九')"));
        Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, DocCur, LastPurDate) VALUES "
                               "(1, 'S01', '华北钢材', 'RMB', '2026-03-01'), (2, 'S02', '奥''林五金', 'RMB', '2026-02-01'), "
                               "(3, 'S03', '华南塑料', 'RMB', '2026-01-01'), (4, 'S10', '华北二厂', 'RMB', '2026-03-05')"));
        Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName) VALUES (1, '1001', '现金'), (2, '1002', '银行存款')"));
        Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc) VALUES (1, 'A01', '钢板'), (2, 'B01', '塑料粒')"));
        const QString trade = QStringLiteral(
            "INSERT INTO %1 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, SuppCode, DocSuppName, BuyerID, "
            "DocCur, DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC) VALUES (%2)");
        const struct {
            const char* table;
            const char* values;
            const char* update;   // the open receipt amount or the payment at once
        } docs[] = {
            {"T0330100", "1, 3301, 'PO1', '2026-03-01', 'AC', 1, 'S01', '华北钢材', 1, 'RMB', 1, 90, 90, NULL, NULL", nullptr},
            {"T0330100", "2, 3301, 'PO2', '2026-03-05', 'CG', 2, 'S02', '奥''林五金', 2, 'RMB', 1, 20, 20, NULL, NULL", nullptr},
            {"T0330100", "3, 3301, 'PO3', '2026-03-06', 'CA', 2, 'S02', '奥''林五金', 2, 'RMB', 1, 10, 10, NULL, NULL", nullptr},
            {"T0330100", "4, 3301, 'PO4', '2026-03-03', 'CL', 3, 'S03', '华南塑料', 2, 'RMB', 1, 40, 40, NULL, NULL", nullptr},
            {"T0330100", "5, 3301, 'PO5', '2026-04-10', 'AC', 1, 'S01', '华北钢材', 1, 'RMB', 1, 10, 10, NULL, NULL", nullptr},
            {"T0330200", "21, 3302, 'RC1', '2026-03-08', 'AC', 1, 'S01', '华北钢材', 1, 'RMB', 0, 30, 30, NULL, NULL", "OpenDlvBalance = 30"},
            {"T0330200", "22, 3302, 'RC2', '2026-03-02', 'AC', 3, 'S03', '华南塑料', 2, 'RMB', 1, 12, 12, NULL, NULL", "OpenDlvBalance = 0"},
            {"T0330200", "23, 3302, 'RC3', '2026-03-04', 'CH', 2, 'S02', '奥''林五金', 2, 'RMB', 1, 20, 20, NULL, NULL", "OpenDlvBalance = 20"},
            {"T0330200", "24, 3302, 'RC4', '2026-03-07', 'CL', 2, 'S02', '奥''林五金', 2, 'RMB', 1, 10, 10, NULL, NULL", "OpenDlvBalance = 10"},
            {"T0330300", "31, 3303, 'BL1', '2026-02-10', 'AC', 1, 'S01', '华北钢材', 1, 'RMB', 1, 100, 100, 60, 60", "AcctPayment = 0"},
            {"T0330300", "32, 3303, 'BL2', '2026-02-15', 'AC', 1, 'S01', '华北钢材', 1, 'RMB', 1, 100, 100, 100, 100", "AcctPayment = 0"},
            {"T0330300", "33, 3303, 'BL3', '2026-03-10', 'AC', 1, 'S01', '华北钢材', 1, 'RMB', 1, 50.10, 50.10, 30.10, 30.10", "AcctPayment = 20, AcctPaymentFC = 20"},
            {"T0330300", "34, 3303, 'BL4', '2026-03-01', 'CG', 1, 'S01', '华北钢材', 1, 'RMB', 1, 7, 7, 7, 7", nullptr},
            {"T0330300", "35, 3303, 'BL5', '2026-03-11', 'AC', 3, 'S03', '华南塑料', 2, 'RMB', 1, 15, 15, 0, 0", nullptr},
            {"T0330700", "41, 3307, 'CN1', '2026-03-12', 'AC', 1, 'S01', '华北钢材', 1, 'RMB', 1, 10, 10, 10, 10", nullptr},
            {"T0330400", "51, 3304, 'RT1', '2026-03-09', 'AC', 1, 'S01', '华北钢材', 1, 'RMB', 1, 5, 5, NULL, NULL", "OpenDlvBalance = 5"},
            {"T0331300", "61, 3313, 'OP1', '2026-01-01', 'AC', 1, 'S01', '华北钢材', 1, 'RMB', 1, 20, 20, 20, 20", nullptr},
        };
        for (const auto& d : docs) {
            Execute(trade.arg(QLatin1String(d.table), QString::fromUtf8(d.values)));
            if (d.update)
                Execute(QStringLiteral("UPDATE %1 SET %2 WHERE DocEntry = %3")
                            .arg(QLatin1String(d.table), QLatin1String(d.update),
                                 QString::fromUtf8(d.values).section(u',', 0, 0)));
        }
        const QString line = QStringLiteral(
            "INSERT INTO %1 (RowID, DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMName, Qty, OpenQty, Price, ItTotal, "
            "ItTotalFC, ItStatus, ItReqDate) VALUES (%2)");
        const struct {
            const char* table;
            const char* values;
        } lines[] = {
            {"T0330120", "1, 1, 1, 1, 1, 'A01', '钢板', '张', 5, 5, 10, 50, 50, 'N', '2026-03-01'"},
            {"T0330120", "2, 1, 2, 2, 1, 'A01', '钢板', '张', 2, 0, 10, 20, 20, 'C', '2026-03-01'"},
            {"T0330120", "3, 1, 3, 3, 1, 'A01', '钢板', '张', 3, 3, 10, 30, 30, 'A', '2026-03-01'"},
            {"T0330120", "4, 2, 1, 1, 2, 'B01', '塑料粒', '袋', 2, 2, 10, 20, 20, 'N', '2026-03-05'"},
            {"T0330120", "5, 3, 1, 1, 2, 'B01', '塑料粒', '袋', 1, 1, 10, 10, 10, 'N', '2026-03-06'"},
            {"T0330120", "6, 4, 1, 1, 2, 'B01', '塑料粒', '袋', 4, 4, 10, 40, 40, 'N', '2026-03-03'"},
            {"T0330120", "7, 5, 1, 1, 1, 'A01', '钢板', '张', 1, 1, 10, 10, 10, 'N', '2026-04-10'"},
            {"T0330220", "11, 21, 1, 1, 1, 'A01', '钢板', '张', 3, 3, 10, 30, 30, 'N', NULL"},
            {"T0330220", "12, 22, 1, 1, 2, 'B01', '塑料粒', '袋', 1, 0, 12, 12, 12, 'C', NULL"},
            {"T0330220", "13, 23, 1, 1, 2, 'B01', '塑料粒', '袋', 2, 2, 10, 20, 20, 'N', NULL"},
            {"T0330220", "14, 24, 1, 1, 2, 'B01', '塑料粒', '袋', 1, 1, 10, 10, 10, 'N', NULL"},
        };
        for (const auto& l : lines)
            Execute(line.arg(QLatin1String(l.table), QString::fromUtf8(l.values)));
        // Payments and the refund: one line each, on the supplier.
        const QString settle = QStringLiteral(
            "INSERT INTO %1 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, SuppCode, DocSuppName, BuyerID, "
            "DocCur, DocRate, DocAcctID, DocTotal, DocTotalFC, NetTotal, NetTotalFC, LinkMan, LinkPhone) VALUES (%2)");
        const struct {
            const char* table;
            const char* lineTable;
            const char* values;
            const char* lineValues;
        } settles[] = {
            {"T0220200", "T0220220", "71, 2202, 'PY1', '2026-03-15', 'AC', 1, 'S01', '华北钢材', 1, 'RMB', 1, 2, 300, 300, 300, 300, '王五', '111'",
             "71, 1, 1, 300, 300, 0, 0, 11"},
            {"T0220200", "T0220220", "72, 2202, 'PY2', '2026-03-16', 'AC', 1, 'S01', '华北钢材', 2, 'RMB', 1, 1, 200, 200, 200, 200, '王五', '111'",
             "72, 1, 1, 200, 200, 0, 0, 11"},
            {"T0220200", "T0220220", "73, 2202, 'PY3', '2026-02-20', 'AC', 1, 'S01', '华北钢材', 1, 'RMB', 1, 2, 30, 30, 30, 30, '王五', '111'",
             "73, 1, 1, 30, 30, 0, 0, 11"},
            {"T0220200", "T0220220", "74, 2202, 'PY4', '2026-02-21', 'AC', 1, 'S01', '华北钢材', 1, 'RMB', 1, 2, 30, 30, 30, 30, '王五', '111'",
             "74, 1, 1, 30, 30, 0, 0, 11"},
            {"T0220200", "T0220220", "75, 2202, 'PY5', '2026-03-18', 'CL', 2, 'S02', '奥''林五金', 2, 'RMB', 1, 2, 25, 25, 25, 25, '赵六', '222'",
             "75, 1, 2, 25, 25, 0, 0, 11"},
            {"T0220300", "T0220320", "81, 2203, 'RF1', '2026-03-20', 'AC', 1, 'S01', '华北钢材', 1, 'RMB', 1, 2, 50, 50, 50, 50, '王五', '111'",
             "81, 1, 1, 50, 50, 0, 0, 11"},
        };
        for (const auto& s : settles) {
            Execute(settle.arg(QLatin1String(s.table), QString::fromUtf8(s.values)));
            Execute(QStringLiteral("INSERT INTO %1 (DocEntry, DocIt, SupplierID, ItTotal, ItTotalFC, ItBalance, ItBalanceFC, "
                                   "ItCase) VALUES (%2)")
                        .arg(QLatin1String(s.lineTable), QLatin1String(s.lineValues)));
        }
        Execute(QStringLiteral("INSERT INTO T0230900 (DocEntry, ObjType, DocNum, DocDate, DocStatus) VALUES "
                               "(91, 2309, 'WO1', '2026-03-21', 'AC')"));
        Execute(QStringLiteral("INSERT INTO T0230920 (DocEntry, DocIt, SupplierID, ItCase, ItDebit, ItDebitFC, ItCredit, "
                               "ItCreditFC, ItBalance, ItBalanceFC) VALUES (91, 1, 1, 13, 0, 0, 5, 5, 0, 0)"));
        Execute(QStringLiteral("INSERT INTO T0220900 (DocEntry, ObjType, DocNum, DocDate, DocStatus) VALUES "
                               "(92, 2209, 'WP1', '2026-03-22', 'AC')"));
        Execute(QStringLiteral("INSERT INTO T0220920 (DocEntry, DocIt, SupplierID, ItCase, ItDebit, ItDebitFC, ItCredit, "
                               "ItCreditFC, ItBalance, ItBalanceFC) VALUES (92, 1, 1, 11, 3, 3, 0, 0, 0, 0), "
                               "(92, 2, 1, 15, 9, 9, 0, 0, 0, 0)"));
    }
};

} // namespace purfollowuptest

#define PURFOLLOWUP_BACKENDS(Suite) QUERYLIST_BACKENDS(Suite)
