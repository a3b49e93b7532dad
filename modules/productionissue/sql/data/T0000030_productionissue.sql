-- Numbering of issues to production ("LO") and returns from production
-- ("LI"): year and month, four digits, counted per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3526, 1, '生产领料', 0, 1, 'M', 1, 0, '[C:LO][D:YYMM][N:0000]', 1);
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3516, 1, '生产退料', 0, 1, 'M', 1, 0, '[C:LI][D:YYMM][N:0000]', 1);
