-- Numbering of the opening stock ("IE"): year and month, four digits,
-- counted per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3509, 1, '期初', 0, 1, 'M', 1, 0, '[C:IE][D:YYMM][N:0000]', 1);
