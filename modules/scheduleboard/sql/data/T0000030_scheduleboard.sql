-- Numbering of master production schedules: "MP", year and month, four
-- digits, counted per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (7101, 1, '生产计划', 0, 1, 'M', 1, 0, '[C:MP][D:YYMM][N:0000]', 1);
