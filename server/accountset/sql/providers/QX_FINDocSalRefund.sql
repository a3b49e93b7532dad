-- SysTag: QX
-- SqlTag: FINDocSalRefund
-- rights: 2303 | guarded
-- bill: header
-- update: TableName=T0230300 | UpdateMode=0 | UpdateFieldList=DocEntry,ObjType,DocNum,NumCa,HandWrtten,DocType,UserDocID,DocDate,DocStatus,StatusDesc,Printed,Maker,MakerID,MakeDate,Modifier,ModifierID,ModifiyDate,Ratifier,RatifierID,ApproveDate,CustomerID,CustCode,DocCustName,DocCur,DocRate,DeciDigit,DocTotal,DocTotalFC,DocAcctID,PayMethod,BizNum,PayID,Project,DeptID,EmpID,JrnlID,JrnlMemo,Remark,NotBill,CustSName,DocBank,DocBankNo,LinkManID,LinkMan,LinkPhone,TempAcct,RndMthd,FormatStr,NetTotal,NetTotalFC,DiscSum,DiscSumFC,FeeSum,FeeSumFC,TaxSum,TaxSumFC,PayMargin,PayMarginFC,SOCode,SpID,SPCode,SPName,DirectorID,TaxID,DocBalanceFC | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, DocNum, NumCa, HandWrtten, DocType, UserDocID, DocDate, DocStatus, StatusDesc, Printed,
       Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID, ApproveDate, CustomerID,
       CustCode, DocCustName, DocCur, DocRate, DeciDigit, DocTotal, DocTotalFC, DocAcctID, PayMethod, BizNum, PayID,
       Project, DeptID, EmpID, JrnlID, JrnlMemo, Remark, NotBill, CustSName, DocBank, DocBankNo, LinkManID, LinkMan,
       LinkPhone, TempAcct, RndMthd, FormatStr, NetTotal, NetTotalFC, DiscSum, DiscSumFC, FeeSum, FeeSumFC, TaxSum,
       TaxSumFC, PayMargin, PayMarginFC, SOCode, SpID, SPCode, SPName, DirectorID, TaxID, DocBalanceFC, AcctCode,
       AcctName, AcctCurr, SOName, CDocBalance
FROM (SELECT H.DocEntry, H.ObjType, H.DocNum, H.NumCa, H.HandWrtten, H.DocType, H.UserDocID, H.DocDate, H.DocStatus,
             H.StatusDesc, H.Printed, H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate,
             H.Ratifier, H.RatifierID, H.ApproveDate, H.CustomerID, H.CustCode, H.DocCustName, H.DocCur, H.DocRate,
             H.DeciDigit, H.DocTotal, H.DocTotalFC, H.DocAcctID, H.PayMethod, H.BizNum, H.PayID, H.Project, H.DeptID,
             H.EmpID, H.JrnlID, H.JrnlMemo, H.Remark, H.NotBill, H.CustSName, H.DocBank, H.DocBankNo, H.LinkManID,
             H.LinkMan, H.LinkPhone, H.TempAcct, H.RndMthd, H.FormatStr, H.NetTotal, H.NetTotalFC, H.DiscSum,
             H.DiscSumFC, H.FeeSum, H.FeeSumFC, H.TaxSum, H.TaxSumFC, H.PayMargin, H.PayMarginFC, H.SOCode, H.SpID,
             H.SPCode, H.SPName, H.DirectorID, H.TaxID, H.DocBalanceFC,
             CAST((SELECT A.AcctCode FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(68)) AS AcctCode,
             CAST((SELECT A.AcctName FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(128)) AS AcctName,
             CAST((SELECT A.CurrCode FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(8)) AS AcctCurr,
             CAST((SELECT S.SOName FROM T0108104 S WHERE S.SOCode = H.SOCode) AS nvarchar(50)) AS SOName,
             CAST(NULL AS numeric(19,6)) AS CDocBalance
      FROM T0230300 H) Q
-- 销售退款 headers (2303) for the bill and its posting, with the receiving
-- account's code, name and currency, the sales office's name and an empty
-- CDocBalance that the refund fills with the customer's current debt
-- (GetCustBalance) while it is a draft. A derived table, so conditions
-- name every column unqualified; the update writes only T0230300's
-- columns. SettleTag is left out: only the server's settlement
-- (server/routines/Settlement) moves it.
