-- Numbering of stock counts: "CC", year and month, four digits, counted
-- per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3504, 1, '盘点', 0, 1, 'M', 1, 0, '[C:CC][D:YYMM][N:0000]', 1);
