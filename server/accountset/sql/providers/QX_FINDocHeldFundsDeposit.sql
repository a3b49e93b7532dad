-- SysTag: QX
-- SqlTag: FINDocHeldFundsDeposit
-- rights: 2206 | guarded
-- bill: header
-- update: TableName=T0220600 | UpdateMode=0 | UpdateFieldList=DocEntry,ObjType,DocNum,DocDate,DocStatus,StatusDesc,Printed,NumCa,HandWrtten,DocType,UserDocID,Maker,MakerID,MakeDate,Modifier,ModifierID,ModifiyDate,Ratifier,RatifierID,ApproveDate,DocCur,DocRate,RndMthd,DeciDigit,FormatStr,DocTotal,DocTotalFC,DocAcctID,AcctName,BankAcctID,BankAcctName,PayMethod,BizNum,PayID,Project,DeptID,EmpID,JrnlID,JrnlMemo,Remark,CreateJournal,TempAcct | KeyFieldList=DocEntry

-- 暂存资金存款 headers (2206) for the entry form, its finder, its navigation
-- and its posting: the stored columns and, read only, the codes and
-- currencies of the bank account (BankAcctCode, BankAcctCurr) and of the
-- other account (AcctCode, AcctCurr; "ALLCUR" when the account takes any
-- currency). A derived table, so conditions ("BankAcctCode = '…'") name
-- every column unqualified.
SELECT DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, Printed, NumCa, HandWrtten, DocType, UserDocID, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, DocCur, DocRate, RndMthd, DeciDigit, FormatStr, DocTotal, DocTotalFC, DocAcctID, AcctName, BankAcctID, BankAcctName, PayMethod, BizNum, PayID, Project, DeptID, EmpID, JrnlID, JrnlMemo, Remark, CreateJournal, TempAcct, AcctCode, AcctCurr, BankAcctCode, BankAcctCurr
FROM (SELECT H.DocEntry, H.ObjType, H.DocNum, H.DocDate, H.DocStatus, H.StatusDesc, H.Printed, H.NumCa, H.HandWrtten, H.DocType, H.UserDocID, H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate, H.Ratifier, H.RatifierID, H.ApproveDate, H.DocCur, H.DocRate, H.RndMthd, H.DeciDigit, H.FormatStr, H.DocTotal, H.DocTotalFC, H.DocAcctID, H.AcctName, H.BankAcctID, H.BankAcctName, H.PayMethod, H.BizNum, H.PayID, H.Project, H.DeptID, H.EmpID, H.JrnlID, H.JrnlMemo, H.Remark, H.CreateJournal, H.TempAcct,
             CAST(A.AcctCode AS nvarchar(68)) AS AcctCode, CAST(A.CurrCode AS nvarchar(8)) AS AcctCurr,
             CAST(B.AcctCode AS nvarchar(68)) AS BankAcctCode, CAST(B.CurrCode AS nvarchar(8)) AS BankAcctCurr
      FROM T0220600 H
      LEFT JOIN T0102010 A ON A.AcctID = H.DocAcctID
      LEFT JOIN T0102010 B ON B.AcctID = H.BankAcctID) Q
