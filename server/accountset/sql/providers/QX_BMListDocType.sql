-- SysTag: QX
-- SqlTag: BMListDocType
SELECT ObjType, DocType, DocDesc, DocTypeFor, DocTypeAcctID, Remark
FROM T0000051
