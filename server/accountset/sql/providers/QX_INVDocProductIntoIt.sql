-- SysTag: QX
-- SqlTag: INVDocProductIntoIt
-- rights: 3517 | guarded
-- bill: lines T0351700
-- update: TableName=T0351720 | UpdateMode=0 | KeyFieldList=DocEntry,DocIt

SELECT {columns L.: server/accountset/sql/columns/StockIssueLine.sql other},
       L.DEQty, L.CustomerID, L.CustCode, L.CustName, L.VendeeNum, L.WaitPackQty,
       I.AcctCase, I.MCa, I.CoCase, W.CoCase AS WHCoCase, W.WHName
FROM T0351720 L
LEFT JOIN T0101010 I ON I.PartID = L.PartID
LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
-- 产品入库单 lines, in the order of DocIt on the client, with the quota DEQty
-- and the line's customer, and what the posting reads of the line's item
-- and warehouse (read only): the item's account case AcctCase ("C" by class
-- MCCode, "G" by group MCa; the line keeps the class code it took with its item) and cost case CoCase, the warehouse's cost case
-- WHCoCase and name WHName.
