-- SysTag: QX
-- SqlTag: FINDocPurSettlement
-- rights: 2205 | guarded
-- bill: header
-- writes: T0330100
-- update: TableName=T0220500 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, Printed, NumCa, Maker, MakerID, MakeDate,
       Ratifier, RatifierID, ApproveDate, SupplierID, SuppCode, DocSuppName, DocCur, DocRate, DeciDigit,
       DocTotal, DocTotalFC, DocAcctID, CreatePost, LoanNoteNum, LoanNoteObjType, LoanNoteEntry, Project,
       DeptID, EmpID, JrnlID, JrnlMemo, Remark
FROM T0220500
-- 采购款核销 headers (2205) for the bill and its posting.
-- The posting writes the account a line paid on an order into the order header
-- under this type.
