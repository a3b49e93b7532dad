-- SysTag: QX
-- SqlTag: SALDocOrder
-- rights: 8101, read 3301, read 3522, read 8102, read 8103, read 8106, read 8108 | guarded
-- bill: header
-- update: TableName=T0810100 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeHeader.sql sales sales-ordering sales-order} | KeyFieldList=DocEntry
SELECT {columns: server/accountset/sql/columns/TradeHeader.sql sales sales-ordering sales-order}, SourceName, SPName,
       SOName, DCName
FROM (SELECT {columns H.: server/accountset/sql/columns/TradeHeader.sql sales sales-ordering sales-order},
              H.DocCustName AS SourceName,
              CAST((SELECT E.EmpName FROM T0100025 E WHERE E.EmpID = H.SpID) AS nvarchar(50)) AS SPName,
              CAST((SELECT S.SOName FROM T0108104 S WHERE S.SOCode = H.SOCode) AS nvarchar(50)) AS SOName,
              CAST((SELECT C.DCName FROM T0108102 C WHERE C.DCCode = H.DCCode) AS nvarchar(50)) AS DCName
      FROM T0810100 H) Q
-- 销售订单 headers: the order form's header, navigation and finder, and
-- the stock issue's source-document picker (read only there), with the
-- partner's name also as SourceName and the names of the salesperson,
-- sales office and channel. A derived table, so conditions name every
-- column unqualified; the update writes only T0810100's columns and
-- carries every old value in its WHERE clause (of two sessions writing
-- one order the later fails its apply).
