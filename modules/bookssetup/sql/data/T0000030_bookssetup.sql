-- Staff numbers: the registers' "产生新职员编号" takes the next number of
-- object type 1025, class 1 (one running count, three digits).
INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum)
VALUES (1025, 1, '职员', 1, 1, 'N', 1, 0, '[N:XXX]', 1);
