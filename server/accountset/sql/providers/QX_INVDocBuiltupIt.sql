-- SysTag: QX
-- SqlTag: INVDocBuiltupIt
-- rights: 3505 | guarded
-- bill: lines T0350500
-- update: TableName=T0350520 | UpdateMode=0 | KeyFieldList=DocEntry,DocIt

SELECT {columns L.: server/accountset/sql/columns/StockIssueLine.sql other},
       L.Builtup, L.CostRate,
       I.AcctCase, I.MCa, I.CoCase, W.CoCase AS WHCoCase, W.WHName
FROM T0350520 L
LEFT JOIN T0101010 I ON I.PartID = L.PartID
LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
-- 形态转换单 lines with what the posting reads of the line's item and
-- warehouse (read only): the item's account case AcctCase ("C" by class
-- MCCode, "G" by group MCa) and cost case CoCase, the warehouse's cost case
-- WHCoCase and name WHName. The stock figures InvUM, InvCurr, InvMinTotal,
-- InvAvgPrice and InvLocation are those the line showed when its item was
-- taken (stored with the line).
