-- SysTag: QX
-- SqlTag: SALDocBlanket
-- rights: 8106, read 8104 | guarded
-- bill: header | refuses: cancel, restore
-- update: TableName=T0810600 | UpdateMode=0 | UpdateFieldList=DocEntry,ObjType,DocNum,DocDate,DocStatus,StatusDesc,Printed,CustomerID,CustCode,DocCustName,FTCode,WHCode,PONum,Remark,WHOpening,UpdOpening,ReturnOpening,DlvStatus,NumCa,DocType,TaxDate,DueDate,Maker,MakerID,MakeDate,Ratifier,RatifierID,ApproveDate,DocCur,DocRate,DeciDigit,IncludeTax,DiscSum,DiscSumFC,TaxSum,TaxSumFC,Rounding,RoundingFC,DocTotal,DocTotalFC,FeeSum,FeeSumFC,DocBalance,DocBalanceFC,DocCounteract,DocCounteractFC,PayID,PayMethod,PayNum,SpID,DeptID,SOCode,OGCode,JrnlID,JrnlMemo,Project,AcctGathering,AcctGatheringFC,PayAcctID,CounteractAcctID,DocLoanNote,DocLoanNoteFC,LoanNoteAcctID,DocAdvance,DocAdvanceFC,AdvanceAcctID,DocInvoice,DocInvoiceFC,InvoiceAcctID,DocAcctID,CustAcctID,NoYSAcct,Instalment | KeyFieldList=DocEntry

SELECT H.DocEntry, H.ObjType, H.DocNum, H.DocDate, H.DocStatus, H.StatusDesc, H.Printed, H.CustomerID,
       H.CustCode, H.DocCustName, H.FTCode, H.WHCode, H.PONum, H.Remark, H.WHOpening, H.UpdOpening,
       H.ReturnOpening, H.DlvStatus, H.NumCa, H.DocType, H.TaxDate, H.DueDate, H.Maker, H.MakerID, H.MakeDate,
       H.Ratifier, H.RatifierID, H.ApproveDate, H.DocCur, H.DocRate, H.DeciDigit, H.IncludeTax, H.DiscSum,
       H.DiscSumFC, H.TaxSum, H.TaxSumFC, H.Rounding, H.RoundingFC, H.DocTotal, H.DocTotalFC, H.FeeSum,
       H.FeeSumFC, H.DocBalance, H.DocBalanceFC, H.DocCounteract, H.DocCounteractFC, H.PayID, H.PayMethod,
       H.PayNum, H.SpID, H.DeptID, H.SOCode, H.OGCode, H.JrnlID, H.JrnlMemo, H.Project, H.AcctGathering,
       H.AcctGatheringFC, H.PayAcctID, H.CounteractAcctID, H.DocLoanNote, H.DocLoanNoteFC, H.LoanNoteAcctID,
       H.DocAdvance, H.DocAdvanceFC, H.AdvanceAcctID, H.DocInvoice, H.DocInvoiceFC, H.InvoiceAcctID,
       H.DocAcctID, H.CustAcctID, H.NoYSAcct, H.Instalment,
       H.DocCustName AS SourceName
FROM T0810600 H
-- 代销发货 headers (8106): every column of T0810600 for the document and its
-- posting, and the partner's name as SourceName too (read only) for the
-- stock issue's source-document picker, the invoice headers' layout.
