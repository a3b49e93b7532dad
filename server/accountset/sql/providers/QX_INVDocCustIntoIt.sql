-- SysTag: QX
-- SqlTag: INVDocCustIntoIt
-- rights: 3513, read 3522, read 8104 | guarded
-- bill: lines T0351300
-- update: TableName=T0351320 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/StockIssueLine.sql customer receipt},OpenWH,OpenOut,OReturnQty,PackNo | KeyFieldList=DocEntry,DocIt

SELECT L.RowID, {columns L.: server/accountset/sql/columns/StockIssueLine.sql customer receipt}, L.OpenWH, L.OpenOut,
       L.OReturnQty, L.PackNo, I.AcctCase, I.MCa, C.MCCode AS ItemMCCode, I.CoCase, W.CoCase AS WHCoCase, W.WHName
FROM T0351320 L
LEFT JOIN T0101010 I ON I.PartID = L.PartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
-- 销售入仓单 lines of the entry form, in the order of DocIt on the client
-- (RowID is the identity the table gives a new line; the update writes the
-- table's own columns, every old value in its WHERE clause), with what the
-- posting reads of the line's item and warehouse (read only): the item's
-- account case AcctCase, group MCa, class ItemMCCode and cost case CoCase,
-- the warehouse's cost case WHCoCase and name WHName.
