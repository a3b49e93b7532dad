-- SysTag: QX
-- SqlTag: FINDocPurPayment
-- rights: 2202 | guarded
-- bill: header
-- writes: T0330100
-- update: TableName=T0220200 | UpdateMode=0 | UpdateFieldList=DocEntry,ObjType,DocNum,DocDate,DocStatus,StatusDesc,Printed,NumCa,Maker,MakerID,MakeDate,Ratifier,RatifierID,ApproveDate,SupplierID,SuppCode,DocSuppName,DocCur,DocRate,DeciDigit,DocTotal,DocTotalFC,DocAcctID,PayMethod,BizNum,PayID,Project,DeptID,EmpID,JrnlID,JrnlMemo,Remark,HandWrtten,DocType,UserDocID,Modifier,ModifierID,ModifiyDate,NotBill,SuppSName,DocBank,DocBankNo,LinkManID,LinkMan,LinkPhone,TempAcct,RndMthd,FormatStr,NetTotal,NetTotalFC,DiscSum,DiscSumFC,FeeSum,FeeSumFC,TaxSum,TaxSumFC,PayMargin,PayMarginFC,POCode,BuyerID,BuyerCode,Buyer,DirectorID,TaxID,DocBalanceFC | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, Printed, NumCa, Maker, MakerID, MakeDate, Ratifier,
       RatifierID, ApproveDate, SupplierID, SuppCode, DocSuppName, DocCur, DocRate, DeciDigit, DocTotal, DocTotalFC,
       DocAcctID, PayMethod, BizNum, PayID, Project, DeptID, EmpID, JrnlID, JrnlMemo, Remark, HandWrtten, DocType,
       UserDocID, Modifier, ModifierID, ModifiyDate, NotBill, SuppSName, DocBank, DocBankNo, LinkManID, LinkMan,
       LinkPhone, TempAcct, RndMthd, FormatStr, NetTotal, NetTotalFC, DiscSum, DiscSumFC, FeeSum, FeeSumFC, TaxSum,
       TaxSumFC, PayMargin, PayMarginFC, POCode, BuyerID, BuyerCode, Buyer, DirectorID, TaxID, DocBalanceFC, AcctCode,
       AcctName, AcctCurr, POName, SDocBalance
FROM (SELECT H.DocEntry, H.ObjType, H.DocNum, H.DocDate, H.DocStatus, H.StatusDesc, H.Printed, H.NumCa, H.Maker,
             H.MakerID, H.MakeDate, H.Ratifier, H.RatifierID, H.ApproveDate, H.SupplierID, H.SuppCode, H.DocSuppName,
             H.DocCur, H.DocRate, H.DeciDigit, H.DocTotal, H.DocTotalFC, H.DocAcctID, H.PayMethod, H.BizNum, H.PayID,
             H.Project, H.DeptID, H.EmpID, H.JrnlID, H.JrnlMemo, H.Remark, H.HandWrtten, H.DocType, H.UserDocID,
             H.Modifier, H.ModifierID, H.ModifiyDate, H.NotBill, H.SuppSName, H.DocBank, H.DocBankNo, H.LinkManID,
             H.LinkMan, H.LinkPhone, H.TempAcct, H.RndMthd, H.FormatStr, H.NetTotal, H.NetTotalFC, H.DiscSum,
             H.DiscSumFC, H.FeeSum, H.FeeSumFC, H.TaxSum, H.TaxSumFC, H.PayMargin, H.PayMarginFC, H.POCode, H.BuyerID,
             H.BuyerCode, H.Buyer, H.DirectorID, H.TaxID, H.DocBalanceFC,
             CAST((SELECT A.AcctCode FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(68)) AS AcctCode,
             CAST((SELECT A.AcctName FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(128)) AS AcctName,
             CAST((SELECT A.CurrCode FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(8)) AS AcctCurr,
             CAST((SELECT P.POName FROM T0103020 P WHERE P.POCode = H.POCode) AS nvarchar(50)) AS POName,
             CAST(NULL AS numeric(19,6)) AS SDocBalance
      FROM T0220200 H) Q
-- 采购付款 headers (2202) for the bill and its posting, with the paying account's
-- code, name and currency, the purchase organisation's name and an empty
-- SDocBalance that the document fills with the supplier's balance
-- (GetSuppBalance) while it is a draft. A derived table, so conditions
-- name every column unqualified; the update writes only T0220200's columns.
-- SettleTag is left out: only the server's settlement
-- (server/routines/Settlement) moves it.
-- The posting writes the account a line paid on an order into the order header
-- under this type.
