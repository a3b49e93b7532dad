-- SysTag: QX
-- SqlTag: InitDocReceivable
-- rights: 8113 | guarded
-- bill: header
-- update: TableName=T0811300 | UpdateMode=0 | UpdateFieldList=DocEntry,ObjType,DocNum,DocDate,DocStatus,StatusDesc,Printed,NumCa,HandWrtten,DocType,UserDocID,Maker,MakerID,MakeDate,Modifier,ModifierID,ModifiyDate,Ratifier,RatifierID,ApproveDate,CustomerID,CustCode,DocCustName,TempCust,LinkManID,LinkMan,LinkPhone,CouTaxNo,DCCode,SACode,CustGroupID,PayTerm,PayTermText,TermDiscPrcnt,TermFeePrcnt,TaxDate,DueDate,PayMethod,PayID,TrnspCode,DiscPrcnt,PLCode,DiscCode,OGCode,DirectorID,DocCur,DocRate,RndMthd,DeciDigit,FormatStr,RoundBit,DocTotal,DocTotalFC,DocBalance,DocBalanceFC,DocGathering,DocGatheringFC,Direction,DocAcctID,SpID,SOCode,Project,JrnlID,JrnlMemo,PONum,Remark | KeyFieldList=DocEntry
SELECT DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, Printed, NumCa, HandWrtten, DocType,
       UserDocID, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier, RatifierID,
       ApproveDate, CustomerID, CustCode, DocCustName, TempCust, LinkManID, LinkMan, LinkPhone, CouTaxNo,
       DCCode, SACode, CustGroupID, PayTerm, PayTermText, TermDiscPrcnt, TermFeePrcnt, TaxDate, DueDate,
       PayMethod, PayID, TrnspCode, DiscPrcnt, PLCode, DiscCode, OGCode, DirectorID, DocCur, DocRate,
       RndMthd, DeciDigit, FormatStr, RoundBit, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, DocGathering,
       DocGatheringFC, Direction, DocAcctID, SpID, SOCode, Project, JrnlID, JrnlMemo, PONum, Remark,
       AcctCode, AcctName, SPName, SOName
FROM (SELECT H.DocEntry, H.ObjType, H.DocNum, H.DocDate, H.DocStatus, H.StatusDesc, H.Printed, H.NumCa,
             H.HandWrtten, H.DocType, H.UserDocID, H.Maker, H.MakerID, H.MakeDate, H.Modifier, H.ModifierID,
             H.ModifiyDate, H.Ratifier, H.RatifierID, H.ApproveDate, H.CustomerID, H.CustCode, H.DocCustName,
             H.TempCust, H.LinkManID, H.LinkMan, H.LinkPhone, H.CouTaxNo, H.DCCode, H.SACode, H.CustGroupID,
             H.PayTerm, H.PayTermText, H.TermDiscPrcnt, H.TermFeePrcnt, H.TaxDate, H.DueDate, H.PayMethod,
             H.PayID, H.TrnspCode, H.DiscPrcnt, H.PLCode, H.DiscCode, H.OGCode, H.DirectorID, H.DocCur,
             H.DocRate, H.RndMthd, H.DeciDigit, H.FormatStr, H.RoundBit, H.DocTotal, H.DocTotalFC,
             H.DocBalance, H.DocBalanceFC, H.DocGathering, H.DocGatheringFC, H.Direction, H.DocAcctID,
             H.SpID, H.SOCode, H.Project, H.JrnlID, H.JrnlMemo, H.PONum, H.Remark,
             CAST((SELECT A.AcctCode FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(68)) AS AcctCode,
             CAST((SELECT A.AcctName FROM T0102010 A WHERE A.AcctID = H.DocAcctID) AS nvarchar(128)) AS AcctName,
             CAST((SELECT E.EmpName FROM T0100025 E WHERE E.EmpID = H.SpID) AS nvarchar(50)) AS SPName,
             CAST((SELECT S.SOName FROM T0108104 S WHERE S.SOCode = H.SOCode) AS nvarchar(50)) AS SOName
      FROM T0811300 H) Q
-- 以往未清应收 headers (8113): the opening receivable's entry form, its
-- navigation and finder, with the receivable account's code and name and
-- the names of the salesperson and sales office. A derived table, so
-- conditions name every column unqualified; the update writes only
-- T0811300's columns and carries every old value in its WHERE clause (of
-- two sessions writing one document the later fails its apply). The bill
-- rule of the right map guards its deltas (level 1 or 2 to write, approve,
-- void and close at level 1, ModifyLimit, delete only of drafts).
