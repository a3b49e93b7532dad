-- Numbering of sales price list names (8020, class 1): one counter for all
-- dates, four digits.
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum) VALUES
(8020, 1, '价目表', 0, 1, NULL, 1, 0, '[N:0000]', 1);
