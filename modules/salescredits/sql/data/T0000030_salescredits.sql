-- Numbering of sales credit notes: "SC", year and month, four digits,
-- counted per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (8107, 1, '贷', 0, 1, 'M', 1, 0, '[C:SC][D:YYMM][N:0000]', 1);
