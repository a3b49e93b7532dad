-- SysTag: QX
-- SqlTag: SalDocOrderIt
-- rights: 8101 | guarded
-- bill: lines T0810100
-- update: TableName=T0810120 | UpdateMode=0 | UpdateFieldList=DocEntry,DocIt,ItNum,ItStatus,PartID,PartCode,ItDesc,Marque,VendeeNum,VendorNum,FTCode,WHCode,WHName,UMCode,UMName,PackUM,PackUMName,PackUMRate,DynamicUM,SalUM,PackQty,Qty,PackQtyToInt,QtyDecimal,PriceDecimal,DefProp0,DefProp1,DefProp2,DefProp3,DefProp4,DefProp5,DefProp6,DefProp7,DefProp8,DefProp9,PartDefCheck,Factor0,Factor1,Factor2,Factor3,Factor4,Factor5,Factor6,Factor7,Factor8,Factor9,InfPrice,FeePrice,FixPrice,DiscPrcnt,Price,TaxID,TaxPrcnt,TaxPrice,BaseItPrice,GrossBuyPr,SalGrossBuyPr,ItTotal,ItTotalFC,TaxSum,TaxSumFC,TaxTotal,TaxTotalFC,DistrbSum,DistrbSumFC,FactCost,FactCostFC,GrosProfit,GrosProfitFC,PostTotal,PostTotalFC,OpenSum,OpenSumFC,GrosProfitPrcnt,PostPrice,WastageQty,WastageCost,FreeQty,ItCur,ExchRate,DeciDigit,FormatStr,ItReqDate,OrdDate,BaseType,BaseEntry,BaseIt,BaseRef,BaseTypeWH,TargetType,TargetEntry,TargetIt,TargetRef,OrdEntry,OrdIt,OrdRef,BaseCreditAcctID,BaseDebitAcctID,OpenQty,WaitQty,DeliveryQty,DeliveryPack,InvoiceQty,InvoicePack,ReturnQty,ReturnPack,ReceiveQty,ReceivePack,AllocatedQty,InOrder,OpenInto,OpenWH,OpenOut,OReturnQty,MakeQty,MakePackQty,MakeEnter,MakePackEnter,MakeEnterRate,PurQty,OpenPurQty,IsBatch,IsSerialNumber,BatchNo,BatchBegin,BatchEnd,BatchDays,SerialNum,SerialBegin,SerialEnd,PostQty,BaseRepost,BaseQty,BaseTotal,DebitAcctID,CreditAcctID,SpID,Commission,Project,CuxUM,BaseUM,SalPricePol,SalPricLimit,SalBasePrice,ShipDate,PlanRef,PurOrderNum,OpenLock,Length1,Width1,Height1,Volume,VolUnit,Weight1,Weight2,FreeTxt,PackNo | KeyFieldList=DocEntry,DocIt
SELECT L.RowID, L.DocEntry, L.DocIt, L.ItNum, L.ItStatus, L.PartID, L.PartCode, L.ItDesc, L.Marque, L.VendeeNum,
       L.VendorNum, L.FTCode, L.WHCode, L.WHName, L.UMCode, L.UMName, L.PackUM, L.PackUMName, L.PackUMRate,
       L.DynamicUM, L.SalUM, L.PackQty, L.Qty, L.PackQtyToInt, L.QtyDecimal, L.PriceDecimal, L.DefProp0, L.DefProp1,
       L.DefProp2, L.DefProp3, L.DefProp4, L.DefProp5, L.DefProp6, L.DefProp7, L.DefProp8, L.DefProp9, L.PartDefCheck,
       L.Factor0, L.Factor1, L.Factor2, L.Factor3, L.Factor4, L.Factor5, L.Factor6, L.Factor7, L.Factor8, L.Factor9,
       L.InfPrice, L.FeePrice, L.FixPrice, L.DiscPrcnt, L.Price, L.TaxID, L.TaxPrcnt, L.TaxPrice, L.BaseItPrice,
       L.GrossBuyPr, L.SalGrossBuyPr, L.ItTotal, L.ItTotalFC, L.TaxSum, L.TaxSumFC, L.TaxTotal, L.TaxTotalFC,
       L.DistrbSum, L.DistrbSumFC, L.FactCost, L.FactCostFC, L.GrosProfit, L.GrosProfitFC, L.PostTotal, L.PostTotalFC,
       L.OpenSum, L.OpenSumFC, L.GrosProfitPrcnt, L.PostPrice, L.WastageQty, L.WastageCost, L.FreeQty, L.ItCur,
       L.ExchRate, L.DeciDigit, L.FormatStr, L.ItReqDate, L.OrdDate, L.BaseType, L.BaseEntry, L.BaseIt, L.BaseRef,
       L.BaseTypeWH, L.TargetType, L.TargetEntry, L.TargetIt, L.TargetRef, L.OrdEntry, L.OrdIt, L.OrdRef,
       L.BaseCreditAcctID, L.BaseDebitAcctID, L.OpenQty, L.WaitQty, L.DeliveryQty, L.DeliveryPack, L.InvoiceQty,
       L.InvoicePack, L.ReturnQty, L.ReturnPack, L.ReceiveQty, L.ReceivePack, L.AllocatedQty, L.InOrder, L.OpenInto,
       L.OpenWH, L.OpenOut, L.OReturnQty, L.MakeQty, L.MakePackQty, L.MakeEnter, L.MakePackEnter, L.MakeEnterRate,
       L.PurQty, L.OpenPurQty, L.IsBatch, L.IsSerialNumber, L.BatchNo, L.BatchBegin, L.BatchEnd, L.BatchDays,
       L.SerialNum, L.SerialBegin, L.SerialEnd, L.PostQty, L.BaseRepost, L.BaseQty, L.BaseTotal, L.DebitAcctID,
       L.CreditAcctID, L.SpID, L.Commission, L.Project, L.CuxUM, L.BaseUM, L.SalPricePol, L.SalPricLimit,
       L.SalBasePrice, L.ShipDate, L.PlanRef, L.PurOrderNum, L.OpenLock, L.Length1, L.Width1, L.Height1, L.Volume,
       L.VolUnit, L.Weight1, L.Weight2, L.FreeTxt, L.PackNo,
       I.AcctCase, I.MCa, C.MCCode, I.CoCase, W.CoCase AS WHCoCase
FROM T0810120 L
LEFT JOIN T0101010 I ON I.PartID = L.PartID
LEFT JOIN T0101001 C ON C.MCID = I.MCID
LEFT JOIN T0100030 W ON W.FTCode = L.FTCode AND W.WHCode = L.WHCode
-- 销售订单 lines, in the order of DocIt on the client, with what the
-- posting reads of the line's item and warehouse (read only).
