#pragma once
// The production statistics' fixture: the stock fixture's seed, the rights
// on both reports and production issues and receipts:
//   departments D1 一车间, D2 二车间; item E01 装箱件 with dynamic units (PCS,
//   pack BOX). Production issues (3526):
//   1 2026-03-05 AC D1: A01 0.125 PCS 1.25; A01 1 BOX (pack 12 PCS) 120;
//                       B01 0.125 PCS 0.5; E01 2 PCS (pack 6 PCS) 4
//   2 2026-11-20 CL D2: A01 0.125 PCS 1.25; B01 2 PCS 0
//   3 2026-03-10 OP D1: B01 5 PCS 10 (not approved)
//   Production receipts (3517): 7 2026-03-06 AC D1: A01 3 PCS 30; B01 1 PCS 2.

#include "modules/stockplus/tests/StockPlusFixture.h"

namespace stockplustest {

class ProductionFixture : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped())
            return;
        SeedProduction();
        Grant(1, 1);
    }
    // Logs in again with the rights on both reports.
    void Grant(int usage, int output) { LogInWithRights({{3592, usage}, {3591, output}}); }
    void SeedProduction()
    {
        Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName) VALUES (1, 'D1', '一车间'), "
                               "(2, 'D2', '二车间')"));
        Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCID, UMCode, CuxUM, DynamicUM) "
                               "VALUES (5, 'E01', '装箱件', 1, 'PCS', 'BOX', 1)"));
        Execute(QStringLiteral("INSERT INTO T0352600 (DocEntry, ObjType, DocNum, DocStatus, DocDate, DeptID) VALUES "
                               "(1, 3526, 'L1', 'AC', '2026-03-05', 1), (2, 3526, 'L2', 'CL', '2026-11-20', 2), "
                               "(3, 3526, 'L3', 'OP', '2026-03-10', 1)"));
        Execute(QStringLiteral(
            "INSERT INTO T0352620 (DocEntry, DocIt, PartID, PartCode, FTCode, WHCode, UMCode, Qty, PackUM, PackQty, "
            "PackUMRate, ItTotal, DefProp0) VALUES "
            "(1, 1, 1, 'A01', 'F1', 'W1', 'PCS', 0.125, NULL, 0, 12, 1.25, '红'), "
            "(1, 2, 1, 'A01', 'F1', 'W1', 'BOX', 1, 'PCS', 12, 1, 120, NULL), "
            "(1, 3, 2, 'B01', 'F1', 'W1', 'PCS', 0.125, NULL, 0, 1, 0.5, '红'), "
            "(1, 4, 5, 'E01', 'F1', 'W2', 'PCS', 2, 'PCS', 6, 1, 4, ''), "
            "(2, 1, 1, 'A01', 'F1', 'W2', 'PCS', 0.125, NULL, 0, 12, 1.25, NULL), "
            "(2, 2, 2, 'B01', 'F1', 'W1', 'PCS', 2, NULL, 0, 1, 0, NULL), "
            "(3, 1, 2, 'B01', 'F1', 'W1', 'PCS', 5, NULL, 0, 1, 10, NULL)"));
        Execute(QStringLiteral("INSERT INTO T0351700 (DocEntry, ObjType, DocNum, DocStatus, DocDate, DeptID) VALUES "
                               "(7, 3517, 'R7', 'AC', '2026-03-06', 1)"));
        Execute(QStringLiteral("INSERT INTO T0351720 (DocEntry, DocIt, PartID, PartCode, FTCode, WHCode, UMCode, "
                               "Qty, PackUMRate, ItTotal) VALUES "
                               "(7, 1, 1, 'A01', 'F1', 'W2', 'PCS', 3, 12, 30), (7, 2, 2, 'B01', 'F1', 'W2', 'PCS', 1, 1, 2)"));
    }

};

} // namespace stockplustest
