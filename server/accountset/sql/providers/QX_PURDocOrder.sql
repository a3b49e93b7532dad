-- SysTag: QX
-- SqlTag: PURDocOrder
-- rights: 3301, read 3302, read 3303 | guarded
-- bill: header | refuses: restore, close, cancel when DocType = '03'
-- update: TableName=T0330100 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeHeader.sql purchase-order} | KeyFieldList=DocEntry
SELECT {columns: server/accountset/sql/columns/TradeHeader.sql purchase-order}, Buyer, POName
FROM (SELECT {columns H.: server/accountset/sql/columns/TradeHeader.sql purchase-order},
             CAST((SELECT E.EmpName FROM T0100025 E WHERE E.EmpID = H.BuyerID) AS nvarchar(50)) AS Buyer,
             CAST((SELECT P.POName FROM T0103020 P WHERE P.POCode = H.POCode) AS nvarchar(50)) AS POName
      FROM T0330100 H) Q
-- Purchase order headers: the entry form's header, its navigation list and
-- the order's finder, with the names of the buyer and the purchase
-- organisation. A derived table, so conditions name every column
-- unqualified; the update writes only T0330100's columns and carries every
-- old value in its WHERE clause, so of two sessions writing one order the
-- later fails its apply.
