-- SysTag: QX
-- SqlTag: InitDocIntoIt
-- rights: 3509 | guarded
-- bill: lines T0350900
-- update: TableName=T0350920 | UpdateMode=0 | KeyFieldList=DocEntry,DocIt

SELECT {columns L.: server/accountset/sql/columns/StockIssueLine.sql other}, I.AcctCase, I.MCa, I.CoCase,
       W.CoCase AS WHCoCase, W.WHName
FROM T0350920 L
LEFT JOIN T0101010 I ON I.PartID = L.PartID
LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
-- 存货期初入库 lines (3509) with what the posting reads of the line's item and
-- warehouse (read only): the item's account case AcctCase ("C" by the
-- line's class MCCode, "G" by group MCa) and cost case CoCase, the warehouse's cost case
-- WHCoCase and name WHName.
