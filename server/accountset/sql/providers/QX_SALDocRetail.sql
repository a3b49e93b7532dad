-- SysTag: QX
-- SqlTag: SALDocRetail
-- rights: 8109 | guarded
-- bill: header | refuses: cancel, restore, close
-- update: TableName=T0810900 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeHeader.sql sales sales-delivery},ReturnOpening,DlvStatus,AcctGathering,AcctGatheringFC,PayAcctID,CounteractAcctID,DocLoanNote,DocLoanNoteFC,LoanNoteAcctID,DocAdvance,DocAdvanceFC,AdvanceAcctID,DocInvoice,DocInvoiceFC,InvoiceAcctID,DocAcctID,CustAcctID,NoYSAcct,Instalment,ExportTax,FixDate | KeyFieldList=DocEntry
SELECT {columns: server/accountset/sql/columns/TradeHeader.sql sales sales-delivery}, ReturnOpening, DlvStatus,
       AcctGathering, AcctGatheringFC, PayAcctID, CounteractAcctID, DocLoanNote, DocLoanNoteFC, LoanNoteAcctID,
       DocAdvance, DocAdvanceFC, AdvanceAcctID, DocInvoice, DocInvoiceFC, InvoiceAcctID, DocAcctID, CustAcctID,
       NoYSAcct, Instalment, ExportTax, FixDate, SourceName, SPName, SOName, DCName, AcctCode, AcctName
FROM (SELECT {columns H.: server/accountset/sql/columns/TradeHeader.sql sales sales-delivery}, H.ReturnOpening,
             H.DlvStatus, H.AcctGathering, H.AcctGatheringFC, H.PayAcctID, H.CounteractAcctID, H.DocLoanNote,
             H.DocLoanNoteFC, H.LoanNoteAcctID, H.DocAdvance, H.DocAdvanceFC, H.AdvanceAcctID, H.DocInvoice,
             H.DocInvoiceFC, H.InvoiceAcctID, H.DocAcctID, H.CustAcctID, H.NoYSAcct, H.Instalment, H.ExportTax,
             H.FixDate, H.DocCustName AS SourceName,
             CAST((SELECT E.EmpName FROM T0100025 E WHERE E.EmpID = H.SpID) AS nvarchar(50)) AS SPName,
             CAST((SELECT S.SOName FROM T0108104 S WHERE S.SOCode = H.SOCode) AS nvarchar(50)) AS SOName,
             CAST((SELECT C.DCName FROM T0108102 C WHERE C.DCCode = H.DCCode) AS nvarchar(50)) AS DCName,
             CAST((SELECT A.AcctCode FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(60)) AS AcctCode,
             CAST((SELECT A.FullName FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(400)) AS AcctName
      FROM T0810900 H) Q
-- 零售单 headers (8109): the retail form's header, navigation and finder
-- and the posting (DocAcctID is the receipt account), with the partner's
-- name also as SourceName, the names of the salesperson, sales office and
-- channel, and the receipt account's code and full name (AcctCode,
-- AcctName; read only, the account is DocAcctID). A derived table, so
-- conditions name every column unqualified. Cancel, restore and close
-- are refused: a retail sale stays as approved.
