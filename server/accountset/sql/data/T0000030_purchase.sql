-- Numbering of purchase receipts ("PR") and invoices ("PI"): year and
-- month, four digits, counted per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3302, 1, '收货', 0, 1, 'M', 1, 0, '[C:PR][D:YYMM][N:0000]', 1);
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3303, 1, '账单', 0, 1, 'M', 1, 0, '[C:PI][D:YYMM][N:0000]', 1);
-- Numbering of purchase returns ("PT") and credit notes ("PL"): year and
-- month, four digits, counted per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3304, 1, '退货', 0, 1, 'M', 1, 0, '[C:PT][D:YYMM][N:0000]', 1);
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3307, 1, '贷项', 0, 1, 'M', 1, 0, '[C:PL][D:YYMM][N:0000]', 1);
-- Numbering of requests for quotation ("PQ"): year and month, four digits,
-- counted per month.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (3305, 1, '询价', 0, 1, 'M', 1, 0, '[C:PQ][D:YYMM][N:0000]', 1);
