-- SysTag: QX
-- SqlTag: INVDocCostShareIt
-- rights: 3506 | guarded
-- bill: lines T0350600
-- update: TableName=T0350620 | UpdateMode=0 | KeyFieldList=DocEntry,DocIt

SELECT {columns L.: server/accountset/sql/columns/StockIssueLine.sql other},
       L.DocPrice, L.DocCost, L.FactCost, L.JrnlAcctID,
       I.AcctCase, I.MCa, I.CoCase, W.CoCase AS WHCoCase, W.WHName,
       A.AcctCode, A.AcctName
FROM T0350620 L
LEFT JOIN T0101010 I ON I.PartID = L.PartID
LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
LEFT JOIN T0102010 A ON A.AcctID = L.JrnlAcctID
-- 存货费用分摊 lines with what the entry form and the posting read of the
-- line's item, warehouse and account (read only): the item's account case
-- AcctCase ("C" by class MCCode, "G" by group MCa) and cost case CoCase,
-- the warehouse's cost case WHCoCase and name WHName and the allocation
-- account's AcctCode and AcctName.
