-- SysTag: QX
-- SqlTag: DMDocNum
-- rights: 1006, 2008 | open
-- update: TableName=T0000030 | UpdateMode=1 | UpdateFieldList=ObjType,NumCa,NumDesc,SortNo,DefItem,DateType,FristNum,LastNum,NumFormat,NextNum,PreDate,NumBit,Valid,SysTag | KeyFieldList=ObjType,NumCa
SELECT ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, LastNum, NumFormat, NextNum, PreDate, NumBit,
       Valid, SysTag
FROM T0000030
-- The numbering definitions; the parameter wizard writes the voucher and
-- voucher-template number formats (NumFormat), the voucher-word editor a
-- word's two definitions (2101, 2102). UpdateMode 1 compares the changed
-- columns' old values, so a NextNum the server moved meanwhile is not
-- written back.
