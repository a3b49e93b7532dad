-- SysTag: QX
-- SqlTag: PURDocRfq
-- rights: 3305 | guarded
-- bill: header | refuses: cancel, restore
-- update: TableName=T0330500 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeHeader.sql purchase-rfq},ToSource,TrnsTag | KeyFieldList=DocEntry
SELECT {columns: server/accountset/sql/columns/TradeHeader.sql purchase-rfq}, ToSource, TrnsTag, Buyer, POName
FROM (SELECT {columns H.: server/accountset/sql/columns/TradeHeader.sql purchase-rfq}, H.ToSource, H.TrnsTag,
             CAST((SELECT E.EmpName FROM T0100025 E WHERE E.EmpID = H.BuyerID) AS nvarchar(50)) AS Buyer,
             CAST((SELECT P.POName FROM T0103020 P WHERE P.POCode = H.POCode) AS nvarchar(50)) AS POName
      FROM T0330500 H) Q
-- 询价 / 供应商报价 headers (3305): the entry form's header, navigation and
-- finder, with the names of the buyer and the purchase organisation. The
-- header is the trade header column set (tag purchase-rfq) with the
-- source-update flag ToSource and TrnsTag. Updates carry every old value
-- in their WHERE (UpdateMode 0). A request is closed but never cancelled
-- or restored. A derived table, so conditions name every column
-- unqualified.
