-- SysTag: QX
-- SqlTag: DMObjType
-- rights: 1006, 2002 | open
-- update: TableName=T0000050 | UpdateMode=1 | UpdateFieldList=ObjType,AcctNumCa,QtyCalCase,PackCalCase,UMRateCase | KeyFieldList=ObjType
SELECT ObjType, ObjCode, ObjName, ObjDesc, InTag, AutoAcctTag, AcctNumCa, IndexNo, QtyCalTag, QtyCalCase, PackCalCase, UMRateCase
FROM T0000050
-- Written: the voucher word (AcctNumCa, posting-account dialog) and the
-- quantity rules of bill lines (parameter wizard).
