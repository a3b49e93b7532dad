#pragma once
// The stored rows the item import workbooks (platform/workbook/tests/
// fixtures/items*.xlsx) name: two sites with a warehouse each, three units,
// an item group, purchase and sales taxes, two classes ("1" and "A1") and
// two items (A001, A002); and the path of a fixture workbook.

#include "testing/TestServer.h"

#include <QString>

namespace catalogtest {

inline void FillImportRows(tallytest::AccountSetDb& db)
{
    db.Execute(QStringLiteral("INSERT INTO T0100015 (FTCode, FTName) VALUES ('F1', '总厂'), ('F2', '分厂')"));
    db.Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES "
                              "(5, 'F1', 'W1', '成品库'), (6, 'F2', 'W2', '原料库')"));
    db.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES "
                              "('PC', '个', 'Q'), ('BX', '箱', 'Q'), ('KG', '千克', 'W')"));
    db.Execute(QStringLiteral("INSERT INTO T0101000 (MCa, MCaDesc, MCaSort) VALUES (3, '原料', 1)"));
    db.Execute(QStringLiteral("INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate, TaxType) VALUES "
                              "(1, 'J0', '进项17', 17, 'J'), (2, 'X0', '销项13', 13, 'X'), "
                              "(3, 'J1', '进项0', 0, 'J')"));
    db.Execute(QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, FullName, LevelCode, Levels, "
                              "IsLeaf) VALUES (1, 10, '1', '原料', '原料', '01.', 1, 1), "
                              "(2, 10, 'A1', '配件', '配件', '02.', 1, 1)"));
    db.Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCa, MCID, UMCase, UMCode, "
                              "CuxUMCase, CuxUM, PartFTCode, PartWHCode, AcctCase, CoCase, PartStatus, IsMake) "
                              "VALUES (100, 'A001', '螺钉', 3, 1, 'Q', 'PC', 'Q', 'PC', 'F1', 'W1', 'C', 'A', "
                              "'AC', 0), (101, 'A002', '垫片', 3, 2, 'Q', 'PC', 'Q', 'PC', 'F1', 'W1', 'C', "
                              "'A', 'AC', 0)"));
}

inline QString Sheet(const char* name)
{
    return QStringLiteral(TALLY_WORKBOOK_FIXTURES "/") + QString::fromUtf8(name);
}

} // namespace catalogtest
