-- SysTag: QX
-- SqlTag: FINDocExpenditure
-- rights: 2204 | guarded
-- bill: header
-- update: TableName=T0220400 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, Printed, NumCa, Maker, MakerID, MakeDate,
       Ratifier, RatifierID, ApproveDate, DocCur, DocRate, DeciDigit, DocTotal, DocTotalFC, DocAcctID,
       PayMethod, BizNum, PayID, Project, DeptID, EmpID, JrnlID, JrnlMemo, Remark
FROM T0220400
-- 支出 headers (2204) for the bill and its posting.
