-- SysTag: QX
-- SqlTag: PURDocReturn
-- rights: 3304, read 3302, read 3307, read 3523 | guarded
-- bill: header | refuses: cancel, restore, close
-- update: TableName=T0330400 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeHeader.sql purchase-return} | KeyFieldList=DocEntry
SELECT {columns: server/accountset/sql/columns/TradeHeader.sql purchase-return}, SourceName, Buyer, POName
FROM (SELECT {columns H.: server/accountset/sql/columns/TradeHeader.sql purchase-return}, H.DocSuppName AS SourceName,
             CAST((SELECT E.EmpName FROM T0100025 E WHERE E.EmpID = H.BuyerID) AS nvarchar(50)) AS Buyer,
             CAST((SELECT P.POName FROM T0103020 P WHERE P.POCode = H.POCode) AS nvarchar(50)) AS POName
      FROM T0330400 H) Q
-- 采购退货 headers (3304): the return form's header, navigation and finder,
-- the posting, and the source-document pickers of the receipt, the credit
-- note and the stock issue (read only there). The header is the trade
-- header column set (tag purchase-return), the partner's name also as
-- SourceName, with the names of the buyer and the purchase organisation.
-- A return is never cancelled, restored or closed. A derived table, so
-- conditions name every column unqualified.
