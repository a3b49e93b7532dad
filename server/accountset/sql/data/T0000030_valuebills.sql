-- Numbering of form conversions ("BC") and inventory cost allocations
-- ("RC"): year and month, four digits, counted per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3505, 1, '形态转换', 0, 1, 'M', 1, 0, '[C:BC][D:YYMM][N:0000]', 1);
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3506, 1, '费用分摊', 0, 1, 'M', 1, 0, '[C:RC][D:YYMM][N:0000]', 1);
