-- SysTag: QX
-- SqlTag: SALDocDeliveryIt
-- rights: 8102, 8112 | guarded
-- bill: lines T0810200
-- update: TableName=T0810220 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeLine.sql sales sales-delivery without RowID},PostOpen,PostOpenQty,ToStocks,RefReturn,RefInvoice | KeyFieldList=DocEntry,DocIt
SELECT {columns L.: server/accountset/sql/columns/TradeLine.sql sales sales-delivery}, L.PostOpen, L.PostOpenQty,
       L.ToStocks, L.RefReturn, L.RefInvoice, H.DocNum, H.ObjType, H.DocDate,
       I.AcctCase, I.MCa, C.MCCode, I.CoCase, W.CoCase AS WHCoCase
FROM T0810220 L
INNER JOIN T0810200 H ON H.DocEntry = L.DocEntry
LEFT JOIN T0101010 I ON I.PartID = L.PartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
-- 销售发货 lines (8102), in the order of DocIt on the client, with what the
-- posting reads of the line's item and warehouse (read only; see
-- QX_SALDocInvoiceIt). The stock issue's source-line picker reads it before
-- a source kind is chosen, with the document's number, type and date (read
-- only).
