-- SysTag: QX
-- SqlTag: FINDocHeldFundsDeposit
-- rights: 2206 | guarded
-- bill: header
-- update: TableName=T0220600 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, Printed, NumCa, Maker, MakerID, MakeDate,
       Ratifier, RatifierID, ApproveDate, DocCur, DocRate, DeciDigit, DocTotal, DocTotalFC, DocAcctID,
       AcctName, BankAcctID, BankAcctName, PayMethod, BizNum, PayID, Project, DeptID, EmpID, JrnlID, JrnlMemo,
       Remark
FROM T0220600
-- 暂存资金存款 headers (2206) for the bill and its posting.
