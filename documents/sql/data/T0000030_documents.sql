-- Numbering of sales returns: "SR", year and month, four digits, counted
-- per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (8104, 1, '退', 0, 1, 'M', 1, 0, '[C:SR][D:YYMM][N:0000]', 1);
-- Numbering of sales orders ("SO") and quotations ("SQ"): year and month,
-- four digits, counted per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (8101, 1, '订', 0, 1, 'M', 1, 0, '[C:SO][D:YYMM][N:0000]', 1);
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (8105, 1, '报', 0, 1, 'M', 1, 0, '[C:SQ][D:YYMM][N:0000]', 1);
-- Numbering of sales deliveries ("SD"), invoices ("SI") and consignment
-- deliveries ("SF"): year and month, four digits, counted per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (8102, 1, '发', 0, 1, 'M', 1, 0, '[C:SD][D:YYMM][N:0000]', 1);
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (8103, 1, '票', 0, 1, 'M', 1, 0, '[C:SI][D:YYMM][N:0000]', 1);
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (8106, 1, '代', 0, 1, 'M', 1, 0, '[C:SF][D:YYMM][N:0000]', 1);
-- Numbering of opening open deliveries ("QD") and opening receivables
-- ("QY"): year and month, four digits, counted per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (8112, 1, '发', 0, 1, 'M', 1, 0, '[C:QD][D:YYMM][N:0000]', 1);
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (8113, 1, '收', 0, 1, 'M', 1, 0, '[C:QY][D:YYMM][N:0000]', 1);
