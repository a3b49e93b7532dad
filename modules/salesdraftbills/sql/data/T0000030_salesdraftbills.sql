-- Numbering of pre-billing documents: "SB", year and month, four digits,
-- counted per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (8108, 1, '预', 0, 1, 'M', 1, 0, '[C:SB][D:YYMM][N:0000]', 1);
