-- Numbering of stock transfers: "MC", year and month, four digits, counted
-- per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3503, 1, '调拨', 0, 1, 'M', 1, 0, '[C:MC][D:YYMM][N:0000]', 1);
