-- SysTag: QX
-- SqlTag: SALDocLoanNoteIt
-- rights: 8107 | guarded
-- bill: lines T0810700
-- update: TableName=T0810720 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeLine.sql sales sales-delivery without RowID},PostOpen,PostOpenQty,ToStocks,LoanNoteQty,RefDelivery,RefLoanNote,InvoiceRetrunTag,RefReturn,RefInvoice | KeyFieldList=DocEntry,DocIt
SELECT {columns L.: server/accountset/sql/columns/TradeLine.sql sales sales-delivery}, L.PostOpen, L.PostOpenQty,
       L.ToStocks, L.LoanNoteQty, L.RefDelivery, L.RefLoanNote, L.InvoiceRetrunTag,
       L.RefReturn, L.RefInvoice, H.DocNum, H.ObjType, H.DocDate,
       I.AcctCase, I.MCa, C.MCCode, I.CoCase, W.CoCase AS WHCoCase
FROM T0810720 L
LEFT JOIN T0810700 H ON H.DocEntry = L.DocEntry
LEFT JOIN T0101010 I ON I.PartID = L.PartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
-- 销售贷项通知单 lines (8107): the invoice lines' layout
-- (QX_SALDocInvoiceIt) on T0810720, with what the posting reads of the
-- line's item and warehouse and the document's number, type and date (read
-- only). RowID is given by the table: an insert leaves it out.
