-- SysTag: QX
-- SqlTag: PURDocReceipt
-- rights: 3302, 3312 | open
-- bill: header | refuses: cancel, restore, close
-- update: TableName=T0330200 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeHeader.sql purchase-receipt},DocDueDate,PeriodID | KeyFieldList=DocEntry
SELECT {columns: server/accountset/sql/columns/TradeHeader.sql purchase-receipt}, DocDueDate, PeriodID, Buyer, POName
FROM (SELECT {columns R.: server/accountset/sql/columns/TradeHeader.sql purchase-receipt}, R.DocDueDate, R.PeriodID,
             CAST((SELECT E.EmpName FROM T0100025 E WHERE E.EmpID = R.BuyerID) AS nvarchar(50)) AS Buyer,
             CAST((SELECT P.POName FROM T0103020 P WHERE P.POCode = R.POCode) AS nvarchar(50)) AS POName
      FROM T0330200 R) Q
-- Purchase receipt headers: the entry form's header, its navigation list
-- and finder, with the names of the buyer and the purchase organisation.
-- Reads are open (the supplier balance lists the receipts not yet
-- invoiced); the receipt and its posting write through it with a level on
-- 3302. The header is the trade header column set (tag purchase-receipt),
-- so the entry base finds the columns it reads. A derived table, so
-- conditions name every column unqualified.
