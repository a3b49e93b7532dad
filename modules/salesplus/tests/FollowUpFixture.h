#pragma once
// The sales follow-up lists' tests: a logged-in shell on an in-process
// server with a temporary account set (SQLite or PostgreSQL), full rights on
// the five lists' types and a seed of one customer's year:
//
//   customers 1 C01 华东贸易, 2 C02 奥'凯商行, 3 C03 华南商行, 4 C10 华东二厂
//   orders (8101)  1 SO1 03-01 AC C01: line 1 open 5, line 2 open 0,
//                    line 3 cancelled ("A") open 3
//                  2 SO2 03-05 CG C02: open 2 (a draft)
//                  3 SO3 04-10 AC C01: open 1 (after the cut-off)
//                  4 SO4 03-03 AC C03: open 4
//   deliveries     21 DL1 03-08 AC C01 open amount 30, rate 0; its line open 3
//   (8102)         22 DL2 03-02 AC C03 open amount 0, line open 0
//   invoices 8103  31 IV1 02-10 C01 100 (open 60), 32 IV2 02-15 C01 100
//                  (open 100: two equal earlier invoices), 33 IV3 03-10 C01
//                  50.10, 34 IV4 03-01 C01 7 (a draft on the begin date),
//                  35 IV5 03-11 C03 0 open
//   credit note    41 CN1 03-12 C01 10; return 51 RT1 03-09 C01 open 5
//   opening 8113   61 OB1 01-01 C01 20
//   receipts 2302  71 RC1 03-15 C01 40, 72 RC2 02-20 C01 30 (before),
//                  73 RC3 03-16 C01 0.1, 74 RC4 03-17 C01 0.2,
//                  75 RC5 03-18 C02 25 USD, 76 RC6 03-19 C02 5 RMB,
//                  77 RC7 03-19 C03 8 USD
//   refund 2303    81 RF1 03-20 C01 100
//   write-offs     91 (2309) 03-21 C01 line case 11 credit 5,
//                  92 (2209) 03-22 C01 line case 13 debit 3, line case 15 9
//
// The statement of C01 for March (deliveries counted, drafts not): the
// opening 220 debit, 30 credit; then 30, -5, 50.10, -10 debit, 40, 0.1,
// 0.2, -100, -5 credit, -3 debit: the last balance 316.80.

#include "modules/querykit/tests/QueryListFixture.h"

namespace followuptest {

using platform::Variant;
using querykittest::Values;

inline constexpr int ListTypes[] = {8197, 8136, 8137, 8138, 8139, 8174};

class Fixture : public querykittest::ListFixture {
protected:
    Fixture() : ListFixture({std::begin(ListTypes), std::end(ListTypes)}) {}

    void Seed() override
    {
        Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (1, 'E01', '张三'), (2, 'E02', '李四')"));
        Execute(QStringLiteral("INSERT INTO T0108010 (CustomerID, CustCode, CustName, DocCur, LastSalDate) VALUES "
                               "(1, 'C01', '华东贸易', 'RMB', '2026-03-01'), (2, 'C02', '奥''凯商行', 'RMB', '2026-02-01'), "
                               "(3, 'C03', '华南商行', 'RMB', '2026-01-01'), (4, 'C10', '华东二厂', 'RMB', '2026-03-05')"));
        Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName) VALUES (1, '1001', '现金'), (2, '1002', '银行存款')"));
        Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc) VALUES (1, 'A01', '螺栓'), (2, 'B01', '垫片')"));
        const QString trade = QStringLiteral(
            "INSERT INTO %1 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, DocCustName, SpID, "
            "DocCur, DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, OpenDlvBalance) VALUES (%2)");
        const struct {
            const char* table;
            const char* values;
        } docs[] = {
            {"T0810100", "1, 8101, 'SO1', '2026-03-01', 'AC', 1, 'C01', '华东贸易', 1, 'RMB', 1, 90, 90, NULL, NULL, NULL"},
            {"T0810100", "2, 8101, 'SO2', '2026-03-05', 'CG', 2, 'C02', '奥''凯商行', 2, 'RMB', 1, 20, 20, NULL, NULL, NULL"},
            {"T0810100", "3, 8101, 'SO3', '2026-04-10', 'AC', 1, 'C01', '华东贸易', 1, 'RMB', 1, 10, 10, NULL, NULL, NULL"},
            {"T0810100", "4, 8101, 'SO4', '2026-03-03', 'AC', 3, 'C03', '华南商行', 2, 'RMB', 1, 40, 40, NULL, NULL, NULL"},
            {"T0810200", "21, 8102, 'DL1', '2026-03-08', 'AC', 1, 'C01', '华东贸易', 1, 'RMB', 0, 30, 30, NULL, NULL, 30"},
            {"T0810200", "22, 8102, 'DL2', '2026-03-02', 'AC', 3, 'C03', '华南商行', 2, 'RMB', 1, 12, 12, NULL, NULL, 0"},
            {"T0810300", "31, 8103, 'IV1', '2026-02-10', 'AC', 1, 'C01', '华东贸易', 1, 'RMB', 1, 100, 100, 60, 60, NULL"},
            {"T0810300", "32, 8103, 'IV2', '2026-02-15', 'AC', 1, 'C01', '华东贸易', 1, 'RMB', 1, 100, 100, 100, 100, NULL"},
            {"T0810300", "33, 8103, 'IV3', '2026-03-10', 'AC', 1, 'C01', '华东贸易', 1, 'RMB', 1, 50.10, 50.10, 50.10, 50.10, NULL"},
            {"T0810300", "34, 8103, 'IV4', '2026-03-01', 'CG', 1, 'C01', '华东贸易', 1, 'RMB', 1, 7, 7, 7, 7, NULL"},
            {"T0810300", "35, 8103, 'IV5', '2026-03-11', 'AC', 3, 'C03', '华南商行', 2, 'RMB', 1, 15, 15, 0, 0, NULL"},
            {"T0810700", "41, 8107, 'CN1', '2026-03-12', 'AC', 1, 'C01', '华东贸易', 1, 'RMB', 1, 10, 10, 10, 10, NULL"},
            {"T0810400", "51, 8104, 'RT1', '2026-03-09', 'AC', 1, 'C01', '华东贸易', 1, 'RMB', 1, 5, 5, NULL, NULL, 5"},
        };
        for (const auto& d : docs)
            Execute(trade.arg(QLatin1String(d.table), QString::fromUtf8(d.values)));
        Execute(QStringLiteral("INSERT INTO T0811300 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, "
                               "DocCustName, DocCur, DocTotal, DocTotalFC, DocBalance, DocBalanceFC) VALUES "
                               "(61, 8113, 'OB1', '2026-01-01', 'AC', 1, 'C01', '华东贸易', 'RMB', 20, 20, 20, 20)"));
        const QString line = QStringLiteral(
            "INSERT INTO %1 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMName, Qty, OpenQty, Price, ItTotal, "
            "ItTotalFC, ItStatus) VALUES (%2)");
        const struct {
            const char* table;
            const char* values;
        } lines[] = {
            {"T0810120", "1, 1, 1, 1, 'A01', '螺栓', '个', 5, 5, 10, 50, 50, 'N'"},
            {"T0810120", "1, 2, 2, 1, 'A01', '螺栓', '个', 2, 0, 10, 20, 20, 'C'"},
            {"T0810120", "1, 3, 3, 1, 'A01', '螺栓', '个', 3, 3, 10, 30, 30, 'A'"},
            {"T0810120", "2, 1, 1, 2, 'B01', '垫片', '个', 2, 2, 10, 20, 20, 'N'"},
            {"T0810120", "3, 1, 1, 1, 'A01', '螺栓', '个', 1, 1, 10, 10, 10, 'N'"},
            {"T0810120", "4, 1, 1, 2, 'B01', '垫片', '个', 4, 4, 10, 40, 40, 'N'"},
            {"T0810220", "21, 1, 1, 1, 'A01', '螺栓', '个', 3, 3, 10, 30, 30, 'N'"},
            {"T0810220", "22, 1, 1, 2, 'B01', '垫片', '个', 1, 0, 12, 12, 12, 'C'"},
        };
        for (const auto& l : lines)
            Execute(line.arg(QLatin1String(l.table), QString::fromUtf8(l.values)));
        // Receipts and the refund: one line each, on the customer.
        const QString settle = QStringLiteral(
            "INSERT INTO %1 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, DocCustName, SpID, "
            "DocCur, DocRate, DocAcctID, DocTotal, DocTotalFC, NetTotal, NetTotalFC, LinkMan, LinkPhone) VALUES (%2)");
        const struct {
            const char* table;
            const char* lineTable;
            const char* values;
            const char* lineValues;
        } settles[] = {
            {"T0230200", "T0230220", "71, 2302, 'RC1', '2026-03-15', 'AC', 1, 'C01', '华东贸易', 1, 'RMB', 1, 2, 40, 40, 40, 40, '王五', '111'",
             "71, 1, 1, 40, 40, 0, 0, 11"},
            {"T0230200", "T0230220", "72, 2302, 'RC2', '2026-02-20', 'AC', 1, 'C01', '华东贸易', 1, 'RMB', 1, 2, 30, 30, 30, 30, '王五', '111'",
             "72, 1, 1, 30, 30, 0, 0, 11"},
            {"T0230200", "T0230220", "73, 2302, 'RC3', '2026-03-16', 'AC', 1, 'C01', '华东贸易', 2, 'RMB', 1, 1, 0.1, 0.1, 0.1, 0.1, '王五', '111'",
             "73, 1, 1, 0.1, 0.1, 0, 0, 11"},
            {"T0230200", "T0230220", "74, 2302, 'RC4', '2026-03-17', 'AC', 1, 'C01', '华东贸易', 2, 'RMB', 1, 1, 0.2, 0.2, 0.2, 0.2, '王五', '111'",
             "74, 1, 1, 0.2, 0.2, 0, 0, 11"},
            {"T0230200", "T0230220", "75, 2302, 'RC5', '2026-03-18', 'AC', 2, 'C02', '奥''凯商行', 2, 'USD', 7, 2, 175, 25, 175, 25, '赵六', '222'",
             "75, 1, 2, 175, 25, 0, 0, 11"},
            {"T0230200", "T0230220", "76, 2302, 'RC6', '2026-03-19', 'AC', 2, 'C02', '奥''凯商行', 2, 'RMB', 1, 2, 5, 5, 5, 5, '赵六', '222'",
             "76, 1, 2, 5, 5, 0, 0, 11"},
            {"T0230200", "T0230220", "77, 2302, 'RC7', '2026-03-19', 'AC', 3, 'C03', '华南商行', 2, 'USD', 7, 2, 56, 8, 56, 8, '钱七', '333'",
             "77, 1, 3, 56, 8, 0, 0, 11"},
            {"T0230300", "T0230320", "81, 2303, 'RF1', '2026-03-20', 'AC', 1, 'C01', '华东贸易', 1, 'RMB', 1, 2, 100, 100, 100, 100, '王五', '111'",
             "81, 1, 1, 100, 100, 0, 0, 11"},
        };
        for (const auto& s : settles) {
            Execute(settle.arg(QLatin1String(s.table), QString::fromUtf8(s.values)));
            Execute(QStringLiteral("INSERT INTO %1 (DocEntry, DocIt, CustomerID, ItTotal, ItTotalFC, ItBalance, ItBalanceFC, "
                                   "ItCase) VALUES (%2)")
                        .arg(QLatin1String(s.lineTable), QLatin1String(s.lineValues)));
        }
        Execute(QStringLiteral("INSERT INTO T0230900 (DocEntry, ObjType, DocNum, DocDate, DocStatus) VALUES "
                               "(91, 2309, 'WO1', '2026-03-21', 'AC')"));
        Execute(QStringLiteral("INSERT INTO T0230920 (DocEntry, DocIt, CustomerID, ItCase, ItDebit, ItDebitFC, ItCredit, "
                               "ItCreditFC, ItBalance, ItBalanceFC) VALUES (91, 1, 1, 11, 0, 0, 5, 5, 0, 0)"));
        Execute(QStringLiteral("INSERT INTO T0220900 (DocEntry, ObjType, DocNum, DocDate, DocStatus) VALUES "
                               "(92, 2209, 'WP1', '2026-03-22', 'AC')"));
        Execute(QStringLiteral("INSERT INTO T0220920 (DocEntry, DocIt, CustomerID, ItCase, ItDebit, ItDebitFC, ItCredit, "
                               "ItCreditFC, ItBalance, ItBalanceFC) VALUES (92, 1, 1, 13, 3, 3, 0, 0, 0, 0), "
                               "(92, 2, 1, 15, 9, 9, 0, 0, 0, 0)"));
    }
};

} // namespace followuptest

#define FOLLOWUP_BACKENDS(Suite) QUERYLIST_BACKENDS(Suite)
