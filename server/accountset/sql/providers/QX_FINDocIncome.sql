-- SysTag: QX
-- SqlTag: FINDocIncome
-- rights: 2304 | guarded
-- bill: header
-- update: TableName=T0230400 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, Printed, NumCa, Maker, MakerID, MakeDate,
       Ratifier, RatifierID, ApproveDate, DocCur, DocRate, DeciDigit, DocTotal, DocTotalFC, DocAcctID,
       PayMethod, BizNum, PayID, Project, DeptID, EmpID, JrnlID, JrnlMemo, Remark
FROM T0230400
-- 收入 headers (2304) for the bill and its posting.
