-- Voucher words: the numbering categories of GL vouchers. A new account set
-- has the default word "记" (记账凭证), numbered per month with four digits.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (2101, 1, '记', 0, 1, 'M', 1, 0, '[N:XXXX]', 1);
-- Voucher templates: numbered per voucher word (the template's NumCa is the
-- NumCa of the GL voucher word it follows), one running count that never
-- starts again, so a word's numbers stay unique (T0210200 holds them unique).
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (2102, 1, '记', 0, 1, 'N', 1, 0, '[N:XXXX]', 1);
