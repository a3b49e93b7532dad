-- Numbering of purchase requisitions: "PR", year and month, four digits,
-- counted per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3308, 1, '请购', 0, 1, 'M', 1, 0, '[C:PR][D:YYMM][N:0000]', 1);
