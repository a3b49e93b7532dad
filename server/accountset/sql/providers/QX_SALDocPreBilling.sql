-- SysTag: QX
-- SqlTag: SALDocPreBilling
-- rights: 8108 | guarded
-- bill: header | refuses: cancel, restore, close
-- update: TableName=T0810800 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeHeader.sql sales sales-delivery},UpdInvntry,FixDate | KeyFieldList=DocEntry
SELECT {columns: server/accountset/sql/columns/TradeHeader.sql sales sales-delivery}, UpdInvntry, FixDate, SourceName,
       SPName, SOName, DCName
FROM (SELECT {columns H.: server/accountset/sql/columns/TradeHeader.sql sales sales-delivery}, H.UpdInvntry, H.FixDate,
             H.DocCustName AS SourceName,
             CAST((SELECT E.EmpName FROM T0100025 E WHERE E.EmpID = H.SpID) AS nvarchar(50)) AS SPName,
             CAST((SELECT S.SOName FROM T0108104 S WHERE S.SOCode = H.SOCode) AS nvarchar(50)) AS SOName,
             CAST((SELECT C.DCName FROM T0108102 C WHERE C.DCCode = H.DCCode) AS nvarchar(50)) AS DCName
      FROM T0810800 H) Q
-- 预留账单 headers (8108): the pre-billing form's header and finder, with
-- the partner's name also as SourceName and the names of the salesperson,
-- sales office and channel. A derived table, so conditions name every
-- column unqualified. Cancel, restore and close are refused: a
-- pre-billing document stays as approved.
