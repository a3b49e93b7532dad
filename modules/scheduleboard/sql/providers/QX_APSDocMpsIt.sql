-- SysTag: QX
-- SqlTag: APSDocMpsIt
-- rights: 7101 | guarded
-- bill: lines T0710100
-- update: TableName=T0710120 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeLine.sql requisition without RowID},DemPack,DemQty,DemDate,PlanEnd,WorkPack,WorkQty,VendeeNum,CustomerID,CustCode,CustName,SpID,SPCode,SPName,VerNo,ShipDays,TipInfo,LBPartCode,LBDemPack,LBDemQty,FreeTxt,MCCode | KeyFieldList=DocEntry,DocIt

SELECT {columns: server/accountset/sql/columns/TradeLine.sql requisition},
       DemPack, DemQty, DemDate, PlanEnd, WorkPack, WorkQty, CompPack, CompQty, VendeeNum, CustomerID, CustCode, CustName,
       SpID, SPCode, SPName, VerNo, ShipDays, TipInfo, LBPartCode, LBDemPack, LBDemQty, FreeTxt, MCCode
FROM T0710120
-- Master production schedule lines, in the order of DocIt on the client.
-- CompPack and CompQty are read only: finished-goods receipts write them
-- at their approval. Lines of an approved schedule change only inside a
-- plan change (P0710106 / P0710107), which refuses the deletion of a line
-- in production or received and another item on it.
