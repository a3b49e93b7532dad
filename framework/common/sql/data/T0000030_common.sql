-- Numbering of customer (1810) and supplier (1310) codes, class 1: one
-- counter for all dates, "C" or "S" and five digits.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum) VALUES
(1810, 1, '客户', 0, 1, NULL, 1, 0, '[C:C][N:00000]', 1),
(1310, 1, '供应商', 0, 1, NULL, 1, 0, '[C:S][N:00000]', 1);
