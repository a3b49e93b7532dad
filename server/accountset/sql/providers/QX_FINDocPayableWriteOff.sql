-- SysTag: QX
-- SqlTag: FINDocPayableWriteOff
-- rights: 2209 | guarded
-- bill: header
-- update: TableName=T0220900 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, Printed, NumCa, Maker, MakerID, MakeDate,
       Ratifier, RatifierID, ApproveDate, SupplierID, SuppCode, DocSuppName, DocCur, DocRate, DeciDigit,
       DocTotal, DocTotalFC, DocAcctID, ReTag, Project, DeptID, EmpID, JrnlID, JrnlMemo, Remark
FROM T0220900
-- 应付冲销 headers (2209) for the bill and its posting.
