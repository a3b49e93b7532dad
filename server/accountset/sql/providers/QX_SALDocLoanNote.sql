-- SysTag: QX
-- SqlTag: SALDocLoanNote
-- rights: 8107, read 8103, read 8104 | guarded
-- bill: header
-- update: TableName=T0810700 | UpdateMode=0 | UpdateFieldList=DocEntry,ObjType,DocNum,DocDate,DocStatus,StatusDesc,Printed,CustomerID,CustCode,DocCustName,FTCode,WHCode,PONum,Remark,WHOpening,UpdOpening,ReturnOpening,OutOpening,DlvStatus,NumCa,DocType,TaxDate,DueDate,Maker,MakerID,MakeDate,Ratifier,RatifierID,ApproveDate,DocCur,DocRate,DeciDigit,IncludeTax,DiscSum,DiscSumFC,TaxSum,TaxSumFC,Rounding,RoundingFC,DocTotal,DocTotalFC,FeeSum,FeeSumFC,DocBalance,DocBalanceFC,DocCounteract,DocCounteractFC,PayID,PayMethod,PayNum,SpID,DeptID,SOCode,OGCode,JrnlID,JrnlMemo,Project,AcctGathering,AcctGatheringFC,PayAcctID,CounteractAcctID,DocLoanNote,DocLoanNoteFC,LoanNoteAcctID,DocAdvance,DocAdvanceFC,AdvanceAcctID,DocInvoice,DocInvoiceFC,InvoiceAcctID,DocAcctID,CustAcctID,NoYSAcct,Instalment,PreInvoice,OpenDlvBalance | KeyFieldList=DocEntry

SELECT H.DocEntry, H.ObjType, H.DocNum, H.DocDate, H.DocStatus, H.StatusDesc, H.Printed, H.CustomerID,
       H.CustCode, H.DocCustName, H.FTCode, H.WHCode, H.PONum, H.Remark, H.WHOpening, H.UpdOpening,
       H.ReturnOpening, H.OutOpening, H.DlvStatus, H.NumCa, H.DocType, H.TaxDate, H.DueDate, H.Maker, H.MakerID, H.MakeDate,
       H.Ratifier, H.RatifierID, H.ApproveDate, H.DocCur, H.DocRate, H.DeciDigit, H.IncludeTax, H.DiscSum,
       H.DiscSumFC, H.TaxSum, H.TaxSumFC, H.Rounding, H.RoundingFC, H.DocTotal, H.DocTotalFC, H.FeeSum,
       H.FeeSumFC, H.DocBalance, H.DocBalanceFC, H.DocCounteract, H.DocCounteractFC, H.PayID, H.PayMethod,
       H.PayNum, H.SpID, H.DeptID, H.SOCode, H.OGCode, H.JrnlID, H.JrnlMemo, H.Project, H.AcctGathering,
       H.AcctGatheringFC, H.PayAcctID, H.CounteractAcctID, H.DocLoanNote, H.DocLoanNoteFC, H.LoanNoteAcctID,
       H.DocAdvance, H.DocAdvanceFC, H.AdvanceAcctID, H.DocInvoice, H.DocInvoiceFC, H.InvoiceAcctID,
       H.DocAcctID, H.CustAcctID, H.NoYSAcct, H.Instalment, H.PreInvoice, H.OpenDlvBalance,
       H.DocCustName AS SourceName
FROM T0810700 H
-- 销售贷项通知单 headers (8107): every column of T0810700 for the document
-- and its posting, and the partner's name as SourceName too (read only),
-- the invoice headers' layout.
