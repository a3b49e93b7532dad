-- SysTag: QX
-- SqlTag: SalDocQuotationIt
-- rights: 8105 | guarded
-- bill: lines T0810500
-- update: TableName=T0810520 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeLine.sql sales sales-ordering without RowID} | KeyFieldList=DocEntry,DocIt
SELECT {columns L.: server/accountset/sql/columns/TradeLine.sql sales sales-ordering},
       I.AcctCase, I.MCa, C.MCCode, I.CoCase, W.CoCase AS WHCoCase
FROM T0810520 L
LEFT JOIN T0101010 I ON I.PartID = L.PartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
-- 销售报价 lines, in the order of DocIt on the client.
