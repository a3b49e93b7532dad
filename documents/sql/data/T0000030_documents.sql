-- Numbering of sales returns: "SR", year and month, four digits, counted
-- per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (8104, 1, '退', 0, 1, 'M', 1, 0, '[C:SR][D:YYMM][N:0000]', 1);
