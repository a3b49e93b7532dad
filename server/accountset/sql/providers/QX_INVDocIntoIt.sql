-- SysTag: QX
-- SqlTag: INVDocIntoIt
-- rights: 3511 | guarded
-- bill: lines T0351100
-- update: TableName=T0351120 | UpdateMode=0 | KeyFieldList=DocEntry,DocIt

SELECT {columns L.: server/accountset/sql/columns/StockIssueLine.sql other}, I.AcctCase, I.MCa, I.CoCase,
       W.CoCase AS WHCoCase, W.WHName
FROM T0351120 L
LEFT JOIN T0101010 I ON I.PartID = L.PartID
LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
-- 其他入库单 lines with what the posting reads of the line's item and
-- warehouse (read only): the item's account case AcctCase ("C" by the
-- line's class MCCode, "G" by group MCa) and cost case CoCase, the warehouse's cost case
-- WHCoCase and name WHName.
