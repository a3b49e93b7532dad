-- SysTag: QX
-- SqlTag: DMDocNum
-- rights: 1006 | open
-- update: TableName=T0000030 | UpdateMode=1 | UpdateFieldList=ObjType,NumCa,NumFormat | KeyFieldList=ObjType,NumCa
SELECT ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat
FROM T0000030
-- The numbering definitions; the parameter wizard writes the voucher and
-- voucher-template number formats (NumFormat) only.
