-- SysTag: QX
-- SqlTag: FINDocPurPayment
-- rights: 2202 | guarded
-- bill: header
-- writes: T0330100
-- update: TableName=T0220200 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, Printed, NumCa, Maker, MakerID, MakeDate,
       Ratifier, RatifierID, ApproveDate, SupplierID, SuppCode, DocSuppName, DocCur, DocRate, DeciDigit,
       DocTotal, DocTotalFC, DocAcctID, PayMethod, BizNum, PayID, Project, DeptID, EmpID, JrnlID, JrnlMemo,
       Remark
FROM T0220200
-- 采购付款 headers (2202) for the bill and its posting.
-- The posting writes the account a line paid on an order into the order header
-- under this type.
