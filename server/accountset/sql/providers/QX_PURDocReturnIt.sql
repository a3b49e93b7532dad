-- SysTag: QX
-- SqlTag: PURDocReturnIt
-- rights: 3304, read 3523 | guarded
-- bill: lines T0330400
-- update: TableName=T0330420 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeLine.sql purchase-return without RowID} | KeyFieldList=DocEntry,DocIt

SELECT {columns L.: server/accountset/sql/columns/TradeLine.sql purchase-return}, H.DocNum, H.ObjType, H.DocDate,
       I.AcctCase, I.MCa, C.MCCode, I.CoCase, W.CoCase AS WHCoCase
FROM T0330420 L
INNER JOIN T0330400 H ON H.DocEntry = L.DocEntry
LEFT JOIN T0101010 I ON I.PartID = L.PartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
-- 采购退货 lines (3304): the trade line column set (tag purchase-return)
-- with their document's number, type and date (the stock issue's line
-- picker lists them before a source kind is chosen) and what the posting
-- reads of the line's item and warehouse (read only): the item's account
-- case AcctCase ("C" by class MCCode, "G" by group MCa) and cost case
-- CoCase, the warehouse's cost case WHCoCase. RowID is given by the table:
-- an insert leaves it out.
