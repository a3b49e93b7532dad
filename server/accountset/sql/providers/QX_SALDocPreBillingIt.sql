-- SysTag: QX
-- SqlTag: SALDocPreBillingIt
-- rights: 8108 | guarded
-- bill: lines T0810800
-- update: TableName=T0810820 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeLine.sql sales sales-delivery without RowID} | KeyFieldList=DocEntry,DocIt
SELECT {columns L.: server/accountset/sql/columns/TradeLine.sql sales sales-delivery}
FROM T0810820 L
-- 预留账单 lines (8108), in the order of DocIt on the client: the columns
-- of the delivery's lines.
