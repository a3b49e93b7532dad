-- SysTag: QX
-- SqlTag: FINDocSalReceipt
-- rights: 2302 | guarded
-- bill: header
-- writes: T0810100
-- update: TableName=T0230200 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, Printed, NumCa, Maker, MakerID, MakeDate,
       Ratifier, RatifierID, ApproveDate, CustomerID, CustCode, DocCustName, DocCur, DocRate, DeciDigit,
       DocTotal, DocTotalFC, DocAcctID, PayMethod, BizNum, PayID, Project, DeptID, EmpID, JrnlID, JrnlMemo,
       Remark
FROM T0230200
-- 销售收款 headers (2302) for the bill and its posting.
-- The posting writes the account a line paid on an order into the order header
-- under this type.
