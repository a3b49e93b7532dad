-- Numbering of other stock issues: "OI", year and month, four digits,
-- counted per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3521, 1, '出库', 0, 1, 'M', 1, 0, '[C:OI][D:YYMM][N:0000]', 1);
-- Numbering of stock issues to customers ("OC") and to suppliers ("OS"):
-- year and month, four digits, counted per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3522, 1, '销售出仓', 0, 1, 'M', 1, 0, '[C:OC][D:YYMM][N:0000]', 1);
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3523, 1, '采购出仓', 0, 1, 'M', 1, 0, '[C:OS][D:YYMM][N:0000]', 1);
