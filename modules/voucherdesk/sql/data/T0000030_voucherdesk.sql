-- Voucher words: the numbering categories of GL vouchers. A new account set
-- has the default word "记" (记账凭证), numbered per month with four digits.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (2101, 1, '记', 0, 1, 'M', 1, 0, '[N:XXXX]', 1);
