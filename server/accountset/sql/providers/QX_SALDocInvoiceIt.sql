-- SysTag: QX
-- SqlTag: SALDocInvoiceIt
-- rights: 8103 | guarded
-- bill: lines T0810300
-- update: TableName=T0810320 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeLine.sql sales sales-delivery without RowID},PostOpen,PostOpenQty,ToStocks,LoanNoteQty,RefDelivery,RefLoanNote | KeyFieldList=DocEntry,DocIt
SELECT {columns L.: server/accountset/sql/columns/TradeLine.sql sales sales-delivery}, L.PostOpen, L.PostOpenQty,
       L.ToStocks, L.LoanNoteQty, L.RefDelivery, L.RefLoanNote, H.DocNum, H.ObjType, H.DocDate,
       I.AcctCase, I.MCa, C.MCCode, I.CoCase, W.CoCase AS WHCoCase
FROM T0810320 L
LEFT JOIN T0810300 H ON H.DocEntry = L.DocEntry
LEFT JOIN T0101010 I ON I.PartID = L.PartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
-- 销售账单 lines (8103), in the order of DocIt on the client, with what the
-- posting reads of the line's item and warehouse (read only): the item's
-- account case AcctCase ("C" by class MCCode, "G" by group MCa) and cost
-- case CoCase, the warehouse's cost case WHCoCase, and the document's
-- number, type and date (read only). RowID is given by the table: an
-- insert leaves it out.
