-- SysTag: QX
-- SqlTag: PURDocInvoice
-- rights: 3303, read 3302, read 3304, read 3307 | guarded
-- bill: header | refuses: cancel, restore, close
-- update: TableName=T0330300 | UpdateMode=0 | UpdateFieldList={columns: server/accountset/sql/columns/TradeHeader.sql purchase-invoice},PayAcctID,DocLoanNote,DocLoanNoteFC,LoanNoteAcctID,DocAdvance,DocAdvanceFC,AdvanceAcctID,DocInvoice,DocInvoiceFC,InvoiceAcctID,SuppAcctID,ExportTax,Cashbill,LoanNoteSum,LoanNoteSumFC,FixDate | KeyFieldList=DocEntry
SELECT {columns: server/accountset/sql/columns/TradeHeader.sql purchase-invoice}, PayAcctID, DocLoanNote, DocLoanNoteFC,
       LoanNoteAcctID, DocAdvance, DocAdvanceFC, AdvanceAcctID, DocInvoice, DocInvoiceFC, InvoiceAcctID, SuppAcctID,
       ExportTax, Cashbill, LoanNoteSum, LoanNoteSumFC, FixDate, SourceName, Buyer, POName, AcctCode, AcctName
FROM (SELECT {columns H.: server/accountset/sql/columns/TradeHeader.sql purchase-invoice}, H.PayAcctID, H.DocLoanNote,
             H.DocLoanNoteFC, H.LoanNoteAcctID, H.DocAdvance, H.DocAdvanceFC, H.AdvanceAcctID, H.DocInvoice,
             H.DocInvoiceFC, H.InvoiceAcctID, H.SuppAcctID, H.ExportTax, H.Cashbill, H.LoanNoteSum, H.LoanNoteSumFC,
             H.FixDate, H.DocSuppName AS SourceName,
             CAST((SELECT E.EmpName FROM T0100025 E WHERE E.EmpID = H.BuyerID) AS nvarchar(50)) AS Buyer,
             CAST((SELECT P.POName FROM T0103020 P WHERE P.POCode = H.POCode) AS nvarchar(50)) AS POName,
             CAST((SELECT A.AcctCode FROM T0102010 A WHERE A.AcctID = H.PayAcctID) AS nvarchar(60)) AS AcctCode,
             CAST((SELECT A.FullName FROM T0102010 A WHERE A.AcctID = H.PayAcctID) AS nvarchar(400)) AS AcctName
      FROM T0330300 H) Q
-- 采购账单 headers (3303): the invoice form's header, navigation and
-- finder, the posting, and the source-document pickers of the receipt and
-- the stock issue (read only there). The header is the trade header column
-- set (tag purchase-invoice) with the invoice's own columns, the
-- partner's name also as SourceName, the names of the buyer and the
-- purchase organisation, and the code and full name of the account of the
-- payment at once (AcctCode, AcctName). A derived table, so conditions
-- name every column unqualified.
