-- SysTag: QX
-- SqlTag: SALDocQuotation
-- rights: 8105 | guarded
-- bill: header
-- update: TableName=T0810500 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeHeader.sql sales sales-ordering sales-quotation} | KeyFieldList=DocEntry
SELECT {columns: server/accountset/sql/columns/TradeHeader.sql sales sales-ordering sales-quotation}, SourceName, SPName, SOName, DCName
FROM (SELECT {columns H.: server/accountset/sql/columns/TradeHeader.sql sales sales-ordering sales-quotation},
              H.DocCustName AS SourceName,
              CAST((SELECT E.EmpName FROM T0100025 E WHERE E.EmpID = H.SpID) AS nvarchar(50)) AS SPName,
              CAST((SELECT S.SOName FROM T0108104 S WHERE S.SOCode = H.SOCode) AS nvarchar(50)) AS SOName,
              CAST((SELECT C.DCName FROM T0108102 C WHERE C.DCCode = H.DCCode) AS nvarchar(50)) AS DCName
      FROM T0810500 H) Q
-- 销售报价 headers: the quotation form's header, navigation and finder,
-- with the names of the salesperson, sales office and channel. A derived
-- table, so conditions name every column unqualified; the update writes
-- only T0810500's columns, where-all.
