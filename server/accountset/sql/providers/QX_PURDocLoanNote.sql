-- SysTag: QX
-- SqlTag: PURDocLoanNote
-- rights: 3307, read 3303 | guarded
-- bill: header
-- update: TableName=T0330700 | UpdateMode=0 | UpdateFieldList=DocEntry,ObjType,DocNum,DocDate,DocStatus,StatusDesc,Printed,SupplierID,SuppCode,DocSuppName,FTCode,WHCode,PONum,Remark,WHOpening,UpdOpening,ReturnOpening,DlvStatus,MakerID,DocCur,DocRate,DeciDigit,IncludeTax,DiscSum,DiscSumFC,TaxSum,TaxSumFC,Rounding,RoundingFC,DocTotal,DocTotalFC,FeeSum,FeeSumFC,PayMethod,PayNum,BuyerID,DeptID,POCode,JrnlID,JrnlMemo,Project,AcctPayment,AcctPaymentFC,PayAcctID,DocLoanNote,DocLoanNoteFC,LoanNoteAcctID,DocAdvance,DocAdvanceFC,AdvanceAcctID,DocInvoice,DocInvoiceFC,InvoiceAcctID,DocAcctID,SuppAcctID | KeyFieldList=DocEntry

SELECT H.DocEntry, H.ObjType, H.DocNum, H.DocDate, H.DocStatus, H.StatusDesc, H.Printed, H.SupplierID,
       H.SuppCode, H.DocSuppName, H.FTCode, H.WHCode, H.PONum, H.Remark, H.WHOpening, H.UpdOpening,
       H.ReturnOpening, H.DlvStatus, H.MakerID, H.DocCur, H.DocRate, H.DeciDigit, H.IncludeTax, H.DiscSum,
       H.DiscSumFC, H.TaxSum, H.TaxSumFC, H.Rounding, H.RoundingFC, H.DocTotal, H.DocTotalFC, H.FeeSum,
       H.FeeSumFC, H.PayMethod, H.PayNum, H.BuyerID, H.DeptID, H.POCode, H.JrnlID, H.JrnlMemo, H.Project,
       H.AcctPayment, H.AcctPaymentFC, H.PayAcctID, H.DocLoanNote, H.DocLoanNoteFC, H.LoanNoteAcctID,
       H.DocAdvance, H.DocAdvanceFC, H.AdvanceAcctID, H.DocInvoice, H.DocInvoiceFC, H.InvoiceAcctID,
       H.DocAcctID, H.SuppAcctID, H.DocSuppName AS SourceName
FROM T0330700 H
-- 采购贷项账单 headers (3307): every column of T0330700 for the document and its
-- posting, and the partner's name as SourceName too (read only) for the
-- stock issue's source-document picker.
