-- SysTag: QX
-- SqlTag: SALDocRetailIt
-- rights: 8109 | guarded
-- bill: lines T0810900
-- update: TableName=T0810920 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeLine.sql sales sales-delivery without RowID},PostOpen,PostOpenQty,ToStocks | KeyFieldList=DocEntry,DocIt
SELECT {columns L.: server/accountset/sql/columns/TradeLine.sql sales sales-delivery}, L.PostOpen, L.PostOpenQty,
       L.ToStocks,
       I.AcctCase, I.MCa, C.MCCode, I.CoCase, W.CoCase AS WHCoCase
FROM T0810920 L
LEFT JOIN T0101010 I ON I.PartID = L.PartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
-- 零售单 lines (8109), in the order of DocIt on the client, with what the
-- posting reads of the line's item and warehouse (read only; see
-- QX_SALDocInvoiceIt); the columns of the delivery's lines.
