#pragma once
// Master data of the stock issue tests and pictures, in the set "demo":
// plants 01 and 02, warehouses W1 and W2 of plant 01, departments D05
// (生产部) and D06 of plant 01 with their employees, keepers of W1, item
// A001 (pieces, 12 to the box; stock kept) with 60 pieces at W1 and 5
// boxes in plant 01, item A003 (pieces) with 30 pieces at W1.

#include "client/ChildShell.h"
#include "modules/stockissue/InvOutDM.h"
#include "platform/data/Field.h"
#include "testing/TestServer.h"

#include <QString>

namespace stockissuetest {

inline void AddStockData(tallytest::AccountSetDb& db)
{
    for (const char* sql : {
             "INSERT INTO T0100015 (FTCode, FTName) VALUES ('01', '总厂'), ('02', '分厂')",
             "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (1, '01', 'W1', '原料库'), (2, '01', 'W2', '成品库')",
             "INSERT INTO T0100020 (DeptID, DeptCode, DeptName, FTCode) VALUES (5, 'D05', '生产部', '01'), "
             "(6, 'D06', '维修部', '01')",
             "INSERT INTO T0100025 (EmpID, EmpCode, EmpName, FTCode, DeptID) VALUES (21, 'E21', '张三', '01', 5), "
             "(22, 'E22', '李四', '01', 5), (23, 'E23', '王五', '01', 6)",
             "INSERT INTO T0100031 (CustosID, EmpID, FTCode, WHCode) VALUES (21, 21, '01', 'W1'), (22, 22, '01', 'W1')",
             "INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), ('BOX', '箱', 'Q')",
             "INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, Gene) VALUES "
             "(1, 1, 'PC', 'Q', 1, 1, 'PC', 'Q', 1), (2, 1, 'BOX', 'Q', 1, 12, 'PC', 'Q', 12), "
             "(3, 3, 'PC', 'Q', 1, 1, 'PC', 'Q', 1)",
             "INSERT INTO T0101010 (PartID, PartCode, PartDesc, PartStatus, UMCode, CuxUM, QtyDecimal, PriceDecimal, "
             "PartDefCheck, PlanCost, StockMag, LastDate) VALUES "
             "(1, 'A001', '螺丝', 'AC', 'PC', 'BOX', 2, 2, '0000000000', 8, 1, '2026-01-05'), "
             "(3, 'A003', '垫片', 'AC', 'PC', NULL, 2, 2, '0000000000', 7, 1, '2026-01-03')",
             "INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvPackUM, InvCurr, InvAvgPrice, InvAvgValue, "
             "InvMinTotal, InvLastDate) VALUES (1, '01', 'W1', 'PC', 'BOX', 60, 10, 600, 5, '2026-02-05'), "
             "(3, '01', 'W1', 'PC', NULL, 30, 7, 210, 1, '2026-02-03')",
             "INSERT INTO T0101015 (FTPartID, FTFTCode, FTUM, FTCurr, FTUsable, FTAvgPrice, FTAvgValue) VALUES "
             "(1, '01', 'BOX', 5, 5, 120, 600), (3, '01', 'PC', 30, 30, 7, 210)",
             // The user is employee 22 of plant 01.
             "UPDATE T0010010 SET EmpID = 22"})
        db.Execute(QString::fromUtf8(sql));
}

// The shell's lists of plants and units read again (a shell logged in
// before AddStockData holds them empty).
inline void ReloadShellLists(TChildShell& shell)
{
    for (const char* name : {"CDS_Plant", "CDS_UM"})
        shell.ReopenListDataSet(QLatin1String(name));
}

// An item code and a quantity typed into the next line (the cells' texts
// go through the line fields, as the grid writes them).
inline void TypeLine(TBillEntryDM& dm, const char* code, const char* qty)
{
    platform::ClientDataSet& lines = dm.cdsItem;
    if (lines.RecordCount() < dm.LineCount() + 1) {
        lines.Append();
        lines.Post();
    }
    lines.SetRecNo(dm.LineCount() + 1);
    lines.Edit();
    lines.FieldByName(QStringLiteral("PartCode")).SetText(QLatin1String(code));
    lines.FieldByName(QStringLiteral("Qty")).SetText(QLatin1String(qty));
    lines.Post();
}

} // namespace stockissuetest
