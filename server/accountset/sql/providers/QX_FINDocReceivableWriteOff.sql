-- SysTag: QX
-- SqlTag: FINDocReceivableWriteOff
-- rights: 2309 | guarded
-- bill: header
-- update: TableName=T0230900 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, Printed, NumCa, Maker, MakerID, MakeDate,
       Ratifier, RatifierID, ApproveDate, CustomerID, CustCode, DocCustName, DocCur, DocRate, DeciDigit,
       DocTotal, DocTotalFC, DocAcctID, ReTag, Project, DeptID, EmpID, JrnlID, JrnlMemo, Remark
FROM T0230900
-- 应收冲销 headers (2309) for the bill and its posting.
