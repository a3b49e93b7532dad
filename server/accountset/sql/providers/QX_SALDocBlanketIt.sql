-- SysTag: QX
-- SqlTag: SALDocBlanketIt
-- rights: 8106 | guarded
-- bill: lines T0810600
-- update: TableName=T0810620 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeLine.sql sales sales-delivery without RowID},PostOpen,PostOpenQty,ToStocks,RefReturn,RefInvoice | KeyFieldList=DocEntry,DocIt
SELECT {columns L.: server/accountset/sql/columns/TradeLine.sql sales sales-delivery}, L.PostOpen, L.PostOpenQty,
       L.ToStocks, L.RefReturn, L.RefInvoice, H.DocNum, H.ObjType, H.DocDate,
       I.AcctCase, I.MCa, C.MCCode, I.CoCase, W.CoCase AS WHCoCase
FROM T0810620 L
INNER JOIN T0810600 H ON H.DocEntry = L.DocEntry
LEFT JOIN T0101010 I ON I.PartID = L.PartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
-- 代销发货 lines (8106), in the order of DocIt on the client, with what the
-- posting reads of the line's item and warehouse (read only; see
-- QX_SALDocInvoiceIt); the columns of the delivery's lines.
