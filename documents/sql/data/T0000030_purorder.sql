-- Numbering of purchase orders: "PO", year and month, four digits, counted
-- per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3301, 1, '订', 0, 1, 'M', 1, 0, '[C:PO][D:YYMM][N:0000]', 1);
