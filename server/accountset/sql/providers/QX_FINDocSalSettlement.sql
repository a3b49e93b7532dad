-- SysTag: QX
-- SqlTag: FINDocSalSettlement
-- rights: 2305 | guarded
-- bill: header
-- writes: T0810100
-- update: TableName=T0230500 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, Printed, NumCa, Maker, MakerID, MakeDate,
       Ratifier, RatifierID, ApproveDate, CustomerID, CustCode, DocCustName, DocCur, DocRate, DeciDigit,
       DocTotal, DocTotalFC, DocAcctID, CreatePost, LoanNoteNum, LoanNoteObjType, LoanNoteEntry, Project,
       DeptID, EmpID, JrnlID, JrnlMemo, Remark
FROM T0230500
-- 销售款核销 headers (2305) for the bill and its posting.
-- The posting writes the account a line paid on an order into the order header
-- under this type.
