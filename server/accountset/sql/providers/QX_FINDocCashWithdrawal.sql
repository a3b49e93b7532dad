-- SysTag: QX
-- SqlTag: FINDocCashWithdrawal
-- rights: 2208 | guarded
-- bill: header
-- update: TableName=T0220800 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, Printed, NumCa, Maker, MakerID, MakeDate,
       Ratifier, RatifierID, ApproveDate, DocCur, DocRate, DeciDigit, DocTotal, DocTotalFC, DocAcctID,
       AcctName, BankAcctID, BankAcctName, PayMethod, BizNum, PayID, Project, DeptID, EmpID, JrnlID, JrnlMemo,
       Remark
FROM T0220800
-- 银行取款 headers (2208) for the bill and its posting.
