-- Numbering of sales receipts: "SK", year and month, four digits, counted
-- per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (2302, 1, '收', 0, 1, 'M', 1, 0, '[C:SK][D:YYMM][N:0000]', 1);
-- Numbering of purchase payments ("FK") and purchase refunds ("TF"), year
-- and month, four digits, counted per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (2202, 1, '付', 0, 1, 'M', 1, 0, '[C:FK][D:YYMM][N:0000]', 1);
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (2203, 1, '退', 0, 1, 'M', 1, 0, '[C:TF][D:YYMM][N:0000]', 1);
-- Numbering of sales refunds: "TK", year and month, four digits, counted
-- per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (2303, 1, '退', 0, 1, 'M', 1, 0, '[C:TK][D:YYMM][N:0000]', 1);
-- Numbering of receivable write-offs: "YC", year and month, four digits,
-- counted per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (2309, 1, '冲', 0, 1, 'M', 1, 0, '[C:YC][D:YYMM][N:0000]', 1);
-- Numbering of income documents: "SR", year and month, four digits,
-- counted per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (2304, 1, '收', 0, 1, 'M', 1, 0, '[C:SR][D:YYMM][N:0000]', 1);
-- Numbering of expenditures: "ZC", year and month, four digits, counted
-- per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (2204, 1, '支', 0, 1, 'M', 1, 0, '[C:ZC][D:YYMM][N:0000]', 1);
-- Numbering of payable write-offs: "FC", year and month, four digits,
-- counted per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (2209, 1, '冲', 0, 1, 'M', 1, 0, '[C:FC][D:YYMM][N:0000]', 1);
