#pragma once
// The summaries' and the ledger's fixture: the stock fixture of the
// inventory extensions with periods 1 (2026-11), 2 (2026-12, the current
// inventory period) and 3 (2027-01), the supply chain started in period 1;
// the base period 2 holds A01 1 BOX / 12 PCS / 120 and B01 6 PCS / 9 at
// F1/W1; movements
//   3511 2026-12-02 B01 in 1 PCS 1.5
//   3301 2026-12-06 A01 in 2 BOX 240      (24 PCS, pack 2)
//   3503 2026-12-07 A01 out 5 PCS 50 at W1, in 5 PCS 50 at W2
//   8101 2026-12-10 B01 out 3 PCS 4.5
//   3511 2027-01-03 A01 in 1 PCS 10 at W1
// and full rights on the two summaries and the ledger.

#include "modules/stockarchive/tests/StockArchiveFixture.h"

namespace stockarchivetest {

class RecordsFixture : public stockplustest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped())
            return;
        Execute(QStringLiteral("DELETE FROM T0102000"));
        Execute(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PostingFrom, PostingTo) VALUES "
                               "(1, 2026, 11, '2026-11-01', '2026-11-30'), (2, 2026, 12, '2026-12-01', '2026-12-31'), "
                               "(3, 2027, 1, '2027-01-01', '2027-01-31')"));
        Execute(QStringLiteral("UPDATE T0100000 SET InvStartPeriodID = 1, InvNowPeriodID = 2"));
        Execute(QStringLiteral("UPDATE T0101010 SET CoCase = 'V' WHERE PartID = 1"));
        Execute(QStringLiteral("INSERT INTO T0101057 (PeriodID, PartID, FTCode, WHCode, InitPackQty, InitQty, InitTotal) "
                               "VALUES (2, 1, 'F1', 'W1', 1, 12, 120), (2, 2, 'F1', 'W1', 0, 6, 9)"));
        Execute(QStringLiteral(
            "INSERT INTO T0101058 (ObjType, DocEntry, DocNum, DocDate, DocStatus, FTCode, WHCode, PostTag, CalID) VALUES "
            "(3511, 1, 'QR001', '20261202', 'AC', 'F1', 'W1', 0, 1), (3301, 2, 'PR001', '20261206', 'AC', 'F1', 'W1', 0, 2), "
            "(3503, 3, 'TR001', '20261207', 'AC', 'F1', 'W1', 0, 3), (8101, 4, 'SD001', '20261210', 'AC', 'F1', 'W1', 0, 4), "
            "(3511, 5, 'QR002', '20270103', 'AC', 'F1', 'W1', 0, 5)"));
        Execute(QStringLiteral(
            "INSERT INTO T0101059 (InOutID, ObjType, DocEntry, DocIt, CalID, PartID, PartCode, FTCode, WHCode, UMCode, PackUM, "
            "InPackQty, InQty, InTotal, OutPackQty, OutQty, OutTotal) VALUES "
            "(1, 3511, 1, 0, 1, 2, 'B01', 'F1', 'W1', 'PCS', NULL, NULL, 1, 1.5, NULL, NULL, NULL), "
            "(2, 3301, 2, 0, 2, 1, 'A01', 'F1', 'W1', 'BOX', 'BOX', 2, 2, 240, NULL, NULL, NULL), "
            "(3, 3503, 3, 0, 3, 1, 'A01', 'F1', 'W1', 'PCS', NULL, NULL, NULL, NULL, NULL, 5, 50), "
            "(4, 3503, 3, 1, 3, 1, 'A01', 'F1', 'W2', 'PCS', NULL, NULL, 5, 50, NULL, NULL, NULL), "
            "(5, 8101, 4, 0, 4, 2, 'B01', 'F1', 'W1', 'PCS', NULL, NULL, NULL, NULL, NULL, 3, 4.5), "
            "(6, 3511, 5, 0, 5, 1, 'A01', 'F1', 'W1', 'PCS', NULL, NULL, 1, 10, NULL, NULL, NULL)"));
        Grant(1);
    }

    void Grant(int right)
    {
        LogInWithRights({{3574, right}, {3578, right}, {3555, right}});
    }
};

} // namespace stockarchivetest
