-- Numbering of finished-goods receipts: "PI", year and month, four digits,
-- counted per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3517, 1, '产品入库', 0, 1, 'M', 1, 0, '[C:PI][D:YYMM][N:0000]', 1);
