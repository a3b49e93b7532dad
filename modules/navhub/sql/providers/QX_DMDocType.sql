-- SysTag: QX
-- SqlTag: DMDocType
-- rights: open
-- update: TableName=T0000051 | UpdateMode=1 | UpdateFieldList=ObjType,DocType,DocDesc,DocTypeFor,DocTypeAcctID,Remark | KeyFieldList=ObjType,DocType
SELECT D.ObjType, D.DocType, D.DocDesc, D.DocTypeFor, D.DocTypeAcctID, A.AcctCode, A.AcctName, D.Remark
FROM T0000051 D LEFT JOIN T0102010 A ON A.AcctID = D.DocTypeAcctID
-- User-defined document categories with the code and name of their contra
-- account (AcctCode and AcctName are read only).
