-- SysTag: QX
-- SqlTag: FINDocCashDeposit
-- rights: 2207 | guarded
-- bill: header
-- update: TableName=T0220700 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, Printed, NumCa, Maker, MakerID, MakeDate,
       Ratifier, RatifierID, ApproveDate, DocCur, DocRate, DeciDigit, DocTotal, DocTotalFC, DocAcctID,
       AcctName, BankAcctID, BankAcctName, PayMethod, BizNum, PayID, Project, DeptID, EmpID, JrnlID, JrnlMemo,
       Remark
FROM T0220700
-- 现金存款 headers (2207) for the bill and its posting.
