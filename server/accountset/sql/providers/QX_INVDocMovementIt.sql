-- SysTag: QX
-- SqlTag: INVDocMovementIt
-- rights: 3503 | guarded
-- bill: lines T0350300
-- update: TableName=T0350320 | UpdateMode=0 | KeyFieldList=DocEntry,DocIt

SELECT L.DocEntry, L.DocIt, L.ItNum, L.ItStatus, L.PartID, L.PartCode, L.ItDesc, L.Marque, L.FTCode, L.WHCode,
       L.UMCode, L.UMName, L.BaseUM, L.CuxUM, L.PackUM, L.PackUMName, L.PackUMRate, L.DynamicUM, L.PackQty,
       L.Qty, L.PackQtyToInt, L.QtyDecimal, L.PriceDecimal, L.DefProp0, L.DefProp1, L.DefProp2, L.DefProp3,
       L.DefProp4, L.DefProp5, L.DefProp6, L.DefProp7, L.DefProp8, L.DefProp9, L.PartDefCheck, L.Factor0,
       L.Factor1, L.Factor2, L.Factor3, L.Factor4, L.Factor5, L.Factor6, L.Factor7, L.Factor8, L.Factor9,
       L.Price, L.ItTotal, L.ItTotalFC, L.HandCost, L.ItCur, L.ExchRate, L.DeciDigit, L.FormatStr, L.FreeTxt,
       L.InvLocation, L.MCCode, L.MCName, L.InvUM, L.InvCurr, L.InvMinTotal, L.InvMaxTotal, L.InvSafeStock,
       L.InvAvgPrice, L.StockMag, L.LotBatch, L.MftrID, L.IsBatch, L.IsSerialNumber, L.IsBeginSerial,
       L.UsefulLife, L.BaseType, L.BaseEntry, L.BaseIt, L.BaseRef, L.TargetType, L.TargetEntry, L.TargetIt,
       L.TargetRef, L.OrdEntry, L.OrdIt, L.OrdRef, L.OrdDate, L.WaitQty, L.OpenQty, L.SerialNum, L.SerialBegin,
       L.SerialEnd, L.BatchNo, L.BatchBegin, L.BatchEnd, L.BatchDays, L.PostPrice, L.PostTotal, L.PostTotalFC,
       L.DebitAcctID, L.CreditAcctID,
       L.ToFTCode, L.ToWHCode, L.ToFTAcctCase, L.FromMRP, L.OpenStocks, I.AcctCase, I.MCa, I.CoCase,
       W.CoCase AS WHCoCase, W.WHName, T.WHName AS ToWHName
FROM T0350320 L
LEFT JOIN T0101010 I ON I.PartID = L.PartID
LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
LEFT JOIN T0100030 T ON T.FTCode = L.ToFTCode AND T.WHCode = L.ToWHCode
-- 存货调拨单 lines with what the posting reads of the line's item and
-- warehouse (read only): the item's account case AcctCase ("C" by the line's class
-- MCCode, "G" by group MCa) and cost case CoCase, the warehouse's cost case
-- WHCoCase and name WHName and the receiving warehouse's
-- ToWHName. FromMRP / BaseIt name the transfer demand a line was taken
-- from; OpenQty / OpenStocks are the server's after the approval.
