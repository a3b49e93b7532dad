-- SysTag: QX
-- SqlTag: SALDocOrder
-- rights: 8101, read 3522 | guarded
-- bill: header
-- update: TableName=T0810100 | UpdateMode=0 | UpdateFieldList=DocEntry,ObjType,DocNum,NumCa,HandWrtten,DocType,UserDocID,DocStatus,StatusDesc,Printed,DocDate,TaxDate,DueDate,DlvDate,PayDate,Maker,MakerID,MakeDate,Modifier,ModifierID,ModifiyDate,Ratifier,RatifierID,ApproveDate,DocCur,DocRate,DeciDigit,FormatStr,RndMthd,RoundBit,IncludeTax,NetTotal,NetTotalFC,DiscPrcnt,DiscSum,DiscSumFC,TaxSum,TaxSumFC,Rounding,RoundingFC,DocTotal,DocTotalFC,FeeSum,FeeSumFC,Advance,AdvanceFC,AdvanRat,DocPayment,DocPaymentFC,DocGathering,DocGatheringFC,AcctPayment,AcctPaymentFC,DocBalance,DocBalanceFC,DocCounteract,DocCounteractFC,CounteractRate,PayTerm,PayTermText,TermDiscPrcnt,TermFeePrcnt,PayID,PayMethod,PayNum,CustomerID,CustCode,DocCustName,LinkManID,ShipToID,PayToID,SpID,DeptID,SOCode,OGCode,FTCode,WHCode,JrnlID,JrnlMemo,OutOpening,WHOpening,UpdOpening,OpenDlvBalance,Remark,TempCust,DCCode,SACode,CustGroupID,PLCode,DiscCode,TrnspCode,Project,CouTaxNo,LinkMan,LinkPhone,ShipTo,PayTo,ReceiptNum,PONum,DirectorID,DlvExValue,ValidFrom,CDocBalance,ToPurchase,ReturnOpening,DlvStatus,InvoStatus,DocAcctID | KeyFieldList=DocEntry
SELECT DocEntry, ObjType, DocNum, NumCa, HandWrtten, DocType, UserDocID, DocStatus, StatusDesc, Printed, DocDate,
       TaxDate, DueDate, DlvDate, PayDate, Maker, MakerID, MakeDate, Modifier, ModifierID, ModifiyDate, Ratifier,
       RatifierID, ApproveDate, DocCur, DocRate, DeciDigit, FormatStr, RndMthd, RoundBit, IncludeTax, NetTotal,
       NetTotalFC, DiscPrcnt, DiscSum, DiscSumFC, TaxSum, TaxSumFC, Rounding, RoundingFC, DocTotal, DocTotalFC,
       FeeSum, FeeSumFC, Advance, AdvanceFC, AdvanRat, DocPayment, DocPaymentFC, DocGathering, DocGatheringFC,
       AcctPayment, AcctPaymentFC, DocBalance, DocBalanceFC, DocCounteract, DocCounteractFC, CounteractRate, PayTerm,
       PayTermText, TermDiscPrcnt, TermFeePrcnt, PayID, PayMethod, PayNum, CustomerID, CustCode, DocCustName,
       LinkManID, ShipToID, PayToID, SpID, DeptID, SOCode, OGCode, FTCode, WHCode, JrnlID, JrnlMemo, OutOpening,
       WHOpening, UpdOpening, OpenDlvBalance, Remark, TempCust, DCCode, SACode, CustGroupID, PLCode, DiscCode,
       TrnspCode, Project, CouTaxNo, LinkMan, LinkPhone, ShipTo, PayTo, ReceiptNum, PONum, DirectorID, DlvExValue,
       ValidFrom, CDocBalance, ToPurchase, ReturnOpening, DlvStatus, InvoStatus, DocAcctID, SourceName, SPName,
       SOName, DCName
FROM (SELECT H.DocEntry, H.ObjType, H.DocNum, H.NumCa, H.HandWrtten, H.DocType, H.UserDocID, H.DocStatus,
              H.StatusDesc, H.Printed, H.DocDate, H.TaxDate, H.DueDate, H.DlvDate, H.PayDate, H.Maker, H.MakerID,
              H.MakeDate, H.Modifier, H.ModifierID, H.ModifiyDate, H.Ratifier, H.RatifierID, H.ApproveDate, H.DocCur,
              H.DocRate, H.DeciDigit, H.FormatStr, H.RndMthd, H.RoundBit, H.IncludeTax, H.NetTotal, H.NetTotalFC,
              H.DiscPrcnt, H.DiscSum, H.DiscSumFC, H.TaxSum, H.TaxSumFC, H.Rounding, H.RoundingFC, H.DocTotal,
              H.DocTotalFC, H.FeeSum, H.FeeSumFC, H.Advance, H.AdvanceFC, H.AdvanRat, H.DocPayment, H.DocPaymentFC,
              H.DocGathering, H.DocGatheringFC, H.AcctPayment, H.AcctPaymentFC, H.DocBalance, H.DocBalanceFC,
              H.DocCounteract, H.DocCounteractFC, H.CounteractRate, H.PayTerm, H.PayTermText, H.TermDiscPrcnt,
              H.TermFeePrcnt, H.PayID, H.PayMethod, H.PayNum, H.CustomerID, H.CustCode, H.DocCustName, H.LinkManID,
              H.ShipToID, H.PayToID, H.SpID, H.DeptID, H.SOCode, H.OGCode, H.FTCode, H.WHCode, H.JrnlID, H.JrnlMemo,
              H.OutOpening, H.WHOpening, H.UpdOpening, H.OpenDlvBalance, H.Remark, H.TempCust, H.DCCode, H.SACode,
              H.CustGroupID, H.PLCode, H.DiscCode, H.TrnspCode, H.Project, H.CouTaxNo, H.LinkMan, H.LinkPhone,
              H.ShipTo, H.PayTo, H.ReceiptNum, H.PONum, H.DirectorID, H.DlvExValue, H.ValidFrom, H.CDocBalance,
              H.ToPurchase, H.ReturnOpening, H.DlvStatus, H.InvoStatus, H.DocAcctID,
              H.DocCustName AS SourceName,
              CAST((SELECT E.EmpName FROM T0100025 E WHERE E.EmpID = H.SpID) AS nvarchar(50)) AS SPName,
              CAST((SELECT S.SOName FROM T0108104 S WHERE S.SOCode = H.SOCode) AS nvarchar(50)) AS SOName,
              CAST((SELECT C.DCName FROM T0108102 C WHERE C.DCCode = H.DCCode) AS nvarchar(50)) AS DCName
      FROM T0810100 H) Q
-- 销售订单 headers: the order form's header, navigation and finder, and
-- the stock issue's source-document picker (read only there), with the
-- partner's name also as SourceName and the names of the salesperson,
-- sales office and channel. A derived table, so conditions name every
-- column unqualified; the update writes only T0810100's columns and
-- carries every old value in its WHERE clause (of two sessions writing
-- one order the later fails its apply).
