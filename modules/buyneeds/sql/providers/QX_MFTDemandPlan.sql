-- SysTag: QX
-- SqlTag: MFTDemandPlan
-- rights: 3308, read 3503 | guarded

SELECT DemID, PartID, PartCode, ItDesc, MCCode, MCName, UMCode, UMName, FTCode, SFTCode, ToCase, ItStatus, DemQty,
       OpenQty, DemDate, PlanBegin, FreeTxt
FROM T0712020
-- Material-plan demand (read only; the stock transfer (3503) reads it too:
-- its transfer demand; the requisition's approving save writes
-- OpenQty and ItStatus with the server's authority). The requisition's
-- picker asks for the open purchase demand of one plant ("ItStatus NOT IN
-- ('0', 'A', 'C') AND FTCode = '…' AND ToCase = 'P'"), earliest first.
