-- SysTag: QX
-- SqlTag: SALDocDelivery
-- rights: 8102, 8112, read 3522, read 8103, read 8104 | guarded
-- bill: header | refuses: cancel, restore
-- update: TableName=T0810200 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeHeader.sql sales sales-delivery},PONum,ReturnOpening,DlvStatus,AcctGathering,AcctGatheringFC,PayAcctID,CounteractAcctID,DocLoanNote,DocLoanNoteFC,LoanNoteAcctID,DocAdvance,DocAdvanceFC,AdvanceAcctID,DocInvoice,DocInvoiceFC,InvoiceAcctID,DocAcctID,CustAcctID,NoYSAcct,Instalment,IntoOpening | KeyFieldList=DocEntry
SELECT {columns: server/accountset/sql/columns/TradeHeader.sql sales sales-delivery}, ReturnOpening, DlvStatus,
       AcctGathering, AcctGatheringFC, PayAcctID, CounteractAcctID, DocLoanNote, DocLoanNoteFC, LoanNoteAcctID,
       DocAdvance, DocAdvanceFC, AdvanceAcctID, DocInvoice, DocInvoiceFC, InvoiceAcctID, DocAcctID, CustAcctID,
       NoYSAcct, Instalment, IntoOpening, SourceName, SPName, SOName, DCName
FROM (SELECT {columns H.: server/accountset/sql/columns/TradeHeader.sql sales sales-delivery}, H.ReturnOpening,
             H.DlvStatus, H.AcctGathering, H.AcctGatheringFC, H.PayAcctID, H.CounteractAcctID, H.DocLoanNote,
             H.DocLoanNoteFC, H.LoanNoteAcctID, H.DocAdvance, H.DocAdvanceFC, H.AdvanceAcctID, H.DocInvoice,
             H.DocInvoiceFC, H.InvoiceAcctID, H.DocAcctID, H.CustAcctID, H.NoYSAcct, H.Instalment, H.IntoOpening,
             H.DocCustName AS SourceName,
             CAST((SELECT E.EmpName FROM T0100025 E WHERE E.EmpID = H.SpID) AS nvarchar(50)) AS SPName,
             CAST((SELECT S.SOName FROM T0108104 S WHERE S.SOCode = H.SOCode) AS nvarchar(50)) AS SOName,
             CAST((SELECT C.DCName FROM T0108102 C WHERE C.DCCode = H.DCCode) AS nvarchar(50)) AS DCName
      FROM T0810200 H) Q
-- 销售发货 headers (8102): the delivery form's header, navigation and
-- finder, the posting, and the source-document pickers of the stock issue,
-- the invoice and the return (read only there), with the partner's name
-- also as SourceName and the names of the salesperson, sales office and
-- channel. A derived table, so conditions name every column unqualified;
-- the update writes only T0810200's columns and carries every old value in
-- its WHERE clause (of two sessions writing one delivery the later fails
-- its apply).
