-- Numbering of customer (1810) and supplier (1310) codes, class 1: one
-- counter for all dates, "C" or "S" and five digits.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum) VALUES
(1810, 1, '客户', 0, 1, NULL, 1, 0, '[C:C][N:00000]', 1),
(1310, 1, '供应商', 0, 1, NULL, 1, 0, '[C:S][N:00000]', 1);
-- Numbering of sales organisation codes (1801), class 1: one running
-- count, three digits. The dialog's code button previews it; the save of a
-- new organisation with the proposed code takes it on the server.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum) VALUES
(1801, 1, '销售事业部', 1, 1, 'N', 1, 0, '[N:XXX]', 1);
