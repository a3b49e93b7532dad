-- SysTag: QX
-- SqlTag: PURDocRequisitionIt
-- rights: 3308 | guarded
-- bill: lines T0330800
-- update: TableName=T0330820 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeLine.sql requisition without RowID},PurPrice,DemDate,PurDate,SupplierID,SuppCode,UseDesc,SuppName,DemQty,FixSupp,POCode,BuyerID,ShipDate,OpenLock,PurItTotal,TreeType,UpdInvntry,CodeBars,FromMRP,BaseDate,BaseDocNum,BlockNum,IsAqcuistn,AgreeEntry,AgreeIt,AgreeNum,FreeTxt,MCCode,StockMag,LastPurPric,MftrID,MftrName,FTUM,FTCurr,FTAllocated,FTInOrder,FTPlanQty,FTUsable,FTMaxTotal,FTMinTotal,FTFixLead,FTVarLead | KeyFieldList=DocEntry,DocIt

SELECT {columns: server/accountset/sql/columns/TradeLine.sql requisition},
       PurPrice, DemDate, PurDate, SupplierID, SuppCode, UseDesc, SuppName, DemQty, FixSupp, POCode, BuyerID, ShipDate, OpenLock, PurItTotal, TreeType, UpdInvntry, CodeBars, FromMRP, BaseDate, BaseDocNum, BlockNum, IsAqcuistn, AgreeEntry, AgreeIt, AgreeNum, FreeTxt, MCCode, StockMag, LastPurPric, MftrID, MftrName, FTUM, FTCurr, FTAllocated, FTInOrder, FTPlanQty, FTUsable, FTMaxTotal, FTMinTotal, FTFixLead, FTVarLead
FROM T0330820
-- Purchase requisition lines, in the order of DocIt on the client. Updates
-- carry every old value in their WHERE clause (UpdateMode 0). The line
-- state and the open quantity are the server's: the approving save sets
-- every line "N" with OpenQty = Qty whatever the delta said.
