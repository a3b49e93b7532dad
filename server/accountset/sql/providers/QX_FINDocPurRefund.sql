-- SysTag: QX
-- SqlTag: FINDocPurRefund
-- rights: 2203 | guarded
-- bill: header
-- update: TableName=T0220300 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, Printed, NumCa, Maker, MakerID, MakeDate,
       Ratifier, RatifierID, ApproveDate, SupplierID, SuppCode, DocSuppName, DocCur, DocRate, DeciDigit,
       DocTotal, DocTotalFC, DocAcctID, PayMethod, BizNum, PayID, Project, DeptID, EmpID, JrnlID, JrnlMemo,
       Remark
FROM T0220300
-- 采购退款 headers (2203) for the bill and its posting.
