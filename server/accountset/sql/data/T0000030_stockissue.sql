-- Numbering of other stock issues: "OI", year and month, four digits,
-- counted per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3521, 1, '出库', 0, 1, 'M', 1, 0, '[C:OI][D:YYMM][N:0000]', 1);
