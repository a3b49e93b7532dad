-- SysTag: QX
-- SqlTag: FINDocSalRefund
-- rights: 2303 | guarded
-- bill: header
-- update: TableName=T0230300 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, Printed, NumCa, Maker, MakerID, MakeDate,
       Ratifier, RatifierID, ApproveDate, CustomerID, CustCode, DocCustName, DocCur, DocRate, DeciDigit,
       DocTotal, DocTotalFC, DocAcctID, PayMethod, BizNum, PayID, Project, DeptID, EmpID, JrnlID, JrnlMemo,
       Remark
FROM T0230300
-- 销售退款 headers (2303) for the bill and its posting.
