-- SysTag: QX
-- SqlTag: BMListNumCa
-- rights: open
SELECT ObjType, SortNo, NumCa, NumDesc, DefItem, DateType, NumFormat
FROM T0000030
-- The numbering categories of the object types; bills order them by
-- ObjType, SortNo, NumCa and take the first as the default.
