-- SysTag: QX
-- SqlTag: InitDocPayable
-- rights: 3313 | guarded
-- bill: header
-- update: TableName=T0331300 | UpdateMode=0 | UpdateFieldList=DocEntry,ObjType,DocNum,DocDate,DocStatus,StatusDesc,Printed,NumCa,HandWrtten,DocType,UserDocID,Maker,MakerID,MakeDate,Modifier,ModifierID,ModifiyDate,Ratifier,RatifierID,ApproveDate,SupplierID,SuppCode,DocSuppName,TempSupp,LinkManID,LinkMan,LinkPhone,CouTaxNo,PayTerm,PayTermText,TermDiscPrcnt,TermFeePrcnt,TaxDate,DueDate,PayMethod,PayID,TrnspCode,DiscPrcnt,POCode,BuyerID,DirectorID,FTCode,ShipToID,ShipTo,PayToID,PayTo,DocCur,DocRate,RndMthd,DeciDigit,FormatStr,RoundBit,DocTotal,DocTotalFC,DocBalance,DocBalanceFC,DocPayment,DocPaymentFC,DocAcctID,Project,JrnlID,JrnlMemo,PONum,Remark | KeyFieldList=DocEntry
SELECT DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, Printed, NumCa, HandWrtten, DocType,
       UserDocID, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID,
       ApproveDate, SupplierID, SuppCode, DocSuppName, TempSupp, LinkManID, LinkMan, LinkPhone, CouTaxNo,
       PayTerm, PayTermText, TermDiscPrcnt, TermFeePrcnt, TaxDate, DueDate, PayMethod, PayID, TrnspCode,
       DiscPrcnt, POCode, BuyerID, DirectorID, FTCode, ShipToID, ShipTo, PayToID, PayTo, DocCur, DocRate,
       RndMthd, DeciDigit, FormatStr, RoundBit, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, DocPayment,
       DocPaymentFC, DocAcctID, Project, JrnlID, JrnlMemo, PONum, Remark, AcctCode, AcctName, POName,
       BuyerCode, Buyer
FROM (SELECT H.DocEntry, H.ObjType, H.DocNum, H.DocDate, H.DocStatus, H.StatusDesc, H.Printed, H.NumCa,
             H.HandWrtten, H.DocType, H.UserDocID, H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID,
             H.ModifiyDate, H.Ratifier, H.RatifierID, H.ApproveDate, H.SupplierID, H.SuppCode,
             H.DocSuppName, H.TempSupp, H.LinkManID, H.LinkMan, H.LinkPhone, H.CouTaxNo, H.PayTerm,
             H.PayTermText, H.TermDiscPrcnt, H.TermFeePrcnt, H.TaxDate, H.DueDate, H.PayMethod, H.PayID,
             H.TrnspCode, H.DiscPrcnt, H.POCode, H.BuyerID, H.DirectorID, H.FTCode, H.ShipToID, H.ShipTo,
             H.PayToID, H.PayTo, H.DocCur, H.DocRate, H.RndMthd, H.DeciDigit, H.FormatStr, H.RoundBit,
             H.DocTotal, H.DocTotalFC, H.DocBalance, H.DocBalanceFC, H.DocPayment, H.DocPaymentFC,
             H.DocAcctID, H.Project, H.JrnlID, H.JrnlMemo, H.PONum, H.Remark,
             CAST((SELECT A.AcctCode FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(68)) AS AcctCode,
             CAST((SELECT A.AcctName FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(128)) AS AcctName,
             CAST((SELECT P.POName FROM T0103020 P WHERE P.POCode = H.POCode) AS nvarchar(50)) AS POName,
             CAST((SELECT E.EmpCode FROM T0100025 E WHERE E.EmpID = H.BuyerID) AS nvarchar(30)) AS BuyerCode,
             CAST((SELECT E.EmpName FROM T0100025 E WHERE E.EmpID = H.BuyerID) AS nvarchar(50)) AS Buyer
      FROM T0331300 H) Q
-- 以往未清应付 headers (3313): the opening payable's entry form, its
-- navigation, finder and workbook import, with the payables account's
-- code and name and the names of the purchase department and buyer. A
-- derived table, so conditions name every column unqualified; the update
-- writes only T0331300's columns and carries every old value in its WHERE
-- clause (of two sessions writing one document the later fails its
-- apply). The bill rule of the right map guards its deltas (level 1 or 2
-- to write, approve, void and close at level 1, ModifyLimit, delete only
-- of drafts).
