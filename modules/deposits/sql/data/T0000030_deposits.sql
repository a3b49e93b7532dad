-- Numbering of held-receipt deposits ("ZC"), bank deposits ("CK") and bank
-- withdrawals ("QK"): year and month, four digits, counted per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (2206, 1, '暂', 0, 1, 'M', 1, 0, '[C:ZC][D:YYMM][N:0000]', 1);
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (2207, 1, '存', 0, 1, 'M', 1, 0, '[C:CK][D:YYMM][N:0000]', 1);
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (2208, 1, '取', 0, 1, 'M', 1, 0, '[C:QK][D:YYMM][N:0000]', 1);
