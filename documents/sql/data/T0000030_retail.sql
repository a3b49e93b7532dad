-- Numbering of retail sales ("SP"): year and month, four digits, counted
-- per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (8109, 1, '零', 0, 1, 'M', 1, 0, '[C:SP][D:YYMM][N:0000]', 1);
