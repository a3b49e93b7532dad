-- SysTag: QX
-- SqlTag: BMListDocType
-- rights: open
SELECT ObjType, DocType, DocDesc, DocTypeFor, DocTypeAcctID, Remark
FROM T0000051
