-- SysTag: QX
-- SqlTag: INVDocProductInto
-- rights: 3517 | guarded
-- bill: header | refuses: cancel, restore, close
-- update: TableName=T0351700 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT {columns: server/accountset/sql/columns/StockBillHeader.sql production without StockTag}, WHName, Custos
FROM (SELECT {columns TA.: server/accountset/sql/columns/StockBillHeader.sql production},
             (SELECT MAX(W.WHName) FROM T0100030 W WHERE W.FTCode = TA.FTCode AND W.WHCode = TA.WHCode) AS WHName,
             (SELECT MAX(E.EmpName) FROM T0100025 E WHERE E.EmpID = TA.CustosID) AS Custos
      FROM T0351700 TA) TX
-- 产品入库单 headers: the entry form's header, its navigation list and the find
-- dialog, with the product being made (DocPartID, PartCode, DocPartDesc,
-- DocUMCode, UMName, MakeBQty, DocQty). The warehouse's name WHName and the
-- keeper's name Custos are read only (the update writes T0351700's own
-- columns); the derived table lets conditions name every column
-- unqualified. StockTag is left to the approval's stock movement. A
-- production bill is never cancelled, restored or closed: the state
-- refusals hold at every level.
