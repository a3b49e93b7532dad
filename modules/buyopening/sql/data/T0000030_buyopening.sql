-- Numbering of the opening open receipts ("QR") and the opening payables
-- ("QF"): year and month, four digits, counted per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3312, 1, '收', 0, 1, 'M', 1, 0, '[C:QR][D:YYMM][N:0000]', 1);
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3313, 1, '付', 0, 1, 'M', 1, 0, '[C:QF][D:YYMM][N:0000]', 1);
