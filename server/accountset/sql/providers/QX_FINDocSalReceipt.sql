-- SysTag: QX
-- SqlTag: FINDocSalReceipt
-- rights: 2302 | guarded
-- bill: header
-- writes: T0810100
-- update: TableName=T0230200 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, Printed, NumCa, Maker, MakerID, MakeDate,
       Ratifier, RatifierID, ApproveDate, CustomerID, CustCode, DocCustName, DocCur, DocRate, DeciDigit,
       DocTotal, DocTotalFC, DocAcctID, PayMethod, BizNum, PayID, Project, DeptID, EmpID, JrnlID, JrnlMemo,
       Remark, NotBill, CustSName, DocBank, DocBankNo, LinkManID, LinkMan, LinkPhone, TempAcct, RndMthd, FormatStr,
       NetTotal, NetTotalFC, DiscSum, DiscSumFC, FeeSum, FeeSumFC, TaxSum, TaxSumFC, PayMargin, PayMarginFC,
       SOCode, SpID, SPCode, SPName, DirectorID, TaxID, DocBalanceFC
FROM T0230200
-- 销售收款 headers (2302) for the bill and its posting. SettleTag is left out:
-- only the server's settlement (server/routines/Settlement) moves it.
-- The posting writes the account a line paid on an order into the order header
-- under this type.
