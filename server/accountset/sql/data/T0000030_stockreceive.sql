-- Numbering of stock receipts: other receipts "II", receipts from suppliers
-- "IS" and from customers "IC"; year and month, four digits, counted per
-- month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3511, 1, '入库', 0, 1, 'M', 1, 0, '[C:II][D:YYMM][N:0000]', 1);
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3512, 1, '采购入仓', 0, 1, 'M', 1, 0, '[C:IS][D:YYMM][N:0000]', 1);
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3513, 1, '销售入仓', 0, 1, 'M', 1, 0, '[C:IC][D:YYMM][N:0000]', 1);
