-- SysTag: QX
-- SqlTag: SALDocLoanNote
-- rights: 8107, read 8103, read 8104 | guarded
-- bill: header | refuses: cancel, restore
-- update: TableName=T0810700 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeHeader.sql sales sales-delivery},ReturnOpening,DlvStatus,AcctGathering,AcctGatheringFC,PayAcctID,CounteractAcctID,DocLoanNote,DocLoanNoteFC,LoanNoteAcctID,DocAdvance,DocAdvanceFC,AdvanceAcctID,DocInvoice,DocInvoiceFC,InvoiceAcctID,DocAcctID,CustAcctID,NoYSAcct,Instalment,PreInvoice,ExportTax,Cashbill,YEToAdvance,LoanNoteSum,LoanNoteSumFC,FixDate,IntoOpening,PickRemark | KeyFieldList=DocEntry
SELECT {columns: server/accountset/sql/columns/TradeHeader.sql sales sales-delivery}, ReturnOpening, DlvStatus,
       AcctGathering, AcctGatheringFC, PayAcctID, CounteractAcctID, DocLoanNote, DocLoanNoteFC, LoanNoteAcctID,
       DocAdvance, DocAdvanceFC, AdvanceAcctID, DocInvoice, DocInvoiceFC, InvoiceAcctID, DocAcctID, CustAcctID,
       NoYSAcct, Instalment, PreInvoice, ExportTax, Cashbill, YEToAdvance, LoanNoteSum, LoanNoteSumFC, FixDate,
       IntoOpening, PickRemark, SourceName, SPName, SOName, DCName, AcctCode, AcctName, CAcctCode, CAcctName
FROM (SELECT {columns H.: server/accountset/sql/columns/TradeHeader.sql sales sales-delivery}, H.ReturnOpening,
             H.DlvStatus, H.AcctGathering, H.AcctGatheringFC, H.PayAcctID, H.CounteractAcctID, H.DocLoanNote,
             H.DocLoanNoteFC, H.LoanNoteAcctID, H.DocAdvance, H.DocAdvanceFC, H.AdvanceAcctID, H.DocInvoice,
             H.DocInvoiceFC, H.InvoiceAcctID, H.DocAcctID, H.CustAcctID, H.NoYSAcct, H.Instalment, H.PreInvoice,
             H.ExportTax, H.Cashbill, H.YEToAdvance, H.LoanNoteSum, H.LoanNoteSumFC, H.FixDate, H.IntoOpening, H.PickRemark,
             H.DocCustName AS SourceName,
             CAST((SELECT E.EmpName FROM T0100025 E WHERE E.EmpID = H.SpID) AS nvarchar(50)) AS SPName,
             CAST((SELECT S.SOName FROM T0108104 S WHERE S.SOCode = H.SOCode) AS nvarchar(50)) AS SOName,
             CAST((SELECT C.DCName FROM T0108102 C WHERE C.DCCode = H.DCCode) AS nvarchar(50)) AS DCName,
             CAST((SELECT A.AcctCode FROM T0102010 A WHERE A.AcctID = H.PayAcctID) AS nvarchar(60)) AS AcctCode,
             CAST((SELECT A.FullName FROM T0102010 A WHERE A.AcctID = H.PayAcctID) AS nvarchar(400)) AS AcctName,
             CAST((SELECT A.AcctCode FROM T0102010 A WHERE A.AcctID = H.CounteractAcctID) AS nvarchar(60)) AS CAcctCode,
             CAST((SELECT A.FullName FROM T0102010 A WHERE A.AcctID = H.CounteractAcctID) AS nvarchar(400)) AS CAcctName
      FROM T0810700 H) Q
-- 销售贷项通知单 headers (8107): the invoice headers' layout
-- (QX_SALDocInvoice) on T0810700, for the document and its posting, with
-- the partner's name also as SourceName and the names and accounts the
-- invoice's provider reads (read only).
