-- SysTag: QX
-- SqlTag: DMObjType
-- rights: open
-- update: TableName=T0000050 | UpdateMode=1 | UpdateFieldList=ObjType,AcctNumCa | KeyFieldList=ObjType
SELECT ObjType, ObjCode, ObjName, ObjDesc, InTag, AutoAcctTag, AcctNumCa
FROM T0000050
-- The voucher word (AcctNumCa) is the only column written.
