-- SysTag: QX
-- SqlTag: FINDocExpenditure
-- rights: 2204 | guarded
-- bill: header
-- update: TableName=T0220400 | UpdateMode=0 | UpdateFieldList=DocEntry,ObjType,DocNum,DocDate,DocStatus,StatusDesc,Printed,NumCa,HandWrtten,DocType,UserDocID,Maker,MakerID,MakeDate,Modifier,ModifierID,ModifiyDate,Ratifier,RatifierID,ApproveDate,DocCur,DocRate,RndMthd,DeciDigit,FormatStr,DocTotal,DocTotalFC,NetTotal,NetTotalFC,PayMargin,PayMarginFC,DocAcctID,TempAcct,PayMethod,BizNum,PayRemark,PayID,Project,DeptID,SourceType,EmpID,EmpCode,CustomerID,CustCode,SupplierID,SuppCode,SourceName,LinkManID,LinkMan,LinkPhone,JrnlID,JrnlMemo,Remark | KeyFieldList=DocEntry

-- 支出 headers (2204) for the bill, its finder and its posting: the stored
-- columns and, read only, the paying account's code, name and currency
-- (AcctCode, AcctName, AcctCurr: "ALLCUR" when the account takes any
-- currency). A derived table, so conditions ("CustCode = '…'",
-- "DocAcctID = n") name every column unqualified.
SELECT DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, Printed, NumCa, HandWrtten, DocType, UserDocID, Maker,
       MakerID, MakeDate, Modifier, ModifierID, ModifiyDate,
       Ratifier, RatifierID, ApproveDate, DocCur, DocRate, RndMthd, DeciDigit, FormatStr, DocTotal, DocTotalFC, NetTotal,
       NetTotalFC, PayMargin, PayMarginFC, DocAcctID, AcctCode, AcctName, AcctCurr, TempAcct, PayMethod, BizNum,
       PayRemark, PayID, Project, DeptID, SourceType, EmpID, EmpCode, CustomerID, CustCode, SupplierID, SuppCode,
       SourceName, LinkManID, LinkMan, LinkPhone, JrnlID, JrnlMemo, Remark
FROM (SELECT H.DocEntry, H.ObjType, H.DocNum, H.DocDate, H.DocStatus, H.StatusDesc, H.Printed, H.NumCa, H.HandWrtten,
             H.DocType, H.UserDocID, H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate, H.Ratifier, H.RatifierID, H.ApproveDate, H.DocCur, H.DocRate, H.RndMthd,
             H.DeciDigit, H.FormatStr, H.DocTotal, H.DocTotalFC, H.NetTotal, H.NetTotalFC, H.PayMargin, H.PayMarginFC,
             H.DocAcctID, CAST(A.AcctCode AS nvarchar(68)) AS AcctCode, CAST(A.AcctName AS nvarchar(128)) AS AcctName,
             CAST(A.CurrCode AS nvarchar(8)) AS AcctCurr, H.TempAcct, H.PayMethod, H.BizNum, H.PayRemark, H.PayID,
             H.Project, H.DeptID, H.SourceType, H.EmpID, H.EmpCode, H.CustomerID, H.CustCode, H.SupplierID, H.SuppCode,
             H.SourceName, H.LinkManID, H.LinkMan, H.LinkPhone, H.JrnlID, H.JrnlMemo, H.Remark
      FROM T0220400 H
      LEFT JOIN T0102010 A ON A.AcctID = H.DocAcctID) Q
