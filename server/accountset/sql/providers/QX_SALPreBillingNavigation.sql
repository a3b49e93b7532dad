-- SysTag: QX
-- SqlTag: SALPreBillingNavigation
-- rights: 8108 | guarded

SELECT DocEntry, DocNum, DocDate, DocStatus, StatusDesc, Printed, CustomerID, CustCode, DocCustName, OGCode, SOCode,
       DocCur, DocTotal, DocTotalFC, UpdOpening, Remark
FROM T0810800
-- 预留账单 headers in the order the pre-billing form walks them (read
-- only).
